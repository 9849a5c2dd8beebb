// Customer payments (arpayheader and arpay rows of type "PAY"): a payment lowers each invoice
// it pays by the amount and discount of its line; the void gives both back.
#include "server/Bounces.h"
#include "server/CashPosting.h"
#include "server/clsServer.h"

namespace {

using namespace CashPosting;

const Kind& paymentKind() {
    static const Kind kind{
        headerSetup(QStringLiteral("arpayheader"), QStringLiteral("PAY"),
                    QStringLiteral("no_payment"), QStringLiteral("Pay. Register No."),
                    QStringLiteral("arpay"), QStringLiteral("Pay. Register No."),
                    QStringLiteral("Customer Payment Entry"), true, false),
        QStringLiteral("arpay"),
        QStringLiteral("PAY"),
        QStringLiteral("soinv"),
        QStringLiteral("Invoice No : "),
        QStringLiteral("arpayheadervoid"),
        QStringLiteral("arpayvoid"),
        Cleared::BankDeposit};
    return kind;
}

const QStringList kHeaderColumns = {
    QStringLiteral("custno"),     QStringLiteral("custname"),    QStringLiteral("PayType"),
    QStringLiteral("paysubtype"), QStringLiteral("cardno"),      QStringLiteral("cardholder"),
    QStringLiteral("expdate"),    QStringLiteral("paymentdate"), QStringLiteral("amount"),
    QStringLiteral("Memo"),       QStringLiteral("inputdate"),   QStringLiteral("inputtime"),
    QStringLiteral("userid")};

const QStringList kArchivedHeader = {
    QStringLiteral("transnum"),   QStringLiteral("custno"),     QStringLiteral("custname"),
    QStringLiteral("PayType"),    QStringLiteral("paysubtype"), QStringLiteral("cardno"),
    QStringLiteral("cardholder"), QStringLiteral("expdate"),    QStringLiteral("paymentdate"),
    QStringLiteral("amount"),     QStringLiteral("Type")};

const QStringList kLineCopied = {
    QStringLiteral("PayType"),  QStringLiteral("paysubtype"), QStringLiteral("cardno"),
    QStringLiteral("invno"),    QStringLiteral("balance"),    QStringLiteral("amount"),
    QStringLiteral("custno"),   QStringLiteral("dc"),         QStringLiteral("invdate"),
    QStringLiteral("duedate"),  QStringLiteral("dcdate"),     QStringLiteral("Terms"),
    QStringLiteral("DcPercent")};

}  // namespace

QString clsServer::Update_Payment(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                  const Recordset& rsDetail, int argLastAutoNo) {
    const Kind& kind = paymentKind();
    return CashPosting::run(
        *this, kind, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            if (!ctx.adding)
                Bounces::refuseBounced(ctx.db, kind.setup.table, ctx.number, false);
            const bool changed = !ctx.adding && methodChanged(ctx.row, rsHeader);
            copyPayment(rsHeader, ctx.row, kHeaderColumns);
            ctx.saveRow();
            static const LineRule rule;
            LineWalk walk{kind, rule, ctx.adding, changed, argLastAutoNo, {}, {}};
            walk.fill = [&](Recordset& row, const Recordset& line) {
                copyPayment(line, row, kLineCopied);
                row.setValue(u"paydate", rsHeader.value(u"paymentdate"));
                row.setValue(u"payflag", 0);
            };
            walk.effect = [&](const Recordset& line, const LineChange& c) {
                moveInvoice(ctx.db, kind, line.text(u"invno"),
                            -(c.amount + c.dc - c.orgAmount - c.orgDc), Rounding::NearZero);
            };
            postLines(ctx, walk, rsDetail);
        });
}

QString clsServer::Update_PaymentVoid(const QString& argUnique, const QString& argVoidMemo,
                                      const QString& argUserId) {
    const Kind& kind = paymentKind();
    return CashPosting::runVoid(*this, kind, argUnique, [&](Posting::Context& ctx) {
        Bounces::refuseBounced(ctx.db, kind.setup.table, ctx.number, true);
        archiveHeader(ctx.db, kind.headerArchive, ctx.row, kArchivedHeader, argVoidMemo, argUserId);
        Recordset archive = ctx.db.openForAdd(kind.lineArchive);
        for (Recordset l = storedLines(ctx.db, kind.lineTable, ctx.number, kind.lineKind); !l.eof();
             l.moveNext()) {
            moveInvoice(ctx.db, kind, l.text(u"invno"), l.money(u"amount") + l.money(u"dc"),
                        Rounding::AsComputed);
            archiveLine(archive, l, kLineColumns);
        }
        deleteDocument(ctx.db, kind, ctx.number);
    });
}
