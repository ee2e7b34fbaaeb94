#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <typeinfo>
#include <vector>

namespace Platform {
class Object;
}

namespace Platform::Reflect {

class Sink;
class Source;
struct Signature;

// The shape of a C++ type that crosses to scripts, graphs or the serializer.
enum class TypeKind {
    Void,
    Bool,
    Int,
    Float,
    String,
    Vector,      // glm::vec2/3/4, `dimension` components
    Quaternion,  // glm::quat
    Value,       // Platform::Value, the dynamic "object"
    Enum,        // a registered enum, carried as its integer value
    Instance,    // a registered class or struct, by value, pointer, reference or Ref
    Shared,      // std::shared_ptr to a registered class
    List,        // std::vector, std::array
    Map,         // std::map / std::unordered_map
    Pair,        // std::pair: a list of two, `key` the first's type and `element` the second's
    Optional,    // std::optional
    Delegate,    // Platform::Delegate<Sig>
    Function,    // Platform::Function<Sig>
    Task,        // Platform::Task<T>, written as an instance of its TypeRef (see TaskOps)
    Bytes,       // std::vector<uint8_t>
};

// How an Instance-kind type is held where it appears.
enum class Passing { Value, Pointer, Reference, Handle };

// Live access to a list held in an object (through a field's address). A fixed-size list
// (std::array) has no add, removeAt or clear.
struct ListOps {
    size_t (*count)(const void* list);
    void (*get)(const void* list, size_t index, Sink& out);
    void (*set)(void* list, size_t index, const Source& value);
    void (*add)(void* list, const Source& value);
    void (*removeAt)(void* list, size_t index);
    void (*clear)(void* list);
};

// Live access to a map held in an object; `entries` writes a snapshot as a map.
struct MapOps {
    size_t (*count)(const void* map);
    bool (*get)(const void* map, const Source& key, Sink& out);
    void (*set)(void* map, const Source& key, const Source& value);
    bool (*remove)(void* map, const Source& key);
    void (*clear)(void* map);
    void (*entries)(const void* map, Sink& out);
};

// How a task ended, as its completion hook tells it.
enum class TaskOutcome {
    Succeeded,
    Failed,
    Canceled,
    Abandoned,  // every producer went away: it can never complete
};

// What a completion hook receives. `value` holds the result of a success (null for a task of
// void, and for every other outcome) and lives during the call only; `error` is the failure,
// or a TaskCanceledError for a cancellation.
struct TaskEnd {
    TaskOutcome outcome;
    const Source& value;
    std::exception_ptr error;
};

using TaskCompletion = std::function<void(const TaskEnd&)>;

// Type-erased access to a Platform::Task at an address (a field's, or the instance a Sink
// received). A binding turns it into its own promise through `onCompleted`.
struct TaskOps {
    bool (*completed)(const void* task);
    // Calls `done` once, when the task ends: at once when it already has (or can never end),
    // otherwise inside the call that ends it. The hook is the task's one waiter: awaiting the
    // task elsewhere meanwhile throws std::logic_error. A failure `done` throws is logged.
    void (*onCompleted)(const void* task, TaskCompletion done);
    // The task's shared state, which every copy of the task shares: tells whether two
    // addresses hold the same task.
    const void* (*identity)(const void* task);
};

// Describes one C++ type. Built once per type by Convert<T>::Describe() and never freed, so
// pointers to TypeRefs stay valid for the life of the process.
struct TypeRef {
    TypeKind kind = TypeKind::Void;
    // The C++ type: the enum or the class itself (for Instance and Shared, never the pointer).
    const std::type_info* type = nullptr;
    Passing passing = Passing::Value;
    bool isUnsigned = false;               // Int
    int bits = 0;                          // Int and Float
    int dimension = 0;                     // Vector
    const TypeRef* element = nullptr;      // List, Optional, Task (result); Map (value), Pair
    const TypeRef* key = nullptr;          // Map, Pair (the first)
    const Signature* signature = nullptr;  // Delegate, Function
    const ListOps* list = nullptr;
    const MapOps* map = nullptr;
    const TaskOps* task = nullptr;
    // Instance and Task: copy into a new heap object (nullptr when not copyable) and free such
    // a copy.
    void* (*copy)(const void* instance) = nullptr;
    void (*destroy)(void* instance) = nullptr;
    // Instance of a Platform::Object type: checked cast from and plain cast to Object.
    void* (*fromObject)(Object* object) = nullptr;
    Object* (*toObject)(void* instance) = nullptr;
};

// Parameters and result of a callable type.
struct Signature {
    const TypeRef* result = nullptr;
    std::vector<const TypeRef*> parameters;
};

}  // namespace Platform::Reflect
