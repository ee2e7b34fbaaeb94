/*
 * Checks four lookup containers: a map kept as a list with an index beside it, a dictionary in
 * which assigning nothing removes the key, lists grouped by key, and a cache over a computing
 * function. In the first, lookups read an index that OnAfterLoad rebuilds from the list, so these
 * tests call that hook by hand after changing the list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/collections/map.h"
#include "common/collections/serialized_map.h"
#include "common/func/map_caches.h"
#include "common/func/map_list.h"
#include "platform/core/log.h"
#include "platform/core/value.h"

namespace Common {
namespace {

using Collections::Map;
using Collections::SerializedMap;
using Platform::Value;

// Fills the list directly, as loading would, and then builds the index that lookups depend on.
SerializedMap<int, int> Loaded(std::vector<Collections::GenericItem<int, int>> list) {
    SerializedMap<int, int> map;
    map.list = std::move(list);
    map.OnAfterLoad();
    return map;
}

TEST(SerializedMapTest, RebuildKeepsTheLastEntryOfEachKeyAndListsKeysFromTheEnd) {
    SerializedMap<int, int> map = Loaded({{1, 10}, {2, 20}, {1, 30}});
    EXPECT_EQ(map.GetValue(1), 30);
    EXPECT_EQ(map[2], 20);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.GetAll(), (std::vector<int>{10, 20, 30}));
    // The walk from the end meets 1 (30), then 2 (20), then 1 again, which is skipped. That gives
    // the key order 1, 2 and makes 30 the value of key 1, while the list keeps its three entries.
    EXPECT_EQ(map.GetAllKeys(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Loaded({{7, 0}, {8, 0}, {9, 0}}).GetAllKeys(), (std::vector<int>{9, 8, 7}));
}

TEST(SerializedMapTest, AddItemAndClearShowInLookupsOnlyAfterARebuild) {
    SerializedMap<int, int> map = Loaded({{1, 10}, {2, 20}});
    map.AddItem(5, 50);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.GetAll().back(), 50);
    // Starts at -1 to show that a failed lookup overwrites the output with the default, 0.
    int val = -1;
    EXPECT_FALSE(map.TryGetValue(5, val));
    EXPECT_EQ(val, 0);
    map.OnAfterLoad();
    EXPECT_EQ(map.GetValue(5), 50);

    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_TRUE(map.GetAll().empty());
    EXPECT_EQ(map.GetValue(1), 10);  // the index still holds the old entries
    map.OnAfterLoad();
    EXPECT_EQ(map.GetValue(1), 0);
    EXPECT_TRUE(map.GetAllKeys().empty());
}

TEST(SerializedMapTest, ObjectKeysCompareByTextAndNullKeysAreRejected) {
    SerializedMap<Value, Value> map;
    map.AddItem(Value("speed"), Value(2.5));
    map.AddItem(Value(), Value(1));  // bad content: skipped with an error
    // Opened after the items are added, so the error it catches comes from the rebuild.
    Platform::LogCapture log;
    map.OnAfterLoad();
    EXPECT_TRUE(log.Contains("null key"));
    EXPECT_EQ(map.GetValue(Value(std::string("speed"))), Value(2.5));
    EXPECT_EQ(map.GetAllKeys().size(), 1u);
    // A null key in a lookup is the caller's mistake and throws, whereas one in the loaded content
    // is logged and skipped.
    EXPECT_THROW(map.GetValue(Value()), std::invalid_argument);
}

TEST(MapTest, AssigningNothingRemovesAndMissingKeysReadAsDefault) {
    Map<std::string, Value> objects;
    // In these cases Set tells whether the map changed: false when there was nothing to remove,
    // true when an entry is stored or taken out.
    EXPECT_FALSE(objects.Set("a", Value()));
    EXPECT_FALSE(objects.contains("a"));
    objects["a"] = Value(1);
    EXPECT_TRUE(objects.Set("a", Value()));
    EXPECT_FALSE(objects.contains("a"));
    EXPECT_TRUE(objects.Get("missing").isNull());

    Map<int, std::shared_ptr<int>> pointers;
    pointers[1] = std::make_shared<int>(4);
    // Assigning through the brackets follows the same rule, so a null pointer removes the entry.
    pointers[1] = nullptr;
    EXPECT_TRUE(pointers.empty());
}

TEST(MapTest, ValueTypesAlwaysStoreAndTheDictionaryOperationsStay) {
    Map<int, float> floats;
    // A float cannot be "nothing", so 0 is stored like other numbers.
    EXPECT_TRUE(floats.Set(3, 0.0f));
    EXPECT_TRUE(floats.contains(3));
    // Reading a missing key gives the default without adding an entry.
    EXPECT_EQ(floats.Get(4), 0.0f);
    EXPECT_FALSE(floats.contains(4));
    EXPECT_EQ(static_cast<float>(floats[3]), 0.0f);

    floats.Add(5, 1.5f);
    // Unlike Set, Add refuses a key that is present, and the first value, 1.5, stays.
    EXPECT_THROW(floats.Add(5, 2.0f), std::invalid_argument);
    float out = -1;
    EXPECT_TRUE(floats.TryGetValue(5, out));
    EXPECT_EQ(out, 1.5f);
    EXPECT_EQ(floats.size(), 2u);
}

TEST(MapListTest, ListsAreCreatedByAddAndStayWhenEmptied) {
    Func::MapList<int, int> lists;
    EXPECT_EQ(lists[1], nullptr);
    lists.Remove(1, 9);  // never added: nothing happens
    EXPECT_EQ(lists[1], nullptr);

    lists.Add(1, 7);
    lists.Add(1, 8);
    lists.Add(1, 7);
    // From 7, 8, 7 this leaves 8, 7; removing 42, which is absent, changes nothing.
    lists.Remove(1, 7);  // the first equal element
    lists.Remove(1, 42);
    ASSERT_NE(lists[1], nullptr);
    EXPECT_EQ(*lists[1], (std::vector<int>{8, 7}));

    lists[1]->clear();  // the live list
    // The key survives with an empty list, and it takes Clear to drop it.
    EXPECT_TRUE(lists.maplist.contains(1));
    lists.Clear();
    EXPECT_EQ(lists[1], nullptr);
}

TEST(MapCachesTest, AMissIsComputedOnceUntilItsKeyIsCleared) {
    int calls = 0;
    // Counts the misses: four reads of the keys 2 and 0 call it twice.
    Func::MapCaches<int, float> caches([&](int key) {
        ++calls;
        return key == 0 ? 0.0f : key * 1.5f;
    });
    EXPECT_EQ(caches.GetVal(2), 3.0f);
    EXPECT_EQ(caches[2], 3.0f);
    EXPECT_EQ(caches[0], 0.0f);
    EXPECT_EQ(caches[0], 0.0f);  // a default result is kept too
    EXPECT_EQ(calls, 2);
    caches.ClearAttr(2);
    caches.ClearAttr(9);
    // Key 2 was cleared and is computed again, the third call; clearing 9, which was not cached,
    // does no harm.
    caches[2];
    EXPECT_EQ(calls, 3);
    caches.Clear();
    caches[2];
    caches[0];
    EXPECT_EQ(calls, 5);
}

TEST(MapCachesTest, AMissWithoutGetterIsAUsageError) {
    Func::MapCaches<int, int> caches;
    EXPECT_THROW(caches.GetVal(1), std::logic_error);
    // The failed miss left nothing behind, so the key is computed normally once a getter is set.
    caches.getFunc = [](int key) { return key + 1; };
    EXPECT_EQ(caches[1], 2);
}

}  // namespace
}  // namespace Common
