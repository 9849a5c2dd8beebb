// Fund transfers between bank accounts: one journal entry of type "TRANSFER" with the from
// account on the credit side and the to account on the debit side, and its void. An entry of
// another kind under the number (a bank account's opening balance) is not a transfer.
#include "base/Clock.h"
#include "base/SqlText.h"
#include "server/BankFrame.h"
#include "server/CashPosting.h"
#include "server/NumberSource.h"
#include "server/PostingRights.h"

namespace {

// Written to the entry and to each of its lines.
const QString kType = QStringLiteral("TRANSFER");

// The first cleared line of the entry; none: an empty record set.
Recordset clearedLine(Connection& db, const QString& number) {
    // One cleared line is enough to block both a change and a void of the whole entry; its
    // btransnum goes into the refusal text.
    return db.query(QStringLiteral("SELECT btransnum FROM gljournaldetail WHERE entryno = ? AND "
                                   "bposted = 1") +
                        sql::limit(1),
                    {number});
}

// The counter after the highest one stored under the entry.
int nextCounter(Connection& db, const QString& number) {
    // Takes the last four characters of each line key as its counter. Keys ending in 0000 and 0003
    // give 4, so a gap is not filled again; an entry without lines gives 0.
    int next = 0;
    const Recordset keys =
        db.query(QStringLiteral("SELECT autonum FROM gljournaldetail WHERE entryno = ?"), {number});
    for (Recordset k = keys; !k.eof(); k.moveNext())
        next = std::max(next, int(NumberSource::leadingNumber(k.text(u"autonum").right(4))) + 1);
    return next;
}

// Fills and saves the row target stands on, which the caller has either just added or found by its
// key. The entry number and type come from here, never from the caller's line.
void writeLine(Recordset& target, const Recordset& from, const QString& number,
               const QString& autonum) {
    target.setValue(u"autonum", autonum);
    target.setValue(u"entryno", number);
    for (const char* c :
         {"glacct", "Description", "debit", "credit", "postingcomment", "postingdate"})
        target.setValue(QString::fromLatin1(c), from.value(QString::fromLatin1(c)));
    target.setValue(u"type", kType);
    target.update();
}

}  // namespace

// Saves the entry row first and then each line sent, adding or changing it. Stored lines that the
// caller does not send are left as they are.
QString clsServer::Update_Transfer(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                   const Recordset& rsDetail) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return BankFrame::run(
        *this, BankFrame::Op::Transfer, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            Connection& db = ctx.db;
            // Only a stored entry can have cleared lines, so a new one skips this test. It comes
            // before any write to the entry.
            if (!ctx.adding) {
                const Recordset cleared = clearedLine(db, ctx.number);
                if (!cleared.eof())
                    throw Posting::Refusal(
                        CashPosting::reconciledText(cleared.text(u"btransnum"), false));
            }
            Recordset header = rsHeader;
            header.moveFirst();
            ctx.copy(header, {QStringLiteral("postingdate"), QStringLiteral("postingamount"),
                              QStringLiteral("postingcomment"), QStringLiteral("inputdate"),
                              QStringLiteral("inputtime"), QStringLiteral("userid")});
            // The entry stays a transfer whatever the caller's record says, so that it is
            // found again by its kind.
            ctx.row.setValue(u"type", kType);
            ctx.saveRow();

            Recordset added = db.openForAdd(QStringLiteral("gljournaldetail"));
            // Read once before the loop, which then counts on by itself for each added line.
            // Starting past the highest stored counter keeps new keys from meeting those of
            // existing lines.
            int counter = ctx.adding ? 0 : nextCounter(db, ctx.number);
            Recordset lines = rsDetail;
            for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
                // In a new entry a key carried by the caller's line is ignored, so a line copied
                // from another entry gets a key of its own.
                const QString autonum = ctx.adding ? QString() : lines.text(u"autonum");
                if (autonum.isEmpty()) {
                    // A line the entry does not hold yet takes the next counter of the entry.
                    added.addNew();
                    writeLine(added, lines, ctx.number, Posting::lineKey(ctx.number, counter++));
                    continue;
                }
                // The entry number is part of the search, so the key of another entry's line finds
                // nothing and is refused instead of that line being overwritten.
                Recordset stored = db.openTable(QStringLiteral("gljournaldetail"),
                                                QStringLiteral("autonum = ? AND entryno = ?"),
                                                {autonum, ctx.number});
                if (stored.eof())
                    throw Posting::Refusal(Posting::kNotFoundUpdate);
                writeLine(stored, lines, ctx.number, stored.text(u"autonum"));
            }
        });
}

// Moves the lines of a transfer to gljournaldetailvoid and then removes the lines and the entry
// itself. The copies are written before the deletion, since afterwards the archive is what remains
// of the lines.
QString clsServer::Update_TransferVoid(const QString& argUnique, const QString& argVoidMemo,
                                       const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return BankFrame::runVoid(
        *this, BankFrame::Op::TransferVoid, argUnique, [&](Posting::Context& ctx) {
            Connection& db = ctx.db;
            const Recordset cleared = clearedLine(db, ctx.number);
            if (!cleared.eof())
                throw Posting::Refusal(BankFrame::transferCleared(cleared.text(u"btransnum")));
            const Recordset lines = db.query(
                QStringLiteral("SELECT * FROM gljournaldetail WHERE entryno = ? ORDER BY autonum"),
                {ctx.number});
            // An entry without lines is refused, as there would be nothing to archive before it is
            // deleted.
            if (lines.eof())
                throw Posting::Refusal(Posting::kNotFoundUpdate);
            // Taken once, so that all archived lines of one void carry the same date and time.
            const QDateTime now = Clock::now();
            Recordset archive = db.openForAdd(QStringLiteral("gljournaldetailvoid"));
            for (Recordset l = lines; !l.eof(); l.moveNext()) {
                archive.addNew();
                archive.setValue(u"entryno", ctx.number);
                for (const char* c :
                     {"glacct", "description", "debit", "credit", "autonum", "postingdate"})
                    archive.setValue(QString::fromLatin1(c), l.value(QString::fromLatin1(c)));
                // The memo takes the place of the line's own posting comment, which is not carried
                // into the archive.
                archive.setValue(u"postingcomment", argVoidMemo);
                archive.setValue(u"voiddate", now.date());
                archive.setValue(u"voidtime", now.time());
                // Both user columns name the user who voids, not the one who entered the transfer.
                archive.setValue(u"userid", argUserId);
                archive.setValue(u"voiduser", argUserId);
                archive.update();
            }
            db.execute(QStringLiteral("DELETE FROM gljournaldetail WHERE entryno = ?"),
                       {ctx.number});
            // The entry row goes last, when its lines have been archived and deleted.
            ctx.row.deleteRecord();
        });
}
