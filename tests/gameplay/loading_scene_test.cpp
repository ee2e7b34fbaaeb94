/*
 * Drives a loading screen through real scene loads, frame by frame, and checks what it shows, what
 * it holds and how its tasks end. The fixture writes a small content folder, starts the asset
 * loader on it and builds the screen's entities by hand, so a test can read the mask count,
 * slider, cover and clips directly. A test starts a load, ticks the world until the returned task
 * completes or a frame limit runs out, then checks that the mask's holds are released. The later
 * tests overlap loads, let one fail, pause the game time or destroy the world while loads are
 * pending.
 */
#include "gameplay/stage/loading_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/animation/clip_player_by_name.h"
#include "common/event/global_event.h"
#include "common/func/ref_active.h"
#include "common/resource/mgr.h"
#include "platform/anim/animation_clip.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/content_folder.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "support/task_probes.h"
#include "support/temp_content.h"
#include "tests/common/startup_content.h"

namespace GamePlay::Func {
namespace {

using Common::Event::GlobalEvent;

// Frame counts in the tests follow from this step: 0.3 s is 6 frames and 1 s is 20, so changing it
// shifts those expectations.
constexpr float kFrame = 0.05f;

// A resident loading screen over a content folder with the scenes "Next" (one root object,
// "NextRoot") and "Bad" (a document that fails to load).
class LoadingSceneTest : public ::testing::Test {
  protected:
    // The files and the catalog must exist before the loader initializes from the folder, and the
    // reader is set before that too. The screen is built last, after one tick with the loader
    // running.
    void SetUp() override {
        Platform::Random::Instance().Seed(3);
        content.Write("scenes/Next.scene", "next");
        content.Write("scenes/Bad.scene", "fail");
        content.WriteCatalog(
            {{"Next", "scene", "scenes/Next.scene"}, {"Bad", "scene", "scenes/Bad.scene"}});
        (*builders)["next"] = [this](Platform::Scene& scene) {
            // Filed under "next", the same text that is written into Next.scene; "fail" gets no
            // builder here.
            return std::vector<Platform::Entity*>{world.CreateEntityIn(scene, "NextRoot")};
        };
        loader.SetDocumentReader(std::make_unique<TestSupport::StartupDocumentReader>(builders));
        loader.Initialize(Platform::ContentFolder(content.content()));
        Tick();
        BuildScreen();
    }

    // Builds "Loading" with two children, "Mask" and "Content"; the clips, slider, cover and tips
    // sit under "Content", so deactivating that one entity hides them together while the mask
    // keeps its own state.
    void BuildScreen() {
        Platform::Entity* root = world.CreateEntity("Loading");
        // Without this the single-mode load in the tests would destroy the screen along with the
        // old scene.
        world.DontDestroyOnLoad(root);
        Platform::Entity* maskObject = world.CreateEntity("Mask");
        maskObject->transform().SetParent(&root->transform());
        mask = maskObject->AddComponent<Common::Func::RefActive>();
        shown = world.CreateEntity("Content");
        shown->transform().SetParent(&root->transform());
        Platform::Entity* sub = world.CreateEntity("Sub");
        sub->transform().SetParent(&shown->transform());
        sub->AddComponent<Platform::AnimationPlayer>();
        clips = sub->AddComponent<Common::Animation::ClipPlayerByName>(
            [](Common::Animation::ClipPlayerByName& named) {
                // At 0.05 s a frame, "show" lasts 4 frames and "hide" 6.
                named.anis = {{"show", std::make_shared<Platform::AnimationClip>("show", 0.2f)},
                              {"hide", std::make_shared<Platform::AnimationClip>("hide", 0.3f)}};
            });
        Platform::Entity* bar = world.CreateEntity("Slider");
        bar->transform().SetParent(&shown->transform());
        slider = bar->AddComponent<Platform::UI::Slider>();
        Platform::Entity* black = world.CreateEntity("Black");
        black->transform().SetParent(&shown->transform());
        cover = black->AddComponent<Platform::UI::Image>();
        // Starts opaque, so the first alpha below 1 marks the start of the fade.
        cover->color = {0, 0, 0, 1};
        Platform::Entity* tipsObject = world.CreateEntity("Tips");
        tipsObject->transform().SetParent(&shown->transform());
        tips = tipsObject->AddComponent<Platform::UI::Label>();
        // A marker text: a test that still reads "before" knows that no tip was written.
        tips->text = "before";
        screen = root->AddComponent<LoadingScene>([this](LoadingScene& ls) {
            // With frames of 0.05 s the slider closes 2 x 0.05 = 0.1 of its gap per frame.
            ls.speed = 2;
            ls.touchMask = Platform::Ref<Common::Func::RefActive>(mask);
            ls.content = Platform::Ref<Platform::Entity>(shown);
            ls.subContent = Platform::Ref<Common::Animation::ClipPlayerByName>(clips);
            ls.slider = Platform::Ref<Platform::UI::Slider>(slider);
            ls.blackBg = Platform::Ref<Platform::UI::Image>(cover);
            ls.textTips = Platform::Ref<Platform::UI::Label>(tips);
        });
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Tick(kFrame);
        }
    }

