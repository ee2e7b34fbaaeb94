/*
 * Resolves an emitter at each start and, at recover, counts the active siblings to decide whether
 * to run its callback.
 */
#include "gameplay/skill/func/bullet/special/emit_on_all_child_dis.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void EmitOnAllChildDis::OnBulletInit() {
    Env* hub = env.get();
    // Without a hub the reference is cleared, so none from an earlier use remains.
    emitter = hub ? hub->emitters.Get(emitterId) : Platform::Ref<Emitter>();
}

void EmitOnAllChildDis::OnBulletRecover() {
    Platform::Entity* parent = entity().parent();
    int active = 0;
    if (parent) {
        for (Platform::Transform* child : parent->transform().children()) {
            active += child->entity().activeSelf() ? 1 : 0;
        }
    }
    Emitter* source = emitter.get();
    // With three active children the count is 3 and nothing runs; with one left it runs. A bullet
    // without a parent counts 0 and also runs it.
    if (active > 1 || !source || !source->excute) {
        return;
    }
    source->excute();
    SpecialStats::ins().Note(SpecialFamily::Emit);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
