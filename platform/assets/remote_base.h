#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Where a content update downloads from: a local folder (file:///absolute/path) or a web
// address (http:// or https://). Files are addressed by their catalogue path below it.
struct RemoteBase {
    enum class Scheme { File, Http };

    // Nullopt, with the reason in `why`, for another scheme, a relative file path or an
    // address without a host.
    static std::optional<RemoteBase> Parse(std::string_view url, std::string& why);
    // The address of `relativePath` below the base, each path segment percent-encoded.
    std::string UrlOf(std::string_view relativePath) const;

    Scheme scheme = Scheme::File;
    std::string url;               // as given, without a trailing '/'
    std::filesystem::path folder;  // the folder of a file base
};

}  // namespace Platform
