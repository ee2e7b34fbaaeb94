/*
 * Reads one script value as the C++ shape the caller asks for, and the arguments of a call as a
 * row of such sources. Simple accessors look straight at the caller's rooted value. Container
 * accessors go through Read, which on first use gathers the contents of an array, Map, plain
 * object or live container into roots of its own and makes a child source for each item. Children
 * point back to their parent, and error messages build their path from that chain. A wrong shape
 * throws ConversionError, while a failed engine call throws the script exception it left pending.
 */
#include "platform/js/wrap/script_source.h"

#include <fmt/format.h>
#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/ForOfIterator.h>
#include <js/MapAndSet.h>
#include <js/PropertyAndElement.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/core/mismatch.h"
#include "platform/js/convert.h"
#include "platform/js/env_core.h"
#include "platform/js/found.h"
#include "platform/js/wrap/binding.h"
#include "platform/js/wrap/callables.h"
#include "platform/js/wrap/containers.h"
#include "platform/js/wrap/errors.h"
#include "platform/js/wrap/instances.h"
#include "platform/js/wrap/script_sink.h"
#include "platform/js/wrap/vectors.h"

namespace Platform::Js::Wrap {

using Reflect::TypeKind;
using Reflect::TypeRef;

// The elements (lists) or keys and values, alternating (maps), of a container value.
struct ScriptSource::Items {
    explicit Items(JSContext* cx) : values(cx) {}
    // Each child source points at its slot in this vector, so the vector must not grow once
    // `sources` is being filled. A moving collection updates the slots in place, which keeps the
    // children valid. Being declared before `sources`, it is also destroyed after them.
    JS::PersistentRootedVector<JS::Value> values;
    std::vector<std::unique_ptr<ScriptSource>> sources;
    bool map = false;
};

namespace {

// A number cut toward zero and clamped to an integer type of `bits` bits (NaN gives 0). An
// unsigned 64-bit result is returned as its bit pattern.
int64_t CutToRange(double value, int bits, bool isUnsigned) {
    // NaN has to go first: it fails each comparison below and would reach a cast that is undefined
    // for it.
    if (std::isnan(value)) {
        return 0;
    }
    value = std::trunc(value);
    if (isUnsigned) {
        if (value <= 0) {
            return 0;
        }
        // The limit is compared as a double before the cast, since casting an out-of-range double
        // is undefined. With 8 bits, 300.7 is cut to 300, is not below 256 and gives 255. 64 bits
        // are handled apart because shifting by 64 is undefined; the result there has all bits set
        // and reads as -1 until the caller casts it back to unsigned.
        if (value >= std::ldexp(1.0, bits)) {
            return bits >= 64 ? static_cast<int64_t>(std::numeric_limits<uint64_t>::max())
                              : static_cast<int64_t>((uint64_t{1} << bits) - 1);
        }
        return static_cast<int64_t>(static_cast<uint64_t>(value));
    }
    // For 8 bits `top` is 128: 200 gives 127 and -129 gives -128, while -128 itself is in range
    // and falls through to the cast. Infinities are clamped by the same comparisons.
    double top = std::ldexp(1.0, bits - 1);
    if (value >= top) {
        return bits >= 64 ? std::numeric_limits<int64_t>::max() : (int64_t{1} << (bits - 1)) - 1;
    }
    if (value < -top) {
        return bits >= 64 ? std::numeric_limits<int64_t>::min() : -(int64_t{1} << (bits - 1));
    }
    return static_cast<int64_t>(value);
}

// How a script value reads in messages: a wrapped object by its type ("Fixture.Hero"), a
// vector as "a vector", anything else as DescribeFound says.
std::string Describe(JSContext* cx, JS::HandleValue value) {
    if (value.isObject()) {
        JSObject* object = &value.toObject();
        if (InstanceRecord* record = RecordOf(object)) {
            return std::string(record->typeName());
        }
        glm::vec4 ignored;
        if (Vectors::Read(object, ignored)) {
            return "a vector";
        }
    }
    return DescribeFound(cx, value);
}

[[noreturn]] void Fail(EnvCore& core) {
    throw core.TakeError();
}

}  // namespace

ScriptSource::ScriptSource(EnvCore& core, Binding* binding, JS::HandleValue value,
                           const TypeRef* expected, int argument)
    : core_(&core),
      binding_(binding),
      location_(value.address()),
      expected_(expected),
      argument_(argument) {}

// Makes a child for one item of `parent`, which owns it and so outlives it. The argument number is
// inherited, and `index` is the element's position or, in a map, the entry's.
ScriptSource::ScriptSource(const ScriptSource& parent, const JS::Value* location,
                           const TypeRef* expected, size_t index, bool key)
    : core_(parent.core_),
      binding_(parent.binding_),
      location_(location),
      expected_(expected),
      argument_(parent.argument_),
      parent_(&parent),
      index_(index),
      key_(key) {}

// Kept out of the inline destructor because Items is incomplete in the header. A source whose Read
// never succeeded has nothing to drop.
void ScriptSource::DropItems() {
    delete items_;
    items_ = nullptr;
}

JSContext* ScriptSource::cx() const {
    return core_->cx();
}

// Peels off nested Optionals, so an optional integer is bounded like the integer itself. Null when
// no type is expected.
const TypeRef* ScriptSource::Scalar() const {
    const TypeRef* type = expected_;
    while (type && type->kind == TypeKind::Optional) {
        type = type->element;
    }
    return type;
}

// Recurses up to the root source and appends one part per level on the way back. Arguments are
// shown counting from 1, elements and entries from 0. Reading the parent's `items_` is fine here
// because children can be reached only after Read has stored it.
std::string ScriptSource::Where() const {
    if (!parent_) {
        return argument_ >= 0 ? fmt::format("argument {}", argument_ + 1) : "the value";
    }
    const char* part = !parent_->items_->map ? "element" : key_ ? "key" : "value";
    return fmt::format("{}, {} {}", parent_->Where(), part, index_);
}

void ScriptSource::Mismatch(std::string_view expected) const {
    throw ConversionError(
        fmt::format("{}: {}", Where(), Platform::Mismatch(expected, Describe(cx(), value()))));
}

// Undefined counts as null, so an argument the script left out reads as null too.
bool ScriptSource::IsNull() const {
    return location_->isNullOrUndefined();
}

bool ScriptSource::ToBool() const {
    if (!location_->isBoolean()) {
        Mismatch("a boolean");
    }
    return location_->toBoolean();
}

int64_t ScriptSource::ToInt() const {
    const JS::Value& value = *location_;
    const TypeRef* type = Scalar();
    bool integer = type && (type->kind == TypeKind::Int || type->kind == TypeKind::Enum);
    // Without an expected integer or enum type the value is bounded as a signed 32-bit integer, so
    // 5e9 gives 2147483647.
    int bits = integer && type->bits > 0 ? type->bits : 32;
    bool isUnsigned = integer && type->isUnsigned;
    // An int32 fits any signed type of 32 bits or more unchanged. Narrower and unsigned types
    // still need clamping: -1 read as unsigned must become 0.
    if (value.isInt32() && bits >= 32 && !isUnsigned) {
        return value.toInt32();
    }
    if (!value.isNumber()) {
        Mismatch("a number");
    }
    return CutToRange(value.toNumber(), bits, isUnsigned);
}

double ScriptSource::ToNumber() const {
    if (!location_->isNumber()) {
        Mismatch("a number");
    }
    return location_->toNumber();
}

std::string ScriptSource::ToString() const {
    if (!location_->isString()) {
        Mismatch("a string");
    }
    std::string text;
    if (!ToUtf8(cx(), location_->toString(), text)) {
        Fail(*core_);
    }
    return text;
}

glm::vec4 ScriptSource::ToVector(int) const {
    glm::vec4 vector;
    if (!location_->isObject() || !Vectors::Read(&location_->toObject(), vector)) {
        Mismatch("a vector");
    }
    return vector;
}

Value ScriptSource::ToValue() const {
    Value out;
    if (!FromScriptValue(*core_, value(), out)) {
        Fail(*core_);
    }
    return out;
}

namespace {

// `record`'s instance as a pointer to `type`, or nullptr.
void* Cast(const InstanceRecord& record, const TypeRef& type, Binding* binding) {
    // The cheapest test comes first: the same type needs no pointer adjustment and no registry.
    if (record.type && *record.type->type == *type.type) {
        return record.instance;
    }
    const Reflect::TypeInfo* target = binding ? binding->registry().Find(type) : nullptr;
    // The pointer Upcast returns may differ from the wrapped one, as a base or interface can sit
    // at an offset inside the object, so callers must use the result and not `record.instance`.
    if (target && record.info) {
        if (void* cast = record.info->Upcast(record.instance, *target)) {
            return cast;
        }
    }
    // The last resort, for records that hold an engine object: the asked type itself tries to make
    // its pointer from that object.
    if (type.fromObject) {
        if (Object* object = record.object()) {
            return type.fromObject(object);
        }
    }
    return nullptr;
}

std::string InstanceName(const TypeRef& type, Binding* binding) {
    const Reflect::TypeInfo* info = binding ? binding->registry().Find(type) : nullptr;
    return info ? "a " + info->scriptName : std::string("a native object");
}

}  // namespace

// Null and undefined give nullptr without an error, so a caller that needs an instance must check
// for it. Anything else either yields a pointer of the asked type or throws.
void* ScriptSource::ToInstance(const TypeRef& type) const {
    if (IsNull()) {
        return nullptr;
    }
    if (type.kind == TypeKind::Task) {
        Mismatch("null (a task does not come back from a script)");
    }
    InstanceRecord* record = location_->isObject() ? RecordOf(&location_->toObject()) : nullptr;
    if (!record) {
        Mismatch(InstanceName(type, binding_));
    }
    // Checked before the cast, which would otherwise work on the pointer of a destroyed object.
    if (!record->alive()) {
        throw ObjectDestroyedError(record->typeName());
    }
    void* instance = Cast(*record, type, binding_);
    if (!instance) {
        Mismatch(InstanceName(type, binding_));
    }
    return instance;
}

std::shared_ptr<void> ScriptSource::ToShared(const TypeRef& type) const {
    void* instance = ToInstance(type);
    if (!instance) {
        return nullptr;
    }
    // ToInstance returned a pointer, so the value is known to be an object with a record.
    const InstanceRecord& record = *RecordOf(&location_->toObject());
    // A borrowed instance has no owner to share, so no shared pointer can be made that would keep
    // it alive.
    if (!record.keep) {
        Mismatch(InstanceName(type, binding_) + " that scripts or C++ own (not a borrowed one)");
    }
    // Shares ownership with `keep` but points at the converted instance, so the original object
    // stays alive even when `instance` is one of its bases.
    return std::shared_ptr<void>(record.keep, instance);
}

namespace {

using Values = JS::PersistentRootedVector<JS::Value>;

void Append(EnvCore& core, Values& values, JS::HandleValue value) {
    if (!values.append(value)) {
        Fail(core);
    }
}

// The length is taken once, before the loop. Reading an element may run a getter that changes the
// array; holes and elements removed meanwhile read as undefined.
void AppendArray(EnvCore& core, JS::HandleObject array, Values& values) {
    JSContext* cx = core.cx();
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) {
        Fail(core);
    }
    JS::RootedValue item(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &item)) {
            Fail(core);
        }
        Append(core, values, item);
    }
}

