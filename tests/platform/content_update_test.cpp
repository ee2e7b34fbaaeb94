/*
 * Drives content updates from start to end: the loader reads a catalogue, fetches the files under
 * a label from a remote base, checks them against their SHA-256 digests and replaces the local
 * copies. Each test prepares the content folder and catalogue, calls Initialize, sets a file or
 * loopback HTTP base, starts a download and ticks the world until the handle leaves Loading. The
 * failure tests then read the folder back to see that old files kept their text, and several also
 * list it to see that no temporary file stayed behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/assets/asset_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/crypto/digest.h"
#include "platform/net/http_client.h"
#include "support/loopback_http_server.h"
#include "support/temp_content.h"

namespace Platform {
namespace {

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using TestSupport::LoopbackHttpServer;
using TestSupport::TempContent;

// The content folder holds old versions of two labelled texts and an unlabelled one; the
// catalogue names the new versions' digests, which the remote side serves.
class ContentUpdateTest : public ::testing::Test {
  protected:
    // Old and new texts differ for each file, so reading a file back tells whether the update
    // replaced it.
    void SetUp() override {
        content.Write("texts/a.txt", "old a");
        content.Write("texts/b.txt", "old b");
        content.Write("texts/c.txt", "old c");
        remote = content.root() / "remote";
        TempContent::WriteAt(remote / "texts/a.txt", "new a");
        TempContent::WriteAt(remote / "texts/b.txt", "new b");
        TempContent::WriteAt(remote / "texts/c.txt", "new c");
        WriteCatalog(Sha256Hex("new b"));
    }
    // The digest of b is a parameter so that a test can make that one file fail verification. A
    // test that changes the catalogue must do so before Initialize for the loader to see it.
    void WriteCatalog(const std::string& digestOfB) {
        content.WriteCatalog({
            {"a", "text", "texts/a.txt", {"default"}, Sha256Hex("new a")},
            {"b", "text", "texts/b.txt", {"default", "extra"}, digestOfB},
            {"c", "text", "texts/c.txt", {"extra"}, Sha256Hex("new c")},
        });
    }
    // Expects initialization to finish within a single tick. A failing ASSERT here returns only
    // from this helper, so the calling test would still run on.
    void Initialize() {
        OperationHandle init = loader.Initialize(ContentFolder(content.content()));
        Tick();
        ASSERT_EQ(init.status(), AssetStatus::Succeeded) << init.error();
    }
    void Tick() {
        // Waiting on the client gives real sockets time to move between ticks; without it the loop
        // in Settle could use up its rounds before a reply arrives. The null check covers a world
        // that has no HttpClient.
        if (HttpClient* http = world.FindSystem<HttpClient>()) {
            http->WaitForActivity(2);
        }
        world.Tick(0.016f);
    }
    // Ticks until the handle ended, within a generous bound; records the progress seen.
    std::vector<float> Settle(const OperationHandle& handle) {
        std::vector<float> seen;
        // If the bound runs out, the handle is still Loading, so callers check the status or the
        // error afterwards. Progress is noted before each tick, which means the value reached by
        // the last tick is not in the list.
        for (int i = 0; i < 2000 && handle.status() == AssetStatus::Loading; ++i) {
            seen.push_back(handle.percentComplete());
            Tick();
        }
        return seen;
    }

    World world;
    // Must be declared after world, because members are initialised in order of declaration and
    // this reference comes from it.
    AssetLoader& loader = world.GetSystem<AssetLoader>();
    TempContent content;
    std::filesystem::path remote;
};

TEST_F(ContentUpdateTest, AFileBaseReplacesTheLabelledFilesReportingProgress) {
    Initialize();
    ASSERT_TRUE(loader.SetRemoteBase("file://" + remote.string()));
    // The label covers a and b but not c. Passing false keeps the handle alive after the end, so
    // its status and progress can still be read.
    OperationHandle update = loader.DownloadDependenciesAsync("default", false);
    Task<void> done = update.task();
    EXPECT_EQ(update.percentComplete(), 0.0f);
    std::vector<float> progress = Settle(update);
    ASSERT_EQ(update.status(), AssetStatus::Succeeded) << update.error();
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_EQ(update.percentComplete(), 1.0f);
    // With two files, one finished and one pending reads as 1 / 2 = 0.5, so progress has to move
    // file by file and not jump from 0 to 1.
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.5f), progress.end());
    EXPECT_EQ(content.Read("texts/a.txt"), "new a");
    EXPECT_EQ(content.Read("texts/b.txt"), "new b");
    EXPECT_EQ(content.Read("texts/c.txt"), "old c");
    // An exact listing also shows that no temporary download was left in the folder.
    EXPECT_THAT(content.FilesIn("texts"), UnorderedElementsAre("a.txt", "b.txt", "c.txt"));

    // Loading after the update has to yield the replaced text, not the old one.
    AssetHandle<TextAsset> text = loader.LoadAsset<TextAsset>("a");
    Settle(text);
    ASSERT_NE(text.result(), nullptr);
    EXPECT_EQ(text.result()->text(), "new a");
}

TEST_F(ContentUpdateTest, ADigestMismatchFailsNamingTheKeyAndKeepsTheOldFile) {
    // The remote b still holds \"new b\", so its digest cannot match this one, while a stays
    // valid.
    WriteCatalog(Sha256Hex("something else"));
    Initialize();
    ASSERT_TRUE(loader.SetRemoteBase("file://" + remote.string()));
    OperationHandle update = loader.DownloadDependenciesAsync("default", false);
    Task<void> done = update.task();
    Settle(update);
    ASSERT_EQ(update.status(), AssetStatus::Failed);
    EXPECT_THAT(update.error(), HasSubstr("'b': SHA-256 mismatch"));
    EXPECT_THAT(update.error(), HasSubstr("content update 'default'"));
    // The task reports the same failure by throwing when its result is asked for.
    EXPECT_THROW(done.result(), AssetLoadError);
    EXPECT_EQ(content.Read("texts/b.txt"), "old b");
    EXPECT_THAT(content.FilesIn("texts"), UnorderedElementsAre("a.txt", "b.txt", "c.txt"));
}

TEST_F(ContentUpdateTest, FilesThatAlreadyMatchAreNotFetchedAgain) {
    content.Write("texts/a.txt", "new a");
    content.Write("texts/b.txt", "new b");
    Initialize();
    // No route is set, and the server records its requests, so any attempt to fetch would show up
    // below.
    LoopbackHttpServer server;
    ASSERT_TRUE(loader.SetRemoteBase(server.Url("/cdn")));
    OperationHandle update = loader.DownloadDependenciesAsync("default", true);
    Settle(update);
    // Auto-release has ended the handle by now, so the outcome is read from the request list
    // instead of a status.
    EXPECT_FALSE(update.isValid());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ContentUpdateTest, AnHttpBaseDownloadsVerifiesAndAutoReleases) {
    Initialize();
    LoopbackHttpServer server;
    server.Route("/cdn/texts/b.txt", {200, "new b", "text/plain"});
    server.Route("/cdn/texts/c.txt", {200, "new c", "text/plain"});
    // This base ends in a slash and other tests leave it out; both must lead to /cdn/texts/b.txt.
    ASSERT_TRUE(loader.SetRemoteBase(server.Url("/cdn/")));
    OperationHandle update = loader.DownloadDependenciesAsync("extra", true);
    // Taken while the handle is valid, because the task still tells the outcome after auto-release
    // has made the handle invalid.
    Task<void> done = update.task();
    EXPECT_TRUE(update.isValid());
    Settle(update);
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_FALSE(done.IsFaulted());
    EXPECT_FALSE(update.isValid());
    EXPECT_EQ(content.Read("texts/b.txt"), "new b");
    EXPECT_EQ(content.Read("texts/c.txt"), "new c");
    EXPECT_EQ(content.Read("texts/a.txt"), "old a");
    // One request for each of the two files: nothing is fetched twice, and a is not asked for.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ContentUpdateTest, AnHttpErrorFailsNamingTheKeyAndKeepsTheOldFile) {
    Initialize();
    LoopbackHttpServer server;
    // Only a has a route, so the request for b is answered with 404.
    server.Route("/cdn/texts/a.txt", {200, "new a", "text/plain"});
    ASSERT_TRUE(loader.SetRemoteBase(server.Url("/cdn")));
    OperationHandle update = loader.DownloadDependenciesAsync("default", false);
    Settle(update);
    ASSERT_EQ(update.status(), AssetStatus::Failed);
    EXPECT_THAT(update.error(), HasSubstr("'b' from " + server.Url("/cdn/texts/b.txt")));
    EXPECT_THAT(update.error(), HasSubstr("HTTP 404"));
    EXPECT_EQ(content.Read("texts/b.txt"), "old b");
}

TEST_F(ContentUpdateTest, UnverifiableEntriesAndBadBasesAreRefused) {
    // The entry leaves out the digest, which is what the last part of this test relies on.
    content.WriteCatalog({{"a", "text", "texts/a.txt", {"default"}}});
    Initialize();
    LogCapture log;
    EXPECT_FALSE(loader.SetRemoteBase("ftp://example.invalid/content"));
    EXPECT_FALSE(loader.SetRemoteBase("file://relative/folder"));
    EXPECT_TRUE(log.Contains("only file://, http:// and https:// addresses are allowed"));
    EXPECT_TRUE(log.Contains("needs an absolute path"));
    for (const char* noHost : {"http://", "https:///", "http:///content"}) {
        // A fresh capture for each address keeps a message logged for an earlier one from
        // satisfying the check.
        LogCapture reasons;
        EXPECT_FALSE(loader.SetRemoteBase(noHost)) << noHost;
        EXPECT_TRUE(reasons.Contains("the address has no host")) << noHost;
        EXPECT_FALSE(reasons.Contains("only file://")) << noHost;
    }
    // With the file scheme the missing part is the path, so the reason differs from the http cases
    // above.
    LogCapture fileRoot;
    EXPECT_FALSE(loader.SetRemoteBase("file://"));
    EXPECT_TRUE(fileRoot.Contains("needs an absolute path"));
    // A refused address is not stored, so the next download finds no base at all.
    EXPECT_EQ(loader.remoteBase(), "");
    OperationHandle noBase = loader.DownloadDependenciesAsync("default");
    Settle(noBase);
    EXPECT_THAT(noBase.error(), HasSubstr("no remote base is set"));

    // With a valid base in place the update gets as far as the entry itself and fails on its
    // missing digest.
    ASSERT_TRUE(loader.SetRemoteBase("file://" + remote.string()));
    OperationHandle unverified = loader.DownloadDependenciesAsync("default");
    Settle(unverified);
    EXPECT_THAT(unverified.error(), HasSubstr("'a' has no SHA-256 in the catalogue"));
    EXPECT_EQ(content.Read("texts/a.txt"), "old a");
}

TEST_F(ContentUpdateTest, AFileBaseIsReadOnlyBelowItsFolder) {
    // The link's target holds exactly the expected text, so its digest would match and only the
    // path check can refuse it.
    TempContent::WriteAt(content.root() / "private.txt", "new a");
    // The regular file has to go first, since create_symlink fails when the name is taken.
    std::filesystem::remove(remote / "texts/a.txt");
    std::filesystem::create_symlink(content.root() / "private.txt", remote / "texts/a.txt");
    Initialize();
    ASSERT_TRUE(loader.SetRemoteBase("file://" + remote.string()));
    OperationHandle update = loader.DownloadDependenciesAsync("default");
    Settle(update);
    ASSERT_EQ(update.status(), AssetStatus::Failed);
    EXPECT_THAT(update.error(), HasSubstr("'a': the path 'texts/a.txt' leaves the remote folder"));
    EXPECT_EQ(content.Read("texts/a.txt"), "old a");
}

TEST_F(ContentUpdateTest, NothingIsWrittenThroughALinkLeavingTheContentFolder) {
    TempContent::WriteAt(content.root() / "victim.txt", "untouched");
    // Here the link sits on the local side: the file to be replaced points outside the content
    // folder.
    std::filesystem::remove(content.content() / "texts/a.txt");
    std::filesystem::create_symlink(content.root() / "victim.txt",
                                    content.content() / "texts/a.txt");
    Initialize();
    ASSERT_TRUE(loader.SetRemoteBase("file://" + remote.string()));
    OperationHandle update = loader.DownloadDependenciesAsync("default");
    Settle(update);
    ASSERT_EQ(update.status(), AssetStatus::Failed);
    EXPECT_THAT(update.error(), HasSubstr("'a': 'texts/a.txt' leaves the content folder"));
    // Read by its own path, not through the link, to show that the target itself was not changed.
    std::ifstream victim(content.root() / "victim.txt");
    std::string text((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "untouched");
}

TEST_F(ContentUpdateTest, AServerThatNeverAnswersOrStallsFailsTheUpdateNamingTheFile) {
    Initialize();
    ContentUpdateLimits limits;
    // A short limit lets the stall be reported before Settle runs out of ticks.
    limits.lowSpeedSeconds = 1;
    loader.SetContentUpdateLimits(limits);
    // One manner sends no answer at all, the other stops after the headers; both must end in the
    // same error.
    for (auto manner :
         {LoopbackHttpServer::Manner::Silent, LoopbackHttpServer::Manner::StallAfterHeaders}) {
        LoopbackHttpServer server;
        server.Route("/cdn/texts/b.txt", {200, "new b", "text/plain", manner});
        server.Route("/cdn/texts/c.txt", {200, "new c", "text/plain"});
        ASSERT_TRUE(loader.SetRemoteBase(server.Url("/cdn")));
        OperationHandle update = loader.DownloadDependenciesAsync("extra");
        Settle(update);
        ASSERT_EQ(update.status(), AssetStatus::Failed);
        EXPECT_THAT(update.error(), HasSubstr("'b' from " + server.Url("/cdn/texts/b.txt")));
        EXPECT_THAT(update.error(), HasSubstr("too slow"));
        EXPECT_EQ(content.Read("texts/b.txt"), "old b");
        // The server does answer for c, yet c stays old because b failed: an update replaces all
        // of its files or none.
        EXPECT_EQ(content.Read("texts/c.txt"), "old c");
        EXPECT_THAT(content.FilesIn("texts"), UnorderedElementsAre("a.txt", "b.txt", "c.txt"));
    }
}

TEST_F(ContentUpdateTest, ABodyLargerThanItsBoundIsRefused) {
    struct Case {
        // A size in the catalogue sets the bound, so 4 applies although 1000 is allowed; without
        // one, maxFileBytes applies.
        std::optional<uint64_t> catalogueSize;
        uint64_t maxFileBytes;
        const char* error;
    };
    for (const Case& c : {Case{4, 1000, "larger than the 4 bytes allowed"},
                          Case{std::nullopt, 1000, "larger than the 1000 bytes allowed"}}) {
        // The digest matches the 4000-byte body that the server sends, so size is the only ground
        // for refusal. The size field is written only when the case has one.
        std::string json =
            R"({"entries": {"b": {"kind": "text", "path": "texts/b.txt", )"
            R"("labels": ["extra"], "sha256": ")" +
            Sha256Hex(std::string(4000, 'x')) + "\"" +
            (c.catalogueSize ? ", \"size\": " + std::to_string(*c.catalogueSize) : std::string()) +
            "}}}";
        content.Write("catalog.json", json);
        // Runs once per case, so the second pass has to read the catalogue just written; otherwise
        // the error would still name 4 bytes.
        Initialize();
        ContentUpdateLimits limits;
        limits.maxFileBytes = c.maxFileBytes;
        loader.SetContentUpdateLimits(limits);
        LoopbackHttpServer server;
        server.Route("/cdn/texts/b.txt", {200, std::string(4000, 'x'), "text/plain"});
        ASSERT_TRUE(loader.SetRemoteBase(server.Url("/cdn")));
        OperationHandle update = loader.DownloadDependenciesAsync("extra");
        Settle(update);
        ASSERT_EQ(update.status(), AssetStatus::Failed);
        EXPECT_THAT(update.error(), HasSubstr("'b' from " + server.Url("/cdn/texts/b.txt")));
        EXPECT_THAT(update.error(), HasSubstr(c.error));
        EXPECT_EQ(content.Read("texts/b.txt"), "old b");
        EXPECT_THAT(content.FilesIn("texts"), UnorderedElementsAre("a.txt", "b.txt", "c.txt"));
    }
}

TEST_F(ContentUpdateTest, AFailureMidwayLeavesEveryFileAsItWasAndOnlyItsOwnTemporariesGo) {
    // The name looks like a temporary download of a, but this update did not create it. Cleaning
    // up by name pattern would delete it.
    content.Write("texts/.a.txt.1.1.download", "someone else's");
    Initialize();
    LoopbackHttpServer server;
    server.Route("/cdn/texts/a.txt", {200, "new a", "text/plain"});
    server.Route("/cdn/texts/b.txt", {200, "not b", "text/plain"});
    ASSERT_TRUE(loader.SetRemoteBase(server.Url("/cdn")));
    OperationHandle update = loader.DownloadDependenciesAsync("default");
    Settle(update);
    ASSERT_EQ(update.status(), AssetStatus::Failed);
    EXPECT_THAT(update.error(), HasSubstr("'b': SHA-256 mismatch"));
    EXPECT_EQ(content.Read("texts/a.txt"), "old a");  // fetched and verified, but not moved in
    EXPECT_EQ(content.Read("texts/b.txt"), "old b");
    EXPECT_THAT(content.FilesIn("texts"),
                UnorderedElementsAre("a.txt", "b.txt", "c.txt", ".a.txt.1.1.download"));

    // The new route replaces the earlier answer for b, and the retry uses the same loader, server
    // and base, so a failed update must not block the next one.
    server.Route("/cdn/texts/b.txt", {200, "new b", "text/plain"});
    OperationHandle again = loader.DownloadDependenciesAsync("default");
    Settle(again);
    ASSERT_EQ(again.status(), AssetStatus::Succeeded) << again.error();
    EXPECT_EQ(content.Read("texts/a.txt"), "new a");
    EXPECT_EQ(content.Read("texts/b.txt"), "new b");
    EXPECT_THAT(content.FilesIn("texts"),
                UnorderedElementsAre("a.txt", "b.txt", "c.txt", ".a.txt.1.1.download"));
}

TEST_F(ContentUpdateTest, AReleasedUpdateRemovesItsTemporaryFiles) {
    Initialize();
    LoopbackHttpServer server;
    server.Route("/cdn/texts/a.txt", {200, "new a", "text/plain"});
    // The stall on b keeps the update unfinished, so it is still running when the handle is
    // released.
    server.Route("/cdn/texts/b.txt",
                 {200, "new b", "text/plain", LoopbackHttpServer::Manner::StallAfterHeaders});
    ASSERT_TRUE(loader.SetRemoteBase(server.Url("/cdn")));
    OperationHandle update = loader.DownloadDependenciesAsync("default");
    // A fixed number of ticks instead of Settle, which would wait for an end that is not wanted
    // here.
    for (int i = 0; i < 50; ++i) {
        Tick();
    }
    // The fixture's own files make three, so a larger count means that a temporary file exists.
    EXPECT_GT(content.FilesIn("texts").size(), 3u);  // a download is staged
    update.Release();
    // The check comes one tick after the release, by which time the temporary files must be gone.
    Tick();
    EXPECT_THAT(content.FilesIn("texts"), UnorderedElementsAre("a.txt", "b.txt", "c.txt"));
    EXPECT_EQ(content.Read("texts/a.txt"), "old a");
}

}  // namespace
}  // namespace Platform
