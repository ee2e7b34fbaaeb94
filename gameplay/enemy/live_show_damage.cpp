#include <array>

#include "common/utils/text.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/stage/flow_up_number.h"

namespace Quorvel::Enemy {

namespace {

// Damage colours by element: normal, fire, ice, thunder.
const std::array<Platform::Color, 4>& DamageColors() {
    static const std::array<Platform::Color, 4> colors = {
        Platform::Color(1, 1, 1, 1), Common::Utils::HexToColor("#FF6161"),
        Common::Utils::HexToColor("#80DCFF"), Common::Utils::HexToColor("#D780FF")};
    return colors;
}

}  // namespace

void Live::ShowDamage(int damage, int element, bool crti) {
    if (damage <= 0 || !showDamge) {
        return;
    }
    Env* hub = env.get();
    GamePlay::Func::FlowUpNumber* numbers = hub ? hub->flowUpNumber.get() : nullptr;
    if (!numbers) {
        return;
    }
    const auto& colors = DamageColors();
    // Elements come from cfg::ElementType only; another value has no colour and shows white.
    Platform::Color color =
        element >= 0 && element < static_cast<int>(colors.size()) ? colors[element] : colors[0];
    glm::vec3 at = colliderAvatar ? colliderAvatar->transform().position() : transform().position();
    numbers->AddNumber(at, Common::Utils::SpriteTextNumber(damage), color, crti);
}

}  // namespace Quorvel::Enemy
