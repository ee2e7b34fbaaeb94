/*
 * Checks how the physics reports contacts, answers queries and moves bodies, by running a small
 * scene for a few steps and comparing the results. Probe components write a line to a shared
 * journal from inside their contact hooks. A test places entities, steps the world, then reads the
 * journal with `Count` or `Take`; `Take` also empties it, so the next phase starts from nothing.
 * Several probes throw or destroy entities from within a hook, which exercises delivery while the
 * set of contacts is changing. Tests that loop over cases destroy their entities at the end of a
 * pass, so that one case cannot touch the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "support/physics_scene.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Testing::Write;

// Writes "entity.tag:Hook(other entity)" for every contact hook it receives.
class Recorder : public Component {
  public:
    // Tells recorders apart when one entity carries several, as the zone with "on" and "off" does.
    std::string tag = "r";
    Collision2D lastCollision;

    void Note(const char* hook, Collider2D& other) {
        Write(entity().name() + "." + tag + ":" + hook + "(" + other.entity().name() + ")");
    }
    // Keeps the whole collision for later checks, then journals it through the collider overload.
    // A later Stay or Exit overwrites `lastCollision`, so a test that wants the Enter data must
    // stop stepping as soon as the Enter arrives.
    void Note(const char* hook, const Collision2D& collision) {
        lastCollision = collision;
        Note(hook, *collision.collider);
    }
    void OnTriggerEnter(Collider2D& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider2D& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider2D& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision2D& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Collision2D& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Collision2D& c) override { Note("CollisionExit", c); }
};

// Fails in its Enter hook, to show that one component's exception is logged and does not keep the
// others from hearing the contact.
class Thrower : public Component {
  public:
    void OnTriggerEnter(Collider2D&) override { throw std::runtime_error("handler failed"); }
};

// Destroys at once the entity of every collider that enters its trigger.
class Killer : public Component {
  public:
    void OnTriggerEnter(Collider2D& other) override {
        // The name has to be written first: the next line destroys the entity that `other` belongs
        // to.
        Write("kill " + other.entity().name());
        world().DestroyImmediate(&other.entity());
    }
    void OnTriggerExit(Collider2D& other) override { Write("exit " + other.entity().name()); }
};

// On each exit from its trigger, destroys at once every other entity of `doomed`.
class Sweeper : public Component {
  public:
    // Refs, not raw pointers, because an earlier exit may already have destroyed an entity in the
    // list; the loop tests each one before using it.
    std::vector<Ref<Entity>> doomed;
    void OnTriggerExit(Collider2D& other) override {
        Write("exit " + other.entity().name());
        for (const Ref<Entity>& e : doomed) {
            if (e && e.get() != &other.entity()) {
                world().DestroyImmediate(e.get());
            }
        }
    }
};

class PhysicsTest : public Testing::PhysicsScene {
  protected:
    // Returns the recorder so that a test can disable it or read its `lastCollision`.
    Recorder* Record(Entity* e, const std::string& tag) {
        return e->AddComponent<Recorder>([&](Recorder& r) { r.tag = tag; });
    }
};

// Keeps the order of the query result, which lets tests check order with `ElementsAre`. The refs
// must not be null.
std::vector<std::string> Names(const std::vector<Ref<Collider2D>>& colliders) {
    std::vector<std::string> names;
    for (const auto& c : colliders) {
        names.push_back(c->entity().name());
    }
    return names;
}

TEST_F(PhysicsTest, TriggerHooksReachEveryComponentOfBothSidesAndStayOncePerStep) {
    LogCapture log;
    Entity* zone = At("zone", {0, 0});
    // The size is the full width, so this zone spans -1 to 1 on each axis and the mover at x = 5
    // starts well outside it.
    Box(zone, {2, 2}, true);
    zone->AddComponent<Thrower>();
    Record(zone, "on");
    Record(zone, "off")->setEnabled(false);  // disabled components hear contacts too
    Entity* mover = At("mover", {5, 0});
    Body(mover);
    Circle(mover, 0.5f);
    Record(mover, "m");
    Step();
    EXPECT_THAT(journal, IsEmpty());

    mover->transform().setPosition({0.5f, 0, 0});
    Step();
    EXPECT_THAT(Take(),
                UnorderedElementsAre("zone.on:TriggerEnter(mover)", "zone.off:TriggerEnter(mover)",
                                     "mover.m:TriggerEnter(zone)"));
    // The thrower was logged; the others still ran.
    EXPECT_THAT(log.Texts(), ElementsAre(HasSubstr("OnTriggerEnter")));

    Step(3);
    EXPECT_EQ(Count("zone.on:TriggerStay(mover)"), 3);
    EXPECT_EQ(Count("zone.off:TriggerStay(mover)"), 3);
    EXPECT_EQ(Count("mover.m:TriggerStay(zone)"), 3);
    // Three recorders times three steps: the nine Stay lines are all there is, with no repeated
    // Enter among them.
    EXPECT_EQ(journal.size(), 9u);
    Take();

    mover->transform().setPosition({5, 0, 0});
    Step();
    EXPECT_THAT(Take(),
                UnorderedElementsAre("zone.on:TriggerExit(mover)", "zone.off:TriggerExit(mover)",
                                     "mover.m:TriggerExit(zone)"));
    // An exit is reported once; a further step apart adds nothing.
    Step();
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(PhysicsTest, TheTriggerFlagChoosesTriggerOrCollisionHooks) {
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "trigger" : "collision");
        Entity* wall = At(trigger ? "gate" : "wall", {0, 0});
        Collider2D* wallCollider = Box(wall, {1, 4}, trigger);
        Recorder* wallRecorder = Record(wall, "w");
        Entity* ball = At("ball", {-2, 0});
        Rigidbody2D* body = Body(ball);
        body->setVelocity({10, 0});
        Circle(ball, 0.5f);
        Recorder* ballRecorder = Record(ball, "b");
        // A step lasts 0.02, so the ball covers 0.2 per step. Unhindered it goes from -2 to 2 in
        // 20 steps; against the solid wall, whose face is at -0.5, its centre is held near -1.
        Step(20);

        std::string kind = trigger ? "Trigger" : "Collision";
        EXPECT_EQ(Count(wall->name() + ".w:" + kind + "Enter(ball)"), 1);
        EXPECT_EQ(Count("ball.b:" + kind + "Enter(" + wall->name() + ")"), 1);
        std::string other = trigger ? "Collision" : "Trigger";
        EXPECT_EQ(Count("ball.b:" + other + "Enter(" + wall->name() + ")"), 0);
        if (trigger) {
            EXPECT_GT(ball->transform().position().x, 1.0f);  // passed through
        } else {
            EXPECT_LT(ball->transform().position().x, 0.0f);  // stopped at the wall
            const Collision2D& seenByBall = ballRecorder->lastCollision;
            // Each side is told about the other one: the ball sees the wall's collider and no
            // body, since the wall has none, while the wall sees the ball's body.
            EXPECT_EQ(seenByBall.collider.get(), wallCollider);
            EXPECT_FALSE(seenByBall.rigidbody);
            EXPECT_GE(seenByBall.contactCount, 1);
            EXPECT_EQ(wallRecorder->lastCollision.rigidbody.get(), body);
        }
        world.DestroyImmediate(wall);
        world.DestroyImmediate(ball);
        // Drops what this pass wrote, so that the counts for "ball" in the second pass start at
        // zero.
        Take();
    }
}

TEST_F(PhysicsTest, CollisionEnterReportsTheVelocityBeforeTheImpact) {
    Entity* wall = At("wall", {0, 0});
    Box(wall, {1, 4});
    Recorder* wallRecorder = Record(wall, "w");
    Entity* ball = At("ball", {-1.2f, 0});
    Body(ball)->setVelocity({10, 0});
    Circle(ball, 0.5f);
    Recorder* ballRecorder = Record(ball, "b");
    // Stops at the first contact, before a Stay can replace the stored Enter data. The limit of
    // ten steps makes a missing contact fail the assertion below instead of looping forever.
    for (int i = 0; i < 10 && journal.empty(); ++i) {
        Step();
    }
    ASSERT_THAT(journal,
                UnorderedElementsAre("wall.w:CollisionEnter(ball)", "ball.b:CollisionEnter(wall)"));
    // The relative velocity is the other side's minus one's own: 0 - 10 = -10 for the ball and 10
    // - 0 = 10 for the wall.
    EXPECT_FLOAT_EQ(ballRecorder->lastCollision.relativeVelocity.x, -10);
    EXPECT_FLOAT_EQ(wallRecorder->lastCollision.relativeVelocity.x, 10);
    EXPECT_FLOAT_EQ(wallRecorder->lastCollision.relativeVelocity.y, 0);
}

// One way for a collider to drop out of a contact without moving away, with a name for the failure
// trace.
struct Leave {
    const char* name;
    std::function<void(World&, Entity& visitor, Collider2D& collider)> act;
};

TEST_F(PhysicsTest, AColliderThatLeavesMidContactReportsExitToBothSides) {
    const Leave cases[] = {
        {"collider disabled", [](World&, Entity&, Collider2D& c) { c.setEnabled(false); }},
        {"entity deactivated", [](World&, Entity& e, Collider2D&) { e.SetActive(false); }},
        {"collider destroyed", [](World& w, Entity&, Collider2D& c) { w.DestroyImmediate(&c); }},
        {"entity destroyed at the end of the frame",
         [](World& w, Entity& e, Collider2D&) { w.Destroy(&e); }},
        {"layer stops colliding", [](World&, Entity& e, Collider2D&) { e.setLayer(9); }},
    };
    // Set before the cases run, so that in the last one the visitor's change to layer 9 is what
    // ends its contact with the zone on layer 8.
    physics().SetLayerCollision(8, 9, false);
    for (const Leave& leave : cases) {
        SCOPED_TRACE(leave.name);
        Entity* zone = At("zone", {0, 0});
        zone->setLayer(8);
        Box(zone, {2, 2}, true);
        Record(zone, "z");
        Entity* visitor = At("visitor", {0, 0});
        Body(visitor);
        Collider2D* collider = Circle(visitor, 0.5f);
        Record(visitor, "v");
        Step(2);
        ASSERT_EQ(Count("zone.z:TriggerEnter(visitor)"), 1);
        Take();

        // Taken before the act, because one case destroys the entity and `visitor` must not be
        // used in the cleanup after that.
        Ref<Entity> visitorRef(visitor);
        leave.act(world, *visitor, *collider);
        Step(2);  // a deferred destruction stays in contact until the end of its frame
        EXPECT_EQ(Count("zone.z:TriggerExit(visitor)"), 1);
        EXPECT_EQ(Count("visitor.v:TriggerExit(zone)"), 1);
        // The exit closes the contact: no Stay may follow it in the journal.
        EXPECT_THAT(journal.back(), HasSubstr("TriggerExit"));
        Take();
        Step();
        EXPECT_THAT(journal, IsEmpty());
        world.DestroyImmediate(zone);
        world.DestroyImmediate(visitorRef.get());
    }
}

TEST_F(PhysicsTest, AHandlerMayDestroyCollidersInTheMiddleOfADelivery) {
    LogCapture log;
    Entity* zone = At("zone", {0, 0});
    Box(zone, {4, 4}, true);
    zone->AddComponent<Killer>();
    Record(zone, "late");  // after the killer: its contacts end before it hears them
    for (const char* name : {"a", "b"}) {
        Entity* visitor = At(name, {0, 0});
        Body(visitor);
        Circle(visitor, 0.5f);
        Record(visitor, "v");
    }
    // Both visitors start inside the zone, so the first kill happens while the other visitor's
    // contact is also new.
    Step(3);
    EXPECT_EQ(world.Find("a"), nullptr);
    EXPECT_EQ(world.Find("b"), nullptr);
    EXPECT_EQ(Count("kill a"), 1);
    EXPECT_EQ(Count("exit a"), 1);
    EXPECT_EQ(Count("kill b"), 1);
    EXPECT_EQ(Count("exit b"), 1);
    EXPECT_EQ(Count("zone.late:TriggerEnter(a)") + Count("zone.late:TriggerExit(a)"), 0);
    // A visitor that heard its enter also heard its exit.
    for (const char* name : {"a", "b"}) {
        std::string prefix = std::string(name) + ".v:Trigger";
        // Comparing counts accepts none of each or one of each, so the test does not depend on
        // whether the visitor or the zone is told first.
        EXPECT_EQ(Count(prefix + "Enter(zone)"), Count(prefix + "Exit(zone)"));
    }
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(PhysicsTest, AColliderDestroyedWhileItsExitIsPendingStillReportsIt) {
    Entity* zone = At("zone", {0, 0});
    Box(zone, {4, 4}, true);
    auto* sweeper = zone->AddComponent<Sweeper>();
    for (const char* name : {"a", "b"}) {
        Entity* visitor = At(name, {0, 0});
        Body(visitor);
        Circle(visitor, 0.5f);
        Record(visitor, "v");
        sweeper->doomed.emplace_back(visitor);
    }
    Step();
    Take();
    // Both leave in one step; the first exit destroys the other before its exit is delivered.
    for (const Ref<Entity>& e : sweeper->doomed) {
        // The zone spans -2 to 2, so at x = 10 both visitors are out, and both exits fall due in
        // the same step.
        e->transform().setPosition({10, 0, 0});
    }
    Step();
    // Whichever exit comes first, its handler destroys the other visitor; that one's exit must
    // still reach the zone and its own recorder.
    EXPECT_EQ(Count("exit a"), 1);
    EXPECT_EQ(Count("exit b"), 1);
    EXPECT_EQ(Count("a.v:TriggerExit(zone)"), 1);
    EXPECT_EQ(Count("b.v:TriggerExit(zone)"), 1);
}

TEST_F(PhysicsTest, TheLayerMatrixFiltersContacts) {
    physics().SetLayerCollision(3, 4, false);
    // Asked with the layers swapped, as the matrix is symmetric. The mask below shows that only
    // the bit for layer 4 was cleared.
    EXPECT_FALSE(physics().LayersCollide(4, 3));
    EXPECT_EQ(physics().layerCollisionMask(3), ~LayerBit(4));
    Entity* a = At("a", {0, 0});
    a->setLayer(3);
    Body(a);
    Circle(a, 0.5f, true);
    Record(a, "r");
    Entity* b = At("b", {0.5f, 0});
    b->setLayer(4);
    Circle(b, 0.5f);
    // The centres are 0.5 apart and the radii add up to 1, so the shapes overlap and only the
    // layer matrix keeps them silent.
    Step(2);
    EXPECT_THAT(journal, IsEmpty());

    physics().SetLayerCollision(3, 4, true);
    // Nothing has moved, yet allowing the pair again is enough for an Enter at the next step.
    Step();
    EXPECT_THAT(journal, ElementsAre("a.r:TriggerEnter(b)"));
}

TEST_F(PhysicsTest, QueriesFindCollidersByShapeAndLayer) {
    Entity* left = At("left", {0, 0});
    left->setLayer(3);
    Collider2D* leftCollider = Circle(left, 0.5f);
    Entity* right = At("right", {1, 0});
    right->setLayer(4);
    Collider2D* rightCollider = Box(right, {1, 1}, true);
    Entity* far = At("far", {5, 0});
    far->setLayer(3);
    Collider2D* farCollider = Circle(far, 0.5f);
    Step();

    PhysicsSystem2D& p = physics();
    // The left circle ends at x = 0.5, where the right box, spanning 0.5 to 1.5, begins. A query
    // circle reaching from 0.3 to 0.7 meets both.
    EXPECT_THAT(Names(p.OverlapCircleAll({0.5f, 0}, 0.2f)), ElementsAre("left", "right"));
    EXPECT_THAT(Names(p.OverlapCircleAll({0.5f, 0}, 0.2f, LayerBit(4))), ElementsAre("right"));
    EXPECT_THAT(Names(p.OverlapCircleAll({0.5f, 0}, 10, LayerBit(3))), ElementsAre("left", "far"));
    EXPECT_EQ(p.OverlapPoint({5.2f, 0}).get(), farCollider);
    EXPECT_FALSE(p.OverlapPoint({5.2f, 0}, LayerBit(4)));
    // The point 0.25 lies in the left circle but short of the box's edge at 0.5.
    EXPECT_THAT(Names(p.OverlapPointAll({0.25f, 0})), ElementsAre("left"));
    EXPECT_THAT(Names(p.OverlapPointAll({3, 0})), IsEmpty());

    EXPECT_THAT(Names(leftCollider->Overlap()), ElementsAre("right"));
    EXPECT_THAT(Names(leftCollider->Overlap(LayerBit(3))), IsEmpty());
    // The two shapes meet just at x = 0.5, and that counts as touching.
    EXPECT_TRUE(leftCollider->IsTouching(*rightCollider));
    EXPECT_FALSE(leftCollider->IsTouching(*farCollider));

    // Queries see moves once the physics has synced them.
    far->transform().setPosition({0, 0.8f, 0});
    // The shape is still at its old place, x = 5. After the sync the centres are 0.8 apart, less
    // than the radii's sum of 1, and no step is needed.
    EXPECT_FALSE(leftCollider->IsTouching(*farCollider));
    p.SyncTransforms();
    EXPECT_TRUE(leftCollider->IsTouching(*farCollider));

    // Disabling takes effect at once, without a step or a sync, both for queries that would find
    // the collider and for those it makes itself.
    rightCollider->setEnabled(false);
    EXPECT_THAT(Names(p.OverlapCircleAll({0.5f, 0}, 0.2f)), ElementsAre("left"));
    EXPECT_FALSE(leftCollider->IsTouching(*rightCollider));
    EXPECT_THAT(rightCollider->Overlap(), IsEmpty());
}

TEST_F(PhysicsTest, AKinematicBodyMovesToItsMovePositionInOneStep) {
    Entity* platform = At("platform", {0, 0});
    Rigidbody2D* body = Body(platform, RigidbodyType2D::Kinematic);
    Box(platform, {1, 1});
    body->setVelocity({0, 0});
    Step();
    body->MovePosition({0.5f, 1});
    Step();
    EXPECT_NEAR(body->position().x, 0.5f, 1e-5);
    EXPECT_NEAR(body->position().y, 1, 1e-5);
    EXPECT_NEAR(platform->transform().position().x, 0.5f, 1e-5);
    EXPECT_NEAR(platform->transform().position().y, 1, 1e-5);
    EXPECT_EQ(body->velocity(), glm::vec2(0, 0));  // the move's velocity is given back
    // With no new `MovePosition` the body must stay put; a velocity left over from the move would
    // carry it on past 0.5.
    Step();
    EXPECT_NEAR(body->position().x, 0.5f, 1e-5);
}

struct Motion {
    float drag;
    glm::vec2 gravity;
    float gravityScale;
};

// Each case runs one step. With drag 5 the speed becomes 10 / (1 + 0.02 * 5), about 9.09, and the
// body moves about 0.182. With gravity -10 at scale 0.5, the vertical speed becomes -0.1 and the
// drop is 0.002.
TEST_F(PhysicsTest, VelocityFollowsDragAndGravity) {
    const float h = 0.02f;
    for (const Motion& m :
         {Motion{0, {0, 0}, 1}, Motion{5, {0, 0}, 1}, Motion{0, {0, -10}, 0.5f}}) {
        SCOPED_TRACE(m.drag);
        // Gravity belongs to the physics system and outlives the entity, so each case sets its
        // own.
        physics().setGravity(m.gravity);
        Entity* e = At("moving", {0, 0});
        Rigidbody2D* body = Body(e);
        body->setVelocity({10, 0});
        body->setDrag(m.drag);
        body->setGravityScale(m.gravityScale);
        Circle(e, 0.5f);
        Step();
        // Box2D: v += h g scale, then v /= 1 + h drag; the position moves by h v.
        glm::vec2 v = (glm::vec2(10, 0) + h * m.gravity * m.gravityScale) / (1 + h * m.drag);
        EXPECT_NEAR(body->velocity().x, v.x, 1e-4);
        EXPECT_NEAR(body->velocity().y, v.y, 1e-4);
        EXPECT_NEAR(e->transform().position().x, h * v.x, 1e-5);
        EXPECT_NEAR(e->transform().position().y, h * v.y, 1e-5);
        world.DestroyImmediate(e);
    }
}

TEST_F(PhysicsTest, AChildColliderRidesItsParentsBodyAndReportsToItsOwnEntity) {
    Entity* parent = At("parent", {-3, 0});
    Rigidbody2D* body = Body(parent);
    body->setVelocity({10, 0});
    Record(parent, "p");
    Entity* child = At("child", {-3, 1}, parent);
    Collider2D* sensor = Circle(child, 0.5f, true);
    Record(child, "c");
    Entity* zone = At("zone", {0, 1});
    Box(zone, {1, 1}, true);  // static: only the parent's dynamic body can meet it
    // The child finds its parent's body already, before the first step.
    EXPECT_EQ(sensor->attachedRigidbody(), body);

    // Thirty steps of 0.2 carry the sensor from x = -3 to 3. It meets the zone from about -1 to 1,
    // so both the enter and the exit fall within the run.
    Step(30);
    EXPECT_EQ(Count("child.c:TriggerEnter(zone)"), 1);
    EXPECT_EQ(Count("child.c:TriggerExit(zone)"), 1);
    // Contacts go to the entity that holds the collider, not to the one that holds the body.
    EXPECT_EQ(Count("parent.p:TriggerEnter(zone)"), 0);
    EXPECT_NEAR(child->transform().position().x, parent->transform().position().x, 1e-5);
    EXPECT_EQ(physics().OverlapPoint(glm::vec2(child->transform().position())).get(), sensor);

    // Only the body component goes; parent and child live on, and the sensor must still be found
    // where the child stands, without another step.
    world.DestroyImmediate(body);  // the child falls back to a static body of its own
    EXPECT_EQ(sensor->attachedRigidbody(), nullptr);
    EXPECT_EQ(physics().OverlapPoint(glm::vec2(child->transform().position())).get(), sensor);
}

}  // namespace
}  // namespace Platform
