// Customer payments (arpayheader and arpay rows of type "PAY"): a payment lowers each invoice
// it pays by the amount and discount of its line, never below 0; the void gives both back.
#include "server/Bounces.h"
#include "server/CashPosting.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"

namespace {

using namespace CashPosting;

// Saves and voids customer payments by handing the shared CashPosting routines one description of
// the document: its tables, row type, captions and number source. The description is built on the
// first call and then reused. A save passes each line change to payInvoice, and a void passes each
// stored line to moveInvoice, so the invoices follow the payment's lines. Both ask Bounces first
// whether the payment may still be changed.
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

// The archive keeps the Type column in addition to the shared header columns.
const QStringList kArchivedHeader = archivedColumns(false) + QStringList{QStringLiteral("Type")};
const QStringList kHeaderColumns = headerColumns(false);

}  // namespace

QString clsServer::Update_Payment(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                  const Recordset& rsDetail, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const Kind& kind = paymentKind();
    return CashPosting::run(
        *this, kind, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            // Only a stored payment is checked; one being added has no earlier state to look up.
            if (!ctx.adding)
                Bounces::refuseBounced(ctx.db, kind.setup.table, ctx.number, false);
            static const LineRule rule;
            // Declared outside the callback so that the same object serves all lines of the
            // posting.
            FieldAt invno(u"invno");
            postPayment(ctx, kind, rule, kHeaderColumns, rsHeader, rsDetail, argLastAutoNo,
                        [&](const Recordset& line, const LineChange& c) {
                            payInvoice(ctx.db, kind, invno.text(line), c);
                        });
        });
}

QString clsServer::Update_PaymentVoid(const QString& argUnique, const QString& argVoidMemo,
                                      const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    const Kind& kind = paymentKind();
    return CashPosting::runVoid(*this, kind, argUnique, [&](Posting::Context& ctx) {
        // Checked before voidDocument does its work, so a refused void leaves payment and invoices
        // untouched.
        Bounces::refuseBounced(ctx.db, kind.setup.table, ctx.number, true);
        voidDocument(ctx, kind, kArchivedHeader, kLineColumns, argVoidMemo, argUserId,
                     [&](const Recordset& l) {
                         // Amount and discount go back in one movement: a line that paid 95.00
                         // with a dc of 5.00 returns 100.00 to its invoice.
                         moveInvoice(ctx.db, kind, l.text(u"invno"),
                                     l.money(u"amount") + l.money(u"dc"), Rounding::AsComputed);
                     });
    });
}
