/*
 * Checks the small helpers a printed document is built from: page control, number and date
 * formats, Null handling, the remark block and the widths of code columns. Most tests come in
 * pairs: a _data slot lays out rows, and the slot of the same name fetches one row at a time and
 * compares. Layout steps draw on a PageWriter whose jobs land in a recording sink, so the result
 * can be read back without a printer. Each test makes its own writer and values, so the tests can
 * run in any order.
 */
#include <QTest>
#include <functional>

#include "base/Money.h"
#include "docprint/common/CellValues.h"
#include "docprint/common/CodeColumns.h"
#include "docprint/common/DunText.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;

using Step = std::function<void(page::PageWriter&)>;
// Test data columns and QFETCH pass values through Qt's meta-type system, so the function type has
// to be known there before a row can carry a step.
Q_DECLARE_METATYPE(Step)

class TestPrintKit : public QObject {
    Q_OBJECT

private slots:
    void pageControl_data();
    void pageControl();
    void formats_data();
    void formats();
    void copiesAndRounding_data();
    void copiesAndRounding();
    void setUpTakesTheThinnestPen();
    void nullJoin();
    void remarkBlock_data();
    void remarkBlock();
    void codeColumns_data();
    void codeColumns();
    void codeWidthOfTheFont();
};

void TestPrintKit::pageControl_data() {
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("pageWidth");  // of the printed document's first page

    // Widths are in twips, 1440 to the inch: Letter on its side is 11 inches, 11 * 1440 = 15840,
    // and upright 8.5 inches, 8.5 * 1440 = 12240. The orientation is set before startDoc, and the
    // step leaves its document open for pageControl() to end.
    QTest::newRow("orientation 1 is landscape") << Step([](page::PageWriter& w) {
        pagecontrol::setOrientation(w, 1);
        w.startDoc();
        w.paragraph(QStringLiteral("wide"));
    }) << false << 15840;
    QTest::newRow("orientation 0 is portrait") << Step([](page::PageWriter& w) {
        pagecontrol::setOrientation(w, 0);
        w.startDoc();
        w.paragraph(QStringLiteral("tall"));
    }) << false << 12240;
    // The three failing rows each call the writer in a state that does not allow it. Their page
    // width of 0 is a filler: pageControl() returns before it compares the width of a failed step.
    QTest::newRow("drawing after EndDoc") << Step([](page::PageWriter& w) {
        w.startDoc();
        w.endDoc();
        w.text(QStringLiteral("late"));
    }) << true << 0;
    QTest::newRow("NewPage with no open document")
        << Step([](page::PageWriter& w) { w.newPage(); }) << true << 0;
    QTest::newRow("EndDoc with no open document")
        << Step([](page::PageWriter& w) { w.endDoc(); }) << true << 0;
}

// A layout step as the runs take it: a PageError fails the step and kills the document, and
// nothing reaches the printer.
void TestPrintKit::pageControl() {
    QFETCH(Step, step);
    QFETCH(bool, fails);
    QFETCH(int, pageWidth);
    page::PageWriter w;
    page::RecordingPrintSink sink;
    w.setPrintSink(&sink);
    // The set-up comes before the step, so an orientation chosen in the step is applied on top of
    // the Letter defaults and is the one that reaches the page.
    pagecontrol::setUpLetter(w, QStringLiteral("Test Printer"));
    bool failed = false;
    try {
        step(w);
        // A step may have ended its document itself, and a second endDoc with none open raises
        // PageError, as the "EndDoc with no open document" row shows. Without this check such a
        // step would be counted as failed.
        if (w.documentOpen())
            w.endDoc();
    } catch (const page::PageError&) {
        failed = true;
        w.killDoc();
    }
    QCOMPARE(failed, fails);
    // Sending is tried after a failure too: once killDoc has dropped the document, sendToPrinter
    // must answer false and leave the sink without a job.
    const bool printed = pagecontrol::sendToPrinter(w);
    QCOMPARE(printed, !fails);
    if (fails) {
        QVERIFY(!w.document());
        QVERIFY(sink.jobs().empty());
        return;
    }
    QCOMPARE(sink.jobs().size(), std::size_t(1));
    QCOMPARE(sink.jobs()[0].request.printer, QStringLiteral("Test Printer"));
    QCOMPARE(sink.jobs()[0].document.page(1).sizeTwips.width(), pageWidth);
    // The caption and page text travel with the document itself. The %d is still unfilled here, so
    // the page number is put in by whoever shows the progress.
    QCOMPARE(sink.jobs()[0].document.progress.caption, QStringLiteral("Printing ..."));
    QCOMPARE(sink.jobs()[0].document.progress.pageText, QStringLiteral("Now printing page %d"));
}

