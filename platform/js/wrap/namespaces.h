#pragma once

#include <jsapi.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/reflect/registry.h"

namespace Platform::Js::Wrap {

class Binding;

// The namespace tree under the global `native`: one namespace object per segment of the
// wrapped types' script names ("Common.Event.GlobalEvent" → native.Common.Event.GlobalEvent),
// with the top-level types (and the vector classes under "Platform") as their properties.
// Properties resolve the first time a script asks for them: a type's class object is built
// then, not before. A closed instance "Common.Func.Counter$int" is the property `Counter$int`.
class NamespaceTree {
  public:
    struct Node;
    // What a property of a namespace is.
    struct Entry {
        const Reflect::TypeInfo* type = nullptr;  // a wrapped type
        int vectorDimension = 0;                  // a vector class
        const Node* node = nullptr;               // a nested namespace
    };
    struct Node {
        std::string path;
        std::map<std::string, Entry, std::less<>> entries;
    };

    // The tree of the types `wrapped` accepts; nested types are left to their enclosing class.
    NamespaceTree(const Reflect::Registry& registry,
                  const std::function<bool(const Reflect::TypeInfo&)>& wrapped);
    NamespaceTree(const NamespaceTree&) = delete;
    NamespaceTree& operator=(const NamespaceTree&) = delete;

    // A new object for the root namespace; nullptr with a pending exception on failure.
    JSObject* NewRoot(JSContext* cx) const;

  private:
    Node& Child(Node& parent, std::string_view name);

    std::deque<Node> nodes_;  // nodes_.front() is the root
};

// The script name of a type relative to its namespace or enclosing type, and that prefix:
// "Common.Func.Counter$int" → ("Common.Func", "Counter$int"). A closed instance's type
// arguments may hold dots; the split is at the last dot before the first '$'.
std::pair<std::string_view, std::string_view> SplitScriptName(std::string_view scriptName);

}  // namespace Platform::Js::Wrap
