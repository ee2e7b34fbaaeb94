/*
 * Turns a run of Write, Begin and End calls into one script value. A written value goes to the
 * innermost open container, or straight to `out_` when none is open. Begin pushes a fresh array or
 * Map onto the stack in `open_`; End pops it, and the finished container is then written like any
 * other value, which is how nesting works. Begin and End must pair up in kind and order, and
 * inside a map keys and values must alternate.
 */
#include "platform/js/wrap/script_sink.h"

#include <fmt/format.h>
#include <js/Array.h>
#include <js/MapAndSet.h>
#include <js/PropertyAndElement.h>

#include <limits>
#include <stdexcept>

#include "platform/js/bytes.h"
#include "platform/js/convert.h"
#include "platform/js/env_core.h"
#include "platform/js/native_errors.h"
#include "platform/js/wrap/binding.h"
#include "platform/js/wrap/callables.h"

namespace Platform::Js::Wrap {

// The lists and maps being written, innermost last: per level the container and a pending key.
struct ScriptSink::Open {
    // `haveKey` matters only to maps and `next`, the index the next element gets, only to lists.
    struct Level {
        bool map;
        bool haveKey;
        uint32_t next;
    };
    explicit Open(JSContext* cx) : values(cx) {}
    // Level n owns two slots: its container at 2n and its pending key at 2n + 1. The roots are
    // persistent because Open sits on the heap, where stack roots, which must be released in
    // reverse order of creation, do not fit.
    JS::PersistentRootedVector<JS::Value> values;
    std::vector<Level> levels;
};

namespace {

// Call it only while a script exception is pending: it takes that exception and throws it as a C++
// one.
[[noreturn]] void Fail(EnvCore& core) {
    throw core.TakeError();
}

}  // namespace

ScriptSink::ScriptSink(EnvCore& core, Binding* binding, JS::MutableHandleValue out,
                       const Anchor* anchor)
    : core_(core), binding_(binding), out_(out), anchor_(anchor) {}

// Defined here because `open_` can only be deleted where Open is a complete type.
ScriptSink::~ScriptSink() = default;

Binding& ScriptSink::RequireBinding(std::string_view what) {
    if (!binding_) {
        ThrowTypeError(core_.cx(),
                       fmt::format("{} has no script wrapper in this environment (no type "
                                   "registry is bound)",
                                   what));
        Fail(core_);
    }
    return *binding_;
}

void ScriptSink::Put(JS::HandleValue value) {
    if (!open_ || open_->levels.empty()) {
        out_.set(value);
        return;
    }
    JSContext* cx = core_.cx();
    Open::Level& level = open_->levels.back();
    // With three levels open the innermost is level 2, so its container is in slot 4 and its key
    // in slot 5.
    size_t at = (open_->levels.size() - 1) * 2;
    JS::RootedObject container(cx, &open_->values[at].toObject());
    if (!level.map) {
        // Defining rather than assigning makes an own element without running a setter found on
        // the prototype chain.
        if (!JS_DefineElement(cx, container, level.next++, value, JSPROP_ENUMERATE)) {
            Fail(core_);
        }
        return;
    }
    // The first value of a pair is only parked, rooted in the second slot, until the next one
    // completes the entry. A nested list or map can be a key too, as it arrives here when it ends.
    if (!level.haveKey) {
        open_->values[at + 1].set(value);
        level.haveKey = true;
        return;
    }
    level.haveKey = false;
    JS::RootedValue key(cx, open_->values[at + 1]);
    if (!JS::MapSet(cx, container, key, value)) {
        Fail(core_);
    }
}

void ScriptSink::PutScalar(const JS::Value& value) {
    if (!open_ || open_->levels.empty()) {
        out_.set(value);  // a call's result: no root needed on the way
        return;
    }
    JS::RootedValue rooted(core_.cx(), value);
    Put(rooted);
}

void ScriptSink::WriteNull() {
    PutScalar(JS::NullValue());
}

void ScriptSink::WriteBool(bool value) {
    PutScalar(JS::BooleanValue(value));
}

void ScriptSink::WriteInt(int64_t value) {
    // 2147483648 is one past the int32 range and so becomes a double, which holds whole numbers
    // exactly only up to 2^53.
    bool small = value >= std::numeric_limits<int32_t>::min() &&
                 value <= std::numeric_limits<int32_t>::max();
    PutScalar(small ? JS::Int32Value(static_cast<int32_t>(value))
                    : JS::NumberValue(static_cast<double>(value)));
}

void ScriptSink::WriteNumber(double value) {
    PutScalar(JS::NumberValue(value));
}

void ScriptSink::WriteString(std::string_view value) {
    JSString* text = NewString(core_.cx(), value);
    if (!text) {
        Fail(core_);
    }
    JS::RootedValue v(core_.cx(), JS::StringValue(text));
    Put(v);
}

void ScriptSink::WriteVector(const glm::vec4& value, int dimension) {
    JS::RootedValue v(core_.cx());
    RequireBinding("a vector").vectors().Write(core_, value, dimension, &v);
    Put(v);
}

void ScriptSink::WriteValue(const Value& value) {
    JS::RootedValue v(core_.cx());
    if (!ToScriptValue(core_, value, &v)) {
        Fail(core_);
    }
    Put(v);
}

void ScriptSink::WriteInstance(void* instance, const Reflect::TypeRef& type,
                               Reflect::Lifetime lifetime) {
    JS::RootedValue v(core_.cx());
    RequireBinding("a native object").WrapInstance(instance, type, lifetime, anchor_, &v);
    Put(v);
}

void ScriptSink::WriteShared(std::shared_ptr<void> instance, const Reflect::TypeRef& type) {
    JS::RootedValue v(core_.cx());
    RequireBinding("a native object").WrapShared(std::move(instance), type, &v);
    Put(v);
}

// `container` arrives unrooted, so it is rooted before anything here can start a collection. Null
// means that creating it failed and left an exception pending.
void ScriptSink::Begin(bool map, JSObject* container) {
    if (!container) {
        Fail(core_);
    }
    JS::RootedValue value(core_.cx(), JS::ObjectValue(*container));
    if (!open_) {
        open_ = std::make_unique<Open>(core_.cx());
    }
    if (!open_->values.append(value) || !open_->values.append(JS::UndefinedValue())) {
        Fail(core_);
    }
    // Pushed last, so that a level is counted only once both of its slots exist.
    open_->levels.push_back(Open::Level{map, false, 0});
}

// The level is gone when this returns, so the Put that follows writes the container into its
// parent. The returned value has lost its root, and the caller must root it at once.
JS::Value ScriptSink::End(bool map) {
    if (!open_ || open_->levels.empty() || open_->levels.back().map != map) {
        throw std::logic_error(map ? "EndMap without BeginMap" : "EndList without BeginList");
    }
    open_->levels.pop_back();
    JS::Value container = open_->values[open_->values.length() - 2];
    open_->values.popBack();
    open_->values.popBack();
    return container;
}

void ScriptSink::BeginList(size_t count) {
    Begin(false, JS::NewArrayObject(core_.cx(), count));
}

void ScriptSink::EndList() {
    JS::RootedValue list(core_.cx(), End(false));
    Put(list);
}

void ScriptSink::BeginMap(size_t) {
    Begin(true, JS::NewMapObject(core_.cx()));
}

void ScriptSink::EndMap() {
    JS::RootedValue map(core_.cx(), End(true));
    Put(map);
}

void ScriptSink::WriteCallable(std::shared_ptr<Reflect::Callable> callable) {
    JS::RootedValue v(core_.cx());
    CallableToScript(core_, std::move(callable), &v);
    Put(v);
}

void ScriptSink::WriteBytes(const std::vector<uint8_t>& bytes) {
    JS::RootedValue v(core_.cx());
    if (!Convert<ByteBuffer>::ToScript(core_, ByteBuffer::CopyOf(bytes), &v)) {
        Fail(core_);
    }
    Put(v);
}

}  // namespace Platform::Js::Wrap
