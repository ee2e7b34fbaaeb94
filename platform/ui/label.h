#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace Platform::UI {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

// A rich-text label: the text it shows, with its markup (<b>, <i>, <color=...>, <size=...>)
// when supportRichText is set. Nothing is drawn; the model is what tests and the game read.
class Label : public Graphic {
  public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;

    // The characters a reader sees: text without its markup tags when supportRichText is set.
    std::string visibleText() const;
};

}  // namespace Platform::UI
