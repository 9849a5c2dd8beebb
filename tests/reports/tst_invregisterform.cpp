#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportReader.h"
#include "reports/invregister/ar_rptinv.h"
#include "tests/reports/ListingPages.h"
#include "tests/reports/PagePng.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PreviewView.h"
#include "ui/page/PrintSink.h"

using Builder = ar_rptinv::Builder;

namespace {

const QDate kToday(2026, 3, 10);

void leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

struct Printed {
    QStringList header;
    QStringList body;
    QStringList messages;
    bool printed = false;
};

// "&Print" pressed: the first page's header apart from the body of every page.
Printed print(ar_rptinv& form, bool answerMessage = false) {
    Printed p;
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    Dialogs::Script script;
    if (answerMessage)
        script.answer(MsgAnswer::Ok);
    form.printButton(0)->click();
    fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
    p.messages = script.messages();
    if (sink.jobs().empty())
        return p;
    p.printed = true;
    const page::Document& doc = sink.jobs().front().document;
    p.header = listingpages::rows(doc, 1).mid(0, 4);
    p.body = listingpages::body(doc, 1700);
    return p;
}

}  // namespace

// The invoice register's form: start values, the switches and interlocks, the dispatch, and
// what the buttons print on the database under test.
class TestInvRegisterForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Clock::setForTesting(QDateTime(kToday, QTime(8, 30)));
        report::gReportUserId = QStringLiteral("ANN");
        Connection& c = m_db.db();
        c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme Ltd')");
        c.execute(
            "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, amount, freight, total, "
            "housefactor) VALUES ('1000', 'INV', 0, 'C1', ?, 10, 0, 10, 'H'), "
            "('1001', 'INV', 1, 'C1', ?, 5, 0, 5, 'F')",
            {kToday, QDate(2026, 1, 2)});
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() {
        Clock::setForTesting(std::nullopt);
        report::gReportUserId.clear();
    }

    void startValues() {
        ar_rptinv form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.objectName(), QStringLiteral("ar_rptinv"));
        QCOMPARE(form.windowTitle(), QStringLiteral(" Invoice Register Report"));
        QVERIFY(form.dateSwitch()->isChecked());
        QCOMPARE(form.period().from(), kToday);
        QCOMPARE(form.period().to(), kToday);
        QVERIFY(!form.numberSwitch()->isChecked());
        QVERIFY(form.invoiceType(1)->isChecked());
        QVERIFY(form.reportType(0)->isChecked());
        QCOMPARE(form.title()->text(), QStringLiteral("Invoice Register Report"));
        QCOMPARE(form.title()->maxLength(), 80);
        QCOMPARE(form.numberBox(0)->maxLength(), 20);
        QVERIFY(form.shipTo()->isEnabled() && !form.shipTo()->isChecked());
        QVERIFY(!form.originalStatus()->isEnabled());
        QCOMPARE(form.builder(), Builder::SoRegister);
    }

    // The number range's switch follows its boxes: both filled switch it on, an emptied box
    // off (both boxes emptied); switched on by hand with a box empty it goes off again and the
    // focus goes to the empty box.
    void numberSwitch() {
        ar_rptinv form;
        form.Form_Load(m_direct.get());
        form.numberBox(0)->setText(QStringLiteral("1000"));
        form.numberBox(1)->setText(QStringLiteral("2000"));
        leave(form.numberBox(0));
        QVERIFY(form.numberSwitch()->isChecked());
        form.numberBox(1)->setText(QStringLiteral("   "));
        leave(form.numberBox(1));
        QVERIFY(!form.numberSwitch()->isChecked());
        QCOMPARE(form.numberBox(0)->text(), QString());
        QCOMPARE(form.numberBox(1)->text(), QString());

        form.numberBox(1)->setText(QStringLiteral("2000"));
        form.numberSwitch()->click();
        QVERIFY(!form.numberSwitch()->isChecked());
        QCOMPARE(form.numberBox(1)->text(), QString());
        QCOMPARE(form.focusWidget(), form.numberBox(0));
        form.numberBox(0)->setText(QStringLiteral("1000"));
        form.numberSwitch()->click();
        QVERIFY(!form.numberSwitch()->isChecked());
        QCOMPARE(form.focusWidget(), form.numberBox(1));
    }

    // The date range's switch: off blanks both boxes; a box left without a date switches it
    // off; switched on by hand with blank boxes it goes off with the focus in the first.
    void dateSwitch() {
        ar_rptinv form;
        form.Form_Load(m_direct.get());
        form.dateSwitch()->click();
        QVERIFY(!form.dateSwitch()->isChecked());
        QVERIFY(form.period().box(0)->isBlank() && form.period().box(1)->isBlank());
        form.dateSwitch()->click();
        QVERIFY(!form.dateSwitch()->isChecked());
        QCOMPARE(form.focusWidget(), form.period().box(0));

        form.period().setDates(kToday, kToday);
        leave(form.period().box(1));
        QVERIFY(form.dateSwitch()->isChecked());
        form.period().box(0)->setText(QStringLiteral("13/45/2026"));
        leave(form.period().box(0));
        QVERIFY(!form.dateSwitch()->isChecked());
        QVERIFY(form.period().box(1)->isBlank());
    }

    // "Group By Date" locks "Po# and Ship To Name" and offers "By Original House/Factor
    // Status", which chooses the sales-order invoices of every status and locks the invoice
    // type, the report type and "Detail Invoice".
    void grouping() {
        ar_rptinv form;
        form.Form_Load(m_direct.get());
        form.shipTo()->setChecked(true);
        form.detail()->setChecked(true);
        form.invoiceType(2)->setChecked(true);
        form.reportType(1)->setChecked(true);
        form.groupByDate()->click();
        QVERIFY(!form.shipTo()->isChecked() && !form.shipTo()->isEnabled());
        QVERIFY(form.originalStatus()->isEnabled());
        form.originalStatus()->click();
        QVERIFY(form.invoiceType(1)->isChecked());
        QVERIFY(form.reportType(0)->isChecked());
        QVERIFY(!form.detail()->isChecked() && !form.detail()->isEnabled());
        QVERIFY(!form.invoiceTypeFrame()->isEnabled() && !form.reportTypeFrame()->isEnabled());
        QCOMPARE(form.builder(), Builder::SoRegisterByOrigHF);
        form.groupByDate()->click();
        QVERIFY(!form.originalStatus()->isChecked() && !form.originalStatus()->isEnabled());
        QVERIFY(form.shipTo()->isEnabled() && !form.shipTo()->isChecked());
        QVERIFY(form.invoiceTypeFrame()->isEnabled() && form.reportTypeFrame()->isEnabled());
        QVERIFY(form.detail()->isEnabled());
    }

    // The memo-only boxes write the title and exclude each other.
    void memoTitles() {
        ar_rptinv form;
        form.creditMemoOnly()->click();
        QCOMPARE(form.title()->text(), QStringLiteral("Credit Report By Customer"));
        form.debitMemoOnly()->click();
        QVERIFY(!form.creditMemoOnly()->isChecked());
        QCOMPARE(form.title()->text(), QStringLiteral("Debit Report By Customer"));
        form.debitMemoOnly()->click();
        QCOMPARE(form.title()->text(), QStringLiteral("Sales Report By Customer"));
    }

    void dispatch_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<bool>("original");
        QTest::addColumn<int>("builder");
        QTest::newRow("all") << 0 << false << false << int(Builder::Register);
        QTest::newRow("all by date") << 0 << true << false << int(Builder::RegisterByDate);
        QTest::newRow("s/o") << 1 << false << false << int(Builder::SoRegister);
        QTest::newRow("s/o by date") << 1 << true << false << int(Builder::SoRegisterByDate);
        QTest::newRow("s/o original") << 1 << true << true << int(Builder::SoRegisterByOrigHF);
        QTest::newRow("a/r") << 2 << false << false << int(Builder::ArRegister);
        QTest::newRow("a/r by date") << 2 << true << false << int(Builder::ArRegisterByDate);
    }
    void dispatch() {
        QFETCH(int, type);
        QFETCH(bool, grouped);
        QFETCH(bool, original);
        QFETCH(int, builder);
        ar_rptinv form;
        form.invoiceType(type)->setChecked(true);
        form.groupByDate()->setChecked(grouped);
        form.originalStatus()->setChecked(original);
        QCOMPARE(int(form.builder()), builder);
    }

    // Neither range: "Select Invoice" and nothing printed; a bad date while the dates count:
    // the date message; a register by numbers alone prints without dates.
    void ranges() {
        ar_rptinv form;
        form.Form_Load(m_direct.get());
        form.dateSwitch()->click();
        Printed p = print(form, true);
        QVERIFY(!p.printed);
        QCOMPARE(p.messages, QStringList{QStringLiteral("Select Invoice")});

        form.numberBox(0)->setText(QStringLiteral("1000"));
        form.numberBox(1)->setText(QStringLiteral("1001"));
        form.numberSwitch()->click();
        form.invoiceType(0)->setChecked(true);
        p = print(form);
        QVERIFY(p.printed);
        QCOMPARE(form.previewFlag(), 0);
        QCOMPARE(p.header.at(1), QStringLiteral(" , Selected Inv No :1000~1001"));
        QCOMPARE(p.body.first(), QStringLiteral("1000|03/10/26|C1|Acme Ltd|0|10.00|.00|10.00|H"));
        QCOMPARE(p.body.at(1), QStringLiteral("1001|01/02/26|C1|Acme Ltd|0|5.00|.00|5.00|F"));

        ar_rptinv dated;
        dated.Form_Load(m_direct.get());
        dated.period().box(0)->setText(QStringLiteral("02/30/2026"));
        p = print(dated, true);
        QVERIFY(!p.printed);
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.messages.front().startsWith(u"Date format or date invalid!"));
    }

    // The receivables register by date with its scope, from the buttons.
    void receivablesByDate() {
        ar_rptinv form;
        form.Form_Load(m_direct.get());
        form.period().setDates(QDate(2026, 1, 1), kToday);
        form.invoiceType(2)->setChecked(true);
        form.groupByDate()->click();
        form.reportType(2)->setChecked(true);
        const Printed p = print(form);
        QVERIFY(p.printed);
        QCOMPARE(p.header.at(3), QStringLiteral("Inv Date|HF|Qty|Amount|Ft|Total"));
        QCOMPARE(p.body, (QStringList{"01/02/26|***FACTOR TOTAL***|0|5.00|.00|5.00",
                                      "Factor Total:|0|5.00|.00|5.00"}));
    }

    // The pages that hold only the item summary carry its column headings, not the register's:
    // those after the page that heads it, and that page too when the register ended on the page
    // before. The pages count on through the document.
    void itemSummaryPagesCarryItsHeadings_data() {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<int>("invoices");
        QTest::addColumn<bool>("freshPage");  // the summary begins at the top of a page
        QTest::addColumn<QString>("registerHeadings");
        const QString list =
            u"Inv No|Inv Date|Cust No|Name|Qty|Amount|Ft|Total|HF|Remark|Term|PickNo"_qs;
        QTest::newRow("list") << false << 1 << false << list;
        QTest::newRow("list filling its page") << false << 36 << true << list;
        QTest::newRow("by date") << true << 1 << false << u"Inv Date|HF|Qty|Amount|Ft|Total"_qs;
    }
    void itemSummaryPagesCarryItsHeadings() {
        QFETCH(bool, grouped);
        QFETCH(int, invoices);
        QFETCH(bool, freshPage);
        QFETCH(QString, registerHeadings);
        TestDatabase db;
        Connection& c = db.db();
        c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme Ltd')");
        for (int n = 0; n < invoices; ++n)
            c.execute(
                "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, amount, freight, "
                "total, housefactor) VALUES (?, 'INV', 0, 'C1', ?, 300, 0, 300, 'H')",
                {QString::number(1000 + n), kToday});
        for (int n = 1; n <= 150; ++n)
            c.execute(
                "INSERT INTO soinvdetail (autonum, invno, invdate, itemno, qshp, actualqty, "
                "unit) VALUES (?, '1000', ?, ?, 1, 1, 2)",
                {n, kToday, QStringLiteral("IT%1").arg(n, 3, 10, QChar(u'0'))});
        DirectTable direct(db.connect());
        ar_rptinv form;
        form.Form_Load(&direct);
        form.invoiceType(0)->setChecked(true);
        form.groupByDate()->setChecked(grouped);
        form.detail()->setChecked(true);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        form.printButton(0)->click();
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        QVERIFY(doc.pageCount() >= 3);
        bool summary = false;
        int fresh = 0;
        for (int p = 1; p <= doc.pageCount(); ++p) {
            // Whether a line of the register stands on the page, above the summary's heading.
            bool registerLines = false;
            for (const QString& row : listingpages::rows(doc, p, 1700)) {
                summary = summary || row == u"[ Invoice Detail ]";
                registerLines = registerLines || !summary;
            }
            if (!registerLines && doc.contains(p, u"[ Invoice Detail ]"))
                fresh = p;
            const QStringList header = listingpages::rows(doc, p).mid(0, 4);
            QCOMPARE(header.value(2),
                     u"Date :03/10/26 08:30  By:ANN|Page: %1/%2"_qs.arg(p).arg(doc.pageCount()));
            QCOMPARE(header.value(3), registerLines ? registerHeadings : u"Item No|Qty|Amount"_qs);
        }
        QCOMPARE(fresh > 0, freshPage);
        QCOMPARE(listingpages::body(doc, 1700).last(), QStringLiteral("IT150|1|2.00"));
        for (int p = 1; p <= doc.pageCount(); ++p)
            savePagePng(
                doc, p,
                renderPath(
                    u"invregister-summary-%1-%2-%3.png"_qs.arg(grouped).arg(invoices).arg(p)));
    }

    // A long register to the preview: its window shows page 1 while later pages are still to
    // be laid out (told by what the page control holds when the window shows) and before most
    // of the register's rows are read (told by the rows the report readers have read by then),
    // and the preview proper then holds every page.
    void previewShowsPageOneFirst_data() {
        QTest::addColumn<int>("builder");
        QTest::newRow("register") << int(Builder::Register);
        QTest::newRow("sales order register") << int(Builder::SoRegister);
        QTest::newRow("receivables register") << int(Builder::ArRegister);
        QTest::newRow("by date") << int(Builder::RegisterByDate);
        QTest::newRow("sales orders by date") << int(Builder::SoRegisterByDate);
        QTest::newRow("receivables by date") << int(Builder::ArRegisterByDate);
        QTest::newRow("by original status") << int(Builder::SoRegisterByOrigHF);
    }
    void previewShowsPageOneFirst() {
        QFETCH(int, builder);
        TestDatabase db;
        Connection& c = db.db();
        c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme Ltd')");
        c.begin();
        constexpr int kInvoices = 3000;
        for (int n = 0; n < kInvoices; ++n)
            c.execute(
                "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, amount, freight, "
                "total, housefactor) VALUES (?, 'INV', ?, 'C1', ?, 300, 0, 300, 'H')",
                {QString::number(10000 + n), n % 2, kToday.addDays(-n)});
        c.commit();
        DirectTable direct(db.connect());
        ar_rptinv form;
        form.Form_Load(&direct);
        form.period().setDates(kToday.addDays(-kInvoices), kToday);
        // The page control when the preview window first shows: still laying pages out or not;
        // and when the window system's events posted one after the other from then on (as it
        // maps, exposes and paints a window) have had their turns.
        struct Watch : QObject {
            bool shown = false;
            bool stillLaying = false;
            int pagesThen = 0;
            quint64 rowsThen = 0;
            int documentPages = 0;
            std::shared_ptr<const page::Document> early;
            bool turnsWhileLaying = false;
            void chain(int left) {
                if (left == 0) {
                    turnsWhileLaying = fVantorPrint::instance().vsPrinter().documentOpen();
                    return;
                }
                QMetaObject::invokeMethod(
                    this, [this, left] { chain(left - 1); }, Qt::QueuedConnection);
            }
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Show && !shown && o->objectName() == u"fVantorPrint") {
                    shown = true;
                    const page::PageWriter& w = fVantorPrint::instance().vsPrinter();
                    stillLaying = w.documentOpen();
                    pagesThen = w.pageCount();
                    rowsThen = report::ReportReader::rowsRead();
                    early = fVantorPrint::instance().view().document();
                    documentPages = early ? early->pageCount() : 0;
                    chain(3);
                }
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        int wholePages = 0;
        Dialogs::Script script;
        script.onForm(u"fVantorPrint"_qs, [&](QDialog& dialog) {
            auto& f = static_cast<fVantorPrint&>(dialog);
            wholePages = f.view().document() ? f.view().document()->pageCount() : 0;
            f.Command1_Click();
        });
        const quint64 rowsBefore = report::ReportReader::rowsRead();
        const bool ran = form.printRegister(Builder(builder), true);
        const quint64 rowsRead = report::ReportReader::rowsRead() - rowsBefore;
        qApp->removeEventFilter(&watch);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ran);
        QVERIFY2(script.messages().isEmpty(), qPrintable(script.messages().join(u'\n')));
        QVERIFY(wholePages >= 5);
        QVERIFY(watch.shown);
        QVERIFY(watch.stillLaying);
        QCOMPARE(watch.documentPages, 1);
        QVERIFY2(watch.pagesThen < wholePages,
                 qPrintable(u"shown at page %1 of %2"_qs.arg(watch.pagesThen).arg(wholePages)));
        QVERIFY(watch.turnsWhileLaying);
        // Looked at by hand: page 1 as the window showed it early, its count of pages left out.
        QVERIFY(watch.early);
        QVERIFY(listingpages::rows(*watch.early, 1).value(2).endsWith(u"|Page: 1"));
        savePagePng(
            *watch.early, 1,
            renderPath(
                u"invregister-early-%1.png"_qs.arg(QTest::currentDataTag()).replace(u' ', u'-')),
            watch.early->page(1).sizeTwips.width() > watch.early->page(1).sizeTwips.height());
        // Every day or invoice is a row read; page 1 came after a few pages' rows of them.
        QVERIFY(rowsRead >= kInvoices / 2);
        const quint64 rowsThen = watch.rowsThen - rowsBefore;
        QVERIFY2(rowsThen * 4 < rowsRead,
                 qPrintable(u"shown after %1 of %2 rows read"_qs.arg(rowsThen).arg(rowsRead)));
    }

    // A register that fails shows why under the program's title and prints nothing.
    void failureShowsItsMessage() {
        ar_rptinv form;
        form.Form_Load(nullptr);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!form.printRegister(Builder::RegisterByDate, false));
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QVERIFY(sink.jobs().empty());
        const auto boxes = script.calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.front().text, QStringLiteral("The database is not open."));
        QCOMPARE(boxes.front().title, QCoreApplication::applicationName());
    }

    // Looked at by hand: the form as it opens and grouped by original status.
    void renderForm() {
        ar_rptinv form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString base = renderPath(QStringLiteral("ar_rptinv"));
        QVERIFY(form.grab().save(base + QStringLiteral(".png")));
        form.groupByDate()->click();
        form.originalStatus()->click();
        QVERIFY(form.grab().save(base + QStringLiteral("-orighf.png")));
        // Nothing of the visible controls lies outside the window.
        for (QWidget* w : form.findChildren<QWidget*>()) {
            if (w == form.creditMemoOnly() || w == form.debitMemoOnly() || !w->isVisible() ||
                w->parentWidget() != &form)
                continue;
            QVERIFY2(form.rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        QVERIFY(!form.rect().intersects(form.creditMemoOnly()->geometry()));
    }

private:
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

QTEST_MAIN(TestInvRegisterForm)
#include "tst_invregisterform.moc"
