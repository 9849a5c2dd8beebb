/*
 * Prints or previews invoices in the two one-bar styles and checks the resulting pages by their
 * texts, line positions, job counts and order status. A test fills the fixture with invoices and
 * lines, sets up a print window and calls run(), which hands back the previewed document or the
 * first printed job. The matrix text test instead calls the row builder directly with a made-up
 * width measure. Fixture and dialog script are new for each test, so no invoice, job or message
 * carries over.
 */
#include <QTest>

#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "docprint/soinvprint/layouts/PackingListNoLine.h"
#include "tests/docprint/MemoPages.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;
using memopages::allTexts;
using memopages::texts;

namespace {

// This is 15120, the base from which unruledBalanceRow reckons the place of the closing block.
const int kLimit = 15840 - 720;  // bottom limit H - B

// Pages of a document whose texts hold the text.
int pagesWith(const page::Document& d, const QString& text) {
    // A page counts once however often it holds the text. The list lookup compares whole texts, so
    // "Page: 2" would not match a run reading "Page: 2/3".
    int n = 0;
    for (int p = 1; p <= d.pageCount(); ++p)
        n += texts(d, p).contains(text) ? 1 : 0;
    return n;
}

// Takes the first run with this text, or gives -1 when the page has none, so a missing label shows
// up as an odd position in the caller's comparison.
int topOf(const page::Document& d, int pageNo, const QString& text) {
    const std::optional<page::TextRun> r = firstRun(d, pageNo, text);
    return r ? r->box.top() : -1;
}

// The lowest horizontal line of a page above y, -1 when there is none.
int ruleAbove(const page::Document& d, int pageNo, int y) {
    // Positions grow downwards, so the largest y still smaller than the given one is the nearest
    // rule above. A line at exactly y is passed over, as are slanted and vertical ones.
    int best = -1;
    for (const page::Op& op : d.page(pageNo).ops)
        if (const auto* l = std::get_if<page::Line>(&op.what))
            if (l->from.y() == l->to.y() && l->from.y() < y && l->from.y() > best)
                best = l->from.y();
    return best;
}

nolinepacking::Pending pending(const QString& description, const QString& shipped, int bo) {
    return {description, shipped, bo};
}

}  // namespace

// The one-bar invoice styles REGLINE1BAR and REGNOLINE1BAR and the packing list without rules.
class TestOneBar : public QObject {
    Q_OBJECT

private slots:
    void init() {
        f = std::make_unique<PrintFixture>();
        script = std::make_unique<Dialogs::Script>();
        // Message boxes are answered by the script, so a test that causes one goes on and can
        // count it afterwards.
        script->acknowledgeOkBoxes();
    }
    void cleanup() {
        script.reset();
        f.reset();
    }

    // REGLINE1BAR
    void ruledPrintIsOneDocument();
    void ruledPackingListFollowsItsInvoice();
    void ruledPackingListsAlone();
    void ruledSameAsBillTo();
    void ruledPreviewChangesNothing();

    // REGNOLINE1BAR
    void unruledPageBreakInsideTheLines();
    void unruledBalanceRow();
    void unruledClosingRows();
    void unruledPlainMessage();
    void unruledRemarkRoomTest();
    void unruledNumbersAndCompanyBlock();

