#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "base/Connection.h"
#include "common/DirectTable.h"
#include "tests/docprint/EveryDocumentStyle.h"
#include "tests/docprint/PageChecks.h"
#include "tests/docprint/PageRender.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// A company the generator writes for the tests and benchmarks, and the run context over it.
struct Generated {
    std::unique_ptr<DirectTable> table;
    QString configPath;
    HookedSink sink;
    // The print window's page control, which prints one style after another as a window does:
    // none takes over what the one before it set.
    FakePreview preview;

    LayoutContext context(const PrintWindow& window) {
        return LayoutContext{
            window, CompanyHeader::read(*table), *table, configPath, &sink, preview, {}};
    }
    // The least value of the column over the rows the condition takes; empty without one.
    QString first(const QString& column, const QString& table, const QString& where) {
        const std::optional<QVariant> v = this->table->connection().queryValue(
            u"SELECT MIN(%1) FROM %2 WHERE %3"_s.arg(column, table, where));
        return v && !v->isNull() ? v->toString() : QString();
    }
};

// The companies the generator writes, and the shipped sample company.
enum class Kind { Plain, Awkward, Sample };

const char* tagOf(Kind kind) {
    return kind == Kind::Plain ? "plain" : kind == Kind::Awkward ? "awkward" : "sample";
}

}  // namespace

