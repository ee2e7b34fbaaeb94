/*
 * Connects the asset loader's interface to the free document-reading functions, handing them the
 * registry and options built from the caller's context. Dependencies works apart from them: it
 * parses the text itself and gathers asset keys without the registry or a context, so it needs no
 * world and resolves nothing.
 */
#include "platform/serialize/registry_document_reader.h"

#include <simdjson.h>

#include "platform/serialize/document_error.h"
#include "platform/serialize/documents.h"
#include "platform/serialize/instantiate_fixup.h"
#include "platform/serialize/json_source.h"

namespace Platform::Serialize {

namespace {

using simdjson::dom::element_type;

// Walks depth first and keeps duplicates: {"a": {"$asset": "x"}, "b": [{"$asset": "y"}, {"$asset":
// "x"}]} yields x, y, x. A "$asset" member that is not a string is walked like any other member,
// and scalars end the walk.
void CollectAssets(simdjson::dom::element value, std::vector<std::string>& keys) {
    if (value.type() == element_type::ARRAY) {
        for (simdjson::dom::element element : ArrayOf(value)) {
            CollectAssets(element, keys);
        }
    } else if (value.type() == element_type::OBJECT) {
        for (auto [key, member] : ObjectOf(value)) {
            if (key == "$asset" && member.type() == element_type::STRING) {
                keys.emplace_back(std::string_view(member.get_string().value()));
            } else {
                CollectAssets(member, keys);
            }
        }
    }
}

ReadOptions OptionsOf(std::string_view sourceName, const DocumentContext& context) {
    // The resolver holds `context` by reference, so these options must not be used after the
    // context is gone.
    return ReadOptions{std::string(sourceName),
                       [&context](std::string_view key) { return context.ResolveAsset(key); },
                       context.assetName()};
}

}  // namespace

std::vector<std::string> RegistryDocumentReader::Dependencies(std::string_view text,
                                                              std::string_view sourceName) {
    // The parser owns the parsed document that `root` points into, so it has to live until
    // CollectAssets has finished. The keys are copied into strings and may outlive it.
    simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (auto error = parser.parse(padded).get(root)) {
        throw DocumentError(std::string(sourceName) +
                            ": not valid JSON: " + simdjson::error_message(error));
    }
    std::vector<std::string> keys;
    CollectAssets(root, keys);
    return keys;
}

std::unique_ptr<Object> RegistryDocumentReader::ReadSettings(std::string_view text,
                                                             std::string_view sourceName,
                                                             const DocumentContext& context) {
    return Serialize::ReadSettings(text, registry_, OptionsOf(sourceName, context));
}

Entity* RegistryDocumentReader::ReadTemplate(std::string_view text, std::string_view sourceName,
                                             const DocumentContext& context) {
    InstallInstantiateFixup(context.world(), registry_);
    return Serialize::ReadTemplate(text, context.world(), registry_,
                                   OptionsOf(sourceName, context));
}

std::vector<Entity*> RegistryDocumentReader::ReadScene(std::string_view text,
                                                       std::string_view sourceName, Scene& scene,
                                                       const DocumentContext& context) {
    return Serialize::ReadScene(text, context.world(), scene, registry_,
                                OptionsOf(sourceName, context));
}

}  // namespace Platform::Serialize