// Each native element is first written as a script value, so children of a live list are read just
// like those of an array.
void AppendLiveList(EnvCore& core, Binding* binding, const Containers::Live& live, Values& values) {
    JS::RootedValue item(core.cx());
    size_t count = live.type->list->count(live.address);
    for (size_t i = 0; i < count; ++i) {
        ScriptSink sink(core, binding, &item);
        live.type->list->get(live.address, i, sink);
        Append(core, values, item);
    }
}

// The keys and values of an iterable of [key, value] pairs (a Map); false when an entry is no
// pair.
bool AppendEntries(EnvCore& core, JS::HandleValue iterable, Values& values) {
    JSContext* cx = core.cx();
    JS::ForOfIterator iterator(cx);
    JS::RootedValue entry(cx);
    JS::RootedValue item(cx);
    bool done = false;
    // Iterating can run script code, so both this and each step can fail with a script exception.
    if (!iterator.init(iterable)) {
        Fail(core);
    }
    while (true) {
        if (!iterator.next(&entry, &done)) {
            Fail(core);
        }
        if (done) {
            return true;
        }
        // Entries gathered before the bad one stay in `values`; the caller must discard them when
        // this returns false.
        if (!entry.isObject()) {
            return false;
        }
        JS::RootedObject pair(cx, &entry.toObject());
        // Just the first two elements count: a longer entry loses the rest, and a missing element
        // reads as undefined.
        for (uint32_t i = 0; i < 2; ++i) {
            if (!JS_GetElement(cx, pair, i, &item)) {
                Fail(core);
            }
            Append(core, values, item);
        }
    }
}

