#include "platform/reflect/convert.h"

namespace Platform::Reflect {

const TypeRef* WithPassing(const TypeRef& base, Passing passing) {
    auto* ref = new TypeRef(base);  // one per type and passing, kept for the process
    ref->passing = passing;
    return ref;
}

TypeRef ScalarRef(TypeKind kind, int bits, bool isUnsigned, int dimension) {
    TypeRef r;
    r.kind = kind;
    r.bits = bits;
    r.isUnsigned = isUnsigned;
    r.dimension = dimension;
    return r;
}

}  // namespace Platform::Reflect
