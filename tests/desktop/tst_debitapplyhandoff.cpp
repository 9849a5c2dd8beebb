#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "base/Recordset.h"
#include "desktop/DesktopState.h"
#include "desktop/PaymentGrid.h"
#include "desktop/Screens.h"
#include "desktop/ar/MemoApplyForm.h"
#include "desktop/ar/MemoApplyGrid.h"
#include "desktop/po/PurchaseForm.h"
#include "tests/desktop/MasterFormFixture.h"

using purchase::Kind;

// Every show and hide of the debit application window, with its modality at the show (but
// those of the window open before, which the hand-off closes).
class ShowLog : public QObject {
public:
    ShowLog() { qApp->installEventFilter(this); }
    ~ShowLog() override { qApp->removeEventFilter(this); }
    QStringList events;
    QPointer<QObject> before;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->objectName() == QLatin1String("ap_frmDebitapply") && watched != before &&
            watched->isWidgetType()) {
            const auto* w = static_cast<QWidget*>(watched);
            if (event->type() == QEvent::Show)
                events << (w->windowModality() == Qt::ApplicationModal ? "modal show" : "show");
            else if (event->type() == QEvent::Hide)
                events << "hide";
        }
        return false;
    }
};

// What the application window looked like from inside its own wait.
struct Seen {
    bool entered = false;
    bool visible = false;
    bool exposed = false;
    int mode = -1;
    QString ticked;  // the register numbers of the ticked rows
    QString applied;
    QString unapplied;
};

// A debit memo saved with "Apply Debit to the Source Invoice Now" hands itself to the debit
// application window, shown modal over the program: the window is on the screen whenever the
// program waits on it, lists the source receipt, and no record lock outlives
// it, whether it is saved or cancelled.
class TestDebitApplyHandOff : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void savedWithApplyToSource_data();
    void savedWithApplyToSource();
    void windowGoneInEditGivesLockBack();

private:
    // The memo made from R00001 (a full return of 40.00) on the totals page, ready to save.
    std::unique_ptr<PurchaseForm> memoFromReceipt(Dialogs::Script& script) {
        auto form = std::make_unique<PurchaseForm>(Kind::DebitMemo);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        click(form.get(), "btnAdd");
        script.answer(MsgAnswer::Yes);  // "Is return completed ?"
        child<QLineEdit>(form.get(), "txtSoNo")->setText("R00001");
        form->txtSoNo_LostFocus();
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
        return form;
    }
    // Watches for the application window's wait; once it is ready, notes what it shows and
    // saves or cancels it.
    void closeWhenWaiting(Dialogs::Script& script, bool save, Seen& seen) {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [=, &script, &seen] {
            auto* entry = qobject_cast<MemoApplyForm*>(QApplication::activeModalWidget());
            if (!entry || entry->mode() != MasterForm::Edit)
                return;
            poll->stop();
            poll->deleteLater();
            seen.entered = true;
            seen.visible = entry->isVisible();
            seen.exposed = QTest::qWaitForWindowExposed(entry);
            seen.mode = entry->mode();
            MemoApplyGrid& g = *entry->applyGrid();
            QStringList ticked;
            for (int r = 1; r <= g.rows(); ++r)
                if (g.core()->ticked(r))
                    ticked << g.cell(MemoApplyGrid::Register, r);
            seen.ticked = ticked.join(u',');
            const int row = g.rowOf("R00001");
            seen.applied = row > 0 ? g.cell(MemoApplyGrid::Applied, row) : QString();
            seen.unapplied = child<QLabel>(entry, "lblUnappliedAmount")->text();
            if (save) {
                // The user ticks the source receipt, as the window lists it unticked.
                if (row > 0)
                    g.core()->setTicked(row, true);
                click(entry, "btnSave");
            } else {
                script.answer(MsgAnswer::Yes);  // "Do you want to cancel ?"
                click(entry, "btnCancel");
            }
        });
        poll->start(5);
    }
    int locks() { return m_fx->fx.db.count("locktable"); }
    double balance(const QString& invno) {
        return m_fx->db()
            .query("SELECT balance FROM poinv WHERE invno = ?", {invno})
            .toDouble(u"balance");
    }

    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestDebitApplyHandOff::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestDebitApplyHandOff::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    m_fx->numbering("no_purchasedm", 0, "D", 6);
    Module1::gUnitCostFormat = QStringLiteral("###,###.00");
    desk::gDialogOK = false;
    desk::gDialogText.clear();
    Connection& db = m_fx->db();
    db.execute("INSERT INTO vendor (uid, uname, terms) VALUES ('V1', 'Mill', 'NET30')");
    db.execute("INSERT INTO terms (uid, uname, tdays, ddays) VALUES ('NET30', 'Net 30', 30, 10)");
    db.execute(
        "INSERT INTO item (uid, itemrow, itemcol, stock, avecost, lastcost) VALUES ('IT1', '', "
        "'', 10, 8, 8)");
    // A receipt of 5 at 8.00, all of it still owed to the vendor.
    db.execute(
        "INSERT INTO poinv (invno, type, apinvflag, custno, badressname, invdate, datereceived, "
        "ordstatus, custpo, amount, total, balance) VALUES ('R00001', 'INV', 0, 'V1', 'Mill', "
        "'2026-03-02', '2026-03-02', 0, 'VINV7', 40, 40, 40)");
    db.execute(
        "INSERT INTO poinvdetail (autonum, invno, linenum, itemno, rowtext, coltext, itype, qord, "
        "qshp, qbord, unit, extended, actualqty) VALUES ('R000010001', 'R00001', 1, 'IT1', '', "
        "'', 'nm', 5, 5, 0, 8, 40, 1)");
    db.execute(
        "INSERT INTO poinv (invno, type, custno, badressname, invdate, total, balance) VALUES "
        "('D09999', 'D/M', 'V1', 'Mill', '2026-02-03', -5, 0)");
}

