#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The one wording of a value that is not what its reader needs, shared by documents, the
// configuration tables and scripts: "expected <expected>, found <found>".
std::string Mismatch(std::string_view expected, std::string_view found);

// How those readers describe the value they found: a text quoted ("\"ten\""), a number or a
// truth value as written ("2.5", "true"), "null", and the kind of anything larger ("an array",
// "an object").
std::string FoundText(std::string_view text);

}  // namespace Platform
