#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QScopeGuard>
#include <QTest>

#include "ui/page/CodeWidth.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;
using page::Document;
using page::PageWriter;
using page::TextRun;

namespace {

// A writer as the layouts set it up: letter, half-inch margins, Courier New 10.
void setUp(PageWriter& w) {
    w.setMarginLeft(720);
    w.setMarginRight(720);
    w.setMarginTop(720);
    w.setMarginBottom(720);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(10);
}

int lineHeight(PageWriter& w) {
    const int y = w.currentY();
    w.paragraph();
    const int h = w.currentY() - y;
    w.setCurrentY(y);
    return h;
}

TextRun runOf(const Document& doc, int page, const QString& text) {
    for (const TextRun& r : doc.textRuns(page)) {
        if (r.text == text) {
            return r;
        }
    }
    QTest::qFail(qPrintable(QStringLiteral("no run \"%1\" on page %2").arg(text).arg(page)),
                 __FILE__, __LINE__);
    return {};
}

// Whether a run ends at x, give or take the rounding of its box to whole twips.
bool endsAt(const TextRun& run, int x) {
    return qAbs(run.box.left() + run.box.width() - x) <= 1;
}

// A document of n pages, each with a paragraph "Body n".
std::shared_ptr<const Document> pages(PageWriter& w, int n) {
    setUp(w);
    w.startDoc();
    for (int i = 1; i <= n; ++i) {
        if (i > 1) {
            w.newPage();
        }
        w.paragraph(QStringLiteral("Body %1").arg(i));
    }
    w.endDoc();
    return w.document();
}

// Whether two operations draw the same thing from the same call.
bool sameOp(const page::Op& a, const page::Op& b) {
    if (a.call != b.call || a.repeat != b.repeat || a.what.index() != b.what.index())
        return false;
    if (const auto* r = std::get_if<TextRun>(&a.what)) {
        const auto& o = std::get<TextRun>(b.what);
        return r->box == o.box && r->text == o.text && r->font == o.font && r->align == o.align &&
               r->cut == o.cut && r->cellLeft == o.cellLeft && r->cellRight == o.cellRight;
    }
    if (const auto* l = std::get_if<page::Line>(&a.what)) {
        const auto& o = std::get<page::Line>(b.what);
        return l->from == o.from && l->to == o.to && l->widthTwips == o.widthTwips &&
               l->style == o.style;
    }
    const auto& f = std::get<page::Fill>(a.what);
    const auto& o = std::get<page::Fill>(b.what);
    return f.box == o.box && f.color == o.color;
}

// Pages drawn alike, operation by operation, as Document::page gives them.
void comparePages(const Document& got, const Document& expected) {
    QCOMPARE(got.pageCount(), expected.pageCount());
    for (int n = 1; n <= got.pageCount(); ++n) {
        const page::Page& a = got.page(n);
        const page::Page& b = expected.page(n);
        QCOMPARE(a.sizeTwips, b.sizeTwips);
        QCOMPARE(a.bodyBottom, b.bodyBottom);
        QCOMPARE(a.ops.size(), b.ops.size());
        for (std::size_t i = 0; i < a.ops.size(); ++i)
            QVERIFY2(sameOp(a.ops[i], b.ops[i]),
                     qPrintable(QStringLiteral("page %1, op %2").arg(n).arg(i)));
    }
}

// A long report body of every kind of drawing: shaded tables flowing over pages under a heading
// drawn again at the top of each, lines, boxed text, fonts, a line cut at the bottom margin.
void drawLongBody(PageWriter& w) {
    setUp(w);
    w.setBreakHeading([](PageWriter& on) {
        on.setFontBold(true);
        on.paragraph(u"Customer C000001 (continued)"_s);
    });
    w.startDoc();
    for (int i = 1; i <= 300; ++i) {
        w.setFontBold(i % 7 == 0);
        w.setFontItalic(i % 11 == 0);
        w.setTextAlign(i % 3);
        w.addTable(u"^1800|3000|>1500", {},
                   QStringLiteral("%1|Line %1 \u00e9\u4e2d|%2.00").arg(i).arg(i * 3), {},
                   i % 5 == 0 ? std::optional<QColor>(QColor(220, 220, 220)) : std::nullopt);
        if (i % 40 == 0) {
            w.setPen(15, 1);
            w.drawLine(720, w.currentY(), 8000, w.currentY());
            w.drawRectangle(720, w.currentY(), 4000, w.currentY() + 300, QColor(Qt::yellow));
            w.boxText(u"Boxed text"_s, 720, w.currentY(), 3000, 300);
            w.setPen(0, 0);
        }
    }
    w.setBreakHeading({});
    w.newPage();
    w.setFontSize(800);
    w.paragraph(u"Giant"_s);
    w.setFontSize(10);
    w.endDoc();
}

}  // namespace

class TestPageWriter : public QObject {
    Q_OBJECT

private slots:
    void textWidthsAsShaped();
    void measuredWidthsFollowTheFonts();
    void laidFormatsFollowTheFont_data();
    void laidFormatsFollowTheFont();
    void cellAlignment_data();
    void cellAlignment();
    void tablePlacement_data();
    void tablePlacement();
    void tableBody_data();
    void tableBody();
    void tableShadingAndRules();
    void textsKnowTheirCells();
    void codeColumnsInTheReportsSize();
    void pageFlow_data();
    void pageFlow();
    void tableFlowRepeatsHeader();
    void overlayPageNumbers();
    void overlayErrors();
    void overlaysCopyOnlyAHeldDocument();
    void pagesToldAsTheyAreFinished();
    void longDocumentSetsItsPagesAside_data();
    void longDocumentSetsItsPagesAside();
    void killDoc_data();
    void killDoc();
    void lineEnds_data();
    void lineEnds();
    void textStaysOnItsLine();
    void paragraphWrapsBetweenMargins();
    void textWrapsAtTheRightMargin();
    void boxText();
    void rectangleAndTextHeight();
    void numbersAreNeverBroken_data();
    void numbersAreNeverBroken();
    void figuresTakeTheRoomTheirRowLeaves_data();
    void figuresTakeTheRoomTheirRowLeaves();
    void nothingLeavesItsCellBetweenColumnRules_data();
    void nothingLeavesItsCellBetweenColumnRules();
    void textWidthAtReferenceResolution_data();
    void textWidthAtReferenceResolution();
    void printRangeAndCopies_data();
    void printRangeAndCopies();
    void tallTableRowSplitsBetweenItsLines_data();
    void tallTableRowSplitsBetweenItsLines();
    void continuedKeyStaysInItsCell_data();
    void continuedKeyStaysInItsCell();
    void lineTallerThanThePageIsCut_data();
    void lineTallerThanThePageIsCut();
    void breakHeadingStartsThePagesTheWriterBegins();
    void codeColumnsHoldTheWidestCode_data();
    void codeColumnsHoldTheWidestCode();
    void termsColumnsHoldSixLetters_data() { codeColumnsHoldTheWidestCode_data(); }
    void termsColumnsHoldSixLetters();
    void widenedTablesStayInsideTheMargins_data();
    void widenedTablesStayInsideTheMargins();
    void cellsKeptOnOneLineStayInTheirCells();
};

// A rectangle is a fill (when given) under a frame of four lines, in the order drawn; the text
// height is the line height of the font, a line per line of the text.
void TestPageWriter::rectangleAndTextHeight() {
    PageWriter w;
    setUp(w);
    w.startDoc();
    w.paragraph(QStringLiteral("under"));
    w.drawRectangle(6000, 2000, 720, 900, QColor(Qt::white));
    w.drawRectangle(720, 3000, 2000, 4000);
    const int h = lineHeight(w);
    QCOMPARE(w.textHeight(QStringLiteral("A")), h);
    QCOMPARE(w.textHeight(QString()), h);
    QCOMPARE(w.textHeight(QStringLiteral("A\rB")), 2 * h);
    w.setFontSize(20);
    QVERIFY(w.textHeight(QStringLiteral("A")) > h);
    w.endDoc();
    const page::Page& pg = w.document()->page(1);
    QCOMPARE(int(pg.ops.size()), 1 + 5 + 4);
    const auto* fill = std::get_if<page::Fill>(&pg.ops.at(1).what);
    QVERIFY(fill);
    QCOMPARE(fill->box, QRect(720, 900, 5280, 1100));
    QCOMPARE(fill->color, QColor(Qt::white));
    QList<QLine> frame;
    for (std::size_t i = 2; i < 6; ++i) {
        const auto* line = std::get_if<page::Line>(&pg.ops.at(i).what);
        QVERIFY(line);
        frame.append(QLine(line->from, line->to));
    }
    QCOMPARE(frame, (QList<QLine>{{720, 900, 6000, 900},
                                  {6000, 900, 6000, 2000},
                                  {6000, 2000, 720, 2000},
                                  {720, 2000, 720, 900}}));
    QVERIFY(std::get_if<page::Line>(&pg.ops.at(6).what));
}