// An object's own enumerable properties as keys and values; integer-like keys are numbers.
void AppendProperties(EnvCore& core, JS::HandleObject object, Values& values) {
    JSContext* cx = core.cx();
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    if (!JS_Enumerate(cx, object, &ids)) {
        Fail(core);
    }
    JS::RootedValue item(cx);
    for (size_t i = 0; i < ids.length(); ++i) {
        JS::RootedId id(cx, ids[i]);
        if (id.isInt()) {
            item.setInt32(id.toInt());
        } else if (id.isString()) {
            item.setString(id.toString());
        } else {
            continue;  // symbols are not keys of a map
        }
        Append(core, values, item);
        if (!JS_GetPropertyById(cx, object, id, &item)) {
            Fail(core);
        }
        Append(core, values, item);
    }
}

}  // namespace

// Settles the container's kind, gathers its values, then makes the children. `items_` is set only
// at the end, so a failure on the way leaves the source unread and a later access starts over.
const ScriptSource::Items& ScriptSource::Read() const {
    if (items_) {
        return *items_;
    }
    JSContext* cx = this->cx();
    const TypeRef* type = Scalar();
    bool wantMap = type && type->kind == TypeKind::Map;
    bool wantList = type && (type->kind == TypeKind::List || type->kind == TypeKind::Pair);
    const char* expected = wantMap ? "a Map or an object" : "an array";
    glm::vec4 vector;
    // Wrapped instances and vectors are objects too, but without this test they would be read as
    // maps of their properties.
    if (!location_->isObject() || RecordOf(&location_->toObject()) ||
        Vectors::Read(&location_->toObject(), vector)) {
        Mismatch(expected);
    }
    JS::RootedObject object(cx, &location_->toObject());
    bool isArray = false;
    bool isMap = false;
    if (!JS::IsArrayObject(cx, object, &isArray) || !JS::IsMapObject(cx, object, &isMap)) {
        Fail(*core_);
    }
    Containers::Live live;
    bool isLive = Containers::Find(object, live);
    bool isList = isArray || (isLive && live.type->kind == TypeKind::List);
    // With no list, pair or map type expected both tests pass, and the value's own shape decides.
    // An object that is neither array, Map nor live container counts as a map.
    if ((isList && wantMap) || (!isList && wantList)) {
        Mismatch(expected);
    }
    auto items = std::make_unique<Items>(cx);
    items->map = !isList;
    if (isList && isLive) {
        AppendLiveList(*core_, binding_, live, items->values);
    } else if (isList) {
        AppendArray(*core_, object, items->values);
    } else if (isLive || isMap) {
        // For a live map the sink replaces this with the entries written as a script value, which
        // must be iterable in pairs; a script Map is iterated directly.
        JS::RootedValue entries(cx, JS::ObjectValue(*object));
        if (isLive) {
            ScriptSink sink(*core_, binding_, &entries);
            live.type->map->entries(live.address, sink);
        }
        if (!AppendEntries(*core_, entries, items->values)) {
            Mismatch("a Map whose entries are [key, value] pairs");
        }
    } else {
        AppendProperties(*core_, object, items->values);
    }
    // The count is taken once `values` is complete, because the children made below keep pointers
    // into it.
    size_t count = items->values.length();
    items->sources.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const TypeRef* part = nullptr;
        if (items->map) {
            // Keys sit at even positions and values at odd ones. Slot 5 is thus the value of entry
            // 2, typed by `element`.
            part = type ? (i % 2 == 0 ? type->key : type->element) : nullptr;
        } else if (type) {
            // In a Pair, item 0 has the type in `key` and item 1 the one in `element`; all items
            // of a list share `element`.
            part = type->kind == TypeKind::Pair && i == 0 ? type->key : type->element;
        }
        size_t index = items->map ? i / 2 : i;
        items->sources.emplace_back(new ScriptSource(*this, items->values.begin() + i, part, index,
                                                     items->map && i % 2 == 0));
    }
    items_ = items.release();
    return *items_;
}

