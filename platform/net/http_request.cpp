/*
 * Builds GET requests and form posts; for a post, Encode escapes and joins the fields into the
 * body, which Post stores with the matching content type.
 */
#include "platform/net/http_request.h"

namespace Platform {
namespace {

// Percent-encoding of RFC 3986's unreserved set; spaces become "+" as forms expect.
std::string FormEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps bytes above 127 from giving a negative index into `hex`. Bytes are
    // escaped one by one: "&" (0x26) becomes "%26", and a two-byte UTF-8 letter becomes two
    // escapes.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace

std::string HttpForm::Encode() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        // A field adds at least "=", so an empty body means this is the first one.
        if (!body.empty()) {
            body.push_back('&');
        }
        body += FormEscape(name);
        body.push_back('=');
        body += FormEscape(value);
    }
    return body;
}

HttpRequest HttpRequest::Post(std::string url, const HttpForm& form) {
    HttpRequest request;
    request.url = std::move(url);
    request.method = "POST";
    request.body = form.Encode();
    request.contentType = "application/x-www-form-urlencoded";
    return request;
}

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

}  // namespace Platform
