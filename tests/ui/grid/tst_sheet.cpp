#include <QFont>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include "ui/grid/HeaderCodes.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/Workbook.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;
using grid::Block;
using grid::CellKind;
using grid::SheetModel;

namespace {

// Column c of the sheet's rows as one text, "|" between rows.
QString column(const SheetModel& s, int c) {
    QStringList texts;
    for (int r = 1; r <= s.maxRows(); ++r)
        texts << s.text(c, r);
    return texts.join(u'|');
}

// The text of a PDF file, read with the system's pdftotext.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page n of a PDF file as the system's pdftoppm renders it, at dpi.
QImage pdfPage(const QString& path, int n, int dpi) {
    const QString out = path + u"-page"_s + QString::number(n);
    QProcess p;
    p.start(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, QString::number(dpi), u"-f"_s, QString::number(n),
                            u"-l"_s, QString::number(n), u"-singlefile"_s, path, out});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(out + u".png"_s);
}

// One entry of an .xlsx workbook, read with the system's unzip.
QString zipEntry(const QString& path, const QString& entry) {
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, path, entry});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

}  // namespace

class TestSheet : public QObject {
    Q_OBJECT

private slots:
    void textKeptAsWritten_data();
    void textKeptAsWritten();
    void insertAndDeleteRows();
    void outsideTheSheet();
    void checkCellSignalsWhenCodeSetsIt();
    void sameTextWrittenAgain();
    void columnKindHoldsForNewRows();
    void sortByThreeKeys_data();
    void sortByThreeKeys();
    void headerCodes_data();
    void headerCodes();
    void printedHeaderPageNumbers();
    void frozenRowsRepeatOnEveryPage();
    void hiddenColumnsAndDataArea();
    void overflowIntoEmptyCells_data();
    void overflowIntoEmptyCells();
    void cellFontSizes();
    void landscapeTakesFewerPages();
    void printGoesToTheSink();
    void printedAsThePageRendererDrawsIt_data();
    void printedAsThePageRendererDrawsIt();
    void workbookHoldsTexts();
    void workbookToAFolderThatIsNotThere();
    void tooNarrowCellsPrint_data();
    void tooNarrowCellsPrint();
    void wideFiguresTakeTheRoomBesideThem_data();
    void wideFiguresTakeTheRoomBesideThem();
    void columnsThatFillThePagePrintOnIt();
    void gridColumnsHoldTheirFigures();
    void markedColumnsCutAfterAWord_data();
    void markedColumnsCutAfterAWord();
    void notFiniteIsNoNumber_data();
    void notFiniteIsNoNumber();
};

void TestSheet::textKeptAsWritten_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("typed");
    QTest::newRow("integer with leading zeros") << int(CellKind::Integer) << "007" << QVariant(7LL);
    QTest::newRow("number with commas, blanks")
        << int(CellKind::Number) << " 1,234.50 " << QVariant(1234.5);
    QTest::newRow("money with $") << int(CellKind::Money) << "$12.30" << QVariant(12.3);
    QTest::newRow("date, two-digit year")
        << int(CellKind::Date) << "01/05/98" << QVariant(QDate(1998, 1, 5));
    QTest::newRow("date of this century")
        << int(CellKind::Date) << "7/4/03" << QVariant(QDate(2003, 7, 4));
    QTest::newRow("text in a number cell") << int(CellKind::Number) << "n/a" << QVariant();
    QTest::newRow("check ticked") << int(CellKind::CheckBox) << "1" << QVariant(1);
    QTest::newRow("edit keeps blanks") << int(CellKind::Edit) << "  A&B " << QVariant(u"  A&B "_s);
}

void TestSheet::textKeptAsWritten() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QVariant, typed);
    SheetModel s;
    s.setMaxCols(2);
    s.setMaxRows(2);
    s.setKind(Block::cell(2, 2), CellKind(kind));
    s.setText(2, 2, text);
    QCOMPARE(s.text(2, 2), text);
    QCOMPARE(s.typedValue(2, 2), typed);
}

void TestSheet::insertAndDeleteRows() {
    SheetModel s;
    s.setMaxCols(2);
    s.setMaxRows(3);
    for (int r = 1; r <= 3; ++r) {
        s.setText(1, r, QString::number(r));
        s.setBold(Block::cell(2, r), r == 2);
    }
    s.insertRowsAt(2, 2);
    QCOMPARE(s.maxRows(), 5);
    QCOMPARE(column(s, 1), u"1|||2|3"_s);
    QVERIFY(s.bold(2, 4));  // the look moves with its row
    QVERIFY(!s.bold(2, 2));
    s.deleteRowsAt(1, 3);
    QCOMPARE(s.maxRows(), 2);
    QCOMPARE(column(s, 1), u"2|3"_s);
    s.insertRowsAt(3);  // after the last row
    QCOMPARE(column(s, 1), u"2|3|"_s);
}

