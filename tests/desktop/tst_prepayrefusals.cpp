/*
 * Drives the real windows over a small set of books and checks what is left once a command has
 * been turned down or a void has gone through. QTest calls init and cleanup around each data row,
 * so a row starts from freshly built documents. prepare must run before open, because the window
 * has to load the document already locked, posted or bounced. The answers a user would give are
 * queued in a Dialogs::Script, whose log is then searched for the expected words. Besides the
 * fixture, the rows share process-wide state, desk::gCheckPosted and the installed Notifier, which
 * cleanup puts back.
 */
#include <QTest>

#include "base/Notifier.h"
#include "desktop/PrepaymentForm.h"
#include "desktop/ar/MemoApplyForm.h"
#include "desktop/ar/MemoApplyGrid.h"
#include "desktop/ar/ar_frmBounce.h"
#include "tests/desktop/PayoutFixture.h"
#include "ui/grid/SpreadGrid.h"

// Every way an edit, a void or a cancel of the deposit, prepayment, application and bounce
// windows stops: the refusal is said, the document is as it was, and this workstation holds
// no lock afterwards. A void that goes through takes the deposit's applications with it.
class TestPrepayRefusals : public QObject {
    Q_OBJECT

public:
    // The two apply values show the same documents as Deposit and Prepayment, but through the
    // application window, so keyOf gives them the same keys.
    enum Window { Deposit, Prepayment, DepositApply, PrepaymentApply, Bounce };

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusalLeavesNoLock_data();
    void refusalLeavesNoLock();
    void voidTakesTheApplications_data();
    void voidTakesTheApplications();

private:
    std::unique_ptr<MasterForm> open(Window w);
    static QString keyOf(Window w);
    void prepare(Window w, const QString& setup);
    QString saveBounce();
    // Counts the rows of PC1 only. The locks that prepare takes for PC2 stay in the table, so a
    // "locked" row can still expect 0 here.
    int ownLocks() { return m_fx->count("locktable", "computername = 'PC1'"); }
    std::unique_ptr<PayoutFixture> m_fx;
};

// QTest's data table carries values as metatypes, so the enum is declared as one. The macro
// specializes a template and has to stand at namespace scope, which is why Window is public.
Q_DECLARE_METATYPE(TestPrepayRefusals::Window)

