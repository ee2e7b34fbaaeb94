/*
 * Two repeating scans keep distance-sorted snapshots of the living enemies and of the towers on
 * screen, and the getters answer from those snapshots without scanning again. Search fills
 * sortDistanceList and arrEnemiesBody in step, so one index names the same enemy in both. An enemy
 * can be recycled between two scans, so the getters that walk the enemy list compare each entry
 * with the life number recorded beside it before they hand it out. The two events are raised at
 * the end of Search, when its lists are complete.
 */
#include "gameplay/enemy/searching.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "common/utils/camera_view.h"
#include "common/utils/randomness.h"
#include "config/cfg/enums.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/func/bullet/tower_tag.h"
#include "gameplay/stage/avatar_pos.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/tasks/scheduler.h"

namespace Quorvel::Enemy {
namespace {

// Returns an object in every case, so Search adds exactly one body per listed enemy and the
// indices of its two lists stay aligned.
Platform::Entity* BodyOf(Live& enemy) {
    if (GamePlay::Func::AvatarPos* anchors = enemy.avatarPos.get()) {
        if (Platform::Transform* body = anchors->Get(GamePlay::Func::AvatarPos::ENUM_POS::Body)) {
            return &body->entity();
        }
    }
    return &enemy.entity();
}

}  // namespace

// Zero, negative, NaN and infinite intervals are all replaced before the timers are started, so
// both scans get a finite, positive period.
void Searching::OnCreate() {
    env_ = Platform::Ref<Env>(Env::ins());
    // A search per frame (or per call, at 0) would never rest: such settings get the default.
    if (!(interval > 0) || !std::isfinite(interval)) {
        // Logged before the assignment, so that the warning shows the rejected value.
        Platform::Log::WarningF(
            "Searching: interval {} on {} is not a positive number of seconds; "
            "searching every {} s",
            interval, entity().name(), kDefaultInterval);
        interval = kDefaultInterval;
    }
    // Until the first scan has run the lists are empty, so the enemy getters answer with nothing,
    // as they do when no enemy is on screen.
    Platform::InvokeRepeating(*this, "Search", interval, interval, [this] { Search(); });
    Platform::InvokeRepeating(*this, "SearchTower", interval, interval, [this] { SearchTower(); });
}

// Returns before it clears anything when the hub or the hero is gone, so the towers of the
// previous search then stay listed.
void Searching::SearchTower() {
    Env* env = env_.get();
    Platform::Entity* hero = env ? env->player.get() : nullptr;
    if (!hero) {
        return;
    }
    // The conversion to vec2 drops z, so depth does not count: a tower at (3, 4, 10) is 5 away
    // from a hero at (0, 0, 0).
    glm::vec2 heroPos(hero->transform().position());
    Platform::Camera* camera = Platform::Camera::main(world());
    sortTowerList.clear();
    for (const Platform::Ref<Skill::Func::Bullet::TowerTag>& listed : env->towers) {
        Skill::Func::Bullet::TowerTag* tower = listed.get();
        if (!tower) {
            continue;
        }
        glm::vec3 pos = tower->entity().transform().position();
        if (!Common::Utils::CheckObjectInCamera(camera, pos)) {
            continue;
        }
        sortTowerList.push_back({listed, glm::distance(glm::vec2(pos), heroPos)});
    }
    // std::sort is not stable, so towers at equal distance may come out in either order.
    std::sort(
        sortTowerList.begin(), sortTowerList.end(),
        [](const SearchingTower& a, const SearchingTower& b) { return a.distance < b.distance; });
    arrTowers.clear();
    for (const SearchingTower& entry : sortTowerList) {
        arrTowers.push_back(entry.tower);
    }
}

// Without a hub or a hero the previous lists and boss stay as they are and no event is raised.
void Searching::Search() {
    Env* env = env_.get();
    Platform::Entity* hero = env ? env->player.get() : nullptr;
    if (!hero) {
        return;
    }
    glm::vec3 heroPos = hero->transform().position();
    Platform::Camera* camera = Platform::Camera::main(world());
    sortDistanceList.clear();
    for (const Platform::Ref<Base>& listed : env->enemies) {
        // The cast gives null both for a reference that no longer resolves and for a listed Base
        // that is not a Live, so one test covers both.
        auto* enemy = dynamic_cast<Live*>(listed.get());
        if (!enemy || enemy->hp() <= 0) {
            continue;
        }
        glm::vec3 pos = enemy->entity().transform().position();
        if (!Common::Utils::CheckObjectInCamera(camera, pos)) {
            continue;
        }
        float distance = glm::distance(glm::vec2(pos), glm::vec2(heroPos));
        // The life number is stored with the entry because the reference alone cannot tell a
        // respawned enemy from the one listed here; IsCurrent compares the two.
        sortDistanceList.push_back({Platform::Ref<Live>(enemy), distance, enemy->life()});
    }
    std::sort(sortDistanceList.begin(), sortDistanceList.end(),
              [](const SearchingObj& a, const SearchingObj& b) { return a.distance < b.distance; });
    arrEnemiesBody.clear();
    Platform::Ref<Live> highBoss;
    for (const SearchingObj& entry : sortDistanceList) {
        Live& enemy = *entry.enemy;
        arrEnemiesBody.emplace_back(BodyOf(enemy));
        // The list is already sorted, so the first match is the high boss nearest to the hero.
        if (!highBoss && enemy.type() == static_cast<int>(cfg::monsterType::highboss)) {
            highBoss = entry.enemy;
        }
    }
    // Compared before the member is overwritten, and the member is set before the event, so a
    // listener that reads highBoss gets the new boss, or nothing when none is listed any more.
    bool bossChanged = !(highBoss == _highBoss);
    _highBoss = highBoss;
    if (bossChanged) {
        EventHighBoss.Trigger();
    }
    EventSearch.Trigger();
}

// Example: an enemy listed in life 3 is recycled and spawned again in life 4. Its object is active
// once more, but 4 differs from 3, so the old entry is refused. Hit points are not tested here.
bool Searching::IsCurrent(const SearchingObj& entry) const {
    const Live* enemy = entry.enemy.get();
    return enemy && enemy->life() == entry.life && enemy->entity().activeSelf();
}

// The index is checked against both lists because both are public members, and their sizes match
// only as Search left them.
Platform::Entity* Searching::CurrentBody(size_t i) const {
    if (i >= sortDistanceList.size() || i >= arrEnemiesBody.size() ||
        !IsCurrent(sortDistanceList[i])) {
        return nullptr;
    }
    return arrEnemiesBody[i].get();
}

std::vector<Platform::Ref<Live>> Searching::arrEnemies() const {
    std::vector<Platform::Ref<Live>> enemies;
    for (const SearchingObj& entry : sortDistanceList) {
        if (IsCurrent(entry)) {
            enemies.push_back(entry.enemy);
        }
    }
    return enemies;
}

std::vector<Platform::Ref<Platform::Entity>> Searching::GetList() const {
    std::vector<Platform::Ref<Platform::Entity>> bodies;
    bodies.reserve(arrEnemiesBody.size());
    for (size_t i = 0; i < arrEnemiesBody.size(); ++i) {
        if (Platform::Entity* body = CurrentBody(i)) {
            bodies.emplace_back(body);
        }
    }
    return bodies;
}

// Nearest by the distances of the last search; movement since then does not reorder the list.
Platform::Entity* Searching::GetOne() const {
    for (size_t i = 0; i < arrEnemiesBody.size(); ++i) {
        if (Platform::Entity* body = CurrentBody(i)) {
            return body;
        }
    }
    return nullptr;
}

Platform::Entity* Searching::GetRandomOne() const {
    // Drawing from the filtered list gives each current enemy the same chance and never lands on a
    // stale entry.
    std::vector<Platform::Ref<Platform::Entity>> bodies = GetList();
    if (bodies.empty()) {
        return nullptr;
    }
    // The upper bound is exclusive: with 3 bodies the index is 0, 1 or 2.
    int index = Platform::Random::Instance().Range(0, static_cast<int>(bodies.size()));
    return bodies[static_cast<size_t>(index)].get();
}

glm::vec3 Searching::GetRandomOnePos(glm::vec3 pos) const {
    if (Platform::Entity* body = GetRandomOne()) {
        return body->transform().position();
    }
    return Common::Utils::Random2DCirclePoint(pos, 1);
}

bool Searching::IsElite(const Live& enemy) {
    auto type = static_cast<cfg::monsterType>(enemy.type());
    return type == cfg::monsterType::lowboss || type == cfg::monsterType::finalboss ||
           type == cfg::monsterType::highboss;
}

std::vector<Platform::Ref<Platform::Entity>> Searching::GetEliteList() const {
    std::vector<Platform::Ref<Platform::Entity>> elites;
    for (size_t i = 0; i < sortDistanceList.size(); ++i) {
        Platform::Entity* body = CurrentBody(i);
        // A body is returned only when IsCurrent accepted the entry, so the enemy can be
        // dereferenced on the right of the `&&`; the order of the two tests matters.
        if (body && IsElite(*sortDistanceList[i].enemy)) {
            elites.emplace_back(body);
        }
    }
    return elites;
}

Platform::Entity* Searching::GetEliteOne() const {
    std::vector<Platform::Ref<Platform::Entity>> elites = GetEliteList();
    return elites.empty() ? nullptr : elites.front().get();
}

// An empty optional means that there is no hub or no list for `type`, while an empty vector means
// a list without birds. The copy lets the caller iterate while the hub's own list changes.
std::optional<std::vector<Platform::Ref<Skill::IBullet>>> Searching::GetBirds(int type) const {
    const Env* env = env_.get();
    const std::vector<Platform::Ref<Skill::IBullet>>* birds = env ? env->birds[type] : nullptr;
    if (!birds) {
        return std::nullopt;
    }
    return *birds;
}

int Searching::GetNearEnemyFacing() const {
    const Env* env = env_.get();
    const Platform::Entity* hero = env ? env->player.get() : nullptr;
    int left = 0;
    int right = 0;
    // Without a hero both counts stay 0, which is a tie and so ends in the random draw.
    if (hero) {
        glm::vec3 heroPos = hero->transform().position();
        for (const SearchingObj& entry : sortDistanceList) {
            if (!IsCurrent(entry)) {
                continue;
            }
            // Uses where the enemy stands now, not its position at the last search. With the hero
            // at (0, 0) and enemies at (-2, 0), (-1, 0.5) and (3, 4), the third is skipped for its
            // height, left is 2, right is 0 and the result is 1. An enemy at exactly the hero's x
            // counts as right.
            glm::vec3 pos = entry.enemy->entity().transform().position();
            if (pos.y - heroPos.y >= 1) {
                continue;
            }
            (pos.x < heroPos.x ? left : right) += 1;
        }
    }
    if (left == right) {
        return Platform::Random::Instance().Range(0, 100) <= 50 ? -1 : 1;
    }
    return left > right ? 1 : -1;
}

}  // namespace Quorvel::Enemy