    // Ticks until `task` completes (at most `limit` frames); the frames ticked.
    template <class T>
    int TickUntilDone(const Platform::Task<T>& task, int limit = 400) {
        // Reaching the limit is not reported as a failure here, so callers assert IsCompleted()
        // themselves. A task that is already complete returns 0 without a tick.
        int frames = 0;
        while (!task.IsCompleted() && frames < limit) {
            Tick();
            ++frames;
        }
        return frames;
    }

    // Null when the clip component has no player or the player has no current state; Playing()
    // then answers false for whatever name it is given.
    Platform::AnimationState* PlayingClip() const {
        Platform::AnimationPlayer* player = clips->anierComp.get();
        return player ? player->current() : nullptr;
    }
    bool Playing(const std::string& name) const {
        Platform::AnimationState* state = PlayingClip();
        return state && state->clip()->name() == name;
    }

    Platform::LogCapture log;
    // A test may end the world early; nothing of the fixture touches it afterwards.
    std::unique_ptr<Platform::World> ownedWorld = std::make_unique<Platform::World>();
    // Members initialize in declaration order, so this reference must stay below `ownedWorld` and
    // above `loader`, which is fetched through it. Both references dangle once a test resets
    // `ownedWorld`.
    Platform::World& world = *ownedWorld;
    Platform::AssetLoader& loader = world.GetSystem<Platform::AssetLoader>();
    TestSupport::TempContent content;
    // Shared with the document reader, so the entry SetUp adds is seen by the loads that run
    // later.
    std::shared_ptr<std::map<std::string, TestSupport::StartupDocumentReader::Builder>> builders =
        std::make_shared<std::map<std::string, TestSupport::StartupDocumentReader::Builder>>();
    Common::Func::RefActive* mask = nullptr;
    Platform::Entity* shown = nullptr;
    Common::Animation::ClipPlayerByName* clips = nullptr;
    Platform::UI::Slider* slider = nullptr;
    Platform::UI::Image* cover = nullptr;
    Platform::UI::Label* tips = nullptr;
    LoadingScene* screen = nullptr;
};

// SetUp neither hides the content nor disables the screen, so the idle state checked here comes
// from the component's own start-up.
TEST_F(LoadingSceneTest, StartsIdleAndPublishesItself) {
    EXPECT_EQ(LoadingScene::ins(), screen);
    EXPECT_FALSE(screen->running());
    EXPECT_FALSE(screen->enabled());
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(mask->refCount(), 0);
}

TEST_F(LoadingSceneTest, LoadsInOrderShowLoadActivateHideFadeThenHides) {
    // These defaults fail the checks below, so a start event that is never raised cannot pass
    // unnoticed.
    struct AtStart {
        bool contentShown = false;
        int maskCount = -1;
        float slider = -1;
        bool showPlaying = false;
    } atStart;
    // Kept in a named variable because the same function is handed to AddListener and
    // RemoveListener. It captures locals by reference and must be removed from the global event
    // before they go out of scope.
    Platform::Function<void(std::string)> onStart = [&](std::string) {
        atStart = {shown->activeSelf(), mask->refCount(), slider->value(), Playing("show")};
    };
    GlobalEvent::SceneLoadStart->AddListener(onStart);
    Platform::Task<bool> load = screen->AsyncLoad("Next");
    GlobalEvent::SceneLoadStart->RemoveListener(onStart);
    // No tick has run since AsyncLoad was called, so the event must be raised inside the call
    // itself, with the content shown, the mask held, the slider at 0 and "show" already playing.
    EXPECT_TRUE(atStart.contentShown);
    EXPECT_EQ(atStart.maskCount, 1);
    EXPECT_FLOAT_EQ(atStart.slider, 0);
    EXPECT_TRUE(atStart.showPlaying);
    EXPECT_TRUE(mask->entity().activeSelf());

    // The frame each phase is first seen in.
    int frame = 0, activated = -1, hiding = -1, fading = -1, hidden = -1;
    // Each marker is set once and keeps its first frame. A phase that is never seen stays at -1
    // and breaks one of the comparisons below: with `activated` above 0, for example, a `hiding`
    // of -1 fails the check that activation comes no later.
    while (!load.IsCompleted() && frame < 400) {
        Tick();
        ++frame;
        if (activated < 0 && world.Find("NextRoot")) {
            activated = frame;
        }
        if (hiding < 0 && Playing("hide")) {
            hiding = frame;
        }
        if (fading < 0 && cover->color.a < 1) {
            fading = frame;
        }
        if (hidden < 0 && !shown->activeSelf()) {
            hidden = frame;
        }
    }
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.result());
    ASSERT_GT(activated, 0);
    EXPECT_LE(activated, hiding);
    // "hide" (0.3 s) plays to its end before the cover starts to fade.
    EXPECT_GE(fading - hiding, 5);
    // The fade takes 1 s of real time, 20 frames.
    EXPECT_NEAR(hidden - fading, 20, 2);
    EXPECT_FLOAT_EQ(cover->color.a, 0);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(mask->refCount(), 0);
    EXPECT_FALSE(mask->entity().activeSelf());
    EXPECT_FALSE(screen->running());
    EXPECT_FALSE(screen->enabled());
}

