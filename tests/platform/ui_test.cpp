/*
 * Checks the UI layer on a canvas inside a real World: layout, conversion between screen and
 * rectangle, widget values and pointer handling. Layout and raycast results are read straight
 * after a change, while pointer input is queued on the input source and reaches the widgets when
 * Frame ticks the world. Expected positions follow from a screen of 1920 by 1080, whose centre at
 * (960, 540) is where rectangles sit by default.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/input/input_source.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_utility.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"

namespace Platform::UI {
namespace {

class UiTest : public ::testing::Test {
  protected:
    // The canvas component goes on the same entity as the root rectangle, so tests pass that
    // entity as the parent for whatever should belong to the canvas.
    void SetUp() override {
        canvasRect = CreateRect(world, "Canvas");
        canvas = canvasRect->entity().AddComponent<Canvas>();
    }
    // Several pointer events queued before one call are handled in order within that single frame,
    // so a press and its release can make a click in one tick.
    void Frame() { world.Tick(1.0f / 60); }

    World world;
    RectTransform* canvasRect = nullptr;
    Canvas* canvas = nullptr;
    InputSource& input = world.GetSystem<InputSource>();
    EventSystem& events = world.GetSystem<EventSystem>();
};

TEST_F(UiTest, AnOverlayCanvasSpansTheScreenDividedByItsScaleFactor) {
    canvas->setScaleFactor(2);
    // The size is in canvas units, 1920 / 2 by 1080 / 2, but the position below stays in screen
    // pixels and marks the screen's centre.
    EXPECT_EQ(canvasRect->size(), glm::vec2(960, 540));
    EXPECT_EQ(canvasRect->transform().position(), glm::vec3(960, 540, 0));
    // Zero and infinity are refused, and the factor keeps its last valid value of 2.
    canvas->setScaleFactor(0);
    canvas->setScaleFactor(std::numeric_limits<float>::infinity());
    EXPECT_EQ(canvas->scaleFactor(), 2);
    EXPECT_EQ(canvas->eventCamera(), nullptr);
}

TEST_F(UiTest, AnchorsPivotAndOffsetsLayARectangleOutInItsParent) {
    RectTransform* panel = CreateRect(world, "Panel", &canvasRect->entity(), {0, 0});
    panel->anchorMin = {0, 0};
    // The anchors span the full width and the lower half of the parent, 1920 by 540. The offsets
    // then move the left edge in by 10, the bottom up by 20 and the right edge in by 10, which
    // leaves 1900 by 520 with its top right corner at (1910, 540).
    panel->anchorMax = {1, 0.5f};
    panel->setOffsetMin({10, 20});
    panel->setOffsetMax({-10, 0});
    EXPECT_EQ(panel->size(), glm::vec2(1900, 520));
    RectTransform* corner = CreateRect(world, "Corner", &panel->entity(), {100, 50});
    corner->anchorMin = corner->anchorMax = {1, 1};
    corner->pivot = {1, 1};
    // With anchor and pivot both at the top right, a zero position puts that corner exactly on the
    // panel's. Index 2 of the world corners is the top right and index 0 the bottom left.
    corner->setAnchoredPosition({0, 0});
    auto corners = corner->worldCorners();
    EXPECT_EQ(corners[2], glm::vec3(1910, 540, 0));
    EXPECT_EQ(corners[0], glm::vec3(1810, 490, 0));
    auto local = RectUtility::ScreenPointToLocalPointInRectangle(*corner, {1860, 515}, nullptr);
    ASSERT_TRUE(local);
    // Local points are measured from the pivot: 1860 - 1910 = -50 and 515 - 540 = -25.
    EXPECT_EQ(*local, glm::vec2(-50, -25));
}

TEST_F(UiTest, ACameraCanvasConvertsThroughItsCamera) {
    Entity* eye = world.CreateEntity("Camera");
    auto* camera = eye->AddComponent<Camera>();
    eye->transform().setPosition({5, 5, -10});
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 10;
    // The fields above are plain assignments, so Refresh is called to apply them before anything
    // is measured. The camera stands off the origin, so the box projects to the screen's centre
    // only if the canvas has followed it.
    canvas->Refresh();
    EXPECT_EQ(canvas->eventCamera(), camera);
    RectTransform* box = CreateRect(world, "Box", &canvasRect->entity(), {100, 100});
    EXPECT_TRUE(RectUtility::RectangleContainsScreenPoint(*box, {960, 540}, camera));
    // 140 pixels right of the centre, outside a box that is 100 wide.
    EXPECT_FALSE(RectUtility::RectangleContainsScreenPoint(*box, {1100, 540}, camera));
    glm::vec2 screen = RectUtility::WorldToScreenPoint(camera, box->transform().position());
    EXPECT_NEAR(screen.x, 960, 1e-2f);
    EXPECT_NEAR(screen.y, 540, 1e-2f);
}

TEST_F(UiTest, ImagesFillLabelsStripMarkupSlidersClampToTheirRange) {
    auto* image = canvasRect->entity().AddComponent<Image>();
    struct Fill {
        float set, read;
    };
    // Values are clamped to 0 to 1. NaN needs its own case because it compares false with both
    // limits; it must read back as 0.
    for (Fill c : {Fill{0.25f, 0.25f}, Fill{3, 1}, Fill{-1, 0},
                   Fill{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        image->setFillAmount(c.set);
        EXPECT_EQ(image->fillAmount(), c.read);
    }
    auto* label = canvasRect->entity().AddComponent<Label>();
    // The last "<" opens no tag, so it has to stay in the visible text.
    label->text = "<color=#ff0000>3</color>.<b>2</b> a<b";
    EXPECT_EQ(label->visibleText(), "3.2 a<b");
    label->supportRichText = false;
    EXPECT_EQ(label->visibleText(), label->text);

    auto* slider = canvasRect->entity().AddComponent<Slider>();
    std::vector<float> changes;
    slider->onValueChanged += [&](float v) { changes.push_back(v); };
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->setValue(15);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    slider->setValue(99);
    // The first call is clamped to 20 and reported; the second leaves the value at 20, so no
    // further change is recorded.
    slider->setValue(99);
    EXPECT_EQ(slider->value(), 20);
    EXPECT_EQ(changes, (std::vector<float>{15, 20}));
    slider->maxValue = 10;
    slider->setValue(10);
    EXPECT_EQ(slider->normalizedValue(), 0);  // an empty range divides by nothing
}

TEST_F(UiTest, PointerEventsClickTheTopmostButtonAndMasksClipWhatLiesOutside) {
    RectTransform* back = CreateRect(world, "Back", &canvasRect->entity(), {400, 400});
    back->entity().AddComponent<Image>();
    auto* backButton = back->entity().AddComponent<Button>();
    RectTransform* front = CreateRect(world, "Front", &back->entity(), {100, 100});
    front->entity().AddComponent<Image>();
    auto* frontButton = front->entity().AddComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    backButton->onClick += [&] { ++backClicks; };
    frontButton->onClick += [&] { ++frontClicks; };
    // The front button lies on top of the back one here, and only the topmost gets the click; it
    // does not pass on to the parent.
    input.PointerDown(1, {960, 540});
    input.PointerUp(1, {960, 540});
    Frame();
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // Released away from the pressed button: no click.
    input.PointerDown(1, {960, 540});
    // x = 1100 is outside the front button, which ends at 1010, but still on the back one, which
    // ends at 1160. The back button gets no click either, since the press did not begin on it.
    input.PointerUp(1, {1100, 540});
    Frame();
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    front->setAnchoredPosition({250, 0});  // sticks out of the back panel
    // The front button now spans 1160 to 1260, wholly past the back panel's right edge. It can be
    // hit there until the mask limits hits to the panel's own rectangle.
    EXPECT_EQ(events.Raycast({1210, 540}), &front->entity());
    back->entity().AddComponent<Mask>();
    EXPECT_EQ(events.Raycast({1210, 540}), nullptr);
    frontButton->interactable = false;
    input.PointerDown(1, {1130, 540});
    input.PointerUp(1, {1130, 540});
    Frame();
    EXPECT_EQ(frontClicks, 1);
}

// Records the drag events it gets.
class DragProbe : public Component,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IDropHandler {
  public:
    std::vector<std::string> seen;
    void OnBeginDrag(PointerEventData&) override { seen.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        // The cast keeps the text short: "drag 15" and not "drag 15.000000".
        seen.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    }
    void OnEndDrag(PointerEventData&) override { seen.push_back("end"); }
    void OnDrop(PointerEventData&) override { seen.push_back("drop"); }
};

TEST_F(UiTest, DragsBeginPastTheThresholdAndEndWithADrop) {
    RectTransform* item = CreateRect(world, "Item", &canvasRect->entity(), {200, 200});
    item->entity().AddComponent<Image>();
    auto* probe = item->entity().AddComponent<DragProbe>();
    input.PointerDown(4, {960, 540});
    // A move of 5 pixels stays within the threshold, so no drag begins.
    input.PointerMove(4, {965, 540});
    Frame();
    EXPECT_TRUE(probe->seen.empty());
    input.PointerMove(4, {980, 540});
    input.PointerUp(4, {990, 540});
    Frame();
    // The drag reports the step from the previous pointer position, 980 - 965 = 15, not the 20
    // since the press. The release 10 pixels further on adds no drag of its own, and the drop
    // comes before the end.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"begin", "drag 15", "drop", "end"}));
    EXPECT_FALSE(events.IsPointerPressed(4));
}

TEST_F(UiTest, AScrollViewMovesItsContentByNormalisedPositionAndByDrags) {
    RectTransform* view = CreateRect(world, "Viewport", &canvasRect->entity(), {200, 200});
    view->entity().AddComponent<Image>();
    RectTransform* content = CreateRect(world, "Content", &view->entity(), {200, 600});
    auto* scroll = view->entity().AddComponent<ScrollRect>([&](ScrollRect& s) {
        s.content = content;
        s.horizontal = false;
    });
    scroll->setVerticalNormalizedPosition(1);
    // The viewport reaches from -100 to 100 and the content is 600 tall. Position 1 lines up the
    // top edges at 100, and position 0 the bottom edges at -100.
    EXPECT_FLOAT_EQ(scroll->contentBounds().yMax(), 100);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll->contentBounds().yMin(), -100);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0);  // no room: no division
    input.PointerDown(1, {960, 540});
    input.PointerMove(1, {990, 600});
    Frame();
    // The pointer rose by 60, so the bottom edge goes from -100 to -40, even though that pulls the
    // content past its end. The 30 pixels sideways are dropped because horizontal scrolling is
    // off.
    EXPECT_FLOAT_EQ(scroll->contentBounds().yMin(), -40);
    EXPECT_FLOAT_EQ(content->transform().localPosition().x, 0);
    EXPECT_TRUE(scroll->dragging());
    input.PointerUp(1, {990, 600});
    Frame();
    EXPECT_FALSE(scroll->dragging());
}

}  // namespace
}  // namespace Platform::UI
