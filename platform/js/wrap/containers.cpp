/*
 * Gives scripts list and map objects that act directly on a C++ container in place. Wrap makes or
 * reuses the wrapper for an address, and its ContainerRecord says which container it stands for
 * and which engine object holds that. Script calls arrive at the static List and Map functions
 * found on the two shared prototypes. They pass through Run, which uses Find to check `this` and
 * then calls the container's ListOps or MapOps, with ScriptSource carrying values in and
 * ScriptSink carrying them out. C++ exceptions thrown on the way end in Run as script exceptions.
 */
#include "platform/js/wrap/containers.h"

#include <fmt/format.h>
#include <js/Array.h>
#include <js/CallAndConstruct.h>
#include <js/Equality.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/js/env_core.h"
#include "platform/js/native_errors.h"
#include "platform/js/wrap/binding.h"
#include "platform/js/wrap/errors.h"
#include "platform/js/wrap/script_sink.h"
#include "platform/js/wrap/script_source.h"

namespace Platform::Js::Wrap {

using Reflect::TypeKind;

namespace {

// The record is stored as a private pointer the collector ignores; the anchor is an object value
// it traces, so the wrapper in it stays alive with this one.
constexpr size_t kRecordSlot = 0;
constexpr size_t kAnchorSlot = 1;

// `bound` has three states: never assigned (no engine object to watch), assigned and alive, or
// assigned and now false because the object was destroyed. Find and Wrap both depend on telling
// the first from the last.
struct ContainerRecord {
    Containers::Live live;
    Ref<Object> bound;  // the engine object holding the container, when one does
};

// Frees only the record, since the container itself belongs to its holder. A slot that was not
// filled reads as null, which delete accepts.
void FinalizeContainer(JS::GCContext*, JSObject* wrapper) {
    delete JS::GetMaybePtrFromReservedSlot<ContainerRecord>(wrapper, kRecordSlot);
}

// The entries are positional and finalize is the seventh. No trace hook is needed because the
// engine traces reserved slots itself.
const JSClassOps kContainerOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &FinalizeContainer,
    nullptr, nullptr, nullptr,
};

// Foreground finalization keeps the release of the record, and of the Ref in it, on the thread
// that runs the scripts.
const JSClass kContainerClass = {
    "NativeContainer", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
    &kContainerOps,    JS_NULL_CLASS_SPEC,
    JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS,
};

// The call's live container of the kind `Map` wants, then `body(core, binding, args, live)`;
// failures become script exceptions.
template <bool Map, class Body>
bool Run(JSContext* cx, unsigned argc, JS::Value* vp, const char* method, Body&& body) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    EnvCore& core = EnvCore::From(cx);
    // Declared outside the try so that the ConversionError handler can still name the field.
    Containers::Live live;
    try {
        // The order matters: `live.type` is null until Find has filled `live`. For a map method
        // called on a list wrapper, the kind test gives false, `Map` is true, and the call throws
        // a TypeError such as "map.get called on something else".
        if (!args.thisv().isObject() || !Containers::Find(&args.thisv().toObject(), live) ||
            (live.type->kind == TypeKind::Map) != Map) {
            return ThrowTypeError(
                cx, fmt::format("{}.{} called on something else", Map ? "map" : "list", method));
        }
        return body(core, Binding::Of(core), args, live);
    } catch (const ConversionError& error) {
        // Only bad arguments get the "invalid arguments" form. ConversionError is caught before
        // the general handler, which takes the rest, including a destroyed holder reported by
        // Find.
        return ThrowInvalidArguments(cx, fmt::format("{}.{}", live.name, method), error.what());
    } catch (...) {
        return ThrowCaught(cx);
    }
}

size_t IndexOf(const JS::CallArgs& args, unsigned at) {
    JS::HandleValue value = args.get(at);
    // Strings are not converted: "1" and a missing argument both become -1 and are refused below.
    double index = value.isNumber() ? value.toNumber() : -1;
    // Written as `!(index >= 0)` so that NaN fails too. 2.5 is refused because its truncation is
    // 2, while -0 passes and becomes index 0.
    if (!(index >= 0) || !std::isfinite(index) || std::trunc(index) != index) {
        throw ConversionError(
            fmt::format("argument {} must be an index (a whole number from 0)", at + 1));
    }
    // A whole number beyond every size_t is beyond every list too: the largest index, which
    // the list reports as out of range (a plain cast of it has no defined result).
    if (index >= std::ldexp(1.0, std::numeric_limits<size_t>::digits)) {
        return std::numeric_limits<size_t>::max();
    }
    return static_cast<size_t>(index);
}

