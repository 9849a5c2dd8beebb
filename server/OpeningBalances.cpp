// Customer and vendor opening balances: invoices still open when the books began, one header
// row each (kind flag 2, no lines), saved as a batch in one transaction.
#include <limits>

#include "base/Dates.h"
#include "server/NumberSource.h"
#include "server/OpenItems.h"
#include "server/Posting.h"
#include "server/StockPosting.h"

namespace OpenItems {

const OpeningLedger kCustomerOpening{kReceivables, true, QStringLiteral("Customer Beg Balance"),
                                     QStringLiteral("A/R Debit Invoice Entry"),
                                     QStringLiteral("Customer Beg Balance")};
const OpeningLedger kVendorOpening{kPayables, false, QStringLiteral("Vendor Beg Balance"),
                                   QStringLiteral("Vendor Beg Balance Entry"),
                                   QStringLiteral("Vendor Beg Balance")};

namespace {

const QString kMemo = QStringLiteral("Beginning Balance Invoice");

// The guard that makes the counter's read-and-raise one step across workstations: a lock row
// under a key no document number can have (numbers are shorter). Taken at the start of the
// batch, so a second saver waits until this batch has committed and then sees its stamps.
const QString kCounterGuard = QStringLiteral("opening balance counter (system)");

QDate dateOf(const Recordset& row, QStringView field) {
    const QVariant v = row.value(field);
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return row.date(field);
    const QString text = v.toString();
    QDate d = Dates::parseMdy(text);
    if (!d.isValid())
        d = Dates::fromIsoDate(text);
    if (!d.isValid())
        throw DbError(DbError::Kind::Other, 13, QStringLiteral("Type mismatch"));
    return d;
}

class Batch {
public:
    Batch(clsServer& server, Connection& db, const OpeningLedger& ledger, QString& argUnique)
        : m_server(server),
          m_db(db),
          m_ledger(ledger),
          m_table(ledger.ledger.headerTable),
          m_flag(ledger.ledger.flagColumn),
          m_number(argUnique) {}

    // The counter continues after the caller's value or the highest stamp stored, whichever is
    // larger, so that two workstations never form the same number.
    void startCounter(int argLastAutoNo) {
        Recordset guard = m_db.openForAdd(QStringLiteral("locktable"));
        guard.addNew();
        guard.setValue(u"lockid", m_table + kCounterGuard);
        guard.setValue(u"tablename", m_table);
        guard.setValue(u"uidvalue", kCounterGuard);
        guard.setValue(u"formname", m_ledger.formCaption);
        guard.update();
        const Recordset top =
            m_db.query(QStringLiteral("SELECT MAX(versionstamp) AS stamp FROM ") + m_table +
                       QStringLiteral(" WHERE ") + m_flag + QStringLiteral(" = 2"));
        const qint64 stored = top.eof() || top.isNull(u"stamp") ? 0 : top.toInt(u"stamp");
        m_counter = std::max<qint64>(argLastAutoNo, stored);
    }

    void endCounter() {
        m_db.execute(QStringLiteral("DELETE FROM locktable WHERE lockid = ?"),
                     {m_table + kCounterGuard});
    }