void TestSheet::outsideTheSheet() {
    SheetModel s;
    s.setMaxCols(2);
    s.setMaxRows(2);
    QVERIFY_THROWS_EXCEPTION(grid::SheetError, s.setText(3, 1, u"x"_s));
    QVERIFY_THROWS_EXCEPTION(grid::SheetError, s.text(1, 3));
    s.setText(1, 0, u"Item"_s);  // row 0: the heading
    QCOMPARE(s.colHeading(1), u"Item"_s);
    QCOMPARE(s.colHeading(2), u"B"_s);
}

void TestSheet::checkCellSignalsWhenCodeSetsIt() {
    SheetModel s;
    s.setMaxCols(3);
    s.setMaxRows(4);
    s.setKind(Block::columns(2, 2), CellKind::CheckBox);
    QSignalSpy spy(&s, &SheetModel::checkChanged);
    s.setValue(2, 3, 1);
    s.setText(2, 4, u"0"_s);
    s.setText(1, 1, u"1"_s);  // not a check cell
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0), (QVariantList{2, 3}));
    QCOMPARE(spy.at(1), (QVariantList{2, 4}));
    QCOMPARE(s.value(2, 3), 1);
    QCOMPARE(s.text(2, 3), u"1"_s);
}

void TestSheet::sameTextWrittenAgain() {
    SheetModel s;
    s.setMaxCols(3);
    s.setMaxRows(1);
    s.setKind(Block::columns(2, 2), CellKind::CheckBox);
    s.setKind(Block::columns(3, 3), CellKind::ComboList);
    s.setComboItems(Block::columns(3, 3), {u"a"_s, u"b"_s});
    for (int col = 1; col <= 3; ++col)
        s.setText(col, 1, u"b"_s);
    QCOMPARE(s.comboIndex(3, 1), 1);
    QSignalSpy drawn(&s, &SheetModel::dataChanged);
    QSignalSpy checks(&s, &SheetModel::checkChanged);
    // An edit cell written as it stands has nothing to draw again.
    s.setText(1, 1, u"b"_s);
    QCOMPARE(drawn.size(), 0);
    s.setText(1, 1, u"c"_s);
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(s.text(1, 1), u"c"_s);
    // A check box still tells each write, and a list finds its entry among its items as they
    // are now.
    s.setText(2, 1, u"b"_s);
    QCOMPARE(checks.size(), 1);
    s.setComboItems(Block::columns(3, 3), {u"b"_s, u"a"_s});
    s.setText(3, 1, u"b"_s);
    QCOMPARE(s.comboIndex(3, 1), 0);
}

void TestSheet::columnKindHoldsForNewRows() {
    SheetModel s;
    s.setMaxCols(2);
    s.setMaxRows(1);
    s.setKind(Block::columns(1, 1), CellKind::Money);
    s.setMaxRows(3);
    s.insertRowsAt(1);
    QCOMPARE(s.kind(1, 4), CellKind::Money);
    QCOMPARE(s.kind(1, 1), CellKind::Money);
    QCOMPARE(int(s.align(1, 1)), int(grid::CellAlign::Right));
    s.setKind(Block::cell(1, 2), CellKind::Static);  // a cell of its own
    QCOMPARE(s.kind(1, 2), CellKind::Static);
    QVERIFY(s.locked(1, 2));
}

void TestSheet::sortByThreeKeys_data() {
    QTest::addColumn<QList<grid::SortKey>>("keys");
    QTest::addColumn<QString>("order");  // column 4: the original row numbers
    // Rows: (region, amount, name)
    QTest::newRow("text up") << QList<grid::SortKey>{{1, true}} << "2|4|1|3|5";
    QTest::newRow("amount down, as numbers") << QList<grid::SortKey>{{2, false}} << "3|1|5|2|4";
    QTest::newRow("region up, amount down, name up")
        << QList<grid::SortKey>{{1, true}, {2, false}, {3, true}} << "2|4|3|1|5";
    QTest::newRow("region down, name up")
        << QList<grid::SortKey>{{1, false}, {3, true}} << "5|3|1|4|2";
}

void TestSheet::sortByThreeKeys() {
    QFETCH(QList<grid::SortKey>, keys);
    QFETCH(QString, order);
    SheetModel s;
    s.setMaxCols(4);
    s.setMaxRows(5);
    const char* rows[5][3] = {{"north", "100", "Carl"},
                              {"East", "20.5", "Bea"},
                              {"north", "1,000", "Ann"},
                              {"east", "9", "Abe"},
                              {"west", "100", "Ann"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c)
            s.setText(c + 1, r + 1, QString::fromLatin1(rows[r][c]));
        s.setText(4, r + 1, QString::number(r + 1));
    }
    s.sortRows(Block::all(), keys);
    QCOMPARE(column(s, 4), order);
}

