/*
 * Turns detail rows of a size matrix into print lines. SizePositions is filled first, by read or
 * add, and SizeColumnRows holds it by reference, so it must outlive the builder. Each call of next
 * consumes rows from the shared recordset and leaves it at the first row it did not take, so a
 * caller repeats it until eof. Quantities travel as cell texts and are summed and totalled from
 * there; tableCells then formats the finished line.
 */
#include "docprint/common/SizeColumnRows.h"

#include "base/Rounding.h"
#include "docprint/common/CellValues.h"
#include "docprint/common/FlowOverlayRun.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/Queries.h"

namespace matrix {

namespace {

QString sizeKey(const QVariant& size) {
    return size.isNull() ? QString() : size.toString().toCaseFolded();
}

// A whole number from a stored value or a cell text, half to even; nullopt when it is none.
std::optional<double> whole(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return Rounding::wholeHalfEven(d);
}

// Throws for a Null as well as for a text that is no number, so callers run it inside a step.
double quantityOf(const Recordset& row, const QString& column) {
    const QVariant q = row.value(column);
    if (q.isNull())
        throw NullValueError();
    bool ok = false;
    const double d = q.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw LayoutError(QStringLiteral("The quantity %1 of item %2 is no number.")
                              .arg(q.toString(), row.text(u"itemno")));
    return d;
}

QString numberText(double d) {
    return QString::number(d, 'g', 15);
}

bool isNonMatrix(const Recordset& row) {
    return row.text(u"itype") == u"nm";
}

}  // namespace

SizePositions SizePositions::read(DirectTable& db) {
    SizePositions p;
    Recordset rs = docquery::rows(
        db, QStringLiteral("SELECT sizename, colpos FROM prtColPosition ORDER BY autonum"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        p.add(rs.text(u"sizename"), rs.value(u"colpos"));
    return p;
}

void SizePositions::add(const QString& sizeName, const QVariant& colPos) {
    const QString key = sizeKey(sizeName);
    // The first row wins even when its position is unusable: its nullopt stays, and a later row
    // with a proper number does not replace it.
    if (m_columns.contains(key))
        return;
    const std::optional<double> column = whole(colPos);
    // Bounded before the cast because a double beyond int's range has no defined conversion. A
    // bounded value is still far outside 0 to 13, so next rejects it.
    m_columns.insert(
        key, column ? std::optional<int>(int(qBound(-1e9, *column, 1e9))) : std::optional<int>());
}

std::optional<int> SizePositions::find(const QVariant& size) const {
    const auto it = m_columns.constFind(sizeKey(size));
    return it == m_columns.constEnd() ? std::nullopt : *it;
}

QStringList SizeLine::tableCells() const {
    // Checked first, since a Null would convert to 0 and give an ordinary-looking amount.
    if (price.isNull())
        throw NullValueError();
    const Money unit = price.metaType() == QMetaType::fromType<Money>()
                           ? price.value<Money>()
                           : Money::fromDouble(price.toDouble());
    QStringList out{cell::stored(style), cell::stored(colour), cell::stored(description)};
    for (const QString& c : cells)
        out << c;
    out << QString::number(quantity) << cell::masked(price)
        << docfmt::number(QVariant::fromValue(unit.timesQuantity(quantity)), docfmt::kAmount);
    return out;
}

SizeColumnRows::SizeColumnRows(const SizePositions& positions, SizeRules rules)
    : m_positions(positions), m_rules(std::move(rules)) {}

SizeLine SizeColumnRows::next(Recordset& rows, flow::Steps& steps) const {
    SizeLine line;
    line.style = rows.value(u"itemno");
    line.colour = rows.value(u"RowText");
    line.description = rows.value(u"Description");
    line.price = rows.value(u"unit");

    const auto placed = [&]() -> std::optional<int> {
        if (isNonMatrix(rows) || rows.isNull(u"itemno") || rows.isNull(u"RowText"))
            return std::nullopt;
        return m_positions.find(rows.value(u"ColText"));
    };
    const auto counts = [&](qint32 v) { return !m_rules.nonZeroOnly || v != 0; };

    std::optional<int> column = placed();
    if (!column) {
        line.ownLine = true;
        // The quantity is assigned inside the step, so a failed conversion leaves it at 0.
        steps.run(u"size cell", [&] {
            line.quantity =
                qint32(Rounding::wholeHalfEven(quantityOf(rows, m_rules.quantityColumn)));
        });
        line.print = counts(line.quantity);
        rows.moveNext();
        return line;
    }

    // Cell 0 takes the quantities of column 0: never printed, never counted.
    std::array<QString, kSizeColumns + 1> cells;
    // Item and colour are compared with the first row exactly, case included, unlike the size
    // names, which are case-folded.
    const QString style = line.style.toString();
    const QString colour = line.colour.toString();
    for (;;) {
        const int p = *column;
        steps.run(u"size cell", [&] {
            // Must precede the array access below, which has no bounds check of its own.
            if (p < 0 || p > kSizeColumns)
                throw LayoutError(QStringLiteral("The size %1 has the print column %2, outside "
                                                 "0 to 13.")
                                      .arg(rows.text(u"ColText"))
                                      .arg(p));
            const double q = quantityOf(rows, m_rules.quantityColumn);
            QString& c = cells[std::size_t(p)];
            // A first quantity is kept unrounded, but adding to it rounds what the cell already
            // holds: 2.5 then 1 gives 2 + 1 = 3, while 1 then 2.5 gives 3.5.
            c = c.isEmpty() ? numberText(q) : numberText(whole(c).value_or(0) + q);
        });
        // Outside the step, so the advance does not depend on the quantity having been placed.
        rows.moveNext();
        if (rows.eof() || rows.isNull(u"itemno") || rows.isNull(u"RowText") ||
            rows.text(u"itemno") != style || rows.text(u"RowText") != colour)
            break;
        column = placed();
        // The row stays current and becomes its own line at the next call. Sizes S, M, unknown, L
        // of one item and colour thus give three lines: S with M, the unknown one, L.
        if (!column)
            break;
    }

    bool filled = false;
    for (int n = 1; n <= kSizeColumns; ++n) {
        const QString& c = cells[std::size_t(n)];
        line.cells[std::size_t(n - 1)] = c;
        if (c.isEmpty())
            continue;
        filled = true;
        // The total adds rounded cells: 2.5 and 3.5 show as they are but count 2 + 4 = 6.
        const qint32 v = qint32(whole(c).value_or(0));
        line.quantity += v;
        // Decided per cell, not on the total: 5 and -5 print although they sum to 0.
        if (counts(v))
            line.print = true;
    }
    if (!filled && m_rules.printUnfilled)
        line.print = true;
    return line;
}

}  // namespace matrix
