/*
 * Drives the mailing label form through its options, boxes and buttons and checks the pages that
 * reach a recording print sink. Layout tests call printed(), which loads a form, sets a stock and
 * a range of customers and returns the one recorded document; spots() then turns a document into
 * label positions. fVantorPrint::instance() is shared by the tests, so init() empties m_sink and
 * sets it as the print sink beforehand. The tests of the program's end watch the form's visibility
 * and the Running key that running() reads from the ini file.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "reports/custlabel/prtlabel.h"
#include "tests/reports/CustomerRecords.h"
#include "tests/reports/PagePicture.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

namespace {

constexpr char kProgram[] = "custlabel";

// A label as drawn: its page, the corner of its box and its name line.
struct Spot {
    // Counted from 1, as the document counts its pages.
    int page;
    int left;
    int top;
    QString name;
};

// Lists the labels page by page, in the order of the document's text runs. The run found is the
// second line of its box, so one line height is taken off its top to reach the top of the box. A
// label whose name starts otherwise, such as that of W100, is not listed.
QList<Spot> spots(const page::Document& doc) {
    QList<Spot> list;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& run : doc.textRuns(p))
            // The name is the box's second line: its first is empty.
            if (run.text.startsWith(u"Customer") || run.text == u"Nulls")
                list.append({p, run.box.left(), run.box.top() - run.box.height(), run.text});
    return list;
}

}  // namespace

// The customer mailing label form: its start, the count box, the two stocks' grids with the
// customers' labels and copies, Null columns, and the program's end after a run that reached
// its end or its staying open after a refusal or a failure; on the database under test.
class TestCustLabel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        page::PrinterCatalog::setForTesting(QStringList{"P1", "P2"}, QStringLiteral("P1"));
        // One customer more than a laser page holds, so that laserSheets reaches a second page.
        records::customers(m_db.db(), 31);
        records::Customer n;
        n.uid = "N100";
        n.uname = "Nulls";
        n.address2 = QVariant();
        n.country = QVariant();
        records::customer(m_db.db(), n);
        n = {};
        n.uid = "W100";
        n.uname = "Wide Name Customer Company Ltd";
        records::customer(m_db.db(), n);
        m_direct = std::make_unique<DirectTable>(m_db.connect());
        // Points into the temporary folder, so the Running key is written and read there.
        report::gRptIniPath = m_dir.filePath("veskRpt.ini");
        report::gProgramFile = QString::fromLatin1(kProgram);
    }
    // The printer list is set through a static function and would outlast this object, so the
    // override is taken back.
    void cleanupTestCase() { page::PrinterCatalog::setForTesting(std::nullopt); }
    // QtTest calls this before each test function and again for each data row, so no row sees the
    // jobs of the row before.
    void init() {
        m_sink.clear();
        fVantorPrint::instance().vsPrinter().setPrintSink(&m_sink);
    }

    void startState() {
        prtlabel form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Customer Mailing"));
        QVERIFY(form.criteria().option(0)->isChecked());
        QCOMPARE(form.criteria().fieldList(0)->count(), 16);
        QCOMPARE(form.criteria().conditionList(0)->count(), 3);
        QCOMPARE(form.sortList()->count(), 16);
        QCOMPARE(form.labelList()->currentText(), QStringLiteral("Laser Label (Avery 5160)"));
        QCOMPARE(form.labelList()->itemText(1), QStringLiteral("Dot Matrix Label (Avery 4013)"));
        QCOMPARE(form.labelCount()->text(), QStringLiteral("1"));
        QCOMPARE(form.findChild<QLabel*>("Label1_5")->text(),
                 QStringLiteral("Number of labels to Print :"));
    }

    void countBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << "12"
                                << "12";
        QTest::newRow("two at most") << "123"
                                     << "12";
        QTest::newRow("no letter, sign or point") << "a-.7"
                                                  << "7";
    }
    void countBox() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        prtlabel form;
        form.Form_Load(m_direct.get());
        // The box starts with "1", which would take up one of its two places.
        form.labelCount()->clear();
        // Sends the text as key events, one per character. A refused key is dropped by itself and
        // the next ones still count, so "a-.7" leaves "7".
        QTest::keyClicks(form.labelCount(), typed);
        QCOMPARE(form.labelCount()->text(), shown);
    }

    // Laser sheets: three across at 400, 4374, 8348, rows at 720 + 1440k, thirty a page, the
    // thirty-first opening page 2 in column 1.
    void laserSheets() {
        const page::Document doc = printed(0, "C00001", "C00031", "");
        const QList<Spot> got = spots(doc);
        // Guards the indexing below: printed() gives an empty document when the print failed, and
        // the test then stops here.
        QCOMPARE(got.size(), 31);
        const int lefts[3] = {400, 4374, 8348};
        // Label k stands in column k % 3 and row k / 3: k = 4 gives left 4374 and top 720 + 1440 =
        // 2160, and k = 29, the last on the page, left 8348 and top 13680.
        for (int k = 0; k < 30; ++k) {
            QCOMPARE(got[k].page, 1);
            QCOMPARE(got[k].left, lefts[k % 3]);
            QCOMPARE(got[k].top, 720 + 1440 * (k / 3));
            QCOMPARE(got[k].name, QStringLiteral("Customer %1").arg(k + 1));
        }
        QCOMPARE(got[30].page, 2);
        QCOMPARE(got[30].left, 400);
        QCOMPARE(got[30].top, 720);
        QCOMPARE(doc.pageCount(), 2);
        picture::savePage(doc, 1, "custlabel-laser-page.png");
        // Exactly thirty fill one page.
        QCOMPARE(printed(0, "C00001", "C00030", "").pageCount(), 1);
    }

    // Dot-matrix stock: one across at 400, tops 0 to 14400, eleven a page.
    void dotMatrixStock() {
        const page::Document doc = printed(1, "C00001", "C00012", "");
        const QList<Spot> got = spots(doc);
        QCOMPARE(got.size(), 12);
        // The eleventh label, k = 10, stands at 1440 x 10 = 14400. The twelfth starts again at 0
        // on the next page.
        for (int k = 0; k < 11; ++k) {
            QCOMPARE(got[k].page, 1);
            QCOMPARE(got[k].left, 400);
            QCOMPARE(got[k].top, 1440 * k);
        }
        QCOMPARE(got[11].page, 2);
        QCOMPARE(got[11].top, 0);
        picture::savePage(doc, 1, "custlabel-dotmatrix-page.png");
    }

    // An empty count and a 0 both print one copy, the same as 1.
    void copies_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("each");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("1") << "1" << 1;
    }
    void copies() {
        QFETCH(QString, count);
        QFETCH(int, each);
        const page::Document doc = printed(0, "C00001", "C00002", count);
        const QList<Spot> got = spots(doc);
        QCOMPARE(got.size(), 2 * each);
        // Copies of one customer follow each other: with each = 3, k = 0 to 2 are Customer 1 and k
        // = 3 to 5 are Customer 2.
        for (int k = 0; k < got.size(); ++k)
            QCOMPARE(got[k].name, QStringLiteral("Customer %1").arg(k / each + 1));
        if (each == 3) {
            // Three copies fill one row each.
            QCOMPARE(got[2].left, 8348);
            QCOMPARE(got[3].left, 400);
            QCOMPARE(got[3].top, 720 + 1440);
        }
    }

    // The dot-matrix boxes are 3.5 inches wide: a name of 30 characters stays on its line.
    void dotMatrixBoxWidth() {
        const page::Document doc = printed(1, "W100", "W100", "");
        QCOMPARE(doc.textLines(1).value(0), QStringLiteral("Wide Name Customer Company Ltd"));
        // The laser box is narrower, so the same name does not stay whole on its first line.
        const page::Document laser = printed(0, "W100", "W100", "");
        QVERIFY(laser.textLines(1).value(0) != QStringLiteral("Wide Name Customer Company Ltd"));
    }

    // A Null address2 leaves no empty line between street and city, and a Null country leaves only
    // the blanks after the zip code.
    void nullColumnsPrintEmpty() {
        const page::Document doc = printed(1, "N100", "N100", "");
        QCOMPARE(doc.textLines(1), (QStringList{"Nulls", "1 Main St", "Boston, MA 02110  "}));
    }

    // After a print, or after the preview closes, the program has ended: the form closed and
    // its Running key empty.
    void endsAfterARun_data() {
        QTest::addColumn<bool>("preview");
        QTest::newRow("print") << false;
        QTest::newRow("preview") << true;
    }
    void endsAfterARun() {
        QFETCH(bool, preview);
        // Writes the Running key first, so finding it empty at the end shows that the run cleared
        // it.
        report::registerRunning(report::gRptIniPath, report::gProgramFile, 4242);
        // Made on the heap and deleted at the end of the test. Closing must leave the object
        // alive, since its visibility is read after the click.
        auto* form = new prtlabel;
        new report::ReportSession(form);
        form->Form_Load(m_direct.get());
        form->show();
        QVERIFY(!running().isEmpty());
        Dialogs::Script script;
        bool shown = false;
        // The handler runs while the preview is open, inside click(), so shown is settled when it
        // is compared. The cast relies on the opened form being fVantorPrint.
        if (preview)
            script.onForm({}, [&](QDialog& d) {
                shown = static_cast<fVantorPrint&>(d).vsPrinter().document()->contains(
                    1, u"Customer 1");
            });
        form->button(preview ? 1 : 0)->click();
        QCOMPARE(shown, preview);
        QVERIFY(!form->isVisible());
        QCOMPARE(running(), QString());
        // A print hands one job to the sink, a preview that is just closed none.
        QCOMPARE(int(m_sink.jobs().size()), preview ? 0 : 1);
        delete form;
    }

    // A refused row 1 or a failing query: the form stays open with its choices.
    void refusalOrFailureKeepsTheFormOpen_data() {
        QTest::addColumn<bool>("failing");
        QTest::newRow("refused row 1") << false;
        QTest::newRow("failing query") << true;
    }
    void refusalOrFailureKeepsTheFormOpen() {
        QFETCH(bool, failing);
        // A database of its own for each data row: dropping the customer table in m_db would break
        // the other tests.
        TestDatabase db;
        if (failing)
            db.db().execute("DROP TABLE customer");
        DirectTable direct(db.connect());
        report::registerRunning(report::gRptIniPath, report::gProgramFile, 4242);
        prtlabel form;
        auto* session = new report::ReportSession(&form);
        form.Form_Load(&direct);
        form.show();
        if (!failing) {
            // setChecked emits no clicked signal, so the handler is called by hand. Row 1 of this
            // option stays blank, which is what the form refuses.
            form.criteria().option(2)->setChecked(true);
            form.criteria().Option_Click(2);
        }
        form.labelList()->setCurrentIndex(1);
        form.labelCount()->setText("3");
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.button(0)->click();
        QCOMPARE(script.messages().size(), 1);
        // The message must name the missing table, in whatever case the database writes it.
        if (failing)
            QVERIFY2(script.messages().front().contains(u"customer", Qt::CaseInsensitive),
                     qPrintable(script.messages().front()));
        else
            QCOMPARE(script.messages().front(), report::CriteriaPanel::blankMessage());
        QVERIFY(m_sink.jobs().empty());
        QVERIFY(form.isVisible());
        QCOMPARE(form.labelList()->currentIndex(), 1);
        QCOMPARE(form.labelCount()->text(), QStringLiteral("3"));
        QVERIFY(!running().isEmpty());
        // The form did not end by itself here, so the session is unloaded by hand while the form
        // and its table are still alive.
        session->unload();
    }

private:
    // The document of a print on the stock given, of the customers from..to, count as typed.
    page::Document printed(int stock, const char* from, const char* to, const QString& count) {
        prtlabel form;
        form.Form_Load(m_direct.get());
        form.criteria().option(1)->setChecked(true);
        form.criteria().Option_Click(1);
        form.criteria().rangeBox(0)->setText(from);
        form.criteria().rangeBox(1)->setText(to);
        form.labelList()->setCurrentIndex(stock);
        form.labelCount()->setText(count);
        // Needed besides init(): a test may print twice, and the check below accepts exactly one
        // job.
        m_sink.clear();
        fVantorPrint::instance().vsPrinter().setPrintSink(&m_sink);
        Dialogs::Script script;
        const bool done =
            stock == 0 ? form.printLaserLabels(false) : form.printDotMatrixLabels(false);
        // A refusal, a dialog of any kind or a job count other than one gives an empty document.
        if (!done || !script.log().isEmpty() || m_sink.jobs().size() != 1)
            return {};
        // Returned by value, so the document stays valid after the sink is cleared for the next
        // print.
        return m_sink.jobs().front().document;
    }
    // Reads the file anew at each call, so it sees what the form or its session wrote in between.
    QString running() const {
        return IniFile::read(report::gRptIniPath, "Running", QString::fromLatin1(kProgram));
    }

    // Declared first and so destroyed last; the folder and the ini file in it are removed then.
    QTemporaryDir m_dir;
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
    page::RecordingPrintSink m_sink;
};

QTEST_MAIN(TestCustLabel)
#include "tst_custlabel.moc"
