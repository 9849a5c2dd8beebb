#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/report/ReportReader.h"
#include "reports/topsales/RankingPass.h"
#include "reports/topsales/TopSales.h"
#include "reports/topsales/mm_rptop10.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePng.h"
#include "tests/reports/SalesAnalysisRecords.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/page/PrintSink.h"

using namespace salesrecords;

namespace {

const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

QStringList column(const grid::SheetModel& g, int col) {
    QStringList out;
    for (int r = 1; r <= g.maxRows(); ++r)
        out << g.text(col, r);
    return out;
}

// The engine's plan of a statement, its values written in (dates and whole numbers of the
// test): on SQLite the steps as rows of id, parent and detail; on the server the lines of
// EXPLAIN.
struct PlanStep {
    int id = 0;
    int parent = 0;
    QString detail;
};

// The rows of a ranking, each its fields joined, keys in capitals, figures whole.
QStringList rowsOf(Recordset& rs) {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int f = 0; f < rs.fieldCount(); ++f) {
            const QVariant v = rs.value(rs.field(f).name);
            cells << (v.isNull()                         ? QStringLiteral("<null>")
                      : v.typeId() == QMetaType::QString ? v.toString().toUpper()
                                                         : QString::number(v.toDouble(), 'g', 17));
        }
        out << cells.join(u'|');
    }
    return out;
}

QString literalStatement(const topsales::Statement& s) {
    QString sql = s.sql;
    for (const QVariant& v : s.params) {
        const QString literal = v.typeId() == QMetaType::QDate
                                    ? u'\'' + v.toDate().toString(Qt::ISODate) + u'\''
                                    : QString::number(v.toInt());
        sql.replace(sql.indexOf(u'?'), 1, literal);
    }
    return sql;
}

// Whether the grouping of the plan's rows happens apart from the customer table, which is read
// only on the rows it gives: the invoices are read in a step of their own (SQLite: a
// co-routine or materialized subquery; the server: the subtree of the aggregate) that holds no
// read of the customers, and the customers are read outside it. The text of the plan when not.
QString groupsBeforeItJoins(Connection& c, const topsales::Statement& s) {
    const QString sql = literalStatement(s);
    QStringList text;
    if (TestDatabase::onServer()) {
        QStringList lines;
        for (Recordset r = c.query(QStringLiteral("EXPLAIN ") + sql); !r.eof(); r.moveNext())
            lines << r.value(0).toString();
        text = lines;
        const auto indent = [](const QString& line) {
            int n = 0;
            while (n < line.size() &&
                   (line.at(n) == u' ' || line.at(n) == u'-' || line.at(n) == u'>'))
                ++n;
            return n;
        };
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines.at(i).contains(QStringLiteral("Aggregate")))
                continue;
            bool invoices = false, customers = false;
            for (int j = i + 1; j < lines.size() && indent(lines.at(j)) > indent(lines.at(i));
                 ++j) {
                invoices |= lines.at(j).contains(QStringLiteral(" on soinv"));
                customers |= lines.at(j).contains(QStringLiteral(" on customer"));
            }
            const bool customersRead = lines.join(u'\n').contains(QStringLiteral(" on customer"));
            if (invoices && !customers && customersRead)
                return {};
        }
        return text.join(u'\n');
    }
    QList<PlanStep> steps;
    for (Recordset r = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql); !r.eof();
         r.moveNext()) {
        steps.append({r.value(u"id").toInt(), r.value(u"parent").toInt(), r.text(u"detail")});
        text << r.text(u"detail");
    }
    const auto step = [&](int id) -> const PlanStep* {
        for (const PlanStep& p : steps)
            if (p.id == id)
                return &p;
        return nullptr;
    };
    // The subquery step above a step, 0 when it stands in the main query.
    const auto subqueryOf = [&](const PlanStep& p) {
        for (const PlanStep* up = step(p.parent); up; up = step(up->parent))
            if (up->detail.startsWith(u"CO-ROUTINE") || up->detail.startsWith(u"MATERIALIZE"))
                return up->id;
        return 0;
    };
    const auto insideOf = [&](const PlanStep& p, int ancestor) {
        for (const PlanStep* up = step(p.parent); up; up = step(up->parent))
            if (up->id == ancestor)
                return true;
        return false;
    };
    static const QRegularExpression invoices(QStringLiteral("^(SCAN|SEARCH) soinv\\b"));
    static const QRegularExpression customers(QStringLiteral("^(SCAN|SEARCH) c\\b"));
    int grouping = 0;
    bool customersRead = false;
    for (const PlanStep& p : steps) {
        if (invoices.match(p.detail).hasMatch())
            grouping = subqueryOf(p);
    }
    for (const PlanStep& p : steps) {
        if (!customers.match(p.detail).hasMatch())
            continue;
        customersRead = true;
        if (grouping == 0 || insideOf(p, grouping))
            return text.join(u'\n');
    }
    return grouping != 0 && customersRead ? QString() : text.join(u'\n');
}

}  // namespace

