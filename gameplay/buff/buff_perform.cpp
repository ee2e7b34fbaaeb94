/*
 * Gives a buff target its visuals by storing a start and an end action per buff name in the
 * target's two action maps. Process does this for each configured entry whose anchor exists, then
 * adds sprite flips for two fixed names. Nothing is shown at that point: the stored actions do the
 * work when they are run. They hold references that are resolved only then, so objects destroyed
 * in between read as null.
 */
#include "gameplay/buff/buff_perform.h"

#include <memory>

#include "common/object_pool/pool_extensions.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/processors/settings_asset.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"

namespace Quorvel::Buff {
namespace {

using ENUM_POS = GamePlay::Func::AvatarPos::ENUM_POS;

// Start and end actions that set one flip of `renderer` on and off.
void AddFlip(BuffTarget& target, const std::string& buffName,
             Platform::Ref<Platform::SpriteRenderer> renderer,
             bool Platform::SpriteRenderer::*flip) {
    // The flip is a pointer to a member, so one function serves both flipX and flipY. The end
    // action writes false instead of restoring an earlier value.
    target.AddStatePerformActions.Set(buffName, [renderer, flip] {
        if (Platform::SpriteRenderer* r = renderer.get()) {
            r->*flip = true;
        }
    });
    target.RemoveStatePerformActions.Set(buffName, [renderer, flip] {
        if (Platform::SpriteRenderer* r = renderer.get()) {
            r->*flip = false;
        }
    });
}

}  // namespace

BuffPerform* BuffPerform::ins() {
    return FindSetting<BuffPerform>("buffPerform");
}

void BuffPerform::Process(BuffTarget* buffTarget) {
    if (!buffTarget) {
        return;
    }
    GamePlay::Func::AvatarPos* avatarPos = buffTarget->avatarPos.get();
    if (!avatarPos) {
        Platform::Log::Warning("Buff表现 AvatarPos 不存在" + buffTarget->entity().name());
        return;
    }
    // Goes from last to first, so of two entries with the same buff name the earlier one is set
    // last.
    for (size_t i = args.size(); i-- > 0;) {
        const Arg& arg = args[i];
        // An entry whose anchor this avatar lacks is skipped, and the others are still set up.
        if (Platform::Transform* anchor = avatarPos->Get(arg.pos)) {
            AddPerformAction(buffTarget, arg.buffName, arg.template_.get(), anchor);
        }
    }
    Platform::Transform* spriteAnchor = avatarPos->Get(ENUM_POS::Sprite);
    Platform::SpriteRenderer* renderer =
        spriteAnchor ? spriteAnchor->entity().GetComponent<Platform::SpriteRenderer>() : nullptr;
    if (renderer) {
        Platform::Ref<Platform::SpriteRenderer> ref(renderer);
        // These come after the loop, so for "OnHit" and "Frozen" the flip is set later than a
        // configured entry of the same name.
        AddFlip(*buffTarget, "OnHit", ref, &Platform::SpriteRenderer::flipX);
        AddFlip(*buffTarget, "Frozen", ref, &Platform::SpriteRenderer::flipY);
    }
}

// The two actions share one slot through a shared_ptr: the start action stores the visual it took
// from the pool, and the end action returns that same one and empties the slot. An end without a
// successful start finds the slot empty and does nothing.
void BuffPerform::AddPerformAction(BuffTarget* buffTarget, const std::string& buffName,
                                   Platform::Entity* tmpl, Platform::Transform* content) {
    if (!buffTarget) {
        return;
    }
    // The visual on show; start and end alternate, since a name is held once per target.
    auto shown = std::make_shared<Platform::Ref<Platform::Entity>>();
    // A null template is accepted here and reported only when the start action runs.
    Platform::Ref<Platform::Entity> templateRef(tmpl);
    // Null content is allowed; the visual is then left without a new parent.
    Platform::Ref<Platform::Entity> contentRef(content ? &content->entity() : nullptr);
    buffTarget->AddStatePerformActions.Set(buffName, [shown, templateRef, contentRef, buffName] {
        Platform::Entity* source = templateRef.get();
        if (!source) {
            Platform::Log::Error("表现预制体不存在" + buffName);
            return;
        }
        Platform::Entity* visual = Common::ObjectPool::PoolExtensions::CreateFromPool(source);
        if (!visual) {
            return;
        }
        if (Platform::Entity* parent = contentRef.get()) {
            visual->transform().SetParent(&parent->transform(), false);
        }
        // Done after the parent is set, so that zero is measured from the anchor.
        visual->transform().setLocalPosition(glm::vec3(0));
        *shown = Platform::Ref<Platform::Entity>(visual);
    });
    buffTarget->RemoveStatePerformActions.Set(buffName, [shown] {
        // The visual may have been destroyed while on show, for instance along with its parent;
        // then there is nothing to return to the pool.
        if (Platform::Entity* visual = shown->get()) {
            Common::ObjectPool::PoolExtensions::PoolRecover(visual);
        }
        *shown = {};
    });
}

}  // namespace Quorvel::Buff
