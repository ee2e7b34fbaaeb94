/*
 * Collects type descriptions and answers lookups by full name, script name or C++ type. Add
 * resolves a type's base, interfaces and enclosing type to pointers before storing it, so those
 * must be registered earlier. The indexes, the registration order and the nested lists share
 * pointers to the entries in storage_. Extension operations are kept apart, per type, and are
 * found through the base chain.
 */
#include "platform/reflect/registry.h"

#include <stdexcept>

namespace Platform::Reflect {

// True the first time a name is given and false afterwards, so a caller can tell a repeated layer.
bool Registry::BeginLayer(std::string_view layer) {
    return layers_.emplace(layer).second;
}

const TypeInfo& Registry::Add(TypeInfo info) {
    if (auto it = byFullName_.find(info.fullName);
        it != byFullName_.end() && info.type && *info.type->type == *it->second->type->type) {
        return *it->second;  // a closed instance that two layers both use
    }
    if (byFullName_.count(info.fullName) || byScriptName_.count(info.scriptName)) {
        throw std::logic_error("type registered twice: " + info.fullName);
    }
    if (!info.type || !info.type->type) {
        throw std::logic_error("type without a C++ type: " + info.fullName);
    }
    if (byType_.count(*info.type->type)) {
        throw std::logic_error("C++ type registered twice: " + info.fullName);
    }
    if (info.baseType) {
        // The type itself is not in the indexes yet, so it cannot be its own base; base links lead
        // to earlier types and therefore end.
        info.base = Find(*info.baseType);
        if (!info.base) {
            throw std::logic_error("base of " + info.fullName +
                                   " is not registered: register its layer first");
        }
    }
    for (Interface& i : info.interfaces) {
        i.info = Find(*i.type);
        if (!i.info) {
            throw std::logic_error("interface " + std::string(i.type->name()) + " of " +
                                   info.fullName + " is not registered");
        }
    }
    TypeInfo* enclosing = nullptr;
    if (!info.enclosing.empty()) {
        auto it = byFullName_.find(info.enclosing);
        if (it == byFullName_.end()) {
            throw std::logic_error("enclosing type of " + info.fullName + " is not registered");
        }
        enclosing = it->second;
    }
    // Nothing is stored before this point, so a failed check leaves the registry unchanged. `info`
    // is now moved from: keys are read from `stored`, whose address must stay fixed from here on.
    TypeInfo& stored = storage_.emplace_back(std::move(info));
    byFullName_.emplace(stored.fullName, &stored);
    byScriptName_.emplace(stored.scriptName, &stored);
    byType_.emplace(*stored.type->type, &stored);
    order_.push_back(&stored);
    if (enclosing) {
        enclosing->nested.push_back(&stored);
    }
    return stored;
}

void Registry::AddExtension(const std::type_info& target, Operation operation) {
    const TypeInfo* type = Find(target);
    if (!type) {
        throw std::logic_error("extension operation " + operation.name +
                               " extends an unregistered type");
    }
    auto& list = extensions_[type];
    // A known name gains the new overloads after its own, so each name has one entry per type.
    for (Operation& existing : list) {
        if (existing.name == operation.name) {
            existing.overloads.insert(existing.overloads.end(), operation.overloads.begin(),
                                      operation.overloads.end());
            return;
        }
    }
    list.push_back(std::move(operation));
}

void Registry::AddCallbackShape(const CallbackShape& shape) {
    // The index is the position the shape is about to take; a repeated signature keeps its first
    // shape.
    if (shapeIndex_.emplace(shape.signature, shapes_.size()).second) {
        shapes_.push_back(shape);
    }
}

const TypeInfo* Registry::Find(std::string_view fullName) const {
    auto it = byFullName_.find(fullName);
    return it == byFullName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::FindByScriptName(std::string_view scriptName) const {
    auto it = byScriptName_.find(scriptName);
    return it == byScriptName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(const TypeRef& type) const {
    return type.type ? Find(*type.type) : nullptr;
}

std::vector<const TypeInfo*> Registry::BaseChain(const TypeInfo& type) const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->base) {
        chain.push_back(t);
    }
    return chain;
}

const std::vector<Operation>& Registry::Extensions(const TypeInfo& target) const {
    static const std::vector<Operation> none;
    auto it = extensions_.find(&target);
    return it == extensions_.end() ? none : it->second;
}

const Operation* Registry::FindExtension(const TypeInfo& target, std::string_view name) const {
    // The nearest type with the name wins, and its overloads are not merged with those of a base.
    // A later AddExtension may invalidate the returned pointer, as it can grow the list.
    for (const TypeInfo* t = &target; t; t = t->base) {
        for (const Operation& op : Extensions(*t)) {
            if (op.name == name) {
                return &op;
            }
        }
    }
    return nullptr;
}

}  // namespace Platform::Reflect
