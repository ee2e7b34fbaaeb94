#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// Lower-case hexadecimal digests of a byte string.
std::string Md5Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);

// A SHA-256 computed piece by piece, for bytes that arrive in parts.
class Sha256Stream {
  public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(Sha256Stream&&) noexcept;
    Sha256Stream& operator=(Sha256Stream&&) noexcept;

    // Adds the next bytes.
    void Update(std::string_view bytes);
    // The lower-case hex digest of everything added; the stream starts over afterwards.
    std::string FinishHex();

  private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace Platform