void TestPageWriter::cellAlignment_data() {
    QTest::addColumn<QString>("mark");
    QTest::addColumn<int>("anchor");  // -1 left, 0 centre, 1 right of the column
    QTest::newRow("<") << "<" << -1;
    QTest::newRow("^") << "^" << 0;
    QTest::newRow(">") << ">" << 1;
    QTest::newRow("no mark") << "" << -1;
    QTest::newRow(">~") << ">~" << 1;
    // The mark before the alignment reads as after it.
    QTest::newRow("~>") << "~>" << 1;
    QTest::newRow("~^") << "~^" << 0;
    // Two marks: the first for header rows, the second for the body.
    QTest::newRow("^<") << "^<" << -1;
    QTest::newRow("<>") << "<>" << 1;
    QTest::newRow(">^~") << ">^~" << 0;
}

void TestPageWriter::cellAlignment() {
    QFETCH(QString, mark);
    QFETCH(int, anchor);
    PageWriter w;
    setUp(w);
    w.startDoc();
    w.setCurrentX(1000);
    w.addTable(QStringLiteral("<2000|") + mark + QStringLiteral("3000|<1000;"), {},
               u"left|Cell|right;");
    w.endDoc();
    const TextRun cell = runOf(*w.document(), 1, QStringLiteral("Cell"));
    const int colLeft = 3000;
    const int colRight = 6000;
    QVERIFY(cell.box.left() >= colLeft);
    QVERIFY(cell.box.right() <= colRight);
    switch (anchor) {
        case -1:
            QVERIFY2(cell.box.left() - colLeft <= 100,
                     qPrintable(QString::number(cell.box.left())));
            break;
        case 0:
            QVERIFY(qAbs((cell.box.left() + cell.box.right()) / 2 - 4500) <= 1);
            break;
        default:
            QVERIFY2(colRight - cell.box.right() <= 100,
                     qPrintable(QString::number(cell.box.right())));
    }
}

void TestPageWriter::tablePlacement_data() {
    QTest::addColumn<int>("textAlign");
    QTest::addColumn<int>("tableLeft");
    // Letter is 12240 wide; margins 720; the table is 4000 wide; x is 1000.
    QTest::newRow("left code 0: at x") << 0 << 1000;
    QTest::newRow("left code 6: at x") << 6 << 1000;
    QTest::newRow("centred code 7") << 7 << 4120;
    QTest::newRow("right code 2: against the right margin") << 2 << 7520;
    QTest::newRow("right code 8") << 8 << 7520;
}

void TestPageWriter::tablePlacement() {
    QFETCH(int, textAlign);
    QFETCH(int, tableLeft);
    PageWriter w;
    setUp(w);
    w.startDoc();
    w.setTextAlign(textAlign);
    w.setCurrentX(1000);
    w.setTableBorder(4);
    w.addTable(u"<1000|>3000", {}, u"a|b");
    QCOMPARE(w.currentX(), 1000);  // a table leaves x where it was
    w.endDoc();
    int left = INT_MAX;
    int right = INT_MIN;
    for (const page::Op& op : w.document()->page(1).ops) {
        if (const auto* line = std::get_if<page::Line>(&op.what)) {
            left = qMin(left, qMin(line->from.x(), line->to.x()));
            right = qMax(right, qMax(line->from.x(), line->to.x()));
        }
    }
    QCOMPARE(left, tableLeft);
    QCOMPARE(right, tableLeft + 4000);
}

void TestPageWriter::tableBody_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("lines");  // texts in reading order
    QTest::addColumn<int>("rowLines");       // height of the table in lines
    const QString three = QStringLiteral("<1000|^1000|>1000;");
    QTest::newRow("one row") << three << ""
                             << "a|b|c;" << QStringList{"a", "b", "c"} << 1;
    QTest::newRow("last row without ;")
        << three << ""
        << "a|b|c;d|e|f" << QStringList{"a", "b", "c", "d", "e", "f"} << 2;
    QTest::newRow("cells beyond the format dropped")
        << three << ""
        << "a|b|c|d|e;" << QStringList{"a", "b", "c"} << 1;
    QTest::newRow("missing cells empty") << three << ""
                                         << "a;" << QStringList{"a"} << 1;
    QTest::newRow("empty row keeps its line") << three << ""
                                              << "|" << QStringList{} << 1;
    QTest::newRow("empty body draws nothing") << three << ""
                                              << "" << QStringList{} << 0;
    QTest::newRow("CR in a cell is a line in it") << three << ""
                                                  << "a\rb|c;" << QStringList{"a", "c", "b"} << 2;
    QTest::newRow("CR LF in a cell") << three << ""
                                     << "a\r\nb|c;" << QStringList{"a", "c", "b"} << 2;
    QTest::newRow("header rows come first")
        << three << "H1|H2|H3;"
        << "a|b|c;" << QStringList{"H1", "H2", "H3", "a", "b", "c"} << 2;
    QTest::newRow("no closing ; in the format") << "<1000|>1000"
                                                << ""
                                                << "a|b" << QStringList{"a", "b"} << 1;
    QTest::newRow("long text wraps in its column")
        << "<1000"
        << ""
        << "aaaa bbbb cccc" << QStringList{"aaaa", "bbbb", "cccc"} << 3;
    QTest::newRow("a word wider than its column prints smaller, whole")
        << "<700"
        << ""
        << "ABCDEFGHIJ" << QStringList{"ABCDEFGHIJ"} << 1;
    QTest::newRow("the words of a text too wide print smaller, wrapped between them")
        << "<900"
        << ""
        << "ABCDEFGH IJ" << QStringList{"ABCDEFGH", "IJ"} << 2;
    QTest::newRow("~ keeps the text on one line")
        << "<~1000"
        << ""
        << "aaaa bbbb cccc" << QStringList{"aaaa bbbb cccc"} << 1;
}

void TestPageWriter::tableBody() {
    QFETCH(QString, format);
    QFETCH(QString, header);
    QFETCH(QString, body);
    QFETCH(QStringList, lines);
    QFETCH(int, rowLines);
    PageWriter w;
    setUp(w);
    w.startDoc();
    const int h = lineHeight(w);
    w.setCurrentY(2000);
    // A row measured before it is drawn is as high as it then is.
    const QString row = body.endsWith(u';') ? body.chopped(1) : body;
    if (header.isEmpty() && !row.isEmpty() && !row.contains(u';'))
        QCOMPARE(w.rowHeight(format, row.split(u'|')), rowLines * h);
    w.addTable(format, header, body);
    QCOMPARE(w.currentY(), 2000 + rowLines * h);
    w.endDoc();
    QCOMPARE(w.document()->textLines(1), lines);
}

// Every line of a table cell carries the edges of the cell it was laid out in (a code column
// widened), a boxed text its box, and flowing text none; a text that does not wrap stands past
// its cell's edge, where the pages' check finds it.
void TestPageWriter::textsKnowTheirCells() {
    PageWriter w;
    setUp(w);
    w.startDoc();
    const QList<int> widths = w.columnWidths(u"=500|<~600|>900");
    QCOMPARE(widths.size(), 3);
    QVERIFY(widths[0] > 500);
    w.addTable(u"=500|<~600|>900", {}, u"WWWWWWWWWW|A text too wide for its cell|12.50");
    w.boxText(u"Boxed"_s, 2000, w.currentY(), 3000, 300);
    w.paragraph(u"Flowing"_s);
    w.endDoc();
    QHash<QString, page::TextRun> runs;
    for (const TextRun& run : w.document()->textRuns(1))
        runs.insert(run.text, run);
    const int left = 720;
    const TextRun code = runs.value(u"WWWWWWWWWW"_s);
    QCOMPARE(code.cellLeft, left);
    QCOMPARE(code.cellRight, left + widths[0]);
    QVERIFY(code.box.left() + code.box.width() <= code.cellRight);
    const TextRun wide = runs.value(u"A text too wide for its cell"_s);
    QCOMPARE(wide.cellLeft, left + widths[0]);
    QCOMPARE(wide.cellRight, left + widths[0] + widths[1]);
    QVERIFY(wide.box.left() + wide.box.width() > wide.cellRight);
    const TextRun amount = runs.value(u"12.50"_s);
    QCOMPARE(amount.cellRight, left + widths[0] + widths[1] + widths[2]);
    QVERIFY(qAbs(amount.box.left() + amount.box.width() - (amount.cellRight - 50)) <= 1);
    const TextRun boxed = runs.value(u"Boxed"_s);
    QCOMPARE(boxed.cellLeft, 2000);
    QCOMPARE(boxed.cellRight, 5000);
    const TextRun flowing = runs.value(u"Flowing"_s);
    QCOMPARE(flowing.cellLeft, 0);
    QCOMPARE(flowing.cellRight, 0);
}

// A report's code columns are as wide in the smaller face of its page header's titles as in its
// body's size; a new document measures them in its own font again.
void TestPageWriter::codeColumnsInTheReportsSize() {
    const QString format = u"=800|<4000|>900"_s;
    PageWriter w;
    setUp(w);
    w.startDoc();
    w.setFontSize(14);
    const QList<int> body = w.columnWidths(format);
    w.setFontSize(8);
    const QList<int> small = w.columnWidths(format);
    QVERIFY(body[0] > small[0]);
    QCOMPARE(body[0] + body[1], small[0] + small[1]);  // the name gives up the room
    w.setCodeFontSize(14);
    QCOMPARE(w.columnWidths(format), body);
    w.setCodeFontSize(6);
    QCOMPARE(w.columnWidths(format), small);
    w.setCodeFontSize(14);
    w.endDoc();
    w.startDoc();
    QCOMPARE(w.codeFontSize(), 0.0);
    QCOMPARE(w.columnWidths(format), small);
    w.endDoc();
}

