#pragma once

// The inside of a record set, shared by the record set itself and the connections that fill it.
#include <QtGlobal>
#include <memory>
#include <vector>

#include "base/FieldNames.h"
#include "base/Recordset.h"

struct Recordset::Data {
    FieldList fields;
    // The rows, row-major, shared by copies of the record set until one of them changes them:
    // a copy taken for its own cursor costs nothing. Null while there are none.
    std::shared_ptr<std::vector<QVariant>> shared;
    int pos = -1;  // -1 before the first row, rows() after the last

    EditMode mode = EditMode::None;
    std::vector<QVariant> original;  // the current row as it was before the edit
    std::vector<bool> touched;       // fields assigned since addNew() or the edit began

    // Updatable only.
    Connection* conn = nullptr;
    QString table;
    std::vector<int> keyIndex;
    // The INSERT text of the last add, kept for the next add that assigns the same fields.
    std::vector<bool> insertFields;
    std::vector<int> insertColumns;  // the fields of insertFields, in order
    QString insertSql;               // empty: the table has no key, rows are found by every column

    // Field names by hash, from the statement that read the rows or built on the first lookup
    // by name (nullptr: names are looked up one by one). Shared by copies.
    mutable std::shared_ptr<const FieldNames> names;
    mutable bool namesHashed = false;

    const std::vector<QVariant>& values() const {
        static const std::vector<QVariant> none;
        return shared ? *shared : none;
    }
    // The rows to change, this record set's own from now on.
    std::vector<QVariant>& ownValues() {
        if (!shared)
            shared = std::make_shared<std::vector<QVariant>>();
        else if (shared.use_count() > 1)
            shared = std::make_shared<std::vector<QVariant>>(*shared);
        return *shared;
    }

    int cols() const { return int(fields.size()); }
    int rows() const { return cols() == 0 ? 0 : int(values().size()) / cols(); }
    QVariant* ownRow(int r) { return ownValues().data() + std::size_t(r) * std::size_t(cols()); }
    const QVariant* row(int r) const {
        return values().data() + std::size_t(r) * std::size_t(cols());
    }
};
