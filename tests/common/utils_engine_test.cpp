/*
 * Checks small engine helpers, mainly how strictly they tell integers from other values and set
 * handles from empty ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "common/utils/engine.h"
#include "platform/core/world.h"

namespace Common::Utils {
namespace {

using Platform::Value;

TEST(UtilsEngineTest, ObjectToIntTakesOnlyABoxedInteger) {
    EXPECT_EQ(ObjectToInt(Value(42)), 42);
    EXPECT_EQ(ObjectToInt(Value(-7)), -7);
    // Nothing is converted: 2.0 is refused although it is whole, and so are a numeric string, a
    // bool and null.
    for (const Value& other :
         std::vector<Value>{Value(2.0), Value(2.5f), Value("3"), Value(true), Value(nullptr)}) {
        SCOPED_TRACE(other.ToString());
        EXPECT_THROW(ObjectToInt(other), std::invalid_argument);
    }
}

TEST(UtilsEngineTest, AHandleToADestroyedObjectStillCountsAsSet) {
    Platform::World world;
    Platform::Ref<Platform::Entity> entity = world.CreateEntity("gone");
    // The second handle is taken while the entity lives, since it needs the pointer; the world
    // then destroys the object under both handles.
    Platform::Ref<Platform::Object> object(entity.get());
    world.DestroyImmediate(entity.get());
    EXPECT_TRUE(IsValid(entity));
    EXPECT_FALSE(IsNull(entity));
    EXPECT_FALSE(IsValid(Platform::Ref<Platform::Entity>()));
    EXPECT_TRUE(IsNull(Platform::Ref<Platform::Entity>()));

    // An integer 0 is a value like others, not an absent one.
    EXPECT_TRUE(IsValid(Value(0)));
    EXPECT_TRUE(IsNull(Value()));
    // A value that referred to the object keeps counting as set.
    EXPECT_TRUE(IsValid(Value::Reference(object)));
    EXPECT_FALSE(IsNull(Value::Reference(object)));
    EXPECT_TRUE(Value::Reference(object).isNull());  // reads as null all the same
    EXPECT_TRUE(IsNull(Value::Reference(Platform::Ref<Platform::Object>())));
}

TEST(UtilsEngineTest, SetFrameRateSetsTheCurrentWorldsTarget) {
    Platform::World world;
    // No world is passed: constructing one above makes it the current world that the call reaches.
    SetFrameRate(30);
    EXPECT_EQ(world.time().targetFrameRate(), 30);
    EXPECT_FALSE(isEditor());
}

}  // namespace
}  // namespace Common::Utils
