#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "config/runtime/arena.h"
#include "config/runtime/errors.h"
#include "config/runtime/list.h"
#include "config/runtime/record.h"
#include "config/runtime/record_index.h"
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

// A table without a key: its records in the order of the JSON array. The records live in the
// registry's arena, which the table shares: a held table keeps its records valid.
template <class R>
class ListTable : public Table {
  public:
    using RecordType = R;

    // The records in file order; RecordList::Share hands one out as a shared_ptr that keeps it
    // valid after the table is gone.
    const RecordList<R>& DataList() const { return dataList_; }

    size_t RecordCount() const override { return dataList_.size(); }
    void Resolve(const TableMap& tables) const override {
        for (const R* record : dataList_) {
            record->Resolve(tables);
        }
    }
    void TranslateText(const Translator& translator) const override {
        for (const R* record : dataList_) {
            record->TranslateText(translator);
        }
    }

  protected:
    explicit ListTable(std::shared_ptr<Arena> arena) : arena_(std::move(arena)) {}
    // Reads every element of `root` as one record; defined in table_read.h.
    void ReadList(std::string_view fileName, const simdjson::dom::element& root);
    // Reads the records of `root` into the arena after `begin(count)`, calling
    // `added(index, record)` for each; defined in table_read.h.
    template <class Begin, class Added>
    void ReadRecords(std::string_view fileName, const simdjson::dom::element& root, Begin begin,
                     Added added);

    std::shared_ptr<Arena> arena_;
    RecordList<R> dataList_;
};

// A table keyed by one field of its records. `Get` is a hash lookup.
template <class Key, class R>
class MapTable : public ListTable<R> {
  public:
    using KeyType = Key;
    using Map = RecordIndex<Key, R>;

    const Map& DataMap() const { return dataMap_; }

    // The record with `key`; fails with MissingKeyException when there is none.
    const R& Get(const Key& key) const {
        const R* record = dataMap_.Find(key);
        if (record == nullptr) {
            FailMissing(key);
        }
        return *record;
    }
    const R& operator[](const Key& key) const { return Get(key); }
    // The record with `key`, sharing the table's arena, or nullptr.
    std::shared_ptr<const R> GetOrDefault(const Key& key) const {
        const R* record = dataMap_.Find(key);
        return record == nullptr ? nullptr : std::shared_ptr<const R>(this->arena_, record);
    }

  protected:
    explicit MapTable(std::shared_ptr<Arena> arena) : ListTable<R>(std::move(arena)) {}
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

    Map dataMap_;
};

}  // namespace cfg
