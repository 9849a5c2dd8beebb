// Forms that post through the library on a path of their own (the registers, the runs, the
// conversion) and a document form beside them, when the answer to their save's commit was lost
// while the server stayed away: the form says that it may have been saved and that its next
// save asks first; asked while the server is still away, the same; asked once it is back, the
// stored work is shown as saved and nothing is posted a second time. A run started with the
// server away says so the one way. The test runs its own PostgreSQL server, which it stops and
// starts, or reaches through a proxy that it pauses (a pulled cable: the server stays up).
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <map>

#include "base/OdbcConnection.h"
#include "desktop/DesktopState.h"
#include "desktop/ar/BeginningBalanceForm.h"
#include "desktop/ar/ar_frmPdcDeposit.h"
#include "desktop/in/inv_BegInventory.h"
#include "desktop/in/inv_invAdjust.h"
#include "desktop/so/so_pTicket.h"
#include "desktop/so/so_pTicketInv.h"
#include "tests/desktop/CashFormFixture.h"
#include "tests/support/CompanyUser.h"
#include "tests/support/OwnTestServer.h"
#include "tests/support/PausableProxy.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/grid/WorkbookGrid.h"

namespace {

// One form: what it needs on file, the form opened with its work typed, its save command, and
// what is stored before and after one save (a count or a quantity, read from the tables).
struct FormCase {
    std::function<void(CashFormFixture&)> prepare;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<void(QWidget*)> save;
    // Whether the save asks to go on before it posts (Yes is answered).
    bool confirms = false;
    std::function<double(CashFormFixture&)> stored;
    double before = 0, once = 0;
    QString noun, command = QStringLiteral("Save");
    // Whether the form shows its work as saved.
    std::function<bool(QWidget*)> shownSaved;
};

double number(CashFormFixture& fx, const QString& statement) {
    return fx.db().query(statement).toDouble(u"n");
}

void addItem(CashFormFixture& fx, const QString& uid, double stock, double cost = 1) {
    fx.db().execute(
        "INSERT INTO item (uid, itemrow, itemcol, uidcopy, uname, stock, cost, avecost, socut) "
        "VALUES (?, '', '', ?, ?, ?, ?, ?, 0)",
        {uid, uid + "||", "Desc " + uid, stock, cost, cost});
}

bool disabled(QWidget* form, const char* button) {
    auto* b = child<QPushButton>(form, button);
    return b && !b->isEnabled();
}

std::map<QString, FormCase> formCases() {
    std::map<QString, FormCase> cases;

    FormCase& begInventory = cases["beginning inventory"];
    begInventory.prepare = [](CashFormFixture& fx) { addItem(fx, "A", 0, 3); };
    begInventory.open = [] {
        auto f = std::make_unique<inv_BegInventory>();
        f->Form_Activate();
        grid::SpreadGrid& g = *f->grid();
        g.setActiveCell(6, 1);
        g.setText(6, 1, "5");
        g.setActiveCell(7, 1);
        return std::unique_ptr<QWidget>(std::move(f));
    };
    begInventory.save = [](QWidget* f) { click(f, "btnOK"); };
    begInventory.stored = [](CashFormFixture& fx) {
        return number(fx, "SELECT stock AS n FROM item WHERE uid = 'A'");
    };
    begInventory.once = 5;
    begInventory.noun = "beginning inventory";
    begInventory.shownSaved = [](QWidget* f) { return disabled(f, "btnOK"); };

    FormCase& begBal = cases["customer beginning balance"];
    begBal.prepare = [](CashFormFixture& fx) {
        fx.db().execute("INSERT INTO terms (uid, uname, tdays) VALUES ('NET30', 'Net 30', 30)");
    };
    begBal.open = [] {
        auto f = std::make_unique<BeginningBalanceForm>(true);
        f->Form_Activate();
        setText(f.get(), "txtCustNo", "C1");
        child<QLineEdit>(f.get(), "txtCustName")->setText("Acme");
        child<QLineEdit>(f.get(), "txtInvoiceNo")->setText("OB1");
        child<QLineEdit>(f.get(), "TxtInvDate")->setText("01/10/2026");
        child<QLineEdit>(f.get(), "txtTerms")->setText("NET30");
        child<QLineEdit>(f.get(), "txtBalance")->setText("80");
        child<QLineEdit>(f.get(), "txtTotal")->setText("100");
        f->btnOK_Click();
        return std::unique_ptr<QWidget>(std::move(f));
    };
    begBal.save = [](QWidget* f) { click(f, "btnSave"); };
    begBal.stored = [](CashFormFixture& fx) {
        return number(fx, "SELECT COUNT(*) AS n FROM soinv WHERE invno = 'OB1'");
    };
    begBal.once = 1;
    begBal.noun = "customer beginning balance";
    begBal.shownSaved = [](QWidget* f) { return disabled(f, "btnSave"); };

    FormCase& conversion = cases["post-dated check conversion"];
    conversion.prepare = [](CashFormFixture& fx) {
        const QVariant held = QVariant::fromValue(Money::fromDouble(100));
        fx.db().execute(
            "INSERT INTO arpayheader (transnum, type, custno, custname, paytype, cardno, "
            "paymentdate, amount) VALUES ('D00001', 'PDC', 'C1', 'Acme', 'CHECK', '111', ?, ?)",
            {Clock::today().addDays(-1), held});
        fx.db().execute(
            "INSERT INTO arpay (transnumseq, transnum, invno, amount, dc, type, custno) VALUES "
            "('D0000100001', 'D00001', 'A', ?, 0, 'PDC', 'C1')",
            {held});
        fx.db().execute("UPDATE soinv SET cm = cm + ? WHERE invno = 'A'", {held});
        ar_frmPdcDeposit().setPdcTransnum(QString());
    };
    conversion.open = [] {
        auto f = std::make_unique<ar_frmPdcDeposit>();
        f->Form_Activate();
        return std::unique_ptr<QWidget>(std::move(f));
    };
    conversion.save = [](QWidget* f) { click(f, "btnSave"); };
    conversion.stored = [](CashFormFixture& fx) {
        return number(fx, "SELECT COUNT(*) AS n FROM arpayheader WHERE type = 'PAY'");
    };
    conversion.once = 1;
    conversion.noun = "conversion";
    conversion.shownSaved = [](QWidget* f) { return disabled(f, "btnSave"); };

    FormCase& pickRun = cases["pick ticket run"];
    pickRun.prepare = [](CashFormFixture& fx) {
        fx.numbering("no_pickticket", 1, "PT", 5, 1);
        addItem(fx, "B", 3);
        fx.db().execute(
            "INSERT INTO so (invno, custno, badressname, invdate, orddate, ordtype, payflag) "
            "VALUES ('S1', 'C1', 'Acme', '2026-04-01', '2026-05-01', 0, 0)");
        fx.db().execute(
            "INSERT INTO sodetail (autonum, invno, linenum, colpos, itemno, rowtext, coltext, "
            "qord, qshp, qbord, qremain, unit, shpdate) VALUES ('S11', 'S1', 1, 0, 'B', '', '', "
            "1, 0, 1, 1, 2, '2026-05-01')");
    };
    pickRun.open = [] {
        auto f = std::make_unique<so_pTicket>();
        f->show();
        click(f.get(), "Command2");  // the worksheet filled from the open orders
        return std::unique_ptr<QWidget>(std::move(f));
    };
    pickRun.save = [](QWidget* f) { click(f, "btnprint"); };
    pickRun.confirms = true;  // "Save all transactions ?"
    pickRun.stored = [](CashFormFixture& fx) {
        return number(fx, "SELECT COUNT(*) AS n FROM sopick WHERE srcsono = 'S1'");
    };
    pickRun.once = 1;
    pickRun.noun = "pick ticket run";
    pickRun.command = "run";
    pickRun.shownSaved = [](QWidget* f) {
        return child<grid::WorkbookGrid>(f, "wb")->textRC(1, 2).isEmpty();
    };

    FormCase& invoicing = cases["pick ticket invoicing"];
    invoicing.prepare = [](CashFormFixture& fx) {
        fx.numbering("no_salesinvoice1", 0, "IN", 5, 120);
        addItem(fx, "B", 50);
        fx.db().execute(
            "INSERT INTO sopick (invno, custno, badressname, invdate, orddate, amount, total, "
            "freight, tax, dc, payflag, terms, commrate1, ordtype, nofbox, weight) VALUES "
            "('PT1', 'C1', 'Acme', '2026-04-01', '2026-04-20', 12, 12, 0, 0, 0, 0, NULL, NULL, "
            "0, 1, 3)");
        fx.db().execute(
            "INSERT INTO sopickdetail (autonum, invno, itemno, rowtext, coltext, qord, qshp, "
            "qbord, qremain, unit, extended, linenum) VALUES ('PT10000', 'PT1', 'B', '', '', 4, "
            "0, 1, 4, 3, 0, 1)");
        fx.db().execute("UPDATE item SET socut = 4 WHERE uid = 'B'");
    };
    invoicing.open = [] {
        auto f = std::make_unique<so_pTicketInv>();
        f->show();
        child<DateMaskEdit>(f.get(), "txtDate(0)")->setDate(QDate(2026, 5, 4));
        child<QRadioButton>(f.get(), "Option2(1)")->click();  // a range, emptied once invoiced
        for (const char* box : {"txtfrom(0)", "txtfrom(1)"})
            child<QLineEdit>(f.get(), box)->setText("PT1");
        return std::unique_ptr<QWidget>(std::move(f));
    };
    invoicing.save = [](QWidget* f) { click(f, "btnProceed"); };
    invoicing.stored = [](CashFormFixture& fx) {
        return number(fx, "SELECT COUNT(*) AS n FROM soinv WHERE srcpickno = 'PT1'");
    };
    invoicing.once = 1;
    invoicing.noun = "invoicing run";
    invoicing.command = "Proceed";
    invoicing.shownSaved = [](QWidget* f) { return text(f, "txtfrom(0)").isEmpty(); };

    // A document form of the shared save frame, which takes the stock lock before it posts.
    FormCase& adjustment = cases["stock adjustment"];
    adjustment.prepare = [](CashFormFixture& fx) {
        fx.numbering("no_adjust", 0, "AJ", 5, 1);
        addItem(fx, "A1", 10);
    };
    adjustment.open = [] {
        auto f = std::make_unique<inv_invAdjust>(inv_invAdjust::Kind::Stock);
        f->show();
        click(f.get(), "btnAdd");
        auto* item = child<QLineEdit>(f.get(), "txtItemNo");
        QTest::keyClicks(item, "A1");
        f->txtItemNo_LostFocus();
        setText(f.get(), "txtShip", "-3");
        f->txtShip_LostFocus();
        f->btnOK_Click();
        return std::unique_ptr<QWidget>(std::move(f));
    };
    adjustment.save = [](QWidget* f) { click(f, "btnSave"); };
    adjustment.stored = [](CashFormFixture& fx) {
        return number(fx, "SELECT stock AS n FROM item WHERE uid = 'A1'");
    };
    adjustment.before = 10;
    adjustment.once = 7;
    adjustment.noun = "inventory adjustment";
    adjustment.shownSaved = [](QWidget* f) {
        return static_cast<inv_invAdjust*>(f)->mode() == 0 &&
               text(f, "txtTransnum") == QLatin1String("AJ00001");
    };
    return cases;
}

}  // namespace

