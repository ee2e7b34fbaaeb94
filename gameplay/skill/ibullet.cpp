/*
 * Connects a bullet's attribute cache to the script layer: OnCreate installs a getter that goes
 * through FetchAttr to JsTool with the emitter's and the bullet's ids. The element is read once at
 * creation, so _id has to be set by then.
 */
#include "gameplay/skill/ibullet.h"

#include "config/loader/config.h"
#include "gameplay/skill/emitter.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Skill {

int IBullet::skillId() const {
    const Emitter* owner = emitter.get();
    return owner ? owner->skillId : 0;
}

void IBullet::OnCreate() {
    elementType = static_cast<int>(GamePlay::Setting::Config::cfg_bullet()->Get(_id).Element());
    // A script may keep a copy of getFunc: once the bullet is destroyed it answers 0.
    attr.getFunc = [self = Platform::Ref<IBullet>(this)](std::string key) {
        const IBullet* bullet = self.get();
        return bullet ? bullet->FetchAttr(key) : 0.0f;
    };
}

void IBullet::OnDestroy() {
    OnInit.Clear();
    OnRecover.Clear();
    attr.getFunc = nullptr;
}

float IBullet::FetchAttr(const std::string& key) const {
    // Looked up on each call, so the answer follows the current emitter.
    const Emitter* owner = emitter.get();
    JsTool* tool = JsTool::ins();
    if (!owner || !tool) {
        return 0;
    }
    return tool->GetFinalBulletAttr(owner->id(), _id, key);
}

}  // namespace Quorvel::Skill
