/*
 * Checks the month grid date picker against a fixed clock, so that the expected cells do not
 * depend on the day of the run. A test gives the picker its target box with getcntr(), chooses a
 * month with docalendar() or the step buttons, and calls Command1_Click(0) to write the current
 * cell's day into the box. The dialog itself is not opened. The grid has six rows of seven days,
 * Sunday first.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "base/Clock.h"
#include "common/MonthGridPicker.h"

namespace {

// The cell that holds a day of the month shown.
QPoint cellOf(const MonthGridPicker& p, int day) {
    // The column is returned as x and the row as y, so callers pass y() first to setCurrentCell().
    // A day the month does not have gives -1, -1.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            if (p.cellText(r, c).trimmed() == QString::number(day))
                return {c, r};
    return {-1, -1};
}

}  // namespace

// The month grid date picker: its grid, its steps and what Select writes.
class TestMonthGrid : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, ahead of the picker's construction, which reads today's date.
    void init() { Clock::setForTesting(QDateTime(QDate(2026, 3, 17), QTime(8, 0))); }
    void cleanup() { Clock::setForTesting(std::nullopt); }

    void opensOnTodaysMonth() {
        MonthGridPicker p;
        QCOMPARE(p.objectName(), QStringLiteral("mm_frmcal"));
        QCOMPARE(p.windowTitle(), QStringLiteral(" Calendar"));
        QCOMPARE(p.year(), 2026);
        QCOMPARE(p.month(), 3);
        QCOMPARE(p.findChild<QLabel*>("myl")->text(), QStringLiteral(" 2026"));
        QCOMPARE(p.findChild<QLabel*>("dlabel")->text(), QStringLiteral("03/17/2026"));
        // March 2026 starts on a Sunday; today's 17 is current and selected.
        QCOMPARE(p.cellText(0, 0), QStringLiteral("  1"));
        // Counting from 0, the 17th is day 16 after the 1st in column 0: 16 = 2 * 7 + 2, hence row
        // 2, column 2.
        QCOMPARE(p.grid()->currentRow(), 2);
        QCOMPARE(p.grid()->currentColumn(), 2);
        QVERIFY(p.grid()->item(2, 2)->isSelected());
        QCOMPARE(p.findChild<QPushButton*>("Command1_0")->text(), QStringLiteral("Select"));
        QCOMPARE(p.findChild<QPushButton*>("Command1_1")->text(), QStringLiteral("E&xit"));
    }

    void selectWritesTheDay() {
        QLineEdit box(QStringLiteral("old"));
        MonthGridPicker p;
        p.getcntr(&box);
        p.docalendar(2026, 3);
        const QPoint five = cellOf(p, 5);
        p.grid()->setCurrentCell(five.y(), five.x());
        p.Command1_Click(0);
        QCOMPARE(box.text(), QStringLiteral("03/05/2026"));
        QCOMPARE(p.result(), int(QDialog::Accepted));
    }

    void exitAndEmptyCellsWriteNothing() {
        QLineEdit box(QStringLiteral("old"));
        MonthGridPicker p;
        p.getcntr(&box);
        p.Command1_Click(1);
        QCOMPARE(box.text(), QStringLiteral("old"));
        MonthGridPicker q;
        q.getcntr(&box);
        q.docalendar(2026, 4);  // April 2026 starts on a Wednesday
        // The 1st is in column 3, so this cell has no day and Select must leave the box as it was.
        q.grid()->setCurrentCell(0, 0);
        q.Command1_Click(0);
        QCOMPARE(box.text(), QStringLiteral("old"));
    }

    void monthLayouts_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QPoint>("last");  // column, row of the last day
        // August 2026: 31 days from a Saturday fill all six rows.
        QTest::newRow("31 days from a Saturday") << 2026 << 8 << QPoint(1, 5);
        // February 2026: 28 days from a Sunday fill rows 0 to 3.
        QTest::newRow("28 days from a Sunday") << 2026 << 2 << QPoint(6, 3);
    }
    void monthLayouts() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QPoint, last);
        MonthGridPicker p;
        p.docalendar(year, month);
        const int days = QDate(year, month, 1).daysInMonth();
        QCOMPARE(cellOf(p, days), last);
        // The picker opened on March 2026, whose 29th to 31st are in row 4. February ends in row
        // 3, so those cells must have been emptied again.
        for (int r = last.y() + 1; r < 6; ++r)
            for (int c = 0; c < 7; ++c)
                QVERIFY(p.cellText(r, c).isEmpty());
        QVERIFY(p.cellText(last.y(), last.x()).startsWith(u"  "));
    }

    void stepsActOnThePress() {
        MonthGridPicker p;
        auto* back = p.findChild<QPushButton*>("SSCommand6_2");
        QTest::mousePress(back, Qt::LeftButton);
        QCOMPARE(p.month(), 2);
        QTest::mouseRelease(back, Qt::LeftButton);
        // The release must not step a second time.
        QCOMPARE(p.month(), 2);
        QCOMPARE(cellOf(p, 28), QPoint(6, 3));
    }

    void previousAndNextCrossTheYear() {
        MonthGridPicker p;
        // The indexes are 2 and 1 for a month back and forward, 0 and 3 for a year back and
        // forward.
        for (int i = 0; i < 2; ++i)
            p.SSCommand6_MouseDown(2);  // March to January 2026
        QCOMPARE(p.month(), 1);
        p.SSCommand6_MouseDown(2);
        QCOMPARE(p.year(), 2025);
        QCOMPARE(p.month(), 12);
        QCOMPARE(p.findChild<QLabel*>("mth")->text(), QStringLiteral(" 12"));
        p.SSCommand6_MouseDown(1);
        p.SSCommand6_MouseDown(3);
        QCOMPARE(p.year(), 2027);
        QCOMPARE(p.month(), 1);
        p.SSCommand6_MouseDown(0);
        QCOMPARE(p.year(), 2026);
        // Today's day number stays singled out in every month shown.
        const QPoint seventeen = cellOf(p, 17);
        // January 2026 starts on a Thursday, column 4, so the 17th is cell 4 + 16 = 20: row 2,
        // column 6.
        QCOMPARE(p.grid()->currentRow(), seventeen.y());
        QCOMPARE(p.grid()->currentColumn(), seventeen.x());
    }

    void noDayOfTodaysNumber() {
        // Replaces the date set by init() and must come before the picker is built.
        Clock::setForTesting(QDateTime(QDate(2026, 3, 31), QTime(8, 0)));
        QLineEdit box(QStringLiteral("old"));
        MonthGridPicker p;
        p.getcntr(&box);
        p.docalendar(2026, 4);  // 30 days: no 31st
        QCOMPARE(p.grid()->currentRow(), 0);
        QCOMPARE(p.grid()->currentColumn(), 0);
        // The current cell and the selected one differ here: (1, 0) holds 5 April. Select goes by
        // the current cell, so the 5th is not written.
        QVERIFY(p.grid()->item(1, 0)->isSelected());
        p.Command1_Click(0);  // the first cell of April is empty
        QCOMPARE(box.text(), QStringLiteral("old"));
    }
};

QTEST_MAIN(TestMonthGrid)
#include "tst_monthgrid.moc"
