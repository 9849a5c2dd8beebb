/*
 * Posts, voids, applies and unapplies money paid ahead of an invoice, with the same four functions
 * for customers and vendors. A Ledger holds what differs between the two sides: tables, columns,
 * captions and messages; the clsServer methods at the end choose the ledger. Three figures have to
 * move together: the deposit's unappliedamount, the P/A lines stored under its number and
 * prepaymentremain on its order. Posting sets the first and the last, applying recomputes them
 * from the lines, and both voids also give the applied amounts back to the invoices. A refusal is
 * thrown from inside the CashPosting or Posting frame.
 */
#include "server/Deposits.h"

#include "base/DbError.h"
#include "server/Bounces.h"
#include "server/OpenItemBounds.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"

namespace Deposits {

namespace {

using namespace CashPosting;

// Type mark of an application line. The same mark selects the lines to add up, to archive and to
// delete, so it has to stay equal to what is stored.
const QString kApplied = QStringLiteral("P/A");

// Builds one of the four customer kinds. Only a numbered kind gets a number source; the others
// work on a deposit that already has its number. The values after headerSetup are matched to the
// members of Kind by position, so their order matters.
Kind customerKind(const QString& keyCaption, const QString& lockCaption, const QString& formCaption,
                  bool numbered, bool dated, Cleared cleared) {
    Kind k{headerSetup(QStringLiteral("arpayheader"), QStringLiteral("PRE"),
                       numbered ? QStringLiteral("no_prepayment") : QString(), keyCaption,
                       QStringLiteral("arpay"), lockCaption, formCaption, true, false),
           QStringLiteral("arpay"),
           kApplied,
           QStringLiteral("soinv"),
           QStringLiteral("Invoice No : "),
           QStringLiteral("arpayheadervoid"),
           QStringLiteral("arpayvoid"),
           cleared};
    // Posting and voiding a deposit keep the date column; the two application kinds run without
    // one.
    if (!dated)
        k.setup.dateColumn.clear();
    return k;
}

// The payables twin: apcheck/appay on purchase invoices; the check itself carries the bank's
// reconciliation mark.
Kind vendorKind(const QString& keyCaption, const QString& lockCaption, const QString& formCaption,
                const QString& invoiceLabel, bool numbered, bool dated, Cleared cleared) {
    Kind k{headerSetup(QStringLiteral("apcheck"), QStringLiteral("PRE"),
                       numbered ? QStringLiteral("no_apprepayment") : QString(), keyCaption,
                       QStringLiteral("appay"), lockCaption, formCaption, false, true),
           QStringLiteral("appay"),
           kApplied,
           QStringLiteral("poinv"),
           invoiceLabel,
           QStringLiteral("apcheckvoid"),
           QStringLiteral("appayvoid"),
           cleared};
    // As on the customer side, only the kinds that post or void the deposit itself keep a date
    // column.
    if (!dated)
        k.setup.dateColumn.clear();
    return k;
}

// What the deposit's applications add up to, as stored now.
Money appliedTotal(Connection& db, const Ledger& l, const QString& number) {
    // The sum starts at zero, so a deposit without applications counts as wholly unapplied.
    // Filtering on the type as well as the number keeps other lines under the same number out of
    // the sum.
    Money total;
    for (Recordset r = db.query(QStringLiteral("SELECT amount FROM ") + l.posting.lineTable +
                                    QStringLiteral(" WHERE transnum = ? AND type = ?"),
                                {number, kApplied});
         !r.eof(); r.moveNext())
        total += r.money(u"amount");
    return total;
}

// What post-dated checks hold on the invoice, read after the posting has locked its row.
Money heldOn(Connection& db, const CashPosting::Kind& kind, const QString& invno) {
    const Recordset r = db.query(
        QStringLiteral("SELECT cm FROM ") + kind.invoiceTable + QStringLiteral(" WHERE invno = ?"),
        {invno});
    // A missing invoice reads as nothing held, which leaves the caller's check to the balance
    // alone.
    return r.eof() ? Money() : r.money(u"cm");
}

// Sets the order's deposit figures; false when there is no such order.
bool setOrder(Connection& db, const Ledger& l, const QString& order,
              std::optional<Money> prepayment, Money remain) {
    // Given a prepayment, both figures are written: posting and voiding a deposit do this. Without
    // one, the order keeps the prepayment it has and only the remainder changes, as applying and
    // unapplying need.
    if (prepayment)
        return db.execute(QStringLiteral("UPDATE ") + l.orderTable +
                              QStringLiteral(" SET prepayment = ?, prepaymentremain = ? WHERE "
                                             "invno = ?"),
                          {QVariant::fromValue(*prepayment), QVariant::fromValue(remain), order}) ==
               1;
    return db.execute(QStringLiteral("UPDATE ") + l.orderTable +
                          QStringLiteral(" SET prepaymentremain = ? WHERE invno = ?"),
                      {QVariant::fromValue(remain), order}) == 1;
}

// Tells a missing order (no value) from an order whose remainder is zero. The read takes the
// engine's lock, if it has one, because post computes the new remainder from this value and then
// writes it back.
std::optional<Money> storedRemain(Connection& db, const Ledger& l, const QString& order) {
    const Recordset r = db.query(QStringLiteral("SELECT prepaymentremain FROM ") + l.orderTable +
                                     QStringLiteral(" WHERE invno = ?") + db.lockingRead(),
                                 {order});
    if (r.eof())
        return std::nullopt;
    return r.money(u"prepaymentremain");
}

}  // namespace

// Built at the first call and shared afterwards. The entries are matched to the members of Ledger
// by position: first the four kinds, then the order table, the column lists and the message parts.
// Several neighbours have the same type, so two swapped entries would still compile.
const Ledger& customerLedger() {
    static const Ledger ledger{
        customerKind(QStringLiteral("Pay. Register No."), QStringLiteral("Register No."),
                     QStringLiteral("Customer Preayment Entry"), true, true, Cleared::BankDeposit),
        customerKind(QStringLiteral("Register No."),
                     QStringLiteral("Customer Depost/Prepayment Register No."),
                     QStringLiteral("Customer Deposit/Prepayment Entry"), false, true,
                     Cleared::BankDeposit),
        customerKind(QStringLiteral("Register No."), QStringLiteral("Register No."),
                     QStringLiteral("Customer Deposit/Preayment Apply Entry"), false, false,
                     Cleared::None),
        customerKind(QStringLiteral("Register No."), QStringLiteral("Register No."),
                     QStringLiteral("Deposit/Prepayment Apply Entry"), false, false, Cleared::None),
        QStringLiteral("so"),
        {QStringLiteral("custno"), QStringLiteral("custname"), QStringLiteral("sono"),
         QStringLiteral("PayType"), QStringLiteral("paysubtype"), QStringLiteral("cardno"),
         QStringLiteral("cardholder"), QStringLiteral("expdate"), QStringLiteral("paymentdate")},
        archivedColumns(false) + QStringList{QStringLiteral("sono")},
        kPaymentLineColumns + QStringList{QStringLiteral("paydate")},
        {QStringLiteral("transnum"), QStringLiteral("transnumseq"), QStringLiteral("PayType"),
         QStringLiteral("paysubtype"), QStringLiteral("cardno"), QStringLiteral("invno"),
         QStringLiteral("balance"), QStringLiteral("amount"), QStringLiteral("dc"),
         QStringLiteral("invdate"), QStringLiteral("duedate"), QStringLiteral("dcdate"),
         QStringLiteral("Terms"), QStringLiteral("DcPercent"), QStringLiteral("paydate"),
         QStringLiteral("payflag")},
        QStringLiteral("Sales Order No. : "),
        QStringLiteral(" not found! Check this Sales Order No. then try again!"),
        QStringLiteral(" not found! Please remove the Sales Order No. from Customer "
                       "Deposit/Prepayment Entry then try again!"),
        QStringLiteral("Customer Deposit/Prepayment Register No. : ")};
    return ledger;
}

// Takes the archive column lists and one message tail from the customer ledger, so a change to
// those there changes the vendor side too. Unlike the customer's, its header columns include
// bankid.
const Ledger& vendorLedger() {
    const Ledger& c = customerLedger();
    static const Ledger ledger{
        vendorKind(QStringLiteral("Pay. Register No."), QStringLiteral("Register No."),
                   QStringLiteral("Vendor Preayment Entry"), QStringLiteral("Invoice No : "), true,
                   true, Cleared::BankRec),
        vendorKind(QStringLiteral("Register No."),
                   QStringLiteral("Vendor Depost/Prepayment Register No."),
                   QStringLiteral("Vendor Deposit/Prepayment Entry"),
                   QStringLiteral("Invoice No : "), false, true, Cleared::BankRec),
        vendorKind(QStringLiteral("Register No."), QStringLiteral("Register No."),
                   QStringLiteral("Vendor Deposit/Preayment Apply Entry"),
                   QStringLiteral("P/O Invoice Register No : "), false, false, Cleared::None),
        vendorKind(QStringLiteral("Register No."), QStringLiteral("Register No."),
                   QStringLiteral("Deposit/Prepayment Apply Entry"),
                   QStringLiteral("P/O Invoice Register No : "), false, false, Cleared::None),
        QStringLiteral("po"),
        {QStringLiteral("custno"), QStringLiteral("custname"), QStringLiteral("bankid"),
         QStringLiteral("sono"), QStringLiteral("PayType"), QStringLiteral("paysubtype"),
         QStringLiteral("cardno"), QStringLiteral("cardholder"), QStringLiteral("expdate"),
         QStringLiteral("paymentdate")},
        c.archivedHeader,
        // Applications to purchase invoices carry no payment method.
        {QStringLiteral("invno"), QStringLiteral("balance"), QStringLiteral("amount"),
         QStringLiteral("custno"), QStringLiteral("dc"), QStringLiteral("invdate"),
         QStringLiteral("duedate"), QStringLiteral("dcdate"), QStringLiteral("Terms"),
         QStringLiteral("DcPercent"), QStringLiteral("paydate")},
        c.archivedLine,
        QStringLiteral("Purchase Order No. : "),
        c.orderMissingTail,
        QStringLiteral(" not found! Please remove the Purchase Order No. from Vendor "
                       "Deposit/Prepayment Entry then try again!"),
        QStringLiteral("Vendor Deposit/Prepayment Register No. : ")};
    return ledger;
}

// Saves a new or edited deposit and then brings its order into line. An edit works by differences
// against the stored row, so applications made since the deposit was first posted keep their
// effect.
QString post(clsServer& server, const Ledger& l, QString& argUnique, int argdbFlag,
             const Recordset& rsHeader) {
    return CashPosting::run(
        server, l.posting, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            // A new deposit has no stored row that could have bounced, so only an edit is checked.
            if (!ctx.adding)
                Bounces::refuseBounced(ctx.db, l.posting.setup.table, ctx.number, false);
            const Money amount = rsHeader.money(u"amount");
            // Holds for a new deposit, of which nothing is applied yet; an edit replaces it below.
            Money unapplied = amount;
            QString previousOrder;
            Money storedAmount;
            if (!ctx.adding) {
                // The stored amount, unapplied amount and order number must be read here, before
                // the copies further down put the form's values over them in ctx.row.
                storedAmount = ctx.row.money(u"amount");
                const Money stored = ctx.row.money(u"unappliedamount");
                // What is applied is not stored on the deposit but follows from two figures that
                // are: with an amount of 500 and 200 unapplied, 300 is applied, and an edit to 299
                // is refused while 300 passes.
                const Money applied = storedAmount - stored;
                // The deposit cannot shrink below what its applications already took.
                if (amount < applied)
                    throw Posting::Refusal(
                        QStringLiteral("Error : Amount can't be less than the applied amount ") +
                        applied.toPlainString(2) + QStringLiteral(" ! Update canceled !"));
                // The unapplied part takes the whole change of the amount. Stored 500 with 200
                // unapplied, edited to 450: 200 + (450 - 500) = 150, and the applied 300 is
                // unchanged.
                unapplied = stored + (amount - storedAmount);
                previousOrder = ctx.row.text(u"sono");
            }
            copyPayment(rsHeader, ctx.row, l.headerColumns);
            // This figure is computed, not taken from the form. It is set after copyPayment and is
            // not in the list copied next, so nothing replaces it before the save.
            ctx.row.setValue(u"unappliedamount", QVariant::fromValue(unapplied));
            ctx.copy(rsHeader, {QStringLiteral("Memo"), QStringLiteral("inputdate"),
                                QStringLiteral("inputtime"), QStringLiteral("userid"),
                                QStringLiteral("amount")});
            ctx.saveRow();

            const QString order = rsHeader.text(u"sono");
            // A deposit may stand without an order; then no order is looked up or changed for it.
            if (!order.isEmpty()) {
                const std::optional<Money> remain = storedRemain(ctx.db, l, order);
                if (!remain)
                    throw Posting::Refusal(l.orderMissing + order + l.orderMissingTail);
                // The order carries this deposit's figures; an edit on the same order moves
                // the remainder by the change of the amount.
                const Money newRemain = !ctx.adding && previousOrder == order
                                            ? *remain + (amount - storedAmount)
                                            : amount;
                // Both figures are set, not added to what is there, so an order shows one deposit
                // at a time. On the same order, an edit from 500 to 450 with 200 remaining writes
                // a prepayment of 450 and a remainder of 150.
                setOrder(ctx.db, l, order, amount, newRemain);
            }
            // The deposit was moved to another order or taken off its order, so the old one drops
            // to zero. The comparison matters: without it, an edit on the same order would wipe
            // the figures just written. An old order that no longer exists does not stop the edit,
            // as the result is not looked at.
            if (!previousOrder.isEmpty() && previousOrder != order)
                setOrder(ctx.db, l, previousOrder, Money(), Money());
        });
}

