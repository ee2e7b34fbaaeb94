#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/js/convert.h"

namespace Platform::Js {

namespace detail {
// Where the bytes of a ByteBuffer live: memory C++ allocated, or a script's own ArrayBuffer.
class ByteStorage {
  public:
    virtual ~ByteStorage() = default;
    virtual uint8_t* data() = 0;
    virtual size_t size() = 0;
};
}  // namespace detail

// A fixed-size run of bytes that C++ and scripts share without copying; copies of a ByteBuffer
// share the same bytes. It crosses into scripts as an ArrayBuffer over the same memory.
//  - Bytes made in C++ stay alive while any ByteBuffer or script ArrayBuffer uses them, so
//    dropping the C++ side never leaves a script with freed memory; their address is fixed.
//  - Bytes that came from a script's own ArrayBuffer live in that buffer: the ByteBuffer keeps
//    it alive while its environment lives and reads as empty once the environment is disposed
//    (or the buffer detached). A collection may move such bytes, so data() is valid until the
//    next call into the script environment.
class ByteBuffer {
  public:
    ByteBuffer() = default;            // no bytes; crosses as null
    explicit ByteBuffer(size_t size);  // zero-filled, allocated in C++
    static ByteBuffer CopyOf(std::span<const uint8_t> bytes);
    explicit ByteBuffer(std::shared_ptr<detail::ByteStorage> storage)
        : storage_(std::move(storage)) {}

    uint8_t* data() const { return storage_ ? storage_->data() : nullptr; }
    size_t size() const { return storage_ ? storage_->size() : 0; }
    std::span<uint8_t> bytes() const { return {data(), size()}; }
    explicit operator bool() const { return static_cast<bool>(storage_); }
    // True when both share the same bytes.
    bool SharesWith(const ByteBuffer& other) const {
        return storage_ && storage_ == other.storage_;
    }
    const std::shared_ptr<detail::ByteStorage>& storage() const { return storage_; }

  private:
    std::shared_ptr<detail::ByteStorage> storage_;
};

// ByteBuffer ↔ ArrayBuffer. To a script: bytes made in C++ become a new ArrayBuffer over the
// same memory (each crossing a new ArrayBuffer object); bytes that came from a script give
// its ArrayBuffer back. From a script: an ArrayBuffer made for C++ bytes gives those bytes
// back; a script's own ArrayBuffer is shared in place. null and undefined give an empty buffer.
template <>
struct Convert<ByteBuffer> {
    static constexpr std::string_view kExpected = "an ArrayBuffer or null";
    static bool FromScript(EnvCore& core, JS::HandleValue value, ByteBuffer& out);
    static bool ToScript(EnvCore& core, const ByteBuffer& value, JS::MutableHandleValue out);
};

}  // namespace Platform::Js