class TestLostSaveAnswer : public QObject {
    Q_OBJECT

    std::unique_ptr<OwnTestServer> m_pg;

    static bool onlyOurOwn(const QString& said) {
        return !said.contains("cannot be reached") && !said.contains("may have been saved");
    }

private slots:
    void initTestCase() {
        if (!TestDatabase::onServer())
            QSKIP("a test of the server database");
        m_pg = std::make_unique<OwnTestServer>(54500);
        m_pg->start();
        // The test companies are made on this server.
        qputenv("ODBCINI", m_pg->odbcIni().toLocal8Bit());
        qputenv("LEDGER_TEST_ODBC", m_pg->odbc().toLocal8Bit());
    }
    void cleanupTestCase() { m_pg.reset(); }

    void savedOnceAfterTheAnswerWasLost_data() {
        QTest::addColumn<QString>("form");
        for (const auto& [name, c] : formCases())
            QTest::newRow(qPrintable(name)) << name;
    }
    void savedOnceAfterTheAnswerWasLost() {
        QFETCH(QString, form);
        const FormCase c = formCases().at(form);
        CashFormFixture fx;
        desk::gRightCache.allowAll = true;
        c.prepare(fx);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        const std::unique_ptr<QWidget> f = c.open();
        QCOMPARE(c.stored(fx), c.before);
        const QString next =
            QStringLiteral(
                " This %1 stays on the screen, and its next %2 first asks the server "
                "whether it was stored.")
                .arg(c.noun, c.command);

        // The server stores the work and goes away before its answer arrives.
        OdbcConnection::loseNextCommitAnswerForTesting([this] { m_pg->stop(); });
        if (c.confirms)
            script.answer(MsgAnswer::Yes);
        c.save(f.get());
        QVERIFY(!script.messages().isEmpty());
        QString said = script.messages().last();
        QVERIFY2(said.startsWith("The database server cannot be reached: ") &&
                     DbError::withoutDetails(said).endsWith(
                         " The answer to the save was lost with the connection: it may "
                         "have been saved." +
                         next),
                 qPrintable(said));
        QVERIFY(!c.shownSaved(f.get()));

        // Asked while the server is still away: the same, and nothing is posted.
        qsizetype before = script.messages().size();
        c.save(f.get());
        QCOMPARE(script.messages().size(), before + 1);
        said = script.messages().last();
        QVERIFY2(said.contains("it may have been saved.") &&
                     DbError::withoutDetails(said).endsWith(next),
                 qPrintable(said));

        // Back: the stored work is shown as saved, and not posted again.
        m_pg->resume();
        before = script.messages().size();
        c.save(f.get());
        for (qsizetype i = before; i < script.messages().size(); ++i)
            QVERIFY2(onlyOurOwn(script.messages().at(i)), qPrintable(script.messages().at(i)));
        QCOMPARE(script.pending(), 0);
        QVERIFY(c.shownSaved(f.get()));
        QCOMPARE(c.stored(fx), c.once);
    }

