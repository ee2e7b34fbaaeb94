#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/ui/label.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::UI {

// The battle clock: shows the hub's second count as minutes and seconds ("01:15").
class TimeText : public Platform::Component {
  public:
    // The text on the same object, found when created.
    Platform::Ref<Platform::UI::Label> TextTime;

    // "mm:ss" of `second`: whole minutes and the seconds left, each at least two digits
    // (0 gives "00:00", 75 "01:15", 6000 "100:00").
    static std::string Format(int second);

    // Finds the text and, when a hub exists, listens to its SecondAlert.
    void OnCreate() override;
    void OnDestroy() override;

  private:
    Platform::Ref<Env> env_;
    Platform::Function<void(int)> onSecond_;
};

}  // namespace Quorvel::UI