void TestSheet::headerCodes_data() {
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QStringList>("lines");  // per line: left|centre|right
    QTest::newRow("G/L, A/R and S/O as written")
        << "/cSelect G/L Account/rA/R S/O" << QStringList{u"|Select G/L Account|A/R S/O"_s};
    QTest::newRow("double slash, page of count")
        << "/r Page : /p // /pc " << QStringList{u"||Page : 3 / 7"_s};
    QTest::newRow("new lines, an empty one")
        << "/cTitle/n/n/lLeft" << QStringList{u"|Title|"_s, u"||"_s, u"Left||"_s};
    QTest::newRow("unknown code kept, upper case is no code")
        << "/x/C/N/P" << QStringList{u"/x/C/N/P||"_s};
    QTest::newRow("font codes are not text")
        << "/fz\"12\"/fb1/fi0/fu0/fk0/fs1/c/f1Bold/fz\"8\"/fb0/fs2/l/f2 small"
        << QStringList{u"small|Bold|"_s};
    QTest::newRow("slash at the end") << "a/" << QStringList{u"a/||"_s};
}

void TestSheet::headerCodes() {
    QFETCH(QString, codes);
    QFETCH(QStringList, lines);
    const auto parsed = grid::parseHeaderCodes(codes, page::Font{}, 3, 7);
    QStringList got;
    for (const grid::HeaderLine& l : parsed)
        got << QStringList{grid::headerPartText(l, 0).trimmed(),
                           grid::headerPartText(l, 1).trimmed(),
                           grid::headerPartText(l, 2).trimmed()}
                   .join(u'|');
    QCOMPARE(got, lines);
}

void TestSheet::printedHeaderPageNumbers() {
    SheetModel s;
    s.setMaxCols(2);
    s.setMaxRows(7);
    s.print.colHeaders = false;
    s.print.rowHeaders = false;
    s.print.header =
        u"/fz\"12\"/fb1/fs1/c/f1Select G/L Account/n/fz\"8\"/fb0/fs2/l/f2Left"
        u"/r Page : /p // /pc "_s;
    for (int r = 1; r <= 7; ++r) {
        s.setText(1, r, QStringLiteral("row %1").arg(r));
        s.setRowHeight(r, 12000);  // one row a page
    }
    const auto doc = grid::renderSheet(s);
    QCOMPARE(doc->pageCount(), 7);
    QCOMPARE(grid::printPageCount(s), 7);
    const QStringList page3 = doc->textLines(3);
    QCOMPARE(page3.value(0), u"Select G/L Account"_s);
    QVERIFY2(doc->contains(3, u" Page : 3 / 7 "), qPrintable(page3.join(u" ; ")));
    QVERIFY(page3.contains(u"row 3"_s));
    // The title is centred and bold.
    const auto runs = doc->textRuns(3);
    const auto title = std::find_if(runs.begin(), runs.end(), [](const page::TextRun& r) {
        return r.text == u"Select G/L Account"_s;
    });
    QVERIFY(title != runs.end());
    QVERIFY(title->font.bold);
    QCOMPARE(title->font.size, 12.0);
    const int middle = title->box.center().x();
    QVERIFY(qAbs(middle - page::kLetterWidth / 2) < 30);
}

void TestSheet::frozenRowsRepeatOnEveryPage() {
    SheetModel s;
    s.setMaxCols(3);
    s.setMaxRows(300);
    s.print.colHeaders = false;
    s.print.rowHeaders = false;
    s.setText(1, 1, u"TITLES"_s);
    s.setText(1, 2, u"====="_s);
    for (int r = 3; r <= 300; ++r)
        s.setText(1, r, QStringLiteral("line %1").arg(r));
    s.setFrozenRows(2);
    const auto doc = grid::renderSheet(s);
    QVERIFY(doc->pageCount() > 2);
    QSet<QString> seen;
    for (int p = 1; p <= doc->pageCount(); ++p) {
        const QStringList lines = doc->textLines(p);
        QCOMPARE(lines.mid(0, 2), (QStringList{u"TITLES"_s, u"====="_s}));
        for (const QString& l : lines.mid(2)) {
            QVERIFY2(!seen.contains(l), qPrintable(l));  // every body row prints once
            seen.insert(l);
        }
    }
    QCOMPARE(seen.size(), 298);
}