void TestPrintKit::formats_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("mask");  // "qty": the quantity text; "date:<mask>"
    QTest::addColumn<QString>("text");

    // The amount mask has no digit that must appear before the point, so 0 prints as ".00" and 0.5
    // as ".50". A Money of 123450 cents prints just like the double 1234.5, and Null gives empty
    // text, not ".00".
    const QString amount = docfmt::kAmount.toString();
    QTest::newRow("amount 0") << QVariant(0.0) << amount << ".00";
    QTest::newRow("amount 0.5") << QVariant(0.5) << amount << ".50";
    QTest::newRow("amount 1234.5") << QVariant(1234.5) << amount << "1,234.50";
    QTest::newRow("amount -12.5") << QVariant(-12.5) << amount << "-12.50";
    QTest::newRow("amount as Money")
        << QVariant::fromValue(Money::fromCents(123450)) << amount << "1,234.50";
    QTest::newRow("amount Null") << QVariant() << amount << "";
    // A mask made of # alone prints nothing for zero, while one 0 in the mask forces a digit:
    // compare "###0 of 0", which gives "0", and "###00", which pads 7 to "07".
    QTest::newRow("##### 0") << QVariant(0.0) << "#####"
                             << "";
    QTest::newRow("##### 12.6") << QVariant(12.6) << "#####"
                                << "13";
    QTest::newRow("######.00 12.5") << QVariant(12.5) << "######.00"
                                    << "12.50";
    QTest::newRow("######.00 0") << QVariant(0.0) << "######.00"
                                 << ".00";
    // A # after the forced decimals is optional: 1.125 needs the third place and keeps it, where
    // ".00" alone would cut the value to two places.
    QTest::newRow("###,###.00# 1.125") << QVariant(1.125) << "###,###.00#"
                                       << "1.125";
    // Characters that are not digit places are copied as they stand, here "-(" in front of the 5.
    // The minus belongs to the mask, since the value is positive.
    QTest::newRow("-(###0 5") << QVariant(5.0) << "-(###0"
                              << "-(5";
    // The double nearest to 2.675 lies slightly below it, so rounding the stored binary value
    // would give 2.67. The expected 2.68 holds the format to rounding the decimal value, with
    // halves going away from zero.
    QTest::newRow("#,##0.00 half away") << QVariant(2.675) << "#,##0.00"
                                        << "2.68";
    QTest::newRow("###,###,###.00") << QVariant(1234567.891) << "###,###,###.00"
                                    << "1,234,567.89";
    // 12.25 is exact in binary and a true half at one decimal, so it tells the rules apart: away
    // from zero gives 12.3, half to even would give 12.2.
    QTest::newRow("#####.0") << QVariant(12.25) << "#####.0"
                             << "12.3";
    QTest::newRow("###0 of 0") << QVariant(0.0) << "###0"
                               << "0";
    QTest::newRow("###00") << QVariant(7.0) << "###00"
                           << "07";
    QTest::newRow("#####0 half away") << QVariant(2.5) << "#####0"
                                      << "3";
    QTest::newRow("time hh:mm") << QVariant(QTime(14, 5)) << "time:hh:mm"
                                << "14:05";
    // A quantity keeps its first place for the sign: a blank for 5, a minus for -3. Below one
    // there is no leading zero, so 0.5 is " .5" and -0.5 is "-.5".
    QTest::newRow("quantity 5") << QVariant(5.0) << "qty"
                                << " 5";
    QTest::newRow("quantity 0.5") << QVariant(0.5) << "qty"
                                  << " .5";
    QTest::newRow("quantity -3") << QVariant(-3.0) << "qty"
                                 << "-3";
    QTest::newRow("quantity -0.5") << QVariant(-0.5) << "qty"
                                   << "-.5";
    QTest::newRow("quantity 2.5") << QVariant(2.5) << "qty"
                                  << " 2.5";
    QTest::newRow("date mm/dd/yy") << QVariant(QDate(2005, 3, 7)) << "date:mm/dd/yy"
                                   << "03/07/05";
    // Dates may also arrive as ISO text and must print as a real date value does. The next row
    // shows that upper-case mask letters mean the same as lower-case ones.
    QTest::newRow("date stored as text") << QVariant("2024-03-03") << "date:mm/dd/yy"
                                         << "03/03/24";
    QTest::newRow("short date") << QVariant(QDate(2024, 3, 3)) << "date:MM/DD/YYYY"
                                << "03/03/2024";
    QTest::newRow("date Null") << QVariant() << "date:mm/dd/yy"
                               << "";
}