// Counts entries for a map, which holds two sources for each.
size_t ScriptSource::Length() const {
    const Items& items = Read();
    return items.map ? items.sources.size() / 2 : items.sources.size();
}

// The reference belongs to this source and is valid only as long as it lives; the same goes for
// Key and MapValue.
const Reflect::Source& ScriptSource::Element(size_t index) const {
    const Items& items = Read();
    if (items.map) {
        Mismatch("an array");
    }
    if (index >= items.sources.size()) {
        throw std::out_of_range(fmt::format("{} has no element {}", Where(), index));
    }
    return *items.sources[index];
}

const Reflect::Source& ScriptSource::Key(size_t index) const {
    const Items& items = Read();
    if (!items.map) {
        Mismatch("a Map or an object");
    }
    if (index * 2 >= items.sources.size()) {
        throw std::out_of_range(fmt::format("{} has no entry {}", Where(), index));
    }
    return *items.sources[index * 2];
}

const Reflect::Source& ScriptSource::MapValue(size_t index) const {
    // Called for its checks: it refuses a list or a bad index, and it makes sure `items_` is set
    // for the next line.
    Key(index);
    return *items_->sources[index * 2 + 1];
}

std::shared_ptr<Reflect::Callable> ScriptSource::ToCallable(
    const Reflect::Signature& signature) const {
    // Null means no callable and is not an error; any other value must be a function.
    if (IsNull()) {
        return nullptr;
    }
    if (!location_->isObject() || !JS::IsCallable(&location_->toObject())) {
        Mismatch("a function");
    }
    return CallableFromScript(*core_, binding_, value(), signature);
}

