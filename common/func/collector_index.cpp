/*
 * Stores and looks up collected objects through two separate indexes, one by key and one by type;
 * adding to one leaves the other unchanged.
 */
#include "common/func/collector_index.h"

#include "platform/core/type_name.h"

namespace Common::Func::detail {

void CollectorIndex::Clear() {
    dic_.clear();
    typeList_.Clear();
}

void CollectorIndex::AddType(const std::type_info& type, Platform::Object* obj) {
    typeList_.Add(std::type_index(type), Platform::Ref<Platform::Object>(obj));
}

Platform::Object* CollectorIndex::Find(const std::string& key) const {
    auto it = dic_.find(key);
    // A present key can still give nullptr, when its entry's reference resolves to no object.
    return it == dic_.end() ? nullptr : it->second.obj.get();
}

void CollectorIndex::ThrowTypeError(const std::string& key, const Platform::Object& found,
                                    const std::type_info& wanted) {
    // typeid on the reference yields the object's runtime class, so the message names the real
    // type.
    throw CollectorTypeError("GetObj: the object under '" + key + "' is a " +
                             Platform::ReadableTypeName(typeid(found)) + ", not a " +
                             Platform::ReadableTypeName(wanted));
}

}  // namespace Common::Func::detail
