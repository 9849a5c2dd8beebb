/*
 * Runs the standard credit memo layout over ranges of memos in a fixture database and checks the
 * resulting pages by text, position and font. print() and preview() make the same memo::run call
 * with the same style and selection and differ in the last flag: printing leaves one job per memo
 * in the sink, previewing one document in preview.shown. The helpers fill in a complete memo or
 * line, so a test names only the fields it is about. Customer C100 is added before each test
 * because memos refer to it by default.
 */
#include <QTest>

#include "docprint/cmprint/CreditMemoReg.h"
#include "docprint/common/FrameRules.h"
#include "tests/docprint/MemoPages.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/reports/PageGeometry.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;
using namespace memopages;

// The standard credit memo on a company database, printing to a recording sink and previewing
// into a fake preview window.
class TestCmLayouts : public QObject {
    Q_OBJECT

private slots:
    void init() {
        f = std::make_unique<PrintFixture>();
        script = std::make_unique<Dialogs::Script>();
        f->addCustomer("C100", "Corner Shop", "5 Elm St", "Suite 2", "Dayton", "OH", "45402");
    }
    void cleanup() {
        script.reset();
        f.reset();
    }

    // Only sales credit memos of the range, compared as text, in invno order.
    void selection() {
        // As text, 1000 and 15 both lie between 100 and 200, and 1000 sorts before 15. 2000 comes
        // after 200 and drops out, as do 150 for its type and 160 for its arinvflag.
        addMemo("1000");
        addMemo("15");
        addMemo("2000");
        f->addInvoice("150");                // a sales invoice
        addMemo("160", {{"arinvflag", 1}});  // a receivables credit memo
        QVERIFY(print("100", "200"));
        QCOMPARE(f->sink.jobs().size(), std::size_t(2));
        QVERIFY(texts(job(0), 1).contains(u"1000"_s));
        QVERIFY(texts(job(1), 1).contains(u"15"_s));
        // The preview is unloaded once for the whole run, not once for each of the two memos.
        QCOMPARE(f->preview.unloads, 1);
    }

    void soldTo_data() {
        QTest::addColumn<QVariant>("soNo");
        QTest::addColumn<QString>("first");
        QTest::newRow("order") << QVariant("1001") << "Customer # :C100  Credit To : 1001";
        QTest::newRow("Null order") << QVariant() << "Customer # :C100  Credit To : ";
    }
    // The order number ends the customer line. With a Null sono the label and its trailing blank
    // remain, and the name and address below are unaffected.
    void soldTo() {
        QFETCH(QVariant, soNo);
        QFETCH(QString, first);
        addMemo("CM1", {{"sono", soNo}});
        preview("CM1");
        const QStringList t = texts(*f->preview.shown, 1);
        QVERIFY2(t.contains(first), qPrintable(t.join('/')));
        QVERIFY(t.contains(u"Corner Shop"_s));
        QVERIFY(t.contains(u"Dayton, OH, 45402"_s));
    }

    // The reference box stands at 4320 whatever the sold-to block takes.
    void referenceAtFixedHeight() {
        addMemo("CM1");
        // No customer NOBODY is added, so the two memos have different sold-to blocks to print.
        addMemo("CM2", {{"custno", "NOBODY"}});
        preview("CM1", "CM2");
        const page::Document& d = *f->preview.shown;
        QCOMPARE(d.pageCount(), 2);
        const auto one = run(d, 1, "REFERENCE");
        const auto two = run(d, 2, "REFERENCE");
        // Both runs must be found before their boxes are read.
        QVERIFY(one && two);
        QCOMPARE(one->box.top(), two->box.top());
        QVERIFY(one->box.top() > 4320 && one->box.top() < 4320 + 600);
    }

    void lineCells() {
        addMemo("CM1");
        addLine("CM1", 1, {{"itype", "m"}, {"rowtext", "RED"}, {"coltext", "XL"}});
        addLine("CM1", 2, {{"itype", "M"}, {"rowtext", "RED"}, {"coltext", "XL"}});
        addLine("CM1", 3, {{"unit", 0}, {"extended", 1234.5}, {"qord", 12}});
        preview("CM1");
        const QStringList t = texts(*f->preview.shown, 1);
        QVERIFY2(t.contains(u"RED     XL"_s), qPrintable(t.join('/')));
        QCOMPARE(t.count(u"RED     XL"_s), 1);
        QVERIFY(t.contains(u"Widget A2"_s));
        // contains() compares whole texts, so the blank printed in front of the ordered quantity
        // is part of the match.
        QVERIFY(t.contains(u" 12"_s));
        QVERIFY(t.contains(u".00"_s));
        QVERIFY(t.contains(u"1,234.50"_s));
    }

