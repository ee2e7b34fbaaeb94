#pragma once

#include <memory>
#include <string>

#include "common/func/object_collector_asset.h"
#include "common/global_objects/global_objects.h"
#include "common/resource/assets_reference_collector.h"
#include "config/cfg/cfg_activeskill.h"
#include "config/cfg/cfg_item.h"
#include "config/cfg/cfg_role.h"
#include "config/cfg/cfg_skilleffect.h"
#include "config/cfg/cfg_status.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tasks/task.h"
#include "platform/ui/image.h"

namespace Quorvel {

// The battle scene's resource registry: templates, icons, sounds and the battle's asset lists,
// picked out of the settings lookup when the component is created, which also reloads the
// configuration tables. A battle scene creates it after GlobalObjects and before the hub.
class Res : public Platform::Component {
  public:
    // The registry most recently created, or nothing.
    static Res* ins() { return ins_.get(); }

    Platform::Ref<GamePlay::Func::GlobalObjects> globalObjects;
    // The collections "assets" and "templates" of the settings lookup.
    Platform::Ref<Common::Func::ObjectCollectorAsset> assets;
    Platform::Ref<Common::Func::ObjectCollectorAsset> templates;
    // Icons by icon name, model name, short role name and status icon name.
    Platform::Ref<Common::Resource::AssetsReferenceCollector> iconItems;
    Platform::Ref<Common::Resource::AssetsReferenceCollector> iconSkills;
    Platform::Ref<Common::Resource::AssetsReferenceCollector> iconRoles;
    Platform::Ref<Common::Resource::AssetsReferenceCollector> iconStatus;
    // Sound effects by key.
    Platform::Ref<Common::Func::ObjectCollectorAsset> audios;
    // Music tracks by name.
    Platform::Ref<Common::Resource::AssetsReferenceCollector> tracks;
    // Item, bullet and enemy templates by model name.
    Platform::Ref<Common::Resource::AssetsReferenceCollector> items;
    Platform::Ref<Common::Resource::AssetsReferenceCollector> bullets;
    Platform::Ref<Common::Resource::AssetsReferenceCollector> enemies;
    // The tables in force when the registry was created; nothing when the reload failed.
    QUORVEL_HIDDEN std::shared_ptr<const cfg::cfg_item> cfg_item;
    QUORVEL_HIDDEN std::shared_ptr<const cfg::cfg_skilleffect> cfg_skilleffect;
    QUORVEL_HIDDEN std::shared_ptr<const cfg::cfg_status> cfg_status;
    QUORVEL_HIDDEN std::shared_ptr<const cfg::cfg_activeskill> cfg_activeskill;
    QUORVEL_HIDDEN std::shared_ptr<const cfg::cfg_role> cfg_role;

    // The template named `assetName` in `templates`; nothing when absent or without
    // `templates`. Throws Common::Func::CollectorTypeError when the entry is not a template.
    Platform::Entity* GetTemplate(const std::string& assetName) const;
    // Tasks of the icon sprite: by the item record's icon id (fails with the table's error for
    // an unknown item id), or by name in the icon list. Complete with nothing for a missing
    // list or name.
    Platform::Task<Platform::Ref<Platform::Sprite>> GetItemIconSprite(int itemId) const;
    Platform::Task<Platform::Ref<Platform::Sprite>> GetItemIconSprite(
        const std::string& texName) const;
    Platform::Task<Platform::Ref<Platform::Sprite>> GetSkillIconSprite(
        const std::string& texName) const;
    Platform::Task<Platform::Ref<Platform::Sprite>> GetRoleIconSprite(
        const std::string& texName) const;
    Platform::Task<Platform::Ref<Platform::Sprite>> GetStatusIconSprite(
        const std::string& texName) const;
    // Task of the music clip named `name` in `tracks`; nothing for a missing list or name.
    Platform::Task<Platform::Ref<Platform::AudioClip>> GetTrackClip(const std::string& name) const;
    // Show on `renderer` the icon of the item record (icon id), skill-effect record (model),
    // role record (short name), active-skill record (model) or status record (icon); the
    // latest request for a renderer wins. An unknown id fails with the table's error.
    void SetItemIcon(int itemId, Platform::SpriteRenderer* renderer) const;
    void SetSkillIcon(int skillId, Platform::SpriteRenderer* renderer) const;
    void SetRoleHeadIcon(int skillId, Platform::SpriteRenderer* renderer) const;
    void SetActiveSkillIcon(int skillId, Platform::SpriteRenderer* renderer) const;
    void SetActiveSkillIcon(int skillId, Platform::UI::Image* image) const;
    void SetStatusIcon(int statusId, Platform::SpriteRenderer* renderer) const;
    // Plays the sound effect under `key` in the current registry's `audios`; logs
    // "PlaySound Key Error:" + key when there is none. Throws std::logic_error without a
    // registry or `audios`, Common::Func::CollectorTypeError when the entry is no sound effect.
    static void PlaySound(const std::string& key);

    void OnCreate() override;
    void OnDestroy() override;

  private:
    static inline Platform::Ref<Res> ins_;
};

}  // namespace Quorvel
