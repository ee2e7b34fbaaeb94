#pragma once

#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/mesh_effect.h"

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

    // The mesh as last built: six vertices (two triangles) per visible character, line breaks
    // included, each character fontSize / 2 wide and fontSize high, lines fontSize apart
    // downwards, in the label's colour; then changed by the entity's running mesh effects.
    const std::vector<UIVertex>& mesh() const { return mesh_; }
    // Builds the mesh now.
    void RebuildMesh();
    // After every frame: builds the mesh again when the text, colour or size changed.
    void OnLateUpdate(float deltaTime) override;

  private:
    std::vector<UIVertex> mesh_;
    std::string builtText_;
    Color builtColor_{-1, -1, -1, -1};
    int builtSize_ = -1;
};

}  // namespace Platform::UI
