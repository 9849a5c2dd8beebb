// Bank, income and expense accounts (glacct) and the opening balance of a bank account, kept
// as one journal entry of type "BANKBEGBAL": the bank line against the equity account.
#include "base/Clock.h"
#include "server/BankFrame.h"
#include "server/PostingRights.h"

namespace {

const QString kComment = QStringLiteral("Bank Opening Balance");
// Stored entries are found again by this type as well as by number, so a changed value would leave
// existing entries unmatched and their edits refused.
const QString kType = QStringLiteral("BANKBEGBAL");
const QString kEquity = QStringLiteral("BEGEQUITY");

// The amount is signed, and an invalid date stands for no date: it is written as null.
struct Balance {
    Money amount;
    QDate date;
};

// The account's stored entry changes in place; a number that names no opening-balance entry
// (or one without its two lines) refuses the save.
Recordset storedEntry(Connection& db, const QString& entryNo) {
    // Matching the type too keeps a number that belongs to some other kind of journal entry from
    // being overwritten.
    Recordset entry = db.openTable(QStringLiteral("gljournal"),
                                   QStringLiteral("entryno = ? AND type = ?"), {entryNo, kType});
    if (entry.eof())
        throw Posting::Refusal(Posting::kNotFoundUpdate);
    return entry;
}

// Fills and saves one journal line. The caller has already placed the record set on a new record
// or on the stored line.
void writeLine(Recordset& line, const QString& autonum, const QString& entryNo,
               const QString& account, const QVariant& description, Money debit, Money credit,
               const Balance& b) {
    line.setValue(u"autonum", autonum);
    line.setValue(u"entryno", entryNo);
    line.setValue(u"glacct", account);
    line.setValue(u"description", description);
    line.setValue(u"debit", QVariant::fromValue(debit));
    line.setValue(u"credit", QVariant::fromValue(credit));
    line.setValue(u"postingcomment", kComment);
    line.setValue(u"postingdate", b.date.isValid() ? QVariant(b.date) : QVariant());
    line.setValue(u"type", kType);
    line.setValue(u"bposted", 0);
    line.update();
}

void writeEntry(Connection& db, const Recordset& record, const QString& account,
                const QString& entryNo, bool stored, const Balance& b) {
    Recordset entry =
        stored ? storedEntry(db, entryNo) : db.openForAdd(QStringLiteral("gljournal"));
    if (!stored)
        entry.addNew();
    // One reading of the clock serves both columns, so date and time cannot fall on different
    // sides of midnight.
    const QDateTime now = Clock::now();
    entry.setValue(u"entryno", entryNo);
    entry.setValue(u"postingdate", b.date.isValid() ? QVariant(b.date) : QVariant());
    // The entry itself carries the size of the balance without its sign; the sign shows only in
    // which side each line uses.
    entry.setValue(u"postingamount",
                   QVariant::fromValue(b.amount < Money() ? -b.amount : b.amount));
    entry.setValue(u"postingcomment", kComment);
    entry.setValue(u"type", kType);
    entry.setValue(u"inputdate", now.date());
    entry.setValue(u"inputtime", now.time());
    entry.setValue(u"userid", record.value(u"userid"));
    entry.update();

    // The bank line takes these two as they are and the equity line takes them swapped, so the
    // entry balances. A balance of 1500.00 debits the bank and credits equity; -200.00 gives debit
    // 0 and credit 200.00 for the bank, and the reverse for equity. Zero leaves both sides at
    // zero.
    const bool positive = b.amount > Money();
    const Money debit = positive ? b.amount : Money();
    const Money credit = positive ? Money() : -b.amount;
    if (!stored) {
        Recordset lines = db.openForAdd(QStringLiteral("gljournaldetail"));
        lines.addNew();
        // The keys come from the account, not the entry number: account 1010 gets 10100001 and
        // 10100002. The suffixes sort the bank line first, which the rewrite of a stored entry
        // relies on.
        writeLine(lines, account + QStringLiteral("0001"), entryNo, account, record.value(u"uname"),
                  debit, credit, b);
        lines.addNew();
        writeLine(lines, account + QStringLiteral("0002"), entryNo, kEquity, kComment, credit,
                  debit, b);
        return;
    }
    // The bank line first, the equity line second, each keeping its key.
    const Recordset keys = db.query(
        QStringLiteral("SELECT autonum FROM gljournaldetail WHERE entryno = ? ORDER BY autonum"),
        {entryNo});
    // Lines are told apart by position alone, so anything other than exactly two is refused before
    // either is touched.
    if (keys.recordCount() != 2)
        throw Posting::Refusal(Posting::kNotFoundUpdate);
    Recordset k = keys;
    for (int i = 0; i < 2; ++i, k.moveNext()) {
        Recordset line = db.openTable(QStringLiteral("gljournaldetail"),
                                      QStringLiteral("autonum = ?"), {k.value(u"autonum")});
        if (i == 0)
            writeLine(line, line.text(u"autonum"), entryNo, account, record.value(u"uname"), debit,
                      credit, b);
        else
            writeLine(line, line.text(u"autonum"), entryNo, kEquity, kComment, credit, debit, b);
    }
}

}  // namespace

