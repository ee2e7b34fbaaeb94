#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/event/global_event.h"
#include "common/resource/hot_update.h"
#include "common/resource/resident.h"
#include "common/setting/game_init_settings.h"
#include "platform/assets/asset_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/crypto/digest.h"
#include "support/temp_content.h"
#include "tests/common/startup_content.h"

namespace {

using Common::Event::GlobalEvent;
using Common::Resource::HotUpdate;
using Common::Resource::Resident;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using TestSupport::StartupDocumentReader;

// A world ticked at 0.1 s with a content folder holding the start scene and three resident
// templates, the first two labelled "default", served by a file:// remote folder.
class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The template's own name already ends in (Clone), so the name clean-up has more than one
        // occurrence to remove.
        std::string keeper = "Keeper(Clone)";
        content.Write("templates/keeper.tpl", keeper);
        content.Write("templates/radio.tpl", "Radio");
        // This text makes StartupDocumentReader throw, so loading Broken fails.
        content.Write("templates/broken.tpl", "fail");
        content.Write("scenes/Start.scene", "start");
        content.WriteCatalog({
            {"Start", "scene", "scenes/Start.scene"},
            {"Keeper",
             "template",
             "templates/keeper.tpl",
             {"default"},
             Platform::Sha256Hex(keeper),
             "guid-keeper"},
            {"Radio",
             "template",
             "templates/radio.tpl",
             {"default"},
             Platform::Sha256Hex("Radio"),
             "guid-radio"},
            {"Broken", "template", "templates/broken.tpl", {}, "", "guid-broken"},
        });
        TestSupport::TempContent::WriteAt(content.root() / "remote/templates/keeper.tpl", keeper);
        TestSupport::TempContent::WriteAt(content.root() / "remote/templates/radio.tpl", "Radio");
        (*builders)["start"] = [this](Platform::Scene& scene) {
            Platform::Entity* root = world.CreateEntityIn(scene, "Start");
            // The list residents is read when the scene is built, not when the builder is stored.
            root->AddComponent<Resident>([&](Resident& r) { r.assets = residents; });
            return std::vector<Platform::Entity*>{root};
        };
        loader.SetDocumentReader(std::make_unique<StartupDocumentReader>(builders));
        // One tick lets the initialisation finish; the tests rely on a loader that is ready.
        Platform::OperationHandle init =
            loader.Initialize(Platform::ContentFolder(content.content()));
        world.Tick(0.1f);
        ASSERT_TRUE(init.isDone());

        // The Function objects are kept in a member because TearDown passes the same ones to
        // RemoveListener.
        subscriptions = {[this] { events.push_back("ResidentTemplateLoaded"); },
                         [this](std::string key) { events.push_back("SceneLoadStart " + key); },
                         [this](std::string key) { events.push_back("SceneLoadComplete " + key); }};
        GlobalEvent::ResidentTemplateLoaded->AddListener(std::get<0>(subscriptions));
        GlobalEvent::SceneLoadStart->AddListener(std::get<1>(subscriptions));
        GlobalEvent::SceneLoadComplete->AddListener(std::get<2>(subscriptions));
    }
    // The events are static and outlive the fixture, and the listeners capture this, so one left
    // behind would write into a destroyed fixture.
    void TearDown() override {
        GlobalEvent::ResidentTemplateLoaded->RemoveListener(std::get<0>(subscriptions));
        GlobalEvent::SceneLoadStart->RemoveListener(std::get<1>(subscriptions));
        GlobalEvent::SceneLoadComplete->RemoveListener(std::get<2>(subscriptions));
    }

    // The boot object with its labels, bar and mask.
    HotUpdate* Boot(Common::Setting::GameInitSettings* initSettings) {
        Platform::Entity* boot = world.CreateEntity("Boot");
        progressLabel = boot->AddComponent<Platform::UI::Label>();
        noticeLabel = boot->AddComponent<Platform::UI::Label>();
        bar = boot->AddComponent<Platform::UI::Slider>();
        mask = boot->AddComponent<Platform::UI::Image>();
        // The callback captures the parameter by reference, so it relies on being run before Boot
        // returns.
        return boot->AddComponent<HotUpdate>([&](HotUpdate& h) {
            h.initSettings = initSettings;
            h.textProgress = progressLabel;
            h.textNotice = noticeLabel;
            h.progress = bar;
            h.Mask = mask;
        });
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Tick(0.1f);
        }
    }
    std::string Remote() const { return "file://" + (content.root() / "remote").string(); }

    // Members are built in this order and destroyed in reverse, so the log exists for as long as
    // the world does. The loader reference needs the world to be built before it.
    Platform::LogCapture log;
    Platform::World world;
    Platform::AssetLoader& loader = world.GetSystem<Platform::AssetLoader>();
    TestSupport::TempContent content;
    // Shared with the document reader, so builders added to the map later are visible to it.
    std::shared_ptr<std::map<std::string, StartupDocumentReader::Builder>> builders =
        std::make_shared<std::map<std::string, StartupDocumentReader::Builder>>();
    // The order matters: the first test expects the instances to be created from the last entry to
    // the first.
    std::vector<Platform::AssetReference> residents = {Platform::AssetReference("guid-keeper"),
                                                       Platform::AssetReference("guid-radio")};
    std::tuple<Platform::Function<void()>, Platform::Function<void(std::string)>,
               Platform::Function<void(std::string)>>
        subscriptions;
    std::vector<std::string> events;
    Platform::UI::Label* progressLabel = nullptr;
    Platform::UI::Label* noticeLabel = nullptr;
    Platform::UI::Slider* bar = nullptr;
    Platform::UI::Image* mask = nullptr;
};

