#include "platform/reflect/type_info.h"

#include <algorithm>

namespace Platform::Reflect {

namespace {

template <class T>
const T* FindByName(const std::vector<T>& items, std::string_view name) {
    auto it =
        std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return it == items.end() ? nullptr : &*it;
}

}  // namespace

bool TypeInfo::IsDerivedFrom(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

void* TypeInfo::Upcast(void* self, const TypeInfo& ancestor) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &ancestor) {
            return self;
        }
        if (self) {
            self = t->toBase ? t->toBase(self) : nullptr;
        }
    }
    return nullptr;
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
