#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>
#include <tuple>

#include "base/FileMoves.h"
#include "tests/support/FullTempFolder.h"
#include "tests/support/SmallDisk.h"
#include "tests/ui/grid/XlsxCells.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/ShownValue.h"
#include "ui/grid/Workbook.h"

using namespace Qt::StringLiterals;
using grid::Block;
using grid::CellKind;
using grid::SheetModel;
using grid::ShownValue;

Q_DECLARE_METATYPE(ShownValue::Kind)
Q_DECLARE_METATYPE(CellKind)

namespace {

// A date's serial number in a workbook: days since 12/30/1899.
QString serial(QDate d) {
    return QString::number(QDate(1899, 12, 30).daysTo(d));
}

}  // namespace

// The workbook export writes what the cells show as numbers and dates a spreadsheet can sum
// and sort, and keeps codes that consist of digits as texts.
class TestWorkbook : public QObject {
    Q_OBJECT

private slots:
    void shownValues_data();
    void shownValues();
    void cellsGoInAsShown();
    void kindsDecideTypedCells();
    void columnsKeepOneType_data();
    void columnsKeepOneType();
    void captionRowHeadsTheWorksheet();
    void titleRowsMakeTheCaptionRow();
    void totalsStandApart_data();
    void totalsStandApart();
    void sheetNames_data();
    void sheetNames();
    void fullDisk_data();
    void fullDisk();
    void onTheFullDisk_data() { fullDisk_data(); }
    void onTheFullDisk();
};

void TestWorkbook::shownValues_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<ShownValue::Kind>("kind");
    QTest::addColumn<double>("number");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("format");
    const auto number = [](const char* name, const QString& text, double value,
                           const QString& format) {
        QTest::newRow(name) << text << ShownValue::Kind::Number << value << QDate() << format;
    };
    const auto text = [](const char* name, const QString& t) {
        QTest::newRow(name) << t << ShownValue::Kind::Text << 0.0 << QDate() << QString();
    };
    const auto date = [](const char* name, const QString& t, QDate d, const QString& format) {
        QTest::newRow(name) << t << ShownValue::Kind::Date << 0.0 << d << format;
    };
    number("amount", u"4,114.00"_s, 4114, u"#,##0.00"_s);
    number("amount to the cent", u"27,333.95"_s, 27333.95, u"#,##0.00"_s);
    number("minus", u"-12.50"_s, -12.5, u"#,##0.00"_s);
    number("parentheses", u"(12.50)"_s, -12.5, u"#,##0.00;(#,##0.00)"_s);
    number("percent", u"12.5%"_s, 0.125, u"#,##0.0%"_s);
    number("percent to the exact fraction", u"12.3%"_s, 0.123, u"#,##0.0%"_s);
    number("zero before the point", u"0.50"_s, 0.5, u"#,##0.00"_s);
    number("no zero before the point", u".50"_s, 0.5, u"#,###.00"_s);
    number("negative zero is zero", u"-.00"_s, 0, u"#,###.00"_s);
    number("grouped whole", u"1,234"_s, 1234, u"#,##0"_s);
    number("millions", u"-1,234,567.89"_s, -1234567.89, u"#,##0.00"_s);
    number("ungrouped", u"1234.50"_s, 1234.5, u"0.00"_s);
    number("quantity", u"12"_s, 12, u"#,##0"_s);
    number("zero", u"0"_s, 0, u"#,##0"_s);
    number("dollars", u"$1,234.50"_s, 1234.5, u"$#,##0.00"_s);
    number("minus after the dollar", u"$-11.50"_s, -11.5, u"$#,##0.00"_s);
    number("minus before the dollar", u"-$11.50"_s, -11.5, u"$#,##0.00"_s);
    number("dollars in parentheses", u"($11.50)"_s, -11.5, u"$#,##0.00;($#,##0.00)"_s);
    text("two minus signs", u"-$-11.50"_s);
    text("minus after a minus", u"--11.50"_s);
    text("minus after the parenthesis", u"$(-11.50)"_s);
    number("spaces around", u"  4,114.00 "_s, 4114, u"#,##0.00"_s);
    number("fifteen digits", u"123456789012345"_s, 123456789012345.0, u"0"_s);
    text("commas out of groups", u"1,2,3"_s);
    text("group of two", u"12,34"_s);
    text("leading zeros", u"00123"_s);
    text("check number", u"001003"_s);
    text("grouped leading zero", u"0,123"_s);
    text("document number", u"INV000090"_s);
    text("zip code", u"02134"_s);
    text("phone number", u"555-1234"_s);
    text("phone with area code", u"(555) 123-4567"_s);
    text("empty", u""_s);
    text("spaces", u"  "_s);
    text("sign alone", u"-"_s);
    text("point alone", u"."_s);
    text("percent alone", u"%"_s);
    text("open parenthesis", u"(12.50"_s);
    text("minus and parentheses", u"-(12.50)"_s);
    text("point without decimals", u"12."_s);
    text("exponent", u"1e5"_s);
    text("infinity", u"inf"_s);
    text("too many digits", u"1234567890123456789"_s);
    text("dollar percent", u"$12%"_s);
    date("date", u"12/31/2026"_s, QDate(2026, 12, 31), u"mm/dd/yyyy"_s);
    date("two-digit year", u"03/02/04"_s, QDate(2004, 3, 2), u"mm/dd/yy"_s);
    date("two-digit year of the last century", u"03/02/98"_s, QDate(1998, 3, 2), u"mm/dd/yy"_s);
    text("no such day", u"02/30/2004"_s);
    text("month out of range", u"13/45/2004"_s);
    text("single-digit month", u"3/2/2004"_s);
}

