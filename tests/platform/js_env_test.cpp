/*
 * Checks the life of a script environment: evaluating code, console output, timers, promises,
 * disposal and the limits on time and heap. Most tests use the JsTest fixture, whose env is
 * replaced by calling Start after the old one is disposed or reset, because a thread holds one
 * live environment at a time. Time moves only through Tick, so timers and promise continuations
 * run at points the tests choose. LimitedEnvTest builds its own environments instead, since limits
 * have to be set before construction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"
#include "platform/js/env_value.h"
#include "support/js_test_env.h"

namespace Platform::Js {
namespace {

using TestSupport::JsTest;
using TestSupport::MemoryLoader;

using EnvTest = JsTest;

TEST_F(EnvTest, EvalReturnsTheCompletionValueOfEachKind) {
    EXPECT_EQ(Eval("1 + 2"), Value(3));
    EXPECT_EQ(Eval("2.5 * 3"), Value(7.5));
    EXPECT_EQ(Eval("'h\\u00e9llo ' + '\\u2603'"), Value("héllo ☃"));
    EXPECT_EQ(Eval("[] instanceof Array"), Value(true));
    EXPECT_TRUE(Eval("undefined").isNull());
    EXPECT_TRUE(Eval("null").isNull());

    // The object is stored on globalThis so that the script keeps it reachable too, and the second
    // Eval after the collection can fetch the same object for comparison.
    Value first = Eval("globalThis.kept = {n: 1}; kept");
    Collect();
    Value second = Eval("kept");
    EXPECT_EQ(first.kind(), Value::Kind::Boxed);
    EXPECT_EQ(first, second);  // the same object has the same identity
    // An object with equal contents is still a different object, so equality of boxed values goes
    // by identity and not by properties.
    EXPECT_NE(first, Eval("({n: 1})"));
    EXPECT_EQ(ScriptObject::FromValue(first).Get("n"), Value(1));
    PropertyId n = env->Id("n");
    // The write goes to the live script object and not to a copy, which the script then confirms
    // by reading kept.n.
    ScriptObject::FromValue(first).Set(n, Value("changed"));
    EXPECT_EQ(Eval("kept.n"), Value("changed"));
}

TEST_F(EnvTest, ConsoleWritesItsArgumentsJoinedBySpacesToTheLog) {
    LogCapture log;
    Eval(R"(
        console.log('plain', 1, 2.5, true, null, undefined, {a: [1, 'x'], f() {}});
        console.warn('careful');
        const cycle = {}; cycle.self = cycle;
        console.error(new Error('broken'), cycle);
    )");
    ASSERT_EQ(log.Texts(LogLevel::Info).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Info)[0],
              R"(plain 1 2.5 true null undefined {"a":[1,"x"],"f":"[Function f]"})");
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"careful"});
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    std::string error = log.Texts(LogLevel::Error)[0];
    EXPECT_TRUE(error.starts_with("Error: broken\n@main.js:5:")) << error;
    EXPECT_TRUE(error.ends_with(R"({"self":"[Circular]"})")) << error;
}

// Only an object met again inside itself is a cycle; one held twice side by side is not.
TEST_F(EnvTest, ConsoleWritesAnObjectHeldTwiceInFullAndOnlyACycleAsCircular) {
    LogCapture log;
    Eval(R"({
        const spot = {x: 1};
        const loop = {spot};
        loop.self = loop;
        console.log({from: spot, to: spot}, [spot, [spot]], loop);
    })");
    ASSERT_EQ(log.Texts(LogLevel::Info).size(), 1u);
    // The two uses of spot under from and to, and the nested one in the array, are siblings or lie
    // on separate paths, so each is written in full. Only loop.self points back to an object that
    // is still being written.
    EXPECT_EQ(log.Texts(LogLevel::Info)[0], R"({"from":{"x":1},"to":{"x":1}} [{"x":1},[{"x":1}]] )"
                                            R"({"spot":{"x":1},"self":"[Circular]"})");
}

TEST_F(EnvTest, TimersAndPromiseContinuationsRunInTheTickAndNotBefore) {
    Eval(R"(
        globalThis.seen = [];
        Promise.resolve().then(() => seen.push('promise'));
        setTimeout(() => seen.push('soon'), 0);
        setTimeout((a, b) => seen.push('t100:' + a + b), 100, 'x', 'y');
        const dropped = setTimeout(() => seen.push('dropped'), 10);
        clearTimeout(dropped);
        globalThis.every = setInterval(() => {
            seen.push('every');
            Promise.resolve().then(() => seen.push('after every'));
        }, 60);
    )");
    // Joins the log of callbacks inside the script. This first call also shows that Eval alone
    // runs neither continuations nor timers, as the result is still empty.
    auto seen = [&] { return Eval("seen.join(',')").asString(); };
    EXPECT_EQ(seen(), "");
    // A tick of zero length is enough for the resolved promise and the 0 ms timer, with the
    // promise continuation first.
    env->Tick(0);
    EXPECT_EQ(seen(), "promise,soon");
    Collect();
    // The clock is now at 60 ms: the interval fires for the first time, while the 100 ms timer
    // still waits. The cleared 10 ms timer would have been due as well. The continuation queued by
    // the interval callback runs within this same tick.
    env->Tick(0.06);
    EXPECT_EQ(seen(), "promise,soon,every,after every");
    // The 100 ms timer is due by now, but the interval's next turn is at 120 ms, so "every" is not
    // added again.
    env->Tick(0.05);  // 110 ms
    EXPECT_EQ(seen(), "promise,soon,every,after every,t100:xy");
    Eval("clearInterval(every)");
    env->Tick(1);
    EXPECT_EQ(seen(), "promise,soon,every,after every,t100:xy");
    // The ticks add up to 0 + 60 + 50 + 1000 ms.
    EXPECT_DOUBLE_EQ(env->nowMilliseconds(), 1110);
}

TEST_F(EnvTest, AFailingTimerOrUnhandledRejectionIsLoggedWithItsStackAndTheRestRuns) {
    LogCapture log;
    Eval(R"(
        function explode() { throw new Error('boom'); }
        setTimeout(explode, 0);
        setTimeout(() => { globalThis.ran = true; }, 0);
        async function later() { throw new TypeError('nobody waits'); }
        later();
        Promise.reject(new Error('handled')).catch(() => {});
    )");
    env->Tick(0.016);
    EXPECT_EQ(Eval("ran"), Value(true));
    std::vector<std::string> errors = log.Texts(LogLevel::Error);
    // One error for the timer and one for the async function. The third failure has a catch
    // handler attached before the tick, so it is not reported.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("script timer failed: Error: boom")) << errors[0];
    EXPECT_NE(errors[0].find("\nexplode@main.js:2:"), std::string::npos) << errors[0];
    EXPECT_TRUE(errors[1].starts_with("unhandled promise rejection: TypeError: nobody waits"))
        << errors[1];
    EXPECT_NE(errors[1].find("\nlater@main.js:5:"), std::string::npos) << errors[1];
}

TEST_F(EnvTest, HandlesOfADisposedEnvironmentThrowInsteadOfTouchingItsHeap) {
    ScriptFunction function = EvalFunction("(x) => x + 1");
    ScriptObject object = ScriptObject::FromValue(Eval("({a: 1})"));
    // The typed function wraps the same script function, so it has to fail after disposal just
    // like the untyped handle it came from.
    Function<int(int)> typed = function.As<int(int)>();
    EXPECT_EQ(typed(1), 2);

    env->Dispose();
    // Disposing twice must be harmless: the loader is still closed exactly once.
    env->Dispose();
    EXPECT_EQ(files->closed, 1);
    EXPECT_TRUE(env->disposed());
    EXPECT_FALSE(function.alive());
    // Runs a call that must fail with exactly this message. A call that returns normally is
    // recorded as a failure, and an exception of another type is not caught here.
    auto expectDisposed = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no ScriptError";
        } catch (const ScriptError& error) {
            EXPECT_STREQ(error.what(), "script environment has been disposed");
        }
    };
    expectDisposed([&] { typed(1); });
    expectDisposed([&] { function.Call<int>(1); });
    expectDisposed([&] { object.Get("a"); });
    expectDisposed([&] { Eval("1"); });
    expectDisposed([&] { env->Tick(0.1); });
}

TEST_F(EnvTest, EnvironmentsComeOneAfterAnotherEachWithItsOwnGeneration) {
    // The fixture's environment is still alive, so a second one on this thread is refused.
    EXPECT_THROW(Env(std::make_unique<MemoryLoader>(files)), std::logic_error);
    files->texts["counter.js"] = "globalThis.loads = (globalThis.loads || 0) + 1;";
    Eval("require('counter')");
    ScriptFunction old = EvalFunction("() => 'old'");
    uint64_t first = env->generation();

    // The old environment has to go before Start, or creating the new one would throw. The handle
    // in old outlives it on purpose, to show that it stays dead and does not bind to the
    // successor.
    env.reset();
    Start();
    EXPECT_GT(env->generation(), first);
    EXPECT_THROW(old.Call<std::string>(), ScriptError);
    Eval("require('counter')");
    // The old environment had counted one load as well. A result of 1 here shows that neither its
    // globals nor its module cache carried over, and that the second require really evaluated the
    // file again.
    EXPECT_EQ(Eval("loads"), Value(1));  // modules are evaluated once per environment
    Collect();
    EXPECT_EQ(EvalFunction("() => 'new'").Call<std::string>(), "new");
}

TEST_F(EnvTest, AScriptCanDisposeOrDestroyItsEnvironmentDuringItsOwnCall) {
    env->Global().Set("dispose",
                      env->NewFunction<void()>("dispose", [this] { env->Dispose(); }).ToValue());
    ScriptFunction kept = EvalFunction("() => 1");
    // The call runs to its end on the live context; the context goes when it returns.
    bool couldCreateDuringTheCall = true;
    env->Global().Set(
        "probe", env->NewFunction<void()>(
                        "probe", [&] { couldCreateDuringTheCall = Env::CanCreateOnThisThread(); })
                     .ToValue());
    // The script calls dispose first and then still uses another native function, an array and a
    // callback. All of it has to work, because teardown is put off until this outermost call
    // returns.
    EXPECT_EQ(Eval("dispose(); probe(); [1, 2].map((n) => n * 2).join()"), Value("2,4"));
    EXPECT_TRUE(env->disposed());
    EXPECT_FALSE(couldCreateDuringTheCall);  // the context lives until the call returns
    EXPECT_TRUE(Env::CanCreateOnThisThread());
    // A handle made before the disposal is dead as soon as the call has ended, even though the
    // fixture still owns the Env object.
    EXPECT_THROW(kept.Call<int>(), ScriptError);

    Start();
    // Goes one step further than dispose: the Env object itself is deleted while its own Eval is
    // on the stack.
    env->Global().Set("destroy",
                      env->NewFunction<void()>("destroy", [this] { env.reset(); }).ToValue());
    // The result has to be handed back although env is already null when the call returns.
    Value result = env->Eval("destroy(); 'finished'", "main.js");
    EXPECT_EQ(result, Value("finished"));
    EXPECT_EQ(env, nullptr);
    Start();  // the destroyed one is gone, so a new one can start
    EXPECT_EQ(Eval("40 + 2"), Value(42));
}

TEST_F(EnvTest, AnEnvironmentAsAValueReadsAsNoneOnceItIsDisposedOrDestroyed) {
    // This value is kept through disposal, destruction and a restart below. Each time it must read
    // as no environment, so it cannot hold a plain pointer that a later Env might happen to match.
    Value announced = EnvValue(*env);
    EXPECT_EQ(EnvFromValue(announced), env.get());
    EXPECT_EQ(EnvFromValue(Value("not an environment")), nullptr);
    EXPECT_FALSE(Env::CanCreateOnThisThread());

    env->Dispose();
    EXPECT_EQ(EnvFromValue(announced), nullptr);
    env.reset();
    EXPECT_EQ(EnvFromValue(announced), nullptr);
    Start();
    EXPECT_EQ(EnvFromValue(announced), nullptr);  // a new environment is not the old one
    EXPECT_EQ(EnvFromValue(EnvValue(*env)), env.get());
}

TEST(EnvOptionsTest, ADebuggerPortIsRefusedSinceNoDebuggerIsBuilt) {
    auto files = std::make_shared<TestSupport::ScriptFiles>();
    try {
        // A real port number is refused in the constructor, while -1, used below, means that no
        // debugger is wanted.
        Env env(std::make_unique<MemoryLoader>(files), 9222);
        ADD_FAILURE() << "created";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("no script debugger"), std::string::npos);
    }
    Env none(std::make_unique<MemoryLoader>(files), -1);
    EXPECT_EQ(none.Eval("typeof setTimeout", "main.js"), Value("function"));
}

// Environments made while `limits` hold; the process's limits come back afterwards.
class LimitedEnvTest : public ::testing::Test {
  protected:
    // The limits are process-wide and are taken over when an Env is constructed, so they are set
    // just around the construction. Restoring them before returning keeps one test's limits from
    // reaching another, and shows that the environment keeps its own.
    std::unique_ptr<Env> Make(const EnvLimits& limits) {
        EnvLimits saved = Env::Limits();
        Env::SetLimits(limits);
        auto env = std::make_unique<Env>(std::make_unique<MemoryLoader>(files));
        Env::SetLimits(saved);
        return env;
    }
    std::shared_ptr<TestSupport::ScriptFiles> files = std::make_shared<TestSupport::ScriptFiles>();
    LogCapture log;
};

TEST_F(LimitedEnvTest, ACallPastTheBudgetIsEndedUncatchablyLoggedWithItsStackAndTheGameGoesOn) {
    EnvLimits limits;
    // Short enough to keep the test quick. The same figure is expected in the logged text below.
    limits.scriptCallBudgetSeconds = 0.2;
    std::unique_ptr<Env> env = Make(limits);

    try {
        env->Eval(
            "globalThis.caught = false;\nfunction spin() {\n  try { for (;;) {} } catch (e) "
            "{ caught = true; }\n}\nspin();",
            "spin.js");
        ADD_FAILURE() << "the endless loop returned";
    } catch (const ScriptError& error) {
        EXPECT_NE(std::string(error.what()).find("ended by the watchdog"), std::string::npos)
            << error.what();
    }
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    std::string logged = log.Texts(LogLevel::Error)[0];
    EXPECT_NE(logged.find("longer than 0.2 s"), std::string::npos) << logged;
    EXPECT_NE(logged.find("spin@spin.js:3"), std::string::npos) << logged;
    EXPECT_EQ(env->Eval("caught", "check.js"), Value(false));  // no catch can stop it
    EXPECT_EQ(env->Eval("6 * 7", "check.js"), Value(42));      // the environment goes on

    // A promise chain that queues itself again runs inside one tick: the tick ends too.
    log.Clear();
    env->Eval("function again() { Promise.resolve().then(again); }\nagain();", "chain.js");
    // No single callback here runs for long: each one ends after queuing the next. The budget
    // therefore has to cover the whole run of continuations in the tick, or this call would never
    // return.
    env->Tick(0.016);
    ASSERT_FALSE(log.Texts(LogLevel::Error).empty());
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("chain.js"), std::string::npos)
        << log.Texts(LogLevel::Error)[0];
    EXPECT_EQ(env->Eval("1 + 1", "check.js"), Value(2));
}

TEST_F(LimitedEnvTest, CallsWithinTheBudgetAndAnOffWatchdogAreLeftAlone) {
    EnvLimits off;
    // A budget of 0 turns the watchdog off; it does not mean that every call is over its budget at
    // once.
    off.scriptCallBudgetSeconds = 0;
    std::unique_ptr<Env> env = Make(off);
    EXPECT_EQ(env->Eval("let n = 0; for (let i = 0; i < 1e6; ++i) n += i; n > 0", "sum.js"),
              Value(true));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(LimitedEnvTest, TheHeapLimitIsTheSetting) {
    EnvLimits limits;
    limits.heapBytes = 48u * 1024 * 1024;
    std::unique_ptr<Env> env = Make(limits);
    // Asks the engine itself for its limit, 48 MiB or 50331648 bytes, so the setting is checked
    // where it takes effect.
    EXPECT_EQ(JS_GetGCParameter(env->core().cx(), JSGC_MAX_BYTES), limits.heapBytes);
    EXPECT_EQ(Env::Limits().heapBytes, EnvLimits().heapBytes);  // the process's, unchanged
}

}  // namespace
}  // namespace Platform::Js
