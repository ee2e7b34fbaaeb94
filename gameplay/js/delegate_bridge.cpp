#include "gameplay/js/delegate_bridge.h"

#include <algorithm>
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/event/global_event.h"
#include "gameplay/enemy/live.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/js/env_value.h"
#include "platform/js/wrap/delegate_shapes.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/reflect/convert_callables.h"
#include "platform/ui/pointer_event.h"

namespace GamePlay::Js {
namespace {

using Platform::Reflect::Signature;
using Platform::Reflect::SignatureOf;

// The order in which the callback shapes that scripts hand over are registered, as the game
// knows them: actions, then functions. Shapes of types this engine does not have (3D physics)
// are absent; the order of the others is kept.
const std::array<const Signature*, 22>& KnownOrder() {
    static const std::array<const Signature*, 22> order{
        &SignatureOf<void, int>(),
        &SignatureOf<void, bool>(),
        &SignatureOf<void, float>(),
        &SignatureOf<void, Platform::UI::PointerEventData&>(),
        &SignatureOf<void, Platform::Collider2D&>(),
        &SignatureOf<void, const Platform::Collision2D&>(),
        &SignatureOf<void, int, Platform::Transform&>(),
        &SignatureOf<void, glm::vec2>(),
        &SignatureOf<void, std::string, std::vector<std::string>>(),
        &SignatureOf<void, std::string, std::string>(),
        &SignatureOf<void, int, int>(),
        &SignatureOf<void, int, glm::vec3>(),
        &SignatureOf<void, int, Platform::Ref<Quorvel::Enemy::Live>>(),
        &SignatureOf<bool, Platform::Value>(),
        // "No text" is an empty optional, as the callback table answers it.
        &SignatureOf<std::optional<std::string>, int>(),
        &SignatureOf<float>(),
        &SignatureOf<float, std::string>(),
        &SignatureOf<float, int, std::string>(),
        &SignatureOf<bool>(),
        &SignatureOf<std::vector<int>, int>(),
        &SignatureOf<std::vector<int>, int, int>(),
        &SignatureOf<float, int, int, std::string>(),
    };
    return order;
}

// Where `shape` comes in KnownOrder(); after all of them when it is not there.
size_t Rank(const Platform::Reflect::CallbackShape& shape) {
    const auto& order = KnownOrder();
    return static_cast<size_t>(std::find(order.begin(), order.end(), shape.signature) -
                               order.begin());
}

}  // namespace

void DelegateBridge::Initialize() {
    auto& announced = *Common::Event::GlobalEvent::JsEnvInit;
    announced.RemoveListener(jsEnvInit_);
    announced.AddListener(jsEnvInit_);
}

void DelegateBridge::OnJsEnvInit(Platform::Value announced) {
    Platform::Js::Env* env = Platform::Js::EnvFromValue(announced);
    if (!env) {
        Platform::Log::Error("DelegateBridge: JsEnvInit carried no live script environment");
        return;
    }
    RegisterShapes(*env);
}

void DelegateBridge::RegisterShapes(Platform::Js::Env& env) {
    std::vector<Platform::Reflect::CallbackShape> shapes = Platform::Js::ListedCallbackShapes(env);
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const auto& a, const auto& b) { return Rank(a) < Rank(b); });
    for (const Platform::Reflect::CallbackShape& shape : shapes) {
        Platform::Js::RegisterDelegateShape(env, shape);
    }
}

}  // namespace GamePlay::Js