void TestWorkbook::shownValues() {
    QFETCH(QString, text);
    QFETCH(ShownValue::Kind, kind);
    QFETCH(double, number);
    QFETCH(QDate, date);
    QFETCH(QString, format);
    const ShownValue v = grid::shownValue(text);
    QCOMPARE(v.kind, kind);
    if (kind == ShownValue::Kind::Text)
        return;
    QCOMPARE(v.format, format);
    if (kind == ShownValue::Kind::Number) {
        // Exactly the double the decimal text names, not a near one.
        QVERIFY2(v.number == number, qPrintable(QString::number(v.number, 'g', 17)));
        QVERIFY(!std::signbit(v.number) || v.number != 0);
    } else {
        QCOMPARE(v.date, date);
    }
}

// Text cells, as the reports fill their sheets: numbers and dates go in as such with the
// format that shows them as on the sheet, bold kept; codes and captions stay strings.
void TestWorkbook::cellsGoInAsShown() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Export.xlsx"_s);
    SheetModel s;
    s.setMaxCols(9);
    s.setMaxRows(1);
    const QStringList texts{u"4,114.00"_s,  u"(12.50)"_s,   u"12.5%"_s,
                            u"00123"_s,     u"INV000090"_s, u"12/31/2026"_s,
                            u"27,333.95"_s, u"Total :"_s,   u"1,2,3"_s};
    for (int c = 1; c <= texts.size(); ++c)
        s.setText(c, 1, texts.at(c - 1));
    s.setBold(Block::cell(7, 1), true);
    QCOMPARE(grid::exportWorkbook(s, path), QString());
    const xlsxcells::Workbook book = xlsxcells::readWorkbook(path);
    const auto cell = [&](const char* ref) { return book.cells.value(QString::fromLatin1(ref)); };
    QCOMPARE(book.cells.size(), texts.size());

    QVERIFY(cell("A1").isNumber());
    QCOMPARE(cell("A1").value, u"4114"_s);
    QCOMPARE(cell("A1").format, u"#,##0.00"_s);
    QVERIFY(cell("B1").isNumber());
    QCOMPARE(cell("B1").value, u"-12.5"_s);
    QCOMPARE(cell("B1").format, u"#,##0.00;(#,##0.00)"_s);
    QVERIFY(cell("C1").isNumber());
    QCOMPARE(cell("C1").value, u"0.125"_s);
    QCOMPARE(cell("C1").format, u"#,##0.0%"_s);
    QVERIFY(cell("F1").isNumber());
    QCOMPARE(cell("F1").value, serial(QDate(2026, 12, 31)));
    QCOMPARE(cell("F1").format, u"mm/dd/yyyy"_s);
    QVERIFY(cell("G1").isNumber());
    QCOMPARE(cell("G1").value, u"27333.95"_s);
    QCOMPARE(cell("G1").value.toDouble(), 27333.95);
    QVERIFY(cell("G1").bold);
    QCOMPARE(cell("G1").format, u"#,##0.00"_s);
    QVERIFY(!cell("A1").bold);
    for (const char* ref : {"D1", "E1", "H1", "I1"}) {
        QVERIFY2(cell(ref).isString(), ref);
        QCOMPARE(cell(ref).text, texts.at(ref[0] - 'A'));
    }
}

