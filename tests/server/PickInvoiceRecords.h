#pragma once

// The record sets that the pick ticket invoicing screen hands to Update_PickTicketInvoice: one
// header per ticket, under a key of the screen's own that its lines and boxes carry.
// The field lists come from the caller: the forms' record sets in the tests, the tables' own
// columns in the second workstation.
#include <QDate>
#include <QList>

#include "base/Money.h"
#include "base/Recordset.h"

namespace pickinvoice {

struct Pick {
    QString item;
    double quantity = 0;
    double unit = 2.0;
};

struct Ticket {
    QString key;     // the screen's invoice number, tying lines and boxes to the header
    QString ticket;  // sopick number
    QString order;   // sono; empty: a ticket of no order
    QList<Pick> picks;
    Money amount = Money::fromCents(1000);
    Money tax = {};
    Money freight = {};
    Money dc = {};
    QStringList boxes = {};
    // The ticket's box count and weight as the screen copies them: none for a ticket that no
    // freight update has weighed.
    QVariant boxCount = {};
    QVariant weight = {};
};

inline void addField(FieldList& fields, const QString& name, FieldType type, int size = 0) {
    for (const FieldDef& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return;
    fields.append({name, type, size});
}

inline void setIf(Recordset& rs, QStringView name, const QVariant& value) {
    if (rs.hasField(name))
        rs.setValue(name, value);
}

inline Recordset headers(const QList<Ticket>& tickets, FieldList fields) {
    addField(fields, QStringLiteral("invno"), FieldType::Text, 10);
    addField(fields, QStringLiteral("sono"), FieldType::Text, 10);
    addField(fields, QStringLiteral("srcpickno"), FieldType::Text, 10);
    addField(fields, QStringLiteral("duedate"), FieldType::Date);
    addField(fields, QStringLiteral("dcdate"), FieldType::Date);
    addField(fields, QStringLiteral("shipdate"), FieldType::Date);
    addField(fields, QStringLiteral("versionstamp"), FieldType::Integer);
    Recordset h = Recordset::inMemory(fields);
    for (const Ticket& t : tickets) {
        h.addNew();
        h.setValue(u"invno", t.key);
        h.setValue(u"sono", t.order);
        h.setValue(u"srcpickno", t.ticket);
        setIf(h, u"custno", QStringLiteral("C1"));
        setIf(h, u"invdate", QDate(2025, 6, 2));
        h.setValue(u"shipdate", QDate(2025, 6, 9));
        h.setValue(u"duedate", QDate(2025, 7, 2));
        h.setValue(u"dcdate", QDate(2025, 6, 12));
        setIf(h, u"amount", QVariant::fromValue(t.amount));
        setIf(h, u"tax", QVariant::fromValue(t.tax));
        setIf(h, u"freight", QVariant::fromValue(t.freight));
        setIf(h, u"dc", QVariant::fromValue(t.dc));
        setIf(h, u"nofbox", t.boxCount);
        setIf(h, u"weight", t.weight);
        // The screen's balance and total are stale on purpose: the invoice works out its own.
        setIf(h, u"balance", QVariant::fromValue(Money::fromCents(99900)));
        setIf(h, u"total", QVariant::fromValue(Money::fromCents(99900)));
        h.setValue(u"versionstamp", -1);
        h.update();
    }
    h.moveFirst();
    return h;
}

inline Recordset lines(const QList<Ticket>& tickets, const FieldList& fields) {
    Recordset rs = Recordset::inMemory(fields);
    for (const Ticket& t : tickets) {
        for (const Pick& p : t.picks) {
            rs.addNew();
            rs.setValue(u"invno", t.key);
            rs.setValue(u"itemno", p.item);
            rs.setValue(u"rowtext", QString());
            rs.setValue(u"coltext", QString());
            rs.setValue(u"qord", p.quantity);
            rs.setValue(u"qshp", p.quantity);
            rs.setValue(u"qbord", 0.0);
            rs.setValue(u"unit", p.unit);
            rs.setValue(u"extended", p.unit * p.quantity);
            setIf(rs, u"um", QStringLiteral("EA"));
            setIf(rs, u"description", p.item + QStringLiteral(" each"));
            setIf(rs, u"invdate", QDate(2025, 6, 2));
            rs.update();
        }
    }
    return rs;
}

inline Recordset boxes(const QList<Ticket>& tickets) {
    Recordset rs = Recordset::inMemory({
        {QStringLiteral("invno"), FieldType::Text, 10},
        {QStringLiteral("boxno"), FieldType::Text, 3},
        {QStringLiteral("weight"), FieldType::Double, 0},
        {QStringLiteral("shippingcharge"), FieldType::Double, 0},
        {QStringLiteral("usehundredwt"), FieldType::Text, 1},
    });
    for (const Ticket& t : tickets) {
        for (const QString& b : t.boxes) {
            rs.addNew();
            rs.setValue(u"invno", t.key);
            rs.setValue(u"boxno", b);
            rs.setValue(u"weight", 4.5);
            rs.setValue(u"shippingcharge", 7.0);
            rs.setValue(u"usehundredwt", QStringLiteral("Y"));
            rs.update();
        }
    }
    return rs;
}

}  // namespace pickinvoice
