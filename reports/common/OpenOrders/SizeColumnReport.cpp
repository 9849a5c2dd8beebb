/*
 * Turns sorted size records into printed pages: cells add up into a line, lines into an item
 * total, items into the grand total. writeSizeColumnBody runs the selection's statement, hands its
 * rows one at a time to writeBody and collects which size went into which position. writeHeaders
 * has to come after the body, because it lays its text over existing pages and prints their count.
 * Body and header share one twelve-column layout, so a change of columns touches both formats, the
 * cells of writeBody and the titles of writeHeaders.
 */
#include "reports/common/OpenOrders/SizeColumnReport.h"

#include "base/DbError.h"
#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "ui/page/PageWriter.h"

namespace openorders {

namespace {

using Sizes = std::array<Money, SizeColumnReport::kPositions + 1>;

QString whole(Money quantity, QStringView mask) {
    return NumberFormat::format(Rounding::wholeHalfEven(quantity), mask);
}

QString plainWhole(Money quantity) {
    return whole(quantity, u"0");
}

// A cell's dozens as its mask "#####.0" shows them.
double cellDozens(Money quantity) {
    // Each cell is rounded to a tenth before it is added, so a line's dozens are the sum of its
    // rounded cells and not its quantity / 12: six cells of 1 piece give 6 x 0.1 = 0.6, where 6 /
    // 12 would be 0.5.
    return NumberFormat::roundHalfAway(quantity.toDouble() / 12.0, 1);
}

}  // namespace

// The item number is a code column, as wide as the widest ten-character code in 10 point
// Courier New, and the row text column takes a colour of five, so that neither wraps.
const QString& SizeColumnReport::bodyFormat() {
    static const QString f =
        QStringLiteral("=1200|<800|>750|>750|>750|>750|>750|>750|>750|>900|>750|>1400;");
    return f;
}

const QString& SizeColumnReport::headerFormat() {
    static const QString f =
        QStringLiteral("=1200|<800|>~750|>~750|>~750|>~750|>~750|>~750|>~750|>900|>750|>1400;");
    return f;
}

QString SizeColumnReport::sizeHeader(const QList<std::pair<int, QString>>& rows) {
    QString out;
    for (int k = 1; k <= kPositions; ++k) {
        QStringList names;
        bool any = false;
        for (const auto& [position, name] : rows) {
            if (position != k)
                continue;
            // A position that has rows, but only names of four or more characters, ends as an
            // empty cell and not as "*": (1, S), (1, M), (3, XXXL) gives "S,M|*||*|*|*|*|".
            any = true;
            if (name.size() < 4)
                names << name;
        }
        out += (any ? names.join(u',') : QStringLiteral("*")) + u'|';
    }
    return out;
}

QString SizeColumnReport::ruleText(const page::PageWriter& w) {
    const int printable = w.pageWidth() - w.marginLeft() - w.marginRight();
    // At least 1, because a width of 0 would keep the loop below from ever advancing.
    const int dash = qMax(1, w.textWidth(QStringLiteral("-")));
    QString rule;
    // Stops one character short of the edge: with 1000 printable and a dash of 120 the loop runs
    // for 0 to 840 and gives 8 signs, 960 wide in a fixed-pitch font.
    for (int width = 0; width < printable - dash; width += dash)
        rule += u'=';
    return rule;
}

// Only neighbouring records are compared, so an item or row text that comes back later in the
// input starts a new block. Without a single record just the grand total, all zeros, is printed.
void SizeColumnReport::writeBody(const std::function<bool(SizeRecord&)>& next) {
    report::PageFlow flow(m_w);
    const auto printLine = [&flow](const QStringList& cells) {
        flow.row([cells](page::PageWriter& w) { w.addTableCells(bodyFormat(), {cells}); });
    };
    Sizes reportSizes{};
    Money reportQuantity, reportAmount;
    double reportDozens = 0;
    SizeRecord rec;
    // One record is read ahead: when a loop below ends, rec already holds the first record of the
    // next group, which is why item and row text are copied before reading on.
    bool have = next(rec);
    while (have) {
        const QString item = rec.item;
        Sizes itemSizes{};
        Money itemQuantity, itemAmount;
        double itemDozens = 0;
        bool firstLine = true;
        while (have && rec.item == item) {
            const QString rowText = rec.rowText;
            Sizes cells{};
            std::array<bool, kPositions + 1> has{};
            int last = 0;
            Money lineQuantity, lineAmount;
            while (have && rec.item == item && rec.rowText == rowText) {
                // Must precede the use of the position as an array index; element 0 of the arrays
                // stays unused.
                if (rec.position < 1 || rec.position > kPositions)
                    throw DbError(DbError::Kind::Other, 9,
                                  QStringLiteral("Size column %1 of item %2 is outside 1 to %3.")
                                      .arg(rec.position)
                                      .arg(rec.item)
                                      .arg(kPositions));
                const auto p = std::size_t(rec.position);
                cells[p] += rec.quantity;
                // Kept apart from the quantity, so that a position whose records add up to 0
                // prints its 0 and not a gap.
                has[p] = true;
                last = qMax(last, rec.position);
                lineQuantity += rec.quantity;
                lineAmount += rec.amount;
                have = next(rec);
            }
            QStringList line{firstLine ? item : QString(), rowText};
            double lineDozens = 0;
            for (int k = 1; k <= kPositions; ++k) {
                const auto p = std::size_t(k);
                if (has[p]) {
                    line << whole(cells[p], u"#####0");
                    lineDozens += cellDozens(cells[p]);
                    itemSizes[p] += cells[p];
                    reportSizes[p] += cells[p];
                } else {
                    // Gaps before the last filled position get a dash, those after it stay blank:
                    // sizes in 2 and 4 give "-", q, "-", q and three empty cells.
                    line << (k < last ? QStringLiteral("-") : QString());
                }
            }
            line << whole(lineQuantity, u"#####0") << NumberFormat::format(lineDozens, u"#####0")
                 << NumberFormat::format(lineAmount, u"###,##0.00");
            printLine(line);
            itemQuantity += lineQuantity;
            itemAmount += lineAmount;
            // Adds the tenths, not the printed whole numbers: two lines of 1.4 dozen print 1 each,
            // but their total of 2.8 prints as 3.
            itemDozens += lineDozens;
            firstLine = false;
        }
        reportQuantity += itemQuantity;
        reportAmount += itemAmount;
        reportDozens += itemDozens;
        QStringList total{QStringLiteral("*** Ord"), QStringLiteral("Tot")};
        for (int k = 1; k <= kPositions; ++k)
            total << plainWhole(itemSizes[std::size_t(k)]);
        total << whole(itemQuantity, u"#####0") << NumberFormat::format(itemDozens, u"#####0")
              << NumberFormat::format(itemAmount, u"###,###.00");
        // The item's total closes its lines.
        flow.closing([total](page::PageWriter& w) {
            w.paragraph();
            w.addTableCells(bodyFormat(), {total});
            w.paragraph();
        });
    }
    QStringList grand{QStringLiteral("*** Grd"), QStringLiteral("Tot")};
    for (int k = 1; k <= kPositions; ++k)
        grand << plainWhole(reportSizes[std::size_t(k)]);
    grand << whole(reportQuantity, u"#####0") << NumberFormat::format(reportDozens, u"#####0")
          << NumberFormat::format(reportAmount, u"###,###.00");
    flow.closing([grand](page::PageWriter& w) {
        w.paragraph();
        w.addTableCells(bodyFormat(), {grand});
    });
    flow.flush();
}

void SizeColumnReport::writeHeaders(const QString& title, const QString& sizeHeader) {
    const int count = m_w.pageCount();
    // The rule is measured in the body's font, 10 point Courier New.
    m_w.setFontName(QStringLiteral("Courier New"));
    m_w.setFontSize(10);
    m_w.setFontBold(false);
    const QString rule = ruleText(m_w);
    const int printable = m_w.pageWidth() - m_w.marginLeft() - m_w.marginRight();
    const QString ruleFormat = u'~' + QString::number(printable);
    for (int k = 1; k <= count; ++k) {
        m_w.startOverlay(k);
        // The header starts 1300 above the body's top margin, so that margin has to be larger than
        // 1300 for the title to stay on the page.
        m_w.setCurrentY(m_w.marginTop() - 1300);
        m_w.setFontSize(12);
        m_w.setFontBold(true);
        m_w.setTextAlign(7);
        m_w.paragraph(title.trimmed());
        m_w.setFontSize(10);
        m_w.setFontBold(false);
        m_w.setTextAlign(8);
        m_w.paragraph(QStringLiteral("Page: %1/%2").arg(k).arg(count));
        m_w.setTextAlign(6);
        m_w.addTableCells(ruleFormat, {{rule}});
        m_w.addTableCells(headerFormat(), {(QStringLiteral("Item#:|CLR|") + sizeHeader +
                                            QStringLiteral("Qty|Dz|Amount"))
                                               .split(u'|')});
        m_w.addTableCells(ruleFormat, {{rule}});
        m_w.endOverlay();
    }
}

QList<std::pair<int, QString>> readSizePositions(report::ReportReader& reader) {
    Recordset rs = reader.query(QStringLiteral(
        "SELECT colpos, sizename FROM prtColPosition ORDER BY colpos, itemtype, autonum"));
    QList<std::pair<int, QString>> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.append({rs.toInt(u"colpos"), rs.text(u"sizename")});
    return rows;
}

QList<std::pair<int, QString>> writeSizeColumnBody(report::ReportReader& reader,
                                                   const Selection& selection,
                                                   page::PageWriter& writer, bool byGridColumns) {
    const Statement st =
        sizeColumnStatement(selection, reader.connection().engine(), byGridColumns);
    Recordset rs = reader.query(st.sql, st.params);
    QList<std::pair<int, QString>> placed;
    SizeColumnReport out(writer);
    out.writeBody([&rs, &placed](SizeRecord& r) {
        if (rs.eof())
            return false;
        r.item = rs.text(u"itemno");
        r.rowText = rs.text(u"rowtext");
        r.position = rs.toInt(u"colnum");
        // Kept once per pair, so that sizeHeader can head the columns from this list without
        // repeating a name within a position. The list is complete only when writeBody has
        // returned.
        const std::pair<int, QString> size{r.position, rs.text(u"coltext")};
        if (!placed.contains(size))
            placed.append(size);
        const double qty = rs.toDouble(u"qty");
        r.quantity = Money::fromDouble(qty);
        // Takes the quantity as read, not the whole number that is printed: 2.5 pieces at 4.00
        // count as 10.00 although the cell shows 2.
        r.amount = Money::fromDouble(rs.toDouble(u"unit")).timesQuantity(qty);
        rs.moveNext();
        return true;
    });
    return placed;
}

}  // namespace openorders
