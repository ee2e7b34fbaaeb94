// The full battle frame (fixed step plus frame) with N enemies chasing the hero and 1,000
// bullets among them: every bullet a sensor with its trigger relay, mover, Skill::Bullet and
// damage component, started by an armed emitter, with the target search running. Next to it a
// bare Box2D world steps the same bodies (the enemies' and a static sensor per bullet) with
// the same chase velocities. The summary gives the median ratio at 300 enemies (target: at
// most 1.5x the bare step) and how the frame grows from 100 to 300 to 1,000 enemies.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "bench/battle_bench.h"
#include "common/physics2d/trigger_relays.h"
#include "gameplay/enemy/collector.h"
#include "gameplay/enemy/searching.h"
#include "gameplay/move/move_with_direction.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/emitter.h"
#include "gameplay/skill/func/bullet/damage.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace {

using namespace BattleBench;

constexpr int kBulletLayer = 11;
constexpr int kEjectorId = 10101;
constexpr int kBullets = 1000;
// The bare world's collision categories for the same layer pairs.
constexpr uint16_t kBulkBits = 1;
constexpr uint16_t kAvatarBits = 2;
constexpr uint16_t kBulletBits = 4;

// Bullet i: spread over about the area of 300 enemies.
glm::vec2 BulletPoint(int i) {
    return GridPoint(i, kBullets, 0.65f);
}

// The battle of battle_step.cpp with the search, the hero's emitter (ejector 10101) and the
// bullets; avatars and bullets meet, bulk colliders and bullets do not. The settings lookup is
// where emitters look for the bullet pool sizes (none here).
class Battle {
  public:
    explicit Battle(int n) {
        Platform::World& world = scene.world;
        Platform::PhysicsSystem2D& physics = world.GetSystem<Platform::PhysicsSystem2D>();
        physics.SetLayerCollision(kAvatarLayer, kBulkLayer, false);
        physics.SetLayerCollision(kAvatarLayer, kAvatarLayer, false);
        physics.SetLayerCollision(kBulletLayer, kBulkLayer, false);
        physics.SetLayerCollision(kBulletLayer, kBulletLayer, false);
        auto* search = world.CreateEntity("Search")->AddComponent<Quorvel::Enemy::Searching>();
        scene.env->searching = Platform::Ref<Quorvel::Enemy::Searching>(search);
        gun = scene.hero->AddComponent<Quorvel::Skill::Emitter>();
        gun->Init(kEjectorId);
        for (int i = 0; i < n; ++i) {
            MadeEnemy made = MakeEnemy(world, GridPoint(i, n));
            made.avatar->entity().AddComponent<Quorvel::Enemy::Collector>(
                [&](Quorvel::Enemy::Collector& c) {
                    c.enemy = Platform::Ref<Quorvel::Enemy::Live>(made.live);
                });
            made.live->Init(kMonsterId);
        }
        for (int i = 0; i < kBullets; ++i) {
            AddBullet(BulletPoint(i));
        }
        world.Tick(kStep);
    }

    // A bullet as the demo's template makes it, standing (speed 0) so that its contacts last.
    void AddBullet(glm::vec2 at) {
        Platform::Entity* bullet = scene.world.CreateEntity("Bullet");
        bullet->setLayer(kBulletLayer);
        bullet->transform().setPosition(glm::vec3(at, 0));
        bullet->AddComponent<Platform::CircleCollider2D>([](Platform::CircleCollider2D& c) {
            c.setIsTrigger(true);
            c.setRadius(0.3f);
        });
        auto* relay = bullet->AddComponent<Common::Physics2D::TriggerEnter>();
        bullet->AddComponent<GamePlay::Func::MoveWithDirection>(
            [](GamePlay::Func::MoveWithDirection& m) { m.dir = glm::vec3(1, 0, 0); });
        auto* shot = bullet->AddComponent<Quorvel::Skill::Bullet>([&](Quorvel::Skill::Bullet& b) {
            b._id = kEjectorId;
            b.bulletTriggers.tris.emplace_back(relay);
        });
        bullet->AddComponent<Quorvel::Skill::Func::Bullet::Damage>();
        shot->Init(gun);
    }

    BattleScene& Scene() { return scene; }

    Common::Func::ObjectCollectorAsset settings;
    BattleScene scene{&settings};
    Quorvel::Skill::Emitter* gun = nullptr;
};

// The same bodies in a bare Box2D world: the enemies (AddBareEnemy, avatars meeting bullets)
// and a static sensor circle per bullet.
class BareWorld : public BareBattle {
  public:
    explicit BareWorld(int n) {
        b2Filter bulk;
        bulk.categoryBits = kBulkBits;
        bulk.maskBits = kBulkBits;
        b2Filter avatar;
        avatar.categoryBits = kAvatarBits;
        avatar.maskBits = kBulletBits;
        for (int i = 0; i < n; ++i) {
            bodies.push_back(AddBareEnemy(world, GridPoint(i, n), bulk, avatar));
        }
        for (int i = 0; i < kBullets; ++i) {
            glm::vec2 at = BulletPoint(i);
            b2BodyDef def;
            def.position.Set(at.x, at.y);
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.3f;
            b2FixtureDef sensor;
            sensor.shape = &circle;
            sensor.isSensor = true;
            sensor.filter.categoryBits = kBulletBits;
            sensor.filter.maskBits = kAvatarBits;
            body->CreateFixture(&sensor);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    return RunFrameComparison<Battle, BareWorld>(argc, argv, "300 enemies and 1000 bullets");
}
