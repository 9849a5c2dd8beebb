// Payables invoices and debit memos with account lines, their voids, and the vendors' opening
// balances: the payables members of the shared open-item postings.
#include "server/OpenItems.h"
#include "server/PostingRights.h"

QString clsServer::Update_ApInvoice(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                    const Recordset& rsDetail, int argLastAutoNo) {
    // The guard is a named object so that it lives until the posting has returned. __func__ hands
    // over this method's own name, so renaming the method changes what PostingRights receives.
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return OpenItems::post(*this, OpenItems::kApInvoice, argUnique, argdbFlag, rsHeader, rsDetail,
                           argLastAutoNo);
}

QString clsServer::Update_ApInvoiceVoid(const QString& argUnique, const QString& argVoidMemo,
                                        const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return OpenItems::voidDocument(*this, OpenItems::kApInvoice, argUnique, argVoidMemo, argUserId);
}

QString clsServer::Update_ApDebitMemo(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                      const Recordset& rsDetail, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return OpenItems::post(*this, OpenItems::kApDebitMemo, argUnique, argdbFlag, rsHeader, rsDetail,
                           argLastAutoNo);
}

QString clsServer::Update_ApDebitMemoVoid(const QString& argUnique, const QString& argVoidMemo,
                                          const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    // Passing the debit memo's member matters here: a memo is held by its own applications and
    // refunds, an invoice by any live line naming it.
    return OpenItems::voidDocument(*this, OpenItems::kApDebitMemo, argUnique, argVoidMemo,
                                   argUserId);
}

// rsHeader is a batch here, one row per opening balance, and an empty one returns an error text
// before the transaction starts. Afterwards argUnique holds the number of the last row written;
// deleted rows leave it unchanged.
QString clsServer::Update_VendorBegBal(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                       int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    // With argLastAutoNo 41 and a highest stored stamp of 57, the first automatic number uses 58.
    // A new row entered with total 500 and balance 200 stores amount 500, but total and balance
    // 200.
    return OpenItems::postOpeningBalances(*this, OpenItems::kVendorOpening, argUnique, argdbFlag,
                                          rsHeader, argLastAutoNo);
}
