#pragma once

#include <string>

#include "platform/core/object.h"

namespace Platform {

// A named text asset, such as a JSON table file. Its name is the Object's name.
class TextAsset : public Object {
  public:
    TextAsset() = default;
    TextAsset(std::string name, std::string text) : text_(std::move(text)) {
        setName(std::move(name));
    }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

  private:
    std::string text_;
};

}  // namespace Platform
