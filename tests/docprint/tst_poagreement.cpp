/*
 * Prints and previews agreement purchase orders with printAgreementPo and checks the resulting
 * pages: texts, column edges, totals, page numbers and the status left on the order. Four column
 * sets go through the same function, passed in as an AgreementColumns value: vendItemColumns by
 * default, longDescRemarkColumns, cardNoColumns and impPoColumns. Tests store items, orders and
 * lines in a new fixture, call run, and read the sink's jobs or the previewed document. Positions
 * are in twips from the page edge unless a helper subtracts the 720 margin. The result is true for
 * a finished print and false for a preview or a stopped job.
 */
#include <QImage>
#include <QPainter>
#include <QTest>

#include "base/Connection.h"
#include "docprint/poprint/AgreementPoLayout.h"
#include "tests/docprint/OrderFixture.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// The agreement purchase orders: the line table with its columns, the totals, the remark and
// the agreement block of the body, and the page header drawn over every page of each order.
class TestPoAgreement : public QObject {
    Q_OBJECT

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;

    // Writes an order with default fields, which the caller's map replaces or extends; a
    // QVariant() in the map stores Null. The default freight, tax and dc change a total by 10 +
    // 8.25 - 5 = 13.25, a sum that comes back in several expected TOTAL rows. sadressname is not
    // among the defaults and stays Null.
    void addOrder(const QString& invno, const QVariantMap& fields = {}) {
        QVariantMap row{{"invno", invno},
                        {"custno", "V1"},
                        {"invdate", QDate(2024, 5, 2)},
                        {"orddate", QDate(2024, 5, 9)},
                        {"canceldate", QDate(2024, 6, 1)},
                        {"terms", "N30"},
                        {"shipvia", "TRUCK"},
                        {"fob", "ORIGIN"},
                        {"payflag", 0},
                        {"ordtype", 0},
                        {"freight", 10},
                        {"tax", 8.25},
                        {"dc", 5},
                        {"remark", "Call first"},
                        {"ordstatus", 0}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->insert("po", row);
    }
    void line(const QString& invno, int n, const QString& itemno, double qord, double unit,
              const QVariantMap& fields = {}) {
        // The autonum value pads the line number to four digits, as in P1-0001, so the values sort
        // as text in line order up to 9999.
        QVariantMap row{{"autonum", u"%1-%2"_s.arg(invno).arg(n, 4, 10, QChar(u'0'))},
                        {"invno", invno},
                        {"linenum", n},
                        {"itemno", itemno},
                        {"itype", "I"},
                        {"description", "Desc " + itemno},
                        {"qord", qord},
                        {"um", "EA"},
                        {"unit", unit},
                        {"extended", qord * unit}};
        // Overrides come last, so a test can store an extended amount that differs from quantity
        // times price and see which of the two the layout prints.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->insert("podetail", row);
    }
    void item(const QString& uid, const QVariant& custom2) {
        item(uid, QVariantMap{{"custom2", custom2}});
    }
    void item(const QString& uid, const QVariantMap& fields) {
        QVariantMap row{{"uid", uid}, {"itemrow", ""}, {"itemcol", ""}, {"uname", uid}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->insert("item", row);
    }
    // The range includes both ends. Copies travel as text, as the print window holds them, which
    // lets a test pass a fraction such as 2.7.
    bool run(const QString& from, const QString& to, bool preview, const QString& copies = u"1"_s,
             const po::AgreementColumns& c = po::vendItemColumns()) {
        PrintWindow w = PrintFixture::range(from, to);
        w.copies = copies;
        return po::printAgreementPo(f->context(w), c, preview);
    }
    // The left and right edges of a text relative to the margin.
    static int leftOf(const page::Document& d, int pageNo, const QString& text) {
        const page::TextRun* r = find(d, pageNo, text);
        // 720 twips is the half-inch margin; -1 says that the text is not on the page.
        return r ? r->box.left() - 720 : -1;
    }
    static int rightOf(const page::Document& d, int pageNo, const QString& text) {
        const page::TextRun* r = find(d, pageNo, text);
        // right() is taken as the last position inside the box, as with QRect, so 1 is added to
        // get the edge itself.
        return r ? r->box.right() + 1 - 720 : -1;
    }
    int status(const QString& invno) {
        return f->db.db().queryValue("SELECT ordstatus FROM po WHERE invno = ?", {invno})->toInt();
    }
    // Jobs count from 0 in the order of printing, copies included. The reference points into the
    // sink and must not be used after the sink is cleared.
    const page::Document& printed(int job = 0) { return f->sink.jobs().at(job).document; }
    static const page::TextRun* find(const page::Document& d, int pageNo, const QString& text) {
        for (const page::Op& op : d.page(pageNo).ops)
            if (const auto* t = std::get_if<page::TextRun>(&op.what); t && t->text == text)
                return t;
        return nullptr;
    }
    // The rows whose first cell is the text.
    static QString rowStarting(const page::Document& d, int pageNo, const QString& first) {
        // With the bar appended the first cell must match as a whole: NO finds the row NO|VENDOR
        // NO but not one that starts with NOTE. A row of a single cell has no bar and is not
        // found.
        for (const QString& r : drawnRows(d, pageNo))
            if (r.startsWith(first + u'|'))
                return r;
        return u"<none>"_s;
    }

private slots:
    // V1 has a second address line and V2 has none, a difference that vendorBlocks depends on; V9,
    // used there too, is not stored.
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
                             {"country", "USA"},
                             {"tel", "503-1"}});
        f->insert("vendor", {{"uid", "V2"},
                             {"uname", "Coast Co"},
                             {"address1", "9 Bay St"},
                             {"city", "Astoria"},
                             {"st", "OR"},
                             {"zip", "97103"},
                             {"country", "USA"}});
    }
    void cleanup() {
        script.reset();
        f.reset();
    }

    void lineRows() {
        item("A", "V-A");
        item("C", QVariant());
        addOrder("P1");
        // The four extended amounts add up to 1481.40 + 50 + 0 - 1431.40 = 100, the base of the
        // TOTAL row.
        line("P1", 1, "A", 12, 123.45, {{"extended", 1481.4}});
        line("P1", 2, "B", 2.5, 20, {{"extended", 50}});
        line("P1", 3, "A", 1, 0, {{"extended", 0}});
        line("P1", 4, "C", 1, 0.5, {{"extended", -1431.4}});
        QVERIFY(run("P1", "P1", false));
        const page::Document& d = printed();
        // drawnRows joins the drawn cells of a row with bars and an empty cell leaves no gap, so
        // row 2 goes from the line number straight to item B.
        const QStringList rows = drawnRows(d, 1);
        QVERIFY2(rows.contains(u"1|V-A|A|Desc A|EA| 12|123.45|1,481.40"_s),
                 qPrintable(rows.join(u'\n')));
        // A missing item and a Null custom2 leave the cell empty, also after a line with one.
        QVERIFY(rows.contains(u"2|B|Desc B|EA| 2.5|20.00|50.00"_s));
        // The price format drops a zero before the point: 0 prints as .00 and 0.5 as .50.
        QVERIFY(rows.contains(u"3|V-A|A|Desc A|EA| 1|.00|.00"_s));
        QVERIFY(rows.contains(u"4|C|Desc C|EA| 1|.50|-1,431.40"_s));
        // 100 + 10 + 8.25 - 5; 12 + 2.5 gives the even 14, then 16.
        QVERIFY(rows.contains(u"TOTAL|16|113.25"_s));
        QVERIFY(find(d, 1, u"TOTAL"_s)->font.bold);
        QVERIFY(find(d, 1, u"Special Instruction/Remark:"_s)->font.bold);
        QVERIFY(find(d, 1, u"Call first"_s));
        QCOMPARE(status("P1"), 1);
        renderOrderPages(d, u"impponditem-print"_s);
    }

    // Tells rounding after each line from rounding once at the end: 2.5 goes to the even 2 and 1
    // more gives 3, while the plain sum 3.5 would go to 4. lineRows cannot show this, because
    // there the plain sum 16.5 also ends at 16. The amount is 2.5 + 1 + 13.25 = 16.75.
    void quantityTotalHalfEven() {
        addOrder("P1", {{"remark", "   "}});
        line("P1", 1, "A", 2.5, 1);
        line("P1", 2, "B", 1, 1);
        QVERIFY(run("P1", "P1", false));
        const QStringList rows = drawnRows(printed(), 1);
        QVERIFY2(rows.contains(u"TOTAL|3|16.75"_s), qPrintable(rows.join(u'\n')));
        // A blank remark adds nothing under its heading.
        QVERIFY(find(printed(), 1, u"Special Instruction/Remark:"_s));
        QVERIFY(!find(printed(), 1, u"   "_s));
    }

    // The agreement block: from 12900 of the last page, its paragraphs at 8 and 10 pt.
    void agreementBlock() {
        addOrder("P1");
        for (int i = 1; i <= 60; ++i)
            line("P1", i, u"IT%1"_s.arg(i), 1, 1);
        QVERIFY(run("P1", "P1", false));
        const page::Document& d = printed();
        QVERIFY(d.pageCount() >= 2);
        const int last = d.pageCount();
        const QString first =
            u"Please fax/mail back this purchase order with confirmation date and signature of "
            "authorized person"_s;
        for (int p = 1; p < last; ++p)
            QVERIFY(!find(d, p, first));
        QCOMPARE(find(d, last, first)->box.top(), 12900);
        QCOMPARE(find(d, last, first)->font.size, 8.0);
        QCOMPARE(find(d, last, u"THIS AGREEMENT WILL BE MET IN COMPLETION AND ITS ENTIRETY."_s)
                     ->font.size,
                 10.0);
        QVERIFY(find(d, last, QString(55, u'_') + QString(11, u' ') + QString(25, u'_')));
        // The page header ends above 4392, and description rows must start at or below that height
        // on each page, the continuation pages included.
        for (int p = 1; p <= last; ++p) {
            QVERIFY(find(d, p, u"Page: %1/%2"_s.arg(p).arg(last)));
            for (const page::TextRun& r : d.textRuns(p))
                if (r.text.startsWith(u"Desc IT"))
                    QVERIFY(r.box.top() >= 4392);
        }
        renderOrderPages(d, u"imppovenditem-long"_s);
    }

    void header() {
        addOrder("P1");
        line("P1", 1, "A", 1, 1);
        QVERIFY(run("P1", "P1", false));
        const page::Document& d = printed();
        QCOMPARE(find(d, 1, u"  PURCHASE ORDER"_s)->font.size, 18.0);
        const page::TextRun* number = find(d, 1, QString(21, u' ') + u"P.O NO :P1"_s);
        QVERIFY(number);
        QCOMPARE(number->font.size, 10.0);
        QCOMPARE(rowStarting(d, 1, u"VENDOR:"_s),
                 u"VENDOR:|Valley Mills|4 Mill Rd|Unit 2|Salem, OR 97301 USA|BILL TO:|"
                 "Harbor Supply Co|12 Dock Street|Portland, OR 97201"_s);
        // invdate appears as DATE, orddate as SHIP DATE and canceldate as CANCEL DATE, each as
        // month, day and two-digit year.
        QCOMPARE(rowStarting(d, 1, u"*DATE     :"_s),
                 u"*DATE     :|05/02/24|SHIP TO:|SAME AS ABOVE"_s);
        QCOMPARE(rowStarting(d, 1, u"*SHIP DATE:"_s),
                 u"*SHIP DATE:|05/09/24|*CANCEL DATE:|06/01/24"_s);
        QVERIFY(rowStarting(d, 1, u"NO"_s).startsWith(u"NO|VENDOR NO|ITEM NO|DESCRIPTION"_s));
        QList<int> widths;
        for (const page::Op& op : d.page(1).ops)
            if (const auto* l = std::get_if<page::Line>(&op.what); l && l->from.y() < 4392)
                widths << l->widthTwips;
        QCOMPARE(widths, (QList<int>{20, 10, 10}));
        // The header ends above the body.
        QVERIFY(find(d, 1, u"NO"_s)->box.bottom() < 4392);
    }

    void vendorBlocks_data() {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("row");
        QTest::newRow("four lines")
            << u"V1"_s << u"VENDOR:|Valley Mills|4 Mill Rd|Unit 2|Salem, OR 97301 USA"_s;
        QTest::newRow("three lines") << u"V2"_s << u"VENDOR:|Coast Co|9 Bay St|Astoria, OR 97103"_s;
        QTest::newRow("not found") << u"V9"_s << u"VENDOR:|*** Vendor Not Fount ***"_s;
    }
    void vendorBlocks() {
        QFETCH(QString, vendor);
        QFETCH(QString, row);
        addOrder("P1", {{"custno", vendor}});
        QVERIFY(run("P1", "P1", false));
        const page::Document& d = printed();
        QVERIFY2(rowStarting(d, 1, u"VENDOR:"_s).startsWith(row + u"|BILL TO:"_s),
                 qPrintable(rowStarting(d, 1, u"VENDOR:"_s)));
        // Three lines and a filler, or four: the rows below stand at one height.
        static std::optional<int> dateTop;
        const int top = find(d, 1, u"*DATE     :"_s)->box.top();
        // The static keeps its value between data rows, so the row with four vendor lines sets the
        // height and the one with three is compared to it. V9 is left out, since its block holds a
        // single message line.
        if (vendor != u"V9"_s) {
            if (!dateTop)
                dateTop = top;
            QCOMPARE(top, *dateTop);
        }
    }

    void shipTo_data() {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("address2");
        QTest::addColumn<QStringList>("rows");
        const QString same = u"*DATE     :|05/02/24|SHIP TO:|SAME AS ABOVE"_s;
        // The leading blank counts: " None" means no ship-to address, just like an empty or Null
        // name, whereas "None" without the blank is printed as a name.
        QTest::newRow("none") << QVariant(u" None"_s) << QVariant()
                              << QStringList{same, u"*SHIP VIA :|TRUCK"_s};
        QTest::newRow("empty") << QVariant(u""_s) << QVariant() << QStringList{same};
        QTest::newRow("null") << QVariant() << QVariant() << QStringList{same};
        // An address2 of blanks takes no row, so the city stands beside TERM; with Gate 4 in the
        // next case it moves down to F.O.B.
        QTest::newRow("None as name")
            << QVariant(u"None"_s) << QVariant(u"  "_s)
            << QStringList{u"*DATE     :|05/02/24|SHIP TO:|None"_s, u"*SHIP VIA :|TRUCK|1 Dock"_s,
                           u"*TERM     :|N30|Joliet, IL 60431 USA"_s, u"*F.O.B.   :|ORIGIN"_s};
        QTest::newRow("second line")
            << QVariant(u"Depot"_s) << QVariant(u"Gate 4"_s)
            << QStringList{u"*DATE     :|05/02/24|SHIP TO:|Depot"_s, u"*SHIP VIA :|TRUCK|1 Dock"_s,
                           u"*TERM     :|N30|Gate 4"_s,
                           u"*F.O.B.   :|ORIGIN|Joliet, IL 60431 USA"_s};
    }
    void shipTo() {
        QFETCH(QVariant, name);
        QFETCH(QVariant, address2);
        QFETCH(QStringList, rows);
        // The other address fields are filled whatever the name is, so the name alone decides
        // between the address and SAME AS ABOVE.
        addOrder("P1", {{"sadressname", name},
                        {"saddress1", "1 Dock"},
                        {"saddress2", address2},
                        {"scity", "Joliet"},
                        {"sstate", "IL"},
                        {"szip", "60431"},
                        {"scountry", "USA"}});
        QVERIFY(!run("P1", "P1", true));
        const page::Document& d = *f->preview.shown;
        for (const QString& r : rows) {
            const QString first = r.section(u'|', 0, 0);
            QCOMPARE(rowStarting(d, 1, first), r);
        }
        // The preview writes nothing: a Null name stays Null.
        QCOMPARE(f->db.db().queryValue("SELECT sadressname FROM po")->isNull(), name.isNull());
        QCOMPARE(status("P1"), 0);
    }

    // A preview of three orders holds all three, each numbered on its own.
    void previewOfThree() {
        // With one line each, the orders take one page each, so page 2 belongs to P2 and reads 1/1
        // rather than 2/3.
        for (const QString& n : {u"P1"_s, u"P2"_s, u"P3"_s}) {
            addOrder(n);
            line(n, 1, "A", 1, 1);
        }
        QVERIFY(!run("P1", "P3", true));
        QCOMPARE(f->preview.shows, 1);
        const page::Document& d = *f->preview.shown;
        QCOMPARE(d.pageCount(), 3);
        for (int p = 1; p <= 3; ++p) {
            QVERIFY(find(d, p, QString(21, u' ') + u"P.O NO :P%1"_s.arg(p)));
            QVERIFY(find(d, p, u"Page: 1/1"_s));
        }
        QCOMPARE(status("P1"), 0);
        renderOrderPages(d, u"imppovenditem-preview"_s);
    }

    void copies() {
        addOrder("P1");
        addOrder("P2", {{"ordstatus", 1}});
        QVERIFY(run("P1", "P2", false, u"2"_s));
        // Two orders times two copies. The copies of an order stay together: jobs 0 and 1 are P1,
        // jobs 2 and 3 are P2, which prints although its status is already 1.
        QCOMPARE(int(f->sink.jobs().size()), 4);
        QVERIFY(find(printed(1), 1, QString(21, u' ') + u"P.O NO :P1"_s));
        QVERIFY(find(printed(2), 1, QString(21, u' ') + u"P.O NO :P2"_s));
        QCOMPARE(status("P1"), 1);
        QCOMPARE(f->preview.unloads, 1);
        // Only the mark changed: the other columns are as they were.
        QVERIFY(f->db.db().queryValue("SELECT sadressname FROM po WHERE invno = 'P1'")->isNull());
    }

    void heldRow() {
        addOrder("P1");
        // The update stays uncommitted while run works, so the row is still held when run needs
        // it; the test rolls it back before it reads the status.
        std::unique_ptr<Connection> other = f->db.connect();
        other->begin();
        other->execute("UPDATE po SET remark = 'editing' WHERE invno = 'P1'");
        script->acknowledgeOkBoxes();
        QVERIFY(!run("P1", "P1", false));
        other->rollback();
        QVERIFY(f->sink.jobs().empty());
        QCOMPARE(status("P1"), 0);
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.endsWith(
            u" Couldn't complete print job ! Please try again after few seconds ..."_s));
    }

    void longDescRemark() {
        // Three ways of having no long name: N has Null and Q has no item row, and both fall back
        // to the line's description; Z has an empty text, which counts as a long name and leaves
        // the cell empty.
        item("A", QVariantMap{{"unamelong", "Long name of A"}});
        item("N", QVariantMap{{"unamelong", QVariant()}});
        item("Z", QVariantMap{{"unamelong", ""}});
        addOrder("P1", {{"freight", 0}, {"tax", 0}, {"dc", 0}});
        // 25 is not 1 times 10, which shows that the row prints the stored amount. This column set
        // writes prices and amounts without fixed decimals, as 10 and 0.5, while the TOTAL row
        // keeps two, as in 25.00.
        line("P1", 1, "A", 1, 10, {{"extended", 25}});
        line("P1", 2, "N", 1, 0.5, {{"extended", 0}});
        line("P1", 3, "Q", 2, 0, {{"extended", 0}});
        line("P1", 4, "Z", 1, 0, {{"extended", 0}});
        QVERIFY(run("P1", "P1", false, u"1"_s, po::longDescRemarkColumns()));
        const page::Document& d = printed();
        const QStringList rows = drawnRows(d, 1);
        QVERIFY2(rows.contains(u"1|A|Long name of A|EA| 1|10|25"_s), qPrintable(rows.join(u'\n')));
        QVERIFY(rows.contains(u"2|N|Desc N|EA| 1|0.5|0"_s));
        QVERIFY(rows.contains(u"3|Q|Desc Q|EA| 2|0|0"_s));
        QVERIFY(rows.contains(u"4|Z|EA| 1|0|0"_s));
        QVERIFY(rows.contains(u"TOTAL|5|25.00"_s));
        QVERIFY(rows.contains(u"NO|ITEM NO|DESCRIPTION|U/M|QTY|PRICE|TOTAL"_s));
        // Heads, rows and totals on the same edges.
        QCOMPARE(leftOf(d, 1, u"DESCRIPTION"_s), leftOf(d, 1, u"Long name of A"_s));
        QCOMPARE(leftOf(d, 1, u"TOTAL"_s), leftOf(d, 1, u"Long name of A"_s));
        // Column edges are measured from the margin; up to 60 twips are allowed between the edge
        // and the text.
        QVERIFY(qAbs(leftOf(d, 1, u"DESCRIPTION"_s) - 2000) <= 60);
        QCOMPARE(rightOf(d, 1, u"25.00"_s), rightOf(d, 1, u"25"_s));
        QVERIFY(qAbs(rightOf(d, 1, u"25"_s) - 10800) <= 60);
        renderOrderPages(d, u"polongdescremark"_s);
    }

    void cardNo() {
        // VEND NO comes from custom2 and CARD NO from custom1. Q has no item row and follows A, so
        // a value carried over from the line before would show up in it; B and C each lack one of
        // the two.
        item("A", QVariantMap{{"custom1", "C-A"}, {"custom2", "V-A"}});
        item("B", QVariantMap{{"custom1", QVariant()}, {"custom2", "V-B"}});
        item("C", QVariantMap{{"custom1", "C-C"}, {"custom2", QVariant()}});
        addOrder("P1");
        line("P1", 1, "A", 1, 1);
        line("P1", 2, "Q", 1, 1);
        line("P1", 3, "B", 1, 1);
        line("P1", 4, "C", 1, 1);
        QVERIFY(run("P1", "P1", false, u"1"_s, po::cardNoColumns()));
        const page::Document& d = printed();
        const QStringList rows = drawnRows(d, 1);
        QVERIFY2(rows.contains(u"1|V-A|C-A|A|Desc A|EA| 1|1.00|1.00"_s),
                 qPrintable(rows.join(u'\n')));
        QVERIFY(rows.contains(u"2|Q|Desc Q|EA| 1|1.00|1.00"_s));
        QVERIFY(rows.contains(u"3|V-B|B|Desc B|EA| 1|1.00|1.00"_s));
        QVERIFY(rows.contains(u"4|C-C|C|Desc C|EA| 1|1.00|1.00"_s));
        QVERIFY(rows.contains(u"TOTAL|4|17.25"_s));
        QVERIFY(rows.contains(u"NO|VEND NO|CARD NO|ITEM NO|DESCRIPTION|U/M|QTY|PRICE|TOTAL"_s));
        // These columns start at 500, 1500 and, further down, 4000 from the margin, and text
        // stands 50 inside its cell.
        QCOMPARE(leftOf(d, 1, u"V-B"_s), 500 + 50);
        QCOMPARE(leftOf(d, 1, u"C-C"_s), 1500 + 50);
        QCOMPARE(leftOf(d, 1, u"CARD NO"_s), 1500 + 50);
        QCOMPARE(leftOf(d, 1, u"TOTAL"_s), leftOf(d, 1, u"DESCRIPTION"_s));
        QCOMPARE(leftOf(d, 1, u"DESCRIPTION"_s), 4000 + 50);
        QVERIFY(qAbs(rightOf(d, 1, u"17.25"_s) - (10800 - 50)) <= 1);
        renderOrderPages(d, u"imppocardno"_s);
    }

    void impPoBasis_data() {
        QTest::addColumn<QVariant>("payflag");
        QTest::addColumn<QVariant>("ordtype");
        QTest::addColumn<QString>("row");
        // payflag and ordtype choose the quantity of the line stored below, which has qord 4,
        // qbord 3 and qshp 2. Both at 0 print qord with the stored amount 7, not 4 x 2 = 8. An
        // ordtype of 1 or Null, here with payflag 1 and 0, prints qbord and 3 x 2 = 6. With
        // ordtype 0, a payflag of 3 or Null prints qshp and 2 x 2 = 4.
        QTest::newRow("ordered") << QVariant(0) << QVariant(0) << u"1|A|Desc A|EA| 4|2.00|7.00"_s;
        QTest::newRow("back order")
            << QVariant(1) << QVariant(1) << u"1|A|Desc A|EA| 3|2.00|6.00"_s;
        QTest::newRow("null ordtype")
            << QVariant(0) << QVariant() << u"1|A|Desc A|EA| 3|2.00|6.00"_s;
        QTest::newRow("received") << QVariant(3) << QVariant(0) << u"1|A|Desc A|EA| 2|2.00|4.00"_s;
        QTest::newRow("null payflag")
            << QVariant() << QVariant(0) << u"1|A|Desc A|EA| 2|2.00|4.00"_s;
    }
    void impPoBasis() {
        QFETCH(QVariant, payflag);
        QFETCH(QVariant, ordtype);
        QFETCH(QString, row);
        addOrder("P1", {{"payflag", payflag}, {"ordtype", ordtype}});
        line("P1", 1, "A", 4, 2, {{"qbord", 3}, {"qshp", 2}, {"extended", 7}});
        QVERIFY(run("P1", "P1", false, u"1"_s, po::impPoColumns()));
        const QStringList rows = drawnRows(printed(), 1);
        QVERIFY2(rows.contains(row), qPrintable(rows.join(u'\n')));
    }

    void impPoPages() {
        addOrder("P1", {{"freight", 0}, {"tax", 0}, {"dc", 0}, {"sadressname", "Depot"}});
        // Each amount prints as 1.00, yet the total is 2.01: the unrounded 1.004 + 1.004 = 2.008
        // is rounded once at the end.
        line("P1", 1, "A", 1, 1.004, {{"extended", 1.004}});
        line("P1", 2, "B", 1, 1.004, {{"extended", 1.004}});
        addOrder("P2");
        for (int i = 1; i <= 70; ++i)
            line("P2", i, u"IT%1"_s.arg(i), 1, 1);
        // The fraction in 2.7 is cut off, giving two copies of each order and four jobs; rounding
        // to 3 would give six.
        QVERIFY(run("P1", "P2", false, u"2.7"_s, po::impPoColumns()));
        QCOMPARE(int(f->sink.jobs().size()), 4);
        const page::Document& d = printed();
        const QStringList rows = drawnRows(d, 1);
        QVERIFY2(rows.contains(u"1|A|Desc A|EA| 1|1.00|1.00"_s), qPrintable(rows.join(u'\n')));
        QVERIFY(rows.contains(u"TOTAL|2|2.01"_s));
        // The ship-to is always the bill-to.
        QCOMPARE(rowStarting(d, 1, u"*DATE     :"_s),
                 u"*DATE     :|05/02/24|SHIP TO:|SAME AS ABOVE"_s);
        QCOMPARE(find(d, 1, QString(21, u' ') + u"P.O NO :P1"_s)->font.size, 14.0);
        const page::TextRun* block = find(d, 1,
                                          u"Please fax/mail back this purchase order with "
                                          "confirmation date and signature of"_s);
        QVERIFY(block);
        QCOMPARE(block->box.top(), 12500);
        QVERIFY(block->font.bold);
        QCOMPARE(block->font.size, 10.0);
        QVERIFY(find(d, 1, u"Page: 1/1"_s));
        const page::Document& second = printed(2);
        QVERIFY(second.pageCount() >= 2);
        for (int p = 1; p <= second.pageCount(); ++p) {
            QVERIFY(find(second, p, u"Page: %1/%2"_s.arg(p).arg(second.pageCount())));
            for (const page::TextRun& r : second.textRuns(p))
                if (r.text.startsWith(u"Desc IT"))
                    QVERIFY(r.box.top() >= 4608);
        }
        QCOMPARE(status("P1"), 1);
        QCOMPARE(status("P2"), 1);
        renderOrderPages(second, u"imppo"_s);

        // A second run prints again and writes nothing.
        f->db.db().execute("UPDATE po SET ordstatus = 5 WHERE invno = 'P2'");
        // P2 keeps its 5, so printing does not set the mark over a status that is already other
        // than 0; the two new jobs bring the count to 6.
        QVERIFY(run("P1", "P2", false, u"1"_s, po::impPoColumns()));
        QCOMPARE(int(f->sink.jobs().size()), 6);
        QCOMPARE(status("P2"), 5);
    }

    // Whatever the length of the body, the block stands at 12500 of the last page; a page it
    // takes alone carries the full head.
    void blockPage_data() {
        QTest::addColumn<bool>("impPo");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("first");
        QTest::newRow("IMPPO") << true << 12500
                               << u"Please fax/mail back this purchase order with confirmation "
                                  "date and signature of"_s;
        QTest::newRow("IMPPO-VENDITEM")
            << false << 12900
            << u"Please fax/mail back this purchase order with confirmation date and signature "
               "of authorized person"_s;
    }
    void blockPage() {
        QFETCH(bool, impPo);
        QFETCH(int, top);
        QFETCH(QString, first);
        // Looks for a line count at which the body fills its pages so far that the block is pushed
        // to a page without lines. That count depends on the row heights, so it is searched for
        // between 20 and 50 instead of being fixed.
        bool alone = false;
        for (int n = 20; n <= 50 && !alone; ++n) {
            // init does not run between rounds of this loop, so the sink and both tables are
            // cleared here; printed() then refers to the job of this round.
            f->sink.clear();
            f->db.db().execute("DELETE FROM podetail");
            f->db.db().execute("DELETE FROM po");
            addOrder("P1");
            for (int i = 1; i <= n; ++i)
                line("P1", i, u"IT%1"_s.arg(i), 1, 1);
            QVERIFY(
                run("P1", "P1", false, u"1"_s, impPo ? po::impPoColumns() : po::vendItemColumns()));
            const page::Document& d = printed();
            const int last = d.pageCount();
            QCOMPARE(find(d, last, first)->box.top(), top);
            // The block ends above the bottom margin.
            for (const page::TextRun& r : d.textRuns(last))
                QVERIFY(r.box.bottom() < 15840 - 720);
            bool lines = false;
            for (const page::TextRun& r : d.textRuns(last))
                lines = lines || r.text.startsWith(u"Desc IT");
            if (!lines) {
                alone = true;
                QVERIFY(find(d, last, u"  PURCHASE ORDER"_s));
                QVERIFY(find(d, last, u"Page: %1/%1"_s.arg(last)));
            }
        }
        // Without this check the test would pass even if no count in the range had produced such a
        // page.
        QVERIFY(alone);
    }

    // An order whose copies did not reach the printer keeps no mark; those before it keep theirs.
    void impPoSinkFailure() {
        addOrder("P1");
        addOrder("P2");
        HookedSink sink;
        // The hook runs before each job and makes job 1 alone fail. Job 0 is P1 and goes through,
        // job 1 is P2.
        sink.beforePrint = [&](int job) { sink.setFailing(job == 1); };
        PrintWindow w = PrintFixture::range(u"P1"_s, u"P2"_s);
        // run uses the fixture's own sink, so the context is built here and its sink replaced by
        // the failing one, which must live until the print returns.
        LayoutContext ctx = f->context(w);
        ctx.sink = &sink;
        script->acknowledgeOkBoxes();
        QVERIFY(!po::printAgreementPo(ctx, po::impPoColumns(), false));
        QCOMPARE(status("P1"), 1);
        QCOMPARE(status("P2"), 0);
        QCOMPARE(script->messages().size(), 1);
    }

    void impPoHeldRow() {
        // P1 comes before the held order and is printed; the run ends at P2, so one job is in the
        // sink.
        addOrder("P1", {{"ordstatus", 1}});
        addOrder("P2");
        std::unique_ptr<Connection> other = f->db.connect();
        other->begin();
        other->execute("UPDATE po SET remark = 'editing' WHERE invno = 'P2'");
        script->acknowledgeOkBoxes();
        QVERIFY(!run("P1", "P2", false, u"1"_s, po::impPoColumns()));
        other->rollback();
        QCOMPARE(int(f->sink.jobs().size()), 1);
        QCOMPARE(status("P2"), 0);
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.endsWith(
            u" Couldn't complete print job ! Please try again after few seconds ..."_s));
    }

    // Null texts print empty; a Null amount stops the job naming the order.
    void nulls() {
        // Null in a text field leaves out its cell: the expected row has neither description nor
        // unit of measure.
        addOrder("P1", {{"shipvia", QVariant()}, {"fob", QVariant()}});
        line("P1", 1, "A", 1, 1, {{"description", QVariant()}, {"um", QVariant()}});
        QVERIFY(run("P1", "P1", false));
        QVERIFY(drawnRows(printed(), 1).contains(u"1|A| 1|1.00|1.00"_s));
        // freight enters the total, so unlike the texts above it cannot be left empty: run returns
        // false for P2.
        addOrder("P2", {{"freight", QVariant()}});
        script->acknowledgeOkBoxes();
        QVERIFY(!run("P2", "P2", false));
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.startsWith(u"Error occured! Error Msg: "_s));
        QVERIFY(boxes[0].text.contains(u"P2"_s));
    }
};

QTEST_MAIN(TestPoAgreement)
#include "tst_poagreement.moc"