// Cells of the number and date kinds go in by their kind: a number cell reads "001003" as
// 1003, a date cell its date; a money cell whose text is no number keeps the text.
void TestWorkbook::kindsDecideTypedCells() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Export.xlsx"_s);
    SheetModel s;
    s.setMaxCols(5);
    s.setMaxRows(1);
    s.setKind(Block::columns(1, 1), CellKind::Integer);
    s.setKind(Block::columns(2, 3), CellKind::Money);
    s.setKind(Block::columns(4, 4), CellKind::Date);
    s.setKind(Block::columns(5, 5), CellKind::Money);
    s.setText(1, 1, u"001003"_s);
    s.setText(2, 1, u"-$1,234.50"_s);
    s.setText(3, 1, u"n/a"_s);
    s.setText(4, 1, u"03/02/04"_s);
    s.setText(5, 1, u"(1,234.50)"_s);
    QCOMPARE(grid::exportWorkbook(s, path), QString());
    const xlsxcells::Workbook book = xlsxcells::readWorkbook(path);
    const auto cell = [&](const char* ref) { return book.cells.value(QString::fromLatin1(ref)); };
    QVERIFY(cell("A1").isNumber());
    QCOMPARE(cell("A1").value, u"1003"_s);
    QVERIFY(cell("B1").isNumber());
    QCOMPARE(cell("B1").value, u"-1234.5"_s);
    QCOMPARE(cell("B1").format, u"$#,##0.00"_s);
    QVERIFY(cell("C1").isString());
    QCOMPARE(cell("C1").text, u"n/a"_s);
    QVERIFY(cell("D1").isNumber());
    QCOMPARE(cell("D1").value, serial(QDate(2004, 3, 2)));
    QCOMPARE(cell("D1").format, u"mm/dd/yy"_s);
    QVERIFY(cell("E1").isNumber());
    QCOMPARE(cell("E1").value, u"-1234.5"_s);
    QCOMPARE(cell("E1").format, u"#,##0.00;(#,##0.00)"_s);
}

void TestWorkbook::columnsKeepOneType_data() {
    QTest::addColumn<QString>("caption");  // row 0 over the column; empty: none
    QTest::addColumn<CellKind>("kind");
    QTest::addColumn<int>("titleRows");  // frozen rows at the top
    QTest::addColumn<QStringList>("cells");
    // Per cell: n a number, d a date, s a string, - no cell.
    QTest::addColumn<QString>("types");
    QTest::addColumn<int>("firstRow");  // the worksheet row of the sheet's row 1
    const CellKind edit = CellKind::Edit;
    QTest::newRow("ZIP codes, one with a leading zero")
        << u"ZipCode"_s << edit << 0 << QStringList{"10001", "02134", "60614"} << u"sss"_s << 2;
    QTest::newRow("ZIP codes without a leading zero")
        << u"ZipCode"_s << edit << 0 << QStringList{"10001", "60614"} << u"nn"_s << 2;
    QTest::newRow("dates typed into a memo")
        << u"Memo"_s << edit << 0 << QStringList{"rush order", "03/15/2026", "12/01/25"} << u"sss"_s
        << 2;
    QTest::newRow("a memo that reads as a number")
        << u"Memo"_s << edit << 0 << QStringList{"rush order", "1200"} << u"ss"_s << 2;
    QTest::newRow("a column of dates")
        << u"Date"_s << edit << 0 << QStringList{"03/15/2026", "12/01/25"} << u"dd"_s << 2;
    QTest::newRow("an amount column with an empty cell")
        << u"Amount"_s << edit << 0 << QStringList{"$1,234.50", "", "$0.00", "(12.50)"} << u"n-nn"_s
        << 2;
    QTest::newRow("a blank cell is left out")
        << u"Amount"_s << edit << 0 << QStringList{"  ", "4,114.00"} << u"-n"_s << 2;
    QTest::newRow("numbers and a date")
        << u"Amount"_s << edit << 0 << QStringList{"12.00", "03/15/2026"} << u"ss"_s << 2;
    QTest::newRow("a money column beside its texts")
        << QString() << CellKind::Money << 0 << QStringList{"Total", "1,234.50", ".00", "n/a"}
        << u"snns"_s << 1;
    QTest::newRow("a quantity column reads its own numbers")
        << u"Qty"_s << CellKind::Integer << 0 << QStringList{"12", "001003"} << u"nn"_s << 2;
    QTest::newRow("a title row over an amount column")
        << QString() << edit << 1 << QStringList{"Amount", "12.00", "7"} << u"snn"_s << 1;
    QTest::newRow("ZIP codes of digits only in a code column")
        << u"ZipCode"_s << CellKind::Code << 0 << QStringList{"98101", "97201"} << u"ss"_s << 2;
    QTest::newRow("amounts in every printed form")
        << u"Amount"_s << edit << 0 << QStringList{"$-11.50", "-$11.50", "(11.50)", "$20.00"}
        << u"nnnn"_s << 2;
    QTest::newRow("a caption-less sheet")
        << QString() << edit << 0 << QStringList{"02134", "10001"} << u"ss"_s << 1;
    QTest::newRow("a blank caption is none")
        << u" "_s << edit << 0 << QStringList{"10001", "60614"} << u"nn"_s << 1;
}

