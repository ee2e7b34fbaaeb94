#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/value.h"
#include "script_host/components/js_serialization.h"

// The base of script components: a script module name and named values edited with the scene,
// which the component's script object reads back. Main thread only.
class JsSerializedBehaviour : public Platform::Component {
  public:
    // The component's script module; set in its settings or by JsBehaviour::Init.
    std::string moduleName;
    // The named values as edited.
    std::vector<JsSerializationSub> serializations;
    // The lookup copy of `serializations` by key, rebuilt by OnAfterLoad.
    std::unordered_map<std::string, Platform::Value> serializationMap;

    // Rebuilds `serializationMap` from `serializations`, walked from the last entry to the
    // first, so the last entry of a key wins. A single value is its element's object; an
    // array is a new Platform::ValueArray of its elements' objects in list order.
    void OnAfterLoad();

    // The value stored under `key`, or nothing.
    Platform::Value GetSerializationObject(const std::string& key) const;
    // The script object behind the value under `key`: a script component gives its script
    // object after its Init(); an array gives a new ValueArray of the same length whose
    // non-empty elements, visited from the last to the first, are initialised and replaced by
    // their script objects; anything else, or a missing key, gives nothing. Throws
    // std::invalid_argument when a non-empty element of the array is not a script component.
    Platform::Value GetSerializationJsObject(const std::string& key) const;
};