// Script numbers are doubles, so a count is exact up to 2 to the power 53.
void SetCount(const JS::CallArgs& args, size_t count) {
    args.rval().setNumber(static_cast<double>(count));
}

// `iterable[Symbol.iterator]()` into `out`.
bool IteratorOf(JSContext* cx, JS::HandleValue iterable, JS::MutableHandleValue out) {
    // `iterable` must already hold an object, because toObject does not convert. Either step can
    // fail with a script exception pending, and callers pass the false on.
    JS::RootedObject object(cx, &iterable.toObject());
    JS::RootedId key(cx, JS::GetWellKnownSymbolKey(cx, JS::SymbolCode::iterator));
    JS::RootedValue method(cx);
    return JS_GetPropertyById(cx, object, key, &method) &&
           JS::Call(cx, iterable, method, JS::HandleValueArray::empty(), out);
}

const Reflect::ListOps& ListOf(const Containers::Live& live, const char* method) {
    const Reflect::ListOps& ops = *live.type->list;
    // An absent `add` marks the whole list as fixed in size, so this one test also guards remove,
    // removeAt and clear.
    if (!ops.add) {
        throw std::logic_error(fmt::format("{} has a fixed size: it has no {}", live.name, method));
    }
    return ops;
}

bool ListCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<false>(cx, argc, vp, "length", [](EnvCore&, Binding*, auto& args, auto& live) {
        SetCount(args, live.type->list->count(live.address));
        return true;
    });
}

bool ListGet(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<false>(cx, argc, vp, "get", [](EnvCore& core, Binding* b, auto& args, auto& live) {
        ScriptSink sink(core, b, args.rval());
        live.type->list->get(live.address, IndexOf(args, 0), sink);
        return true;
    });
}

bool ListSet(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<false>(cx, argc, vp, "set", [](EnvCore& core, Binding* b, auto& args, auto& live) {
        // Read in its own statement so that a bad index is reported before the new value is
        // touched; the order between arguments of one call is not defined.
        size_t index = IndexOf(args, 0);
        live.type->list->set(live.address, index,
                             ScriptSource(core, b, args.get(1), live.type->element, 1));
        args.rval().setUndefined();
        return true;
    });
}

bool ListAdd(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<false>(cx, argc, vp, "add", [](EnvCore& core, Binding* b, auto& args, auto& live) {
        ListOf(live, "add")
            .add(live.address, ScriptSource(core, b, args.get(0), live.type->element, 0));
        args.rval().setUndefined();
        return true;
    });
}

bool ListRemove(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<false>(cx, argc, vp, "remove",
                      [cx](EnvCore& core, Binding* b, auto& args, auto& live) {
                          const Reflect::ListOps& ops = ListOf(live, "remove");
                          JS::RootedValue item(cx);
                          // The count is asked for again on each round. For a list of 5, 7, 7,
                          // remove(7) misses at 0, matches at 1, removes that one and leaves 5, 7.
                          for (size_t i = 0; i < ops.count(live.address); ++i) {
                              ScriptSink sink(core, b, &item);
                              ops.get(live.address, i, sink);
                              bool same = false;
                              // A false return means the comparison itself failed with an
                              // exception pending, not that the values differ. As with ===, NaN
                              // matches nothing, so remove(NaN) gives false.
                              if (!JS::StrictlyEqual(cx, item, args.get(0), &same)) {
                                  return false;
                              }
                              if (same) {
                                  ops.removeAt(live.address, i);
                                  args.rval().setBoolean(true);
                                  return true;
                              }
                          }
                          args.rval().setBoolean(false);
                          return true;
                      });
}

bool ListRemoveAt(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<false>(cx, argc, vp, "removeAt", [](EnvCore&, Binding*, auto& args, auto& live) {
        // ListOf runs before IndexOf, so a fixed-size list reports its size rule even when the
        // index is bad too.
        ListOf(live, "removeAt").removeAt(live.address, IndexOf(args, 0));
        args.rval().setUndefined();
        return true;
    });
}

bool ListClear(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<false>(cx, argc, vp, "clear", [](EnvCore&, Binding*, auto& args, auto& live) {
        ListOf(live, "clear").clear(live.address);
        args.rval().setUndefined();
        return true;
    });
}

bool ListIterator(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<false>(cx, argc, vp, "[Symbol.iterator]",
                      [cx](EnvCore& core, Binding* b, auto& args, auto& live) {
                          JS::RootedValue snapshot(cx);
                          ScriptSink sink(core, b, &snapshot);
                          const Reflect::ListOps& ops = *live.type->list;
                          // Taken once so that the number announced to BeginList and the number of
                          // elements written agree.
                          size_t count = ops.count(live.address);
                          sink.BeginList(count);
                          for (size_t i = 0; i < count; ++i) {
                              ops.get(live.address, i, sink);
                          }
                          sink.EndList();
                          // The iterator walks the finished copy, so a loop body that adds or
                          // removes elements does not change what the loop visits.
                          return IteratorOf(cx, snapshot, args.rval());
                      });
}

