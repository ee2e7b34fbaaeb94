/*
 * Checks that Dynamic, a value of one of several kinds, keeps its contents and its ownership
 * through copies, moves and reassignments. A parameterized test builds one value per KindCase,
 * passes it through each of those operations and runs the case's own check after each. The plain
 * tests cover access through the wrong kind and the lifetime of instances. For lifetimes,
 * CountedType carries copy and destroy hooks that raise and lower Counted::alive, so a leak or a
 * double free shows as a wrong count.
 */
#include "platform/reflect/dynamic.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

// Dynamic values hold only what their kind uses: copies, moves and assignments between kinds
// keep what each holds, and instances they own are freed exactly once.
namespace Platform::Reflect {
namespace {

// A heap value whose copies and frees are counted.
struct Counted {
    int value = 0;
    // Changed by the two hooks below and not by constructors, so a Counted made directly by a test
    // does not count. It is shared by the tests, so those that read it set it to zero first.
    static inline int alive = 0;
};

// The returned heap object belongs to the caller and has to be released through DestroyCounted,
// which uses the matching delete.
void* CopyCounted(const void* instance) {
    ++Counted::alive;
    return new Counted(*static_cast<const Counted*>(instance));
}

void DestroyCounted(void* instance) {
    --Counted::alive;
    // The cast back is needed: deleting through a void pointer is undefined and would run no
    // destructor.
    delete static_cast<Counted*>(instance);
}

// The function-local static gives one TypeRef with a fixed address, which matters because a test
// compares instanceType() with &CountedType().
const TypeRef& CountedType() {
    static const TypeRef type = [] {
        TypeRef made;
        made.kind = TypeKind::Instance;
        made.type = &typeid(Counted);
        made.copy = &CopyCounted;
        made.destroy = &DestroyCounted;
        return made;
    }();
    return type;
}

// A callable that ignores its arguments and writes null; the tests need its identity and
// signature, not its result.
class NoCall final : public Callable {
  public:
    CallableId Id() const override { return id_; }
    const Signature& signature() const override { return signature_; }
    void Call(const Arguments&, Sink& result) const override { result.WriteNull(); }