// Skips AsyncLoad and sets the handle, the completion source and the enabled flag by hand, so only
// the per-frame slider update runs, against a progress fixed at 1.
TEST_F(LoadingSceneTest, TheSliderClosesOnTheProgressBySpeedTimesTheFrameAndSnaps) {
    // A held load that has finished reads 1 at once.
    Platform::SceneHandle handle =
        Common::Resource::Mgr::LoadScene("Next", Platform::SceneLoadMode::Additive, false, 0);
    TickUntilDone(handle.task());
    ASSERT_FLOAT_EQ(handle.percentComplete(), 1);
    screen->asyncHandle = handle;
    screen->source.emplace();
    screen->setEnabled(true);
    slider->setValue(0);
    std::vector<float> seen;
    // The slider update completes the source once it snaps to the end; the cap of 100 keeps a
    // slider that never arrives from hanging the test.
    while (!screen->source->task().IsCompleted() && seen.size() < 100) {
        Tick();
        seen.push_back(slider->value());
    }
    ASSERT_GE(seen.size(), 3u);
    // Each frame closes 2 x 0.05 = a tenth of the gap.
    EXPECT_NEAR(seen[0], 0.1f, 1e-5);
    // The step is a share of what remains: the gap goes 1, 0.9, 0.81, 0.729, so the slider reads
    // 0.1, 0.19, 0.271.
    EXPECT_NEAR(seen[1], 0.19f, 1e-5);
    EXPECT_NEAR(seen[2], 0.271f, 1e-5);
    EXPECT_FLOAT_EQ(seen.back(), 1);
    // The snap comes on the first step that would leave a gap of 0.01 or less. The gap is about
    // 0.0108 after 43 frames, and the next step would leave 0.0097, so frame 44 reads exactly 1.
    EXPECT_GT(1 - seen[seen.size() - 2], 0.01f);
    EXPECT_LE(0.9f * (1 - seen[seen.size() - 2]), 0.01f + 1e-6f);
}