void TestSheet::hiddenColumnsAndDataArea() {
    SheetModel s;
    s.setMaxCols(5);
    s.setMaxRows(50);
    s.print.colHeaders = true;
    s.print.rowHeaders = false;
    s.print.useDataMax = true;
    s.setText(1, 1, u"visible"_s);
    s.setText(2, 1, u"secret"_s);
    s.setText(3, 2, u"last"_s);
    s.setColWidth(2, 0);
    const auto doc = grid::renderSheet(s);
    QCOMPARE(doc->pageCount(), 1);
    const QStringList lines = doc->textLines(1);
    QVERIFY(!lines.contains(u"secret"_s));
    QVERIFY(!lines.contains(u"B"_s));  // the hidden column's heading neither
    // Only columns A and C to the last with data, rows 1 and 2.
    QCOMPARE(lines, (QStringList{u"A"_s, u"C"_s, u"visible"_s, u"last"_s}));
}

void TestSheet::overflowIntoEmptyCells_data() {
    QTest::addColumn<bool>("overflow");
    QTest::addColumn<bool>("neighbourFilled");
    QTest::addColumn<bool>("whole");
    QTest::newRow("overflow over empty cells") << true << false << true;
    QTest::newRow("overflow stops at a filled cell") << true << true << false;
    QTest::newRow("no overflow: cut at the cell") << false << false << false;
}

void TestSheet::overflowIntoEmptyCells() {
    QFETCH(bool, overflow);
    QFETCH(bool, neighbourFilled);
    QFETCH(bool, whole);
    SheetModel s;
    s.setMaxCols(4);
    s.setMaxRows(1);
    s.print.colHeaders = false;
    s.print.rowHeaders = false;
    s.setOverflow(overflow);
    const QString longText = u"Open Sales Order Report By Item"_s;
    s.setText(1, 1, longText);
    if (neighbourFilled)
        s.setText(2, 1, u"x"_s);
    const QStringList lines = grid::renderSheet(s)->textLines(1);
    if (whole) {
        QCOMPARE(lines.value(0), longText);
    } else {
        QVERIFY(!lines.value(0).isEmpty());
        QVERIFY(longText.startsWith(lines.value(0)));
        QVERIFY(lines.value(0).size() < longText.size());
    }
}

// A block's own font size: read back, on screen, held by a column for the rows added later,
// and printed in that size in a row as tall as the text needs.
void TestSheet::cellFontSizes() {
    SheetModel s;
    s.setMaxCols(3);
    s.setMaxRows(3);
    s.print.colHeaders = false;
    s.print.rowHeaders = false;
    s.setText(1, 1, u"Title"_s);
    s.setText(2, 1, u"beside"_s);
    s.setText(1, 2, u"plain"_s);
    s.setText(1, 3, u"last"_s);
    const double sheetSize = s.font().size;
    s.setFontSize(Block::cell(1, 1), 10);
    s.setFontSize(Block::cell(2, 2), 0);  // no size: ignored
    QCOMPARE(s.fontSize(1, 1), 10.0);
    QCOMPARE(s.fontSize(2, 1), sheetSize);
    QCOMPARE(s.fontSize(2, 2), sheetSize);
    QCOMPARE(s.rowFontSize(1), 10.0);
    QCOMPARE(s.rowFontSize(2), sheetSize);
    QVERIFY(s.rowHeightTwips(1) > s.rowHeightTwips(2));
    QCOMPARE(s.data(s.index(0, 0), Qt::FontRole).value<QFont>().pointSizeF(), 10.0);
    QCOMPARE(s.data(s.index(0, 1), Qt::FontRole).value<QFont>().pointSizeF(), sheetSize);
    s.setFontSize(Block::columns(3, 3), 12);
    s.setMaxRows(4);
    QCOMPARE(s.fontSize(3, 4), 12.0);

    const auto doc = grid::renderSheet(s);
    const auto run = [&](const QString& text) {
        for (const page::TextRun& r : doc->textRuns(1))
            if (r.text == text)
                return r;
        return page::TextRun{};
    };
    const page::TextRun title = run(u"Title"_s);
    const page::TextRun beside = run(u"beside"_s);
    const page::TextRun plain = run(u"plain"_s);
    const page::TextRun last = run(u"last"_s);
    QCOMPARE(title.font.size, 10.0);
    QCOMPARE(beside.font.size, sheetSize);
    QCOMPARE(plain.font.size, sheetSize);
    QVERIFY(title.box.height() > beside.box.height());
    // Row 1 is taller than row 2: the title ends above the next row's text, and the step from
    // row 1 to row 2 is longer than the one from row 2 to row 3.
    QVERIFY(title.box.bottom() < plain.box.top());
    QVERIFY(plain.box.top() - beside.box.top() > last.box.top() - plain.box.top());
}