std::vector<uint8_t> ScriptSource::ToBytes() const {
    if (IsNull()) {
        return {};
    }
    if (!location_->isObject() || !JS::IsArrayBufferObject(&location_->toObject())) {
        Mismatch("an ArrayBuffer");
    }
    size_t length = 0;
    bool shared = false;
    uint8_t* data = nullptr;
    // `data` points into the buffer's own memory, which the engine may move or free, so the bytes
    // are copied before any other engine call.
    JS::GetArrayBufferLengthAndData(&location_->toObject(), &length, &shared, &data);
    return std::vector<uint8_t>(data, data + length);
}

// Builds the sources in raw storage, since ScriptSource can be neither copied nor moved and has no
// default constructor. Both constructors must set `count_` before calling this. The sources point
// into `args`, which must stay in place while they are used.
template <class TypeOf>
void CallArguments::Read(EnvCore& core, Binding* binding, const JS::CallArgs& args, TypeOf typeOf) {
    sources_ = reinterpret_cast<ScriptSource*>(inline_);
    // Six parameters fit in `inline_`; a seventh moves the whole row to the heap, so `sources_` is
    // contiguous either way.
    if (count_ > kInline) {
        more_.reset(new unsigned char[count_ * sizeof(ScriptSource)]);
        sources_ = reinterpret_cast<ScriptSource*>(more_.get());
    }
    for (size_t i = 0; i < count_; ++i) {
        // The loop runs over the parameters, not the arguments passed, so extra arguments are
        // ignored.
        new (&sources_[i]) ScriptSource(core, binding, args.get(i), typeOf(i), static_cast<int>(i));
    }
}

CallArguments::CallArguments(EnvCore& core, Binding* binding, const JS::CallArgs& args,
                             const std::vector<Reflect::Parameter>& parameters)
    : count_(parameters.size()) {
    Read(core, binding, args, [&](size_t i) { return parameters[i].type; });
}

CallArguments::CallArguments(EnvCore& core, Binding* binding, const JS::CallArgs& args,
                             const Reflect::Signature& signature)
    : count_(signature.parameters.size()) {
    Read(core, binding, args, [&](size_t i) { return signature.parameters[i]; });
}

// Objects made by placement new need their destructors called by hand. `more_` holds plain bytes
// and frees just the memory, after this body has run.
CallArguments::~CallArguments() {
    for (size_t i = count_; i > 0; --i) {
        sources_[i - 1].~ScriptSource();
    }
}

const Reflect::Source& CallArguments::At(size_t index) const {
    if (index >= count_) {
        throw std::out_of_range(fmt::format("argument {} missing", index + 1));
    }
    return sources_[index];
}

}  // namespace Platform::Js::Wrap
