#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

class ContentFolder;

// The kinds of asset a catalogue entry can name.
enum class AssetKind { Text, Settings, Template, Scene, Sprite, Audio, Graph };

const char* AssetKindName(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view name);

struct CatalogEntry {
    std::string key;
    AssetKind kind = AssetKind::Text;
    std::string path;  // relative to the content folder
    std::string guid;  // stable identity of the asset; the key when the catalogue gives none
    std::vector<std::string> labels;
    std::string sha256;            // lower-case hex; empty when the catalogue gives none
    std::optional<uint64_t> size;  // bytes; the bound of a download of it, when given
};

// The content folder's catalog.json: every asset is loaded through its key. Entries keep
// the catalogue's order.
class Catalog {
  public:
    // Parses catalog.json text. Throws std::runtime_error naming the entry and the field on
    // malformed input, an unknown kind, a path that would leave the content folder, or a
    // "firstScene" that is not a string.
    static Catalog Parse(std::string_view json, std::string_view sourceName = "catalog.json");
    // Reads and parses "catalog.json" of the folder.
    static Catalog Load(const ContentFolder& folder);

    const CatalogEntry* Find(std::string_view key) const;
    const CatalogEntry* FindByGuid(std::string_view guid) const;
    // Entries carrying the label, in catalogue order.
    std::vector<const CatalogEntry*> WithLabel(std::string_view label) const;
    const std::vector<CatalogEntry>& entries() const { return entries_; }
    // The key of the scene the game starts on ("firstScene"); empty when the catalogue names none.
    const std::string& firstScene() const { return firstScene_; }

  private:
    std::string firstScene_;
    std::vector<CatalogEntry> entries_;
    std::unordered_map<std::string, size_t> byKey_;
    std::unordered_map<std::string, size_t> byGuid_;
};

}  // namespace Platform
