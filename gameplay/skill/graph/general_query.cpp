// The facade's queries of the search and the tables, and its drops into the world.

#include <cmath>

#include "common/event/event_target.h"
#include "common/event/event_target_collector.h"
#include "common/object_pool/pool_extensions.h"
#include "config/loader/config.h"
#include "gameplay/enemy/searching.h"
#include "gameplay/hub/env.h"
#include "gameplay/player/controller.h"
#include "gameplay/skill/graph/general.h"
#include "gameplay/skill/ibullet.h"
#include "gameplay/stage/wall.h"
#include "platform/graph/graph_machine.h"
#include "platform/graph/scene_variables.h"

namespace Quorvel::SkillGraph::Func {

namespace {

// The hub may hold no search; this then gives null, and the enemy queries below answer as if no
// enemy was found.
Enemy::Searching* SearchOf(const Env& hub) {
    return hub.searching.get();
}

// Whether `point` lies in `rect`, minimum edges included, maximum edges excluded.
bool RectContains(const Platform::Rect& rect, glm::vec3 point) {
    return point.x >= rect.xMin() && point.x < rect.xMax() && point.y >= rect.yMin() &&
           point.y < rect.yMax();
}

// Walks the whole table in row order and appends the ejector list of each accepted row. Nothing is
// sorted or made unique: if rows 1 {10, 11}, 2 {11} and 3 {12} all pass `select` and 3 is the
// excluded id, the result is {10, 11, 11}. No accepted row gives an empty vector.
template <class Select>
std::vector<int> MainEmitters(int excludeSkillId, Select select) {
    std::vector<int> found;
    auto table = GamePlay::Setting::Config::cfg_skilleffect();
    for (const cfg::skilleffect* record : table->DataList()) {
        if (select(*record) && record->Id() != excludeSkillId) {
            found.insert(found.end(), record->Ejectorlist().begin(), record->Ejectorlist().end());
        }
    }
    return found;
}

}  // namespace

// The caller's list is replaced on every call, so entries from an earlier query don't survive.
// Without a search it becomes empty and the result is false.
bool General::GetEnemies(std::vector<Platform::Ref<Platform::Entity>>& list) {
    Enemy::Searching* search = SearchOf(Hub());
    list = search ? search->GetList() : std::vector<Platform::Ref<Platform::Entity>>();
    return !list.empty();
}

// `one` is written on failure too: it ends up empty when there is no search or the search returns
// null, and the result is simply the test of that reference.
bool General::GetRandomOneEnemy(Platform::Ref<Platform::Entity>& one) {
    Enemy::Searching* search = SearchOf(Hub());
    one = Platform::Ref<Platform::Entity>(search ? search->GetRandomOne() : nullptr);
    return static_cast<bool>(one);
}

bool General::GetOneEnemy(Platform::Ref<Platform::Entity>& one) {
    Enemy::Searching* search = SearchOf(Hub());
    one = Platform::Ref<Platform::Entity>(search ? search->GetOne() : nullptr);
    return static_cast<bool>(one);
}

// A null bullet matches no shape. The test has to come first, because the id for the table lookup
// is read from the bullet.
bool General::BulletIsShape(Skill::IBullet* bullet, int shapeType) {
    if (!bullet) {
        return false;
    }
    // The shape comes from the config row, not from the bullet object, so two bullets with the
    // same id give the same answer.
    const cfg::bullet& record = GamePlay::Setting::Config::cfg_bullet()->Get(bullet->id());
    return static_cast<int>(record.Skillshape()) == shapeType;
}

// 0 stands for a missing bullet, so a caller can't tell it from a bullet whose id is 0.
int General::BulletId(Skill::IBullet* bullet) {
    return bullet ? bullet->id() : 0;
}

// `id` selects a row of the monster table; no living enemy is consulted, here or in the two
// getters that follow.
int General::GetEnemyEmitInterval(int id) {
    return GamePlay::Setting::Config::cfg_monster()->Get(id).EmitInterval();
}

int General::GetEnemyEmitNum(int id) {
    return GamePlay::Setting::Config::cfg_monster()->Get(id).EmitNum();
}

// The row's list is copied into a vector the caller owns, so changing the result leaves the table
// as it was.
std::vector<int> General::GetEnemyBuffList(int id) {
    auto table = GamePlay::Setting::Config::cfg_monster();
    const auto& list = table->Get(id).Bufflist();
    return std::vector<int>(list.begin(), list.end());
}

// The row's shape is compared as a plain int, so a number that no row uses yields an empty list,
// not an error.
std::vector<int> General::ShapeSkillMainEmitter(int shape, int excludeSkillId) {
    return MainEmitters(excludeSkillId, [shape](const cfg::skilleffect& record) {
        return static_cast<int>(record.Shape()) == shape;
    });
}

std::vector<int> General::ElementSkillMainEmitter(int ele, int excludeSkillId) {
    return MainEmitters(excludeSkillId, [ele](const cfg::skilleffect& record) {
        return static_cast<int>(record.Element()) == ele;
    });
}

namespace {

// The wall test applies to the component's position, not to `targetPos`, and a hub without a wall
// puts nothing in range. The distance is checked for x and y separately, which makes the area a
// square with its edges included: with distance 5 around (0, 0), a component at (4, 4) passes
// although it is about 5.7 away. z plays no part.
bool InRangeInWall(const Env& hub, const Platform::Component& comp, glm::vec3 targetPos,
                   float distance) {
    const Quorvel::Func::Wall* wall = hub.wall.get();
    glm::vec3 at = comp.entity().transform().position();
    return wall && RectContains(wall->rect, at) && std::fabs(at.x - targetPos.x) <= distance &&
           std::fabs(at.y - targetPos.y) <= distance;
}

}  // namespace

// Scans from the back and stops at the first match, so when several components qualify the last
// one in `comps` wins, not the nearest.
bool General::GetInRangeTransformInWall(
    const std::vector<Platform::Ref<Platform::Component>>& comps, glm::vec3 targetPos,
    float distance, Platform::Ref<Platform::Entity>& trans) {
    // Emptied before the scan so that a failed search doesn't leave the caller with an earlier
    // result.
    trans = Platform::Ref<Platform::Entity>();
    const Env& hub = Hub();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        const Platform::Component* comp = it->get();
        if (comp && InRangeInWall(hub, *comp, targetPos, distance)) {
            trans = Platform::Ref<Platform::Entity>(&comp->entity());
            return true;
        }
    }
    return false;
}

