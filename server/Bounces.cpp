// Bounced customer checks (arpayheader rows of type "NSF"): the bounce mirrors the lines by
// which the bounced payment or deposit paid invoices, giving each line's amount and discount
// back to its invoice, sets a bounced deposit's unapplied amount (and its order's remainder) to
// 0, and may charge a fee as a "B/F" receivable under the bounce number. The bounced check's own
// rows stay as they are; the void pays the invoices again and restores the deposit.
#include "server/Bounces.h"

#include "base/Clock.h"
#include "base/DbError.h"
#include "base/SqlText.h"
#include "server/CashPosting.h"
#include "server/OpenItemBounds.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"

namespace {

using namespace CashPosting;

const QString kBounce = QStringLiteral("NSF");
const QString kDeposit = QStringLiteral("PRE");
const QString kApplied = QStringLiteral("P/A");
const QString kPayment = QStringLiteral("PAY");
const QString kFee = QStringLiteral("B/F");

Kind bounceKind(const QString& caption, const QString& formCaption) {
    return Kind{headerSetup(QStringLiteral("arpayheader"), kBounce, QStringLiteral("no_bounce"),
                            caption, QStringLiteral("arpay"), caption, formCaption, true, false),
                QStringLiteral("arpay"),
                kBounce,
                QStringLiteral("soinv"),
                QStringLiteral("Invoice No : "),
                QStringLiteral("arpayheadervoid"),
                QStringLiteral("arpayvoid"),
                Cleared::BankRec};
}

const Kind& postingKind() {
    static const Kind kind =
        bounceKind(QStringLiteral("Bounce Register No."), QStringLiteral("Customer Payment Entry"));
    return kind;
}
const Kind& voidKind() {
    static const Kind kind = bounceKind(QStringLiteral("Bounce Check Register No."),
                                        QStringLiteral("Bounce Check Entry"));
    return kind;
}

// The header columns a bounce takes from the form, sono aside (the bounced check): the fee in
// unappliedamount and the bank in glacct.
const QStringList kHeaderColumns =
    headerColumns(false) + QStringList{QStringLiteral("unappliedamount"), QStringLiteral("glacct")};

const QStringList kArchivedHeader =
    archivedColumns(false) + QStringList{QStringLiteral("Type"), QStringLiteral("sono"),
                                         QStringLiteral("glacct"),
                                         QStringLiteral("unappliedamount")};

const QString kPaidFee = QStringLiteral(
    "Payment history found for the bounce fee! You need to void the payment for "
    "the bounce fee to remove the bounce fee!");

struct Deposit {
    Money amount;
    QString order;
};

// The bounced check when it is a deposit.
std::optional<Deposit> depositOf(Connection& db, const QString& registerNo) {
    const Recordset r =
        db.query(QStringLiteral("SELECT amount, sono FROM arpayheader WHERE transnum = ? AND "
                                "type = ?") +
                     db.lockingRead(),
                 {registerNo, kDeposit});
    if (r.eof())
        return std::nullopt;
    return Deposit{r.money(u"amount"), r.text(u"sono")};
}

// Sets the deposit's unapplied amount, and its order's remainder with it when the order is
// there: the order carries the figures of its deposit.
void setUnapplied(Connection& db, const QString& registerNo, const Deposit& deposit,
                  Money unapplied) {
    db.execute(QStringLiteral("UPDATE arpayheader SET unappliedamount = ? WHERE transnum = ? AND "
                              "type = ?"),
               {QVariant::fromValue(unapplied), registerNo, kDeposit});
    if (!deposit.order.isEmpty())
        db.execute(QStringLiteral("UPDATE so SET prepaymentremain = ? WHERE invno = ?"),
                   {QVariant::fromValue(unapplied), deposit.order});
}

// The fee receivable of the bounce, for update. A bounce that charged a fee without one fails
// as a read of a row that is not there.
Recordset feeReceivable(Connection& db, const QString& bounceNo) {
    Recordset fee = db.openTable(QStringLiteral("soinv"), QStringLiteral("invno = ? AND type = ?"),
                                 {bounceNo, kFee});
    if (fee.eof())
        throw DbError(DbError::Kind::NoCurrentRecord, 3021,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                     "deleted. Requested operation requires a current record."));
    return fee;
}

// Something was paid on the fee, or a post-dated check holds part of it.
bool feePaid(const Recordset& fee) {
    return fee.money(u"total") != fee.money(u"balance") || !fee.money(u"cm").isZero();
}

