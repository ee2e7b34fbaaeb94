/*
 * Turns the reflected description of one type into a script class: a constructor and a prototype,
 * linked to each other and to those of the base. The base comes first because both new objects
 * need its objects as their prototypes. Each member then gets a data record, handed to the binding
 * to keep, and a native function that refers to it. The finished prototype is registered with the
 * binding last, so a failed build registers none.
 */
#include "platform/js/wrap/class_builder.h"

#include <js/Realm.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/js/native_errors.h"
#include "platform/js/wrap/binding.h"
#include "platform/js/wrap/members.h"
#include "platform/js/wrap/namespaces.h"
#include "platform/js/wrap/overloads.h"

namespace Platform::Js::Wrap {
namespace {

// Plain class without reserved slots or hooks: a prototype carries no native data of its own.
const JSClass kPrototypeClass = {"NativePrototype", 0,
                                 JS_NULL_CLASS_OPS, JS_NULL_CLASS_SPEC,
                                 JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS};

// Made for a single Build call; it holds only references, and what must last goes to the binding.
class ClassBuilder {
  public:
    ClassBuilder(Binding& binding, const Reflect::TypeInfo& type)
        : binding_(binding), type_(type) {}

    // Returns nullptr on failure. Engine failures arrive as null or false and stop the build at
    // once, while C++ exceptions pass through to BuildClass.
    JSObject* Build() {
        JSContext* cx = binding_.core().cx();
        JS::RootedObject baseClass(cx);
        JS::RootedObject baseObject(cx, JS::GetRealmObjectPrototype(cx));
        // A base that isn't wrapped is treated as no base, leaving the realm's Object.prototype as
        // the parent. If building the base class fails, baseObject becomes null as well and one
        // check covers both.
        if (type_.base && Binding::IsWrapped(*type_.base)) {
            baseClass = binding_.ClassObject(*type_.base);
            baseObject = baseClass ? binding_.Prototype(*type_.base) : nullptr;
            if (!baseObject) {
                return nullptr;
            }
        }
        JS::RootedObject prototype(cx,
                                   JS_NewObjectWithGivenProto(cx, &kPrototypeClass, baseObject));
        OperationData& construct =
            Operation(nullptr, type_.scriptName, type_.constructors, /*constructor=*/true);
        // A null prototype yields a null constructor, so the test below catches either failure.
        JS::RootedObject constructor(
            cx, prototype ? NewConstructor(cx, construct, ShortName().c_str()) : nullptr);
        // Two separate chains are set up: constructor to base constructor, for inherited statics,
        // and prototype to base prototype (given at creation), for instance members. Linking then
        // sets the `prototype` and `constructor` properties that tie the pair together.
        if (!constructor || (baseClass && !JS_SetPrototype(cx, constructor, baseClass)) ||
            !JS_LinkConstructorAndPrototype(cx, constructor, prototype)) {
            return nullptr;
        }
        // The chain stops at the first failure. Order matters for equal names, because a later
        // definition replaces an earlier one: an extension operation wins over the type's own
        // operation of that name. Instance members carry the type as owner, static ones null.
        bool ok =
            DefineAccessors(prototype, &type_, type_.fields, type_.properties) &&
            DefineOperations(prototype, &type_, type_.operations) &&
            DefineOperations(prototype, &type_, binding_.registry().Extensions(type_)) &&
            DefineAccessors(constructor, nullptr, type_.staticFields, type_.staticProperties) &&
            DefineOperations(constructor, nullptr, type_.staticOperations) &&
            DefineNested(constructor);
        if (!ok) {
            return nullptr;
        }
        binding_.SetPrototype(type_, prototype);
        return constructor;
    }

  private:
    std::string ShortName() const { return std::string(SplitScriptName(type_.scriptName).second); }
    std::string Qualified(const std::string& member) const {
        return type_.scriptName + "." + member;
    }

    // The record stores the address of `overloads`, not a copy, so the vector must belong to
    // reflection data that lives as long as the binding. The overloads are indexed before the
    // record is handed over.
    OperationData& Operation(const Reflect::TypeInfo* owner, std::string name,
                             const std::vector<Reflect::Overload>& overloads, bool constructor) {
        auto data = std::make_unique<OperationData>();
        data->binding = &binding_;
        data->owner = owner;
        data->name = std::move(name);
        data->overloads = &overloads;
        data->constructor = constructor;
        IndexOverloads(*data, binding_.registry());
        return binding_.Keep(std::move(data));
    }

