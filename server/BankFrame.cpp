/*
 * Turns one row of a fixed table into the settings of the common posting frame, so that the bank
 * operations share a single path for saving and one for voiding. A save looks up its row, builds a
 * Posting::Setup from it and hands the caller's body to the frame, which runs it inside the
 * transaction. Rows without a number source that also write their own rows skip the document frame
 * and get a bare transaction. Refusals are thrown as Posting::Refusal from within that work.
 */
#include "server/BankFrame.h"

#include <array>

#include "server/CashPosting.h"
#include "server/NumberSource.h"

namespace BankFrame {

namespace {

const QString kTransfer = QStringLiteral("TRANSFER");

// The two flags are positional, closing rule first and single row second, so a row that needs a
// lock key or kind must spell out both. In the transfer rows the {} before kTransfer leaves the
// lock key empty.
Operation make(QString table, QString keyColumn, QString source, QString caption, QString form,
               QString lockTable, LockRule lock, bool closing = false, bool oneRow = true,
               QString lockKey = {}, QString kind = {}) {
    Operation o;
    o.table = std::move(table);
    o.keyColumn = std::move(keyColumn);
    o.numberSource = std::move(source);
    o.caption = std::move(caption);
    o.formCaption = std::move(form);
    o.lockTable = std::move(lockTable);
    o.lockKey = std::move(lockKey);
    o.kind = std::move(kind);
    o.lock = lock;
    o.closingRule = closing;
    o.oneRow = oneRow;
    return o;
}

// Rows must stand in the order of Op, because operation() uses the enum value as index:
// Op::TransferVoid is 3 and picks the fourth row. That row differs from Transfer in drawing no
// number and in its lock rule.
const std::array<Operation, 7>& table() {
    static const std::array<Operation, 7> ops = {
        make(QStringLiteral("bankdeposit"), QStringLiteral("transnum"),
             QStringLiteral("no_deposit"), QStringLiteral("Bank Deposit Register No."),
             QStringLiteral("Bank Deposit Entry"), QStringLiteral("bankdeposit"), LockRule::OnEdit,
             false, false),
        make(QStringLiteral("bankrec"), QStringLiteral("transnum"), QStringLiteral("no_bankrec"),
             QStringLiteral("Reconcile Register No."), QStringLiteral("Bank Reconcile Entry"),
             QStringLiteral("bankrec"), LockRule::Always, false, true, QStringLiteral("ALL")),
        make(QStringLiteral("gljournal"), QStringLiteral("entryno"), QStringLiteral("no_transfer"),
             QStringLiteral("Fund Transfer No."), QStringLiteral("Fund Transfer Entry"),
             QStringLiteral("gljournal"), LockRule::OnEdit, true, true, {}, kTransfer),
        make(QStringLiteral("gljournal"), QStringLiteral("entryno"), {},
             QStringLiteral("Fund Transfer No."), QStringLiteral("Fund Transfer Entry"),
             QStringLiteral("gljournal"), LockRule::Always, true, true, {}, kTransfer),
        make(QStringLiteral("glacct"), QStringLiteral("uid"), QStringLiteral("no_glacct"),
             QStringLiteral("G/L Account No."), QStringLiteral("G/L Account Maintenance"),
             QStringLiteral("glacct"), LockRule::OnEdit),
        make(QStringLiteral("bankdepositdefault"), QStringLiteral("paysubtype"), {},
             QStringLiteral("Payment Sub Type"), {}, {}, LockRule::None, false, false),
        make(QStringLiteral("apcheckdefault"), QStringLiteral("paysubtype"), {},
             QStringLiteral("Payment Sub Type"), {}, {}, LockRule::None, false, false),
    };
    return ops;
}

Posting::Setup setupOf(const Operation& o) {
    Posting::Setup s;
    s.table = o.table;
    s.keyColumn = o.keyColumn;
    s.numberSource = o.numberSource;
    s.keyCaption = o.caption;
    s.lockTable = o.lockTable;
    s.formCaption = o.formCaption;
    if (o.closingRule)
        s.dateColumn = QStringLiteral("postingdate");
    // Reconciliations also write gljournal entries, with type BANKREC, so the entry number alone
    // would not prove that a row is a transfer.
    if (!o.kind.isEmpty()) {
        s.kindFilter = QStringLiteral("type = ?");
        s.kindParams = {o.kind};
    }
    // The number is drawn inside the transaction, after the closing rule; a source without a
    // no_setup row refuses the posting with its own text.
    if (!o.numberSource.isEmpty())
        s.unsetSourceText = CashPosting::unsetSourceText(o.numberSource);
    return s;
}

// Uses the fixed key where the row has one: a reconciliation releases "ALL" whatever its number,
// while an empty lockKey falls back to the number. A non-empty answer becomes a refusal.
void releaseFixedLock(clsServer& server, const Operation& o, const QString& number) {
    const QString answer = server.Sets_LockWithoutOpenConn(
        o.lockTable, o.caption, o.formCaption, o.lockKey.isEmpty() ? number : o.lockKey, 2, {}, {});
    if (!answer.isEmpty())
        throw Posting::Refusal(answer);
}

}  // namespace

const Operation& operation(Op op) {
    return table()[size_t(op)];
}

// Only builds the text; throwing it is up to the caller.
QString transferCleared(const QString& reconciliationNo) {
    return QStringLiteral(
               "There's a transaction associated with this Transfer No. Transaction # : ") +
           reconciliationNo + QStringLiteral(" , This transfer cannot be voided!");
}

// Fails with the same text that setupOf gives the frame, so a missing source reads alike on both
// ways of drawing.
QString drawNumber(Connection& db, const QString& source) {
    const std::optional<QString> drawn = NumberSource::draw(db, source);
    if (!drawn)
        throw Posting::Refusal(CashPosting::unsetSourceText(source));
    return *drawn;
}

QString run(clsServer& server, Op op, QString& argUnique, int argdbFlag, const Recordset& header,
            const std::function<void(Posting::Context&)>& body) {
    const Operation& o = operation(op);
    const Posting::Setup setup = setupOf(o);
    const bool adding = argdbFlag == 1;
    if (o.numberSource.isEmpty() && !o.oneRow) {
        // Rows found by their own keys, no document of the operation's own.
        return Posting::transact(server, o.caption, [&](Connection& db) {
            // No target row is opened on this path, so the context gets an empty recordset and
            // body must open the rows it writes.
            Recordset none;
            Posting::Context ctx{server, db, setup, none, argUnique, adding};
            body(ctx);
            if (o.lock == LockRule::Always)
                releaseFixedLock(server, o, argUnique);
        });
    }
    // Only a change of an operation with an edit lock lets the common frame release it (2);
    // 3 is a change without release.
    return Posting::run(server, setup, argUnique,
                        adding || o.lock == LockRule::OnEdit ? argdbFlag : 3, header,
                        [&](Posting::Context& ctx) {
                            // Drops the frame's pending new row before body adds its own; of the
                            // operations reaching this point, that concerns deposits.
                            if (adding && !o.oneRow)
                                ctx.row.cancelUpdate();
                            body(ctx);
                            // Runs after body, so a body that throws leaves the lock unreleased. A
                            // change under this rule reached the frame as 3, not 2, which leaves
                            // the release to this call.
                            if (o.lock == LockRule::Always)
                                releaseFixedLock(server, o, ctx.number);
                        });
}

QString runVoid(clsServer& server, Op op, const QString& argUnique,
                const std::function<void(Posting::Context&)>& body) {
    // Neither the lock rule nor the fixed lock key enters the setup, so changing them in the table
    // affects run alone.
    return Posting::runVoid(server, setupOf(operation(op)), argUnique, Posting::kNotFoundUpdate,
                            body);
}

}  // namespace BankFrame
