/*
 * Checks how freight boxes, weights and charges get from the forms to the invoice screen and the
 * database. In both box forms a typed count sizes a grid, the weights are typed into it, and a
 * button checks and hands over the result: the detail form writes into the widgets it was given,
 * the pick ticket form into the stored ticket and its box rows. The invoice's own freight update
 * changes the stored invoice directly. A script object made before the forms answers their
 * questions and logs messages and beeps, so an answer must be queued before the click that needs
 * it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "base/IniFile.h"
#include "common/SmallDialogs.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/so/FreightBoxEntry.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "desktop/so/so_frmFCharge.h"
#include "desktop/so/so_frmFtDetail.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

// The freight forms: the box entry of the invoice's box detail and of the pick ticket freight
// form, the invoice's box detail and freight update.
class TestFreightForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each test function and each data row, so rows
    // stored by one case are not there for the next.
    void init();
    void cleanup();

    void boxCount();
    void zeroWeightWritesNothing();
    void detailWritesBoxesAndTotals_data();
    void detailWritesBoxesAndTotals();
    void boxDetailOfStoredInvoice();
    void freightUpdate_data();
    void freightUpdate();
    void freightUpdateRefused_data();
    void freightUpdateRefused();
    void pickBoxCount();
    void pickZeroWeightWritesNothing();
    void pickUpdate();
    void pickExistingFreightAsked();
    void pickInvoicedRefused_data();
    void pickInvoicedRefused();
    void pickUpdateRefusedWithoutRight();
    void pickCharges_data();
    void pickCharges();
    void pickNumberAndList();
    void pickSettingsKept();
    void pickOpensWithViewRight();
    void render();

private:
    // The invoice side the detail form writes into.
    struct InvoiceBoxes {
        // Handed to the detail form by reference, so it has to be declared before the form and
        // outlive it. The columns used in these tests are 1 for the box number, 2 for the weight,
        // 3 for the charge and 14 for the service.
        grid::SpreadGrid fs;
        QLineEdit totbox, totWeight;
        InvoiceBoxes() {
            fs.setMaxCols(14);
            fs.setMaxRows(0);
        }
    };
    std::unique_ptr<SalesInvoiceForm> openInvoice() {
        auto form = std::make_unique<SalesInvoiceForm>(SalesInvoicePolicy::invoice());
        form->show();
        form->activateWindow();
        // Gives a warning and no failure if the window stays inactive; focus checks made on the
        // form can then fail later.
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        return form;
    }
    // Stores an unpaid invoice whose goods amount is the total less the freight: a total of 250
    // with 20 freight gives 230. The balance is passed apart from the total.
    void addInvoice(const QString& invno, double freight, double total, double balance) {
        m_fx->db().execute(
            "INSERT INTO soinv (invno, type, arinvflag, custno, badressname, amount, freight, "
            "total, balance, payflag, invdate, nofbox, weight) VALUES (?, 'INV', 0, 'C1', 'Acme', "
            "?, ?, ?, ?, 0, '2026-03-02', 0, 0)",
            {invno, total - freight, freight, total, balance});
    }
    // Goes through the focus and the keyboard, so the field's digit filter and its Enter handling
    // run as they do for a user. The old count is cleared first, or the new digits would be added
    // to it.
    static void typeCount(QLineEdit* box, const QString& typed) {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Grid rows count from 1, while the list returned starts at 0.
    static QStringList column(grid::SpreadGrid* g, int col) {
        QStringList out;
        for (int r = 1; r <= g->maxRows(); ++r)
            out << g->getText(col, r);
        return out;
    }
    // The total is bound twice, as total and as balance, so the ticket starts unpaid. The flag
    // decides what may be done with it: 0 is open, while 3 and 4 are refused by the freight
    // update.
    void addTicket(const QString& invno, double freight, double total, int payflag = 0) {
        m_fx->db().execute(
            "INSERT INTO sopick (invno, custno, badressname, freight, total, balance, payflag, "
            "weight, nofbox, ordtype) VALUES (?, 'C1', 'Acme', ?, ?, ?, ?, 0, 0, 0)",
            {invno, freight, total, total, payflag});
    }
    std::unique_ptr<so_frmFCharge> openPick() {
        auto form = std::make_unique<so_frmFCharge>();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        return form;
    }
    // A ticket number, a charge and boxes of the given weights typed into the form.
    static void enterTicket(so_frmFCharge* form, const QString& ticket, const QString& charge,
                            const QList<int>& weights) {
        setText(form, "tboxPT", ticket);
        setText(form, "tboxAmount", charge);
        // The count has to come before the weights, because it makes the rows they go into.
        typeCount(child<QLineEdit>(form, "txtNoOfbox"), QString::number(weights.size()));
        auto* fs = child<grid::SpreadGrid>(form, "fs");
        for (int r = 1; r <= weights.size(); ++r)
            fs->setText(2, r, QString::number(weights[r - 1]));
    }
    // Gives one text per stored box, number and weight with a colon between: box 1 weighing 10
    // reads "1:10".
    QStringList storedBoxes(const QString& invno) {
        QStringList out;
        for (Recordset r = m_fx->db().query(
                 "SELECT boxno, weight FROM sopickftdetail WHERE invno = ? ORDER BY boxno",
                 {invno});
             !r.eof(); r.moveNext())
            out << r.text(u"boxno") + ":" + QString::number(r.toDouble(u"weight"));
        return out;
    }
    // Queries again on each call, so a check after an update sees the row as it is stored then.
    Recordset ticketRow(const QString& invno) {
        return m_fx->db().query("SELECT * FROM sopick WHERE invno = ?", {invno});
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestFreightForms::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestFreightForms::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // This text is global and would otherwise carry over from one test to the next.
    desk::gDialogText.clear();
}

void TestFreightForms::cleanup() {
    m_fx.reset();
}

// --- the box entry ------------------------------------------------------------------------------

void TestFreightForms::boxCount() {
    Dialogs::Script script;
    InvoiceBoxes inv;
    so_frmFtDetail form(inv.fs, inv.totbox, inv.totWeight);
    form.show();
    form.activateWindow();
    // The checks below follow the focus from widget to widget, so here an inactive window fails
    // the test at once.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* count = child<QLineEdit>(&form, "txtNoOfbox");
    auto* fs = child<grid::SpreadGrid>(&form, "fs");
    typeCount(count, "12");
    QCOMPARE(fs->maxRows(), 12);
    QStringList numbers;
    for (int r = 1; r <= 12; ++r)
        numbers << QString::number(r);
    QCOMPARE(column(fs, 1), numbers);
    // New rows start with weight 0, the value the form later refuses. The cell takes whole numbers
    // from 0 to 100000.
    QCOMPARE(column(fs, 2), QStringList(12, "0"));
    QCOMPARE(fs->sheet().kind(2, 12), grid::CellKind::Integer);
    QCOMPARE(fs->sheet().integerRange(2, 1), std::make_pair(qint64(0), qint64(100000)));
    // Enter moved on into the grid, at the first weight; Enter moves down the weights.
    QTRY_COMPARE(QApplication::focusWidget(), fs);
    QCOMPARE(fs->activeRow(), 1);
    QCOMPARE(fs->activeCol(), 2);
    QTest::keyClick(fs, Qt::Key_Return);
    QCOMPARE(fs->activeRow(), 2);
    // Weights are put into the first five of the twelve rows. Cutting the count to 5 must drop
    // rows 6 to 12 and keep these.
    for (int r = 1; r <= 5; ++r)
        fs->setText(2, r, QString::number(r * 10));
    typeCount(count, "5");
    QCOMPARE(column(fs, 1), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(column(fs, 2), (QStringList{"10", "20", "30", "40", "50"}));
    // The last weight's Enter leaves the grid.
    fs->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), fs);
    fs->setActiveCell(2, 5);
    QTest::keyClick(fs, Qt::Key_Return);
    QTRY_VERIFY(QApplication::focusWidget() != fs);
    // Only digits go into the count; anything else beeps.
    script.clearLog();
    count->setFocus();
    count->clear();
    QTest::keyClicks(count, "1a2");
    QCOMPARE(count->text(), QString("12"));
    QCOMPARE(script.beeps(), 1);
}

void TestFreightForms::zeroWeightWritesNothing() {
    Dialogs::Script script;
    InvoiceBoxes inv;
    so_frmFtDetail form(inv.fs, inv.totbox, inv.totWeight);
    form.show();
    typeCount(child<QLineEdit>(&form, "txtNoOfbox"), "4");
    auto* fs = child<grid::SpreadGrid>(&form, "fs");
    // Row 3 is left at its starting 0, so the message has to name box 3.
    for (int r : {1, 2, 4})
        fs->setText(2, r, "7");
    script.answer(MsgAnswer::Ok);
    click(&form, "btnAddtoInv");
    QCOMPARE(script.messages(), QStringList{"box #:3 has 0 weight!\rMust have more than 0"});
    QCOMPARE(script.log().last().icon, MsgIcon::Warning);
    // The refusal comes before anything is written: the invoice's grid and totals are untouched,
    // and the form stays open so that the weight can be put right.
    QCOMPARE(inv.fs.maxRows(), 0);
    QCOMPARE(inv.totbox.text(), QString());
    QVERIFY(form.isVisible());
}

void TestFreightForms::detailWritesBoxesAndTotals_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("totbox");
    QTest::addColumn<QString>("totWeight");
    // The test gives box r the weight 6 times r, so three boxes weigh 6 + 12 + 18 = 36.
    QTest::newRow("three boxes") << "3"
                                 << "3"
                                 << "36";
    // A count of 0 is accepted: it empties the invoice's grid and sets both totals to 0 without a
    // complaint about weights.
    QTest::newRow("no boxes") << "0"
                              << "0"
                              << "0";
}

void TestFreightForms::detailWritesBoxesAndTotals() {
    QFETCH(QString, count);
    QFETCH(QString, totbox);
    QFETCH(QString, totWeight);
    Dialogs::Script script;
    InvoiceBoxes inv;
    // Five boxes with charges before: the three that remain keep theirs.
    inv.fs.setMaxRows(5);
    for (int r = 1; r <= 5; ++r)
        inv.fs.setText(3, r, QString("%1.00").arg(r));
    so_frmFtDetail form(inv.fs, inv.totbox, inv.totWeight);
    form.show();
    typeCount(child<QLineEdit>(&form, "txtNoOfbox"), count);
    auto* fs = child<grid::SpreadGrid>(&form, "fs");
    for (int r = 1; r <= fs->maxRows(); ++r)
        fs->setText(2, r, QString::number(r * 6));
    click(&form, "btnAddtoInv");
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The invoice's grid takes the new count, so rows past it go together with their charges.
    QCOMPARE(inv.fs.maxRows(), count.toInt());
    for (int r = 1; r <= inv.fs.maxRows(); ++r) {
        QCOMPARE(inv.fs.getText(1, r), QString::number(r));
        QCOMPARE(inv.fs.getText(2, r), QString::number(r * 6));
        // The detail form changes number and weight, so the charge typed for this row earlier has
        // to be still there.
        QCOMPARE(inv.fs.getText(3, r), QString("%1.00").arg(r));
    }
    QCOMPARE(inv.totbox.text(), totbox);
    QCOMPARE(inv.totWeight.text(), totWeight);
}

// The detail of a shown invoice starts from its boxes; OK changes the screen, the freight stays.
void TestFreightForms::boxDetailOfStoredInvoice() {
    addInvoice("IN1", 20, 250, 250);
    // Eleven boxes, because box numbers sorted as text would put 10 and 11 right after 1. Each box
    // weighs as much as its number, which makes a wrong order visible in the weights too.
    for (int box = 1; box <= 11; ++box)
        m_fx->db().execute(
            "INSERT INTO ftdetail (invno, boxno, weight, shippingcharge, usehundredwt, "
            "servicename) VALUES ('IN1', ?, ?, 2.5, 'N', ?)",
            {QString::number(box), box, QString("UPS\tGround")});
    Dialogs::Script script;
    auto form = openInvoice();
    form->showscreen("IN1");
    auto* fs = child<grid::SpreadGrid>(form.get(), "fs");
    QCOMPARE(fs->maxRows(), 11);
    QCOMPARE(fs->getText(1, 10), QString("10"));  // box 10 after box 9
    // The service name contains a tab, which must stay inside the one cell and not split the text
    // over two.
    QCOMPARE(fs->getText(14, 1), QString("UPS\tGround"));
    QStringList copied;
    script.onForm("so_frmFtDetail", [&](QDialog& d) {
        // The weights are copied before the count is changed, so they show what the form was
        // opened with.
        copied = column(d.findChild<grid::SpreadGrid*>("fs"), 2);
        QCOMPARE(d.findChild<QLineEdit*>("txtNoOfbox")->text(), QString("11"));
        d.findChild<QLineEdit*>("txtNoOfbox")->setText("2");
        // Setting the text does not apply the count the way Enter does, so the box entry is told
        // to do it directly.
        d.findChild<FreightBoxEntry*>()->applyCount();
        static_cast<so_frmFtDetail&>(d).btnAddtoInv_Click();
    });
    click(form.get(), "btnFtdetail");
    QCOMPARE(copied.size(), 11);
    QCOMPARE(copied.at(10), QString("11"));
    QCOMPARE(fs->maxRows(), 2);
    // The second box keeps its charge of 2.50 after the other nine are gone, and the weights 1 and
    // 2 add up to 3.
    QCOMPARE(fs->getText(3, 2), QString("2.50"));
    QCOMPARE(text(form.get(), "totbox"), QString("2"));
    QCOMPARE(text(form.get(), "totWeight"), QString("3"));
    QCOMPARE(text(form.get(), "totFreight"), QString("20.00"));
}

// --- the freight update of a stored invoice -----------------------------------------------------

void TestFreightForms::freightUpdate_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<double>("paidMeanwhile");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("storedFreight");
    // The new freight replaces the old one in the total: 250 - 20 + 35 = 265.
    QTest::newRow("new freight") << "35" << 0.0 << "265.00"
                                 << "Balance : 265.00" << 35.0;
    // 100 is paid after the invoice was shown, so the stored balance is 150, and 150 - 20 + 35 =
    // 165. A balance worked out from the one on the screen would give 265 and lose the payment.
    QTest::newRow("payment posted meanwhile") << "35.00" << 100.0 << "265.00"
                                              << "Balance : 165.00" << 35.0;
    // Text that is no number changes nothing: the freight stays at 20 and no message is shown.
    QTest::newRow("not a number") << "abc" << 0.0 << "250.00"
                                  << "Balance : 250.00" << 20.0;
}

void TestFreightForms::freightUpdate() {
    QFETCH(QString, answer);
    QFETCH(double, paidMeanwhile);
    QFETCH(QString, total);
    QFETCH(QString, status);
    QFETCH(double, storedFreight);
    addInvoice("IN1", 20, 250, 250);
    Dialogs::Script script;
    auto form = openInvoice();
    form->showscreen("IN1");
    // Done behind the form's back, after showscreen(), so the form still holds the old balance. In
    // the rows that pay 0 it leaves the balance as it was.
    m_fx->db().execute("UPDATE soinv SET balance = balance - ? WHERE invno = 'IN1'",
                       {paidMeanwhile});
    // The prompt is modal and runs inside the click on btnFtUpdate, so its handler has to be in
    // place before the click.
    script.onForm("mm_inputbox", [&](QDialog& d) {
        QCOMPARE(static_cast<mm_inputbox&>(d).prompt(), QString("Enter a New Freight Charge .."));
        d.findChild<QLineEdit*>("txtAnswer")->setText(answer);
        static_cast<mm_inputbox&>(d).btnOK_Click();
    });
    click(form.get(), "btnFtUpdate");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(text(form.get(), "totTotAmt"), total);
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), status);
    const Recordset row = m_fx->db().query("SELECT * FROM soinv WHERE invno = 'IN1'");
    QCOMPARE(row.toDouble(u"freight"), storedFreight);
    QCOMPARE(text(form.get(), "totFreight"), QString::number(storedFreight, 'f', 2));
    QCOMPARE(text(form.get(), "totFreightCopy"), text(form.get(), "totFreight"));
    // The update must leave no lock behind, also when the answer was not a number.
    QCOMPARE(m_fx->db().query("SELECT COUNT(*) AS n FROM locktable").toInt(u"n"), 0);
}

void TestFreightForms::freightUpdateRefused_data() {
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("asked");
    // The last column tells whether the charge is asked for before the refusal. A missing right
    // and a wrong document type stop the update before the prompt; a lock held by another user is
    // reported after it.
    QTest::newRow("no edit right") << "right"
                                   << "Access Denied! Need Permission!" << false;
    QTest::newRow("edited elsewhere")
        << "lock"
        << "Invoice No.: 'IN1' is being used in the Invoice Entry by User 'ANN' on Machine : 'PC2'"
        << true;
    QTest::newRow("now a credit memo") << "kind"
                                       << "Invoice # : IN1 not found!" << false;
}

void TestFreightForms::freightUpdateRefused() {
    QFETCH(QString, refusal);
    QFETCH(QString, message);
    QFETCH(bool, asked);
    addInvoice("IN1", 20, 250, 250);
    Dialogs::Script script;
    auto form = openInvoice();
    form->showscreen("IN1");
    // Each obstacle is put up after the invoice is shown, so it has to be noticed at the time of
    // the click and not when the form was loaded.
    if (refusal == "right") {
        m_fx->fx.addUser("BOB", "CLERK", "pw");
        // For this level the row grants viewing (vwr 1) and denies editing (edr 0).
        m_fx->db().execute(
            "INSERT INTO userright (uid, uname, slevel, vwr, edr) VALUES ('14', 'Invoice', "
            "'CLERK', 1, 0)");
    } else if (refusal == "lock") {
        // Takes the lock in the name of another user on another machine, both of which the message
        // has to name.
        desk::gServer->Sets_Lock("soinv", "Invoice No.", "Invoice Entry", "IN1", 1, "PC2", "ANN");
    } else {
        // The number still exists but no longer belongs to an invoice, so the update must report
        // it as not found.
        m_fx->db().execute("UPDATE soinv SET type = 'C/M' WHERE invno = 'IN1'");
    }
    // The prompt is scripted just for the row that gets as far as asking.
    if (asked)
        script.onForm("mm_inputbox", [](QDialog& d) {
            d.findChild<QLineEdit*>("txtAnswer")->setText("35");
            static_cast<mm_inputbox&>(d).btnOK_Click();
        });
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnFtUpdate");
    QCOMPARE(refusalsCut(script.messages()), QStringList{message});
    // Whatever the reason, the stored freight and the total on the screen have to be the old ones.
    QCOMPARE(m_fx->db().query("SELECT freight FROM soinv WHERE invno = 'IN1'").toDouble(u"freight"),
             20.0);
    QCOMPARE(text(form.get(), "totTotAmt"), QString("250.00"));
}

// --- the pick ticket freight form --------------------------------------------------------------

void TestFreightForms::pickBoxCount() {
    Dialogs::Script script;
    auto form = openPick();
    auto* count = child<QLineEdit>(form.get(), "txtNoOfbox");
    auto* fs = child<grid::SpreadGrid>(form.get(), "fs");
    typeCount(count, "12");
    QCOMPARE(fs->maxRows(), 12);
    QCOMPARE(fs->getText(1, 12), QString("12"));
    QCOMPARE(column(fs, 2), QStringList(12, "0"));
    QTRY_COMPARE(QApplication::focusWidget(), fs);
    QCOMPARE(fs->activeRow(), 1);
    QCOMPARE(fs->activeCol(), 2);
    for (int r = 1; r <= 5; ++r)
        fs->setText(2, r, QString::number(r));
    // As in the detail form, a smaller count keeps the weights of the rows that remain.
    typeCount(count, "5");
    QCOMPARE(column(fs, 2), (QStringList{"1", "2", "3", "4", "5"}));
    // No boxes: on to the update button, the grid as it was.
    typeCount(count, "0");
    QTRY_COMPARE(QApplication::focusWidget(), child<QPushButton>(form.get(), "Command1"));
    // Here a count of 0 leaves the five rows in the grid.
    QCOMPARE(fs->maxRows(), 5);
    script.clearLog();
    count->setFocus();
    count->clear();
    // The letter is refused with one beep and the digit goes in, the same filter as in the detail
    // form.
    QTest::keyClicks(count, "x3");
    QCOMPARE(count->text(), QString("3"));
    QCOMPARE(script.beeps(), 1);
}

void TestFreightForms::pickZeroWeightWritesNothing() {
    addTicket("PT1", 0, 250);
    Dialogs::Script script;
    auto form = openPick();
    enterTicket(form.get(), "PT1", "35", {5, 6, 0});
    script.answer(MsgAnswer::Ok);
    click(form.get(), "Command1");
    QCOMPARE(script.messages(), QStringList{"box #:3 has 0 weight!\rMust have more than 0"});
    // The weights are checked before the update starts, so neither the charge nor the two boxes
    // that do have a weight are stored.
    QCOMPARE(ticketRow("PT1").toDouble(u"freight"), 0.0);
    QCOMPARE(storedBoxes("PT1"), QStringList());
    // A charge that is no number empties the box and stops before the boxes.
    script.clearLog();
    setText(form.get(), "tboxPT", "PT1");
    child<QLineEdit>(form.get(), "tboxAmount")->setText("");
    // The box with weight 0 is still in the grid, yet no message about it appears: one beep shows
    // that the charge is checked first.
    click(form.get(), "Command1");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(script.beeps(), 1);
}

void TestFreightForms::pickUpdate() {
    addTicket("PT1", 20, 250);
    Dialogs::Script script;
    auto form = openPick();
    enterTicket(form.get(), "PT1", "35", {10, 12});
    script.answer(MsgAnswer::Yes);  // the stored 20.00
    click(form.get(), "Command1");
    QCOMPARE(script.messages(),
             QStringList{"Existing Freight Charge information found! Existing Freight Charge "
                         "Amount : 20.00 Update with new Freight Charge Amount anyway?"});
    Recordset row = ticketRow("PT1");
    QCOMPARE(row.toDouble(u"freight"), 35.0);
    // The stored 20 comes off before the new 35 goes on: 250 - 20 + 35 = 265, for the total and
    // the balance alike. The weight is the sum of the boxes, 10 + 12 = 22.
    QCOMPARE(row.toDouble(u"total"), 265.0);
    QCOMPARE(row.toDouble(u"balance"), 265.0);
    QCOMPARE(row.toDouble(u"weight"), 22.0);
    QCOMPARE(row.toInt(u"nofbox"), 2);
    QCOMPARE(storedBoxes("PT1"), (QStringList{"1:10", "2:12"}));
    // Cleared for the next ticket, without a message.
    QCOMPARE(text(form.get(), "tboxPT"), QString());
    QCOMPARE(text(form.get(), "tboxAmount"), QString());
    QCOMPARE(child<grid::SpreadGrid>(form.get(), "fs")->maxRows(), 0);
    QCOMPARE(m_fx->db().query("SELECT COUNT(*) AS n FROM locktable").toInt(u"n"), 0);
    // A second update leaves its own boxes only.
    enterTicket(form.get(), "PT1", "30", {7});
    script.answer(MsgAnswer::Yes);
    click(form.get(), "Command1");
    // The earlier two boxes are replaced, not added to. The total again gives up the previous
    // freight: 265 - 35 + 30 = 260.
    QCOMPARE(storedBoxes("PT1"), QStringList{"1:7"});
    QCOMPARE(ticketRow("PT1").toDouble(u"total"), 260.0);
}

void TestFreightForms::pickExistingFreightAsked() {
    addTicket("PT1", 12.5, 250);
    Dialogs::Script script;
    auto form = openPick();
    enterTicket(form.get(), "PT1", "35", {10, 12});
    // The question comes up because the ticket already has a freight of 12.50; the tickets stored
    // with 0 in the other tests are not asked about.
    script.answer(MsgAnswer::No);
    click(form.get(), "Command1");
    QCOMPARE(script.messages(),
             QStringList{"Existing Freight Charge information found! Existing Freight Charge "
                         "Amount : 12.50 Update with new Freight Charge Amount anyway?"});
    QCOMPARE(script.log().last().title, QString("Confirm Update"));
    QCOMPARE(ticketRow("PT1").toDouble(u"freight"), 12.5);
    // After No the entries stay in the form so that they can be changed, unlike after an update,
    // which clears them. The charge typed as 35 reads 35.00 by then.
    QCOMPARE(text(form.get(), "tboxPT"), QString("PT1"));
    QCOMPARE(text(form.get(), "tboxAmount"), QString("35.00"));
    QCOMPARE(child<grid::SpreadGrid>(form.get(), "fs")->maxRows(), 2);
}

void TestFreightForms::pickInvoicedRefused_data() {
    QTest::addColumn<int>("payflag");
    // Both flags are turned away with the same message, though just one of them stands for an
    // invoiced ticket.
    QTest::newRow("invoiced") << 3;
    QTest::newRow("voided") << 4;
}

void TestFreightForms::pickInvoicedRefused() {
    QFETCH(int, payflag);
    addTicket("PT1", 0, 250, payflag);
    Dialogs::Script script;
    auto form = openPick();
    enterTicket(form.get(), "PT1", "35", {10});
    script.answer(MsgAnswer::Ok);
    click(form.get(), "Command1");
    QCOMPARE(script.messages(), QStringList{"This PickTicket has been invoiced already !"});
    // The refused ticket number is taken out of the form, and the stored ticket keeps its total
    // and gets no boxes.
    QCOMPARE(text(form.get(), "tboxPT"), QString());
    QCOMPARE(ticketRow("PT1").toDouble(u"total"), 250.0);
    QCOMPARE(storedBoxes("PT1"), QStringList());
}

void TestFreightForms::pickUpdateRefusedWithoutRight() {
    addTicket("PT1", 0, 250);
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // Viewing is granted and editing is not: the form can be filled in, and the refusal comes with
    // the update.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, edr) VALUES ('13', 'Pick', 'CLERK', 1, "
        "0)");
    Dialogs::Script script;
    auto form = openPick();
    enterTicket(form.get(), "PT1", "35", {10});
    script.answer(MsgAnswer::Ok);
    click(form.get(), "Command1");
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    QCOMPARE(ticketRow("PT1").toDouble(u"total"), 250.0);
}

void TestFreightForms::pickCharges_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("charge");
    // 7.5 percent of 100 is 7.50, which makes 107.5; the box shows no trailing zero.
    QTest::newRow("7.5 percent") << "100"
                                 << "7.5"
                                 << "107.5";
    // 10 percent of 33.33 is 3.333, rounded to 3.33, and 33.33 + 3.33 = 36.66.
    QTest::newRow("upcharge rounded to cents") << "33.33"
                                               << "10"
                                               << "36.66";
    // An empty percentage counts as no upcharge, so the base charge passes through unchanged.
    QTest::newRow("no percent") << "40.5"
                                << ""
                                << "40.5";
}

void TestFreightForms::pickCharges() {
    QFETCH(QString, base);
    QFETCH(QString, percent);
    QFETCH(QString, charge);
    Dialogs::Script script;
    auto form = openPick();
    // The base charge field is needed for an upcharge; the check below makes sure it is visible
    // once the box is ticked.
    child<QCheckBox>(form.get(), "ckUpcharge")->click();
    QVERIFY(child<QLineEdit>(form.get(), "txtBaseCharge")->isVisible());
    // The percentage goes in first, so that it is there when the base charge is entered and the
    // charge is worked out.
    child<QLineEdit>(form.get(), "txtUpPercent")->setText(percent);
    setText(form.get(), "txtBaseCharge", base);
    QCOMPARE(text(form.get(), "tboxAmount"), charge);
    // The charge box left reads thousands commas as a number.
    setText(form.get(), "tboxAmount", "1,200");
    QCOMPARE(text(form.get(), "tboxAmount"), QString("1200"));
}

void TestFreightForms::pickNumberAndList() {
    // A bare number gets the prefix and is padded with zeros to the given width. With width 0 it
    // stays as typed, and a number that already has the prefix is not padded either.
    QCOMPARE(so_frmFCharge::completedNumber("57", "PT", 5), QString("PT00057"));
    QCOMPARE(so_frmFCharge::completedNumber("57", "PT", 0), QString("57"));
    QCOMPARE(so_frmFCharge::completedNumber("PT57", "PT", 5), QString("PT57"));
    // Sets the prefix PT and five digits for pick tickets, the numbering the form then uses to
    // complete a typed 57.
    m_fx->numbering("no_pickticket", 1, "PT", 5, 1);
    addTicket("PT00057", 0, 10);
    // The flag 3 marks this ticket as invoiced, so the list must leave it out; the next one, with
    // flag 2, still counts as open.
    addTicket("PT00058", 0, 10, 3);
    addTicket("PT00059", 0, 10, 2);
    Dialogs::Script script;
    auto form = openPick();
    auto* number = child<QLineEdit>(form.get(), "tboxPT");
    number->setFocus();
    QTest::keyClicks(number, "57");
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(number->text(), QString("PT00057"));
    QTRY_VERIFY(QApplication::focusWidget() != number);
    // The list holds the open tickets; the pick goes into the number box.
    QStringList listed;
    QString header;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        // Activated by hand before the header and the rows are read.
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        // Column first, then row: this is the second listed ticket, PT00059, since PT00058 is not
        // in the list.
        l.grid()->setActiveCell(1, 2);
        l.pick();
    });
    click(form.get(), "btnbrowse(2)");
    QCOMPARE(header, QString("Open Pickticket List"));
    QCOMPARE(listed, (QStringList{"PT00057", "PT00059"}));
    QCOMPARE(number->text(), QString("PT00059"));
}

void TestFreightForms::pickSettingsKept() {
    // Written before the form is made, because the form takes its settings over as it opens. A
    // small y counts as on, while the form itself writes capitals.
    IniFile::write(desk::gIniPath, "Freight", "UPCHARGE", "y");
    IniFile::write(desk::gIniPath, "Freight", "UPPERCENT", "7.5");
    Dialogs::Script script;
    auto form = openPick();
    QVERIFY(child<QCheckBox>(form.get(), "ckUpcharge")->isChecked());
    QCOMPARE(text(form.get(), "txtUpPercent"), QString("7.5"));
    // With the upcharge on, the charge box can be reached with the mouse but is passed over by the
    // Tab key.
    QCOMPARE(child<QLineEdit>(form.get(), "tboxAmount")->focusPolicy(), Qt::ClickFocus);
    child<QCheckBox>(form.get(), "ckUpcharge")->click();
    child<QLineEdit>(form.get(), "txtUpPercent")->setText("9");
    // Closing the form is what writes the changed settings back to the file.
    form->close();
    QCOMPARE(IniFile::read(desk::gIniPath, "Freight", "UPCHARGE"), QString("N"));
    QCOMPARE(IniFile::read(desk::gIniPath, "Freight", "UPPERCENT"), QString("9"));
}

void TestFreightForms::pickOpensWithViewRight() {
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr) VALUES ('13', 'Pick', 'CLERK', 0)");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    // Without the view right no screen is made: the call returns null and the refusal is the one
    // message.
    QCOMPARE(desk::showScreen("so_frmFCharge", nullptr), nullptr);
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    // The right is read again at the next attempt, so the change works without a new login.
    m_fx->db().execute("UPDATE userright SET vwr = 1 WHERE uid = '13'");
    QWidget* screen = desk::showScreen("so_frmFCharge", nullptr);
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QString(" Freight Charge Update ..."));
    screen->close();
}

// --- the look -----------------------------------------------------------------------------------

void TestFreightForms::render() {
    Dialogs::Script script;
    // Without this variable the forms are still opened and their state checked, but no pictures
    // are saved.
    const QString dir = qEnvironmentVariable("FREIGHT_PNG_DIR");
    InvoiceBoxes inv;
    so_frmFtDetail detail(inv.fs, inv.totbox, inv.totWeight);
    detail.show();
    typeCount(child<QLineEdit>(&detail, "txtNoOfbox"), "3");
    QVERIFY(!detail.grab().isNull());
    if (!dir.isEmpty())
        detail.grab().save(dir + "/so_frmFtDetail.png");
    // The freight buttons over the totals page of a shown invoice.
    addInvoice("IN1", 20, 250, 250);
    auto form = openInvoice();
    form->showscreen("IN1");
    // The freight buttons are on this page of the tab widget, so it has to be in front before they
    // count as visible.
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    auto* update = child<QPushButton>(form.get(), "btnFtUpdate");
    QVERIFY(update->isVisible() && update->isEnabled());
    QVERIFY(child<QPushButton>(form.get(), "btnFtdetail")->isEnabled());
    if (!dir.isEmpty())
        form->grab().save(dir + "/so_frmsoinv_totals.png");
    // Takes the pick ticket form with and without its upcharge fields; the second picture gets the
    // suffix _up, so it does not overwrite the first.
    for (bool upcharge : {false, true}) {
        auto pick = openPick();
        if (upcharge)
            child<QCheckBox>(pick.get(), "ckUpcharge")->click();
        typeCount(child<QLineEdit>(pick.get(), "txtNoOfbox"), "3");
        if (!dir.isEmpty())
            pick->grab().save(dir + QString("/so_frmFCharge%1.png").arg(upcharge ? "_up" : ""));
    }
}

QTEST_MAIN(TestFreightForms)
#include "tst_freightforms.moc"