    void write(const Recordset& row) {
        const QString typed = row.text(u"invno");
        const bool adding = row.textView(u"versionstamp").isEmpty();
        Recordset stored;
        if (adding) {
            stored = m_db.openForAdd(m_table);
        } else {
            // Only an opening balance is changed here; any other row of the number is not one.
            stored = m_db.openTable(m_table,
                                    QStringLiteral("invno = ? AND ") + m_flag +
                                        QStringLiteral(" = 2 AND type = ?") + m_db.lockingRead(),
                                    {typed, QStringLiteral("INV")});
            if (stored.eof())
                throw Posting::Refusal(QStringLiteral("Error : Beginning Balance Invoice No. : ") +
                                       typed + QStringLiteral(" not found ! Update canceled !"));
        }
        const QDate newDate = dateOf(row, u"invdate");
        const QDate oldDate = adding ? newDate : stored.date(u"invdate");
        const QString closed = m_server.is_Closed(
            oldDate, newDate, false, m_ledger.ledger.receivables, !m_ledger.ledger.receivables);
        if (!closed.isEmpty())
            throw Posting::Refusal(closed);

        const Money total = Money::fromDouble(row.toDouble(u"total"));
        const Money open = Money::fromDouble(row.toDouble(u"balance"));
        Money balance = open;
        if (!adding) {
            // What has been applied since the opening stays applied.
            Money applied = stored.money(u"total") - stored.money(u"balance");
            if (m_ledger.keepsPaidBefore)
                applied -= stored.money(u"amtpaid");
            if (total.isZero() && open.isZero() && applied.isZero()) {
                // A line that moved nothing (a post-dated check holding part of it, a payment
                // line of 0) still names it: the row stays until that line is voided.
                refuseWhileNamed(m_db, m_ledger.ledger.paymentTable, kMemo, typed);
                stored.deleteRecord();
                return;
            }
            balance = open - applied;
        }

        if (adding && typed == Posting::kAutoNo) {
            if (m_counter >= std::numeric_limits<qint32>::max())
                throw DbError(DbError::Kind::Other, 6, QStringLiteral("Overflow"));
            ++m_counter;
            m_number = QStringLiteral("BB-") + NumberSource::format({}, 7, m_counter);
        } else {
            m_number = typed;
        }
        if (adding)
            stored.addNew();
        fill(stored, row, total, open, balance);
        if (adding)
            stored.setValue(u"versionstamp", m_counter);
        stored.update();
    }

private:
    void fill(Recordset& r, const Recordset& row, Money total, Money open, Money balance) {
        const QString none;
        const QDate date = dateOf(row, u"invdate");
        r.setValue(u"custno", row.value(u"custno"));
        r.setValue(u"badressname", row.value(u"badressname"));
        for (const char16_t* c :
             {u"baddress1", u"baddress2", u"bcity", u"bstate", u"bzip", u"bcountry", u"sono"})
            r.setValue(c, none);
        r.setValue(u"invno", m_number);
        r.setValue(u"invdate", date);
        r.setValue(u"orddate", date);
        r.setValue(u"duedate", dateOf(row, u"duedate"));
        r.setValue(u"dcdate", date);
        for (const char16_t* c : {u"freight", u"tax", u"dc"})
            r.setValue(c, QVariant::fromValue(Money()));
        r.setValue(u"amount", QVariant::fromValue(total));
        r.setValue(u"dcamtentered", QStringLiteral("N"));
        r.setValue(u"tdcpercent", 0.0);
        r.setValue(u"balance", QVariant::fromValue(balance));
        if (m_ledger.keepsPaidBefore) {
            r.setValue(u"amtpaid", QVariant::fromValue(total - open));
            r.setValue(u"total", QVariant::fromValue(total));
        } else {
            r.setValue(u"total", QVariant::fromValue(open));
        }
        // Opening balances count as settled only at exactly 0.
        r.setValue(u"payflag", balance.isZero() ? 3 : 0);
        r.setValue(u"inputdate", row.value(u"inputdate"));
        r.setValue(u"inputtime", row.value(u"inputtime"));
        r.setValue(u"userid", row.value(u"userid"));
        r.setValue(u"sadressname", QStringLiteral(" None"));
        for (const char16_t* c :
             {u"saddress1", u"saddress2", u"scity", u"sstate", u"szip", u"scountry"})
            r.setValue(c, none);
        r.setValue(u"memo", kMemo);
        r.setValue(u"terms", row.value(u"terms"));
        r.setValue(u"salesman", none);
        r.setValue(u"shipvia", none);
        r.setValue(u"ordtype", 0);
        r.setValue(u"ordstatus", 0);
        r.setValue(u"type", QStringLiteral("INV"));
        r.setValue(m_flag, 2);
        r.setValue(u"custpo", none);
        r.setValue(u"taxrate", 0.0);
        r.setValue(u"fob", none);
        r.setValue(u"remark", none);
        if (!m_ledger.ledger.receivables)
            return;
        r.setValue(u"housefactor", QStringLiteral("H"));
        r.setValue(u"commission", 0.0);
        for (const char16_t* c : {u"ordtyperef", u"ordstatusref", u"seasoncode", u"deptcode",
                                  u"salesman2", u"salesman3"})
            r.setValue(c, none);
        for (const char16_t* c : {u"commrate1", u"commrate2", u"commrate3"})
            r.setValue(c, 0.0);
    }

    clsServer& m_server;
    Connection& m_db;
    const OpeningLedger& m_ledger;
    QString m_table;
    QString m_flag;
    QString& m_number;
    qint64 m_counter = 0;
};

}  // namespace

QString postOpeningBalances(clsServer& server, const OpeningLedger& ledger, QString& argUnique,
                            int argdbFlag, const Recordset& rows, int argLastAutoNo) {
    // A batch without rows is a failure before anything begins, as moving to its first row is.
    if (rows.recordCount() == 0)
        return clsServer::Gets_ErrorText(
            {}, DbError(DbError::Kind::Other, 3021,
                        QStringLiteral("Either BOF or EOF is True, or the current record has "
                                       "been deleted. Requested operation requires a current "
                                       "record.")));
    return Posting::transact(server, ledger.failureCaption, [&](Connection& db) {
        Batch batch(server, db, ledger, argUnique);
        batch.startCounter(argLastAutoNo);
        Recordset list = rows;
        for (list.moveFirst(); !list.eof(); list.moveNext())
            batch.write(list);
        batch.endCounter();
        if (argdbFlag == 2) {
            const QString answer =
                server.Sets_LockWithoutOpenConn(ledger.ledger.headerTable, ledger.lockCaption,
                                                ledger.formCaption, argUnique, 2, {}, {});
            if (!answer.isEmpty())
                throw Posting::Refusal(answer);
        }
    });
}

}  // namespace OpenItems
