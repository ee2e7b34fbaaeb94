/*
 * Answers HTTP requests on a loopback port from a table of prepared replies, so that a test can
 * drive a real client without a network. The constructor opens the port and starts an accepting
 * thread, which gives each connection a thread of its own. That thread reads one request, records
 * it, looks up its path, answers in the chosen manner and closes the connection. The route table
 * and the request record are shared between the test and these threads under one mutex, while an
 * atomic flag tells all loops to end.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: replies to each path with a canned response
// and records the requests it saw. It serves on its own threads and stops with the object.
class LoopbackHttpServer {
  public:
    // How a route answers: in full, not at all (the request is read, then nothing is sent
    // until the server stops), or with the headers and the first half of the body only.
    enum class Manner { Full, Silent, StallAfterHeaders };
    // The defaults make a 200 text reply sent in full, so a test sets only what matters to it.
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        Manner manner = Manner::Full;
    };
    struct Seen {
        std::string method;
        std::string path;
        std::string headers;  // raw header block, lower-cased names kept as sent
        std::string body;
    };

    // Port 0 lets the kernel pick a free port, which getsockname then reads back for Url. The
    // thread starts last, when the members it uses are set; since the socket already listens, a
    // client may connect as soon as the constructor returns.
    LoopbackHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(listener_, 16);
        socklen_t length = sizeof(address);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the flag ends the loops, the join waits for the accepting thread and
    // through it for the client threads, and only then is the listener closed, as the accepting
    // thread polls it until the end. A connected client that sends nothing can delay this by up to
    // 2 seconds.
    ~LoopbackHttpServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }

    // Replaces an earlier reply for the same path and may be called while the server runs;
    // requests looked up afterwards get the new one.
    void Route(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(reply);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns a copy, because client threads may append while the caller reads.
    std::vector<Seen> requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    // A port on which nothing listens (bound, then closed).
    static int ClosedPort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        // The kernel chose this port as free, and closing the socket leaves it without a listener,
        // so a connection attempt there is refused unless another socket takes the port meanwhile.
        close(s);
        return ntohs(address.sin_port);
    }

  private:
    void Serve() {
        while (!stop_) {
            pollfd fd{listener_, POLLIN, 0};
            // The 20 ms limit keeps accept from blocking forever and lets the loop notice the stop
            // flag.
            if (poll(&fd, 1, 20) <= 0) {
                continue;
            }
            int client = accept(listener_, nullptr, nullptr);
            if (client >= 0) {
                // Each client on its own thread, so that one stalled reply holds up no other.
                clients_.emplace_back([this, client] {
                    Handle(client);
                    close(client);
                });
            }
        }
        // Finished threads stay in the list until here, since a std::thread must be joined before
        // it is destroyed.
        for (std::thread& client : clients_) {
            client.join();
        }
    }

    void Handle(int client) {
        std::string data;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        size_t wanted = 0;
        while (true) {
            pollfd fd{client, POLLIN, 0};
            // Each wait for more bytes is limited to 2 seconds; on a timeout, error or early close
            // the request is dropped without being recorded or answered.
            if (poll(&fd, 1, 2000) <= 0) {
                return;
            }
            ssize_t n = recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                return;
            }
            data.append(buffer, static_cast<size_t>(n));
            if (headerEnd == std::string::npos) {
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    // The total size to wait for: with 60 bytes before the blank line and a
                    // declared body of 5, it is 60 + 4 + 5 = 69.
                    wanted = headerEnd + 4 + ContentLength(data.substr(0, headerEnd));
                }
            }
            if (headerEnd != std::string::npos && data.size() >= wanted) {
                break;
            }
        }
        Seen seen;
        std::string head = data.substr(0, headerEnd);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is "GET" and the path is
        // the 2 characters from 4, "/a". A query string stays part of the path and must match the
        // route too.
        size_t firstSpace = head.find(' ');
        size_t secondSpace = head.find(' ', firstSpace + 1);
        seen.method = head.substr(0, firstSpace);
        seen.path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        seen.headers = head;
        seen.body = data.substr(headerEnd + 4);
        // Stays in force when no route matches.
        Reply reply{404, "not found", "text/plain"};
        {
            // The request is recorded before anything is sent, so a test that has its response
            // finds the request in requests(). The reply is copied so that sending and stalling
            // happen without the lock.
            std::lock_guard lock(mutex_);
            seen_.push_back(seen);
            auto it = routes_.find(seen.path);
            if (it != routes_.end()) {
                reply = it->second;
            }
        }
        std::string header = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n" +
                             "Content-Type: " + reply.contentType + "\r\n" +
                             "Content-Length: " + std::to_string(reply.body.size()) +
                             "\r\nConnection: close\r\n\r\n";
        switch (reply.manner) {
            case Manner::Full:
                Send(client, header + reply.body);
                return;
            case Manner::StallAfterHeaders:
                // The header still announces the full size: for a body of 10 bytes the client is
                // told 10 and gets 5, so it keeps waiting.
                Send(client, header + reply.body.substr(0, reply.body.size() / 2));
                break;
            case Manner::Silent:
                break;
        }
        // Holds the connection open until the server stops, since returning would close it and end
        // the client's wait.
        while (!stop_) {
            poll(nullptr, 0, 20);
        }
    }

    static void Send(int client, const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
            // a connection the client has closed into an error instead of a SIGPIPE that would end
            // the test process.
            ssize_t n = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<size_t>(n);
        }
    }

    // Header names are case-insensitive, so the search runs on a lower-cased copy. Without the
    // header the result is 0 and the request ends at its blank line.
    static size_t ContentLength(const std::string& head) {
        std::string lower;
        for (char c : head) {
            lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
        size_t at = lower.find("content-length:");
        if (at == std::string::npos) {
            return 0;
        }
        // 15 is the length of "content-length:"; stoul skips the space after it and stops at the
        // line end.
        return std::stoul(lower.substr(at + 15));
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> clients_;  // used by the serving thread only
    mutable std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::vector<Seen> seen_;
};

}  // namespace TestSupport