// The cells of a column go in as one type: numbers or dates only when the column's kind says
// so, or when every cell of it that holds text is one; the frozen title rows are texts. A
// caption row comes first, the sheet's rows under it.
void TestWorkbook::columnsKeepOneType() {
    QFETCH(QString, caption);
    QFETCH(CellKind, kind);
    QFETCH(int, titleRows);
    QFETCH(QStringList, cells);
    QFETCH(QString, types);
    QFETCH(int, firstRow);
    QCOMPARE(types.size(), cells.size());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Export.xlsx"_s);
    SheetModel s;
    s.setMaxCols(1);
    s.setMaxRows(int(cells.size()));
    if (kind != CellKind::Edit)
        s.setKind(Block::columns(1, 1), kind);
    s.setText(1, 0, caption);
    s.setHeadingsBold(true);
    for (int r = 1; r <= cells.size(); ++r)
        s.setText(1, r, cells.at(r - 1));
    s.setFrozenRows(titleRows);
    QCOMPARE(grid::exportWorkbook(s, path), QString());
    const xlsxcells::Workbook book = xlsxcells::readWorkbook(path);

    int written = 0;
    if (firstRow == 2) {
        const xlsxcells::Cell head = book.cells.value(u"A1"_s);
        QVERIFY(head.isString());
        QCOMPARE(head.text, caption);
        QVERIFY(head.bold);
        ++written;
    }
    for (int i = 0; i < cells.size(); ++i) {
        const QString ref = u"A"_s + QString::number(firstRow + i);
        const QString text = cells.at(i);
        const QString where = ref + u' ' + text;
        if (types.at(i) == u'-') {
            QVERIFY2(!book.cells.contains(ref), qPrintable(where));
            continue;
        }
        ++written;
        QVERIFY2(book.cells.contains(ref), qPrintable(where));
        const xlsxcells::Cell cell = book.cells.value(ref);
        if (types.at(i) == u's') {
            QVERIFY2(cell.isString(), qPrintable(where));
            QCOMPARE(cell.text, text);
        } else if (types.at(i) == u'd') {
            QVERIFY2(cell.isNumber(), qPrintable(where));
            QCOMPARE(cell.value, serial(grid::shownValue(text).date));
        } else {
            QVERIFY2(cell.isNumber(), qPrintable(where));
            // As the text shows it, or as a number cell reads its own ("001003").
            const ShownValue shown = grid::shownValue(text);
            const std::optional<double> own = grid::readNumber(text);
            QVERIFY(shown.kind == ShownValue::Kind::Number || own);
            QCOMPARE(cell.value.toDouble(),
                     shown.kind == ShownValue::Kind::Number ? shown.number : *own);
        }
    }
    QCOMPARE(book.cells.size(), written);
}