void TestDebitApplyHandOff::cleanup() {
    m_fx.reset();
}

void TestDebitApplyHandOff::savedWithApplyToSource_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("openBefore");  // the window open from the menu, idle
    QTest::addColumn<int>("rounds");
    QTest::newRow("cancelled") << false << false << 50;
    QTest::newRow("saved") << true << false << 5;
    QTest::newRow("saved, the window open before") << true << true << 5;
}

void TestDebitApplyHandOff::savedWithApplyToSource() {
    QFETCH(bool, save);
    QFETCH(bool, openBefore);
    QFETCH(int, rounds);
    for (int round = 1; round <= rounds; ++round) {
        Dialogs::Script script;
        QPointer<QWidget> idle;
        if (openBefore) {
            // Showing another memo: idle, not busy, so the hand-off closes it.
            auto* shown =
                qobject_cast<MemoApplyForm*>(desk::showScreen("ap_frmDebitapply", nullptr));
            QVERIFY(shown);
            shown->showscreen("D09999");
            QVERIFY(child<QPushButton>(shown, "btnEdit")->isEnabled());
            idle = shown;
        }
        auto form = memoFromReceipt(script);
        QVERIFY2(child<QRadioButton>(form.get(), "OptionApply(0)")->isChecked(),
                 "the source's balance covers the memo");
        ShowLog log;
        log.before = idle;
        Seen seen;
        closeWhenWaiting(script, save, seen);
        // Alt+S: the Save command's own key.
        QTest::keyClick(form.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY2(form->mode() == MasterForm::View && !QApplication::activeModalWidget(),
                     qPrintable(QString("round %1").arg(round)));
        const QString memo = text(form.get(), "txtTransnum");
        QVERIFY2(seen.entered, qPrintable(QString("round %1: no wait seen").arg(round)));
        QVERIFY(seen.visible);
        QVERIFY(seen.exposed);
        // Shown once, modal from the start: never hidden and shown again to become modal.
        QCOMPARE(log.events.value(0), QString("modal show"));
        QCOMPARE(log.events.count("modal show") + log.events.count("show"), 1);
        // The source receipt listed, not yet ticked: the whole memo still to apply.
        QCOMPARE(seen.ticked, QString());
        QCOMPARE(seen.unapplied, QString("40.00"));
        QCOMPARE(text(form.get(), "totPrepayAmt"), save ? memo : QString());
        QCOMPARE(balance("R00001"), save ? 0.0 : 40.0);
        QCOMPARE(locks(), 0);
        QVERIFY(
            script.messages().contains("Is return completed ? If Yes ,then debit quantity "
                                       "field will be filled with the quantity received. If "
                                       "not, debit quantity will be defaulted to zero(0) "
                                       "quantity."));
        form.reset();
        // The next round returns the same goods again, owed anew.
        m_fx->db().execute("UPDATE poinv SET balance = 40 WHERE invno = 'R00001'");
    }
}

// A window deleted while it edits an application (its opener gave up on it) leaves no lock.
void TestDebitApplyHandOff::windowGoneInEditGivesLockBack() {
    m_fx->db().execute(
        "INSERT INTO poinv (invno, type, custno, badressname, invdate, total, balance) VALUES "
        "('D00001', 'D/M', 'V1', 'Mill', '2026-03-03', -40, -40)");
    Dialogs::Script script;
    auto entry = std::make_unique<MemoApplyForm>(false);
    entry->setLinkTopic("DEBITMEMO");
    child<QLineEdit>(entry.get(), "txtTransnum")->setText("D00001");
    child<QLineEdit>(entry.get(), "txtInvNo")->setText("R00001");
    entry->show();
    QTRY_COMPARE(entry->mode(), int(MasterForm::Edit));
    QCOMPARE(entry->applyGrid()->rows(), 1);
    QCOMPARE(locks(), 1);
    entry.reset();
    QCOMPARE(locks(), 0);
}

QTEST_MAIN(TestDebitApplyHandOff)
#include "tst_debitapplyhandoff.moc"
