#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "common/func/map_caches.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill {

class Emitter;

// What every bullet has: its bullet id (a cfg_bullet id, settings), element, target,
// direction, damage scale, the emitter that started it and an attribute cache that the script
// layer fills. The kinds of bullet say how a bullet starts and ends.
class IBullet : public Platform::Component {
  public:
    // Given by the creating operation; not part of the template.
    Platform::Ref<Platform::Entity> target;
    glm::vec3 direction{0};
    // Factor on the damage dealt; 1 unless the template or the script layer says otherwise.
    float damageScale = 1;
    // The start and end hooks of the bullet's behaviour components.
    Platform::Delegate<void()> OnInit;
    Platform::Delegate<void()> OnRecover;
    // The bullet id (settings).
    int _id = 0;
    // Attributes by key: JsTool.GetFinalBulletAttr(emitter id, bullet id, key) on a miss; 0
    // while the bullet has no emitter (or no script layer exists).
    Common::Func::MapCaches<std::string, float> attr;
    // The bullet's element (a cfg::ElementType), read from the bullet record when made.
    int elementType = 0;
    // The emitter that started the bullet; missing while the bullet is pooled.
    Platform::Ref<Emitter> emitter;

    int id() const { return _id; }
    // The emitter's skill id; 0 without an emitter.
    int skillId() const;

    // Starts the bullet for `emitter` (the emitter's create operations call it).
    virtual void Init(Emitter* emitter) = 0;
    // Ends the bullet and returns it to its pool.
    virtual void Recover() = 0;

    // Reads the element of the bullet record (fails for an id the bullet table lacks) and
    // sets the attribute getter.
    void OnCreate() override;
    // Drops the hooks and the attribute getter.
    void OnDestroy() override;

  private:
    float FetchAttr(const std::string& key) const;
};

}  // namespace Quorvel::Skill