// A sheet's caption row is the worksheet's first row, over the columns it captions: column c
// of the sheet stays column c; the row headings (column 0) are not written.
void TestWorkbook::captionRowHeadsTheWorksheet() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Export.xlsx"_s);
    SheetModel s;
    s.setMaxCols(3);
    s.setMaxRows(2);
    for (const auto& [c, text] :
         QList<std::pair<int, QString>>{{1, u"Amount"_s}, {3, u"Freight"_s}})
        s.setText(c, 0, text);
    s.setText(0, 1, u"1"_s);
    s.setText(1, 1, u"$20.00"_s);
    s.setText(2, 1, u"rush"_s);
    s.setText(3, 2, u"$1.50"_s);
    QCOMPARE(grid::exportWorkbook(s, path), QString());
    const xlsxcells::Workbook book = xlsxcells::readWorkbook(path);
    const auto cell = [&](const char* ref) { return book.cells.value(QString::fromLatin1(ref)); };
    QCOMPARE(book.cells.keys(), (QStringList{"A1", "A2", "B2", "C1", "C3"}));
    QCOMPARE(cell("A1").text, u"Amount"_s);
    QCOMPARE(cell("C1").text, u"Freight"_s);
    QVERIFY(!cell("A1").bold);  // the headings are not bold
    QCOMPARE(cell("A2").value, u"20"_s);
    QCOMPARE(cell("A2").format, u"$#,##0.00"_s);
    QCOMPARE(cell("B2").text, u"rush"_s);
    QCOMPARE(cell("C3").value, u"1.5"_s);
}

// A sheet laid out for print under its title rows (a rule, two lines of column titles, a
// rule): the worksheet's first row is the caption row, each column's two title lines in its
// own cell, no rule anywhere; the sheet's rows follow at once.
void TestWorkbook::titleRowsMakeTheCaptionRow() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Export.xlsx"_s);
    SheetModel s;
    s.setMaxCols(4);
    s.setMaxRows(7);
    const QString rule(885, u'=');
    s.setText(1, 1, rule);
    for (const auto& [c, first, second] :
         QList<std::tuple<int, QString, QString>>{{1, u"Cust No"_s, u"Item No"_s},
                                                  {2, u"Cust Name"_s, QString()},
                                                  {4, u"Amount"_s, QString()}}) {
        s.setText(c, 2, first);
        s.setText(c, 3, second);
    }
    s.setBold(Block{1, 2, 4, 3}, true);
    s.setText(1, 4, rule);
    s.setFrozenRows(4);
    s.setText(1, 5, u"C00001"_s);
    s.setText(2, 5, u"Acme"_s);
    s.setText(1, 6, u"IT00001"_s);
    s.setText(4, 6, u"12.50"_s);
    s.setText(1, 7, u"*** Grand Total     "_s + rule);
    s.setText(4, 7, u"12.50"_s);
    s.setRowKeep(7, grid::RowKeep::WithPrevious);
    QCOMPARE(grid::exportWorkbook(s, path), QString());
    const xlsxcells::Workbook book = xlsxcells::readWorkbook(path);
    const auto cell = [&](const char* ref) { return book.cells.value(QString::fromLatin1(ref)); };
    QCOMPARE(book.cells.keys(),
             (QStringList{"A1", "A2", "A3", "A5", "B1", "B2", "D1", "D3", "D5"}));
    QCOMPARE(cell("A1").text, u"Cust No\nItem No"_s);
    QVERIFY(cell("A1").bold);
    QCOMPARE(cell("B1").text, u"Cust Name"_s);
    QCOMPARE(cell("D1").text, u"Amount"_s);
    QCOMPARE(cell("A2").text, u"C00001"_s);
    QCOMPARE(cell("A3").text, u"IT00001"_s);
    QVERIFY(cell("D3").isNumber());
    // The total's label without the rule it runs on in print, a row apart from the data.
    QCOMPARE(cell("A5").text, u"*** Grand Total"_s);
    QCOMPARE(cell("D5").value, u"12.5"_s);
}

