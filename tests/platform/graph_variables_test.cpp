/*
 * Exercises the named, typed variables that graphs read and write, first as a bare Variables set
 * and then through the two components that hold one. A name gets its type from Declare or from its
 * first Set, and each later Set is checked against that type. Lookups go by name, with an optional
 * position as a shortcut. The component tests turn lists of declarations into variables and check
 * which entity or scene the set belongs to.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/graph/object_variables.h"
#include "platform/graph/scene_variables.h"
#include "platform/graph/variables.h"

namespace {

using Platform::Value;
using Platform::Graph::Variables;
using Platform::Graph::VariableType;

// One row of the type table: a value to set on a variable of the given type, and whether Set takes
// it.
struct Fit {
    VariableType type;
    Value value;
    bool fits;
};

// A starting value that fits the type, because Declare checks its value too. Object and Any take
// the default, null; String needs its own case, since null is refused there.
Value Initial(VariableType type) {
    switch (type) {
        case VariableType::Int:
            return Value(0);
        case VariableType::Float:
            return Value(0.0);
        case VariableType::Bool:
            return Value(false);
        case VariableType::String:
            return Value("");
        default:
            return Value();
    }
}

TEST(GraphVariablesTest, ATypedVariableTakesOnlyValuesOfItsType) {
    Platform::World world;
    Platform::Entity* thing = world.CreateEntity("Thing");
    // Int widens to Float (3 is taken), but Float never narrows to Int, not even for the whole
    // number 3.0. Bool refuses 1, and null is a value for Object but not for String.
    const std::vector<Fit> cases = {
        {VariableType::Int, Value(3), true},        {VariableType::Int, Value(3.0), false},
        {VariableType::Float, Value(3), true},      {VariableType::Float, Value("3"), false},
        {VariableType::Bool, Value(true), true},    {VariableType::Bool, Value(1), false},
        {VariableType::String, Value("a"), true},   {VariableType::String, Value(), false},
        {VariableType::Object, Value(thing), true}, {VariableType::Object, Value(), true},
        {VariableType::Object, Value(2), false},    {VariableType::Any, Value(2.5), true},
    };
    for (const Fit& c : cases) {
        // A new set for each row, so that "v" carries no type over from the row before.
        Variables variables;
        variables.Declare("v", c.type, Initial(c.type));
        if (c.fits) {
            EXPECT_NO_THROW(variables.Set("v", c.value)) << VariableTypeName(c.type);
        } else {
            EXPECT_THROW(variables.Set("v", c.value), std::invalid_argument)
                << VariableTypeName(c.type) << " " << c.value.ToString();
        }
    }
}

TEST(GraphVariablesTest, AFloatVariableRefusesANumberBeyondTheFloatRange) {
    Variables variables;
    variables.Declare("f", VariableType::Float, Value(0.0));
    // The largest float is about 3.4e38, so 1e39 would turn into infinity. A refused Set leaves
    // the old value in place, hence the 0 read afterwards.
    EXPECT_THROW(variables.Set("f", Value(1e39)), std::invalid_argument);
    EXPECT_THROW(variables.Set("f", Value(-1e39)), std::invalid_argument);
    EXPECT_FLOAT_EQ(variables.GetFloat("f"), 0.0f);
    variables.Set("f", Value(3.0e38));
    EXPECT_FLOAT_EQ(variables.GetFloat("f"), 3.0e38f);
    Variables declared;
    EXPECT_THROW(declared.Declare("g", VariableType::Float, Value(1e39)), std::invalid_argument);
}

TEST(GraphVariablesTest, SettingAnUndefinedNameDefinesItWithTheValuesType) {
    Variables variables;
    variables.Set("speed", Value(2.5f));
    variables.Set("count", Value(2));
    EXPECT_EQ(variables.TypeOf("speed"), VariableType::Float);
    EXPECT_EQ(variables.TypeOf("count"), VariableType::Int);
    // The first Set made "speed" a Float, so the int 3 is widened and reads as 3.0f; the variable
    // does not become an Int.
    variables.Set("speed", Value(3));
    EXPECT_FLOAT_EQ(variables.GetFloat("speed"), 3.0f);
    EXPECT_THROW(variables.Set("count", Value("x")), std::invalid_argument);
    // Names come in the order of definition. Neither the second Set of "speed" nor the refused one
    // of "count" adds an entry.
    EXPECT_EQ(variables.Names(), (std::vector<std::string>{"speed", "count"}));
}

TEST(GraphVariablesTest, ReadingAnUndefinedOrMistypedVariableFails) {
    Variables variables;
    variables.Set("spearNextAtk", Value(2.5));
    EXPECT_THROW(variables.Get("missing"), std::out_of_range);
    // Reading does not convert Float to Int: 2.5 is refused, not cut to 2. The exception types
    // tell a missing name from a wrong type.
    EXPECT_THROW(variables.GetInt("spearNextAtk"), std::invalid_argument);
    EXPECT_FLOAT_EQ(variables.GetFloat("spearNextAtk"), 2.5f);
}

// A position from IndexOf finds its variable directly; once the variables are reordered it is
// only a hint, and the lookup falls back to the name.
TEST(GraphVariablesTest, AStaleHintStillFindsTheVariableByName) {
    Variables variables;
    variables.Declare("a", VariableType::Int, 1);
    variables.Declare("b", VariableType::Int, 2);
    int hint = variables.IndexOf("b");
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(variables.IndexOf("missing"), -1);
    EXPECT_EQ(variables.Get("b", hint), Value(2));

    // Removing "a" moves "b" from position 1 to 0, and the new "a" lands at 1. The hint 1 now
    // points at "a", so it may be used only after its name is compared.
    variables.Remove("a");
    variables.Set("a", Value(3));  // now "b", "a"
    EXPECT_EQ(variables.Get("b", hint), Value(2));
    EXPECT_EQ(variables.Set("b", Value(5), hint), Value(5));
    EXPECT_EQ(variables.GetInt("a"), 3);
    EXPECT_EQ(variables.GetInt("b"), 5);
    // A hint past the end, here 99 with two variables, is ignored just like a stale one.
    EXPECT_EQ(variables.Get("a", 99), Value(3));
    // Position 0 exists but holds "b", so it must not answer for a name that is undefined.
    EXPECT_THROW(variables.Get("missing", 0), std::out_of_range);
    EXPECT_THROW(variables.Set("b", Value("text"), 0), std::invalid_argument);
}

TEST(GraphVariablesTest, ObjectVariablesComeOnFirstUseAndDeclareTheirDeclarations) {
    Platform::World world;
    Platform::LogCapture log;
    Platform::Entity* bullet = world.CreateEntity("Bullet");
    // Of adds the component when the entity has none and finds the same one on the next call, so
    // the value is still there and the component count stays 1.
    Platform::Graph::ObjectVariables::Of(bullet).Set("dmg", Value(1.5f));
    EXPECT_FLOAT_EQ(Platform::Graph::ObjectVariables::Of(bullet).GetFloat("dmg"), 1.5f);
    EXPECT_EQ(bullet->GetComponents<Platform::Graph::ObjectVariables>().size(), 1u);
    EXPECT_THROW(Platform::Graph::ObjectVariables::Of(nullptr), std::invalid_argument);

    Platform::Entity* declared = world.CreateEntity("Declared");
    declared->AddComponent<Platform::Graph::ObjectVariables>(
        [](Platform::Graph::ObjectVariables& vars) {
            // Only "hp" is sound: "bad" pairs int with a string and "odd" names an unknown type.
            // Each faulty declaration is logged and left undefined, without keeping the others
            // from being declared.
            vars.declarations = {
                {"hp", "int", Value(3)}, {"bad", "int", Value("x")}, {"odd", "number", Value(1)}};
        });
    Variables& vars = Platform::Graph::ObjectVariables::Of(declared);
    EXPECT_EQ(vars.GetInt("hp"), 3);
    EXPECT_FALSE(vars.IsDefined("bad"));
    EXPECT_TRUE(log.Contains("object variables of 'Declared': variable 'bad' is int"));
    EXPECT_TRUE(log.Contains("unknown type 'number'"));
}

TEST(GraphVariablesTest, SceneVariablesBelongToTheActiveScene) {
    Platform::World world;
    EXPECT_EQ(Platform::Graph::SceneVariables::Active(world), nullptr);
    Platform::Scene& other = world.CreateScene("Other");
    world.CreateEntityIn(other, "Vars")
        ->AddComponent<Platform::Graph::SceneVariables>([](Platform::Graph::SceneVariables& vars) {
            vars.declarations = {{"spearNextAtk", "int", Value(0)}};
        });
    // The component exists by now, but its scene is not the active one, so the lookup still gives
    // null.
    EXPECT_EQ(Platform::Graph::SceneVariables::Active(world), nullptr);
    world.SetActiveScene(other);
    Platform::Graph::SceneVariables* vars = Platform::Graph::SceneVariables::Active(world);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->variables().GetInt("spearNextAtk"), 0);
}

}  // namespace
