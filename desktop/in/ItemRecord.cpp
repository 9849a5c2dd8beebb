/*
 * Works out, without widgets, what saving an item needs: the record's column layout, the stored
 * defaults and the keys of each cell of a group or matrix item. Row and column names travel as one
 * text per cell; newCells splits the Tab form that setupEntries writes, and the place of an entry
 * in the list becomes part of the cell's keys. refusedCharacter protects that hand-off, because a
 * Tab or "|" inside a name would move the split.
 */
#include "desktop/in/ItemRecord.h"

#include "base/Recordset.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"

namespace items {

namespace {

// Cuts only the space character and only at the end: "Red  " gives "Red", a text of blanks gives
// an empty one. The n > 0 test keeps the loop from reading before the first character.
QString withoutTrailingBlanks(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

}  // namespace

FieldList itemRecordLayout() {
    // The pointer is null when the schema does not list the column; 255 then keeps the layout
    // usable.
    const schema::Column* longName = schema::findColumn(u"item", u"unamelong");
    const int longSize = longName ? longName->size : 255;
    using T = FieldType;
    // Only text columns carry a width. uidcopy is wider than uid because newCells joins several
    // parts into it: 20 for the number, 4 for the index, 10 each for row and column and 3 bars
    // make 47 of its 50.
    return {{QStringLiteral("uid"), T::Text, 20},
            {QStringLiteral("uname"), T::Text, 45},
            {QStringLiteral("itemtype"), T::Integer, 0},
            {QStringLiteral("matrixtype"), T::Text, 2},
            {QStringLiteral("matrixseq"), T::Integer, 0},
            {QStringLiteral("matrixinactive"), T::Boolean, 0},
            {QStringLiteral("pline"), T::Text, 10},
            {QStringLiteral("custom1"), T::Text, 10},
            {QStringLiteral("custom2"), T::Text, 10},
            {QStringLiteral("price"), T::Double, 0},
            {QStringLiteral("price8"), T::Double, 0},
            {QStringLiteral("cost"), T::Double, 0},
            {QStringLiteral("landedcost"), T::Double, 0},
            {QStringLiteral("um"), T::Text, 6},
            {QStringLiteral("itemsperbox"), T::Double, 0},
            {QStringLiteral("pricecode"), T::Text, 10},
            {QStringLiteral("minstock"), T::Double, 0},
            {QStringLiteral("lotno"), T::Text, 6},
            {QStringLiteral("alertmsg"), T::Text, 1},
            {QStringLiteral("commission"), T::Text, 1},
            {QStringLiteral("taxable"), T::Text, 1},
            {QStringLiteral("discont"), T::Text, 1},
            {QStringLiteral("vend1"), T::Text, 20},
            {QStringLiteral("vend2"), T::Text, 20},
            {QStringLiteral("lastcost"), T::Double, 0},
            {QStringLiteral("style"), T::Text, 10},
            {QStringLiteral("itemrow"), T::Text, 10},
            {QStringLiteral("itemcol"), T::Text, 10},
            {QStringLiteral("rownum"), T::Double, 0},
            {QStringLiteral("colnum"), T::Double, 0},
            {QStringLiteral("upcno"), T::Text, 20},
            {QStringLiteral("catalogno"), T::Text, 20},
            {QStringLiteral("unamelong"), T::Text, longSize},
            {QStringLiteral("modifieddate"), T::Date, 0},
            {QStringLiteral("modifiedtime"), T::Time, 0},
            {QStringLiteral("modifiedby"), T::Text, 10},
            {QStringLiteral("inputdate"), T::Date, 0},
            {QStringLiteral("inputtime"), T::Time, 0},
            {QStringLiteral("inputby"), T::Text, 10},
            {QStringLiteral("uidcopy"), T::Text, 50},
            {QStringLiteral("addedinshow"), T::Boolean, 0},
            {QStringLiteral("commission1"), T::Text, 1}};
}

ItemDefaults readItemDefaults(clsServer& server) {
    ItemDefaults d;
    const Recordset row = server.Get_sqlResult(
        QStringLiteral("SELECT setting01 FROM set_default WHERE form_name = ?"),
        {QStringLiteral("itemdefault")});
    // No row and no setting01 column end alike: found stays false and the other members keep their
    // initial values.
    if (row.eof() || !row.hasField(u"setting01"))
        return d;
    d.found = true;
    // Fields count from 0 and field 0 is not used. "x|Size|Color|1|1" gives Size, Color and both
    // switches on; value() returns an empty text for a field past the end, so a short setting is
    // no error.
    const QStringList f = row.text(u"setting01").split(u'|');
    d.rowDesc = f.value(1);
    d.colDesc = f.value(2);
    d.separateGroupNumbers = f.value(3) == u"1";
    // Everything from field 4 on is joined again before the comparison, so a further field, even
    // an empty one, leaves the switch off: "1|" is not "1".
    d.autoDash = f.size() > 4 && f.mid(4).join(u'|') == u"1";
    return d;
}

// The order matters, since newCells numbers the cells by it. Rows S and M with columns Red and
// Blue give S Red, S Blue, M Red, M Blue.
QStringList setupEntries(const QStringList& rows, const QStringList& cols) {
    QStringList out;
    // With no rows the nested loops would produce nothing, so the columns are listed alone; the
    // leading Tab makes the row part empty when the entry is split.
    if (rows.isEmpty()) {
        for (const QString& c : cols)
            out << u'\t' + c;
        return out;
    }
    for (const QString& r : rows)
        for (const QString& c : cols)
            out << r + u'\t' + c;
    return out;
}

QStringList editEntries(const QList<NamedStatus>& rows, const QList<NamedStatus>& cols) {
    QStringList out;
    auto entry = [](const NamedStatus& r, const NamedStatus& c) {
        return r.status + u'|' + r.name + u'|' + c.status + u'|' + c.name + u'|';
    };
    // An empty NamedStatus stands in for the row, so the entry keeps its four fields: column Red
    // with status A gives "||A|Red|".
    if (rows.isEmpty()) {
        for (const NamedStatus& c : cols)
            out << entry({}, c);
        return out;
    }
    for (const NamedStatus& r : rows)
        for (const NamedStatus& c : cols)
            out << entry(r, c);
    return out;
}

// Makes one cell per entry, in the same order. itemType 2 is handled as a matrix and every other
// value as a group.
QList<CellKeys> newCells(const QString& itemNo, const QStringList& entries, int itemType,
                         bool separateGroupNumbers) {
    QList<CellKeys> cells;
    QString runRow;
    double runCol = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& e = entries[i];
        const qsizetype tab = e.indexOf(u'\t');
        CellKeys c;
        // The first Tab divides the entry; one without a Tab is all row text with an empty column.
        c.row = tab < 0 ? e : e.left(tab);
        c.col = tab < 0 ? QString() : e.mid(tab + 1);
        c.style = itemNo;
        c.matrixseq = int(i);
        // The index keeps cells apart when they share one uid: item A1, first entry, row S, column
        // Red gives "A1|0000|S|Red". Four digits is the least width, so index 10000 takes five.
        const QString shared = itemNo + u'|' +
                               QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')) + u'|' +
                               withoutTrailingBlanks(c.row) + u'|' + withoutTrailingBlanks(c.col);
        if (itemType == 2) {
            // The place within the run of equal row texts, compared exactly.
            runCol = (i > 0 && c.row == runRow) ? runCol + 1 : 1;
            // Remembered for the next entry. Rows S, S, M give colnum 1, 2, 1, and a row text that
            // comes back after another one starts at 1 again.
            runRow = c.row;
            c.colnum = runCol;
            c.uid = itemNo;
            c.uidcopy = shared;
        } else {
            // Group cells are counted across the whole item, from 1, while matrixseq counts from
            // 0.
            c.colnum = double(i + 1);
            if (separateGroupNumbers) {
                // With item A1, row S and column Red give "A1S-Red", row S alone gives "A1-S", and
                // two blank names leave "A1".
                if (!c.col.trimmed().isEmpty())
                    c.uid =
                        itemNo + withoutTrailingBlanks(c.row) + u'-' + withoutTrailingBlanks(c.col);
                else if (c.row.trimmed().isEmpty())
                    c.uid = itemNo;
                else
                    c.uid = itemNo + u'-' + c.row;
                c.uidcopy = c.uid;
            } else {
                // All cells share the item number here, so only uidcopy tells them apart.
                c.uid = itemNo;
                c.uidcopy = shared;
            }
        }
        cells << c;
    }
    return cells;
}

// An empty result means accepted, which includes an empty name. The bar is tested first, so a name
// holding both characters is reported for "|".
QString refusedCharacter(const QString& name) {
    if (name.contains(u'|'))
        return QStringLiteral("\"|\"");
    if (name.contains(u'\t'))
        return QStringLiteral("Tab");
    return {};
}

QString refusedCharacterMessage(const QString& description, const QString& character) {
    return description.trimmed() + QStringLiteral(" description may not hold the character ") +
           character + QStringLiteral(" !");
}

}  // namespace items
