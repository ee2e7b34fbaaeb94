/*
 * Lets C++ hold, read and write script objects through shared boxes. Each property access enters a
 * CallScope, roots what it uses, converts through the Value functions and turns an engine failure
 * into a thrown ScriptError with TakeError. The overloads taking a name intern it and forward to
 * those taking a PropertyId.
 */
#include "platform/js/handles.h"

#include "platform/js/convert.h"

namespace Platform::Js {

// The address is the tag, not the value: one static variable gives the same pointer on every call
// and differs from the address of any other object.
const void* ScriptCallableTag() {
    static const char tag = 0;
    return &tag;
}

ScriptObjectBox::ScriptObjectBox(EnvCore* core, JSObject* object, uint64_t generation,
                                 uint64_t objectId, bool callable)
    : object_(object),
      core_(core),
      generation_(generation),
      objectId_(objectId),
      callable_(callable) {}

ScriptObjectBox::~ScriptObjectBox() {
    // A box can outlive its environment; core_ is null by then and there is no list left to unlink
    // from.
    if (core_) {
        core_->Unlink(*this);
    }
}

std::string ScriptObjectBox::typeName() const {
    return callable_ ? "script function" : "script object";
}

// A value that carries something else makes the cast yield null, and so an empty handle.
ScriptObject ScriptObject::FromValue(const Value& value) {
    return ScriptObject(std::dynamic_pointer_cast<ScriptObjectBox>(value.asBoxed()));
}

void ScriptObject::ThrowEmpty() {
    throw ScriptError("empty script object handle");
}

Value ScriptObject::Get(std::string_view name) const {
    EnvCore& core = this->core();
    EnvCore::CallScope scope(core);
    JS::RootedId id(core.cx());
    if (!KeyOf(core, name, &id)) {
        throw core.TakeError();
    }
    return Get(PropertyId(id, core.generation()));
}

Value ScriptObject::Get(const PropertyId& id) const {
    EnvCore& core = this->core();
    // Property keys belong to the environment that interned them, so a foreign one is refused
    // before it reaches the engine.
    if (id.generation() != core.generation()) {
        throw ScriptError("a property id was used outside the environment that made it");
    }
    EnvCore::CallScope scope(core);
    // The box returns a bare pointer, and a getter can run script and trigger a collection, so the
    // object is rooted first.
    JS::RootedObject object(core.cx(), box_->object());
    JS::RootedId key(core.cx(), id.key());
    JS::RootedValue value(core.cx());
    Value out;
    if (!JS_GetPropertyById(core.cx(), object, key, &value) || !FromScriptValue(core, value, out)) {
        throw core.TakeError();
    }
    return out;
}

void ScriptObject::Set(std::string_view name, const Value& value) const {
    EnvCore& core = this->core();
    EnvCore::CallScope scope(core);
    JS::RootedId id(core.cx());
    if (!KeyOf(core, name, &id)) {
        throw core.TakeError();
    }
    Set(PropertyId(id, core.generation()), value);
}

void ScriptObject::Set(const PropertyId& id, const Value& value) const {
    EnvCore& core = this->core();
    if (id.generation() != core.generation()) {
        throw ScriptError("a property id was used outside the environment that made it");
    }
    EnvCore::CallScope scope(core);
    JS::RootedValue converted(core.cx());
    // Converted before the property is touched: a value that cannot cross leaves the object
    // unchanged.
    if (!ToScriptValue(core, value, &converted)) {
        throw core.TakeError();
    }
    JS::RootedObject object(core.cx(), box_->object());
    JS::RootedId key(core.cx(), id.key());
    if (!JS_SetPropertyById(core.cx(), object, key, converted)) {
        throw core.TakeError();
    }
}

ScriptFunction::ScriptFunction(std::shared_ptr<ScriptObjectBox> box)
    : ScriptObject(std::move(box)) {}

ScriptFunction ScriptFunction::FromValue(const Value& value) {
    auto box = std::dynamic_pointer_cast<ScriptObjectBox>(value.asBoxed());
    // Script objects that cannot be called give an empty handle too, which keeps the constructor's
    // precondition.
    return box && box->callable() ? ScriptFunction(std::move(box)) : ScriptFunction();
}

// Built from ids instead of the box address, so a box made later for the same object still
// compares equal. An empty handle gives a default id.
CallableId ScriptFunction::callableId() const {
    CallableId id;
    if (box_) {
        id.target = ScriptCallableTag();
        id.function = box_->objectId();
        id.extra = box_->generation();
    }
    return id;
}

}  // namespace Platform::Js
