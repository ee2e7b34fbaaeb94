#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/animation/clip_player_by_name.h"
#include "common/func/map_list.h"
#include "common/func/ref_active.h"
#include "platform/assets/scene_handle.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/task.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"

namespace GamePlay::Func {

// The loading screen through which scripts change scenes, published as `ins`. AsyncLoad shows
// a tip of the target scene, a slider that follows the load, the "show" and "hide" clips and a
// fade of the black cover; AsyncLoadQuiet loads with no screen. Both hold the touch mask while
// they run. The slider, the fade and the waits run in real time, so a paused game still loads.
// Its loads outlive the scene change: the component belongs on a resident object.
class LoadingScene : public Platform::Component {
  public:
    // The live loading screen, or nothing.
    static LoadingScene* ins() { return ins_.get(); }

    // Not read by the component.
    bool use = false;
    // How fast the slider closes on the load's progress, per real second.
    float speed = 1;
    // The full-screen touch blocker; up while its count is above 0.
    Platform::Ref<Common::Func::RefActive> touchMask;
    // The screen's root, shown while running.
    Platform::Ref<Platform::Entity> content;
    // Plays the clips "show" and "hide".
    Platform::Ref<Common::Animation::ClipPlayerByName> subContent;
    Platform::Ref<Platform::UI::Slider> slider;
    // The black cover that fades out at the end of AsyncLoad.
    Platform::Ref<Platform::UI::Image> blackBg;
    // Where the tip is written.
    Platform::Ref<Platform::UI::Label> textTips;
    // The running load, and the load kept for activation.
    QUORVEL_HIDDEN Platform::SceneHandle asyncHandle;
    QUORVEL_HIDDEN Platform::SceneHandle scene;
    // Completed by the slider update once the slider caught up with the load.
    QUORVEL_HIDDEN std::optional<Platform::CompletionSource<bool>> source;
    // Written through setRunning.
    bool _running = false;
    // Tip texts per scene key; filled by scripts.
    Common::Func::MapList<std::string, std::string> sceneTips;

    // The slider's value; setting it moves the slider (nothing without one).
    QUORVEL_PROPERTY float uiprogress() const;
    void setUiprogress(float value);
    // The running load's progress, 0 to 1 (0 without one).
    QUORVEL_PROPERTY float loadSceneProgress() const;
    QUORVEL_PROPERTY bool running() const { return _running; }
    // Stores the value, shows or hides `content`, puts the slider at 0 (true) or 1 (false),
    // enables or disables the component and adds 1 to or takes 1 from the touch mask's count.
    void setRunning(bool value);

    // Loads the scene of catalogue key `key` (single mode) behind the screen: show, tip,
    // "show", load with the slider following, activate, "hide", fade, hide. Completes with
    // true. A failed load takes the screen down, releases the touch mask and fails the task.
    Platform::Task<bool> AsyncLoad(std::string key);
    // Loads the scene of `key` (single mode, activated on load) holding only the touch mask.
    // Completes with true; a failed load releases the mask and fails the task.
    Platform::Task<bool> AsyncLoadQuiet(std::string key);
    // Writes a tip of `key`, picked uniformly, into textTips; a key without tips changes
    // nothing.
    void SetTips(const std::string& key);
    // Plays "show" from its start.
    void ShowSubContent();
    // Plays "hide" from its start; completes when it has played to its end, at the latest
    // after its length in real time (a paused game or a hidden screen does not advance the
    // player); at once without a player or a "hide" clip.
    Platform::Task<bool> HideSubContent();
    // Fades the black cover's alpha to 0 over 1 real second; completes when it ends.
    Platform::Task<bool> BlackOut();

    // Publishes the screen; it starts idle (hidden, disabled).
    void OnCreate() override;
    // While a load runs and the slider has not caught up: moves the slider towards the load's
    // progress by speed x the real frame time of the gap, snapping within 0.01.
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;

  private:
    // A running load's handle. The screen keeps it, not the load's coroutine: the handle's
    // request owns the sources of the tasks that coroutine awaits, which own the suspended
    // coroutine, so a coroutine holding its handle would keep itself alive for good once the
    // loader let go of the request (when the world ends mid-load).
    struct RunningLoad {
        uint64_t id = 0;
        Platform::SceneHandle handle;
    };

    // Starts the scene load of `key`, kept under a new id in `loads_`; `loaded` gets its task.
    uint64_t StartLoad(const std::string& key, bool activateOnLoad, Platform::Task<void>& loaded);
    // The kept handle of load `id`, or nothing; for the current call.
    const Platform::SceneHandle* Kept(uint64_t id) const;
    void Forget(uint64_t id);
    void AddTouchHold(int delta);
    Platform::AnimationState* PlayFromStart(const std::string& clipName);
    static Platform::Task<bool> RunLoad(Platform::Ref<LoadingScene> self, std::string key);
    static Platform::Task<bool> RunQuietLoad(Platform::Ref<LoadingScene> self, std::string key);

    static inline Platform::Ref<LoadingScene> ins_;
    std::vector<RunningLoad> loads_;
    uint64_t nextLoad_ = 0;
};

}  // namespace GamePlay::Func