// Every document print program in each of its styles over the first twelve documents of its
// kind on a company the generator writes (a plain one, and one of ten-letter codes, 50-letter
// names and addresses as long as their fields take) and on the shipped sample company (whose
// own name is longer than the generator's): each prints its documents, with no message,
// the first one's number on its pages (a check its check number and the documents it paid), no
// text over another, no rule through letters and none in the sheet's margins.
class TestGeneratedCompany : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString stage = qEnvironmentVariable("LEDGER_STAGE_DIR");
        for (Kind kind : {Kind::Plain, Kind::Awkward}) {
            // On a database server: a new company database of the test's there, filled by the
            // generator through its connection text.
            QStringList args;
            QString source;
            if (TestDatabase::onServer()) {
                m_servers[int(kind)] = std::make_unique<TestDatabase>();
                source = m_servers[int(kind)]->dataSource();
                args << u"--server"_s << source;
            } else {
                source = m_dir.filePath(kind == Kind::Plain ? u"plain.tdb"_s : u"awkward.tdb"_s);
                args << source << u"--template"_s << stage + u"/veskdata.org"_s;
            }
            args << u"--documents"_s << u"2000"_s << u"--customers"_s << u"100"_s << u"--vendors"_s
                 << u"40"_s << u"--matrix"_s << u"--shiptos"_s;
            if (kind == Kind::Awkward)
                args << u"--awkward"_s << u"--long-addresses"_s;
            QProcess generator;
            generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            generator.start(QStringLiteral(BIGCOMPANY_PATH), args);
            QVERIFY(generator.waitForFinished(300000));
            QCOMPARE(generator.exitCode(), 0);
            open(kind, source);
        }
        // The sample company as it is shipped, a copy of its file.
        const QString sample = m_dir.filePath(u"sample.tdb"_s);
        QVERIFY(QFile::copy(stage + u"/sample.tdb"_s, sample));
        QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
        open(Kind::Sample, sample);
    }
    void cleanupTestCase() {
        for (auto& c : m_companies)
            c.reset();
        for (auto& s : m_servers)
            s.reset();
    }

    // The generator writes what the postings write, which the print programs read: a purchase
    // order's order and cancel dates, the order date of a receivables invoice and of a credit
    // memo (its date), the freight in an invoice's and a credit memo's total, the item copies
    // once each, debit memos (returns of a receipt of their vendor, with their lines, freight and
    // dates) and refund checks (each applied to a credit memo of its customer, whose balance it
    // took), and every open item within its bounds.
    void writesWhatThePostingsWrite_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("plain") << int(Kind::Plain);
        QTest::newRow("awkward") << int(Kind::Awkward);
    }
    void writesWhatThePostingsWrite() {
        QFETCH(int, kind);
        Connection& db = m_companies[kind]->table->connection();
        const auto count = [&db](const QString& sql) {
            return db.queryValue(sql).value_or(QVariant()).toInt();
        };
        QVERIFY(count(u"SELECT COUNT(*) FROM po"_s) > 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM po WHERE orddate IS NULL OR canceldate IS NULL"_s),
                 0);
        QVERIFY(count(u"SELECT COUNT(*) FROM soinv WHERE arinvflag = 1"_s) > 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM soinv WHERE (arinvflag = 1 OR type = 'C/M') AND "
                       "(orddate IS NULL OR orddate <> invdate)"_s),
                 0);
        QVERIFY(count(u"SELECT COUNT(*) FROM soinv WHERE type = 'C/M' AND freight <> 0"_s) > 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM soinv WHERE ABS(total - (amount + freight + "
                       "COALESCE(tax, 0) - COALESCE(dc, 0))) > 0.005"_s),
                 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM (SELECT uid FROM itemcopy GROUP BY uid, itemrow, "
                       "itemcol HAVING COUNT(*) > 1) d"_s),
                 0);
        // Every item number has its copy row, and no more than the row it was added with and
        // the row of a cell edited later.
        QCOMPARE(count(u"SELECT COUNT(DISTINCT uid) FROM item WHERE uid NOT IN (SELECT uid FROM "
                       "itemcopy)"_s),
                 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM (SELECT uid FROM itemcopy GROUP BY uid HAVING "
                       "COUNT(*) > 2) d"_s),
                 0);

        // Debit memos: negative amounts and freight in a negative total, open whole, dated
        // alike, returning goods of a receipt of their vendor at its cost, their lines adding
        // up to the amount.
        const QString memos = u"poinv WHERE type = 'D/M'"_s;
        QVERIFY(count(u"SELECT COUNT(*) FROM "_s + memos) > 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM "_s + memos +
                       u" AND NOT (apinvflag = 0 AND amount < 0 AND freight < 0 AND total < 0 "
                       "AND balance = total)"_s),
                 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM poinv WHERE ABS(total - (amount + freight + "
                       "COALESCE(tax, 0) - COALESCE(dc, 0))) > 0.005"_s),
                 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM "_s + memos +
                       u" AND (orddate IS NULL OR duedate IS NULL OR dcdate IS NULL OR orddate "
                       "<> invdate OR duedate <> invdate OR dcdate <> invdate)"_s),
                 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM "_s + memos +
                       u" AND NOT EXISTS (SELECT 1 FROM poinv r WHERE r.invno = poinv.sono AND "
                       "r.type = 'INV' AND r.custno = poinv.custno AND r.invdate <= "
                       "poinv.invdate)"_s),
                 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM "_s + memos +
                       u" AND (NOT EXISTS (SELECT 1 FROM poinvdetail l WHERE l.invno = "
                       "poinv.invno) OR ABS(amount - (SELECT SUM(extended) FROM poinvdetail l "
                       "WHERE l.invno = poinv.invno)) > 0.005)"_s),
                 0);
        QCOMPARE(
            count(u"SELECT COUNT(*) FROM poinvdetail l JOIN poinv ON poinv.invno = l.invno WHERE "
                  "poinv.type = 'D/M' AND NOT (l.qshp < 0 AND l.qord = l.qshp AND l.qbord = "
                  "0 AND l.unit > 0 AND ABS(l.extended - l.qshp * l.unit) < 0.005)"_s),
            0);
        // Refund checks: each on the bank with its check number, paying its lines, each line
        // applying the refund on its date to a credit memo of the refund's customer dated on or
        // before it.
        const QString refunds = u"apcheck WHERE type = 'RFN'"_s;
        QVERIFY(count(u"SELECT COUNT(*) FROM "_s + refunds) > 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM "_s + refunds +
                       u" AND (bankid IS NULL OR cardno IS NULL OR amount <= 0 OR NOT EXISTS "
                       "(SELECT 1 FROM arpay l WHERE l.transnum = apcheck.transnum) OR "
                       "ABS(amount - (SELECT SUM(l.amount) FROM arpay l WHERE l.transnum = "
                       "apcheck.transnum)) > 0.005)"_s),
                 0);
        QCOMPARE(
            count(u"SELECT COUNT(*) FROM arpay l JOIN apcheck ON apcheck.transnum = l.transnum "
                  "WHERE apcheck.type = 'RFN' AND (l.type <> 'RFN' OR l.paydate <> "
                  "apcheck.paymentdate OR NOT EXISTS (SELECT 1 FROM soinv m WHERE m.invno "
                  "= l.invno AND m.type = 'C/M' AND m.custno = apcheck.custno AND "
                  "m.invdate <= apcheck.paymentdate))"_s),
            0);
        // A credit memo's balance is its total less what refunds took, its pay flag 3 when
        // settled.
        QCOMPARE(count(u"SELECT COUNT(*) FROM soinv WHERE type = 'C/M' AND (ABS(balance - (total "
                       "+ COALESCE((SELECT SUM(l.amount) FROM arpay l WHERE l.invno = soinv.invno "
                       "AND l.type = 'RFN'), 0))) > 0.005 OR payflag <> CASE WHEN balance = 0 "
                       "THEN 3 ELSE 0 END)"_s),
                 0);
        QVERIFY(count(u"SELECT COUNT(*) FROM soinv WHERE type = 'C/M' AND balance = 0"_s) > 0);
        // Every open item's balance lies between 0 and its total.
        for (const QString& table : {u"soinv"_s, u"poinv"_s})
            QCOMPARE(count(u"SELECT COUNT(*) FROM %1 WHERE (total >= 0 AND (balance < 0 OR "
                           "balance > total)) OR (total < 0 AND (balance > 0 OR balance < "
                           "total))"_s.arg(table)),
                     0);
    }

    // Every kind of document the print programs print is on both companies: none of them is
    // left out of the runs below.
    void everyKindIsThere_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("plain") << int(Kind::Plain);
        QTest::newRow("awkward") << int(Kind::Awkward);
    }
    void everyKindIsThere() {
        QFETCH(int, kind);
        const everystyle::Numbers n = numbers(Kind(kind));
        const std::pair<const char*, QString> kinds[] = {{"invoice", n.invoice},
                                                         {"order", n.order},
                                                         {"purchase order", n.purchaseOrder},
                                                         {"receipt", n.receipt},
                                                         {"credit memo", n.creditMemo},
                                                         {"receivables invoice", n.arInvoice},
                                                         {"debit memo", n.debitMemo},
                                                         {"vendor check", n.check},
                                                         {"refund", n.refund}};
        for (const auto& [name, number] : kinds)
            QVERIFY2(!number.isEmpty(), name);
    }

    void everyProgramPrints_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        for (Kind kind : {Kind::Plain, Kind::Awkward, Kind::Sample}) {
            const QList<everystyle::Row> all = rows(kind);
            for (int i = 0; i < all.size(); ++i)
                QTest::addRow("%s-%s", tagOf(kind), all[i].tag.constData()) << int(kind) << i;
        }
    }
    void everyProgramPrints() {
        QFETCH(int, kind);
        QFETCH(int, row);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        Generated& c = *m_companies[kind];
        c.sink.clear();
        const everystyle::Row r = rows(Kind(kind)).at(row);
        everystyle::Target target{*c.table, [&c](const PrintWindow& w) { return c.context(w); },
                                  c.sink, through(Kind(kind))};
        const std::vector<page::Document> docs = r.run(target);
        QVERIFY2(script.messages().isEmpty(), qPrintable(script.messages().join(u'\n')));
        QVERIFY2(!docs.empty(), qPrintable(r.number));
        // A check shows its check number, and the stub the documents it paid: a refund's credit
        // memos, a payment's vendor invoice numbers where they have one.
        const bool form = r.tag.startsWith("check-");
        QString shown = r.number;
        QStringList paid;
        if (form) {
            Connection& db = c.table->connection();
            shown = db.queryValue(u"SELECT cardno FROM apcheck WHERE transnum = ?"_s, {r.number})
                        .value_or(QVariant())
                        .toString();
            QVERIFY2(!shown.isEmpty(), qPrintable(r.number));
            const QString stub =
                r.tag == QByteArrayView("check-refund")
                    ? u"SELECT invno FROM arpay WHERE transnum = ?"_s
                    : u"SELECT p.custpo FROM appay a JOIN poinv p ON p.invno = a.invno WHERE "
                      "a.transnum = ? AND p.custpo IS NOT NULL"_s;
            for (Recordset l = db.query(stub, {r.number}); !l.eof(); l.moveNext())
                paid << l.text(0);
            if (r.tag == QByteArrayView("check-refund"))
                QVERIFY2(!paid.isEmpty(), qPrintable(r.number + u" refunds nothing"_s));
        }
        const auto printed = [&docs](const QString& text) {
            for (const page::Document& doc : docs)
                for (int p = 1; p <= doc.pageCount(); ++p)
                    for (const page::TextRun& run : doc.textRuns(p))
                        if (run.text.contains(text))
                            return true;
            return false;
        };
        QStringList found;
        for (std::size_t j = 0; j < docs.size(); ++j) {
            const page::Document& doc = docs[j];
            renderPages(
                doc, u"generated-%1-%2-%3"_s.arg(kind).arg(QString::fromLatin1(r.tag)).arg(j + 1));
            if (form)
                continue;  // printed on its sheet's own places
            QStringList own =
                pagechecks::textsOverTexts(doc) + pagechecks::lettersInTheMargins(doc);
            own += pagechecks::rulesThroughLetters(doc);
            for (const QString& d : own)
                found << u"document %1, %2"_s.arg(j + 1).arg(d);
        }
        QVERIFY2(printed(shown), qPrintable(shown + u" is not printed"_s));
        for (const QString& applied : paid)
            QVERIFY2(printed(applied), qPrintable(applied + u" is not printed"_s));
        QVERIFY2(found.isEmpty(),
                 qPrintable(u"%1 finding(s)\n"_s.arg(found.size()) + found.mid(0, 40).join(u'\n')));
    }

