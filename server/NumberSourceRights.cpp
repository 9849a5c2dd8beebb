/*
 * Decides whether the signed-in user may draw a number from a source or give one back. A fixed
 * table maps each source to the posting operations that number their records from it; operations()
 * looks the source up, and PostingRights judges the user's right to add through those operations.
 * Both refusal functions answer with a text, where an empty one means permission.
 */
#include "server/NumberSourceRights.h"

#include <QHash>

#include "server/PostingRights.h"

namespace NumberSourceRights {

namespace {

// Each source with the postings that draw from it for "Auto No." (the Setup::numberSource of
// their frame, or the draw of their own batch); the desktop's entry screens of the same
// documents draw from the same source when they open a new one.
struct Source {
    const char* name;
    QList<const char*> operations;
};

// An operation may stand under several sources, as Update_SalesInvoice does under the three
// invoice series. A posting that begins to draw from a source has to be entered here, or the right
// to it will not count when that source is checked.
const QList<Source> kSources = {
    {"no_salesorder", {"Update_SalesOrder", "Update_SalesOrderServer", "Update_SalesOrderQueued"}},
    {"no_pickticket", {"Update_PickTicket"}},
    {"no_salesinvoice1",
     {"Update_SalesInvoice", "Update_SalesInvoiceServer", "Update_PickTicketInvoice"}},
    {"no_salesinvoice2", {"Update_SalesInvoice", "Update_SalesInvoiceServer"}},
    {"no_salesinvoice3", {"Update_SalesInvoice", "Update_SalesInvoiceServer"}},
    {"no_salescm", {"Update_SalesCreditMemo", "Update_ArCreditMemo"}},
    {"no_arinvoice", {"Update_ArInvoice"}},
    {"no_payment", {"Update_Payment", "Update_PostdateCheckConvert"}},
    {"no_prepayment", {"Update_PrePayment"}},
    {"no_refund", {"Update_Refund"}},
    {"no_pdc", {"Update_PostdateCheck"}},
    {"no_bounce", {"Update_Bounce"}},
    {"no_purchaseorder", {"Update_PurchaseOrder"}},
    {"no_purchaseinvoice", {"Update_PurchaseInvoice"}},
    {"no_purchasedm", {"Update_PurchaseDebitMemo", "Update_ApDebitMemo"}},
    {"no_apinvoice", {"Update_ApInvoice"}},
    {"no_appayment", {"Update_ApPayment"}},
    {"no_apprepayment", {"Update_apPrePayment"}},
    {"no_aprefund", {"Update_ApRefund"}},
    {"no_deposit", {"Update_BankDeposit"}},
    {"no_bankrec", {"Update_Bankrec"}},
    {"no_transfer", {"Update_Transfer"}},
    // An account is saved on the Bank Setup or the Expense Code Setup, with its opening
    // balance journal.
    {"no_glacct", {"Update_Glaccount", "Update_Glaccount bank"}},
    {"no_begbal", {"Update_Glaccount", "Update_Glaccount bank"}},
    {"no_adjust", {"Update_Adjustment"}},
    {"no_costadjust", {"Update_CostAdjustment"}},
    {"no_pricecode", {"Update_PriceCode"}},
    {"no_customer", {"Update_Customer"}},
    {"no_vendor", {"Update_Vendor"}},
    {"no_shipto", {"Update_ShipTo"}},
    {"no_shipvia", {"Update_ShipCode"}},
    {"no_remark", {"Update_RemarkCode"}},
    {"no_term", {"Update_Term"}},
    {"no_salesperson", {"Update_Salesperson"}},
    {"no_creditcard", {"Update_CreditCard"}},
    {"no_comcreditcard", {"Update_CompanyCreditCard"}},
    {"no_custmemo", {"Update_CustMemo"}},
    {"no_userinfo", {"Update_UserID"}},
    {"no_userright", {"Update_UserRight"}},
    {"no_item", {"Update_Item"}},
};

}  // namespace

QStringList operations(const QString& sourceName) {
    // Built on the first call and kept for the life of the process. Key and lookup are both
    // case-folded, so "No_Item" finds the row of "no_item".
    static const QHash<QString, QStringList> byName = [] {
        QHash<QString, QStringList> h;
        for (const Source& s : kSources) {
            QStringList names;
            for (const char* o : s.operations)
                names << QString::fromLatin1(o);
            // insert replaces an earlier entry with the same key, so a source needs all its
            // operations in one row; of two rows only the later would count.
            h.insert(QString::fromLatin1(s.name).toCaseFolded(), names);
        }
        return h;
    }();
    // An unlisted source yields an empty list, which refusal passes on as it is.
    return byName.value(sourceName.toCaseFolded());
}

QString refusal(const clsServer& server, Connection& db, const QString& sourceName, Act act) {
    // The act changes only the end of the message; the right asked for is the same in both cases.
    const QString tail = act == Act::Draw ? QStringLiteral(": no number was drawn.")
                                          : QStringLiteral(": no number was given back.");
    return PostingRights::addRefusal(server, db, operations(sourceName),
                                     QStringLiteral("number documents from '%1'").arg(sourceName),
                                     tail);
}

QString refusalAtSave(const clsServer& server, Connection& db, const QString& sourceName) {
    // The cheaper answer comes first: if the right is already granted for one of the source's
    // operations, no refusal is looked for and the connection is not used. Otherwise the call is
    // checked like any other draw.
    if (PostingRights::addGranted(server, operations(sourceName)))
        return {};
    return refusal(server, db, sourceName, Act::Draw);
}

}  // namespace NumberSourceRights