void TestSheet::landscapeTakesFewerPages() {
    SheetModel s;
    s.setMaxCols(3);
    s.setMaxRows(400);
    for (int r = 1; r <= 400; ++r)
        s.setText(1, r, QString::number(r));
    const int portrait = grid::printPageCount(s);
    s.print.orientation = 2;
    const auto doc = grid::renderSheet(s);
    QVERIFY(doc->pageCount() > portrait);  // shorter pages: more of them
    QCOMPARE(doc->orientation, QPageLayout::Landscape);
    QCOMPARE(doc->page(1).sizeTwips, QSize(page::kLetterHeight, page::kLetterWidth));
}

void TestSheet::printGoesToTheSink() {
    SheetModel s;
    s.setMaxCols(1);
    s.setMaxRows(1);
    s.setText(1, 1, u"x"_s);
    page::RecordingPrintSink sink;
    grid::setSheetPrintSink(&sink);
    QVERIFY(grid::printSheet(s));
    grid::setSheetPrintSink(nullptr);
    QCOMPARE(int(sink.jobs().size()), 1);
    QVERIFY(sink.jobs().front().request.printer.isEmpty());  // the default printer
    QVERIFY(sink.jobs().front().document.contains(1, u"x"));
}

void TestSheet::printedAsThePageRendererDrawsIt_data() {
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("resolution");
    QTest::newRow("Arial, twips") << u"Arial"_s << false << 1 << 1440;
    QTest::newRow("Times New Roman, landscape") << u"Times New Roman"_s << false << 2 << 1440;
    QTest::newRow("Courier New") << u"Courier New"_s << false << 1 << 1440;
    QTest::newRow("a printer's resolution") << u"Arial"_s << false << 1 << 1200;
    QTest::newRow("underlined") << u"Arial"_s << true << 1 << 1440;
}

// The print action draws a sheet's pages with its own text drawing (grid::paintSheet): they
// come out as the page renderer draws the same document, kerned and joined letters, accents,
// spaces, tabs and line breaks, every alignment, bold and sized cells, checks and shading alike.
void TestSheet::printedAsThePageRendererDrawsIt() {
    QFETCH(QString, fontName);
    QFETCH(bool, underline);
    QFETCH(int, orientation);
    QFETCH(int, resolution);
    const QStringList texts = {
        u"IT-000123"_s,
        u"Widget 42"_s,
        u"1,234.50"_s,
        u"(3.00)"_s,
        u"AVAWAY To Wa Ty"_s,
        u"office fluffy final"_s,
        u"1111 7.7"_s,
        u"Größe Café"_s,
        u"€ 12.00"_s,
        u"tab\there"_s,
        u"two\nlines"_s,
        u"  leading"_s,
        u"trailing  "_s,
        u"x"_s,
        u"A description that runs on over the empty cells to its right"_s,
        u"&Co. 50% {x} [y] ~z"_s,
    };
    SheetModel s;
    page::Font font;
    font.name = fontName;
    font.underline = underline;
    s.setFont(font);
    s.setMaxCols(6);
    s.setMaxRows(90);
    s.setColWidth(1, 14);
    s.setColWidth(2, 12);
    s.setColWidth(3, 12);
    s.setAlign(Block::columns(2, 2), grid::CellAlign::Center);
    s.setAlign(Block::columns(3, 3), grid::CellAlign::Right);
    s.setKind(Block::columns(4, 4), CellKind::Money);
    s.setAlign(Block::columns(4, 4), grid::CellAlign::Right);
    s.setKind(Block::columns(5, 5), CellKind::CheckBox);
    s.setHeadingsBold(true);
    s.setOverflow(true);
    s.setFrozenRows(1);
    s.print.orientation = orientation;
    s.print.color = true;
    s.print.header = u"/c/fb1Sheet/n/l/fb0Printed/r Page : /p // /pc "_s;
    s.print.footer = u"/l/fu1Footer/fu0 text"_s;
    for (int r = 1; r <= s.maxRows(); ++r) {
        s.setText(1, r, texts[r % texts.size()]);
        if (r % 7 != 0)  // room for the long text to run on
            s.setText(2, r, texts[(r + 3) % texts.size()]);
        s.setText(3, r, texts[(r + 5) % texts.size()]);
        s.setText(4, r, QString::number(r * 12.5, 'f', 2));
        s.setValue(5, r, r % 2);
        s.setText(6, r, texts[(r + 9) % texts.size()]);
    }
    s.setBold(Block::rows(3, 3), true);
    s.setFontSize(Block::cell(1, 4), 14);
    s.setFontSize(Block::cell(3, 6), 7.5);
    s.setBackColor(Block::cell(2, 5), QColor(255, 255, 180));
    const auto doc = grid::renderSheet(s);
    QVERIFY(doc->pageCount() >= 2);

    QTemporaryDir dir;
    const auto write = [&](const QString& name, auto paint) {
        const QString path = dir.filePath(name);
        QPdfWriter pdf(path);
        pdf.setResolution(resolution);
        return paint(pdf) ? path : QString();
    };
    const page::PageRange all = page::pageRange(*doc, {});
    const QString expected = write(
        u"renderer.pdf"_s, [&](QPdfWriter& pdf) { return page::paintDocument(*doc, all, pdf); });
    const QString printed =
        write(u"sheet.pdf"_s, [&](QPdfWriter& pdf) { return grid::paintSheet(*doc, all, pdf); });
    QVERIFY(!expected.isEmpty());
    QVERIFY(!printed.isEmpty());
    const QString text = pdfText(printed);
    QVERIFY2(text.contains(u"Widget 42"_s) && text.contains(u"IT-000123"_s), qPrintable(text));
    QCOMPARE(text, pdfText(expected));
    for (int n = 1; n <= doc->pageCount(); ++n) {
        const QImage want = pdfPage(expected, n, 150);
        const QImage got = pdfPage(printed, n, 150);
        QVERIFY(!want.isNull());
        QVERIFY2(got == want, qPrintable(u"page %1"_s.arg(n)));
    }
}

