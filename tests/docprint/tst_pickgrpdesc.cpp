/*
 * Runs printPickGrpDesc over orders stored in a fixture database and compares what reaches the
 * fixture's print sink or its preview. Tests get a new fixture and dialog script from init, fill
 * in orders and lines, start one run, then read the captured documents by exact text or as rows of
 * cells joined with '|'. Order status is read back from the database, because a finished print
 * marks an order with 1 while a preview or a stopped run leaves it at 0. Where a message box is
 * expected, its acknowledgement must be set up before the run starts.
 */
#include <QTest>

#include "base/Clock.h"
#include "base/Connection.h"
#include "docprint/sopickprint/layouts/PickGrpDesc.h"
#include "tests/docprint/OrderFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// The picking sheet by description: the groups of an order's lines, the fixed overlay head of a
// printed order with "n/N" and the company block, one document per printed order, the preview
// as one document of the run without marks.
class TestPickGrpDesc : public QObject {
    Q_OBJECT

    std::unique_ptr<OrderFixture> f;
    std::unique_ptr<Dialogs::Script> script;

    // Lines that name no unit share the value 5, so a test can set a line apart by passing another
    // one.
    void line(const QString& invno, int n, const QString& itemno, const QString& description,
              double qord, double unit = 5) {
        f->addOrderLine(invno, n, itemno, qord, {{"description", description}, {"unit", unit}});
    }

    // Compares whole texts, so "6" does not match "16", and yields the first match on the page or
    // null. The pointer leads into the document, which has to outlive it.
    static const page::TextRun* find(const page::Document& d, int pageNo, const QString& text) {
        for (const page::Op& op : d.page(pageNo).ops)
            if (const auto* t = std::get_if<page::TextRun>(&op.what); t && t->text == text)
                return t;
        return nullptr;
    }

private slots:
    // Qt Test calls this before every test function, so no order, job or message carries over from
    // one test to the next. The fixed clock makes whatever is read from Clock the same in every
    // run.
    void init() {
        Clock::setForTesting(QDateTime(QDate(2024, 3, 10), QTime(14, 5, 9)));
        f = std::make_unique<OrderFixture>();
        script = std::make_unique<Dialogs::Script>();
    }

    void cleanup() {
        script.reset();
        f.reset();
        Clock::setForTesting(std::nullopt);
    }

    void groupRows() {
        f->addOrder("S100");
        line("S100", 1, "SHIRT-RED", "SHIRT", 2);
        line("S100", 2, "SHIRT-RED", "SHIRT", 1);
        line("S100", 3, "SHIRT-BLU", "SHIRT", 3);
        line("S100", 4, "CUP", "CUP", 4);
        line("S100", 5, "A-B-C", "CUP", 1, 6);
        line("S100", 6, "A-X", "SHIRT", 2.5);
        f->addOrder("S101");  // without lines
        f->addOrder("S102");
        line("S102", 1, "A-X", "A", 2.5);
        printPickGrpDesc(f->context(OrderFixture::orders("S100", "S102", true)), false);
        // An order without lines still makes a document, so job 1 is S101 and job 2 is S102.
        QCOMPARE(int(f->sink.jobs().size()), 3);
        // A running total of 2.5 is 2.
        QVERIFY(drawnRows(f->sink.jobs()[2].document, 1).contains(u"Total Qty:2"_s));
        const QStringList rows = drawnRows(f->sink.jobs()[0].document, 1);
        const qsizetype at = rows.indexOf(u"6|SHIRT"_s);
        QVERIFY2(at >= 0, qPrintable(rows.join(u'\n')));
        // Four groups of two rows each, in the order in which their first lines were added. The
        // second row shows what follows the first dash of the item number, so A-B-C gives B-C, and
        // CUP, which has no dash, gives a dot.
        QCOMPARE(rows.mid(at, 8),
                 (QStringList{u"6|SHIRT"_s, u"RED-(3)  BLU-(3)"_s, u"4|CUP"_s, u".-(4)"_s,
                              u"1|CUP"_s, u"B-C-(1)"_s, u"3|SHIRT"_s, u"X-(3)"_s}));
        // The masks round 2.5 their own way; the total 11 + 2.5 goes to the even 14.
        QVERIFY(rows.contains(u"Total Qty:14"_s));
        QVERIFY(find(f->sink.jobs()[0].document, 1, u"6"_s)->font.bold);
        // An order without lines: no group row between the head and the foot.
        const QStringList empty = drawnRows(f->sink.jobs()[1].document, 1);
        QVERIFY(!empty.contains(u"0"_s));
        QVERIFY(empty.contains(u"Total Qty:0"_s));
        renderOrderPages(f->sink.jobs()[0].document, u"grpdesc-print"_s);
    }

