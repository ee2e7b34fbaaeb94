/*
 * Checks the layers below the loader on their own: the digest functions, the reading of files from
 * a content folder, and the parsing of a catalogue from JSON. The folder tests lay out real files,
 * pipes and links on disk and look at what a read returns or why it is refused. The catalogue
 * tests need no files and parse JSON text directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/catalog.h"
#include "platform/assets/content_folder.h"
#include "platform/crypto/digest.h"
#include "support/temp_content.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

// A folder under the system's temporary directory, named after the test run's seed and the current
// test. It can be made only while a test is running, since the name comes from the current test's
// info.
class TempFolder {
  public:
    TempFolder() {
        path_ =
            fs::temp_directory_path() /
            ("quorvel-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before the destructor may have left behind under the same
        // name.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const {
        // Opening a file for writing doesn't create folders, so the parents are made first.
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << text;
    }

  private:
    fs::path path_;
};

// The comparison is exact, so it also fixes the form of the output: lower-case hex without
// separators.
TEST(DigestTest, KnownVectors) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ContentFolderTest, RefusesPathsThatLeaveTheFolder) {
    TempFolder outside;
    outside.Write("secret.txt", "nope");
    TempFolder content;
    content.Write("tables/a.json", "[]");
    fs::create_symlink(outside.path() / "secret.txt", content.path() / "link.txt");
    ContentFolder folder(content.path());

    // The fallback "?" makes a refused read show up as a plain mismatch, without reading an empty
    // optional.
    EXPECT_EQ(folder.ReadFile("tables/a.json").value_or("?"), "[]");
    for (const char* bad : {"../secret.txt", "/etc/hostname", "tables/../../x", "", "link.txt"}) {
        EXPECT_FALSE(folder.ReadFile(bad)) << bad;
    }
    EXPECT_FALSE(folder.ReadFile("tables/missing.json"));
    // The folder itself must exist when the object is made; a missing file inside it is just an
    // empty result.
    EXPECT_THROW(ContentFolder(content.path() / "nothing-here"), std::runtime_error);
}

TEST(ContentFolderTest, ReadsOnlyRegularFilesAndSaysWhyOthersAreRefused) {
    TestSupport::TempContent outside;
    outside.Write("secret.txt", "nope");
    TempFolder content;
    content.Write("tables/a.json", "[]");
    ASSERT_EQ(mkfifo((content.path() / "pipe.json").c_str(), 0600), 0);
    // The two links point at each other, so neither leads to a file.
    fs::create_symlink(content.path() / "loop-b", content.path() / "loop-a");
    fs::create_symlink(content.path() / "loop-a", content.path() / "loop-b");
    // Here the link is a folder in the middle of the path, and the file behind it is an ordinary
    // one. Looking at the last part of the path alone would not show that it leaves the folder.
    fs::create_symlink(outside.content(), content.path() / "linked");
    ContentFolder folder(content.path());

    struct Case {
        std::string path;
        const char* error;
    };
    // The path with a NUL is built with its length, 14, because a plain C string would end after
    // "tables/a". The message has to show the NUL as the two characters \0, or it would be cut
    // short in the same way.
    for (const Case& c : std::vector<Case>{
             {"pipe.json", "'pipe.json' is a named pipe; only regular files are read"},
             {"tables", "'tables' is a folder, not a file"},
             {"loop-a", "'loop-a': a loop of symbolic links"},
             {"linked/secret.txt", "'linked/secret.txt' leaves the content folder"},
             {"tables/missing.json", "'tables/missing.json' not found"},
             {std::string("tables/a\0.json", 14), "'tables/a\\0.json': a path may not hold"},
         }) {
        ContentFolder::ReadResult read = folder.Read(c.path);
        EXPECT_FALSE(read) << c.path;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
    EXPECT_EQ(folder.Read("tables/a.json").bytes.value_or("?"), "[]");
}

TEST(CatalogTest, ParsesEntriesInOrderWithLabels) {
    Catalog catalog = Catalog::Parse(R"({"firstScene": "Start", "entries": {
        "Start": {"kind": "scene", "path": "scenes/start.json", "labels": ["default"]},
        "Hero": {"kind": "template", "path": "templates/hero.json", "guid": "g-hero",
                 "labels": ["default", "battle"], "sha256": "ab"},
        "Notes": {"kind": "text", "path": "text/notes.txt"}
    }})");
    ASSERT_EQ(catalog.entries().size(), 3u);
    EXPECT_EQ(catalog.entries()[1].key, "Hero");
    // An entry without a guid takes its key as its guid.
    EXPECT_EQ(catalog.Find("Start")->guid, "Start");
    EXPECT_EQ(catalog.FindByGuid("g-hero")->kind, AssetKind::Template);
    EXPECT_EQ(catalog.Find("Missing"), nullptr);
    // Entries with a label come back in the order of the catalogue, not sorted by key.
    auto defaults = catalog.WithLabel("default");
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults[0]->key, "Start");
    EXPECT_EQ(defaults[1]->key, "Hero");
    EXPECT_EQ(catalog.firstScene(), "Start");
    EXPECT_EQ(Catalog::Parse(R"({"entries": {}})").firstScene(), "");
}

TEST(CatalogTest, RejectsBadEntriesNamingThem) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"entries": {"A": {"kind": "scene", "path": "../x.json"}}})", "leaves the content"},
        {R"({"entries": {"A": {"kind": "blob", "path": "x"}}})", "unknown kind 'blob'"},
        {R"({"entries": {"A": {"path": "x"}}})", "\"kind\" is missing"},
        {R"({"entries": {"A": {"kind": "text", "path": 5}}})", "\"path\" must be a string"},
        {R"({"entries": []})", "\"entries\" must be an object"},
        {R"({"entries": )", "not valid JSON"},
        {R"({"entries": {"A": {"kind": "text", "path": "a"}, "A": {"kind": "text", "path": "b"}}})",
         "duplicate key"},
        {R"({"firstScene": 3, "entries": {}})", "\"firstScene\" must be a string"},
        {R"({"entries": {"A\u0000B": {"kind": "text", "path": "a\u0000b"}}})",
         "entry 'A\\0B': path 'a\\0b' holds a NUL byte"},
    };
    for (const Case& test : cases) {
        // ADD_FAILURE records the accepted text and lets the loop go on, so one run reports all
        // the cases that went wrong.
        try {
            Catalog::Parse(test.json, "cat.json");
            ADD_FAILURE() << "accepted " << test.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(test.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Platform
