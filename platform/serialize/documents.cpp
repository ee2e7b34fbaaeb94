/*
 * Turns the text of a settings, template or scene document into live objects. Each reader sets up
 * its own ReadContext and Parsed, checks the top-level members with Parse and fetches the required
 * ones with Required. Settings are then created and filled here through ReadInto, while templates
 * and scenes hand their object elements, each with its JSON path, to TreeReader. The context comes
 * first because even a parse error is reported through it.
 */
#include "platform/serialize/documents.h"

#include <simdjson.h>

#include "platform/serialize/json_source.h"
#include "platform/serialize/object_reader.h"
#include "platform/serialize/tree_reader.h"

namespace Platform::Serialize {

namespace {

using simdjson::dom::element_type;

// A parsed document: the parser owns the elements.
struct Parsed {
    // Elements are views into the parser's memory, so a Parsed has to stay alive until the last
    // field is set, deferred ones included.
    simdjson::padded_string text;
    simdjson::dom::parser parser;
    simdjson::dom::object root;
};

// The null and the false leave references without a resolver and without deferral: in a settings
// document a $ref fails, and fields are set in document order.
ReadContext NewContext(const Reflect::Registry& registry, const ReadOptions& options) {
    return ReadContext{registry, options.sourceName, options.resolveAsset, nullptr, false, {}};
}

void Parse(std::string_view text, Parsed& parsed, ReadContext& context,
           std::initializer_list<std::string_view> members) {
    simdjson::dom::element root;
    parsed.text = simdjson::padded_string(text);
    if (auto error = parsed.parser.parse(parsed.text).get(root)) {
        context.Fail("", std::string("not valid JSON: ") + simdjson::error_message(error));
    }
    if (root.type() != element_type::OBJECT) {
        JsonSource(root, "", nullptr, context).Fail("an object");
    }
    parsed.root = root.get_object().value();
    // Only unexpected members are caught here: a misspelt "feilds" fails instead of being ignored,
    // while an absent member is left to the caller.
    for (auto [key, value] : parsed.root) {
        bool known = false;
        for (std::string_view name : members) {
            known = known || key == name;
        }
        if (!known) {
            context.Fail(key, "unknown member " + std::string(key) + " of the document");
        }
    }
}

// Checks presence alone: a member that is null passes, and its kind is left to the caller.
simdjson::dom::element Required(const Parsed& parsed, const char* member, ReadContext& context) {
    auto value = parsed.root.at_key(member);
    if (value.error()) {
        context.Fail("", std::string("the document needs a member ") + member);
    }
    return value.value();
}

}  // namespace

std::unique_ptr<Object> ReadSettings(std::string_view text, const Reflect::Registry& registry,
                                     const ReadOptions& options) {
    ReadContext context = NewContext(registry, options);
    Parsed parsed;
    Parse(text, parsed, context, {"type", "fields"});
    JsonSource typeName(Required(parsed, "type", context), "type", nullptr, context);
    const Reflect::TypeInfo* type = registry.Find(typeName.ToString());
    if (!type || !type->createObject) {
        typeName.Fail("a registered settings type that can be created");
    }
    std::unique_ptr<Object> object = type->createObject();
    if (!options.objectName.empty() && object->name().empty()) {
        // Before OnAfterLoad: an asset that registers itself there is known by this name.
        object->setName(options.objectName);
    }
    auto fields = parsed.root.at_key("fields");
    // The reflected setters start from a pointer to the created type, whose address can differ
    // from that of its Object base.
    void* self = type->type->fromObject(object.get());
    if (!fields.error()) {
        ReadInto(self, *type, fields.value(), context);
    } else {
        // ReadInto sees to OnAfterLoad itself, so only a document without fields needs this call.
        CallAfterLoad(self, *type, "", context);
    }
    return object;
}

Entity* ReadTemplate(std::string_view text, World& world, const Reflect::Registry& registry,
                     const ReadOptions& options) {
    ReadContext context = NewContext(registry, options);
    Parsed parsed;
    Parse(text, parsed, context, {"object"});
    simdjson::dom::element object = Required(parsed, "object", context);
    return TreeReader(world, world.templateStore(), context).Read({{object, "object"}}).front();
}

std::vector<Entity*> ReadScene(std::string_view text, World& world, Scene& scene,
                               const Reflect::Registry& registry, const ReadOptions& options) {
    ReadContext context = NewContext(registry, options);
    Parsed parsed;
    Parse(text, parsed, context, {"objects"});
    simdjson::dom::element objects = Required(parsed, "objects", context);
    if (objects.type() != element_type::ARRAY) {
        JsonSource(objects, "objects", nullptr, context).Fail("an array");
    }
    std::vector<std::pair<simdjson::dom::element, std::string>> items;
    for (simdjson::dom::element object : ArrayOf(objects)) {
        // The size is taken before the append, so the first object gets the path objects[0].
        items.emplace_back(object, "objects[" + std::to_string(items.size()) + "]");
    }
    return TreeReader(world, scene, context).Read(items);
}

}  // namespace Platform::Serialize
