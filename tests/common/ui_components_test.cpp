/*
 * Drives UI components through a simulated world and checks the geometry, colours, events and log
 * texts they leave behind. A test builds entities, adds the component with a lambda that fills its
 * fields, then calls it directly or ticks the world and reads the result back from the platform
 * objects. The world owns the entities, so the raw pointers held here last until their entity is
 * destroyed. Inputs are chosen so that the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/object_pool/template_pool.h"
#include "common/ui/ani_progress_bar.h"
#include "common/ui/attach_to_world_obj.h"
#include "common/ui/copy_transform.h"
#include "common/ui/event_trigger_listener.h"
#include "common/ui/object_drag_handler.h"
#include "common/ui/progress_grid.h"
#include "common/ui/scroll_view_nevigation.h"
#include "common/ui/text_spacing.h"
#include "common/ui/ui_custom_text_gradient.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace Common::UI {
namespace {

using Platform::UI::CreateRect;
using Platform::UI::RectTransform;

// GoogleTest builds a new fixture for each test, so no entity carries over. `canvasRect` and
// `canvas` are borrowed from `world` and dangle once the canvas entity is destroyed, as happens at
// the end of the progress bar test.
class UiComponentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        canvasRect = CreateRect(world, "Canvas");
        canvas = canvasRect->entity().AddComponent<Platform::UI::Canvas>();
    }
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) {
            world.Tick(dt);
        }
    }
    Platform::World world;
    RectTransform* canvasRect = nullptr;
    Platform::UI::Canvas* canvas = nullptr;
};

class ProgressGridTest : public UiComponentsTest {
  protected:
    // Puts the pool on the grid's own entity and creates `layout` and `empty` side by side below
    // it. Each call overwrites those two members, so a test that builds several grids checks the
    // newest one.
    ProgressGrid* Grid(int min, int split) {
        Platform::Entity* line = world.CreateEntityIn(world.templateStore(), "Line");
        auto* self = CreateRect(world, "Grid", &canvasRect->entity());
        auto* pool = self->entity().AddComponent<ObjectPool::TemplatePool>(
            [&](ObjectPool::TemplatePool& p) { p.template_ = line; });
        layout = CreateRect(world, "Layout", &self->entity());
        empty = CreateRect(world, "Empty", &self->entity());
        return self->entity().AddComponent<ProgressGrid>([&](ProgressGrid& g) {
            g.min = min;
            g.split = split;
            g.pool = pool;
            g.layout = layout;
            g.empty = empty;
        });
    }
    std::vector<float> Heights(const ProgressGrid& grid) {
        std::vector<float> out;
        for (const auto& line : grid.lines) {
            out.push_back(line->transform().localScale().y);
        }
        return out;
    }
    RectTransform* layout = nullptr;
    RectTransform* empty = nullptr;
};

// A value fills cells of size `min`, with a separator between neighbours: 25 at 10 gives cells of
// 10, 10 and 5, thus 2 separators and a last cell scaled to 0.5. An exact multiple such as 30
// leaves the last cell at 1, and so does 0.
TEST_F(ProgressGridTest, CellsOfTheValueGetSeparatorsAndTheLastCellShowsItsShare) {
    struct Case {
        float val;
        int min;
        size_t lines;
        float emptyScale;
    };
    for (Case c :
         {Case{25, 10, 2, 0.5f}, Case{30, 10, 2, 1}, Case{5, 10, 0, 0.5f}, Case{0, 10, 0, 1}}) {
        SCOPED_TRACE(c.val);
        ProgressGrid* grid = Grid(c.min, 10);
        grid->setVal(c.val);
        EXPECT_EQ(grid->lines.size(), c.lines);
        // `empty` was created beside the layout, so setVal must have moved it inside, behind the
        // separators.
        EXPECT_EQ(empty->transform().parent(), &layout->transform());
        EXPECT_EQ(layout->transform().children().back(), &empty->transform());
        EXPECT_FLOAT_EQ(empty->transform().localScale().x, c.emptyScale);
        world.DestroyImmediate(&grid->entity());
    }
}

// With cells of 1, a value of 25 gives 24 separators, and those at indices 9 and 19, the 10th and
// 20th, are tall.
TEST_F(ProgressGridTest, EverySplitThSeparatorIsTallAndARebuildReusesThePool) {
    ProgressGrid* grid = Grid(1, 10);
    grid->setVal(25);
    std::vector<float> heights = Heights(*grid);
    ASSERT_EQ(heights.size(), 24u);
    for (size_t i = 0; i < heights.size(); ++i) {
        EXPECT_EQ(heights[i], (i + 1) % 10 == 0 ? 1.0f : 0.5f) << i;
    }
    Platform::Entity* last = grid->lines.back().get();
    grid->setVal(3);
    EXPECT_EQ(grid->lines.size(), 2u);
    EXPECT_EQ(grid->lines.front().get(), last);  // returned first, taken again first
    // A split of 0 means no tall separators and must not end in a modulo by zero; 12 cells then
    // give 11 short ones.
    grid->split = 0;
    grid->setVal(12);
    EXPECT_EQ(Heights(*grid), std::vector<float>(11, 0.5f));
}

TEST_F(ProgressGridTest, ACellOfNoValueAndHugeValuesAllocateNothingUnbounded) {
    Platform::LogCapture log;
    ProgressGrid* grid = Grid(0, 10);
    grid->setVal(25);
    EXPECT_TRUE(grid->lines.empty());
    EXPECT_TRUE(log.Contains("must be above 0"));
    grid->min = 1;
    grid->setVal(1e12f);
    EXPECT_EQ(grid->lines.size(), static_cast<size_t>(ProgressGrid::kMaxLines));
    EXPECT_TRUE(log.Contains("showing the first 1000 separators"));
    // NaN counts as no value: the lines of the previous call go away and the last cell returns to
    // full width.
    grid->setVal(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(grid->lines.empty());
    EXPECT_FLOAT_EQ(empty->transform().localScale().x, 1);
}

TEST_F(UiComponentsTest, AProgressBarGlidesAndARestartBeginsAtTheCurrentValue) {
    auto* bar = canvasRect->entity().AddComponent<Platform::UI::Slider>();
    auto* ani = canvasRect->entity().AddComponent<AniProgressBar>(
        [](AniProgressBar& a) { a.duration = 1; });
    EXPECT_EQ(ani->progressBar(), bar);
    ani->setValue(1);
    // The ease is set after setValue, on the tween that call left behind, because a linear curve
    // makes the value at a given frame predictable. The restart below needs it again.
    ani->tween->SetEase(Platform::Ease::Linear);
    Frames(5);  // the tween starts in the next frame: half its length
    float halfway = bar->value();
    EXPECT_NEAR(halfway, 0.5f, 1e-5f);
    ani->setValue(0);
    ani->tween->SetEase(Platform::Ease::Linear);
    // One frame of 0.1 s in a glide of 1 s covers a tenth of the way from 0.5 to 0, giving 0.45.
    Frames(1);
    EXPECT_NEAR(bar->value(), halfway * 0.9f, 1e-5f);  // from 0.5, not from 1
    Frames(11);
    EXPECT_EQ(bar->value(), 0);

    auto* image = canvasRect->entity().AddComponent<Platform::UI::Image>();
    auto* fill = canvasRect->entity().AddComponent<AniProgressBar2>([&](AniProgressBar2& a) {
        a.duration = 0.5f;
        a.image = image;
    });
    fill->setValue(0.25f);
    Frames(7);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    // This glide is still running when its entity is destroyed. The ticks that follow carry no
    // assertion: a tween that outlived the image would write to a dead object.
    fill->setValue(1);
    world.DestroyImmediate(&canvasRect->entity());
    Frames(7);  // the tween died with the bar
}

TEST_F(UiComponentsTest, AnElementFollowsItsWorldObjectOnScreen) {
    Platform::Entity* eye = world.CreateEntity("Main Camera");
    eye->setTag(Platform::Camera::kMainTag);
    eye->AddComponent<Platform::Camera>();
    Platform::Entity* hero = world.CreateEntity("hero");
    hero->transform().setPosition({1, 2, 0});
    RectTransform* label = CreateRect(world, "Name", &canvasRect->entity());
    auto* follow = label->entity().AddComponent<AttachToWorldObj>([&](AttachToWorldObj& a) {
        a.canvas = canvas;
        a.target = hero;
        a.offsetY = 30;
    });
    Frames(1);
    // 10 world units span 1080 pixels: (1, 2) is 108 and 216 pixels from the centre.
    EXPECT_NEAR(label->anchoredPosition().x, 108, 1e-3f);
    // The hero's height gives 216 pixels, and `offsetY` adds 30.
    EXPECT_NEAR(label->anchoredPosition().y, 246, 1e-3f);
    // SetPos takes a screen point, here the centre, and adds no `offsetY`. No frame may run before
    // the hero is destroyed, or the follower would move the label back to it.
    follow->SetPos(glm::vec2(960, 540));
    EXPECT_NEAR(label->anchoredPosition().y, 0, 1e-3f);
    world.DestroyImmediate(hero);
    // With its target gone, the label must stay where it was last put.
    Frames(1);
    EXPECT_NEAR(label->anchoredPosition().y, 0, 1e-3f);
}

// Offsets are measured from the anchors, so equal offsets mean equal edges only while both rects
// share anchors and parent. The test therefore stretches both over the canvas first.
TEST_F(UiComponentsTest, CopyTransformTakesTheTargetsEdges) {
    RectTransform* source = CreateRect(world, "Source", &canvasRect->entity());
    source->anchorMin = {0, 0};
    source->anchorMax = {1, 1};
    source->setOffsetMin({5, 6});
    source->setOffsetMax({-7, -8});
    RectTransform* copy = CreateRect(world, "Copy", &canvasRect->entity());
    copy->anchorMin = {0, 0};
    copy->anchorMax = {1, 1};
    copy->entity().AddComponent<CopyTransform>([&](CopyTransform& c) { c.target = source; });
    Frames(1);
    EXPECT_EQ(copy->offsetMin(), glm::vec2(5, 6));
    EXPECT_EQ(copy->offsetMax(), glm::vec2(-7, -8));
}

TEST_F(UiComponentsTest, PointerRelaysPassTheirEventsAndTheirObject) {
    // The card reaches from 810 to 1110 and from 390 to 690 around the screen centre, so the press
    // and the release 40 pixels further right both land on it. The gesture thus counts as a click
    // as well as a drag.
    RectTransform* card = CreateRect(world, "Card", &canvasRect->entity(), {300, 300});
    card->entity().AddComponent<Platform::UI::Image>();
    auto* drag = card->entity().AddComponent<ObjectDragHandler>();
    std::vector<std::string> seen;
    drag->onPointerDown += [&](Platform::UI::PointerEventData& e) {
        seen.push_back("down " + std::to_string(e.pointerId));
    };
    drag->onBeginDrag += [&](Platform::UI::PointerEventData&) { seen.push_back("begin"); };
    drag->onPointerClick += [&](Platform::UI::PointerEventData&) { seen.push_back("click"); };
    drag->onEndDrag += [&](Platform::UI::PointerEventData&) { seen.push_back("end"); };
    auto* listener = Button::EventTriggerListener::Get(card->transform());
    // A second Get, through the entity instead of its transform, must return the listener already
    // there.
    EXPECT_EQ(Button::EventTriggerListener::Get(card->entity()), listener);
    listener->onClick += [&](Platform::Entity* go) { seen.push_back("listener " + go->name()); };

    auto& input = world.GetSystem<Platform::InputSource>();
    input.PointerDown(2, {960, 540});
    input.PointerMove(2, {1000, 540});
    input.PointerUp(2, {1000, 540});
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 2", "begin", "click", "listener Card", "end"}));
}

TEST_F(UiComponentsTest, TheScrollViewsPartsAreFoundAndCentresIgnoreThePivot) {
    RectTransform* view = CreateRect(world, "Scroll", &canvasRect->entity(), {200, 200});
    RectTransform* port = CreateRect(world, "Viewport", &view->entity(), {200, 200});
    RectTransform* content = CreateRect(world, "Content", &port->entity(), {200, 600});
    view->entity().AddComponent<Platform::UI::ScrollRect>();
    auto* nav = view->entity().AddComponent<ScrollViewNevigation>();
    EXPECT_EQ(nav->viewport.get(), port);
    EXPECT_EQ(nav->content.get(), content);
    EXPECT_EQ(nav->rectTransform.get(), view);
    ASSERT_TRUE(nav->scrollRect);
    // With the pivot at the top left, the content's position is that corner. Half of 200 to the
    // right and half of 600 down lead to the centre, hence (100, -300) from the viewport.
    content->pivot = {0, 1};
    content->setAnchoredPosition({0, 0});
    glm::vec3 centre = nav->Clear_Pivot_Offset(*content);
    EXPECT_EQ(centre, port->transform().position() + glm::vec3(100, -300, 0));
}

// A label of `text` at font size 10 on a new entity "text".
Platform::UI::Label* TextLabel(Platform::World& world, std::string text) {
    Platform::Entity* entity = world.CreateEntity("text");
    return entity->AddComponent<Platform::UI::Label>([&](Platform::UI::Label& l) {
        l.text = std::move(text);
        l.fontSize = 10;
    });
}

TEST(UICustomTextGradientTest, BottomMiddleAndTopTakeTheirColoursAndAFlatMeshStaysFinite) {
    Platform::World world;
    auto* label = TextLabel(world, "ab\ncd");
    Platform::Entity* text = &label->entity();
    auto* gradient = text->AddComponent<UICustomTextGradient>([](UICustomTextGradient& g) {
        g.bottomColor = {0, 0, 1, 1};
        g.topColor = {1, 0, 0, 1};
    });
    world.Tick(0.02f);
    const auto& mesh = label->mesh();
    ASSERT_EQ(mesh.size(), 5u * 6);  // four letters and a line break
    // Finds the first vertex at exactly this height; the heights are whole numbers, so == holds.
    // The fallback of -1 equals no expected colour, which makes a missing height fail.
    auto colourAt = [&](float y) {
        for (const auto& v : mesh) {
            if (v.position.y == y) {
                return v.color;
            }
        }
        return Platform::Color(-1);
    };
    EXPECT_EQ(colourAt(-10), Platform::Color(0, 0, 1, 1));
    EXPECT_EQ(colourAt(0), Platform::Color(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(colourAt(10), Platform::Color(1, 0, 0, 1));

    gradient->center = 0;
    label->fontSize = 0;  // every vertex at one height: no division by zero
    world.Tick(0.02f);
    for (const auto& v : label->mesh()) {
        EXPECT_EQ(v.color, Platform::Color(0, 0, 1, 1));
    }
    // The even mix of both colours now sits at 0.25. A position of 0.125 is half of the way there,
    // so blue blends with that mix to (0.25, 0, 0.75).
    gradient->center = 0.25f;
    EXPECT_EQ(gradient->CenterColor(0.125f), Platform::Color(0.25f, 0, 0.75f, 1));
    EXPECT_EQ(gradient->CenterColor(1), Platform::Color(1, 0, 0, 1));
}

TEST(TextSpacingTest, LettersMoveByTheirPlaceFromTheAlignedSide) {
    Platform::World world;
    auto* label = TextLabel(world, "abc");
    Platform::Entity* text = &label->entity();
    text->AddComponent<TextSpacing>([](TextSpacing& s) { s.Spacing = 2; });
    struct Case {
        Platform::UI::TextAnchor anchor;
        std::vector<float> shifts;  // of the first vertex of each letter
    };
    using Platform::UI::TextAnchor;
    // Letters start 5 units apart. The shift is 2 times the letter's place, counted from 0 at the
    // left, from 1.5 in the centre and from 3 at the right, so the first letter moves by 0, -3 or
    // -6.
    for (const Case& c :
         {Case{TextAnchor::MiddleLeft, {0, 2, 4}}, Case{TextAnchor::LowerCenter, {-3, -1, 1}},
          Case{TextAnchor::UpperRight, {-6, -4, -2}}}) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        label->alignment = c.anchor;
        label->RebuildMesh();
        const auto& mesh = label->mesh();
        ASSERT_EQ(mesh.size(), 18u);
        for (size_t letter = 0; letter < 3; ++letter) {
            EXPECT_FLOAT_EQ(mesh[letter * 6].position.x, letter * 5.0f + c.shifts[letter]);
        }
    }
}

TEST(TextSpacingTest, LinesCountTheirBreaksAndAMissingTextIsLogged) {
    // Three characters from character 0 own 3 * 6 vertices, and the end index is inclusive.
    TextSpacing::Line first(0, 3);
    EXPECT_EQ(first.VertexCount(), 18);
    EXPECT_EQ(first.EndVertexIndex(), 17);
    Platform::World world;
    // The break has vertices too: a takes 0 to 5, b 6 to 11, the break 12 to 17, and c starts at
    // 18.
    auto* label = TextLabel(world, "ab\nc");
    Platform::Entity* text = &label->entity();
    text->AddComponent<TextSpacing>([](TextSpacing& s) { s.Spacing = 1; });
    label->RebuildMesh();
    // The second line starts after "ab" and its break: its letter is the first of its line.
    EXPECT_FLOAT_EQ(label->mesh()[18].position.x, 0);
    EXPECT_FLOAT_EQ(label->mesh()[6].position.x, 5 + 1);

    Platform::Entity* bare = world.CreateEntity("bare");
    auto* spacing = bare->AddComponent<TextSpacing>();
    // Capturing begins after the component is added, so the message must come from ModifyMesh,
    // which meets an entity without a label.
    Platform::LogCapture log;
    std::vector<Platform::UI::UIVertex> vertices(6);
    spacing->ModifyMesh(vertices);
    EXPECT_TRUE(log.Contains("Missing Text component"));
}

}  // namespace
}  // namespace Common::UI
