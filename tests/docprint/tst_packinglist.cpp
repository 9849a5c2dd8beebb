#include <QImage>
#include <QPainter>
#include <QTest>

#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "docprint/soinvprint/layouts/PackingList.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"

using namespace Qt::StringLiterals;

namespace {

const int kL = 720;
const int kLimit = 15840 - 720;

void renderPages(const page::Document& d, const QString& name) {
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    for (int n = 1; n <= d.pageCount(); ++n) {
        QImage img(850, 1100, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        page::paintPage(d.page(n), p, QRectF(0, 0, 850, 1100));
        p.end();
        img.save(QStringLiteral("%1-%2-%3.png").arg(prefix, name).arg(n));
    }
}

int topOf(const page::Document& d, int pageNo, const QString& text) {
    const std::optional<page::TextRun> r = firstRun(d, pageNo, text);
    return r ? r->box.top() : -1;
}

// Vertical rules of a page, as x and bottom.
std::vector<std::pair<int, int>> verticals(const page::Document& d, int pageNo) {
    std::vector<std::pair<int, int>> out;
    for (const page::Op& op : d.page(pageNo).ops)
        if (const auto* l = std::get_if<page::Line>(&op.what); l && l->from.x() == l->to.x())
            out.emplace_back(l->from.x(), qMax(l->from.y(), l->to.y()));
    return out;
}

}  // namespace

class TestPackingList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void invoiceWithoutLines();
    void twoPagesOnPrint();
    void previewFollowsTheInvoice();
    void rows_data();
    void rows();
    void failureEndsOnlyThePackingList();

private:
    PrintWindow packingOnly(const QString& from, const QString& to) {
        PrintWindow w = PrintFixture::range(from, to);
        w.printInvoices = false;
        w.printPackingList = true;
        return w;
    }

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

void TestPackingList::init() {
    f = std::make_unique<PrintFixture>();
    script = std::make_unique<Dialogs::Script>();
    script->acknowledgeOkBoxes();
}

void TestPackingList::cleanup() {
    script.reset();
    f.reset();
}

void TestPackingList::invoiceWithoutLines() {
    f->setDunMessage("Thank you");
    f->addInvoice("10001");
    printInvoices(f->context(packingOnly("10001", "10001")), u"REGLINE2BAR"_s, false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    const page::Document& d = f->sink.jobs()[0].document;
    renderPages(d, "pl-empty");
    QCOMPARE(d.pageCount(), 1);
    QVERIFY(firstRun(d, 1, "PACKING LIST"));
    QVERIFY(firstRun(d, 1, "Page: 1/1"));
    // TOT QTY empty: the shipping bar's values without a quantity.
    const int captions = topOf(d, 1, "DEPT NO.");
    QCOMPARE(textsIn(d, 1, QRect(0, captions + 100, 12240, 300)),
             (QStringList{"D1", "2", "12.50", "ORIGIN", "ACME"}));
    QVERIFY(firstRun(d, 1, "ITEM NO"));
    // The framed line area and the column rules; the one between QTY and U/M to the limit.
    const std::vector<std::pair<int, int>> rules = verticals(d, 1);
    auto has = [&](int x, int bottom) {
        return std::find(rules.begin(), rules.end(), std::pair{x, bottom}) != rules.end();
    };
    QVERIFY(has(kL, kLimit));
    QVERIFY(has(12240 - 720, kLimit));
    QVERIFY(has(kL + 7340, kLimit));
    for (int x : {2160, 6540, 8340, 9140})
        QVERIFY2(has(kL + x, kLimit - 1400), qPrintable(QString::number(x)));
    QVERIFY(firstRun(d, 1, "Thank you"));
    QVERIFY(!d.contains(1, u"Sub Total"));
    // Marks nothing.
    QCOMPARE(f->ordstatus("10001"), 0);
}

void TestPackingList::twoPagesOnPrint() {
    f->addInvoice("10001", {{"remark", "Deliver to STORE #7"}});
    f->addLines("10001", 45);
    PrintWindow w = packingOnly("10001", "10001");
    w.copies = "3";
    printInvoices(f->context(w), u"REGLINE2BAR"_s, false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(3));
    const page::Document& d = f->sink.jobs()[0].document;
    renderPages(d, "pl-two");
    QCOMPARE(d.pageCount(), 2);
    for (int n = 1; n <= 2; ++n) {
        QVERIFY(firstRun(d, n, QStringLiteral("Page: %1/2").arg(n)));
        QVERIFY(firstRun(d, n, "PACKING LIST"));
        QVERIFY(firstRun(d, n, "BILL TO"));
        QVERIFY(firstRun(d, n, "Springfield, IL, 62701"));
        QVERIFY(firstRun(d, n, "Joliet, IL, 60431"));
        QVERIFY(firstRun(d, n, "PO. NO"));
        QVERIFY(firstRun(d, n, "45"));  // TOT QTY on every page
        const std::optional<page::TextRun> name = firstRun(d, n, "Harbor Supply Co");
        QVERIFY(name);
        QCOMPARE(name->font.size, 14.0);
        QCOMPARE(firstRun(d, n, "12 Dock Street")->font.size, 10.0);
        // The store row at the top of the lines, and the remark in the box.
        const int heading = topOf(d, n, "ITEM NO");
        const QStringList lineArea =
            textsIn(d, n, QRect(0, heading + 1, 12240, kLimit - 1400 - heading));
        QVERIFY(lineArea.filter(u"Deliver to STORE #7"_s).size() == 1);
        QVERIFY(d.contains(n, u"** REMARKS **"));
    }
    QVERIFY(firstRun(d, 2, "IT045"));
    QVERIFY(!d.contains(2, u"IT001"));
    for (int n = 1; n <= 2; ++n)
        for (const page::TextRun& r : d.textRuns(n))
            if (r.box.top() < kLimit - 1400)
                QVERIFY2(r.box.bottom() <= kLimit - 1400, qPrintable(r.text));
    // No prices.
    QVERIFY(!d.contains(1, u"10.00"));
    QCOMPARE(f->preview.unloads, 1);
}

void TestPackingList::previewFollowsTheInvoice() {
    f->addInvoice("10001");
    f->addLines("10001", 3);
    f->addInvoice("10002");
    f->addLines("10002", 45);
    PrintWindow w = PrintFixture::range("10001", "10002");
    w.printPackingList = true;
    printInvoices(f->context(w), u"REGLINE2BAR"_s, true);
    QCOMPARE(f->preview.shows, 1);
    const page::Document& d = *f->preview.shown;
    renderPages(d, "pl-preview");
    // Invoice 10001, its list, invoice 10002 (two pages), its list (two pages).
    QCOMPARE(d.pageCount(), 6);
    const QStringList titles{"INVOICE", "PACKING LIST", "INVOICE",
                             "INVOICE", "PACKING LIST", "PACKING LIST"};
    for (int n = 1; n <= 6; ++n) {
        QVERIFY2(firstRun(d, n, titles[n - 1]), qPrintable(QString::number(n)));
        for (const page::TextRun& r : d.textRuns(n))
            QVERIFY(!r.text.contains(u'/') || !r.text.startsWith(u"Page: "));
        QCOMPARE(firstRun(d, n, "12 Dock Street")->font.size, 10.0);
    }
    QVERIFY(f->sink.jobs().empty());

    // On Print the invoice and its packing list are documents of their own.
    f->preview.shown.reset();
    printInvoices(f->context(w), u"REGLINE2BAR"_s, false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(4));
    QVERIFY(firstRun(f->sink.jobs()[0].document, 1, "INVOICE"));
    QVERIFY(firstRun(f->sink.jobs()[1].document, 1, "PACKING LIST"));
    QCOMPARE(f->sink.jobs()[3].document.pageCount(), 2);
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10002"), 1);
}

void TestPackingList::rows_data() {
    QTest::addColumn<QVariantMap>("line");
    QTest::addColumn<QString>("row");
    QTest::newRow("plain item") << QVariantMap{{"itemno", "A1"},
                                               {"itype", "I"},
                                               {"description", "Bolt"},
                                               {"qshp", 5.0},
                                               {"um", "EA"}}
                                << "A1|Bolt| 5|EA|;";
    QTest::newRow("variant item")
        << QVariantMap{{"itemno", "SH"},  {"itype", "m"},          {"rowtext", "RED"},
                       {"coltext", "10"}, {"description", "Shoe"}, {"qshp", 2.5},
                       {"um", "PR"}}
        << "SH|RED    10| 2.5|PR|;";
    QTest::newRow("upper-case M is plain") << QVariantMap{{"itemno", "M1"},
                                                          {"itype", "M"},
                                                          {"description", "Mat"},
                                                          {"qshp", -2.0},
                                                          {"um", "EA"}}
                                           << "M1|Mat|-2|EA|;";
}

void TestPackingList::rows() {
    QFETCH(QVariantMap, line);
    QFETCH(QString, row);
    FieldList fields;
    for (const char* name : {"itemno", "itype", "description", "rowtext", "coltext", "qshp", "um"})
        fields << FieldDef{QString::fromLatin1(name),
                           qstrcmp(name, "qshp") == 0 ? FieldType::Double : FieldType::Text};
    Recordset rs = Recordset::inMemory(fields);
    rs.addNew();
    for (auto it = line.begin(); it != line.end(); ++it)
        rs.setValue(it.key(), it.value());
    rs.update();
    rs.moveFirst();
    QCOMPARE(packingListRow(rs).join(u'|') + u';', row);
}

void TestPackingList::failureEndsOnlyThePackingList() {
    // A " Same As Bill To" whose customer is missing ends that packing list through its error
    // path; the run goes on with the next invoice's.
    f->addInvoice("10001", {{"sadressname", " Same As Bill To"}, {"custno", "GONE"}});
    f->addInvoice("10002");
    f->addLines("10001", 1);
    f->addLines("10002", 1);
    printInvoices(f->context(packingOnly("10001", "10002")), u"REGLINE2BAR"_s, false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    QVERIFY(firstRun(f->sink.jobs()[0].document, 1, "10002"));
    QCOMPARE(script->messages().size(), 1);
    QVERIFY(script->messages()[0].startsWith(u"Error occured! Error Msg: "_s));

    // On an invoice the same ship-to ends the whole run: nothing printed, nothing marked.
    f->sink.clear();
    script->clearLog();
    PrintWindow w = PrintFixture::range("10001", "10002");
    w.printPackingList = true;
    printInvoices(f->context(w), u"REGLINE2BAR"_s, false);
    QVERIFY(f->sink.jobs().empty());
    QCOMPARE(script->messages().size(), 1);
    QCOMPARE(f->ordstatus("10001"), 0);
    QCOMPARE(f->ordstatus("10002"), 0);
}

QTEST_MAIN(TestPackingList)
#include "tst_packinglist.moc"