void TestSheet::workbookHoldsTexts() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Export"_s);  // no extension is added
    SheetModel s;
    s.setMaxCols(3);
    s.setMaxRows(2);
    s.setKind(Block::columns(2, 2), CellKind::Money);
    s.setKind(Block::columns(3, 3), CellKind::CheckBox);
    s.setText(1, 1, u"Item No"_s);
    s.setText(1, 2, u"A&B <1>"_s);
    s.setText(2, 2, u"1,234.50"_s);
    s.setText(2, 1, u"n/a"_s);
    s.setValue(3, 2, 1);
    QCOMPARE(grid::exportWorkbook(s, path), QString());
    const QString strings = zipEntry(path, u"xl/sharedStrings.xml"_s);
    const QString cells = zipEntry(path, u"xl/worksheets/sheet1.xml"_s);
    QVERIFY2(strings.contains(u"<t>Item No</t>"_s), qPrintable(strings));
    QVERIFY(strings.contains(u"<t>A&amp;B &lt;1&gt;</t>"_s));
    QVERIFY(strings.contains(u"<t>n/a</t>"_s));  // a money cell with text keeps its text
    QVERIFY2(cells.contains(u"<c r=\"B2\" s=\"2\"><v>1234.5</v></c>"_s) ||
                 cells.contains(u"<v>1234.5</v>"_s),
             qPrintable(cells));
    QVERIFY(cells.contains(u"<c r=\"C2\"><v>1</v></c>"_s));
}

void TestSheet::workbookToAFolderThatIsNotThere() {
    SheetModel s;
    s.setMaxCols(1);
    s.setMaxRows(1);
    s.setText(1, 1, u"x"_s);
    const QString error = grid::exportWorkbook(s, u"/nonexistent-folder/Export.xlsx"_s);
    QVERIFY(!error.isEmpty());
}

void TestSheet::tooNarrowCellsPrint_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("number");
    QTest::newRow("right-aligned amount") << u"1,234,567.89"_s << 1 << true;
    QTest::newRow("negative amount") << u"-1,234,567.89"_s << 1 << true;
    QTest::newRow("amount in parentheses, left") << u"($98,765.43)"_s << 0 << true;
    QTest::newRow("a word prints smaller, whole") << u"Northwinds"_s << 0 << true;
    QTest::newRow("a text too long even in the smallest size is cut")
        << u"Northwind Traders of the Western Wharf"_s << 0 << false;
}

// A number or a text too wide for its column, where its row leaves it no room, prints whole in a
// smaller size, on the recorded page and in the PDF: never as a shorter number, nor as "#"
// marks, nor cut; only a text too long for the cell even in the smallest size is cut at it.
void TestSheet::tooNarrowCellsPrint() {
    QFETCH(QString, written);
    QFETCH(int, align);
    QFETCH(bool, number);
    SheetModel s;
    s.setMaxCols(2);
    s.setMaxRows(1);
    s.print.colHeaders = false;
    s.print.rowHeaders = false;
    // Without the grid's rules, whose columns widen to their figures.
    s.print.grid = false;
    s.setColWidth(1, 5);
    s.setAlign(Block::cell(1, 1), align);
    s.setText(1, 1, written);
    s.setText(2, 1, u"next"_s);
    const auto doc = grid::renderSheet(s);
    QString printed;
    for (const page::TextRun& run : doc->textRuns(1))
        if (run.text != u"next"_s)
            printed = run.text;
    QVERIFY(!printed.isEmpty());
    const bool whole = number;
    if (whole) {
        QCOMPARE(printed, written);
    } else {
        QVERIFY(written.startsWith(printed));
        QVERIFY(printed.size() < written.size());
    }
    page::FontMetricsCache metrics;
    for (const page::TextRun& run : doc->textRuns(1))
        if (run.text == printed) {
            QVERIFY(run.font.size < s.font().size);
            QVERIFY(metrics.width(run.font, run.text) <= run.box.width());
        }

    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    page::PdfSink pdf(path);
    QVERIFY(pdf.print(*doc, {}));
    const QString text = pdfText(path);
    QVERIFY2(text.contains(printed), qPrintable(text));
}

