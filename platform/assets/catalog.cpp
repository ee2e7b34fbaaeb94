/*
 * Turns the text of catalog.json into a checked list of entries and answers lookups by key, guid
 * or label. Load reads the file through ContentFolder and hands it to Parse, which validates one
 * entry at a time and throws at the first bad one, so no half-filled catalogue is returned. Two
 * hash maps hold positions in the entry list, and the lookups give out pointers into that list,
 * which stay good only while the catalogue lives.
 */
#include "platform/assets/catalog.h"

#include <fmt/format.h>
#include <simdjson.h>

#include <stdexcept>

#include "platform/assets/content_folder.h"
#include "platform/core/printable.h"

namespace Platform {
namespace {

struct KindName {
    AssetKind kind;
    const char* name;
};

// Both directions of the kind-to-name mapping read this table. A kind left out of it would print
// as "?" and be refused by Parse as unknown.
constexpr KindName kKindNames[] = {
    {AssetKind::Text, "text"},         {AssetKind::Settings, "settings"},
    {AssetKind::Template, "template"}, {AssetKind::Scene, "scene"},
    {AssetKind::Sprite, "sprite"},     {AssetKind::Audio, "audio"},
    {AssetKind::Graph, "graph"},
};

// The key comes from the file's text, so it passes through Printable before it goes into the
// message.
[[noreturn]] void Fail(std::string_view source, std::string_view key, std::string_view what) {
    throw std::runtime_error(fmt::format("{}: entry '{}': {}", source, Printable(key), what));
}

// `required` governs absence only: a missing optional field gives an empty string, but a field
// that is present with another type, null included, throws either way.
std::string RequireString(simdjson::dom::object entry, const char* field, std::string_view source,
                          std::string_view key, bool required) {
    simdjson::dom::element value;
    if (entry[field].get(value) != simdjson::SUCCESS) {
        if (required) {
            Fail(source, key, fmt::format("\"{}\" is missing", field));
        }
        return {};
    }
    std::string_view text;
    if (value.get(text) != simdjson::SUCCESS) {
        Fail(source, key, fmt::format("\"{}\" must be a string", field));
    }
    return std::string(text);
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind) {
            return entry.name;
        }
    }
    return "?";
}

