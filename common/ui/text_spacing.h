#pragma once

#include <vector>

#include "platform/reflect/markers.h"
#include "platform/ui/mesh_effect.h"

namespace Common::UI {

// Extra space between the letters of the text on its object, by the text's alignment.
class TextSpacing : public Platform::UI::BaseMeshEffect {
  public:
    enum class HorizontalAligmentType { Left = 0, Center = 1, Right = 2 };

    // The vertices of one line of text: six per character.
    class Line {
      public:
        // Starts at `startVertexIndex` and spans `length` characters.
        Line(int startVertexIndex, int length)
            : _startVertexIndex(startVertexIndex),
              _endVertexIndex(startVertexIndex + length * 6 - 1),
              _vertexCount(length * 6) {}

        QUORVEL_PROPERTY int StartVertexIndex() const { return _startVertexIndex; }
        QUORVEL_PROPERTY int EndVertexIndex() const { return _endVertexIndex; }
        QUORVEL_PROPERTY int VertexCount() const { return _vertexCount; }

      private:
        int _startVertexIndex;
        int _endVertexIndex;
        int _vertexCount;
    };

    // Local units moved per character.
    float Spacing = 0;

    // Moves each character of each line by Spacing times its place, counted from the left,
    // the centre or the right by the alignment. Without a text on the object it logs
    // "Missing Text component".
    void ModifyMesh(std::vector<Platform::UI::UIVertex>& vertices) override;
};

}  // namespace Common::UI
