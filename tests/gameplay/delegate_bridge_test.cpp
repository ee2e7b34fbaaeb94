/*
 * Script functions given to the game's callback fields should arrive as typed C++ functions of a
 * registered shape, and these tests check that for the whole reflected type registry. The fixture
 * binds the types, initialises the bridge and then announces the environment, which makes the
 * bridge register its delegate shapes. The tests then convert functions for each callback member,
 * call callbacks that a script has set, compare the order of the registered shapes and announce
 * something that is no environment.
 */
#include "gameplay/js/delegate_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "common/event/global_event.h"
#include "common/func/delta_timer.h"
#include "gameplay/enemy/live.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/js/call.h"
#include "platform/js/env_value.h"
#include "platform/js/wrap/bind_registry.h"
#include "platform/js/wrap/binding.h"
#include "platform/js/wrap/delegate_shapes.h"
#include "platform/js/wrap/script_source.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/reflect/registry.h"
#include "platform/ui/pointer_event.h"
#include "reflect/gameplay/register.h"
#include "script_host/env/js_manager.h"
#include "support/js_test_env.h"
#include "support/lasting_registry.h"

namespace GamePlay::Js {
namespace {

using Platform::Reflect::TypeKind;

// A script environment bound to every type up to the battle, announced on JsEnvInit.
class DelegateBridgeTest : public TestSupport::JsTest {
  protected:
    void SetUp() override {
        JsTest::SetUp();
        // The order matters: the types are bound before the shapes that mention them are
        // registered, and the bridge is initialised before the event it answers is triggered.
        Platform::Js::BindRegistry(*env, Types());
        DelegateBridge::Initialize();
        Common::Event::GlobalEvent::JsEnvInit->Trigger(Platform::Js::EnvValue(*env));
    }
    // Binding and checks read the same registry, so the members walked in the tests are the ones
    // the environment knows.
    static const Platform::Reflect::Registry& Types() {
        return TestSupport::LastingRegistry<
            &Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes>();
    }