TEST_F(LoadingSceneTest, TipsArePickedUniformlyAndAKeyWithoutTipsLeavesTheText) {
    screen->SetTips("Next");
    EXPECT_EQ(tips->text, "before");
    for (const char* tip : {"one", "two", "three"}) {
        screen->sceneTips.Add("Next", tip);
    }
    std::set<std::string> seen;
    // Sixty draws over three tips make missing one of them practically impossible, and the fixed
    // seed from SetUp makes the outcome repeatable.
    for (int i = 0; i < 60; ++i) {
        screen->SetTips("Next");
        seen.insert(tips->text);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"one", "two", "three"}));
    // Scripts the next draw as 1, which picks the second tip because indexes count from zero.
    Platform::Random::Instance().Script({1});
    screen->SetTips("Next");
    EXPECT_EQ(tips->text, "two");
    screen->SetTips("Other");
    EXPECT_EQ(tips->text, "two");
}

// The mask counts holds instead of storing a flag. One outside hold plus the load's makes 2, and
// the failure must give back only its own, leaving 1.
TEST_F(LoadingSceneTest, AFailedLoadTakesTheScreenDownReleasesTheMaskAndFailsTheTask) {
    mask->setRefCount(1);  // an overlay's own hold stays
    Platform::Task<bool> load = screen->AsyncLoad("Bad");
    EXPECT_EQ(mask->refCount(), 2);
    TickUntilDone(load, 50);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_NE(load.exception(), nullptr);
    EXPECT_EQ(mask->refCount(), 1);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FALSE(screen->running());
    EXPECT_FALSE(screen->enabled());
}

// A time scale of 0 stops scaled game time, so a wait on scaled time would never end and the frame
// limit would expose it.
TEST_F(LoadingSceneTest, AQuietLoadHoldsOnlyTheMaskAndCompletesDuringAPause) {
    world.time().setTimeScale(0);
    Platform::Task<bool> load = screen->AsyncLoadQuiet("Next");
    EXPECT_EQ(mask->refCount(), 1);
    EXPECT_FALSE(shown->activeSelf());
    TickUntilDone(load, 50);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.result());
    EXPECT_NE(world.Find("NextRoot"), nullptr);
    EXPECT_EQ(mask->refCount(), 0);
    EXPECT_EQ(tips->text, "before");
    EXPECT_FALSE(Playing("show"));
}

// The show, hide and fade phases must advance on unscaled time, or the task would still be pending
// after 100 frames with the time scale at 0.
TEST_F(LoadingSceneTest, ALoadBehindTheScreenCompletesDuringAPause) {
    world.time().setTimeScale(0);
    Platform::Task<bool> load = screen->AsyncLoad("Next");
    EXPECT_EQ(mask->refCount(), 1);
    // "hide" (0.3 s) and the fade (1 s) take 26 frames of real time.
    TickUntilDone(load, 100);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.result());
    EXPECT_NE(world.Find("NextRoot"), nullptr);
    EXPECT_EQ(mask->refCount(), 0);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FALSE(screen->running());
}

TEST_F(LoadingSceneTest, AFailedQuietLoadReleasesTheMaskAndFailsTheTask) {
    Platform::Task<bool> load = screen->AsyncLoadQuiet("Bad");
    TickUntilDone(load, 50);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_NE(load.exception(), nullptr);
    EXPECT_EQ(mask->refCount(), 0);
}

// Each load takes a hold of its own, hence 2. The second is awaited first, and if the first ends
// during those ticks its own wait returns at once.
TEST_F(LoadingSceneTest, OverlappingLoadsBothFinishAndReleaseEveryHold) {
    Platform::Task<bool> first = screen->AsyncLoad("Next");
    Platform::Task<bool> second = screen->AsyncLoad("Next");
    EXPECT_EQ(mask->refCount(), 2);
    TickUntilDone(second);
    TickUntilDone(first);
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_TRUE(first.result());
    EXPECT_TRUE(second.result());
    EXPECT_EQ(mask->refCount(), 0);
    EXPECT_FALSE(shown->activeSelf());
}

