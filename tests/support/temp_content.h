/*
 * Gives a test its own directory on disk and removes it afterwards. The constructor makes a unique
 * root with a content folder inside; the writing and reading helpers work on real files below it,
 * and the catalog writer builds its JSON text by hand and stores it through the same write path.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

// A scratch folder for asset tests: `content()` is a content folder whose files and
// catalog.json the test writes; the whole folder goes with the object.
class TempContent {
  public:
    TempContent() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and it
        // creates the folder under a name not yet in use.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-assets-XXXXXX");
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(content());
    }
    ~TempContent() {
        // The error_code overload reports a failed removal there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy would name the same folder, and the first of the two destroyed would delete it under
    // the other.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path content() const { return root_ / "content"; }

    // Writes `bytes` to `relative` below the content folder (folders made as needed).
    void Write(const std::string& relative, const std::string& bytes) const {
        WriteAt(content() / relative, bytes);
    }
    // Takes a full path, so it can also write outside the content folder. An existing file is
    // overwritten, and the temporary stream closes at the end of the statement, so the bytes can
    // be read back at once.
    static void WriteAt(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that can't be opened gives an empty string, the same as an empty file.
    std::string Read(const std::string& relative) const {
        std::ifstream in(content() / relative, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Names of the files directly in `relative` below the content folder.
    std::vector<std::string> FilesIn(const std::string& relative) const {
        // The order is whatever the directory iterator yields, so sort before comparing with a
        // list. A folder that doesn't exist throws.
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(content() / relative)) {
            names.push_back(item.path().filename().string());
        }
        return names;
    }

    // An empty sha256 or guid is left out of the catalog, while labels are written even when
    // empty.
    struct Entry {
        std::string key;
        std::string kind;
        std::string path;
        std::vector<std::string> labels = {};
        std::string sha256 = "";
        std::string guid = "";
    };
    // Writes catalog.json with `entries`, in order.
    void WriteCatalog(const std::vector<Entry>& entries) const {
        std::string json = "{\"entries\": {";
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            json += (i ? ", " : "") + Quote(e.key) + ": {\"kind\": " + Quote(e.kind) +
                    ", \"path\": " + Quote(e.path);
            if (!e.guid.empty()) {
                json += ", \"guid\": " + Quote(e.guid);
            }
            if (!e.sha256.empty()) {
                json += ", \"sha256\": " + Quote(e.sha256);
            }
            json += ", \"labels\": [";
            for (size_t l = 0; l < e.labels.size(); ++l) {
                json += (l ? ", " : "") + Quote(e.labels[l]);
            }
            json += "]}";
        }
        // Closes the entries object and the root. One entry with key a, kind text and path a.txt
        // gives {"entries": {"a": {"kind": "text", "path": "a.txt", "labels": []}}}.
        Write("catalog.json", json + "}}");
    }

  private:
    // Adds quotes without escaping, so the text must hold no quotes, backslashes or control
    // characters.
    static std::string Quote(const std::string& text) { return "\"" + text + "\""; }

    std::filesystem::path root_;
};

}  // namespace TestSupport
