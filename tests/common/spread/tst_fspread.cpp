/*
 * Runs setupSpreadPrint on small in-memory sheets and checks what it leaves behind: the rows
 * inserted above the report with their alignment and bold, the print options and header string,
 * and the text of the rendered pages. init fixes the clock and the user id before each test,
 * because both end up in the date line of the header, and cleanup undoes them. Tests with a
 * partner ending in _data run once for each row that partner adds. A Dialogs::Script is set up
 * before the call under test, so that a message box can be answered or counted.
 */
#include <QTest>

#include "base/Clock.h"
#include "common/spread/fspread.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"

using namespace Qt::StringLiterals;
using grid::SheetModel;

namespace {

// A report sheet of n rows in two columns: "r1", "r2", ... in column 1.
void fill(SheetModel& s, int rows, int cols = 2) {
    // The size is set before any text, since a cell outside the sheet's columns cannot be written;
    // failureAnswered relies on that same failure.
    s.setMaxCols(cols);
    s.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
        s.setText(1, r, QStringLiteral("r%1").arg(r));
}

// The cell texts of rows 1..n in columns 1 and 2, the rule shown as "=".
QStringList top(const SheetModel& s, int n) {
    QStringList rows;
    // A sheet shorter than n gives a shorter list: 3 report rows plus 1 inserted rule give four
    // entries for n = 5, hence the four strings in the case without titles.
    for (int r = 1; r <= qMin(n, s.maxRows()); ++r) {
        QString a = s.text(1, r);
        // The rule is shortened so that the expected lists do not depend on its length.
        if (a == fspread::ruleText())
            a = u"="_s;
        rows << a + u'|' + s.text(2, r);
    }
    return rows;
}

}  // namespace

class TestFspread : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void optionsMarginsAndHeader();
    void failureAnswered_data();
    void failureAnswered();
    void printedHeader();
};

void TestFspread::init() {
    // The 33 seconds must not show up: the header is expected to say 14:05.
    Clock::setForTesting(QDateTime(QDate(2026, 12, 18), QTime(14, 5, 33)));
    fspread::programStyle().userId = u"ADMIN"_s;
}

void TestFspread::cleanup() {
    Clock::setForTesting(std::nullopt);
    // The style is shared by the whole program, so a user id left here would reach the next test.
    fspread::programStyle().userId.clear();
}

// Each title entry is an alignment digit, the text and a closing bar, and a return splits the text
// over lines. The frozen rows are the rule, the title lines and a second rule: "0A|1B|" gives 1 +
// 1 + 1 = 3, and no titles give only the first rule.
void TestFspread::layout_data() {
    QTest::addColumn<QString>("titles");
    QTest::addColumn<int>("frozen");
    QTest::addColumn<QStringList>("rows");  // rows 1..5, "col1|col2", "=" the rule
    QTest::addColumn<QString>("aligns");    // alignment codes of (1,2) and (2,2)
    QTest::addColumn<QString>("boldRows");  // which of rows 1..5 are bold in column 2
    QTest::newRow("no column titles")
        << "" << 1 << QStringList{u"=|"_s, u"r1|"_s, u"r2|"_s, u"r3|"_s} << "00"
        << "00000";
    QTest::newRow("two titles, one line")
        << "0A|1B|" << 3 << QStringList{u"=|"_s, u"A|B"_s, u"=|"_s, u"r1|"_s, u"r2|"_s} << "01"
        << "01000";
    QTest::newRow("second title on two lines")
        << "0A|1B\rC|" << 4 << QStringList{u"=|"_s, u"A|B"_s, u"|C"_s, u"=|"_s, u"r1|"_s} << "01"
        << "01100";
    // Both entries hold a return, yet only one row is added: 4 frozen rows, not 5. The second
    // entry has an empty first line, so Size stands in row 3 beside B.
    QTest::newRow("two titles with returns add one row")
        << "2A\rB|1\rSize|" << 4 << QStringList{u"=|"_s, u"A|"_s, u"B|Size"_s, u"=|"_s, u"r1|"_s}
        << "21"
        << "01100";
    QTest::newRow("a leading bar: column 1 untitled")
        << "|0X|" << 3 << QStringList{u"=|"_s, u"|X"_s, u"=|"_s, u"r1|"_s, u"r2|"_s} << "00"
        << "01000";
    // Column 2 gets neither the text nor the code 1, but its title row is still bold.
    QTest::newRow("a last entry without its bar is ignored")
        << "0A|1B" << 3 << QStringList{u"=|"_s, u"A|"_s, u"=|"_s, u"r1|"_s, u"r2|"_s} << "00"
        << "01000";
    QTest::newRow("not a digit: left")
        << "xItem|2Qty|" << 3 << QStringList{u"=|"_s, u"Item|Qty"_s, u"=|"_s, u"r1|"_s, u"r2|"_s}
        << "02"
        << "01000";
}

void TestFspread::layout() {
    QFETCH(QString, titles);
    QFETCH(int, frozen);
    QFETCH(QStringList, rows);
    QFETCH(QString, aligns);
    QFETCH(QString, boldRows);
    SheetModel s;
    fill(s, 3);
    Dialogs::Script script;  // no box may open
    QCOMPARE(fspread::setupSpreadPrint(s, u"Report"_s, titles, u"/nAll"_s), short(-1));
    QCOMPARE(s.frozenRows(), frozen);
    QCOMPARE(s.maxRows(), 3 + frozen);  // the inserted rows are all above the report
    QCOMPARE(top(s, 5), rows);
    QCOMPARE(QString::number(int(s.align(1, 2))) + QString::number(int(s.align(2, 2))), aligns);
    QString bold;
    // Without titles the sheet has only 4 rows, so row 5 lies past its end and is expected to read
    // as not bold.
    for (int r = 1; r <= 5; ++r)
        bold += s.bold(2, r) ? u'1' : u'0';
    QCOMPARE(bold, boldRows);
    QCOMPARE(s.kind(1, 1), grid::CellKind::Static);
    // The number of frozen rows is also the number of the last inserted row, here the closing rule
    // or, without titles, the only one.
    QCOMPARE(s.kind(1, frozen), grid::CellKind::Static);
    QVERIFY(s.overflow());
}