void TestPrepayRefusals::initTestCase() {
    // A skip in initTestCase skips the whole class, so init never builds its documents on a server
    // database.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// Deposit D1 of C1 (100, order SO1) applied 30 to invoice A; prepayment VP1 of V1 (100, order
// PO1) applied 30 to P1; bounce N00001 of payment P9 (check 555, which paid B) with a fee of 25.
void TestPrepayRefusals::init() {
    m_fx = std::make_unique<PayoutFixture>();
    // The prefix N with five digits yields N00001, the key that keyOf returns for the bounce.
    m_fx->numbering("no_bounce", 0, "N", 5, 1);
    Connection& db = m_fx->db();
    const QDate day = Clock::today().addDays(-5);
    // The orders, payment headers and invoices are written directly, so their figures have to
    // agree by hand: 100 paid less 30 applied leaves 70, both as prepaymentremain here and as
    // unappliedamount below.
    db.execute(
        "INSERT INTO so (invno, custno, badressname, payflag, prepayment, "
        "prepaymentremain) VALUES ('SO1', 'C1', 'Acme', 0, 100, 70)");
    db.execute(
        "INSERT INTO po (invno, custno, badressname, payflag, prepayment, "
        "prepaymentremain) VALUES ('PO1', 'V1', 'Vend One', 0, 100, 70)");
    // Both ledgers get the same shape of data. The customer pass writes D1 to arpayheader and its
    // line to arpay; the vendor pass writes VP1 to apcheck and its line to appay.
    for (const char* table : {"arpayheader", "apcheck"}) {
        const bool customer = QString(table) == "arpayheader";
        db.execute(
            QStringLiteral("INSERT INTO %1 (transnum, type, custno, custname, paytype, paysubtype, "
                           "cardno, paymentdate, amount, unappliedamount, sono) VALUES (?, 'PRE', "
                           "?, ?, 'CASH', 'CASH', 'CASH', ?, 100, 70, ?)")
                .arg(table),
            {customer ? "D1" : "VP1", customer ? "C1" : "V1", customer ? "Acme" : "Vend One", day,
             customer ? "SO1" : "PO1"});
        db.execute(QStringLiteral("INSERT INTO %1 (transnumseq, transnum, invno, amount, dc, type, "
                                  "custno, paydate) VALUES (?, ?, ?, 30, 0, 'P/A', ?, ?)")
                       .arg(customer ? "arpay" : "appay"),
                   {customer ? "D100001" : "VP100001", customer ? "D1" : "VP1",
                    customer ? "A" : "P1", customer ? "C1" : "V1", day});
    }
    // The invoices stand at 70 with the 30 applied. voidTakesTheApplications counts on this:
    // giving the 30 back must bring the balance to 100.
    db.execute("UPDATE soinv SET balance = 70 WHERE invno = 'A'");
    db.execute("UPDATE poinv SET balance = 70 WHERE invno = 'P1'");
    // The payment has to be on file before saveBounce runs, since the bounce is entered by its
    // customer C1 and its check number 555.
    db.execute(
        "INSERT INTO arpayheader (transnum, type, custno, custname, paytype, paysubtype, "
        "cardno, paymentdate, amount, glacct) VALUES ('P9', 'PAY', 'C1', 'Acme', 'CHECK', "
        "'CHECK', '555', ?, 50, 'BK1')",
        {day});
    db.execute(
        "INSERT INTO arpay (transnumseq, transnum, invno, amount, dc, type, custno, "
        "paydate) VALUES ('P900001', 'P9', 'B', 50, 0, 'PAY', 'C1', ?)",
        {day});
    db.execute("UPDATE soinv SET balance = 0 WHERE invno = 'B'");
    // The bounce is saved through its own window, so its rows are the ones a real save writes. If
    // the number differs, init fails and QTest does not run the row.
    QCOMPARE(saveBounce(), QString("N00001"));
    // Checking for posted entries is off by default; only the two posted setups in prepare turn it
    // on.
    desk::gCheckPosted = false;
}

// Runs after a failed row too, so a posted setup cannot change how the next row behaves, whatever
// the order of the rows. The windows are locals of the test functions and are gone before the
// fixture is released.
void TestPrepayRefusals::cleanup() {
    m_fx.reset();
    desk::gCheckPosted = false;
    Notifier::install(nullptr);
}

// Returns the register number the window shows after the save. It is read before the form, a
// local, is destroyed.
QString TestPrepayRefusals::saveBounce() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmBounce>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtCustNo", "C1");
    // The LostFocus handlers are called directly, in the order a user would leave the boxes: the
    // customer first, then the check number.
    form->txtCustNo_LostFocus();
    setText(form.get(), "txtCardNo", "555");
    form->txtCardNo_LostFocus();
    setText(form.get(), "txtBounceFee", "25");
    click(form.get(), "btnSave");
    return text(form.get(), "txtTransnum");
}

// The bounce key serves twice: prepare uses N00001 as the transnum of the bounce and as the invno
// of its fee invoice.
QString TestPrepayRefusals::keyOf(Window w) {
    switch (w) {
        case Deposit:
        case DepositApply:
            return QStringLiteral("D1");
        case Prepayment:
        case PrepaymentApply:
            return QStringLiteral("VP1");
        case Bounce:
            return QStringLiteral("N00001");
    }
    // Each value listed in the enum returns above. The switch has no default, so a compiler can
    // warn when a new Window value is left out.
    return {};
}

std::unique_ptr<MasterForm> TestPrepayRefusals::open(Window w) {
    std::unique_ptr<MasterForm> form;
    switch (w) {
        case Deposit:
            form = std::make_unique<ar_frmprePay>();
            break;
        case Prepayment:
            form = std::make_unique<ap_frmprePay>();
            break;
        case DepositApply:
        case PrepaymentApply:
            // One class serves both ledgers. The first argument is true for the customer side and
            // false for the vendor side.
            form =
                std::make_unique<MemoApplyForm>(w == DepositApply, MemoApplyForm::Source::Deposit);
            break;
        case Bounce:
            form = std::make_unique<ar_frmBounce>();
            break;
    }
    form->show();
    form->activateWindow();
    // A window that does not become active only logs a warning; the row goes on, as the tests call
    // the handlers directly.
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("form not active");
    form->showscreen(keyOf(w));
    return form;
}