// Matches are listed in the reverse order of `comps`: with A, B, C given and A and C in range, the
// list is C, A. An entity that owns two matching components appears twice.
bool General::GetInRangeTransformsInWall(
    const std::vector<Platform::Ref<Platform::Component>>& comps, glm::vec3 targetPos,
    float distance, std::vector<Platform::Ref<Platform::Entity>>& list) {
    list.clear();
    const Env& hub = Hub();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        const Platform::Component* comp = it->get();
        if (comp && InRangeInWall(hub, *comp, targetPos, distance)) {
            list.emplace_back(&comp->entity());
        }
    }
    return !list.empty();
}

// Without a controller the direction is the zero vector, so a caller that normalises it has to
// handle length zero.
glm::vec2 General::ControlDir() {
    const Player::Controller* controller = Hub().controller.get();
    return controller ? controller->ControlDir() : glm::vec2(0);
}

// Gives the address of the scene's own variables, not a copy, so writes through it change the
// scene. Null when this world has no active scene variables.
Platform::Graph::Variables* General::SceneVar() {
    Platform::Graph::SceneVariables* scene = Platform::Graph::SceneVariables::Active(world());
    return scene ? &scene->variables() : nullptr;
}

// The item appears where this facade's own entity stands at the moment of the call.
void General::DropItem(int itemId, int num) {
    Hub().SpawnItem(itemId, entity().transform().position(), num);
}

void General::AttractAll() {
    if (Quorvel::Item::Attractor* attractor = Hub().collector()) {
        attractor->AttractAll();
    }
}

void General::AddEffect(Platform::Entity* tmpl, glm::vec3 pos) {
    if (!tmpl) {
        return;
    }
    Platform::Entity* instance = Common::ObjectPool::PoolExtensions::CreateFromPool(tmpl, -1);
    if (!instance) {
        return;
    }
    Platform::Entity* layer = Hub().objLayer.get();
    instance->transform().SetParent(layer ? &layer->transform() : nullptr, false);
    // Set after the parent, as a local position, so `pos` counts from the layer's origin. Without
    // a layer the instance has no parent and `pos` is its place in the world.
    instance->transform().setLocalPosition(pos);
}

// `comp` only serves to find its entity, and at most one receiver gets the event. An EventTarget
// on the entity comes first, then the collector's eventTarget, then the collector's flow object.
// When none of them exists the call does nothing.
void General::TriggerTargetEvent(Platform::Component* comp, const std::string& eventName) {
    if (!comp) {
        return;
    }
    Platform::Entity& owner = comp->entity();
    if (auto* target = owner.GetComponent<Common::Event::EventTarget>()) {
        target->Trigger(eventName);
        return;
    }
    auto* collector = owner.GetComponent<Common::Event::EventTargetCollector>();
    if (!collector) {
        return;
    }
    // The flow is tried only when eventTarget is empty; a collector with both set raises nothing
    // on its flow.
    if (Common::Event::EventTarget* target = collector->eventTarget.get()) {
        target->Trigger(eventName);
    } else if (Platform::Entity* flow = collector->flow.get()) {
        Platform::Graph::GraphMachine::Trigger(flow, eventName, {});
    }
}

}  // namespace Quorvel::SkillGraph::Func