    // Whether a script function handed over where `signature` is expected carries a typed
    // function of a registered shape.
    bool CrossesTyped(const Platform::Reflect::Signature& signature) {
        Platform::Js::EnvCore& core = env->core();
        Platform::Js::Wrap::Binding* binding = Platform::Js::Wrap::Binding::Of(core);
        const Platform::Js::Wrap::DelegateShape* shape = binding->shapes().Find(signature);
        // Without a registered shape there is no function type to ask for, so the member counts as
        // generic.
        if (!shape) {
            return false;
        }
        Platform::Js::ScriptFunction function = EvalFunction("() => {}");
        // The conversion works inside the script engine, where a garbage collection may run or
        // move objects, so the value is held in a root.
        JS::RootedValue value(core.cx(), JS::ObjectValue(*function.box()->object()));
        Platform::Js::Wrap::ScriptSource source(core, binding, value, nullptr);
        std::shared_ptr<Platform::Reflect::Callable> callable = source.ToCallable(signature);
        // A callable alone is not enough, as the generic path yields one too. Only a non-null
        // TypedFunction for the shape's own function type shows that the call skips the generic
        // conversion.
        return callable && callable->TypedFunction(*shape->functionType) != nullptr;
    }
};

// Only these two kinds are let through to the check below, which dereferences the signature of the
// type.
bool IsCallback(const Platform::Reflect::TypeRef& type) {
    return type.kind == TypeKind::Function || type.kind == TypeKind::Delegate;
}

TEST_F(DelegateBridgeTest, AScriptFunctionAssignedToAnyCallbackFieldTakesTheTypedPath) {
    std::vector<std::string> checked;
    std::vector<std::string> generic;
    for (const Platform::Reflect::TypeInfo* type : Types().types()) {
        // Each callback member goes into checked, and into generic as well when it does not cross
        // typed, so a failure can name the member.
        auto check = [&](const std::string& name, const Platform::Reflect::TypeRef& ref) {
            if (!IsCallback(ref)) {
                return;
            }
            checked.push_back(type->fullName + "::" + name);
            if (!CrossesTyped(*ref.signature)) {
                generic.push_back(checked.back());
            }
        };
        for (const auto* list : {&type->fields, &type->staticFields}) {
            for (const Platform::Reflect::Field& field : *list) {
                check(field.name, *field.type);
            }
        }
        for (const auto* list : {&type->properties, &type->staticProperties}) {
            for (const Platform::Reflect::Property& property : *list) {
                check(property.name, *property.type);
            }
        }
    }
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(generic.empty()) << "generic path for " << generic.front();
    // An empty generic list would also result from a walk that found no callbacks. These names
    // prove that the walk reached real members.
    for (const char* field : {"Quorvel::JsTool::GetFinalBulletAttr", "JsManager::JsOnUpdate",
                              "Common::Func::DeltaTimer::OnTimer"}) {
        EXPECT_NE(std::find(checked.begin(), checked.end(), field), checked.end()) << field;
    }
}

TEST_F(DelegateBridgeTest, CallbacksAScriptSetAreCalledWithTheirArguments) {
    Platform::World world;
    JsManager* manager = world.CreateEntity("Js")->AddComponent<JsManager>();
    Common::Func::DeltaTimer timer(0.5f);
    EvalFunction(
        "(m, t) => { m.JsOnUpdate = (dt) => { globalThis.step = dt; }; "
        "t.OnTimer = () => { globalThis.fired = (globalThis.fired || 0) + 1; }; }")
        .As<void(JsManager&, Common::Func::DeltaTimer&)>()(*manager, timer);
    // After the setup call no script variable names the two functions, so the C++ fields alone
    // must keep them alive through the collection.
    Collect();
    manager->JsOnUpdate(0.25f);
    // The timer was made with an interval of 0.5, so one tick of 0.5 fires it once, and the 0.25
    // passed above is what the script stored as step.
    timer.Tick(0.5f);
    EXPECT_EQ(Eval("step + ' ' + fired").asString(), "0.25 1");
}

TEST_F(DelegateBridgeTest, TheGamesKnownShapesComeFirstInTheirOrderThenEveryOtherListedShape) {
    std::vector<std::type_index> shapes = Platform::Js::RegisteredDelegateShapes(*env);
    // Equal counts, together with the fixed front checked below, mean that the known shapes are
    // part of the registry's own list and are not registered a second time behind it.
    ASSERT_EQ(shapes.size(), Types().callbackShapes().size());
    // The comparison is by position, so moving an entry here or in the bridge breaks the test even
    // if the set of shapes stays the same.
    const std::vector<std::type_index> known{
        typeid(Platform::Function<void(int)>),
        typeid(Platform::Function<void(bool)>),
        typeid(Platform::Function<void(float)>),
        typeid(Platform::Function<void(Platform::UI::PointerEventData&)>),
        typeid(Platform::Function<void(Platform::Collider2D&)>),
        typeid(Platform::Function<void(const Platform::Collision2D&)>),
        typeid(Platform::Function<void(int, int)>),
        typeid(Platform::Function<void(int, glm::vec3)>),
        typeid(Platform::Function<void(int, Platform::Ref<Quorvel::Enemy::Live>)>),
        typeid(Platform::Function<bool(Platform::Value)>),
        typeid(Platform::Function<std::optional<std::string>(int)>),
        typeid(Platform::Function<float()>),
        typeid(Platform::Function<float(std::string)>),
        typeid(Platform::Function<float(int, std::string)>),
        typeid(Platform::Function<float(int, int, std::string)>),
    };
    std::vector<std::type_index> front(shapes.begin(),
                                       shapes.begin() + static_cast<long>(known.size()));
    EXPECT_EQ(front, known);
    // Announcing the same environment again registers nothing twice.
    Common::Event::GlobalEvent::JsEnvInit->Trigger(Platform::Js::EnvValue(*env));
    EXPECT_EQ(Platform::Js::RegisteredDelegateShapes(*env), shapes);
}

TEST_F(DelegateBridgeTest, AnAnnouncementWithoutAnEnvironmentIsLogged) {
    Platform::LogCapture log;
    // The event carries an untyped value, so a wrong one can reach the bridge. It must end in
    // exactly one error entry and no exception.
    Common::Event::GlobalEvent::JsEnvInit->Trigger(Platform::Value("not an environment"));
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace GamePlay::Js