// The state a row starts from.
void TestPrepayRefusals::prepare(Window w, const QString& setup) {
    Connection& db = m_fx->db();
    const QString key = keyOf(w);
    // False for the bounce, which therefore uses the customer tables.
    const bool payables = w == Prepayment || w == PrepaymentApply;
    if (setup == "locked") {
        const QString table = payables ? "appay" : "arpay";
        // An empty string means that the lock was granted to PC2. The lock goes by the name of the
        // lines table, arpay or appay, although the document's header is in arpayheader or
        // apcheck.
        QCOMPARE(
            desk::gServer->Sets_Lock(table, "Register No.", "Other Entry", key, 1, "PC2", "ANN"),
            QString());
    } else if (setup == "order locked") {
        // Here the document itself stays free and only its order is held, so the refusal must come
        // from the order's lock.
        QCOMPARE(desk::gServer->Sets_Lock(payables ? "po" : "so", "Order No.", "Order Entry",
                                          payables ? "PO1" : "SO1", 1, "PC2", "ANN"),
                 QString());
    } else if (setup == "deposited") {
        db.execute("UPDATE arpayheader SET deposittransnum = 'BD1' WHERE transnum = ?", {key});
        db.execute(
            "INSERT INTO bankdeposit (transnum, transnumseq, bposted) VALUES ('BD1', "
            "'BD100001', 1)");
    } else if (setup == "reconciled") {
        db.execute(QStringLiteral("UPDATE %1 SET bposted = 1, btransnum = 'BR1' WHERE transnum = ?")
                       .arg(payables ? "apcheck" : "arpayheader"),
                   {key});
    } else if (setup == "posted" || setup == "fee posted") {
        // The application's ledger entries are its lines', a bounce fee's its invoice's.
        if (setup == "fee posted")
            db.execute("UPDATE soinv SET posted = 1, postno = 7 WHERE invno = ?", {key});
        else
            db.execute(QStringLiteral("UPDATE %1 SET posted = 1, postno = 7 WHERE transnum = ?")
                           .arg(w == DepositApply ? "arpay" : "arpayheader"),
                       {key});
        // Postno 7 ties this ledger entry to the rows marked as posted above.
        db.execute("INSERT INTO glentry (postno, glacct) VALUES (7, '1000')");
        Notifier::install(&Dialogs::notifier());
        desk::gCheckPosted = true;
    } else if (setup == "bounced") {
        // The bounce B9 points at the deposit through sono, and its number is the one the expected
        // message names.
        db.execute(
            "INSERT INTO arpayheader (transnum, type, custno, amount, sono) VALUES ('B9', "
            "'NSF', 'C1', 100, ?)",
            {key});
    } else if (setup == "paid fee") {
        // A balance of 5 on the fee of 25 means that 20 of it has been paid.
        db.execute("UPDATE soinv SET balance = 5 WHERE invno = ?", {key});
    }
}