QString clsServer::Update_Glaccount(QString& argUnique, int argdbFlag, const Recordset& rstBlank) {
    // A bank account belongs to the Bank Setup, any other to the Expense Code Setup.
    Recordset given = rstBlank;
    given.moveFirst();
    // An empty record set or a missing accttype field counts as not a bank account.
    const bool bank = !given.eof() && given.hasField(u"accttype") &&
                      given.text(u"accttype").trimmed().compare(u"Bank", Qt::CaseInsensitive) == 0;
    const PostingRights::Operation operation(
        *this, bank ? QStringLiteral("Update_Glaccount bank") : QStringLiteral("Update_Glaccount"),
        argdbFlag);
    return BankFrame::run(
        *this, BankFrame::Op::Account, argUnique, argdbFlag, rstBlank, [&](Posting::Context& ctx) {
            Recordset record = rstBlank;
            record.moveFirst();
            // Rounding comes before the comparison with the stored balance, so 100.004 against a
            // stored 100.00 is no change.
            const Balance given{record.money(u"begBal").roundedToCents(),
                                record.date(u"postingdate")};
            Balance stored;
            // The old balance has to be read before the row is overwritten below, or no edit would
            // ever look like a change.
            if (!ctx.adding) {
                stored.amount = ctx.row.money(u"begBal");
                stored.date = ctx.row.date(u"postingdate");
                // A row that had no date borrows the new one, so filling in the date alone does
                // not rewrite an existing entry.
                if (!stored.date.isValid())
                    stored.date = given.date;
            }
            ctx.copy(record, {QStringLiteral("uname"), QStringLiteral("gltype"),
                              QStringLiteral("accttype"), QStringLiteral("nextno"),
                              QStringLiteral("nextdepositno"), QStringLiteral("breakid")});
            ctx.row.setValue(u"begBal", QVariant::fromValue(given.amount));
            ctx.row.setValue(u"postingdate",
                             given.date.isValid() ? QVariant(given.date) : QVariant());
            ctx.saveRow();

            const QString entryNo = record.text(u"sourcetransnum").trimmed();
            // A new account needs only a nonzero balance, while an existing account without an
            // entry also needs a valid date. Where an entry exists, any difference counts,
            // including a change to zero: going from 500.00 to 0 keeps the entry and rewrites its
            // lines with zero on both sides.
            bool write = false;
            if (ctx.adding)
                write = !given.amount.isZero();
            else if (entryNo.isEmpty())
                write = !given.amount.isZero() && given.date.isValid();
            else
                write = given.amount != stored.amount || given.date != stored.date;
            if (!write)
                return;
            // The entry number alone decides between rewriting and adding. A new number is drawn
            // only here, after the test above, so a save that leaves the journal alone uses none
            // up.
            writeEntry(ctx.db, record, ctx.number,
                       entryNo.isEmpty()
                           ? BankFrame::drawNumber(ctx.db, QStringLiteral("no_begbal"))
                           : entryNo,
                       !entryNo.isEmpty(), given);
        });
}
