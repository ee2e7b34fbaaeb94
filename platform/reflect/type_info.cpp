/*
 * Answers ancestry and member-name queries for one type. IsDerivedFrom and Upcast share the
 * depth-first walk in Reach, and the name lookups scan the type's own vectors.
 */
#include "platform/reflect/type_info.h"

#include <algorithm>

namespace Platform::Reflect {

namespace {

template <class T>
const T* FindByName(const std::vector<T>& items, std::string_view name) {
    // The first match wins, and the result points into the vector, so it lasts only until that
    // vector changes.
    auto it =
        std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return it == items.end() ? nullptr : &*it;
}

}  // namespace

bool TypeInfo::IsDerivedFrom(const TypeInfo& other) const {
    // With a null pointer the walk skips the casts and follows the links alone.
    void* none = nullptr;
    return Reach(none, other);
}

void* TypeInfo::Upcast(void* self, const TypeInfo& ancestor) const {
    // A null self yields nullptr even when the type is derived.
    return Reach(self, ancestor) ? self : nullptr;
}

bool TypeInfo::Reach(void*& self, const TypeInfo& ancestor) const {
    // Types are compared by address, so a copy of a TypeInfo does not match.
    if (this == &ancestor) {
        return true;
    }
    // Casts can shift the address, so each branch must start from the original pointer, not from
    // what a failed branch left.
    void* const from = self;
    auto through = [&](const TypeInfo* next, void* (*cast)(void*)) {
        self = from && cast ? cast(from) : nullptr;
        return next && next->Reach(self, ancestor);
    };
    if (through(base, toBase)) {
        return true;
    }
    for (const Interface& i : interfaces) {
        if (through(i.info, i.toInterface)) {
            return true;
        }
    }
    // Undoes the last failed branch's cast for the caller.
    self = from;
    return false;
}

const Field* TypeInfo::FindField(std::string_view n) const {
    return FindByName(fields, n);
}
const Property* TypeInfo::FindProperty(std::string_view n) const {
    return FindByName(properties, n);
}
const Operation* TypeInfo::FindOperation(std::string_view n) const {
    return FindByName(operations, n);
}
const Field* TypeInfo::FindStaticField(std::string_view n) const {
    return FindByName(staticFields, n);
}
const Property* TypeInfo::FindStaticProperty(std::string_view n) const {
    return FindByName(staticProperties, n);
}
const Operation* TypeInfo::FindStaticOperation(std::string_view n) const {
    return FindByName(staticOperations, n);
}
const EnumMember* TypeInfo::FindEnumMember(std::string_view n) const {
    return FindByName(enumMembers, n);
}

}  // namespace Platform::Reflect
