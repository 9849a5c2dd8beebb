/*
 * Prints and previews REGLINE2BAR invoices from a fixture database and checks the pages that come
 * out: which texts stand on which page, at what height and in what font. A printing test adds
 * customers, invoices, lines or payments to the fixture, calls run() and searches the returned
 * document with topOf, firstRun and textsIn. run() hands back the first job in the fixture's sink
 * by reference, so a test that prints twice reads what it needs and clears the sink in between.
 * Row formatting and style lookup are checked directly, without printing. Fixture and dialog
 * script are new for every test and every data row.
 */
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "docprint/soinvprint/layouts/RegLine2Bar.h"
#include "tests/docprint/MemoPages.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"

using namespace Qt::StringLiterals;

namespace {

// Places on a page are in 1/1440 inch, with y growing downward: 12240 by 15840 is 8.5 by 11
// inches. A smaller top therefore means higher on the page.
const int kL = 720;
// 720 + 5760 = 6480, the left side of the SHIP TO cell. shipTo() searches from 100 units further
// left, so a text standing right at the edge is still found.
const int kShipToLeft = kL + 5760;
// 15120. The tests take the 1400 units above it, from 13720 down, as the foot with the totals and
// the note box; line rows have to end at 13720 or higher.
const int kLimit = 15840 - 720;  // bottom limit H - B

// Every page of a document into PNG files under /tmp, when LEDGER_PRINT_PNG names a prefix.
void renderPages(const page::Document& d, const QString& name) {
    // Without the variable nothing is drawn, so the pictures are an aid for the eye and no check
    // depends on them. The prefix goes into the file name as it stands: prefix /tmp/a, name
    // preview and page 2 give /tmp/a-preview-2.png and /tmp/a-preview-2-head.png.
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    for (int n = 1; n <= d.pageCount(); ++n) {
        // 850 by 1100 pixels is the page at 100 pixels to the inch, so one pixel covers 14.4 page
        // units.
        QImage img(850, 1100, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        page::paintPage(d.page(n), p, QRectF(0, 0, 850, 1100));
        // The painter has to let go of the image before it is saved; the same holds for the second
        // one below.
        p.end();
        img.save(QStringLiteral("%1-%2-%3.png").arg(prefix, name).arg(n));
        // The head at four times the size, where rules and texts come closest.
        QImage top(1700, 700, QImage::Format_RGB32);
        top.fill(Qt::white);
        QPainter q(&top);
        // The whole page is painted 3400 by 4400 and shifted, so that the image keeps only a
        // window of it: the right half, from 100 to 800 pixels down. In page units that is x from
        // 6120 and y from 360 to 2880.
        page::paintPage(d.page(n), q, QRectF(-1700, -100, 3400, 4400));
        q.end();
        top.save(QStringLiteral("%1-%2-%3-head.png").arg(prefix, name).arg(n));
    }
}

// Top of the first run with that text, -1 when the page has none.
int topOf(const page::Document& d, int pageNo, const QString& text) {
    // A page can hold the same text more than once, and only the first run counts here. Since -1
    // lies above every real place, tests check a top for > 0 before they build a search rectangle
    // from it.
    const std::optional<page::TextRun> r = firstRun(d, pageNo, text);
    return r ? r->box.top() : -1;
}

}  // namespace

// Qt Test runs the private slots in the order declared here, and a slot with a matching _data slot
// once for each row. The class lives in a .cpp file, so the moc output has to be included at the
// end of it for Q_OBJECT to link.
class TestRegLine2Bar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shipTo_data();
    void shipTo();
    void barsStandAtFixedHeight();
    void shippingBar_data();
    void shippingBar();
    void twoPageInvoiceOnPrint();
    void previewOfThreeInvoices();
    void closingBlocks();
    void noteBox_data();
    void noteBox();
    void unknownStyleIsTheDefault();
    void lineRows_data();
    void lineRows();
    void invoiceWithoutLines();
    void lastLineFillsThePage();
    void balanceDueStaysInTheFoot();
    void closingBlockOnAContinuationPage();
    // The rows come from a shared helper, which has to supply a QString column named "text", the
    // one markedTexts() fetches.
    void markedTexts_data() { memopages::markedTextRows(); }
    void markedTexts();

private:
    // One Print (or Preview) of REGLINE2BAR; the document printed first (or shown).
    const page::Document& run(const PrintWindow& window, bool preview = false);