void TestPageWriter::tableShadingAndRules() {
    PageWriter w;
    setUp(w);
    w.startDoc();
    const int h = lineHeight(w);
    w.setTableSpacing(50, 50);
    w.setPen(10, 2);
    w.setTableBorder(7);
    w.addTable(u"<1000|<1000;", u"Qty|Price;", u"1|2;3|4;", QColor(220, 220, 220),
               QColor(255, 255, 255));
    // Three rows, each a line and the spacing above and below it.
    QCOMPARE(w.currentY(), 720 + 3 * (h + 100));
    w.endDoc();
    QList<QColor> fills;
    int horizontal = 0;
    int vertical = 0;
    for (const page::Op& op : w.document()->page(1).ops) {
        if (const auto* fill = std::get_if<page::Fill>(&op.what)) {
            fills.append(fill->color);
            QCOMPARE(fill->box.width(), 2000);
        } else if (const auto* line = std::get_if<page::Line>(&op.what)) {
            QCOMPARE(line->widthTwips, 10);
            QCOMPARE(line->style, Qt::DotLine);
            (line->from.y() == line->to.y() ? horizontal : vertical)++;
        }
    }
    // The header row in its shade, the two body rows in theirs.
    QCOMPARE(fills,
             (QList<QColor>{QColor(220, 220, 220), QColor(255, 255, 255), QColor(255, 255, 255)}));
    // Every cell ruled: four rules across three rows, three down each row.
    QCOMPARE(horizontal, 4);
    QCOMPARE(vertical, 9);

    // Left open, a table lacks its closing rule.
    for (const bool lastFlag : {true, false}) {
        PageWriter one;
        setUp(one);
        one.startDoc();
        one.setTableBorder(7);
        one.addTable(u"<1000;", {}, u"x;", {}, {}, lastFlag);
        one.endDoc();
        int rules = 0;
        for (const page::Op& op : one.document()->page(1).ops) {
            const auto* line = std::get_if<page::Line>(&op.what);
            rules += line && line->from.y() == line->to.y() ? 1 : 0;
        }
        QCOMPARE(rules, lastFlag ? 2 : 1);
    }
}

void TestPageWriter::pageFlow_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("paragraphs") << "paragraph";
    QTest::newRow("text with carriage returns") << "text";
    QTest::newRow("table rows") << "table";
}

void TestPageWriter::pageFlow() {
    QFETCH(QString, kind);
    PageWriter w;
    setUp(w);
    w.setMarginTop(1000);
    w.setMarginBottom(1500);
    w.startDoc();
    const int count = 150;
    for (int i = 1; i <= count; ++i) {
        const QString line = QStringLiteral("Line %1").arg(i);
        if (kind == QLatin1String("paragraph")) {
            w.paragraph(line);
        } else if (kind == QLatin1String("text")) {
            w.text(line + QLatin1Char('\r'));
        } else {
            w.addTable(u"<3000|>2000;", {}, line + QStringLiteral("|x;"));
        }
    }
    w.endDoc();
    const Document& doc = *w.document();
    QVERIFY(doc.pageCount() >= 3);
    const int bottomLimit = w.pageHeight() - 1500;
    QStringList all;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const std::vector<TextRun> runs = doc.textRuns(p);
        QVERIFY(!runs.empty());
        // A new page starts at the top margin, and nothing passes the bottom margin.
        QCOMPARE(runs.front().box.top(), 1000);
        for (const TextRun& r : runs) {
            QVERIFY2(r.box.bottom() < bottomLimit, qPrintable(r.text));
            if (r.text != QLatin1String("x")) {
                all.append(r.text);
            }
        }
        // The page is full: the next line would not have fitted.
        if (p < doc.pageCount()) {
            QVERIFY(runs.back().box.bottom() + runs.back().box.height() >= bottomLimit);
        }
    }
    QCOMPARE(all.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(all[i], QStringLiteral("Line %1").arg(i + 1));
    }
}

void TestPageWriter::tableFlowRepeatsHeader() {
    PageWriter w;
    setUp(w);
    w.startDoc();
    QString body;
    for (int i = 1; i <= 120; ++i) {
        body += QStringLiteral("Item %1|%2;").arg(i).arg(i * 10);
    }
    w.setTableBorder(7);
    w.addTable(u"<3000|>2000;", u"Item|Amount;", body);
    w.endDoc();
    const Document& doc = *w.document();
    QVERIFY(doc.pageCount() >= 2);
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const QStringList lines = doc.textLines(p);
        QCOMPARE(lines.mid(0, 2), (QStringList{"Item", "Amount"}));
        QCOMPARE(lines.count(QStringLiteral("Item")), 1);
    }
    QVERIFY(doc.contains(doc.pageCount(), u"Item 120"));
    QVERIFY(!doc.contains(1, u"Item 120"));
}

void TestPageWriter::overlayPageNumbers() {
    PageWriter w;
    const auto before = pages(w, 5);
    QCOMPARE(w.pageCount(), 5);
    for (int i = 1; i <= w.pageCount(); ++i) {
        w.startOverlay(i);
        w.setFontSize(10);
        w.setTextAlign(8);
        w.setCurrentY(400);
        w.paragraph(QStringLiteral("Page: %1/%2").arg(i).arg(w.pageCount()));
        w.endOverlay();
    }
    const auto after = w.document();
    QCOMPARE(after->pageCount(), 5);
    for (int i = 1; i <= 5; ++i) {
        const QString label = QStringLiteral("Page: %1/5").arg(i);
        QCOMPARE(after->textLines(i), (QStringList{label, QStringLiteral("Body %1").arg(i)}));
        // Right aligned: the label ends at the right margin.
        QVERIFY(endsAt(runOf(*after, i, label), w.pageWidth() - 720));
        // A document handed out before the overlays stays as it was.
        QCOMPARE(before->textLines(i), QStringList{QStringLiteral("Body %1").arg(i)});
    }
}

// Overlays on a document nobody else holds draw on it in place (no copy a page); a document
// handed out half-way keeps the overlays it had, and while an overlay is open the document
// handed out has the overlays ended so far, not the open one.
void TestPageWriter::overlaysCopyOnlyAHeldDocument() {
    PageWriter w;
    pages(w, 4);
    const std::weak_ptr<const Document> unheld = w.document();  // watched, not held
    const auto overlay = [&w](int i) {
        w.startOverlay(i);
        w.setCurrentY(400);
        w.paragraph(QStringLiteral("Page: %1/4").arg(i));
    };
    overlay(1);
    w.endOverlay();
    overlay(2);
    w.endOverlay();
    QVERIFY(!unheld.expired());
    QCOMPARE(w.document(), unheld.lock());

    const auto halfWay = w.document();
    overlay(3);
    const auto during = w.document();
    QVERIFY(during->contains(2, u"Page: 2/4"));
    QVERIFY(!during->contains(3, u"Page: 3/4"));
    w.endOverlay();
    overlay(4);
    w.endOverlay();
    for (int i = 1; i <= 4; ++i) {
        const QString label = QStringLiteral("Page: %1/4").arg(i);
        QCOMPARE(halfWay->contains(i, label), i <= 2);
        QCOMPARE(during->contains(i, label), i <= 2);
        QVERIFY(w.document()->contains(i, label));
        QCOMPARE(halfWay->page(i).ops.size() + (i > 2 ? 1 : 0), w.document()->page(i).ops.size());
    }
}

// A long body flowing over pages by itself: each page is told once, in order, as soon as the
// next one begins (page 1 long before the last is laid out), the last at the end, with what it
// holds then; overlays after the end are not told.
void TestPageWriter::pagesToldAsTheyAreFinished() {
    PageWriter w;
    setUp(w);
    struct Told {
        int number = 0;
        int pagesLaid = 0;  // pages of the document when told
        int linesLaid = 0;  // body lines laid out when told
        bool open = false;
        QStringList lines;
    };
    std::vector<Told> told;
    int linesLaid = 0;
    w.setPageFinished([&](const page::Page& laid, int number) {
        Document one;
        one.pages.push_back(laid);
        told.push_back({number, w.pageCount(), linesLaid, w.documentOpen(), one.textLines(1)});
    });
    w.startDoc();
    for (int i = 1; i <= 400; ++i, ++linesLaid)
        w.paragraph(QStringLiteral("Line %1").arg(i));
    QVERIFY(!told.empty());
    QCOMPARE(told.front().number, 1);
    QCOMPARE(told.front().pagesLaid, 1);
    QVERIFY(told.front().linesLaid < 100);
    QVERIFY(told.front().open);
    QVERIFY(told.front().lines.contains(u"Line 1"_s));
    w.endDoc();
    const auto doc = w.document();
    QVERIFY(doc->pageCount() > 5);
    QCOMPARE(int(told.size()), doc->pageCount());
    for (int n = 1; n <= doc->pageCount(); ++n) {
        QCOMPARE(told.at(std::size_t(n - 1)).number, n);
        QCOMPARE(told.at(std::size_t(n - 1)).lines, doc->textLines(n));
        QCOMPARE(told.at(std::size_t(n - 1)).open, n < doc->pageCount());
    }
    QVERIFY(told.back().lines.contains(u"Line 400"_s));
    w.startOverlay(1);
    w.paragraph(u"Page: 1"_s);
    w.endOverlay();
    QCOMPARE(int(told.size()), doc->pageCount());
}

