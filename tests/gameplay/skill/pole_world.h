#pragma once

#include "common/func/line_box_2d.h"
#include "common/func/object_collector_asset.h"
#include "gameplay/skill/pole/poles.h"
#include "platform/core/world.h"

namespace BattleTest {

// Registers `poles` as the settings asset "poles" and gives it a line template.
inline void AddPoles(Platform::World& world, Common::Func::ObjectCollectorAsset& settings,
                     Quorvel::Skill::Pole::Poles& poles) {
    poles.setName("poles");
    Platform::Entity* line = world.CreateEntity("Line");
    line->AddComponent<Common::Func::LineBox2D>();
    line->SetActive(false);
    poles.templateLine = Platform::Ref<Platform::Entity>(line);
    settings.objs.push_back({"poles", Platform::Ref<Platform::Object>(&poles)});
    settings.OnAfterLoad();
}

}  // namespace BattleTest