void TestSheet::wideFiguresTakeTheRoomBesideThem_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("whole");
    // Five columns of six characters: a total of a large company beside the empty cells of its
    // row, beside a figure that leaves room in its cell, and in a row without room.
    QTest::newRow("beside empty cells")
        << QStringList{u"Total Payment:"_s, {}, {}, u"757,021,956.71"_s} << true;
    QTest::newRow("beside a short figure")
        << QStringList{u"Total :"_s, {}, u"1.00"_s, u"757,021,956.71"_s, u"2.00"_s} << true;
    QTest::newRow("no room in the row")
        << QStringList{u"12,345.00"_s, u"757,021,956.71"_s, u"12,345.00"_s, u"12,345.00"_s,
                       u"12,345.00"_s}
        << false;
}

// A figure wider than its column prints whole where its row leaves room beside it, never over
// another text, in the sheet's size; only in a row without that room it prints smaller, whole
// in its cell, never as "#" marks.
void TestSheet::wideFiguresTakeTheRoomBesideThem() {
    QFETCH(QStringList, cells);
    QFETCH(bool, whole);
    SheetModel s;
    s.setMaxCols(5);
    s.setMaxRows(1);
    s.print.colHeaders = false;
    s.print.rowHeaders = false;
    s.print.grid = false;
    for (int c = 1; c <= 5; ++c) {
        s.setColWidth(c, 9);
        if (c > 1)
            s.setAlign(Block::cell(c, 1), grid::CellAlign::Right);
    }
    for (int c = 0; c < cells.size(); ++c)
        s.setText(c + 1, 1, cells[c]);
    const auto doc = grid::renderSheet(s);
    const std::vector<page::TextRun> runs = doc->textRuns(1);
    page::FontMetricsCache metrics;
    QStringList printed;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        printed << runs[i].text;
        QVERIFY(qCeil(metrics.width(runs[i].font, runs[i].text)) <= runs[i].box.width());
        for (std::size_t j = i + 1; j < runs.size(); ++j)
            QVERIFY(!runs[i].box.intersects(runs[j].box));
    }
    QVERIFY(printed.contains(u"757,021,956.71"_s));
    QVERIFY(std::none_of(printed.begin(), printed.end(),
                         [](const QString& t) { return t.startsWith(u'#'); }));
    for (const page::TextRun& run : runs)
        if (run.text == u"757,021,956.71"_s)
            QCOMPARE(run.font.size < s.font().size, !whole);
}

// Columns whose widths fill the page between its margins exactly print on one page, however
// each rounds to whole twips.
void TestSheet::columnsThatFillThePagePrintOnIt() {
    SheetModel s;
    s.setMaxCols(16);
    s.setMaxRows(1);
    s.print.orientation = 2;
    s.print.marginLeft = s.print.marginRight = 360;
    s.print.colHeaders = false;
    s.print.rowHeaders = false;
    grid::ColumnFit fit(s);
    // Fifteen columns of 945.5 twips, each rounded up, and the last the rest of 15,120.
    for (int c = 1; c <= 15; ++c)
        s.setColWidth(c, fit.units(945.5));
    s.setColWidth(16, fit.units(15120 - 15 * 945.5));
    for (int c = 1; c <= 16; ++c)
        s.setText(c, 1, u"x"_s);
    QCOMPARE(grid::printPageCount(s), 1);
    s.setColWidth(16, fit.units(15120 - 15 * 945.5 + 2));
    QCOMPARE(grid::printPageCount(s), 2);
}

// Between the rules of a printed grid a figure wider than its column widens the column to it:
// it prints whole, and no rule of the grid runs through a text.
void TestSheet::gridColumnsHoldTheirFigures() {
    SheetModel s;
    s.setMaxCols(3);
    s.setMaxRows(2);
    s.print.grid = true;
    s.print.colHeaders = false;
    s.print.rowHeaders = false;
    for (int c = 1; c <= 3; ++c) {
        s.setColWidth(c, 9);
        s.setAlign(Block::cell(c, 2), grid::CellAlign::Right);
    }
    s.setText(1, 1, u"Total:"_s);
    s.setText(2, 2, u"757,021,956.71"_s);
    s.setText(3, 2, u"1.00"_s);
    const auto doc = grid::renderSheet(s);
    const std::vector<page::TextRun> runs = doc->textRuns(1);
    QStringList printed;
    for (const page::TextRun& run : runs)
        printed << run.text;
    QVERIFY2(printed.contains(u"757,021,956.71"_s), qPrintable(printed.join(u'|')));
    for (const page::Op& op : doc->page(1).ops) {
        const auto* line = std::get_if<page::Line>(&op.what);
        if (!line || line->from.x() != line->to.x())
            continue;
        for (const page::TextRun& run : runs)
            QVERIFY2(line->from.x() <= run.box.left() || line->from.x() >= run.box.right(),
                     qPrintable(run.text));
    }
}

