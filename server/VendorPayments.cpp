// Vendor payments: an apcheck row of type "PAY" (a check or other payment drawn on a bank
// account) with appay lines of type "PAY" paying purchase invoices and glckdetail lines
// spreading the money over G/L accounts; no line takes its invoice below 0. A new check on the
// bank's next check number moves that number on; the void gives the invoices back what the
// lines took and leaves the number alone.
#include "base/DbError.h"
#include "server/CashPosting.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"

namespace {

using namespace CashPosting;

const Kind& paymentKind() {
    static const Kind kind = [] {
        Kind k{headerSetup(QStringLiteral("apcheck"), QStringLiteral("PAY"),
                           QStringLiteral("no_appayment"), QStringLiteral("Pay. Register No."),
                           QStringLiteral("appay"), QStringLiteral("Pay. Register No."),
                           QStringLiteral("Vendor Payment Entry"), false, true),
               QStringLiteral("appay"),
               QStringLiteral("PAY"),
               QStringLiteral("poinv"),
               QStringLiteral("Transaction No : "),
               QStringLiteral("apcheckvoid"),
               QStringLiteral("appayvoid"),
               Cleared::BankRec};
        k.invoiceTail = QStringLiteral(" not found! Check this transaction No. then try again!");
        return k;
    }();
    return kind;
}

const QStringList kArchivedHeader =
    archivedColumns(false) + QStringList{QStringLiteral("Type"), QStringLiteral("glck")};

const QString kNoCheckNumber =
    QStringLiteral("Please setup the Next Check No. for the selected bank!");

QString accountKey(const QString& number, int counter) {
    return Posting::lineKey(number, counter, 4);
}

// The columns a G/L line writes, found once in the record set that adds the lines.
struct AccountColumns {
    explicit AccountColumns(const Recordset& row)
        : invno(row, u"invno"),
          itemno(row, u"itemno"),
          description(row, u"Description"),
          amount(row, u"amount"),
          autonum(row, u"autonum"),
          invdate(row, u"invdate"),
          linenum(row, u"linenum") {}
    FieldAt invno, itemno, description, amount, autonum, invdate, linenum;
};

// The caller's G/L line fields, found at the first line.
struct AccountFields {
    FieldAt acctno{u"acctno"}, acctname{u"acctname"}, amount{u"amount"}, invdate{u"invdate"},
        linenum{u"linenum"}, autonum{u"autonum"};
};

void fillAccountLine(Recordset& row, const AccountColumns& to, const QString& number,
                     const QString& key, const Recordset& line, AccountFields& from) {
    to.invno.set(row, number);
    to.itemno.set(row, from.acctno.value(line));
    to.description.set(row, from.acctname.value(line));
    to.amount.set(row, from.amount.value(line));
    to.autonum.set(row, key);
    to.invdate.set(row, from.invdate.value(line));
    to.linenum.set(row, from.linenum.value(line));
}

// The G/L lines. A new payment numbers its lines 1, 2, ... in the order saved, passing over
// lines of 0; an edit rewrites the lines it names (only the payment's own), deletes those sent
// with 0 and numbers the new ones after the last counter used. Returns the last counter of an
// edit.
int postAccountLines(Posting::Context& ctx, const Recordset& lines, int lastAcctAutoNo) {
    static const QString kTable = QStringLiteral("glckdetail");
    static const QString kDelete =
        QStringLiteral("DELETE FROM glckdetail WHERE autonum = ? AND invno = ?");
    static const QString kStored = QStringLiteral("autonum = ? AND invno = ?");
    std::optional<Recordset> added;  // opened at the first new line
    std::optional<AccountColumns> addedColumns;
    AccountFields fields;
    int counter = ctx.adding ? 0
                             : lastCounter(ctx.db, kTable, QStringLiteral("autonum"),
                                           QStringLiteral("invno"), ctx.number, lastAcctAutoNo);
    Recordset l = lines;
    if (l.recordCount() > 0)
        l.moveFirst();
    for (; !l.eof(); l.moveNext()) {
        const QString stored = ctx.adding ? QString() : fields.autonum.text(l);
        if (fields.amount.money(l).isZero()) {
            if (!stored.isEmpty())
                ctx.db.execute(kDelete, {stored, ctx.number});
            continue;
        }
        if (!stored.isEmpty()) {
            Recordset row =
                ctx.db.openTable(kTable, ctx.db.withLockingRead(kStored), {stored, ctx.number});
            if (row.eof())
                throw DbError(DbError::Kind::Conflict, 3021,
                              QStringLiteral("The line %1 is no longer stored.").arg(stored));
            fillAccountLine(row, AccountColumns(row), ctx.number, stored, l, fields);
            row.update();
            continue;
        }
        if (!added) {
            added.emplace(ctx.db.openForAdd(kTable));
            addedColumns.emplace(*added);
        }
        added->addNew();
        fillAccountLine(*added, *addedColumns, ctx.number, accountKey(ctx.number, ++counter), l,
                        fields);
        added->update();
    }
    return counter;
}

bool allDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A new check must be drawn on a bank whose next check number is set; when it is that number,
// the number moves on.
void takeCheckNumber(Connection& db, const QString& bankId, const QString& checkNo) {
    const Recordset bank = bankCheckNumber(db, bankId);
    if (bank.eof())
        throw DbError(DbError::Kind::Conflict, 3021,
                      QStringLiteral("The bank account %1 does not exist.").arg(bankId));
    if (bank.isNull(u"nextno") || !allDigits(bank.text(u"nextno")))
        throw Posting::Refusal(kNoCheckNumber);
    // The row read above, locked for this transaction, is the one the number moves on from.
    useCheckNumber(db, bankId, bank, checkNo);
}

const QStringList kHeaderColumns = headerColumns(true);

}  // namespace

