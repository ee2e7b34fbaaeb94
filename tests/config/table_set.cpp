/*
 * Rows and table files are kept as JSON text and merely joined here; parsing waits until a
 * document or registry is asked for. A test takes a ready row, edits it, renders it with Json or
 * Array and puts the text into a TableSet. From there Build feeds the texts straight to Tables,
 * while Assets wraps them as text assets for the config loader. LoadTablesFromFolder goes the
 * loader's way with files from disk and takes its result from the static Config::tables.
 */
#include "table_set.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/runtime/errors.h"

namespace cfg::testing {

// Values go in as raw JSON, so a string brings its own quotes, as in "\"gold\"". The first match
// is changed in place and keeps its position; a duplicate made by Add keeps its old value.
Row& Row::Set(std::string_view key, std::string valueJson) {
    for (auto& [name, value] : members_) {
        if (name == key) {
            value = std::move(valueJson);
            return *this;
        }
    }
    members_.emplace_back(std::string(key), std::move(valueJson));
    return *this;
}

Row& Row::Add(std::string key, std::string valueJson) {
    members_.emplace_back(std::move(key), std::move(valueJson));
    return *this;
}

Row& Row::Remove(std::string_view key) {
    // Drops duplicates of the key too; an absent key leaves the row as it was.
    std::erase_if(members_, [&](const auto& member) { return member.first == key; });
    return *this;
}

std::string Row::Json() const {
    std::string out = "{";
    for (size_t i = 0; i < members_.size(); ++i) {
        // Members id/1 and num/3 give {"id":1,"num":3}. Keys are written without escaping, so they
        // must not hold quotes or backslashes.
        out += (i > 0 ? ",\"" : "\"") + members_[i].first + "\":" + members_[i].second;
    }
    return out + "}";
}

std::string Array(const std::vector<Row>& rows) {
    std::string out = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        out += (i > 0 ? "," : "") + rows[i].Json();
    }
    return out + "]";
}

Row EjectorRow(int id) {
    return {{"id", std::to_string(id)},
            {"belongskillid", "10"},
            {"element", "1"},
            {"skillshape", "3"},
            {"IsDurative", "false"},
            {"modelid", "\"e1\""},
            {"roleatkrecruit", "1.5"},
            {"startspeed", "8"},
            {"num", "3"},
            {"cooldown", "1000"},
            {"pointto", "1"},
            {"atk", "12"},
            {"followobj", "0"},
            {"cross", "1"},
            {"bounce", "0"},
            {"area", "1"},
            {"beatback", "0.5"},
            {"accspeed", "0"},
            {"duration", "2.5"},
            {"critchance", "0.1"},
            {"critmul", "2"},
            {"atkblood", "0"}};
}

Row SkillEffectRow(int id) {
    return {{"id", std::to_string(id)},
            {"name", "\"orb\""},
            {"model", "\"icon\""},
            {"belong", "1"},
            {"inshop", "true"},
            {"element", "1"},
            {"shape", "3"},
            {"star", "[]"},
            {"upgrade", "[]"},
            {"bulletlist", "[1,2]"},
            {"ejectorlist", "[5]"},
            {"ejectorlist2", "[]"}};
}

Row ItemRow(int id) {
    return {{"id", std::to_string(id)},
            {"cls", "0"},
            {"name", "\"gold\""},
            {"modelid", "\"m\""},
            {"iconid", "\"i\""},
            {"headtext", "\"h\""},
            {"desc", "\"d\""},
            {"efctime", "0"},
            {"noun", "[]"},
            {"roleholy", "0"},
            {"unlockcost", "[]"},
            {"shopbuy", "false"},
            {"attract", "true"},
            {"quality", "0"},
            {"price", "[]"},
            {"effect", "[]"},
            {"shoptype", "0"},
            {"holyskill", "0"},
            {"holyelement", "0"},
            {"skillstarcond", "[]"},
            {"showcond", "[]"},
            {"shopcondext", "0"}};
}

Row BuffRow(int id) {
    return {{"id", std::to_string(id)},
            {"attachobj", "1"},
            {"element", "1"},
            {"model", "\"Burn\""},
            {"duration", "3000"},
            {"interval", "500"},
            {"layer", "1"},
            {"onceactionlist", "[]"},
            {"bufflist", "[]"},
            {"elementType", "null"},
            {"mutexbufflist", "[]"}};
}

std::shared_ptr<const JsonDocument> Parse(std::string_view text) {
    return JsonDocument::Parse("test", text);
}

TableSet::TableSet() {
    for (std::string_view name : Tables::kFileNames) {
        // Every name needs an entry, because Build throws for a file it cannot find.
        texts_.emplace(std::string(name), "[]");
    }
}

TableSet& TableSet::Set(std::string_view fileName, std::string json) {
    // A name outside kFileNames is stored too, but Assets passes over it; Asset is the way to get
    // such an entry into a list.
    texts_[std::string(fileName)] = std::move(json);
    return *this;
}

TableSet& TableSet::Remove(std::string_view fileName) {
    texts_.erase(std::string(fileName));
    return *this;
}

std::shared_ptr<const Tables> TableSet::Build() const {
    return std::make_shared<const Tables>([this](std::string_view fileName) {
        auto found = texts_.find(fileName);
        if (found == texts_.end()) {
            throw MissingKeyException(std::string(fileName) + ": not in the test set");
        }
        return JsonDocument::Parse(fileName, found->second);
    });
}

std::vector<Platform::Ref<Platform::TextAsset>> TableSet::Assets() {
    std::vector<Platform::Ref<Platform::TextAsset>> refs;
    // Walking kFileNames gives its order instead of the map's sorted one. A removed file is left
    // out without an error, unlike in Build.
    for (std::string_view name : Tables::kFileNames) {
        auto found = texts_.find(name);
        if (found != texts_.end()) {
            refs.push_back(Asset(found->first, found->second));
        }
    }
    return refs;
}

Platform::Ref<Platform::TextAsset> TableSet::Asset(std::string name, std::string text) {
    // A deque that grows at its end leaves its elements where they are, so pointers handed out
    // earlier stay valid while the set lives. A vector could move them.
    assets_.emplace_back(std::move(name), std::move(text));
    return &assets_.back();
}

std::shared_ptr<const cfg::Tables> LoadTablesFromFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    // With the error code passed in, a folder that cannot be opened gives an empty range, so the
    // failure is checked after the loop.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() && path.extension() == ".json" &&
            path.stem().string().starts_with("cfg_")) {
            files.push_back(path);
        }
    }
    if (error) {
        throw ConfigException(folder + ": cannot list the folder: " + error.message());
    }
    // Directory order is unspecified; sorting makes the load order repeatable.
    std::sort(files.begin(), files.end());
    // Declared before config, which holds raw pointers to these assets, so that they are destroyed
    // after it.
    std::vector<std::unique_ptr<Platform::TextAsset>> assets;
    GamePlay::Setting::Config config;
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A failed open shows up here. An empty file marks only the output stream as failed, so it
        // passes and becomes an asset with empty text.
        if (!in) {
            throw ConfigException(path.string() + ": cannot read the file");
        }
        assets.push_back(std::make_unique<Platform::TextAsset>(path.stem().string(), text.str()));
        config.jsonAssets.emplace_back(assets.back().get());
    }
    config.Init();
    return GamePlay::Setting::Config::tables;
}

}  // namespace cfg::testing
