// A form whose save meets a database server that went away (restarted, the network broken):
// one message with the server's words, nothing stored, the document left on the screen as it
// was typed; the same Save once the server is back stores it once. A save whose answer was
// lost while the server stayed away may have been stored: the next Save asks first and stores
// nothing twice. The test runs its own PostgreSQL server, which it stops and starts.
#include <QRegularExpression>
#include <QTabWidget>

#include "base/OdbcConnection.h"
#include "desktop/ar/ar_frmTermCode.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "tests/support/OwnTestServer.h"
#include "tests/support/ServerBackup.h"
#include "ui/Dialogs.h"

class TestSaveAcrossRestart : public QObject {
    Q_OBJECT

    std::unique_ptr<OwnTestServer> m_pg;

    static QString tail(const QString& noun) {
        return QStringLiteral(
                   " Nothing of this %1 was saved; it stays on the screen. Try again "
                   "when the server is back.")
            .arg(noun);
    }

private slots:
    void initTestCase() {
        if (!TestDatabase::onServer())
            QSKIP("a test of the server database");
        m_pg = std::make_unique<OwnTestServer>(53000);
        m_pg->start();
        // The test companies are made on this server.
        qputenv("ODBCINI", m_pg->odbcIni().toLocal8Bit());
        qputenv("LEDGER_TEST_ODBC", m_pg->odbc().toLocal8Bit());
    }
    void cleanupTestCase() { m_pg.reset(); }

    void masterRecordSavedOnceTheServerIsBack() {
        MasterFormFixture fx;
        fx.numbering("no_term", 2);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        auto form = openForm<ar_frmTermCode>();
        click(form.get(), "btnAdd");
        setText(form.get(), "txtUid", "NET30");
        setText(form.get(), "txtUname", "Net 30");

        m_pg->stop();
        click(form.get(), "btnSave");
        QCOMPARE(script.messages().size(), 1);
        const QString said = script.messages().first();
        QVERIFY2(said.startsWith("The database server cannot be reached: ") &&
                     DbError::withoutDetails(said).endsWith(tail("term code")),
                 qPrintable(said));
        QCOMPARE(form->mode(), 1);
        QCOMPARE(text(form.get(), "txtUid"), QString("NET30"));
        QCOMPARE(text(form.get(), "txtUname"), QString("Net 30"));

        m_pg->resume();
        click(form.get(), "btnSave");
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(form->mode(), 0);
        QCOMPARE(fx.fx.db.count("terms", "uid = 'NET30'"), 1);
    }

    // The server restarted while the form lay idle: the first Edit takes its lock on a new
    // connection; with the server still away it says so the one way, and edits nothing.
    void firstEditAfterARestart() {
        // Nor does the driver's own text reach the program's log.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QODBC|terminating connection")));
        MasterFormFixture fx;
        fx.db().execute(
            "INSERT INTO terms (uid, uname, tdays, ddays, dc) VALUES "
            "('NET30', 'Net 30', 30, 0, 0)");
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        auto form = openForm<ar_frmTermCode>();
        form->showscreen("NET30");

        m_pg->stop();
        click(form.get(), "btnEdit");
        QCOMPARE(script.messages().size(), 1);
        const QString said = script.messages().first();
        QVERIFY2(said.startsWith("The database server cannot be reached: ") &&
                     !said.contains("QODBC") && !said.contains("SELECT"),
                 qPrintable(said));
        QCOMPARE(form->mode(), 0);

        m_pg->resume();
        click(form.get(), "btnEdit");
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(form->mode(), 2);
        QCOMPARE(fx.fx.db.count("locktable", "uidvalue = 'NET30'"), 1);
        click(form.get(), "btnCancel");
        form->showscreen("NET30");

        // Restarted while idle: the Edit does not notice.
        m_pg->stop();
        m_pg->resume();
        click(form.get(), "btnEdit");
        for (const QString& m : script.messages())
            QVERIFY2(!m.contains("QODBC") && !m.contains("terminating"), qPrintable(m));
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(form->mode(), 2);
    }

    // Sales orders numbered at save time, and the item of their line.
    static void prepare(OrderEntryFixture& fx) {
        fx.fx.numbering("no_salesorder", 0, "SO", 6, 1);
        fx.addItem("B1", "Bolt");
    }
    // A new sales order of one line, ready to save.
    static void typeOrder(so_frmso* f) {
        auto* pages = child<QTabWidget>(f, "bkTab");
        pages->setCurrentIndex(0);
        emit box(f, "txtCustNo")->editingFinished();
        pages->setCurrentIndex(1);
        box(f, "txtItemNo")->setText("B1");
        f->itemEntry().lookUpLineItem();
        box(f, "txtOrder")->setText("2");
        f->itemEntry().txtOrder_LostFocus();
        f->lineEntry().btnOK_Click();
        pages->setCurrentIndex(2);
    }

