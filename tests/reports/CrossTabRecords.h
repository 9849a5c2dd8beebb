/*
 * Inserts the rows the cross-tab tests count and sum. The caller names the table for documents and
 * for lines, so the same two functions serve either kind, and a line joins its document through
 * invno. The unnamed namespace gives every source file that includes this its own functions and
 * its own line counter.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "base/Connection.h"
#include "base/Money.h"

// The cross-tab fixtures' records: customers, documents of either kind, their lines and the
// item copies (with an item row for each item but the other cells of a matrix item).
namespace {

// Shared by all line tables, so no two lines written from one source file get the same autonum.
int gLine = 0;

void customer(Connection& c, const QString& uid, const QString& name, const QString& st) {
    c.execute("INSERT INTO customer (uid, uname, st) VALUES (?, ?, ?)", {uid, name, st});
}

void invoice(Connection& c, const QString& table, const QString& invno, const QString& custno,
             QDate date, const QString& type, qint64 balanceCents = 0,
             const QString& salesman = QStringLiteral("S1")) {
    // A placeholder can stand for a value but not for a table name, so the name is put into the
    // text and the rest is bound.
    c.execute(
        QStringLiteral("INSERT INTO %1 (invno, custno, invdate, type, balance, salesman) "
                       "VALUES (?, ?, ?, ?, ?, ?)")
            .arg(table),
        {invno, custno, date, type, QVariant::fromValue(Money::fromCents(balanceCents)), salesman});
}

void line(Connection& c, const QString& table, const QString& invno, const QString& item,
          double qty, double unit) {
    c.execute(QStringLiteral("INSERT INTO %1 (autonum, invno, itemno, qshp, unit) VALUES (?, ?, "
                             "?, ?, ?)")
                  .arg(table),
              {QString::number(++gLine), invno, item, qty, unit});
}

void itemcopy(Connection& c, const QString& uid, const QVariant& style, const QString& row = {},
              const QString& col = {}) {
    c.execute("INSERT INTO itemcopy (uid, itemrow, itemcol, uname, style) VALUES (?, ?, ?, ?, ?)",
              {uid, row, col, QStringLiteral("copy ") + uid, style});
    // Only the row decides: a plain item or R1 with any column gets both rows, while R2 gets the
    // copy alone. The names differ ("copy X", "Item X"), which shows the table a name was read
    // from.
    if (row.isEmpty() || row == u"R1")
        c.execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, ?, ?, ?)",
                  {uid, row, col, QStringLiteral("Item ") + uid});
}

}  // namespace
