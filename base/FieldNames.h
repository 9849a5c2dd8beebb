#pragma once

#include <QStringView>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "base/FieldType.h"

// The fields of a list found by name without regard to case. Lists of eight fields or more are
// hashed once; record sets read through one statement share that one table.
class FieldNames {
public:
    // nullptr for a list searched one by one: fewer than eight fields, or a name whose case
    // folds by a whole surrogate pair.
    static std::shared_ptr<const FieldNames> of(const FieldList& fields);
    // of(fields), the table shared with the record sets before over the same list (the same
    // shared data, as copies of one layout have): a layout made once and filled order after
    // order is hashed once per thread, not once per record set.
    static std::shared_ptr<const FieldNames> ofLayout(const FieldList& fields);
    // The index of the first field named so in fields (the list this table was built from), or
    // -1; names is that table or nullptr.
    static int find(const FieldNames* names, const FieldList& fields, QStringView name);

private:
    struct Slot {
        quint32 hash;
        int index;  // -1: empty
    };
    std::vector<Slot> m_slots;  // a power of two in size
};
