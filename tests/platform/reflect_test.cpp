/*
 * Tests that registered C++ types can be looked up, read, written, called and constructed through
 * type-erased values alone. The ReflectTest cases share a fixture that fills a new registry for
 * each test and holds one live Hero; descriptors found by name then act on that object through
 * void pointers. The task and container cases need no registry: they use Convert directly, writing
 * a value to a DynamicWriter and reading it back from the Dynamic it yields. The generator cases
 * run the Python tool as a child process and check its status, its messages and the includes of
 * the units it writes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/reflect/convert_callables.h"
#include "platform/reflect/convert_containers.h"
#include "platform/reflect/convert_task.h"
#include "platform/reflect/dynamic.h"
#include "platform/reflect/registry.h"
#include "platform/tasks/completion_source.h"
#include "reflect/reflect_fixture/register.h"
#include "support/reflect_calls.h"
#include "tests/platform/reflect_fixture/hero.h"

// The registry as the script binding and the graph runtime see it: types generated from
// tests/platform/reflect_fixture, values carried through Dynamic.
namespace Platform::Reflect {
namespace {

using TestSupport::Call;
using TestSupport::Read;

// A far-side function: records its calls and answers `reply`.
class ScriptFunction final : public Callable {
  public:
    explicit ScriptFunction(const Signature& signature) : signature_(signature) {}
    CallableId Id() const override { return id_; }
    const Signature& signature() const override { return signature_; }
    // Needs two arguments, an int and a string, and records them joined by a slash: 7 and "plain"
    // become "7/plain". The answer goes into the sink instead of being returned.
    void Call(const Arguments& args, Sink& result) const override {
        calls.push_back(std::to_string(args.At(0).ToInt()) + "/" + args.At(1).ToString());
        result.WriteInt(reply);
    }

    // Mutable because Call is const and still has to record.
    mutable std::vector<std::string> calls;
    int reply = 3;

  private:
    // Held by reference, so the type description that owns the signature must outlive this
    // function.
    const Signature& signature_;
    // Drawn once at construction and returned unchanged by Id, which lets the delegate test
    // recognise the function it put in.
    CallableId id_ = NewCallableToken();
};

class ReflectTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture object for each test, so registration starts from a new registry
    // every time. A fatal failure here makes gtest skip the test body, which is why the bodies use
    // hero without checking it.
    void SetUp() override {
        Generated::reflect_fixture::RegisterGeneratedTypes(registry);
        hero = registry.Find("Fixture::Hero");
        ASSERT_NE(hero, nullptr);
    }
    // Pass only names that Hero registers. ASSERT_NE does not compile in a function that returns a
    // value, so a missing name is reported by EXPECT_NE, which does not stop the test.
    const Field& FieldOf(std::string_view name) {
        const Field* f = hero->FindField(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }

    Registry registry;
    const TypeInfo* hero = nullptr;
    // Tests count on this starting state: the name is read back through the base type, and the
    // damage test subtracts from the health of 40.
    Fixture::Hero object{"Ayla", 40};
};

// Each lookup route has to end at the same TypeInfo, so results are compared by address and not by
// content. Full names join scopes with two colons, script names with dots, and nested types follow
// the same pattern.
TEST_F(ReflectTest, FindsTypesByFullNameScriptNameAndCppType) {
    EXPECT_EQ(registry.FindByScriptName("Fixture.Hero"), hero);
    EXPECT_EQ(registry.Find(typeid(Fixture::Hero)), hero);
    EXPECT_EQ(hero->category, TypeCategory::Class);

    const TypeInfo* stats = registry.FindByScriptName("Fixture.Hero.Stats");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->fullName, "Fixture::Hero::Stats");
    EXPECT_EQ(stats->category, TypeCategory::ValueType);
    EXPECT_EQ(hero->nested, std::vector<const TypeInfo*>{stats});

    const TypeInfo* element = registry.Find("Fixture::Element");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->category, TypeCategory::Enum);
    ASSERT_NE(element->FindEnumMember("Ice"), nullptr);
    EXPECT_EQ(element->FindEnumMember("Ice")->value, 4);
    // A field carries a TypeRef, which describes its type; the registry resolves that to the
    // registered TypeInfo.
    EXPECT_EQ(registry.Find(*FieldOf("element").type), element);
}

TEST_F(ReflectTest, WalksBaseChainsAndReachesBaseMembersThroughUpcast) {
    const TypeInfo* actor = registry.Find("Fixture::Actor");
    ASSERT_NE(actor, nullptr);
    // The chain starts with the type itself and then goes on to its base.
    EXPECT_EQ(registry.BaseChain(*hero), (std::vector<const TypeInfo*>{hero, actor}));
    EXPECT_TRUE(registry.IsDerivedFrom(*hero, *actor));
    EXPECT_FALSE(registry.IsDerivedFrom(*actor, *hero));

    const TypeInfo* entity = registry.Find("Platform::Entity");
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->category, TypeCategory::Class);
    EXPECT_EQ(entity->base, registry.Find("Platform::Object"));
    EXPECT_NE(entity->FindProperty("tag"), nullptr);  // engine types come with their members
    EXPECT_TRUE(entity->constructors.empty());        // the engine creates its objects

    // Accessors take a bare void pointer, so it has to point at the type whose member is used.
    // Upcast is needed because a base part need not lie at the same address as the whole object,
    // and a void pointer cannot be adjusted later.
    void* asActor = hero->Upcast(&object, *actor);
    actor->FindField("level")->set(asActor, Dynamic::Int(7));
    EXPECT_EQ(object.level, 7);
    EXPECT_EQ(Read(actor->FindProperty("name")->get, asActor).ToString(), "Ayla");
    actor->FindProperty("name")->set(asActor, Dynamic::String("Bren"));
    // The description combines both earlier writes, the level 7 and the name Bren, which shows
    // that they reached the Actor part of the same hero.
    EXPECT_EQ(Call(*actor->FindOperation("Describe"), asActor, {}).ToString(), "Bren (level 7)");
}

TEST_F(ReflectTest, ReadsAndWritesFieldsOfEachKind) {
    FieldOf("health").set(&object, Dynamic::Number(12.9));  // numbers truncate toward zero
    EXPECT_EQ(object.health, 12);
    EXPECT_EQ(Read(FieldOf("health").get, &object).ToInt(), 12);

    FieldOf("element").set(&object, Dynamic::Int(4));
    EXPECT_EQ(object.element, Fixture::Element::Ice);
    // A vector travels as four components and a count of those in use; with a count of 3 the
    // trailing 0 is only filler.
    FieldOf("position").set(&object, Dynamic::Vector({1, 2, 3, 0}, 3));
    EXPECT_EQ(object.position, glm::vec3(1, 2, 3));
    FieldOf("target").set(&object, Dynamic::Int(5));
    EXPECT_EQ(object.target, 5);
    // A null Dynamic empties an optional field, while a plain value fills it.
    FieldOf("target").set(&object, Dynamic());
    EXPECT_FALSE(object.target.has_value());
    // Map entries are passed flat, each key followed by its value, so these two items make one
    // entry.
    FieldOf("counters").set(&object, Dynamic::Map({Dynamic::String("kills"), Dynamic::Int(2)}));
    EXPECT_EQ(object.counters.at("kills"), 2);
    FieldOf("payload").set(&object, Dynamic::String("loot"));
    EXPECT_EQ(object.payload, Value("loot"));

    // A struct field reads as the live value inside the object; writing copies one in.
    Dynamic stats = Read(FieldOf("stats").get, &object);
    EXPECT_EQ(stats.instance(), &object.stats);
    Fixture::Hero::Stats faster{9, 4.0f};
    // The type is taken from the value just read, so the instance carries the type the field
    // expects. Borrowed leaves ownership of the local struct with this test.
    FieldOf("stats").set(&object,
                         Dynamic::Instance(&faster, *stats.instanceType(), Lifetime::Borrowed));
    EXPECT_EQ(object.stats.attack, 9);

    EXPECT_EQ(hero->FindField("secret"), nullptr);  // QUORVEL_HIDDEN
}

// The list operations work on the vector inside the object, so nothing has to be written back
// through the field's setter. Adding brave and quick and then removing index 0 leaves quick alone.
TEST_F(ReflectTest, ListFieldsAreReachableLiveThroughTheirAddress) {
    const Field& tags = FieldOf("tags");
    ASSERT_EQ(tags.type->kind, TypeKind::List);
    const ListOps& ops = *tags.type->list;
    void* list = tags.address(&object);
    ops.add(list, Dynamic::String("brave"));
    ops.add(list, Dynamic::String("quick"));
    ops.removeAt(list, 0);
    EXPECT_EQ(object.tags, std::vector<std::string>{"quick"});
    EXPECT_EQ(ops.count(list), 1u);
    // One entry is left, so index 5 lies past the end. The operation has to check this itself,
    // because erasing past the end of a std::vector is undefined behaviour.
    EXPECT_THROW(ops.removeAt(list, 5), std::out_of_range);
}

// A getter and its setter become one property under the getter's name. The setter then no longer
// appears as an operation, which the last check confirms.
TEST_F(ReflectTest, PropertiesPairAConstAccessorWithItsSetter) {
    const Property* rank = hero->FindProperty("rank");
    ASSERT_NE(rank, nullptr);
    rank->set(&object, Dynamic::Int(3));
    EXPECT_EQ(object.rank(), 3);
    EXPECT_EQ(Read(rank->get, &object).ToInt(), 3);
    EXPECT_EQ(hero->FindOperation("setRank"), nullptr);
}

TEST_F(ReflectTest, CallsTheOverloadChosenByArgumentCount) {
    const Operation* damage = hero->FindOperation("Damage");
    ASSERT_NE(damage, nullptr);
    ASSERT_EQ(damage->overloads.size(), 2u);
    // The result is the damage dealt: 5 for the first call and 5 * 4 = 20 for the second, so
    // health goes from 40 to 35 to 15.
    EXPECT_EQ(Call(*damage, &object, {Dynamic::Int(5)}).ToInt(), 5);
    EXPECT_EQ(Call(*damage, &object, {Dynamic::Int(5), Dynamic::Int(4)}).ToInt(), 20);
    EXPECT_EQ(object.health, 15);
    // One argument fits an overload by count, but text is not converted to an int: the call
    // throws.
    EXPECT_THROW(Call(*damage, &object, {Dynamic::String("five")}), std::invalid_argument);

    // A default argument makes one overload per accepted count.
    const Operation* shout = hero->FindOperation("Shout");
    ASSERT_NE(shout, nullptr);
    // Without a count the text is shouted once; with a count of 2 the second call gives it twice.
    EXPECT_EQ(Call(*shout, &object, {Dynamic::String("go")}).ToString(), "go!");
    EXPECT_EQ(Call(*shout, &object, {Dynamic::String("go"), Dynamic::Int(2)}).ToString(), "go!go!");
}

TEST_F(ReflectTest, AnInstanceOfAnotherTypeIsRefusedNamingBothByTheirRegistryNames) {
    Fixture::Hero weak{"Weak", 5};
    const TypeInfo* probe = registry.Find("Fixture::Probe");
    ASSERT_NE(probe, nullptr);
    // The local hero shadows the fixture's member, hence this->hero. The registry is handed over
    // with the instance because the message checked below spells both types by their script names.
    Dynamic hero = Dynamic::Instance(&weak, *this->hero->type, Lifetime::Borrowed, &registry);
    // Caught by hand because EXPECT_THROW cannot check the text of the message; ADD_FAILURE covers
    // the case in which nothing is thrown.
    try {
        hero.ToInstance(*probe->type);
        ADD_FAILURE() << "a hero passed as a probe";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "an instance of Fixture.Probe expected, got Fixture.Hero");
    }
}

TEST_F(ReflectTest, StaticMembersAndConstructors) {
    const Field* maxLevel = hero->FindStaticField("kMaxLevel");
    ASSERT_NE(maxLevel, nullptr);
    // Static members belong to no object, so null stands in for it.
    EXPECT_EQ(Read(maxLevel->get, nullptr).ToInt(), 99);
    // A constant is registered with a null setter, so code that writes through a field has to test
    // set first.
    EXPECT_EQ(maxLevel->set, nullptr);

    Fixture::Hero weak{"Weak", 5};
    const TypeRef& heroRef = *hero->type;
    Dynamic strongest =
        Call(*hero->FindStaticOperation("Strongest"), nullptr,
             {Dynamic::List({Dynamic::Instance(&weak, heroRef, Lifetime::Borrowed),
                             Dynamic::Instance(&object, heroRef, Lifetime::Borrowed)})});
    // The result is the address of the fixture's hero and not of a copy, so a borrowed instance
    // keeps its identity through a list argument and back out as a result.
    EXPECT_EQ(strongest.instance(), &object);

    // Compared relative to this point, because the counter is static and heroes made earlier, such
    // as the fixture's own, are already in it.
    int createdBefore = Fixture::Actor::created;
    ASSERT_EQ(hero->constructors.size(), 2u);
    DynamicWriter out;
    // A constructor is invoked like a static operation: no object, the arguments, and a writer
    // that receives the new instance. The size assertion above guards the index 1, which picks the
    // constructor taking a name and a health.
    hero->constructors[1].invoke(
        nullptr, DynamicArguments({Dynamic::String("Cato"), Dynamic::Int(30)}), out);
    Dynamic made = out.Take();  // owns the new hero and frees it with its last copy
    EXPECT_EQ(static_cast<Fixture::Hero*>(made.instance())->health, 30);
    EXPECT_EQ(Fixture::Actor::created, createdBefore + 1);
    const Property* population = registry.Find("Fixture::Actor")->FindStaticProperty("Population");
    ASSERT_NE(population, nullptr);  // a capitalised accessor marked QUORVEL_PROPERTY
    // Compared with the counter itself and not with a fixed number, since the count depends on
    // what ran before.
    EXPECT_EQ(Read(population->get, nullptr).ToInt(), Fixture::Actor::created);
}

TEST_F(ReflectTest, ClosedTemplateInstancesRegisterUnderDollarNames) {
    // In the script name a dollar sign separates the template from its argument, and std::string
    // appears as plain string. The full name keeps the C++ spelling.
    const TypeInfo* tally = registry.FindByScriptName("Fixture.Tally$string");
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->fullName, "Fixture::Tally<std::string>");
    EXPECT_EQ(registry.Find(*FieldOf("kills").type), tally);
    EXPECT_NE(registry.FindByScriptName("Fixture.Tally$int"), nullptr);  // QUORVEL_INSTANCE
    // An argument that is itself an instance (registered only through it) is named as that
    // instance is.
    const TypeInfo* box = registry.FindByScriptName("Fixture.Box$Tally$long");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(registry.Find(*box->FindField("item")->type),
              registry.FindByScriptName("Fixture.Tally$long"));

    // The address leads to the live tally in the hero. The first Add counts wolf once by default
    // and the second adds 2, so Get answers 1 + 2 = 3, while size stays 1 because both went to the
    // same key.
    void* kills = FieldOf("kills").address(&object);
    const Operation& add = *tally->FindOperation("Add");
    Call(add, kills, {Dynamic::String("wolf")});
    Call(add, kills, {Dynamic::String("wolf"), Dynamic::Int(2)});
    EXPECT_EQ(Call(*tally->FindOperation("Get"), kills, {Dynamic::String("wolf")}).ToInt(), 3);
    EXPECT_EQ(Read(tally->FindProperty("size")->get, kills).ToInt(), 1);
}

TEST_F(ReflectTest, ExtensionOperationsAreGroupedUnderThePlatformType) {
    World world;
    Entity* camp = world.CreateEntity("Camp");
    const TypeInfo* entity = registry.Find(typeid(Entity));
    ASSERT_NE(entity, nullptr);
    // An extension is asked of the registry, with the extended type as the key, and is then called
    // like a member with the entity as its object.
    const Operation* greet = registry.FindExtension(*entity, "Greet");
    ASSERT_NE(greet, nullptr);
    EXPECT_EQ(Call(*greet, camp, {Dynamic::String("Hello")}).ToString(), "Hello, Camp");
}

TEST_F(ReflectTest, AMarkedNamespaceIsAStaticClassOfItsFreeFunctions) {
    const TypeInfo* tools = registry.FindByScriptName("Fixture.Tools");
    ASSERT_NE(tools, nullptr);
    // Only name lookups are tried here, since a namespace is no C++ type and typeid cannot be
    // applied to it.
    EXPECT_EQ(registry.Find("Fixture::Tools"), tools);
    EXPECT_EQ(tools->name, "Tools");
    EXPECT_EQ(tools->category, TypeCategory::Class);
    EXPECT_TRUE(tools->constructors.empty());
    EXPECT_EQ(registry.Find("Fixture"), nullptr);  // a namespace without the marker is no type

    const Operation* sum = tools->FindStaticOperation("Sum");
    ASSERT_NE(sum, nullptr);
    ASSERT_EQ(sum->overloads.size(), 2u);
    // The overloads differ in argument count: 1 + 2 = 3 and 1 + 2 + 3 = 6.
    EXPECT_EQ(Call(*sum, nullptr, {Dynamic::Int(1), Dynamic::Int(2)}).ToInt(), 3);
    EXPECT_EQ(Call(*sum, nullptr, {Dynamic::Int(1), Dynamic::Int(2), Dynamic::Int(3)}).ToInt(), 6);
    const Operation* repeat = tools->FindStaticOperation("Repeat");
    ASSERT_NE(repeat, nullptr);
    // The count defaults to 2, so ab becomes abab; an explicit 3 gives ababab.
    EXPECT_EQ(Call(*repeat, nullptr, {Dynamic::String("ab")}).ToString(), "abab");
    EXPECT_EQ(Call(*repeat, nullptr, {Dynamic::String("ab"), Dynamic::Int(3)}).ToString(),
              "ababab");
    // An int is not turned into text for the first parameter; the call is refused.
    EXPECT_THROW(Call(*repeat, nullptr, {Dynamic::Int(4)}), std::invalid_argument);
}

TEST_F(ReflectTest, HiddenAndDetailFunctionsAreNoStaticOperationsExtensionsAreBoth) {
    const TypeInfo* tools = registry.Find("Fixture::Tools");
    ASSERT_NE(tools, nullptr);
    for (const char* name : {"Secret", "Helper"}) {
        EXPECT_EQ(tools->FindStaticOperation(name), nullptr) << name;
    }
    // The exact total catches any further function that slips in: Sum, Repeat and Tagged make
    // three, with the overloads of one name counted as one operation.
    EXPECT_EQ(tools->staticOperations.size(), 3u);

    World world;
    Entity* camp = world.CreateEntity("Camp");
    const Operation* tagged = registry.FindExtension(*registry.Find(typeid(Entity)), "Tagged");
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(Call(*tagged, camp, {Dynamic::String("north")}).ToString(), "Camp#north");
    // The holder keeps it as a static operation taking the object first.
    const Operation* held = tools->FindStaticOperation("Tagged");
    ASSERT_NE(held, nullptr);
    // Same function, other calling shape. As an extension the entity is the object and the tag the
    // one argument; here the object is null and the entity leads the argument list.
    EXPECT_EQ(Call(*held, nullptr,
                   {Dynamic::Instance(camp, TypeOf<Entity>(), Lifetime::Borrowed),
                    Dynamic::String("south")})
                  .ToString(),
              "Camp#south");
}

TEST_F(ReflectTest, EngineTypesCarryTheirMembers) {
    World world;
    Entity* camp = world.CreateEntity("Camp");
    const TypeInfo* entity = registry.Find(typeid(Entity));
    const TypeInfo* transform = registry.Find(typeid(Transform));
    ASSERT_NE(entity, nullptr);
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(transform->constructors.empty());  // made by its entity only

    Dynamic held = Read(entity->FindProperty("transform")->get, camp);
    // The property hands out the entity's own transform and not a copy, so the rotation written
    // below turns the entity itself. Fatal, because the rest of the test works on this pointer.
    ASSERT_EQ(held.instance(), &camp->transform());
    const Property* rotation = transform->FindProperty("localRotation");
    ASSERT_NE(rotation, nullptr);
    // A quarter turn about z has x and y at 0 and z and w both near 0.7071. The components are
    // then passed by name in the order x, y, z, w, so the memory layout of glm::quat plays no
    // part.
    glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    rotation->set(held.instance(),
                  Dynamic::Vector({quarter.x, quarter.y, quarter.z, quarter.w}, 4));
    // The angle is recomputed from the quaternion in float arithmetic, so it gets a wider
    // tolerance than the components, which are only carried across and back.
    EXPECT_NEAR(camp->transform().localEulerAngles().z, 90.0f, 1e-3f);
    glm::vec4 back = Read(rotation->get, held.instance()).ToVector(4);
    EXPECT_NEAR(back.z, quarter.z, 1e-5f);
    EXPECT_NEAR(back.w, quarter.w, 1e-5f);
}

TEST_F(ReflectTest, DelegateFieldsTakeFarSideFunctionsAndGiveThemBack) {
    const Field& onHit = FieldOf("onHit");
    ASSERT_EQ(onHit.type->kind, TypeKind::Delegate);
    // Built from the signature in the field's own type, so function and delegate agree. The test
    // keeps its shared pointer to read the recorded calls afterwards.
    auto function = std::make_shared<ScriptFunction>(*onHit.type->signature);
    onHit.set(&object, Dynamic::FromCallable(function));

    // With a handler in place Damage returns the handler's reply, 3, and not the 7 passed in. The
    // test supplies only the 7; the text plain in the recorded call comes from Damage.
    EXPECT_EQ(Call(*hero->FindOperation("Damage"), &object, {Dynamic::Int(7)}).ToInt(), 3);
    EXPECT_EQ(function->calls, std::vector<std::string>{"7/plain"});

    // Reading the field gives back the function that was put in, with the same id, and not a
    // wrapper around a wrapper. Converted to a native Function it still matches the stored
    // handler, so Remove finds it and returns true.
    Dynamic back = Read(onHit.get, &object);
    ASSERT_EQ(back.kind(), Dynamic::Kind::Callable);
    EXPECT_EQ(back.callable()->Id(), function->Id());
    EXPECT_TRUE(object.onHit.Remove(Convert<Function<int(int, const std::string&)>>::Read(back)));
}

// What a task's completion hook was told.
struct Observed {
    // A list and not a single value, so that a test sees both that nothing was reported yet and
    // that the end was reported exactly once.
    std::vector<TaskOutcome> outcomes;
    Dynamic value;
    std::string error;

    // The hook captures this, so the Observed must stay in place, neither moved nor destroyed,
    // until the task has reported.
    TaskCompletion Hook() {
        return [this](const TaskEnd& end) {
            outcomes.push_back(end.outcome);
            // Assigning from a const reference copies the value, which keeps it readable after the
            // hook has returned.
            value = static_cast<const Dynamic&>(end.value);
            // An end without an exception leaves the text empty.
            if (end.error) {
                error = World::Describe(end.error);
            }
        };
    }
};

// A task written to a Dynamic, as a binding receives it.
template <class T>
Dynamic Written(const Task<T>& task) {
    DynamicWriter out;
    Convert<Task<T>>::Write(out, task);
    return out.Take();
}

TEST(ReflectTaskTest, ATaskCrossesAsACopyDescribingItsResult) {
    CompletionSource<int> source;
    Dynamic task = Written(source.task());
    ASSERT_EQ(task.kind(), Dynamic::Kind::Instance);
    const TypeRef& type = *task.instanceType();
    EXPECT_EQ(type.kind, TypeKind::Task);
    // The element describes what the task produces: int here, and void for a task without a
    // result.
    EXPECT_EQ(type.element->kind, TypeKind::Int);
    EXPECT_EQ(Convert<Task<void>>::Describe().element->kind, TypeKind::Void);

    // The copy the far side keeps shares the task, and reads back as it.
    source.TrySetResult(4);
    // The Dynamic was written before the result was set, so seeing completion through it rules out
    // a snapshot.
    EXPECT_TRUE(type.task->completed(task.instance()));
    EXPECT_EQ(Convert<Task<int>>::Read(task).result(), 4);
    // An invalid task and a null Dynamic stand for each other in both directions.
    EXPECT_TRUE(Written(Task<int>()).IsNull());
    EXPECT_FALSE(Convert<Task<int>>::Read(Dynamic()).valid());
}

TEST(ReflectTaskTest, TheCompletionHookReportsEachWayATaskEnds) {
    // One set of operations serves all four endings below, because it belongs to the result type;
    // the task itself is passed in with each call.
    const TaskOps& ops = *Convert<Task<std::string>>::Describe().task;
    {
        CompletionSource<std::string> source;
        Dynamic task = Written(source.task());
        Observed seen;
        // On a pending task this only registers the hook. The report arrives inside the TrySet
        // call that ends the task, with no world or tick involved, so the checks can follow
        // directly.
        ops.onCompleted(task.instance(), seen.Hook());
        EXPECT_TRUE(seen.outcomes.empty());
        source.TrySetResult("done");
        EXPECT_EQ(seen.outcomes, std::vector<TaskOutcome>{TaskOutcome::Succeeded});
        EXPECT_EQ(seen.value.ToString(), "done");
    }
    {
        CompletionSource<std::string> source;
        Dynamic task = Written(source.task());
        Observed seen;
        ops.onCompleted(task.instance(), seen.Hook());
        source.TrySetException(std::make_exception_ptr(std::runtime_error("no reply")));
        EXPECT_EQ(seen.outcomes, std::vector<TaskOutcome>{TaskOutcome::Failed});
        EXPECT_NE(seen.error.find("no reply"), std::string::npos) << seen.error;
        // The hook assigns the value whatever the outcome, so a failed task has to hand over null
        // here.
        EXPECT_TRUE(seen.value.IsNull());
    }
    {
        CompletionSource<std::string> source;
        source.TrySetCanceled();
        Dynamic task = Written(source.task());
        Observed seen;  // an ended task reports at once
        ops.onCompleted(task.instance(), seen.Hook());
        EXPECT_EQ(seen.outcomes, std::vector<TaskOutcome>{TaskOutcome::Canceled});
        // Cancellation also brings an exception to describe, not just an outcome.
        EXPECT_NE(seen.error.find("canceled"), std::string::npos) << seen.error;
    }
    {
        Observed seen;
        // Declared outside the inner block so that the task outlives its source. Holding the task
        // does not keep it completable; losing the source is what ends it.
        Dynamic task;
        {
            CompletionSource<std::string> source;
            task = Written(source.task());
            ops.onCompleted(task.instance(), seen.Hook());
        }  // the last producer goes: the task can never end
        EXPECT_EQ(seen.outcomes, std::vector<TaskOutcome>{TaskOutcome::Abandoned});
    }
}

TEST(ReflectTaskTest, TheHookIsTheTasksOneWaiterAndItsFailuresStayWithIt) {
    CompletionSource<void> source;
    Dynamic task = Written(source.task());
    const TaskOps& ops = *task.instanceType()->task;
    int calls = 0;
    ops.onCompleted(task.instance(), [&](const TaskEnd& end) {
        ++calls;
        EXPECT_EQ(end.outcome, TaskOutcome::Succeeded);
        EXPECT_TRUE(end.value.IsNull());  // a task of void has no result
        throw std::runtime_error("the binding failed");
    });
    // A second hook is refused even though the first has not run yet.
    EXPECT_THROW(ops.onCompleted(task.instance(), [](const TaskEnd&) {}), std::logic_error);
    // Returns true because this call did end the task, whatever the hook did with the news.
    EXPECT_TRUE(source.TrySetResult());  // the hook's failure is logged, not thrown here
    EXPECT_EQ(calls, 1);
}

TEST(ReflectContainerTest, PairsAndFixedSizeArraysCrossAsLists) {
    using Header = std::pair<std::string, int>;
    DynamicWriter out;
    Convert<Header>::Write(out, {"retry", 3});
    Dynamic pair = out.Take();
    ASSERT_EQ(pair.items().size(), 2u);
    EXPECT_EQ(Convert<Header>::Read(pair), Header("retry", 3));
    EXPECT_EQ(Convert<Header>::Describe().kind, TypeKind::Pair);
    // A pair is described with the slots key for its first part and element for its second.
    EXPECT_EQ(Convert<Header>::Describe().key->kind, TypeKind::String);
    EXPECT_EQ(Convert<Header>::Describe().element->kind, TypeKind::Int);
    // One item cannot fill a pair, so reading throws instead of leaving the second part at a
    // default.
    EXPECT_THROW(Convert<Header>::Read(Dynamic::List({Dynamic::String("retry")})),
                 std::invalid_argument);

    using Points = std::array<int, 2>;
    const TypeRef& points = Convert<Points>::Describe();
    ASSERT_EQ(points.kind, TypeKind::List);
    EXPECT_EQ(points.list->add, nullptr);  // fixed size: no add, remove or clear
    Points held{1, 2};
    // Writes into the array itself: index 1 turns {1, 2} into {1, 7}.
    points.list->set(&held, 1, Dynamic::Int(7));
    EXPECT_EQ(held, (Points{1, 7}));
    EXPECT_EQ(points.list->count(&held), 2u);
    // Index 2 is one past the end of a two-element array.
    EXPECT_THROW(points.list->set(&held, 2, Dynamic::Int(0)), std::out_of_range);
    EXPECT_EQ(Convert<Points>::Read(Dynamic::List({Dynamic::Int(5), Dynamic::Int(6)})),
              (Points{5, 6}));
    // A list shorter than the array is refused, not padded.
    EXPECT_THROW(Convert<Points>::Read(Dynamic::List({Dynamic::Int(5)})), std::invalid_argument);
}

// The number of the first line of `header` (under the source folder) that holds `text`; 0 if
// none does.
int LineOf(const std::string& header, const std::string& text) {
    // A file that cannot be opened is not reported here: the first getline fails and the result is
    // 0, which the caller rejects.
    std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/" + header);
    std::string line;
    // Counting starts at 1, as in the generator's messages, and that leaves 0 free to mean not
    // found.
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.find(text) != std::string::npos) {
            return n;
        }
    }
    return 0;
}

struct GeneratorRun {
    // The raw value from pclose, a wait status and not the plain exit code, so compare it with 0
    // only.
    int status = 0;
    std::string output;  // standard output and error
};

// Runs the generator into `out` on `headers` (separated by spaces) as layer "bad", which uses a
// layer that registered the types listed in `usedTypes` (the lines of a types.txt).
GeneratorRun RunGeneratorInto(const std::filesystem::path& out, const std::string& headers,
                              const std::string& usedTypes) {
    // Has to come first, since opening a file for writing does not create its folder.
    std::filesystem::create_directories(out);
    const auto known = out / "used_types.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the generator reads it.
    std::ofstream(known) << usedTypes;
    // Nothing is quoted: the shell splits headers at its spaces into separate arguments, so the
    // paths themselves must contain none. The closing redirection sends errors into standard
    // output, the one stream popen reads.
    std::string command = std::string(QUORVEL_REFLECT_PYTHON) +
                          " " QUORVEL_SOURCE_DIR
                          "/tools/reflect/reflect.py --layer bad --source-root " QUORVEL_SOURCE_DIR
                          " --out " +
                          out.string() + " --known " + known.string() + " " + headers + " 2>&1";
    GeneratorRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        throw std::runtime_error("cannot run " + command);
    }
    char buffer[512];
    // fread returns 0 at the end of the output, which ends the loop. The bytes carry no
    // terminating zero, so append is given their number.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        run.output.append(buffer, n);
    }
    // Waits for the generator to exit, so its files are complete when the caller looks at them.
    run.status = pclose(pipe);
    return run;
}

// The process id keeps test processes that run side by side out of each other's folder, and the
// name separates the uses within one process.
std::filesystem::path GeneratorOutput(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("reflect_" + name + "_" + std::to_string(::getpid()));
}

// For runs where only the status and the messages matter: the generated files are deleted before
// it returns. Use RunGeneratorInto to look at them, and remove the folder afterwards.
GeneratorRun RunGenerator(const std::string& header, const std::string& usedTypes) {
    const auto out = GeneratorOutput("bad");
    GeneratorRun run = RunGeneratorInto(out, header, usedTypes);
    std::filesystem::remove_all(out);
    return run;
}

// The project headers a generated unit includes, in order.
std::vector<std::string> IncludesOf(const std::filesystem::path& unit) {
    std::ifstream in(unit);
    std::vector<std::string> includes;
    const std::string directive = "#include \"";
    for (std::string line; std::getline(in, line);) {
        // Searching backwards from position 0 can match only at the start of the line, so indented
        // directives and those with angle brackets are passed over.
        if (line.rfind(directive, 0) == 0) {
            // Cuts out what stands between the quotes, which requires the closing quote to end the
            // line. An include of "a.h" is 14 characters long and the directive takes 10, so 14 -
            // 10 - 1 = 3 characters remain.
            includes.push_back(line.substr(directive.size(), line.size() - directive.size() - 1));
        }
    }
    return includes;
}

// Editing a header recompiles only the units that name its types: each unit includes its own
// header, the headers defining what its members name, and nothing else of the layer.
TEST(ReflectGeneratorTest, EachUnitIncludesOnlyTheHeadersItsMembersName) {
    const std::string folder = "tests/platform/reflect_fixture_units/";
    const auto out = GeneratorOutput("units");
    // All three headers go into one run, so unrelated.h is known to the generator and its absence
    // from the other units means something.
    GeneratorRun run = RunGeneratorInto(
        out, folder + "part.h " + folder + "holder.h " + folder + "unrelated.h", "");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string bind = "platform/reflect/bind.h";
    // A unit is named after its header's path, with slashes turned into underscores and the ending
    // into .cpp. Order is compared too: the own header first, bind.h last.
    EXPECT_EQ(IncludesOf(out / "tests_platform_reflect_fixture_units_holder.cpp"),
              (std::vector<std::string>{folder + "holder.h", folder + "part.h", bind}));
    EXPECT_EQ(IncludesOf(out / "tests_platform_reflect_fixture_units_part.cpp"),
              (std::vector<std::string>{folder + "part.h", bind}));
    EXPECT_EQ(IncludesOf(out / "tests_platform_reflect_fixture_units_unrelated.cpp"),
              (std::vector<std::string>{folder + "unrelated.h", bind}));
    std::filesystem::remove_all(out);
}

TEST(ReflectGeneratorTest, FailsNamingFileAndLineOfWhatCannotRegister) {
    struct Case {
        std::string header;
        std::string lineText;  // finds the line the message names
        std::string message;
        std::string usedTypes;
    };
    // The first case passes no used types. The clash case names a type like the marked namespace
    // in its used types, as if an earlier layer had registered it.
    const Case cases[] = {
        {"tests/platform/reflect_fixture_bad/unsupported.h", " owned;",
         "unsupported type 'std::unique_ptr<int>' of member 'FixtureBad::Holder::owned'", ""},
        {"tests/platform/reflect_fixture_bad/clash.h", "QUORVEL_STATIC_CLASS;",
         "namespace 'FixtureBad::Tools' is marked QUORVEL_STATIC_CLASS, but a registered type "
         "already has that name",
         "type FixtureBad::Tools\n"},
    };
    for (const Case& c : cases) {
        // Looked up and not written down, so the bad headers can gain or lose lines without
        // breaking the test.
        int line = LineOf(c.header, c.lineText);
        ASSERT_GT(line, 0) << c.header;
        GeneratorRun run = RunGenerator(c.header, c.usedTypes);
        EXPECT_NE(run.status, 0) << c.header;
        const std::string expected = c.header + ":" + std::to_string(line) + ": " + c.message;
        EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
        // The one error: nothing else of the header is reported.
        EXPECT_EQ(run.output.find(c.header + ":"), run.output.rfind(c.header + ":")) << run.output;
    }
}

}  // namespace
}  // namespace Platform::Reflect
