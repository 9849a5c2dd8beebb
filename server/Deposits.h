#pragma once

#include <QString>
#include <QStringList>

#include "base/Recordset.h"
#include "server/CashPosting.h"

class clsServer;

// Deposits (prepayments) taken on orders, their application to invoices, and the voids of
// both. The same steps serve both ledgers: a ledger is a table of values (tables, kinds,
// number source, captions, texts), the customer deposits of arpayheader/arpay on sales orders
// and invoices, the vendor deposits of apcheck/appay on purchase orders and invoices.
namespace Deposits {

struct Ledger {
    CashPosting::Kind posting;     // the deposit's save: header of kind "PRE", lines "P/A"
    CashPosting::Kind voiding;     // the deposit's void
    CashPosting::Kind applying;    // its application (no closing rule, no number)
    CashPosting::Kind unapplying;  // the void of its applications
    QString orderTable;            // "so", "po"
    // The deposit row's columns copied from the header record, in order, around
    // unappliedamount (bankid on the vendor side).
    QStringList headerColumns;
    QStringList archivedHeader;  // the header archive's columns (no type)
    QStringList appliedColumns;  // the application row's columns copied from the line
    QStringList archivedLine;    // the line archive's columns of the deposit void
    QString orderMissing;        // head of the deposit's missing-order text ("Sales Order No. : ")
    QString orderMissingTail;    // " not found! Check this Sales Order No. then try again!"
    QString applyOrderMissing;   // tail of the application's: " not found! Please remove ..."
    QString registerLabel;       // "Customer Deposit/Prepayment Register No. : "
};

const Ledger& customerLedger();
const Ledger& vendorLedger();

QString post(clsServer& server, const Ledger& ledger, QString& argUnique, int argdbFlag,
             const Recordset& rsHeader);
QString voidDeposit(clsServer& server, const Ledger& ledger, const QString& argUnique,
                    const QString& argVoidMemo, const QString& argUserId);
QString apply(clsServer& server, const Ledger& ledger, const QString& argUnique, int argdbFlag,
              const Recordset& rsDetail, const QString& argSalesOrderNo, int argLastAutoNo);
QString voidApplications(clsServer& server, const Ledger& ledger, const QString& argUnique);

}  // namespace Deposits
