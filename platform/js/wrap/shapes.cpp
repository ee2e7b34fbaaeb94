/*
 * Keeps shapes in a vector and indexes them by the address of their signature, so Find misses an
 * equal signature stored elsewhere.
 */
#include "platform/js/wrap/shapes.h"

namespace Platform::Js::Wrap {

void ShapeTable::Add(const DelegateShape& shape) {
    if (bySignature_.emplace(shape.signature, shapes_.size()).second) {
        shapes_.push_back(shape);
    }
}

const DelegateShape* ShapeTable::Find(const Reflect::Signature& signature) const {
    auto it = bySignature_.find(&signature);
    // The pointer is into the vector, so a later Add may invalidate it.
    return it == bySignature_.end() ? nullptr : &shapes_[it->second];
}

std::vector<std::type_index> ShapeTable::functionTypes() const {
    std::vector<std::type_index> types;
    for (const DelegateShape& shape : shapes_) {
        types.emplace_back(*shape.functionType);
    }
    return types;
}

}  // namespace Platform::Js::Wrap
