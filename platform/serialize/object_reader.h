#pragma once

#include <simdjson.h>

#include <string>

#include "platform/reflect/type_info.h"
#include "platform/serialize/read_context.h"

namespace Platform::Serialize {

// Sets the fields of `object` (an instance of `type`) named in the JSON object `fields`, own
// and inherited ones, by docs/content.md's value table, then calls the type's OnAfterLoad
// operation when it has one (objects nested in fields get theirs first, as they are read).
// While `context.deferReferences` is set, fields holding a {"$ref"} wait in `context.pending`
// and so does the after-load call; ResolvePending finishes them. `path` names `fields` in
// messages ("objects[0].components[1].fields"). Throws DocumentError; fields set before the
// error keep their new values.
void ReadInto(void* object, const Reflect::TypeInfo& type, simdjson::dom::element fields,
              ReadContext& context, const std::string& path = "fields");

// Sets the listed fields only; `allowTypeKey` skips a "$type" member (a polymorphic
// element's). Returns whether some fields were deferred.
bool ReadFields(void* object, const Reflect::TypeInfo& type, simdjson::dom::element fields,
                const std::string& path, ReadContext& context, bool allowTypeKey = false);

// Calls the OnAfterLoad operation of `type` or of its nearest base that has one.
void CallAfterLoad(void* object, const Reflect::TypeInfo& type, const std::string& path,
                   ReadContext& context);

// Sets the deferred fields of every pending object in document order, then calls its
// after-load hook; call once every object a reference may name exists.
void ResolvePending(ReadContext& context);

}  // namespace Platform::Serialize
