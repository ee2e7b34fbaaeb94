// Writes the fuzz targets' dictionary to stdout: the registry's type, member and enumeration
// names, the demo tables' names and keys, the documents' and catalogue's keys and the script
// host's globals, one libFuzzer entry ("text") per line.
#include <simdjson.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/reflect/process_registry.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Collects keys at every depth and ignores plain values: [{"id":1,"star":[{"lv":2}]}] adds id,
// star and lv.
void AddKeys(simdjson::dom::element value, std::set<std::string>& words) {
    if (value.type() == simdjson::dom::element_type::ARRAY) {
        simdjson::dom::array array = value.get_array().value();
        for (simdjson::dom::element item : array) {
            AddKeys(item, words);
        }
    } else if (value.type() == simdjson::dom::element_type::OBJECT) {
        simdjson::dom::object object = value.get_object().value();
        for (auto [key, member] : object) {
            // The key is a view into the parser's buffer, so the set must store its own copy to
            // outlast the next load.
            words.emplace(key);
            AddKeys(member, words);
        }
    }
}

std::string Entry(const std::string& word) {
    std::string entry = "\"";
    // Unsigned matters here: as a signed char, a byte such as 0xE9 would be negative and print as
    // FFFFFFE9 instead of E9. UTF-8 text is escaped byte by byte, and each escape takes four
    // characters plus the terminator.
    for (unsigned char c : word) {
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            entry += escaped;
        } else {
            entry += static_cast<char>(c);
        }
    }
    return entry + "\"";
}

}  // namespace

int main() {
    // Must come before the registry is walked, since this call registers the game's layers.
    Quorvel::Fuzz::Setup();
    // A set drops words that several sources share and sorts the rest, so the output does not
    // depend on directory order.
    std::set<std::string> words = {
        "objects",     "object",     "name",        "tag",      "layer",          "active",
        "transform",   "position",   "euler",       "scale",    "components",     "children",
        "type",        "fields",     "enabled",     "$ref",     "$asset",         "$type",
        "component",   "firstScene", "entries",     "kind",     "path",           "guid",
        "labels",      "sha256",     "scene",       "settings", "template",       "text",
        "sprite",      "audio",      "native",      "require",  "module.exports", "exports",
        "console.log", "setTimeout", "setInterval", "Promise",  "async",          "await",
        "1e39",        "-1e39",      "3.4e38",      "NaN",      "Infinity",       "null"};
    for (const Platform::Reflect::TypeInfo* type : Platform::Reflect::ProcessRegistry().types()) {
        // The three names may coincide or be empty; the set merges equal ones and the final loop
        // skips an empty one.
        words.insert({type->fullName, type->scriptName, type->name});
        for (const auto& field : type->fields) {
            words.insert(field.name);
        }
        for (const auto& property : type->properties) {
            words.insert(property.name);
        }
        for (const auto& operation : type->operations) {
            words.insert(operation.name);
        }
        for (const auto& member : type->enumMembers) {
            words.insert(member.name);
        }
    }
    simdjson::dom::parser parser;
    for (const auto& entry :
         std::filesystem::directory_iterator(Quorvel::Fuzz::DemoContent() / "tables")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        // The table's name is kept even if its text then fails to parse; only its keys are lost.
        words.insert(entry.path().stem().string());
        simdjson::dom::element table;
        // The parser is reused, so table is valid only until the next load and its keys are
        // gathered at once.
        if (parser.load(entry.path().string()).get(table) == simdjson::SUCCESS) {
            AddKeys(table, words);
        }
    }
    for (const std::string& word : words) {
        if (!word.empty()) {
            std::printf("%s\n", Entry(word).c_str());
        }
    }
    return 0;
}