// A long document keeps its first pages in memory and sets the others aside as they are
// finished: they read back as drawn, overlays on them (on a held document, on a copy) draw after
// what they hold, and the printer gets them whole.
void TestPageWriter::longDocumentSetsItsPagesAside_data() {
    QTest::addColumn<int>("kept");
    QTest::newRow("every page set aside") << 0;
    QTest::newRow("past the third") << 3;
}

void TestPageWriter::longDocumentSetsItsPagesAside() {
    QFETCH(int, kept);
    PageWriter inMemory;
    drawLongBody(inMemory);
    const auto expected = inMemory.document();
    QVERIFY(expected->pageCount() > 8);
    QVERIFY(!expected->file);

    PageWriter::setPagesKeptInMemory(kept);
    const auto restore = qScopeGuard([] { PageWriter::setPagesKeptInMemory(-1); });
    PageWriter w;
    std::vector<QStringList> told;
    w.setPageFinished([&](const page::Page& laid, int) {
        Document one;
        one.pages.push_back(laid);
        told.push_back(one.textLines(1));
    });
    drawLongBody(w);
    auto doc = w.document();
    QVERIFY(doc->file);
    for (int n = 1; n <= doc->pageCount(); ++n) {
        const page::Page& held = doc->pages.at(std::size_t(n - 1));
        QCOMPARE(held.ops.empty(), n > kept);
        QCOMPARE(held.stored.size(), std::size_t(n > kept ? 1 : 0));
        QCOMPARE(told.at(std::size_t(n - 1)), doc->textLines(n));
    }
    comparePages(*doc, *expected);
    // Read back again out of order, past what is kept at hand.
    for (int n = doc->pageCount(); n >= 1; n -= 3)
        QCOMPARE(doc->textLines(n), expected->textLines(n));

    // The page numbers over every page; the document handed out before stays as it was.
    const auto overlay = [](PageWriter& on) {
        const int count = on.pageCount();
        for (int n = 1; n <= count; ++n) {
            on.startOverlay(n);
            on.setCurrentY(400);
            on.setTextAlign(2);
            on.paragraph(QStringLiteral("Page: %1/%2").arg(n).arg(count));
            on.endOverlay();
        }
    };
    overlay(inMemory);
    overlay(w);
    QVERIFY(!doc->contains(doc->pageCount(), u"Page: "));
    QCOMPARE(doc->textLines(1), expected->textLines(1));
    comparePages(*w.document(), *inMemory.document());
    doc.reset();
    // Not held: the overlays go straight onto the pages, each after what it holds.
    overlay(inMemory);
    overlay(w);
    comparePages(*w.document(), *inMemory.document());
    QCOMPARE(w.document()->pages.back().stored.size(), std::size_t(3));

    page::RecordingPrintSink sink;
    w.setPrintSink(&sink);
    QVERIFY(w.printDoc(2, -1));
    QCOMPARE(sink.jobs().size(), std::size_t(1));
    const page::RecordingPrintSink::Job& job = sink.jobs().front();
    QCOMPARE(job.range.first, 2);
    QCOMPARE(job.range.last, w.pageCount());
    comparePages(job.document, *inMemory.document());
}

void TestPageWriter::overlayErrors() {
    PageWriter w;
    setUp(w);
    QVERIFY_THROWS_EXCEPTION(page::PageError, w.startOverlay(1));  // nothing ended
    w.startDoc();
    w.paragraph(u"x"_s);
    QVERIFY_THROWS_EXCEPTION(page::PageError, w.startOverlay(1));  // still open
    w.endDoc();
    QVERIFY_THROWS_EXCEPTION(page::PageError, w.startOverlay(0));
    QVERIFY_THROWS_EXCEPTION(page::PageError, w.startOverlay(2));
    QVERIFY_THROWS_EXCEPTION(page::PageError, w.endOverlay());
    QVERIFY_THROWS_EXCEPTION(page::PageError, w.paragraph(u"after the end"_s));
    w.startOverlay(1);
    QVERIFY_THROWS_EXCEPTION(page::PageError, w.newPage());
    // An overlay stays on its page, even past the bottom margin.
    w.setCurrentY(w.pageHeight() - 100);
    w.paragraph(u"foot"_s);
    w.endOverlay();
    QCOMPARE(w.pageCount(), 1);
    QVERIFY(w.document()->contains(1, u"foot"));
}

void TestPageWriter::killDoc_data() {
    QTest::addColumn<QString>("when");
    QTest::newRow("while building") << "building";
    QTest::newRow("after the end") << "ended";
    QTest::newRow("inside an overlay") << "overlay";
}

void TestPageWriter::killDoc() {
    QFETCH(QString, when);
    PageWriter w;
    setUp(w);
    w.startDoc();
    w.paragraph(u"discarded"_s);
    w.newPage();
    if (when != QLatin1String("building")) {
        w.endDoc();
    }
    if (when == QLatin1String("overlay")) {
        w.startOverlay(2);
    }
    const auto handedOut = w.document();
    w.killDoc();
    QVERIFY(!w.document());
    QCOMPARE(w.pageCount(), 0);
    QVERIFY_THROWS_EXCEPTION(page::PageError, w.paragraph(u"x"_s));
    QVERIFY_THROWS_EXCEPTION(page::PageError, w.startOverlay(1));
    QVERIFY(!w.printDoc());
    if (handedOut) {
        QVERIFY(handedOut->contains(1, u"discarded"));  // whoever holds it keeps it
    }
    // The next document starts clean.
    w.startDoc();
    w.paragraph(u"fresh"_s);
    w.endDoc();
    QCOMPARE(w.document()->pageCount(), 1);
    QCOMPARE(w.document()->textLines(1), QStringList{"fresh"});
}

void TestPageWriter::lineEnds_data() {
    QTest::addColumn<bool>("isParagraph");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("linesDown");  // how far y moved, in lines
    QTest::addColumn<bool>("xAtMargin");
    QTest::newRow("text") << false << "abc" << QStringList{"abc"} << 0 << false;
    QTest::newRow("text with CR") << false << "ab\rcd" << QStringList{"ab", "cd"} << 1 << false;
    QTest::newRow("text ending with CR") << false << "ab\r" << QStringList{"ab"} << 1 << true;
    QTest::newRow("text starting with CR") << false << "\rab" << QStringList{"ab"} << 1 << false;
    QTest::newRow("two CRs, an empty line")
        << false << "a\r\rb" << QStringList{"a", "b"} << 2 << false;
    QTest::newRow("text with CR LF")
        << false << "ab\r\ncd" << QStringList{"ab", "cd"} << 1 << false;
    QTest::newRow("text with LF") << false << "ab\ncd" << QStringList{"ab", "cd"} << 1 << false;
    QTest::newRow("empty text") << false << "" << QStringList{} << 0 << false;
    QTest::newRow("paragraph") << true << "abc" << QStringList{"abc"} << 1 << true;
    QTest::newRow("empty paragraph, an empty line") << true << "" << QStringList{} << 1 << true;
    QTest::newRow("paragraph with CR") << true << "ab\rcd" << QStringList{"ab", "cd"} << 2 << true;
}

void TestPageWriter::lineEnds() {
    QFETCH(bool, isParagraph);
    QFETCH(QString, input);
    QFETCH(QStringList, lines);
    QFETCH(int, linesDown);
    QFETCH(bool, xAtMargin);
    PageWriter w;
    setUp(w);
    w.startDoc();
    const int h = lineHeight(w);
    w.setCurrentX(3000);
    w.setCurrentY(3000);
    isParagraph ? w.paragraph(input) : w.text(input);
    QCOMPARE(w.currentY(), 3000 + linesDown * h);
    if (xAtMargin) {
        QCOMPARE(w.currentX(), 720);
    } else if (!lines.isEmpty()) {
        QCOMPARE(w.currentX(), (linesDown == 0 ? 3000 : 720) + w.textWidth(lines.last()));
    }
    w.endDoc();
    const std::vector<TextRun> runs = w.document()->textRuns(1);
    QCOMPARE(w.document()->textLines(1), lines);
    // The first line starts at x, every later one at the left margin.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const bool first = i == 0 && !input.startsWith(QLatin1Char('\r'));
        QCOMPARE(runs[i].box.left(), first ? 3000 : 720);
    }
}

void TestPageWriter::textStaysOnItsLine() {
    PageWriter w;
    setUp(w);
    w.setFontSize(8);
    w.startDoc();
    w.setCurrentY(2000);
    w.setTextAlign(3);
    w.text(u"Date :01/02/26 10:15  By:ADMIN"_s);
    const int xAfterDate = w.currentX();
    w.setTextAlign(5);
    w.text(u"Page: 1/3"_s);
    QCOMPARE(w.currentX(), xAfterDate);  // right aligned text leaves x
    QCOMPARE(w.currentY(), 2000);
    w.setTextAlign(3);
    w.paragraph();
    w.endDoc();
    const TextRun date = runOf(*w.document(), 1, u"Date :01/02/26 10:15  By:ADMIN"_s);
    const TextRun pageLabel = runOf(*w.document(), 1, u"Page: 1/3"_s);
    QCOMPARE(date.box.top(), 2000);
    QCOMPARE(pageLabel.box.top(), 2000);
    QCOMPARE(date.box.left(), 720);
    QVERIFY(endsAt(pageLabel, 12240 - 720));
    QCOMPARE(pageLabel.align, page::HAlign::Right);
}

