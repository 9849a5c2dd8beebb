#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "base/Money.h"
#include "base/Recordset.h"

class clsServer;

// What the bank deposit entry decides without a window: the receipts it offers with their
// default banks and next slip numbers, the deposit lines built from the ticked receipts, the
// slip number copied down a run of rows, the rows that open a new pay sub type group.
namespace deposit {

// One row of the receipt list as the user left it.
struct ReceiptRow {
    bool ticked = true;
    QString bank;
    QString bankName;
    QString slip;
    Money amount;
};

// One deposit line: a bank account and slip number with their total; transnumSeq is the key of
// a stored line, empty for a new one.
struct SummaryLine {
    QString bank;
    QString bankName;
    QString slip;
    Money total;
    QString transnumSeq;
};

// The undeposited customer payments, prepayments and refunds received ("PAY", "PRE", "RFN"),
// by pay sub type and number, each with its sub type's default bank (uid, uname) and that
// bank's next slip number (nextdepositno).
Recordset undepositedReceipts(clsServer& server);
// One undeposited payment or prepayment by its number (refunds are not added by number); no
// row when it is deposited, of another type or unknown.
Recordset undepositedReceipt(clsServer& server, const QString& number);

// 1-based number of the first ticked row without a bank account; 0 when there is none.
int firstTickedWithoutBank(const QList<ReceiptRow>& rows);
// The message that refuses it.
QString withoutBankMessage(int row);

// Adds the ticked rows into the lines by bank and slip (compared as text), in row order; a pair
// not yet in the lines appends one. Adding starts from no lines; editing keeps the stored lines
// with their keys at 0, so that a line left empty is removed by the posting.
void buildSummary(const QList<ReceiptRow>& rows, QList<SummaryLine>& lines, bool editing);

// The slip of row (0-based) changed from oldSlip: the rows below it still holding oldSlip take
// the new slip, up to the first row holding anything else.
void copySlipDown(QStringList& slips, int row, const QString& oldSlip);

// 0-based rows that begin a pay sub type group after the first one (they get a separator line).
QList<int> groupStarts(const QStringList& subTypes);

}  // namespace deposit
