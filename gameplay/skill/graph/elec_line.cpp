/*
 * Each DrawLine call takes one line from the pool, hangs it under the layer that OnCreate read
 * from the hub, and ties its two ends to headPos and the enemy's body anchor.
 */
#include "gameplay/skill/graph/elec_line.h"

#include "common/func/line_box_2d.h"
#include "common/object_pool/pool_extensions.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/stage/avatar_pos.h"

namespace Quorvel::SkillGraph::Func {

void ElecLine::OnCreate() {
    if (Env* hub = Env::ins()) {
        objLayer = hub->objLayer;
    }
}

void ElecLine::DrawLine(Enemy::Live* enemy) {
    if (!enemy || enemy->hp() <= 0 || enemy->isDying()) {
        return;
    }
    Platform::Entity* tmpl = lineTemplate.get();
    Platform::Entity* line =
        tmpl ? Common::ObjectPool::PoolExtensions::CreateFromPool(tmpl, -1) : nullptr;
    if (line) {
        Platform::Entity* layer = objLayer.get();
        // The false keeps the line's local placement; without a layer it has no parent.
        line->transform().SetParent(layer ? &layer->transform() : nullptr, false);
        if (auto* box = line->GetComponent<Common::Func::LineBox2D>()) {
            box->head = headPos;
            GamePlay::Func::AvatarPos* anchors = enemy->avatarPos.get();
            Platform::Transform* body =
                anchors ? anchors->Get(GamePlay::Func::AvatarPos::ENUM_POS::Body) : nullptr;
            // An enemy without anchors or a Body anchor leaves the tail empty.
            box->tail = Platform::Ref<Platform::Entity>(body ? &body->entity() : nullptr);
        }
    }
    // Set even when no line could be made.
    enemy->residentTime = 2;
}

}  // namespace Quorvel::SkillGraph::Func
