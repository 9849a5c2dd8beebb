/*
 * Fills test databases with a few purchase and sales orders, prints the open order lists from them
 * and compares the text, page by page, with literal expectations. Some tests call the list writer
 * directly through listOf. Others drive the mm_print form and catch its print job in a recording
 * sink. The tests on the shared database depend on the rows, the fixed clock and the user id that
 * initTestCase sets up, while tests that need other contents make a TestDatabase of their own.
 * Expected totals are sums over the inserted rows, so changing a row there means changing the
 * literals in several tests.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/common/OrderList/OpenOrderList.h"
#include "reports/common/OrderList/mm_print.h"
#include "tests/reports/OrderPages.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

namespace {

using orderlist::ListChoice;
using orderlist::OrderListKind;

// Adds one order row. The table name goes in through arg because SQL can't bind an identifier,
// while the varying values are bound. Bill name, invoice date, ship-to, salesman and the
// prepayment of 0.5 are the same pattern for every order. As invdate never differs, only orddate
// can put orders in a date sequence. Passing a Null QVariant as shipvia stores Null instead of
// UPS.
void order(Connection& c, const QString& table, const QString& invno, const QString& custno,
           int ordtype, int payflag, QDate orddate, double total, double balance,
           const QVariant& shipvia = QStringLiteral("UPS")) {
    c.execute(QStringLiteral("INSERT INTO %1 (invno, custno, badressname, invdate, orddate, "
                             "ordtype, payflag, shipvia, sadressname, salesman, total, balance, "
                             "prepaymentremain) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Dock 1', 'S1', "
                             "?, ?, 0.5)")
                  .arg(table),
              {invno, custno, custno + QStringLiteral(" Bill"), QDate(2026, 3, 9), orddate, ordtype,
               payflag, shipvia, total, balance});
}

// Adds a vendor or customer row, which an order finds when its custno equals this uid. The contact
// is a QVariant so that a test can store Null.
void master(Connection& c, const QString& table, const QString& uid, const QVariant& contact) {
    c.execute(QStringLiteral("INSERT INTO %1 (uid, uname, tel, contact) VALUES (?, ?, "
                             "'555-0101', ?)")
                  .arg(table),
              {uid, uid + QStringLiteral(" Master"), contact});
}

// The list as it is printed with a choice, on a document of its own.
std::shared_ptr<const page::Document> listOf(Connection& c, const OrderListKind& kind,
                                             const ListChoice& choice) {
    // The writer is local, but the returned shared pointer keeps the document alive after it is
    // gone. No header is drawn here, so these documents hold the list's own lines alone.
    page::PageWriter w;
    // The margins of the program's page set-up.
    const report::PageSetup setup;
    // The tests hand the same 1900 to orderpages when they read the lines back, so the values have
    // to change together.
    w.setMarginTop(1900);
    w.setMarginLeft(setup.marginLeft);
    w.setMarginRight(setup.marginRight);
    w.startDoc();
    report::ReportReader reader(c);
    orderlist::writeOpenOrderList(w, reader, kind, choice);
    w.endDoc();
    return w.document();
}

}  // namespace

// The open purchase and sales order lists on the database under test: what they select and in
// which order, the lines and totals they print, the header and the form of each program.
class TestOpenOrderList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The page header prints the current time, so the clock is held at 2 April 2026, 14:05,
        // which the form test expects as "04/02/26 14:05".
        Clock::setForTesting(QDateTime(QDate(2026, 4, 2), QTime(14, 5)));
        Connection& c = m_db.db();
        master(c, "vendor", "V1", QStringLiteral("Ann"));
        // P2 goes in before P1, so a list that merely kept the insertion order would fail the sort
        // by number. The payflag, the sixth argument, decides whether an order is open: 0, 1 and 2
        // are listed below, while P3 with 3 and P4 with 4 appear in no expected list. Their
        // amounts of 99 would also show up in the totals if they slipped in.
        order(c, "po", "P2", "V1", 1, 2, QDate(2026, 3, 1), 1234.5, 0.5);
        order(c, "po", "P1", "V1", 0, 0, QDate(2026, 3, 20), 10, 4);
        order(c, "po", "P3", "V1", 0, 3, QDate(2026, 3, 2), 99, 99);
        order(c, "po", "P4", "V1", 0, 4, QDate(2026, 3, 2), 99, 99);
        // No vendor VX is ever added, so this order has no master row to join. It also covers a
        // negative total, a zero balance and a Null ship via.
        order(c, "po", "P5", "VX", 2, 1, QDate(2026, 3, 10), -2.25, 0, QVariant());
        // Twelve sales orders S00 to S11, alternating between ordtype 0 and 1, on successive days
        // from 1 March. Each has total 1 and balance 1, so the amount total equals the count.
        // Padding to two digits keeps S10 after S09 when sorted as text.
        for (int i = 0; i < 12; ++i)
            order(c, "so", QStringLiteral("S%1").arg(i, 2, 10, QChar(u'0')), "b3", i % 2, 0,
                  QDate(2026, 3, 1 + i), 1, 1);
        master(c, "customer", "b3", QVariant());
        m_direct = std::make_unique<DirectTable>(m_db.connect());
        report::gReportUserId = QStringLiteral("ANN");
    }
    // Releases the table on its own connection before m_db goes, and gives the clock back to real
    // time.
    void cleanupTestCase() {
        m_direct.reset();
        Clock::setForTesting(std::nullopt);
    }

    // The master line is printed again for each order, even when two in a row belong to V1. The
    // totals follow from the three listed orders: 10 + 1234.5 - 2.25 = 1242.25, and pending 4 +
    // 0.5 + 0 = 4.50. Order lines group thousands (1,234.50) while the total line does not, and
    // amounts below one print without a leading zero.
    void purchaseOrdersAndTheirLines() {
        const auto doc = listOf(m_db.db(), OrderListKind::purchases(), ListChoice{});
        const QStringList lines = orderpages::bodyLines(*doc, 1900);
        const QStringList expected{
            "V1|V1 Bill|555-0101|Ann", "P1|New|03/09/26|03/20/26|UPS|Dock 1|S1|10.00|4.00|.50",
            "V1|V1 Bill|555-0101|Ann", "P2|B/O|03/09/26|03/01/26|UPS|Dock 1|S1|1,234.50|.50|.50",
            // An order of an unknown vendor; a Null ship via prints an empty cell.
            "VX|VX Bill|**Not Found**", "P5|B/O|03/09/26|03/10/26|Dock 1|S1|-2.25|.00|.50",
            " Total No of Purchase Orders    : 3", " Total Purchase Order Amount :1242.25",
            " Total Pending Purchase Order Amount :4.50"};
        QCOMPARE(lines, expected);
        QVERIFY(orderpages::boldRun(*doc, "V1 Bill"));
        QVERIFY(!orderpages::boldRun(*doc, "P1"));
        QVERIFY(orderpages::boldRun(*doc, " Total No of Purchase Orders    : 3"));
    }

    // P5 has ordtype 2: its line says B/O like that of P2, yet the back order choice lists P2
    // alone. By date the orders run 1, 10 and 20 March, giving P2, P5, P1.
    void choicesSelectAndSort_data() {
        QTest::addColumn<bool>("newOnly");
        QTest::addColumn<bool>("backOnly");
        QTest::addColumn<bool>("byDate");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QString>("title");
        QTest::newRow("all by number") << false << false << false << QStringList{"P1", "P2", "P5"}
                                       << "Open Purchase Order Report (All Open Purchase Orders)";
        QTest::newRow("all by date") << false << false << true << QStringList{"P2", "P5", "P1"}
                                     << "Open Purchase Order Report (All Open Purchase Orders)";
        QTest::newRow("new") << true << false << false << QStringList{"P1"}
                             << "Open Purchase Order Report (New Order Only)";
        // With both boxes ticked, new orders win, in the selection as well as in the title. The
        // purchase form lets a user reach this state.
        QTest::newRow("both ticked: new") << true << true << false << QStringList{"P1"}
                                          << "Open Purchase Order Report (New Order Only)";
        QTest::newRow("back") << false << true << false << QStringList{"P2"}
                              << "Open Purchase Order Report (Back Order Only)";
    }
    void choicesSelectAndSort() {
        QFETCH(bool, newOnly);
        QFETCH(bool, backOnly);
        QFETCH(bool, byDate);
        QFETCH(QStringList, orders);
        QFETCH(QString, title);
        const ListChoice choice = ListChoice::of(newOnly, backOnly, byDate);
        const OrderListKind& kind = OrderListKind::purchases();
        QCOMPARE(orderlist::titleOf(kind, choice), title);
        const auto doc = listOf(m_db.db(), kind, choice);
        QStringList listed;
        // Order lines are told apart by their first letter: master lines start with V here and
        // total lines with a space. The first cell is the order number.
        for (const QString& line : orderpages::bodyLines(*doc, 1900))
            if (line.startsWith(u'P'))
                listed << line.section(u'|', 0, 0);
        QCOMPARE(listed, orders);
    }

    // With no rows at all the list still makes one page, with a zero count and sums printed as
    // .00.
    void emptyListHasItsTotals() {
        TestDatabase db;
        const auto doc = listOf(db.db(), OrderListKind::sales(), ListChoice{});
        QCOMPARE(doc->pageCount(), 1);
        QCOMPARE(orderpages::bodyLines(*doc, 1900),
                 (QStringList{" Total No of Sales Orders    : 0", " Total Sales Order Amount :.00",
                              " Total Unshipped Sales Order Amount :.00"}));
    }

    // However many orders fill the pages, the three total lines stand together on the last
    // page, below the last order's master and order lines.
    void totalsStayWithTheLastOrder() {
        TestDatabase db;
        Connection& c = db.db();
        master(c, "customer", "K1", QStringLiteral("Kim"));
        // Each round adds one order and prints the whole list again, so the page end falls at many
        // different places in the sequence. Three-digit numbers make the newest order sort last,
        // which the checks on the last page rely on. At n = 45 the totals are 90.00 and 45.00.
        for (int n = 1; n <= 45; ++n) {
            const QString invno = QStringLiteral("K%1").arg(n, 3, 10, QChar(u'0'));
            order(c, "so", invno, "K1", 0, 0, QDate(2026, 3, 1), 2, 1);
            const auto doc = listOf(c, OrderListKind::sales(), ListChoice{});
            const QStringList last = orderpages::lines(*doc, doc->pageCount(), 1900);
            const QStringList totals{
                " Total No of Sales Orders    : " + QString::number(n),
                " Total Sales Order Amount :" + QString::number(2 * n) + ".00",
                " Total Unshipped Sales Order Amount :" + QString::number(n) + ".00"};
            // Master line, order line and three totals make five lines; this check also keeps the
            // at() calls below within range.
            QVERIFY2(last.size() >= 5, qPrintable(QString::number(n)));
            QCOMPARE(last.mid(last.size() - 3), totals);
            QCOMPARE(last.at(last.size() - 5), QStringLiteral("K1|K1 Bill|555-0101|Kim"));
            QVERIFY2(last.at(last.size() - 4).startsWith(invno + QStringLiteral("|New|")),
                     qPrintable(last.join(u'\n')));
            // Earlier pages must hold no total line, so a total block split over two pages fails
            // here. With a single page the loop does not run.
            for (int p = 1; p < doc->pageCount(); ++p)
                for (const QString& line : orderpages::lines(*doc, p, 1900))
                    QVERIFY2(!line.startsWith(u" Total"), qPrintable(QString::number(n)));
        }
    }

    // The sales list through its form: the header on every page, the count of twelve, the
    // program staying open after the print; the purchase form closes after its list.
    void formsPrintWithTheHeader() {
        // P1 is the default printer and the test picks index 1, so a job that arrives for P2
        // proves the form's choice was used. The guard matters because a failing QCOMPARE returns
        // from the function at once, and the made-up printers would otherwise stay in place for
        // later tests.
        page::PrinterCatalog::setForTesting(QStringList{"P1", "P2"}, QStringLiteral("P1"));
        const auto restore = qScopeGuard([] { page::PrinterCatalog::setForTesting(std::nullopt); });
        mm_print form(OrderListKind::sales());
        form.Form_Load(m_direct.get());
        form.show();
        form.printers()->setCurrentIndex(1);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        form.btnprint_Click();
        // An empty log means the print ran through without showing a dialog.
        QVERIFY(script.log().isEmpty());
        QCOMPARE(int(sink.jobs().size()), 1);
        QCOMPARE(sink.jobs().front().request.printer, QStringLiteral("P2"));
        const page::Document& doc = sink.jobs().front().document;
        // Each page's header carries its own number and the page count. Reading with value() gives
        // an empty string for a missing line, so a short page fails the comparison instead of
        // running out of range.
        for (int n = 1; n <= doc.pageCount(); ++n) {
            const QStringList head = orderpages::lines(doc, n).mid(0, 5);
            QCOMPARE(head.value(0),
                     QStringLiteral("Open Sales Order Report (All Open Sales Orders)"));
            QCOMPARE(head.value(1), QStringLiteral("Date :04/02/26 14:05  By:ANN|Page: %1/%2")
                                        .arg(n)
                                        .arg(doc.pageCount()));
            QCOMPARE(head.value(2), QStringLiteral("Cust No|Name|Telephone|Contact"));
            QCOMPARE(head.value(3),
                     QStringLiteral("S/O No|Type|Order Date|Ship Date|Shipvia|Ship To|"
                                    "Salesperson|Total|Unshipped|Prepayment"));
        }
        const QStringList body = orderpages::bodyLines(doc, 1900);
        QVERIFY(body.contains(" Total No of Sales Orders    : 12"));
        QVERIFY(body.contains(" Total Sales Order Amount :12.00"));
        // A customer without a contact: the contact cell stays empty.
        QVERIFY(body.contains("b3|b3 Bill|555-0101"));
        QVERIFY(form.isVisible());

        mm_print po(OrderListKind::purchases());
        po.Form_Load(m_direct.get());
        po.show();
        // Both forms print through the one fVantorPrint instance, and the sink collects their
        // jobs, hence two at the end.
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        po.btnprint_Click();
        QVERIFY(!po.isVisible());
        QCOMPARE(int(sink.jobs().size()), 2);
    }

    // On the sales form, ticking one box clears the other, but a second click on the ticked box
    // clears it too, so both can be off, unlike with radio buttons. The purchase form leaves its
    // two boxes independent. Real mouse clicks are sent so that the form's own handlers do the
    // clearing.
    void salesKindsExcludeEachOther() {
        mm_print so(OrderListKind::sales());
        so.Form_Load(m_direct.get());
        QTest::mouseClick(so.check(1), Qt::LeftButton);
        QTest::mouseClick(so.check(2), Qt::LeftButton);
        QVERIFY(!so.check(1)->isChecked() && so.check(2)->isChecked());
        QTest::mouseClick(so.check(1), Qt::LeftButton);
        QVERIFY(so.check(1)->isChecked() && !so.check(2)->isChecked());
        QTest::mouseClick(so.check(1), Qt::LeftButton);
        QVERIFY(!so.check(1)->isChecked() && !so.check(2)->isChecked());
        mm_print po(OrderListKind::purchases());
        po.Form_Load(m_direct.get());
        QTest::mouseClick(po.check(1), Qt::LeftButton);
        QTest::mouseClick(po.check(2), Qt::LeftButton);
        QVERIFY(po.check(1)->isChecked() && po.check(2)->isChecked());
        QCOMPARE(po.windowTitle(), QStringLiteral("Open Purchase Order Report"));
        QCOMPARE(so.windowTitle(), QStringLiteral(" Open Sales Order Report"));
    }

    // Both forms at their size, as wide as their captions need in their title bars as the
    // programs show them, and a page of the sales list, as pictures.
    void formsRender() {
        WindowPlacement::keepWindowsOnScreen();
        // Taking addresses works because the two kinds are returned by reference and outlive the
        // loop.
        for (const OrderListKind* kind : {&OrderListKind::purchases(), &OrderListKind::sales()}) {
            mm_print form(*kind);
            form.Form_Load(m_direct.get());
            form.show();
            // The caption is measured and the picture taken once the window is really on screen.
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY2(WindowPlacement::captionWidth(&form) <= form.width(),
                     qPrintable(u"%1 px for the caption, the window %2"_qs
                                    .arg(WindowPlacement::captionWidth(&form))
                                    .arg(form.width())));
            QVERIFY(form.grab().save(renderPath(kind->programFile + u".png"_qs)));
            // All three boxes must end inside the window's right edge, or their text would be cut
            // off.
            for (int i = 1; i <= 3; ++i)
                QVERIFY(form.check(i)->geometry().right() < form.width());
        }
        page::PageWriter w;
        w.setMarginTop(1900);
        w.startDoc();
        {
            report::ReportReader reader(m_db.db());
            orderlist::writeOpenOrderList(w, reader, OrderListKind::sales(), ListChoice{});
        }
        w.endDoc();
        report::PagedReport paged(&w);
        // Headers are drawn after endDoc, as they show the number of pages, which is known only
        // when the whole list has been written.
        paged.drawHeaders(orderlist::listHeader(OrderListKind::sales(), ListChoice{}, "ANN"));
        QVERIFY(orderpages::savePage(*w.document(), 1, renderPath(u"openso-page.png"_qs)));
    }

    // A failing query: its text shown, no page, the pointer back.
    void failingQueryShowsItsText() {
        // Uses its own database, since dropping the vendor table from the shared one would break
        // the other purchase tests.
        TestDatabase db;
        db.db().execute("DROP TABLE vendor");
        DirectTable direct(db.connect());
        mm_print po(OrderListKind::purchases());
        po.Form_Load(&direct);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        // The answer is queued before printing, ready for the message box that the failure brings
        // up.
        script.answer(MsgAnswer::Ok);
        QVERIFY(!po.printOpenOrderList(false));
        QCOMPARE(script.messages().size(), 1);
        // Database engines word a missing table differently, so only the table's name is looked
        // for, in either case.
        QVERIFY2(script.messages().front().contains(u"vendor", Qt::CaseInsensitive),
                 qPrintable(script.messages().front()));
        QVERIFY(sink.jobs().empty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Checks that SQLite's plan names the index meant for the chosen sort. The two names can't be
    // confused: "listdateidx" does not contain "listidx". The choice here is back orders only;
    // bigCompany looks at the plans for all open orders.
    void listsSearchTheirIndexes() {
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        for (const OrderListKind* kind : {&OrderListKind::purchases(), &OrderListKind::sales()}) {
            for (bool byDate : {false, true}) {
                const orderlist::ListStatement st = orderlist::listStatement(
                    *kind, ListChoice::of(false, true, byDate), Connection::Engine::Sqlite);
                Recordset plan = m_db.db().query(u"EXPLAIN QUERY PLAN "_qs + st.sql, st.params);
                QStringList details;
                // A plan can have several rows, one per step, so their details are joined before
                // the search.
                for (plan.moveFirst(); !plan.eof(); plan.moveNext())
                    details << plan.value(u"detail").toString();
                const QString text = details.join(u'\n');
                QVERIFY2(text.contains(byDate ? u"listdateidx"_qs : u"listidx"_qs),
                         qPrintable(text));
            }
        }
    }

    // By hand, on the report generator's database (LEDGER_BIG_COMPANY: its file, or with "DSN="
    // or "DRIVER=" its server database) with its 20,000 open orders of each kind: the lists
    // built through the open orders' index.
    void bigCompany_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<bool>("byDate");
        QTest::newRow("purchases by number") << false << false;
        QTest::newRow("purchases by date") << false << true;
        QTest::newRow("sales by number") << true << false;
        QTest::newRow("sales by date") << true << true;
    }
    void bigCompany() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        QFETCH(bool, sales);
        QFETCH(bool, byDate);
        // The prefix decides between a server connection string and the path of an SQLite file;
        // the comparison is case-sensitive.
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        // Opened by the first data row that gets this far and kept for the rest, so the large
        // database is connected only once.
        if (!m_big)
            m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        const OrderListKind& kind = sales ? OrderListKind::sales() : OrderListKind::purchases();
        const ListChoice choice = ListChoice::of(false, false, byDate);
        const auto doc = listOf(*m_big, kind, choice);
        QVERIFY(doc && doc->pageCount() > 0);
        // EXPLAIN QUERY PLAN is SQLite's syntax, so on a server only the building of the list is
        // checked.
        if (!server) {
            // Only the open orders are read, through their own index.
            const orderlist::ListStatement st =
                orderlist::listStatement(kind, choice, Connection::Engine::Sqlite);
            Recordset rs = m_big->query(u"EXPLAIN QUERY PLAN "_qs + st.sql, st.params);
            QStringList details;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                details << rs.value(u"detail").toString();
            const QString plan = details.join(u'\n');
            // The full index name is the order table's name plus the suffix, which also ties the
            // plan to the right kind of order.
            QVERIFY2(
                plan.contains(kind.orderTable + (byDate ? u"_listdateidx"_qs : u"_listidx"_qs)),
                qPrintable(plan));
        }
    }

private:
    // Stays null unless bigCompany runs with its environment variable set.
    std::unique_ptr<Connection> m_big;
    // Declared before m_direct, so it is destroyed after the table that was opened from it.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

// The class has Q_OBJECT in a source file rather than a header, so its generated moc code must be
// included below it.
QTEST_MAIN(TestOpenOrderList)
#include "tst_openorderlist.moc"
