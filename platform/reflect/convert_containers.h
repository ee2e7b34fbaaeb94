/*
 * Converts standard sequences, byte vectors, pairs, maps and optionals from a Source and to a
 * Sink, recursing through Convert of the element, key and value types. Describe builds one static
 * TypeRef for each container type, linked by pointer to the descriptions of its parts. List and
 * map types also attach a static table of captureless functions, which take the container as an
 * untyped pointer and work on it in place. Read instead builds a new container, while Write for
 * lists, pairs and maps announces the size, then sends the contents, then an end mark.
 */
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/reflect/convert.h"

// Conversion table entries for containers. Operation results are fresh containers written as
// lists and maps; containers held as fields are also reachable live through ListOps / MapOps.
namespace Platform::Reflect {

// What std::vector and std::array share: the TypeRef around their live access, and writing.
template <class List, class T>
struct ListConvert {
    static constexpr TypeKind kind = TypeKind::List;

    // Only the address of `ops` is kept, so callers pass a function-local static that stays valid
    // as long as the TypeRef is in use.
    static TypeRef Ref(const ListOps& ops) {
        TypeRef r;
        r.kind = kind;
        r.element = &Convert<T>::Describe();
        r.list = &ops;
        return r;
    }
    // Nested lists open inside the outer one: {{1, 2}, {3}} goes out as BeginList(2),
    // BeginList(2), 1, 2, EndList, BeginList(1), 3, EndList, EndList.
    static void Write(Sink& sink, const List& list) {
        sink.BeginList(list.size());
        for (const T& item : list) {
            Convert<T>::Write(sink, item);
        }
        sink.EndList();
    }
};

// Growable sequences (std::vector, std::deque): live access gets, sets, adds, removes, clears.
template <class List, class T>
struct SequenceConvert : ListConvert<List, T> {
    static const TypeRef& Describe() {
        // The entries are positional: size, get, set, add, remove, clear. The casts check nothing,
        // so the pointer passed in must really point to a List.
        static const ListOps ops{
            [](const void* l) { return static_cast<const List*>(l)->size(); },
            [](const void* l, size_t i, Sink& out) {
                Convert<T>::Write(out, At(*static_cast<const List*>(l), i));
            },
            [](void* l, size_t i, const Source& v) {
                // The right side of an assignment is evaluated first, so a value that fails to
                // convert leaves the element as it was, and the index is checked after the read.
                At(*static_cast<List*>(l), i) = Convert<T>::Read(v);
            },
            [](void* l, const Source& v) { static_cast<List*>(l)->push_back(Convert<T>::Read(v)); },
            [](void* l, size_t i) {
                auto& list = *static_cast<List*>(l);
                // Called for its bounds check alone: erasing at or past the end is undefined
                // behaviour.
                At(list, i);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            },
            [](void* l) { static_cast<List*>(l)->clear(); },
        };
        static const TypeRef ref = ListConvert<List, T>::Ref(ops);
        return ref;
    }
    static List Read(const Source& source) {
        List out;
        size_t n = source.Length();
        // std::deque has no reserve, so this is compiled only for lists that offer it.
        if constexpr (requires { out.reserve(n); }) {
            out.reserve(n);
        }
        for (size_t i = 0; i < n; ++i) {
            out.push_back(Convert<T>::Read(source.Element(i)));
        }
        return out;
    }

  private:
    // L deduces as const for the getter and as non-const for set and remove. With 3 elements,
    // indexes 0 to 2 pass and 3 throws.
    template <class L>
    static decltype(auto) At(L& list, size_t i) {
        if (i >= list.size()) {
            throw std::out_of_range("list index " + std::to_string(i) + " out of range");
        }
        return (list[i]);  // a reference, or std::vector<bool>'s proxy
    }
};

// std::vector<uint8_t> does not come here: its full specialization below is the closer match and
// crosses as bytes.
template <class T>
struct Convert<std::vector<T>> : SequenceConvert<std::vector<T>, T> {};

template <class T>
struct Convert<std::deque<T>> : SequenceConvert<std::deque<T>, T> {};

// Fixed-size lists: live access gets and sets elements only; reading takes exactly N.
template <class T, size_t N>
struct Convert<std::array<T, N>> : ListConvert<std::array<T, N>, T> {
    using List = std::array<T, N>;

