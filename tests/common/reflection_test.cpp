/*
 * Checks the common layer's reflection data by looking up types under their script names and then
 * using their fields, properties and operations through type-erased Dynamic values. Results are
 * compared with the native C++ objects behind them, so many tests hold both a description and a
 * live object. Registration in SetUp has to come first, since the lookups depend on it. Arguments
 * go in as Dynamic values and results come back through a writer, while failed lookups throw with
 * the missing name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/collections/serialized_map.h"
#include "common/event/global_event.h"
#include "common/func/clamped_rect.h"
#include "common/func/counter.h"
#include "common/net/http.h"
#include "common/physics2d/trigger_relays.h"
#include "common/utils/waits.h"
#include "platform/reflect/bind.h"
#include "platform/reflect/dynamic.h"
#include "platform/reflect/registry.h"
#include "reflect/common/register.h"
#include "support/reflect_calls.h"

// The common layer as scripts, graphs and the serializer reach it: generated registrations,
// values carried through Dynamic.
namespace Platform::Reflect {
namespace {

using TestSupport::Call;
using TestSupport::Read;

// A far-side function taking one argument: counts its calls.
class CountingFunction final : public Callable {
  public:
    // The signature is held by reference, so the type description it comes from must outlive this
    // function.
    explicit CountingFunction(const Signature& signature) : signature_(signature) {}
    CallableId Id() const override { return id_; }
    const Signature& signature() const override { return signature_; }
    void Call(const Arguments&, Sink& result) const override {
        ++calls;
        result.WriteNull();
    }

    // Mutable because Call is const, yet the test needs to see how often it ran.
    mutable int calls = 0;

  private:
    const Signature& signature_;
    // Taken once per object, so Id stays the same and can be compared after a round trip through a
    // property.
    CallableId id_ = NewCallableToken();
};

class CommonReflectionTest : public ::testing::Test {
  protected:
    // The fixture is built anew for each test, so every test fills its own registry and cannot see
    // changes made by another.
    void SetUp() override { Generated::common::RegisterGeneratedTypes(registry); }

    const TypeInfo& Type(std::string_view scriptName) {
        const TypeInfo* type = registry.FindByScriptName(scriptName);
        if (!type) {
            // An exception is used because a fatal test assertion works only in functions
            // returning void; this one must return a reference.
            throw std::logic_error("not registered: " + std::string(scriptName));
        }
        return *type;
    }
    // Turns a failed member lookup into an exception before anything dereferences the null
    // pointer. The name serves only the message.
    template <class Member>
    static const Member& Require(const Member* member, std::string_view name) {
        if (!member) {
            throw std::logic_error("no member " + std::string(name));
        }
        return *member;
    }

    Registry registry;
};

TEST_F(CommonReflectionTest, TheClosedInstancesScriptsNameAreRegistered) {
    for (const char* name :
         {"Common.Event.Event$object", "Common.Event.Event$object$object",
          "Common.Collections.SerializedMap$object$object", "Common.Func.Counter$int",
          "Common.Func.Counter$string", "Common.Func.MapList$int$int"}) {
        EXPECT_NE(registry.FindByScriptName(name), nullptr) << name;
    }
    // The script name spells the argument as $string, while fullName keeps the C++ spelling.
    EXPECT_EQ(Type("Common.Func.Counter$string").fullName, "Common::Func::Counter<std::string>");
}

TEST_F(CommonReflectionTest, GlobalEventStaticFieldsHoldTheSharedEvents) {
    const TypeInfo& global = Type("Common.Event.GlobalEvent");
    const Field& jsEnvInit = Require(global.FindStaticField("JsEnvInit"), "JsEnvInit");
    ASSERT_EQ(jsEnvInit.type->kind, TypeKind::Shared);
    const TypeInfo& eventOfObject = Type("Common.Event.Event$object");
    // The field holds a shared pointer, yet the lookup leads to the description of the event it
    // points to. Comparing addresses shows that both routes reach one TypeInfo.
    EXPECT_EQ(registry.Find(*jsEnvInit.type), &eventOfObject);
    EXPECT_EQ(registry.Find(*Require(global.FindStaticField("ResidentTemplateLoaded"), "").type),
              &Type("Common.Event.Event"));

    // A static field belongs to no object, so the getter is given null.
    Dynamic event = Read(jsEnvInit.get, nullptr);
    ASSERT_EQ(event.kind(), Dynamic::Kind::Shared);
    // The Dynamic refers to the same event, not a copy, which is why the Trigger call below
    // reaches a listener added natively.
    EXPECT_EQ(event.instance(), Common::Event::GlobalEvent::JsEnvInit.get());

    std::vector<Value> seen;
    Common::Event::Event<Value>::Listener listener(NewCallableToken(),
                                                   [&](Value v) { seen.push_back(v); });
    Common::Event::GlobalEvent::JsEnvInit->AddListener(listener);
    Call(Require(eventOfObject.FindOperation("Trigger"), "Trigger"), event.instance(),
         {Dynamic::String("env")});
    // The event is static and outlives this test, while the listener captures the local vector by
    // reference. Left attached, it would write to a dead vector on the next trigger.
    Common::Event::GlobalEvent::JsEnvInit->RemoveListener(listener);
    EXPECT_EQ(seen, std::vector<Value>{Value("env")});
}

TEST_F(CommonReflectionTest, CounterOfIntCountsThroughItsOperations) {
    const TypeInfo& counter = Type("Common.Func.Counter$int");
    ASSERT_EQ(counter.constructors.size(), 1u);
    DynamicWriter made;
    counter.constructors[0].invoke(nullptr, DynamicArguments(), made);
    Dynamic instance = made.Take();
    // This reference points into the object held by instance, so instance must stay in scope while
    // counts is used.
    auto& counts = *static_cast<Common::Func::Counter<int>*>(instance.instance());

    const Operation& countVal = Require(counter.FindOperation("CountVal"), "CountVal");
    EXPECT_EQ(countVal.overloads.size(), 2u);
    // One argument adds 1 and a second argument gives the amount to add: 0 + 1 = 1, then 1 + 4 =
    // 5.
    EXPECT_EQ(Call(countVal, &counts, {Dynamic::Int(3)}).ToInt(), 1);
    EXPECT_EQ(Call(countVal, &counts, {Dynamic::Int(3), Dynamic::Int(4)}).ToInt(), 5);
    Call(Require(counter.FindOperation("DecCount"), "DecCount"), &counts, {Dynamic::Int(8)});
    EXPECT_EQ(
        Call(Require(counter.FindOperation("GetCount"), "GetCount"), &counts, {Dynamic::Int(3)})
            .ToInt(),
        5);
    // Decrementing a value that was never counted starts from zero and goes below it: 0 - 1 = -1.
    EXPECT_EQ(counts.GetCount(8), -1);

    const Field& valCounter = Require(counter.FindField("valCounter"), "valCounter");
    ASSERT_EQ(valCounter.type->kind, TypeKind::Map);
    // The two keys are 3, with count 5, and 8, with count -1; a negative count keeps its entry.
    EXPECT_EQ(valCounter.type->map->count(valCounter.address(&counts)), 2u);
}

TEST_F(CommonReflectionTest, SerializedMapOfObjectsLooksUpAfterARebuild) {
    const TypeInfo& map = Type("Common.Collections.SerializedMap$object$object");
    Common::Collections::SerializedMap<Value, Value> stored;
    const Operation& addItem = Require(map.FindOperation("AddItem"), "AddItem");
    Call(addItem, &stored, {Dynamic::String("hp"), Dynamic::Int(1)});
    // The same key is added again on purpose: the list keeps both entries, so the rebuild in
    // OnAfterLoad has to settle which value a lookup returns.
    Call(addItem, &stored, {Dynamic::String("hp"), Dynamic::Int(2)});
    Call(Require(map.FindOperation("OnAfterLoad"), "OnAfterLoad"), &stored, {});

    const Operation& getValue = Require(map.FindOperation("GetValue"), "GetValue");
    EXPECT_EQ(Call(getValue, &stored, {Dynamic::String("hp")}).ToInt(), 2);  // the last wins
    EXPECT_TRUE(Call(getValue, &stored, {Dynamic::String("mp")}).ToValue().isNull());
    // Count is 2 although only one key can be found, so it goes by stored entries, not by distinct
    // keys.
    EXPECT_EQ(Read(Require(map.FindProperty("Count"), "Count").get, &stored).ToInt(), 2);
    // The out parameter comes back with the result: [found, value].
    const Operation& tryGet = Require(map.FindOperation("TryGetValue"), "TryGetValue");
    ASSERT_EQ(tryGet.overloads.size(), 1u);
    // Only the key counts as a parameter; the out value is left out of the list because it travels
    // with the result.
    EXPECT_EQ(tryGet.overloads[0].parameters.size(), 1u);
    Dynamic found = Call(tryGet, &stored, {Dynamic::String("hp")});
    ASSERT_EQ(found.items().size(), 2u);
    EXPECT_TRUE(found.items()[0].ToBool());
    EXPECT_EQ(found.items()[1].ToInt(), 2);
    Dynamic missing = Call(tryGet, &stored, {Dynamic::String("mp")});
    // A miss still returns both items, false and null, so a caller can index the pair without
    // checking its size.
    ASSERT_EQ(missing.items().size(), 2u);
    EXPECT_FALSE(missing.items()[0].ToBool());
    EXPECT_TRUE(missing.items()[1].ToValue().isNull());

    const Field& list = Require(map.FindField("list"), "list");
    ASSERT_EQ(list.type->kind, TypeKind::List);
    EXPECT_EQ(registry.Find(*list.type->element),
              &Type("Common.Collections.GenericItem$object$object"));
    EXPECT_EQ(list.type->list->count(list.address(&stored)), 2u);
}

TEST_F(CommonReflectionTest, RelayComponentsChainToThePlatformBasesAndImplementTheirInterface) {
    const TypeInfo& enter = Type("Common.Physics2D.TriggerEnter");
    const TypeInfo& relay = Type("Common.Physics2D.TriggerRelay");
    const TypeInfo& component = Type("Platform.Component");
    const TypeInfo& trigger = Type("Common.Physics2D.ITrigger");
    EXPECT_EQ(enter.category, TypeCategory::Component);
    // The chain starts at the type itself and follows base classes only. ITrigger is absent from
    // it and is found through IsDerivedFrom instead.
    EXPECT_EQ(registry.BaseChain(enter),
              (std::vector<const TypeInfo*>{&enter, &relay, &component, &Type("Platform.Object")}));
    EXPECT_TRUE(enter.IsDerivedFrom(trigger));
    EXPECT_FALSE(component.IsDerivedFrom(trigger));
    EXPECT_TRUE(enter.constructors.empty());  // the engine creates components

    // Engine hooks stay the engine's; settings are reachable through the base.
    EXPECT_EQ(component.FindOperation("OnUpdate"), nullptr);
    EXPECT_EQ(enter.FindOperation("OnTriggerEnter"), nullptr);
    Common::Physics2D::TriggerEnter object;
    // The setter belongs to Component and expects a pointer to that base, so the object's address
    // goes through Upcast first.
    Require(component.FindProperty("enabled"), "enabled")
        .set(enter.Upcast(&object, component), Dynamic::Bool(false));
    EXPECT_FALSE(object.enabled());

    // An interface base can lie at a different address than the object itself. As the accessors
    // take untyped pointers, skipping this step could make them work on the wrong bytes.
    void* asTrigger = enter.Upcast(&object, trigger);
    EXPECT_EQ(asTrigger, static_cast<Common::Physics2D::ITrigger*>(&object));
    const Property& onTrigger = Require(trigger.FindProperty("OnTrigger"), "OnTrigger");
    ASSERT_EQ(onTrigger.type->kind, TypeKind::Delegate);  // TriggerHandler, a Delegate alias
    ASSERT_NE(onTrigger.set, nullptr);                    // through setOnTrigger
    auto function = std::make_shared<CountingFunction>(*onTrigger.type->signature);
    onTrigger.set(asTrigger, Dynamic::FromCallable(function));
    ASSERT_EQ(object.OnTrigger().count(), 1u);
    Platform::BoxCollider2D other;
    // The call starts on the native side with a real collider and must arrive at the function
    // installed through reflection.
    object.OnTrigger().Invoke(other);
    EXPECT_EQ(function->calls, 1);
    // Reading the property gives back a callable with the same id, so identity survives the round
    // trip.
    EXPECT_EQ(Read(onTrigger.get, asTrigger).callable()->Id(), function->Id());
}

TEST_F(CommonReflectionTest, ClampedRectReadsAndWritesItsRectFields) {
    const TypeInfo& clamped = Type("Common.Func.ClampedRect");
    const TypeInfo& rectType = Type("Platform.Rect");
    EXPECT_EQ(rectType.category, TypeCategory::ValueType);
    Common::Func::ClampedRect object;
    const Field& rect = Require(clamped.FindField("rect"), "rect");
    EXPECT_EQ(registry.Find(*rect.type), &rectType);

    // Read: the live rect inside the object.
    Dynamic live = Read(rect.get, &object);
    ASSERT_EQ(live.instance(), &object.rect);
    // Setting the width through the Dynamic changes the object itself; on a copied rect the next
    // check would fail.
    Require(rectType.FindField("width"), "width").set(live.instance(), Dynamic::Number(4));
    EXPECT_EQ(object.rect.width, 4);

    // Write: a new rect copied in.
    Platform::Rect area = Platform::Rect::FromMinMax(0, 0, 10, 10);
    rect.set(&object, Dynamic::Instance(&area, *rectType.type, Lifetime::Temporary));
    EXPECT_EQ(object.rect, area);
    EXPECT_EQ(Read(Require(rectType.FindProperty("xMax"), "xMax").get, &object.rect).ToNumber(),
              10);

    const Property& size = Require(clamped.FindProperty("size"), "size");
    // The vector is carried in four components and the 2 says how many are used; the remaining
    // zeros are padding.
    size.set(&object, Dynamic::Vector({4, 4, 0, 0}, 2));
    Call(Require(clamped.FindOperation("SetClampRect"), "SetClampRect"), &object,
         {Dynamic::Instance(&area, *rectType.type, Lifetime::Borrowed)});
    // The area from 0 to 10 shrinks by half the size, 4 / 2 = 2, on each side, which leaves 2 to 8
    // for the center.
    EXPECT_EQ(object.clampRect, Platform::Rect::FromMinMax(2, 2, 8, 8));
    const Property& center = Require(clamped.FindProperty("center"), "center");
    center.set(&object, Dynamic::Vector({9, 1, 0, 0}, 2));
    // The requested center (9, 1) is limited on each axis: 9 drops to 8 and 1 rises to 2.
    EXPECT_EQ(Read(center.get, &object).ToVector(2), glm::vec4(8, 2, 0, 0));
}

TEST_F(CommonReflectionTest, TaskResultsAreDescribedAndObservedUntilTheyComplete) {
    const TypeInfo& http = Type("Common.Net.Http");
    const Overload& send = Require(http.FindStaticOperation("Send"), "Send").overloads.at(0);
    ASSERT_EQ(send.result->kind, TypeKind::Task);
    EXPECT_EQ(send.result->element->kind, TypeKind::String);
    EXPECT_EQ(send.parameters.at(1).type->kind, TypeKind::Function);  // PreProcess, an alias

    const Overload& awaiter =
        Require(http.FindStaticOperation("GetAwaiter"), "GetAwaiter").overloads.at(0);
    ASSERT_EQ(awaiter.result->kind, TypeKind::Task);
    ASSERT_EQ(awaiter.result->element->kind, TypeKind::Shared);
    EXPECT_EQ(registry.Find(*awaiter.result->element), &Type("Platform.HttpOperation"));

    // The test ends this operation by hand with Finish, so the outcome does not depend on a server
    // answering.
    auto operation = std::make_shared<HttpOperation>(HttpRequest::Get("http://localhost/"));
    DynamicArguments args({Dynamic::Shared(operation, *awaiter.parameters.at(0).type)});
    DynamicWriter out;
    awaiter.invoke(nullptr, args, out);
    Dynamic task = out.Take();
    ASSERT_EQ(task.kind(), Dynamic::Kind::Instance);
    ASSERT_EQ(task.instanceType()->kind, TypeKind::Task);
    // The task is opaque here: its type supplies the functions that query and observe it, and each
    // takes the task's address.
    const TaskOps& ops = *task.instanceType()->task;
    EXPECT_FALSE(ops.completed(task.instance()));

    std::vector<TaskOutcome> outcomes;
    void* delivered = nullptr;
    // The callback writes to locals by reference, so the operation has to finish while they are
    // still in scope.
    ops.onCompleted(task.instance(), [&](const TaskEnd& end) {
        outcomes.push_back(end.outcome);
        delivered = static_cast<const Dynamic&>(end.value).instance();
    });
    // Registering on an unfinished task must not call back at once.
    EXPECT_TRUE(outcomes.empty());
    operation->Finish(HttpResponse{200, "ok", ""});
    // Checked directly after Finish, so the callback has to run within that call, and exactly
    // once.
    EXPECT_EQ(outcomes, std::vector<TaskOutcome>{TaskOutcome::Succeeded});
    // The delivered value is the very operation passed in, not a copy or the response body.
    EXPECT_EQ(delivered, operation.get());
    EXPECT_TRUE(ops.completed(task.instance()));
}

TEST_F(CommonReflectionTest, WaitHandlesCarryTheRoutineAndItsTask) {
    const TypeInfo& wait = Type("Common.Utils.CoroutineTask");
    EXPECT_EQ(wait.category, TypeCategory::ValueType);
    const Field& task = Require(wait.FindField("task"), "task");
    ASSERT_EQ(task.type->kind, TypeKind::Task);
    EXPECT_EQ(task.type->element->kind, TypeKind::Bool);

    const TypeInfo& routine = Type("Platform.RoutineHandle");
    EXPECT_EQ(registry.Find(*Require(wait.FindField("co"), "co").type), &routine);
    EXPECT_NE(routine.FindOperation("Stop"), nullptr);
    const Property& routineTask = Require(routine.FindProperty("task"), "task");
    ASSERT_EQ(routineTask.type->kind, TypeKind::Task);
    // The routine's own task carries no value, unlike the Bool task in the wait handle, so the two
    // are not interchangeable.
    EXPECT_EQ(routineTask.type->element->kind, TypeKind::Void);

    Common::Utils::CoroutineTask empty;  // an empty task crosses as null
    EXPECT_TRUE(Read(task.get, &empty).IsNull());
}

TEST_F(CommonReflectionTest, UtilsFunctionsAreStaticOperationsOfCommonUtils) {
    const TypeInfo& utils = Type("Common.Utils");
    // A namespace is registered like a type and can be found by its C++ name too; it has no
    // constructors because there is nothing to create.
    EXPECT_EQ(registry.Find("Common::Utils"), &utils);
    EXPECT_TRUE(utils.constructors.empty());

    EXPECT_EQ(Call(Require(utils.FindStaticOperation("GenMD5"), "GenMD5"), nullptr,
                   {Dynamic::String("abc")})
                  .ToString(),
              "900150983cd24fb0d6963f7d28e17f72");
    // 80 raised by 25 percent is 80 * 1.25 = 100.
    EXPECT_EQ(Call(Require(utils.FindStaticOperation("PercentIncrease"), "PercentIncrease"),
                   nullptr, {Dynamic::Number(80), Dynamic::Number(25)})
                  .ToNumber(),
              100);

    // One argument either way: the binding tells the overloads apart by the argument's type.
    const Operation& spriteText =
        Require(utils.FindStaticOperation("SpriteTextNumber"), "SpriteTextNumber");
    ASSERT_EQ(spriteText.overloads.size(), 2u);
    std::vector<TypeKind> kinds;
    for (const Overload& overload : spriteText.overloads) {
        const TypeKind kind = overload.parameters.at(0).type->kind;
        kinds.push_back(kind);
        DynamicWriter out;
        overload.invoke(
            nullptr,
            DynamicArguments({kind == TypeKind::Int ? Dynamic::Int(-7) : Dynamic::String("-7")}),
            out);
        // Each character becomes its own sprite tag, the minus sign included, and both overloads
        // must give the same text for -7.
        EXPECT_EQ(out.Take().ToString(), "<sprite=-><sprite=7>");
    }
    // The order is checked as well: the Int overload is listed before the String one.
    EXPECT_EQ(kinds, (std::vector<TypeKind>{TypeKind::Int, TypeKind::String}));
}

}  // namespace
}  // namespace Platform::Reflect