void TestSheet::markedColumnsCutAfterAWord_data() {
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("room");  // what the column is as wide as
    QTest::addColumn<bool>("whole");
    QTest::newRow("a column of names") << true << u"Northwind Traders Lim"_s << true;
    QTest::newRow("any other column") << false << u"Northwind Traders Lim"_s << true;
    QTest::newRow("a column of names too narrow even so") << true << u"Northw"_s << false;
    QTest::newRow("any other column too narrow even so") << false << u"Northw"_s << false;
}

// A name too wide for its column prints whole in a smaller size. Only where even the smallest
// size does not hold it a marked column cuts it after its last whole word with "...", so that a
// reader sees it goes on, and another column cuts it at the cell, without a mark.
void TestSheet::markedColumnsCutAfterAWord() {
    QFETCH(bool, marked);
    QFETCH(QString, room);
    QFETCH(bool, whole);
    SheetModel s;
    s.setMaxCols(2);
    s.setMaxRows(1);
    s.print.colHeaders = false;
    s.print.rowHeaders = false;
    const QString name = u"Northwind Traders Limited"_s;
    s.setText(1, 1, name);
    s.setText(2, 1, u"next"_s);
    s.setColWidth(1, grid::ColumnFit(s).width(room));
    if (marked)
        s.print.markedCols = {1};
    const auto doc = grid::renderSheet(s);
    page::TextRun printed;
    for (const page::TextRun& run : doc->textRuns(1))
        if (run.text != u"next"_s)
            printed = run;
    const QString text = printed.text;
    QVERIFY(printed.font.size < s.font().size);
    if (whole) {
        QCOMPARE(text, name);
    } else if (marked) {
        QVERIFY2(text.endsWith(u"...") && name.startsWith(text.chopped(3)) &&
                     name.at(text.size() - 3) == u' ',
                 qPrintable(text));
    } else {
        QVERIFY2(name.startsWith(text) && !text.endsWith(u"..."), qPrintable(text));
        QVERIFY(text.size() < name.size());
    }
    page::FontMetricsCache metrics;
    QVERIFY(metrics.width(printed.font, text) <= printed.box.width());
}

void TestSheet::notFiniteIsNoNumber_data() {
    QTest::addColumn<QString>("written");
    QTest::newRow("inf") << u"inf"_s;
    QTest::newRow("-INF") << u"-INF"_s;
    QTest::newRow("nan") << u"nan"_s;
    QTest::newRow("overflowing digits") << QString(400, u'9');
}

// Texts that a double reads as infinite or not-a-number are no number of a number cell: the
// cell's value is null, typing them is refused and the workbook holds them as text.
void TestSheet::notFiniteIsNoNumber() {
    QFETCH(QString, written);
    SheetModel s;
    s.setMaxCols(3);
    s.setMaxRows(1);
    s.setKind(Block::columns(1, 1), CellKind::Money);
    s.setKind(Block::columns(2, 2), CellKind::Number);
    s.setKind(Block::columns(3, 3), CellKind::Integer);
    for (int c = 1; c <= 3; ++c) {
        s.setText(c, 1, written);  // what the program writes is kept
        QVERIFY(!s.typedValue(c, 1).isValid());
    }
    s.setText(2, 1, u"5"_s);
    QVERIFY(!s.setData(s.index(0, 1), written, Qt::EditRole));  // typed: refused
    QCOMPARE(s.text(2, 1), u"5"_s);
    QVERIFY(s.setData(s.index(0, 1), u"6.50"_s, Qt::EditRole));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"Export.xlsx"_s);
    s.setText(2, 1, written);
    QCOMPARE(grid::exportWorkbook(s, path), QString());
    const QString cells = zipEntry(path, u"xl/worksheets/sheet1.xml"_s);
    QVERIFY2(!cells.contains(u"<v>inf"_s, Qt::CaseInsensitive) &&
                 !cells.contains(u"<v>nan"_s, Qt::CaseInsensitive) &&
                 !cells.contains(u"<v>-inf"_s, Qt::CaseInsensitive),
             qPrintable(cells));
    QVERIFY2(cells.contains(u"t=\"s\""_s), qPrintable(cells));  // written as strings
}

QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
