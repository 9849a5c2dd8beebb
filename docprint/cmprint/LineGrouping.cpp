/*
 * Turns a memo's lines into printable groups in two stages. fill copies the records into text rows
 * and counts the pieces; pass feeds those rows to the shared group walk and hands each finished
 * group to the caller, whose cells the Group methods format.
 */
#include "docprint/cmprint/LineGrouping.h"

#include "base/Rounding.h"
#include "docprint/common/GroupWalk.h"
#include "docprint/common/ValueFormats.h"

namespace cmgroup {

namespace {

QString whole(double value) {
    return docfmt::number(value, u"###0");
}

}  // namespace

QString suffixOf(const QString& itemno) {
    return grouping::labelOf(itemno);
}

LineBuffer fill(Recordset& lines) {
    LineBuffer b;
    double total = 0;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        const QVariant shipped = lines.value(u"qshp");
        BufferRow r;
        r.description = lines.value(u"Description").toString();
        r.shipped = shipped.isNull() ? QStringLiteral("0") : QString::number(shipped.toDouble());
        r.price = docfmt::number(lines.value(u"unit"), docfmt::kWeight);
        r.suffix = suffixOf(lines.value(u"itemno").toString());
        b.rows << r;
        // Rounding at each step differs from rounding the sum: two lines of 0.5 give 0 both times,
        // not 1. A Null quantity adds 0.
        total = Rounding::wholeHalfEven(total + shipped.toDouble());
    }
    b.totalPieces = long(total);
    return b;
}

QStringList Group::cells() const {
    // The amount is worked out from the group, not summed from the lines: 12 at 2.50 gives 30.00.
    return {whole(quantity), QString(), description, docfmt::number(price, u"#,##0.00"),
            docfmt::number(price * quantity, u"#,##0.00")};
}

QStringList Group::suffixCells() const {
    return {QString(), QString(), QString(), QString(), suffixes, QString()};
}

QString Group::row() const {
    return cells().join(u'|');
}

QString Group::suffixRow() const {
    return suffixCells().join(u'|');
}

void pass(const LineBuffer& buffer, const std::function<void(const Group&)>& group,
          const std::function<void(int row)>& afterRow) {
    const auto printed = [&](const grouping::Group& g) {
        group(Group{g.quantity, g.name, g.price, g.members});
    };
    grouping::Walk walk(grouping::MinusPlace::OnQuantity);
    for (int i = 0; i < buffer.rows.size(); ++i) {
        const BufferRow& r = buffer.rows.at(i);
        // A group closed by this row is handed over before afterRow hears of the row, so a page
        // test there already counts it.
        if (const std::optional<grouping::Group> closed =
                walk.add({r.description, r.price, r.suffix, docfmt::leadingNumber(r.shipped)}))
            printed(*closed);
        if (afterRow)
            afterRow(i);
    }
    // No further row closes the last group, so without this it would be missing.
    if (const std::optional<grouping::Group> last = walk.finish())
        printed(*last);
}

}  // namespace cmgroup
