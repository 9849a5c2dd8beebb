#include <QSet>
#include <QTest>
#include <thread>

#include "base/Clock.h"
#include "base/Connection.h"
#include "base/SqliteConnection.h"
#include "common/ReportBase.h"
#include "docprint/sopickprint/layouts/PickGrouped.h"
#include "tests/docprint/OrderFixture.h"
#include "tests/docprint/PageChecks.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// The grouped picking sheet: its header with the day's transaction number, the lines grouped by
// group item and price with the sub items side by side, the pages numbered per order, the run's
// selection and limits, and the marks of a printed run in one transaction.
class TestPickGrouped : public QObject {
    Q_OBJECT

    std::unique_ptr<OrderFixture> f;
    std::unique_ptr<Dialogs::Script> script;

    void print(const QString& from, const QString& to, bool preview = false) {
        mDBStartPrintDoc(f->context(OrderFixture::orders(from, to, true)), preview);
    }
    QStringList all(const page::Document& d) {
        QStringList out;
        for (int p = 1; p <= d.pageCount(); ++p)
            out << drawnRows(d, p);
        return out;
    }
    static bool has(const QStringList& rows, const QString& text) {
        for (const QString& r : rows)
            if (r.contains(text))
                return true;
        return false;
    }

private slots:
    void init() {
        Clock::setForTesting(QDateTime(QDate(2024, 3, 10), QTime(14, 5, 9)));
        report::gReportUserId = u"ANN"_s;
        f = std::make_unique<OrderFixture>();
        f->db.db().execute("DELETE FROM config");
        script = std::make_unique<Dialogs::Script>();
    }
    void cleanup() {
        script.reset();
        f.reset();
        report::gReportUserId.clear();
        Clock::setForTesting(std::nullopt);
    }

    void header() {
        f->addOrder("S100");
        f->addOrderLine("S100", 1, "A100-RED", 2, {{"unit", 9}});
        print("S100", "");
        QCOMPARE(int(f->sink.jobs().size()), 1);
        const QStringList rows = all(f->sink.jobs()[0].document);
        QVERIFY2(rows.contains(u"PRINT DATE: 03/10/2024   PRINT TIME: 14:05:09   USER: ANN"_s),
                 qPrintable(rows.join(u'\n')));
        QVERIFY(rows.contains(u"DATE: 03/01/2024   SORDER NO: S100"_s));
        QVERIFY(rows.contains(u"MODIFIED: 0   SHEET TYPE: FULL"_s));
        QVERIFY(rows.contains(u"TRANSACTION: 03102024-0001"_s));
        QVERIFY(has(rows, u"BILL TO  ( Acct #:C100 )"_s));
        QVERIFY(has(rows, u"USA"_s));
        QCOMPARE(f->db.db().queryValue("SELECT COUNT(*) FROM config")->toInt(), 1);
    }