void TestPrintKit::formats() {
    QFETCH(QVariant, value);
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QString got;
    // The prefix in the mask column picks the function under test. "time:" and "date:" are both
    // five characters long, hence mid(5) in both branches; a mask without a prefix goes to
    // number().
    if (mask == u"qty")
        got = docfmt::quantity(value).toString();
    else if (mask.startsWith(u"time:"))
        got = docfmt::time(value, QStringView(mask).mid(5));
    else if (mask.startsWith(u"date:"))
        got = docfmt::date(value, QStringView(mask).mid(5));
    else
        got = docfmt::number(value, mask);
    QCOMPARE(got, text);
}

void TestPrintKit::copiesAndRounding_data() {
    QTest::addColumn<QString>("copies");
    QTest::addColumn<int>("prints");
    QTest::newRow("3") << "3" << 3;
    // The fraction is dropped and there is at least one copy: empty text, "0" and "abc" all give
    // 1. In the last row the number is read up to the first character that cannot belong to it, so
    // "  4x" gives 4.
    QTest::newRow("2.5") << "2.5" << 2;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("abc") << "abc" << 1;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("leading blanks and text after") << "  4x" << 4;
}

void TestPrintKit::copiesAndRounding() {
    QFETCH(QString, copies);
    QFETCH(int, prints);
    QCOMPARE(docfmt::copies(copies), prints);
    // Whole numbers of quantities round half to even, never by the masks' rule.
    QCOMPARE(docfmt::wholeHalfEven(2.5), 2.0);
    // 2.5 and 3.5 are both needed: half to even takes one down to 2 and the other up to 4, which
    // neither plain truncation nor rounding away from zero would do.
    QCOMPARE(docfmt::wholeHalfEven(3.5), 4.0);
    QCOMPARE(docfmt::number(2.5, u"#####"), QStringLiteral("3"));
}

// A style printed after one that ruled in a wide or dashed pen on the same page control draws
// its rules in the thinnest solid pen.
void TestPrintKit::setUpTakesTheThinnestPen() {
    page::PageWriter w;
    // The pen is changed before the set-up, standing in for an earlier style's rules; setUpLetter
    // has to overwrite both the width and the style.
    w.setPen(20, 1);
    pagecontrol::setUpLetter(w, QStringLiteral("Test Printer"));
    QCOMPARE(w.penWidth(), 0);
    QCOMPARE(w.penStyle(), 0);
}

void TestPrintKit::nullJoin() {
    // A Null number leaves the text without a value.
    NullJoin number;
    // One Null passed to number() makes the whole join Null, whatever text comes before or after
    // it. value() reports that as a Null, whereas take() throws, so a caller must choose which of
    // the two it can handle.
    number.text("A|").number(QVariant()).text("|B");
    QVERIFY(number.isNull());
    QVERIFY(number.value().isNull());
    QVERIFY_THROWS_EXCEPTION(NullValueError, number.take());

    // A Null text is empty text, in a joined text and in a cell alike.
    NullJoin text;
    // field() treats Null as empty text, so the join stays usable: "A|", nothing, "|" and 5 make
    // "A||5". Swapping field() for number() on a nullable column would turn the whole text Null.
    text.text("A|").field(QVariant()).text("|").number(QVariant(5));
    QCOMPARE(text.take(), QStringLiteral("A||5"));
    QCOMPARE(cell::stored(QVariant()), QString());
    QCOMPARE(cell::stored(QVariant("FOB")), QStringLiteral("FOB"));
    QVERIFY_THROWS_EXCEPTION(NullValueError, cell::plain(QVariant()));
}