// Undoes a whole deposit: voidDocument takes the archive columns, memo and user, and the callback
// given to it returns an application's amount to its invoice. The order's figures are cleared
// last.
QString voidDeposit(clsServer& server, const Ledger& l, const QString& argUnique,
                    const QString& argVoidMemo, const QString& argUserId) {
    const Kind& kind = l.voiding;
    return CashPosting::runVoid(server, kind, argUnique, [&](Posting::Context& ctx) {
        Bounces::refuseBounced(ctx.db, kind.setup.table, ctx.number, true);
        // Read before voidDocument, while the row still holds the deposit's header.
        const QString order = ctx.row.text(u"sono");
        voidDocument(ctx, kind, l.archivedHeader, l.archivedLine, argVoidMemo, argUserId,
                     [&](const Recordset& a) {
                         // A positive amount raises the invoice balance. Applying 120 moved the
                         // invoice by -120, so the void moves it by +120.
                         moveInvoice(ctx.db, kind, a.text(u"invno"), a.money(u"amount"),
                                     Rounding::AsComputed);
                     });
        // Both figures go to zero, since the deposit itself is gone and not just its applications.
        // The result is ignored, so a missing order does not block the void.
        if (!order.isEmpty())
            setOrder(ctx.db, l, order, Money(), Money());
    });
}

