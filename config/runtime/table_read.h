#pragma once

// The reading half of ListTable and MapTable, included by the generated table sources only.

#include <simdjson.h>

#include "config/runtime/json_read.h"
#include "config/runtime/table.h"

namespace cfg {

namespace detail {

// Calls `begin` with the record count, then visits each element of the root array in order
// with its index; a serialization error from `visit` gains the file name and record index.
template <class Begin, class Visit>
void ForEachRecord(std::string_view fileName, const simdjson::dom::element& root, Begin begin,
                   Visit visit) {
    simdjson::dom::array array;
    if (root.get(array) != simdjson::SUCCESS) {
        SerializationException error(std::string("expected a root array of records, found ") +
                                     json::KindName(root));
        error.SetLocation(fileName, std::nullopt);
        throw error;
    }
    begin(array.size());
    size_t index = 0;
    for (simdjson::dom::element element : array) {
        try {
            visit(index, element);
        } catch (SerializationException& error) {
            error.SetLocation(fileName, index);
            throw;
        }
        ++index;
    }
}

}  // namespace detail

template <class R>
void ListTable<R>::ReadList(std::string_view fileName, const simdjson::dom::element& root) {
    detail::ForEachRecord(
        fileName, root, [&](size_t count) { dataList_.reserve(count); },
        [&](size_t, const simdjson::dom::element& element) {
            dataList_.push_back(std::make_shared<const R>(element));
        });
}

template <class Key, class R>
void MapTable<Key, R>::ReadMap(std::string_view fileName, const simdjson::dom::element& root,
                               Key (*keyOf)(const R&)) {
    detail::ForEachRecord(
        fileName, root,
        [&](size_t count) {
            this->dataList_.reserve(count);
            dataMap_.reserve(count);
        },
        [&](size_t index, const simdjson::dom::element& element) {
            auto record = std::make_shared<const R>(element);
            this->dataList_.push_back(record);
            Key key = keyOf(*record);
            auto [slot, added] = dataMap_.try_emplace(key, std::move(record));
            if (!added) {
                std::string text;
                text::Append(text, key);
                size_t first = 0;
                for (size_t i = 0; i < index; ++i) {
                    if (keyOf(*this->dataList_[i]) == key) {
                        first = i;
                        break;
                    }
                }
                throw DuplicateKeyException(std::string(fileName) + ", record " +
                                            std::to_string(index) + ": duplicate key " + text +
                                            " (record " + std::to_string(first) + " has it too)");
            }
        });
}

}  // namespace cfg
