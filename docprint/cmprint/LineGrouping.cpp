#include "docprint/cmprint/LineGrouping.h"

#include "base/Rounding.h"
#include "docprint/common/ValueFormats.h"

namespace cmgroup {

namespace {

QString whole(double value) {
    return docfmt::number(value, u"###0");
}

QString entry(const QString& suffix, double quantity) {
    return suffix + QStringLiteral("-(") + whole(quantity) + u')';
}

double valueOf(const QString& text) {
    return docfmt::leadingNumber(text);
}

}  // namespace

QString suffixOf(const QString& itemno) {
    const qsizetype dash = itemno.indexOf(u'-');
    return dash < 0 ? QStringLiteral(".") : itemno.mid(dash + 1);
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
        total = Rounding::wholeHalfEven(total + shipped.toDouble());
    }
    b.totalPieces = long(total);
    return b;
}

QString Group::row() const {
    return whole(quantity) + QStringLiteral("||") + description + u'|' +
           docfmt::number(price, u"#,##0.00") + u'|' +
           docfmt::number(price * quantity, u"#,##0.00");
}

QString Group::suffixRow() const {
    return QStringLiteral("||||") + suffixes + u'|';
}

void pass(const LineBuffer& buffer, const std::function<void(const Group&)>& group,
          const std::function<void(int row)>& afterRow) {
    if (buffer.rows.isEmpty())
        return;
    QString openSuffix = buffer.rows.first().suffix;
    double openQuantity = 0;
    Group g;
    QString previousDescription;
    QString previousPrice;
    for (int i = 0; i < buffer.rows.size(); ++i) {
        const BufferRow& r = buffer.rows.at(i);
        const double q = valueOf(r.shipped);
        // The key compares description and price text as two fields.
        if (i > 0 && (r.description != previousDescription || r.price != previousPrice)) {
            g.suffixes += entry(openSuffix, openQuantity);
            group(g);
            g = Group();
            openSuffix = r.suffix;
            openQuantity = q;
            g.quantity = q;
        } else if (r.suffix == openSuffix) {
            openQuantity += q;
            g.quantity += q;
        } else {
            g.suffixes += entry(openSuffix, openQuantity) + QStringLiteral("  ");
            openSuffix = r.suffix;
            openQuantity = q;
            g.quantity += q;
        }
        previousDescription = r.description;
        previousPrice = r.price;
        g.description = r.description;
        g.price = valueOf(r.price);
        if (afterRow)
            afterRow(i);
    }
    g.suffixes += entry(openSuffix, openQuantity);
    group(g);
}

}  // namespace cmgroup