// Applies a stored deposit to invoices. The lines are posted first, then the deposit's unapplied
// amount is worked out from all lines now stored; a refusal at that point therefore comes after
// invoices have already been moved, and relies on the frame to undo them.
QString apply(clsServer& server, const Ledger& l, const QString& argUnique, int argdbFlag,
              const Recordset& rsDetail, const QString& argSalesOrderNo, int argLastAutoNo) {
    const Kind& kind = l.applying;
    return Posting::runWithoutRow(
        server, kind.setup, argUnique, argdbFlag, [&](Posting::Context& ctx) {
            Bounces::refuseBounced(ctx.db, kind.setup.table, argUnique, false);
            // Set up before the first invoice moves and checked after the last write, so that it
            // spans the whole posting. Keep new balance changes between the two.
            OpenItemBounds::Watch bounds(ctx.db, documentName(kind, argUnique), false);
            // New lines are numbered after every key stored under the deposit, in both modes,
            // so that a second application never collides with the first.
            static const LineRule rule{
                QStringLiteral("orgtransnum"), false, false, true, true, true};
            LineWalk walk{kind, rule, ctx.adding, false, argLastAutoNo, {}, {}};
            PaymentCopy copy(l.appliedColumns);
            // Fills the stored row from the form's line. The flag is set after the copy, so it is
            // 0 whatever the line brings.
            walk.fill = [&](Recordset& row, const Recordset& line) {
                copy.copy(line, row);
                row.setValue(u"payflag", 0);
            };
            // Moves the invoice by the change only. An application raised from 80 to 100 takes 20
            // more from the invoice; one lowered from 80 to 50 has a change of -30 and gives 30
            // back.
            walk.effect = [&](const Recordset& line, const LineChange& c) {
                const Money change = c.amount - c.orgAmount;
                const QString invno = line.text(u"invno");
                // The move comes first because the check needs the balance after it. With a
                // balance of 100, 50 of it held, and 70 newly applied, 30 is left and 30 - 50 =
                // -20 is compared with the limit. A lowered application skips the check, so an
                // invoice already over its limit can still be corrected.
                const Invoice inv = moveInvoice(ctx.db, kind, invno, -change, Rounding::NearZero);
                // What post-dated checks hold on the invoice (cm) stays for their conversion.
                if (change > Money() &&
                    inv.after - heldOn(ctx.db, kind, invno) <= Money::fromRaw(-100))
                    throw Posting::Refusal(
                        kind.invoiceLabel + invno +
                        QStringLiteral(" apply amount is more than its balance ! Update "
                                       "canceled !"));
            };
            // Must run before the total is taken below, which reads the lines back from the table.
            postLines(ctx, walk, rsDetail);

            // This frame runs without a loaded row, so the deposit is read here, with a lock where
            // the engine has one, as its amount limits what may be applied.
            const Recordset deposit = ctx.db.query(
                QStringLiteral("SELECT amount FROM ") + kind.setup.table +
                    QStringLiteral(" WHERE transnum = ? AND type = ?") + ctx.db.lockingRead(),
                {argUnique, headerKind(kind)});
            if (deposit.eof())
                throw Posting::Refusal(
                    l.registerLabel + argUnique +
                    QStringLiteral(" not found! Check this Register No. then try again!"));
            // Recomputed from the stored lines instead of adjusted by the changes: a deposit of
            // 500 with lines of 200 and 150 has 150 left, whatever unappliedamount said before.
            const Money unapplied = deposit.money(u"amount") - appliedTotal(ctx.db, l, argUnique);
            // Using up the deposit exactly, down to zero, is allowed; only a total above its
            // amount is refused.
            if (unapplied < Money())
                throw Posting::Refusal(l.registerLabel + argUnique +
                                       QStringLiteral(" apply amount is more than its unapplied "
                                                      "amount ! Update canceled !"));
            ctx.db.execute(QStringLiteral("UPDATE ") + kind.setup.table +
                               QStringLiteral(" SET unappliedamount = ? WHERE transnum = ? AND "
                                              "type = ?"),
                           {QVariant::fromValue(unapplied), argUnique, headerKind(kind)});
            // The order number comes from the caller here, not from the deposit's row. An empty
            // one skips the step, but a number that matches no order refuses the whole
            // application, unlike in the voids.
            if (!argSalesOrderNo.isEmpty() &&
                !setOrder(ctx.db, l, argSalesOrderNo, std::nullopt, unapplied))
                throw Posting::Refusal(l.orderMissing + argSalesOrderNo + l.applyOrderMissing);
            bounds.check();
        });
}

