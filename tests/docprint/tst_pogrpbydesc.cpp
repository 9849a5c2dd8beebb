/*
 * Runs the grouped purchase order print against a fixture database and checks the text that was
 * drawn. A test adds orders and lines, calls run, then reads the outcome from the fixture: printed
 * jobs from its sink, a preview from its preview object, the order's status from the database, and
 * message boxes from the dialog script. Fixture and script are rebuilt around each test function
 * and each data row, so a test starts with one vendor and no orders. Where a run is expected to
 * raise a message box, the script has to be told to acknowledge it before the run.
 */
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include "base/Connection.h"
#include "docprint/poprint/AgreementPoLayout.h"
#include "docprint/poprint/GrpByDesc.h"
#include "docprint/poprint/RegPo.h"
#include "tests/docprint/OrderFixture.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// The purchase order grouped by description: the groups, their rows and the footers, the
// preview as one document of the run with its footers on every page, the printed orders each a
// document stamped with the head, the standing message, "n/N" and the company block.
class TestPoGrpByDesc : public QObject {
    Q_OBJECT

    std::unique_ptr<PrintFixture> f;
    // Answers message boxes during a run and records them, so a test can check afterwards how many
    // came up and what they said.
    std::unique_ptr<Dialogs::Script> script;

    // Adds an order header for vendor V1, the one that init inserts. The amounts are stored as
    // given and are not worked out from the lines, so a footer showing 100.00 and 110.00 proves
    // that it was read from the header.
    void addOrder(const QString& invno, const QVariantMap& fields = {}) {
        QVariantMap row{{"invno", invno},
                        {"custno", "V1"},
                        {"invdate", QDate(2024, 5, 2)},
                        {"orddate", QDate(2024, 5, 9)},
                        {"terms", "N30"},
                        {"shipvia", "TRUCK"},
                        {"payflag", 0},
                        {"ordtype", 0},
                        {"amount", 100},
                        {"freight", 10},
                        {"dc", 0},
                        {"total", 110},
                        {"remark", "Call first"},
                        {"ordstatus", 0}};
        // Inserting under an existing key replaces the value, so the caller's fields win over the
        // defaults above and new keys are added to them.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->insert("po", row);
    }
    void line(const QString& invno, int n, const QString& itemno, const QVariant& description,
              double qord, double unit = 5) {
        f->insert("podetail", {{"autonum", u"%1-%2"_s.arg(invno).arg(n, 4, 10, QChar(u'0'))},
                               {"invno", invno},
                               {"linenum", n},
                               {"itemno", itemno},
                               {"itype", "I"},
                               {"description", description},
                               {"qord", qord},
                               {"um", "EA"},
                               {"unit", unit},
                               {"extended", qord * unit}});
    }
    // Prints or previews the orders from one number to the other. The result is true only after
    // printing: a preview gives false even when it was shown, so preview tests expect false and
    // look at what was shown instead.
    bool run(const QString& from, const QString& to, bool preview, bool showPrice = true,
             const QString& copies = u"1"_s) {
        PrintWindow w = PrintFixture::range(from, to);
        w.copies = copies;
        w.showPrice = showPrice;
        return po::printGrpByDesc(f->context(w), preview);
    }
    // Reads the order's status from the database; the result is dereferenced unchecked, so the
    // order must exist.
    int status(const QString& invno) {
        return f->db.db().queryValue("SELECT ordstatus FROM po WHERE invno = ?", {invno})->toInt();
    }
    // The body's rows: what the page drew before its head's first text.
    static QStringList bodyRows(const page::Document& d, int pageNo) {
        // This relies on the body being drawn before the page head. If the title is not found, all
        // rows are returned, so that a failing comparison shows the whole page.
        QStringList rows = drawnRows(d, pageNo);
        const qsizetype head = rows.indexOf(u"Purchase Order"_s);
        return head < 0 ? rows : rows.mid(0, head);
    }
    // Finds the first text run on the page that equals the text exactly, or null if there is none.
    // The pointer leads into the document's own list of drawing operations, so it must not outlive
    // the document.
    static const page::TextRun* find(const page::Document& d, int pageNo, const QString& text) {
        for (const page::Op& op : d.page(pageNo).ops)
            if (const auto* t = std::get_if<page::TextRun>(&op.what); t && t->text == text)
                return t;
        return nullptr;
    }
    // The company block's name, not the ship-to cell's.
    static const page::TextRun* company(const page::Document& d, int pageNo) {
        // The same name is drawn more than once on a page, so the bold font tells the company
        // block apart.
        for (const page::Op& op : d.page(pageNo).ops)
            if (const auto* t = std::get_if<page::TextRun>(&op.what);
                t && t->text == u"Harbor Supply Co" && t->font.bold)
                return t;
        return nullptr;
    }
    // Counts exact matches only: a run reading "Total Qty.:12Thank you" does not count as "Total
    // Qty.:12".
    static int count(const page::Document& d, int pageNo, const QString& text) {
        int n = 0;
        for (const page::TextRun& r : d.textRuns(pageNo))
            n += r.text == text;
        return n;
    }

private slots:
    void init() {
        f = std::make_unique<PrintFixture>();
        script = std::make_unique<Dialogs::Script>();
        f->insert("vendor", {{"uid", "V1"},
                             {"uname", "Valley Mills"},
                             {"address1", "4 Mill Rd"},
                             {"address2", "Unit 2"},
                             {"city", "Salem"},
                             {"st", "OR"},
                             {"zip", "97301"},
                             {"tel", "503-1"}});
        f->setDunMessage(u"Thank you"_s);
    }
    // Taken down in the reverse order of init, the script before the fixture.
    void cleanup() {
        script.reset();
        f.reset();
    }

