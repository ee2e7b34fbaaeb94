/*
 * Holds one registry for the process and walks it to list a type's registered C++ bases.
 */
#include "platform/reflect/process_registry.h"

namespace Platform::Reflect {

Registry& ProcessRegistry() {
    // Never deleted, so destructors that run at exit can still use it.
    static auto* registry = new Registry();
    return *registry;
}

std::vector<const std::type_info*> TypeAndBases(const std::type_info& type) {
    const TypeInfo* info = ProcessRegistry().Find(type);
    if (!info) {
        return {&type};
    }
    std::vector<const std::type_info*> chain;
    for (const TypeInfo* link : ProcessRegistry().BaseChain(*info)) {
        chain.push_back(link->type->type);
    }
    return chain;
}

}  // namespace Platform::Reflect
