/*
 * Turns a register's selection into SQL conditions and header text, and sets the page frame and
 * number formats the registers share. Each condition opens with " AND " and names the invoice
 * header as h, so the caller's statement needs that alias and a WHERE condition already begun.
 * Range values go in as ? parameters, so the text and the list must grow together.
 */
#include "reports/invregister/RegisterSelection.h"

#include "base/Money.h"
#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "ui/page/PageWriter.h"

namespace invregister {

// The order and number of the marks do not depend on dateSearch: dates first, then numbers.
// RegisterList::listPieces relies on it, as it keeps one parameter list for two statements.
void Selection::appendWhere(QString& sql, QVariantList& params, bool dateSearch) const {
    if (byDate) {
        sql += dateSearch ? QStringLiteral(" AND h.invdate BETWEEN ? AND ?")
                          : QStringLiteral(" AND +h.invdate BETWEEN ? AND ?");
        params << from << to;
    }
    if (byNumber) {
        sql += QStringLiteral(" AND h.invno BETWEEN ? AND ?");
        params << fromNumber << toNumber;
    }
}

QString Selection::selectionLine() const {
    QString line;
    if (byDate)
        line = QStringLiteral("Selected Date :") + fromText + u'~' + toText;
    if (byNumber)
        line += QStringLiteral(" , Selected Inv No :") + fromNumber + u'~' + toNumber;
    return line;
}

QString kindCondition(Kind kind) {
    switch (kind) {
        case Kind::All:
            break;
        case Kind::SalesOrder:
            return QStringLiteral(" AND h.arinvflag = 0");
        case Kind::Receivables:
            return QStringLiteral(" AND h.arinvflag = 1");
    }
    return {};
}

QString statusClass(const QString& alias) {
    return QStringLiteral(
               "CASE upper(trim(coalesce(%1.housefactor, ''))) WHEN 'F' THEN 'F' "
               "WHEN 'H' THEN 'H' ELSE 'O' END")
        .arg(alias);
}

void rule(page::PageWriter& w) {
    // The left margin stands in for the right one too, which holds because pageSetup sets both to
    // 480.
    w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60, w.currentY());
}

QString moneyText(Money value) {
    return NumberFormat::format(value, u"###,###.00");
}

QString quantityText(double value) {
    return NumberFormat::format(value, u"#####0");
}

QString wholeQuantityText(double value) {
    // Rounded before the mask sees it, so the mask has nothing left to round: 2.5 gives 2 and 3.5
    // gives 4.
    return NumberFormat::format(Rounding::wholeHalfEven(value), u"#####0");
}

report::PageSetup pageSetup(const QString& device, bool landscape) {
    report::PageSetup setup;
    setup.device = device;
    setup.landscape = landscape;
    // The register keeps its own font; no report option changes it.
    setup.options = report::ReportOptions{};
    setup.options.fontName = QStringLiteral("Times New Roman");
    setup.options.fontSize = 8;
    setup.options.lineSpace = 140;
    setup.marginTop = 1700;
    setup.marginLeft = setup.marginRight = setup.marginBottom = 480;
    return setup;
}

report::PageHeader pageHeader(const QString& title, const QString& selectionLine,
                              const QString& userId, const QString& format,
                              const QString& headings) {
    report::PageHeader header;
    header.title = title.trimmed();
    header.criteriaLines = {selectionLine};
    header.userId = userId;
    header.headingRows = {{format, headings}};
    return header;
}

}  // namespace invregister