// The top-N rankings and their form on a fixture, on the database under test.
class TestTopSales : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2024, 3, 20), QTime(9, 5)));
        Connection& c = m_db.db();
        item(c, "A1", "Widget", 0, 0, "PL1", "G1");
        item(c, "B2", "Bolt", 0, 0, "PL1", "G2");
        item(c, "C3", "Nut", 0, 0, "PL2", "G2");
        // 25 items sold in the period, item Inn sells n units for n * 10.
        for (int n = 1; n <= 25; ++n)
            line(c, "soinvdetail", "N1", QStringLiteral("I%1").arg(n, 2, 10, QChar(u'0')),
                 QDate(2024, 3, 5), n, n * 10.0);
        line(c, "soinvdetail", "N2", "A1", QDate(2024, 3, 6), 1, 500);   // high amount, few
        line(c, "soinvdetail", "N2", "B2", QDate(2024, 3, 6), 100, 50);  // many, cheap
        line(c, "soinvdetail", "N3", "c3", QDate(2024, 3, 7), 0, 0);     // no quantity
        line(c, "soinvdetail", "N4", "A1", QDate(2024, 4, 1), 9, 9999);  // after the period
        soinv(c, "N1", "C1", QDate(2024, 3, 5), 1234.5);
        soinv(c, "N2", "C2", QDate(2024, 3, 6), 200);
        soinv(c, "N3", "c1", QDate(2024, 3, 7), 0.5);
        soinv(c, "N5", "GONE", QDate(2024, 3, 8), 300);
        soinv(c, "N6", "C2", QDate(2024, 3, 8), 90000, 0, {}, 1);  // a receivables document
        c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'First'), ('C2', 'Second')");
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    void cut_data() {
        QTest::addColumn<QString>("n");
        QTest::addColumn<int>("rows");
        QTest::newRow("10 of 28") << "10" << 10;
        QTest::newRow("all of 28") << "28" << 28;
        QTest::newRow("more than 28") << "40" << 28;
        QTest::newRow("empty") << "" << 0;
    }
    void cut() {
        QFETCH(QString, n);
        QFETCH(int, rows);
        grid::SheetModel g;
        report::ReportReader reader(m_db.db());
        topsales::rankItems(g, reader, kFrom, kTo, topsales::Order::Amount, topsales::Group::None,
                            topsales::topCount(n));
        QCOMPARE(g.maxRows(), rows);
    }

    void itemsByAmountAndQuantity() {
        grid::SheetModel g;
        report::ReportReader reader(m_db.db());
        topsales::rankItems(g, reader, kFrom, kTo, topsales::Order::Amount, topsales::Group::None,
                            3);
        QCOMPARE(g.text(1, 0), QString("Item No"));
        QCOMPARE(column(g, 1), (QStringList{"A1", "I25", "I24"}));
        QCOMPARE(column(g, 2), (QStringList{"500.00", "250.00", "240.00"}));
        QCOMPARE(column(g, 4), (QStringList{"500.00", "10.00", "10.00"}));
        topsales::rankItems(g, reader, kFrom, kTo, topsales::Order::Quantity, topsales::Group::None,
                            2);
        QCOMPARE(column(g, 1), (QStringList{"B2", "I25"}));
        QCOMPARE(column(g, 3), (QStringList{"100", "25"}));
        QCOMPARE(column(g, 4).first(), QString(".50"));
        // An item without quantity averages ".00".
        topsales::rankItems(g, reader, kFrom, kTo, topsales::Order::Amount, topsales::Group::None,
                            100);
        QCOMPARE(g.text(1, g.maxRows()).toUpper(), QString("C3"));
        QCOMPARE(g.text(2, g.maxRows()), QString(".00"));
        QCOMPARE(g.text(4, g.maxRows()), QString(".00"));
    }

    void grouped() {
        grid::SheetModel g;
        report::ReportReader reader(m_db.db());
        topsales::rankItems(g, reader, kFrom, kTo, topsales::Order::Amount,
                            topsales::Group::ProductLine, 10);
        QCOMPARE(g.text(1, 0), QString("Product Line"));
        // Lines without an item copy are left out; c3 finds C3 whatever its case.
        QCOMPARE(column(g, 1), (QStringList{"PL1", "PL2"}));
        QCOMPARE(column(g, 2), (QStringList{"550.00", ".00"}));
        topsales::rankItems(g, reader, kFrom, kTo, topsales::Order::Quantity,
                            topsales::Group::GroupField, 10);
        QCOMPARE(g.text(1, 0), QString("Group Name"));
        QCOMPARE(column(g, 1), (QStringList{"G2", "G1"}));
    }

    void customers() {
        grid::SheetModel g;
        report::ReportReader reader(m_db.db());
        topsales::rankCustomers(g, reader, kFrom, kTo, 10);
        QCOMPARE(g.maxCols(), 3);
        QCOMPARE(column(g, 1).size(), 3);
        QCOMPARE(column(g, 1).at(0).toUpper(), QString("C1"));
        QCOMPARE(column(g, 2), (QStringList{"First", "** Not Found **", "Second"}));
        QCOMPARE(column(g, 3), (QStringList{"1235.00", "300.00", "200.00"}));
    }

    // Figures the grid prints the same are equal to its sort, which keeps them in the order of
    // their key, though the amounts differ in their last decimals (100.004, 100.001 and 99.996
    // all print 100.00): the database's cut leaves none of them out.
    void tiesOfThePrintedFigureGoByKey_data() {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("keys");
        for (const bool customers : {false, true}) {
            const QString k = customers ? QStringLiteral("K") : QStringLiteral("J");
            const QString what = customers ? QStringLiteral("customers") : QStringLiteral("items");
            const QStringList all{k + "6", k + "0", k + "1", k + "4", k + "9"};
            for (int n = 1; n <= 5; ++n)
                QTest::addRow("%s, %d", qPrintable(what), n) << customers << n << all.mid(0, n);
        }
    }
    void tiesOfThePrintedFigureGoByKey() {
        QFETCH(bool, customers);
        QFETCH(int, n);
        QFETCH(QStringList, keys);
        TestDatabase db;
        Connection& c = db.db();
        // 100.01, then three of 100.00, then 99.99.
        const QList<QPair<QString, double>> sales{
            {"4", 100.004}, {"1", 100.001}, {"6", 100.006}, {"0", 99.996}, {"9", 99.994}};
        for (const auto& [key, amount] : sales) {
            if (customers)
                soinv(c, "T" + key, "K" + key, QDate(2024, 3, 5), amount);
            else
                line(c, "soinvdetail", "T" + key, "J" + key, QDate(2024, 3, 5), 1, amount);
        }
        grid::SheetModel g;
        report::ReportReader reader(c);
        if (customers)
            topsales::rankCustomers(g, reader, kFrom, kTo, n);
        else
            topsales::rankItems(g, reader, kFrom, kTo, topsales::Order::Amount,
                                topsales::Group::None, n);
        QCOMPARE(column(g, 1), keys);
        const QStringList amounts{"100.01", "100.00", "100.00", "100.00", "99.99"};
        QCOMPARE(column(g, customers ? 3 : 2), amounts.mid(0, n));
    }

    // The customers' names are joined to the rows the ranking keeps, after the invoices are
    // grouped and cut, not to every invoice before: in the engine's own plan, the invoices are
    // grouped in a step that reads no customer.
    void statementGroupsBeforeItJoins_data() {
        QTest::addColumn<int>("cut");
        QTest::newRow("first rows") << int(topsales::Cut::FirstRows);
        QTest::newRow("near the cut") << int(topsales::Cut::NearTheCut);
    }
    void statementGroupsBeforeItJoins() {
        QFETCH(int, cut);
        const topsales::Statement s =
            topsales::customerStatement(kFrom, kTo, 10, topsales::Cut(cut));
        const QString plan = groupsBeforeItJoins(m_db.db(), s);
        QVERIFY2(plan.isEmpty(), qPrintable(plan));
        // The same test finds the statement that joins every invoice first.
        const topsales::Statement joinedFirst{
            QStringLiteral("SELECT s.custno AS custno, SUM(s.total) AS totext, MIN(c.uid) AS "
                           "found, MIN(c.uname) AS uname FROM soinv s LEFT JOIN customer c ON "
                           "c.uid = s.custno WHERE s.invdate BETWEEN ? AND ? AND s.arinvflag = 0 "
                           "GROUP BY s.custno"),
            {kFrom, kTo}};
        QVERIFY(!groupsBeforeItJoins(m_db.db(), joinedFirst).isEmpty());
    }

    // The ranking orders its rows as the grid's own sort orders them: equal figures (B2 and I05
    // both sold for 50, and several items in quantities) keep the order of their key, and the
    // first N are kept.
    void rankedAsTheGridSorts_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("n");
        QTest::newRow("amount, all") << int(topsales::Order::Amount) << 100;
        QTest::newRow("amount, 22") << int(topsales::Order::Amount) << 22;
        QTest::newRow("quantity, all") << int(topsales::Order::Quantity) << 100;
        QTest::newRow("quantity, 3") << int(topsales::Order::Quantity) << 3;
        // I01 and A1 both sold 1 unit: the cut falls between them.
        QTest::newRow("quantity, 27") << int(topsales::Order::Quantity) << 27;
    }
    void rankedAsTheGridSorts() {
        QFETCH(int, order);
        QFETCH(int, n);
        const auto by = topsales::Order(order);
        grid::SheetModel ranked;
        report::ReportReader reader(m_db.db());
        topsales::rankItems(ranked, reader, kFrom, kTo, by, topsales::Group::None, 1000);
        QHash<QString, QStringList> rows;
        for (int r = 1; r <= ranked.maxRows(); ++r)
            for (int col = 1; col <= 4; ++col)
                rows[ranked.text(1, r)] << ranked.text(col, r);
        // The same rows in the order of their key, sorted by the grid.
        Recordset rs = reader.query(
            "SELECT itemno AS grp, SUM(extended) AS totext, SUM(actualqty * qshp) AS totcount "
            "FROM soinvdetail WHERE invdate BETWEEN ? AND ? GROUP BY itemno ORDER BY itemno",
            {kFrom, kTo});
        grid::SheetModel expected;
        expected.setMaxCols(4);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QStringList texts = rows.value(rs.value(u"grp").toString());
            QCOMPARE(texts.size(), 4);
            expected.setMaxRows(expected.maxRows() + 1);
            for (int col = 1; col <= 4; ++col)
                expected.setText(col, expected.maxRows(), texts.at(col - 1));
        }
        QCOMPARE(expected.maxRows(), ranked.maxRows());
        const int sortCol = by == topsales::Order::Amount ? 2 : 3;
        expected.sortRows(grid::Block{1, 1, 4, expected.maxRows()}, {{sortCol, false}});
        expected.setMaxRows(qMin(n, expected.maxRows()));
        topsales::rankItems(ranked, reader, kFrom, kTo, by, topsales::Group::None, n);
        QCOMPARE(ranked.maxRows(), expected.maxRows());
        for (int col = 1; col <= 4; ++col)
            QCOMPARE(column(ranked, col), column(expected, col));
    }

    // A ranking keeps no more than its N rows in the grid while it reads the result: the grid
    // never grows past them, and the rows it ends with are the first N.
    void gridHoldsTheKeptRowsOnly_data() {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<int>("n");
        QTest::newRow("items, 3 of 28") << false << 3;
        QTest::newRow("items, none") << false << 0;
        QTest::newRow("customers, 2 of 3") << true << 2;
    }
    void gridHoldsTheKeptRowsOnly() {
        QFETCH(bool, customers);
        QFETCH(int, n);
        grid::SheetModel g;
        int most = 0;
        connect(&g, &QAbstractItemModel::rowsInserted, this,
                [&] { most = qMax(most, g.maxRows()); });
        report::ReportReader reader(m_db.db());
        if (customers)
            topsales::rankCustomers(g, reader, kFrom, kTo, n);
        else
            topsales::rankItems(g, reader, kFrom, kTo, topsales::Order::Amount,
                                topsales::Group::None, n);
        QVERIFY2(most <= n, qPrintable(QString::number(most)));
        QCOMPARE(g.maxRows(), n);
        if (n > 0)
            QCOMPARE(g.text(1, 1).toUpper(), customers ? QString("C1") : QString("A1"));
    }

    // Printed, the customers' headings and figures stand whole in their columns, whether the
    // item report ran on the grid before or not.
    void customersPrintWhole_data() {
        QTest::addColumn<bool>("itemsFirst");
        QTest::newRow("first report") << false;
        QTest::newRow("after the items") << true;
    }
    void customersPrintWhole() {
        QFETCH(bool, itemsFirst);
        mm_rptop10 f;
        f.Form_Load(m_direct.get());
        Dialogs::Script script;
        if (itemsFirst)
            f.command(0)->click();
        f.command(1)->click();
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        f.printButton(0)->click();
        grid::setSheetPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        const grid::SheetModel& g = f.grid()->sheet();
        QStringList texts;
        for (int r = 0; r <= g.maxRows(); ++r)
            for (int c = 1; c <= g.maxCols(); ++c)
                texts << g.text(c, r);
        QVERIFY(texts.contains(u"Sales Amount"_qs));
        const QStringList cut = pagegeometry::textsNotPrintedWhole(doc, texts);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        QVERIFY(script.messages().isEmpty());
        savePagePng(doc, 1, renderPath(u"topsales-customers-%1.png"_qs.arg(itemsFirst)));
    }

    // An item number, a customer number and a name as long as their columns in the tables,
    // sales of 99,999,999.90: they stop cleanly at the edge of the columns the grid gives them,
    // and no text prints over another or as marks.
    void fullSizeValuesStayInTheirColumns_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("items") << 0;
        QTest::newRow("customers") << 1;
    }
    void fullSizeValuesStayInTheirColumns() {
        QFETCH(int, command);
        TestDatabase db;
        Connection& c = db.db();
        const QString uid = QStringLiteral("HD-EXT-CORD-100FT-ORANGE-00001");
        item(c, uid, QString(50, u'W'));
        const QString custno = QStringLiteral("CUST-000000000000001");
        for (int i = 0; i < 10; ++i) {
            const QString invno = QStringLiteral("N%1").arg(i);
            line(c, "soinvdetail", invno, uid, QDate(2024, 3, 5), 999999.9, 9999999.99);
            soinv(c, invno, custno, QDate(2024, 3, 5), 9999999.99);
        }
        c.execute("INSERT INTO customer (uid, uname) VALUES (?, ?)",
                  {custno, QStringLiteral("Northwest Industrial Supply and Equipment Co Ltd.")});
        DirectTable direct(db.connect());
        mm_rptop10 f;
        f.Form_Load(&direct);
        f.topBox()->setText(QStringLiteral("10"));
        Dialogs::Script script;
        f.command(command)->click();
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        f.printButton(0)->click();
        grid::setSheetPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        const QStringList defects = pagegeometry::defects(doc) + pagegeometry::figuresAsMarks(doc);
        QVERIFY2(defects.isEmpty(), qPrintable(defects.join(u'\n')));
        savePagePng(doc, 1, renderPath(u"topsales-full-%1.png"_qs.arg(command)));
    }

    void printTitles_data() {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("title");
        QTest::newRow("items") << "Item No"
                               << "Top 10 Sales Item Report";
        QTest::newRow("customers") << "Customer No"
                                   << "Top 10 Sales Customer Report";
        QTest::newRow("grouped") << "Product Line"
                                 << "Top 10 Sales Report";
        QTest::newRow("before any run") << ""
                                        << "Top 10 Sales Report";
    }
    void printTitles() {
        QFETCH(QString, heading);
        QFETCH(QString, title);
        QCOMPARE(topsales::printTitle(heading, "10"), title);
    }

    void form() {
        mm_rptop10 f;
        f.Form_Load(m_direct.get());
        QCOMPARE(f.windowTitle(), QString(" Top n Sales Report"));
        QCOMPARE(f.groupList()->count(), 3);
        QCOMPARE(f.groupList()->currentText(), QString("None"));
        QCOMPARE(f.orderList()->currentText(), QString("By Sales Amount"));
        QCOMPARE(f.dateBox(0)->text(), QString("03/01/2024"));
        QCOMPARE(f.dateBox(1)->text(), QString("03/20/2024"));
        QCOMPARE(f.printTitle(), QString("Top 10 Sales Report"));
        f.show();
        Dialogs::Script script;
        f.command(0)->click();
        QCOMPARE(script.beeps(), 1);
        QCOMPARE(f.grid()->maxRows(), 10);
        QCOMPARE(f.printTitle(), QString("Top 10 Sales Item Report"));
        f.grab().save(renderPath(QStringLiteral("topsales-form.png")));

        // Printed: the dated print options and header, the heading row on the page.
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        f.printButton(0)->click();
        grid::setSheetPrintSink(nullptr);
        const auto& print = f.grid()->sheet().print;
        QVERIFY(print.colHeaders && !print.rowHeaders && !print.grid && print.shadows);
        QCOMPARE(print.marginTop, 360.0);
        QCOMPARE(print.header,
                 QString("/fz\"12\"/fb1/fi0/fu0/fk0/fs1/c/f1Top 10 Sales Item Report/n"
                         "/fz\"8\"/fb0/fi0/fu0/fk0/fs2/l/f2 Print Date 03/20/2024  09:05   "
                         "PERIOD FROM : 03/01/2024  TO : 03/20/2024/r Page : /p // /pc /n/n"));
        QCOMPARE(int(sink.jobs().size()), 1);
        const QStringList page1 = sink.jobs().front().document.textLines(1);
        savePagePng(sink.jobs().front().document, 1,
                    renderPath(QStringLiteral("topsales-page.png")));
        QVERIFY2(page1.join('|').contains("Sales Amount"), qPrintable(page1.join('|')));

        // A period box without a date: the error message, the grid as it was.
        f.dateBox(0)->setText(QString());
        script.answer(MsgAnswer::Ok);
        f.command(1)->click();
        QVERIFY(script.messages().last().startsWith("Error ! "));
        QCOMPARE(f.grid()->maxRows(), 10);
    }

    // On a company file the rankings read their rows from their covering index alone, whether
    // the file has statistics or not (ANALYZE would lead the engine to another index).
    void passReadsItsCoveringIndex_data() {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<bool>("statistics");
        for (const bool customers : {false, true})
            for (const bool statistics : {false, true})
                QTest::addRow("%s, %s", customers ? "customers" : "items",
                              statistics ? "with statistics" : "without")
                    << customers << statistics;
    }
    void passReadsItsCoveringIndex() {
        if (TestDatabase::onServer())
            QSKIP("the server groups in the engine");
        QFETCH(bool, customers);
        QFETCH(bool, statistics);
        TestDatabase db;
        Connection& c = db.db();
        for (int i = 0; i < 40; ++i) {
            const QDate day = QDate(2024, 1, 1).addDays(i * 9);
            soinv(c, QStringLiteral("P%1").arg(i), QStringLiteral("K%1").arg(i % 7), day, i);
            line(c, "soinvdetail", QStringLiteral("P%1").arg(i), QStringLiteral("J%1").arg(i % 5),
                 day, 1, i);
        }
        if (statistics)
            c.execute("ANALYZE");
        const topsales::Statement s = customers ? topsales::pass::customerDocuments(kFrom, kTo)
                                                : topsales::pass::itemLines(kFrom, kTo);
        QStringList details;
        for (Recordset r = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + literalStatement(s));
             !r.eof(); r.moveNext())
            details << r.text(u"detail");
        const QString index = customers ? QStringLiteral("soinv_salesanalysisidx")
                                        : QStringLiteral("soinvdetail_salesitemidx");
        QCOMPARE(details.size(), 1);
        QVERIFY2(details.first().startsWith(QStringLiteral("SEARCH ")) &&
                     details.first().contains(QStringLiteral("USING COVERING INDEX ") + index),
                 qPrintable(details.join(u'\n')));
    }

    // The pass gives the rows the grouped statement gives, in its order: the same keys (c1 and
    // C1 one customer), sums, Null sums and figures.
    void passGivesTheGroupedRows_data() {
        // 0 items by amount, 1 by quantity, 2 customers, 3 product lines by amount, 4 groups by
        // quantity
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("n");
        const char* const names[] = {"items by amount", "items by quantity", "customers",
                                     "product lines by amount", "groups by quantity"};
        for (const int what : {0, 1, 2, 3, 4})
            for (const int n : {0, 1, 3, 27, 100})
                QTest::addRow("%s, %d", names[what], n) << what << n;
    }
    void passGivesTheGroupedRows() {
        if (TestDatabase::onServer())
            QSKIP("the server groups in the engine");
        QFETCH(int, what);
        QFETCH(int, n);
        Connection& c = m_db.db();
        setLine(c, "soinvdetail", line(c, "soinvdetail", "N7", "Q9", kFrom, 0), "extended",
                QVariant());
        report::ReportReader reader(c);
        const bool byQuantity = what == 1 || what == 4;
        const auto order = byQuantity ? topsales::Order::Quantity : topsales::Order::Amount;
        const auto group = what == 3   ? topsales::Group::ProductLine
                           : what == 4 ? topsales::Group::GroupField
                                       : topsales::Group::None;
        const QString column = what == 3   ? QStringLiteral("pline")
                               : what == 4 ? QStringLiteral("style")
                                           : QString();
        std::optional<Recordset> summed =
            what == 2 ? topsales::pass::customers(reader, kFrom, kTo, n)
                      : topsales::pass::items(reader, kFrom, kTo,
                                              byQuantity ? topsales::pass::Rank::Quantity
                                                         : topsales::pass::Rank::Amount,
                                              n, column);
        QVERIFY(summed);
        const topsales::Statement s =
            what == 2
                ? topsales::customerStatement(kFrom, kTo, n, topsales::Cut::NearTheCut)
                : topsales::itemStatement(kFrom, kTo, order, group, n, topsales::Cut::NearTheCut);
        Recordset grouped = reader.query(s.sql, s.params);
        const auto rows = [&](Recordset& rs) { return n <= 0 ? QStringList() : rowsOf(rs); };
        QCOMPARE(summed->fieldCount(), grouped.fieldCount());
        QCOMPARE(rows(*summed), rows(grouped));
        c.execute("DELETE FROM soinvdetail WHERE invno = 'N7'");
    }

    // Six hundred keys, each written in two cases, with ties among the sums: the pass's table
    // grows many times over and still sums every key as the grouped statement does.
    void passGroupsManyKeys_data() {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<int>("n");
        for (const bool customers : {false, true})
            for (const int n : {1, 10, 2000})
                QTest::addRow("%s, %d", customers ? "customers" : "items", n) << customers << n;
    }
    void passGroupsManyKeys() {
        if (TestDatabase::onServer())
            QSKIP("the server groups in the engine");
        QFETCH(bool, customers);
        QFETCH(int, n);
        Connection& c = m_db.db();
        const QDate from(2023, 6, 1), to(2023, 6, 30);
        const auto cleanup = qScopeGuard([&] {
            c.execute(customers ? "DELETE FROM soinv WHERE invno LIKE 'M%'"
                                : "DELETE FROM soinvdetail WHERE invno LIKE 'M%'");
        });
        for (int k = 0; k < 1200; ++k) {
            const QString key =
                QString(k % 2 ? u'K' : u'k') + QStringLiteral("%1").arg(k / 2, 4, 10, QChar(u'0'));
            const QString invno = QStringLiteral("M%1").arg(k);
            const QDate date = from.addDays(k % 30);
            if (customers)
                soinv(c, invno, key, date, (k % 37) * 1.25);
            else
                line(c, "soinvdetail", invno, key, date, k % 5, (k % 37) * 1.25);
        }
        report::ReportReader reader(c);
        std::optional<Recordset> summed =
            customers ? topsales::pass::customers(reader, from, to, n)
                      : topsales::pass::items(reader, from, to, topsales::pass::Rank::Amount, n);
        QVERIFY(summed);
        const topsales::Statement s =
            customers
                ? topsales::customerStatement(from, to, n, topsales::Cut::NearTheCut)
                : topsales::itemStatement(from, to, topsales::Order::Amount, topsales::Group::None,
                                          n, topsales::Cut::NearTheCut);
        Recordset grouped = reader.query(s.sql, s.params);
        const QStringList rows = rowsOf(*summed);
        QCOMPARE(rows, rowsOf(grouped));
        QVERIFY(rows.size() >= qMin(n, 600) && rows.size() <= 600);
    }

    void resizeKeepsGridAboveMinimum() {
        mm_rptop10 f;
        f.Form_Load(m_direct.get());
        f.show();
        const int before = f.grid()->height();
        f.resize(f.width(), WindowPlacement::pixels(2500));
        QCOMPARE(f.grid()->height(), before);
        f.resize(f.width(), WindowPlacement::pixels(8000));
        const int outer = WindowPlacement::twips(f.frameGeometry().height());
        QCOMPARE(f.grid()->height(), WindowPlacement::pixels(outer - 3000));
    }

private:
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

QTEST_MAIN(TestTopSales)
#include "tst_topsales.moc"
