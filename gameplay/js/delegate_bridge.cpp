#include "gameplay/js/delegate_bridge.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/event/global_event.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/js/env_value.h"
#include "platform/js/wrap/delegate_shapes.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"

namespace GamePlay::Js {

void DelegateBridge::Initialize() {
    Common::Event::GlobalEvent::JsEnvInit->AddListener(jsEnvInit_);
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
    using Platform::Js::RegisterDelegateShape;
    // Pointer events and 3D physics have no types in this engine, and the enemy type of the
    // death-in-region event comes with the battle: those shapes are not registered, and such
    // callbacks still cross through the binding's generic conversions.
    RegisterDelegateShape<void(int)>(env);
    RegisterDelegateShape<void(bool)>(env);
    RegisterDelegateShape<void(float)>(env);
    RegisterDelegateShape<void(Platform::Collider2D&)>(env);
    RegisterDelegateShape<void(const Platform::Collision2D&)>(env);
    RegisterDelegateShape<void(int, Platform::Transform&)>(env);
    RegisterDelegateShape<void(glm::vec2)>(env);
    RegisterDelegateShape<void(std::string, std::vector<std::string>)>(env);
    RegisterDelegateShape<void(std::string, std::string)>(env);
    RegisterDelegateShape<void(int, int)>(env);
    RegisterDelegateShape<void(int, glm::vec3)>(env);
    RegisterDelegateShape<bool(Platform::Value)>(env);
    // "No text" is an empty optional, as the callback table answers it.
    RegisterDelegateShape<std::optional<std::string>(int)>(env);
    RegisterDelegateShape<float()>(env);
    RegisterDelegateShape<float(std::string)>(env);
    RegisterDelegateShape<float(int, std::string)>(env);
    RegisterDelegateShape<bool()>(env);
    RegisterDelegateShape<std::vector<int>(int)>(env);
    RegisterDelegateShape<std::vector<int>(int, int)>(env);
    RegisterDelegateShape<float(int, int, std::string)>(env);
}

}  // namespace GamePlay::Js
