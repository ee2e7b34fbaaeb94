#pragma once

#include <simdjson.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/reflect/registry.h"

namespace Platform::Serialize {

// The asset of a catalogue key ({"$asset": key}); throws or returns null when there is none.
using AssetResolver = std::function<Ref<Object>(std::string_view key)>;
// The object of a document path ({"$ref": path, "component": type}); throws
// std::invalid_argument naming what is missing.
using ReferenceResolver =
    std::function<Object*(std::string_view path, std::string_view componentType)>;

// A field whose value holds a {"$ref"}, set once every object of the document exists.
struct DeferredField {
    const Reflect::Field* field = nullptr;
    void* self = nullptr;  // the field's declaring type
    simdjson::dom::element value;
    std::string path;
};

// An object some of whose fields wait for references; its after-load hook waits with them.
struct PendingObject {
    void* object = nullptr;
    const Reflect::TypeInfo* type = nullptr;
    std::string path;
    std::vector<DeferredField> fields;
};

// What reading one document shares: the registry, the file's name for messages, how
// references and assets resolve, and the fields that wait for references.
struct ReadContext {
    const Reflect::Registry& registry;
    std::string sourceName;
    AssetResolver resolveAsset;
    ReferenceResolver resolveReference;
    // While true, fields holding a {"$ref"} are kept in `pending` instead of being set.
    bool deferReferences = false;
    std::vector<PendingObject> pending;

    // Throws a DocumentError "<sourceName>: <path>: <message>".
    [[noreturn]] void Fail(std::string_view path, std::string_view message) const;
};

}  // namespace Platform::Serialize
