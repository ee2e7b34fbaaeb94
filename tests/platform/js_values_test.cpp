/*
 * Checks what happens to values, functions, exceptions, byte buffers and engine objects when they
 * cross between C++ and scripts. The tests usually fetch a small script function with
 * EvalFunction, or publish a C++ callable with Expose, and send something through it. Identity is
 * the recurring question: the same object or function must still be the same after a round trip.
 * Collect is called between steps because a collection can move or free script objects, so a
 * handle that is not properly rooted or traced would show up there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/object.h"
#include "support/js_test_env.h"

namespace Platform::Js {
namespace {

using TestSupport::JsTest;

class ValuesTest : public JsTest {
  protected:
    // Publishes a C++ callable as a global script function. Sig decides how the script's arguments
    // and the result are converted, and the name serves both as the global's name and as the
    // function's own, which appears in argument errors.
    template <class Sig, class F>
    void Expose(const std::string& name, F&& function) {
        env->Global().Set(name, env->NewFunction<Sig>(name, std::forward<F>(function)).ToValue());
    }
};

TEST_F(ValuesTest, ValuesCrossBothWaysAndScriptsGetTheirOwnValuesBack) {
    ScriptFunction identity = EvalFunction("(x) => x");
    ScriptFunction kind = EvalFunction("(x) => typeof x + ':' + String(x)");
    // The 3.0 is a double with a whole value: a script has one number type, so it must still
    // compare equal on return. The string needs several bytes per character in UTF-8.
    const Value values[] = {Value(),    Value(true), Value(-7),
                            Value(2.5), Value(3.0),  Value("ünï ☃ code")};
    for (const Value& value : values) {
        EXPECT_EQ(identity.Call(value), value) << value.ToString();
    }
    EXPECT_EQ(kind.Call<std::string>(Value(-7)), "number:-7");
    EXPECT_EQ(kind.Call<std::string>(std::string("ünï")), "string:ünï");
    // An empty Value arrives as null and not as undefined, and typeof null is "object".
    EXPECT_EQ(kind.Call<std::string>(Value()), "object:null");

    ScriptObject made = env->NewObject();
    made.Set("tag", Value("made in C++"));
    EXPECT_EQ(EvalFunction("(o) => o.tag").Call<std::string>(made), "made in C++");
    // The handle made in C++ and the one that comes back are different C++ objects, but they
    // compare equal because they name the same script object.
    EXPECT_EQ(identity.Call<ScriptObject>(made), made);

    Value object = Eval("globalThis.original = {tag: 'mine'}; original");
    Collect();
    EXPECT_EQ(identity.Call(object), object);
    EXPECT_EQ(EvalFunction("(x) => x === original").Call<bool>(object), true);
    EXPECT_EQ(object.asBoxed()->typeName(), "script object");

    // Numbers into integer types go through the checked truncation.
    EXPECT_EQ(EvalFunction("() => 2.9").Call<int>(), 2);
    // NaN becomes 0 and 1e20 stops at the largest int, where a plain C++ cast of either would be
    // undefined behavior.
    EXPECT_EQ(EvalFunction("() => NaN").Call<int>(), 0);
    EXPECT_EQ(EvalFunction("() => 1e20").Call<int>(), 2147483647);
    // A string is refused; it is neither parsed nor turned into 0.
    EXPECT_THROW(EvalFunction("() => 'seven'").Call<int>(), ScriptError);
}

TEST_F(ValuesTest, AScriptExceptionReachesCppWithMessageAndStack) {
    env->Eval(R"(
function inner() {
    null.field;
}
function outer() { inner(); }
globalThis.failing = outer;
globalThis.thrower = () => { throw {code: 7}; };
)",
              "calls.js");
    Collect();
    try {
        EvalFunction("failing").Call();
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_TRUE(error.message().starts_with("TypeError:")) << error.message();
        EXPECT_TRUE(error.stack().starts_with("inner@calls.js:3:")) << error.stack();
        EXPECT_NE(error.stack().find("\nouter@calls.js:5:"), std::string::npos) << error.stack();
        EXPECT_EQ(error.location().fileName, "calls.js");
        EXPECT_EQ(error.location().line, 3u);
        EXPECT_EQ(ScriptObject::FromValue(error.exception()).Get("name"), Value("TypeError"));
    }
    try {
        EvalFunction("thrower").Call();
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        // A script may throw a value that is not an Error. The exception still gives access to
        // that object, and the stack is there although the object itself has none.
        EXPECT_EQ(ScriptObject::FromValue(error.exception()).Get("code"), Value(7));
        EXPECT_TRUE(error.stack().starts_with("globalThis.thrower@calls.js:7:")) << error.stack();
    }
}

TEST_F(ValuesTest, ACppExceptionReachesTheScriptAsACatchableError) {
    Expose<void()>("fail", [] { throw std::out_of_range("index 9 of 3"); });
    // Lets a script exception pass through a C++ frame: the script calls callBack, which calls
    // back into the script, which throws.
    Expose<void(ScriptFunction)>("callBack", [&](ScriptFunction f) { f.Call(); });
    Expose<double(double, double)>("add", [](double a, double b) { return a + b; });
    Collect();

    // The C++ exception becomes a real Error object, with the text of what() as its message and
    // the C++ type name in nativeType.
    EXPECT_EQ(Eval(R"(
        try { fail(); 'no' } catch (e) { [e instanceof Error, e.message, e.nativeType].join('|') }
    )"),
              Value("true|index 9 of 3|std::out_of_range"));
    // A script exception that crossed C++ on its way up arrives as the value thrown.
    EXPECT_EQ(Eval(R"(
        const thrown = {code: 7};
        try { callBack(() => { throw thrown; }); 'no' } catch (e) { e === thrown }
    )"),
              Value(true));
    EXPECT_EQ(Eval("add(1.5, 2)"), Value(3.5));
    // The string '1' is not coerced to a number. The message counts arguments from 1 and names the
    // function as it was given to Expose.
    EXPECT_EQ(Eval("try { add('1', 2); 'no' } catch (e) { e.name + ': ' + e.message }"),
              Value("TypeError: invalid arguments to add: argument 1: expected a number, found "
                    "\"1\""));
    // Uncaught, it reaches the C++ caller as a ScriptError carrying the C++ message.
    try {
        Eval("fail()");
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.message(), "Error: index 9 of 3");
    }
}

TEST_F(ValuesTest, TheSameScriptFunctionConvertedTwiceRemovesItselfFromADelegate) {
    Delegate<void(int)> changed;
    // Each call converts the script function anew, so removal works only if two conversions of the
    // same function compare equal.
    Expose<void(Function<void(int)>)>("subscribe", [&](Function<void(int)> f) { changed += f; });
    Expose<bool(Function<void(int)>)>("unsubscribe",
                                      [&](Function<void(int)> f) { return changed.Remove(f); });
    Eval(R"(
        globalThis.total = 0;
        globalThis.listener = (n) => { total += n; };
        subscribe(listener);
        subscribe((n) => { total += 100 * n; });
    )");
    Collect();
    changed.Invoke(2);
    // With 2 passed in, listener adds 2 and the anonymous function adds 200. After listener is
    // removed, the 1 adds only 100, which gives 302.
    EXPECT_EQ(Eval("total"), Value(202));
    EXPECT_EQ(Eval("unsubscribe(listener)"), Value(true));
    changed.Invoke(1);
    EXPECT_EQ(Eval("total"), Value(302));

    // From C++: two conversions of one script function compare equal.
    ScriptFunction listener = ScriptFunction::FromValue(Eval("listener"));
    changed += listener.As<void(int)>();
    Collect();
    EXPECT_TRUE(changed.Remove(ScriptFunction::FromValue(Eval("listener")).As<void(int)>()));
    // Only the anonymous subscriber is left, so the entry removed was the one just added.
    EXPECT_EQ(changed.count(), 1u);

    // Functions keep their identity across the boundary both ways.
    Expose<Function<void(int)>(Function<void(int)>)>("roundTrip",
                                                     [](Function<void(int)> f) { return f; });
    EXPECT_EQ(Eval("roundTrip(listener) === listener"), Value(true));
    Function<void(int)> native = [](int) {};
    ScriptFunction roundTrip = ScriptFunction::FromValue(Eval("roundTrip"));
    // The opposite direction: a C++ function passes through the script boundary twice and must
    // come back equal to itself, not as a wrapper around a wrapper.
    EXPECT_TRUE(roundTrip.Call<Function<void(int)>>(native) == native);

    // A C++ callable handed to a script lives as long as its script function: collecting the
    // function frees the callable, and with it the last handle the callable held.
    std::weak_ptr<int> callableAlive;
    {
        auto token = std::make_shared<int>(0);
        // Watches the callable through its captured token without keeping it alive: the weak
        // pointer expires only when the last copy of the callable is destroyed.
        callableAlive = token;
        ScriptFunction five = EvalFunction("() => 5");
        Function<int()> holdsScript = [five, token] { return five.Call<int>(); };
        EXPECT_EQ(EvalFunction("(f) => f()").Call<int>(holdsScript), 5);
    }
    // The C++ copies ended with the block, so the script function made for the call is what still
    // holds the callable. That function is unreachable now, and the collection below frees it.
    EXPECT_FALSE(callableAlive.expired());
    Collect();
    EXPECT_TRUE(callableAlive.expired());
    // Adding 0 leaves the total at 302. The point is that the environment still runs scripts after
    // a collection that destroyed a callable holding a script handle.
    EXPECT_EQ(Eval("listener(0); total"), Value(302));
}

TEST_F(ValuesTest, ByteBuffersShareTheirBytesWithArrayBuffersBothWays) {
    // C++ bytes seen and written by a script, and given back as the same bytes.
    ByteBuffer bytes = ByteBuffer::CopyOf(std::vector<uint8_t>{1, 2, 3, 4});
    ScriptFunction bump = EvalFunction(R"((buffer) => {
        const view = new Uint8Array(buffer);
        view[0] += 10;
        globalThis.lent = buffer;
        return buffer;
    })");
    ByteBuffer back = bump.Call<ByteBuffer>(bytes);
    // The script's change from 1 to 11 shows in the original buffer, so no copy was made on the
    // way in. The next check shows the same for the way back.
    EXPECT_EQ(std::vector<uint8_t>(bytes.bytes().begin(), bytes.bytes().end()),
              (std::vector<uint8_t>{11, 2, 3, 4}));
    EXPECT_TRUE(back.SharesWith(bytes));

    // The script keeps using them after C++ let go.
    bytes = ByteBuffer();
    back = ByteBuffer();
    Collect();
    EXPECT_EQ(Eval("Array.from(new Uint8Array(lent)).join()"), Value("11,2,3,4"));

    // A script's own buffer, written in place by C++.
    Expose<void(ByteBuffer)>(
        "fill", [](ByteBuffer buffer) { std::memset(buffer.data(), 0xAB, buffer.size()); });
    // Reading the last of the 300 bytes, index 299, shows that C++ was given the full size and
    // wrote into the script's memory.
    EXPECT_EQ(Eval("const own = new ArrayBuffer(300); fill(own); new Uint8Array(own)[299]"),
              Value(0xAB));
    ByteBuffer own = EvalFunction("() => own").Call<ByteBuffer>();
    Collect();
    EXPECT_EQ(own.size(), 300u);
    EXPECT_EQ(own.data()[0], 0xAB);
    EXPECT_EQ(EvalFunction("(b) => b === own").Call<bool>(own), true);
    // A typed array is only a view on a buffer, so it is not accepted in place of an ArrayBuffer.
    EXPECT_THROW(EvalFunction("() => new Uint8Array(4)").Call<ByteBuffer>(), ScriptError);

    // These bytes belong to the script's heap, which goes away here. The handle must then read as
    // empty and must not keep a pointer to the old memory.
    env->Dispose();
    EXPECT_EQ(own.size(), 0u);
    EXPECT_EQ(own.data(), nullptr);
}

TEST_F(ValuesTest, ClassObjectsAreBuiltOnFirstUseAndKeptForTheEnvironment) {
    struct Wrapped {};
    int builds = 0;
    // Registering only stores this builder, which runs on the first Get. The new object is rooted
    // because making the string and defining the property may each start a collection. A null
    // result reports failure.
    env->classes().Register(typeid(Wrapped), [&](EnvCore& core) -> JSObject* {
        ++builds;
        JS::RootedObject object(core.cx(), JS_NewPlainObject(core.cx()));
        JS::RootedValue name(core.cx(), JS::StringValue(JS_NewStringCopyZ(core.cx(), "Wrapped")));
        return object && JS_DefineProperty(core.cx(), object, "typeName", name, 0) ? object.get()
                                                                                   : nullptr;
    });
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(env->classes().IsRegistered(typeid(Wrapped)));
    EXPECT_FALSE(env->classes().IsBuilt(typeid(Wrapped)));
    EnvCore& core = env->core();
    // Rooted because the collection that follows may move the object. The root is updated along
    // with it, so comparing raw pointers afterwards is still valid.
    JS::RootedObject first(core.cx(), env->classes().Get(typeid(Wrapped)));
    Collect();
    EXPECT_EQ(env->classes().Get(typeid(Wrapped)), first.get());
    // The second Get returned the kept object, so the builder did not run again. A type that was
    // never registered gives null, as the next check shows.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(env->classes().Get(typeid(int)), nullptr);

    // Engine objects need the wrapper layer's bridge to cross.
    struct Engine : Object {};
    Engine engine;
    engine.setName("hero");
    ScriptFunction identity = EvalFunction("(x) => x");
    try {
        // No bridge has been set in this environment, so the conversion of the argument fails
        // before the script function can run.
        identity.Call(Value(&engine));
        ADD_FAILURE() << "crossed";
    } catch (const ScriptError& error) {
        EXPECT_NE(error.message().find("engine object 'hero' has no script wrapper"),
                  std::string::npos)
            << error.message();
    }
}

// A stand-in for the wrapper layer: one traced wrapper object per engine object.
class NameBridge : public ObjectBridge {
  public:
    bool ToScript(EnvCore& core, Object& object, JS::MutableHandleValue out) override {
        // The lookup creates an empty entry for an object met for the first time, and the wrapper
        // is filled in below. If making it fails, the entry stays empty and the next call tries
        // again.
        JS::Heap<JSObject*>& wrapper = wrappers[&object];
        if (!wrapper) {
            // A rooted local holds the new object while its name is converted and defined, since
            // either step may collect. It goes into the map only once it is complete, so a
            // half-made wrapper is never handed out.
            JS::RootedObject made(core.cx(), JS_NewPlainObject(core.cx()));
            JS::RootedValue name(core.cx());
            if (!made || !Convert<std::string>::ToScript(core, object.name(), &name) ||
                !JS_DefineProperty(core.cx(), made, "name", name, JSPROP_ENUMERATE)) {
                return false;
            }
            wrapper = made;
        }
        out.setObject(*wrapper);
        return true;
    }
    bool ToScript(EnvCore& core, const std::shared_ptr<BoxedObject>&,
                  JS::MutableHandleValue) override {
        return ThrowTypeError(core.cx(), "no boxed objects here");
    }
    // Goes back from wrapper to engine object by searching the map and comparing identity. An
    // object that is no wrapper of this bridge gives false and leaves out untouched.
    bool FromScript(EnvCore&, JS::HandleObject object, Value& out) override {
        for (auto& [engine, wrapper] : wrappers) {
            if (wrapper == object) {
                out = Value(engine);
                return true;
            }
        }
        return false;
    }
    void Trace(JSTracer* trc) override {
        for (auto& [engine, wrapper] : wrappers) {
            // The edge is passed by address so that the collector can both keep the wrapper alive
            // and write its new place into the map if it moves.
            JS::TraceEdge(trc, &wrapper, "wrapper");
        }
    }
    // The wrappers belong to the script heap, so the pointers to them must be dropped before that
    // heap is gone.
    void OnDispose() override { wrappers.clear(); }

    // Keyed by address, which gives each engine object one wrapper. The map does not own the
    // engine objects, so an object has to outlive the use of its wrapper by scripts.
    std::unordered_map<Object*, JS::Heap<JSObject*>> wrappers;
};

TEST_F(ValuesTest, EngineObjectsCrossThroughTheBridgeWithOneWrapperEach) {
    struct Engine : Object {};
    Engine hero;
    hero.setName("hero");
    env->SetObjectBridge(std::make_unique<NameBridge>());
    ScriptFunction remember = EvalFunction("(x) => { globalThis.seen = x; return x.name; }");
    EXPECT_EQ(remember.Call<std::string>(Value(&hero)), "hero");
    Collect();  // the wrapper survives (and may move) only if the bridge traces it
    // Sends the same engine object in again. It must meet the wrapper stored in seen, not a new
    // one with the same name.
    EXPECT_EQ(EvalFunction("(x) => x === seen").Call<bool>(Value(&hero)), true);
    // The return path: the wrapper goes through FromScript and comes back as the original engine
    // object.
    EXPECT_EQ(EvalFunction("() => seen").Call(), Value(&hero));
}

}  // namespace
}  // namespace Platform::Js