void TestPageWriter::paragraphWrapsBetweenMargins() {
    PageWriter w;
    setUp(w);
    w.setMarginLeft(2000);
    w.setMarginRight(3000);
    w.startDoc();
    QStringList words;
    for (int i = 0; i < 60; ++i) {
        words.append(QStringLiteral("word%1").arg(i));
    }
    w.setCurrentX(5000);
    w.paragraph(words.join(QLatin1Char(' ')));
    w.endDoc();
    const std::vector<TextRun> runs = w.document()->textRuns(1);
    QVERIFY(runs.size() > 3);
    QStringList joined;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        QCOMPARE(runs[i].box.left(), i == 0 ? 5000 : 2000);
        QVERIFY(runs[i].box.right() <= 12240 - 3000);
        if (i > 0) {
            QVERIFY(runs[i].box.top() > runs[i - 1].box.top());
        }
        joined.append(runs[i].text);
    }
    QCOMPARE(joined.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
}

void TestPageWriter::textWrapsAtTheRightMargin() {
    PageWriter w;
    setUp(w);
    w.startDoc();
    const int h = lineHeight(w);
    w.setCurrentY(2000);
    w.setCurrentX(12240 - 720 - 200);  // too little room left for the word
    w.text(u"Total"_s);
    QCOMPARE(w.currentY(), 2000 + h);
    QCOMPARE(w.currentX(), 720 + w.textWidth(u"Total"_s));
    w.endDoc();
    const TextRun run = runOf(*w.document(), 1, u"Total"_s);
    QCOMPARE(run.box.topLeft(), QPoint(720, 2000 + h));
}

void TestPageWriter::boxText() {
    PageWriter w;
    setUp(w);
    w.setFontSize(12);
    w.startDoc();
    const int h = lineHeight(w);
    w.setCurrentX(1234);
    w.setCurrentY(4321);
    // Four lines of 12 points in a box three and a half lines high: all four print, smaller.
    const QString text =
        u"PLEASE REMIT TO\rOUR NEW ADDRESS ON FILE WITH YOUR ACCOUNTS PAYABLE DEPARTMENT"_s;
    QCOMPARE(w.boxTextHeight(text, 4000), 4 * h);  // measured whole, past the box
    const int bottom = 10000 + 3 * h + h / 2;
    w.boxText(text, 1000, 10000, 4000, bottom - 10000);
    QCOMPARE(w.currentX(), 1234);
    QCOMPARE(w.currentY(), 4321);
    QCOMPARE(w.fontSize(), 12.0);  // the writer's size as before
    // Lines that do not fit even at the least size: those past the box's bottom are left out.
    const QString many = QStringList(400, u"LINE"_s).join(u'\r');
    w.boxText(many, 1000, 12000, 4000, 3 * h);
    w.endDoc();
    const std::vector<TextRun> runs = w.document()->textRuns(1);
    std::vector<TextRun> first, second;
    for (const TextRun& r : runs)
        (r.box.top() < 12000 ? first : second).push_back(r);
    QCOMPARE(first.size(), std::size_t(4));
    QCOMPARE(first[0].text, u"PLEASE REMIT TO"_s);
    const int line = first[0].box.height();
    QVERIFY(line < h);
    for (std::size_t i = 0; i < first.size(); ++i) {
        QCOMPARE(first[i].box.left(), 1000);
        QCOMPARE(first[i].box.top(), 10000 + int(i) * line);
        QVERIFY(first[i].box.bottom() < bottom);
        QVERIFY(first[i].box.right() < 5000);
        QVERIFY(first[i].font.size < 12);
    }
    QVERIFY(!second.empty() && second.size() < 400);
    for (const TextRun& r : second)
        QVERIFY(r.box.bottom() < 12000 + 3 * h);
}

void TestPageWriter::numbersAreNeverBroken_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("number");
    QTest::newRow("amount") << u"1,234,567,890.12"_s << true;
    QTest::newRow("negative amount") << u"-9,876,543,210.00"_s << true;
    QTest::newRow("word") << u"INTERNATIONALISATION"_s << false;
}

// A number wider than its table cell or box prints whole on one line in a smaller size, never
// as two shorter numbers (of which a box would show only the first) nor as "#" marks; so does a
// word, never cut inside itself.
void TestPageWriter::numbersAreNeverBroken() {
    QFETCH(QString, written);
    QFETCH(bool, number);
    Q_UNUSED(number);
    PageWriter w;
    setUp(w);
    w.setFontSize(12);
    w.startDoc();
    w.addTable(u">900;", {}, written);
    const int boxTop = 9000;
    w.boxText(written, 1000, boxTop, 900, lineHeight(w));
    w.endDoc();
    const std::vector<TextRun> runs = w.document()->textRuns(1);
    QCOMPARE(runs.size(), std::size_t(2));
    page::FontMetricsCache metrics;
    for (const TextRun& run : runs) {
        QCOMPARE(run.text, written);
        QVERIFY2(run.font.size < 12 && run.font.size >= PageWriter::kSmallestSize,
                 qPrintable(QString::number(run.font.size)));
        // Inside its cell's padding, or its box.
        const int inner = run.box.top() >= boxTop ? 900 : 900 - 2 * PageWriter::kCellPadding;
        QVERIFY(metrics.width(run.font, run.text) <= inner);
        QVERIFY(run.box.left() >= run.cellLeft && run.box.right() <= run.cellRight);
    }
}

void TestPageWriter::figuresTakeTheRoomTheirRowLeaves_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("cells");
    // The cells whose figure ends where its cell's padding begins, as if it fitted, and those
    // whose figure had to move: the others' it takes room from.
    QTest::addColumn<QList<int>>("atTheirEdge");
    QTest::addColumn<QList<int>>("moved");
    // Courier New 10: 120 twips a character, 7 of them in a cell of 1020 with its padding.
    QTest::newRow("a total beside an empty cell")
        << u"<2200|>660|>1020|>1020"_s
        << QStringList{u"Register Total :"_s, {}, u"752,220,021.66"_s, u"935.05"_s}
        << QList<int>{2, 3} << QList<int>{};
    QTest::newRow("a total beside a figure, room to its right")
        << u"<2200|>1020|>1020|^400|<1000"_s
        << QStringList{u"Total :"_s, u"935.05"_s, u"757,021,956.71"_s} << QList<int>{1}
        << QList<int>{2};
    QTest::newRow("into the room a figure's cell leaves beside it")
        << u"<1400|>1020|>1020|>1020"_s << QStringList{u"Tot"_s, u"12"_s, u"123456789"_s, u"34"_s}
        << QList<int>{1, 3} << QList<int>{2};
    // A date, a code or a telephone number is not broken either.
    QTest::newRow("a date beside an empty cell")
        << u"<700|<700|<2000"_s << QStringList{u"12/31/2024"_s, {}, u"Name"_s} << QList<int>{}
        << QList<int>{};
    QTest::newRow("the figure beside it moves aside")
        << u"<1400|>1020|>1020|>1020"_s
        << QStringList{u"Tot"_s, u"12345"_s, u"123456789"_s, u"1234567"_s} << QList<int>{2, 3}
        << QList<int>{1};
}

// A figure wider than its cell (a total grown with the data), or a word (a date, a code), prints
// whole in the room its row leaves beside it: the free room between its neighbours first, near
// its cell's aligned edge, then the room its neighbours' cells leave, they moving aside as
// little as they can. No text reaches over another or out of the room it is given, nor out of
// the table.
void TestPageWriter::figuresTakeTheRoomTheirRowLeaves() {
    QFETCH(QString, format);
    QFETCH(QStringList, cells);
    QFETCH(QList<int>, atTheirEdge);
    QFETCH(QList<int>, moved);
    PageWriter w;
    setUp(w);
    w.setWordsTakeRoom(true);
    w.startDoc();
    w.setCurrentY(2000);
    w.addTableCells(format, {cells});
    w.endDoc();
    const QList<int> widths = w.columnWidths(format);
    int tableRight = 720;
    QList<int> cellRight;
    for (int width : widths)
        cellRight << (tableRight += width);
    const std::vector<TextRun> runs = w.document()->textRuns(1);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TextRun& r = runs[i];
        QVERIFY2(cells.contains(r.text), qPrintable(r.text));
        QVERIFY(r.box.left() >= r.cellLeft && r.box.right() <= r.cellRight);
        QVERIFY(r.box.left() >= 720 && r.box.left() + r.box.width() <= tableRight);
        for (std::size_t j = i + 1; j < runs.size(); ++j)
            QVERIFY2(!r.box.intersects(runs[j].box),
                     qPrintable(r.text + u" over "_s + runs[j].text));
    }
    QCOMPARE(int(runs.size()), int(cells.size() - cells.count(QString())));
    for (int c : atTheirEdge)
        QVERIFY2(endsAt(runOf(*w.document(), 1, cells[c]), cellRight[c] - 50),
                 qPrintable(cells[c]));
    for (int c : moved)
        QVERIFY2(!endsAt(runOf(*w.document(), 1, cells[c]), cellRight[c] - 50),
                 qPrintable(cells[c]));
}

