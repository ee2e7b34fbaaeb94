#include "gameplay/skill/func/emitter/footprint_bullet.h"

#include "gameplay/skill/emitter.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::Skill::Func::Emitter {

void FootprintBullet::OnCreate() {
    Base::OnCreate();
    footprint = Platform::Ref<GamePlay::Func::Footprint>(
        entity().GetComponent<GamePlay::Func::Footprint>());
    GamePlay::Func::Footprint* print = footprint.get();
    if (!print) {
        return;
    }
    print->check = [this](Platform::Ref<Platform::Collider2D> col) {
        Platform::Collider2D* collider = col.get();
        return collider && collider->entity().tag() == checkTag;
    };
    print->spawn = Platform::Function<void()>([this] {
        if (Skill::Emitter* owner = emitter.get()) {
            owner->CreateBullet(entity().transform().position());
        }
    });
}

}  // namespace Quorvel::Skill::Func::Emitter
