#pragma once

#include <QString>

class QWidget;

// Handing a shown document to its print program: the program is the Name of the RptType row of
// the document's type ("SO"), the number goes into key Number of the print kind's section of
// veskRpt.ini ("SoPrint"), and the program is started from the Reports folder or, while it
// runs, asked to restore its window. Any document form prints this way.
namespace desk {

enum class PrintHandOff {
    NoProgram,  // the company has no RptType row of the type: nothing done, nothing said
    Started,
    Restored,
    Failed  // the failure has been shown (critical icon)
};

PrintHandOff handToPrintProgram(const QString& rptType, const QString& section,
                                const QString& number, QWidget* parent = nullptr);

// The check print button of the forms that write checks (vendor payments and prepayments,
// customer refunds): refused while adding or editing and for a document that is not a shown
// "CHECK" payment; else the register number goes to the "CHECK" program under [CheckPrint].
void printCheck(QWidget* owner, int mode, bool recordShown, bool isCheck, const QString& number);

}  // namespace desk
