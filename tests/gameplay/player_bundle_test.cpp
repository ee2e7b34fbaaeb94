/*
 * Runs script text in the hero world's own script environment and compares the results with what
 * the native parts do. Objects reach the script through Expose or by walking from
 * native.Quorvel.Env.ins. Each script ends in a joined string, so one comparison checks many
 * values in order.
 */
#include <gtest/gtest.h>

#include <string>

#include "hero_world.h"
#include "platform/js/call.h"
#include "platform/js/env.h"

// What a bundle author does with the hero's parts and an enemy's speed through their wrappers.
namespace BattleTest {
namespace {

class PlayerBundleTest : public HeroWorld {
  protected:
    // Looked up at each call and dereferenced unchecked, so the world's scripts must have an
    // environment at that time.
    Platform::Js::Env& js() { return *scripts->JsEnv(); }
    // Makes `object` the script global `name`.
    template <class T>
    void Expose(const std::string& name, T& object) {
        Platform::Js::ScriptFunction::FromValue(
            js().Eval("(v) => { globalThis['" + name + "'] = v; }", "expose.js"))
            .As<void(T&)>()(object);
    }
    // The value of the text's last expression is the result, and it has to be a string.
    std::string Run(const std::string& text) { return js().Eval(text, "main.js").asString(); }
};

TEST_F(PlayerBundleTest, ABundleReadsTheInputHoldsTheHeroAndHearsItsDamage) {
    stick->input = {0.6f, 0.8f};
    Expose("move", *move);
    Expose("damage", *damage);
    Expose("invincible", *invincible);
    std::string seen = Run(R"(
        const controller = native.Quorvel.Env.ins.controller;
        const dir = controller.ControlDir;
        const heard = [];
        damage.OnDamage = (points) => heard.push(points);
        damage.GetSpecialDamage(7);
        move.AddStickTime(2);
        invincible.invincibles = 1;
        move.cannotStop.count = 1;
        [dir.x.toFixed(1), dir.y.toFixed(1), controller.SpeedRate, move.moveSpeed,
         move.stickTime, invincible.invincibles, heard.join('+'),
         native.Quorvel.Env.ins.characterFacing].join(',');
    )");
    // (0.6, 0.8) already has length 1, so normalising leaves it as it is. The speed is 3 despite
    // the 2 s of stick time because cannotStop is held when it is read. The facing is still 1
    // although the stick points right, as no tick has run since.
    EXPECT_EQ(seen, "0.6,0.8,1,3,2,1,7,1");
    EXPECT_TRUE(move->cannotStop.isActive());
    // Assigning invincibles in the script has the effect of the native setter, which turns the
    // contact relay off.
    EXPECT_FALSE(relay->enabled());
}

TEST_F(PlayerBundleTest, ABundleReachesTheHerosComponentsByTheirScriptNames) {
    // Asks by base type (the Collider2D found is a circle), twice for the same part, from a
    // component instead of the entity, for a type the hero lacks and for a name that is not
    // registered.
    std::string seen = Run(R"(
        const hero = native.Quorvel.Env.ins.player;
        const damage = hero.GetComponent('Quorvel.Player.GetDamage');
        let taken = 0;
        damage.OnDamage = (points) => { taken += points; };
        damage.GetSpecialDamage(4);
        const collider = hero.GetComponent('Platform.Collider2D');
        let refused = '';
        try {
            hero.GetComponent('Quorvel.Player.NoSuchPart');
        } catch (error) {
            refused = error.message;
        }
        [taken, damage === hero.GetComponent('Quorvel.Player.GetDamage'),
         collider instanceof native.Platform.CircleCollider2D,
         damage.GetComponent('Quorvel.Player.Move') !== null,
         hero.GetComponent('Quorvel.Enemy.Live'), refused].join(',');
    )");
    // The empty field between the two commas is the null for Quorvel.Enemy.Live, which join writes
    // as nothing. The unknown name throws instead of giving null.
    EXPECT_EQ(seen,
              "4,true,true,true,,GetComponent: no type is named \"Quorvel.Player.NoSuchPart\"");
}

TEST_F(PlayerBundleTest, ABundleSlowsAnEnemyDown) {
    Quorvel::Enemy::Live* enemy = Spawn(1, glm::vec2(3, 0));
    ASSERT_NE(enemy, nullptr);
    Expose("enemy", *enemy);
    std::string seen = Run(R"(
        const move = enemy.move;
        move.AddSpeedMod(30);
        move.AddSpeedMod(50);
        const slowed = [move.speedMod, move.moveSpeed, move.baseSpeed];
        move.RemoveSpeedMod(50);
        slowed.push(move.moveSpeed.toFixed(2), move.speedMods.length);
        slowed.join(',');
    )");
    // The modifiers do not add up: with 30 and 50 held the 50 counts alone, giving 1.5 * 0.5 =
    // 0.75. Once it is removed the 30 applies, giving 1.5 * 0.7 = 1.05, with one entry left.
    EXPECT_EQ(seen, "0.5,0.75,1.5,1.05,1");
}

}  // namespace
}  // namespace BattleTest
