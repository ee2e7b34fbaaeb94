#pragma once

#include <string>
#include <vector>

#include "../number_template.h"
#include "gameplay/hub/env.h"
#include "gameplay/stage/flow_up_number.h"
#include "gameplay/stage/flow_up_number_item.h"
#include "platform/core/world.h"
#include "support/temp_content.h"

namespace SkillTest {

// The floating numbers of a test battle: the number template in the content, and the hub's
// numbers made before the enemies that show on them.
struct ShownNumbers {
    // Writes the number template and its catalogue entry "hud-number".
    static void AddContent(TestSupport::TempContent& content,
                           std::vector<TestSupport::TempContent::Entry>& entries) {
        content.Write("templates/number.json", TestTemplates::kNumberTemplate);
        entries.push_back({"Number", "template", "templates/number.json", {}, "", "hud-number"});
    }

    // Makes the hub's numbers; enemies take them when they are created.
    void Make(Platform::World& world, Quorvel::Env& env) {
        numbers = world.CreateEntity("Numbers")->AddComponent<GamePlay::Func::FlowUpNumber>(
            [](GamePlay::Func::FlowUpNumber& n) {
                n.asset = Platform::AssetReference("hud-number");
            });
        env.flowUpNumber = Platform::Ref<GamePlay::Func::FlowUpNumber>(numbers);
    }

    // The texts of the numbers shown so far, in order, with " crit" after a critical one. The
    // numbers appear a few frames after they are asked for.
    std::vector<std::string> Texts() const {
        std::vector<std::string> shown;
        for (size_t i = 0; i < numbers->transform().childCount(); ++i) {
            auto* item = numbers->transform()
                             .GetChild(i)
                             ->entity()
                             .GetComponent<GamePlay::Func::FlowUpNumberItem>();
            if (!item || !item->Text || !item->aniState || !item->ani) {
                continue;
            }
            bool crit = item->aniState->clip() == item->ani->dic.at("CritFlowUp");
            shown.push_back(item->Text->text + (crit ? " crit" : ""));
        }
        return shown;
    }

    GamePlay::Func::FlowUpNumber* numbers = nullptr;
};

// A test battle `World` whose hub shows floating numbers, made in SetUp before anything a
// derived fixture spawns.
template <class World>
class NumbersWorld : public World {
  protected:
    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        World::AddContent(entries);
        ShownNumbers::AddContent(this->content, entries);
    }
    void SetUp() override {
        World::SetUp();
        shown.Make(this->world, *this->env);
    }
    // Numbers asked for in the last frames finish loading before the world ends: a world that
    // ends under a pending pool load keeps the load's waiters.
    void TearDown() override {
        this->Tick(3);
        World::TearDown();
    }

    ShownNumbers shown;
};

}  // namespace SkillTest