private:
    void open(Kind kind, const QString& source) {
        auto& c = m_companies[int(kind)];
        c = std::make_unique<Generated>();
        c->table = std::make_unique<DirectTable>(Connection::forDataSource(source));
        c->configPath = m_dir.filePath(u"veskacc-%1.ini"_s.arg(int(kind)));
        QFile::copy(qEnvironmentVariable("LEDGER_STAGE_DIR") + u"/veskorg.INI"_s, c->configPath);
    }
    // The first document of each kind the company has.
    everystyle::Numbers numbers(Kind kind) {
        Generated& c = *m_companies[int(kind)];
        everystyle::Numbers n;
        n.invoice =
            c.first(u"invno"_s, u"soinv"_s, u"type = 'INV' AND COALESCE(arinvflag, 0) = 0"_s);
        n.creditMemo =
            c.first(u"invno"_s, u"soinv"_s, u"type = 'C/M' AND COALESCE(arinvflag, 0) = 0"_s);
        n.arInvoice = c.first(u"invno"_s, u"soinv"_s, u"arinvflag = 1"_s);
        n.order = c.first(u"invno"_s, u"so"_s, u"1 = 1"_s);
        n.purchaseOrder = c.first(u"invno"_s, u"po"_s, u"1 = 1"_s);
        n.receipt =
            c.first(u"invno"_s, u"poinv"_s, u"type = 'INV' AND COALESCE(apinvflag, 0) = 0"_s);
        n.debitMemo = c.first(u"invno"_s, u"poinv"_s, u"type = 'D/M'"_s);
        n.check = c.first(u"transnum"_s, u"apcheck"_s, u"type = 'PAY'"_s);
        n.refund = c.first(u"transnum"_s, u"apcheck"_s, u"type = 'RFN'"_s);
        return n;
    }
    QList<everystyle::Row> rows(Kind kind) { return everystyle::rows(numbers(kind), {}); }
    // The ranges the runs print: from the first document of each kind to its twelfth.
    QHash<QString, QString> through(Kind kind) {
        Generated& c = *m_companies[int(kind)];
        const everystyle::Numbers n = numbers(kind);
        const auto twelfth = [&c](const QString& table, const QString& where) {
            const std::optional<QVariant> v = c.table->connection().queryValue(
                u"SELECT invno FROM %1 WHERE %2 ORDER BY invno LIMIT 1 OFFSET 11"_s.arg(table,
                                                                                        where));
            return v && !v->isNull() ? v->toString() : QString();
        };
        QHash<QString, QString> out;
        const std::pair<QString, QString> kinds[] = {
            {n.invoice, twelfth(u"soinv"_s, u"type = 'INV' AND COALESCE(arinvflag, 0) = 0"_s)},
            {n.creditMemo, twelfth(u"soinv"_s, u"type = 'C/M' AND COALESCE(arinvflag, 0) = 0"_s)},
            {n.arInvoice, twelfth(u"soinv"_s, u"arinvflag = 1"_s)},
            {n.order, twelfth(u"so"_s, u"1 = 1"_s)},
            {n.purchaseOrder, twelfth(u"po"_s, u"1 = 1"_s)},
            {n.receipt, twelfth(u"poinv"_s, u"type = 'INV' AND COALESCE(apinvflag, 0) = 0"_s)}};
        for (const auto& [first, last] : kinds)
            if (!first.isEmpty() && !last.isEmpty())
                out.insert(first, last);
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Generated> m_companies[3];
    std::unique_ptr<TestDatabase> m_servers[2];
};

QTEST_MAIN(TestGeneratedCompany)
#include "tst_generatedcompany.moc"