// Between a table's own column rules, or where the layout draws its own (words not set to take
// room), a figure or a word wider than its cell prints smaller inside it, though the row has
// room: across a rule it would be read as the next column's.
void TestPageWriter::nothingLeavesItsCellBetweenColumnRules_data() {
    QTest::addColumn<int>("border");
    QTest::addColumn<bool>("wordsTakeRoom");
    QTest::newRow("the table's rules") << 5 << true;
    QTest::newRow("the layout's rules") << 0 << false;
}
void TestPageWriter::nothingLeavesItsCellBetweenColumnRules() {
    QFETCH(int, border);
    QFETCH(bool, wordsTakeRoom);
    PageWriter w;
    setUp(w);
    w.setWordsTakeRoom(wordsTakeRoom);
    w.startDoc();
    w.setTableBorder(border);
    w.addTableCells(u"<700|<700|>1020|>1020"_s, {{u"12/31/2024"_s, {}, {}, u"752,220,021.66"_s}});
    w.endDoc();
    QStringList printed;
    for (const TextRun& r : w.document()->textRuns(1)) {
        printed << r.text;
        QVERIFY2(r.box.left() >= r.cellLeft + PageWriter::kCellPadding &&
                     r.box.right() <= r.cellRight - PageWriter::kCellPadding,
                 qPrintable(r.text));
        QVERIFY2(r.font.size < w.fontSize(), qPrintable(r.text));
    }
    QCOMPARE(printed, (QStringList{u"12/31/2024"_s, u"752,220,021.66"_s}));
}

void TestPageWriter::textWidthAtReferenceResolution_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    // Courier New's advance is 0.6 em: 10 characters of 12 points are 10 x 0.6 x 240 twips.
    QTest::newRow("Courier New 12") << "Courier New" << 12.0 << false << "ABCDEFGHIJ" << 1440;
    QTest::newRow("Courier New 10 bold") << "courier new" << 10.0 << true << "0123456789" << 1200;
    // Arial's and Times New Roman's digits are 0.556 and 0.5 em wide.
    QTest::newRow("Arial 10 digits") << "Arial" << 10.0 << false << "0000000000" << 1112;
    QTest::newRow("Times New Roman 12 digits")
        << "Times New Roman" << 12.0 << false << "0000000000" << 1200;
    QTest::newRow("widest of several lines")
        << "Courier New" << 12.0 << false << "AB\rABCDE" << 720;
}

void TestPageWriter::textWidthAtReferenceResolution() {
    QFETCH(QString, font);
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    QFETCH(int, width);
    PageWriter w;
    w.setFontName(font);
    w.setFontSize(size);
    w.setFontBold(bold);
    QVERIFY2(qAbs(w.textWidth(text) - width) <= 1, qPrintable(QString::number(w.textWidth(text))));
}

void TestPageWriter::printRangeAndCopies_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("all pages") << 1 << -1 << 1 << 1 << 5;
    QTest::newRow("pages 2 to 4") << 2 << 4 << 1 << 2 << 4;
    QTest::newRow("one page, three copies") << 3 << 3 << 3 << 3 << 3;
    QTest::newRow("to beyond the end") << 4 << 99 << 2 << 4 << 5;
}

void TestPageWriter::printRangeAndCopies() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(int, first);
    QFETCH(int, last);
    PageWriter w;
    page::RecordingPrintSink sink;
    w.setPrintSink(&sink);
    w.setDevice(u"Test Printer"_s);
    QVERIFY(!w.printDoc());  // nothing ended yet
    pages(w, 5);
    for (int i = 0; i < copies; ++i) {
        QVERIFY(w.printDoc(from, to));
    }
    QCOMPARE(int(sink.jobs().size()), copies);
    for (const auto& job : sink.jobs()) {
        QCOMPARE(job.request.printer, u"Test Printer"_s);
        QCOMPARE(job.range.first, first);
        QCOMPARE(job.range.last, last);
        QCOMPARE(job.request.copies, 1);
        QVERIFY(job.document.contains(first, QStringLiteral("Body %1").arg(first)));
    }
    sink.setFailing(true);
    QVERIFY(!w.printDoc());
    QCOMPARE(int(sink.jobs().size()), copies);
}

// The widths the layouts measure are those of the shaped text, kerned pairs and ligatures
// included, whether a text is summed from its characters or shaped whole.
void TestPageWriter::textWidthsAsShaped() {
    const QStringList texts{"AVATAR",
                            "office fluff",
                            "Total Summary:",
                            "1234567.89",
                            "-12.50",
                            "N00012345",
                            "To Wa Yo",
                            "03/01/04",
                            "\u00c9t\u00e9 caf\u00e9",
                            "Harbor Foods",
                            "LT Ty ff fi",
                            "1181.28",
                            "N00161183",
                            "-2311.02",
                            "11/04/24",
                            "Total Summary: 1111",
                            "AVAWAY office",
                            "affix Toy 711",
                            "*** Not Found ***",
                            " a  b ",
                            ""};
    for (const char* name : {"Times New Roman", "Arial", "Courier New"}) {
        for (bool bold : {false, true}) {
            page::Font font;
            font.name = QString::fromLatin1(name);
            font.size = 8;
            font.bold = bold;
            page::FontMetricsCache cache;
            const QFontMetricsF shaped(page::twipsFont(font));
            for (int round = 0; round < 2; ++round) {
                for (const QString& t : texts)
                    QCOMPARE(cache.width(font, t), shaped.horizontalAdvance(t));
            }
        }
    }
}

// What a cache measured is kept for the caches and writers after it, and measured anew when the
// fonts change: a font added under a name that had none measures as that font in a cache that
// measured the name before and in a new one alike, and as before once it is taken away again.
void TestPageWriter::measuredWidthsFollowTheFonts() {
    QByteArray face;
    for (const char* path : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            face = file.readAll();
            break;
        }
    }
    if (face.isEmpty())
        QSKIP("no Liberation Sans file to add");
    // The same face under a family name no installed font has, as long as its own, so that the
    // name table keeps its layout: in its one-byte and its two-byte records.
    QByteArray wide, renamed;
    for (const char c : QByteArray("Liberation"))
        wide.append('\0').append(c);
    for (const char c : QByteArray("Ledgertest"))
        renamed.append('\0').append(c);
    face.replace("Liberation", "Ledgertest").replace(wide, renamed);
    page::Font font;
    font.name = QStringLiteral("Ledgertest Sans");
    font.size = 10;
    const QString text = QStringLiteral("Harbor Foods AVAWAY 1181.28 To");
    const auto shaped = [&] {
        return QFontMetricsF(page::twipsFont(font)).horizontalAdvance(text);
    };
    page::FontMetricsCache earlier;
    const double before = earlier.width(font, text);
    QCOMPARE(before, shaped());
    const int id = QFontDatabase::addApplicationFontFromData(face);
    QVERIFY(id >= 0);
    auto added = qScopeGuard([id] { QFontDatabase::removeApplicationFont(id); });
    QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(font.name));
    const double now = shaped();
    QVERIFY(now != before);
    QCOMPARE(earlier.width(font, text), now);
    page::FontMetricsCache later;
    QCOMPARE(later.width(font, text), now);
    page::PageWriter w;
    w.setFontName(font.name);
    w.setFontSize(font.size);
    QCOMPARE(w.textWidth(text), qRound(now));
    QVERIFY(QFontDatabase::removeApplicationFont(id));
    added.dismiss();
    QCOMPARE(shaped(), before);
    QCOMPARE(earlier.width(font, text), before);
    QCOMPARE(later.width(font, text), before);
}

// A format laid out on one writer is laid out as its own on the next whatever the one before
// laid it out for: its code columns in the next one's font, its size and its bold face, its
// report's code size and the room it has; and the next one in the same as the first again.
void TestPageWriter::laidFormatsFollowTheFont_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("codeSize");
    QTest::addColumn<int>("margin");
    QTest::newRow("another size") << u"Courier New"_s << 14.0 << 0.0 << 720;
    QTest::newRow("another face") << u"Arial"_s << 10.0 << 0.0 << 720;
    QTest::newRow("another code size") << u"Courier New"_s << 10.0 << 16.0 << 720;
    QTest::newRow("less room") << u"Courier New"_s << 10.0 << 0.0 << 7900;
}

void TestPageWriter::laidFormatsFollowTheFont() {
    QFETCH(QString, name);
    QFETCH(double, size);
    QFETCH(double, codeSize);
    QFETCH(int, margin);
    // The name gives the codes what it can and the table grows by the rest; the amount fits its
    // cell in every face (one wider takes the room beside it).
    const QString format = u"=800|<1000|=(6)700|>900"_s;
    // Where the cells of a row drawn in the format stand: each run's cell edges.
    const auto cells = [&](const QString& font, double points, double code, int right) {
        PageWriter w;
        setUp(w);
        w.setMarginRight(right);
        w.setFontName(font);
        w.startDoc();
        w.setFontSize(points);
        w.setCodeFontSize(code);
        w.addTable(format, {}, u"WWWWWWWWWW|Wide Wombat|WWWWWW|2.50"_s);
        const QList<int> widths = w.columnWidths(format);
        w.endDoc();
        QList<int> lefts, edges;  // of each cell once, a cell of several lines too
        for (const TextRun& r : w.document() ? w.document()->textRuns(1) : std::vector<TextRun>{})
            if (!lefts.contains(r.cellLeft)) {
                lefts << r.cellLeft;
                edges << r.cellLeft << r.cellRight;
            }
        QList<int> expected;
        int left = w.marginLeft();
        for (int width : widths) {
            expected << left << left + width;
            left += width;
        }
        return std::pair{edges, expected};
    };
    const auto first = cells(u"Courier New"_s, 10, 0, 720);
    QCOMPARE(first.first, first.second);
    const auto next = cells(name, size, codeSize, margin);
    QCOMPARE(next.first, next.second);
    QVERIFY(next.first != first.first);
    QCOMPARE(cells(u"Courier New"_s, 10, 0, 720).first, first.first);
}

