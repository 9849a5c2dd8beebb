#pragma once

#include <QString>

class QWidget;

// Handing a stored document to its print program: the program is the Name of the RptType row
// of the type, in the Reports folder; the document's number goes into the hand-off file
// (veskRpt.ini, [section] Number) before the program is started, or raised when its recorded
// process still runs. No RptType row: nothing happens. A failure is shown over owner.
namespace desk {

void handToPrintProgram(QWidget* owner, const QString& rptType, const QString& section,
                        const QString& number);

// The check print button of the forms that write checks (vendor payments and prepayments,
// customer refunds): refused while adding or editing and for a document that is not a shown
// "CHECK" payment; else the register number goes to the "CHECK" program under [CheckPrint].
void printCheck(QWidget* owner, int mode, bool recordShown, bool isCheck, const QString& number);

}  // namespace desk