    // Lines "itemno description qty unit" one a line of the table; the group rows printed.
    void groups_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("rows");
        // A group gives two rows: the summed quantity with the description, then the quantity for
        // each item suffix. Here 5 + 3 + 4 = 12, with S as 5 + 3 = 8 and M as 4.
        QTest::newRow("runs") << QStringList{u"SHIRT-S SHIRT 5 1"_s, u"SHIRT-S SHIRT 3 1"_s,
                                             u"SHIRT-M SHIRT 4 1"_s}
                              << QStringList{u"12|SHIRT"_s, u"S-(8)  M-(4)"_s};
        // The final group has no following line to close it, yet must still be printed. CAP has no
        // dash in its item number, so its suffix prints as a dot.
        QTest::newRow("last group")
            << QStringList{u"CAP CAP 1 1"_s, u"SHIRT-S SHIRT 5 1"_s, u"SHIRT-M SHIRT 4 1"_s,
                           u"SHIRT-M SHIRT 2 1"_s}
            << QStringList{u"1|CAP"_s, u".-(1)"_s, u"11|SHIRT"_s, u"S-(5)  M-(6)"_s};
        // Prices are compared as printed, to two decimals: 1.004 and 1.001 both read 1.00, so the
        // lines share a group.
        QTest::newRow("price text") << QStringList{u"A-X A 1 1.004"_s, u"A-Y A 1 1.001"_s}
                                    << QStringList{u"2|A"_s, u"X-(1)  Y-(1)"_s};
        // The same item and description at another price starts a new group.
        QTest::newRow("two prices") << QStringList{u"A-X A 1 1.00"_s, u"A-X A 1 1.50"_s}
                                    << QStringList{u"1|A"_s, u"X-(1)"_s, u"1|A"_s, u"X-(1)"_s};
        // Only neighbouring lines are joined. The second A comes after B and so gets its own group
        // instead of raising the first to 3.
        QTest::newRow("not adjacent")
            << QStringList{u"A-X A 1 1"_s, u"B-X B 1 1"_s, u"A-X A 2 1"_s}
            << QStringList{u"1|A"_s, u"X-(1)"_s, u"1|B"_s, u"X-(1)"_s, u"2|A"_s, u"X-(2)"_s};
        // Description and price must be compared separately. Run together, SHIRT with 11.50 and
        // SHIRT1 with 1.50 would both read SHIRT11.50 and merge wrongly.
        QTest::newRow("key as two fields")
            << QStringList{u"S-A SHIRT 1 11.50"_s, u"S-A SHIRT1 2 1.50"_s}
            << QStringList{u"1|SHIRT"_s, u"A-(1)"_s, u"2|SHIRT1"_s, u"A-(2)"_s};
        // The suffix is everything after the first dash, so A-B-C gives B-C. A trailing dash gives
        // an empty suffix, while no dash at all gives the dot.
        QTest::newRow("suffixes") << QStringList{u"ABC-RED X 1 1"_s, u"A-B-C X 1 1"_s,
                                                 u"ABC- X 1 1"_s, u"ABC X 1 1"_s}
                                  << QStringList{u"4|X"_s, u"RED-(1)  B-C-(1)  -(1)  .-(1)"_s};
        QTest::newRow("no lines") << QStringList{} << QStringList{};
    }
    void groups() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, rows);
        addOrder("P1");
        int n = 0;
        for (const QString& l : lines) {
            // The fields are split at single spaces, so a description in the table cannot hold
            // one.
            const QStringList p = l.split(u' ');
            line("P1", ++n, p[0], p[1], p[2].toDouble(), p[3].toDouble());
        }
        // With prices off the group rows carry quantity and description only, though the price
        // still decides where a group ends.
        QVERIFY(run("P1", "P1", false, false));
        QCOMPARE(int(f->sink.jobs().size()), 1);
        const QStringList body = bodyRows(f->sink.jobs()[0].document, 1);
        // The body is the groups, then the totals and the quantity line.
        const qsizetype foot = body.indexOf(u"Sub Total|100.00"_s);
        QVERIFY2(foot >= 0, qPrintable(body.join(u'\n')));
        QCOMPARE(body.mid(0, foot), rows);
    }

    // Leaving out prices drops the two price columns but not the footer amounts. The group total
    // is 12 x 1,234.50 = 14,814.00. A discount prints with a minus sign, and a zero one as .00
    // without a leading zero.
    void rowsAndFooters_data() {
        QTest::addColumn<bool>("showPrice");
        QTest::addColumn<double>("dc");
        QTest::addColumn<QString>("heads");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("discount");
        QTest::newRow("no price") << false << 12.5 << u"QTY|DESCRIPTION"_s << u"12|SHIRT"_s
                                  << u"Discount|-12.50"_s;
        QTest::newRow("price") << true << 0.0 << u"QTY|DESCRIPTION|PRICE|TOTAL"_s
                               << u"12|SHIRT|1,234.50|14,814.00"_s << u"Discount|.00"_s;
    }
    void rowsAndFooters() {
        QFETCH(bool, showPrice);
        QFETCH(double, dc);
        // The 0.5 amount covers the missing leading zero in the subtotal, and the remark of blanks
        // covers the case where nothing should be drawn.
        addOrder("P1", {{"dc", dc}, {"amount", 0.5}, {"remark", "   "}});
        line("P1", 1, "SHIRT-S", "SHIRT", 5, 1234.5);
        line("P1", 2, "SHIRT-S", "SHIRT", 3, 1234.5);
        line("P1", 3, "SHIRT-M", "SHIRT", 4, 1234.5);
        QVERIFY(run("P1", "P1", false, showPrice));
        const page::Document& d = f->sink.jobs()[0].document;
        const QStringList rows = drawnRows(d, 1);
        QVERIFY2(
            rows.contains(QTest::currentDataTag() == "price"_L1 ? u"12|SHIRT|1,234.50|14,814.00"_s
                                                                : u"12|SHIRT"_s),
            qPrintable(rows.join(u'\n')));
        QFETCH(QString, heads);
        QFETCH(QString, group);
        QFETCH(QString, discount);
        QVERIFY(rows.contains(heads));
        QVERIFY(rows.contains(group));
        QVERIFY(rows.contains(discount));
        QVERIFY(rows.contains(u"Sub Total|.50"_s));
        QVERIFY(rows.contains(u"TOTAL|110.00"_s));
        QVERIFY(find(d, 1, u"TOTAL"_s)->font.bold);
        QVERIFY(find(d, 1, u"Total Qty.:12"_s));
        // The overlay's box under it: the standing message, a blank remark adds nothing.
        QVERIFY(find(d, 1, u"Thank you"_s));
        QVERIFY(!find(d, 1, u"   "_s));
    }

    // The preview's footer: "Total Qty.:" directly followed by the standing message and the
    // remark.
    void previewFootText() {
        addOrder("P1");
        line("P1", 1, "A-X", "A", 12);
        QVERIFY(!run("P1", "P1", true));
        const page::Document& d = *f->preview.shown;
        QVERIFY(find(d, 1, u"Total Qty.:12Thank you"_s));
        QVERIFY(find(d, 1, u"Call first"_s));
    }

    // Orders of n lines, one group each: whatever n, the amounts stand once, on the last page;
    // each other page shows the labels alone.
    void previewFooters_data() {
        QTest::addColumn<int>("lines");
        // Each line is a group of two rows, so stepping the count moves the end of the body to
        // different heights on the page, including where the footer has little room.
        for (int n = 20; n <= 60; n += 4)
            QTest::addRow("%d", n) << n;
    }
    void previewFooters() {
        QFETCH(int, lines);
        addOrder("P1");
        for (int i = 1; i <= lines; ++i)
            line("P1", i, u"IT%1-R"_s.arg(i), u"ITEM %1"_s.arg(i), 1);
        QVERIFY(!run("P1", "P1", true));
        QCOMPARE(f->preview.shows, 1);
        QCOMPARE(f->preview.printableShows, 0);
        const page::Document& d = *f->preview.shown;
        QVERIFY(d.pageCount() >= 2);
        for (int p = 1; p <= d.pageCount(); ++p) {
            const bool last = p == d.pageCount();
            QCOMPARE(count(d, p, u"Sub Total"_s), 1);
            // The lines cost 5.00 each, so 100.00 can only come from the order's amount.
            QCOMPARE(count(d, p, u"100.00"_s), last ? 1 : 0);
            QCOMPARE(count(d, p, u"Page:     "_s), 1);
            QVERIFY(find(d, p, u"VENDOR"_s) && find(d, p, u"SHIP TO"_s));
            QVERIFY(!find(d, p, u"Phone : 503-1"_s));
            QCOMPARE(company(d, p)->font.size, 20.0);
            // No page number after the label.
            for (const page::TextRun& r : d.textRuns(p))
                QVERIFY(!QRegularExpression(u"^\\d+/\\d+$"_s).match(r.text).hasMatch());
        }
        // A preview leaves the order's status alone; only printing sets it to 1.
        QCOMPARE(status("P1"), 0);
        // One of the data rows is enough for the rendered sample.
        if (lines == 44)
            renderOrderPages(d, u"pogrpbydesc-preview"_s);
    }

    void printedPages() {
        addOrder("P1");
        for (int i = 1; i <= 30; ++i)
            line("P1", i, u"IT%1-R"_s.arg(i), u"ITEM %1"_s.arg(i), 1);
        addOrder("P2", {{"ordstatus", 1}});
        line("P2", 1, "CUP", "CUP", 4);
        // Two orders with two copies give four jobs in the order P1, P1, P2, P2. P2 already has
        // status 1 and is printed again all the same.
        QVERIFY(run("P1", "P2", false, true, u"2"_s));
        // Each order goes to the printer with its copies before the next one is drawn.
        QCOMPARE(int(f->sink.jobs().size()), 4);
        const page::Document& d = f->sink.jobs()[0].document;
        QCOMPARE(d.pageCount(), 3);
        QVERIFY(f->sink.jobs()[1].document.contains(1, u"ITEM 1"));
        QVERIFY(f->sink.jobs()[2].document.contains(1, u"CUP"));
        QVERIFY(f->sink.jobs()[3].document.contains(1, u"CUP"));
        // Unlike the preview, the printed pages have the phone line, page numbers and a larger
        // company name, and the message and remark stand on all three pages. The total quantity
        // appears on the last page only.
        for (int p = 1; p <= 3; ++p) {
            QCOMPARE(find(d, p, u"Purchase Order"_s)->box.top(), 720);
            QVERIFY(find(d, p, u"VENDOR :"_s) && find(d, p, u"SHIP TO :"_s));
            QVERIFY(find(d, p, u"Phone : 503-1"_s));
            QVERIFY(find(d, p, u"%1/3"_s.arg(p)));
            QVERIFY(find(d, p, u"Thank you"_s));
            QVERIFY(find(d, p, u"Call first"_s));
            QCOMPARE(company(d, p)->font.size, 24.0);
            QCOMPARE(count(d, p, u"Total Qty.:30"_s), p == 3 ? 1 : 0);
            for (const page::TextRun& r : d.textRuns(p))
                if (r.text.startsWith(u"ITEM "))
                    QVERIFY(r.box.top() >= 6400);
        }
        // Dividing both sides by 10 lets the first row start anywhere from 6400 to 6409.
        QCOMPARE(find(d, 1, u"ITEM 1"_s)->box.top() / 10, 6400 / 10);
        QCOMPARE(status("P1"), 1);
        QCOMPARE(status("P2"), 1);
        // The preview is unloaded once for the whole run, not once per order or copy.
        QCOMPARE(f->preview.unloads, 1);
        renderOrderPages(d, u"pogrpbydesc-print"_s);
    }

    // An order row another workstation holds: the print-job message, nothing printed, the
    // order left at 0.
    void heldRow() {
        addOrder("P1");
        line("P1", 1, "CUP", "CUP", 1);
        // The update is left uncommitted on a second connection, which keeps the row held while
        // the run tries to print it.
        std::unique_ptr<Connection> other = f->db.connect();
        other->begin();
        other->execute("UPDATE po SET remark = 'editing' WHERE invno = 'P1'");
        script->acknowledgeOkBoxes();
        QVERIFY(!run("P1", "P1", false));
        // The row is let go before its status is read back.
        other->rollback();
        QVERIFY(f->sink.jobs().empty());
        QCOMPARE(status("P1"), 0);
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.endsWith(
                     u" Couldn't complete print job ! Please try again after few seconds ..."_s),
                 qPrintable(boxes[0].text));
        // The failed job must not leave a document open in the writer.
        QVERIFY(!f->preview.writer().documentOpen());
    }

    // A Null text prints empty; a Null quantity stops the job with the code 3 message.
    void nulls() {
        addOrder("P1", {{"shipvia", QVariant()}, {"terms", QVariant()}});
        line("P1", 1, "CUP", QVariant(), 2);
        QVERIFY(run("P1", "P1", false));
        // Both forms are accepted: the empty description may appear as an empty cell or not be
        // drawn at all.
        QVERIFY(drawnRows(f->sink.jobs()[0].document, 1).contains(u"2||5.00|10.00"_s) ||
                drawnRows(f->sink.jobs()[0].document, 1).contains(u"2|5.00|10.00"_s));
        addOrder("P2");
        line("P2", 1, "CUP", "CUP", 2);
        // The helper takes the quantity as a number and cannot store a Null, so it is set
        // afterwards.
        f->db.db().execute("UPDATE podetail SET qord = NULL WHERE invno = 'P2'");
        script->acknowledgeOkBoxes();
        QVERIFY(!run("P2", "P2", false));
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        // The single box belongs to P2, which also shows that the Null texts of P1 raised none.
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.startsWith(u"Error occured! Error Msg: "_s));
        QVERIFY(boxes[0].text.contains(u"P2"_s));
        QCOMPARE(status("P2"), 0);
    }

    // An empty selection: nothing printed, no preview shown, and the user is told so.
    void emptySelection() {
        script->acknowledgeOkBoxes();
        QVERIFY(!run("P1", "P9", true));
        QVERIFY(!f->preview.shown);
        QVERIFY(!run("P1", "P9", false));
        QVERIFY(f->sink.jobs().empty());
        const QString said =
            u"Purchase Order No : P1 - P9 not found! No purchase order selected."_s;
        // Preview and print report the same text, once each.
        QCOMPARE(script->messages(), (QStringList{said, said}));
    }

    // The standard, the grouped and the agreement previews of a range of orders of 40 lines.
    void previewsOfARange() {
        // One transaction covers all 410 inserts, ten orders of one header and 40 lines.
        f->db.db().begin();
        for (int o = 0; o < 10; ++o) {
            const QString no = u"P%1"_s.arg(o, 5, 10, QChar(u'0'));
            addOrder(no, {{"canceldate", QDate(2024, 6, 1)}, {"tax", 0}, {"fob", "ORIGIN"}});
            for (int l = 1; l <= 40; ++l)
                line(no, l, u"A%1-%2"_s.arg(l / 3).arg(l % 3), u"ITEM %1"_s.arg(l / 3), 1, 2);
        }
        f->db.db().commit();
        // No box is expected here; if one comes up, it is acknowledged and its text appears in the
        // failure output below.
        script->acknowledgeOkBoxes();
        const LayoutContext ctx = f->context(PrintFixture::range(u"P00000"_s, u"P99999"_s));
        // The results are ignored, since a preview's false does not mean failure. The test goes by
        // the empty message list and the three previews shown.
        po::runPurchaseOrders(ctx, po::RegPo(), true);
        po::printGrpByDesc(ctx, true);
        po::printAgreementPo(ctx, po::vendItemColumns(), true);
        QVERIFY2(script->messages().isEmpty(), qPrintable(script->messages().join(u"\n"_s)));
        QCOMPARE(f->preview.shows, 3);
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included here for the
// Q_OBJECT parts to be defined.
QTEST_MAIN(TestPoGrpByDesc)
#include "tst_pogrpbydesc.moc"
