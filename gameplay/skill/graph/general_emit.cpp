// The facade's emitter operations: look the emitter up by id and forward.

#include <stdexcept>
#include <string>

#include "common/object_pool/pool_extensions.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/emitter.h"
#include "gameplay/skill/graph/general.h"
#include "gameplay/skill/ibullet.h"
#include "gameplay/stage/footprint.h"
#include "platform/core/checked.h"

namespace Quorvel::SkillGraph::Func {

// Returns null alike for a missing hub, an unknown id and an emitter that has been destroyed, so
// callers need a single test. Unlike Hub(), it does not throw. The plain pointer keeps nothing
// alive, so look it up again for each operation instead of storing it.
Skill::Emitter* General::Find(int id) const {
    Env* hub = env.get();
    if (!hub) {
        return nullptr;
    }
    Platform::Ref<Skill::Emitter> found;
    hub->emitters.TryGetValue(id, found);
    return found.get();
}

void General::SpecialEmit(int emitterId) {
    Skill::Emitter* emitter = Find(emitterId);
    // excute is a callback field that may be unset. Whatever has joined it, such as SetAniSpeed,
    // runs as part of this call too.
    if (emitter && emitter->excute) {
        emitter->excute();
    }
}

void General::SpecialEmitByPos(int emitterId, Platform::Entity* pos) {
    Skill::Emitter* emitter = Find(emitterId);
    if (emitter && emitter->excutePos) {
        emitter->excutePos(pos);
    }
}

void General::SpecialEmitByNum(int emitterId, int num) {
    Skill::Emitter* emitter = Find(emitterId);
    if (emitter && emitter->excuteNum) {
        emitter->excuteNum(num);
    }
}

void General::DropBullet(int emitterId, glm::vec3 pos) {
    if (Skill::Emitter* emitter = Find(emitterId)) {
        emitter->CreateBullet(pos);
    }
}

void General::DropBulletAt(int emitterId, Platform::Entity* trans) {
    Skill::Emitter* emitter = Find(emitterId);
    if (emitter && trans) {
        // trans is used twice: its current position places the bullet, and the object itself is
        // passed on as the parent.
        emitter->CreateBullet(trans->transform().position(), trans);
    }
}

void General::CreateAimBullet(int emitterId, glm::vec3 pos, int num) {
    if (Skill::Emitter* emitter = Find(emitterId)) {
        emitter->CreateAimBullet(pos, num);
    }
}

void General::CreateDirBullet(int emitterId, glm::vec3 pos, glm::vec3 dir, int num) {
    if (Skill::Emitter* emitter = Find(emitterId)) {
        emitter->CreateDirBullet(pos, dir, num);
    }
}

void General::CreateBulletWithTarget(int emitterId, glm::vec3 pos, Platform::Entity* target) {
    if (Skill::Emitter* emitter = Find(emitterId)) {
        emitter->CreateBulletWithTarget(pos, target);
    }
}

void General::CreateBulletTargetWithGraphVar(int emitterId, glm::vec3 pos, Platform::Entity* target,
                                             const std::string& key, float data) {
    if (Skill::Emitter* emitter = Find(emitterId)) {
        emitter->CreateBulletTargetWithGraphVar(pos, target, key, data);
    }
}

void General::CreateBulletWithDir(int emitterId, glm::vec3 pos, glm::vec3 dir) {
    if (Skill::Emitter* emitter = Find(emitterId)) {
        emitter->CreateBulletWithDir(pos, dir);
    }
}

void General::CreateBulletDirWithGraphVar(int emitterId, glm::vec3 pos, glm::vec3 dir,
                                          const std::string& key, float data) {
    if (Skill::Emitter* emitter = Find(emitterId)) {
        emitter->CreateBulletDirWithGraphVar(pos, dir, key, data);
    }
}

void General::CreateBulletWithGraphVar(int emitterId, glm::vec3 pos, const std::string& key,
                                       float data) {
    if (Skill::Emitter* emitter = Find(emitterId)) {
        emitter->CreateBulletWithGraphVar(pos, key, data);
    }
}

Platform::Entity* General::CreateTemplateBullet(Platform::Entity* tmpl, glm::vec3 pos,
                                                int emitterId, Platform::Entity* parent) {
    // Both checks come before the pool is asked, so no instance is taken that could not be
    // started.
    Skill::Emitter* emitter = Find(emitterId);
    if (!emitter || !tmpl) {
        return nullptr;
    }
    Platform::Entity* instance = Common::ObjectPool::PoolExtensions::CreateFromPool(tmpl, -1);
    if (!instance) {
        return nullptr;
    }
    instance->transform().setPosition(pos);
    // The false keeps the local position, so pos ends up relative to the parent. An instance that
    // had no parent, placed at (1, 2, 0) and then put under an unrotated, unscaled parent at (10,
    // 0, 0), stands at (11, 2, 0) in the world.
    instance->transform().SetParent(parent ? &parent->transform() : nullptr, false);
    if (auto* bullet = instance->GetComponent<Skill::IBullet>()) {
        // Init comes last, so the bullet starts with its position and parent already set.
        bullet->Init(emitter);
    }
    return instance;
}

void General::StartFootprintBullet(GamePlay::Func::Footprint* comp, int emitterId,
                                   const std::string& tag) {
    if (!comp) {
        return;
    }
    // The footprint may outlive this component, so its callback holds a reference that it tests at
    // each print instead of a bare this.
    Platform::Ref<General> self(this);
    // Assigning replaces the whole delegate, so arming the same footprint again does not double
    // the bullets. The emitter is looked up at each print, and one that has since gone is skipped.
    comp->spawn = Platform::Delegate<void()>([self, emitterId] {
        General* facade = self.get();
        if (!facade) {
            return;
        }
        if (Skill::Emitter* emitter = facade->Find(emitterId)) {
            glm::vec3 at = facade->entity().transform().position();
            emitter->CreateBullet(glm::vec3(at.x, at.y, 0));
        }
    });
    // The tag is captured by value because the parameter is a reference that may be gone when a
    // print is tested.
    comp->check = [tag](Platform::Ref<Platform::Collider2D> col) {
        return col && col->entity().tag() == tag;
    };
    // Both callbacks must be in place before this, since the first print is left immediately.
    comp->setEnabled(true);
    comp->LeavePrint();
}

void General::RecoverBullet(Skill::IBullet* bullet) {
    if (bullet) {
        bullet->Recover();
    }
}

Skill::Emitter* General::GetEmitter(int id) {
    return Find(id);
}

float General::GetEmitterAttr(int emitterId, const std::string& attrName) {
    Skill::Emitter* emitter = Find(emitterId);
    if (!emitter) {
        throw std::out_of_range("General.GetEmitterAttr: no emitter is registered under " +
                                std::to_string(emitterId));
    }
    return emitter->GetAttr(attrName);
}

void General::ClearEmitterAttrCache(int emitterId) {
    if (Skill::Emitter* emitter = Find(emitterId)) {
        emitter->attr.Clear();
    }
}

void General::CoolDown(int emitterId, float time) {
    Skill::Emitter* emitter = Find(emitterId);
    // ReduceCoolDown changes the emitter, so it stands last in the condition: a disabled emitter
    // is not shortened, and a refused reduction raises no event.
    if (emitter && emitter->enabled() && emitter->ReduceCoolDown(time)) {
        // The emitter receives the full time but the event only whole seconds: 1.8 shortens by 1.8
        // and reports 1, and 0.5 reports 0.
        Hub().gameEvent.ReduceEmitterCd.Trigger(emitterId, Platform::TruncateToInt(time));
    }
}

void General::EmitterEnterCD(int emitterId, float time) {
    // No emitter is looked up, so the event is raised even for an unregistered id. Hub() throws
    // here if the hub is gone.
    Hub().gameEvent.ReduceEmitterEnterCD.Trigger(emitterId, Platform::TruncateToInt(time));
}

}  // namespace Quorvel::SkillGraph::Func