    // The stored total is printed with its sign turned and (-) added: -25 gives 25.00(-), and 25
    // gives -25.00(-).
    void total_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("shown");
        QTest::newRow("-25") << -25.0 << "25.00(-)";
        QTest::newRow("25") << 25.0 << "-25.00(-)";
    }
    void total() {
        QFETCH(double, total);
        QFETCH(QString, shown);
        addMemo("CM1", {{"total", total}});
        preview("CM1");
        const page::Document& d = *f->preview.shown;
        QCOMPARE(valueOf(d, 1, "Total"), shown);
        // The other amounts keep their sign and get no (-); a zero discount prints without a
        // leading zero.
        QCOMPARE(valueOf(d, 1, "Sub Total"), u"1,234.50"_s);
        QCOMPARE(valueOf(d, 1, "Freight"), u"10.00"_s);
        QCOMPARE(valueOf(d, 1, "Discount"), u".00"_s);
    }

    // A Null text prints empty; a Null amount stops the run naming the memo, the document
    // discarded, nothing printed.
    // The last total's letters, their descent counted, end clear over the frame's bottom
    // rule.
    void footClearsTheFrame() {
        addMemo("CM1");
        addLine("CM1", 1);
        preview("CM1");
        const page::Document& d = *f->preview.shown;
        // The required gap is the layout code's own constant, so the test follows a change of it.
        // On failure the measured gap is shown.
        QVERIFY2(descentOverFrame(d, 1, u"Total"_s) >= framerule::kClearance,
                 qPrintable(QString::number(descentOverFrame(d, 1, u"Total"_s))));
    }

    // CM1 has Null only in texts and previews normally. CM2 has a Null freight, and its range
    // holds nothing else, so the one message, the empty sink and the closed document all belong to
    // that memo.
    void nulls() {
        addMemo("CM1", {{"salesman", QVariant()}, {"fob", QVariant()}, {"remark", QVariant()}});
        preview("CM1");
        QCOMPARE(f->preview.shows, 1);
        addMemo("CM2", {{"freight", QVariant()}});
        script->acknowledgeOkBoxes();
        QVERIFY(!print("CM2", "CM2"));
        QCOMPARE(script->messages().size(), 1);
        QVERIFY(script->messages()[0].contains(u"Credit memo CM2: freight has no value"));
        QVERIFY(f->sink.jobs().empty());
        QVERIFY(!f->preview.writer().documentOpen());
    }

    // Print: one job per memo, each page stamped "Page: i/N" with the company lines from the
    // left margin; the preview is one document without them.
    void printStamps() {
        // Thirty lines take CM1 to two pages, while CM2 without lines takes one. Each job counts
        // its own pages, hence 1/2, 2/2 and then 1/1; the preview joins the same memos into 1 + 1
        // + 1 = 3 pages.
        addMemo("CM1");
        for (int i = 1; i <= 30; ++i)
            addLine("CM1", i);
        addMemo("CM2");
        QVERIFY(print("CM1", "CM2"));
        QCOMPARE(f->sink.jobs().size(), std::size_t(2));
        const page::Document& first = job(0);
        QCOMPARE(first.pageCount(), 2);
        QVERIFY(texts(first, 1).contains(u"Page: 1/2"_s));
        QVERIFY(texts(first, 2).contains(u"Page: 2/2"_s));
        QVERIFY(texts(job(1), 1).contains(u"Page: 1/1"_s));
        // Looked up on page 2, which shows that the company lines are not limited to the first
        // page.
        const auto company = run(first, 2, "Harbor Supply Co");
        QVERIFY(company);
        QCOMPARE(company->box.left(), 720);
        QCOMPARE(company->font.size, 14.0);
        // Totals and remarks on every page.
        QCOMPARE(valueOf(first, 1, "Total"), u"-1,244.50(-)"_s);
        QVERIFY(texts(first, 1).contains(u"** REMARKS **"_s));
        renderPages(first, "cm-reg");

        preview("CM1", "CM2");
        const page::Document& d = *f->preview.shown;
        QCOMPARE(d.pageCount(), 3);
        QVERIFY(!allTexts(d).contains(u"Harbor Supply Co"_s));
        // The texts are joined first so that the label is found even as part of a longer text.
        QVERIFY(!allTexts(d).join('/').contains(u"Page:"));
    }

    void markedTexts_data() { markedTextRows(); }
    // A "|" or ";" in the customer's name, the reference and a line's description stays in its
    // cell.
    void markedTexts() {
        QFETCH(QString, text);
        f->addCustomer("C9", text, "5 Elm St", QVariant(), "Dayton", "OH", "45402");
        addMemo("CM1", {{"custno", "C9"}, {"custpo", text}});
        addLine("CM1", 1, {{"description", text}});
        preview("CM1");
        const QStringList t = texts(*f->preview.shown, 1);
        // The customer's name, the reference and the description each have to come through as one
        // unbroken text. The address and item number checked next show that the neighbouring cells
        // keep their contents too.
        QVERIFY2(t.count(text) == 3, qPrintable(t.join('/')));
        QVERIFY(t.contains(u"Dayton, OH, 45402"_s));
        QVERIFY(t.contains(u"A1"_s));
    }

    // Ten-letter codes (memo, customer, salesperson, ship-via and item numbers of W and M)
    // print whole, each on one line inside its cell, none over another.
    void codesPrintWhole() {
        // W and M are wide letters, so ten of them put the code cells under the most strain. The
        // long customer name loads the sold-to block at the same time.
        f->addCustomer("WWWWWWWWWW", "Wholesale Wombat Wares of Westwood Wharf Warehouse",
                       "5 Elm St", QVariant(), "Dayton", "OH", "45402");
        addMemo("WMWMWMWMWM",
                {{"custno", "WWWWWWWWWW"}, {"salesman", "MWWWWWWWWW"}, {"shipvia", "WWWWWWWWMM"}});
        // Calls the fixture directly because the addLine helper below makes up its own item
        // numbers.
        f->addLine("WMWMWMWMWM", 1, u"WWWWWWWWWM"_s, 2, {{"qord", 2}});
        preview("WMWMWMWMWM");
        const page::Document& d = *f->preview.shown;
        const QStringList t = texts(d, 1);
        for (const char* code : {"WMWMWMWMWM", "MWWWWWWWWW", "WWWWWWWWMM", "WWWWWWWWWM"})
            QVERIFY2(t.contains(QString::fromLatin1(code)), qPrintable(t.join('/')));
        // The three page checks return lists of findings. Joined, they must be empty, and a
        // failure prints all findings at once.
        const QStringList found = pagegeometry::codesNotWhole(d, 10) +
                                  pagegeometry::overlappingTexts(d) +
                                  pagegeometry::textsWiderThanTheirBox(d);
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    }