void TestWorkbook::totalsStandApart_data() {
    // Per sheet row of the amount column: its text and whether it closes (a total).
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QList<bool>>("closing");
    // The worksheet rows of the data (from row 2, under the caption) and of the total.
    QTest::addColumn<int>("lastData");
    QTest::addColumn<int>("totalRow");
    QTest::newRow("a rule over the total") << QStringList{"10.00", "20.50", "-----------", "30.50"}
                                           << QList<bool>{false, false, true, true} << 3 << 5;
    QTest::newRow("the total right under the data")
        << QStringList{"10.00", "20.50", "30.50"} << QList<bool>{false, false, true} << 3 << 5;
    QTest::newRow("an empty row over the total") << QStringList{"10.00", "20.50", "", "30.50"}
                                                 << QList<bool>{false, false, true, true} << 3 << 5;
}

// A total row stands apart from the rows it adds up, a rule over it is no cell: a SUM from the
// first data row to the last, or over the rows above the gap, counts each figure once.
void TestWorkbook::totalsStandApart() {
    QFETCH(QStringList, cells);
    QFETCH(QList<bool>, closing);
    QFETCH(int, lastData);
    QFETCH(int, totalRow);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Export.xlsx"_s);
    SheetModel s;
    s.setMaxCols(2);
    s.setMaxRows(int(cells.size()));
    s.setKind(Block::columns(2, 2), CellKind::Money);
    s.setText(1, 0, u"Inv No"_s);
    s.setText(2, 0, u"Amount"_s);
    for (int r = 1; r <= cells.size(); ++r) {
        s.setText(2, r, cells.at(r - 1));
        if (closing.at(r - 1))
            s.setRowKeep(r, grid::RowKeep::WithPrevious);
        else if (!cells.at(r - 1).isEmpty())
            s.setText(1, r, u"INV%1"_s.arg(r));
    }
    s.setText(1, int(cells.size()), u"Total:"_s);
    QCOMPARE(grid::exportWorkbook(s, path), QString());
    const xlsxcells::Workbook book = xlsxcells::readWorkbook(path);
    double sum = 0;
    for (int r = 2; r <= lastData; ++r) {
        const xlsxcells::Cell cell = book.cells.value(u"B"_s + QString::number(r));
        QVERIFY(cell.isNumber());
        sum += cell.value.toDouble();
    }
    for (int r = lastData + 1; r < totalRow; ++r) {
        QVERIFY(!book.cells.contains(u"A"_s + QString::number(r)));
        QVERIFY(!book.cells.contains(u"B"_s + QString::number(r)));
    }
    const xlsxcells::Cell total = book.cells.value(u"B"_s + QString::number(totalRow));
    QVERIFY(total.isNumber());
    QCOMPARE(total.value.toDouble(), sum);
    QCOMPARE(book.cells.value(u"A"_s + QString::number(totalRow)).text, u"Total:"_s);
    for (const xlsxcells::Cell& cell : book.cells)
        QVERIFY2(!cell.text.contains(u"---"), qPrintable(cell.text));
}

void TestWorkbook::sheetNames_data() {
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("name");
    QTest::newRow("none") << QString() << u"Sheet1"_s;
    QTest::newRow("blank") << u"   "_s << u"Sheet1"_s;
    QTest::newRow("kept") << u"Daily Summary"_s << u"Daily Summary"_s;
    QTest::newRow("forbidden characters") << u"A/R: [Q1]*?\\"_s << u"A_R_ _Q1____"_s;
    QTest::newRow("apostrophes at the ends") << u"'Sales'"_s << u"Sales"_s;
    QTest::newRow("cut to 31") << u"Daily Transaction Summary Report 2004"_s
                               << u"Daily Transaction Summary Repor"_s;
    QTest::newRow("only forbidden") << u"??"_s << u"__"_s;
}

// The name a worksheet is given, and the workbook holding its sheet under that name.
void TestWorkbook::sheetNames() {
    QFETCH(QString, wanted);
    QFETCH(QString, name);
    QCOMPARE(grid::workbookSheetName(wanted), name);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Export.xlsx"_s);
    SheetModel s;
    s.setMaxCols(1);
    s.setMaxRows(1);
    s.setText(1, 1, u"x"_s);
    QCOMPARE(grid::exportWorkbook(s, path, wanted), QString());
    QCOMPARE(xlsxcells::readWorkbook(path).sheetNames, QStringList{name});
}