    // The null entries are add, remove and clear, which a fixed size rules out; a caller must test
    // them before use. An index of N or more throws std::out_of_range from at().
    static const TypeRef& Describe() {
        static const ListOps ops{
            [](const void*) { return N; },
            [](const void* l, size_t i, Sink& out) {
                Convert<T>::Write(out, static_cast<const List*>(l)->at(i));
            },
            [](void* l, size_t i, const Source& v) {
                static_cast<List*>(l)->at(i) = Convert<T>::Read(v);
            },
            nullptr,
            nullptr,
            nullptr,
        };
        static const TypeRef ref = ListConvert<List, T>::Ref(ops);
        return ref;
    }
    static List Read(const Source& source) {
        // Shorter and longer lists are both refused rather than padded or cut: for N = 3, lists of
        // 2 and 4 throw.
        if (source.Length() != N) {
            throw std::invalid_argument("a list of " + std::to_string(N) + " expected, got " +
                                        std::to_string(source.Length()));
        }
        List out{};
        for (size_t i = 0; i < N; ++i) {
            out[i] = Convert<T>::Read(source.Element(i));
        }
        return out;
    }
};

// Pairs cross as lists of two.
template <class A, class B>
struct Convert<std::pair<A, B>> {
    static constexpr TypeKind kind = TypeKind::Pair;
    // The `key` slot describes the first member and `element` the second, the same slots a map
    // uses for its key and value.
    static const TypeRef& Describe() {
        static const TypeRef ref = [] {
            TypeRef r;
            r.kind = kind;
            r.key = &Convert<A>::Describe();
            r.element = &Convert<B>::Describe();
            return r;
        }();
        return ref;
    }
    static std::pair<A, B> Read(const Source& source) {
        if (source.Length() != 2) {
            throw std::invalid_argument("a pair (a list of 2) expected, got a list of " +
                                        std::to_string(source.Length()));
        }
        return {Convert<A>::Read(source.Element(0)), Convert<B>::Read(source.Element(1))};
    }
    static void Write(Sink& sink, const std::pair<A, B>& pair) {
        sink.BeginList(2);
        Convert<A>::Write(sink, pair.first);
        Convert<B>::Write(sink, pair.second);
        sink.EndList();
    }
};

// Byte arrays: the far side may share the memory of a field through its address.
template <>
struct Convert<std::vector<uint8_t>> {
    static constexpr TypeKind kind = TypeKind::Bytes;
    // The TypeRef has neither an element description nor a ListOps table, so the generic list
    // access does not apply to it.
    static const TypeRef& Describe() {
        static const TypeRef ref = ScalarRef(kind);
        return ref;
    }
    static std::vector<uint8_t> Read(const Source& source) { return source.ToBytes(); }
    static void Write(Sink& sink, const std::vector<uint8_t>& bytes) { sink.WriteBytes(bytes); }
};

// std::map and std::unordered_map.
template <class M>
struct MapConvert {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static constexpr TypeKind kind = TypeKind::Map;

    static const TypeRef& Describe() {
        // Positional again: size, get, set, remove, clear, write all. Set inserts or overwrites,
        // and it reads the value before operator[] runs, so a failed conversion adds no empty
        // entry.
        static const MapOps ops{
            [](const void* m) { return static_cast<const M*>(m)->size(); },
            [](const void* m, const Source& key, Sink& out) {
                const M& map = *static_cast<const M*>(m);
                // find rather than operator[], which would insert missing keys. When the key is
                // absent, nothing is written to `out` and the false result is the only sign of it.
                auto it = map.find(Convert<K>::Read(key));
                if (it == map.end()) {
                    return false;
                }
                Convert<V>::Write(out, it->second);
                return true;
            },
            [](void* m, const Source& key, const Source& value) {
                (*static_cast<M*>(m))[Convert<K>::Read(key)] = Convert<V>::Read(value);
            },
            [](void* m, const Source& key) {
                return static_cast<M*>(m)->erase(Convert<K>::Read(key)) > 0;
            },
            [](void* m) { static_cast<M*>(m)->clear(); },
            [](const void* m, Sink& out) { Write(out, *static_cast<const M*>(m)); },
        };
        static const TypeRef ref = [] {
            TypeRef r;
            r.kind = kind;
            r.key = &Convert<K>::Describe();
            r.element = &Convert<V>::Describe();
            r.map = &ops;
            return r;
        }();
        return ref;
    }
    static M Read(const Source& source) {
        M out;
        size_t n = source.Length();
        for (size_t i = 0; i < n; ++i) {
            // Keys that become equal once converted collapse and the last one wins: with uint8_t
            // keys, 1 and 257 both read as 1, leaving one entry with the later value.
            out[Convert<K>::Read(source.Key(i))] = Convert<V>::Read(source.MapValue(i));
        }
        return out;
    }
    static void Write(Sink& sink, const M& map) {
        sink.BeginMap(map.size());
        // Keys and values alternate, so {1: "a", 2: "b"} is sent as 1, "a", 2, "b". The order is
        // the map's own iteration order, which is unspecified for std::unordered_map.
        for (const auto& [key, value] : map) {
            Convert<K>::Write(sink, key);
            Convert<V>::Write(sink, value);
        }
        sink.EndMap();
    }
};

// The comparator, like the hash below, is part of the map type, but Read default-constructs the
// map, so any state such an object carries is not reproduced.
template <class K, class V, class C, class A>
struct Convert<std::map<K, V, C, A>> : MapConvert<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Convert<std::unordered_map<K, V, H, E, A>> : MapConvert<std::unordered_map<K, V, H, E, A>> {
};

template <class T>
struct Convert<std::optional<T>> {
    static constexpr TypeKind kind = TypeKind::Optional;
    static const TypeRef& Describe() {
        static const TypeRef ref = [] {
            TypeRef r;
            r.kind = kind;
            r.element = &Convert<T>::Describe();
            return r;
        }();
        return ref;
    }
    static std::optional<T> Read(const Source& source) {
        // Null is taken as the empty optional before T sees it. An optional holding a value that
        // itself writes as null, such as an empty inner optional, therefore reads back as empty.
        if (source.IsNull()) {
            return std::nullopt;
        }
        return Convert<T>::Read(source);
    }
    static void Write(Sink& sink, const std::optional<T>& value) {
        if (!value) {
            sink.WriteNull();
            return;
        }
        Convert<T>::Write(sink, *value);
    }
};

}  // namespace Platform::Reflect
