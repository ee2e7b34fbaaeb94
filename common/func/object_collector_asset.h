#pragma once

#include <string>
#include <vector>

#include "common/func/collector_index.h"
#include "common/func/object_collector_obj.h"
#include "platform/core/object.h"

namespace Common::Func {

// A settings asset listing engine objects by key. After a load its indexes are rebuilt:
// the key index (the entry nearest the end wins) and a type index by each object's exact class.
// Main thread only.
class ObjectCollectorAsset : public Platform::Object {
  public:
    // The edited entries; the only stored part.
    std::vector<ObjectCollectorObj> objs;

    // The object indexed under `key`, or nothing. The pointer is for the current call.
    Platform::Object* GetObj(const std::string& key) const { return index_.Find(key); }
    // The same as a T: nothing when the key is missing or its entry has no object; throws
    // CollectorTypeError when the object under the key is not a T.
    template <class T>
    T* GetObj(const std::string& key) const {
        return index_.FindAs<T>(key);
    }
    // The object of the last entry of exactly class T, or nothing.
    template <class T>
    T* GetObj() const {
        return index_.First<T>();
    }
    // Every object of exactly class T, from the last entry to the first; empty when none.
    template <class T>
    std::vector<T*> GetObjs() const {
        return index_.All<T>();
    }

    // Before the asset is stored: nothing to prepare.
    void OnBeforeStore() {}
    // Rebuilds both indexes from `objs`, last entry to first: every entry with an object goes
    // to the type index under its exact class; the first entry met of each key (an empty key
    // included) goes to the key index.
    void OnAfterLoad();

  private:
    detail::CollectorIndex index_;
};

}  // namespace Common::Func