    void titleClearOfTheInformation_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("onFirstLine");
        // A short id leaves the title on the information block's first line; longer ones reach
        // under it.
        QTest::newRow("short id") << u"ANN"_s << true;
        QTest::newRow("five letters") << u"ADMIN"_s << false;
        QTest::newRow("long id") << u"WAREHOUSE-NIGHT"_s << false;
    }

    void titleClearOfTheInformation() {
        QFETCH(QString, user);
        QFETCH(bool, onFirstLine);
        report::gReportUserId = user;
        f->addOrder("S100", {{"versionstamp", 123456789}});
        f->addOrderLine("S100", 1, "A100-RED", 2, {{"unit", 9}});
        print("S100", "");
        QCOMPARE(int(f->sink.jobs().size()), 1);
        const page::Document& d = f->sink.jobs()[0].document;
        std::optional<page::TextRun> title;
        std::optional<page::TextRun> transaction;
        std::optional<page::TextRun> userRun;
        std::vector<page::TextRun> info;
        for (const page::TextRun& r : d.textRuns(1)) {
            if (r.text == u"PICKING SHEET")
                title = r;
            else if (r.text.startsWith(u"TRANSACTION: "))
                transaction = r;
            else if (r.text.startsWith(u"PRINT DATE: ") || r.text.startsWith(u"DATE: ") ||
                     r.text.startsWith(u"MODIFIED: "))
                info.push_back(r);
            if (r.text.contains(u"USER: "))
                userRun = r;
        }
        QVERIFY(title && transaction && userRun);
        QVERIFY(userRun->text.endsWith(u"USER: "_s + user));
        QCOMPARE(int(info.size()), 3);
        QVERIFY2(!userRun->box.intersects(title->box),
                 qPrintable(u"%1 %2"_s.arg(userRun->box.right()).arg(title->box.left())));
        for (const page::TextRun& r : info) {
            QVERIFY2(!r.box.intersects(title->box), qPrintable(r.text));
            QVERIFY2(!r.box.intersects(transaction->box), qPrintable(r.text));
        }
        // Where nothing collides the title stands as it always has: on the first line, flush
        // right, the transaction line under it.
        QCOMPARE(title->box.top() == userRun->box.top(), onFirstLine);
        QVERIFY(qAbs(title->box.right() + 1 - (d.page(1).sizeTwips.width() - 720)) <= 1);
        QCOMPARE(transaction->box.top(), title->box.bottom() + 1);
        // The rule under the head stays under both blocks.
        int rule = -1;
        for (const page::Op& op : d.page(1).ops)
            if (const auto* l = std::get_if<page::Line>(&op.what); l && rule < 0)
                rule = l->from.y();
        QVERIFY(rule > transaction->box.bottom());
        QVERIFY(rule > info.back().box.bottom());
        renderOrderHead(d, u"picksheet-head-"_s +
                               QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    void transactionNumbers() {
        std::unique_ptr<Connection> c = f->db.connect();
        QCOMPARE(drawTransactionNumber(*c, QDate(2024, 3, 10)), 1);
        QCOMPARE(drawTransactionNumber(*c, QDate(2024, 3, 10)), 2);
        QCOMPARE(drawTransactionNumber(*c, QDate(2024, 3, 11)), 1);
        // Two connections drawing in turn never get the same number.
        std::unique_ptr<Connection> other = f->db.connect();
        QSet<int> seen;
        for (int i = 0; i < 10; ++i) {
            seen << drawTransactionNumber(*c, QDate(2024, 3, 11));
            seen << drawTransactionNumber(*other, QDate(2024, 3, 11));
        }
        QCOMPARE(seen.size(), 20);
    }

    // Two workstations drawing at the same time never get the same number.
    // Two workstations drawing at once get distinct numbers, also when the first draws add the
    // row to an empty table.
    void concurrentNumbers_data() {
        QTest::addColumn<bool>("rowStored");
        QTest::newRow("row stored") << true;
        QTest::newRow("empty table") << false;
    }
    void concurrentNumbers() {
        QFETCH(bool, rowStored);
        if (rowStored)
            f->db.db().execute("INSERT INTO config (trdate, trno) VALUES (?, 0)",
                               {QDate(2024, 3, 10)});
        QList<int> drawn[2];
        QString failed[2];
        const auto draw = [&](int k) {
            try {
                std::unique_ptr<Connection> c = f->db.connect();
                if (auto* file = dynamic_cast<SqliteConnection*>(c.get()))
                    file->setBusyTimeout(5000);
                for (int i = 0; i < 25; ++i)
                    drawn[k] << drawTransactionNumber(*c, QDate(2024, 3, 10));
            } catch (const std::exception& e) {
                failed[k] = QString::fromUtf8(e.what());
            }
        };
        std::thread a(draw, 0), b(draw, 1);
        a.join();
        b.join();
        QVERIFY2(failed[0].isEmpty() && failed[1].isEmpty(), qPrintable(failed[0] + failed[1]));
        const QSet<int> all = QSet<int>(drawn[0].begin(), drawn[0].end()) +
                              QSet<int>(drawn[1].begin(), drawn[1].end());
        QCOMPARE(all.size(), 50);
        QCOMPARE(f->db.db().queryValue("SELECT trno FROM config")->toInt(), 50);
        QCOMPARE(f->db.db().queryValue("SELECT COUNT(*) FROM config")->toInt(), 1);
    }

    void groups() {
        f->addOrder("S100");
        f->addOrderLine("S100", 1, "A100-RED", 2, {{"unit", 9}, {"description", "Tee"}});
        f->addOrderLine("S100", 2, "A100-BLU", 1, {{"unit", 9}, {"description", "Tee"}});
        f->addOrderLine("S100", 3, "A100-ZZZ", 1, {{"unit", 8}, {"description", "Tee"}});
        f->addOrderLine("S100", 4, "ZM-PNK", 5, {{"unit", 8}, {"itype", "m"}});
        print("S100", "");
        const QStringList rows = all(f->sink.jobs()[0].document);
        const qsizetype at = rows.indexOf(u"A100|Tee|9.00"_s);
        QVERIFY2(at >= 0, qPrintable(rows.join(u'\n')));
        // In item number order: the two lines of one group on one printed line.
        QCOMPARE(rows.mid(at + 1, 5).join(u'|'), u"    |- BLU|1| |(#2)        "_s);
        QCOMPARE(rows.mid(at + 6, 4).join(u'|'), u"- RED|2| |(#1)"_s);
        // Another price opens a group of its own; the "M" line prints nothing.
        QVERIFY(rows.contains(u"A100|Tee|8.00"_s));
        QVERIFY(!has(rows, u"PNK"_s));
        QCOMPARE(f->orderStatus("S100"), 1);
    }

    void selection() {
        f->addOrder("S100");
        f->addOrder("S101");
        print("S100", " ");
        QCOMPARE(int(f->sink.jobs().size()), 1);
        QVERIFY(has(all(f->sink.jobs()[0].document), u"SORDER NO: S100"_s));
        QVERIFY(!has(all(f->sink.jobs()[0].document), u"SORDER NO: S101"_s));
        QCOMPARE(f->orderStatus("S101"), 0);

        script->acknowledgeOkBoxes();
        print("S999", "");
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, u"Sales Order No : S999 not found! No sales order selected."_s);
        QCOMPARE(boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(boxes[0].title, u"Tovan"_s);
        QCOMPARE(int(f->sink.jobs().size()), 1);
    }

    void pageNumbers() {
        f->addOrder("S100");
        f->addOrder("S101");
        for (int i = 1; i <= 30; ++i)
            f->addOrderLine("S101", i, u"G%1-X"_s.arg(i, 2, 10, QChar(u'0')), 1);
        f->addOrder("S102", {{"remark", QString(u"x\r"_s).repeated(120)}});
        f->addOrder("S103");
        print("S100", "S103");
        QCOMPARE(int(f->sink.jobs().size()), 1);
        const page::Document& d = f->sink.jobs()[0].document;
        QStringList numbers;
        for (int p = 1; p <= d.pageCount(); ++p) {
            const QStringList rows = drawnRows(d, p);
            for (const QString& r : rows)
                if (r.startsWith(u"Page: "))
                    numbers << r.mid(6);
            QVERIFY(rows.contains(u"PACKED BY"_s + QString(35, u'_')));
        }
        QCOMPARE(numbers.size(), d.pageCount());
        // Each order's pages j/n in turn: one page, the lines' pages, the remark's pages (the
        // flow's own included), one page.
        QList<int> counts;
        for (int i = 0; i < numbers.size();) {
            const int n = numbers[i].section(u'/', 1).toInt();
            for (int j = 1; j <= n; ++j, ++i)
                QCOMPARE(numbers.value(i), u"%1/%2"_s.arg(j).arg(n));
            counts << n;
        }
        QCOMPARE(counts.size(), 4);
        QCOMPARE(counts[0], 1);
        QVERIFY(counts[1] >= 2);
        QVERIFY(counts[2] >= 2);
        QCOMPARE(counts[3], 1);
        // The lines and the remark running over pages end over the packer's line, and it over
        // the sheet's margin.
        const QStringList found =
            pagechecks::textsOverTexts(d) + pagechecks::lettersInTheMargins(d);
        QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 10).join(u'\n')));
        renderOrderPages(d, u"grp"_s);
    }

    void marksAndPreview() {
        f->addOrder("S100");
        f->addOrder("S101", {{"ordstatus", 1}});
        print("S100", "S101", true);
        QCOMPARE(f->preview.shows, 1);
        const QStringList rows = all(*f->preview.shown);
        QVERIFY(rows.contains(u"TRANSACTION: Preview..."_s));
        QVERIFY(rows.contains(u"TRANSACTION: Reprint..."_s));
        QCOMPARE(f->orderStatus("S100"), 0);
        QCOMPARE(f->db.db().queryValue("SELECT COUNT(*) FROM config")->toInt(), 0);

        print("S100", "S101");
        QCOMPARE(f->orderStatus("S100"), 1);
        QCOMPARE(f->orderStatus("S101"), 1);
        const QStringList printed = all(f->sink.jobs()[0].document);
        QVERIFY(printed.contains(u"TRANSACTION: 03102024-0001"_s));
        QVERIFY(printed.contains(u"TRANSACTION: Reprint..."_s));
    }

    // A row held by another connection: on the server the marks' message after the retries; on
    // the file, whose writer holds the whole file, the day's number cannot be drawn: the
    // print-job message. Either way nothing is printed and no order marked.
    void heldRow() {
        f->addOrder("S100");
        f->addOrder("S101");
        f->sink.beforePrint = [](int) {};
        std::unique_ptr<Connection> other = f->db.connect();
        script->acknowledgeOkBoxes();
        // The number is drawn while the pages are drawn; the row is taken before the marks.
        f->db.db().execute("INSERT INTO config (trdate, trno) VALUES (?, 0)", {QDate(2024, 3, 10)});
        other->begin();
        other->execute("UPDATE so SET remark = 'editing' WHERE invno = 'S101'");
        print("S100", "S101");
        other->rollback();
        QCOMPARE(f->orderStatus("S100"), 0);
        QCOMPARE(f->orderStatus("S101"), 0);
        QVERIFY(f->sink.jobs().empty());
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        QVERIFY(!boxes.isEmpty());
        if (TestDatabase::onServer())
            QCOMPARE(boxes.last().text,
                     u"Sales Order Status Cannot be updated! Please try later..."_s);
        else
            QVERIFY2(boxes.last().text.endsWith(u" Couldn't complete print job ! Please try again "
                                                u"after few seconds ..."_s),
                     qPrintable(boxes.last().text));
    }

    // 101 orders of 50 lines: the 101st stops the run, 100 sheets go to the sink.
    void limit() {
        f->db.db().begin();
        for (int i = 1; i <= 101; ++i) {
            const QString invno = u"S%1"_s.arg(i, 3, 10, QChar(u'0'));
            f->addOrder(invno);
            for (int l = 1; l <= 50; ++l)
                f->addOrderLine(invno, l, u"G%1-%2"_s.arg(l / 5).arg(l), 1);
        }
        f->db.db().commit();
        script->acknowledgeOkBoxes();
        print("S001", "S101");
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text,
                 u"Only 100 sales orders can be printed at a time! Printing "
                 u"stopped at Sales Order No : S101"_s);
        QVERIFY(f->sink.jobs()[0].document.pageCount() >= 100);
        QCOMPARE(f->orderStatus("S100"), 1);
        QCOMPARE(f->orderStatus("S101"), 0);
    }

    void messages() {
        QCOMPARE(loadMessage(3000), u"Sales Order No : % not found! No sales order selected."_s);
        QCOMPARE(loadMessage(3000, u"X"_s),
                 u"Sales Order No : X not found! No sales order selected."_s);
    }
};

QTEST_MAIN(TestPickGrouped)
#include "tst_pickgrouped.moc"