void TestPrepayRefusals::refusalLeavesNoLock_data() {
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("setup");
    // "edit", "void", "save" (an edit whose save the posting refuses, then cancelled), "cancel".
    QTest::addColumn<QString>("command");
    // The answers in the order the dialogs come: Yes, No, or "memo" for the void memo.
    QTest::addColumn<QStringList>("answers");
    // Part of the text that one of the messages must contain. When it is empty, the question about
    // cancelling must be the only message.
    QTest::addColumn<QString>("said");

    // A lock refusal is recognised by the workstation it names, the one prepare locks with.
    const QString holder = "PC2";
    const QString deposited = "This transaction has been deposited already!";
    const QString reconciled = "This transaction has been reconciled already!";
    const QString posted = "This transaction has been posted!";
    const QString bounced = "has been bounced ! Void the Bounce Register No. : B9 first !";
    const QString canceled = "Update canceled !";
    // The lists follow the questions of a void. Deposits, prepayments and bounces ask for a
    // confirmation and a memo, an application for the confirmation alone; the last No declines to
    // go on with a posted document. A void that expects no question at all is stopped before the
    // first one.
    const QStringList none, yes{"Yes"}, no{"No"}, voiding{"Yes", "memo"},
        voidKept{"Yes", "memo", "No"}, keptApply{"Yes", "No"};
    struct Row {
        const char* name;
        Window window;
        const char* setup;
        const char* command;
        QStringList answers;
        QString said;
    };
    const QList<Row> rows = {
        {"deposit: edit, locked elsewhere", Deposit, "locked", "edit", none, holder},
        {"deposit: edit, order locked", Deposit, "order locked", "edit", none, holder},
        {"deposit: edit, deposited", Deposit, "deposited", "edit", none, deposited},
        {"deposit: edit, posted kept", Deposit, "posted", "edit", no, posted},
        {"deposit: save below the applied part", Deposit, "none", "save", none,
         "Error : Amount can't be less than the applied amount"},
        {"deposit: save of a bounced deposit", Deposit, "bounced", "save", none, bounced},
        {"deposit: cancel", Deposit, "none", "cancel", none, QString()},
        {"deposit: void, locked elsewhere", Deposit, "locked", "void", voiding, holder},
        {"deposit: void, deposited", Deposit, "deposited", "void", none, deposited},
        {"deposit: void, posted kept", Deposit, "posted", "void", voidKept, posted},
        {"deposit: void of a bounced deposit", Deposit, "bounced", "void", voiding, bounced},
        {"prepayment: edit, locked elsewhere", Prepayment, "locked", "edit", none, holder},
        {"prepayment: edit, order locked", Prepayment, "order locked", "edit", none, holder},
        {"prepayment: edit, reconciled", Prepayment, "reconciled", "edit", none, reconciled},
        {"prepayment: save below the applied part", Prepayment, "none", "save", none,
         "Error : Amount can't be less than the applied amount"},
        {"prepayment: cancel", Prepayment, "none", "cancel", none, QString()},
        {"prepayment: void, locked elsewhere", Prepayment, "locked", "void", voiding, holder},
        {"prepayment: void, reconciled", Prepayment, "reconciled", "void", none, reconciled},
        {"application: edit, locked elsewhere", DepositApply, "locked", "edit", none, holder},
        {"application: edit, posted kept", DepositApply, "posted", "edit", no, posted},
        {"application: save above the balance", DepositApply, "none", "save", none, canceled},
        {"application: save of a bounced deposit", DepositApply, "bounced", "save", none, bounced},
        {"application: cancel", DepositApply, "none", "cancel", none, QString()},
        {"application: void, locked elsewhere", DepositApply, "locked", "void", yes, holder},
        {"application: void, posted kept", DepositApply, "posted", "void", keptApply, posted},
        {"application: void of a bounced deposit", DepositApply, "bounced", "void", yes, bounced},
        {"vendor application: edit, locked elsewhere", PrepaymentApply, "locked", "edit", none,
         holder},
        {"vendor application: save above the balance", PrepaymentApply, "none", "save", none,
         canceled},
        {"vendor application: cancel", PrepaymentApply, "none", "cancel", none, QString()},
        {"vendor application: void, locked elsewhere", PrepaymentApply, "locked", "void", yes,
         holder},
        {"bounce: edit, locked elsewhere", Bounce, "locked", "edit", none, holder},
        {"bounce: edit, reconciled", Bounce, "reconciled", "edit", none, reconciled},
        {"bounce: edit, posted kept", Bounce, "posted", "edit", no, posted},
        {"bounce: edit, fee invoice posted kept", Bounce, "fee posted", "edit", no, posted},
        {"bounce: void, fee invoice posted kept", Bounce, "fee posted", "void", voidKept, posted},
        {"bounce: save without the paid fee", Bounce, "paid fee", "save", none,
         "Payment history found for the bounce fee!"},
        {"bounce: cancel", Bounce, "none", "cancel", none, QString()},
        {"bounce: void, locked elsewhere", Bounce, "locked", "void", voiding, holder},
        {"bounce: void, reconciled", Bounce, "reconciled", "void", none, reconciled},
        {"bounce: void, posted kept", Bounce, "posted", "void", voidKept, posted},
        {"bounce: void of a paid fee", Bounce, "paid fee", "void", voiding,
         "Payment history found for the bounce fee!"},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.window << QString(r.setup) << QString(r.command) << r.answers
                              << r.said;
}

void TestPrepayRefusals::refusalLeavesNoLock() {
    QFETCH(Window, window);
    QFETCH(QString, setup);
    QFETCH(QString, command);
    QFETCH(QStringList, answers);
    QFETCH(QString, said);
    prepare(window, setup);
    const QString key = keyOf(window);
    // Taken after prepare, so that the extra B9 header of the "bounced" setup is in both totals.
    const int documents = m_fx->count("arpayheader", {}) + m_fx->count("apcheck", {}) +
                          m_fx->count("arpay", {}) + m_fx->count("appay", {});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = open(window);
    QVERIFY(form->recordShown());
    // Queued only once the document is shown, so the answers are there for the command and not for
    // the opening.
    for (const QString& a : answers) {
        if (a == "memo")
            script.answerInput("memo");
        else
            script.answer(a == "Yes" ? MsgAnswer::Yes : MsgAnswer::No);
    }
    // Drops whatever was said while opening; the cancel rows compare the whole log and would
    // otherwise fail on it.
    script.clearLog();
    if (command == "void") {
        // A DocumentForm voids through btnVoid_Click, the other windows through btnDelete_Click.
        // The cast picks the handler by the actual class of the form.
        if (auto* doc = qobject_cast<DocumentForm*>(form.get()))
            doc->btnVoid_Click();
        else
            form->btnDelete_Click();
    } else {
        form->btnEdit_Click();
    }
    if (command == "save" || command == "cancel") {
        // The edit must have been let in first; otherwise the refusal would not come from the
        // save.
        QCOMPARE(form->mode(), int(MasterForm::Edit));
        if (command == "save") {
            if (auto* apply = qobject_cast<MemoApplyForm*>(form.get())) {
                // Invoice A or P1 can take 100 at most, its open 70 plus the 30 already applied,
                // so 150.00 is too much. With a bounced deposit 20.00 fits, which leaves the
                // bounce as the reason for the refusal.
                MemoApplyGrid& g = *apply->applyGrid();
                g.grid()->setText(MemoApplyGrid::Applied, 1,
                                  setup == "bounced" ? QString("20.00") : QString("150.00"));
                g.core()->NormalizeAppliedCell(MemoApplyGrid::Applied, 1);
            } else if (window == Bounce) {
                // Takes the fee off the bounce although 20 of it has been paid.
                setText(form.get(), "txtBounceFee", "0");
            } else if (setup == "bounced") {
                // A change of memo touches no amount, so only the bounce can stop this save.
                setText(form.get(), "txtMemo", "changed");
            } else {
                // 20 is less than the 30 already applied.
                setText(form.get(), "txtAmount", "20");
            }
            form->btnSave_Click();
            // Refused with what was entered; the edit goes on under its locks.
            QCOMPARE(form->mode(), int(MasterForm::Edit));
        }
        // Answers the question about cancelling. It is queued after the save, so that no question
        // of the save can use it up.
        script.answer(MsgAnswer::Yes);
        form->btnCancel_Click();
    }
    if (said.isEmpty()) {
        QCOMPARE(script.messages(), QStringList{"Do you want to cancel ?"});
    } else {
        bool found = false;
        for (const QString& m : script.messages())
            found = found || m.contains(said);
        QVERIFY2(found, qPrintable(script.messages().join(" | ")));
    }
    // A refused edit or void never leaves View, and a refused save gets back to it through the
    // cancel.
    QCOMPARE(form->mode(), int(MasterForm::View));
    QCOMPARE(ownLocks(), 0);
    QCOMPARE(m_fx->count("arpayheader", {}) + m_fx->count("apcheck", {}) +
                 m_fx->count("arpay", {}) + m_fx->count("appay", {}),
             documents);
    // The totals alone would still match if one row went and another came, so the document is also
    // looked up by its key.
    QVERIFY(
        m_fx->count(window == Prepayment || window == PrepaymentApply ? "apcheck" : "arpayheader",
                    QStringLiteral("transnum = '%1'").arg(key)) == 1);
}

void TestPrepayRefusals::voidTakesTheApplications_data() {
    QTest::addColumn<bool>("vendor");
    QTest::newRow("customer deposit") << false;
    QTest::newRow("vendor prepayment") << true;
}

// The counterpart of the refusals: nothing is locked or posted, so the void runs to its end.
void TestPrepayRefusals::voidTakesTheApplications() {
    QFETCH(bool, vendor);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = open(vendor ? Prepayment : Deposit);
    // Yes confirms the void and "gone" is its memo.
    script.answer(MsgAnswer::Yes).answerInput("gone");
    form->btnDelete_Click();
    QVERIFY(!form->recordShown());
    // init wrote one header of type PRE and one line of type P/A in each ledger, so 0 means that
    // both the document and its application are gone.
    QCOMPARE(m_fx->count(vendor ? "apcheck" : "arpayheader", "type = 'PRE'"), 0);
    QCOMPARE(m_fx->count(vendor ? "appay" : "arpay", "type = 'P/A'"), 0);
    // The 30 that had been applied is open again: 70 + 30 = 100.
    QCOMPARE(
        m_fx->money(vendor ? "poinv" : "soinv", "balance", vendor ? "invno = 'P1'" : "invno = 'A'"),
        Money::fromDouble(100));
    QCOMPARE(ownLocks(), 0);
}

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestPrepayRefusals)
#include "tst_prepayrefusals.moc"
