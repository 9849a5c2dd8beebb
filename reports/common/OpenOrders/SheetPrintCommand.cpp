#include "reports/common/OpenOrders/SheetPrintCommand.h"

#include <QRegularExpression>

#include "common/report/SheetReport.h"
#include "common/spread/fspread.h"
#include "reports/common/OpenOrders/OpenOrderCriteria.h"
#include "ui/grid/SheetPrint.h"

namespace openorders {

namespace {

const QString kFont8 = QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2");
const QString kLeft2 = QStringLiteral("/l/f2");

int leadingNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = digits.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

}  // namespace

QString SheetPrintCommand::columnList(const QString& detailTitle, const QString& sizeColumns) {
    QString list = QStringLiteral("0Item No|");
    list += detailTitle.isEmpty() ? QStringLiteral("|") : u'0' + detailTitle + u'|';
    list += QString(qMin(leadingNumber(sizeColumns), 200), u'|');
    return list + QStringLiteral("1Qty|1Dz|1Amount|");
}

QString SheetPrintCommand::headerText(Kind kind, const QString& items, const QString& date,
                                      const QString& salesperson, const QString& orderRange) {
    if (kind == Kind::Sales) {
        QString text = kLeft2 + kFont8 + items + date + salesperson;
        if (!orderRange.isEmpty())
            text += u' ' + orderRange;
        return text + QStringLiteral("/n");
    }
    return kFont8 + kLeft2 + items + date + orderRange + QStringLiteral("/n");
}

QString SheetPrintCommand::headerText(Kind kind, const OpenOrderCriteria& c) {
    return headerText(kind, c.itemText(), c.dateText(), c.salespersonText(), c.orderRangeText());
}

bool SheetPrintCommand::run(int index, const std::function<bool()>& build,
                            const std::function<SheetPrintTexts()>& texts) {
    if (!build() || m_report.buildFailed())
        return false;
    grid::SheetModel& sheet = m_report.sheet();
    sheet.print.colHeaders = false;
    const SheetPrintTexts t = texts();
    if (!fspread::setupSpreadPrint(sheet, t.title, t.columnList, t.headerText))
        return false;
    sheet.setRowHeight(0, 300);
    sheet.setColWidth(1, 15);
    sheet.setColWidth(2, t.secondColumnWidth > 0 ? t.secondColumnWidth : 4);
    sheet.setColWidth(3, t.thirdColumnWidth > 0 ? t.thirdColumnWidth : 4);
    // The customer and item numbers whole, in the customers' bold headings too.
    grid::fitCodeColumn(sheet, 1);
    // Every sheet ends in its quantity, dozens and amount: wide enough for 9999999 pieces and a
    // total of 99,999,999.99, which at the sheet's own width would print as marks.
    const int amount = sheet.maxCols();
    if (amount > 5) {
        grid::ColumnFit fit(sheet);
        // The detail entries of column 2 whole: a text runs on over the empty cells after it, up
        // to the quantity; what those leave it short, column 2 grows by.
        double lack = 0;
        for (int r = 1; r <= sheet.lastDataRow(); ++r) {
            const QString text = sheet.text(2, r);
            if (text.isEmpty())
                continue;
            double room = 0;
            for (int c = 2; c < amount - 2 && (c == 2 || sheet.text(c, r).isEmpty()); ++c)
                room += sheet.colWidth(c);
            lack = qMax(lack, fit.width(text, sheet.bold(2, r)) - room);
        }
        if (lack > 0)
            sheet.setColWidth(2, sheet.colWidth(2) + lack);
        const std::pair<int, QStringView> least[] = {
            {amount - 2, u"9999999"}, {amount - 1, u"833333"}, {amount, u"99,999,999.99"}};
        for (const auto& [col, text] : least)
            sheet.setColWidth(col, qMax(sheet.colWidth(col), fit.width(text, true)));
    }
    if (index == 1) {
        m_report.preview();
        return true;
    }
    return m_report.print(m_printer);
}

}  // namespace openorders
