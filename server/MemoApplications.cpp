/*
 * Applies credit or debit memos to invoices, and takes a memo's applications back, for receivables
 * and payables alike: a Ledger supplies the tables, types and captions, and one Engine does the
 * work inside Posting::transact. The memo is read first under a locking read, then each line moves
 * an invoice's balance while m_applied sums the net change, and the memo's own balance is written
 * from that sum. A memo's balance is negative while credit is left and an open invoice's is
 * positive, so applying moves both towards 0. A failed check throws Posting::Refusal out of the
 * posting's lambda.
 */
#include "server/MemoApplications.h"

#include <optional>

#include "base/Money.h"
#include "server/CashPosting.h"
#include "server/NumberSource.h"
#include "server/OpenItemBounds.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/StockPosting.h"

namespace MemoApplications {

// The values are positional and nearly all strings, so two swapped ones still compile. The memo
// caption has no separator and its users add " : ", while the invoice caption carries its own.
const Ledger kReceivables{QStringLiteral("soinv"),
                          QStringLiteral("arpay"),
                          QStringLiteral("arpayvoid"),
                          QStringLiteral("C/A"),
                          QStringLiteral("C/M"),
                          QStringLiteral("Credit Memo No."),
                          QStringLiteral("Apply Credit Entry"),
                          QStringLiteral("Invoice No : "),
                          QStringLiteral("customer"),
                          {QStringLiteral("INV"), QStringLiteral("B/F")}};
// Only INV documents can be applied to here, while receivables also accept B/F.
const Ledger kPayables{QStringLiteral("poinv"),
                       QStringLiteral("appay"),
                       QStringLiteral("appayvoid"),
                       QStringLiteral("D/A"),
                       QStringLiteral("D/M"),
                       QStringLiteral("Debit Memo No."),
                       QStringLiteral("Apply Debit Entry"),
                       QStringLiteral("P/O Invoice Register No : "),
                       QStringLiteral("vendor"),
                       {QStringLiteral("INV")}};

namespace {

// Shared by the writing of new keys and by highestCounter, which reads this many characters back
// from the right. The two must agree, or stored counters are misread and keys may repeat.
constexpr int kCounterDigits = 5;

// Columns an application row takes from the form's line.
const QStringList kLineColumns = {
    QStringLiteral("invno"),   QStringLiteral("balance"),   QStringLiteral("dc"),
    QStringLiteral("invdate"), QStringLiteral("duedate"),   QStringLiteral("dcdate"),
    QStringLiteral("terms"),   QStringLiteral("dcpercent"), QStringLiteral("paydate"),
};

// The statements of one ledger, built once (without the engine's locking read, which each use
// appends).
struct Statements {
    explicit Statements(const Ledger& ledger) {
        memo = QStringLiteral("SELECT custno, balance FROM ") + ledger.documents +
               QStringLiteral(" WHERE invno = ? AND type = ?");
        counters = QStringLiteral("SELECT transnumseq FROM ") + ledger.applications +
                   QStringLiteral(" WHERE transnum = ?");
        // One placeholder for each debit type: receivables get "IN (?,?)", payables "IN (?)".
        // moveInvoice binds the invoice number first and then the types, in this order.
        QStringList marks;
        for (qsizetype i = 0; i < ledger.debitTypes.size(); ++i)
            marks << QStringLiteral("?");
        invoice = QStringLiteral("SELECT custno, balance, type FROM ") + ledger.documents +
                  QStringLiteral(" WHERE invno = ? AND type IN (") + marks.join(u',') + u')';
        balance = QStringLiteral("UPDATE ") + ledger.documents +
                  QStringLiteral(" SET balance = ?, payflag = ? WHERE invno = ? AND type = ?");
    }
    QString memo, counters, invoice, balance;
};

// The ledger is recognised by its address, not its contents, so callers must pass kReceivables or
// kPayables itself: a copy of kPayables would fail the assertion or, with assertions off, get the
// receivables statements. The statics live until the program ends, so an Engine may keep a
// reference.
const Statements& statementsOf(const Ledger& ledger) {
    static const Statements receivables(kReceivables);
    static const Statements payables(kPayables);
    if (&ledger == &kPayables)
        return payables;
    Q_ASSERT(&ledger == &kReceivables);
    return receivables;
}

class Engine {
public:
    // The ledger and the memo number are kept as references, so both must outlive the engine. An
    // engine serves one call only, since m_applied is never reset.
    Engine(clsServer& server, Connection& db, const Ledger& ledger, const QString& memo)
        : m_server(server), m_db(db), m_ledger(ledger), m_sql(statementsOf(ledger)), m_memo(memo) {}

