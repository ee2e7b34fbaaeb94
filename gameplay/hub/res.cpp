/*
 * Fills the battle's resource registry once, at creation, and answers lookups from it afterwards.
 * Creation reloads the configuration, keeps five tables and then picks the asset lists out of the
 * settings lookup. An icon request by id goes from the table record to a name, from the name to a
 * reference in an icon list, and from there to a sprite load task. A missing table throws, while a
 * missing icon list or name ends in an empty result.
 */
#include "gameplay/hub/res.h"

#include <stdexcept>

#include "common/audio/sound_effect_asset.h"
#include "common/resource/mgr.h"
#include "common/utils/rendering.h"
#include "config/loader/config.h"
#include "platform/core/log.h"

namespace Quorvel {
namespace {

using Collector = Common::Resource::AssetsReferenceCollector;
using SpriteTask = Platform::Task<Platform::Ref<Platform::Sprite>>;

// The entry `name` of `assets` when it is a T; nothing otherwise.
template <class T>
Platform::Ref<T> EntryOfKind(const Common::Func::ObjectCollectorAsset& assets,
                             const std::string& name) {
    // An absent entry and one of another type both give an empty reference here, where the typed
    // GetObj<T> would throw on a wrong type.
    return Platform::Ref<T>(dynamic_cast<T*>(assets.GetObj(name)));
}

SpriteTask LoadSprite(const Platform::Ref<Collector>& list, std::string_view name) {
    // A missing list and an unknown name both become a null reference, for which the loader's task
    // completes with nothing.
    std::shared_ptr<Platform::AssetReference> reference =
        list ? list->GetAsset(std::string(name)) : nullptr;
    return Common::Resource::Mgr::AssetReferenceLoadSprite(reference.get());
}

template <class Table>
const Table& Kept(const std::shared_ptr<const Table>& table) {
    // The tables stay empty when OnCreate throws before taking them; a lookup then fails with this
    // message instead of dereferencing null. The returned reference is valid as long as the
    // registry holds the table.
    if (!table) {
        throw std::logic_error(
            "Res: the configuration tables were not loaded when the registry was created");
    }
    return *table;
}

}  // namespace

void Res::OnCreate() {
    // Published before the steps that can throw, so ins() can return a registry whose tables and
    // lists are still empty.
    ins_ = Platform::Ref<Res>(this);
    GamePlay::Setting::Config* config = GamePlay::Setting::Config::ins();
    if (!config) {
        throw std::logic_error(
            "Res: no configuration asset to reload the tables from; put a "
            "GamePlay::Setting::Config under \"config\" in the \"settings\" collector");
    }
    config->Init();  // a failure ends the creation here: no table or collection is taken
    cfg_item = GamePlay::Setting::Config::cfg_item();
    cfg_skilleffect = GamePlay::Setting::Config::cfg_skilleffect();
    cfg_status = GamePlay::Setting::Config::cfg_status();
    cfg_activeskill = GamePlay::Setting::Config::cfg_activeskill();
    cfg_role = GamePlay::Setting::Config::cfg_role();

    globalObjects =
        Platform::Ref<GamePlay::Func::GlobalObjects>(GamePlay::Func::GlobalObjects::ins());
    if (globalObjects) {
        assets = Platform::Ref<Common::Func::ObjectCollectorAsset>(globalObjects->Get("assets"));
        templates =
            Platform::Ref<Common::Func::ObjectCollectorAsset>(globalObjects->Get("templates"));
    }
    // The tables are already taken here, so without `assets` a lookup by id still checks the id
    // and then loads nothing.
    if (!assets) {
        return;
    }
    items = EntryOfKind<Collector>(*assets, "items");
    bullets = EntryOfKind<Collector>(*assets, "bullets");
    enemies = EntryOfKind<Collector>(*assets, "enemies");
    iconItems = EntryOfKind<Collector>(*assets, "iconItems");
    iconSkills = EntryOfKind<Collector>(*assets, "iconSkills");
    iconRoles = EntryOfKind<Collector>(*assets, "iconRoles");
    iconStatus = EntryOfKind<Collector>(*assets, "iconStatus");
    audios = EntryOfKind<Common::Func::ObjectCollectorAsset>(*assets, "audios");
    tracks = EntryOfKind<Collector>(*assets, "tracks");
}

void Res::OnDestroy() {
    // A newer registry may have replaced this one in `ins_`; clearing it unconditionally would
    // unpublish that one.
    if (ins_.get() == this) {
        ins_ = nullptr;
    }
}

Platform::Entity* Res::GetTemplate(const std::string& assetName) const {
    return templates ? templates->GetObj<Platform::Entity>(assetName) : nullptr;
}

SpriteTask Res::GetItemIconSprite(int itemId) const {
    return LoadSprite(iconItems, Kept(cfg_item).Get(itemId).Iconid());
}

SpriteTask Res::GetItemIconSprite(const std::string& texName) const {
    return LoadSprite(iconItems, texName);
}

SpriteTask Res::GetSkillIconSprite(const std::string& texName) const {
    return LoadSprite(iconSkills, texName);
}

SpriteTask Res::GetRoleIconSprite(const std::string& texName) const {
    return LoadSprite(iconRoles, texName);
}

SpriteTask Res::GetStatusIconSprite(const std::string& texName) const {
    return LoadSprite(iconStatus, texName);
}

Platform::Task<Platform::Ref<Platform::AudioClip>> Res::GetTrackClip(
    const std::string& name) const {
    std::shared_ptr<Platform::AssetReference> reference = tracks ? tracks->GetAsset(name) : nullptr;
    return Common::Resource::Mgr::AssetReferenceLoadAudio(reference.get());
}

void Res::SetItemIcon(int itemId, Platform::SpriteRenderer* renderer) const {
    // The record is looked up before SetSprite is called, so an unknown id throws with the
    // renderer untouched.
    Common::Utils::SetSprite(renderer, LoadSprite(iconItems, Kept(cfg_item).Get(itemId).Iconid()));
}

void Res::SetSkillIcon(int skillId, Platform::SpriteRenderer* renderer) const {
    Common::Utils::SetSprite(renderer,
                             LoadSprite(iconSkills, Kept(cfg_skilleffect).Get(skillId).Model()));
}

void Res::SetRoleHeadIcon(int skillId, Platform::SpriteRenderer* renderer) const {
    // `skillId` is a key of the role table here, not of a skill table.
    Common::Utils::SetSprite(renderer, LoadSprite(iconRoles, Kept(cfg_role).Get(skillId).Abbr()));
}

void Res::SetActiveSkillIcon(int skillId, Platform::SpriteRenderer* renderer) const {
    // Active skills share `iconSkills` with skill effects but have their own table, so one id can
    // give different icons here and in SetSkillIcon.
    Common::Utils::SetSprite(renderer,
                             LoadSprite(iconSkills, Kept(cfg_activeskill).Get(skillId).Model()));
}

void Res::SetActiveSkillIcon(int skillId, Platform::UI::Image* image) const {
    Common::Utils::SetSprite(image,
                             LoadSprite(iconSkills, Kept(cfg_activeskill).Get(skillId).Model()));
}

void Res::SetStatusIcon(int statusId, Platform::SpriteRenderer* renderer) const {
    Common::Utils::SetSprite(renderer,
                             LoadSprite(iconStatus, Kept(cfg_status).Get(statusId).Icon()));
}

void Res::PlaySound(const std::string& key) {
    Res* res = ins();
    if (!res || !res->audios) {
        throw std::logic_error("Res::PlaySound: the battle resources have no \"audios\" list");
    }
    auto* sound = res->audios->GetObj<Common::Audio::SoundEffectAsset>(key);
    // Only an absent key gets here; an entry of another type has already thrown in GetObj.
    if (!sound) {
        Platform::Log::Error("PlaySound Key Error:" + key);
        return;
    }
    sound->Play(nullptr, 0, 0);
}

}  // namespace Quorvel
