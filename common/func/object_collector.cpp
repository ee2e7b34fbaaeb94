/*
 * Keeps a key index and a type index in step. AddObj at run time and the rebuild after a load both
 * end in Index, which files one entry under its key and then under its object's classes. Index
 * checks neither for a null object nor for a taken key, so both callers rule these out first.
 */
#include "common/func/object_collector.h"

#include <stdexcept>

#include "platform/reflect/process_registry.h"

namespace Common::Func {

void ObjectCollector::AddObj(const std::string& key, Platform::Object* obj) {
    if (!obj) {
        throw std::invalid_argument("ObjectCollector.AddObj: the object is nothing");
    }
    if (index_.HasKey(key)) {
        throw std::invalid_argument("ObjectCollector.AddObj: the key '" + key +
                                    "' is already indexed");
    }
    Index({key, obj});
}

void ObjectCollector::OnBeforeStore() {
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        if (it->obj && it->key.empty()) {
            it->key = it->obj->name();
        }
    }
}

void ObjectCollector::OnAfterLoad() {
    index_.Clear();
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        // An entry skipped for a repeated key is left out of the type index as well.
        if (!it->obj || it->key.empty() || index_.HasKey(it->key)) {
            continue;
        }
        Index(*it);
    }
}

void ObjectCollector::Index(const ObjectCollectorObj& entry) {
    index_.AddKey(entry.key, entry);
    Platform::Object* obj = entry.obj.get();
    for (const std::type_info* type : Platform::Reflect::TypeAndBases(typeid(*obj))) {
        if (*type != typeid(Platform::Object)) {
            index_.AddType(*type, obj);
        }
    }
}

}  // namespace Common::Func
