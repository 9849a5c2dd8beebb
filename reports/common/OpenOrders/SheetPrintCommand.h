#pragma once

#include <QString>
#include <functional>
#include <utility>

#include "reports/common/OpenOrders/OpenOrderSelection.h"

namespace report {
class SheetReport;
}

// The print and preview command of a report sheet: one build, nothing more when it was refused
// or failed; otherwise the column titles and the criteria header given to the sheet's print
// layout, the first columns sized, and the sheet printed (0) on the printer the form names (the
// default printer where it names none) or shown in the modeless spread preview (1).
namespace openorders {

class OpenOrderCriteria;

struct SheetPrintTexts {
    QString title;
    QString columnList;
    QString headerText;
    // Above 0: the width of column 2 instead of 4, for the row texts of a matrix sheet.
    double secondColumnWidth = 0;
    // Above 0: the width of column 3 instead of 4.
    double thirdColumnWidth = 0;
};

class SheetPrintCommand {
public:
    // printer: the printer of the form's "Printer :" list; empty the default printer.
    explicit SheetPrintCommand(report::SheetReport& report, QString printer = {})
        : m_report(report), m_printer(std::move(printer)) {}

    // build() runs the builder and answers whether the sheet was built; texts() is asked only
    // then. False when nothing was output.
    bool run(int index, const std::function<bool()>& build,
             const std::function<SheetPrintTexts()>& texts);

    // The column titles of an 11-column sheet with `sizeColumns` ("6") untitled columns: "Item
    // No", the detail title (or an untitled column when empty), the untitled ones, then "Qty",
    // "Dz" and "Amount" aligned right. The number is read as its leading digits (none: 0).
    static QString columnList(const QString& detailTitle, const QString& sizeColumns);
    // The criteria header of the open-order sheets in the header code language, 8-point regular
    // type on the left, ended by "/n".
    static QString headerText(Kind kind, const OpenOrderCriteria& criteria);
    static QString headerText(Kind kind, const QString& items, const QString& date,
                              const QString& salesperson, const QString& orderRange);

private:
    report::SheetReport& m_report;
    QString m_printer;
};

}  // namespace openorders
