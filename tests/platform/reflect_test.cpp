#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/reflect/convert_callables.h"
#include "platform/reflect/dynamic.h"
#include "platform/reflect/registry.h"
#include "reflect/reflect_fixture/register.h"
#include "tests/platform/reflect_fixture/hero.h"

// The registry as the script binding and the graph runtime see it: types generated from
// tests/platform/reflect_fixture, values carried through Dynamic.
namespace Platform::Reflect {
namespace {

Dynamic Read(void (*get)(void*, Sink&), void* self) {
    DynamicWriter out;
    get(self, out);
    return out.Take();
}

// Calls the overload of `op` that takes as many arguments as given.
Dynamic Call(const Operation& op, void* self, std::vector<Dynamic> args) {
    for (const Overload& o : op.overloads) {
        if (o.parameters.size() == args.size()) {
            DynamicWriter out;
            o.invoke(self, DynamicArguments(std::move(args)), out);
            return out.Take();
        }
    }
    throw std::invalid_argument("invalid arguments to " + op.name);
}

// A far-side function: records its calls and answers `reply`.
class ScriptFunction final : public Callable {
  public:
    explicit ScriptFunction(const Signature& signature) : signature_(signature) {}
    CallableId Id() const override { return id_; }
    const Signature& signature() const override { return signature_; }
    void Call(const Arguments& args, Sink& result) const override {
        calls.push_back(std::to_string(args.At(0).ToInt()) + "/" + args.At(1).ToString());
        result.WriteInt(reply);
    }

    mutable std::vector<std::string> calls;
    int reply = 3;

  private:
    const Signature& signature_;
    CallableId id_ = NewCallableToken();
};

class ReflectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Generated::reflect_fixture::RegisterGeneratedTypes(registry);
        hero = registry.Find("Fixture::Hero");
        ASSERT_NE(hero, nullptr);
    }
    const Field& FieldOf(std::string_view name) {
        const Field* f = hero->FindField(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }

    Registry registry;
    const TypeInfo* hero = nullptr;
    Fixture::Hero object{"Ayla", 40};
};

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
    EXPECT_EQ(registry.Find(*FieldOf("element").type), element);
}

TEST_F(ReflectTest, WalksBaseChainsAndReachesBaseMembersThroughUpcast) {
    const TypeInfo* actor = registry.Find("Fixture::Actor");
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(registry.BaseChain(*hero), (std::vector<const TypeInfo*>{hero, actor}));
    EXPECT_TRUE(registry.IsDerivedFrom(*hero, *actor));
    EXPECT_FALSE(registry.IsDerivedFrom(*actor, *hero));

    const TypeInfo* entity = registry.Find("Platform::Entity");
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->category, TypeCategory::PlatformObject);
    EXPECT_EQ(entity->base, registry.Find("Platform::Object"));

    void* asActor = hero->Upcast(&object, *actor);
    actor->FindField("level")->set(asActor, Dynamic::Int(7));
    EXPECT_EQ(object.level, 7);
    EXPECT_EQ(Read(actor->FindProperty("name")->get, asActor).ToString(), "Ayla");
    actor->FindProperty("name")->set(asActor, Dynamic::String("Bren"));
    EXPECT_EQ(Call(*actor->FindOperation("Describe"), asActor, {}).ToString(), "Bren (level 7)");
}

TEST_F(ReflectTest, ReadsAndWritesFieldsOfEachKind) {
    FieldOf("health").set(&object, Dynamic::Number(12.9));  // numbers truncate toward zero
    EXPECT_EQ(object.health, 12);
    EXPECT_EQ(Read(FieldOf("health").get, &object).ToInt(), 12);

    FieldOf("element").set(&object, Dynamic::Int(4));
    EXPECT_EQ(object.element, Fixture::Element::Ice);
    FieldOf("position").set(&object, Dynamic::Vector({1, 2, 3, 0}, 3));
    EXPECT_EQ(object.position, glm::vec3(1, 2, 3));
    FieldOf("target").set(&object, Dynamic::Int(5));
    EXPECT_EQ(object.target, 5);
    FieldOf("target").set(&object, Dynamic());
    EXPECT_FALSE(object.target.has_value());
    FieldOf("counters").set(&object, Dynamic::Map({Dynamic::String("kills"), Dynamic::Int(2)}));
    EXPECT_EQ(object.counters.at("kills"), 2);
    FieldOf("payload").set(&object, Dynamic::String("loot"));
    EXPECT_EQ(object.payload, Value("loot"));

    // A struct field reads as the live value inside the object; writing copies one in.
    Dynamic stats = Read(FieldOf("stats").get, &object);
    EXPECT_EQ(stats.instance(), &object.stats);
    Fixture::Hero::Stats faster{9, 4.0f};
    FieldOf("stats").set(&object,
                         Dynamic::Instance(&faster, *stats.instanceType(), Lifetime::Borrowed));
    EXPECT_EQ(object.stats.attack, 9);

    EXPECT_EQ(hero->FindField("secret"), nullptr);  // QUORVEL_HIDDEN
}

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
    EXPECT_THROW(ops.removeAt(list, 5), std::out_of_range);
}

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
    EXPECT_EQ(Call(*damage, &object, {Dynamic::Int(5)}).ToInt(), 5);
    EXPECT_EQ(Call(*damage, &object, {Dynamic::Int(5), Dynamic::Int(4)}).ToInt(), 20);
    EXPECT_EQ(object.health, 15);
    EXPECT_THROW(Call(*damage, &object, {Dynamic::String("five")}), std::invalid_argument);

    // A default argument makes one overload per accepted count.
    const Operation* shout = hero->FindOperation("Shout");
    ASSERT_NE(shout, nullptr);
    EXPECT_EQ(Call(*shout, &object, {Dynamic::String("go")}).ToString(), "go!");
    EXPECT_EQ(Call(*shout, &object, {Dynamic::String("go"), Dynamic::Int(2)}).ToString(), "go!go!");
}