void TestWorkbook::fullDisk_data() {
    QTest::addColumn<bool>("earlier");    // a workbook of that name there before
    QTest::addColumn<bool>("temporary");  // the temporary folder full, else the export folder
    QTest::addColumn<int>("room");        // bytes the disk still takes
    for (const bool temporary : {false, true}) {
        const char* disk = temporary ? "temporary folder" : "export folder";
        QTest::addRow("%s full, a new workbook", disk) << false << temporary << 0;
        QTest::addRow("%s full, over an earlier workbook", disk) << true << temporary << 0;
        QTest::addRow("%s with 4 KiB free, a new workbook", disk) << false << temporary << 4096;
        QTest::addRow("%s with 4 KiB free, over an earlier workbook", disk)
            << true << temporary << 4096;
    }
}

// The parent: the row run with the export or the temporary folder on a small disk of its own.
void TestWorkbook::fullDisk() {
    if (smalldisk::inside())
        QSKIP("The row itself runs in onTheFullDisk.");
    QFETCH(bool, temporary);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"export"_s));
    QVERIFY(QDir(dir.path()).mkdir(u"tmp"_s));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LEDGER_EXPORT_FOLDER"_s, dir.filePath(u"export"_s));
    QString why;
    const auto run =
        smalldisk::run(u"onTheFullDisk:"_s + QString::fromLatin1(QTest::currentDataTag()),
                       {dir.filePath(temporary ? u"tmp"_s : u"export"_s)}, 64, env, &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    QVERIFY2(run->output.contains(u"PASS   : TestWorkbook::onTheFullDisk("_s),
             qPrintable(run->output));
}

// "To Excel" onto a full disk, or with a full temporary folder where the workbook writer keeps
// its worksheets until it packs them (a worksheet cut short there was packed as it was and
// reported written): refused with the full disk named, and nothing broken left where the sheet
// should be (an earlier workbook stays as it was); with room again it is written.
void TestWorkbook::onTheFullDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of fullDisk only.");
    QFETCH(bool, earlier);
    QFETCH(bool, temporary);
    QFETCH(int, room);
    const QString folder = qEnvironmentVariable("LEDGER_EXPORT_FOLDER");
    const QString path = folder + u"/Export.xlsx"_s;
    SheetModel s;
    s.setMaxCols(3);
    s.setMaxRows(200);
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 3; ++c)
            s.setText(c, r, u"Row %1, column %2 of the report"_s.arg(r).arg(c));
    QByteArray before;
    if (earlier) {
        QCOMPARE(grid::exportWorkbook(s, path), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        before = f.readAll();
        s.setText(1, 1, u"changed"_s);
    }
    std::optional<fulltemp::Full> full;
    const QString filler = folder + u"/filler"_s;
    if (temporary) {
        full.emplace(room);
        QVERIFY(full->isFull());
    } else {
        QVERIFY(smalldisk::fill(folder));
        QVERIFY(room == 0 || QFile::resize(filler, QFile(filler).size() - room));
    }
    const QString disk = temporary ? full->folder() : folder;
    const QString error = grid::exportWorkbook(s, path);
    QVERIFY2(error.startsWith(u"The workbook '"_s + path + u"' could not be written: "_s),
             qPrintable(error));
    QVERIFY2(error.contains(FileMoves::causeText(ENOSPC, disk)) ||
                 error.contains(u"the disk of the temporary folder "_s + disk +
                                u" did not take it whole (it is full or failing)"_s),
             qPrintable(error));
    QStringList left = earlier ? QStringList{u"Export.xlsx"_s} : QStringList{};
    if (!temporary)
        left << u"filler"_s;
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), left);
    if (temporary)
        QCOMPARE(full->files(), QStringList());
    if (earlier) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
    if (temporary)
        full->makeRoom();
    else
        QVERIFY(QFile::remove(filler));
    QCOMPARE(grid::exportWorkbook(s, path), QString());
    QVERIFY(QFileInfo(path).size() > room);
    const xlsxcells::Workbook book = xlsxcells::readWorkbook(path);
    QCOMPARE(book.cells.value(u"A1"_s).text,
             earlier ? u"changed"_s : u"Row 1, column 1 of the report"_s);
    QCOMPARE(book.cells.value(u"C200"_s).text, u"Row 200, column 3 of the report"_s);
}

QTEST_MAIN(TestWorkbook)
#include "tst_workbook.moc"