void writeFee(Recordset& fee, const QString& bounceNo, const Recordset& header, Money balance) {
    const Money charged = header.money(u"unappliedamount");
    const QDate date = header.date(u"paymentdate");
    const QDateTime now = Clock::now();
    const QString none;
    fee.setValue(u"custno", header.value(u"custno"));
    fee.setValue(u"badressname", header.value(u"custname"));
    for (const char16_t* c :
         {u"baddress1", u"baddress2",   u"bcity",      u"bstate",       u"bzip",       u"bcountry",
          u"sono",      u"sadressname", u"saddress1",  u"saddress2",    u"scity",      u"sstate",
          u"szip",      u"scountry",    u"Terms",      u"salesman",     u"shipvia",    u"custpo",
          u"fob",       u"remark",      u"ordtyperef", u"ordstatusref", u"seasoncode", u"deptcode",
          u"salesman2", u"salesman3"})
        fee.setValue(c, none);
    fee.setValue(u"invno", bounceNo);
    for (const char16_t* c : {u"invdate", u"orddate", u"duedate", u"dcdate"})
        fee.setValue(c, date);
    for (const char16_t* c : {u"freight", u"tax", u"dc"})
        fee.setValue(c, QVariant::fromValue(Money()));
    fee.setValue(u"amount", QVariant::fromValue(charged));
    fee.setValue(u"dcamtentered", QStringLiteral("N"));
    fee.setValue(u"balance", QVariant::fromValue(balance));
    fee.setValue(u"total", QVariant::fromValue(charged));
    fee.setValue(u"payflag", balance.isZero() ? 3 : 0);
    fee.setValue(u"inputdate", now.date());
    fee.setValue(u"inputtime", now.time());
    fee.setValue(u"userid", header.value(u"userid"));
    fee.setValue(u"Memo",
                 header.text(u"paysubtype") + QStringLiteral(" : ") + header.text(u"cardno"));
    fee.setValue(u"ordtype", -1);
    fee.setValue(u"ordstatus", -1);
    fee.setValue(u"type", kFee);
    fee.setValue(u"housefactor", QStringLiteral("H"));
    for (const char16_t* c :
         {u"tdcpercent", u"taxrate", u"Commission", u"commrate1", u"commrate2", u"commrate3"})
        fee.setValue(c, 0.0);
    fee.update();
}

// Adds, rewrites or removes the fee receivable as the new fee and the previous one decide.
void postFee(Connection& db, const QString& bounceNo, const Recordset& header, bool adding,
             Money fee, Money previousFee) {
    if (!adding && fee == previousFee)
        return;
    if (fee.isZero()) {
        if (adding)
            return;
        Recordset stored = feeReceivable(db, bounceNo);
        if (feePaid(stored))
            throw Posting::Refusal(kPaidFee);
        stored.deleteRecord();
        return;
    }
    if (adding || previousFee.isZero()) {
        Recordset added = db.openForAdd(QStringLiteral("soinv"));
        added.addNew();
        writeFee(added, bounceNo, header, header.money(u"unappliedamount"));
        return;
    }
    Recordset stored = feeReceivable(db, bounceNo);
    writeFee(stored, bounceNo, header,
             stored.money(u"balance") + header.money(u"unappliedamount") - previousFee);
    // A fee lowered below what was paid on it would leave it overpaid.
    OpenItemBounds::label(db, QStringLiteral("soinv"), bounceNo, postingKind().invoiceLabel);
}

// Mirrors the lines by which the bounced check paid, reopening their invoices.
void mirrorLines(Posting::Context& ctx, const Kind& kind, const QString& check, bool deposit,
                 const Recordset& header) {
    Recordset source = storedLines(ctx.db, kind.lineTable, check, deposit ? kApplied : kPayment);
    if (source.eof()) {
        if (deposit)
            return;
        throw Posting::Refusal(
            QStringLiteral("Error : Detail Payment records for the selected "
                           "check not found ! Update canceled !"));
    }
    Recordset mirror = ctx.db.openForAdd(kind.lineTable);
    for (int counter = 0; !source.eof(); source.moveNext(), ++counter) {
        mirror.addNew();
        mirror.setValue(u"transnum", ctx.number);
        mirror.setValue(u"transnumseq", lineKey(ctx.number, counter));
        for (const QString& c : kPaymentLineColumns)
            mirror.setValue(c, source.value(c));
        mirror.setValue(u"paydate", header.value(u"paymentdate"));
        mirror.setValue(u"payflag", 3);
        mirror.setValue(u"type", kBounce);
        moveInvoice(ctx.db, kind, source.text(u"invno"),
                    source.money(u"amount") + source.money(u"dc"), Rounding::AsComputed);
        mirror.update();
    }
}

}  // namespace

