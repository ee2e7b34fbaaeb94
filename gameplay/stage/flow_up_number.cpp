/*
 * Shows a number by taking a pooled object, scattering it around a point and starting its
 * animation. The work after the pool request runs once the object arrives; position, text and
 * colour are parameters by value, so they outlive the wait.
 */
#include "gameplay/stage/flow_up_number.h"

#include <memory>

#include "common/object_pool/pool_extensions.h"
#include "gameplay/stage/flow_up_number_item.h"
#include "platform/core/entity.h"
#include "platform/core/random.h"

namespace GamePlay::Func {

Platform::Task<void> FlowUpNumber::AddNumber(glm::vec3 pos, std::string text, Platform::Color color,
                                             bool crit) {
    Platform::Ref<FlowUpNumber> self(this);
    auto reference = std::make_shared<Platform::AssetReference>(asset);
    Platform::Ref<Platform::Entity> number =
        co_await Common::ObjectPool::PoolExtensions::CreateFromPool(reference, this, kLimit);
    Platform::Entity* shown = number.get();
    if (!shown || !self) {
        co_return;
    }
    // Read before SetParent, which may change the world position when it is passed false.
    float z = shown->transform().position().z;
    shown->transform().SetParent(&self->transform(), false);
    Platform::Random& random = Platform::Random::Instance();
    // With pos.x at 5 and ranRangeX at 0.5, the number lands between 4.5 and 5.5.
    float x = pos.x + random.Range(-self->ranRangeX, self->ranRangeX);
    float y = pos.y + random.Range(-self->ranRangeY, self->ranRangeY);
    shown->transform().setPosition({x, y, z});
    if (auto* item = shown->GetComponent<FlowUpNumberItem>()) {
        item->Show(text, color, crit);
    }
}

}  // namespace GamePlay::Func
