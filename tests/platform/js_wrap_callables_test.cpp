/*
 * Each test sends functions, promises or byte buffers across the script boundary through a fixture
 * object that C++ and the script both hold, then checks the result from both sides. Functions
 * assigned in script are called through the object's delegates, and typed delegates obtained from
 * script functions are called directly. What comes back is compared by identity as well as by
 * value. Tasks run in two steps: C++ ends the completion source, and the promise handlers run in
 * the following environment tick. Script state is kept on globalThis so that later evaluations can
 * read it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/world.h"
#include "platform/js/wrap/binding.h"
#include "platform/js/wrap/delegate_shapes.h"
#include "platform/js/wrap/script_source.h"
#include "platform/physics/collider2d.h"
#include "support/js_wrap_test.h"
#include "tests/platform/js_wrap_fixture/gadget.h"

// Functions, delegates, typed delegate shapes, tasks and bytes between scripts and wrapped types.
namespace Platform::Js {
namespace {

using TestSupport::JsWrapTest;
using WrapFixture::Gadget;

class WrapCallablesTest : public JsWrapTest {
  protected:
    // The base set-up runs first because Expose needs the environment it prepares.
    void SetUp() override {
        JsWrapTest::SetUp();
        Expose("g", gadget);
    }
    // Exposed by reference, so what a script writes to g can be read here directly, and calls made
    // here reach the script's delegates.
    Gadget gadget{"bell"};
};

TEST_F(WrapCallablesTest, DelegateFieldsTakeFunctionsAndGiveTheSameOnesBack) {
    Eval(R"(
        globalThis.heard = [];
        globalThis.onRing = (n) => heard.push(n);
        g.rung = onRing;
    )");
    // The collection comes between the assignment and the call, so the delegate has to work with a
    // function that went through a collection.
    Collect();
    gadget.Ring(2);
    EXPECT_EQ(Eval("heard.join() + ' ' + (g.rung === onRing)").asString(), "2 true");
    Eval("g.rung = null;");
    EXPECT_TRUE(gadget.rung.empty());

    // A C++ function crossing to the script and back is the same function.
    Function<void(int)> native([](int) {});
    // The function goes from this delegate to the script as g.rung, then into the delegate of a
    // second Gadget. If each crossing added a layer, the comparison with native at the end would
    // fail.
    gadget.rung = native;
    Eval("globalThis.other = new native.WrapFixture.Gadget(); other.rung = g.rung;");
    Gadget* other = EvalFunction("() => other").Call<Gadget*>();
    // This has to stop the test on failure, since the next line takes front() of the list.
    ASSERT_EQ(other->rung.count(), 1u);
    EXPECT_TRUE(other->rung.functions().front() == native);
}

TEST_F(WrapCallablesTest, TheSameFunctionAddedAndRemovedThroughADelegate) {
    Eval(R"(
        globalThis.count = 0;
        globalThis.listener = (n) => { count += n; };
        g.Listen(listener);
        g.Listen(listener);
        g.Listen((n) => { count += 100; });
    )");
    // The third listener has no name in the script, so after this collection only the delegate can
    // have kept it alive.
    Collect();
    gadget.Ring(1);
    // The same listener was added twice and counts twice: 1 + 1 + 100 = 102.
    EXPECT_EQ(Eval("count").asInt(), 102);
    EXPECT_TRUE(Eval("g.Unlisten(listener)").asBool());
    EXPECT_FALSE(Eval("g.Unlisten((n) => { count += n; })").asBool());  // a different function
    // One call removes one entry even when the function was added twice, so three entries become
    // two.
    EXPECT_EQ(gadget.listeners(), 2);
    EXPECT_TRUE(Eval("g.Unlisten(listener)").asBool());
    // Both entries of listener are gone by now, so removal reports false and leaves the unnamed
    // function in place.
    EXPECT_FALSE(Eval("g.Unlisten(listener)").asBool());
    EXPECT_EQ(gadget.listeners(), 1);
}

TEST_F(WrapCallablesTest, AScriptErrorInACallbackReachesCppAsAScriptError) {
    Eval(R"(
        function refuse(question) { throw new Error('no answer to ' + question); }
        g.onQuery = refuse;
    )");
    try {
        gadget.Ask(42);
        // Without this line the test would pass if the call returned normally and never reached
        // the handler.
        ADD_FAILURE() << "no exception";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.message(), "Error: no answer to 42");
        EXPECT_NE(error.stack().find("refuse@main.js"), std::string::npos) << error.stack();
    }
    // Through C++ and back up into the script, it is the very value thrown.
    EXPECT_TRUE(Eval(R"(
        const thrown = new Error('mine');
        g.onQuery = () => { throw thrown; };
        (() => { try { g.Ask(1); } catch (e) { return e === thrown; } })()
    )")
                    .asBool());
    // Here the callback itself succeeds and the failure is in turning its string result into the
    // int that onQuery returns. It reaches C++ as the same exception type.
    Eval("g.onQuery = () => 'not a number';");
    try {
        gadget.Ask(1);
        ADD_FAILURE() << "no exception";
    } catch (const ScriptError& error) {
        EXPECT_NE(std::string(error.what()).find("expected a number, found \"not a number\""),
                  std::string::npos)
            << error.what();
    }
}

// Whether a script function crossing as `Sig` carries a typed Function<Sig>.
template <class R, class... A>
bool CrossesTyped(EnvCore& core, ScriptFunction function) {
    // Rooted because building the callable may allocate script objects, and a collection could
    // otherwise free or move the function.
    JS::RootedValue value(core.cx(), JS::ObjectValue(*function.box()->object()));
    Wrap::ScriptSource source(core, Wrap::Binding::Of(core), value, nullptr);
    std::shared_ptr<Reflect::Callable> callable =
        source.ToCallable(Reflect::SignatureOf<R, A...>());
    // A null result means that the callable has no typed function for exactly this signature.
    return callable->TypedFunction(typeid(Function<R(A...)>)) != nullptr;
}

TEST_F(WrapCallablesTest, RegisteredDelegateShapesTakeTheTypedPath) {
    RegisterDelegateShape<void(int, glm::vec3)>(*env);
    RegisterDelegateShape<void(Collider2D&)>(*env);
    RegisterDelegateShape<void(int, Transform&)>(*env);
    RegisterDelegateShape<bool(Value)>(*env);
    RegisterDelegateShape<std::vector<int>(int)>(*env);
    RegisterDelegateShape<void(std::string, std::vector<std::string>)>(*env);
    RegisterDelegateShape<void(int, glm::vec3)>(*env);  // again: no change
    // The comparison is between vectors, so it checks the order of registration too, and that the
    // repeated shape adds no seventh entry.
    EXPECT_EQ(RegisteredDelegateShapes(*env),
              (std::vector<std::type_index>{
                  typeid(Function<void(int, glm::vec3)>), typeid(Function<void(Collider2D&)>),
                  typeid(Function<void(int, Transform&)>), typeid(Function<bool(Value)>),
                  typeid(Function<std::vector<int>(int)>),
                  typeid(Function<void(std::string, std::vector<std::string>)>)}));

    ScriptFunction record = EvalFunction("(id, to) => { globalThis.moved = id + ' ' + to; }");
    EnvCore& core = env->core();
    // The extra parentheses keep the commas of the template arguments from splitting the macro's
    // argument.
    EXPECT_TRUE((CrossesTyped<void, int, glm::vec3>(core, record)));
    EXPECT_FALSE((CrossesTyped<void, int>(core, record)));  // not registered: the generic path

    // Typed delegates keep the script function's identity and convert their arguments.
    Eval(
        "globalThis.onMove = (id, to) => { globalThis.moved = id + ' ' + to; }; "
        "g.moved = onMove;");
    // The script joins both arguments into text, so id 3 and the vector give "3 (1, 2, 3)". The
    // result also shows that the vector arrives as an object with a readable toString.
    gadget.Move(3, {1, 2, 3});
    EXPECT_EQ(Eval("moved + ' ' + (g.moved === onMove)").asString(), "3 (1, 2, 3) true");

    World world;
    Entity* entity = world.CreateEntity("mover");
    entity->transform().setLocalPosition({4, 0, 0});
    // The Transform crosses by reference: the script's assignment changes the entity's own
    // component, and n = 7 gives (7, 7, 7).
    EvalFunction("(n, t) => { t.localPosition = new native.Platform.Vector3(n, n, n); }")
        .As<void(int, Transform&)>()(7, entity->transform());
    EXPECT_EQ(entity->transform().localPosition(), glm::vec3(7));
    // The wrapper of a component has the class of its own type, whatever type it crossed as.
    BoxCollider2D* box = entity->AddComponent<BoxCollider2D>();
    EvalFunction(
        "(c) => { globalThis.touched = (c instanceof native.Platform.BoxCollider2D) + "
        "' ' + c.entity.name + ' ' + c.size; }")
        .As<void(Collider2D&)>()(*box);
    EXPECT_EQ(Eval("touched").asString(), "true mover (1, 1)");
    EXPECT_TRUE(EvalFunction("(v) => v.name === 'mover'").As<bool(Value)>()(Value(entity)));
    // The returned script array is converted back to a vector: for n = 3 it holds 3 and 6.
    EXPECT_EQ(EvalFunction("(n) => [n, n * 2]").As<std::vector<int>(int)>()(3),
              (std::vector<int>{3, 6}));
    EvalFunction("(s, list) => { globalThis.joined = s + ':' + list.join('+'); }")
        .As<void(std::string, std::vector<std::string>)>()("w", {"a", "b"});
    EXPECT_EQ(Eval("joined").asString(), "w:a+b");
}

TEST_F(WrapCallablesTest, TasksBecomePromisesSettledInTheTick) {
    // Pairs one way of ending the task with the text that the promise handlers then store in
    // outcome.
    struct Case {
        std::function<void(CompletionSource<int>&)> end;
        const char* outcome;
    };
    const Case cases[] = {
        {[](CompletionSource<int>& s) { s.TrySetResult(7); }, "resolved 7"},
        {[](CompletionSource<int>& s) {
             // A C++ exception keeps its type name in nativeType, while the cancellation case
             // below has none and prints undefined.
             s.TrySetException(std::make_exception_ptr(std::runtime_error("jammed")));
         },
         "rejected Error: jammed (std::runtime_error)"},
        {[](CompletionSource<int>& s) { s.TrySetCanceled(); },
         "rejected CanceledError: the task was canceled (undefined)"},
    };
    // Each round calls Later, which replaces the completion source, so c.end has to run after the
    // script has asked for its task.
    for (const Case& c : cases) {
        Eval(R"(
            globalThis.outcome = 'pending';
            g.Later().then((v) => { outcome = 'resolved ' + v; },
                           (e) => { outcome = 'rejected ' + e.name + ': ' + e.message +
                                              ' (' + e.nativeType + ')'; });
        )");
        // Nothing in the script names the promise, so its handlers must survive this collection
        // through the pending task.
        Collect();
        c.end(gadget.pending);
        EXPECT_EQ(Eval("outcome").asString(), "pending");  // settled in the next tick
        env->Tick(0);
        EXPECT_EQ(Eval("outcome").asString(), c.outcome);
    }
    // A task that ends after the environment is gone touches nothing.
    Eval("globalThis.late = g.Later();");
    // The order matters: the promise is still waiting when the environment goes, and the result is
    // set only afterwards.
    env->Dispose();
    gadget.pending.TrySetResult(1);
}

// The task has one waiter, the binding's: reading the field again while it runs gives the
// promise made at the first read, and every continuation hears the end.
TEST_F(WrapCallablesTest, ATaskFieldReadAgainWhileItRunsGivesTheSamePromise) {
    // Later is called once, from C++. Another call would replace pending, and setting its result
    // would no longer end the task in this field.
    gadget.ready = gadget.Later();
    Eval(R"(
        globalThis.heard = [];
        const first = g.ready;
        globalThis.same = first === g.ready;
        first.then((v) => heard.push('first ' + v));
        g.ready.then((v) => heard.push('again ' + v));
    )");
    EXPECT_TRUE(Eval("same").asBool());
    gadget.pending.TrySetResult(5);
    env->Tick(0);
    // Both handlers hang on one promise, so they run in the order they were added.
    EXPECT_EQ(Eval("heard.join()").asString(), "first 5,again 5");
}

TEST_F(WrapCallablesTest, ByteArraysCrossAsArrayBuffers) {
    gadget.data = {1, 2, 3};
    // The script edits the buffer through a view and assigns it back before the sums: 10 + 2 + 3 =
    // 15, then 4 + 5 = 9. Null is taken as an empty array and sums to 0.
    EXPECT_EQ(Eval(R"(
        const bytes = g.data;
        const view = new Uint8Array(bytes);
        view[0] = 10;
        g.data = bytes;
        [bytes instanceof ArrayBuffer, bytes.byteLength, g.Sum(bytes),
         g.Sum(new Uint8Array([4, 5]).buffer), g.Sum(null)].join(' ')
    )")
                  .asString(),
              "true 3 15 9 0");
    EXPECT_EQ(gadget.data, (std::vector<uint8_t>{10, 2, 3}));
    // A typed array is refused although its buffer is accepted.
    EXPECT_NE(Thrown("g.Sum(new Uint8Array(2))").find("expected an ArrayBuffer"),
              std::string::npos);
}

}  // namespace
}  // namespace Platform::Js