    void printedPages() {
        f->addOrder("S100");
        // Forty different descriptions make forty groups, enough to fill more than one page.
        for (int i = 1; i <= 40; ++i)
            line("S100", i, u"IT%1-R"_s.arg(i), u"ITEM %1"_s.arg(i), 1);
        // S101 is already marked 1 and must print all the same.
        f->addOrder("S101", {{"ordstatus", 1}});
        line("S101", 1, "CUP", "CUP", 4);
        printPickGrpDesc(f->context(OrderFixture::orders("S100", "S101", true)), false);
        QCOMPARE(int(f->sink.jobs().size()), 2);
        const page::Document& first = f->sink.jobs()[0].document;
        QVERIFY(first.pageCount() >= 2);
        for (int p = 1; p <= first.pageCount(); ++p) {
            QCOMPARE(find(first, p, u"PICKING SHEET"_s)->box.top(), 720);
            QVERIFY(find(first, p, u"%1/%2"_s.arg(p).arg(first.pageCount())));
            const page::TextRun* company = find(first, p, u"Harbor Supply Co"_s);
            QVERIFY(company);
            QCOMPARE(company->font.size, 24.0);
            QVERIFY(find(first, p, u"** REMARKS **"_s));
            // The body stands below the head.
            for (const page::TextRun& r : first.textRuns(p))
                if (r.text.startsWith(u"ITEM "))
                    QVERIFY(r.box.top() >= 6400);
        }
        const int last = first.pageCount();
        QVERIFY(find(first, last, u"Packed By:"_s));
        QVERIFY(find(first, last, u"Total Qty:40"_s));
        QVERIFY(!find(first, 1, u"Packed By:"_s));
        QVERIFY(find(f->sink.jobs()[1].document, 1, u"1/1"_s));
        QCOMPARE(f->orderStatus("S100"), 1);
        QCOMPARE(f->orderStatus("S101"), 1);
        QCOMPARE(f->preview.unloads, 1);
        renderOrderPages(first, u"grpdesc-print-long"_s);
    }

    // An order row another workstation holds: the print-job message, the order neither marked
    // nor printed, the run ended before the next order.
    void heldRow() {
        f->addOrder("S100");
        line("S100", 1, "CUP", "CUP", 1);
        f->addOrder("S101");
        line("S101", 1, "CUP", "CUP", 1);
        // The open transaction on a second connection holds the row of S100 while the run needs
        // it; the rollback comes after the run has given up.
        std::unique_ptr<Connection> other = f->db.connect();
        other->begin();
        other->execute("UPDATE so SET remark = 'editing' WHERE invno = 'S100'");
        script->acknowledgeOkBoxes();
        printPickGrpDesc(f->context(OrderFixture::orders("S100", "S101", true)), false);
        other->rollback();
        QVERIFY(f->sink.jobs().empty());
        QCOMPARE(f->orderStatus("S100"), 0);
        QCOMPARE(f->orderStatus("S101"), 0);
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, u"Tovan"_s);
        QVERIFY2(boxes[0].text.endsWith(
                     u" Couldn't complete print job ! Please try again after few seconds ..."_s),
                 qPrintable(boxes[0].text));
        QVERIFY(!f->preview.writer().documentOpen());
        QCOMPARE(f->preview.unloads, 0);
    }

    // A line without a quantity ends the run with the code 3 message and marks nothing.
    void nullLine() {
        f->addOrder("S100");
        line("S100", 1, "CUP", "CUP", 1);
        // The line helper takes a double and cannot store Null, so the quantity is cleared
        // afterwards by SQL.
        f->db.db().execute("UPDATE sodetail SET qord = NULL");
        script->acknowledgeOkBoxes();
        printPickGrpDesc(f->context(OrderFixture::orders("S100", "S100", true)), false);
        QVERIFY(f->sink.jobs().empty());
        QCOMPARE(f->orderStatus("S100"), 0);
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.startsWith(u"Error occured! Error Msg: "_s));
    }

    void preview() {
        f->addOrder("S100");
        for (int i = 1; i <= 40; ++i)
            line("S100", i, u"IT%1-R"_s.arg(i), u"ITEM %1"_s.arg(i), 1);
        f->addOrder("S101");
        line("S101", 1, "CUP", "CUP", 4);
        printPickGrpDesc(f->context(OrderFixture::orders("S100", "S101", true)), true);
        QCOMPARE(int(f->sink.jobs().size()), 0);
        QCOMPARE(f->preview.shows, 1);
        const page::Document& d = *f->preview.shown;
        QVERIFY(d.pageCount() >= 3);
        // One letter for each page: with S100 on three pages and S101 on one, the string is --PP.
        QStringList packed;
        for (int p = 1; p <= d.pageCount(); ++p) {
            QVERIFY(find(d, p, u"PICKING SHEET"_s));
            QVERIFY(find(d, p, u"Harbor Supply Co"_s));
            QVERIFY(!find(d, p, u"1/%1"_s.arg(d.pageCount())));
            packed << (find(d, p, u"Packed By:"_s) ? u"P"_s : u"-"_s);
        }
        // The last page of each order says "Packed By:", the pages it fills before say nothing.
        QCOMPARE(packed.join(QString()), QString(u"-"_s.repeated(d.pageCount() - 2) + u"PP"_s));
        QCOMPARE(f->orderStatus("S100"), 0);
        QCOMPARE(f->orderStatus("S101"), 0);
        renderOrderPages(d, u"grpdesc-preview"_s);
    }
};

QTEST_MAIN(TestPickGrpDesc)
#include "tst_pickgrpdesc.moc"
