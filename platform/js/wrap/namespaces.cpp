/*
 * Gives scripts a tree of namespace objects whose properties appear on first use. The
 * NamespaceTree constructor splits the script names into nodes once; NewRoot puts an engine object
 * over the root node, and the resolve hook ResolveEntry looks a missing name up in the node and
 * defines what it finds. The objects hold bare pointers to nodes, so the tree must outlive them.
 */
#include "platform/js/wrap/namespaces.h"

#include <js/Object.h>

#include <string>

#include "platform/js/env_core.h"
#include "platform/js/strings.h"
#include "platform/js/wrap/binding.h"
#include "platform/js/wrap/vectors.h"

namespace Platform::Js::Wrap {
namespace {

constexpr size_t kNodeSlot = 0;

// Declared early because the class needs the hook, while the hook creates objects of that class.
bool ResolveEntry(JSContext* cx, JS::HandleObject space, JS::HandleId id, bool* resolved);

// The one hook set is `resolve`, which the engine calls when an object lacks a property. With no
// enumerate hook, listing a namespace shows only entries already resolved.
const JSClassOps kNamespaceOps = {
    nullptr, nullptr, nullptr, nullptr, &ResolveEntry, nullptr, nullptr, nullptr, nullptr, nullptr,
};

const JSClass kNamespaceClass = {
    "NativeNamespace", JSCLASS_HAS_RESERVED_SLOTS(1),
    &kNamespaceOps,    JS_NULL_CLASS_SPEC,
    JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS,
};

// The null prototype keeps inherited names such as `toString` out of namespaces.
JSObject* NewNamespace(JSContext* cx, const NamespaceTree::Node& node) {
    JSObject* space = JS_NewObjectWithGivenProto(cx, &kNamespaceClass, nullptr);
    if (space) {
        JS::SetReservedSlot(space, kNodeSlot,
                            JS::PrivateValue(const_cast<NamespaceTree::Node*>(&node)));
    }
    return space;
}

// Defines the entry named `id` on first access: the class object, vector class or namespace.
bool ResolveEntry(JSContext* cx, JS::HandleObject space, JS::HandleId id, bool* resolved) {
    *resolved = false;
    // Symbols and integer keys cannot name an entry. Returning true with `*resolved` false tells
    // the engine the property does not exist; false is kept for a pending exception.
    if (!id.isString()) {
        return true;
    }
    auto* node = JS::GetMaybePtrFromReservedSlot<NamespaceTree::Node>(space, kNodeSlot);
    std::string name;
    if (!ToUtf8(cx, id.toString(), name)) {
        return false;
    }
    auto found = node->entries.find(name);
    if (found == node->entries.end()) {
        return true;
    }
    EnvCore& core = EnvCore::From(cx);
    Binding* binding = Binding::Of(core);
    if (!binding) {
        return true;  // the environment is going
    }
    const NamespaceTree::Entry& entry = found->second;
    JS::RootedObject value(cx);
    // An entry can carry both a type and a nested namespace, when one script name is the prefix of
    // another; the type is tried first.
    if (entry.type) {
        value = binding->ClassObject(*entry.type);
    } else if (entry.vectorDimension) {
        value = binding->vectors().ClassObject(core, entry.vectorDimension);
    } else {
        value = NewNamespace(cx, *entry.node);
    }
    // Once defined, the property is found without the hook, and being read-only and permanent it
    // cannot be replaced or deleted by a script.
    if (!value || !JS_DefinePropertyById(cx, space, id, value,
                                         JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT)) {
        return false;
    }
    *resolved = true;
    return true;
}

}  // namespace

std::pair<std::string_view, std::string_view> SplitScriptName(std::string_view scriptName) {
    // With no '$' the search covers the whole name. For "A.List$B.C" it covers "A.List" and gives
    // ("A", "List$B.C"). Both results are views into the argument's characters.
    size_t dollar = scriptName.find('$');
    size_t dot = scriptName.substr(0, dollar).rfind('.');
    if (dot == std::string_view::npos) {
        return {std::string_view(), scriptName};
    }
    return {scriptName.substr(0, dot), scriptName.substr(dot + 1)};
}

NamespaceTree::NamespaceTree(const Reflect::Registry& registry,
                             const std::function<bool(const Reflect::TypeInfo&)>& wrapped) {
    nodes_.emplace_back();
    for (const Reflect::TypeInfo* type : registry.types()) {
        if (!type->enclosing.empty() || !wrapped(*type)) {
            continue;
        }
        auto [path, name] = SplitScriptName(type->scriptName);
        Node* node = &nodes_.front();
        // Walks one segment per turn, creating nodes as needed: "Common.Event" enters "Common",
        // then "Event", and the missing dot ends the path.
        while (!path.empty()) {
            size_t dot = path.find('.');
            node = &Child(*node, path.substr(0, dot));
            path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        }
        node->entries[std::string(name)].type = type;
    }
    // Has to come after the loop over the types, since try_emplace respects only names that are
    // already there.
    Node& platform = Child(nodes_.front(), "Platform");
    for (int dimension = 2; dimension <= 4; ++dimension) {
        // A registered type of the same name keeps the name.
        auto [entry, added] =
            platform.entries.try_emplace(std::string(Vectors::kNames[dimension - 2]));
        if (added) {
            entry->second.vectorDimension = dimension;
        }
    }
}

NamespaceTree::Node& NamespaceTree::Child(Node& parent, std::string_view name) {
    Entry& entry = parent.entries[std::string(name)];
    if (!entry.node) {
        // `parent` and the node pointers kept in entries stay valid because a deque does not move
        // its elements when it grows at the end.
        Node& child = nodes_.emplace_back();
        child.path =
            parent.path.empty() ? std::string(name) : parent.path + "." + std::string(name);
        entry.node = &child;
    }
    return const_cast<Node&>(*entry.node);
}

JSObject* NamespaceTree::NewRoot(JSContext* cx) const {
    return NewNamespace(cx, nodes_.front());
}

}  // namespace Platform::Js::Wrap
