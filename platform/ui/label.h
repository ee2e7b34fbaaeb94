#pragma once

#include <string>

#include "platform/core/component.h"

namespace Platform::UI {

// A rich-text label: the text it shows. Nothing is drawn; the model is what tests and the game
// read.
class Label : public Component {
  public:
    std::string text;
};

}  // namespace Platform::UI
