/*
 * Checks Function, a copyable wrapper around a callable, for storage, ownership, identity and
 * argument passing. The typed tests run the same steps with a small and a large Owner, so both
 * ways of storing a callable must behave alike. Owner's result encodes its own call count, and a
 * weak_ptr to its resource shows when the last copy is destroyed. The plain tests cover empty
 * forms, conversions and alignment.
 */
#include "platform/core/function.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Platform {
namespace {

// A callable that owns a resource and counts its own calls: small enough to live inside a
// Function, or, with `Padding` bytes more, on the heap.
template <size_t Padding>
struct Owner {
    std::shared_ptr<int> resource;
    int calls = 0;
    std::array<char, Padding> padding{};
    // The hundreds count the calls made on this copy: with a resource of 5 and an argument of 1,
    // the first call gives 106 and the second 206.
    int operator()(int add) { return *resource + add + ++calls * 100; }
};
using SmallOwner = Owner<1>;
using LargeOwner = Owner<64>;

template <class T>
class FunctionStorageTest : public ::testing::Test {};
using Owners = ::testing::Types<SmallOwner, LargeOwner>;
TYPED_TEST_SUITE(FunctionStorageTest, Owners);

TYPED_TEST(FunctionStorageTest, CopiesCallTheirOwnStateAndTheLastOneReleasesTheCallable) {
    auto resource = std::make_shared<int>(5);
    std::weak_ptr<int> watch = resource;
    // The resource is moved in, so the callable is its sole owner and `watch` expires with the
    // last copy. The unique_ptr lets the original be destroyed early.
    auto original = std::make_unique<Function<int(int)>>(TypeParam{std::move(resource)});
    EXPECT_EQ((*original)(1), 106);

    Function<int(int)> copy = *original;  // carries the one call made so far
    EXPECT_EQ(copy(1), 206);
    // Also 206, not 306: the call on the copy raised the copy's counter alone.
    EXPECT_EQ((*original)(1), 206);
    EXPECT_TRUE(copy == *original);  // the same identity

    original.reset();
    EXPECT_FALSE(watch.expired());  // the copy still holds it
    Function<int(int)> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_THROW(copy(1), std::bad_function_call);
    // The third call in this line of state: one inherited from the original, one made on `copy`,
    // and this one, so 5 + 0 + 300. The throwing call on the emptied `copy` did not count.
    EXPECT_EQ(moved(0), 305);

    moved = [](int) { return 0; };  // replacing the callable destroys the old one
    EXPECT_TRUE(watch.expired());
}

TYPED_TEST(FunctionStorageTest, AssignmentKeepsTheSourceAndSelfAssignmentChangesNothing) {
    auto resource = std::make_shared<int>(1);
    std::weak_ptr<int> watch = resource;
    Function<int(int)> a = TypeParam{std::move(resource)};
    Function<int(int)> b;
    b = a;
    auto& self = b;
    b = self;
    EXPECT_EQ(a(0), 101);
    EXPECT_EQ(b(0), 101);
    // Moving onto itself must keep the callable and its counter, so the next call is the second
    // and gives 201.
    b = std::move(b);
    EXPECT_EQ(b(0), 201);

    // Both ways of emptying are needed here, since `a` and `b` each hold a reference to the
    // resource.
    a = nullptr;
    b = Function<int(int)>();
    EXPECT_TRUE(watch.expired());
}

TEST(FunctionTest, EmptyFormsAreEmptyAndKeepTheirIdentity) {
    CallableId id{nullptr, 7, 9};
    // The std::function is an object but has nothing to call, so the wrapper must count as empty
    // while still keeping the id it was given.
    Function<void()> fromEmpty(id, std::function<void()>());
    EXPECT_FALSE(fromEmpty);
    EXPECT_TRUE(fromEmpty == nullptr);
    EXPECT_EQ(fromEmpty.id(), id);
    EXPECT_THROW(fromEmpty(), std::bad_function_call);

    void (*none)() = nullptr;
    Function<void()> fromNull(none);
    EXPECT_FALSE(fromNull);
    EXPECT_TRUE(fromNull == Function<void()>());

    Function<void()> set(id, [] {});
    EXPECT_FALSE(set == fromEmpty);  // same identity, but one is empty
}

TEST(FunctionTest, ArgumentsArriveAsTheSignatureSays) {
    Function<void(int&)> increment = [](int& n) { ++n; };
    int n = 1;
    increment(n);
    EXPECT_EQ(n, 2);

    std::string kept;
    Function<void(std::string)> keep = [&](std::string text) { kept = std::move(text); };
    std::string given = "a text longer than any small-string buffer";
    keep(given);
    EXPECT_EQ(kept, given);  // the caller's string is copied, not taken
    keep(std::string("moved in"));
    EXPECT_EQ(kept, "moved in");

    // The signatures differ: the literal becomes a std::string, and 2.5f widens to double and is
    // cut to 2 inside the lambda.
    Function<std::string(const std::string&, float)> join = [](const std::string& s, double x) {
        return s + std::to_string(static_cast<int>(x));
    };
    EXPECT_EQ(join("x", 2.5f), "x2");
}

TEST(FunctionTest, AnOverAlignedCallableIsCalledAtItsAlignment) {
    struct alignas(64) Wide {
        int value = 3;
        // Gives 3 only when the object lies on a 64-byte boundary; an address 16 bytes past one
        // would give 19.
        uintptr_t operator()() const { return reinterpret_cast<uintptr_t>(this) % 64 + value; }
    };
    Function<uintptr_t()> wide = Wide{};
    Function<uintptr_t()> copy = wide;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(wide(), 3u);
    EXPECT_EQ(copy(), 3u);
}

}  // namespace
}  // namespace Platform