    // The memo, read so that no other posting changes it until this one ends.
    void readMemo(const QString& notFound) {
        // The type is part of the search, so a document of another type with the same number is
        // not taken for the memo.
        const Recordset r =
            m_db.query(m_db.withLockingRead(m_sql.memo), {m_memo, m_ledger.memoType});
        if (r.eof())
            throw Posting::Refusal(notFound);
        // moveInvoice checks invoices against this party, and settleMemo and voidRows start from
        // this balance, so readMemo has to run before them.
        m_party = r.text(u"custno");
        m_balance = r.money(u"balance");
    }

    QString memoNotFound() const {
        return m_ledger.memoCaption + QStringLiteral(" : ") + m_memo +
               QStringLiteral(" not found! Check this ") + m_ledger.memoCaption +
               QStringLiteral(" then try again!");
    }

    // Handles three kinds of line: without orgtransnum it is a new application, with an unchanged
    // amount it is skipped, and otherwise the stored row is corrected. Invoice balances are
    // written line by line, so a later line for the same invoice sees what the earlier ones took:
    // with 100 open, lines of 60 and 50 are refused at the second, when 40 is left.
    void applyLines(int dbFlag, const Recordset& linesIn, int lastAutoNo) {
        // With dbFlag 2 numbering continues after the larger of the two counters: stored rows up
        // to 3 and a lastAutoNo of 5 give the next new row 6.
        int counter = highestCounter();
        if (dbFlag == 2)
            counter = std::max(counter, lastAutoNo);
        // linesIn is const, and stepping through the rows needs a cursor that can move.
        Recordset lines = linesIn;
        if (lines.recordCount() == 0)
            return;
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            const Money amount = Money::fromDouble(lines.toDouble(u"amount"));
            const QString invoice = lines.text(u"invno");
            // Credit is given back by lowering the amount of an existing application, never by a
            // negative line.
            if (amount < Money())
                throw Posting::Refusal(m_ledger.invoiceCaption + invoice +
                                       QStringLiteral(" : the amount applied cannot be less than "
                                                      "0! Check this invoice then try again!"));
            const QString original = lines.text(u"orgtransnum");
            if (original.isEmpty()) {
                if (amount.isZero())
                    continue;  // nothing applied, no row
                // Runs before the row is added, so a line whose invoice is missing, foreign or
                // short of balance is refused without a row.
                moveInvoice(invoice, amount);
                // One record set adds every new row of the call.
                if (!m_added)
                    m_added.emplace(m_db.openForAdd(m_ledger.applications));
                Recordset& row = *m_added;
                row.addNew();
                row.setValue(u"transnumseq",
                             NumberSource::format(m_memo, kCounterDigits, ++counter));
                write(row, lines, amount);
                continue;
            }
            // Both values pass through the same conversion, so Money is compared rather than raw
            // doubles. The line is skipped whole: a change in its other columns alone is not
            // stored.
            if (amount == Money::fromDouble(lines.toDouble(u"orgamount")))
                continue;  // unchanged
            // The form's orgtransnum holds the row's transnumseq; the transnum column holds the
            // memo number.
            Recordset row =
                m_db.openTable(m_ledger.applications,
                               QStringLiteral("transnum = ? AND transnumseq = ? AND type = ?") +
                                   m_db.lockingRead(),
                               {m_memo, original, m_ledger.rowType});
            // A stored row that is gone refuses the posting; it is not added anew.
            if (row.eof())
                throw Posting::Refusal(Posting::kNotFoundUpdate);
            // The stored amount is what the invoice carries now, whatever the form last saw.
            const Money stored = row.money(u"amount");
            const QString storedInvoice = row.text(u"invno");
            if (storedInvoice.compare(invoice, Qt::CaseInsensitive) == 0) {
                // Only the difference moves: a stored 40 edited to 25 gives -15, so the invoice's
                // balance rises by 15 and the memo regains 15 of credit.
                moveInvoice(invoice, amount - stored);
            } else {
                // The line now names another invoice: the old one gets its whole stored amount
                // back and the new one takes the full new amount. With 40 stored and 25 entered,
                // m_applied still changes by the net -15.
                moveInvoice(storedInvoice, -stored);
                moveInvoice(invoice, amount);
            }
            // An amount of 0 with a dc left keeps its row; both must be 0 for it to go.
            if (amount.isZero() && Money::fromDouble(lines.toDouble(u"dc")).isZero()) {
                row.deleteRecord();  // edited down to nothing: the row goes
                continue;
            }
            // transnumseq is not among the columns written here, so a corrected row keeps its key.
            write(row, lines, amount);
        }
    }