bool MapCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<true>(cx, argc, vp, "count", [](EnvCore&, Binding*, auto& args, auto& live) {
        SetCount(args, live.type->map->count(live.address));
        return true;
    });
}

// The key argument, read as the map's key type.
ScriptSource KeyOf(EnvCore& core, Binding* binding, const JS::CallArgs& args,
                   const Containers::Live& live) {
    return ScriptSource(core, binding, args.get(0), live.type->key, 0);
}

bool MapGet(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<true>(cx, argc, vp, "get", [](EnvCore& core, Binding* b, auto& args, auto& live) {
        ScriptSink sink(core, b, args.rval());
        // A false result means the key is absent, and the script then gets undefined rather than
        // an exception.
        if (!live.type->map->get(live.address, KeyOf(core, b, args, live), sink)) {
            args.rval().setUndefined();
        }
        return true;
    });
}

// Answers by doing a full read and dropping the value, so a presence test also costs the
// conversion of the stored value. The target is rooted because the collector must see what the
// sink writes.
bool Has(EnvCore& core, Binding* binding, const JS::CallArgs& args, const Containers::Live& live) {
    JS::RootedValue ignored(core.cx());
    ScriptSink sink(core, binding, &ignored);
    return live.type->map->get(live.address, KeyOf(core, binding, args, live), sink);
}

bool MapHas(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<true>(cx, argc, vp, "has", [](EnvCore& core, Binding* b, auto& args, auto& live) {
        args.rval().setBoolean(Has(core, b, args, live));
        return true;
    });
}

bool MapSet(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<true>(cx, argc, vp, "set", [](EnvCore& core, Binding* b, auto& args, auto& live) {
        live.type->map->set(live.address, KeyOf(core, b, args, live),
                            ScriptSource(core, b, args.get(1), live.type->element, 1));
        args.rval().setUndefined();
        return true;
    });
}

bool MapAdd(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<true>(cx, argc, vp, "add", [](EnvCore& core, Binding* b, auto& args, auto& live) {
        // The check comes before the write, so a refused add leaves the stored value alone: after
        // add("a", 1), add("a", 2) throws and "a" still holds 1. The exception is not a
        // ConversionError, so it is not reported as an invalid argument.
        if (Has(core, b, args, live)) {
            throw std::invalid_argument(fmt::format("{} already holds that key", live.name));
        }
        live.type->map->set(live.address, KeyOf(core, b, args, live),
                            ScriptSource(core, b, args.get(1), live.type->element, 1));
        args.rval().setUndefined();
        return true;
    });
}

bool MapRemove(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<true>(cx, argc, vp, "remove", [](EnvCore& core, Binding* b, auto& args, auto& live) {
        // The boolean comes straight from the map's own remove.
        args.rval().setBoolean(live.type->map->remove(live.address, KeyOf(core, b, args, live)));
        return true;
    });
}

bool MapClear(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<true>(cx, argc, vp, "clear", [](EnvCore&, Binding*, auto& args, auto& live) {
        live.type->map->clear(live.address);
        args.rval().setUndefined();
        return true;
    });
}

bool MapIterator(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Run<true>(cx, argc, vp, "[Symbol.iterator]",
                     [cx](EnvCore& core, Binding* b, auto& args, auto& live) {
                         JS::RootedValue snapshot(cx);
                         ScriptSink sink(core, b, &snapshot);
                         live.type->map->entries(live.address, sink);
                         return IteratorOf(cx, snapshot, args.rval());
                     });
}

// Both names share one getter, which reports errors under "length". They are accessors without
// setters, so a script cannot resize a list by assigning to them.
const JSPropertySpec kListProperties[] = {
    JS_PSG("length", ListCount, 0),
    JS_PSG("count", ListCount, 0),
    JS_PS_END,
};

// The number after each function is the `length` scripts see, not a checked minimum; a missing
// argument reads as undefined.
const JSFunctionSpec kListFunctions[] = {
    JS_FN("get", ListGet, 1, 0),
    JS_FN("set", ListSet, 2, 0),
    JS_FN("add", ListAdd, 1, 0),
    JS_FN("remove", ListRemove, 1, 0),
    JS_FN("removeAt", ListRemoveAt, 1, 0),
    JS_FN("clear", ListClear, 0, 0),
    JS_SYM_FN(iterator, ListIterator, 0, 0),
    JS_FS_END,
};

