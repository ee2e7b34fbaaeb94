#pragma once

// The reading half of ListTable and MapTable, included by the generated table sources only.

#include <simdjson.h>

#include "config/runtime/arena.h"
#include "config/runtime/json_read.h"
#include "config/runtime/table.h"
#include "platform/core/mismatch.h"
#include "platform/serialize/json_found.h"

namespace cfg {

namespace detail {

// Calls `begin` with the record count, then visits each element of the root array in order
// with its index; a serialization error from `visit` gains the file name and record index.
template <class Begin, class Visit>
void ForEachRecord(std::string_view fileName, const simdjson::dom::element& root, Begin begin,
                   Visit visit) {
    simdjson::dom::array array;
    if (root.get(array) != simdjson::SUCCESS) {
        SerializationException error(
            Platform::Mismatch("a root array of records", Platform::Serialize::DescribeJson(root)));
        error.SetLocation(fileName, std::nullopt);
        throw error;
    }
    begin(json::Count(array));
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
template <class Begin, class Added>
void ListTable<R>::ReadRecords(std::string_view fileName, const simdjson::dom::element& root,
                               Begin begin, Added added) {
    const R** records = nullptr;
    detail::ForEachRecord(
        fileName, root,
        [&](size_t count) {
            records = arena_->AllocateArray<const R*>(count);
            // The list grows into the array as records are read; a failed read leaves it
            // behind with the table that is never finished.
            dataList_ = RecordList<R>(records, count, *arena_);
            begin(count);
        },
        [&](size_t index, const simdjson::dom::element& element) {
            const R* record = arena_->New<R>(element, *arena_);
            records[index] = record;
            added(index, record);
        });
}

template <class R>
void ListTable<R>::ReadList(std::string_view fileName, const simdjson::dom::element& root) {
    ReadRecords(
        fileName, root, [](size_t) {}, [](size_t, const R*) {});
}

template <class Key, class R>
void MapTable<Key, R>::ReadMap(std::string_view fileName, const simdjson::dom::element& root,
                               Key (*keyOf)(const R&)) {
    this->ReadRecords(
        fileName, root,
        [&](size_t count) { dataMap_ = Map(*this->arena_, this->dataList_.data(), count); },
        [&](size_t index, const R* record) {
            Key key = keyOf(*record);
            if (dataMap_.Add(key, index) == nullptr) {
                return;
            }
            std::string text;
            text::Append(text, key);
            size_t first = 0;
            while (keyOf(*this->dataList_[first]) != key) {
                ++first;
            }
            throw DuplicateKeyException(std::string(fileName) + ", record " +
                                        std::to_string(index) + ": duplicate key " + text +
                                        " (record " + std::to_string(first) + " has it too)");
        });
}

}  // namespace cfg
