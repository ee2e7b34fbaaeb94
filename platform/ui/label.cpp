/*
 * Strips markup from a label's text and builds a mesh of equal-sized character cells from what
 * remains. OnLateUpdate compares the text, colour and size with those of the last build and calls
 * RebuildMesh on a difference; RebuildMesh lays out visibleText and then hands the vertices to the
 * entity's mesh effects.
 */
#include "platform/ui/label.h"

#include <array>
#include <string_view>

#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace Platform::UI {
namespace {

// Whether `tag` (the text between < and >) is markup that the label understands.
bool IsMarkup(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') {
        tag.remove_prefix(1);
    }
    // Without a '=' the whole tag is the name: "color=red" gives "color" and "/b" gives "b". The
    // match is exact, so "B" is not markup.
    std::string_view name = tag.substr(0, tag.find('='));
    constexpr std::array<std::string_view, 6> kNames = {"b",    "i",        "color",
                                                        "size", "material", "quad"};
    for (std::string_view known : kNames) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string Label::visibleText() const {
    if (!supportRichText) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // A '<' that opens no known tag stays as text and the scan moves on by one character:
        // "<<b>x" gives "<x".
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string::npos &&
                IsMarkup(std::string_view(text).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

void Label::RebuildMesh() {
    // Recorded before the effects run, so if one of them changes the text, colour or size, the
    // next late update builds again.
    builtText_ = text;
    builtColor_ = color;
    builtSize_ = fontSize;
    mesh_.clear();
    const float width = static_cast<float>(fontSize) / 2;
    const float height = static_cast<float>(fontSize);
    float x = 0, y = 0;
    for (unsigned char c : visibleText()) {
        // In UTF-8 such bytes have the top bits 10, so the two bytes of "é" (C3 A9) make one cell.
        if ((c & 0xC0) == 0x80) {
            continue;  // a continuation byte of the same character
        }
        const glm::vec3 corners[4] = {
            {x, y, 0}, {x, y + height, 0}, {x + width, y + height, 0}, {x + width, y, 0}};
        for (int corner : {0, 1, 2, 2, 3, 0}) {
            mesh_.push_back({corners[corner], color});
        }
        // The break has its own cell before the line moves down: at size 14, "ab\nc" gives 24
        // vertices and puts "c" at (0, -14).
        if (c == '\n') {
            x = 0;
            y -= height;
        } else {
            x += width;
        }
    }
    // Collected first, since an effect may change the entity's component list while it runs.
    std::vector<Ref<Component>> effects;
    for (const auto& component : entity().components()) {
        if (dynamic_cast<BaseMeshEffect*>(component.get())) {
            effects.emplace_back(component.get());
        }
    }
    for (const auto& ref : effects) {
        if (auto* effect = dynamic_cast<BaseMeshEffect*>(ref.get());
            effect && effect->isActiveAndEnabled()) {
            world().RunHook(*effect, "ModifyMesh", [&] { effect->ModifyMesh(mesh_); });
        }
    }
}

void Label::OnLateUpdate(float) {
    // The built colour and size start at -1, so with ordinary values the first late update builds
    // even for empty text.
    if (text != builtText_ || color != builtColor_ || fontSize != builtSize_) {
        RebuildMesh();
    }
}

}  // namespace Platform::UI
