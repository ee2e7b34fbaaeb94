/*
 * Checks the core types that other code leans on, mostly without a world. Handles and values must
 * notice when their object is gone, even if its memory is used again. Delegates are lists of
 * functions with an identity to remove them by and a version to detect changes by. The number
 * helpers give a defined result where plain C++ arithmetic or conversion would not, and random
 * draws repeat for a seed unless scripted values come first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/checked.h"
#include "platform/core/delegate.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

// The smallest Object a handle can refer to. Its full name appears in the expected error texts
// below, so renaming it or moving it to another namespace changes them.
struct Thing : Object {};

TEST(RefTest, ReadsMissingOnceTheObjectIsGoneEvenIfTheSlotIsReused) {
    auto first = std::make_unique<Thing>();
    Ref<Thing> ref(first.get());
    EXPECT_TRUE(ref);
    first.reset();
    EXPECT_FALSE(ref);
    auto second = std::make_unique<Thing>();  // likely takes the same slot
    // A handle that compared only addresses could now read as alive and lead to `second`.
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.get() == nullptr);
    EXPECT_TRUE(Ref<Thing>(second.get()));
}

TEST(RefTest, DereferencingAMissingObjectThrowsNamingItsType) {
    auto thing = std::make_unique<Thing>();
    struct Case {
        Ref<Thing> ref;
        const char* message;
    };
    // The first handle must be made while the object lives and is tested after the reset; the
    // second never had an object. The messages keep these two cases apart.
    const Case cases[] = {
        {thing.get(), "Ref<Platform::(anonymous namespace)::Thing>: the object has been destroyed"},
        {Ref<Thing>(), "Ref<Platform::(anonymous namespace)::Thing>: the handle is empty"},
    };
    EXPECT_EQ(&*cases[0].ref, thing.get());
    EXPECT_EQ(cases[0].ref.operator->(), thing.get());
    thing.reset();
    for (const Case& c : cases) {
        for (bool arrow : {true, false}) {
            try {
                if (arrow) {
                    (void)c.ref->name();
                } else {
                    (void)*c.ref;
                }
                // Reached only when nothing was thrown. The failure is recorded and the loop goes
                // on to the remaining operator and row.
                ADD_FAILURE() << "no error for " << c.message;
            } catch (const MissingObjectError& error) {
                EXPECT_STREQ(error.what(), c.message);
            }
        }
    }
}

// Follows an entity through a handle every frame, without checking it first.
class Follower : public Component {
  public:
    Ref<Entity> target;
    void OnUpdate(float) override {
        entity().transform().setPosition(target->transform().position());
    }
};

TEST(RefTest, AHookThatDereferencesADestroyedObjectIsLoggedWithItsTypeAndTheFrameGoesOn) {
    LogCapture log;
    World world;
    Entity* target = world.CreateEntity("target");
    Follower* follower = world.CreateEntity("follower")->AddComponent<Follower>();
    follower->target = target;
    // Gone before the first tick, so the very first OnUpdate dereferences a dead handle and
    // throws. The log must name both the entity whose hook failed and the type of the handle.
    world.DestroyImmediate(target);
    world.Tick(0.01f);
    EXPECT_TRUE(log.Contains("'follower'"));
    EXPECT_TRUE(log.Contains("Ref<Platform::Entity>: the object has been destroyed"));
    world.Tick(0.01f);  // the next frame runs too
    EXPECT_EQ(world.time().frameCount(), 2);
}

struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
};

void FreeHit(int& n) {
    ++n;
}

TEST(DelegateTest, IdentityAllowsRemovingTheSameFunction) {
    Counter a, b;
    Delegate<void()> d;
    // Each Bind makes a new Function, but two are equal when object and method are the same.
    // Adding one twice makes it run twice, so the first Invoke gives a 2 hits and b 1.
    d += Function<void()>::Bind(&a, &Counter::Hit);
    d += Function<void()>::Bind(&a, &Counter::Hit);
    d += Function<void()>::Bind(&b, &Counter::Hit);
    d.Invoke();
    EXPECT_EQ(a.hits, 2);
    EXPECT_EQ(b.hits, 1);
    d -= Function<void()>::Bind(&a, &Counter::Hit);  // removes one of the two
    d.Invoke();
    EXPECT_EQ(a.hits, 3);

    Delegate<void(int&)> free;
    free += &FreeHit;
    free -= &FreeHit;
    EXPECT_TRUE(free.empty());

    // Kept in a variable because a lambda can be removed only through the same Function; writing
    // the same text again makes a different type.
    Function<int()> lambda = [] { return 7; };
    Delegate<int()> ret;
    ret += lambda;
    ret += [] { return 9; };
    EXPECT_EQ(ret.Invoke(), 9);  // the last result
    ret -= lambda;
    ret -= [] { return 9; };  // a different lambda: no match
    EXPECT_EQ(ret.count(), 1u);
    // With nothing to call, the result is the return type's zero value, not an error.
    EXPECT_EQ(Delegate<int()>().Invoke(), 0);
}

TEST(DelegateTest, TheVersionChangesWithEveryChangeAndIsNeverShared) {
    Delegate<void()> d;
    EXPECT_EQ(d.version(), 0u);
    d += [] {};
    const uint64_t first = d.version();
    EXPECT_NE(first, 0u);

    // A copy shares the list and therefore its version. The first change to the copy gives it a
    // list of its own and leaves `d` as it was.
    Delegate<void()> copy = d;
    EXPECT_EQ(copy.version(), first);  // one list, shared
    copy += [] {};
    EXPECT_NE(copy.version(), first);
    EXPECT_EQ(d.version(), first);

    // A change made in place, on the list no one else holds, is a new version too.
    Function<void()> front = copy.functions().front();
    const uint64_t before = copy.version();
    copy -= front;
    EXPECT_NE(copy.version(), before);
    // The copy is down to one function again, as many as at `first`, but the old version must not
    // return, or whoever remembered it would miss the change.
    EXPECT_NE(copy.version(), first);
}

TEST(ValueTest, EqualityByTextForStringsAndIdentityForObjects) {
    Thing t1, t2;
    EXPECT_EQ(Value("abc"), Value(std::string("abc")));
    // The type counts in a comparison, so an int never equals a double of the same amount.
    EXPECT_NE(Value(5), Value(5.0));
    EXPECT_EQ(Value(&t1), Value(&t1));
    EXPECT_NE(Value(&t1), Value(&t2));
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value(2.5).ToString(), "2.5");
    EXPECT_EQ(Value(true).ToString(), "True");
    Value dangling;
    {
        // A Value does not keep its object alive; after this block it reads as null and not as a
        // stale pointer.
        Thing gone;
        dangling = Value(&gone);
    }
    EXPECT_TRUE(dangling.isNull());
}

TEST(CheckedTest, TruncationAndWrapping) {
    EXPECT_EQ(TruncateToInt(2.9), 2);
    EXPECT_EQ(TruncateToInt(-2.9), -2);
    // NaN has no integer counterpart and gives 0; values beyond the range stop at the nearest
    // limit.
    EXPECT_EQ(TruncateToInt(std::nan("")), 0);
    EXPECT_EQ(TruncateToInt(1e20), INT32_MAX);
    EXPECT_EQ(TruncateToInt(-1e20), INT32_MIN);
    EXPECT_EQ(ClampToInt(-7), -7);
    // Widened before adding 1, since the sum would overflow in int.
    EXPECT_EQ(ClampToInt(int64_t{INT32_MAX} + 1), INT32_MAX);
    EXPECT_EQ(ClampToInt(INT64_MIN), INT32_MIN);
    EXPECT_EQ(WrapAdd(INT32_MAX, 1), INT32_MIN);
    // The product is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(WrapMul(65536, 65536), 0);
    // The true quotient 2^31 does not fit and wraps back to the minimum; in plain C++ this
    // division, like the one by zero, is undefined.
    EXPECT_EQ(CheckedDiv(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(CheckedDiv(5, 0), 0);
}

TEST(CheckedTest, TruncationToEveryWidthCutsAndClamps) {
    const double inf = std::numeric_limits<double>::infinity();
    // `cut` is the result as a signed 64-bit pattern, also for unsigned targets. `fits` asks
    // whether the number is in range after its fraction is dropped.
    struct Case {
        double value;
        int bits;
        bool isUnsigned;
        int64_t cut;
        bool fits;
    };
    // The edges decide: -128.5 cuts to -128 and fits 8 bits, -129 does not; -0.5 cuts to 0 and
    // fits unsigned, -1 does not. As doubles, -2^63 is exactly INT64_MIN, while 2^63 is one more
    // than INT64_MAX. 1e19 fits only unsigned 64 bits and shows as a negative pattern.
    const Case cases[] = {
        {-2.9, 8, false, -2, true},
        {127.9, 8, false, 127, true},
        {128, 8, false, 127, false},
        {-128.5, 8, false, -128, true},
        {-129, 8, false, -128, false},
        {255.5, 8, true, 255, true},
        {256, 8, true, 255, false},
        {-0.5, 8, true, 0, true},
        {-1, 8, true, 0, false},
        {1e10, 32, false, INT32_MAX, false},
        {-1e10, 32, false, INT32_MIN, false},
        {1e20, 64, false, INT64_MAX, false},
        {-1e20, 64, false, INT64_MIN, false},
        {-9223372036854775808.0, 64, false, INT64_MIN, true},
        {9223372036854775808.0, 64, false, INT64_MAX, false},
        {1e19, 64, true, static_cast<int64_t>(10000000000000000000ull), true},
        {1e20, 64, true, -1, false},  // the bit pattern of UINT64_MAX
        {inf, 16, false, INT16_MAX, false},
        {-inf, 16, true, 0, false},
        {std::nan(""), 64, false, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncateToRange(c.value, c.bits, c.isUnsigned), c.cut)
            << c.value << " to " << c.bits << (c.isUnsigned ? " unsigned" : "") << " bits";
        EXPECT_EQ(TruncatedFits(c.value, c.bits, c.isUnsigned), c.fits)
            << c.value << " in " << c.bits << (c.isUnsigned ? " unsigned" : "") << " bits";
    }
    // Width and sign come from the template type. 70000 stops at 65535; wrapping would have given
    // 4464.
    EXPECT_EQ(TruncateTo<uint16_t>(70000.0), 65535);
    EXPECT_EQ(TruncateTo<int8_t>(-1e9), -128);
}

TEST(CheckedTest, FloatFitIsAboutTheRangeNotTheDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(FitsFloat(0.1));
    // The largest float is about 3.403e38, so this fits and 3.5e38 below does not. Infinity and
    // NaN fit because float has them too.
    EXPECT_TRUE(FitsFloat(3.4e38));
    EXPECT_TRUE(FitsFloat(1e-50));  // underflows to zero, as any narrowing rounds
    EXPECT_TRUE(FitsFloat(inf));
    EXPECT_TRUE(FitsFloat(std::nan("")));
    EXPECT_FALSE(FitsFloat(3.5e38));
    EXPECT_FALSE(FitsFloat(-1e39));
}

TEST(RandomTest, SeededDrawsRepeatAndScriptedDrawsComeFirst) {
    Random a(42), b(42);
    // Both generators must make the same calls in the same order, as each draw moves the sequence
    // on. The float range may return its upper bound; the int range stops before it.
    for (int i = 0; i < 100; ++i) {
        float x = a.Range(0.0f, 100.0f);
        EXPECT_EQ(x, b.Range(0.0f, 100.0f));
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 100.0f);
        int n = a.Range(0, 3);
        EXPECT_EQ(n, b.Range(0, 3));
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3);
    }
    // Scripted numbers are the results themselves, not fractions of the range, and serve float and
    // int draws from one queue: 30 first, then 2.
    a.Script({30.0, 2.0});
    EXPECT_EQ(a.Range(0.0f, 100.0f), 30.0f);
    EXPECT_EQ(a.Range(0, 10), 2);
    EXPECT_EQ(a.scriptedLeft(), 0u);
}

}  // namespace
}  // namespace Platform
