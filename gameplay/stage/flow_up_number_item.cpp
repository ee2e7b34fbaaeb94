/*
 * Plays the animation of a floating number and acts on its end: the pooled kind returns its object
 * to the pool, the fixed kind hides its label. Both Show methods start the clip and attach the
 * reaction to the state they get back; EndReaction keeps repeated calls from piling up reactions.
 */
#include "gameplay/stage/flow_up_number_item.h"

#include "common/object_pool/pool_extensions.h"
#include "gameplay/stage/clip_playback.h"
#include "platform/core/entity.h"

namespace GamePlay::Func {
namespace {

Platform::AnimationState* PlayFromStart(Common::Animation::ClipPlayerByName* player,
                                        const std::string& name) {
    return player ? detail::PlayNamedFromStart(*player, name) : nullptr;
}

}  // namespace

void FlowUpNumberItem::OnCreate() {
    ani = Platform::Ref<Common::Animation::ClipPlayerByName>(
        entity().GetComponent<Common::Animation::ClipPlayerByName>());
}

void FlowUpNumberItem::Show(const std::string& text, Platform::Color color, bool crit) {
    Platform::AnimationState* state = PlayFromStart(ani.get(), crit ? "CritFlowUp" : "FlowUp");
    aniState = Platform::Ref<Platform::AnimationState>(state);
    // Holds a reference instead of a bare this, so a reaction that runs after the component is
    // gone does nothing.
    end_.Attach(state, [self = Platform::Ref<FlowUpNumberItem>(this)] {
        if (FlowUpNumberItem* item = self.get()) {
            Common::ObjectPool::PoolExtensions::PoolRecover(&item->entity());
        }
    });
    if (Platform::UI::Label* label = Text.get()) {
        label->text = text;
        label->color = color;
    }
}

void FlowUpNumberItem::OnDestroy() {
    if (Common::Animation::ClipPlayerByName* named = ani.get()) {
        if (Platform::AnimationPlayer* player = named->anierComp.get()) {
            player->Stop();
        }
    }
    end_.Drop();
}

void FlowUpNumberFixed::Show(const std::string& text, Platform::Color color) {
    if (Platform::AnimationState* previous = aniState.get()) {
        // Stops and rewinds the state of an earlier play; on the first Show there is none and this
        // is skipped.
        previous->isPlaying = false;
        previous->time = 0;
    }
    Platform::UI::Label* label = Text.get();
    if (label) {
        label->text = text;
        label->color = color;
        // The end of the previous play switched this object off, so each new play has to switch it
        // on again.
        label->entity().SetActive(true);
    }
    Platform::AnimationState* state = PlayFromStart(ani.get(), "FlowUp");
    aniState = Platform::Ref<Platform::AnimationState>(state);
    end_.Attach(state, [text = Platform::Ref<Platform::UI::Label>(label)] {
        if (Platform::UI::Label* shown = text.get()) {
            shown->entity().SetActive(false);
        }
    });
}

void FlowUpNumberFixed::OnDestroy() {
    // Unlike the pooled kind, this leaves the player running; a clip that ends afterwards no
    // longer hides the label.
    end_.Drop();
}

}  // namespace GamePlay::Func