const JSPropertySpec kMapProperties[] = {
    JS_PSG("count", MapCount, 0),
    JS_PS_END,
};

const JSFunctionSpec kMapFunctions[] = {
    JS_FN("get", MapGet, 1, 0),
    JS_FN("set", MapSet, 2, 0),
    JS_FN("add", MapAdd, 2, 0),
    JS_FN("has", MapHas, 1, 0),
    JS_FN("remove", MapRemove, 1, 0),
    JS_FN("clear", MapClear, 0, 0),
    JS_SYM_FN(iterator, MapIterator, 0, 0),
    JS_FS_END,
};

}  // namespace

// Builds each prototype on first use and shares it among all wrappers of that kind. Null means
// failure with an exception pending, which Wrap takes and throws.
JSObject* Containers::Prototype(bool map) {
    JS::Heap<JSObject*>& prototype = map ? mapPrototype_ : listPrototype_;
    if (!prototype) {
        JSContext* cx = binding_.core().cx();
        JS::RootedObject made(cx, JS_NewPlainObject(cx));
        if (!made || !JS_DefineProperties(cx, made, map ? kMapProperties : kListProperties) ||
            !JS_DefineFunctions(cx, made, map ? kMapFunctions : kListFunctions)) {
            return nullptr;
        }
        // Stored only once it is complete, so a failure halfway leaves the cache empty and the
        // next call starts over.
        prototype = made;
    }
    return prototype;
}

void Containers::Wrap(void* address, const Reflect::TypeRef& type, std::string_view name,
                      const Anchor& anchor, JS::MutableHandleValue out) {
    EnvCore& core = binding_.core();
    JSContext* cx = core.cx();
    // As for instances: a known wrapper is reused unless the memory now holds another container.
    Ref<Object> bound = anchor.record ? anchor.record->bound : Ref<Object>();
    // The kind is compared first because the address table also holds wrappers of other classes,
    // whose slots are not ContainerRecords. The bound objects must match as well: when memory is
    // reused by a new holder, the address and type can be the same while the old wrapper still
    // belongs to the old holder. A destroyed holder matches nothing.
    JSObject* known = binding_.identities().Find(address, [&](JSObject* wrapper, const void* kind) {
        return kind == &type &&
               JS::GetMaybePtrFromReservedSlot<ContainerRecord>(wrapper, kRecordSlot)->bound ==
                   bound &&
               (!bound.wasAssigned() || bound);
    });
    if (known) {
        out.setObject(*known);
        return;
    }
    JS::RootedObject prototype(cx, Prototype(type.kind == TypeKind::Map));
    JS::RootedObject wrapper(
        cx, prototype ? JS_NewObjectWithGivenProto(cx, &kContainerClass, prototype) : nullptr);
    // One check covers both failures, as a null prototype leaves the wrapper null too.
    if (!wrapper) {
        throw core.TakeError();
    }
    // From the next line on the wrapper owns the record, and FinalizeContainer deletes it.
    auto record = new ContainerRecord{Live{address, &type, name}, bound};
    JS::SetReservedSlot(wrapper, kRecordSlot, JS::PrivateValue(record));
    if (anchor.wrapper) {
        JS::SetReservedSlot(wrapper, kAnchorSlot, JS::ObjectValue(*anchor.wrapper));
    }
    // Added once the record is in its slot, because later lookups read it. An older wrapper with
    // the same address and type loses its entry here but keeps its own record.
    binding_.identities().Add(address, &type, wrapper);
    out.setObject(*wrapper);
}

bool Containers::Find(JSObject* object, Live& out) {
    // Comparing the class first is what makes reading the slot as a ContainerRecord valid for an
    // arbitrary script object.
    if (JS::GetClass(object) != &kContainerClass) {
        return false;
    }
    auto* record = JS::GetMaybePtrFromReservedSlot<ContainerRecord>(object, kRecordSlot);
    // Tested on every call, since the holder can be destroyed while scripts still keep the
    // wrapper. `out` is left untouched on this path and when false is returned.
    if (record->bound.wasAssigned() && !record->bound) {
        throw ObjectDestroyedError(record->live.name);
    }
    out = record->live;
    return true;
}

// The cached prototypes are held only through these edges when no wrapper uses them, and a moving
// collection updates the pointers here.
void Containers::Trace(JSTracer* trc) {
    JS::TraceEdge(trc, &listPrototype_, "list prototype");
    JS::TraceEdge(trc, &mapPrototype_, "map prototype");
}

// Wrappers already made keep their prototype through their own link; a later Prototype call builds
// a new one.
void Containers::Clear() {
    listPrototype_ = nullptr;
    mapPrototype_ = nullptr;
}

}  // namespace Platform::Js::Wrap
