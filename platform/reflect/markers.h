#pragma once

// Markers read by the reflection generator (tools/reflect). They expand to clang annotations
// only while the generator parses (it defines QUORVEL_REFLECT_PARSE); the compilers that build
// the game see nothing.
#ifdef QUORVEL_REFLECT_PARSE
#define QUORVEL_REFLECT_ANNOTATE(text) __attribute__((annotate(text)))
#else
#define QUORVEL_REFLECT_ANNOTATE(text)
#endif

// Not visible to scripts, the serializer or graphs: the generator skips the member or type.
#define QUORVEL_HIDDEN QUORVEL_REFLECT_ANNOTATE("quorvel:hidden")
// A free function registered as an operation of the platform type of its first parameter.
#define QUORVEL_EXTENSION QUORVEL_REFLECT_ANNOTATE("quorvel:extension")
// A const accessor registered as a property although its name starts with a capital letter.
#define QUORVEL_PROPERTY QUORVEL_REFLECT_ANNOTATE("quorvel:property")
// The name scripts know a member by, where C++ needs another (`QUORVEL_SCRIPT_NAME("cfg_item")`).
#define QUORVEL_SCRIPT_NAME(name) QUORVEL_REFLECT_ANNOTATE("quorvel:name:" name)
// A declaration inside a namespace block, `namespace Common::Utils { QUORVEL_STATIC_CLASS; }`:
// the namespace registers as a class without instances, whose static operations are the free
// functions of the blocks that carry the marker. It declares the incomplete struct
// QuorvelStaticClass, so every header that adds to the namespace may carry it.
#define QUORVEL_STATIC_CLASS \
    struct QUORVEL_REFLECT_ANNOTATE("quorvel:static-class") QuorvelStaticClass
// On a type alias of a closed class template instance: register that instance even where no
// member uses it (`using CounterInt QUORVEL_INSTANCE = Counter<int>;`).
#define QUORVEL_INSTANCE QUORVEL_REFLECT_ANNOTATE("quorvel:instance")
