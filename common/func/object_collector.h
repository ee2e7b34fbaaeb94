#pragma once

#include <string>
#include <vector>

#include "common/func/collector_index.h"
#include "common/func/object_collector_obj.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace Common::Func {

// A component listing its object's own components and parts, so that code holding only the
// object can find them by key or by type. Its type index holds each keyed entry under its class
// and every base class up to Platform::Object (from the process registry's base chains), so a
// lookup by an abstract base finds derived components. Main thread only.
class ObjectCollector : public Platform::Component {
  public:
    // The edited entries; the only stored part.
    std::vector<ObjectCollectorObj> objs;

    // The object indexed under `key`, or nothing. The pointer is for the current call.
    Platform::Object* GetObj(const std::string& key) const { return index_.Find(key); }
    // The same as a T: nothing when the key is missing; throws CollectorTypeError when the
    // object under the key is not a T.
    template <class T>
    T* GetObj(const std::string& key) const {
        return index_.FindAs<T>(key);
    }
    // The object of the last indexed entry that is a T (by class or base class), or nothing.
    template <class T>
    T* GetObj() const {
        return index_.First<T>();
    }
    // Every indexed object that is a T, from the last entry to the first; empty when none.
    template <class T>
    std::vector<T*> GetObjs() const {
        return index_.All<T>();
    }

    // Indexes `obj` under `key` and under its class and base classes; `objs` is not changed.
    // Throws std::invalid_argument when `key` is already indexed, or `obj` is nothing.
    void AddObj(const std::string& key, Platform::Object* obj);

    // Before the component is stored: walking `objs` from last to first, every entry with an
    // object but an empty key gets the object's name as its key.
    void OnBeforeStore();
    // Rebuilds both indexes from `objs`, last entry to first, skipping entries without an
    // object, with an empty key or with a key already indexed.
    void OnAfterLoad();

  private:
    void Index(const ObjectCollectorObj& entry);

    detail::CollectorIndex index_;
};

}  // namespace Common::Func
