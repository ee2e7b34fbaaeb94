#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "common/event/event.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Quorvel {
class Env;
}
namespace Quorvel::Skill {
class IBullet;
}
namespace Quorvel::Skill::Func::Bullet {
class TowerTag;
}

namespace Quorvel::Enemy {

class Live;

// The battle's one target finder (Env.searching): every `interval` seconds of game time it
// lists the living enemies on screen, nearest to the hero first, notes the high boss and
// sorts the towers on screen.
// Emitters and skills aim at the "Body" anchors of that list. The results are those of the
// last search; an enemy recycled to its pool since then is left out of every answer, while one
// that only died stays until the next search.
class Searching : public Platform::Component {
  public:
    // One listed enemy and its distance to the hero (2D, from the enemy's own position).
    struct SearchingObj {
        Platform::Ref<Live> enemy;
        float distance = 0;
        // The enemy's life when it was listed.
        QUORVEL_HIDDEN uint64_t life = 0;
    };

    // One listed tower and its distance to the hero (2D).
    struct SearchingTower {
        Platform::Ref<Skill::Func::Bullet::TowerTag> tower;
        float distance = 0;
    };

    // Raised after every search, and when the high boss changed.
    Common::Event::Event<> EventSearch;
    Common::Event::Event<> EventHighBoss;
    static constexpr float kDefaultInterval = 1;

    // Seconds between two searches (settings); the first search runs one interval after the
    // component is made. A value that is not above 0 is replaced by kDefaultInterval (logged).
    float interval = kDefaultInterval;
    // The "Body" anchors of the last search's enemies, nearest first (the enemy's own object
    // for an enemy without that anchor); copied at each search.
    std::vector<Platform::Ref<Platform::Entity>> arrEnemiesBody;
    // The last search's working list, nearest first.
    std::vector<SearchingObj> sortDistanceList;
    Platform::Ref<Live> _highBoss;
    // The last tower search's working list, nearest first.
    std::vector<SearchingTower> sortTowerList;
    // The towers of the last tower search, nearest first; a new array at each search.
    std::vector<Platform::Ref<Skill::Func::Bullet::TowerTag>> arrTowers;

    // The enemies of the last search still in the life they were listed in, nearest first.
    std::vector<Platform::Ref<Live>> arrEnemies() const;
    // The first high boss (monster type 5) of the last search, or nothing.
    Live* highBoss() const { return _highBoss.get(); }

    // One search (see the class comment); nothing without the hub's enemy list or the hero.
    void Search();
    // Lists the hub's towers on screen by distance to the hero into arrTowers; nothing without
    // the hub or the hero. Runs on the enemy search's schedule.
    void SearchTower();
    // arrTowers.
    std::vector<Platform::Ref<Skill::Func::Bullet::TowerTag>> GetTowerList() const {
        return arrTowers;
    }
    // The Body anchors of the last search still current, nearest first (a new array).
    std::vector<Platform::Ref<Platform::Entity>> GetList() const;
    // The nearest of them, or nothing.
    Platform::Entity* GetOne() const;
    // One of them at a uniform random index, or nothing.
    Platform::Entity* GetRandomOne() const;
    // The position of GetRandomOne; without an enemy, a random point on the circle of radius 1
    // around `pos`.
    glm::vec3 GetRandomOnePos(glm::vec3 pos) const;
    // The Body anchors of the current elites (monster types 1, 2 and 5), nearest first.
    std::vector<Platform::Ref<Platform::Entity>> GetEliteList() const;
    Platform::Entity* GetEliteOne() const;
    // A copy of the hub's bird bullets of element `type`, or nothing when it has no list.
    std::optional<std::vector<Platform::Ref<Skill::IBullet>>> GetBirds(int type) const;
    // +1 when more of the last search's enemies below or up to 1 unit above the hero stand left
    // of it, -1 when more stand right; on a tie a draw from 0 to 99, -1 when it is at most 50.
    int GetNearEnemyFacing() const;

    // Starts the repeating search.
    void OnCreate() override;

  private:
    // The Body anchor of entry `i` when its enemy is still in the listed life, else nothing.
    Platform::Entity* CurrentBody(size_t i) const;
    bool IsCurrent(const SearchingObj& entry) const;
    static bool IsElite(const Live& enemy);

    Platform::Ref<Env> env_;
};

}  // namespace Quorvel::Enemy
