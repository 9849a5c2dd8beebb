#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/ReportReader.h"
#include "reports/reorderrpt/ReorderSheet.h"
#include "reports/reorderrpt/inv_rptreordPoint.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePng.h"
#include "tests/reports/SalesAnalysisRecords.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/PrintSink.h"

using namespace salesrecords;
using reorder::ReorderRun;

namespace {

const QDate kToday(2003, 5, 20);

QStringList rowTexts(const grid::SheetModel& s, int row) {
    QStringList out;
    for (int c = 1; c <= s.maxCols(); ++c)
        out << s.text(c, row);
    return out;
}

int findRow(const grid::SheetModel& s, const QString& uid) {
    for (int r = 1; r <= s.maxRows(); ++r)
        if (s.text(1, r) == uid)
            return r;
    return -1;
}

ReorderRun run(const QString& months = QStringLiteral("3")) {
    ReorderRun r;
    r.today = kToday;
    r.monthsText = months;
    return r;
}

// The sheet the form's Print button sends to the printer, with or without the month's sales;
// nothing unless it sends exactly one job.
std::optional<page::Document> printSheet(inv_rptreordPoint& f, DirectTable& direct,
                                         bool monthSales) {
    f.Form_Load(&direct);
    f.monthSales()->setChecked(monthSales);
    page::RecordingPrintSink sink;
    grid::setSheetPrintSink(&sink);
    f.button(0)->click();
    grid::setSheetPrintSink(nullptr);
    if (sink.jobs().size() != 1)
        return std::nullopt;
    return sink.jobs().front().document;
}

}  // namespace

