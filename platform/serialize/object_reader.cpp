/*
 * Fills a reflected object from a JSON object by matching member names to fields and settable
 * properties, then runs its OnAfterLoad. Fields that hold a $ref can be put off in the context's
 * pending list, since the objects they name may not exist yet. ReadInto therefore runs OnAfterLoad
 * only when nothing was put off; ResolvePending, called once the referred objects exist, sets the
 * remaining fields and makes the outstanding calls. The parser must live until then, because
 * pending fields keep JSON elements that point into it.
 */
#include "platform/serialize/object_reader.h"

#include <exception>

#include "platform/reflect/dynamic.h"
#include "platform/serialize/document_error.h"
#include "platform/serialize/json_source.h"

namespace Platform::Serialize {

namespace {

using simdjson::dom::element_type;

// Whether a {"$ref"} occurs anywhere in `value`.
bool HoldsReference(simdjson::dom::element value) {
    // Searches at every depth, since a list or a nested object can carry the $ref. An $asset does
    // not count, as it names nothing inside the document.
    if (value.type() == element_type::ARRAY) {
        for (simdjson::dom::element element : ArrayOf(value)) {
            if (HoldsReference(element)) {
                return true;
            }
        }
    } else if (value.type() == element_type::OBJECT) {
        for (auto [key, member] : ObjectOf(value)) {
            if (key == "$ref" || HoldsReference(member)) {
                return true;
            }
        }
    }
    return false;
}

// The field `name` of `type` or of a base, with the declaring type.
const Reflect::Field* FindField(const Reflect::TypeInfo& type, std::string_view name,
                                const Reflect::TypeInfo*& declaring, ReadContext& context) {
    // The first type in the chain that declares the name wins; the caller needs that type to find
    // the part of the object the setter works on.
    for (const Reflect::TypeInfo* t : context.registry.BaseChain(type)) {
        if (const Reflect::Field* field = t->FindField(name)) {
            declaring = t;
            return field;
        }
    }
    return nullptr;
}

// The settable property `name` of `type` or of a base, with the declaring type.
const Reflect::Property* FindSettableProperty(const Reflect::TypeInfo& type, std::string_view name,
                                              const Reflect::TypeInfo*& declaring,
                                              ReadContext& context) {
    for (const Reflect::TypeInfo* t : context.registry.BaseChain(type)) {
        if (const Reflect::Property* property = t->FindProperty(name); property && property->set) {
            declaring = t;
            return property;
        }
    }
    return nullptr;
}

// Sets a property (a setting kept behind a setter, such as a collider's trigger flag) at once.
void SetProperty(const Reflect::Property& property, void* self, simdjson::dom::element value,
                 const std::string& path, ReadContext& context) {
    // A property is set at once or not at all, so a reference in it could not wait for its target
    // to exist.
    if (HoldsReference(value)) {
        context.Fail(path, "property " + property.name + " cannot take a reference");
    }
    JsonSource source(value, path, property.type, context);
    try {
        // A DocumentError already carries the path of the nested value at fault, so it passes
        // unchanged; wrapping it would add a second, less exact location.
        property.set(self, source);
    } catch (const DocumentError&) {
        throw;
    } catch (const std::exception& e) {
        context.Fail(path, e.what());
    }
}

// Serves both immediate and deferred fields. The source goes away on return, along with the value
// instances it built, so a setter must copy what ToInstance gives it.
void SetField(const DeferredField& deferred, ReadContext& context) {
    JsonSource source(deferred.value, deferred.path, deferred.field->type, context);
    try {
        deferred.field->set(deferred.self, source);
    } catch (const DocumentError&) {
        throw;
    } catch (const std::exception& e) {
        context.Fail(deferred.path, e.what());
    }
}

}  // namespace

// Returns true when fields were put off; the caller must then leave OnAfterLoad to ResolvePending.
bool ReadFields(void* object, const Reflect::TypeInfo& type, simdjson::dom::element fields,
                const std::string& path, ReadContext& context, bool allowTypeKey) {
    if (fields.type() != element_type::OBJECT) {
        JsonSource(fields, path, nullptr, context)
            .Fail("an object of the fields of " + type.fullName);
    }
    PendingObject pending{object, &type, path, {}};
    for (auto [key, value] : ObjectOf(fields)) {
        std::string name(key);
        if (allowTypeKey && name == "$type") {
            continue;
        }
        std::string fieldPath = path;
        fieldPath += '.';
        fieldPath += name;
        const Reflect::TypeInfo* declaring = nullptr;
        const Reflect::Field* field = FindField(type, name, declaring, context);
        // A field takes precedence over a property of the same name, which is tried only when no
        // type in the chain has such a field.
        if (!field) {
            if (const Reflect::Property* property =
                    FindSettableProperty(type, name, declaring, context)) {
                SetProperty(*property, type.Upcast(object, *declaring), value, fieldPath, context);
                continue;
            }
            context.Fail(fieldPath, type.fullName + " has no field " + name);
        }
        if (!field->set) {
            context.Fail(fieldPath, "field " + name + " of " + type.fullName + " is read-only");
        }
        DeferredField deferred{field, type.Upcast(object, *declaring), value, fieldPath};
        // With deferral on, {"target": {"$ref": "a"}, "speed": 3} sets speed now and target in
        // ResolvePending, whatever their order in the document.
        if (context.deferReferences && HoldsReference(value)) {
            pending.fields.push_back(deferred);
        } else {
            SetField(deferred, context);
        }
    }
    if (pending.fields.empty()) {
        return false;
    }
    context.pending.push_back(std::move(pending));
    return true;
}

// Stops after the first OnAfterLoad without parameters in the chain, so at most one runs per call;
// having none is no error.
void CallAfterLoad(void* object, const Reflect::TypeInfo& type, const std::string& path,
                   ReadContext& context) {
    for (const Reflect::TypeInfo* t : context.registry.BaseChain(type)) {
        const Reflect::Operation* operation = t->FindOperation("OnAfterLoad");
        if (!operation) {
            continue;
        }
        for (const Reflect::Overload& overload : operation->overloads) {
            if (!overload.parameters.empty()) {
                continue;
            }
            Reflect::DynamicWriter ignored;
            try {
                overload.invoke(type.Upcast(object, *t), Reflect::DynamicArguments(), ignored);
            } catch (const std::exception& e) {
                context.Fail(path, "OnAfterLoad of " + type.fullName + " failed: " + e.what());
            }
            return;
        }
    }
}

void ReadInto(void* object, const Reflect::TypeInfo& type, simdjson::dom::element fields,
              ReadContext& context, const std::string& path) {
    if (!ReadFields(object, type, fields, path, context)) {
        CallAfterLoad(object, type, path, context);
    }
}

void ResolvePending(ReadContext& context) {
    bool defer = context.deferReferences;
    // With deferral off, objects built while these fields are set read their own references at
    // once. Otherwise ReadFields would append to the pending list while this loop walks it.
    context.deferReferences = false;
    for (const PendingObject& pending : context.pending) {
        for (const DeferredField& field : pending.fields) {
            SetField(field, context);
        }
        // This object's fields are complete by now, but objects later in the list may still lack
        // their references.
        CallAfterLoad(pending.object, *pending.type, pending.path, context);
    }
    context.pending.clear();
    context.deferReferences = defer;
}

}  // namespace Platform::Serialize
