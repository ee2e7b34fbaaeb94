#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// Fields of an HTTP form, sent as application/x-www-form-urlencoded.
class HttpForm {
  public:
    void AddField(std::string name, std::string value) {
        fields_.emplace_back(std::move(name), std::move(value));
    }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    // The url-encoded body ("a=1&b=x%20y").
    std::string Encode() const;

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// One request, as built before it is sent. A pre-process step may change any of it.
struct HttpRequest {
    std::string url;
    std::string method = "GET";  // "GET" or "POST"
    std::string body;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    // Whole seconds; 0 leaves the client's default (no limit).
    int timeoutSeconds = 0;
    // Whole seconds to wait for the connection; 0 leaves the client's default.
    int connectTimeoutSeconds = 0;
    // The transfer fails once it moves slower than `lowSpeedBytesPerSecond` for
    // `lowSpeedSeconds` (a server that accepts and never answers, or stalls); 0 for no limit.
    int lowSpeedBytesPerSecond = 0;
    int lowSpeedSeconds = 0;

    void SetRequestHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
    }
    static HttpRequest Post(std::string url, const HttpForm& form);
    static HttpRequest Get(std::string url);
};

// The outcome of a request. `status` is 0 when no reply arrived (connection error).
struct HttpResponse {
    long status = 0;
    std::string body;
    // The client's error text; empty when the transfer itself worked.
    std::string error;

    bool connectionFailed() const { return status == 0; }
    // A reply arrived with a 2xx status and its data was read without error.
    bool succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

}  // namespace Platform
