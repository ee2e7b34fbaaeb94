/*
 * Checks how bullets gain or change components from records that are looked up by integer id. A
 * test fills arrays of the asset with records, registers them, lists ids for bullet 10101 and then
 * starts a bullet. The bullet comes either from the gun and its pool or from an entity assembled
 * by hand. The results are read from the bullet's components, its init hooks, its id flags and the
 * log. Records must be in place before registration, and ids must be listed before the bullet that
 * should see them is initialised.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../shot_world.h"
#include "gameplay/move/acc_move.h"
#include "gameplay/skill/func/bullet/acc_move_next.h"
#include "gameplay/skill/func/bullet/damage.h"
#include "gameplay/skill/func/bullet/recover_by_event.h"
#include "gameplay/skill/func/bullet/special/bounce_add_damage.h"
#include "gameplay/skill/func/bullet/special/bounce_add_on_col_enemy.h"
#include "gameplay/skill/func/bullet/special/bounce_mod_by_bullet_trigger.h"
#include "gameplay/skill/func/bullet/specials/specials.h"
#include "platform/reflect/process_registry.h"

namespace ShotTest {
namespace {

using Quorvel::Skill::Bullet;
namespace Func = Quorvel::Skill::Func::Bullet;
using Func::Specials;

// A template component that does nothing but take part in the hooks.
class TemplateHook : public Func::Base {};

// Records built in code, in the asset "bulletSp" (each test's asset replaces the last one's
// registration), on bullets built in code or taken from the pool of "sp".
class SpecialsRegistryTest : public ShotWorld {
  protected:
    // The template carries an EventTarget, so a RecoverByEvent record can take effect on bullets
    // fired from the pool. Bullets from MakeStarted have one only if a test asks for it.
    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        ShotWorld::AddContent(entries);
        content.Write("templates/sp.json", R"({ "object": { "name": "Sp", "components": [
            { "type": "Quorvel::Skill::Bullet", "fields": { "_id": 10101 } },
            { "type": "Common::Event::EventTarget" },
            { "type": "Quorvel::Skill::Func::Bullet::Damage" } ] } })");
        entries.push_back({"Sp", "template", "templates/sp.json", {}, "", "bullet-sp"});
    }

    void SetUp() override {
        ShotWorld::SetUp();
        Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes(
            Platform::Reflect::ProcessRegistry());
        // The name "sp" is tied to the content entry "bullet-sp" here and chosen through `model`
        // below.
        bulletList.assets.AddItem("sp", Reference("bullet-sp"));
        bulletList.assets.OnAfterLoad();
        asset.setName("bulletSp");
        settings.objs.push_back({"bulletSp", Platform::Ref<Platform::Object>(&asset)});
        settings.OnAfterLoad();
        model = "sp";
        // The id must match the template's `_id` and the key used in List, or the listed ids would
        // belong to a different bullet.
        gun->Init(10101);
    }

    // Kept out of SetUp because each test fills the asset's arrays first. A second call replaces
    // what the first one registered.
    void Register() { asset.OnAfterLoad(); }

    // Sets only the id; any other setting keeps its default until the test assigns it.
    template <class R>
    std::shared_ptr<R> Record(int spType) {
        auto record = std::make_shared<R>();
        record->spType = spType;
        return record;
    }

    // Passes ids on in the given order and without removing repeats, which the tests on duplicates
    // and hook order rely on.
    void List(std::vector<int> ids) {
        for (int id : ids) {
            env->bulletSpList.Add(10101, id);
        }
    }

    // One started bullet from the pool of "sp".
    Bullet* Fire() {
        // Returns the last active bullet, or null if there is none, so callers assert on the
        // result before using it.
        gun->CreateBulletWithDir(glm::vec3(0), glm::vec3(1, 0, 0));
        Tick(2);
        std::vector<Bullet*> bullets = ActiveBullets();
        return bullets.empty() ? nullptr : bullets.back();
    }

    // A bullet object built in code carrying `T` (template components), started with the gun.
    template <class... T>
    Bullet* MakeStarted() {
        // The entity stays inactive until all its components are attached, so none is enabled
        // while the others are still absent. The types in `T` are added from left to right, which
        // fixes the order of the template components.
        Platform::Entity* object = world.CreateEntity("Built");
        object->SetActive(false);
        auto* bullet = object->AddComponent<Bullet>([](Bullet& b) { b._id = 10101; });
        (object->AddComponent<T>(), ...);
        object->SetActive(true);
        bullet->Init(gun);
        return bullet;
    }

    // Returns every match rather than the first, so a component added twice shows up in the size.
    template <class T>
    static std::vector<T*> All(const Bullet& bullet) {
        return bullet.entity().GetComponents<T>();
    }

    // The components whose init hooks the bullet runs, in running order.
    static std::vector<const void*> InitOrder(const Bullet& bullet) {
        // Each hook is identified by the address of the object it is bound to, so the result can
        // be compared with component pointers.
        std::vector<const void*> order;
        for (const auto& hook : bullet.OnInit.functions()) {
            order.push_back(hook.id().target);
        }
        return order;
    }

    // Counts lines equal to the whole text; a line that merely contains it is not counted.
    int Logged(const std::string& text) const {
        std::vector<std::string> lines = log.Texts();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }

    Specials asset;
};

TEST_F(SpecialsRegistryTest, TheAssetIsFoundAsBulletSpInTheSettings) {
    EXPECT_EQ(Specials::ins(), &asset);
}

TEST_F(SpecialsRegistryTest, AnIdListedTwiceIsAppliedOnceWithTheRecordsSettings) {
    auto record = Record<Specials::RecoverByEvent>(901);
    record->eventName = "Pop";
    asset.sp25.push_back(record);
    Register();
    List({901, 901});
    Bullet* bullet = Fire();
    ASSERT_NE(bullet, nullptr);
    std::vector<Func::RecoverByEvent*> added = All<Func::RecoverByEvent>(*bullet);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->eventName, "Pop");
    // The id was listed twice, so a single line shows that the second entry was not applied again.
    EXPECT_EQ(Logged("特殊机制901"), 1);
    // Configured before it was enabled: it listens to the record's name from the first use.
    bullet->entity().GetComponent<Common::Event::EventTarget>()->Trigger("Pop");
    EXPECT_TRUE(bullet->isRecovering);
}

TEST_F(SpecialsRegistryTest, AnIdListedLaterIsAppliedAloneAtTheNextInit) {
    auto damage = Record<Specials::BounceAddDamage>(902);
    damage->percent = 10;
    asset.sp59.push_back(damage);
    asset.sp58.push_back(Record<Specials::BounceAddOnColEnemy>(903));
    Register();
    List({902});
    Bullet* first = Fire();
    ASSERT_NE(first, nullptr);
    // The recovered bullet must be back in the pool before the next shot, since the test needs the
    // same object twice.
    first->Recover();
    Tick(2);
    // Drops the line logged for 902 at the first init, so a count of zero below means that 902 was
    // not applied again.
    log.Clear();
    List({903});
    Bullet* again = Fire();
    ASSERT_EQ(again, first);
    // This component remains from the first init; still having exactly one shows it was neither
    // removed nor doubled.
    EXPECT_EQ(All<Func::Special::BounceAddDamage>(*again).size(), 1u);
    EXPECT_EQ(All<Func::Special::BounceAddOnColEnemy>(*again).size(), 1u);
    EXPECT_EQ(Logged("特殊机制902"), 0);
    EXPECT_EQ(Logged("特殊机制903"), 1);
}

TEST_F(SpecialsRegistryTest, TheLaterRecordOfAnIdWinsAcrossArraysAndWithinOne) {
    auto early = Record<Specials::RecoverByEvent>(904);
    early->eventName = "Early";
    asset.sp25.push_back(early);
    auto later = Record<Specials::BounceAddDamage>(904);
    later->percent = 5;
    asset.sp59.push_back(later);
    // Two records share id 905 in one array, with 10 pushed before 20, so 20 is the value expected
    // on the bullet.
    for (float percent : {10.0f, 20.0f}) {
        auto record = Record<Specials::BounceAddDamage>(905);
        record->percent = percent;
        asset.sp59.push_back(record);
    }
    Register();
    List({904, 905});
    Bullet* bullet = Fire();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(All<Func::RecoverByEvent>(*bullet).empty());
    std::vector<float> percents;
    for (auto* added : All<Func::Special::BounceAddDamage>(*bullet)) {
        percents.push_back(added->percent);
    }
    // 5 comes from the sp59 record of 904, which displaced the sp25 one, and 20 from the second
    // record of 905.
    EXPECT_EQ(percents, (std::vector<float>{5, 20}));
}

TEST_F(SpecialsRegistryTest, AReloadReplacesWhatTheAssetRegistered) {
    asset.sp59.push_back(Record<Specials::BounceAddDamage>(906));
    Register();
    asset.sp59.clear();
    Register();
    List({906});
    Bullet* bullet = Fire();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(All<Func::Special::BounceAddDamage>(*bullet).empty());
    // The id is flagged even though its record is gone after the reload.
    EXPECT_TRUE(bullet->specialsFlags.Has(906));
}

TEST_F(SpecialsRegistryTest, AChangingRecordChangesOnlyAComponentAlreadyThere) {
    auto mode = Record<Specials::ModifyAccMoveMode>(907);
    mode->mode = static_cast<int>(Func::AccMoveNext::Mode::Around);
    asset.sp13.push_back(mode);
    Register();
    List({907});
    Platform::Entity* homing = world.CreateEntity("Homing");
    homing->SetActive(false);
    auto* bullet = homing->AddComponent<Bullet>([](Bullet& b) { b._id = 10101; });
    homing->AddComponent<Platform::Rigidbody2D>();
    homing->AddComponent<GamePlay::Func::AccMove>();
    // Starts as Player, so finding Around after Init means the record changed it.
    auto* next = homing->AddComponent<Func::AccMoveNext>(
        [](Func::AccMoveNext& n) { n.funcs.sub = Func::AccMoveNext::Mode::Player; });
    homing->SetActive(true);
    bullet->Init(gun);
    EXPECT_EQ(next->funcs.sub, Func::AccMoveNext::Mode::Around);

    // Without the component the record does nothing, and the id is not tried again.
    Bullet* plain = MakeStarted<Func::Damage>();
    EXPECT_TRUE(plain->specialsFlags.Has(907));
    auto* late = plain->entity().AddComponent<Func::AccMoveNext>(
        [](Func::AccMoveNext& n) { n.funcs.sub = Func::AccMoveNext::Mode::Player; });
    // The component is present this time, but 907 is already flagged, so the mode stays Player.
    plain->Init(gun);
    EXPECT_EQ(late->funcs.sub, Func::AccMoveNext::Mode::Player);
}

TEST_F(SpecialsRegistryTest, HooksRunTemplateComponentsFirstThenRecordsInTheOrderApplied) {
    asset.sp43.push_back(Record<Specials::BounceModByBulletTrigger>(908));
    asset.sp58.push_back(Record<Specials::BounceAddOnColEnemy>(909));
    asset.sp59.push_back(Record<Specials::BounceAddDamage>(910));
    Register();
    // This order differs from both the numeric order and the order of the arrays, so the expected
    // sequence can only follow the list: 910, 908, 909.
    List({910, 908, 909});
    Bullet* bullet = MakeStarted<Func::Damage, TemplateHook>();
    Platform::Entity& object = bullet->entity();
    // Casting to Func::Base before the pointer becomes untyped gives the address of the base part,
    // the form in which the hook targets are compared.
    std::vector<const void*> expected = {
        static_cast<const Func::Base*>(object.GetComponent<Func::Damage>()),
        static_cast<const Func::Base*>(object.GetComponent<TemplateHook>()),
        static_cast<const Func::Base*>(object.GetComponent<Func::Special::BounceAddDamage>()),
        static_cast<const Func::Base*>(
            object.GetComponent<Func::Special::BounceModByBulletTrigger>()),
        static_cast<const Func::Base*>(object.GetComponent<Func::Special::BounceAddOnColEnemy>())};
    EXPECT_EQ(InitOrder(*bullet), expected);
    // Out of the pool and back: the same order.
    object.SetActive(false);
    // Equal vectors also rule out hooks being left behind or subscribed twice by the switch off
    // and on.
    object.SetActive(true);
    EXPECT_EQ(InitOrder(*bullet), expected);
}

TEST_F(SpecialsRegistryTest, ARecordWhoseComponentNeedsWhatTheBulletLacksIsLoggedAndSkipped) {
    auto record = Record<Specials::RecoverByEvent>(911);
    record->eventName = "Pop";
    asset.sp25.push_back(record);
    Register();
    List({911});
    Bullet* bullet = MakeStarted<Func::Damage>();  // no EventTarget
    EXPECT_TRUE(All<Func::RecoverByEvent>(*bullet).empty());
    // A failed addition still uses up the id.
    EXPECT_TRUE(bullet->specialsFlags.Has(911));
    EXPECT_TRUE(log.Contains("needs a Common::Event::EventTarget"));
}

TEST_F(SpecialsRegistryTest, AnIdWithoutARecordIsMarkedSilently) {
    Register();
    List({912});
    Bullet* bullet = Fire();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->specialsFlags.Has(912));
    EXPECT_EQ(Logged("特殊机制912"), 0);
}

}  // namespace
}  // namespace ShotTest