// The match is exact and case-sensitive: "text" gives AssetKind::Text, "Text" gives nullopt.
std::optional<AssetKind> ParseAssetKind(std::string_view name) {
    for (const KindName& entry : kKindNames) {
        if (name == entry.name) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

Catalog Catalog::Parse(std::string_view json, std::string_view source) {
    simdjson::dom::parser parser;
    // simdjson reads a little past the end of its input, so the text is copied into a buffer with
    // the padding it needs. The views taken from the document below belong to the parser, which is
    // why whatever the catalogue keeps is copied into std::string.
    simdjson::padded_string padded(json);
    simdjson::dom::element root;
    if (auto error = parser.parse(padded).get(root)) {
        throw std::runtime_error(
            fmt::format("{}: not valid JSON: {}", source, simdjson::error_message(error)));
    }
    simdjson::dom::object entries;
    // A root that is not an object also ends here, because the lookup itself then returns an
    // error.
    if (root["entries"].get(entries) != simdjson::SUCCESS) {
        throw std::runtime_error(fmt::format("{}: \"entries\" must be an object", source));
    }
    Catalog catalog;
    simdjson::dom::element first;
    if (root["firstScene"].get(first) == simdjson::SUCCESS) {
        std::string_view text;
        if (first.get(text) != simdjson::SUCCESS) {
            throw std::runtime_error(fmt::format("{}: \"firstScene\" must be a string", source));
        }
        catalog.firstScene_ = text;
    }
    for (auto field : entries) {
        std::string key(field.key);
        simdjson::dom::object entry;
        if (field.value.get(entry) != simdjson::SUCCESS) {
            Fail(source, key, "must be an object");
        }
        CatalogEntry parsed;
        parsed.key = key;
        std::string kind = RequireString(entry, "kind", source, key, true);
        std::optional<AssetKind> assetKind = ParseAssetKind(kind);
        if (!assetKind) {
            Fail(source, key, fmt::format("unknown kind '{}'", kind));
        }
        parsed.kind = *assetKind;
        parsed.path = RequireString(entry, "path", source, key, true);
        // IsSafeRelativePath would refuse a NUL too, but its message below would wrongly speak of
        // leaving the folder.
        if (parsed.path.find('\0') != std::string::npos) {
            Fail(source, key, fmt::format("path '{}' holds a NUL byte", Printable(parsed.path)));
        }
        if (!ContentFolder::IsSafeRelativePath(parsed.path)) {
            Fail(source, key, fmt::format("path '{}' leaves the content folder", parsed.path));
        }
        parsed.guid = RequireString(entry, "guid", source, key, false);
        // The fallback guid takes part in the duplicate check below: an entry "a" without a guid
        // clashes with another entry whose guid is "a".
        if (parsed.guid.empty()) {
            parsed.guid = key;
        }
        parsed.sha256 = RequireString(entry, "sha256", source, key, false);
        simdjson::dom::element size;
        if (entry["size"].get(size) == simdjson::SUCCESS) {
            // Reading as uint64_t rejects -1 and 1.5. An absent size stays nullopt, which is
            // distinct from a stated size of 0.
            uint64_t bytes = 0;
            if (size.get(bytes) != simdjson::SUCCESS) {
                Fail(source, key, "\"size\" must be a whole number of bytes, 0 or more");
            }
            parsed.size = bytes;
        }
        simdjson::dom::array labels;
        if (entry["labels"].get(labels) == simdjson::SUCCESS) {
            for (simdjson::dom::element label : labels) {
                std::string_view text;
                if (label.get(text) != simdjson::SUCCESS) {
                    Fail(source, key, "\"labels\" must hold strings");
                }
                parsed.labels.emplace_back(text);
            }
        }
        // The parser keeps repeated keys of a JSON object as separate fields, so a duplicate does
        // reach this test instead of silently replacing the earlier entry.
        if (catalog.byKey_.count(key)) {
            Fail(source, key, "duplicate key");
        }
        if (catalog.byGuid_.count(parsed.guid)) {
            Fail(source, key, fmt::format("duplicate guid '{}'", parsed.guid));
        }
        // The size before push_back is the position the new entry will take: the third entry is
        // stored under 2. Positions survive the vector's growth, where pointers would dangle.
        catalog.byKey_[key] = catalog.entries_.size();
        catalog.byGuid_[parsed.guid] = catalog.entries_.size();
        catalog.entries_.push_back(std::move(parsed));
    }
    return catalog;
}

Catalog Catalog::Load(const ContentFolder& folder) {
    ContentFolder::ReadResult text = folder.Read("catalog.json");
    if (!text) {
        throw std::runtime_error(fmt::format("{}: {}", folder.root().string(), text.error));
    }
    return Parse(*text.bytes, (folder.root() / "catalog.json").string());
}

const CatalogEntry* Catalog::Find(std::string_view key) const {
    auto it = byKey_.find(std::string(key));
    return it == byKey_.end() ? nullptr : &entries_[it->second];
}

const CatalogEntry* Catalog::FindByGuid(std::string_view guid) const {
    auto it = byGuid_.find(std::string(guid));
    return it == byGuid_.end() ? nullptr : &entries_[it->second];
}

std::vector<const CatalogEntry*> Catalog::WithLabel(std::string_view label) const {
    std::vector<const CatalogEntry*> out;
    for (const CatalogEntry& entry : entries_) {
        // Stopping at the first match keeps an entry that repeats a label from being listed twice.
        for (const std::string& l : entry.labels) {
            if (l == label) {
                out.push_back(&entry);
                break;
            }
        }
    }
    return out;
}

}  // namespace Platform
