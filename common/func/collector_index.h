#pragma once

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "common/func/map_list.h"
#include "common/func/object_collector_obj.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Common::Func {

// A collector entry whose object is not of the type asked for: a configuration error.
class CollectorTypeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace detail {

// The key index and the type index of a collector; the collectors decide what goes in.
class CollectorIndex {
  public:
    void Clear();
    bool HasKey(const std::string& key) const { return dic_.count(key) > 0; }
    // Indexes `entry` under `key`; the caller has checked the key is new.
    void AddKey(const std::string& key, const ObjectCollectorObj& entry) { dic_[key] = entry; }
    // Appends `obj` to the list of `type`.
    void AddType(const std::type_info& type, Platform::Object* obj);

    // The object indexed under `key`, or nullptr.
    Platform::Object* Find(const std::string& key) const;
    // The same as a T: nullptr when missing; CollectorTypeError when it is of another type.
    template <class T>
    T* FindAs(const std::string& key) const {
        Platform::Object* found = Find(key);
        if (!found) {
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(found);
        if (!typed) {
            ThrowTypeError(key, *found, typeid(T));
        }
        return typed;
    }
    // The live objects of the list of exactly T, in index order.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        if (const auto* list = typeList_[std::type_index(typeid(T))]) {
            for (const Platform::Ref<Platform::Object>& ref : *list) {
                if (T* typed = dynamic_cast<T*>(ref.get())) {
                    out.push_back(typed);
                }
            }
        }
        return out;
    }
    // The first live object of the list of T, or nullptr.
    template <class T>
    T* First() const {
        std::vector<T*> all = All<T>();
        return all.empty() ? nullptr : all.front();
    }

  private:
    [[noreturn]] static void ThrowTypeError(const std::string& key, const Platform::Object& found,
                                            const std::type_info& wanted);

    std::unordered_map<std::string, ObjectCollectorObj> dic_;
    MapList<std::type_index, Platform::Ref<Platform::Object>> typeList_;
};

}  // namespace detail
}  // namespace Common::Func
