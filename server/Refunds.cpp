// Refunds over both ledgers, one posting with two tables of values. To a customer: a check (or
// card or cash payment) in apcheck of type "RFN" paid out of the customer's open credits, with
// one arpay line of type "RFN" per credit document on soinv; a check on the bank's next check
// number moves that number on. From a vendor: money a vendor pays back, received as an
// arpayheader row of type "RFN" with one appay line of type "RFN" per vendor document on poinv
// (debit memos and other credits). Each line raises its document's negative balance toward
// zero; the void takes each line off again.
#include "server/CashPosting.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"

namespace {

using namespace CashPosting;

struct Ledger {
    Kind kind;
    QStringList headerColumns;   // copied from the caller's record
    QStringList archivedHeader;  // the header archive's columns
    bool drawsCheck = false;     // the refund is a check written out on the bank (bankid)
};

const Ledger& customerLedger() {
    static const Ledger ledger{
        Kind{headerSetup(QStringLiteral("apcheck"), QStringLiteral("RFN"),
                         QStringLiteral("no_refund"), QStringLiteral("Refund Register No."),
                         QStringLiteral("arpay"), QStringLiteral("Refund Register No."),
                         QStringLiteral("Refund to Customer Entry"), true, false),
             QStringLiteral("arpay"), QStringLiteral("RFN"), QStringLiteral("soinv"),
             QStringLiteral("Invoice No : "), QStringLiteral("apcheckvoid"),
             QStringLiteral("arpayvoid"), Cleared::BankRec},
        headerColumns(true), archivedColumns(true) + QStringList{QStringLiteral("Type")}, true};
    return ledger;
}

const Ledger& vendorLedger() {
    static const Ledger ledger{
        Kind{headerSetup(QStringLiteral("arpayheader"), QStringLiteral("RFN"),
                         QStringLiteral("no_aprefund"), QStringLiteral("Refund Register No."),
                         QStringLiteral("appay"), QStringLiteral("Refund Register No."),
                         QStringLiteral("Refund to Vendor Entry"), false, true),
             QStringLiteral("appay"), QStringLiteral("RFN"), QStringLiteral("poinv"),
             QStringLiteral("Invoice No : "), QStringLiteral("arpayheadervoid"),
             QStringLiteral("appayvoid"), Cleared::BankDeposit},
        headerColumns(false), archivedColumns(false) + QStringList{QStringLiteral("Type")}, false};
    return ledger;
}

QString post(clsServer& server, const Ledger& l, QString& argUnique, int argdbFlag,
             const Recordset& rsHeader, const Recordset& rsDetail, int argLastAutoNo) {
    const Kind& kind = l.kind;
    return CashPosting::run(
        server, kind, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            // The discount is stored but moves no balance, and a stored line leaves the refund
            // when its amount drops to 0.
            static const LineRule rule{
                QStringLiteral("orgtransnumseq"), true, true, false, false, false};
            postPayment(ctx, kind, rule, l.headerColumns, rsHeader, rsDetail, argLastAutoNo,
                        [&](const Recordset& line, const LineChange& c) {
                            moveInvoice(ctx.db, kind, line.text(u"invno"), c.amount - c.orgAmount,
                                        Rounding::NearZero);
                        });
            if (l.drawsCheck && ctx.adding && rsHeader.text(u"PayType") == QLatin1String("CHECK"))
                useCheckNumber(ctx.db, rsHeader.text(u"bankid"), rsHeader.text(u"cardno"));
        });
}

QString voidRefund(clsServer& server, const Ledger& l, const QString& argUnique,
                   const QString& argVoidMemo, const QString& argUserId) {
    const Kind& kind = l.kind;
    return CashPosting::runVoid(server, kind, argUnique, [&](Posting::Context& ctx) {
        voidDocument(ctx, kind, l.archivedHeader, kLineColumns, argVoidMemo, argUserId,
                     [&](const Recordset& line) {
                         moveInvoice(ctx.db, kind, line.text(u"invno"), -line.money(u"amount"),
                                     Rounding::AsComputed);
                     });
    });
}

}  // namespace

QString clsServer::Update_Refund(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                 const Recordset& rsDetail, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return post(*this, customerLedger(), argUnique, argdbFlag, rsHeader, rsDetail, argLastAutoNo);
}

QString clsServer::Update_RefundVoid(const QString& argUnique, const QString& argVoidMemo,
                                     const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return voidRefund(*this, customerLedger(), argUnique, argVoidMemo, argUserId);
}

QString clsServer::Update_ApRefund(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                   const Recordset& rsDetail, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return post(*this, vendorLedger(), argUnique, argdbFlag, rsHeader, rsDetail, argLastAutoNo);
}

QString clsServer::Update_ApRefundVoid(const QString& argUnique, const QString& argVoidMemo,
                                       const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return voidRefund(*this, vendorLedger(), argUnique, argVoidMemo, argUserId);
}
