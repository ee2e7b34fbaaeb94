/*
 * Drives the bullet add-on components that react to touches, region visits, named events and a
 * bullet's start, and checks the events, part switches and sounds that come out. The base fixture
 * writes JSON templates into the test content, then sets up a tagged walker that sets off triggers
 * and a separate player object whose graph logs the events it hears. A test builds a bullet from a
 * template or in code, calls Start to run its Init, and then moves the walker, visits the region,
 * reports a touch or fires a hub. Results are read back from recorded event names, the log, the
 * table of playing sounds and SpecialStats. Random draws and statistics come from shared
 * instances, so scripts are cleared at the end and counts are compared as differences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/audio/audio_manager.h"
#include "common/audio/sound_effect_asset.h"
#include "common/event/event_target.h"
#include "common/event/event_target_collector.h"
#include "gameplay/buff/buff.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/shot_world.h"
#include "gameplay/skill/func/bullet/bullet_collector.h"
#include "gameplay/skill/func/bullet/damage.h"
#include "gameplay/skill/func/bullet/special/buff_to_event_on_trigger.h"
#include "gameplay/skill/func/bullet/special/buff_trigger_on_stay.h"
#include "gameplay/skill/func/bullet/special/bullet_flying_sfx.h"
#include "gameplay/skill/func/bullet/special/bullet_sfx.h"
#include "gameplay/skill/func/bullet/special/charge_time_cut_down.h"
#include "gameplay/skill/func/bullet/special/enable_by_event.h"
#include "gameplay/skill/func/bullet/special/enable_component.h"
#include "gameplay/skill/func/bullet/special/enable_component_by_sp.h"
#include "gameplay/skill/func/bullet/special/enemy_event_on_trigger.h"
#include "gameplay/skill/func/bullet/special/event_on_pass_region.h"
#include "gameplay/skill/func/bullet/special/event_on_shape_bullet_trigger.h"
#include "gameplay/skill/func/bullet/special/event_on_trigger_player.h"
#include "gameplay/skill/func/bullet/special/play_sfx_on_event.h"
#include "gameplay/skill/func/bullet/special/play_sfx_on_stay.h"
#include "gameplay/skill/func/bullet/special/player_trigger_bullet_event.h"
#include "gameplay/skill/func/bullet/special/region_traval_count.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "gameplay/skill/func/bullet/special/trigger_by_bullet.h"
#include "gameplay/skill/func/bullet/special/trigger_by_player_charge_region.h"
#include "gameplay/skill/func/bullet/special/trigger_player.h"
#include "gameplay/skill/func/bullet/special/trigger_player_graph_on_event.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/graph/graph_asset.h"
#include "platform/graph/graph_machine.h"
#include "platform/js/call.h"
#include "platform/js/env.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/reflect/process_registry.h"

namespace ShotTest {
namespace {

using namespace Quorvel::Skill::Func::Bullet::Special;
using Common::Audio::SoundEffectAsset;
using Common::Event::EventTarget;
using Common::Event::EventTargetCollector;
using Platform::Entity;
using Quorvel::Skill::Bullet;
using Strings = std::vector<std::string>;

// A bullet whose region charges while the hero stands in it: 3 visits, cut by 1.
const char* kChargerTemplate = R"({ "object": {
  "name": "Charger",
  "components": [
    { "type": "Quorvel::Skill::Bullet", "fields": { "_id": 10101 } },
    { "type": "Common::Event::EventTarget" },
    { "type": "GamePlay::Func::Region", "fields": { "radius": 1 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::TriggerByPlayerChargeRegion",
      "fields": { "chargeSeconds": 3, "perSecEventName": "Charging",
                  "overEventName": "Charged" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::ChargeTimeCutDown",
      "fields": { "chargeSecondsReduce": 1 } } ] } })";
// The same charge without the cut and without an EventTarget to fire on.
const char* kBareChargerTemplate = R"({ "object": {
  "name": "BareCharger",
  "components": [
    { "type": "Quorvel::Skill::Bullet", "fields": { "_id": 10101 } },
    { "type": "GamePlay::Func::Region", "fields": { "radius": 1 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::TriggerByPlayerChargeRegion",
      "fields": { "chargeSeconds": 3, "perSecEventName": "Charging",
                  "overEventName": "Charged" } } ] } })";
// A bullet that tells the hero's graph when the hero first walks through it.
const char* kGateTemplate = R"({ "object": {
  "name": "Gate",
  "components": [
    { "type": "Quorvel::Skill::Bullet", "fields": { "_id": 10101 } },
    { "type": "GamePlay::Func::Region", "fields": { "radius": 1 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::EventOnPassRegion",
      "fields": { "eventName": "Passed" } } ] } })";
// A region that gives travel events to as many colliders as emitter 10101 fires bullets.
const char* kSweepTemplate = R"({ "object": {
  "name": "Sweep",
  "components": [
    { "type": "Quorvel::Skill::Bullet", "fields": { "_id": 10101 } },
    { "type": "GamePlay::Func::Region", "fields": { "radius": 1 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::RegionTravalCount",
      "fields": { "emitterId": 10101 } } ] } })";
// A pick-up that hears the hero through its TriggerPlayer set and relays it three ways.
const char* kBeaconTemplate = R"({ "object": {
  "name": "Beacon",
  "components": [
    { "type": "Common::Event::EventTarget" },
    { "type": "Quorvel::Skill::Func::Bullet::Special::TriggerPlayer",
      "fields": { "tris": { "tris": [
        { "$ref": "Beacon/Sensor", "component": "Common::Physics2D::TriggerEnter" } ] } } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::EventOnTriggerPlayer",
      "fields": { "eventName": "Touched" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::PlayerTriggerBulletEvent",
      "fields": { "eventNames": { "listens": [], "triggers": [ "Relayed" ] } } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::TriggerPlayerGraphOnEvent",
      "fields": { "listenOnAwake": true, "eventName": "Heard",
                  "eventNames": { "listens": [ "Relayed" ], "triggers": [] } } } ],
  "children": [ { "name": "Sensor", "components": [
    { "type": "Platform::CircleCollider2D", "fields": { "isTrigger": true } },
    { "type": "Common::Physics2D::TriggerEnter" } ] } ] } })";
// The relays above on an object that lacks the TriggerPlayer they hook into.
const char* kDeafBeaconTemplate = R"({ "object": {
  "name": "DeafBeacon",
  "components": [
    { "type": "Common::Event::EventTarget" },
    { "type": "Quorvel::Skill::Func::Bullet::Special::EventOnTriggerPlayer",
      "fields": { "eventName": "Touched" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::PlayerTriggerBulletEvent" } ] } })";

// Every other member of the family on one bullet, with its settings, as a template author
// writes them; "Chime" is a sound effect settings asset.
const char* kKitTemplate = R"({ "object": {
  "name": "Kit",
  "components": [
    { "type": "Quorvel::Skill::Bullet", "fields": { "_id": 10101 } },
    { "type": "Common::Event::EventTarget" },
    { "type": "GamePlay::Func::Region", "fields": { "radius": 1 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::TriggerByBullet" },
    { "type": "Quorvel::Skill::Func::Bullet::Special::EnemyEventOnTrigger",
      "fields": { "eventName": "Struck" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::BuffToEventOnTrigger",
      "fields": { "buffName": "Wet", "eventName": "Shock" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::BuffTriggerOnStay",
      "fields": { "buffName": "Oiled", "enemyEventName": "Ignite" } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::EventOnShapeBulletTrigger",
      "fields": { "chance": { "val": 25 }, "shape": 4 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::EnableByEvent",
      "fields": { "enableEventNames": [ "Open" ], "disableEventNames": [ "Close" ],
                  "comps": [ { "$ref": "Kit/Part", "component": "Platform::CircleCollider2D" } ] } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::EnableComponent",
      "fields": { "go": { "$ref": "Kit/Part" }, "delay": 0.25 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::EnableComponentBySp",
      "fields": { "go": { "$ref": "Kit/Part" }, "spType": 38 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::BulletSfx",
      "fields": { "triggerSfx": { "$asset": "Chime" } } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::BulletFlyingSfx",
      "fields": { "delay": 0.5, "flyingSfx": { "$asset": "Chime" } } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::PlaySfxOnEvent",
      "fields": { "soundAsset": { "$asset": "Chime" } } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::PlaySfxOnStay",
      "fields": { "soundAsset": { "$asset": "Chime" } } } ],
  "children": [ { "name": "Part", "components": [ { "type": "Platform::CircleCollider2D" } ] } ]
} })";
// The asset names no clips, which is why the Kit test expects a clip length of 0 from the
// component that plays it.
const char* kChimeSettings =
    R"({ "type": "Common::Audio::SoundEffectAsset", "fields": { "lenMax": 3 } })";

// A graph for the hero that logs "hero heard <name>" for each custom event it knows.
std::string HeroGraph(const Strings& names) {
    // Builds two parallel JSON lists: the units, two for each name, and the flow edges that join
    // them. For the single name "Passed" this gives units on0 and log0 and the edge from
    // on0.trigger to log0.enter.
    std::string units;
    std::string flow;
    for (size_t i = 0; i < names.size(); ++i) {
        // Unit ids come from the index, not the name, so a name with unusual characters or a
        // repeated name can't make two units share an id.
        const std::string id = std::to_string(i);
        // The comma goes before each entry but the first, which keeps the list valid JSON with no
        // trailing comma. Names are pasted in unescaped, so they must not hold quotes or
        // backslashes.
        units += (i ? "," : "") + std::string(R"({"id": "on)") + id +
                 R"(", "unit": "OnCustomEvent", "name": ")" + names[i] + R"("}, {"id": "log)" + id +
                 R"(", "unit": "Log", "prefix": "hero heard ", "inputs": {"message": ")" +
                 names[i] + R"("}})";
        // The edge uses the same id as the two units above, so both statements have to stay in one
        // loop pass.
        flow += (i ? "," : "") + std::string(R"(["on)") + id + R"(.trigger", "log)" + id +
                R"(.enter"])";
    }
    // An empty name list still gives a well-formed graph, with two empty arrays.
    return R"({"units": [)" + units + R"(], "flow": [)" + flow + "]}";
}

// A silent clip of `seconds`.
std::unique_ptr<Platform::AudioClip> Clip(const std::string& name, float seconds) {
    // One mono channel at 8000 samples per second, so a clip of 0.5 seconds gets 4000 zero
    // samples. Its length is what the sound tests depend on, not its content.
    constexpr int kRate = 8000;
    std::vector<float> samples(static_cast<size_t>(seconds * kRate), 0.0f);
    return Platform::AudioClip::FromSamples(name, 1, kRate, samples);
}

// Shared base of the fixtures below. The object that touches things and the object that hears
// about it are different: walker has the "Player" tag and the collider, while the inherited player
// gets the graph that logs events.
class EventTriggerSoundTest : public ShotWorld {
  protected:
    // Adds this suite's templates and settings to those of ShotWorld. A key listed here is the
    // name that Make takes and that "$asset" uses inside a template.
    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        ShotWorld::AddContent(entries);
        const std::pair<const char*, const char*> templates[] = {
            {"Charger", kChargerTemplate}, {"BareCharger", kBareChargerTemplate},
            {"Gate", kGateTemplate},       {"Sweep", kSweepTemplate},
            {"Beacon", kBeaconTemplate},   {"DeafBeacon", kDeafBeaconTemplate}};
        // The file is written before its entry is listed, and both use the same path, for example
        // "templates/Gate.json" for the key "Gate".
        for (const auto& [key, text] : templates) {
            const std::string path = "templates/" + std::string(key) + ".json";
            content.Write(path, text);
            entries.push_back({key, "template", path});
        }
        // Kit refers to "Chime" by key, so the two entries belong together: dropping the settings
        // entry would leave the sound fields of Kit with nothing to resolve to.
        content.Write("templates/Kit.json", kKitTemplate);
        entries.push_back({"Kit", "template", "templates/Kit.json"});
        content.Write("settings/chime.json", kChimeSettings);
        entries.push_back({"Chime", "settings", "settings/chime.json"});
    }

    void SetUp() override {
        // The battle's script environment installs the wrappers of the process registry.
        Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes(
            Platform::Reflect::ProcessRegistry());
        ShotWorld::SetUp();
        // The walker waits at (40, 40), far outside the radius-1 regions, so nothing is touched
        // until a test moves it.
        walker = world.CreateEntity("Walker");
        walker->setTag("Player");
        walker->transform().setPosition({40, 40, 0});
        // A kinematic body is moved by setting its position and isn't pushed by forces, so the
        // walker stays exactly where Place puts it.
        walker->AddComponent<Platform::Rigidbody2D>(
            [](Platform::Rigidbody2D& b) { b.setBodyType(Platform::RigidbodyType2D::Kinematic); });
        walker->AddComponent<Platform::CircleCollider2D>(
            [](Platform::CircleCollider2D& c) { c.setRadius(0.2f); });
        // The graph reacts to these three names alone. An event with another name leaves no "hero
        // heard" line, so a new test that counts one must add its name here.
        graph = Platform::Graph::GraphAsset::Read(
            "HeroGraph", HeroGraph({"Passed", "Touched", "Heard"}), "hero.json", registry);
        // The machine gets only a reference to the asset; the fixture's graph member owns it and
        // has to live as long as the machine uses it.
        player->AddComponent<Platform::Graph::GraphMachine>(
            [this](auto& m) { m.graph = Platform::Ref<Platform::Graph::GraphAsset>(graph.get()); });
        world.GetSystem<Platform::AudioSystem>().OpenSilent();
        world.CreateEntity("Audio")->AddComponent<Common::Audio::AudioManager>();
        // One frame passes before the test body starts, so the objects made above aren't brand new
        // when the first step runs.
        Tick();
    }

    // The random source is shared by the whole process. The case BallDrawsNothing scripts a draw
    // that is never taken, and without this call the leftover value would be handed to a later
    // test.
    void TearDown() override {
        Platform::Random::Instance().ClearScript();
        ShotWorld::TearDown();
    }

    // An instance of the template `key` under objLayer, once it is made.
    Entity* Make(const std::string& key, glm::vec3 at = glm::vec3(0)) {
        // The handle is stored in the fixture and not in a local, so it outlives this call and the
        // test can go on using the returned object.
        instances.push_back(loader.InstantiateAsync(key, objLayer, at));
        // Instantiation finishes over several frames, so frames are run until it reports done, at
        // most 20. After that the result is returned as it is, which is why some tests assert that
        // it isn't null first.
        for (int i = 0; i < 20 && !instances.back().isDone(); ++i) {
            Tick();
        }
        return instances.back().result();
    }
    // An object under objLayer with a Bullet of `id`, built in code.
    Entity* BulletObject(const std::string& name, int id = 10101) {
        // The default id 10101 matches the one in the templates, so bullets built either way
        // belong to the same emitter id. ShapeTouchTest passes another id to get a bullet of a
        // different shape.
        Entity* e = world.CreateEntity(name, objLayer);
        e->AddComponent<Bullet>([id](Bullet& b) { b._id = id; });
        return e;
    }
    // Starts a bullet's use as the emitter does.
    static Bullet* Start(Entity* e, Quorvel::Skill::Emitter* by) {
        // Needs a Bullet on the object and follows all field changes that Init should see. Several
        // tests set fields after Make or BulletObject and before this call for that reason.
        auto* bullet = e->GetComponent<Bullet>();
        bullet->Init(by);
        return bullet;
    }
    // The bullet back in its pool and out again: deactivated, activated, started.
    void Reuse(Entity* e) {
        // The order matters: deactivation ends the old use and its pending waits, activation
        // brings the object back, and only Init begins the new use. Stopping after activation
        // gives a bullet that is out of its pool but not started.
        e->SetActive(false);
        e->SetActive(true);
        Start(e, gun);
    }
    // The names fired on a hub from now on.
    std::shared_ptr<Strings> Record(EventTarget& hub) {
        // The list is shared between the caller and the listener, so the listener can still write
        // to it if the hub fires after the test's own pointer is gone.
        auto heard = std::make_shared<Strings>();
        // A listener on evt itself receives the name along with the argument, while evt.Get(name)
        // gives the event for one name only. Recording here therefore also shows events that a
        // test did not expect.
        hub.evt.AddListener([heard](std::string name, Platform::Value) { heard->push_back(name); });
        return heard;
    }
    // Moves the object and lets one frame pass, so a region check made afterwards works with the
    // new position.
    void Place(Entity* e, glm::vec2 at) {
        e->transform().setPosition({at, 0});
        Tick();
    }
    // How often the hero's graph heard `name`.
    long Heard(const std::string& name) const {
        // Compares whole Info lines, so "Heard" isn't matched inside a longer text. The count
        // covers the test so far, which is why a second round expects 2 and not 1.
        const Strings infos = log.Texts(Platform::LogLevel::Info);
        return std::count(infos.begin(), infos.end(), "hero heard " + name);
    }
    // The counters can already hold values from earlier tests, so callers read one before acting
    // and compare the difference.
    static const SpecialStats& Stats() { return SpecialStats::ins(); }
    // Copies of `effect` sounding now.
    static int Playing(const SoundEffectAsset& effect) {
        // The table is keyed by the effect's name, so two effects with the same name would be
        // counted as one. SoundTest gives its four effects different names for this reason; an
        // absent key counts as zero.
        auto it = SoundEffectAsset::SoundsPlaying.find(effect.name());
        return it == SoundEffectAsset::SoundsPlaying.end() ? 0 : it->second;
    }

    // Script access through the battle's own environment.
    Platform::Value Eval(const std::string& text) {
        // Runs inside the environment that the battle's manager owns, so a script sees the
        // wrappers that SetUp registered before the world was built.
        return manager->JsEnv()->Eval(text, "bundle.js");
    }
    // Makes a C++ object reachable as a global in the script. A small script function that stores
    // its argument is evaluated, converted to a C++ callable and called with the object by
    // reference, so script writes reach the component itself. The name is pasted into the source
    // and has to be a plain word without quotes.
    template <class T>
    void Expose(const std::string& name, T& object) {
        Platform::Js::ScriptFunction::FromValue(Eval("(v) => { globalThis['" + name + "'] = v; }"))
            .As<void(T&)>()(object);
    }

    // Created by SetUp and owned by the world; the fixture only points to it.
    Entity* walker = nullptr;
    std::unique_ptr<Platform::Graph::GraphAsset> graph;
    std::vector<Platform::AssetHandle<Entity>> instances;
};

// --- the charge region ---------------------------------------------------------------------

TEST_F(EventTriggerSoundTest, AChargeOfThreeCutByOneIsOverAtTheSecondVisitAndThenSilent) {
    Entity* charger = Make("Charger");
    auto* region = charger->GetComponent<GamePlay::Func::Region>();
    auto* charge = charger->GetComponent<TriggerByPlayerChargeRegion>();
    Start(charger, gun);
    // The charge template sets no cut of its own. The value 1 comes from the ChargeTimeCutDown
    // component on the same bullet and is in place after Start.
    EXPECT_FLOAT_EQ(charge->chargeSecondsReduce, 1);
    auto heard = Record(*charger->GetComponent<EventTarget>());
    Place(walker, {0.5f, 0});
    const int64_t acted = Stats().Acted(SpecialFamily::Trigger);

    // One row for each visit, compared as a whole list, so the order inside the second visit is
    // checked too.
    const Strings perVisit[] = {{"Charging"}, {"Charging", "Charged"}, {}};
    for (const Strings& expected : perVisit) {
        heard->clear();
        region->Check(true);
        EXPECT_EQ(*heard, expected);
    }
    EXPECT_TRUE(charge->_chargeOverFlag);
    // Acted counts visits that did something, not events: three events were fired in two visits,
    // and the silent third visit adds nothing.
    EXPECT_EQ(Stats().Acted(SpecialFamily::Trigger) - acted, 2);
}

// A charge has to be made in one stay. The leave between the first two visits throws away the
// count of 1, and a reused bullet starts from zero with its finished state cleared.
TEST_F(EventTriggerSoundTest, TheHeroLeavingRestartsTheChargeAndAReusedBulletChargesAgain) {
    Entity* charger = Make("Charger");
    auto* region = charger->GetComponent<GamePlay::Func::Region>();
    Start(charger, gun);
    auto heard = Record(*charger->GetComponent<EventTarget>());
    Place(walker, {0.5f, 0});
    region->Check(true);
    // Moving the walker away isn't enough by itself; the check that follows is what lets the
    // region notice that it has gone.
    Place(walker, {40, 40});
    region->Check(false);  // reports the leave
    Place(walker, {0.5f, 0});
    region->Check(true);
    EXPECT_EQ(*heard, (Strings{"Charging", "Charging"}));  // counted 1 again, not 2
    // The second visit of the new stay brings the count to 2, the shortened limit, so the end
    // event comes now.
    region->Check(true);
    EXPECT_EQ(heard->back(), "Charged");

    // The charge was already over here, so hearing the full sequence again proves that both the
    // count and the finished flag were reset.
    Reuse(charger);
    heard->clear();
    Place(walker, {0.5f, 0});
    region->Check(true);
    region->Check(true);
    EXPECT_EQ(*heard, (Strings{"Charging", "Charging", "Charged"}));
}

// This template has no cut, so its limit is the full 3. The count still runs without a hub, but
// the charge is never marked as over, and the lack of a hub is logged once.
TEST_F(EventTriggerSoundTest, OnlyThePlayerChargesAndABulletWithoutAHubCountsButFiresNothing) {
    Entity* bare = Make("BareCharger");
    auto* region = bare->GetComponent<GamePlay::Func::Region>();
    auto* charge = bare->GetComponent<TriggerByPlayerChargeRegion>();
    Start(bare, gun);
    // The walker stands inside the region with the wrong tag, so a count of 0 can only come from
    // the tag and not from its position.
    walker->setTag("Untagged");
    Place(walker, {0.5f, 0});
    region->Check(true);
    EXPECT_FLOAT_EQ(charge->_alreadyChargeSeconds, 0);

    walker->setTag("Player");
    for (int visit = 0; visit < 3; ++visit) {
        region->Check(true);
    }
    EXPECT_FLOAT_EQ(charge->_alreadyChargeSeconds, 3);
    EXPECT_FALSE(charge->_chargeOverFlag);
    // Three visits passed without a hub, yet exactly one warning is expected, so the message must
    // not be repeated at each visit.
    const Strings warnings = log.Texts(Platform::LogLevel::Warning);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) {
                                return w.find("no Common::Event::EventTarget") != std::string::npos;
                            }),
              1);
}

// Script writes go straight to the live component. With chargeSeconds lowered to 2 and the cut of
// 1, the limit is 1, so the first visit fires both the progress event and the renamed end event.
TEST_F(EventTriggerSoundTest, ABundleTunesAChargeAndReadsItsState) {
    Entity* charger = Make("Charger");
    Expose("charge", *charger->GetComponent<TriggerByPlayerChargeRegion>());
    // The values are changed before Start, so the new use begins with them.
    Eval("charge.chargeSeconds = 2; charge.overEventName = 'Done';");
    Start(charger, gun);
    auto heard = Record(*charger->GetComponent<EventTarget>());
    Place(walker, {0.5f, 0});
    charger->GetComponent<GamePlay::Func::Region>()->Check(true);
    EXPECT_EQ(*heard, (Strings{"Charging", "Done"}));
    // Joining the values into one string checks four properties in one comparison: the count 1,
    // the finished flag, the cut and the radius of the linked region. Whole numbers print without
    // a decimal point in script.
    EXPECT_EQ(
        Eval("[charge._alreadyChargeSeconds, charge._chargeOverFlag, charge.chargeSecondsReduce,"
             " charge.region.radius].join(',')")
            .asString(),
        "1,true,1,1");
}

// Covers a listener that destroys the component which is in the middle of firing. The charge has
// to notice that it is gone after its first event and must not go on to its second.
TEST_F(EventTriggerSoundTest, AListenerThatRemovesTheChargeMidVisitEndsItSafely) {
    Entity* charger = Make("Charger");
    auto* region = charger->GetComponent<GamePlay::Func::Region>();
    auto* charge = charger->GetComponent<TriggerByPlayerChargeRegion>();
    charge->chargeSeconds = 1;  // the first visit would also be the last
    Start(charger, gun);
    // The raw pointer can't tell whether the component still exists. This reference turns false
    // once the component is destroyed, which is what the check after the visit reads.
    const Platform::Ref<TriggerByPlayerChargeRegion> alive(charge);
    auto* hub = charger->GetComponent<EventTarget>();
    // Hooked to "Charging" alone, which is fired before the end event, so the removal falls
    // between the two.
    hub->evt.Get("Charging")->AddListener([this, charge](Platform::Value) {
        world.DestroyImmediate(charge);
    });
    auto heard = Record(*hub);
    Place(walker, {0.5f, 0});
    region->Check(true);
    EXPECT_FALSE(alive);
    EXPECT_EQ(*heard, Strings{"Charging"});  // gone before it could fire its end
    // A further visit has to leave the list unchanged, because the region must no longer reach the
    // destroyed component.
    region->Check(true);
    EXPECT_EQ(*heard, Strings{"Charging"});
}

// The count is read again at each Init and not kept from the first one, so a reused bullet follows
// its emitter's current numbers.
TEST_F(EventTriggerSoundTest, ARegionTakesItsTravelCountFromTheEmitterAtEachInit) {
    Entity* sweep = Make("Sweep");
    auto* region = sweep->GetComponent<GamePlay::Func::Region>();
    Start(sweep, gun);
    EXPECT_EQ(region->travalCount, -1);  // emitter 10101 is not registered yet

    // The fraction is cut off, not rounded: 3.9 becomes 3, where rounding would give 4.
    emitterAttrs["num"] = 3.9f;
    gun->Init(10101);
    // Initialising the emitter doesn't change a bullet that has already started. It takes a new
    // Init, which Reuse runs, to pick up the count.
    Reuse(sweep);
    EXPECT_EQ(region->travalCount, 3);
}

// Checks that type names, plain fields, "$ref" links and "$asset" links in a template all end up
// in the made components. The bullet is never started, so what is seen here is the state right
// after instantiation.
TEST_F(EventTriggerSoundTest, EveryMemberIsMadeByTypeNameWithItsSettingsFromATemplate) {
    Entity* kit = Make("Kit");
    ASSERT_NE(kit, nullptr);
    Entity* part = &kit->transform().Find("Part")->entity();
    EXPECT_EQ(kit->GetComponent<EnemyEventOnTrigger>()->eventName, "Struck");
    auto* buffToEvent = kit->GetComponent<BuffToEventOnTrigger>();
    EXPECT_EQ(buffToEvent->buffName + " " + buffToEvent->eventName, "Wet Shock");
    auto* stay = kit->GetComponent<BuffTriggerOnStay>();
    EXPECT_EQ(stay->buffName + " " + stay->enemyEventName, "Oiled Ignite");
    // The template gives no region for this component, so a set reference shows that it found the
    // Region on its own object. The same goes for triggerByBullet below.
    EXPECT_TRUE(stay->region);
    auto* shape = kit->GetComponent<EventOnShapeBulletTrigger>();
    EXPECT_FLOAT_EQ(shape->chance.val, 25);
    EXPECT_EQ(shape->shape, 4);
    EXPECT_TRUE(shape->triggerByBullet);
    auto* switcher = kit->GetComponent<EnableByEvent>();
    ASSERT_EQ(switcher->comps.size(), 1u);
    // The link in the template names both an object and a component type, so it has to resolve to
    // the collider on Part and not to Part itself.
    EXPECT_EQ(switcher->comps[0].get(), part->GetComponent<Platform::CircleCollider2D>());
    EXPECT_EQ(kit->GetComponent<EnableComponent>()->go.get(), part);
    EXPECT_FLOAT_EQ(kit->GetComponent<EnableComponent>()->delay, 0.25f);
    EXPECT_EQ(kit->GetComponent<EnableComponentBySp>()->spType, 38);
    // The four sound components are compared with this one pointer, so they must share a single
    // loaded asset and not hold copies.
    const SoundEffectAsset* chime = kit->GetComponent<BulletSfx>()->triggerSfx.get();
    ASSERT_NE(chime, nullptr);
    EXPECT_EQ(chime->lenMax, 3);
    EXPECT_EQ(kit->GetComponent<BulletFlyingSfx>()->flyingSfx.get(), chime);
    EXPECT_FLOAT_EQ(kit->GetComponent<BulletFlyingSfx>()->clipLen, 0);  // the chime has no clip
    EXPECT_EQ(kit->GetComponent<PlaySfxOnEvent>()->soundAsset.get(), chime);
    EXPECT_EQ(kit->GetComponent<PlaySfxOnStay>()->soundAsset.get(), chime);

    // The hub is fired without a Start, which shows that EnableByEvent listens from its creation
    // and doesn't wait for Init.
    kit->GetComponent<EventTarget>()->Trigger("Close");
    EXPECT_FALSE(part->GetComponent<Platform::CircleCollider2D>()->enabled());
}

// --- named events on touched objects and on the hero's graph --------------------------------

struct TouchCase {
    // Also becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    // Decides whether the touched object gets an EventTargetCollector at all. When it is false,
    // the next two flags have no effect, because they are read only while the collector is set up.
    bool collector;
    bool hub;
    bool graphHost;
    // How often the hub and the hero's graph should hear the event. At most one of the two is 1 in
    // the table, since an event goes to a single receiver.
    int hubHears;
    int graphHears;
};

// Runs one touch against each combination of receivers in the table below.
class TouchedEventTest : public EventTriggerSoundTest,
                         public ::testing::WithParamInterface<TouchCase> {};

// The bolt's event looks for a receiver through the collector on the touched object: the hub is
// taken if there is one, otherwise the graph host, otherwise nobody.
TEST_P(TouchedEventTest, TheEventGoesToTheCollectorsHubElseToItsGraphHost) {
    const TouchCase& c = GetParam();
    Entity* bolt = BulletObject("Bolt");
    bolt->AddComponent<EnemyEventOnTrigger>([](auto& e) { e.eventName = "Touched"; });
    Bullet* bullet = Start(bolt, gun);

    Entity* hubObject = world.CreateEntity("Hub");
    // The hub is on a different object from the touched collider, so the event can arrive only
    // through the collector's link.
    auto* hub = hubObject->AddComponent<EventTarget>();
    auto heard = Record(*hub);
    Entity* touched = world.CreateEntity("Touched");
    auto* collider = touched->AddComponent<Platform::CircleCollider2D>();
    if (c.collector) {
        // A receiver that the case leaves out is set to null explicitly, which also gives the case
        // of a collector with no receiver.
        touched->AddComponent<EventTargetCollector>([&](EventTargetCollector& col) {
            col.eventTarget = c.hub ? hub : nullptr;
            col.flow = c.graphHost ? player : nullptr;
        });
    }
    bullet->OnBulletTrigger(*collider);
    // A frame passes before the log is read, so the graph has had its turn to write its line.
    Tick();
    EXPECT_EQ(static_cast<int>(heard->size()), c.hubHears);
    EXPECT_EQ(Heard("Touched"), c.graphHears);
}

INSTANTIATE_TEST_SUITE_P(Table, TouchedEventTest,
                         ::testing::Values(TouchCase{"Hub", true, true, false, 1, 0},
                                           TouchCase{"GraphHost", true, false, true, 0, 1},
                                           TouchCase{"BothTheHubWins", true, true, true, 1, 0},
                                           TouchCase{"EmptyCollector", true, false, false, 0, 0},
                                           TouchCase{"NoCollector", false, false, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The buff is used up only when the event can be delivered. If it were removed first, a victim
// without a collector would lose its buff and nothing would happen in return.
TEST_F(EventTriggerSoundTest, ABuffTurnsIntoAnEventOnlyWhereTheTouchedObjectCanHearIt) {
    Entity* bolt = BulletObject("Bolt");
    bolt->AddComponent<BuffToEventOnTrigger>([](auto& e) {
        e.buffName = "Wet";
        e.eventName = "Shock";
    });
    Bullet* bullet = Start(bolt, gun);

    Entity* victim = world.CreateEntity("Victim");
    auto* collider = victim->AddComponent<Platform::CircleCollider2D>();
    auto* hub = victim->AddComponent<EventTarget>();
    auto* buffs = victim->AddComponent<Quorvel::Buff::BuffTarget>();
    // This link lets the bolt reach the buffs from the collider it touched, and
    // EventTargetCollector does the same for events. Having the buff link alone isn't enough to
    // turn the buff into an event.
    victim->AddComponent<Quorvel::Buff::BuffTargetCollector>(
        [&](auto& col) { col.buffTarget = buffs; });
    auto* wet = victim->AddComponent<Quorvel::Buff::Buff>([](auto& b) { b.buffName = "Wet"; });
    ASSERT_TRUE(buffs->AddBuff(wet));
    auto heard = Record(*hub);

    bullet->OnBulletTrigger(*collider);  // no EventTargetCollector: the buff stays
    EXPECT_TRUE(buffs->HasBuff("Wet"));
    EXPECT_TRUE(heard->empty());

    // The hub was on the victim during the first touch as well. The collector is the only thing
    // added, so it alone makes the difference.
    victim->AddComponent<EventTargetCollector>([&](auto& col) { col.eventTarget = hub; });
    bullet->OnBulletTrigger(*collider);
    EXPECT_FALSE(buffs->HasBuff("Wet"));
    EXPECT_EQ(*heard, Strings{"Shock"});
    bullet->OnBulletTrigger(*collider);  // the buff is gone: nothing more
    EXPECT_EQ(*heard, Strings{"Shock"});
}

// No region check is called by hand here; the frames run by Tick let the region find the walker
// itself. The second pass must stay silent, because the gate remembers that it has fired until the
// next use.
TEST_F(EventTriggerSoundTest, TheHeroPassingAGateIsToldOncePerUseHoweverOftenItReenters) {
    Entity* gate = Make("Gate");
    Start(gate, gun);
    const int64_t acted = Stats().Acted(SpecialFamily::Event);
    for (int pass = 0; pass < 2; ++pass) {
        Place(walker, {0.5f, 0});
        Tick(10);
        Place(walker, {40, 40});
        Tick(10);
    }
    EXPECT_EQ(Heard("Passed"), 1);

    // The walker is outside at this point, so the next move is a real entry into a freshly started
    // gate.
    Reuse(gate);
    Place(walker, {0.5f, 0});
    Tick(10);
    EXPECT_EQ(Heard("Passed"), 2);
    // One for each use: the second pass of the first use sent nothing and isn't counted.
    EXPECT_EQ(Stats().Acted(SpecialFamily::Event) - acted, 2);
}

// Follows one touch through the whole chain. The sensor tells TriggerPlayer, whose listeners send
// "Touched" to the graph and "Relayed" to the beacon's own hub; a third component listens for
// "Relayed" there and sends "Heard" to the graph.
TEST_F(EventTriggerSoundTest, TheHerosTouchReachesTheGraphTheRelaysAndTheirListeners) {
    Entity* beacon = Make("Beacon", {10, 10, 0});
    auto* sensor = beacon->transform()
                       .Find("Sensor")
                       ->entity()
                       .GetComponent<Common::Physics2D::TriggerEnter>();
    auto heard = std::make_shared<std::vector<Platform::Value>>();
    beacon->GetComponent<EventTarget>()->evt.Get("Relayed")->AddListener(
        [heard](Platform::Value arg) { heard->push_back(arg); });

    // The trigger is invoked by hand with the walker's collider. The walker itself is far from the
    // beacon at (10, 10), so physics can't add a second touch.
    sensor->OnTrigger().Invoke(*walker->GetComponent<Platform::CircleCollider2D>());
    Tick();
    EXPECT_EQ(Heard("Touched"), 1);
    EXPECT_EQ(Heard("Heard"), 1);
    ASSERT_EQ(heard->size(), 1u);
    // The relayed event carries the component that sent it as its argument, not the collider that
    // was touched.
    EXPECT_EQ(heard->front().asObject(), beacon->GetComponent<PlayerTriggerBulletEvent>());

    // Only the last link is switched off, so "Touched" rises to 2 while "Heard" stays at 1. This
    // shows that a disabled listener ignores the event and that the links before it don't depend
    // on it.
    beacon->GetComponent<TriggerPlayerGraphOnEvent>()->setEnabled(false);
    sensor->OnTrigger().Invoke(*walker->GetComponent<Platform::CircleCollider2D>());
    Tick();
    EXPECT_EQ(Heard("Touched"), 2);
    EXPECT_EQ(Heard("Heard"), 1);
}

// The colliders belong to the TriggerEnter objects listed in the set, here on the child Sensor,
// and follow the enabled state of the component on the parent.
TEST_F(EventTriggerSoundTest, TriggerPlayerSwitchesItsCollidersWithItsOwnState) {
    Entity* beacon = Make("Beacon", {10, 10, 0});
    auto* sensor =
        beacon->transform().Find("Sensor")->entity().GetComponent<Platform::CircleCollider2D>();
    auto* set = beacon->GetComponent<TriggerPlayer>();
    EXPECT_TRUE(sensor->enabled());
    set->setEnabled(false);
    EXPECT_FALSE(sensor->enabled());
    set->setEnabled(true);
    EXPECT_TRUE(sensor->enabled());
}

// A missing TriggerPlayer must not stop the object from being made. The reference stays empty and
// each relay leaves a warning with its own type name.
TEST_F(EventTriggerSoundTest, RelaysWithoutATriggerPlayerAreLoggedAndNeverFail) {
    Entity* deaf = Make("DeafBeacon");
    ASSERT_NE(deaf, nullptr);
    EXPECT_FALSE(deaf->GetComponent<EventOnTriggerPlayer>()->triggerPlayer);
    EXPECT_FALSE(deaf->GetComponent<PlayerTriggerBulletEvent>()->triggerPlayer);
    const Strings warnings = log.Texts(Platform::LogLevel::Warning);
    for (const char* type : {"EventOnTriggerPlayer", "PlayerTriggerBulletEvent"}) {
        EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [type](const std::string& w) {
            return w.find(type) != std::string::npos &&
                   w.find("TriggerPlayer") != std::string::npos;
        })) << type;
    }
}

// --- touches of other bullets --------------------------------------------------------------

struct ShapeCase {
    // Used as the test's name suffix, like the one in TouchCase.
    const char* name;
    int otherId;  // 10101 is a ball (3), 10201 a shield (4)
    // The value that the scripted random source hands out, compared with a chance of 50: 10 passes
    // and 90 fails.
    double draw;
    bool delivered;
    // How many random numbers the touch may use up. It is 0 for the wrong shape, because the shape
    // is tested before the chance.
    uint64_t draws;
};

// Runs one bullet-to-bullet touch for each row of shape and random draw below.
class ShapeTouchTest : public EventTriggerSoundTest,
                       public ::testing::WithParamInterface<ShapeCase> {};

// The touch enters through the child sensor, is passed on by TriggerByBullet, and then has to get
// through the shape test and the chance before "Clash" is fired on the orb's hub.
TEST_P(ShapeTouchTest, ATouchOfAShieldDeliversTheTouchedColliderWhenTheChancePasses) {
    const ShapeCase& c = GetParam();
    Entity* orb = BulletObject("Orb");
    auto* hub = orb->AddComponent<EventTarget>();
    Entity* sensor = world.CreateEntity("Sensor", orb);
    sensor->AddComponent<Platform::CircleCollider2D>();
    auto* relay = sensor->AddComponent<Common::Physics2D::TriggerEnter>();
    // Added before the shape component, because that one looks up its TriggerByBullet while it is
    // being added; the check further down finds the link already set.
    orb->AddComponent<TriggerByBullet>([&](TriggerByBullet& t) { t.tris.tris = {relay}; });
    auto* shape = orb->AddComponent<EventOnShapeBulletTrigger>([](EventOnShapeBulletTrigger& e) {
        e.shape = 4;
        e.chance.val = 50;
        e.eventNames.triggers = {"Clash"};
    });
    EXPECT_TRUE(shape->triggerByBullet);

    Entity* other = BulletObject("Other", c.otherId);
    auto* otherBullet = other->GetComponent<Bullet>();
    auto* otherCollider = other->AddComponent<Platform::CircleCollider2D>();
    // The link from a touched collider to its bullet. The orb needs it to learn which bullet, and
    // so which shape, it has met.
    other->AddComponent<Quorvel::Skill::Func::Bullet::BulletCollector>(
        [&](auto& col) { col.bullet = otherBullet; });
    auto heard = std::make_shared<std::vector<Platform::Value>>();
    hub->evt.Get("Clash")->AddListener([heard](Platform::Value arg) { heard->push_back(arg); });

    Platform::Random& random = Platform::Random::Instance();
    // Scripting one value makes the outcome of the chance certain, so the test doesn't depend on
    // luck.
    random.Script({c.draw});
    const uint64_t before = random.drawCount();
    relay->OnTrigger().Invoke(*otherCollider);
    EXPECT_EQ(random.drawCount() - before, c.draws);
    // An assertion that stops the test, because the next block reads the first entry and would
    // fail badly on an empty list.
    ASSERT_EQ(heard->size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
        EXPECT_EQ(heard->front().asObject(), otherCollider);
        // The collector found for the last touch is kept on the component, so listeners can get
        // from the event to the other bullet.
        EXPECT_EQ(shape->bulletCol->bullet.get(), otherBullet);
    }
}

// The ball row uses a draw that would pass, so its silence can come only from the shape.
INSTANTIATE_TEST_SUITE_P(Table, ShapeTouchTest,
                         ::testing::Values(ShapeCase{"ShieldPasses", 10201, 10, true, 1},
                                           ShapeCase{"ShieldFails", 10201, 90, false, 1},
                                           ShapeCase{"BallDrawsNothing", 10101, 10, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The log line has to name the object as well as the type, so the template at fault can be found.
TEST_F(EventTriggerSoundTest, AShapeRelayWithoutATriggerByBulletIsLoggedAndNeverReacts) {
    Entity* orb = BulletObject("Orb");
    auto* shape = orb->AddComponent<EventOnShapeBulletTrigger>();
    EXPECT_FALSE(shape->triggerByBullet);
    EXPECT_TRUE(log.Contains("EventOnShapeBulletTrigger on 'Orb'"));
}

// --- switching parts ----------------------------------------------------------------------

// Writes "on <label>" and "off <label>" to a shared record when switched.
class SwitchRecorder : public Platform::Component {
  public:
    std::string label;
    // Shared with the test so that several recorders write to one list and their order can be
    // compared. It may stay null, in which case nothing is written.
    std::shared_ptr<Strings> record;
    void OnEnable() override { Write("on "); }
    void OnDisable() override { Write("off "); }

  private:
    void Write(const std::string& what) {
        if (record) {
            record->push_back(what + label);
        }
    }
};

// Two rules are checked: the list is worked through from its end to its start, and events still
// count while the switcher itself is disabled.
TEST_F(EventTriggerSoundTest, EnableByEventSwitchesItsComponentsLastToFirstEvenWhileDisabled) {
    auto record = std::make_shared<Strings>();
    Entity* door = world.CreateEntity("Door");
    auto* hub = door->AddComponent<EventTarget>();
    std::vector<Platform::Ref<Platform::Component>> parts;
    for (const char* label : {"a", "b", "c"}) {
        parts.emplace_back(door->AddComponent<SwitchRecorder>([&](SwitchRecorder& r) {
            r.label = label;
            r.record = record;
        }));
    }
    auto* switcher = door->AddComponent<EnableByEvent>([&](EnableByEvent& e) {
        e.enableEventNames = {"Open", "Unlock"};
        e.disableEventNames = {"Close"};
        e.comps = parts;
    });
    // Drops whatever the recorders wrote while the door was being built, so only the switches made
    // by events are compared.
    record->clear();
    hub->Trigger("Close");
    EXPECT_EQ(*record, (Strings{"off c", "off b", "off a"}));
    // Without this rule a door closed by an event could never be opened again once its switcher
    // was disabled.
    switcher->setEnabled(false);
    record->clear();
    // The second of two names is used, which shows that each name in the list is hooked up and not
    // just the first.
    hub->Trigger("Unlock");
    EXPECT_EQ(*record, (Strings{"on c", "on b", "on a"}));
    EXPECT_EQ(switcher->eventTarget.get(), hub);
}

// The recorder here has no record and serves only as a component with an enabled state. It has to
// stay on, since no event can arrive without a hub.
TEST_F(EventTriggerSoundTest, EnableByEventWithoutAHubIsLoggedAndSwitchesNothing) {
    Entity* door = world.CreateEntity("Door");
    auto* part = door->AddComponent<SwitchRecorder>();
    door->AddComponent<EnableByEvent>([&](EnableByEvent& e) {
        e.enableEventNames = {"Open"};
        e.comps = {Platform::Ref<Platform::Component>(part)};
    });
    EXPECT_TRUE(log.Contains("EnableByEvent on 'Door'"));
    EXPECT_TRUE(part->enabled());
}

class PartsTest : public EventTriggerSoundTest {
  protected:
    // The part is a child of the bolt, so it goes into the pool and comes out with it, yet it
    // keeps an active flag of its own.
    void SetUp() override {
        EventTriggerSoundTest::SetUp();
        bolt = BulletObject("Bolt");
        part = world.CreateEntity("Part", bolt);
    }
    Entity* bolt = nullptr;
    Entity* part = nullptr;
};

// A delay of 0.5 s is 25 frames of 0.02 s. The part is still hidden after 20 frames and has to be
// shown after 30.
TEST_F(PartsTest, EnableComponentHidesItsPartAtInitAndShowsItAfterTheDelay) {
    bolt->AddComponent<EnableComponent>([&](EnableComponent& e) {
        e.go = part;
        e.delay = 0.5f;
    });
    Start(bolt, gun);
    EXPECT_FALSE(part->activeSelf());
    Tick(20);  // 0.4 s
    EXPECT_FALSE(part->activeSelf());
    Tick(10);
    EXPECT_TRUE(part->activeSelf());
}

// The use ends 0.2 s into a delay of 0.5 s. The 40 frames in the pool and the 40 after it each
// last 0.8 s, longer than the whole delay, so a wait that survived either step would show the
// part.
TEST_F(PartsTest, EnableComponentsPendingActivationDiesWhenTheBulletGoesBackToItsPool) {
    bolt->AddComponent<EnableComponent>([&](EnableComponent& e) {
        e.go = part;
        e.delay = 0.5f;
    });
    Start(bolt, gun);
    Tick(10);
    bolt->SetActive(false);
    Tick(40);
    bolt->SetActive(true);  // taken out again, not started yet
    Tick(40);
    // Reads the part's own flag, because the state of its parent changes during the test and would
    // hide the answer.
    EXPECT_FALSE(part->activeSelf());
}

struct SpCase {
    // Whether the bullet carries the special that the component waits for.
    bool flagged;
    // The part's state before Start, which has to remain unless the flag calls for it to be shown.
    bool activeBefore;
    bool activeAfter;
};

// Adds the table of flag and part states to the bolt and part made by PartsTest.
class EnableBySpTest : public PartsTest, public ::testing::WithParamInterface<SpCase> {};

TEST_P(EnableBySpTest, APartIsShownOnceItsMechanismIsOnTheBulletAndNeverHidden) {
    const SpCase& c = GetParam();
    part->SetActive(c.activeBefore);
    bolt->AddComponent<EnableComponentBySp>([&](EnableComponentBySp& e) {
        e.go = part;
        e.spType = 34;
    });
    if (c.flagged) {
        // The flag is set before Start, so it is on the bullet when the component looks for it.
        bolt->GetComponent<Bullet>()->specialsFlags.Set(34);
    }
    Start(bolt, gun);
    EXPECT_EQ(part->activeSelf(), c.activeAfter);
}

// The third row is the one that proves nothing is hidden: the flag is missing, the part was
// visible, and it stays visible.
INSTANTIATE_TEST_SUITE_P(Table, EnableBySpTest,
                         ::testing::Values(SpCase{true, false, true}, SpCase{false, false, false},
                                           SpCase{false, true, true}, SpCase{true, true, true}));

// --- sounds -------------------------------------------------------------------------------

class SoundTest : public EventTriggerSoundTest {
  protected:
    // Gives the four effects their clips and names. Names matter because playing copies are
    // counted by name, and the flying sound gets a clip of its own so that its sources can be told
    // apart.
    void SetUp() override {
        EventTriggerSoundTest::SetUp();
        for (auto* effect : {&initSound, &hitSound, &endSound, &flySound}) {
            effect->clips = {clip.get()};
        }
        initSound.setName("init");
        hitSound.setName("hit");
        endSound.setName("end");
        flySound.setName("fly");
        flySound.clips = {flyClip.get()};
        // A pitch of 2 frees each flying copy after half its clip, so each start shows.
        flySound.pitch = {2, 2};
    }
    // (volume, pitch) of every playing source of `clip`.
    std::vector<std::pair<float, float>> Sources(const Platform::AudioClip* of) const {
        // Looks at the sources on the child objects of the audio manager and skips those that are
        // idle or play another clip.
        std::vector<std::pair<float, float>> found;
        Platform::Entity& audio = Common::Audio::AudioManager::Instance()->entity();
        for (Platform::Transform* child : audio.transform().children()) {
            auto* source = child->entity().GetComponent<Platform::AudioSource>();
            if (source && source->isPlaying() && source->clip().get() == of) {
                found.emplace_back(source->volume(), source->pitch());
            }
        }
        // Sorted by volume and then pitch, so a test can address the quietest source as the first
        // and the loudest as the last, whatever order they were created in.
        std::sort(found.begin(), found.end());
        return found;
    }

    // The clips are declared before the effects that hold raw pointers to them. Members are
    // destroyed in reverse order, so the effects go first and never point to a freed clip.
    std::unique_ptr<Platform::AudioClip> clip = Clip("blip", 0.5f);
    std::unique_ptr<Platform::AudioClip> flyClip = Clip("whoosh", 1);
    SoundEffectAsset initSound, hitSound, endSound, flySound;
};

// A touch that hits no enemy sounds at the normal volume of 0.5 and pitch of 1. The critical hit
// on the enemy is raised to 0.8 and 1.3.
TEST_F(SoundTest, BulletSfxPlaysOnEveryTouchWithTheCritModifiersOnCriticalHits) {
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    ASSERT_NE(enemy, nullptr);
    // A critical chance of 100 makes the hit on the enemy critical without a scripted draw. The
    // attributes are set before Start so that this use of the bullet gets them.
    bulletAttrs = {{"atk", 1}, {"critChance", 100}, {"critMul", 100}};
    Entity* bolt = BulletObject("Bolt");
    bolt->AddComponent<Quorvel::Skill::Func::Bullet::Damage>();
    bolt->AddComponent<BulletSfx>([this](BulletSfx& s) {
        s.initSfx = &initSound;
        s.triggerSfx = &hitSound;
        s.recoverSfx = &endSound;
    });
    const int64_t acted = Stats().Acted(SpecialFamily::Sound);
    Bullet* bullet = Start(bolt, gun);
    EXPECT_EQ(Playing(initSound), 1);

    // The stone has a collider but no enemy behind it, which covers the touch without a hit.
    Entity* wall = world.CreateEntity("Stone");
    bullet->OnBulletTrigger(*wall->AddComponent<Platform::CircleCollider2D>());
    bullet->OnBulletTrigger(*enemy->colliderAvatar);
    EXPECT_TRUE(bullet->hitData.isCrit);
    using Pair = std::pair<float, float>;
    const std::vector<Pair> sources = Sources(clip.get());
    ASSERT_EQ(sources.size(), 3u);  // the init sound and the two touches share the clip
    // After sorting, the first source is a normal one and the third is the critical one. The
    // middle one is left unchecked, because it is the other normal sound.
    EXPECT_FLOAT_EQ(sources[0].first, 0.5f);
    EXPECT_FLOAT_EQ(sources[0].second, 1);
    EXPECT_FLOAT_EQ(sources[2].first, 0.8f);
    EXPECT_FLOAT_EQ(sources[2].second, 1.3f);
    EXPECT_EQ(Playing(hitSound), 2);

    bullet->Recover();
    EXPECT_EQ(Playing(endSound), 1);
    // One for the start, two for the touches and one for the end make four.
    EXPECT_EQ(Stats().Acted(SpecialFamily::Sound) - acted, 4);
}

// The start and end sounds are null here, so Start and Recover have to pass over them. One playing
// source in all shows that only the touch made a sound.
TEST_F(SoundTest, BulletSfxSkipsTheSoundsItWasNotGiven) {
    Entity* bolt = BulletObject("Bolt");
    bolt->AddComponent<BulletSfx>([this](BulletSfx& s) { s.triggerSfx = &hitSound; });
    Bullet* bullet = Start(bolt, gun);
    bullet->OnBulletTrigger(
        *world.CreateEntity("Stone")->AddComponent<Platform::CircleCollider2D>());
    bullet->Recover();
    EXPECT_EQ(Playing(hitSound), 1);
    EXPECT_TRUE(Sources(clip.get()).size() == 1);
}

class FlyingSoundTest : public SoundTest {
  protected:
    // A flight of 3000 ms with a first wait of 0.5 s and a clip of 1 s is the setting for the
    // timing in the tests below.
    void SetUp() override {
        SoundTest::SetUp();
        bulletAttrs = {{"duration", 3000}};
        bolt = BulletObject("Bolt");
        flying = bolt->AddComponent<BulletFlyingSfx>([this](BulletFlyingSfx& f) {
            f.delay = 0.5f;
            f.flyingSfx = &flySound;
        });
    }
    // Seconds after now at which a flying copy started, over `frames` frames.
    std::vector<float> Starts(int frames, const std::function<void(int)>& each = nullptr) {
        std::vector<float> starts;
        // A start is seen as a rise in the number of playing copies. That works because a copy
        // ends after 0.5 s and the next begins 1 s after it; if one ended and another began in the
        // same frame, the count would not rise.
        int before = Playing(flySound);
        for (int frame = 1; frame <= frames; ++frame) {
            Tick();
            // The callback runs after the frame and before the count is read, so what it does
            // shows in the same frame's result.
            if (each) {
                each(frame);
            }
            const int now = Playing(flySound);
            if (now > before) {
                starts.push_back(static_cast<float>(frame) * 0.02f);
            }
            before = now;
        }
        return starts;
    }
    Entity* bolt = nullptr;
    BulletFlyingSfx* flying = nullptr;
};

// The first copy starts at 0.5 s, after the delay, and the next one clip length later at 1.5 s. A
// third at 2.5 s would last until 3.5 s and is left out.
TEST_F(FlyingSoundTest, TheSoundRepeatsWhileAWholeClipStillFitsIntoTheFlight) {
    EXPECT_FLOAT_EQ(flying->clipLen, 1);
    Start(bolt, gun);
    // 200 frames are 4 s, a second more than the flight, so a copy that started too late would be
    // caught.
    const std::vector<float> starts = Starts(200);
    ASSERT_EQ(starts.size(), 2u);  // at 2.5 s the next clip would end after the 3 s flight
    EXPECT_NEAR(starts[0], 0.5f, 0.03f);
    EXPECT_NEAR(starts[1], 1.5f, 0.03f);
    // The time still moves on to the point where the third copy would have started; it is the
    // comparison with the flight time that stops it there.
    EXPECT_FLOAT_EQ(flying->flyingTime, 2.5f);
}

TEST_F(FlyingSoundTest, TheWaitsEndWithTheBulletsUse) {
    Start(bolt, gun);
    const std::vector<float> starts = Starts(100, [this](int frame) {
        // Frame 50 is at 1.0 s, between the start at 0.5 s and the one due at 1.5 s, so the bullet
        // goes away while a wait is running.
        if (frame == 50) {
            bolt->SetActive(false);
        }
    });
    EXPECT_EQ(starts.size(), 1u);

    Reuse(bolt);  // a new use starts its own count
    // Exactly two starts, as in a first flight. A wait left over from the earlier use would add
    // another.
    EXPECT_EQ(Starts(200).size(), 2u);
}

// The bullet is destroyed 0.2 s into its first wait of 0.5 s. The following 2 s must bring no
// sound, and the pending wait must not touch the destroyed component.
TEST_F(FlyingSoundTest, ABulletDestroyedDuringAWaitLeavesNothingBehind) {
    Start(bolt, gun);
    Tick(10);
    world.DestroyImmediate(bolt);
    EXPECT_TRUE(Starts(100).empty());
}

// Unlike EnableByEvent, this component stops reacting while it is disabled. "Knock" checks that a
// name outside its list is ignored.
TEST_F(SoundTest, PlaySfxOnEventPlaysForItsNamesWhileEnabled) {
    Entity* bell = world.CreateEntity("Bell");
    auto* hub = bell->AddComponent<EventTarget>();
    auto* relay = bell->AddComponent<PlaySfxOnEvent>([this](PlaySfxOnEvent& p) {
        p.listenOnAwake = true;
        p.eventNames.listens = {"Ring"};
        p.soundAsset = &hitSound;
    });
    hub->Trigger("Ring");
    hub->Trigger("Knock");
    EXPECT_EQ(Playing(hitSound), 1);
    relay->setEnabled(false);
    hub->Trigger("Ring");
    EXPECT_EQ(Playing(hitSound), 1);
}

// A region bullet at (5, 5) with both stay members, and an enemy standing there.
class StayTest : public SoundTest {
  protected:
    // The enemy needs its tag, its buff holder and its hub before the tests run, because the stay
    // components look at all three. Start comes last, when the region and both stay components are
    // on the bullet.
    void SetUp() override {
        SoundTest::SetUp();
        enemy = SpawnTarget(1, {5, 5});
        ASSERT_NE(enemy, nullptr);
        enemy->entity().setTag("Enemy");
        buffs = enemy->entity().AddComponent<Quorvel::Buff::BuffTarget>();
        enemy->buffTarget = buffs;
        // Records the hub that the enemy itself uses, so names other than "Zap" can turn up in it
        // as well.
        zaps = Record(*enemy->eventTarget);

        field = BulletObject("Field");
        // The region begins away from the enemy at (5, 5), so moving it there later is a real
        // entry.
        field->transform().setPosition({20, 20, 0});
        region = field->AddComponent<GamePlay::Func::Region>([](auto& r) { r.radius = 1; });
        field->AddComponent<PlaySfxOnStay>([this](PlaySfxOnStay& p) { p.soundAsset = &hitSound; });
        field->AddComponent<BuffTriggerOnStay>([](BuffTriggerOnStay& b) {
            b.buffName = "Wet";
            b.enemyEventName = "Zap";
        });
        Start(field, gun);
    }
    // Puts a new "Wet" buff on the enemy. A failed assertion here ends only this helper, not the
    // test that called it.
    void Wet() {
        auto* wet =
            enemy->entity().AddComponent<Quorvel::Buff::Buff>([](auto& b) { b.buffName = "Wet"; });
        ASSERT_TRUE(buffs->AddBuff(wet));
    }
    // Counts only "Zap", so other events on the enemy's hub don't disturb the result.
    size_t Zaps() const { return std::count(zaps->begin(), zaps->end(), "Zap"); }

    Quorvel::Enemy::Live* enemy = nullptr;
    Quorvel::Buff::BuffTarget* buffs = nullptr;
    std::shared_ptr<Strings> zaps;
    Entity* field = nullptr;
    GamePlay::Func::Region* region = nullptr;
};

// The same enemy is served again at the travel visit although it never left the region, and the
// buff isn't used up, in contrast to BuffToEventOnTrigger.
TEST_F(StayTest, EnemiesInTheRegionHearTheirBuffAndSoundOnEntryAndAtEachVisit) {
    Wet();
    Place(field, {5, 5});
    region->Check(false);  // the entry: the enemy's body collider carries its Live
    EXPECT_EQ(Zaps(), 1u);
    EXPECT_EQ(Playing(hitSound), 1);
    region->Check(true);  // a travel visit
    EXPECT_EQ(Zaps(), 2u);
    EXPECT_EQ(Playing(hitSound), 2);
}

// Each step breaks a single condition and keeps the others: first the buff is missing, then the
// tag is wrong, and at last the enemy has no health left. The event has to stay away each time.
TEST_F(StayTest, OnlyLivingTaggedEnemiesWithTheBuffHearIt) {
    Place(field, {5, 5});
    region->Check(true);
    EXPECT_EQ(Zaps(), 0u);  // no buff yet
    Wet();
    enemy->entity().setTag("Untagged");
    region->Check(true);
    EXPECT_EQ(Zaps(), 0u);
    // The tag is restored before the health is taken away, so the last check can't pass merely
    // because of the tag.
    enemy->entity().setTag("Enemy");
    enemy->_hp = 0;
    region->Check(true);
    EXPECT_EQ(Zaps(), 0u);
}

}  // namespace
}  // namespace ShotTest
