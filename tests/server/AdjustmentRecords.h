/*
 * Builds filled in-memory record sets with no database behind them: header() gives a set of one
 * row, lines() one row for each Line in the order of the list. Both spell out their field layout
 * here through text() and number(), so a name passed to setValue has to stand in that layout too.
 * Neither sets invno, which stays as addNew leaves it.
 */
#pragma once

// The stock and cost adjustment registers as the adjustment screens hand them to the posting
// library: a header of the day and its lines.
#include <QDate>
#include <QList>
#include <QTime>

#include "base/Recordset.h"

namespace adjustment {

inline FieldDef text(const char* name, int size) {
    return {QString::fromLatin1(name), FieldType::Text, size};
}
inline FieldDef number(const char* name) {
    return {QString::fromLatin1(name), FieldType::Double, 0};
}

// Just invdate follows the argument. The input date and time are fixed, so the two dates of the
// header can differ.
inline Recordset header(const QDate& date) {
    Recordset rs = Recordset::inMemory({text("invno", 10),
                                        {QStringLiteral("invdate"), FieldType::Date, 0},
                                        text("memo", 30),
                                        {QStringLiteral("inputdate"), FieldType::Date, 0},
                                        {QStringLiteral("inputtime"), FieldType::Time, 0},
                                        text("userid", 10)});
    rs.addNew();
    rs.setValue(u"invdate", date);
    rs.setValue(u"memo", QStringLiteral("Count of March"));
    rs.setValue(u"inputdate", QDate(2026, 3, 4));
    rs.setValue(u"inputtime", QTime(14, 5, 9));
    rs.setValue(u"userid", QStringLiteral("ANN"));
    rs.update();
    return rs;
}

// The first three quantities have no default of their own, but a braced Line that stops before
// them still gets zeros.
struct Line {
    QString item, row, col;
    double qord, qshp, qbord;
    double orgqty = 0;
    QString autonum = {};
};

inline Recordset lines(const QList<Line>& list) {
    Recordset rs = Recordset::inMemory(
        {text("invno", 10), text("itemno", 25), text("description", 45), text("rowtext", 10),
         text("coltext", 10), number("qord"), number("qshp"), number("qbord"), number("orgqty"),
         text("autonum", 15), text("itype", 10)});
    for (const Line& l : list) {
        rs.addNew();
        rs.setValue(u"itemno", l.item);
        // An item A1 becomes "A1 description". An item of the full 25 characters makes 37, within
        // the field's 45.
        rs.setValue(u"description", l.item + QStringLiteral(" description"));
        rs.setValue(u"rowtext", l.row);
        rs.setValue(u"coltext", l.col);
        rs.setValue(u"qord", l.qord);
        rs.setValue(u"qshp", l.qshp);
        rs.setValue(u"qbord", l.qbord);
        rs.setValue(u"orgqty", l.orgqty);
        rs.setValue(u"autonum", l.autonum);
        rs.setValue(u"itype", QStringLiteral("0"));
        rs.update();
    }
    return rs;
}

}  // namespace adjustment
