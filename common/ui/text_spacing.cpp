/*
 * Spreads a label's letters by shifting its finished mesh sideways. The text is split into lines,
 * and their character counts give each line's range of vertices; each vertex then moves by Spacing
 * times the place of its character, so a letter's six vertices move together and it keeps its
 * shape. This relies on the mesh holding six vertices per code point in text order, newlines
 * included.
 */
#include "common/ui/text_spacing.h"

#include <string>
#include <string_view>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/ui/label.h"

namespace Common::UI {
namespace {

using Align = TextSpacing::HorizontalAligmentType;
using Platform::UI::TextAnchor;

Align AlignmentOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return Align::Left;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return Align::Center;
        default:
            return Align::Right;
    }
}

// Characters (code points) of a UTF-8 text.
int Characters(std::string_view text) {
    int count = 0;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a character and add nothing: a two-byte letter
        // counts once.
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // Added even when empty, so the result has at least one line and a text ending in a newline
    // gets an empty last one.
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

void TextSpacing::ModifyMesh(std::vector<Platform::UI::UIVertex>& vertices) {
    if (!isActiveAndEnabled() || vertices.empty()) {
        return;
    }
    auto* text = entity().GetComponent<Platform::UI::Label>();
    if (!text) {
        Platform::Log::Error("Missing Text component");
        return;
    }
    const Align alignment = AlignmentOf(text->alignment);
    const std::vector<std::string_view> texts = SplitLines(text->text);
    std::vector<Line> lines;
    for (size_t i = 0; i < texts.size(); ++i) {
        int length = Characters(texts[i]);
        bool last = i + 1 == texts.size();
        if (i == 0) {
            lines.emplace_back(0, length + 1);
        } else {
            // A line before the last also covers its newline's six vertices: "ab\ncd" gives 0 to
            // 17, then 18 to 29.
            lines.emplace_back(lines.back().EndVertexIndex() + 1, last ? length : length + 1);
        }
    }
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const int start = line.StartVertexIndex();
        // The last of several lines has no newline in its range, so 6 makes up for it: both lines
        // of "ab\ncd" get c = 17, and c / 6 = 2 letters.
        const int c = line.EndVertexIndex() - start + (i + 1 == lines.size() ? 6 : 0);
        // The bound on count guards against a text with more characters than the mesh has.
        for (int j = start; j <= line.EndVertexIndex() && j < count; ++j) {
            const int k = (j - start) / 6;
            float d = static_cast<float>(k);
            if (alignment == Align::Right) {
                // Division truncates toward zero: with c = 17 the two letters get -1 and 0, so the
                // last one stays put.
                const int fromEnd = (j - start - c) / 6 + 1;
                d = static_cast<float>(fromEnd);
            } else if (alignment == Align::Center) {
                // Two letters (c = 17) get -0.5 and 0.5; three (c = 23) get -1, 0 and 1. The half
                // step is for even counts, which have no middle letter.
                const int fromCentre = k - c / 12;
                d = static_cast<float>(fromCentre) + ((c / 6) % 2 == 0 ? 0.5f : 0.0f);
            }
            vertices[j].position.x += Spacing * d;
        }
    }
}

}  // namespace Common::UI