TEST_F(ReflectTest, StaticMembersAndConstructors) {
    const Field* maxLevel = hero->FindStaticField("kMaxLevel");
    ASSERT_NE(maxLevel, nullptr);
    EXPECT_EQ(Read(maxLevel->get, nullptr).ToInt(), 99);
    EXPECT_EQ(maxLevel->set, nullptr);

    Fixture::Hero weak{"Weak", 5};
    const TypeRef& heroRef = *hero->type;
    Dynamic strongest =
        Call(*hero->FindStaticOperation("Strongest"), nullptr,
             {Dynamic::List({Dynamic::Instance(&weak, heroRef, Lifetime::Borrowed),
                             Dynamic::Instance(&object, heroRef, Lifetime::Borrowed)})});
    EXPECT_EQ(strongest.instance(), &object);

    int createdBefore = Fixture::Actor::created;
    ASSERT_EQ(hero->constructors.size(), 2u);
    DynamicWriter out;
    hero->constructors[1].invoke(
        nullptr, DynamicArguments({Dynamic::String("Cato"), Dynamic::Int(30)}), out);
    Dynamic made = out.Take();  // owns the new hero and frees it with its last copy
    EXPECT_EQ(static_cast<Fixture::Hero*>(made.instance())->health, 30);
    EXPECT_EQ(Fixture::Actor::created, createdBefore + 1);
    const Property* population = registry.Find("Fixture::Actor")->FindStaticProperty("Population");
    ASSERT_NE(population, nullptr);  // a capitalised accessor marked QUORVEL_PROPERTY
    EXPECT_EQ(Read(population->get, nullptr).ToInt(), Fixture::Actor::created);
}

TEST_F(ReflectTest, ClosedTemplateInstancesRegisterUnderDollarNames) {
    const TypeInfo* tally = registry.FindByScriptName("Fixture.Tally$string");
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->fullName, "Fixture::Tally<std::string>");
    EXPECT_EQ(registry.Find(*FieldOf("kills").type), tally);
    EXPECT_NE(registry.FindByScriptName("Fixture.Tally$int"), nullptr);  // QUORVEL_INSTANCE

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
    const Operation* greet = registry.FindExtension(*entity, "Greet");
    ASSERT_NE(greet, nullptr);
    EXPECT_EQ(Call(*greet, camp, {Dynamic::String("Hello")}).ToString(), "Hello, Camp");
}

TEST_F(ReflectTest, DelegateFieldsTakeFarSideFunctionsAndGiveThemBack) {
    const Field& onHit = FieldOf("onHit");
    ASSERT_EQ(onHit.type->kind, TypeKind::Delegate);
    auto function = std::make_shared<ScriptFunction>(*onHit.type->signature);
    onHit.set(&object, Dynamic::FromCallable(function));

    EXPECT_EQ(Call(*hero->FindOperation("Damage"), &object, {Dynamic::Int(7)}).ToInt(), 3);
    EXPECT_EQ(function->calls, std::vector<std::string>{"7/plain"});

    Dynamic back = Read(onHit.get, &object);
    ASSERT_EQ(back.kind(), Dynamic::Kind::Callable);
    EXPECT_EQ(back.callable()->Id(), function->Id());
    EXPECT_TRUE(object.onHit.Remove(Convert<Function<int(int, const std::string&)>>::Read(back)));
}

TEST(ReflectGeneratorTest, NamesFileAndLineOfAnUnsupportedMember) {
    const std::string header = "tests/platform/reflect_fixture_bad/unsupported.h";
    int line = 0;
    std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/" + header);
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        if (text.find(" owned;") != std::string::npos) {
            line = n;
        }
    }
    ASSERT_GT(line, 0);

    auto out =
        std::filesystem::temp_directory_path() / ("reflect_bad_" + std::to_string(::getpid()));
    std::string command = std::string(QUORVEL_REFLECT_PYTHON) +
                          " " QUORVEL_SOURCE_DIR
                          "/tools/reflect/reflect.py --layer bad --source-root " QUORVEL_SOURCE_DIR
                          " --out " +
                          out.string() + " " + header + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    int status = pclose(pipe);
    std::filesystem::remove_all(out);

    EXPECT_NE(status, 0);
    EXPECT_NE(output.find(header + ":" + std::to_string(line) +
                          ": unsupported type 'std::unique_ptr<int>' of member "
                          "'FixtureBad::Holder::owned'"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("'fine'"), std::string::npos) << output;
}

}  // namespace
}  // namespace Platform::Reflect