void TestPrintKit::remarkBlock_data() {
    QTest::addColumn<QString>("dunText");
    QTest::addColumn<QVariant>("remark");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("storeRow");
    QTest::newRow("dun and remark")
        << "Thank you" << QVariant("Call first") << "Thank you\r** REMARKS **\rCall first" << false;
    // With no dun text the block starts at its heading, without a leading \r. The \r separates
    // lines only where there is something above to separate.
    QTest::newRow("remark alone") << "" << QVariant("Call first") << "** REMARKS **\rCall first"
                                  << false;
    // A remark of blanks counts as none, just as Null does: the heading is left out too, and the
    // dun text comes back unchanged.
    QTest::newRow("blank remark") << "Thank you" << QVariant("   ") << "Thank you" << false;
    QTest::newRow("Null remark") << "Thank you" << QVariant() << "Thank you" << false;
    // The words may stand anywhere in the remark and in any case, but the blank before # is
    // required, so "Store#12" is an ordinary remark. The printed note is the same either way; only
    // isStoreRemark() differs.
    QTest::newRow("store remark") << "" << QVariant("Deliver to Store #12")
                                  << "** REMARKS **\rDeliver to Store #12" << true;
    QTest::newRow("store in lower case")
        << "" << QVariant("deliver to store #3") << "** REMARKS **\rdeliver to store #3" << true;
    QTest::newRow("no blank before #")
        << "" << QVariant("Store#12") << "** REMARKS **\rStore#12" << false;
}

void TestPrintKit::remarkBlock() {
    QFETCH(QString, dunText);
    QFETCH(QVariant, remark);
    QFETCH(QString, note);
    QFETCH(bool, storeRow);
    QCOMPARE(dun::withRemark(dunText, remark), note);
    QCOMPARE(dun::isStoreRemark(remark), storeRow);
}

// A format's code columns at the code width (here 1500), the room out of the widest other
// column, or out of the columns named, each keeping what it is given to keep; what none can
// give widens the table.
void TestPrintKit::codeColumns_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<int>>("givers");  // empty: the widest other column gives
    QTest::addColumn<QString>("fitted");
    // In a format "=" marks the code column. It lacks 1500 - 1000 = 500, which the 4000 column
    // gives up, so the total width stays at 6000.
    QTest::newRow("the description gives")
        << u"<=1000|<4000|>1000;"_s << QList<int>{} << u"<=1500|<3500|>1000;"_s;
    QTest::newRow("wide enough already")
        << u"^2000|^=1600|^1440"_s << QList<int>{} << u"^2000|^=1600|^1440"_s;
    // The widest other column gives only down to the code width itself: 1800 yields 300 of the 500
    // needed and stops at 1500. The table grows by the other 200, from 3700 to 3900.
    QTest::newRow("the giver keeps a code's width")
        << u"^=1000|^1800|^900;"_s << QList<int>{} << u"^=1500|^1500|^900;"_s;
    // Givers are column indexes counted from 0. Column 2 gives 1100 - 900 = 200 and column 3 gives
    // 1000 - 900 = 100; the missing 200 widens the table. The first column is the widest but is
    // not named, so it keeps its 1200.
    QTest::newRow("named givers in turn, each keeping 900")
        << u"^1200|^=1000|^1100|^1000;"_s << QList<int>{2, 3} << u"^1200|^=1500|^900|^900;"_s;
    QTest::newRow("what the givers cannot give widens the table")
        << u"^=1000|^1000;"_s << QList<int>{1} << u"^=1500|^900;"_s;
}

void TestPrintKit::codeColumns() {
    QFETCH(QString, format);
    QFETCH(QList<int>, givers);
    QFETCH(QString, fitted);
    QCOMPARE(givers.isEmpty() ? codecols::fitted(format, 1500)
                              : codecols::fitted(format, 1500, givers, 900),
             fitted);
}

// The code width is the page writer's: ten of the widest letter in the bold face, and the
// cell's padding.
void TestPrintKit::codeWidthOfTheFont() {
    page::PageWriter w;
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(12);
    // The helper and the page writer have to agree on the same font, or a column fitted to the
    // code width would still break its codes when the table is drawn.
    QCOMPARE(codecols::width(w), w.columnWidths(u"=100").value(0));
    QCOMPARE(codecols::width(QStringLiteral("Courier New"), 12), codecols::width(w));
    // Bold is switched on so that the text is measured in the face the code width is reckoned for.
    // The comparison is strict because the cell's padding must be left over beside the ten
    // letters.
    w.setFontBold(true);
    QVERIFY(w.textWidth(QString(10, u'W')) < codecols::width(w));
}

QTEST_MAIN(TestPrintKit)
#include "tst_printkit.moc"