// Takes back all applications of a deposit but keeps the deposit, so it can be applied anew.
QString voidApplications(clsServer& server, const Ledger& l, const QString& argUnique) {
    const Kind& kind = l.unapplying;
    return Posting::runVoid(
        server, kind.setup, argUnique, Posting::kNotFoundVoid, [&](Posting::Context& ctx) {
            Bounces::refuseBounced(ctx.db, kind.setup.table, ctx.number, true);
            OpenItemBounds::Watch bounds(ctx.db, documentName(kind, ctx.number), true);
            Recordset archive = ctx.db.openForAdd(kind.lineArchive);
            // For each application the invoice gets its amount back and the line is copied to the
            // archive. Both need the stored line, so the delete has to wait until the loop is
            // done.
            for (Recordset a = storedLines(ctx.db, kind.lineTable, ctx.number, kApplied); !a.eof();
                 a.moveNext()) {
                moveInvoice(ctx.db, kind, a.text(u"invno"), a.money(u"amount"),
                            Rounding::AsComputed);
                archiveLine(archive, a, kLineColumns);
            }
            ctx.db.execute(QStringLiteral("DELETE FROM ") + kind.lineTable +
                               QStringLiteral(" WHERE transnum = ? AND type = ?"),
                           {ctx.number, kApplied});
            // With every application gone the whole amount is unapplied again, on the
            // deposit and on its order.
            const Money unapplied = ctx.row.money(u"amount");
            ctx.db.execute(QStringLiteral("UPDATE ") + kind.setup.table +
                               QStringLiteral(" SET unappliedamount = ? WHERE transnum = ? AND "
                                              "type = ?"),
                           {QVariant::fromValue(unapplied), ctx.number, headerKind(kind)});
            const QString order = ctx.row.text(u"sono");
            // Only the remainder is reset; the order's prepayment still stands because the deposit
            // does. A missing order is passed over.
            if (!order.isEmpty())
                setOrder(ctx.db, l, order, std::nullopt, unapplied);
            bounds.check();
        });
}

}  // namespace Deposits

