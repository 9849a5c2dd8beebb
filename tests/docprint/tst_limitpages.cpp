#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "base/Connection.h"
#include "common/DirectTable.h"
#include "tests/docprint/EveryDocumentStyle.h"
#include "tests/docprint/PageChecks.h"
#include "tests/docprint/PageRender.h"
#include "tests/reports/PageGeometry.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// The documents the generator writes at the limits of the screens (LimitsCompany.h).
const QString kDocument = u"MMMMMMMMMM"_s;
const QString kSecondDocument = u"MMMMMMMMMW"_s;
const QString kArInvoice = u"MMMMMMMMWM"_s;
// The receipt's vendor invoice number of the 15 characters the receiving screen takes.
const QString kVendorInvoice = u"INV-2024-778899"_s;

}  // namespace

// Every document print program in each of its styles over the documents of a company filled to
// the limits its screens accept: texts as long as their boxes take them (addresses, remarks of
// 255 characters, F.O.B.s and customer P.O.s of 20, line descriptions of 45 and of 100), figures
// of nine digits. Every text prints whole inside its cell or box, wrapped between its words or
// smaller, none cut inside a word, no figure as "#" marks; no text over another, no rule through
// letters, none in the margins; a packing list's or a long description's row of several lines
// that would reach the foot opens the next page; and a sales order of more than a hundred pages
// numbers them clear of its "Page:".
class TestLimitPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        page::PageWriter::setLaidLinesKept(true);
        const QString stage = qEnvironmentVariable("LEDGER_STAGE_DIR");
        QStringList args;
        QString source;
        if (TestDatabase::onServer()) {
            m_server = std::make_unique<TestDatabase>();
            source = m_server->dataSource();
            args << u"--server"_s << source;
        } else {
            source = m_dir.filePath(u"limits.tdb"_s);
            args << source << u"--template"_s << stage + u"/veskdata.org"_s;
        }
        args << u"--limits"_s << u"--documents"_s << u"2000"_s << u"--customers"_s << u"100"_s
             << u"--vendors"_s << u"40"_s << u"--matrix"_s << u"--shiptos"_s;
        QProcess generator;
        generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        generator.start(QStringLiteral(BIGCOMPANY_PATH), args);
        QVERIFY(generator.waitForFinished(300000));
        QCOMPARE(generator.exitCode(), 0);
        m_table = std::make_unique<DirectTable>(Connection::forDataSource(source));
        m_configPath = m_dir.filePath(u"veskacc.ini"_s);
        QVERIFY(QFile::copy(stage + u"/veskorg.INI"_s, m_configPath));
    }
    void cleanupTestCase() {
        page::PageWriter::setLaidLinesKept(false);
        m_table.reset();
        m_server.reset();
    }

    void everyStylePrintsWhole_data() {
        QTest::addColumn<int>("row");
        const QList<everystyle::Row> all = rows();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].tag.constData()) << i;
    }
    void everyStylePrintsWhole() {
        QFETCH(int, row);
        const everystyle::Row r = rows().at(row);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        m_sink.clear();
        everystyle::Target target{*m_table, [this](const PrintWindow& w) { return context(w); },
                                  m_sink};
        const std::vector<page::Document> docs = r.run(target);
        QVERIFY2(script.messages().isEmpty(), qPrintable(script.messages().join(u'\n')));
        QVERIFY2(!docs.empty(), qPrintable(r.number));
        const bool form = r.tag.startsWith("check-");
        QStringList found;
        int pages = 0;
        for (std::size_t j = 0; j < docs.size(); ++j) {
            const page::Document& doc = docs[j];
            pages += doc.pageCount();
            renderPages(doc, u"limits-%1-%2"_s.arg(QString::fromLatin1(r.tag)).arg(j + 1));
            QStringList own =
                pagechecks::textsOverTexts(doc) + pagegeometry::textsWiderThanTheirBox(doc) +
                pagegeometry::figuresAsMarks(doc) + pagegeometry::wordsCutInside(doc) +
                pagechecks::textsCutShort(doc) + pagegeometry::codesNotWhole(doc, {10, 6});
            // The check forms print on their sheet's own places, to a quarter inch of its edges.
            if (!form)
                own += pagechecks::lettersInTheMargins(doc) + pagechecks::rulesThroughLetters(doc);
            for (const QString& d : std::as_const(own))
                found << u"document %1, %2"_s.arg(j + 1).arg(d);
        }
        // The vendor invoice number stands whole on one line where printed.
        for (const QString& code : r.codes)
            if (!containsWhole(docs, code))
                found << u"%1 is not printed whole"_s.arg(code);
        if (r.tag.startsWith("long-order"))
            QVERIFY2(pages > 100, qPrintable(QString::number(pages)));
        QVERIFY2(found.isEmpty(),
                 qPrintable(u"%1 finding(s)\n"_s.arg(found.size()) + found.mid(0, 40).join(u'\n')));
    }

private:
    LayoutContext context(const PrintWindow& window) {
        return LayoutContext{
            window, CompanyHeader::read(*m_table), *m_table, m_configPath, &m_sink, m_preview, {}};
    }
    // Whether a text run holds the text as a word of its own.
    static bool containsWhole(const std::vector<page::Document>& docs, const QString& text) {
        for (const page::Document& doc : docs)
            for (int p = 1; p <= doc.pageCount(); ++p)
                for (const page::TextRun& run : doc.textRuns(p))
                    if (run.text.split(u' ', Qt::SkipEmptyParts).contains(text))
                        return true;
        return false;
    }
    // The documents at the limits, and the checks the generator wrote, in every style; the
    // order of 500 lines in the grouped sales order, whose pages run past a hundred.
    QList<everystyle::Row> rows() {
        everystyle::Numbers n;
        n.invoice = n.order = n.purchaseOrder = n.receipt = kDocument;
        n.creditMemo = n.debitMemo = kSecondDocument;
        n.arInvoice = kArInvoice;
        n.check = first(u"transnum"_s, u"apcheck"_s, u"type = 'PAY'"_s);
        n.refund = first(u"transnum"_s, u"apcheck"_s, u"type = 'RFN'"_s);
        QList<everystyle::Row> out = everystyle::rows(n, {});
        // What each style must print whole: the customer P.O., the vendor invoice number.
        for (everystyle::Row& r : out) {
            r.codes.clear();
            if (r.tag.startsWith("poinv-"))
                r.codes << kVendorInvoice;
        }
        out.append({"long-order-GRP-sales-order",
                    everystyle::orderStyle(grpSalesOrderStyle, false, kSecondDocument),
                    kSecondDocument,
                    {}});
        return out;
    }
    QString first(const QString& column, const QString& table, const QString& where) {
        const std::optional<QVariant> v = m_table->connection().queryValue(
            u"SELECT MIN(%1) FROM %2 WHERE %3"_s.arg(column, table, where));
        return v && !v->isNull() ? v->toString() : QString();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_server;
    std::unique_ptr<DirectTable> m_table;
    QString m_configPath;
    HookedSink m_sink;
    FakePreview m_preview;
};

QTEST_MAIN(TestLimitPages)
#include "tst_limitpages.moc"
