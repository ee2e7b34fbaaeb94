/*
 * Turns the edited list of entries into a map by key and answers lookups from that map.
 * OnAfterLoad has to run before the lookups, and again for later edits of the list to show.
 * GetSerializationObject returns the stored value as it is, while GetSerializationJsObject
 * exchanges components for their script objects, initialising them on the way.
 */
#include "script_host/components/js_serialized_behaviour.h"

#include <stdexcept>

#include "platform/core/value_array.h"
#include "script_host/components/js_behaviour.h"

void JsSerializedBehaviour::OnAfterLoad() {
    serializationMap.clear();
    // Runs backwards and skips keys already present, so the last of several entries with one key
    // wins: a = 1 followed by a = 2 gives 2.
    for (auto entry = serializations.rbegin(); entry != serializations.rend(); ++entry) {
        if (serializationMap.contains(entry->key)) {
            continue;
        }
        if (!ScriptHost::detail::IsArrayTypeName(entry->type)) {
            serializationMap.emplace(entry->key, entry->element.obj);
            continue;
        }
        std::vector<Platform::Value> items;
        items.reserve(entry->elements.size());
        for (const JsSerializationElement& element : entry->elements) {
            items.push_back(element.obj);
        }
        serializationMap.emplace(entry->key, Platform::MakeValueArray(std::move(items)));
    }
}

Platform::Value JsSerializedBehaviour::GetSerializationObject(const std::string& key) const {
    auto found = serializationMap.find(key);
    return found == serializationMap.end() ? Platform::Value() : found->second;
}

Platform::Value JsSerializedBehaviour::GetSerializationJsObject(const std::string& key) const {
    Platform::Value stored = GetSerializationObject(key);
    if (auto* behaviour = stored.as<JsBehaviour>()) {
        behaviour->Init();
        return behaviour->JsObject;
    }
    const Platform::ValueArray* array = Platform::AsValueArray(stored);
    // Any other stored value, or an unknown key, gives nothing instead of an error.
    if (!array) {
        return {};
    }
    // A copy: initialising the components may run scripts that change the stored values.
    std::vector<Platform::Value> items = array->items;
    // Sized in advance so that positions match the stored array: a null element leaves nothing in
    // its own slot.
    std::vector<Platform::Value> objects(items.size());
    // The test compares before it decrements, so three items are visited as 2, 1, 0 and an empty
    // array not at all.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].isNull()) {
            continue;
        }
        auto* behaviour = items[i].as<JsBehaviour>();
        if (!behaviour) {
            throw std::invalid_argument("GetSerializationJsObject('" + key + "'): element " +
                                        std::to_string(i) + " is " + items[i].ToString() +
                                        ", not a script component (JsBehaviour)");
        }
        behaviour->Init();
        objects[i] = behaviour->JsObject;
    }
    return Platform::MakeValueArray(std::move(objects));
}
