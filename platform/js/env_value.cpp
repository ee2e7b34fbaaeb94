#include "platform/js/env_value.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/js/env.h"

namespace Platform::Js {
namespace {

// Carries the generation only: the environment is looked up again on every use, so a value
// kept past the environment's end reads as none instead of pointing at a freed object.
class EnvToken final : public BoxedObject {
  public:
    explicit EnvToken(uint64_t generation) : generation(generation) {}
    std::string typeName() const override { return "script environment"; }
    const uint64_t generation;
};

}  // namespace

Value EnvValue(Env& env) {
    return Value(std::make_shared<EnvToken>(env.generation()));
}

Env* EnvFromValue(const Value& value) {
    const auto* token = dynamic_cast<const EnvToken*>(value.asBoxed().get());
    if (!token) {
        return nullptr;
    }
    Env* env = Env::FindLive(token->generation);
    return env && !env->disposed() ? env : nullptr;
}

}  // namespace Platform::Js
