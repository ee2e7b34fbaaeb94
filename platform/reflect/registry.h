#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/reflect/callback_shape.h"
#include "platform/reflect/type_info.h"

namespace Platform::Reflect {

// The type registry: every reflected type by full name ("A::B"), script name ("A.B") and C++
// type, plus the extension operations grouped by the type they extend. Filled by the generated
// RegisterGeneratedTypes functions; main thread only. Registered types never move or go away
// while the registry lives.
class Registry {
  public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // True the first time `layer` is named: a generated register function returns at once when
    // its layer is already in, so layers may each register their dependencies.
    bool BeginLayer(std::string_view layer);

    // Adds a type. Its base, interfaces and enclosing type must already be registered; a
    // duplicate name or C++ type, or a missing base or interface, throws std::logic_error.
    // Adding the same C++ type under the same name again returns the first registration
    // (layers that use the same closed instance of a class template each register it).
    const TypeInfo& Add(TypeInfo info);
    // Adds `operation`'s overloads to the extension operations of `target` (a registered type);
    // `self` of each overload is a pointer to `target`.
    void AddExtension(const std::type_info& target, Operation operation);

    const TypeInfo* Find(std::string_view fullName) const;
    const TypeInfo* FindByScriptName(std::string_view scriptName) const;
    const TypeInfo* Find(const std::type_info& type) const;
    // The registered type of an Instance, Shared or Enum TypeRef, or nullptr.
    const TypeInfo* Find(const TypeRef& type) const;

    // `type`, then its base, then the base's base.
    std::vector<const TypeInfo*> BaseChain(const TypeInfo& type) const;
    bool IsDerivedFrom(const TypeInfo& type, const TypeInfo& ancestor) const {
        return type.IsDerivedFrom(ancestor);
    }

    // Extension operations declared for `target` itself.
    const std::vector<Operation>& Extensions(const TypeInfo& target) const;
    // The extension operation `name` of `target` or of its nearest base that has one.
    const Operation* FindExtension(const TypeInfo& target, std::string_view name) const;

    // Every type in registration order.
    const std::vector<const TypeInfo*>& types() const { return order_; }

    // Lists a callback shape that registered members cross; a shape already listed (the same
    // signature, from another layer) stays as it is.
    void AddCallbackShape(const CallbackShape& shape);
    // The listed callback shapes, in the order they were first added.
    const std::vector<CallbackShape>& callbackShapes() const { return shapes_; }

  private:
    std::deque<TypeInfo> storage_;
    std::vector<const TypeInfo*> order_;
    std::map<std::string, TypeInfo*, std::less<>> byFullName_;
    std::map<std::string, TypeInfo*, std::less<>> byScriptName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<const TypeInfo*, std::vector<Operation>> extensions_;
    std::set<std::string, std::less<>> layers_;
    std::vector<CallbackShape> shapes_;
    std::unordered_map<const Signature*, size_t> shapeIndex_;
};

}  // namespace Platform::Reflect