void TestFspread::optionsMarginsAndHeader() {
    SheetModel s;
    fill(s, 2);
    // A margin set beforehand shows that the setup overwrites it with 360 like the other three.
    s.print.marginLeft = 100;
    QCOMPARE(fspread::setupSpreadPrint(s, u"Open Sales Order Report By Item"_s, u"0Item No|"_s,
                                       u"/nCustomer: A/R"_s),
             short(-1));
    const auto& p = s.print;
    // The outer parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE((QList<bool>{p.colHeaders, p.rowHeaders, p.border, p.color, p.grid, p.shadows}),
             QList<bool>(6, false));
    QVERIFY(p.useDataMax);
    QCOMPARE((QList<double>{p.marginTop, p.marginBottom, p.marginLeft, p.marginRight}),
             QList<double>(4, 360));
    // The criteria text goes in unchanged, with its own leading /n, and the slash in "A/R" is not
    // escaped. In the page part // stands for a printed slash, /p for the page and /pc for the
    // count, as printedHeader shows.
    QCOMPARE(p.header,
             u"/fz\"12\"/fb1/fi0/fu0/fk0/fs1/c/f1Open Sales Order Report By Item/n/n"
             u"/nCustomer: A/R/fz\"8\"/fb0/fi0/fu0/fk0/fs2"
             u"/l/f2 Date :12/18/2026 14:05 , By :ADMIN/r Page : /p // /pc "_s);
}

// Yes returns -1 just as a run without errors does, and the rule row gets frozen; No returns 0 and
// freezes nothing.
void TestFspread::failureAnswered_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("frozen");
    QTest::newRow("Yes goes on") << int(MsgAnswer::Yes) << -1 << 1;
    QTest::newRow("No stops") << int(MsgAnswer::No) << 0 << 0;
}

void TestFspread::failureAnswered() {
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(int, frozen);
    SheetModel s;  // no columns: the rule cannot be written
    s.setMaxRows(2);
    Dialogs::Script script;
    script.answer(MsgAnswer(answer));
    QCOMPARE(int(fspread::setupSpreadPrint(s, u"T"_s, QString(), QString())), result);
    const auto boxes = script.calls(Dialogs::CallKind::Message);
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].text.startsWith(
        u"Error occured during printer initializing process .. ERROR : "_s));
    QVERIFY(boxes[0].text.endsWith(u" Ignore Error?"_s));
    QCOMPARE(boxes[0].title, u"ERROR"_s);
    QCOMPARE(boxes[0].icon, MsgIcon::Information);
    QCOMPARE(boxes[0].buttons, MsgButtons::YesNo);
    QCOMPARE(s.frozenRows(), frozen);
    QVERIFY(!s.print.header.isEmpty());  // the steps before the failure stay done
    // The row for the rule is inserted before the write that fails, so 2 + 1 = 3 rows remain after
    // either answer.
    QCOMPARE(s.maxRows(), 3);
}

void TestFspread::printedHeader() {
    SheetModel s;
    fill(s, 400);
    QCOMPARE(fspread::setupSpreadPrint(s, u"Select G/L Account"_s, u"0Account|1Amount|"_s,
                                       u"/nPeriod: 12/2026/n"_s),
             short(-1));
    const auto doc = grid::renderSheet(s);
    const int count = doc->pageCount();
    QVERIFY(count > 5);
    for (int p = 1; p <= count; ++p) {
        const QStringList lines = doc->textLines(p);
        // Title, criteria, the date line, then the rule and title rows that head every page.
        QCOMPARE(lines.value(0), u"Select G/L Account"_s);
        // The header has several /n between title and criteria, but textLines leaves out the blank
        // lines, so the two are neighbours here.
        QCOMPARE(lines.value(1), u"Period: 12/2026"_s);
        QCOMPARE(lines.value(2), u" Date :12/18/2026 14:05 , By :ADMIN"_s);
        QCOMPARE(lines.value(3), QStringLiteral(" Page : %1 / %2 ").arg(p).arg(count));
        QVERIFY(lines.value(4).startsWith(u"====="_s));
        // Each title cell counts as a line of its own, so one title row fills two entries.
        QCOMPARE(lines.mid(5, 2), (QStringList{u"Account"_s, u"Amount"_s}));
        QVERIFY(lines.value(7).startsWith(u"====="_s));
    }
    // Page 3 shows that later pages keep the header's formatting. Runs 0, 2 and 3 are the title,
    // the date line and the page counter.
    const auto runs = doc->textRuns(3);
    QVERIFY(runs[0].font.bold);
    QCOMPARE(runs[0].font.size, 12.0);
    QVERIFY(qAbs(runs[0].box.center().x() - page::kLetterWidth / 2) < 30);
    QCOMPARE(runs[2].font.size, 8.0);
    QVERIFY(!runs[2].font.bold);
    QCOMPARE(runs[3].box.right(), page::kLetterWidth - 360 - 1);  // against the right margin
}

QTEST_MAIN(TestFspread)
#include "tst_fspread.moc"