// A table row whose cells hold more lines than a page: it starts where it stands and goes on
// over the next pages between its lines, each further part under the table's header rows and
// the row's key cells again, the last key marked "(continued)" (all drawn as repetitions).
// Every line of it prints once, in order, and none reaches below the bottom margin; with room
// to keep below it, its last part leaves that room on its page.
void TestPageWriter::tallTableRowSplitsBetweenItsLines_data() {
    QTest::addColumn<bool>("header");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("keepBelow");
    QTest::newRow("first column the key") << false << QList<int>{0} << 0;
    QTest::newRow("under the header rows") << true << QList<int>{0} << 0;
    QTest::newRow("two keys") << false << QList<int>{0, 1} << 0;
    QTest::newRow("no keys") << false << QList<int>{} << 0;
    QTest::newRow("room kept below") << false << QList<int>{0} << 3000;
}

void TestPageWriter::tallTableRowSplitsBetweenItsLines() {
    QFETCH(bool, header);
    QFETCH(QList<int>, keys);
    QFETCH(int, keepBelow);
    PageWriter::setLaidLinesKept(true);
    PageWriter w;
    setUp(w);
    w.startDoc();
    for (int i = 0; i < 30; ++i)
        w.paragraph(u"Before %1"_s.arg(i));
    w.setContinuedColumns(keys);
    w.setKeepBelow(keepBelow);
    QStringList cell;
    for (int i = 1; i <= 150; ++i)
        cell << u"Line %1"_s.arg(i);
    w.addTable(u"<2000|<2500|<3000;", header ? u"Key|Order|Lines;"_s : QString(),
               u"K1|O1|"_s + cell.join(QChar(13)) + u';');
    const int end = w.currentY();
    w.endDoc();
    PageWriter::setLaidLinesKept(false);
    const Document& doc = *w.document();
    QVERIFY(doc.pageCount() >= 3);
    const int limit = w.pageHeight() - 720;
    QStringList lines;
    std::vector<int> count(std::size_t(doc.pageCount()) + 1, 0);
    for (int p = 1; p <= doc.pageCount(); ++p) {
        QCOMPARE(doc.page(p).bodyBottom, limit);
        QStringList repeated;
        for (const page::Op& op : doc.page(p).ops) {
            const auto* run = std::get_if<TextRun>(&op.what);
            if (!run)
                continue;
            QVERIFY2(run->box.top() + run->box.height() <= limit, qPrintable(run->text));
            if (op.repeat)
                repeated << run->text;
            else if (run->text.startsWith(u"Line "))
                lines << run->text;
        }
        // The row starts on page 1, where the paragraphs before it leave room.
        if (p == 1)
            QVERIFY(doc.contains(1, u"Line 1"));
        QStringList want;
        if (p > 1 && header)
            want << u"Key"_s << u"Order"_s << u"Lines"_s;
        if (p > 1 && keys == QList<int>{0})
            want << u"K1 (continued)"_s;
        else if (p > 1 && keys == QList<int>{0, 1})
            want << u"K1"_s << u"O1 (continued)"_s;
        QCOMPARE(repeated, want);
        if (header && p == 1)
            QVERIFY(doc.contains(1, u"Lines"));
    }
    for (int i = 0; i < 150; ++i)
        QCOMPARE(lines.value(i), u"Line %1"_s.arg(i + 1));
    QCOMPARE(lines.size(), 150);
    // The laid-out lines stand on the pages once each.
    qsizetype laid = 0;
    for (const page::LaidOut& l : doc.laidLines)
        laid += l.text.startsWith(u"Line ") ? 1 : 0;
    QCOMPARE(laid, 150);
    if (keepBelow > 0) {
        QVERIFY(end + keepBelow <= limit);
        QVERIFY(doc.contains(doc.pageCount(), u"Line 150"));
    }
}

// The key cells a split row repeats on its further parts, with their mark "(continued)", stand
// inside the key's cell: where the mark does not fit after the key it takes lines of its own,
// wrapped to the cell also in a column that does not wrap its text.
void TestPageWriter::continuedKeyStaysInItsCell_data() {
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("key");
    QTest::newRow("key and mark on one line") << u"<3000"_s << u"K1"_s;
    QTest::newRow("mark on a line of its own") << u"<1500"_s << u"K1"_s;
    QTest::newRow("column that does not wrap") << u"<~1200"_s << u"K1"_s;
    QTest::newRow("empty key in a narrow column") << u"<500"_s << QString();
}

void TestPageWriter::continuedKeyStaysInItsCell() {
    QFETCH(QString, keyColumn);
    QFETCH(QString, key);
    PageWriter w;
    setUp(w);
    w.startDoc();
    QStringList cell;
    for (int i = 1; i <= 150; ++i)
        cell << u"Line %1"_s.arg(i);
    w.addTableCells(keyColumn + u"|<3000;"_s, {{key, cell.join(QChar(13))}});
    w.endDoc();
    const Document& doc = *w.document();
    QVERIFY(doc.pageCount() >= 3);
    const int right = 720 + QString(keyColumn).remove(u'<').remove(u'~').toInt();
    for (int p = 2; p <= doc.pageCount(); ++p) {
        QStringList repeated;
        for (const page::Op& op : doc.page(p).ops) {
            const auto* run = std::get_if<TextRun>(&op.what);
            if (!run || !op.repeat)
                continue;
            repeated << run->text;
            QVERIFY2(run->box.left() >= 720 && run->box.left() + run->box.width() <= right,
                     qPrintable(u"page %1: \"%2\" at %3-%4 in 720-%5"_s.arg(p)
                                    .arg(run->text)
                                    .arg(run->box.left())
                                    .arg(run->box.left() + run->box.width())
                                    .arg(right)));
        }
        QVERIFY2(repeated.join(QString()).contains(u"continued"_s) &&
                     (key.isEmpty() || repeated.front().startsWith(key)),
                 qPrintable(repeated.join(u'|')));
    }
}

// A single line taller than the page's body: cut at the bottom margin, the cut marked by a
// dashed rule along it; as a paragraph and as a table row.
void TestPageWriter::lineTallerThanThePageIsCut_data() {
    QTest::addColumn<bool>("table");
    QTest::newRow("paragraph") << false;
    QTest::newRow("table row") << true;
}

void TestPageWriter::lineTallerThanThePageIsCut() {
    QFETCH(bool, table);
    PageWriter w;
    setUp(w);
    w.setPaperSize(QSize(12240, 2400));
    w.startDoc();
    w.setFontSize(72);
    if (table)
        w.addTable(u"<6000;", {}, u"Giant;");
    else
        w.paragraph(u"Giant"_s);
    w.endDoc();
    const Document& doc = *w.document();
    const int limit = 2400 - 720;
    const TextRun run = runOf(doc, 1, u"Giant"_s);
    QVERIFY(run.cut);
    QCOMPARE(run.box.top() + run.box.height(), limit);
    bool marked = false;
    for (const page::Op& op : doc.page(1).ops)
        if (const auto* l = std::get_if<page::Line>(&op.what))
            marked =
                marked || (l->from.y() == limit && l->to.y() == limit && l->style == Qt::DashLine);
    QVERIFY(marked);
}

// The heading set for the pages the writer begins by itself starts each of them, drawn as a
// repetition in its own state; the output it interrupts goes on in its own (bold, table).
void TestPageWriter::breakHeadingStartsThePagesTheWriterBegins() {
    PageWriter w;
    setUp(w);
    w.startDoc();
    w.setBreakHeading([](PageWriter& on) {
        on.setFontBold(true);
        on.setFontSize(14);
        on.addTable(u"<4000;", {}, u"Heading;");
    });
    w.setFontBold(false);
    for (int i = 1; i <= 150; ++i)
        w.addTable(u"<3000|>2000;", {}, u"Row %1|x;"_s.arg(i));
    w.setBreakHeading({});
    w.paragraph(u"After"_s);
    w.endDoc();
    const Document& doc = *w.document();
    QVERIFY(doc.pageCount() >= 3);
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const std::vector<TextRun> runs = doc.textRuns(p);
        QCOMPARE(runs.front().text == u"Heading", p > 1);
        for (const TextRun& r : runs)
            QCOMPARE(r.font.bold, r.text == u"Heading");
        for (const page::Op& op : doc.page(p).ops)
            if (const auto* r = std::get_if<TextRun>(&op.what))
                QCOMPARE(op.repeat, r->text == u"Heading");
    }
    QCOMPARE(runOf(doc, doc.pageCount(), u"After"_s).font.size, 10.0);
    QCOMPARE(runOf(doc, doc.pageCount(), u"Row 150"_s).font.bold, false);
}

