// Post-dated customer checks (arpayheader and arpay rows of type "PDC"): a check holds the
// amount and discount of each line on its invoice in cm, which payment entry keeps out of the
// open amount; the balance moves only when the check is converted into a payment. The void
// gives the held amounts back.
#include "server/PostdatedChecks.h"

#include "server/CashPosting.h"
#include "server/OpenItemBounds.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"

namespace {

using namespace CashPosting;

Kind checkKind(bool voiding) {
    Kind kind{headerSetup(QStringLiteral("arpayheader"), QStringLiteral("PDC"),
                          QStringLiteral("no_pdc"), QStringLiteral("Postdate Check Register No."),
                          QStringLiteral("arpay"), QStringLiteral("Postdate Check Register No."),
                          QStringLiteral("Customer Postdate Check Entry"), true, false),
              QStringLiteral("arpay"),
              QStringLiteral("PDC"),
              QStringLiteral("soinv"),
              QStringLiteral("Invoice No : "),
              QStringLiteral("arpayheadervoid"),
              QStringLiteral("arpayvoid"),
              Cleared::None};
    // A held check is voided whatever period its date lies in: the void moves no balance.
    if (voiding)
        kind.setup.dateColumn.clear();
    return kind;
}

const Kind& postingKind() {
    static const Kind kind = checkKind(false);
    return kind;
}
const Kind& voidKind() {
    static const Kind kind = checkKind(true);
    return kind;
}

const QStringList kArchivedHeader = archivedColumns(false) + QStringList{QStringLiteral("Type")};

}  // namespace

namespace PostdatedChecks {

Recordset pdcConvertRecord() {
    return Recordset::inMemory(FieldList{{QStringLiteral("transnum"), FieldType::Text, 10},
                                         {QStringLiteral("Paymentdate"), FieldType::Date, 0},
                                         {QStringLiteral("inputdate"), FieldType::Date, 0},
                                         {QStringLiteral("inputtime"), FieldType::Time, 0},
                                         {QStringLiteral("userid"), FieldType::Text, 10}});
}

void moveInvoice(Connection& db, const QString& invno, Money held, Money paid) {
    static const QString kRead = QStringLiteral("SELECT balance, cm FROM soinv WHERE invno = ?");
    const Recordset found = db.query(db.withLockingRead(kRead), {invno});
    if (found.eof())
        throw Posting::Refusal(invoiceNotFound(postingKind(), invno));
    const Money cm = found.money(u"cm") + held;
    int changed = 0;
    if (paid.isZero()) {
        changed = db.execute(QStringLiteral("UPDATE soinv SET cm = ? WHERE invno = ?"),
                             {QVariant::fromValue(cm), invno});
    } else {
        const Money balance = found.money(u"balance") + paid;
        changed = db.execute(
            QStringLiteral("UPDATE soinv SET balance = ?, cm = ?, payflag = ? WHERE invno = ?"),
            {QVariant::fromValue(balance), QVariant::fromValue(cm), balance.isZero() ? 3 : 0,
             invno});
    }
    if (changed != 1)
        throw Posting::Refusal(invoiceNotFound(postingKind(), invno));
    OpenItemBounds::label(db, postingKind().invoiceTable, invno, postingKind().invoiceLabel);
}

void holdOnInvoice(Connection& db, const QString& invno, const CashPosting::LineChange& c) {
    const Money held = c.amount + c.dc - c.orgAmount - c.orgDc;
    static const QString kRead =
        QStringLiteral("SELECT balance, cm, total FROM soinv WHERE invno = ?");
    const Recordset found = db.query(db.withLockingRead(kRead), {invno});
    if (found.eof())
        throw Posting::Refusal(invoiceNotFound(postingKind(), invno));
    // The discount is paid with the check on its conversion.
    refuseDiscountSign(postingKind(), invno, found.money(u"total"), c.dc);
    if (held > Money()) {
        // A check that holds more may hold at most what is open: the balance less what other
        // checks hold, with what this line held before given back.
        const Money open = found.money(u"balance") - found.money(u"cm") + c.orgAmount + c.orgDc;
        if (open - (c.amount + c.dc) <= Money::fromRaw(-100))
            throw Posting::Refusal(overAppliedText(postingKind(), invno, open));
    }
    moveInvoice(db, invno, held);
}

}  // namespace PostdatedChecks

QString clsServer::Update_PostdateCheck(QString& argUnique, int argdbFlag,
                                        const Recordset& rsHeader, const Recordset& rsDetail,
                                        int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const Kind& kind = postingKind();
    return CashPosting::run(
        *this, kind, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            static const LineRule rule;
            // The check holds its amount on the invoice; the balance stays until conversion.
            postPayment(ctx, kind, rule, headerColumns(false), rsHeader, rsDetail, argLastAutoNo,
                        [&](const Recordset& line, const LineChange& c) {
                            PostdatedChecks::holdOnInvoice(ctx.db, line.text(u"invno"), c);
                        });
        });
}

QString clsServer::Update_PostdateCheckVoid(const QString& argUnique, const QString& argVoidMemo,
                                            const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    const Kind& kind = voidKind();
    return CashPosting::runVoid(*this, kind, argUnique, [&](Posting::Context& ctx) {
        voidDocument(ctx, kind, kArchivedHeader, kLineColumns, argVoidMemo, argUserId,
                     [&](const Recordset& l) {
                         PostdatedChecks::moveInvoice(ctx.db, l.text(u"invno"),
                                                      -(l.money(u"amount") + l.money(u"dc")));
                     });
    });
}