private:
    // Fields given by the caller replace the defaults, including with Null, which is how tests
    // blank out a text or an amount.
    void addMemo(const QString& invno, const QVariantMap& fields = {}) {
        QVariantMap row{{"type", "C/M"}, {"custno", "C100"}, {"remark", "Returned goods"}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->addInvoice(invno, row);
    }
    void addLine(const QString& invno, int n, const QVariantMap& fields = {}) {
        QVariantMap row{{"qord", 2}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->addLine(invno, n, QStringLiteral("A%1").arg(n), 2, row);
    }
    bool print(const QString& from, const QString& to) {
        const LayoutContext ctx = f->context(PrintFixture::range(from, to));
        return memo::run(ctx, cm::regStyle(), cm::creditMemoSelection(ctx.db, ctx.window), false);
    }
    // Leaving out to previews the single memo from. The run has to return false, as previews do,
    // so the shown document is what proves success.
    void preview(const QString& from, const QString& to = {}) {
        const LayoutContext ctx = f->context(PrintFixture::range(from, to.isEmpty() ? from : to));
        QVERIFY(!memo::run(ctx, cm::regStyle(), cm::creditMemoSelection(ctx.db, ctx.window), true));
        QVERIFY(f->preview.shown);
    }
    // The reference points into the sink's job, so it must not be used after cleanup drops the
    // fixture.
    const page::Document& job(int i) { return f->sink.jobs().at(i).document; }

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

QTEST_MAIN(TestCmLayouts)
#include "tst_cmlayouts.moc"
