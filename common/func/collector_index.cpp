#include "common/func/collector_index.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Common::Func::detail {
namespace {

std::string Readable(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace

void CollectorIndex::Clear() {
    dic_.clear();
    typeList_.Clear();
}

void CollectorIndex::AddType(const std::type_info& type, Platform::Object* obj) {
    typeList_.Add(std::type_index(type), Platform::Ref<Platform::Object>(obj));
}

Platform::Object* CollectorIndex::Find(const std::string& key) const {
    auto it = dic_.find(key);
    return it == dic_.end() ? nullptr : it->second.obj.get();
}

void CollectorIndex::ThrowTypeError(const std::string& key, const Platform::Object& found,
                                    const std::type_info& wanted) {
    throw CollectorTypeError("GetObj: the object under '" + key + "' is a " +
                             Readable(typeid(found)) + ", not a " + Readable(wanted));
}

}  // namespace Common::Func::detail
