#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/runtime/errors.h"
#include "config/runtime/record.h"
#include "config/runtime/text_form.h"

namespace simdjson::dom {
class element;
}

namespace cfg {

// One configuration table, as the registry walks them. Tables never change after construction.
class Table {
  public:
    virtual ~Table() = default;
    // The table's file name, e.g. "cfg_monster".
    virtual std::string_view FileName() const = 0;
    virtual size_t RecordCount() const = 0;
    // Passes `tables` to Resolve of each record in list order; links nothing in this schema.
    virtual void Resolve(const TableMap& tables) const = 0;
    // Passes `translator` to each record in list order; no field of this schema is translated.
    virtual void TranslateText(const Translator& translator) const = 0;
};

// A table without a key: its records in the order of the JSON array.
template <class R>
class ListTable : public Table {
  public:
    using RecordType = R;

    // The records in file order; shared, so a record outlives its table while it is held.
    const std::vector<std::shared_ptr<const R>>& DataList() const { return dataList_; }

    size_t RecordCount() const override { return dataList_.size(); }
    void Resolve(const TableMap& tables) const override {
        for (const auto& record : dataList_) {
            record->Resolve(tables);
        }
    }
    void TranslateText(const Translator& translator) const override {
        for (const auto& record : dataList_) {
            record->TranslateText(translator);
        }
    }

  protected:
    ListTable() = default;
    // Reads every element of `root` as one record; defined in table_read.h.
    void ReadList(std::string_view fileName, const simdjson::dom::element& root);

    std::vector<std::shared_ptr<const R>> dataList_;
};

// A table keyed by one field of its records. `Get` is a hash lookup.
template <class Key, class R>
class MapTable : public ListTable<R> {
  public:
    using KeyType = Key;
    using Map = std::pmr::unordered_map<Key, std::shared_ptr<const R>>;

    const Map& DataMap() const { return dataMap_; }

    // The record with `key`; fails with MissingKeyException when there is none.
    const R& Get(const Key& key) const {
        auto found = dataMap_.find(key);
        if (found == dataMap_.end()) {
            FailMissing(key);
        }
        return *found->second;
    }
    const R& operator[](const Key& key) const { return Get(key); }
    // The record with `key`, or nullptr.
    std::shared_ptr<const R> GetOrDefault(const Key& key) const {
        auto found = dataMap_.find(key);
        return found == dataMap_.end() ? nullptr : found->second;
    }

  protected:
    MapTable() = default;
    // Reads every element of `root` as one record and maps it under `keyOf(record)`; a key
    // seen before fails with DuplicateKeyException. Defined in table_read.h.
    void ReadMap(std::string_view fileName, const simdjson::dom::element& root,
                 Key (*keyOf)(const R&));

  private:
    [[noreturn]] void FailMissing(const Key& key) const {
        std::string text;
        text::Append(text, key);
        throw MissingKeyException(std::string(this->FileName()) + ": no record with key " + text);
    }

    // The map's nodes live in one growing buffer, freed with the table.
    std::pmr::monotonic_buffer_resource mapMemory_;
    Map dataMap_{&mapMemory_};
};

}  // namespace cfg
