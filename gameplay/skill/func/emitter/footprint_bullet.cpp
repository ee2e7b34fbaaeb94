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
    // The footprint (or a script holding a copy of its check or spawn) may outlive this
    // component: from then on check accepts nothing and spawn does nothing.
    const Platform::Ref<FootprintBullet> self(this);
    print->check = [self](Platform::Ref<Platform::Collider2D> col) {
        const FootprintBullet* owner = self.get();
        Platform::Collider2D* collider = col.get();
        return owner && collider && collider->entity().tag() == owner->checkTag;
    };
    print->spawn = Platform::Function<void()>([self] {
        FootprintBullet* owner = self.get();
        if (!owner) {
            return;
        }
        if (Skill::Emitter* shooter = owner->emitter.get()) {
            shooter->CreateBullet(owner->entity().transform().position());
        }
    });
}

}  // namespace Quorvel::Skill::Func::Emitter
