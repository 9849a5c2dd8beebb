#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include "base/Money.h"
#include "base/Recordset.h"

// A field named once for the rows of one record set (or of record sets of one layout), read and
// written by its position once found: found at construction from a record set, or at its first
// use. A field the record set lacks is used by name, which fails as using it by name always has.
class FieldAt {
public:
    // name: a literal, or a text that outlives this.
    explicit FieldAt(QStringView name) : m_name(name) {}
    FieldAt(const Recordset& rs, QStringView name)
        : m_name(name), m_index(rs.fieldIndex(name)), m_found(true) {}

    QVariant value(const Recordset& rs) const {
        const int i = index(rs);
        return i >= 0 ? rs.value(i) : rs.value(m_name);
    }
    QString text(const Recordset& rs) const {
        const int i = index(rs);
        return i >= 0 ? rs.text(i) : rs.text(m_name);
    }
    Money money(const Recordset& rs) const {
        const int i = index(rs);
        return i >= 0 ? rs.money(i) : rs.money(m_name);
    }
    double number(const Recordset& rs) const {
        const int i = index(rs);
        return i >= 0 ? rs.toDouble(i) : rs.toDouble(m_name);
    }
    void set(Recordset& rs, const QVariant& v) const {
        const int i = index(rs);
        if (i >= 0)
            rs.setValue(i, v);
        else
            rs.setValue(m_name, v);
    }
    // The same for a value of one of the types a field holds, without a QVariant made for it.
    template <typename T>
    requires PlainValue<T>
    void set(Recordset& rs, const T& v) const {
        const int i = index(rs);
        if (i >= 0)
            rs.setValue(i, v);
        else
            rs.setValue(m_name, v);
    }

private:
    int index(const Recordset& rs) const {
        if (!m_found) {
            m_index = rs.fieldIndex(m_name);
            m_found = true;
        }
        return m_index;
    }

    QStringView m_name;
    mutable int m_index = -1;
    mutable bool m_found = false;
};
