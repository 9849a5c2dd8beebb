// Receivables debit invoices and credit memos with account lines, their voids, and the
// customers' opening balances: the receivables members of the shared open-item postings.
#include "server/OpenItems.h"
#include "server/PostingRights.h"

// Passes receivables credit memos, debit invoices and customers' opening balances to the OpenItems
// postings, each with the constant for its kind of document. Every method first creates a
// PostingRights::Operation under its own name, which lasts until the method returns and so spans
// the whole posting. The text that OpenItems returns goes back to the caller unchanged.
QString clsServer::Update_ArCreditMemo(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                       const Recordset& rsDetail, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return OpenItems::post(*this, OpenItems::kArCreditMemo, argUnique, argdbFlag, rsHeader,
                           rsDetail, argLastAutoNo);
}

QString clsServer::Update_ArCreditMemoVoid(const QString& argUnique, const QString& argVoidMemo,
                                           const QString& argUserId) {
    // __func__ is the method's own name, so renaming the method changes the name handed over here.
    // A void has no argdbFlag to pass.
    const PostingRights::Operation operation(*this, __func__);
    return OpenItems::voidDocument(*this, OpenItems::kArCreditMemo, argUnique, argVoidMemo,
                                   argUserId);
}

QString clsServer::Update_ArInvoice(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                    const Recordset& rsDetail, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return OpenItems::post(*this, OpenItems::kArInvoice, argUnique, argdbFlag, rsHeader, rsDetail,
                           argLastAutoNo);
}

QString clsServer::Update_ArInvoiceVoid(const QString& argUnique, const QString& argVoidMemo,
                                        const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    // The same constant as in Update_ArInvoice, so the void works on the kind of document that was
    // posted.
    return OpenItems::voidDocument(*this, OpenItems::kArInvoice, argUnique, argVoidMemo, argUserId);
}

// Opening balances come without a detail recordset, so they take a posting of their own instead of
// OpenItems::post.
QString clsServer::Update_CustomerBegBal(QString& argUnique, int argdbFlag,
                                         const Recordset& rsHeader, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return OpenItems::postOpeningBalances(*this, OpenItems::kCustomerOpening, argUnique, argdbFlag,
                                          rsHeader, argLastAutoNo);
}
