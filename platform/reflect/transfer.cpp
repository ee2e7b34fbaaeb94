/*
 * Picks one typed read on the Source and the matching write on the Sink from the TypeRef's kind.
 * Plain values, instances and callables end in a single write, while lists, pairs, maps and
 * optionals recurse with the TypeRefs of their parts, so the nesting of the type drives the
 * nesting of the calls. A read that throws leaves the Sink part-written, inside whatever list or
 * map was already begun.
 */
#include "platform/reflect/transfer.h"

#include <memory>

namespace Platform::Reflect {

void Transfer(const Source& from, const TypeRef& type, Sink& to) {
    switch (type.kind) {
        case TypeKind::Void:
            to.WriteNull();
            return;
        case TypeKind::Bool:
            to.WriteBool(from.ToBool());
            return;
        case TypeKind::Int:
        case TypeKind::Enum:
            to.WriteInt(from.ToInt());
            return;
        case TypeKind::Float:
            to.WriteNumber(from.ToNumber());
            return;
        case TypeKind::String:
            to.WriteString(from.ToString());
            return;
        case TypeKind::Vector:
        case TypeKind::Quaternion:
            to.WriteVector(from.ToVector(type.dimension), type.dimension);
            return;
        case TypeKind::Value:
            to.WriteValue(from.ToValue());
            return;
        case TypeKind::Instance:
        case TypeKind::Task: {
            void* instance = from.ToInstance(type);
            if (!instance) {
                to.WriteNull();
                return;
            }
            // A task counts as by value whatever its passing says. Null was handled above, so
            // WriteInstance gets a real pointer from here.
            bool byValue = type.kind == TypeKind::Task || type.passing == Passing::Value;
            to.WriteInstance(instance, type, byValue ? Lifetime::Temporary : Lifetime::Borrowed);
            return;
        }
        case TypeKind::Shared: {
            std::shared_ptr<void> shared = from.ToShared(type);
            if (!shared) {
                to.WriteNull();
                return;
            }
            to.WriteShared(std::move(shared), type);
            return;
        }
        case TypeKind::List: {
            // The length is read once, so the count announced matches the elements written: three
            // ints give BeginList(3), three WriteInt calls, EndList.
            size_t count = from.Length();
            to.BeginList(count);
            for (size_t i = 0; i < count; ++i) {
                Transfer(from.Element(i), *type.element, to);
            }
            to.EndList();
            return;
        }
        // The first half is described by key, not element: a pair of string and int gives
        // BeginList(2), WriteString, WriteInt, EndList.
        case TypeKind::Pair:
            to.BeginList(2);
            Transfer(from.Element(0), *type.key, to);
            Transfer(from.Element(1), *type.element, to);
            to.EndList();
            return;
        case TypeKind::Map: {
            size_t count = from.Length();
            to.BeginMap(count);
            for (size_t i = 0; i < count; ++i) {
                Transfer(from.Key(i), *type.key, to);
                Transfer(from.MapValue(i), *type.element, to);
            }
            to.EndMap();
            return;
        }
        // An optional adds no wrapper: the same Source is read again as the element type. An empty
        // optional and one holding a null instance therefore both arrive as WriteNull.
        case TypeKind::Optional:
            if (from.IsNull()) {
                to.WriteNull();
            } else {
                Transfer(from, *type.element, to);
            }
            return;
        case TypeKind::Delegate:
        case TypeKind::Function: {
            std::shared_ptr<Callable> callable = from.ToCallable(*type.signature);
            if (!callable) {
                to.WriteNull();
                return;
            }
            to.WriteCallable(std::move(callable));
            return;
        }
        case TypeKind::Bytes:
            to.WriteBytes(from.ToBytes());
            return;
    }
    // Each case returns, so only a kind outside the enumerators gets here. It still writes one
    // value, which keeps an enclosing list or map at its announced count.
    to.WriteNull();
}

}  // namespace Platform::Reflect