QString clsServer::Update_PrePayment(QString& argUnique, int argdbFlag, const Recordset& rsHeader) {
    // The guard needs a name: an unnamed object would end with this statement instead of lasting
    // until the posting returns. It is given the method's own name through __func__, so renaming
    // the method changes what it receives.
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return Deposits::post(*this, Deposits::customerLedger(), argUnique, argdbFlag, rsHeader);
}

QString clsServer::Update_PrepaymentVoid(const QString& argUnique, const QString& argVoidMemo,
                                         const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return Deposits::voidDeposit(*this, Deposits::customerLedger(), argUnique, argVoidMemo,
                                 argUserId);
}

QString clsServer::Update_PrepaymentApply(const QString& argUnique, int argdbFlag,
                                          const Recordset& rsDetail, const QString& argSalesOrderNo,
                                          int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return Deposits::apply(*this, Deposits::customerLedger(), argUnique, argdbFlag, rsDetail,
                           argSalesOrderNo, argLastAutoNo);
}

QString clsServer::Update_PrepaymentApplyVoid(const QString& argUnique, const QString& argVoidMemo,
                                              const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    // Memo and user are accepted but not recorded: voidApplications has no parameter for them and
    // archives only the columns of the lines.
    Q_UNUSED(argVoidMemo);
    Q_UNUSED(argUserId);
    return Deposits::voidApplications(*this, Deposits::customerLedger(), argUnique);
}

QString clsServer::Update_apPrePayment(QString& argUnique, int argdbFlag,
                                       const Recordset& rsHeader) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return Deposits::post(*this, Deposits::vendorLedger(), argUnique, argdbFlag, rsHeader);
}

QString clsServer::Update_apPrepaymentVoid(const QString& argUnique, const QString& argVoidMemo,
                                           const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return Deposits::voidDeposit(*this, Deposits::vendorLedger(), argUnique, argVoidMemo,
                                 argUserId);
}

QString clsServer::Update_apPrepaymentApply(const QString& argUnique, int argdbFlag,
                                            const Recordset& rsDetail,
                                            const QString& argSalesOrderNo, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return Deposits::apply(*this, Deposits::vendorLedger(), argUnique, argdbFlag, rsDetail,
                           argSalesOrderNo, argLastAutoNo);
}

QString clsServer::Update_apPrepaymentApplyVoid(const QString& argUnique,
                                                const QString& argVoidMemo,
                                                const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    // As for customers, neither value reaches the archive of the voided applications.
    Q_UNUSED(argVoidMemo);
    Q_UNUSED(argUserId);
    return Deposits::voidApplications(*this, Deposits::vendorLedger(), argUnique);
}
