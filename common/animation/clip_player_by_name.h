#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Common::Animation {

// Plays clips by a name through the animation player on the same object.
class ClipPlayerByName : public Platform::Component {
  public:
    // A named clip of the settings.
    struct ClipPlayerByNameObj {
        std::string name;
        std::shared_ptr<Platform::AnimationClip> aniClip;
    };

    std::vector<ClipPlayerByNameObj> anis;
    // Built from anis: the first entry of each name.
    std::unordered_map<std::string, std::shared_ptr<Platform::AnimationClip>> dic;
    Platform::Ref<Platform::AnimationPlayer> anierComp;

    // Plays the named clip from its start; logs "动画 <name> 不存在" when there is none.
    void PlayVoid(const std::string& name);
    // Plays the named clip with the player's plain play and returns its state (owned by the
    // player); logs as PlayVoid and returns nullptr when there is none.
    Platform::AnimationState* Play(const std::string& name);

    // Before the settings are saved: entries with a clip and no name take the clip's name.
    void OnBeforeSave();
    // After the settings are loaded: rebuilds dic.
    void OnAfterLoad();
    // Finds the player and builds dic from the settings it was given.
    void OnCreate() override;

  private:
    Platform::AnimationPlayer* Lookup(const std::string& name,
                                      std::shared_ptr<Platform::AnimationClip>& clip);
};

}  // namespace Common::Animation