  private:
    Signature signature_;
    // Taken once per object, so Id() stays the same for the object's whole life.
    CallableId id_ = NewCallableToken();
};

// `make` must build an equal value on each call, and `expect` takes a const reference because it
// runs several times on values that later steps still use.
struct KindCase {
    const char* name;
    std::function<Dynamic()> make;
    std::function<void(const Dynamic&)> expect;
};

class DynamicCopyTest : public ::testing::TestWithParam<KindCase> {};

// Every kind reads the same after a copy, a move, and an assignment over a value of another
// kind; the source of a copy is left as it was.
TEST_P(DynamicCopyTest, KeepsWhatItsKindHolds) {
    const KindCase& c = GetParam();
    Dynamic original = c.make();
    Dynamic copy = original;
    c.expect(copy);
    // Checked after the copy, so a copy that took the contents away from its source would fail
    // here.
    c.expect(original);

    Dynamic moved = std::move(copy);
    c.expect(moved);

    Dynamic overString = Dynamic::String("a string long enough to live on the heap, not inline");
    overString = original;
    c.expect(overString);

    // The old content is itself made of Dynamic values, so the assignment has nested elements to
    // release.
    Dynamic overList = Dynamic::List({Dynamic::Int(1), Dynamic::String("x")});
    overList = std::move(moved);
    c.expect(overList);
    // `original` can still be compared because it was only ever copied from; the moves went
    // through `copy` and `moved`.
    EXPECT_EQ(overList.kind(), original.kind());
}

std::shared_ptr<Callable> TheCallable() {
    // One shared object for `make` and `expect`; a new one per call would make the pointer
    // comparisons fail.
    static auto callable = std::make_shared<NoCall>();
    return callable;
}

// The last argument turns each case name into part of the test name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DynamicCopyTest,
    ::testing::Values(
        KindCase{"Null", [] { return Dynamic(); },
                 [](const Dynamic& d) {
                     EXPECT_TRUE(d.IsNull());
                     EXPECT_EQ(d.ToInstance(CountedType()), nullptr);
                 }},
        KindCase{"Bool", [] { return Dynamic::Bool(true); },
                 [](const Dynamic& d) {
                     EXPECT_TRUE(d.ToBool());
                     EXPECT_EQ(d.ToValue(), Value(true));
                 }},
        KindCase{"Int", [] { return Dynamic::Int(-7); },
                 [](const Dynamic& d) {
                     EXPECT_EQ(d.ToInt(), -7);
                     EXPECT_EQ(d.ToNumber(), -7.0);
                 }},
        KindCase{"Number", [] { return Dynamic::Number(2.75); },
                 [](const Dynamic& d) {
                     EXPECT_EQ(d.ToNumber(), 2.75);
                     // The fraction is dropped, not rounded: 2.75 reads as 2, where rounding would
                     // give 3.
                     EXPECT_EQ(d.ToInt(), 2);
                 }},
        KindCase{"String",
                 [] { return Dynamic::String("a name longer than the small string buffer"); },
                 [](const Dynamic& d) {
                     EXPECT_EQ(d.ToString(), "a name longer than the small string buffer");
                 }},
        KindCase{"Vector",
                 [] {
                     // Four floats are passed but the width is 3, so reading it as a vector of 4
                     // throws even though a fourth number was supplied.
                     return Dynamic::Vector({1, 2, 3, 0}, 3);
                 },
                 [](const Dynamic& d) {
                     EXPECT_EQ(d.ToVector(3), glm::vec4(1, 2, 3, 0));
                     EXPECT_THROW(d.ToVector(4), std::invalid_argument);
                 }},
        KindCase{"Value", [] { return Dynamic::FromValue(Value(std::string("held"))); },
                 [](const Dynamic& d) {
                     EXPECT_EQ(d.ToString(), "held");
                     EXPECT_EQ(d.ToValue(), Value("held"));
                 }},
        KindCase{
            "List",
            [] {
                return Dynamic::List({Dynamic::Int(1), Dynamic::List({Dynamic::String("inner")})});
            },
            [](const Dynamic& d) {
                ASSERT_EQ(d.Length(), 2u);
                EXPECT_EQ(d.Element(0).ToInt(), 1);
                EXPECT_EQ(d.Element(1).Element(0).ToString(), "inner");
            }},
        KindCase{"Map",
                 [] {
                     // Keys and values alternate in one flat list, so two items make a map of
                     // length 1.
                     return Dynamic::Map({Dynamic::String("k"), Dynamic::Int(4)});
                 },
                 [](const Dynamic& d) {
                     ASSERT_EQ(d.Length(), 1u);
                     EXPECT_EQ(d.Key(0).ToString(), "k");
                     EXPECT_EQ(d.MapValue(0).ToInt(), 4);
                     EXPECT_THROW(d.Element(0), std::invalid_argument);
                 }},
        KindCase{"Callable", [] { return Dynamic::FromCallable(TheCallable()); },
                 [](const Dynamic& d) {
                     EXPECT_EQ(d.callable(), TheCallable());
                     // An empty Signature is what NoCall's default member holds, so the same
                     // callable comes back with no adapter around it.
                     EXPECT_EQ(d.ToCallable(Signature{}), TheCallable());
                 }},
        KindCase{"Bytes",
                 [] {
                     return Dynamic::Bytes({1, 2, 255});
                 },
                 [](const Dynamic& d) {
                     EXPECT_EQ(d.ToBytes(), (std::vector<uint8_t>{1, 2, 255}));
                 }},
        KindCase{
            "Shared",
            [] { return Dynamic::Shared(std::make_shared<Counted>(Counted{9}), CountedType()); },
            [](const Dynamic& d) {
                auto* held = static_cast<Counted*>(d.ToInstance(CountedType()));
                // Stops this check before the null pointer would be read on the next line.
                ASSERT_NE(held, nullptr);
                EXPECT_EQ(held->value, 9);
                EXPECT_EQ(d.ToShared(CountedType()).get(), held);
            }}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Asking one kind for what another holds reads as empty or throws; it never reads stale data.
TEST(DynamicTest, AccessorsOfOtherKindsReadEmpty) {
    // The pointer and list getters answer null or empty, while the conversions and Length throw; a
    // number is not formatted as text by ToString.
    Dynamic number = Dynamic::Number(1.5);
    EXPECT_EQ(number.instance(), nullptr);
    EXPECT_EQ(number.instanceType(), nullptr);
    EXPECT_EQ(number.callable(), nullptr);
    EXPECT_TRUE(number.items().empty());
    EXPECT_THROW(number.ToString(), std::invalid_argument);
    EXPECT_THROW(number.ToBytes(), std::invalid_argument);
    EXPECT_THROW(number.Length(), std::invalid_argument);

    // A value that held a list and was then given a number no longer shows the list.
    Dynamic reused = Dynamic::List({Dynamic::Int(1)});
    reused = number;
    EXPECT_TRUE(reused.items().empty());
    EXPECT_THROW(reused.Length(), std::invalid_argument);
}

// A temporary instance is copied when the value is made; the copy is freed with the last
// value that holds it, once, however the values were copied and reassigned.
TEST(DynamicTest, OwnedInstanceIsFreedOnceWithItsLastCopy) {
    Counted::alive = 0;
    Counted source{5};
    {
        Dynamic owner = Dynamic::Instance(&source, CountedType(), Lifetime::Temporary);
        ASSERT_EQ(Counted::alive, 1);
        // Changing the source after the value was made tells a copy from a pointer: the held
        // instance must still read 5.
        source.value = 6;
        auto* held = static_cast<Counted*>(owner.ToInstance(CountedType()));
        ASSERT_NE(held, &source);
        EXPECT_EQ(held->value, 5);
        EXPECT_EQ(owner.instance(), held);
        EXPECT_EQ(owner.instanceType(), &CountedType());

        // Four values now hold the instance, yet the count stays at 1: copying a Dynamic shares
        // the instance and does not call the copy hook again.
        std::vector<Dynamic> copies(3, owner);
        owner = Dynamic::Int(1);
        EXPECT_EQ(Counted::alive, 1);
        EXPECT_EQ(static_cast<Counted*>(copies[2].ToInstance(CountedType()))->value, 5);
        // Erasing the first two moves the last element to the front, so copies[0] becomes the sole
        // holder.
        copies.erase(copies.begin(), copies.begin() + 2);
        EXPECT_EQ(Counted::alive, 1);
        // Replacing the last holder frees the instance during the assignment, not at the end of
        // the scope.
        copies[0] = Dynamic::String("replaced");
        EXPECT_EQ(Counted::alive, 0);
    }
    // A second free when the scope ends would bring the count to -1.
    EXPECT_EQ(Counted::alive, 0);
}

// A borrowed instance is only pointed to: neither copied nor freed.
TEST(DynamicTest, BorrowedInstanceIsNeverFreed) {
    Counted::alive = 0;
    Counted source{3};
    {
        Dynamic borrowed = Dynamic::Instance(&source, CountedType(), Lifetime::Borrowed);
        Dynamic copy = borrowed;  // NOLINT(performance-unnecessary-copy-initialization)
        // The pointer comparison is needed beside the count, since a copy that was later freed
        // would also leave the count at zero.
        EXPECT_EQ(copy.ToInstance(CountedType()), &source);
    }
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(source.value, 3);
}

}  // namespace
}  // namespace Platform::Reflect
