#pragma once

// The reading half of ListTable and MapTable, included by the generated table sources only.

#include <simdjson.h>

#include "config/runtime/arena.h"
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
    auto arena = std::make_shared<Arena>();
    Arena::Scope scope(arena);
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

// The records of one table live in one block, reserved up front so that they never move;
// each record's pointer shares the block's ownership, so a held record keeps it alive.
template <class R>
class RecordBlock {
  public:
    void Reserve(size_t count) {
        records_ = std::make_shared<std::vector<R>>();
        records_->reserve(count);
    }
    std::shared_ptr<const R> Add(const simdjson::dom::element& element) {
        records_->emplace_back(element);
        return std::shared_ptr<const R>(records_, &records_->back());
    }

  private:
    std::shared_ptr<std::vector<R>> records_;
};

}  // namespace detail

template <class R>
void ListTable<R>::ReadList(std::string_view fileName, const simdjson::dom::element& root) {
    detail::RecordBlock<R> block;
    detail::ForEachRecord(
        fileName, root,
        [&](size_t count) {
            block.Reserve(count);
            dataList_.reserve(count);
        },
        [&](size_t, const simdjson::dom::element& element) {
            dataList_.push_back(block.Add(element));
        });
}

template <class Key, class R>
void MapTable<Key, R>::ReadMap(std::string_view fileName, const simdjson::dom::element& root,
                               Key (*keyOf)(const R&)) {
    detail::RecordBlock<R> block;
    detail::ForEachRecord(
        fileName, root,
        [&](size_t count) {
            block.Reserve(count);
            this->dataList_.reserve(count);
            dataMap_.reserve(count);
        },
        [&](size_t index, const simdjson::dom::element& element) {
            std::shared_ptr<const R> record = block.Add(element);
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
