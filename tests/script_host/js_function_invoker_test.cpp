/*
 * Checks a component that calls a script function by name and converts the result to a float,
 * string or bool. The fixture needs an environment before it can make the script function, which
 * records each call and looks its answer up in a small table. Once OnDestroy has emptied funcs,
 * calls either do nothing or throw, depending on the kind of result asked for.
 */
#include "script_host/components/js_function_invoker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "tests/script_host/script_host_test.h"

namespace ScriptHostTest {
namespace {

using Platform::Value;
using ::testing::ElementsAre;

// `funcs` is a script table: "half" gives a number, "name" a string, "yes" a boolean, "none"
// null; every call is recorded.
class JsFunctionInvokerTest : public ScriptHostTest {
  protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        Module("Bundle.js", "");
        manager->CreateJSEnv();
        invoker = world.CreateEntity("invoker")->AddComponent<JsFunctionInvoker>();
        // The whole table is built on every call and then indexed by name, so "half" with "5"
        // gives 2.5 and "yes" is true only for "y".
        invoker->funcs = Script<Value(std::string, std::string)>(R"((name, args) => {
            record(name + '(' + args + ')');
            return { half: Number(args) / 2, name: 'hero ' + args, yes: args === 'y',
                     none: null }[name]; })");
        records.clear();
    }

    JsFunctionInvoker* invoker = nullptr;
};

TEST_F(JsFunctionInvokerTest, CallsTheScriptTableByNameAndConvertsItsResult) {
    invoker->InvokeJs("none", "dropped");
    EXPECT_FLOAT_EQ(invoker->GetFloat("half", "5"), 2.5f);
    EXPECT_EQ(invoker->GetString("name", "7"), std::optional<std::string>("hero 7"));
    // A number is turned into text when a string is asked for: 3 / 2 becomes "1.5". The opposite
    // direction is refused.
    EXPECT_EQ(invoker->GetString("half", "3"), std::optional<std::string>("1.5"));
    EXPECT_EQ(invoker->GetString("none", ""), std::nullopt);
    EXPECT_TRUE(invoker->GetBool("yes", "y"));
    EXPECT_FALSE(invoker->GetBool("yes", "n"));
    EXPECT_THAT(records, ElementsAre("none(dropped)", "half(5)", "name(7)", "half(3)", "none()",
                                     "yes(y)", "yes(n)"));
}

TEST_F(JsFunctionInvokerTest, NumbersAndTruthValuesMustComeAsSuch) {
    // The script returns "hero 1" here, null on the next line and 0.5 on the last; none of them is
    // parsed, read as zero or tested for truthiness.
    EXPECT_THROW(invoker->GetFloat("name", "1"), std::invalid_argument);
    EXPECT_THROW(invoker->GetFloat("none", ""), std::invalid_argument);
    EXPECT_THROW(invoker->GetBool("half", "1"), std::invalid_argument);
}

TEST_F(JsFunctionInvokerTest, OnceDestroyedWithoutFuncsOnlyTheQuestionsOfAKindFail) {
    invoker->OnDestroy();  // as the engine calls it when destroying the component
    EXPECT_FALSE(invoker->funcs);
    invoker->InvokeJs("none", "");
    // A string has an empty optional to stand for no answer; a float or bool has no such value, so
    // those calls throw.
    EXPECT_EQ(invoker->GetString("name", ""), std::nullopt);
    // std::invalid_argument derives from std::logic_error, so this check would also accept the
    // type thrown for a result of the wrong kind.
    EXPECT_THROW(invoker->GetFloat("half", "1"), std::logic_error);
    EXPECT_THROW(invoker->GetBool("yes", "y"), std::logic_error);
    EXPECT_TRUE(records.empty());
}

}  // namespace
}  // namespace ScriptHostTest
