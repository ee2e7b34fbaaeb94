/*
 * Builds enum values and renders any value as text, by the kind it holds.
 */
#include "config/runtime/field_value.h"

#include "config/runtime/text_form.h"

namespace cfg {

FieldValue FieldValue::Enum(int32_t value, EnumNamer namer) {
    FieldValue result;
    result.data_ = Int{value, namer};
    return result;
}

std::string FieldValue::ToString() const {
    std::string out;
    // `kind()` is the variant's index cast to `Kind`, so the enum and the variant's alternatives
    // must keep the same order.
    switch (kind()) {
        case Kind::None:
            break;
        case Kind::Int: {
            const Int& number = std::get<Int>(data_);
            // A plain int has a null `namer`, which must not be called; it passes an empty name
            // instead.
            text::AppendEnum(out, number.value,
                             number.namer ? number.namer(number.value) : std::string_view());
            break;
        }
        case Kind::Float:
            text::Append(out, AsFloat());
            break;
        case Kind::Bool:
            text::Append(out, AsBool());
            break;
        case Kind::String:
            // Strings are neither quoted nor escaped, even inside a list: "a" and "b" give [a,b].
            out = AsString();
            break;
        case Kind::List: {
            out += '[';
            const List& list = AsList();
            for (size_t i = 0; i < list.size(); ++i) {
                if (i > 0) {
                    out += ',';
                }
                // Recurses, so nested lists print as nested brackets; an empty list gives "[]".
                out += list[i].ToString();
            }
            out += ']';
            break;
        }
        case Kind::Record:
            text::Append(out, AsRecord().get());
            break;
    }
    return out;
}

}  // namespace cfg