void TestPageWriter::codeColumnsHoldTheWidestCode_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Arial 8") << u"Arial"_s << 8.0 << false;
    QTest::newRow("Times New Roman 10") << u"Times New Roman"_s << 10.0 << false;
    QTest::newRow("Times New Roman 12 bold") << u"Times New Roman"_s << 12.0 << true;
}

// A code column ("=") narrower than ten W in the table's font is widened to hold them on one
// line, the widest left-aligned column (the name) giving up the room; the name wraps between
// its words, the code never; bold and plain rows of the format lay it out alike, and the
// widths the writer reports are the ones it draws.
void TestPageWriter::codeColumnsHoldTheWidestCode() {
    QFETCH(QString, font);
    QFETCH(double, size);
    QFETCH(bool, bold);
    PageWriter w;
    setUp(w);
    w.setFontName(font);
    w.setFontSize(size);
    w.setFontBold(bold);
    const QString format = u"=700|<800|<5000|>1200"_s;
    const QList<int> widths = w.columnWidths(format);
    QCOMPARE(widths.size(), 4);
    w.setFontBold(true);
    const int code = w.textWidth(page::widestCode());
    QVERIFY(widths[0] >= code);
    QCOMPARE(w.columnWidths(format), widths);  // bold rows alike
    w.setFontBold(bold);
    QCOMPARE(widths[1], 800);                     // the date keeps its width
    QCOMPARE(widths[0] + widths[2], 700 + 5000);  // the name gave the room
    QCOMPARE(widths[3], 1200);
    w.startDoc();
    const QString widest = page::widestCode();
    const QString name = u"Wholesale Wombat Wares of Westwood Wharf Warehouse"_s;
    w.addTableCells(format, {{widest, u"12/31/24"_s, name, u"1.00"_s}});
    w.endDoc();
    const Document& doc = *w.document();
    const TextRun codeRun = runOf(doc, 1, widest);
    QCOMPARE(codeRun.box.left(), 720 + 50);
    QVERIFY(codeRun.box.right() < 720 + widths[0]);
    // The name in lines of whole words, inside its cell.
    QStringList lines;
    for (const TextRun& r : doc.textRuns(1))
        if (r.box.left() >= 720 + widths[0] + widths[1] &&
            r.box.left() < 720 + widths[0] + widths[1] + widths[2]) {
            QVERIFY(r.box.right() <= 720 + widths[0] + widths[1] + widths[2]);
            lines << r.text;
        }
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.join(u' '), name);
    // A format without code columns keeps its widths.
    QCOMPARE(w.columnWidths(u"<700|<800|<4000|>1200"_s), (QList<int>{700, 800, 4000, 1200}));
}

// A column of terms codes ("=(6)") is as wide as six W in the table's bold face, beside a
// column of ten-letter codes; the name gives up the room of both, and a wider column keeps its
// width. The terms code prints whole on one line of its cell.
void TestPageWriter::termsColumnsHoldSixLetters() {
    QFETCH(QString, font);
    QFETCH(double, size);
    QFETCH(bool, bold);
    PageWriter w;
    setUp(w);
    w.setFontName(font);
    w.setFontSize(size);
    w.setFontBold(bold);
    const QString format = u"=700|<5000|>=(6)500|^=(6)3000"_s;
    const QList<int> widths = w.columnWidths(format);
    QCOMPARE(widths.size(), 4);
    w.setFontBold(true);
    const int terms = w.textWidth(page::widestCode(page::kTermsLength)) + 2 * 50;
    const int code = w.textWidth(page::widestCode()) + 2 * 50;
    w.setFontBold(bold);
    QVERIFY(qAbs(widths[2] - terms) <= 1);
    QVERIFY(qAbs(widths[0] - code) <= 1);
    QCOMPARE(widths[3], 3000);
    // The name keeps a code's width; what it cannot give widens the table.
    QVERIFY(widths[1] >= code - 1);
    if (widths[1] > code + 1)
        QCOMPARE(widths[0] + widths[1] + widths[2], 700 + 5000 + 500);
    else
        QVERIFY(widths[0] + widths[1] + widths[2] > 700 + 5000 + 500);
    w.startDoc();
    w.addTableCells(format,
                    {{page::widestCode(), u"Wholesale Wombat Wares"_s, u"WWWWWW"_s, u"MWWWWW"_s}});
    w.endDoc();
    const TextRun run = runOf(*w.document(), 1, u"WWWWWW"_s);
    QVERIFY(run.box.left() >= 720 + widths[0] + widths[1]);
    QVERIFY(run.box.right() <= 720 + widths[0] + widths[1] + widths[2]);
}

void TestPageWriter::widenedTablesStayInsideTheMargins_data() {
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("keepsItsWidths");
    QTest::newRow("8") << 8.0 << true;
    QTest::newRow("10") << 10.0 << false;
    QTest::newRow("12") << 12.0 << false;
    QTest::newRow("14") << 14.0 << false;
}

// A table whose code, terms and date columns widen it past the right margin in a larger face
// stays inside the margins: the memo gives up the room first (down to a quarter of its width),
// then the amounts in proportion; the codes, the terms and the date keep what they need. A
// table that fits keeps its widths.
void TestPageWriter::widenedTablesStayInsideTheMargins() {
    QFETCH(double, size);
    QFETCH(bool, keepsItsWidths);
    const QString format = u"=1200|=(d)<800|<~1400|>1000|>1000|>1000|>1000|>1000|>1000|>=(6)1000"_s;
    PageWriter w;
    setUp(w);
    w.setFontName(u"Times New Roman"_s);
    w.setMarginLeft(480);
    w.setMarginRight(480);
    w.setFontSize(size);
    w.startDoc();
    const QList<int> widths = w.columnWidths(format);
    QCOMPARE(widths.size(), 10);
    int total = 0;
    for (int width : widths)
        total += width;
    QVERIFY2(480 + total <= w.pageWidth() - 480, qPrintable(QString::number(total)));
    w.setFontBold(true);
    QVERIFY(widths[0] >= w.textWidth(page::widestCode()) + 100);
    QVERIFY(widths[1] >= w.textWidth(u"00/00/00"_s) + 100);
    QVERIFY(widths[9] >= w.textWidth(page::widestCode(page::kTermsLength)) + 100);
    w.setFontBold(false);
    if (keepsItsWidths) {
        // The memo, narrower than a code, gives none: the code's room widens the table, which
        // still fits; the rest as the format gives it.
        QCOMPARE(widths[2], 1400);
        QCOMPARE(widths.mid(3, 6), (QList<int>{1000, 1000, 1000, 1000, 1000, 1000}));
        QCOMPARE(widths[1], 800);
    } else {
        QVERIFY(widths[2] >= 1400 / 4);
        // The amounts give up room only once the memo has given its own.
        if (widths[3] < 1000)
            QCOMPARE(widths[2], 1400 / 4);
    }
    // Every text of a row stands in its cell.
    const QString widest = page::widestCode();
    w.addTableCells(
        format, {{widest, u"12/31/24"_s, u"Opening balance"_s, u"1,234.56"_s, u".00"_s, u".00"_s,
                  u".00"_s, u".00"_s, u".00"_s, page::widestCode(page::kTermsLength)}});
    w.endDoc();
    for (const TextRun& r : w.document()->textRuns(1)) {
        QVERIFY2(r.box.left() >= r.cellLeft && r.box.right() <= r.cellRight, qPrintable(r.text));
        QVERIFY(r.cellRight <= w.pageWidth() - 480);
    }
    QCOMPARE(runOf(*w.document(), 1, widest).text, widest);
    QVERIFY(runOf(*w.document(), 1, u"12/31/24"_s).box.width() > 0);
}

// A cell kept on one line ("~") in a column narrowed for a code whose text would reach past
// the cell is cut after a word with "...", and a rule of dashes set against its cell's right
// edge starts inside the cell; texts that fit stand as they are.
void TestPageWriter::cellsKeptOnOneLineStayInTheirCells() {
    PageWriter w;
    setUp(w);
    w.setFontName(u"Times New Roman"_s);
    w.setFontSize(12);
    w.startDoc();
    const QString rule(40, u'-');
    w.addTableCells(u"<~4000|>~2800|<~3000|=300"_s,
                    {{u"Overpayment of the customer's invoice of the month"_s, rule, u"Fits"_s,
                      page::widestCode()}});
    w.endDoc();
    const Document& doc = *w.document();
    const std::vector<TextRun> runs = doc.textRuns(1);
    QCOMPARE(int(runs.size()), 4);
    for (const TextRun& r : runs)
        QVERIFY2(r.box.left() >= r.cellLeft && r.box.right() <= r.cellRight, qPrintable(r.text));
    QVERIFY(runs[0].text.endsWith(u"..."_s));
    QVERIFY(u"Overpayment of the customer's invoice of the month"_s.startsWith(
        runs[0].text.chopped(3)));
    QVERIFY(runs[1].text.size() < rule.size());
    QVERIFY(runs[1].text.size() > 10);
    QCOMPARE(runs[2].text, u"Fits"_s);
}

QTEST_MAIN(TestPageWriter)
#include "tst_pagewriter.moc"