TEST_F(StartupTest, FadesWaitsDownloadsLoadsTheStartSceneThenTheResidentObjects) {
    ASSERT_TRUE(loader.SetRemoteBase(Remote()));
    Common::Setting::GameInitSettings settings;
    settings.sceneStart = "Start";
    Boot(&settings);
    Tick(3);  // 0.3 s of real time: fading, waiting
    EXPECT_GT(mask->color.a, 0.0f);
    EXPECT_LT(mask->color.a, 1.0f);
    EXPECT_EQ(progressLabel->text, "");
    EXPECT_TRUE(events.empty());

    std::vector<std::string> progressTexts;
    float lastAlpha = 1;
    float lastBar = 0;
    // The raw pointers would dangle once the boot scene is unloaded; the Refs become empty instead
    // and can be tested.
    Platform::Ref<Platform::UI::Label> label(progressLabel);
    Platform::Ref<Platform::UI::Image> fading(mask);
    Platform::Ref<Platform::UI::Slider> slider(bar);
    // Stops at the third event, or after 30 ticks (3 seconds) at the latest, so a stalled start-up
    // fails instead of hanging.
    for (int i = 0; i < 30 && events.size() < 3; ++i) {
        Tick();
        if (!label || !fading || !slider) {
            continue;  // the single-mode load unloaded the boot scene
        }
        lastAlpha = fading->color.a;
        lastBar = slider->value();
        // Only changes are recorded, so the list holds the sequence of texts and not one entry per
        // frame.
        if (!label->text.empty() &&
            (progressTexts.empty() || progressTexts.back() != label->text)) {
            progressTexts.push_back(label->text);
        }
    }
    EXPECT_EQ(lastAlpha, 0.0f);
    ASSERT_FALSE(progressTexts.empty());
    // One of the two labelled templates is 50%. A share by bytes would differ, as their texts have
    // 13 and 5 characters.
    EXPECT_EQ(progressTexts.front(), "50%");
    EXPECT_EQ(progressTexts.back(), "100%");
    EXPECT_EQ(lastBar, 1.0f);
    EXPECT_THAT(events, ElementsAre("SceneLoadStart Start", "SceneLoadComplete Start",
                                    "ResidentTemplateLoaded"));
    // Single mode: the boot scene is gone; the start scene is active.
    EXPECT_EQ(world.Find("Boot"), nullptr);
    EXPECT_EQ(world.activeScene().name(), "Start");

    Platform::Entity* keeper = world.Find("Keeper");
    Platform::Entity* radio = world.Find("Radio");
    ASSERT_NE(keeper, nullptr) << "both occurrences of (Clone) are removed";
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(keeper->survivesSceneLoad());
    EXPECT_TRUE(radio->survivesSceneLoad());
    // A lower id means created earlier, so Radio, the last entry of residents, came first.
    EXPECT_LT(radio->instanceId(), keeper->instanceId())
        << "instantiated from the last to the first";
    EXPECT_TRUE(log.Contains("常驻预制体加载完毕"));
    EXPECT_EQ(content.Read("templates/keeper.tpl"), "Keeper(Clone)");
}

