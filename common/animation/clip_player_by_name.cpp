/*
 * Keeps a table from names to clips and plays clips from it on the animation player found beside
 * this component. OnCreate caches the player and builds the table, and both play methods go
 * through Lookup, which supplies the clip and the player or logs why it cannot. The table is a
 * snapshot of anis, so entries added later are not found until OnAfterLoad runs again.
 */
#include "common/animation/clip_player_by_name.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Common::Animation {

void ClipPlayerByName::OnBeforeSave() {
    for (auto it = anis.rbegin(); it != anis.rend(); ++it) {
        if (it->aniClip && it->name.empty()) {
            it->name = it->aniClip->name();
        }
    }
}

void ClipPlayerByName::OnAfterLoad() {
    dic.clear();
    for (const ClipPlayerByNameObj& entry : anis) {
        // An entry without a clip does not claim its name: given "run" with no clip followed by
        // "run" with clip B, the table maps "run" to B.
        if (entry.aniClip && !dic.contains(entry.name)) {
            dic.emplace(entry.name, entry.aniClip);
        }
    }
}

void ClipPlayerByName::OnCreate() {
    anierComp = entity().GetComponent<Platform::AnimationPlayer>();
    OnAfterLoad();
}

Platform::AnimationPlayer* ClipPlayerByName::Lookup(
    const std::string& name, std::shared_ptr<Platform::AnimationClip>& clip) {
    auto it = dic.find(name);
    if (it == dic.end()) {
        Platform::Log::Error("动画 " + name + " 不存在");
        return nullptr;
    }
    // The clip is filled in even when the player turns out to be missing, so callers must test the
    // returned player, not the clip.
    clip = it->second;
    Platform::AnimationPlayer* player = anierComp.get();
    if (!player) {
        Platform::Log::ErrorF("ClipPlayerByName on '{}' has no animation player", entity().name());
    }
    return player;
}

void ClipPlayerByName::PlayVoid(const std::string& name) {
    std::shared_ptr<Platform::AnimationClip> clip;
    if (Platform::AnimationPlayer* player = Lookup(name, clip)) {
        player->PlayFromStart(clip);
    }
}

Platform::AnimationState* ClipPlayerByName::Play(const std::string& name) {
    std::shared_ptr<Platform::AnimationClip> clip;
    Platform::AnimationPlayer* player = Lookup(name, clip);
    return player ? player->Play(clip) : nullptr;
}

}  // namespace Common::Animation
