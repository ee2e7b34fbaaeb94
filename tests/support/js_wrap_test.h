#pragma once

#include <memory>
#include <string>

#include "platform/js/call.h"
#include "platform/js/wrap/bind_registry.h"
#include "platform/reflect/registry.h"
#include "reflect/js_wrap_fixture/register.h"
#include "reflect/reflect_fixture/register.h"
#include "support/js_test_env.h"
#include "support/lasting_registry.h"

namespace TestSupport {

// An environment with the wrappers of the platform types and the two reflected test fixtures
// (tests/platform/reflect_fixture, tests/platform/js_wrap_fixture) bound.
class JsWrapTest : public JsTest {
  protected:
    void SetUp() override {
        JsTest::SetUp();
        Platform::Js::BindRegistry(*env, Types());
    }

    static const Platform::Reflect::Registry& Types() {
        return TestSupport::LastingRegistry<
            &Platform::Reflect::Generated::reflect_fixture::RegisterGeneratedTypes,
            &Platform::Reflect::Generated::js_wrap_fixture::RegisterGeneratedTypes>();
    }

    // Makes `object` the script global `name`, passed by reference (its wrapper).
    template <class T>
    void Expose(const std::string& name, T& object) {
        EvalFunction("(v) => { globalThis['" + name + "'] = v; }").As<void(T&)>()(object);
    }

    // The message of the script exception `script` throws, or "no exception".
    std::string Thrown(const std::string& script) {
        return Eval("(() => { try { " + script + "; return 'no exception'; } catch (e) { return " +
                    "e.name + ': ' + e.message; } })()")
            .asString();
    }
};

}  // namespace TestSupport
