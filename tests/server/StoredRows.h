#pragma once

// Helpers the server tests share to stage rows directly and to read back what a posting
// stored; the record set builders of each family of forms use them too.
#include <QDate>
#include <QStringList>
#include <initializer_list>

#include "base/Connection.h"
#include "base/Money.h"
#include "base/Recordset.h"
#include "server/Posting.h"

namespace stored {

// The answer of every posting dated into a closed period.
inline const QString kClosed = QStringLiteral(
    "The transaction date entered falls into the period which has been closed. Once the period "
    "is closed, any transaction can't be saved into the closed period !");

inline Money cents(qint64 c) {
    return Money::fromCents(c);
}
// An amount as a currency value of a record set or a bound parameter.
inline QVariant money(double v) {
    return QVariant::fromValue(Money::fromDouble(v));
}

// The row of table whose keyColumn holds key.
inline Recordset row(Connection& db, const QString& table, const QString& keyColumn,
                     const QString& key) {
    return db.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") +
                        keyColumn + QStringLiteral(" = ?"),
                    {key});
}

// A number source set to draw its numbers (nmethod 1): prefix, then next padded to digits.
inline void setNumbering(Connection& db, const QString& source, const QString& prefix, int digits,
                         int next) {
    db.execute(QStringLiteral("UPDATE no_setup SET nprefix = ?, ndigit = ?, nnextno = ?, "
                              "nmethod = 1 WHERE sourcename = ?"),
               {prefix, digits, QString::number(next), source});
}

// The books closed through date: glinfo holds its one row.
inline void closeThrough(Connection& db, const QDate& date) {
    db.execute(QStringLiteral("DELETE FROM glinfo"));
    db.execute(QStringLiteral("INSERT INTO glinfo (closeddate) VALUES (?)"), {date});
}

// The line keys (transnumseq) of one register number in a line table, in order.
inline QStringList lineKeys(Connection& db, const QString& table, const QString& number) {
    QStringList out;
    for (Recordset r = db.query(QStringLiteral("SELECT transnumseq FROM ") + table +
                                    QStringLiteral(" WHERE transnum = ? ORDER BY transnumseq"),
                                {number});
         !r.eof(); r.moveNext())
        out << r.text(u"transnumseq");
    return out;
}

// Every row of the tables as text, sorted: to compare before and after a refused posting.
inline QStringList allRows(Connection& db, std::initializer_list<const char*> tables) {
    QStringList out;
    for (const char* t : tables) {
        const QString table = QString::fromLatin1(t);
        for (Recordset r = db.query(QStringLiteral("SELECT * FROM ") + table); !r.eof();
             r.moveNext()) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i)
                cells << r.value(i).toString();
            out << table + u':' + cells.join(u'|');
        }
    }
    out.sort();
    return out;
}

// A new document posted under "Auto No." by post(number); the number it was given. A refusal
// is logged, so that the comparison of the number that fails afterwards shows why.
template <class Post>
QString autoNumbered(Post post) {
    QString number = Posting::kAutoNo;
    const QString answer = post(number);
    if (!answer.isEmpty())
        qWarning("%s", qPrintable(answer));
    return number;
}

}  // namespace stored
