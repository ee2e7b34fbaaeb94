/*
 * Builds named entries and fills array ones, deriving each element's type name from the entry's.
 */
#include "script_host/components/js_serialization.h"

#include <stdexcept>

using ScriptHost::detail::IsArrayTypeName;
using ScriptHost::detail::kArraySuffix;

JsSerializationSub::JsSerializationSub(std::string key, std::string type)
    : key(std::move(key)), type(std::move(type)) {
    // Reads the member through `this`, as the parameter of the same name has been moved from.
    if (!IsArrayTypeName(this->type)) {
        element.type = this->type;
    }
}

void JsSerializationSub::AddItem(Platform::Value obj) {
    if (!IsArrayTypeName(type)) {
        throw std::logic_error("JsSerializationSub '" + key +
                               "': AddItem needs an array type, not '" + type + "'");
    }
    // Cuts one suffix off: "JsBehaviour[]" gives an element of type "JsBehaviour".
    elements.push_back({type.substr(0, type.size() - kArraySuffix.size()), std::move(obj)});
}