    // The same with the cable pulled instead of the server stopped: the server stores the work
    // and stays up, the connection ends before its answer arrives, and every look at the server
    // meanwhile runs into the login timeout; once the cable is back the next save finds the
    // work stored.
    void savedOnceAfterTheCableWasPulled_data() {
        QTest::addColumn<QString>("form");
        for (const char* name : {"beginning inventory", "post-dated check conversion"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void savedOnceAfterTheCableWasPulled() {
        QFETCH(QString, form);
        const FormCase c = formCases().at(form);
        CashFormFixture fx;
        desk::gRightCache.allowAll = true;
        c.prepare(fx);
        PausableProxy cable(m_pg->port().toInt());
        auto server = std::make_unique<clsServer>();
        server->setDataSource(cable.through(fx.fx.db.dataSource()));
        testsupport::signInAs(*server, fx.db(), QStringLiteral("PC1"), QStringLiteral("BOB"));
        desk::gServer = std::move(server);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        const std::unique_ptr<QWidget> f = c.open();
        const QString next =
            QStringLiteral(
                " This %1 stays on the screen, and its next %2 first asks the server "
                "whether it was stored.")
                .arg(c.noun, c.command);

        OdbcConnection::loseNextCommitAnswerForTesting([&cable] { cable.cut(); });
        if (c.confirms)
            script.answer(MsgAnswer::Yes);
        c.save(f.get());
        QVERIFY(!script.messages().isEmpty());
        QString said = script.messages().last();
        QVERIFY2(said.startsWith("The database server cannot be reached: ") &&
                     said.contains(" it may have been saved.") &&
                     DbError::withoutDetails(said).endsWith(next),
                 qPrintable(said));
        QVERIFY2(!said.contains("SELECT") && !said.contains("txid"), qPrintable(said));
        QVERIFY(!c.shownSaved(f.get()));
        // Stored on the server, which stayed up.
        QCOMPARE(c.stored(fx), c.once);

        qsizetype before = script.messages().size();
        c.save(f.get());
        QCOMPARE(script.messages().size(), before + 1);
        said = script.messages().last();
        QVERIFY2(said.startsWith("The database server cannot be reached: ") &&
                     said.contains("it may have been saved.") &&
                     DbError::withoutDetails(said).endsWith(next),
                 qPrintable(said));

        cable.resume();
        before = script.messages().size();
        c.save(f.get());
        for (qsizetype i = before; i < script.messages().size(); ++i)
            QVERIFY2(onlyOurOwn(script.messages().at(i)), qPrintable(script.messages().at(i)));
        QCOMPARE(script.pending(), 0);
        QVERIFY(c.shownSaved(f.get()));
        QCOMPARE(c.stored(fx), c.once);
    }

    // A run started while the server is away: its first look at the server (the user's right)
    // says so the one way, names no statement, and nothing is posted.
    void runWhileTheServerIsAway_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("pick ticket run") << "pick ticket run";
        QTest::newRow("pick ticket invoicing") << "pick ticket invoicing";
    }
    void runWhileTheServerIsAway() {
        QFETCH(QString, form);
        const FormCase c = formCases().at(form);
        CashFormFixture fx;
        c.prepare(fx);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        const std::unique_ptr<QWidget> f = c.open();
        // Open, as the desktop's start-up leaves it.
        QCOMPARE(desk::gServer->Get_ConnStatus(false), QString());
        m_pg->stop();
        c.save(f.get());
        m_pg->resume();
        QCOMPARE(script.messages().size(), 1);
        const QString said = script.messages().first();
        QVERIFY2(said.startsWith("The database server cannot be reached: "), qPrintable(said));
        QVERIFY2(!said.contains("SELECT") && !said.contains("FROM"), qPrintable(said));
        QCOMPARE(c.stored(fx), c.before);
    }
};

QTEST_MAIN(TestLostSaveAnswer)
#include "tst_lostsaveanswer.moc"