TEST_F(LoadingSceneTest, ALoadWhoseScreenTheFirstToFinishHidFinishesAndReleasesItsHold) {
    Platform::Task<bool> first = screen->AsyncLoad("Next");
    // The second starts in the last frames of the first's fade (1 s, 20 frames), so the first
    // hides the screen before the second has played "hide".
    int frames = 0;
    // Stops just before the fade ends. The window is narrow, so the assertion after the loop
    // confirms that the first load is still running when the second begins.
    while (cover->color.a > 0.1f && !first.IsCompleted() && frames < 400) {
        Tick();
        ++frames;
    }
    ASSERT_FALSE(first.IsCompleted());
    Platform::Task<bool> second = screen->AsyncLoad("Next");
    EXPECT_EQ(mask->refCount(), 2);
    TickUntilDone(first);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.result());
    // The content is now hidden while the second load is pending; if that load waited for a clip
    // on the hidden content to play out, it would never finish or release its hold.
    ASSERT_FALSE(second.IsCompleted());
    EXPECT_FALSE(shown->activeSelf());
    TickUntilDone(second, 100);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.result());
    EXPECT_EQ(mask->refCount(), 0);
}

// The failing load hides the content that the good one is still using. The good load must finish
// regardless, and a final count of 0 shows that both holds were returned.
TEST_F(LoadingSceneTest, ALoadOverlappedByAFailedOneStillFinishesAndReleasesItsHold) {
    Platform::Task<bool> good = screen->AsyncLoad("Next");
    // No such key: this load fails at once and takes the screen down.
    Platform::Task<bool> bad = screen->AsyncLoad("Missing");
    TickUntilDone(bad, 50);
    ASSERT_TRUE(bad.IsCompleted());
    EXPECT_TRUE(bad.IsFaulted());
    TickUntilDone(good, 100);
    ASSERT_TRUE(good.IsCompleted());
    EXPECT_TRUE(good.result());
    EXPECT_NE(world.Find("NextRoot"), nullptr);
    EXPECT_EQ(mask->refCount(), 0);
}

// The old root is watched through a Ref, which turns false when the entity is destroyed; the raw
// pointer must not be used after the load.
TEST_F(LoadingSceneTest, TheScreenSurvivesTheSingleLoadThatReplacesTheOldScene) {
    Platform::Entity* old = world.CreateEntity("OldRoot");
    Platform::Ref<Platform::Entity> oldRef(old);
    Platform::Task<bool> load = screen->AsyncLoad("Next");
    TickUntilDone(load);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(LoadingScene::ins(), screen);
    EXPECT_NE(world.Find("NextRoot"), nullptr);
}

// Waits on `load`, counting its own frame in `destroyed` when it goes.
Platform::Task<void> AwaitLoad(Platform::Task<bool> load, int* destroyed) {
    // The guard lives in the coroutine's frame, so it counts when that frame is destroyed, even if
    // the coroutine never resumes from the await below.
    TestSupport::FrameGuard guard{destroyed};
    co_await load;
}

TEST_F(LoadingSceneTest, AWorldEndingMidLoadFreesBothLoadsAndEveryoneAwaitingThem) {
    int destroyed = 0;
    Platform::Task<bool> behindScreen = screen->AsyncLoad("Next");
    Platform::Task<bool> quiet = screen->AsyncLoadQuiet("Next");
    AwaitLoad(behindScreen, &destroyed);
    AwaitLoad(quiet, &destroyed);
    // From here the fixture's world, loader and component pointers are dangling, so only the
    // locals are checked. The tasks outlive the world and must stay incomplete, while the frames
    // waiting on them are freed.
    ownedWorld.reset();
    EXPECT_EQ(destroyed, 2) << "a load that can never end frees the coroutines awaiting it";
    EXPECT_FALSE(behindScreen.IsCompleted());
    EXPECT_FALSE(quiet.IsCompleted());
}

}  // namespace
}  // namespace GamePlay::Func