    void salesOrderSavedOnceTheServerIsBack() {
        OrderEntryFixture fx;
        prepare(fx);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        auto form = fx.newOrder();
        auto* f = form.get();
        typeOrder(f);

        m_pg->stop();
        click(f, "btnSave");
        QVERIFY(!script.messages().isEmpty());
        const QString said = script.messages().last();
        QVERIFY2(said.startsWith("The database server cannot be reached: ") &&
                     DbError::withoutDetails(said).endsWith(tail("sales order")),
                 qPrintable(said));
        QCOMPARE(form->mode(), 1);
        QCOMPARE(lines(f)->getText(1, 1), QString("B1"));

        m_pg->resume();
        const qsizetype before = script.messages().size();
        click(f, "btnSave");
        QCOMPARE(script.messages().size(), before);
        QCOMPARE(text(f, "txtTransnum"), QString("SO000001"));
        QCOMPARE(fx.fx.fx.db.count("so"), 1);
        QCOMPARE(fx.fx.fx.db.count("sodetail"), 1);
    }

    void salesOrderWhoseSaveAnswerWasLost() {
        OrderEntryFixture fx;
        prepare(fx);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        auto form = fx.newOrder();
        auto* f = form.get();
        typeOrder(f);

        // The server stores the order and goes away before its answer arrives.
        OdbcConnection::loseNextCommitAnswerForTesting([this] { m_pg->stop(); });
        click(f, "btnSave");
        QVERIFY(!script.messages().isEmpty());
        const QString said = script.messages().last();
        QVERIFY2(said.startsWith("The database server cannot be reached: ") &&
                     DbError::withoutDetails(said).endsWith(
                         " The answer to the save was lost with the connection: it may "
                         "have been saved. This sales order stays on the screen, and "
                         "its next Save first asks the server whether it was stored."),
                 qPrintable(said));
        QCOMPARE(form->mode(), 1);

        // Asked while the server is still away, the same.
        const qsizetype first = script.messages().size();
        click(f, "btnSave");
        QCOMPARE(script.messages().size(), first + 1);
        QVERIFY2(script.messages().last().contains("it may have been saved"),
                 qPrintable(script.messages().last()));
        QCOMPARE(form->mode(), 1);

        m_pg->resume();
        const qsizetype before = script.messages().size();
        click(f, "btnSave");
        QCOMPARE(script.messages().size(), before);
        QCOMPARE(form->mode(), 0);
        QCOMPARE(text(f, "txtTransnum"), QString("SO000001"));
        QCOMPARE(fx.fx.fx.db.count("so"), 1);
        QCOMPARE(fx.fx.fx.db.count("sodetail"), 1);
    }

    // A document form's Edit after a restart: the order's lock is taken on a new connection.
    void salesOrderEditAfterARestart() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QODBC|terminating connection")));
        OrderEntryFixture fx;
        prepare(fx);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        auto form = fx.newOrder();
        auto* f = form.get();
        typeOrder(f);
        click(f, "btnSave");
        QCOMPARE(form->mode(), 0);
        const qsizetype before = script.messages().size();

        m_pg->stop();
        m_pg->resume();
        form->showscreen("SO000001");
        click(f, "btnEdit");
        for (qsizetype i = before; i < script.messages().size(); ++i)
            QVERIFY2(false, qPrintable(script.messages().at(i)));
        QCOMPARE(form->mode(), 2);
        QCOMPARE(fx.fx.fx.db.count("locktable", "uidvalue = 'SO000001'"), 1);
    }

    // The answer to the save was lost, and the company then moved to a server restored from the
    // backup taken before it: the next Save finds the order not stored and posts it, once.
    void salesOrderWhoseSaveAnswerWasLostThenRestored() {
        OrderEntryFixture fx;
        prepare(fx);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        auto form = fx.newOrder();
        auto* f = form.get();
        typeOrder(f);
        ServerBackup backup(fx.fx.fx.db.dataSource());
        backup.take();

        OdbcConnection::loseNextCommitAnswerForTesting([this] { m_pg->stop(); });
        click(f, "btnSave");
        QVERIFY(!script.messages().isEmpty());
        QVERIFY2(script.messages().last().contains("it may have been saved"),
                 qPrintable(script.messages().last()));
        m_pg->resume();
        QCOMPARE(fx.fx.fx.db.count("so"), 1);
        backup.restore();
        QCOMPARE(fx.fx.fx.db.count("so"), 0);

        const qsizetype before = script.messages().size();
        click(f, "btnSave");
        QCOMPARE(script.messages().size(), before);
        QCOMPARE(form->mode(), 0);
        QCOMPARE(text(f, "txtTransnum"), QString("SO000001"));
        QCOMPARE(fx.fx.fx.db.count("so"), 1);
        QCOMPARE(fx.fx.fx.db.count("sodetail"), 1);
    }
};

QTEST_MAIN(TestSaveAcrossRestart)
#include "tst_saveacrossrestart.moc"
