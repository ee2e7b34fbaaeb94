/*
 * Checks when Footprint raises spawn: the walker must be at least spacing away from curPos, and
 * check must not accept a collider found on the masked layer. The spawn listener notes x and puts
 * down a real trigger circle, so prints made by the walk can block later ones.
 */
#include "gameplay/stage/footprint.h"

#include <gtest/gtest.h>

#include <vector>

#include "move_scene.h"

namespace GamePlay::Func {
namespace {

constexpr int kPrintLayer = 5;

class FootprintTest : public Testing::MoveScene {
  protected:
    // A print: a trigger circle on the print layer.
    void PrintAt(glm::vec2 at) {
        Platform::Entity* print = At("print", at);
        print->setLayer(kPrintLayer);
        Circle(print, 0.4f, true);
    }
    void WalkTo(float x) {
        walker->transform().setPosition({x, 0, 0});
        Step();
    }

    Platform::Entity* walker = At("walker", {0, 0});
    std::vector<float> printedAt;
    int checked = 0;
    // Declared after walker, because members are initialized in order of declaration and this
    // initializer uses it.
    Footprint* steps = walker->AddComponent<Footprint>([this](Footprint& f) {
        f.spacing = 1;
        f.layerMask = Platform::LayerBit(kPrintLayer);
        f.check = [this](Platform::Ref<Platform::Collider2D> c) {
            ++checked;
            return c && c->entity().name() == "print";
        };
        f.spawn += [this] {
            printedAt.push_back(walker->transform().position().x);
            PrintAt(glm::vec2(walker->transform().position()));
        };
    });
};

TEST_F(FootprintTest, LeavesAPrintEverySpacingTravelled) {
    // 0.5 is too near to 0, 1 prints, 1.5 and 1.9 are too near to 1, and 2 prints. The jump to 3.5
    // gives one print, at the walker's own place.
    for (float x : {0.5f, 1.0f, 1.5f, 1.9f, 2.0f, 3.5f}) {
        WalkTo(x);
    }
    EXPECT_EQ(printedAt, (std::vector<float>{1, 2, 3.5f}));
    EXPECT_EQ(steps->curPos, glm::vec3(3.5f, 0, 0));
}

TEST_F(FootprintTest, APrintedSpotIsSkippedAndTriedAgainEveryStepUntilLeft) {
    // The circle covers x 0.8 to 1.6, so 1.0 and 1.3 are both refused. curPos stays at 0, which
    // keeps the distance long enough to try again on the next step.
    PrintAt({1.2f, 0});
    WalkTo(1.0f);
    WalkTo(1.3f);
    EXPECT_TRUE(printedAt.empty());
    EXPECT_EQ(steps->curPos, glm::vec3(0));
    EXPECT_GE(checked, 2);
    WalkTo(2.0f);
    EXPECT_EQ(printedAt, std::vector<float>{2});
}

TEST_F(FootprintTest, WithoutACheckEverySpotIsPrinted) {
    steps->check = nullptr;
    PrintAt({1, 0});
    WalkTo(1);
    EXPECT_EQ(printedAt, std::vector<float>{1});
}

}  // namespace
}  // namespace GamePlay::Func