    // The memo's balance after what this call applied or gave back; it never rises above 0.
    void settleMemo() {
        // Checked after all lines, so credit given back by one line can pay for another whatever
        // their order. A memo at -100 with 30 applied becomes -70; with 120 applied it would be 20
        // and is refused.
        const Money balance = m_balance + m_applied;
        if (balance > Money())
            throw Posting::Refusal(
                m_ledger.memoCaption + QStringLiteral(" : ") + m_memo +
                QStringLiteral(" : the amounts applied are more than its unapplied credit of ") +
                (-m_balance).format() + QStringLiteral("! Check this ") + m_ledger.memoCaption +
                QStringLiteral(" then try again!"));
        storeBalance(m_memo, m_ledger.memoType, balance.openBalance());
    }

    // Copies each application to the archive table and gives its amount back to the invoice, then
    // deletes the rows in one statement and restores the memo.
    void voidRows() {
        const Recordset rows =
            m_db.query(QStringLiteral("SELECT * FROM ") + m_ledger.applications +
                           QStringLiteral(" WHERE transnum = ? AND type = ? ORDER BY transnumseq") +
                           m_db.lockingRead(),
                       {m_memo, m_ledger.rowType});
        Recordset archive = m_db.openForAdd(m_ledger.archive);
        int count = 0;
        for (Recordset r = rows; !r.eof(); r.moveNext(), ++count) {
            CashPosting::archiveLine(archive, r, CashPosting::kLineColumns);
            moveInvoice(r.text(u"invno"), -r.money(u"amount"));
        }
        const int removed = m_db.execute(QStringLiteral("DELETE FROM ") + m_ledger.applications +
                                             QStringLiteral(" WHERE transnum = ? AND type = ?"),
                                         {m_memo, m_ledger.rowType});
        // The delete must remove exactly as many rows as were archived, or a row could vanish
        // without its copy or its invoice's correction.
        if (removed != count)
            throw Posting::Refusal(Posting::kNotFoundVoid);
        // m_applied is negative here, so the credit grows back: a memo at -70 with 30 applied
        // returns to -100. Giving back cannot push it above 0, hence no check as in settleMemo.
        storeBalance(m_memo, m_ledger.memoType, (m_balance + m_applied).openBalance());
    }

    // Action 2 releases the edit lock, and the empty computer and user are filled in by
    // lockOperation with this server object's own. The row is deleted in the posting's
    // transaction, so this must run inside it. An answer, such as a lock taken over by another
    // workstation or a database error, refuses the whole posting.
    void releaseLock() {
        const QString answer = m_server.Sets_LockWithoutOpenConn(
            m_ledger.documents, m_ledger.memoCaption, m_ledger.lockForm, m_memo, 2, {}, {});
        if (!answer.isEmpty())
            throw Posting::Refusal(answer);
    }

private:
    // The highest counter among the memo's stored rows, so new rows never take a stored key.
    int highestCounter() {
        // The search is by memo number alone, without the row type, so rows of other types count
        // too. A key whose end is not a number counts as 0, and a memo without rows starts at 0.
        const Recordset rows = m_db.query(m_sql.counters, {m_memo});
        int highest = 0;
        for (Recordset r = rows; !r.eof(); r.moveNext())
            highest = std::max(highest, r.text(0).right(kCounterDigits).toInt());  // transnumseq
        return highest;
    }

    // The party comes from the memo as read, not from the form's line. A new row must have its
    // transnumseq set before this call, because update() is called here.
    void write(Recordset& row, const Recordset& line, Money amount) {
        row.setValue(u"transnum", m_memo);
        for (const QString& c : kLineColumns)
            row.setValue(c, line.value(c));
        row.setValue(u"custno", m_party);
        row.setValue(u"amount", QVariant::fromValue(amount));
        row.setValue(u"payflag", 0);
        row.setValue(u"type", m_ledger.rowType);
        row.update();
    }

    // Applies change to an invoice of the memo's party (a negative change gives back). What
    // raises the applied amount takes at most the invoice's open balance.
    void moveInvoice(const QString& invoice, Money change) {
        QVariantList params;
        params.reserve(1 + m_ledger.debitTypes.size());
        params << invoice;
        for (const QString& type : m_ledger.debitTypes)
            params << type;
        const Recordset r = m_db.query(m_db.withLockingRead(m_sql.invoice), params);
        if (r.eof())
            throw Posting::Refusal(
                m_ledger.invoiceCaption + invoice +
                QStringLiteral(" not found! Check this invoice then try again!"));
        const Money balance = r.money(u"balance");
        // Party and open balance are checked only when more is applied. Giving back skips both
        // checks, so an edit or a void can always undo an earlier application to an invoice that
        // still exists.
        if (change > Money()) {
            if (r.textView(u"custno").compare(m_party, Qt::CaseInsensitive) != 0)
                throw Posting::Refusal(QStringLiteral("Invoice No. : ") + invoice +
                                       QStringLiteral(" is not the selected ") + m_ledger.party +
                                       QStringLiteral("'s invoice!"));
            if (change > balance)
                throw Posting::Refusal(
                    m_ledger.invoiceCaption + invoice +
                    QStringLiteral(" : the amount applied is more than its open balance of ") +
                    balance.format() + QStringLiteral("! Check this invoice then try again!"));
        }
        // The type comes from the row just read, so the update meets that same document when
        // several debit types are allowed.
        storeBalance(invoice, r.text(u"type"), (balance - change).openBalance());
        m_applied += change;
    }

