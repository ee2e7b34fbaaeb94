/*
 * Confines file reads to one root folder and reports refusals as text rather than exceptions,
 * apart from the constructor, which throws. A read passes three gates: a check on the path's text
 * alone, a resolution on disk that follows links and compares the result with the root, and a
 * check of the opened descriptor's file type. The root is made canonical once at construction, and
 * the comparison in Resolve depends on that.
 */
#include "platform/assets/content_folder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/core/printable.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Meant for modes already known to be neither a folder nor a regular file; Read rules those out
// before calling it.
const char* KindOfSpecialFile(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

std::string Quoted(std::string_view relativePath) {
    return "'" + Printable(relativePath) + "'";
}

}  // namespace

ContentFolder::ContentFolder(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        throw std::runtime_error("content folder '" + root.string() + "' not found");
    }
    // Resolve compares this path component by component with a canonical one, so a root still
    // holding a link or ".." would make valid files look as if they were outside.
    root_ = fs::canonical(root, error);
    if (error) {
        throw std::runtime_error("content folder '" + root.string() + "': " + error.message());
    }
}

// Works on the text without touching the disk, so Catalog::Parse can use it with no folder at
// hand. Links are left to Resolve.
bool ContentFolder::IsSafeRelativePath(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.find('\0') != std::string_view::npos) {
        return false;
    }
    fs::path path(relativePath);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        return false;
    }
    // Whole components are compared: "a..b/c" passes, while "a/../b" is refused even though it
    // would end up inside.
    for (const fs::path& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::optional<fs::path> ContentFolder::Resolve(std::string_view relativePath,
                                               std::string* why) const {
    auto refuse = [&](std::string reason) -> std::optional<fs::path> {
        if (why) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    if (relativePath.find('\0') != std::string_view::npos) {
        return refuse(Quoted(relativePath) + ": a path may not hold a NUL byte");
    }
    if (!IsSafeRelativePath(relativePath)) {
        return refuse(Quoted(relativePath) + " leaves the content folder");
    }
    std::error_code error;
    // The weak form accepts a path whose tail does not exist yet, which StageEntry needs for files
    // still to be downloaded; the existing leading part has its links followed.
    fs::path full = fs::weakly_canonical(root_ / fs::path(relativePath), error);
    if (error == std::errc::too_many_symbolic_link_levels) {
        return refuse(Quoted(relativePath) + ": a loop of symbolic links");
    }
    if (error) {
        return refuse(Quoted(relativePath) + ": " + error.message());
    }
    // A symbolic link inside the folder may still point elsewhere.
    auto [rootEnd, fullIt] = std::mismatch(root_.begin(), root_.end(), full.begin(), full.end());
    // The path is inside only if the root's components ran out first. With root /srv/data,
    // /srv/data/x passes, but /srv/database/x stops at "data" against "database" and is refused,
    // where a plain string prefix test would accept it.
    if (rootEnd != root_.end()) {
        return refuse(Quoted(relativePath) +
                      " leaves the content folder (through a symbolic link)");
    }
    return full;
}

ContentFolder::ReadResult ContentFolder::Read(std::string_view relativePath) const {
    ReadResult result;
    std::optional<fs::path> full = Resolve(relativePath, &result.error);
    if (!full) {
        return result;
    }
    // Non-blocking, so that opening a named pipe returns at once; no link is followed past
    // the resolution above.
    FileDescriptor file{::open(full->c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
    if (file.fd < 0) {
        // Saved at once, since building the message may itself change errno.
        int code = errno;
        if (code == ENOENT) {
            result.error = Quoted(relativePath) + " not found";
        } else if (code == ELOOP) {
            result.error = Quoted(relativePath) + ": a symbolic link appeared while reading it";
        } else {
            result.error = Quoted(relativePath) + " cannot be opened: " + std::strerror(code);
        }
        return result;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the type checked is that of the very file
    // being read, even if the name is replaced meanwhile.
    if (::fstat(file.fd, &info) != 0) {
        result.error = Quoted(relativePath) + " cannot be read: " + std::strerror(errno);
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.error = Quoted(relativePath) + " is a folder, not a file";
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = fmt::format("{} is {}; only regular files are read", Quoted(relativePath),
                                   KindOfSpecialFile(info.st_mode));
        return result;
    }
    std::string bytes;
    // The size is only a hint to avoid regrowing; the loop reads until end of file, so a file that
    // changes length is still read to its end.
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(file.fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // An error midway returns without setting bytes, so a partial read is never passed off as
        // the file. An empty file does succeed, with an empty string.
        if (n < 0) {
            result.error = Quoted(relativePath) + " cannot be read: " + std::strerror(errno);
            return result;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> ContentFolder::ReadFile(std::string_view relativePath) const {
    return Read(relativePath).bytes;
}

}  // namespace Platform