    // The packing list without rules.
    void matrixTexts();
    void matrixRowsOnThePage();
    void backOrderedHalfToEven();
    void packingListPrintsOnce();
    void packingListFailureShowsOnce();
    void pagesAsPng();

private:
    // The result is a reference into the fixture, not a copy. Take what you need from it before
    // calling run() again in the same test, since the next preview may replace the document. With
    // several jobs it is the first one; later jobs must be read from the sink.
    const page::Document& run(const QString& style, const PrintWindow& window,
                              bool preview = false) {
        printInvoices(f->context(window), style, preview);
        // Static because the caller holds the reference after this function has returned.
        static page::Document empty;
        if (preview)
            return f->preview.shown ? *f->preview.shown : empty;
        if (f->sink.jobs().empty()) {
            // qFail records the failure but does not leave the test, so the caller still needs a
            // document it can read.
            QTest::qFail("nothing printed", __FILE__, __LINE__);
            return empty;
        }
        return f->sink.jobs().front().document;
    }
    // Adds a variant item whose row and column texts come from the description: "SHIRT    RED/S"
    // gives "SHIRT", the part before the first blank, and "RED/S", the part after the last.
    void addMatrixLine(const QString& invno, int n, const QString& description, double qshp,
                       double qbord) {
        f->addLine(invno, n, "SH", qshp,
                   {{"itype", "m"},
                    {"description", description},
                    {"rowtext", description.section(u' ', 0, 0)},
                    {"coltext", description.section(u' ', -1)},
                    {"qbord", qbord}});
    }

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

void TestOneBar::ruledPrintIsOneDocument() {
    for (const char* no : {"10001", "10002", "10003"}) {
        f->addInvoice(no);
        f->addLines(no, 2);
    }
    PrintWindow w = PrintFixture::range("10001", "10003");
    w.copies = "2";
    const page::Document& d = run(u"REGLINE1BAR"_s, w);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));  // one call a copy
    QCOMPARE(d.pageCount(), 3);
    // Each invoice starts again at page 1 although all three share one document.
    for (int p = 1; p <= 3; ++p) {
        QVERIFY(texts(d, p).contains(u"Page: 1"_s));
        QVERIFY(texts(d, p).contains(u"1,234.50"_s));  // the stored totals on every page
    }
    // No overlay pass: neither page numbers n/N nor the company block.
    QVERIFY(!allTexts(d).contains(u"Harbor Supply Co"_s));
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10003"), 1);
}

void TestOneBar::ruledPackingListFollowsItsInvoice() {
    f->addInvoice("10001");
    f->addLines("10001", 45);  // two pages of each
    f->addInvoice("10002");
    f->addLines("10002", 1);
    PrintWindow w = PrintFixture::range("10001", "10002");
    w.printPackingList = true;
    const page::Document& d = run(u"REGLINE1BAR"_s, w);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    // Both lists are in page order: the two pages of the first invoice, its two packing list
    // pages, then one page of each for the second. Numbering restarts with every part.
    const QStringList titles = {"INVOICE",      "INVOICE", "PACKING LIST",
                                "PACKING LIST", "INVOICE", "PACKING LIST"};
    const QStringList numbers = {"Page: 1", "Page: 2", "Page: 1", "Page: 2", "Page: 1", "Page: 1"};
    QCOMPARE(d.pageCount(), 6);
    for (int p = 1; p <= 6; ++p) {
        QVERIFY2(texts(d, p).contains(titles[p - 1]), qPrintable(QString::number(p)));
        QVERIFY2(texts(d, p).contains(numbers[p - 1]), qPrintable(QString::number(p)));
    }
    QVERIFY(texts(d, 3).contains(u"ORDER"_s));
    QVERIFY(!texts(d, 3).contains(u"Sub Total"_s));
    QCOMPARE(f->ordstatus("10001"), 1);
}

void TestOneBar::ruledPackingListsAlone() {
    f->addInvoice("10001", {{"remark", "Leave at dock"}});
    f->addLines("10001", 2);
    f->setDunMessage("Thank you");
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.printInvoices = false;
    w.printPackingList = true;
    const page::Document& d = run(u"REGLINE1BAR"_s, w);
    const QStringList t = allTexts(d);
    QVERIFY(t.contains(u"PACKING LIST"_s));
    QVERIFY(!t.contains(u"INVOICE"_s));
    QVERIFY(!t.contains(u"Sub Total"_s));
    QVERIFY(!t.contains(u"Thank you"_s));  // no box
    QVERIFY(!t.contains(u"Leave at dock"_s));
    // In this style a printed packing list marks the order even when no invoice is printed with
    // it.
    QCOMPARE(f->ordstatus("10001"), 1);
}

