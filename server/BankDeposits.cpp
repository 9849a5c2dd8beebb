// Bank deposit registers: one deposit row per bank account and slip, the slip numbers of the
// banks, the deposit marks of the receipts (arpayheader) that went into the deposit, and the
// link from each deposit row to the applied lines of its receipts.
#include "base/SqlText.h"
#include "server/BankFrame.h"
#include "server/CashPosting.h"
#include "server/NumberSource.h"
#include "server/PostingRights.h"
#include "server/TextNumbers.h"

namespace {

const QString kDetailMissing =
    QStringLiteral("Error : Bank deposit detail is missing ! Update canceled !");

QString rowKey(const QString& number, int counter) {
    return number + QStringLiteral("%1").arg(counter, 5, 10, QLatin1Char('0'));
}

// The counter after the highest one stored under the register, so that new rows of an edit
// never take the key of a stored row further down the list.
int nextCounter(Connection& db, const QString& number) {
    int next = 1;
    const Recordset keys = db.query(
        QStringLiteral("SELECT transnumseq FROM bankdeposit WHERE transnum = ?"), {number});
    for (Recordset k = keys; !k.eof(); k.moveNext())
        next =
            std::max(next, int(NumberSource::leadingNumber(k.text(u"transnumseq").right(5))) + 1);
    return next;
}

void refuseReconciled(Connection& db, const QString& number) {
    const Recordset cleared =
        db.query(QStringLiteral("SELECT btransnum FROM bankdeposit WHERE transnum = ? AND "
                                "bposted = 1") +
                     sql::limit(1),
                 {number});
    if (!cleared.eof())
        throw Posting::Refusal(CashPosting::reconciledText(cleared.text(u"btransnum"), false));
}

void writeRow(Recordset& target, const Recordset& from, const QString& number, const QString& key) {
    target.setValue(u"transnum", number);
    target.setValue(u"transnumseq", key);
    target.setValue(u"bankid", from.value(u"bankid"));
    target.setValue(u"depositdate", from.value(u"depositdate"));
    target.setValue(u"amount", QVariant::fromValue(from.money(u"amount").roundedToCents()));
    target.setValue(u"depositno", from.value(u"depositno"));
    target.setValue(u"memo", from.value(u"Memo"));
    target.setValue(u"inputdate", from.value(u"inputdate"));
    target.setValue(u"inputtime", from.value(u"inputtime"));
    target.setValue(u"userid", from.value(u"userid"));
    target.update();
}

// A new register moves the bank's next slip number past the slip it used; it never goes back.
void advanceSlip(Connection& db, const QString& bank, const QString& slip) {
    const Recordset account = db.query(
        QStringLiteral("SELECT uid, nextdepositno FROM glacct WHERE uid = ?") + db.lockingRead(),
        {bank});
    if (account.eof() || NumberSource::leadingNumber(slip) <
                             NumberSource::leadingNumber(account.text(u"nextdepositno")))
        return;
    db.execute(QStringLiteral("UPDATE glacct SET nextdepositno = ? WHERE uid = ?"),
               {TextNumbers::following(slip), account.value(u"uid")});
}

// A receipt belongs to at most one register: it is ticked only while undeposited or in this
// one, and an untick takes it out of this register only.
void markReceipt(Connection& db, const Recordset& line, const QString& number) {
    const QString receiptNo = line.text(u"transnum");
    const Recordset receipt =
        db.query(QStringLiteral("SELECT transnum, deposittransnum FROM arpayheader WHERE "
                                "transnum = ?") +
                     db.lockingRead(),
                 {receiptNo});
    if (receipt.eof())
        return;
    const QString owner = receipt.text(u"deposittransnum");
    const bool ours = owner.isEmpty() || owner.compare(number, Qt::CaseInsensitive) == 0;
    const QString set = QStringLiteral(
        "UPDATE arpayheader SET glacct = ?, depositno = ?, deposittransnum = ? WHERE transnum = ?");
    if (line.toInt(u"deposit") == 1) {
        if (!ours)
            throw Posting::Refusal(QStringLiteral("Register # : ") + receiptNo +
                                   QStringLiteral(" is deposited already (Bank Deposit Register "
                                                  "No. : ") +
                                   owner + QStringLiteral(") ! Update canceled !"));
        db.execute(set, {line.text(u"glacct"), line.text(u"depositno"), number,
                         receipt.value(u"transnum")});
    } else if (ours) {
        db.execute(set, {QString(), QString(), QString(), receipt.value(u"transnum")});
        db.execute(QStringLiteral("UPDATE arpay SET custchecktransnum = NULL, lineamount = NULL "
                                  "WHERE transnum = ?"),
                   {receipt.value(u"transnum")});
    }
}

// Links each deposit row of the register to the receipts it holds, as the deposit report reads
// them: the row's own number (transno, drawn once per row); on every applied line of its
// receipts that number, "-" and the line's place, with the total of the line's invoice; and for
// a row of refunds received from vendors alone (postno -2) the refund lines, kept in aprefund
// under the row's number.
void linkDepositLines(Connection& db, const QString& number) {
    const Recordset rows = db.query(QStringLiteral("SELECT transnumseq, bankid, depositno, transno "
                                                   "FROM bankdeposit WHERE transnum = ? ORDER BY "
                                                   "transnumseq"),
                                    {number});
    for (Recordset row = rows; !row.eof(); row.moveNext()) {
        qint64 transno = row.value(u"transno").toLongLong();
        if (row.value(u"transno").isNull()) {
            const Recordset last =
                db.query(QStringLiteral("SELECT MAX(transno) AS last FROM bankdeposit"));
            transno = last.value(u"last").toLongLong() + 1;
        }
        const QString link = QString::number(transno);
        const Recordset receipts = db.query(
            QStringLiteral("SELECT transnum, type FROM arpayheader WHERE deposittransnum = ? AND "
                           "glacct = ? AND depositno = ? ORDER BY transnum"),
            {number, row.value(u"bankid"), row.value(u"depositno")});
        bool refunds = !receipts.eof();
        for (Recordset receipt = receipts; !receipt.eof(); receipt.moveNext())
            refunds = refunds && receipt.textView(u"type") == QLatin1String("RFN");
        db.execute(QStringLiteral("UPDATE bankdeposit SET transno = ?, postno = ?, deposit = 0 "
                                  "WHERE transnum = ? AND transnumseq = ?"),
                   {transno, refunds ? -2 : 0, number, row.value(u"transnumseq")});
        db.execute(QStringLiteral("DELETE FROM aprefund WHERE custchecktransnum = ?"), {link});
        int place = 0;
        for (Recordset receipt = receipts; !receipt.eof(); receipt.moveNext()) {
            if (refunds) {
                db.execute(QStringLiteral("INSERT INTO aprefund (custno, invno, invdate, amount, "
                                          "type, memo, custchecktransnum, lineamount) SELECT "
                                          "custno, invno, invdate, amount, type, memo, ?, (SELECT "
                                          "total FROM poinv WHERE poinv.invno = appay.invno) FROM "
                                          "appay WHERE transnum = ?"),
                           {link, receipt.value(u"transnum")});
                continue;
            }
            const Recordset lines =
                db.query(QStringLiteral("SELECT transnumseq FROM arpay WHERE transnum = ? ORDER BY "
                                        "transnumseq"),
                         {receipt.value(u"transnum")});
            for (Recordset line = lines; !line.eof(); line.moveNext())
                db.execute(QStringLiteral("UPDATE arpay SET custchecktransnum = ?, lineamount = "
                                          "(SELECT total FROM soinv WHERE soinv.invno = "
                                          "arpay.invno) WHERE transnum = ? AND transnumseq = ?"),
                           {link + u'-' + QString::number(++place), receipt.value(u"transnum"),
                            line.value(u"transnumseq")});
        }
    }
}

}  // namespace