// The reorder point sheet and its form on a fixture of 05/20/2003, on the database under test.
class TestReorderRpt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Clock::setForTesting(QDateTime(kToday, QTime(9, 5)));
        Connection& c = m_db.db();
        item(c, "A100", "Alpha", 12.5, 10);
        item(c, "B200", "Bravo", 13.5, 10);
        item(c, "C300", "Charlie", 50, 5);
        item(c, "D400", "Delta", 1, 5);
        item(c, "E500", "Echo kit", 3, 1, {}, {}, 6);
        line(c, "soinvdetail", "N0", "A100", QDate(2003, 1, 15), 100);  // before the window
        line(c, "soinvdetail", "N1", "A100", QDate(2003, 2, 1), 3);
        line(c, "soinvdetail", "N2", "A100", QDate(2003, 3, 10), 6);
        line(c, "soinvdetail", "N3", "A100", QDate(2003, 5, 2), 10);  // this month
        line(c, "soinvdetail", "N2", "C300", QDate(2003, 3, 10), 4);
        // Its number differs in case from the item's.
        line(c, "soinvdetail", "N1", "d400", QDate(2003, 2, 3), 2);
        line(c, "soinvdetail", "N4", "d400", QDate(2003, 4, 3), 7);
        setLine(c, "sodetail", line(c, "sodetail", "S1", "A100", QDate(2003, 3, 1), 0), "qremain",
                5);
        setLine(c, "sodetail", line(c, "sodetail", "S0", "A100", QDate(2003, 1, 1), 0), "qremain",
                100);
        setLine(c, "sodetail", line(c, "sodetail", "S2", "d400", QDate(2003, 4, 2), 0), "qremain",
                1);
        setLine(c, "podetail", line(c, "podetail", "O1", "A100", QDate(2003, 4, 1), 0), "qremain",
                20);
        c.execute("INSERT INTO poinv (invno, invdate, ordstatus) VALUES ('P1', ?, 1), ('P2', ?, 0)",
                  {QDate(2003, 1, 5), QDate(2003, 1, 5)});
        line(c, "poinvdetail", "P1", "A100", QDate(2003, 1, 5), 4);
        line(c, "poinvdetail", "P2", "A100", QDate(2003, 1, 5), 50);
        line(c, "poinvdetail", "P1", "D400", QDate(2003, 1, 5), 2);
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    void threeMonths() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        reorder::buildReorderSheet(s, reader, run());
        QCOMPARE(rowTexts(s, 0),
                 (QStringList{"Item No", "Description", "2003/02 MO", "2003/03 MO", "2003/04 MO",
                              "2003/05 MO", "Avg Sales", "On S/O", "On P/O", "P/O Cut",
                              "S/O-P/O-Stock", "Stock", "Reorder", "Stock-Reorder"}));
        QCOMPARE(rowTexts(s, findRow(s, "A100")),
                 (QStringList{"A100", "Alpha", "3", "6", "0", "10", "3", "5", "20", "4", "31.5",
                              "12.5", "10", "2"}));
        QCOMPARE(rowTexts(s, findRow(s, "B200")),
                 (QStringList{"B200", "Bravo", "0", "0", "0", "0", "0", "0", "0", "0", "13.5",
                              "13.5", "10", "4"}));
        QCOMPARE(s.text(7, findRow(s, "C300")), QString("1"));
        // The item whose lines differ in case keeps its figures.
        QCOMPARE(rowTexts(s, findRow(s, "D400")),
                 (QStringList{"D400", "Delta", "2", "0", "7", "0", "3", "1", "0", "2", "2", "1",
                              "5", "-4"}));
        QCOMPARE(findRow(s, "E500"), -1);
        // One empty row, then the totals through the Stock column; the average over the rows.
        QCOMPARE(s.maxRows(), 6);
        QVERIFY(rowTexts(s, 5).join("").isEmpty());
        QCOMPARE(rowTexts(s, 6), (QStringList{"Total Summary : ", "", "5", "10", "7", "10", "2",
                                              "6", "20", "6", "97", "77", "", ""}));
        QVERIFY(s.bold(1, 6));
        QCOMPARE(s.frozenCols(), 1);
        QCOMPARE(s.align(3, 1), grid::CellAlign::Right);
    }

    void monthWithoutSalesHasNoColumn() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        reorder::buildReorderSheet(s, reader, run("6"));
        QCOMPARE(s.text(3, 0), QString("2003/01 MO"));
        QCOMPARE(s.maxCols(), 5 + 10);
        // Averages divide by N all the same: A100 sold 109 before May.
        QCOMPARE(s.text(8, findRow(s, "A100")), QString("18"));
    }

    void limitShiftsNoFigure() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        ReorderRun r = run();
        r.limitOn = true;
        r.limitText = QStringLiteral("10");
        reorder::buildReorderSheet(s, reader, r);
        QCOMPARE(findRow(s, "C300"), -1);
        QCOMPARE(s.text(3, findRow(s, "D400")), QString("2"));
        QCOMPARE(s.text(8, findRow(s, "D400")), QString("1"));
        // An empty limit lists what stands at or below its reorder point.
        r.limitText.clear();
        reorder::buildReorderSheet(s, reader, r);
        QCOMPARE(findRow(s, "A100"), -1);
        QVERIFY(findRow(s, "D400") > 0);
    }

    void withoutMonths() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        ReorderRun r = run();
        r.monthSales = false;
        r.reorderAboveZero = true;
        r.display[0] = false;
        reorder::buildReorderSheet(s, reader, r);
        QCOMPARE(rowTexts(s, 0),
                 (QStringList{"Item No", "Description", "Stock", "Reorder", "Stock-Reorder"}));
        // Reorder above zero lists the kit item too.
        QVERIFY(findRow(s, "E500") > 0);
        QCOMPARE(rowTexts(s, s.maxRows()), (QStringList{"Total Summary : ", "", "80", "", ""}));
        QVERIFY(s.isColHidden(2));
        QVERIFY(!s.isColHidden(3));
    }

    void zeroMonths() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        reorder::buildReorderSheet(s, reader, run("0"));
        // The window is this month alone.
        QCOMPARE(s.text(3, 0), QString("2003/05 MO"));
        QCOMPARE(s.text(4, findRow(s, "A100")), QString(".00"));
        QCOMPARE(s.text(4, s.maxRows()), QString("0"));
    }

    void tooManyMonths() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        // Only months with sales make columns: 300 months back still fit.
        reorder::buildReorderSheet(s, reader, run("300"));
        QCOMPARE(s.text(3, 0), QString("2003/01 MO"));
    }

    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("number") << "12" << 12.0;
        QTest::newRow("trailing letters") << "5 mo" << 5.0;
        QTest::newRow("negative") << "-2.5" << -2.5;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
    }
    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(reorder::leadingNumber(text), value);
    }

    // Printed, every title and cell stands whole: a description longer than its column widens
    // it, and so does the totals row's caption in bold.
    void sheetPrintsItsTextsWhole_data() {
        QTest::addColumn<bool>("monthSales");
        QTest::newRow("with month sales") << true;
        QTest::newRow("without") << false;
    }
    void sheetPrintsItsTextsWhole() {
        QFETCH(bool, monthSales);
        TestDatabase db;
        item(db.db(), "T100", "Extension Cord 25ft Bulk", 4, 2);
        item(db.db(), "T200", "Tape Measure 25ft Pro", 1, 2);
        item(db.db(), "T300", "Hammer", 9, 2);
        DirectTable direct(db.connect());
        inv_rptreordPoint f;
        const std::optional<page::Document> printed = printSheet(f, direct, monthSales);
        QVERIFY(printed);
        const page::Document& doc = *printed;
        const grid::SheetModel& s = f.report().sheet();
        QStringList texts;
        for (int r = 0; r <= s.maxRows(); ++r)
            for (int c = 1; c <= s.maxCols(); ++c)
                texts << s.text(c, r);
        QVERIFY(texts.contains(u"Extension Cord 25ft Bulk"_qs));
        const QStringList cut = pagegeometry::textsNotPrintedWhole(doc, texts);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        QVERIFY(s.colWidth(1) >= 15 && s.colWidth(2) >= 20);
        for (int c = 3; c <= s.maxCols(); ++c)
            QVERIFY(s.colWidth(c) >= 7);
        savePagePng(doc, 1, renderPath(u"reorder-whole-%1.png"_qs.arg(monthSales)));
    }

    // Ten items of 9,999,999 in stock and to reorder, each sold 9,999,999 last month, with
    // numbers and descriptions as long as the item table holds them: the figures and the totals
    // of 99,999,990 print whole.
    void largeFiguresPrintWhole_data() {
        QTest::addColumn<bool>("monthSales");
        QTest::newRow("with month sales") << true;
        QTest::newRow("without") << false;
    }
    void largeFiguresPrintWhole() {
        QFETCH(bool, monthSales);
        TestDatabase db;
        for (int i = 0; i < 10; ++i) {
            const QString uid =
                QStringLiteral("EXTENSION-CORD-100FT-ORANGE-%1").arg(i, 2, 10, QChar(u'0'));
            item(db.db(), uid, QString(50, u'D'), 9999999, 9999999);
            line(db.db(), "soinvdetail", QStringLiteral("N%1").arg(i), uid, kToday.addMonths(-1),
                 9999999);
        }
        DirectTable direct(db.connect());
        inv_rptreordPoint f;
        const std::optional<page::Document> printed = printSheet(f, direct, monthSales);
        QVERIFY(printed);
        const page::Document& doc = *printed;
        const QStringList marks = pagegeometry::figuresAsMarks(doc);
        QVERIFY2(marks.isEmpty(), qPrintable(marks.join(u'\n')));
        const QStringList cut = pagegeometry::textsNotPrintedWhole(
            doc, {QStringLiteral("9999999"), QStringLiteral("99,999,990")});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        savePagePng(doc, 1, renderPath(u"reorder-large-%1.png"_qs.arg(monthSales)));
    }

    void form() {
        inv_rptreordPoint f;
        f.Form_Load(m_direct.get());
        QCOMPARE(f.windowTitle(), QString(" Stock Vs Reorder Point"));
        QCOMPARE(f.months()->count(), 10);
        QCOMPARE(f.months()->currentText(), QString("3"));
        QVERIFY(f.monthSales()->isChecked());
        QCOMPARE(f.title()->text(), QString("Stock Vs Reorder Point"));
        f.show();
        f.grab().save(renderPath(QStringLiteral("reorder-form.png")));

        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        f.button(0)->click();
        QCOMPARE(int(sink.jobs().size()), 1);
        const auto& print = f.report().sheet().print;
        QCOMPARE(print.header,
                 QString("/fz\"12\"/fb1/fi0/fu0/fk0/fs1/c/f1Stock Vs Reorder Point/n"
                         "/fz\"8\"/fb0/fi0/fu0/fk0/fs2/l/f2 Print Date 05/20/2003  09:05"
                         "/r Page : /p // /pc /n/n"));
        QVERIFY(print.colHeaders && print.shadows && print.useDataMax && !print.grid);
        savePagePng(sink.jobs().front().document, 1,
                    renderPath(QStringLiteral("reorder-page.png")));

        // A refused build prints nothing, not even the sheet before it.
        f.criteria().option(2)->setChecked(true);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        f.button(0)->click();
        grid::setSheetPrintSink(nullptr);
        QCOMPARE(script.messages(), QStringList{"Blank not allowded here"});
        QCOMPARE(int(sink.jobs().size()), 1);
    }

private:
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

QTEST_MAIN(TestReorderRpt)
#include "tst_reorderrpt.moc"
