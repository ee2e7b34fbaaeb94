/*
 * Carries C++ instances into scripts as wrapper objects and back. Each wrapper holds a record of
 * its instance, type and ownership, and an identity table maps addresses to live wrappers so that
 * the same object normally comes back as the same script object. Classes are registered up front
 * but built on first use, which also records their prototypes. The collector calls in to trace and
 * sweep these tables, a tick frees released instances, and disposal empties everything.
 */
#include "platform/js/wrap/binding.h"

#include <js/GCAPI.h>

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/js/modules.h"
#include "platform/js/native_errors.h"
#include "platform/js/wrap/class_builder.h"
#include "platform/reflect/convert.h"

namespace Platform::Js::Wrap {

using Reflect::Lifetime;
using Reflect::TypeInfo;
using Reflect::TypeRef;

namespace {

// The kind of identity entries for opaque wrappers of boxed objects.
const char kOpaqueBox = 0;

const JSClass kOpaquePrototypeClass = {"NativeObject",    0,
                                       JS_NULL_CLASS_OPS, JS_NULL_CLASS_SPEC,
                                       JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS};

}  // namespace

Binding::Binding(EnvCore& core, const Reflect::Registry& registry)
    : core_(core),
      registry_(registry),
      namespaces_(registry, &Binding::IsWrapped),
      containers_(*this),
      promises_(core, *this) {
    // The engine keeps this pointer for later collections, so OnDispose has to take the callback
    // out again.
    if (!JS_AddWeakPointerZonesCallback(core.cx(), &Binding::Sweep, this)) {
        throw std::runtime_error("the script binding could not register its weak references");
    }
}

Binding::~Binding() = default;

Binding* Binding::Of(EnvCore& core) {
    ObjectBridge* bridge = core.bridge();
    // Compares the exact dynamic type, so a bridge of another class, even a derived one, gives
    // null instead of a wrong cast.
    return bridge && typeid(*bridge) == typeid(Binding) ? static_cast<Binding*>(bridge) : nullptr;
}

bool Binding::IsWrapped(const TypeInfo& type) {
    return type.category != Reflect::TypeCategory::Enum && !type.scriptName.starts_with("cfg.");
}

void Binding::Install() {
    for (const TypeInfo* type : registry_.types()) {
        if (IsWrapped(*type)) {
            // The lambda runs when the class is first asked for, and it captures both the binding
            // and the type entry, so the registry must outlive the environment.
            core_.classes().Register(*type->type->type,
                                     [this, type](EnvCore&) { return BuildClass(*this, *type); });
        }
    }
    JSContext* cx = core_.cx();
    JS::RootedObject root(cx, namespaces_.NewRoot(cx));
    JS::RootedObject global(cx, core_.global());
    if (!root ||
        !JS_DefineProperty(cx, global, "native", root, JSPROP_READONLY | JSPROP_PERMANENT) ||
        !ProvideModule(core_, "native", root)) {
        throw core_.TakeError();
    }
}

JSObject* Binding::ClassObject(const TypeInfo& type) {
    // May build the class and so run the collector; callers must keep their own script objects
    // rooted.
    return core_.classes().Get(*type.type->type);
}

JSObject* Binding::Prototype(const TypeInfo& type) {
    auto known = prototypes_.find(&type);
    if (known != prototypes_.end()) {
        return known->second;
    }
    // Building the class is what fills prototypes_, through SetPrototype. A null class means the
    // build failed; after a successful one, at() throws if no prototype was recorded.
    if (!ClassObject(type)) {
        return nullptr;
    }
    return prototypes_.at(&type);
}

void Binding::SetPrototype(const TypeInfo& type, JSObject* prototype) {
    prototypes_[&type] = prototype;
}

JSObject* Binding::OpaquePrototype() {
    // Created on first need and shared by all opaque wrappers. A failed creation leaves the field
    // null, so the next call tries again.
    if (!opaquePrototype_) {
        JSContext* cx = core_.cx();
        JS::RootedObject base(cx, JS::GetRealmObjectPrototype(cx));
        opaquePrototype_ = JS_NewObjectWithGivenProto(cx, &kOpaquePrototypeClass, base);
    }
    return opaquePrototype_;
}

const TypeInfo* Binding::WrappedTypeOf(const std::type_info& type) const {
    const TypeInfo* info = registry_.Find(type);
    return info && IsWrapped(*info) ? info : nullptr;
}

JSObject* Binding::NewWrapper(std::unique_ptr<InstanceRecord> record, JS::HandleObject anchor) {
    JSContext* cx = core_.cx();
    // Links the record to the queue that OnTick empties.
    record->released = &released_;
    JS::RootedObject prototype(cx, record->info ? Prototype(*record->info) : OpaquePrototype());
    JSObject* wrapper =
        prototype ? NewInstanceWrapper(cx, prototype, std::move(record), anchor) : nullptr;
    // Both a failed prototype and a failed wrapper end here, where the engine's pending error
    // becomes a C++ exception. Callers therefore never see null.
    if (!wrapper) {
        throw core_.TakeError();
    }
    return wrapper;
}

JSObject* Binding::KnownInstance(const void* address, const TypeInfo* info, const void* kind,
                                 const Anchor* anchor) {
    // An address alone is not enough: a struct and its first field share one. With type info, a
    // wrapper of the type or of one derived from it matches; without it, the kind pointer must be
    // equal. Dead records are passed over, as are those bound to a different object than the
    // anchor's, since an address can be reused.
    return identities_.Find(address, [&](JSObject* wrapper, const void* known) {
        const InstanceRecord* record = RecordOf(wrapper);
        if (!record || !record->alive() ||
            (anchor && anchor->record && record->bound != anchor->record->bound)) {
            return false;
        }
        return info ? record->info && record->info->IsDerivedFrom(*info) : known == kind;
    });
}

void Binding::WrapObject(Object& object, const TypeInfo* declared, JS::MutableHandleValue out) {
    Ref<Object> ref(&object);
    // Identity goes by the object here, not by address and type, so it yields one wrapper
    // whichever type the object is handed out as.
    if (JSObject* known = identities_.FindObject(ref)) {
        out.setObject(*known);
        return;
    }
    // The object's own type when it is wrapped, else the type it was handed out as.
    const TypeInfo* info = WrappedTypeOf(typeid(object));
    if (!info) {
        // The last resort is the wrapped base Object, and if that is not registered either, info
        // stays null and the wrapper is opaque.
        info = declared ? declared : WrappedTypeOf(typeid(Object));
    }
    auto record = std::make_unique<InstanceRecord>();
    record->info = info;
    record->type = info ? info->type : &Reflect::Convert<Object>::Describe();
    // The record stores the pointer as the chosen type sees it, which can differ from the Object
    // pointer.
    record->instance = info ? info->type->fromObject(&object) : &object;
    record->bound = ref;
    JS::RootedObject wrapper(core_.cx(), NewWrapper(std::move(record), nullptr));
    identities_.AddObject(ref, wrapper, false);
    out.setObject(*wrapper);
}

// Sorts an instance by how it may be held: null and tasks leave first, then engine objects that
// are not owned. What remains is owned by the script, copied for it, or referenced in place.
void Binding::WrapInstance(void* instance, const TypeRef& type, Lifetime lifetime,
                           const Anchor* anchor, JS::MutableHandleValue out) {
    if (!instance) {
        out.setNull();
        return;
    }
    if (type.kind == Reflect::TypeKind::Task) {
        promises_.PromiseFor(instance, type, out);
        return;
    }
    const TypeInfo* info = WrappedTypeOf(*type.type);
    // An owned engine object skips this branch because its record must also take over destroying
    // it.
    if (type.toObject && lifetime != Lifetime::Owned) {
        WrapObject(*type.toObject(instance), info, out);
        return;
    }
    // Unregistered types are told apart by their type_info pointer, registered ones by their
    // TypeInfo.
    const void* kind = info ? static_cast<const void*>(info) : static_cast<const void*>(type.type);
    bool valueType = info && info->category == Reflect::TypeCategory::ValueType;
    auto record = std::make_unique<InstanceRecord>();
    record->info = info;
    record->type = info ? info->type : &type;
    record->instance = instance;
    JS::RootedObject anchorWrapper(core_.cx());
    if (lifetime == Lifetime::Owned) {
        if (!type.destroy) {
            throw std::logic_error(std::string("a script cannot own a ") +
                                   std::string(record->typeName()));
        }
        // The wrapper's record now owns the instance and destroys it through the type's own
        // function.
        record->keep = std::shared_ptr<void>(instance, type.destroy);
    } else if (valueType || lifetime == Lifetime::Temporary) {
        // Value types are copied even when passed by reference, and temporaries because their
        // storage will not last. The copy needs a destroy function too, or it could never be
        // freed.
        if (!type.copy || !type.destroy) {
            throw ScriptError(std::string("a ") + std::string(record->typeName()) +
                              " cannot be handed to a script: it cannot be copied");
        }
        // From here on the record points at the copy, so script writes do not reach the source.
        record->instance = type.copy(instance);
        record->keep = std::shared_ptr<void>(record->instance, type.destroy);
    } else {
        // Only references look for an existing wrapper; an owned instance or a fresh copy gets a
        // new one.
        if (JSObject* known = KnownInstance(instance, info, kind, anchor)) {
            out.setObject(*known);
            return;
        }
        // A reference owns nothing, so it takes the anchor's wrapper and bound object along.
        // KnownInstance later compares that bound object.
        if (anchor) {
            anchorWrapper = anchor->wrapper;
            if (anchor->record) {
                record->bound = anchor->record->bound;
            }
        }
    }
    // An engine object is bound to itself, replacing whatever the anchor supplied.
    if (record->type->toObject) {
        record->bound = Ref<Object>(record->type->toObject(record->instance));
    }
    // These are read out first because NewWrapper takes the record away.
    void* address = record->instance;
    bool engineObject = static_cast<bool>(record->type->toObject);
    Ref<Object> bound = record->bound;
    JS::RootedObject wrapper(core_.cx(), NewWrapper(std::move(record), anchorWrapper));
    if (engineObject) {
        identities_.AddObject(bound, wrapper, true);
    } else if (!valueType) {
        identities_.Add(address, kind, wrapper);
    }
    out.setObject(*wrapper);
}

void Binding::WrapShared(std::shared_ptr<void> instance, const TypeRef& type,
                         JS::MutableHandleValue out) {
    const TypeInfo* info = WrappedTypeOf(*type.type);
    const void* kind = info ? static_cast<const void*>(info) : static_cast<const void*>(type.type);
    // When a wrapper is already known it is reused, and the share passed in is simply dropped.
    if (JSObject* known = KnownInstance(instance.get(), info, kind, nullptr)) {
        out.setObject(*known);
        return;
    }
    auto record = std::make_unique<InstanceRecord>();
    record->info = info;
    record->type = info ? info->type : &type;
    record->instance = instance.get();
    // The move comes after get() above, since a moved-from pointer would give null.
    record->keep = std::move(instance);
    void* address = record->instance;
    JS::RootedObject wrapper(core_.cx(), NewWrapper(std::move(record), nullptr));
    identities_.Add(address, kind, wrapper);
    out.setObject(*wrapper);
}

bool Binding::ToScript(EnvCore&, Object& object, JS::MutableHandleValue out) {
    try {
        WrapObject(object, nullptr, out);
        return true;
    } catch (...) {
        // C++ exceptions must not unwind through engine frames, so they become a pending script
        // exception and false.
        return ThrowCurrentException(core_.cx());
    }
}

bool Binding::ToScript(EnvCore&, const std::shared_ptr<BoxedObject>& object,
                       JS::MutableHandleValue out) {
    try {
        // A box of a wrapped type is a wrapper of that type; any other an opaque wrapper with
        // no members. Either gives back the same box.
        const auto& boxed = *object;
        // boxed is a reference to a polymorphic object, so typeid gives the box's real type, not
        // BoxedObject.
        const TypeInfo* info = WrappedTypeOf(typeid(boxed));
        // The void cast finds the start of the whole object, so the address does not depend on
        // where the BoxedObject base lies within it. An opaque box is looked up by its identity()
        // instead.
        void* address =
            info ? dynamic_cast<void*>(object.get()) : const_cast<void*>(object->identity());
        const void* kind = info ? static_cast<const void*>(info) : &kOpaqueBox;
        if (JSObject* known = KnownInstance(address, info, kind, nullptr)) {
            out.setObject(*known);
            return true;
        }
        auto record = std::make_unique<InstanceRecord>();
        record->info = info;
        record->type = info ? info->type : nullptr;
        record->instance = info ? address : object.get();
        // An aliasing pointer: it points at the instance but shares ownership with the box, so the
        // box lives as long as the record keeps it.
        record->keep = std::shared_ptr<void>(object, record->instance);
        record->box = object;
        JS::RootedObject wrapper(core_.cx(), NewWrapper(std::move(record), nullptr));
        identities_.Add(address, kind, wrapper);
        out.setObject(*wrapper);
        return true;
    } catch (...) {
        return ThrowCurrentException(core_.cx());
    }
}

bool Binding::FromScript(EnvCore&, JS::HandleObject object, Value& out) {
    InstanceRecord* record = RecordOf(object);
    if (!record) {
        return false;
    }
    // The box is tested first so that a boxed value returns as the same box, whatever its type.
    if (record->box) {
        out = Value(record->box);
        return true;
    }
    if (record->type && record->type->toObject) {
        out = Value(record->bound.get());  // null once destroyed
        return true;
    }
    return false;  // a plain instance travels as the script object it is
}

// Reports the script pointers held here to the collector. Another such field has to be added both
// here and in OnDispose, or it could dangle after a collection.
void Binding::Trace(JSTracer* trc) {
    identities_.Trace(trc);
    vectors_.Trace(trc);
    containers_.Trace(trc);
    promises_.Trace(trc);
    // Taken by reference so the collector can update the stored pointer when it moves a prototype.
    for (auto& [type, prototype] : prototypes_) {
        JS::TraceEdge(trc, &prototype, "wrapped prototype");
    }
    JS::TraceEdge(trc, &opaquePrototype_, "opaque prototype");
}

void Binding::OnTick() {
    // The queue is emptied into a local first: destroying an instance can run code that releases
    // more, and those land in the member for the next tick instead of in the vector being cleared.
    std::vector<std::shared_ptr<void>> released = std::move(released_);
    released_.clear();
    // Destructors run here, before ended tasks settle their promises.
    released.clear();
    promises_.SettleEnded();
}

void Binding::Sweep(JSTracer* trc, void* data) {
    // Only the identity table is held weakly, so it alone needs its entries checked after a
    // collection.
    static_cast<Binding*>(data)->identities_.Sweep(trc);
}

void Binding::OnDispose() {
    // Removed first, so no collection can sweep the table once teardown begins. The tables are
    // then emptied while the context still exists, leaving no script pointers behind in the
    // binding.
    JS_RemoveWeakPointerZonesCallback(core_.cx(), &Binding::Sweep);
    identities_.Clear();
    vectors_.Clear();
    containers_.Clear();
    promises_.Clear();
    prototypes_.clear();
    opaquePrototype_ = nullptr;
}

}  // namespace Platform::Js::Wrap