QString clsServer::Update_BankDeposit(QString& argUnique, int argdbFlag, Recordset& rsHeader,
                                      Recordset& rsDetail) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const QString answer = BankFrame::run(
        *this, BankFrame::Op::Deposit, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            Connection& db = ctx.db;
            const QString& number = ctx.number;
            // One register posting at a time draws deposit row numbers after the highest one:
            // SQLite's write transaction holds the whole file, the server database this lock.
            if (db.engine() != Connection::Engine::Sqlite)
                db.execute(QStringLiteral("LOCK TABLE bankdeposit IN SHARE ROW EXCLUSIVE MODE"));
            int counter = 1;
            if (!ctx.adding) {
                refuseReconciled(db, number);
                counter = nextCounter(db, number);
            }
            Recordset added = db.openForAdd(QStringLiteral("bankdeposit"));
            Recordset rows = rsHeader;
            rows.moveFirst();
            do {  // an entry without rows fails at its first row
                const QString storedKey =
                    ctx.adding ? QString() : rows.text(u"transnumseq").trimmed();
                const bool zero = rows.money(u"amount").roundedToCents().isZero();
                if (storedKey.isEmpty()) {
                    const QString key = rowKey(number, counter++);
                    if (!zero) {
                        added.addNew();
                        writeRow(added, rows, number, key);
                    }
                } else {
                    Recordset stored = db.openTable(QStringLiteral("bankdeposit"),
                                                    QStringLiteral("transnumseq = ? AND "
                                                                   "transnum = ?"),
                                                    {storedKey, number});
                    if (stored.eof())
                        throw Posting::Refusal(kDetailMissing);
                    if (zero)
                        stored.deleteRecord();
                    else
                        writeRow(stored, rows, number, stored.text(u"transnumseq"));
                }
                const QString slip = rows.text(u"depositno");
                if (ctx.adding && !slip.isEmpty())
                    advanceSlip(db, rows.text(u"bankid"), slip);
                rows.moveNext();
            } while (!rows.eof());

            Recordset lines = rsDetail;
            for (lines.moveFirst(); !lines.eof(); lines.moveNext())
                markReceipt(db, lines, number);
            linkDepositLines(db, number);
        });
    if (answer.isEmpty()) {
        // The caller's record sets are done with once the register is stored.
        rsHeader = Recordset();
        rsDetail = Recordset();
    }
    return answer;
}