TEST_F(StartupTest, ADownloadFailureIsLoggedAndTheStartSceneStillLoads) {
    // The base is accepted although the folder does not exist; the failure comes only with the
    // download.
    ASSERT_TRUE(loader.SetRemoteBase(Remote() + "/missing"));
    Common::Setting::GameInitSettings settings;
    settings.sceneStart = "Start";
    Boot(&settings);
    std::string lastProgress;
    Platform::Ref<Platform::UI::Label> label(progressLabel);
    for (int i = 0; i < 30 && events.size() < 3; ++i) {
        // The text is read before the tick because the tick may unload the label. The value kept
        // at the end is thus the last one seen in the boot scene.
        if (label) {
            lastProgress = label->text;
        }
        Tick();
    }
    // The labels keep the download's last percent (nothing was done); "100%" never shows.
    EXPECT_EQ(lastProgress, "0%");
    // Neither labelled template can be fetched, yet one error is logged for the whole download.
    // The resident objects still load from the content folder.
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error).size(), 1u);
    EXPECT_THAT(events, ElementsAre("SceneLoadStart Start", "SceneLoadComplete Start",
                                    "ResidentTemplateLoaded"));
}

TEST_F(StartupTest, WithoutInitSettingsNothingLoadsAndTheDotsKeepCycling) {
    ASSERT_TRUE(loader.SetRemoteBase(Remote()));
    Boot(nullptr);
    std::vector<std::string> notices;
    for (int i = 0; i < 40; ++i) {
        Tick();
        if (notices.empty() || notices.back() != noticeLabel->text) {
            notices.push_back(noticeLabel->text);
        }
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(progressLabel->text, "");
    EXPECT_EQ(loader.referenceCount("Keeper"), 0);
    // The first entry is skipped and the next four are compared, hence at least five. The last of
    // the four shows the dots going back from three to one.
    ASSERT_GE(notices.size(), 5u);
    EXPECT_THAT(std::vector<std::string>(notices.begin() + 1, notices.begin() + 5),
                ElementsAre("更新检测中.", "更新检测中..", "更新检测中...", "更新检测中."));
}

// The name becomes the suffix of the test's name; progress and fired are the label text and the
// event state expected after ten ticks.
struct ResidentCase {
    const char* name;
    std::vector<std::string> guids;
    std::string progress;
    bool fired;
};

class ResidentProgressTest : public StartupTest,
                             public ::testing::WithParamInterface<ResidentCase> {};

TEST_P(ResidentProgressTest, ShowsTheShareInstantiatedAndFiresOnlyWhenAllExist) {
    residents.clear();
    for (const std::string& guid : GetParam().guids) {
        residents.emplace_back(guid);
    }
    Platform::Entity* holder = world.CreateEntity("Residents");
    progressLabel = holder->AddComponent<Platform::UI::Label>();
    holder->AddComponent<Resident>([&](Resident& r) {
        r.assets = residents;
        r.textProgress = progressLabel;
    });
    // Checked right after AddComponent, before a tick. With an empty list the event must already
    // have fired, so events is not empty; with assets to load it must not have fired yet.
    EXPECT_EQ(events.empty(), !GetParam().guids.empty() || !GetParam().fired);
    Tick(10);
    EXPECT_EQ(progressLabel->text, GetParam().progress);
    EXPECT_EQ(events == std::vector<std::string>{"ResidentTemplateLoaded"}, GetParam().fired);
    EXPECT_EQ(log.Contains("常驻预制体加载完毕"), GetParam().fired);
}

// Two of three is 66.666..., shown as 66.67%, while 100% has no decimals. The empty list leaves
// the label at 0% but still fires, and the broken template keeps the event from firing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResidentProgressTest,
    ::testing::Values(ResidentCase{"NoAssets", {}, "0%", true},
                      ResidentCase{"AllDone", {"guid-keeper", "guid-radio"}, "100%", true},
                      ResidentCase{"TwoOfThreeDone",
                                   {"guid-keeper", "guid-radio", "guid-broken"},
                                   "66.67%",
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
