/*
 * Computes MD5 and SHA-256 digests through OpenSSL's EVP interface and returns them as hex text.
 * The one-shot functions and the stream share three helpers that start a context, feed it bytes
 * and finish it, and each helper throws std::runtime_error when OpenSSL reports a failure. The
 * stream keeps one started context between calls.
 */
#include "platform/crypto/digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace Platform {
namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

DigestContext StartDigest(const EVP_MD* algorithm) {
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), algorithm, nullptr) != 1) {
        throw std::runtime_error("digest computation failed");
    }
    return context;
}

void Feed(EVP_MD_CTX* context, std::string_view bytes) {
    if (EVP_DigestUpdate(context, bytes.data(), bytes.size()) != 1) {
        throw std::runtime_error("digest computation failed");
    }
}

std::string FinishHexOf(EVP_MD_CTX* context) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest, &length) != 1) {
        throw std::runtime_error("digest computation failed");
    }
    // The high four bits go first, so the byte 0x3f becomes "3f"; each byte gives two characters,
    // leading zeros included.
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(size_t{length} * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

std::string DigestHex(const EVP_MD* algorithm, std::string_view bytes) {
    DigestContext context = StartDigest(algorithm);
    Feed(context.get(), bytes);
    return FinishHexOf(context.get());
}

}  // namespace

struct Sha256Stream::Context {
    DigestContext digest = StartDigest(EVP_sha256());
};

Sha256Stream::Sha256Stream() : context_(std::make_unique<Context>()) {}
// The destructor and the moves are defaulted here, where Context is complete, because unique_ptr
// cannot delete an incomplete type. A moved-from stream has no context and must be assigned to
// before it is used again.
Sha256Stream::~Sha256Stream() = default;
Sha256Stream::Sha256Stream(Sha256Stream&&) noexcept = default;
Sha256Stream& Sha256Stream::operator=(Sha256Stream&&) noexcept = default;

void Sha256Stream::Update(std::string_view bytes) {
    Feed(context_->digest.get(), bytes);
}

std::string Sha256Stream::FinishHex() {
    std::string hex = FinishHexOf(context_->digest.get());
    // A finalised EVP context takes no more updates, so a newly started one replaces it.
    context_->digest = StartDigest(EVP_sha256());
    return hex;
}

std::string Md5Hex(std::string_view bytes) {
    return DigestHex(EVP_md5(), bytes);
}

std::string Sha256Hex(std::string_view bytes) {
    return DigestHex(EVP_sha256(), bytes);
}

}  // namespace Platform