    void storeBalance(const QString& number, const QString& type, Money balance) {
        // A balance of 0 sets payflag 3, any other sets 0, so giving an amount back also reopens a
        // settled document. Anything but exactly one updated row is refused.
        if (m_db.execute(m_sql.balance, {QVariant::fromValue(balance), balance.isZero() ? 3 : 0,
                                         number, type}) != 1)
            throw Posting::Refusal(Posting::kNotFoundUpdate);
        // Memo and invoices share this method, and the number decides which caption goes with the
        // document.
        const QString label = number == m_memo ? m_ledger.memoCaption + QStringLiteral(" : ")
                                               : m_ledger.invoiceCaption;
        OpenItemBounds::label(m_db, m_ledger.documents, number, label);
    }

    clsServer& m_server;
    Connection& m_db;
    const Ledger& m_ledger;
    const Statements& m_sql;
    const QString& m_memo;
    // Empty until readMemo has run.
    QString m_party;
    Money m_balance;  // the memo's balance as read
    Money m_applied;  // what this call applied (given back counts negative)
    std::optional<Recordset> m_added;
};

}  // namespace

// The order matters: the memo is read before any line needs its party, and settled once m_applied
// is complete. The lock is released last, after every check has passed, and only with dbFlag 2.
QString apply(clsServer& server, const Ledger& ledger, const QString& memo, int dbFlag,
              const Recordset& lines, int lastAutoNo) {
    return Posting::transact(server, ledger.memoCaption, [&](Connection& db) {
        OpenItemBounds::Watch bounds(db, ledger.memoCaption + u' ' + memo, false);
        Engine engine(server, db, ledger, memo);
        engine.readMemo(engine.memoNotFound());
        engine.applyLines(dbFlag, lines, lastAutoNo);
        engine.settleMemo();
        bounds.check();
        if (dbFlag == 2)
            engine.releaseLock();
    });
}

// Releases the edit lock in every case, unlike apply, so a void is refused when another
// workstation holds the memo's lock.
QString voidAll(clsServer& server, const Ledger& ledger, const QString& memo) {
    return Posting::transact(server, ledger.memoCaption, [&](Connection& db) {
        OpenItemBounds::Watch bounds(db, ledger.memoCaption + u' ' + memo, true);
        Engine engine(server, db, ledger, memo);
        engine.readMemo(Posting::kNotFoundVoid);
        engine.voidRows();
        bounds.check();
        engine.releaseLock();
    });
}

}  // namespace MemoApplications

QString clsServer::Update_SalesCreditMemoApply(const QString& argUnique, int argdbFlag,
                                               const Recordset& rsDetail,
                                               const QString& argSalesOrderNo, int argLastAutoNo) {
    // A named object, so that it lives until the posting has returned; an unnamed temporary would
    // end at once. __func__ passes this method's own name, so renaming the method changes what is
    // passed.
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    Q_UNUSED(argSalesOrderNo);
    return MemoApplications::apply(*this, MemoApplications::kReceivables, argUnique, argdbFlag,
                                   rsDetail, argLastAutoNo);
}

QString clsServer::Update_SalesCreditMemoApplyVoid(const QString& argUnique,
                                                   const QString& argVoidMemo,
                                                   const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    Q_UNUSED(argVoidMemo);
    Q_UNUSED(argUserId);
    return MemoApplications::voidAll(*this, MemoApplications::kReceivables, argUnique);
}

// Same path as the sales side, but on poinv and appay, with debit memo captions in the refusals.
QString clsServer::Update_PurchaseDebitMemoApply(const QString& argUnique, int argdbFlag,
                                                 const Recordset& rsDetail,
                                                 const QString& argSalesOrderNo,
                                                 int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    Q_UNUSED(argSalesOrderNo);
    return MemoApplications::apply(*this, MemoApplications::kPayables, argUnique, argdbFlag,
                                   rsDetail, argLastAutoNo);
}

QString clsServer::Update_PurchaseDebitMemoApplyVoid(const QString& argUnique,
                                                     const QString& argVoidMemo,
                                                     const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    Q_UNUSED(argVoidMemo);
    Q_UNUSED(argUserId);
    // Every application of the memo is taken back; a single one is undone through the apply call,
    // with its amount set to 0.
    return MemoApplications::voidAll(*this, MemoApplications::kPayables, argUnique);
}
