#include "platform/js/bytes.h"

#include <js/ArrayBuffer.h>
#include <js/GCAPI.h>

#include <cstring>

namespace Platform::Js {
namespace {

class OwnedBytes final : public detail::ByteStorage {
  public:
    // At least one byte, so that even an empty buffer has an address to be found by.
    explicit OwnedBytes(size_t size) : bytes_(new uint8_t[size > 0 ? size : 1]()), size_(size) {}
    uint8_t* data() override { return bytes_.get(); }
    size_t size() override { return size_; }

  private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_;
};

class ScriptBytes final : public detail::ByteStorage {
  public:
    explicit ScriptBytes(ScriptObject buffer) : buffer_(std::move(buffer)) {}
    uint8_t* data() override {
        JSObject* buffer = Live();
        if (!buffer) {
            return nullptr;
        }
        bool shared = false;
        JS::AutoCheckCannotGC noGC;
        return JS::GetArrayBufferData(buffer, &shared, noGC);
    }
    size_t size() override {
        JSObject* buffer = Live();
        return buffer ? JS::GetArrayBufferByteLength(buffer) : 0;
    }
    const ScriptObject& buffer() const { return buffer_; }

  private:
    JSObject* Live() const {
        if (!buffer_.alive()) {
            return nullptr;
        }
        JSObject* buffer = buffer_.box()->object();
        return JS::IsDetachedArrayBufferObject(buffer) ? nullptr : buffer;
    }

    ScriptObject buffer_;
};

// Called when an ArrayBuffer over C++ bytes is finalized, possibly on a helper thread: it only
// drops the buffer's share of the storage.
void ReleaseLentBytes(void*, void* share) {
    delete static_cast<std::shared_ptr<detail::ByteStorage>*>(share);
}

}  // namespace

ByteBuffer::ByteBuffer(size_t size) : storage_(std::make_shared<OwnedBytes>(size)) {}

ByteBuffer ByteBuffer::CopyOf(std::span<const uint8_t> bytes) {
    ByteBuffer buffer(bytes.size());
    if (!bytes.empty()) {
        std::memcpy(buffer.data(), bytes.data(), bytes.size());
    }
    return buffer;
}

bool Convert<ByteBuffer>::FromScript(EnvCore& core, JS::HandleValue value, ByteBuffer& out) {
    if (value.isNullOrUndefined()) {
        out = ByteBuffer();
        return true;
    }
    if (!value.isObject() || !JS::IsArrayBufferObject(&value.toObject())) {
        return false;
    }
    size_t length = 0;
    bool shared = false;
    uint8_t* data = nullptr;
    JS::GetArrayBufferLengthAndData(&value.toObject(), &length, &shared, &data);
    if (auto lent = core.FindLentBytes(data); lent && lent->size() == length) {
        out = ByteBuffer(std::move(lent));
        return true;
    }
    ScriptObject buffer;
    if (!Convert<ScriptObject>::FromScript(core, value, buffer)) {
        return false;
    }
    out = ByteBuffer(std::make_shared<ScriptBytes>(std::move(buffer)));
    return true;
}

bool Convert<ByteBuffer>::ToScript(EnvCore& core, const ByteBuffer& value,
                                   JS::MutableHandleValue out) {
    if (!value) {
        out.setNull();
        return true;
    }
    if (auto* script = dynamic_cast<const ScriptBytes*>(value.storage().get())) {
        return Convert<ScriptObject>::ToScript(core, script->buffer(), out);
    }
    // The ArrayBuffer holds its own share of the storage until it is finalized.
    auto* share = new std::shared_ptr<detail::ByteStorage>(value.storage());
    JSObject* buffer =
        JS::NewExternalArrayBuffer(core.cx(), value.size(), value.data(), &ReleaseLentBytes, share);
    if (!buffer) {
        // Whether the engine already released the share on failure is not specified; keeping
        // it (a leak on out-of-memory) is the safe side.
        return false;
    }
    core.RememberLentBytes(value.data(), value.storage());
    out.setObject(*buffer);
    return true;
}

}  // namespace Platform::Js
