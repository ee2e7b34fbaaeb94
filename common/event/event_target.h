#pragma once

#include <string>

#include "common/event/event.h"
#include "platform/core/component.h"
#include "platform/core/value.h"

namespace Common::Event {

// A per-object hub of string-named events ("OnDead", "OnHit", "AddBuff_" + a buff name...).
// A listener of one name subscribes to `evt[name]` and receives the argument; a listener on
// `evt` itself receives every (name, argument) pair.
class EventTarget : public Platform::Component {
  public:
    Event<std::string, Platform::Value> evt;

    // Fires `evtName` with a null argument.
    void Trigger(const std::string& evtName);
    // Fires `evtName` with `arg`: the listeners of arg under the name, of the name, then of
    // `evt` itself.
    void Trigger(const std::string& evtName, const Platform::Value& arg);
};

}  // namespace Common::Event