void TestOneBar::ruledSameAsBillTo() {
    // The marker has a leading blank and mixed case and must still be recognised. The two address
    // blocks differ in one comma, before the zip code in bill to and absent in ship to, which lets
    // the checks below tell them apart; the customer name then has to appear twice.
    f->addInvoice("10001", {{"sadressname", " Same As Bill To"}});
    f->addLines("10001", 1);
    const QStringList t = texts(run(u"REGLINE1BAR"_s, PrintFixture::range("10001", "10001")), 1);
    QVERIFY2(t.contains(u"Springfield, IL, 62701"_s), qPrintable(t.join('/')));  // bill to
    QVERIFY(t.contains(u"Springfield, IL 62701"_s));                             // ship to
    QCOMPARE(t.count(u"Acme Stores"_s), 2);
}

void TestOneBar::ruledPreviewChangesNothing() {
    f->addInvoice("10001");
    f->addLines("10001", 1);
    const page::Document& d = run(u"REGLINE1BAR"_s, PrintFixture::range("10001", "10001"), true);
    QCOMPARE(d.pageCount(), 1);
    QVERIFY(texts(d, 1).contains(u"Page: 1"_s));
    QVERIFY(f->sink.jobs().empty());
    QCOMPARE(f->ordstatus("10001"), 0);
}

void TestOneBar::unruledPageBreakInsideTheLines() {
    f->addInvoice("10001", {{"remark", "Fragile"}});
    f->addLines("10001", 40);
    const page::Document& d = run(u"REGNOLINE1BAR"_s, PrintFixture::range("10001", "10001"), true);
    QVERIFY(d.pageCount() >= 2);
    memopages::renderPages(d, u"regnoline1bar-continued"_s);
    const QStringList first = texts(d, 1);
    // An unfinished page keeps the labels of the totals but not the amounts, which wait for the
    // last page. The quantity total and the remark go the other way and stand on the first page.
    for (const char* label : {"Sub Total", "Freight", "Discount", "TOTAL"})
        QVERIFY(first.contains(QString::fromLatin1(label)));
    QVERIFY(!first.contains(u"1,234.50"_s));
    QVERIFY(first.contains(u"TOTAL QUANTITY : "_s));
    QVERIFY(first.contains(u"Fragile"_s));
    const QStringList last = texts(d, d.pageCount());
    QVERIFY(last.contains(u"1,234.50"_s));
    QVERIFY(last.contains(u"1,244.50"_s));
    QVERIFY(!last.contains(u"TOTAL QUANTITY : "_s));
    QVERIFY(!allTexts(d).contains(u"BALANCE"_s));
}

void TestOneBar::unruledBalanceRow() {
    f->addInvoice("10001");
    f->addLines("10001", 1);
    PrintWindow w = PrintFixture::range("10001", "10001");
    const page::Document& plain = run(u"REGNOLINE1BAR"_s, w, true);
    // Taken before the second run, because plain refers to the preview that the next call may
    // replace.
    const int plainTop = topOf(plain, 1, "Sub Total");
    QCOMPARE(plainTop - ruleAbove(plain, 1, plainTop), 200);
    w.showPayment = true;
    const page::Document& d = run(u"REGNOLINE1BAR"_s, w, true);
    QVERIFY(texts(d, 1).contains(u"BALANCE"_s));
    // The balance is 100.00 below the total of 1,244.50 that the same default invoice shows in the
    // page break test.
    QVERIFY(texts(d, 1).contains(u"1,144.50"_s));
    const int top = topOf(d, 1, "Sub Total");
    // The balance row halves the gap between the rule and "Sub Total" from 200 to 100. The rule
    // itself lies at 15120 - 1600 = 13520, which puts the label at 13620.
    QCOMPARE(top - ruleAbove(d, 1, top), 100);
    QCOMPARE(ruleAbove(d, 1, top), kLimit - 1600);
}