    // Tests hold references into the fixture's sink and preview, so a document from run() must not
    // be used after cleanup().
    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

void TestRegLine2Bar::init() {
    // Qt Test calls this before every data row as well, so invoice 10001 can be added again each
    // time without meeting the one from the row before.
    f = std::make_unique<PrintFixture>();
    script = std::make_unique<Dialogs::Script>();
}

void TestRegLine2Bar::cleanup() {
    // The script goes first, while the fixture still exists: the reverse of the order in init().
    script.reset();
    f.reset();
}

const page::Document& TestRegLine2Bar::run(const PrintWindow& window, bool preview) {
    const LayoutContext ctx = f->context(window);
    printInvoices(ctx, u"REGLINE2BAR"_s, preview);
    // Static, because a reference to it is returned. It lets a caller go on to its own checks,
    // which then find no text, instead of reading a document that does not exist.
    static page::Document empty;
    if (preview)
        return f->preview.shown ? *f->preview.shown : empty;
    if (f->sink.jobs().empty()) {
        // qFail records the failure but does not leave the calling test, hence the return of the
        // empty document after it.
        QTest::qFail("nothing printed", __FILE__, __LINE__);
        return empty;
    }
    // The front job is the oldest one. A second run() without f->sink.clear() would give the first
    // document again.
    return f->sink.jobs().front().document;
}

void TestRegLine2Bar::shipTo_data() {
    // A QVariant and not a QString, so that a row can pass a Null name, which differs from an
    // empty text.
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QStringList>("cell");  // the SHIP TO cell's lines
    QTest::newRow("a name") << QVariant("Acme Warehouse")
                            << QStringList{"Acme Warehouse", "9 Depot Rd", "Joliet, IL 60431"};
    // The special names count only in their exact spelling, leading blank included: " None"
    // empties the whole cell, while "None" and " none" are printed as ordinary names over the
    // address.
    QTest::newRow("None with its blank: empty") << QVariant(" None") << QStringList{};
    QTest::newRow("None without the blank")
        << QVariant("None") << QStringList{"None", "9 Depot Rd", "Joliet, IL 60431"};
    QTest::newRow("none in lower case")
        << QVariant(" none") << QStringList{" none", "9 Depot Rd", "Joliet, IL 60431"};
    // The whole cell is taken from the bill-to address, not just the name.
    QTest::newRow("Same As Bill To")
        << QVariant(" Same As Bill To")
        << QStringList{"Acme Stores", "1 Main St", "Springfield, IL 62701"};
    QTest::newRow("Null name: first line empty")
        << QVariant() << QStringList{"9 Depot Rd", "Joliet, IL 60431"};
}

void TestRegLine2Bar::shipTo() {
    QFETCH(QVariant, name);
    QFETCH(QStringList, cell);
    f->addInvoice("10001", {{"sadressname", name}});
    f->addLines("10001", 2);
    const page::Document& d = run(PrintFixture::range("10001", "10001"));
    const int heading = topOf(d, 1, "SHIP TO");
    QVERIFY(heading > 0);
    // The rectangle starts just under the heading and ends at 4420, where the order bar stands
    // under addresses of normal length, so neither heading nor bar gets into the comparison.
    const QStringList shipTo =
        textsIn(d, 1, QRect(kShipToLeft - 100, heading + 1, 5000, 4420 - heading - 1));
    QStringList trimmed;
    // Despite the list's name the texts are kept as they stand: " none" has to arrive with its
    // blank to match its row. Empty texts are dropped.
    for (const QString& t : shipTo)
        if (!t.trimmed().isEmpty() || t.startsWith(u' '))
            trimmed << t;
    QCOMPARE(trimmed, cell);
    if (name.isNull()) {
        // The first line of the cell stays empty: the address starts one line lower.
        const int billFirst = topOf(d, 1, "Acme Stores");
        QVERIFY(topOf(d, 1, "9 Depot Rd") > billFirst);
        // Equal tops mean that both streets stand on the second line of their cells, side by side.
        QCOMPARE(topOf(d, 1, "9 Depot Rd"), topOf(d, 1, "1 Main St"));
    }
    // The tag becomes part of the file name, with underscores for its blanks: "a name" gives
    // shipto-a_name.
    renderPages(d, QStringLiteral("shipto-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
}

void TestRegLine2Bar::barsStandAtFixedHeight() {
    // The order bar stands at 4420 under addresses that end over it; addresses of more lines
    // take the lines they need and the bar moves down under them, clear of their last line.
    f->addInvoice("10001", {{"saddress2", "Dock 4\rGate B\rBay 9"}});
    f->addInvoice("10002");
    const page::Document& tall = run(PrintFixture::range("10001", "10001"));
    const int tallBar = topOf(tall, 1, "PO. NO");
    const std::optional<page::TextRun> city = firstRun(tall, 1, "Joliet, IL 60431");
    QVERIFY(city);
    QVERIFY2(city->box.bottom() < tallBar, qPrintable(QString::number(tallBar)));
    // Clearing ends the life of the document behind "tall". Only tallBar and the copied city run
    // are used from here on.
    f->sink.clear();
    const page::Document& plain = run(PrintFixture::range("10002", "10002"));
    QCOMPARE(topOf(plain, 1, "PO. NO"), 4420);
    QVERIFY(tallBar > 4420);
}

void TestRegLine2Bar::shippingBar_data() {
    QTest::addColumn<bool>("shipQtyOnly");
    QTest::addColumn<QList<double>>("quantities");
    QTest::addColumn<double>("weight");
    QTest::addColumn<QStringList>("values");  // the shipping bar's value cells with text
    // The 5 and 7 of the lines add up to the 12. The 2 after it is no count of lines: it stays the
    // same in the rows with one, two and three lines.
    QTest::newRow("lines and weight") << false << QList<double>{5, 7} << 12.5
                                      << QStringList{"D1", "12", "2", "12.50", "ORIGIN", "ACME"};
    // With shipQtyOnly set, the line with quantity 0 adds nothing: 5 + 0 + 7 is again 12.
    QTest::newRow("hidden lines count") << true << QList<double>{5, 0, 7} << 12.5
                                        << QStringList{"D1", "12", "2", "12.50", "ORIGIN", "ACME"};
    // A quantity total of 0 leaves no text at all, so the list is one value shorter, whereas a
    // weight of 0 is still written, without a digit before the point.
    QTest::newRow("0 is an empty cell, weight .00")
        << false << QList<double>{0} << 0.0 << QStringList{"D1", "2", ".00", "ORIGIN", "ACME"};
}

void TestRegLine2Bar::shippingBar() {
    QFETCH(bool, shipQtyOnly);
    QFETCH(QList<double>, quantities);
    QFETCH(double, weight);
    QFETCH(QStringList, values);
    f->addInvoice("10001", {{"weight", weight}});
    for (int i = 0; i < quantities.size(); ++i)
        f->addLine("10001", i + 1, QStringLiteral("IT%1").arg(i), quantities[i]);
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.shipQtyOnly = shipQtyOnly;
    const page::Document& d = run(w);
    const int captions = topOf(d, 1, "DEPT NO.");
    QVERIFY(captions > 0);
    // Starting 100 units below the captions' top leaves the captions out and takes in the row of
    // values under them, across the full page width.
    QStringList cells = textsIn(d, 1, QRect(0, captions + 100, 12240, 300));
    QCOMPARE(cells, values);
}

void TestRegLine2Bar::twoPageInvoiceOnPrint() {
    // The blank before the # makes the difference: "Store #12" brings a store row under the column
    // heading, "Store#12" on the second invoice does not.
    f->addInvoice("10001", {{"remark", "Deliver to Store #12"}});
    f->addLines("10001", 40);
    f->addInvoice("10002", {{"remark", "Store#12"}});
    f->addLines("10002", 1);
    PrintWindow w = PrintFixture::range("10001", "10002");
    w.copies = "3";
    run(w);

    // Three copies of each invoice, each invoice a document of its own.
    QCOMPARE(f->sink.jobs().size(), std::size_t(6));
    const page::Document& d = f->sink.jobs()[0].document;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f->sink.jobs()[i].document.pageCount(), 2);
        QCOMPARE(f->sink.jobs()[i].request.printer, u"Test Printer"_s);
    }
    QCOMPARE(f->sink.jobs()[3].document.pageCount(), 1);
    renderPages(d, "twopage");

    for (int n = 1; n <= 2; ++n) {
        QVERIFY(firstRun(d, n, QStringLiteral("Page: %1/2").arg(n)));
        // This is the bare label a preview carries; on paper the number takes its place.
        QVERIFY(!firstRun(d, n, "Page:     "));
        const std::optional<page::TextRun> name = firstRun(d, n, "Harbor Supply Co");
        QVERIFY(name);
        QCOMPARE(name->font.size, 14.0);
        QVERIFY(name->font.bold);
        const std::optional<page::TextRun> address = firstRun(d, n, "12 Dock Street");
        QVERIFY(address);
        QCOMPARE(address->font.size, 12.0);
        QVERIFY(!address->font.bold);
        // Close-set: the lines stand closer than the 12-point lines of the addresses.
        const std::optional<page::TextRun> next = firstRun(d, n, "Portland, OR 97201");
        QVERIFY(next);
        // The distance between two neighbouring address lines, measured on the page itself, so the
        // check below needs no fixed figure for the font.
        const int single = topOf(d, n, "1 Main St") - topOf(d, n, "Acme Stores");
        QVERIFY(next->box.top() - address->box.top() < single);
        // The store row under the heading.
        QVERIFY(d.contains(n, u"Deliver to Store #12"));
        // The row may be written with or without a leading blank, and either will do. A text that
        // is missing gives -1 and cannot pass as lying below the heading.
        QVERIFY(topOf(d, n, " Deliver to Store #12") > topOf(d, n, "ITEM NO") ||
                topOf(d, n, "Deliver to Store #12") > topOf(d, n, "ITEM NO"));
        QVERIFY(firstRun(d, n, "Sub Total"));
        QVERIFY(firstRun(d, n, "TOTAL"));
    }
    // Labels alone while lines remain, amounts on the last page; no balance due.
    QVERIFY(!d.contains(1, u"1,234.50"));
    QVERIFY(!d.contains(1, u"1,244.50"));
    QVERIFY(firstRun(d, 2, "1,234.50"));
    QVERIFY(firstRun(d, 2, "10.00"));
    QVERIFY(firstRun(d, 2, "1,244.50"));
    QVERIFY(!d.contains(1, u"BALANCE DUE"));
    QVERIFY(!d.contains(2, u"BALANCE DUE"));
    // The row that passes the limit is the page's last; no row reaches into the foot.
    QVERIFY(firstRun(d, 1, "IT029"));
    QVERIFY(firstRun(d, 2, "IT030"));
    QVERIFY(firstRun(d, 2, "IT040"));
    QVERIFY(!d.contains(2, u"IT001"));
    // Whatever begins above 13720 must also end there; a run that begins lower belongs to the foot
    // and is not looked at.
    for (int n = 1; n <= 2; ++n)
        for (const page::TextRun& r : d.textRuns(n))
            if (r.box.top() < kLimit - 1400)
                QVERIFY2(r.box.bottom() <= kLimit - 1400, qPrintable(r.text));

    // "Store#12" asks for no store row.
    const page::Document& other = f->sink.jobs()[3].document;
    const int heading = topOf(other, 1, "ITEM NO");
    const QStringList lineArea =
        textsIn(other, 1, QRect(0, heading + 1, 12240, kLimit - 1400 - heading));
    QCOMPARE(lineArea.filter(u"Store#12"_s).size(), 0);
    QVERIFY(firstRun(other, 1, "Store#12"));  // in the remarks, not as a store row
    // One unload for the whole run, not one for each invoice or copy.
    QCOMPARE(f->preview.unloads, 1);
}

void TestRegLine2Bar::previewOfThreeInvoices() {
    for (const char* no : {"10001", "10002", "10003"}) {
        f->addInvoice(no);
        f->addLines(no, 3);
    }
    // Stays false if the form never opens or has no such button, so the check after the preview
    // covers both cases too.
    bool printHidden = false;
    script->onForm(u"fVantorPrint"_s, [&](QDialog& dialog) {
        auto* print = dialog.findChild<QWidget*>(u"cmdPrint_0"_s);
        printHidden = print && print->isHidden();
    });
    // This part goes through the real preview form, which the script answers, so the context is
    // put together by hand instead of by f->context().
    FormPreview form;
    const LayoutContext ctx{PrintFixture::range("10001", "10003"),
                            CompanyHeader::read(*f->table),
                            *f->table,
                            f->configPath(),
                            &f->sink,
                            form,
                            {}};
    printInvoices(ctx, u"REGLINE2BAR"_s, true);
    QVERIFY(printHidden);
    // A preview sends nothing to the printer and leaves each invoice's ordstatus at 0.
    QVERIFY(f->sink.jobs().empty());
    for (const char* no : {"10001", "10002", "10003"})
        QCOMPARE(f->ordstatus(no), 0);

    // The same run on the fake preview: one document of three pages, no page numbers, the
    // address lines at 10 points.
    printInvoices(f->context(PrintFixture::range("10001", "10003")), u"REGLINE2BAR"_s, true);
    QCOMPARE(f->preview.shows, 1);
    const page::Document& d = *f->preview.shown;
    QCOMPARE(d.pageCount(), 3);
    renderPages(d, "preview");
    for (int n = 1; n <= 3; ++n) {
        // The label alone: no number is written on a preview.
        for (const page::TextRun& r : d.textRuns(n))
            QVERIFY2(!r.text.startsWith(u"Page: ") || r.text.trimmed() == u"Page:",
                     qPrintable(r.text));
        QVERIFY(firstRun(d, n, "Page:     "));
        const std::optional<page::TextRun> address = firstRun(d, n, "12 Dock Street");
        QVERIFY(address);
        // The same address is 12 points on paper, as twoPageInvoiceOnPrint checks.
        QCOMPARE(address->font.size, 10.0);
        QVERIFY(firstRun(d, n, QStringLiteral("1000%1").arg(n)));
    }
}

void TestRegLine2Bar::closingBlocks() {
    f->addInvoice("10001");
    f->addLines("10001", 2);
    f->addPay("CM1", "1", "C/A", "10001", QDate(2024, 3, 1), 20);
    f->addPay("CM2 ", "1", "C/A", "10001", QDate(2024, 3, 2), 30);
    f->addPay("PY1", "1", "P/A", "10001", QDate(2024, 3, 3), 100,
              {{"paydate", QDate(2024, 3, 3)}, {"paysubtype", "CHECK"}});
    f->addInvoice("CM1", {{"type", "C/M"}});
    // Two credit memos with one line each, so that the item number on the page tells whose detail
    // was printed: the detail of CM2 is expected, that of CM1 is not.
    f->addLine("CM1", 1, "OLDCM", -1);
    f->addInvoice("CM2", {{"type", "C/M"}});
    f->addLine("CM2", 1, "RETURNED", -2);

    PrintWindow plain = PrintFixture::range("10001", "10001");
    // Where the totals stand without any closing block. Only this number is kept, since the
    // document itself goes with the sink.clear() below.
    const int plainTotals = topOf(run(plain), 1, "Sub Total");
    f->sink.clear();
    // Sets the status of all invoices back, so that the second print starts from 0 whatever the
    // first one wrote.
    f->db.db().execute("UPDATE soinv SET ordstatus = 0");

    PrintWindow w = plain;
    w.showCM = w.showPayment = w.showCMDetail = true;
    const page::Document& d = run(w);
    renderPages(d, "closing");
    const QStringList lines = d.textLines(1);
    // The label may end in two blanks, and indexOf compares whole lines, so both forms are tried.
    const qsizetype first = lines.indexOf(u"Credit Applied :"_s) >= 0
                                ? lines.indexOf(u"Credit Applied :"_s)
                                : lines.indexOf(u"Credit Applied :  "_s);
    QVERIFY2(first >= 0, qPrintable(lines.join(u" / ")));
    QStringList credits;
    // Tops in the order the runs come: the two credits, then the payment. The size check has to
    // stay ahead of the index accesses that follow.
    std::vector<int> rowTops;
    for (const page::TextRun& r : d.textRuns(1)) {
        if (r.text.startsWith(u"Credit Applied"))
            rowTops.push_back(r.box.top());
        if (r.text.startsWith(u"03/03/24 Payment (Pre):"))
            rowTops.push_back(r.box.top());
    }
    QCOMPARE(rowTops.size(), std::size_t(3));
    // No blank line between the credits and the payment.
    QCOMPARE(rowTops[2] - rowTops[1], rowTops[1] - rowTops[0]);
    const int payTop = rowTops[2];
    // A strip only 10 units high at the payment's top picks out that single row.
    QCOMPARE(textsIn(d, 1, QRect(0, payTop, 12240, 10)),
             (QStringList{"03/03/24 Payment (Pre):", "CHECK", "100.00"}));
    QVERIFY(firstRun(d, 1, "20.00"));
    QVERIFY(firstRun(d, 1, "30.00"));
    // The detail of the later credit memo, found by its trimmed number.
    QVERIFY(firstRun(d, 1, "RETURNED"));
    QVERIFY(!d.contains(1, u"OLDCM"));
    QVERIFY(d.contains(1, u"Credit Memo Detail ============"));
    // Balance due, and the totals 100 higher than without it.
    QVERIFY(firstRun(d, 1, "BALANCE DUE"));
    // The figure does not move with the payments added above: balanceDueStaysInTheFoot, which adds
    // none, expects the same 1,144.50.
    QVERIFY(firstRun(d, 1, "1,144.50"));
    QCOMPARE(topOf(d, 1, "Sub Total"), plainTotals - 100);
}

void TestRegLine2Bar::noteBox_data() {
    QTest::addColumn<QString>("dun");
    QTest::addColumn<QVariant>("remark");
    QTest::addColumn<QStringList>("note");
    QTest::newRow("message and remark") << "Thank you" << QVariant("Call first")
                                        << QStringList{"Thank you", "** REMARKS **", "Call first"};
    // The marker is found anywhere in the message. What follows it is the code, RET30, whose name
    // is printed from soremark; the "xx" before it is dropped.
    QTest::newRow("remark code") << "xxCODENAME&=RET30" << QVariant()
                                 << QStringList{"Returns within 30 days"};
    // A code without a row in soremark leaves no trace of the message, and the remark is printed
    // as usual.
    QTest::newRow("unknown remark code")
        << "CODENAME&=NONE" << QVariant("Call first") << QStringList{"** REMARKS **", "Call first"};
    QTest::newRow("marker in other case is a message")
        << "codename&=RET30" << QVariant() << QStringList{"codename&=RET30"};
    // A remark of blanks counts as none, so the "** REMARKS **" heading is left out as well.
    QTest::newRow("nothing") << "" << QVariant("  ") << QStringList{};
}

void TestRegLine2Bar::noteBox() {
    QFETCH(QString, dun);
    QFETCH(QVariant, remark);
    QFETCH(QStringList, note);
    f->db.db().execute(
        "INSERT INTO soremark (uid, uname) VALUES ('RET30', 'Returns within 30 days')");
    // A row under the letters that stand before the marker, so that a lookup with the wrong part
    // of the message would show up as a wrong text.
    f->db.db().execute("INSERT INTO soremark (uid, uname) VALUES ('xx', 'Wrong row')");
    f->setDunMessage(dun);
    f->addInvoice("10001", {{"remark", remark}});
    f->addLines("10001", 1);
    const page::Document& d = run(PrintFixture::range("10001", "10001"));
    // The rectangle runs from 13820 down to the limit at 15120. The comparison is exact, so any
    // further text in the box fails it as well.
    QCOMPARE(textsIn(d, 1, QRect(kL + 400, kLimit - 1300, 6000, 1300)), note);
    if (!note.isEmpty()) {
        const std::optional<page::TextRun> r = firstRun(d, 1, note.front());
        QVERIFY(r);
        QCOMPARE(r->font.size, 9.0);
    }
}

void TestRegLine2Bar::unknownStyleIsTheDefault() {
    // A lookup always yields a style. The lower-case code gives REGLINE2BAR too, a result that a
    // match regardless of case and the fallback would both produce.
    QCOMPARE(invoiceStyles().find(u"NOSUCHSTYLE"_s).code, u"REGLINE2BAR"_s);
    QCOMPARE(invoiceStyles().find(u"regline2bar"_s).code, u"REGLINE2BAR"_s);
    QCOMPARE(invoiceStyles().find(u""_s).code, u"REGLINE2BAR"_s);
}

void TestRegLine2Bar::lineRows_data() {
    QTest::addColumn<QVariantMap>("line");
    QTest::addColumn<QString>("row");
    // The expected row is the cells joined by "|" and closed by ";". A quantity that is not
    // negative keeps a blank where the minus would stand, so 5 gives " 5" and -3 gives "-3".
    QTest::newRow("plain item")
        << QVariantMap{{"itemno", "A1"}, {"itype", "I"},   {"description", "Bolt"}, {"qshp", 5.0},
                       {"um", "EA"},     {"unit", 1234.5}, {"extended", 6172.5}}
        << "A1|Bolt| 5|EA|1,234.50|6,172.50;";
    // For type "mx" the description "Shoe" gives way to the row and column texts, with four blanks
    // between them. Values below one have no leading zero: .5 and .00.
    QTest::newRow("variant item")
        << QVariantMap{{"itemno", "SH"},  {"itype", "mx"},         {"rowtext", "RED"},
                       {"coltext", "10"}, {"description", "Shoe"}, {"qshp", 0.5},
                       {"um", "PR"},      {"unit", 0.0},           {"extended", -12.5}}
        << "SH|RED    10| .5|PR|.00|-12.50;";
    QTest::newRow("upper-case M is plain")
        << QVariantMap{{"itemno", "M1"}, {"itype", "M"}, {"rowtext", "RED"}, {"description", "Mat"},
                       {"qshp", -3.0},   {"um", "EA"},   {"unit", 2.0},      {"extended", -6.0}}
        << "M1|Mat|-3|EA|2.00|-6.00;";
}

void TestRegLine2Bar::lineRows() {
    QFETCH(QVariantMap, line);
    QFETCH(QString, row);
    FieldList fields;
    // The fields a row builder may read all have to exist in the recordset, even when a data row
    // sets no value for some of them, as with coltext in the last one.
    for (const char* name :
         {"itemno", "itype", "description", "rowtext", "coltext", "qshp", "um", "unit", "extended"})
        fields << FieldDef{
            QString::fromLatin1(name),
            QByteArray("qshp unit extended").contains(name) ? FieldType::Double : FieldType::Text};
    Recordset rs = Recordset::inMemory(fields);
    // The record has to be stored with update() and made current with moveFirst() before the row
    // is built from it.
    rs.addNew();
    for (auto it = line.begin(); it != line.end(); ++it)
        rs.setValue(it.key(), it.value());
    rs.update();
    rs.moveFirst();
    QCOMPARE(regLine2BarRow(rs).join(u'|') + u';', row);
}

void TestRegLine2Bar::invoiceWithoutLines() {
    f->addInvoice("10001", {{"remark", "Deliver to Store #2"}});
    f->addPay("CM1", "1", "C/A", "10001", QDate(2024, 3, 1), 20);
    PrintWindow w = PrintFixture::range("10001", "10001");
    // Showing credit memos is also what brings the BALANCE DUE row; a print without the closing
    // options has none.
    w.showCM = true;
    const page::Document& d = run(w);
    QCOMPARE(d.pageCount(), 1);
    QVERIFY(firstRun(d, 1, "ITEM NO"));
    QVERIFY(d.contains(1, u"Deliver to Store #2"));
    QVERIFY(d.contains(1, u"Credit Applied"));
    QVERIFY(firstRun(d, 1, "1,234.50"));
    QVERIFY(firstRun(d, 1, "BALANCE DUE"));
}

void TestRegLine2Bar::lastLineFillsThePage() {
    // 29 lines under the store row fill the first page (the two-page invoice breaks after the
    // 29th).
    f->addInvoice("10001", {{"remark", "Deliver to Store #12"}});
    // The store row uses up room like a line: 1 + 29 rows fit, and a 30th line would go to page 2.
    f->addLines("10001", 29);
    const page::Document& d = run(PrintFixture::range("10001", "10001"));
    QCOMPARE(d.pageCount(), 1);
    QVERIFY(firstRun(d, 1, "IT029"));
    // The foot with the amounts, drawn again at the same place as the invoice ends.
    std::vector<QRect> subTotals;
    for (const page::TextRun& r : d.textRuns(1))
        if (r.text == u"1,234.50")
            subTotals.push_back(r.box);
    QCOMPARE(subTotals.size(), std::size_t(2));
    QCOMPARE(subTotals[0], subTotals[1]);
}

void TestRegLine2Bar::balanceDueStaysInTheFoot() {
    // "Show C/M if applied" without credits: the five totals rows follow line rows (12 points);
    // they stay in the foot, inside its frame, on the invoice's one page.
    f->addInvoice("10001");
    f->addLines("10001", 3);
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showCM = true;
    const page::Document& d = run(w);
    renderPages(d, "balance");
    QCOMPARE(d.pageCount(), 1);
    const std::optional<page::TextRun> balance = firstRun(d, 1, "BALANCE DUE");
    QVERIFY(balance);
    // The last of the totals rows has to end at or above 15120, the lower edge of the foot.
    QVERIFY(balance->box.bottom() <= kLimit);
    QVERIFY(firstRun(d, 1, "1,144.50"));
}

void TestRegLine2Bar::closingBlockOnAContinuationPage() {
    f->addInvoice("10001", {{"remark", "Deliver to Store #2"}});
    // Page 1 is full to the last row, as in lastLineFillsThePage, which leaves no room for the two
    // credit rows.
    f->addLines("10001", 29);
    f->addPay("CM1", "1", "C/A", "10001", QDate(2024, 3, 1), 20);
    f->addPay("CM2", "1", "C/A", "10001", QDate(2024, 3, 2), 30);
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showCM = true;
    const page::Document& d = run(w);
    renderPages(d, "continued");
    QCOMPARE(d.pageCount(), 2);
    // Page 1 ends with its lines and the full totals; the credits go on page 2, under the whole
    // head and the column heading, without the store row.
    QVERIFY(firstRun(d, 1, "1,234.50"));
    QVERIFY(!d.contains(1, u"Credit Applied"));
    QVERIFY(firstRun(d, 2, "INVOICE"));
    QVERIFY(firstRun(d, 2, "PO. NO"));
    QVERIFY(firstRun(d, 2, "ITEM NO"));
    const int heading = topOf(d, 2, "ITEM NO");
    const QStringList lineArea =
        textsIn(d, 2, QRect(0, heading + 1, 12240, kLimit - 1400 - heading));
    QCOMPARE(lineArea.filter(u"Store #2"_s).size(), 0);
    QCOMPARE(lineArea.filter(u"Credit Applied"_s).size(), 2);
    // The lines are numbered IT001 to IT029, so "IT0" stands for all of them: none is repeated on
    // page 2.
    QVERIFY(!d.contains(2, u"IT0"));
    QCOMPARE(firstRun(d, 2, "Page: 2/2").has_value(), true);
}

QTEST_MAIN(TestRegLine2Bar)
// A "|" or ";" in the customer's name, the ship-to name, the PO number and a description stays
// in its cell, on the invoice and on its packing list.
void TestRegLine2Bar::markedTexts() {
    QFETCH(QString, text);
    // The marked text is used in four places: customer name, PO number, ship-to name and
    // description.
    f->addCustomer("C9", text, "5 Elm St", QVariant(), "Dayton", "OH", "45402");
    f->addInvoice("10001", {{"custno", "C9"}, {"custpo", text}, {"sadressname", text}});
    f->addLine("10001", 1, "A1", 2, {{"description", text}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.printPackingList = true;
    const page::Document& d = run(w, true);
    // One preview document: the invoice on page 1 and its packing list on page 2.
    QCOMPARE(d.pageCount(), 2);
    for (int page = 1; page <= 2; ++page) {
        const QStringList t = memopages::texts(d, page);
        // Each of the four cells must hold the text whole. Were it cut at the "|" or ";", fewer
        // than four equal texts would be left on the page.
        QVERIFY2(t.count(text) == 4, qPrintable(t.join('/')));
        // The city line is accepted with or without a comma after the state.
        QVERIFY(t.contains(u"Dayton, OH 45402"_s) || t.contains(u"Dayton, OH, 45402"_s));
        QVERIFY(t.contains(u"UPS"_s));
    }
}

#include "tst_regline2bar.moc"
