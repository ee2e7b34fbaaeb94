/*
 * Turns an address into a RemoteBase and builds file addresses below it. Parse trims trailing
 * slashes first, so that UrlOf can join with exactly one, then picks the scheme by a
 * case-sensitive prefix.
 */
#include "platform/assets/remote_base.h"

#include <fmt/format.h>

#include <cctype>

namespace Platform {
namespace {

constexpr std::string_view kFile = "file://";

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::string PercentEncode(std::string_view segment) {
    std::string out;
    for (char c : segment) {
        auto byte = static_cast<unsigned char>(c);
        // '/' passes through so that a path keeps its segments: "a b/c#.txt" becomes
        // "a%20b/c%23.txt".
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out.push_back(c);
        } else {
            out += fmt::format("%{:02X}", byte);
        }
    }
    return out;
}

}  // namespace

std::optional<RemoteBase> RemoteBase::Parse(std::string_view url, std::string& why) {
    // Trailing slashes go, but never those of the scheme ("http://") or a file base's root.
    size_t schemeEnd = url.find("://");
    size_t keep = schemeEnd == std::string_view::npos ? 1 : schemeEnd + 3;
    if (StartsWith(url, kFile)) {
        keep = kFile.size() + 1;
    }
    while (url.size() > keep && url.back() == '/') {
        url.remove_suffix(1);
    }
    RemoteBase base;
    base.url = std::string(url);
    if (StartsWith(url, kFile)) {
        std::filesystem::path folder(url.substr(kFile.size()));
        if (!folder.is_absolute()) {
            why = fmt::format("'{}': a file address needs an absolute path (file:///...)", url);
            return std::nullopt;
        }
        base.scheme = Scheme::File;
        base.folder = folder;
        return base;
    }
    for (std::string_view scheme : {"http://", "https://"}) {
        if (StartsWith(url, scheme)) {
            if (url.size() == scheme.size() || url[scheme.size()] == '/') {
                why = fmt::format("'{}': the address has no host", url);
                return std::nullopt;
            }
            base.scheme = Scheme::Http;
            return base;
        }
    }
    why = fmt::format("'{}': only file://, http:// and https:// addresses are allowed", url);
    return std::nullopt;
}

std::string RemoteBase::UrlOf(std::string_view relativePath) const {
    return url + "/" + PercentEncode(relativePath);
}

}  // namespace Platform