void TestOneBar::unruledClosingRows() {
    f->addInvoice("10001");
    f->addLines("10001", 1);
    // One payment of each kind: C/A prints as an applied credit, P/A as a prepayment and PAY as a
    // plain payment. The number CM7 also links the credit to the item line added below, from which
    // the detail block takes its description.
    f->addPay("CM7", "1", "C/A", "10001", QDate(2024, 3, 2), 20);
    f->addPay("P1", "1", "P/A", "10001", QDate(2024, 3, 3), 30,
              {{"paydate", QDate(2024, 3, 3)}, {"paysubtype", "CHECK"}});
    f->addPay("P2", "1", "PAY", "10001", QDate(2024, 3, 4), 40,
              {{"paydate", QDate(2024, 3, 4)}, {"paysubtype", "CASH"}});
    // The applied credit memo's lines: their descriptions, variant items too.
    f->addLine(
        "CM7", 1, "SH", 1,
        {{"itype", "m"}, {"description", "Shirt returned"}, {"rowtext", "RED"}, {"coltext", "S"}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showCM = w.showPayment = w.showCMDetail = true;
    const QStringList t = texts(run(u"REGNOLINE1BAR"_s, w, true), 1);
    QVERIFY(t.contains(u" Credit Memo Detail ============"_s));
    QVERIFY(t.contains(u"Shirt returned"_s));
    QVERIFY2(t.contains(u"Credit Applied :  "_s), qPrintable(t.join('/')));
    QVERIFY(t.contains(u"03/03/24  Payment (Pre):  "_s));
    QVERIFY(t.contains(u"03/04/24  Payment :  "_s));
    QVERIFY(t.contains(u"CASH"_s));
    QVERIFY(t.contains(u"40.00"_s));
}

void TestOneBar::unruledPlainMessage() {
    // Ninety characters without a blank, so no word break can shorten the line. The first 73 must
    // stand as a text of their own; the other 17 are not checked.
    const QString message = QString(90, u'x').replace(0, 3, u"ABC"_s);
    f->setDunMessage(message);
    f->addInvoice("10001");
    f->addLines("10001", 1);
    const QStringList t =
        texts(run(u"REGNOLINE1BAR"_s, PrintFixture::range("10001", "10001"), true), 1);
    QVERIFY2(t.contains(message.left(73)), qPrintable(t.join('/')));
    QVERIFY(!t.contains(message));
}

void TestOneBar::unruledRemarkRoomTest() {
    // A remark row of three lines needs y + 480 within the limit, a one-line message none: some
    // line count leaves room for the message alone, and the remark row then opens page 2.
    f->insert("soremark", {{"uid", "R1"}, {"uname", "Line one\rLine two\rLine three"}});
    bool shown = false;
    // Adds one item line per round until the two messages give different page counts. The search
    // ends without success once the one-line message itself no longer fits on page 1.
    for (int lines = 20; lines <= 40 && !shown; ++lines) {
        // A new number for every round, 20020 for 20 lines and 20021 for 21, keeps each invoice
        // apart from the earlier ones.
        const QString invno = QStringLiteral("2%1").arg(lines, 4, 10, QChar('0'));
        f->addInvoice(invno);
        f->addLines(invno, lines);
        f->setDunMessage("One line");
        const page::Document& plain =
            run(u"REGNOLINE1BAR"_s, PrintFixture::range(invno, invno), true);
        if (plain.pageCount() != 1)
            break;
        // This message names the soremark record R1, whose three lines are then printed in its
        // place.
        f->setDunMessage("CODENAME&=R1");
        const page::Document& coded =
            run(u"REGNOLINE1BAR"_s, PrintFixture::range(invno, invno), true);
        QVERIFY(allTexts(coded).contains(u"Line one"_s));
        if (coded.pageCount() == 2) {
            QVERIFY(!texts(coded, 1).contains(u"Line one"_s));
            QVERIFY(texts(coded, 2).contains(u"Line three"_s));
            shown = true;
        }
    }
    // Without this check the test would pass even if no line count ever produced the page break it
    // is about.
    QVERIFY(shown);
}

void TestOneBar::unruledNumbersAndCompanyBlock() {
    f->addInvoice("10001");
    f->addLines("10001", 60);
    const page::Document& d = run(u"REGNOLINE1BAR"_s, PrintFixture::range("10001", "10001"));
    QCOMPARE(d.pageCount(), 3);
    QVERIFY2(texts(d, 2).contains(u"Page: 2/3"_s), qPrintable(texts(d, 2).join('/')));
    QCOMPARE(pagesWith(d, u"Harbor Supply Co"_s), 3);
    QCOMPARE(f->ordstatus("10001"), 1);
    // The same invoice as a preview: the company block stays on all three pages, while the page
    // numbers belong to the printed job.
    const page::Document& p = run(u"REGNOLINE1BAR"_s, PrintFixture::range("10001", "10001"), true);
    QCOMPARE(pagesWith(p, u"Harbor Supply Co"_s), 3);
    QCOMPARE(pagesWith(p, u"Page: 2/3"_s), 0);  // no numbers in a preview
}

void TestOneBar::matrixTexts() {
    using nolinepacking::matrixTexts;
    // Counts 10 for each character and takes the widest line of a text broken by \r, so the limits
    // 300 and 200 below mean 30 and 20 characters.
    const auto width = [](const QString& t) {
        int w = 0;
        for (const QString& line : t.split(u'\r'))
            w = qMax(w, int(line.size()) * 10);
        return w;
    };
    // Four blanks part the base from its variant. The base is written once for neighbouring pieces
    // that share it, and each variant carries its shipped and back-ordered quantities, as in
    // RED/M(3/1).
    const std::vector<nolinepacking::Pending> shirts = {pending("SHIRT    RED/S", " 2", 0),
                                                        pending("SHIRT    RED/M", " 3", 1),
                                                        pending("SHIRT    BLUE/S", " 1", 0)};
    QCOMPARE(matrixTexts(shirts, width, 100000),
             QStringList{"SHIRT  RED/S(2/0) RED/M(3/1) BLUE/S(1/0)"});
    QCOMPARE(matrixTexts({pending("SHIRT    RED/S", " 2", 0), pending("PANTS    32/30", " 1", 0)},
                         width, 100000),
             QStringList{"SHIRT  RED/S(2/0) PANTS  32/30(1/0)"});
    // The last piece that does not fit: a second line of the row, after one blank.
    QCOMPARE(matrixTexts(shirts, width, 300),
             (QStringList{"SHIRT  RED/S(2/0) RED/M(3/1) \r BLUE/S(1/0)"}));
    // A piece before the last that does not fit starts the next row.
    QCOMPARE(matrixTexts(shirts, width, 200),
             (QStringList{"SHIRT  RED/S(2/0)", "RED/M(3/1) \r BLUE/S(1/0)"}));
    // No run of four blanks: the whole description is the base, the variant empty.
    QCOMPARE(matrixTexts({pending("CAP RED", " 1.5", 2)}, width, 100000),
             QStringList{"CAP RED  (1.5/2)"});
}

void TestOneBar::matrixRowsOnThePage() {
    f->addInvoice("10001");
    addMatrixLine("10001", 1, "SHIRT    RED/S", 2, 0);
    addMatrixLine("10001", 2, "SHIRT    RED/M", 3, 1);
    addMatrixLine("10001", 3, "SHIRT    BLUE/S", 1, 0);
    f->addLine("10001", 4, "BOLT", 5, {{"description", "Hex bolt"}});
    addMatrixLine("10001", 5, "SHIRT    RED/S", 2, 0);
    f->addLine("10001", 6, "PANTS", 1,
               {{"itype", "m"}, {"description", "PANTS    32/30"}, {"qbord", 0}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.printInvoices = false;
    w.printPackingList = true;
    const page::Document& d = run(u"REGNOLINE1BAR"_s, w, true);
    const QStringList t = texts(d, 1);
    const qsizetype first = t.indexOf(u" SHIRT  RED/S(2/0) RED/M(3/1) BLUE/S(1/0)"_s);
    QVERIFY2(first > 0, qPrintable(t.join('/')));
    // The three texts right after the row belong to the bolt, which shows that the gathered row is
    // written before the item that ended it.
    QCOMPARE(t.mid(first + 1, 3), (QStringList{"BOLT", "Hex bolt", " 5"}));
    QVERIFY(t.contains(u" SHIRT  RED/S(2/0) PANTS  32/30(1/0)"_s));
    QVERIFY(t.contains(u"PACKING LIST"_s));
    QVERIFY(!t.contains(u"INVOICE"_s));
    QCOMPARE(f->ordstatus("10001"), 0);  // packing lists alone mark nothing
}

void TestOneBar::backOrderedHalfToEven() {
    f->addInvoice("10001");
    // Both halves are needed: 2.5 must give 2, where rounding up would give 3, and 3.5 must give
    // 4, where cutting off would give 3. The shipped 1.5 keeps its fraction.
    addMatrixLine("10001", 1, "SHIRT    RED/S", 2, 2.5);
    addMatrixLine("10001", 2, "SHIRT    RED/M", 1.5, 3.5);
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.printInvoices = false;
    w.printPackingList = true;
    const QStringList t = texts(run(u"REGNOLINE1BAR"_s, w, true), 1);
    QVERIFY2(t.contains(u" SHIRT  RED/S(2/2) RED/M(1.5/4)"_s), qPrintable(t.join('/')));
}

void TestOneBar::packingListPrintsOnce() {
    f->addInvoice("10001");
    f->addLines("10001", 2);
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.printPackingList = true;
    w.copies = "3";
    run(u"REGNOLINE1BAR"_s, w);
    QCOMPARE(f->sink.jobs().size(), std::size_t(4));  // the invoice thrice, its packing list once
    // The packing list is a job of its own here, sent after the invoice copies, so it is read from
    // the back of the sink; run() would return an invoice.
    const page::Document& packing = f->sink.jobs().back().document;
    QVERIFY(texts(packing, 1).contains(u"PACKING LIST"_s));
    QVERIFY(texts(packing, 1).contains(u"Page: 1/1"_s));
    QCOMPARE(f->ordstatus("10001"), 1);
}

void TestOneBar::packingListFailureShowsOnce() {
    f->addInvoice("10001");
    // The null shipped quantity makes this packing list fail. One message and one job are
    // expected, the job being that of 10002, so a failure must not stop the invoices after it.
    f->addLine("10001", 1, "SH", 1, {{"itype", "m"}, {"qshp", QVariant()}, {"qbord", 0}});
    f->addInvoice("10002");
    f->addLines("10002", 1);
    PrintWindow w = PrintFixture::range("10001", "10002");
    w.printInvoices = false;
    w.printPackingList = true;
    run(u"REGNOLINE1BAR"_s, w);
    QCOMPARE(script->messages().size(), 1);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    QVERIFY(texts(f->sink.jobs()[0].document, 1).contains(u"10002"_s));
}

void TestOneBar::pagesAsPng() {
    f->addInvoice("10001", {{"remark", "Leave at dock"}});
    f->addLines("10001", 3);
    addMatrixLine("10001", 4, "SHIRT    RED/S", 2, 0);
    addMatrixLine("10001", 5, "SHIRT    RED/M", 3, 1);
    f->setDunMessage("All returns within 30 days with the receipt.");
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.printPackingList = true;
    w.showPayment = true;
    memopages::renderPages(run(u"REGLINE1BAR"_s, w, true), u"regline1bar"_s);
    // Clears the first style's preview, so that the last check can pass only with a document from
    // the second run. The first one has already been rendered by now.
    f->preview.shown.reset();
    memopages::renderPages(run(u"REGNOLINE1BAR"_s, w, true), u"regnoline1bar"_s);
    QVERIFY2(f->preview.shown, qPrintable(script->messages().join('/')));
}

QTEST_MAIN(TestOneBar)
#include "tst_onebar.moc"