QString clsServer::Update_ApPayment(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                    const Recordset& rsDetail, const Recordset& rsAcctDetail,
                                    int argLastAutoNo, int& argLastAcctAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const Kind& kind = paymentKind();
    int lastAcct = argLastAcctAutoNo;
    const QString answer =
        CashPosting::run(*this, kind, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            ctx.row.setValue(u"glck", 0);
            // An edit keeps the bank's reconciliation marks as stored.
            if (ctx.adding)
                ctx.row.setValue(u"bposted", 0);
            static const LineRule rule;
            FieldAt invno(u"invno");
            postPayment(ctx, kind, rule, kHeaderColumns, rsHeader, rsDetail, argLastAutoNo,
                        [&](const Recordset& line, const LineChange& c) {
                            payInvoice(ctx.db, kind, invno.text(line), c);
                        });
            const int last = postAccountLines(ctx, rsAcctDetail, argLastAcctAutoNo);
            if (!ctx.adding)
                lastAcct = last;
            if (ctx.adding && rsHeader.text(u"PayType") == QLatin1String("CHECK"))
                takeCheckNumber(ctx.db, rsHeader.text(u"bankid"), rsHeader.text(u"cardno"));
        });
    // The caller's counter moves only with a committed edit.
    if (answer.isEmpty())
        argLastAcctAutoNo = lastAcct;
    return answer;
}

QString clsServer::Update_ApPaymentVoid(const QString& argUnique, const QString& argVoidMemo,
                                        const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    const Kind& kind = paymentKind();
    return CashPosting::runVoid(*this, kind, argUnique, [&](Posting::Context& ctx) {
        voidDocument(ctx, kind, kArchivedHeader, kLineColumns, argVoidMemo, argUserId,
                     [&](const Recordset& l) {
                         moveInvoice(ctx.db, kind, l.text(u"invno"),
                                     l.money(u"amount") + l.money(u"dc"), Rounding::AsComputed);
                     });
        // The G/L lines are not archived.
        ctx.db.execute(QStringLiteral("DELETE FROM glckdetail WHERE invno = ?"), {ctx.number});
    });
}
