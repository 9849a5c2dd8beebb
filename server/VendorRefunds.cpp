// Refunds from vendors: money a vendor pays back, received as an arpayheader row of type "RFN"
// with one appay line of type "RFN" per vendor document (debit memos and other credits, with a
// negative balance) raising that balance toward zero. The void takes each line off again.
#include "server/CashPosting.h"
#include "server/clsServer.h"

namespace {

using namespace CashPosting;

// Built at the first call and then shared by the posting and the void, so both work on the same
// tables. The line type "RFN" matters because appay also holds the "PAY" lines of vendor payments.
const Kind& refundKind() {
    static const Kind kind{
        headerSetup(QStringLiteral("arpayheader"), QStringLiteral("RFN"),
                    QStringLiteral("no_aprefund"), QStringLiteral("Refund Register No."),
                    QStringLiteral("appay"), QStringLiteral("Refund Register No."),
                    QStringLiteral("Refund to Vendor Entry"), false, true),
        QStringLiteral("appay"),
        QStringLiteral("RFN"),
        QStringLiteral("poinv"),
        QStringLiteral("Invoice No : "),
        QStringLiteral("arpayheadervoid"),
        QStringLiteral("appayvoid"),
        Cleared::BankDeposit};
    return kind;
}

// What the caller's header may write. The number and the Type are not among them, so a caller's
// record set can't change either through this copy.
const QStringList kHeaderColumns = {
    QStringLiteral("custno"),     QStringLiteral("custname"),    QStringLiteral("PayType"),
    QStringLiteral("paysubtype"), QStringLiteral("cardno"),      QStringLiteral("cardholder"),
    QStringLiteral("expdate"),    QStringLiteral("paymentdate"), QStringLiteral("amount"),
    QStringLiteral("Memo"),       QStringLiteral("inputdate"),   QStringLiteral("inputtime"),
    QStringLiteral("userid")};

// Unlike the list above, this one takes transnum and Type, so an archived row still tells which
// document it was.
const QStringList kArchivedHeader = {
    QStringLiteral("transnum"),   QStringLiteral("custno"),     QStringLiteral("custname"),
    QStringLiteral("PayType"),    QStringLiteral("paysubtype"), QStringLiteral("cardno"),
    QStringLiteral("cardholder"), QStringLiteral("expdate"),    QStringLiteral("paymentdate"),
    QStringLiteral("amount"),     QStringLiteral("Type")};

// The paydate and payflag of a line are missing here because the posting sets them itself.
const QStringList kLineCopied = {
    QStringLiteral("PayType"),  QStringLiteral("paysubtype"), QStringLiteral("cardno"),
    QStringLiteral("invno"),    QStringLiteral("balance"),    QStringLiteral("amount"),
    QStringLiteral("custno"),   QStringLiteral("dc"),         QStringLiteral("invdate"),
    QStringLiteral("duedate"),  QStringLiteral("dcdate"),     QStringLiteral("Terms"),
    QStringLiteral("DcPercent")};

}  // namespace

QString clsServer::Update_ApRefund(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                   const Recordset& rsDetail, int argLastAutoNo) {
    const Kind& kind = refundKind();
    return CashPosting::run(
        *this, kind, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            // Has to be worked out before copyPayment overwrites ctx.row with the caller's values;
            // afterwards the old payment method is gone. A new refund has none to compare.
            const bool changed = !ctx.adding && methodChanged(ctx.row, rsHeader);
            copyPayment(rsHeader, ctx.row, kHeaderColumns);
            ctx.saveRow();
            // The discount is stored but moves no balance, and a stored line leaves the refund
            // when its amount drops to 0.
            static const LineRule rule{
                QStringLiteral("orgtransnumseq"), true, true, false, false, false};
            LineWalk walk{kind, rule, ctx.adding, changed, argLastAutoNo, {}, {}};
            walk.fill = [&](Recordset& row, const Recordset& line) {
                copyPayment(line, row, kLineCopied);
                // The date comes from the header, so the lines of a refund carry its payment date
                // whatever the caller's line holds.
                row.setValue(u"paydate", rsHeader.value(u"paymentdate"));
                row.setValue(u"payflag", 0);
            };
            walk.effect = [&](const Recordset& line, const LineChange& c) {
                // Only the difference moves the balance: a line edited from 50 to 30 moves it by
                // -20, so a document at -50 goes back to -70.
                moveInvoice(ctx.db, kind, line.text(u"invno"), c.amount - c.orgAmount,
                            Rounding::NearZero);
            };
            postLines(ctx, walk, rsDetail);
        });
}

QString clsServer::Update_ApRefundVoid(const QString& argUnique, const QString& argVoidMemo,
                                       const QString& argUserId) {
    const Kind& kind = refundKind();
    return CashPosting::runVoid(*this, kind, argUnique, [&](Posting::Context& ctx) {
        archiveHeader(ctx.db, kind.headerArchive, ctx.row, kArchivedHeader, argVoidMemo, argUserId);
        Recordset archive = ctx.db.openForAdd(kind.lineArchive);
        for (Recordset l = storedLines(ctx.db, kind.lineTable, ctx.number, kind.lineKind); !l.eof();
             l.moveNext()) {
            // Takes back the amount alone, since the posting left dc out of the balance; adding dc
            // here would push the document below where it started. A document raised from -100 to
            // -70 by a line of 30 returns to -100.
            moveInvoice(ctx.db, kind, l.text(u"invno"), -l.money(u"amount"), Rounding::AsComputed);
            archiveLine(archive, l, kLineColumns);
        }
        // Comes last, because the archive rows and the balance moves above are made from the
        // stored header and lines.
        deleteDocument(ctx.db, kind, ctx.number);
    });
}
