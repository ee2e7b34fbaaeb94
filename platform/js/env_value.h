#pragma once

#include "platform/core/value.h"

namespace Platform::Js {

class Env;

// The environment as a dynamic value, for events that announce a new environment to listeners
// that register what they need with it.
Value EnvValue(Env& env);
// The environment `value` carries, or nullptr when it carries none or that environment has
// been disposed or destroyed since.
Env* EnvFromValue(const Value& value);

}  // namespace Platform::Js