namespace Bounces {

Recordset bounceHeaderRecord() {
    return paymentHeaderRecord(HeaderLayout::Bounce);
}

// After the lock each sees what the other committed.
void holdRegister(Connection& db, const QString& registerNo) {
    db.query(
        QStringLiteral("SELECT transnum FROM arpayheader WHERE transnum = ?") + db.lockingRead(),
        {registerNo});
}

QString bounceOf(Connection& db, const QString& registerNo) {
    const Recordset r =
        db.query(QStringLiteral("SELECT transnum FROM arpayheader WHERE sono = ? AND type = ?") +
                     sql::limit(1),
                 {registerNo, kBounce});
    return r.eof() ? QString() : r.text(u"transnum");
}

void refuseBounced(Connection& db, const QString& headerTable, const QString& registerNo,
                   bool voiding) {
    if (headerTable != QLatin1String("arpayheader"))
        return;
    holdRegister(db, registerNo);
    const QString bounce = bounceOf(db, registerNo);
    if (bounce.isEmpty())
        return;
    throw Posting::Refusal(QStringLiteral("Error : Register No. ") + registerNo +
                           QStringLiteral(" has been bounced ! Void the Bounce Register No. : ") +
                           bounce +
                           (voiding ? QStringLiteral(" first ! Void canceled !")
                                    : QStringLiteral(" first ! Update canceled !")));
}

}  // namespace Bounces

QString clsServer::Update_Bounce(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                 const QString& argSourceTransnum, double argBouncefee) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const Kind& kind = postingKind();
    return CashPosting::run(
        *this, kind, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            // The bounced check: named by the caller on a new bounce; an edit keeps the check
            // whose lines the bounce mirrored.
            const QString check = ctx.adding ? argSourceTransnum : ctx.row.text(u"sono");
            const Money previousFee = ctx.adding ? Money() : ctx.row.money(u"unappliedamount");
            if (ctx.adding) {
                Bounces::holdRegister(ctx.db, check);
                const QString earlier = Bounces::bounceOf(ctx.db, check);
                if (!earlier.isEmpty())
                    throw Posting::Refusal(QStringLiteral("Error : Register No. ") + check +
                                           QStringLiteral(" has been bounced already ! Bounce "
                                                          "Register No. : ") +
                                           earlier + QStringLiteral(" ! Update canceled !"));
            }
            copyPayment(rsHeader, ctx.row, kHeaderColumns);
            ctx.row.setValue(u"sono", check);
            ctx.saveRow();

            const std::optional<Deposit> deposit = depositOf(ctx.db, check);
            if (deposit)
                setUnapplied(ctx.db, check, *deposit, Money());
            if (ctx.adding)
                mirrorLines(ctx, kind, check, deposit.has_value(), rsHeader);
            postFee(ctx.db, ctx.number, rsHeader, ctx.adding, Money::fromDouble(argBouncefee),
                    previousFee);
        });
}

QString clsServer::Update_BounceVoid(const QString& argUnique, const QString& argVoidMemo,
                                     const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    const Kind& kind = voidKind();
    return CashPosting::runVoid(*this, kind, argUnique, [&](Posting::Context& ctx) {
        const Money fee = ctx.row.money(u"unappliedamount");
        const QString check = ctx.row.text(u"sono");

        // The invoices are paid again by the bounced check.
        voidDocument(ctx, kind, kArchivedHeader, kLineColumns, argVoidMemo, argUserId,
                     [&](const Recordset& l) {
                         moveInvoice(ctx.db, kind, l.text(u"invno"),
                                     -(l.money(u"amount") + l.money(u"dc")), Rounding::AsComputed);
                     });

        // A bounced deposit has back what its applications, now paying again, leave of it.
        if (const std::optional<Deposit> deposit = depositOf(ctx.db, check)) {
            Money applied;
            for (Recordset a = ctx.db.query(QStringLiteral("SELECT amount FROM arpay WHERE "
                                                           "transnum = ? AND type = ?"),
                                            {check, kApplied});
                 !a.eof(); a.moveNext())
                applied += a.money(u"amount");
            setUnapplied(ctx.db, check, *deposit, deposit->amount - applied);
        }

        if (!fee.isZero()) {
            Recordset stored = feeReceivable(ctx.db, ctx.number);
            if (feePaid(stored))
                throw Posting::Refusal(kPaidFee);
            stored.deleteRecord();
        }
    });
}
