/*
 * Prints inventory lists from a small database of known items and dated stock movements, and
 * compares the page text line by line. build() sends either the current list or, when given a
 * date, the as-of list through a page writer, and body() cuts the result down to the lines that
 * are compared. initTestCase() fixes the clock and fills the database once; the tests after it
 * share that data, so a changed row there shifts expected numbers in several of them. The form
 * tests work the dialog's controls and its print path over a second connection taken from the same
 * test database.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/invrpt/InventoryPages.h"
#include "reports/invrpt/inv_rptinvit.h"
#include "tests/reports/PagePng.h"
#include "tests/reports/SalesAnalysisRecords.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

using namespace salesrecords;
using inventory::InventoryRun;

namespace {

// The boundary is inclusive: the expected figures keep movements dated on this day in the stock
// and undo only those dated later.
const QDate kAsOf(2024, 3, 10);
constexpr int kTop = 1700;

// Uses one top limit for each document, so the compared lists begin at the first group or item
// line, without the title and column headings.
QStringList body(const page::Document& doc) {
    return pageBody(doc, kTop);
}

// Leaving out asOf gives the current list; a date switches both the heading rows and the writer,
// which have to change together. The result is null when the run reports failure. Otherwise the
// shared pointer keeps the document alive after the local writer is gone.
std::shared_ptr<const page::Document> build(Connection& c, const InventoryRun& run,
                                            std::optional<QDate> asOf = std::nullopt) {
    page::PageWriter w;
    report::PagedReport paged(&w);
    report::PageSetup setup;
    report::PageHeader header;
    header.title = QStringLiteral("Invenrtory Report");
    header.userId = QStringLiteral("ANN");
    header.headingRows = asOf ? inventory::asOfHeadingRows(run) : inventory::headingRows(run);
    // A failure's message box fails the test at once.
    Dialogs::Script script;
    const bool ok = paged.run(setup, header, true, [&](page::PageWriter& writer) {
        report::ReportReader reader(c);
        if (asOf)
            inventory::writeAsOf(writer, reader, run, *asOf);
        else
            inventory::writeCurrent(writer, reader, run);
    });
    return ok ? w.document() : nullptr;
}

// A snapshot of the item table as one string. The ORDER BY fixes the row order, so two snapshots
// differ only when the data does.
QString dump(Connection& c) {
    Recordset rs = c.query(
        "SELECT uid, itemrow, itemcol, stock, c_curmonth FROM item ORDER BY uid, itemrow, "
        "itemcol");
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.value(u"uid").toString() + rs.value(u"itemrow").toString() +
                   rs.value(u"stock").toString() + rs.value(u"c_curmonth").toString();
    return out.join(u';');
}

}  // namespace

// The inventory report, current and as of a date, and its form, on the database under test.
class TestInvRpt : public QObject {
    Q_OBJECT

private slots:
    // The fixed time shows up in the printed header as "03/20/24 09:05", so formAsOfHeader()
    // depends on it.
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2024, 3, 20), QTime(9, 5)));
        Connection& c = m_db.db();
        // The trailing figures reach the page: .50 is the printed price, and 3 is the standard
        // cost that gives 12 x 3 = 36.00 in withValue().
        item(c, "A100", "Alpha", 12, 0, "Tools", {}, 0, {}, {}, 0.5, 3, 2);
        // Negative stock, with a group that differs from that of A100 only in case. grouped()
        // expects both under one heading, with the total 12 - 3 = 9.
        item(c, "B200", "Bravo", -3, 0, "tools", {}, 0, {}, {}, 1234.5, 1, 1);
        // An item of type 6: plain() expects it to be absent, while the as-of list and the list of
        // stock above zero show it.
        item(c, "C300", "Charlie kit", 5, 0, "Parts", {}, 6);
        item(c, "K1", "Kit", 10, 0, "Kits");
        item(c, "P1", "Part", 0, 0, "Kits");
        item(c, "M1", "Shirt", 4, 0, "Apparel", {}, 2, "RED", "L");
        item(c, "M1", "Shirt", 6, 0, "Apparel", {}, 2, "RED", "M");

        // Three receipts for the date rule. R1 is invoiced before the as-of date but received
        // after it, so it is undone; R2 is received on the day itself and stays; R3 has no receipt
        // date, so its invoice date of March 12 decides and it is undone.
        c.execute(
            "INSERT INTO poinv (invno, invdate, datereceived) VALUES ('R1', ?, ?), ('R2', ?, ?), "
            "('R3', ?, NULL)",
            {QDate(2024, 3, 7), QDate(2024, 3, 11), QDate(2024, 3, 1), kAsOf, QDate(2024, 3, 12)});
        line(c, "poinvdetail", "R1", "A100", QDate(2024, 3, 7), 5);
        line(c, "poinvdetail", "R2", "A100", QDate(2024, 3, 1), 7);
        line(c, "poinvdetail", "R3", "A100", QDate(2024, 3, 12), 1);
        soinv(c, "S1", "C1", QDate(2024, 3, 12), 0);
        soinv(c, "S2", "C1", QDate(2024, 3, 12), 0);
        // A sale on the as-of date itself. Its quantity of 100 makes a wrong boundary obvious in
        // the result for A100.
        soinv(c, "S3", "C1", kAsOf, 0);
        line(c, "soinvdetail", "S1", "A100", QDate(2024, 3, 12), 2);
        line(c, "soinvdetail", "S2", "A100", QDate(2024, 3, 12), -1);  // a credit memo
        line(c, "soinvdetail", "S3", "A100", kAsOf, 100);
        // The item number is in lower case on purpose: the sale still has to be matched to B200,
        // taking -3 back to -2.
        line(c, "soinvdetail", "S1", "b200", QDate(2024, 3, 12), 1);
        line(c, "soinvdetail", "S1", "M1", QDate(2024, 3, 12), 1, 0, 0, "RED", "L");
        c.execute("INSERT INTO itemaj (invno, invdate) VALUES ('J1', ?)", {QDate(2024, 3, 11)});
        line(c, "itemajdetail", "J1", "A100", QDate(2024, 3, 11), 3);
        // Undoing this issue works in opposite directions: the kit K1 goes from 10 down to 8, and
        // its component P1 from 0 up to 4.
        c.execute(
            "INSERT INTO itemkitissue (issuenumber, dateissue, itemno, qtyissue) VALUES ('KI1', "
            "?, 'K1', 2)",
            {QDate(2024, 3, 11)});
        c.execute(
            "INSERT INTO itemkitissuedetail (issuenumber, kitcomponentid, qty) VALUES ('KI1', "
            "'P1', 4)");
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    // Without options the list has one line per matrix cell, and items with zero or negative stock
    // are included. The total is 12 - 3 + 10 + 4 + 6 + 0 = 29, without the 5 of C300.
    void plain() {
        const auto doc = build(m_db.db(), InventoryRun{});
        QVERIFY(doc);
        QCOMPARE(body(*doc),
                 (QStringList{"A100|Alpha| 12|.50", "B200|Bravo|-3|1,234.50", "K1|Kit| 10|.00",
                              "M1|Shirt  ( RED  L )| 4|.00", "M1|Shirt  ( RED  M )| 6|.00",
                              "P1|Part| 0|.00", " Total Stock (ALL) : 29"}));
        QVERIFY(doc->contains(1, u"Price "));
        savePagePng(*doc, 1, renderPath(QStringLiteral("invrpt-page.png")));
    }

    // Only A100 has a cost among the listed items, so the total value equals its own 36.00
    // although other items are listed too.
    void withValue() {
        InventoryRun run;
        run.stockValue = true;
        run.cost = inventory::Cost::Standard;
        run.stockAboveZero = true;
        const auto doc = build(m_db.db(), run);
        const QStringList lines = body(*doc);
        QCOMPARE(lines.first(), QString("A100|Alpha| 12|.50|3.00|36.00"));
        // Stock above zero lists the item of type 6 that has stock, not the one without.
        QVERIFY(lines.join(u';').contains("C300"));
        QVERIFY(!lines.join(u';').contains("B200"));
        QCOMPARE(lines.last(), QString(" Total Stock Value (ALL) : 36.00"));
    }

    void grouped() {
        InventoryRun run;
        run.groupIndex = 1;
        const QStringList lines = body(*build(m_db.db(), run));
        QCOMPARE(lines, (QStringList{" Group Field: Apparel", "M1|Shirt  ( RED  L )| 4|.00",
                                     "M1|Shirt  ( RED  M )| 6|.00", " Group Total(Apparel) : 10",
                                     " Group Field: Kits", "K1|Kit| 10|.00", "P1|Part| 0|.00",
                                     " Group Total(Kits) : 10", " Group Field: Tools",
                                     "A100|Alpha| 12|.50", "B200|Bravo|-3|1,234.50",
                                     " Group Total(Tools) : 9", " Total Stock (ALL) : 29"}));
    }

    // Two stocks share a line here, so each of the three groups takes three lines: heading, items,
    // total. That puts the Apparel items at index 1 and the Tools items at index 7.
    void sideBySide() {
        InventoryRun run;
        run.groupIndex = 1;
        run.sideBySide = true;
        const auto doc = build(m_db.db(), run);
        savePagePng(*doc, 1, renderPath(QStringLiteral("invrpt-multi.png")));
        const QStringList lines = body(*doc);
        QCOMPARE(lines.at(1), QString("M1(4)   |M1(6)   "));
        QCOMPARE(lines.at(7), QString("A100(12)   |B200(-3)   "));
    }

    // The past stock is worked out from the current one, so the item table is compared before and
    // after to prove that the report leaves it unchanged.
    void asOf() {
        const QString before = dump(m_db.db());
        InventoryRun run;
        const auto doc = build(m_db.db(), run, kAsOf);
        savePagePng(*doc, 1, renderPath(QStringLiteral("invrpt-asof.png")));
        const QStringList lines = body(*doc);
        // A100 starts at 12: minus receipts 5 and 1, plus the sale of 2, minus the credit of 1,
        // minus the adjustment of 3, gives 4. The kit and its part become 8 and 4, and the RED L
        // shirt gets its sold piece back, 4 + 1 = 5.
        QCOMPARE(lines, (QStringList{"A100|Alpha| 4", "B200|Bravo|-2", "C300|Charlie kit| 5",
                                     "K1|Kit| 8", "M1|Shirt| 5", "M1|Shirt| 6", "P1|Part| 4",
                                     " Total Stock (ALL) : 30"}));
        QCOMPARE(dump(m_db.db()), before);
    }

    // Both readers are open at the same time on separate connections, and the dates differ by a
    // day so that mixed-up working data would show. One day later, R1 and the adjustment of March
    // 11 no longer count as later movements: 12 - 1 + 2 - 1 = 12.
    void asOfTwoRunsAtOnce() {
        auto second = m_db.connect();
        page::PageWriter w1;
        page::PageWriter w2;
        report::PagedReport p1(&w1);
        report::PagedReport p2(&w2);
        p1.start({});
        p2.start({});
        {
            report::ReportReader r1(m_db.db());
            report::ReportReader r2(*second);
            inventory::writeAsOf(w1, r1, InventoryRun{}, kAsOf);
            inventory::writeAsOf(w2, r2, InventoryRun{}, kAsOf.addDays(1));
        }
        w1.endDoc();
        w2.endDoc();
        QCOMPARE(body(*w1.document()).first(), QString("A100|Alpha| 4"));
        QCOMPARE(body(*w2.document()).first(), QString("A100|Alpha| 12"));
    }

    // The first place is kept for the sign: blank for zero and positive stock, a minus for
    // negative. Decimals appear only where there are some.
    void signedStocks_data() {
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("text");
        QTest::newRow("positive") << 12.0 << " 12";
        QTest::newRow("negative") << -3.0 << "-3";
        QTest::newRow("zero") << 0.0 << " 0";
        QTest::newRow("decimals") << 2.5 << " 2.5";
    }
    void signedStocks() {
        QFETCH(double, stock);
        QFETCH(QString, text);
        QCOMPARE(inventory::signedStock(stock), text);
    }

    void formSwitches() {
        inv_rptinvit f;
        f.Form_Load(m_direct.get());
        QCOMPARE(f.title()->text(), QString("Invenrtory Report"));
        QVERIFY(!f.costFrame()->isEnabled());
        // isHidden() is used before the form is shown, because isVisible() is false for any child
        // of a window that is not on screen.
        QVERIFY(f.multiItem()->isHidden());
        f.show();
        f.grab().save(renderPath(QStringLiteral("invrpt-form.png")));
        // A group offers the side-by-side display; "NONE" hides and clears it.
        f.groupList()->setCurrentIndex(2);
        // Setting the index from code does not emit activated(), which Qt keeps for a user's
        // choice, so the test emits it itself.
        emit f.groupList()->activated(2);
        QVERIFY(f.multiItem()->isVisible());
        f.multiItem()->setChecked(true);
        f.groupList()->setCurrentIndex(0);
        emit f.groupList()->activated(0);
        QVERIFY(!f.multiItem()->isVisible());
        QVERIFY(!f.multiItem()->isChecked());
        // "=" resets and disables the criteria and the group; "None" enables them again.
        f.criteria().option(1)->setChecked(true);
        f.groupList()->setCurrentIndex(1);
        emit f.groupList()->activated(1);
        f.basis()->setCurrentIndex(1);
        emit f.basis()->activated(1);
        QVERIFY(f.criteria().option(0)->isChecked());
        QCOMPARE(f.groupList()->currentIndex(), 0);
        QVERIFY(!f.criteriaFrame()->isEnabled());
        QVERIFY(!f.groupFrame()->isEnabled());
        f.grab().save(renderPath(QStringLiteral("invrpt-form-asof.png")));
        f.basis()->setCurrentIndex(0);
        emit f.basis()->activated(0);
        QVERIFY(f.criteriaFrame()->isEnabled());
        // Clearing "View Stock Value" brings back "Average Cost".
        f.stockValue()->click();
        QVERIFY(f.costFrame()->isEnabled());
        f.cost(1)->setChecked(true);
        f.stockValue()->click();
        QVERIFY(!f.costFrame()->isEnabled());
        QVERIFY(f.cost(0)->isChecked());
    }

    // Follows the form's own path from the typed date to the printed page. The date equals kAsOf,
    // so A100 must again show 4.
    void formAsOfHeader() {
        inv_rptinvit f;
        f.Form_Load(m_direct.get());
        f.basis()->setCurrentIndex(1);
        emit f.basis()->activated(1);
        f.asOfDate()->setText("03/10/2024");
        report::gReportUserId = QStringLiteral("ANN");
        page::RecordingPrintSink sink;
        // The printer belongs to a shared instance while the sink is a local of this test, so the
        // sink is taken out again after the print.
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        QVERIFY(f.printInventoryAsOf(false));
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 1);
        const QStringList lines = sink.jobs().front().document.textLines(1);
        QVERIFY2(lines.contains("Inventory As of  03/10/2024 Date :03/20/24 09:05  By:ANN"),
                 qPrintable(lines.join('|')));
        QVERIFY(body(sink.jobs().front().document).contains("A100|Alpha| 4"));
        // A date that is none: its message, nothing printed.
        f.asOfDate()->setText("13/45/2024");
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!f.printInventoryAsOf(false));
        QVERIFY(script.messages().value(0).startsWith("Date format or date invalid!"));
    }

private:
    // Declared before m_direct, so it is destroyed after the table that uses one of its
    // connections.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

QTEST_MAIN(TestInvRpt)
#include "tst_invrpt.moc"