    // Serves fields and properties alike, since both have a name and a possibly empty `set`. The
    // caller passes the member again as either `field` or `property` and leaves the other null.
    template <class Member>
    bool DefineAccessor(JS::HandleObject target, const Reflect::TypeInfo* owner,
                        const Member& member, const Reflect::Field* field,
                        const Reflect::Property* property) {
        JSContext* cx = binding_.core().cx();
        auto data = std::make_unique<AccessorData>();
        data->binding = &binding_;
        data->owner = owner;
        data->name = Qualified(member.name);
        data->field = field;
        data->property = property;
        const AccessorData& kept = binding_.Keep(std::move(data));
        JS::RootedObject getter(cx, NewGetter(cx, kept, member.name.c_str()));
        JS::RootedObject setter(cx);
        if (member.set) {
            setter = NewSetter(cx, kept, member.name.c_str());
        }
        // The property key is the bare member name; the qualified one is kept in the record.
        JS::RootedId id(cx, binding_.core().Intern(member.name));
        return getter && (!member.set || setter) &&
               JS_DefinePropertyById(cx, target, id, getter, setter, JSPROP_ENUMERATE);
    }

    bool DefineAccessors(JS::HandleObject target, const Reflect::TypeInfo* owner,
                         const std::vector<Reflect::Field>& fields,
                         const std::vector<Reflect::Property>& properties) {
        for (const Reflect::Field& field : fields) {
            if (!DefineAccessor(target, owner, field, &field, nullptr)) {
                return false;
            }
        }
        for (const Reflect::Property& property : properties) {
            if (!DefineAccessor(target, owner, property, nullptr, &property)) {
                return false;
            }
        }
        return true;
    }

    bool DefineOperations(JS::HandleObject target, const Reflect::TypeInfo* owner,
                          const std::vector<Reflect::Operation>& operations) {
        JSContext* cx = binding_.core().cx();
        for (const Reflect::Operation& operation : operations) {
            OperationData& data =
                Operation(owner, Qualified(operation.name), operation.overloads, false);
            JS::RootedObject function(cx, NewOperation(cx, data, operation.name.c_str()));
            JS::RootedId id(cx, binding_.core().Intern(operation.name));
            // Attributes of 0 leave a method writable and configurable but not enumerable, so a
            // for-in loop over an instance lists the accessors and skips the methods.
            if (!function || !JS_DefinePropertyById(cx, target, id, function, 0)) {
                return false;
            }
        }
        return true;
    }

    // The types directly under this one: its nested types, and, for a class that stands for a
    // namespace (its free functions as static operations), the types declared in that
    // namespace, whose script names also put them under it.
    std::vector<const Reflect::TypeInfo*> TypesUnder() const {
        std::vector<const Reflect::TypeInfo*> under = type_.nested;
        std::string prefix = type_.scriptName + ".";
        for (const Reflect::TypeInfo* other : binding_.registry().types()) {
            std::string_view name = other->scriptName;
            // For a type "A.B" the prefix is "A.B.": "A.B.C" is taken, "A.B.C.D" is refused for
            // the further dot found at index 5, and "A.BC" fails the prefix test. Types with an
            // enclosing type are skipped, so a nested one isn't listed twice.
            if (other->enclosing.empty() && name.starts_with(prefix) &&
                name.find('.', prefix.size()) == std::string_view::npos) {
                under.push_back(other);
            }
        }
        return under;
    }

    // Installs getters instead of class objects. Building nested classes here would ask for this
    // class before it is finished whenever a nested type derives from the enclosing one.
    bool DefineNested(JS::HandleObject constructor) {
        JSContext* cx = binding_.core().cx();
        for (const Reflect::TypeInfo* nested : TypesUnder()) {
            if (!Binding::IsWrapped(*nested)) {
                continue;
            }
            auto data = std::make_unique<NestedData>();
            data->binding = &binding_;
            data->type = nested;
            const NestedData& kept = binding_.Keep(std::move(data));
            // Drops the outer name and its dot: under "A.B", "A.B.C" loses four characters and
            // becomes "C". This relies on the nested script name starting with the outer one.
            std::string name = nested->scriptName.substr(type_.scriptName.size() + 1);
            JS::RootedObject getter(cx, NewNestedGetter(cx, kept, name.c_str()));
            JS::RootedObject none(cx);
            JS::RootedId id(cx, binding_.core().Intern(name));
            if (!getter ||
                !JS_DefinePropertyById(cx, constructor, id, getter, none, JSPROP_ENUMERATE)) {
                return false;
            }
        }
        return true;
    }

    Binding& binding_;
    const Reflect::TypeInfo& type_;
};

}  // namespace

// Gives callers one failure convention: an exception thrown while building, for example by the
// overload indexing, becomes a pending script exception with a null result, just like an engine
// failure.
JSObject* BuildClass(Binding& binding, const Reflect::TypeInfo& type) {
    try {
        return ClassBuilder(binding, type).Build();
    } catch (...) {
        ThrowCurrentException(binding.core().cx());
        return nullptr;
    }
}

}  // namespace Platform::Js::Wrap
