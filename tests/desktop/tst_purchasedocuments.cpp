/*
 * Runs the one purchase form class in its three kinds, order, receipt and debit memo, against a
 * fresh test database and compares widgets, messages, stored rows and locks. Helpers store
 * documents directly in the tables, open shows a form, and clicks or direct handler calls do the
 * rest. Answers and dialog handlers are queued on a Dialogs::Script before the step that needs
 * them, since clicks and handlers run through their dialogs before returning. The payables entries
 * are replaced by StandInEntry, which logs what it was handed and replies through the desk
 * globals. The form's mode is 0 for viewing, 1 for adding and 2 for editing, and the lock table is
 * counted where a test takes or gives back a document.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "base/Recordset.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/Rights.h"
#include "desktop/Screens.h"
#include "desktop/po/PurchaseForm.h"
#include "desktop/po/po_frmpoinvHeader.h"
#include "server/forms/PurchaseForms.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/grid/SpreadGrid.h"

using purchase::Kind;
// Lets Kind be a column type of the data tables: QTest::addColumn and QFETCH need it known to Qt's
// type system.
Q_DECLARE_METATYPE(purchase::Kind)

// A payables entry the purchase forms hand a saved document to: shown modal, it logs its name,
// context and boxes and closes, saved with its answer when it has one.
class StandInEntry : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString LinkTopic MEMBER linkTopic)

public:
    // The boxes and buttons are found by object name: showEvent reads the boxes, busyEntry
    // switches off a button. The log pointer is kept, so the list has to outlive the entry.
    StandInEntry(const QString& name, QStringList* log, const QString& answer)
        : m_log(log), m_answer(answer) {
        setObjectName(name);
        for (const char* b : {"txtTransnum", "txtInvNo", "txtSoNo", "txtAmount"})
            (new QLineEdit(this))->setObjectName(b);
        for (const char* b : {"btnAdd", "btnEdit", "btnExit"})
            (new QPushButton(this))->setObjectName(b);
    }
    // Reached through the LinkTopic property, so it can be set by name on a plain QWidget. It
    // becomes the second field of the log entry.
    QString linkTopic;

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // An entry opened without being modal, as busyEntry does, is neither logged nor closed. It
        // stays open to play the part of an entry already in use.
        if (windowModality() != Qt::ApplicationModal)
            return;
        // One line per opening: name, context, txtTransnum, txtInvNo, txtSoNo, txtAmount. An order
        // handing over a deposit of 50 logs "ap_frmprePay|PURCHASEORDER|||P000001|50.00", where
        // the two empty fields are the first two boxes.
        QStringList entry{objectName(), linkTopic};
        for (const char* b : {"txtTransnum", "txtInvNo", "txtSoNo", "txtAmount"})
            entry << findChild<QLineEdit*>(b)->text();
        *m_log << entry.join('|');
        // Closing waits for the event loop, because the widget is still being shown at this point.
        // The two globals are set before close, so whoever waits for the entry finds the reply
        // once it is gone; an empty answer counts as not saved.
        QTimer::singleShot(0, this, [this] {
            desk::gDialogOK = !m_answer.isEmpty();
            desk::gDialogText = m_answer;
            close();
        });
    }

private:
    // Belongs to the test function, not to the entry.
    QStringList* m_log;
    QString m_answer;
};

// The purchase order, receipt and debit memo forms on stored documents: showing one, the
// number box, Add, the save with its record sets, Edit, Void, Cancel Order and Print.
class TestPurchaseDocuments : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void orderStates();
    void dropShipment();
    void backOrderRemaining();
    void memoShownPositive();
    void kindRefused_data();
    void kindRefused();
    void etaThatIsNoDate();
    void numberBox_data();
    void numberBox();
    void numberBoxNearList();
    void notFoundTexts_data();
    void notFoundTexts();
    void numberByHandOffersAdd();
    void addNumbering_data();
    void addNumbering();
    void drawnNumberGivenBack();
    void orderDates();
    void recordLayouts_data();
    void recordLayouts();
    void saveOrder();
    void shipToStoredAsShown_data();
    void shipToStoredAsShown();
    void saveMemoSigns();
    void receiptChecks_data();
    void receiptChecks();
    void receiptTicksBeforeNumber();
    void receiptNumberRequired();
    void refusedSaveKeepsTheEntry();
    void receivingChecks_data();
    void receivingChecks();
    void orderLoadedIntoReceipt_data();
    void orderLoadedIntoReceipt();
    void receiptFromOrderHoldsItsLock();
    void finishEnteredReceipt();
    void adjustCostAfterEdit();
    void editLocksDocumentThenSource();
    void voidRefusedByPosting_data();
    void voidRefusedByPosting();
    void voidRefusedByApplication_data();
    void voidRefusedByApplication();
    void cancelOrderRefused_data();
    void cancelOrderRefused();
    void orderDepositHandOff_data();
    void orderDepositHandOff();
    void receiptDepositHandOff();
    void receiptOpenDebitHandOff();
    void memoApplyHandOff_data();
    void memoApplyHandOff();
    void memoApplyCommand_data();
    void memoApplyCommand();
    void memoSourceHeldByAnother();
    void memoSourceRefused_data();
    void memoSourceRefused();
    void memoFromReceipt_data();
    void memoFromReceipt();
    void memoSourceFromTheList();
    void memoFromReceiptSaved();
    void memoInvoiceHistory();
    void memoAppliedList();
    void printHandOff_data();
    void printHandOff();
    void render_data();
    void render();

private:
    // Waits for the window to become active, because focus and key events depend on it. A timeout
    // gives just a warning: QVERIFY cannot be used in a function that returns a value.
    std::unique_ptr<PurchaseForm> open(Kind kind) {
        auto form = std::make_unique<PurchaseForm>(kind);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        return form;
    }
    // The flags as the form shows them: payflag 0 is open, 3 completed and 4 cancelled; ordtype 1
    // is a back order; ordstatus 3 is a drop shipment.
    void addOrder(const QString& invno, int payflag = 0, int ordtype = 0, int ordstatus = 0) {
        m_fx->db().execute(
            "INSERT INTO po (invno, custno, badressname, payflag, ordtype, ordstatus, invdate, "
            "orddate, canceldate) VALUES (?, 'V1', 'Mill', ?, ?, ?, '2026-03-02', '2026-03-09', "
            "'2026-04-02')",
            {invno, payflag, ordtype, ordstatus});
    }
    // Receipts and debit memos share the table poinv and are told apart by type, "INV" or "D/M";
    // apinvflag 1 marks one entered in payables. The balance given also fills total and amount,
    // and a memo's is negative.
    void addInvoice(const QString& invno, const QString& type, int apinvflag = 0,
                    double balance = 0, const QString& sono = {}) {
        m_fx->db().execute(
            "INSERT INTO poinv (invno, type, apinvflag, custno, badressname, invdate, balance, "
            "total, amount, sono, ordstatus) VALUES (?, ?, ?, 'V1', 'Mill', '2026-03-02', ?, ?, "
            "?, ?, 0)",
            {invno, type, apinvflag, balance, balance, balance, sono});
    }
    // kind, ordered, received, back ordered, unit cost, extended
    void addLine(const QString& table, const QString& invno, int counter, const QString& itype,
                 double qord, double qshp, double qbord, double unit, double extended) {
        // The line key is the document number followed by the counter in four digits: P1 with
        // counter 1 gives P10001. Tests look for these keys again in column 23 of the grid. The
        // table name is joined into the statement, as a name cannot be bound as a value.
        m_fx->db().execute(
            "INSERT INTO " + table +
                " (autonum, invno, linenum, itemno, rowtext, coltext, itype, qord, qshp, qbord, "
                "unit, extended, actualqty) VALUES (?, ?, ?, 'IT1', '', '', ?, ?, ?, ?, ?, ?, 1)",
            {invno + QString::number(counter).rightJustified(4, '0'), invno, counter, itype, qord,
             qshp, qbord, unit, extended});
    }
    // The item starts with 10 in stock at a cost of 2, figures that adjustCostAfterEdit counts on.
    // NET30 gets no terms row here; addSourceReceipt adds one.
    void addVendorAndItem() {
        m_fx->db().execute(
            "INSERT INTO vendor (uid, uname, address1, city, terms) VALUES ('V1', 'Mill', '12 "
            "Mill Rd', 'Dover', 'NET30')");
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, stock, avecost, lastcost) VALUES ('IT1', '', "
            "'', 10, 2, 2)");
    }
    static QString text(QWidget* form, const char* name) {
        return child<QLineEdit>(form, name)->text();
    }
    // A new document of the vendor with one line in the grid, on the totals page.
    void fillNew(PurchaseForm* form, const QStringList& line) {
        // Text set this way does not count as typed and raises no editing signal, so the name is
        // written along with the number.
        child<QLineEdit>(form, "txtVendNo")->setText("V1");
        child<QLineEdit>(form, "txtVendName")->setText("Mill");
        auto* g = child<grid::SpreadGrid>(form, "fGrid");
        // Appends a row, so that several calls build up one document line by line.
        const int row = g->maxRows() + 1;
        g->setMaxRows(row);
        g->setText(1, row, "IT1");
        // The columns in the order of the texts passed: line kind, ordered, received, back
        // ordered, unit cost, extended amount, and last column 19, which the callers fill with 1.
        // The grid is written directly, so the extended amount has to be given too. A list that is
        // too short leaves empty cells.
        const int cols[7] = {18, 6, 7, 8, 10, 11, 19};
        for (int i = 0; i < 7; ++i)
            g->setText(cols[i], row, line.value(i));
        child<QTabWidget>(form, "bkTab")->setCurrentIndex(2);
    }
    // Counts the locks of all tables and all workstations, so 0 means that nothing at all is held.
    int locks() { return m_fx->fx.db.count("locktable"); }
    // The receiving dialog answered with a case and its boxes (name, text); ticks: the rows of
    // its receipt list to tick.
    static void receive(Dialogs::Script& script, int option,
                        const QList<QPair<QString, QString>>& boxes = {},
                        const QList<int>& ticks = {}, QStringList* refusals = nullptr) {
        // Has to be queued before the click on Add that opens the dialog. The lambda copies its
        // arguments because receive has returned by the time it runs; refusals is a pointer and
        // must stay valid until then.
        script.onForm("po_frmpoinvHeader", [=](QDialog& d) {
            auto& h = static_cast<po_frmpoinvHeader&>(d);
            // The case is chosen first, and the boxes and ticks are filled in for it afterwards.
            h.Option1_Click(option);
            for (const auto& [name, text] : boxes)
                h.findChild<QLineEdit*>(name)->setText(text);
            auto* list = h.findChild<QTableWidget*>("fGrid");
            // Rows of this table count from 0, unlike the rows of a SpreadGrid, which count from
            // 1.
            for (int r : ticks)
                list->item(r, 0)->setCheckState(Qt::Checked);
            // The handler runs inside the script that is answering the dialog. Remembering how
            // many messages came before lets the refusals be cut out of the whole log.
            Dialogs::Script* outer = Dialogs::Script::active();
            const int before = outer->messages().size();
            if (refusals)
                outer->answer(MsgAnswer::Ok);
            h.btnOK_Click();
            // A refused OK leaves the dialog open, so it is cancelled to let the click on Add
            // return.
            if (refusals) {
                *refusals = outer->messages().mid(before);
                h.btnCancel_Click();
            }
        });
    }
    // The three payables entries as stand-ins, answering answer.
    void standIns(QStringList* log, const QString& answer = {}) {
        for (const char* name : {"ap_frmprePay", "ap_frmprepayapply", "ap_frmDebitapply"}) {
            const QString n = QString::fromLatin1(name);
            desk::registerScreen(
                n, [n, log, answer](QWidget*) { return new StandInEntry(n, log, answer); });
        }
    }
    // The entry open and busy with a document of its own.
    static QWidget* busyEntry(const QString& name, const char* button, QWidget* owner) {
        // The purchase form takes an entry whose Add, Edit or Exit button is off as being in the
        // middle of a document. The tests use a different one of the three each time. Null comes
        // back when the screen did not open.
        QWidget* entry = desk::showScreen(name, owner);
        if (entry)
            entry->findChild<QPushButton*>(button)->setEnabled(false);
        return entry;
    }
    // A received invoice to return goods of: a stock line of 5 at 2.00, a header line, a
    // matrix line of 3 at 4.00.
    void addSourceReceipt(const QString& invno, int ordstatus = 0) {
        // The total is 10 + 12 = 22, less 10 percent discount of 2.20, plus 5 freight, which makes
        // 24.80. The balance stays at 40 so that a test can tell the balance from the total.
        addInvoice(invno, "INV", 0, 40);
        m_fx->db().execute(
            "UPDATE poinv SET ordstatus = ?, amount = 22, dc = 2.2, freight = 5, total = 24.8, "
            "tdcpercent = 10, dcamtentered = 'Y', custpo = 'VINV7', terms = 'NET30', "
            "baddress1 = '12 Mill Rd', sadressname = 'Dock' WHERE invno = ?",
            {ordstatus, invno});
        // Some tests store two source receipts; the terms row must go in just once.
        if (m_fx->fx.db.count("terms", "uid = 'NET30'") == 0)
            m_fx->db().execute(
                "INSERT INTO terms (uid, uname, tdays, ddays) VALUES ('NET30', 'Net 30', 30, 10)");
        addLine("poinvdetail", invno, 1, "nm", 5, 5, 0, 2, 10);
        // The header line takes key 0002 and has no quantities. A memo leaves it out, so the keys
        // of its two lines end in 0001 and 0003.
        addLine("poinvdetail", invno, 2, "mh", 0, 0, 0, 0, 0);
        addLine("poinvdetail", invno, 3, "m", 3, 3, 0, 4, 12);
    }
    // A memo in add mode from the source box typed with number.
    std::unique_ptr<PurchaseForm> memoFromTyped(const QString& number) {
        // The script's answers have to be queued before this call: locking, loading and the
        // question about the return all happen while the source box is being left.
        auto form = open(Kind::DebitMemo);
        click(form.get(), "btnAdd");
        if (form->mode() != 1)
            qWarning("not in add mode");
        child<QLineEdit>(form.get(), "txtSoNo")->setText(number);
        // The handler is called directly, so the result does not depend on where the focus is.
        form->txtSoNo_LostFocus();
        return form;
    }
    // Counts the locks on one receipt, apart from other locks the form may hold.
    int sourceLocks(const QString& number) {
        return m_fx->fx.db.count("locktable",
                                 "tablename = 'poinv' AND uidvalue = '" + number + "'");
    }
    static void addKinds() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("order") << Kind::Order;
        QTest::newRow("receipt") << Kind::Receipt;
        QTest::newRow("debit memo") << Kind::DebitMemo;
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestPurchaseDocuments::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestPurchaseDocuments::init() {
    // Built anew for each test, so numbers start over: with prefix P and six digits the first
    // automatic number is P000001.
    m_fx = std::make_unique<MasterFormFixture>();
    for (const char* source : {"no_purchaseorder", "no_purchaseinvoice", "no_purchasedm"})
        m_fx->numbering(source, 0, "P", 6);
    Module1::gUnitCostFormat = QStringLiteral("###,###.00");
    desk::gDialogOK = false;
    desk::gDialogText.clear();
}

void TestPurchaseDocuments::cleanup() {
    // orderDates sets the clock. It is released here rather than there, so that a failed check
    // cannot leave later tests with a fixed date.
    Clock::setForTesting(std::nullopt);
    m_fx.reset();
}

// --- showing ----------------------------------------------------------------------------------

void TestPurchaseDocuments::orderStates() {
    addOrder("P00001", 4);
    addOrder("P00002", 0);
    addOrder("P00003", 3);
    Dialogs::Script script;
    auto form = open(Kind::Order);
    auto* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    // The sequence matters, as the heading of column 8 is carried from one document to the next:
    // cancelled sets it, completed leaves it, and open puts it back.
    form->showscreen("P00001");
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("< CANCELED >"));
    QCOMPARE(g->getText(8, 0), QString("Cancel"));
    // A completed order leaves the heading as it was; an open one restores it.
    form->showscreen("P00003");
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("< COMPLETED >"));
    QCOMPARE(g->getText(8, 0), QString("Cancel"));
    form->showscreen("P00002");
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("NEW ORDER"));
    QCOMPARE(g->getText(8, 0), QString("Bk Ord"));
    QVERIFY(child<QPushButton>(form.get(), "btnCancelOrder")->isEnabled());
    QVERIFY(script.messages().isEmpty());
}

void TestPurchaseDocuments::dropShipment() {
    // The order status 3 is shown as two things at once, "Open" in the list and the drop shipment
    // box ticked.
    addOrder("P00001", 0, 0, 3);
    addLine("podetail", "P00001", 1, "nm", 10, 0, 0, 2, 20);
    Dialogs::Script script;
    auto form = open(Kind::Order);
    form->showscreen("P00001");
    QCOMPARE(child<QComboBox>(form.get(), "cmbOrderStatus")->currentText(), QString("Open"));
    QVERIFY(child<QCheckBox>(form.get(), "CkDropShip")->isChecked());
    QCOMPARE(text(form.get(), "txtTotalOrder"), QString("20.00"));
    // The line has 10 ordered, none received and none back ordered, and the remaining amount is
    // expected to be zero.
    QCOMPARE(text(form.get(), "txtTotalRemained"), Module1::formatAmount(0));
    // isHidden asks for the widget's own state. isVisible would also be false when the panel
    // merely lies on a page that is not in front.
    QVERIFY(!child<QWidget>(form.get(), "panelOrderStatus")->isHidden());
}

void TestPurchaseDocuments::backOrderRemaining() {
    addOrder("P00001", 0, 1);
    // At 2.00 each, 10 ordered make 20.00, 6 received make 12.00 and 4 back ordered make 8.00. The
    // header line below carries 100 so that the sums would show it at once if it were counted.
    addLine("podetail", "P00001", 1, "nm", 10, 6, 4, 2, 20);
    addLine("podetail", "P00001", 2, "mh", 1, 1, 1, 100, 100);
    Dialogs::Script script;
    auto form = open(Kind::Order);
    form->showscreen("P00001");
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("BACK ORDER"));
    QCOMPARE(text(form.get(), "txtTotalOrder"), QString("20.00"));
    QCOMPARE(text(form.get(), "txtTotalShipped"), QString("12.00"));
    QCOMPARE(text(form.get(), "txtTotalRemained"), QString("8.00"));
    // The header line counts in nothing; a back order counts what is back ordered.
    QCOMPARE(text(form.get(), "totTotQty"), QString("4"));
}

void TestPurchaseDocuments::memoShownPositive() {
    addInvoice("D00001", "D/M", 0, 0);
    // A memo is stored with minus signs: 4 returned at 6.00 are -4 and -24, and the freight is -3.
    // The unit cost stays positive.
    m_fx->db().execute(
        "UPDATE poinv SET total = -24, amount = -24, freight = -3, ordstatus = 1 "
        "WHERE invno = 'D00001'");
    addLine("poinvdetail", "D00001", 1, "nm", -4, -4, -4, 6, -24);
    Dialogs::Script script;
    auto form = open(Kind::DebitMemo);
    form->showscreen("D00001");
    auto* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    QCOMPARE(g->getText(6, 1), QString("4"));
    QCOMPARE(g->getText(7, 1), QString("4"));
    // The stored back order of -4 is not turned positive like the other quantities but shown as 0.
    QCOMPARE(g->getText(8, 1), QString("0"));
    QCOMPARE(g->getText(11, 1), QString("24.00"));
    QCOMPARE(text(form.get(), "totSalesAmt"), QString("24.00"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("24.00"));
    QCOMPARE(text(form.get(), "totFreight"), QString("3.00"));
    // With no balance left the memo counts as completed. Its status of 1 picks the apply option of
    // the same number.
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("< COMPLETED >"));
    QVERIFY(child<QRadioButton>(form.get(), "OptionApply(1)")->isChecked());
    // WA_ForceDisabled tells whether the button itself was switched off. isEnabled would also be
    // false when a parent of the button is disabled.
    QVERIFY(child<QPushButton>(form.get(), "btnApplyPayment")->testAttribute(Qt::WA_ForceDisabled));
    QVERIFY(!child<QPushButton>(form.get(), "btnViewApplied")->testAttribute(Qt::WA_ForceDisabled));

    // Something left to apply turns the label into the open amount, shown positive, and brings the
    // Apply button back. The memo is shown a second time so that the changed balance is read.
    m_fx->db().execute("UPDATE poinv SET balance = -10 WHERE invno = 'D00001'");
    form->showscreen("D00001");
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("Unapplied $ : 10.00"));
    QVERIFY(
        !child<QPushButton>(form.get(), "btnApplyPayment")->testAttribute(Qt::WA_ForceDisabled));
}

void TestPurchaseDocuments::kindRefused_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("apinvflag");
    QTest::addColumn<QString>("refusal");
    // The message texts are compared whole and contain the number X1, which kindRefused stores.
    // Type and apinvflag decide the refusal: a payables memo, a memo on the receipt form, a
    // payables invoice on the receipt form.
    QTest::newRow("payables memo") << Kind::DebitMemo << "D/M" << 1
                                   << "Selected Debit Memo No. : X1 was issued from the A/R Debit "
                                      "Memo Entry. You should view the Debit Memo in the A/R "
                                      "Debit Memo Entry!";
    QTest::newRow("memo on the receipt form")
        << Kind::Receipt << "D/M" << 0
        << "Selected No. : X1 is a Debit Memo. You should view it in the Purchase Debit Memo "
           "Entry!";
    QTest::newRow("payables invoice on the receipt form")
        << Kind::Receipt << "INV" << 1
        << "Selected No. : X1 was issued from the A/P Invoice Entry. You should view it in the "
           "A/P Invoice Entry!";
}

void TestPurchaseDocuments::kindRefused() {
    QFETCH(Kind, kind);
    QFETCH(QString, type);
    QFETCH(int, apinvflag);
    QFETCH(QString, refusal);
    addInvoice("X1", type, apinvflag);
    Dialogs::Script script;
    auto form = open(kind);
    script.answer(MsgAnswer::Ok);
    form->showscreen("X1");
    QCOMPARE(script.messages(), QStringList{refusal});
    // A refused document must leave no trace: no vendor filled in and no record shown.
    QCOMPARE(text(form.get(), "txtVendNo"), QString());
    QVERIFY(!form->recordShown());
}

void TestPurchaseDocuments::etaThatIsNoDate() {
    addInvoice("R1", "INV");
    // The date column holds a word here. The form must show an empty ETA box and go on loading the
    // rest of the receipt.
    m_fx->db().execute(
        "UPDATE poinv SET eta = 'soon', datereceived = '2026-03-05', ordstatus = 1 WHERE invno "
        "= 'R1'");
    Dialogs::Script script;
    auto form = open(Kind::Receipt);
    form->showscreen("R1");
    QCOMPARE(text(form.get(), "meinvdate(3)"), QString());
    QCOMPARE(text(form.get(), "meinvdate(4)"), QString("03/05/2026"));
    // Status 1 means that the invoice is in and the items are not, and the tick boxes follow it
    // even though the receipt has a date received.
    QVERIFY(child<QCheckBox>(form.get(), "ckInvoice")->isChecked());
    QVERIFY(!child<QCheckBox>(form.get(), "ckItems")->isChecked());
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("Balance : .00"));
}

// --- number box and Add -----------------------------------------------------------------------

void TestPurchaseDocuments::numberBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // empty: the not-found text
    // With prefix P and five digits, "12" stands for P00012. "000012" has six digits, more than a
    // number holds, so it is looked up as it stands and not found.
    QTest::newRow("the five digits") << "12"
                                     << "P00012";
    QTest::newRow("exact") << "P00012"
                           << "P00012";
    QTest::newRow("longer than the digits") << "000012"
                                            << "";
}

void TestPurchaseDocuments::numberBox() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // Five digits instead of the six set by init, to fit the stored orders.
    m_fx->numbering("no_purchaseorder", 0, "P", 5);
    addOrder("P00012");
    // A second order, so that finding P00012 is more than finding the one order there is.
    addOrder("P00013");
    Dialogs::Script script;
    auto form = open(Kind::Order);
    // Queued just for the row that raises a message.
    if (shown.isEmpty())
        script.answer(MsgAnswer::Ok);
    child<QLineEdit>(form.get(), "txtTransnum")->setText(typed);
    form->txtUid_LostFocus();
    if (shown.isEmpty()) {
        QCOMPARE(script.messages(), QStringList{"Purchase Order No. : " + typed + " not found! "});
        QVERIFY(!form->recordShown());
    } else {
        QCOMPARE(text(form.get(), "txtTransnum"), shown);
        QVERIFY(form->recordShown());
    }
}

// The label differs for the debit memo: looked up through showscreen it is "Purchase Debit Memo
// No.", typed into the box it is "Debit Memo No.".
void TestPurchaseDocuments::notFoundTexts_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shownLabel");
    QTest::addColumn<QString>("typedLabel");
    QTest::newRow("order") << Kind::Order << "no_purchaseorder"
                           << "Purchase Order No. : "
                           << "Purchase Order No. : ";
    QTest::newRow("receipt") << Kind::Receipt << "no_purchaseinvoice"
                             << "P/O Invoice Register No. : "
                             << "P/O Invoice Register No. : ";
    QTest::newRow("debit memo") << Kind::DebitMemo << "no_purchasedm"
                                << "Purchase Debit Memo No. : "
                                << "Debit Memo No. : ";
}

void TestPurchaseDocuments::notFoundTexts() {
    QFETCH(Kind, kind);
    QFETCH(QString, source);
    QFETCH(QString, shownLabel);
    QFETCH(QString, typedLabel);
    m_fx->numbering(source, 0, "N", 5);
    Dialogs::Script script;
    auto form = open(kind);
    // Two answers for two messages, one from showscreen and one from the number box.
    script.answer(MsgAnswer::Ok);
    script.answer(MsgAnswer::Ok);
    form->showscreen(QStringLiteral("N00077"));
    child<QLineEdit>(form.get(), "txtTransnum")->setText("77");
    form->txtUid_LostFocus();
    // The typed number is quoted as typed, 77, without prefix or zeros. Its text also ends in a
    // blank, which the message from showscreen does not have.
    QCOMPARE(script.messages(),
             (QStringList{shownLabel + "N00077 not found!", typedLabel + "77 not found! "}));
}

void TestPurchaseDocuments::numberBoxNearList() {
    m_fx->numbering("no_purchasedm", 0, "D", 5);
    // Two memos end in 00012, so the digits alone do not settle which one is meant and the lookup
    // opens. A single match is shown without asking, as numberBox checks.
    addInvoice("D00012", "D/M");
    addInvoice("X00012", "D/M");
    addInvoice("R00012", "INV");
    Dialogs::Script script;
    QString header;
    QStringList listed;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        // Called by hand so that the grid is filled before it is read.
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        // The order of the list is not what is tested. After the sort it no longer matches the
        // grid, so the row to pick is searched for in the grid itself.
        listed.sort();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            if (l.grid()->getText(1, r) == "X00012")
                l.grid()->setActiveCell(1, r);
        l.pick();
    });
    auto form = open(Kind::DebitMemo);
    child<QLineEdit>(form.get(), "txtTransnum")->setText("12");
    form->txtUid_LostFocus();
    QCOMPARE(header, QString("Select a Debit Memo"));
    // The receipt ending in the digits is no memo.
    QCOMPARE(listed, (QStringList{"D00012", "X00012"}));
    QCOMPARE(text(form.get(), "txtTransnum"), QString("X00012"));
    QVERIFY(form->recordShown());
}

void TestPurchaseDocuments::numberByHandOffersAdd() {
    // In numbering mode 2 the user makes up the number, so an unknown one may be a new document.
    // Yes enters add mode with the typed number kept.
    m_fx->numbering("no_purchaseorder", 2);
    Dialogs::Script script;
    auto form = open(Kind::Order);
    script.answer(MsgAnswer::Yes);
    child<QLineEdit>(form.get(), "txtTransnum")->setText("PO77");
    form->txtUid_LostFocus();
    QCOMPARE(script.messages(),
             QStringList{"Purchase Order No. : PO77 not found! Do you want to add ?"});
    QCOMPARE(form->mode(), 1);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("PO77"));
}

void TestPurchaseDocuments::addNumbering_data() {
    addKinds();
}

void TestPurchaseDocuments::addNumbering() {
    QFETCH(Kind, kind);
    const QString source = purchase::descriptor(kind).numberSource;
    Dialogs::Script script;
    auto form = open(kind);
    // Add on a receipt opens the receiving dialog first. Case 3 goes through with its boxes empty.
    if (kind == Kind::Receipt)
        receive(script, 3);
    click(form.get(), "btnAdd");
    auto* number = child<QLineEdit>(form.get(), "txtTransnum");
    // In mode 0 the number is assigned by the save; until then the box shows a placeholder and
    // cannot be typed in.
    QCOMPARE(number->text(), QString("Auto No."));
    QVERIFY(number->isReadOnly() || !number->isEnabled());
    // Cancel asks for confirmation, and its Yes has to be waiting.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    // In mode 1 the number is drawn as soon as Add is clicked and may be changed: prefix P, six
    // digits and next number 5 give P000005.
    m_fx->numbering(source, 1, "P", 6, 5);
    if (kind == Kind::Receipt)
        receive(script, 3);
    click(form.get(), "btnAdd");
    QCOMPARE(number->text(), QString("P000005"));
    QVERIFY(!number->isReadOnly());
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestPurchaseDocuments::drawnNumberGivenBack() {
    m_fx->numbering("no_purchaseorder", 1, "P", 6, 5);
    Dialogs::Script script;
    auto form = open(Kind::Order);
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("P000005"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    // The cancelled entry has returned its number, so the second Add draws 5 again and no gap is
    // left.
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("P000005"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestPurchaseDocuments::orderDates() {
    // 31 January is chosen because a month later there is no such day: the cancel date becomes 28
    // February, 2027 not being a leap year.
    Clock::setForTesting(QDateTime(QDate(2027, 1, 31), QTime(9, 0)));
    Dialogs::Script script;
    auto form = open(Kind::Order);
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "meinvdate(0)"), QString("01/31/2027"));
    QCOMPARE(text(form.get(), "meinvdate(1)"), QString("01/31/2027"));
    QCOMPARE(text(form.get(), "meinvdate(2)"), QString("02/28/2027"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

// --- save -------------------------------------------------------------------------------------

void TestPurchaseDocuments::recordLayouts_data() {
    QTest::addColumn<Kind>("kind");
    // The tail is given as text so that a changed name, type, size or order shows up in one
    // comparison.
    QTest::addColumn<QString>("header");  // name:type:size, the tail from the remark on
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("detailTail");
    QTest::newRow("order") << Kind::Order
                           << "remark:0:2000 canceldate:5:0 srcsono:0:10 addedinshow:7:0 "
                              "tdcpercent:3:0 dcamtentered:0:1 dropship:8:0"
                           << 45 << "scalefactor autonum editflag";
    QTest::newRow("receipt") << Kind::Receipt
                             << "remark:0:1000 versionstamp:8:0 duedate:5:0 dcdate:5:0 eta:5:0 "
                                "datereceived:5:0 srcsono:0:10 tdcpercent:3:0 dcamtentered:0:1 "
                                "dropship:8:0"
                             << 49 << "scalefactor autonum soautonum editflag";
    QTest::newRow("debit memo") << Kind::DebitMemo
                                << "remark:0:1000 versionstamp:8:0 duedate:5:0 dcdate:5:0 "
                                   "srcsono:0:10 tdcpercent:3:0 dcamtentered:0:1"
                                << 46 << "scalefactor autonum soautonum editflag";
}

void TestPurchaseDocuments::recordLayouts() {
    QFETCH(Kind, kind);
    QFETCH(QString, header);
    QFETCH(int, columns);
    QFETCH(QString, detailTail);
    // The remark box of the test company takes any length: the table's default.
    Dialogs::Script script;
    auto form = open(kind);
    Recordset rs;
    QVERIFY(form->mf_CreateNewFieldHeader(rs));
    QStringList names, tail;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.field(i).name;
    QCOMPARE(names.size(), columns);
    // The third column tells the layouts apart: an order continues with its date, the other two
    // with the number of their source document.
    QCOMPARE(names.mid(0, 3), (kind == Kind::Order ? QStringList{"invno", "custno", "invdate"}
                                                   : QStringList{"invno", "custno", "sono"}));
    const FieldList fields = kind == Kind::Order
                                 ? forms::purchaseOrderRecordFields()
                                 : forms::purchaseInvoiceRecordFields(kind == Kind::DebitMemo);
    // The position is taken from the names in the form's record set and used on the shared field
    // list, so both have to be in the same order.
    const int remark = names.indexOf("remark");
    for (int i = remark; i < fields.size(); ++i)
        tail
            << QString("%1:%2:%3").arg(fields[i].name).arg(int(fields[i].type)).arg(fields[i].size);
    QCOMPARE(tail.join(' '), header);
    Recordset detail;
    QVERIFY(form->mf_CreateNewFieldDetail(detail));
    QStringList lineNames;
    for (int i = 0; i < detail.fieldCount(); ++i)
        lineNames << detail.field(i).name;
    // Receipt and memo lines have one column more than order lines, soautonum, which ties a line
    // to the source line it came from.
    QCOMPARE(lineNames.size(), kind == Kind::Order ? 22 : 23);
    QCOMPARE(lineNames.mid(lineNames.indexOf("scalefactor")).join(' '), detailTail);
}

void TestPurchaseDocuments::saveOrder() {
    addVendorAndItem();
    Dialogs::Script script;
    auto form = open(Kind::Order);
    click(form.get(), "btnAdd");
    fillNew(form.get(), {"nm", "5", "0", "0", "2.00", "10.00", "1"});
    // A header line is not stored; a line of all zeros keeps the line number before it.
    fillNew(form.get(), {"nm", "0", "0", "0", "2.00", "0", "1"});
    fillNew(form.get(), {"mh", "1", "0", "0", "0", "0", "1"});
    fillNew(form.get(), {"nm", "3", "0", "0", "2.00", "6.00", "1"});
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{});
    QCOMPARE(form->mode(), 0);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("P000001"));
    QVERIFY(form->recordShown());
    const Recordset lines = m_fx->db().query(
        "SELECT linenum, qord FROM podetail WHERE invno = 'P000001' ORDER BY autonum");
    QStringList stored;
    for (Recordset r = lines; !r.eof(); r.moveNext())
        stored << r.text(u"linenum") + ":" + QString::number(r.toDouble(u"qord"));
    QCOMPARE(stored, (QStringList{"1:5", "3:3"}));
    const Recordset head = m_fx->db().query(
        "SELECT total, ordstatus, payflag, canceldate FROM po WHERE invno = 'P000001'");
    // The extended amounts of the two stored lines, 10 + 6.
    QCOMPARE(head.toDouble(u"total"), 16.0);
    QCOMPARE(head.toInt(u"ordstatus"), 0);
    // The stock update lock is held only during the call.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestPurchaseDocuments::shipToStoredAsShown_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("stored");
    // 0: Up in the ship-to list; 1: the list opened, Up and Enter; 2: nothing chosen, the
    // vendor completed as typed and left by turning the page (its check loads it then).
    QTest::newRow("None by Up") << 0 << " None";
    QTest::newRow("None from the opened list") << 1 << " None";
    QTest::newRow("vendor left by the page turn") << 2 << " Same As Bill To";
}

// A new order entered with the keys, saved by a click on Save: the ship-to stored is the one
// the header shows then; " None" keeps its blank and no ship-to address.
void TestPurchaseDocuments::shipToStoredAsShown() {
    QFETCH(int, choice);
    QFETCH(QString, stored);
    addVendorAndItem();
    // The type-ahead is a global switch. The guard turns it off again on each way out, including
    // the early return of a failed check.
    desk::gAutoVendSearch = choice == 2;
    auto restore = qScopeGuard([] { desk::gAutoVendSearch = false; });
    Dialogs::Script script;
    auto form = open(Kind::Order);
    // A real mouse click, because the test depends on the focus moving as it would for a user.
    QTest::mouseClick(child<QPushButton>(form.get(), "btnAdd"), Qt::LeftButton);
    auto* vendor = child<QLineEdit>(form.get(), "txtVendNo");
    auto* shipTo = child<QComboBox>(form.get(), "cmbShipTo");
    QCOMPARE(QApplication::focusWidget(), vendor);
    QCOMPARE(shipTo->currentText(), QString(" None"));
    // Keys go to whichever widget has the focus at that moment. Events are processed after each
    // one, so that a change of focus has taken effect before the next key is sent.
    auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
        QApplication::processEvents();
    };
    if (choice == 2) {
        // The name appears by completion alone. The vendor has not been loaded, so the ship-to
        // list still stands at " None".
        key(Qt::Key_V);  // the type-ahead completes V1 and shows its name
        QCOMPARE(text(form.get(), "txtVendName"), QString("Mill"));
        QCOMPARE(shipTo->currentText(), QString(" None"));
    } else {
        QTest::keyClicks(vendor, "V1");
        for (int i = 0; i < 3; ++i)  // number, name and memo boxes left with Tab
            key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shipTo);
        // Leaving the vendor box with Tab has loaded the vendor, and that moved the ship-to from "
        // None" to " Same As Bill To".
        QCOMPARE(shipTo->currentText(), QString(" Same As Bill To"));
        if (choice == 0) {
            key(Qt::Key_Up);
        } else {
            // Alt+Down opens the list. Up and Enter then work inside it, and the choice counts
            // when Enter is pressed.
            key(Qt::Key_Down, Qt::AltModifier);
            QVERIFY(shipTo->view()->isVisible());
            key(Qt::Key_Up);
            key(Qt::Key_Return);
        }
        QCOMPARE(shipTo->currentText(), QString(" None"));
    }
    // The line is written here and not by fillNew, which would set the vendor boxes and turn the
    // page itself and so skip the very steps under test.
    auto* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    g->setMaxRows(1);
    g->setText(1, 1, "IT1");
    const int cols[7] = {18, 6, 7, 8, 10, 11, 19};
    const QStringList line{"nm", "5", "0", "0", "2.00", "10.00", "1"};
    for (int i = 0; i < 7; ++i)
        g->setText(cols[i], 1, line[i]);
    // Shift+Enter turns the page. In the third case this is what makes the vendor box lose the
    // focus and its vendor load, which the terms show.
    key(Qt::Key_Return, Qt::ShiftModifier);  // on to the lines
    QApplication::processEvents();
    QCOMPARE(text(form.get(), "txtTerms"), QString("NET30"));  // the vendor is loaded
    key(Qt::Key_Return, Qt::ShiftModifier);                    // on to the totals
    QCOMPARE(child<QTabWidget>(form.get(), "bkTab")->currentIndex(), 2);
    QTest::mouseClick(child<QPushButton>(form.get(), "btnSave"), Qt::LeftButton);
    QCOMPARE(script.messages(), QStringList{});
    QCOMPARE(form->mode(), 0);
    QCOMPARE(shipTo->currentText(), stored);
    const Recordset head = m_fx->db().query(
        "SELECT sadressname, saddress1, saddress2, scity, sstate, szip, scountry FROM po");
    // One order in the table, so the query needs no number.
    QCOMPARE(head.recordCount(), 1);
    // The text is stored with its leading blank, exactly as the list shows it.
    QCOMPARE(head.text(u"sadressname"), stored);
    // Neither choice stores an address of its own: " Same As Bill To" leaves these columns empty
    // just as " None" does.
    for (QStringView f : {u"saddress1", u"saddress2", u"scity", u"sstate", u"szip", u"scountry"})
        QCOMPARE(head.text(f), QString());
}

void TestPurchaseDocuments::saveMemoSigns() {
    addVendorAndItem();
    Dialogs::Script script;
    auto form = open(Kind::DebitMemo);
    click(form.get(), "btnAdd");
    // The due date and the discount date are expected to equal this date: a memo adds no days of
    // terms.
    child<QLineEdit>(form.get(), "meinvdate(0)")->setText("03/02/2026");
    fillNew(form.get(), {"nm", "4", "4", "0", "6.00", "24.00", "1"});
    child<QLineEdit>(form.get(), "totFreight")->setText("3.00");
    child<QLineEdit>(form.get(), "totDcRate")->setText("10");
    // Option 3 leaves the memo open, so the save opens no payables entry. The option number is
    // stored as ordstatus.
    child<QRadioButton>(form.get(), "OptionApply(3)")->setChecked(true);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{});
    QCOMPARE(form->mode(), 0);
    const QString number = text(form.get(), "txtTransnum");
    const Recordset head = m_fx->db().query(
        "SELECT amount, freight, dc, total, balance, invdate, duedate, dcdate, ordstatus FROM "
        "poinv WHERE invno = ?",
        {number});
    QCOMPARE(head.toDouble(u"amount"), -24.0);
    QCOMPARE(head.toDouble(u"freight"), -3.0);
    // The discount is kept positive and lowers the debit.
    QVERIFY(head.toDouble(u"dc") > 0);
    // Amount and freight make -27 and the discount reduces that: a discount of 2.40, for example,
    // would leave -24.60. Nothing has been applied yet, so the balance equals the total.
    QCOMPARE(head.toDouble(u"total"), -27.0 + head.toDouble(u"dc"));
    QCOMPARE(head.toDouble(u"balance"), head.toDouble(u"total"));
    for (QStringView d : {u"invdate", u"duedate", u"dcdate"})
        QCOMPARE(head.date(d), QDate(2026, 3, 2));
    QCOMPARE(head.toInt(u"ordstatus"), 3);
    const Recordset line =
        m_fx->db().query("SELECT qshp, unit, extended FROM poinvdetail WHERE invno = ?", {number});
    // Quantity and extended amount change sign, the unit cost does not: -4 at 6.00 is -24.
    QCOMPARE(line.toDouble(u"qshp"), -4.0);
    QCOMPARE(line.toDouble(u"unit"), 6.0);
    QCOMPARE(line.toDouble(u"extended"), -24.0);
    // Shown again as it is shown when loaded: positive.
    QCOMPARE(text(form.get(), "totTotAmt"), Module1::formatAmount(-head.toDouble(u"total")));
}

void TestPurchaseDocuments::receiptChecks_data() {
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<bool>("items");
    QTest::addColumn<QString>("invoiceNo");
    QTest::addColumn<QString>("eta");
    QTest::addColumn<QString>("refusal");  // empty: saved
    QTest::newRow("neither") << false << false << "A1"
                             << ""
                             << "Click and check at least one of 'Invoice Received' or 'Items "
                                "Received' !";
    // The vendor's invoice number is asked for when the invoice is ticked; the "items only" row is
    // saved without one.
    QTest::newRow("invoice without its number") << true << true << ""
                                                << ""
                                                << "Invoice No is required ! ";
    // While the goods are still to come, the form wants to know when they are expected.
    QTest::newRow("invoice only without an ETA") << true << false << "A1"
                                                 << ""
                                                 << "Date required here!";
    QTest::newRow("invoice only with an ETA") << true << false << "A1"
                                              << "03/20/2026"
                                              << "";
    QTest::newRow("items only") << false << true << ""
                                << ""
                                << "";
}

void TestPurchaseDocuments::receiptChecks() {
    QFETCH(bool, invoice);
    QFETCH(bool, items);
    QFETCH(QString, invoiceNo);
    QFETCH(QString, eta);
    QFETCH(QString, refusal);
    addVendorAndItem();
    Dialogs::Script script;
    // The number of plain notices differs from row to row, so OK boxes are answered as they come
    // and the refusal is looked for within all the messages.
    script.acknowledgeOkBoxes();
    auto form = open(Kind::Receipt);
    receive(script, 3);
    click(form.get(), "btnAdd");
    QCOMPARE(form->mode(), 1);
    child<QCheckBox>(form.get(), "ckInvoice")->setChecked(invoice);
    child<QCheckBox>(form.get(), "ckItems")->setChecked(items);
    child<QLineEdit>(form.get(), "txtCustPO")->setText(invoiceNo);
    child<QLineEdit>(form.get(), "meinvdate(3)")->setText(eta);
    // A date received is filled in for each row, so the check below shows that it is dropped when
    // the items are not ticked.
    child<QLineEdit>(form.get(), "meinvdate(4)")->setText("03/05/2026");
    fillNew(form.get(), {"nm", "5", "5", "0", "2.00", "10.00", "1"});
    click(form.get(), "btnSave");
    if (refusal.isEmpty()) {
        QCOMPARE(form->mode(), 0);
        const Recordset head =
            m_fx->db().query("SELECT ordstatus, datereceived, eta FROM poinv WHERE type = 'INV'");
        // Both ticked gives status 0, the invoice alone 1, the items alone 2.
        QCOMPARE(head.toInt(u"ordstatus"), invoice && items ? 0 : invoice ? 1 : 2);
        // Without the items there is no date received.
        QCOMPARE(head.isNull(u"datereceived"), !items);
    } else {
        // A refused save stays in add mode and stores nothing.
        QCOMPARE(form->mode(), 1);
        QVERIFY2(script.messages().join('|').contains(refusal),
                 qPrintable(script.messages().join('|')));
        QCOMPARE(m_fx->fx.db.count("poinv"), 0);
    }
}

void TestPurchaseDocuments::receiptNumberRequired() {
    addVendorAndItem();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = open(Kind::Receipt);
    receive(script, 0, {{"txtInvoiceNo1", "A1"}});
    click(form.get(), "btnAdd");
    QCOMPARE(form->mode(), 1);
    auto* number = child<QLineEdit>(form.get(), "txtTransnum");
    // With automatic numbering the box is locked. It is opened by hand, as an empty number could
    // not be reached otherwise.
    number->setReadOnly(false);
    number->clear();
    fillNew(form.get(), {"nm", "5", "5", "0", "2.00", "10.00", "1"});
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 1);
    // Of the messages that came up, the one about the number must be the first.
    QCOMPARE(script.messages().value(0), QString("Purchase Order No is required ! "));
    QCOMPARE(m_fx->fx.db.count("poinv"), 0);
}

void TestPurchaseDocuments::receiptTicksBeforeNumber() {
    // Neither tick box and no number: the tick boxes are asked first, and alone.
    addVendorAndItem();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = open(Kind::Receipt);
    receive(script, 0, {{"txtInvoiceNo1", "A1"}});
    click(form.get(), "btnAdd");
    QCOMPARE(form->mode(), 1);
    // Case a has ticked the boxes by itself, so they are cleared here.
    child<QCheckBox>(form.get(), "ckInvoice")->setChecked(false);
    child<QCheckBox>(form.get(), "ckItems")->setChecked(false);
    auto* number = child<QLineEdit>(form.get(), "txtTransnum");
    number->setReadOnly(false);
    number->clear();
    fillNew(form.get(), {"nm", "5", "5", "0", "2.00", "10.00", "1"});
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 1);
    // The whole list is compared: a second message about the number would make the test fail.
    QCOMPARE(
        script.messages(),
        QStringList{"Click and check at least one of 'Invoice Received' or 'Items Received' !"});
    // Ticked again, the number is the next to be asked.
    child<QCheckBox>(form.get(), "ckItems")->setChecked(true);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 1);
    // The log is not cleared in between, so the message of the second save is at index 1.
    QCOMPARE(script.messages().value(1), QString("Purchase Order No is required ! "));
    QCOMPARE(m_fx->fx.db.count("poinv"), 0);
}

void TestPurchaseDocuments::refusedSaveKeepsTheEntry() {
    // A cancelled order is refused by the posting: the edit goes on with what was entered.
    addVendorAndItem();
    // A cancelled order can still be taken into Edit. Its refusal comes from the posting, which
    // makes it a way to have a save fail after the form's own checks have passed.
    addOrder("P1", 4);
    addLine("podetail", "P1", 1, "nm", 5, 0, 0, 2, 10);
    Dialogs::Script script;
    auto form = open(Kind::Order);
    form->showscreen("P1");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    child<QLineEdit>(form.get(), "txtMemo")->setText("keep me");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().size(), 1);
    // Just the beginning is compared, down to the number and the reason.
    QVERIFY2(script.messages().value(0).startsWith("Purchase Order No : P1 has been cancel"),
             qPrintable(script.messages().value(0)));
    QCOMPARE(form->mode(), 2);
    QCOMPARE(text(form.get(), "txtMemo"), QString("keep me"));
    QCOMPARE(child<grid::SpreadGrid>(form.get(), "fGrid")->maxRows(), 1);
    // The edit's own lock stays; the stock update lock went back.
    QCOMPARE(locks(), 1);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(locks(), 0);
}

// --- receiving --------------------------------------------------------------------------------

void TestPurchaseDocuments::receivingChecks_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("orderNo");
    QTest::addColumn<QString>("invoiceNo");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QString>("refusal");
    // The letters are the cases of the dialog, a to e, passed as options 0 to 4. Cases a, b and d
    // work from typed boxes; c and e work from the ticked rows of the list.
    QTest::newRow("a without an invoice number")
        << 0 << ""
        << "" << QList<int>{} << "Invoice No is required ! ";
    QTest::newRow("b of a completed order")
        << 1 << "P3"
        << "A1" << QList<int>{}
        << "Purchase Order No : P3 has been completed and cannot process for this purchase order !";
    QTest::newRow("d of a cancelled order")
        << 3 << "P4"
        << "" << QList<int>{}
        << "Purchase Order No : P4 has been completed and cannot process for this purchase order !";
    QTest::newRow("a of an unknown order")
        << 0 << "P9"
        << "A1" << QList<int>{} << "Purchase Order No : P9 not found !";
    QTest::newRow("c with nothing ticked")
        << 2 << ""
        << "" << QList<int>{} << "Click and check one row on 'Received?' column !";
    // Both receipts are ticked in the list, rows 0 and 1, where the case takes exactly one.
    QTest::newRow("e with two ticked")
        << 4 << ""
        << "A1" << QList<int>{0, 1} << "Click and check only one row on 'Received?' column !";
}

void TestPurchaseDocuments::receivingChecks() {
    QFETCH(int, option);
    QFETCH(QString, orderNo);
    QFETCH(QString, invoiceNo);
    QFETCH(QList<int>, ticks);
    QFETCH(QString, refusal);
    addOrder("P3", 3);
    addOrder("P4", 4);
    for (const char* r : {"R1", "R2"}) {
        addInvoice(r, "INV");
        // Status 2, goods received without the invoice, puts both receipts into the list that case
        // e ticks from.
        m_fx->db().execute("UPDATE poinv SET ordstatus = 2 WHERE invno = ?", {QString(r)});
    }
    Dialogs::Script script;
    auto form = open(Kind::Receipt);
    QStringList refusals;
    // Each case has boxes of its own, and their numbers do not run in parallel: case b takes order
    // box 3 together with invoice box 2.
    const QString poBox = option == 0 ? "txtPoNo1" : option == 1 ? "txtPoNo3" : "txtPoNo2";
    const QString invoiceBox = option == 0   ? "txtInvoiceNo1"
                               : option == 1 ? "txtInvoiceNo2"
                                             : "txtInvoiceNo3";
    receive(script, option, {{poBox, orderNo}, {invoiceBox, invoiceNo}}, ticks, &refusals);
    click(form.get(), "btnAdd");
    // The refusal is the last message the dialog gave before it was cancelled.
    QCOMPARE(refusals.value(refusals.size() - 1), refusal);
    QCOMPARE(form->mode(), 0);
    QCOMPARE(locks(), 0);
}

void TestPurchaseDocuments::orderLoadedIntoReceipt_data() {
    QTest::addColumn<int>("ordtype");
    QTest::addColumn<QStringList>("openLines");  // the lines' Order column
    // The two lines have 10 and 3 ordered. A purchase order brings in both in full. A back order
    // brings in just what is still back ordered, 4 of the first line and none of the second, so
    // one line remains.
    QTest::newRow("purchase order") << 0 << QStringList{"10", "3"};
    QTest::newRow("back order") << 1 << QStringList{"4"};
}

void TestPurchaseDocuments::orderLoadedIntoReceipt() {
    QFETCH(int, ordtype);
    QFETCH(QStringList, openLines);
    addOrder("P1", 0, ordtype);
    // There is no terms row of this name, so loading the order raises the message about the dates,
    // for which an OK is queued below.
    m_fx->db().execute("UPDATE po SET terms = 'NONE' WHERE invno = 'P1'");
    addLine("podetail", "P1", 1, "nm", 10, 6, 4, 2, 20);
    addLine("podetail", "P1", 2, "nm", 3, 3, 0, 2, 6);
    Dialogs::Script script;
    auto form = open(Kind::Receipt);
    receive(script, 3, {{"txtPoNo2", "P1"}});
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnAdd");
    QCOMPARE(script.messages().value(0), QString("Term Code : NONE not found! Due date and "
                                                 "Discount date will be defaulted to Today!"));
    QCOMPARE(form->mode(), 1);
    QVERIFY(form->orderLinked());
    QCOMPARE(text(form.get(), "txtSoNo"), QString("P1"));
    QCOMPARE(text(form.get(), "txtVendNo"), QString("V1"));
    auto* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    QStringList shown, keys;
    for (int r = 1; r <= g->maxRows(); ++r) {
        shown << g->getText(6, r);
        // Nothing counts as received yet: the received column starts at 0 and the back ordered
        // column at the full open quantity.
        QCOMPARE(g->getText(7, r), QString("0"));
        QCOMPARE(g->getText(8, r), g->getText(6, r));
        // Column 23 keeps the key of the order line, by which a receipt line is tied back to it.
        keys << g->getText(23, r);
    }
    QCOMPARE(shown, openLines);
    QCOMPARE(keys.value(0), QString("P10001"));
    // Items only: no invoice, the goods received today.
    QVERIFY(!child<QCheckBox>(form.get(), "ckInvoice")->isChecked());
    QVERIFY(child<QCheckBox>(form.get(), "ckItems")->isChecked());
    QCOMPARE(text(form.get(), "meinvdate(4)"), Module1::formatDateText(QDate::currentDate()));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestPurchaseDocuments::receiptFromOrderHoldsItsLock() {
    addVendorAndItem();
    addOrder("P1");
    addLine("podetail", "P1", 1, "nm", 10, 0, 10, 2, 20);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = open(Kind::Receipt);
    receive(script, 0, {{"txtPoNo1", "P1"}, {"txtInvoiceNo1", "A1"}});
    click(form.get(), "btnAdd");
    QCOMPARE(form->mode(), 1);
    QCOMPARE(text(form.get(), "txtCustPO"), QString("A1"));
    // The one lock is on the order: the receipt itself is new and has none.
    QCOMPARE(locks(), 1);
    // Cancel gives the order back.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(locks(), 0);

    receive(script, 0, {{"txtPoNo1", "P1"}, {"txtInvoiceNo1", "A1"}});
    click(form.get(), "btnAdd");
    QCOMPARE(locks(), 1);
    auto* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    // All 10 received and none back ordered. The cells are written directly, so the extended
    // amount of 10 at 2.00 is set as well.
    g->setText(7, 1, "10");
    g->setText(8, 1, "0");
    g->setText(11, 1, "20.00");
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // The save gives the order back too, not just Cancel.
    QCOMPARE(locks(), 0);
    const Recordset head = m_fx->db().query("SELECT ordstatus, sono, custpo FROM poinv");
    QCOMPARE(head.toInt(u"ordstatus"), 0);
    QCOMPARE(head.text(u"sono"), QString("P1"));
    QCOMPARE(m_fx->db().query("SELECT qshp FROM poinvdetail").toDouble(u"qshp"), 10.0);
    // The order line the receipt line came from has been received.
    const Recordset orderLine = m_fx->db().query("SELECT qshp, qbord FROM podetail");
    // Before the save the order line stood at 0 received and 10 back ordered.
    QCOMPARE(orderLine.toDouble(u"qshp"), 10.0);
    QCOMPARE(orderLine.toDouble(u"qbord"), 0.0);
}

void TestPurchaseDocuments::finishEnteredReceipt() {
    addVendorAndItem();
    addInvoice("R1", "INV");
    // Status 1 is a receipt whose invoice is in and whose goods are still expected, the kind that
    // case c lists for finishing.
    m_fx->db().execute(
        "UPDATE poinv SET ordstatus = 1, custpo = 'A1', duedate = '2026-03-02', "
        "dcdate = '2026-03-02', eta = '2026-03-09' WHERE invno = 'R1'");
    addLine("poinvdetail", "R1", 1, "nm", 5, 5, 0, 2, 10);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = open(Kind::Receipt);
    receive(script, 2, {{"txtDateReceived", "03/06/2026"}}, {0});
    click(form.get(), "btnAdd");
    // Finishing opens the stored receipt for editing and makes no new one, so the number stays R1
    // and its lock is taken.
    QCOMPARE(form->mode(), 2);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("R1"));
    QCOMPARE(text(form.get(), "meinvdate(4)"), QString("03/06/2026"));
    QVERIFY(child<QCheckBox>(form.get(), "ckItems")->isChecked());
    QCOMPARE(locks(), 1);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    const Recordset head =
        m_fx->db().query("SELECT ordstatus, datereceived FROM poinv WHERE invno = 'R1'");
    // With the goods in, the status goes from 1 to 0.
    QCOMPARE(head.toInt(u"ordstatus"), 0);
    QCOMPARE(head.date(u"datereceived"), QDate(2026, 3, 6));
    QCOMPARE(locks(), 0);
}

void TestPurchaseDocuments::adjustCostAfterEdit() {
    addVendorAndItem();
    addInvoice("R1", "INV");
    m_fx->db().execute(
        "UPDATE poinv SET duedate = '2026-03-02', dcdate = '2026-03-02', "
        "custpo = 'A1', datereceived = '2026-03-02' WHERE invno = 'R1'");
    addLine("poinvdetail", "R1", 1, "nm", 10, 10, 0, 3, 30);
    m_fx->db().execute("UPDATE poinvdetail SET invdate = '2026-03-02'");
    // The cost is kept in itemcopy as well, and both tables must end with the new average.
    m_fx->db().execute(
        "INSERT INTO itemcopy (uid, itemrow, itemcol, avecost, lastcost) VALUES "
        "('IT1', '', '', 2, 2)");
    Dialogs::Script script;
    auto form = open(Kind::Receipt);
    form->showscreen("R1");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    auto* adjust = child<QCheckBox>(form.get(), "ckAdjustCost");
    // The tick box appears in Edit and starts unticked, so a cost adjustment has to be asked for
    // each time.
    QVERIFY(!adjust->isHidden() && !adjust->isChecked());
    adjust->setChecked(true);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    if (const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR"); !dir.isEmpty())
        form->grab().save(dir + "/po_frmpoinv-edit.png");
    // The answers are used up in the order queued: Yes to the question, then OK to the notice of
    // success.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), (QStringList{"Do you want to adjust cost information?",
                                             "Cost information updated successfully!"}));
    QCOMPARE(form->mode(), 0);
    QVERIFY(adjust->isHidden());
    // Stock 10 after the receipt, all of it from the receipt at 3.00.
    for (const char* table : {"item", "itemcopy"})
        QCOMPARE(
            m_fx->db().query(QString("SELECT avecost FROM %1").arg(table)).toDouble(u"avecost"),
            3.0);
}

// --- commands ---------------------------------------------------------------------------------

void TestPurchaseDocuments::editLocksDocumentThenSource() {
    // The receipt names P1 as its order. Editing it therefore needs two locks, its own first and
    // then the order's.
    addInvoice("R1", "INV", 0, 0, "P1");
    addOrder("P1");
    // Another workstation holds the order.
    m_fx->login("PC2", "ANN");
    // Sets_Lock returns an empty text when the lock was granted.
    QCOMPARE(desk::gServer->Sets_Lock("po", "Purchase Order No.", "Purchase Order Entry", "P1", 1,
                                      "PC2", "ANN"),
             QString());
    m_fx->login("PC1", "BOB");
    Dialogs::Script script;
    auto form = open(Kind::Receipt);
    form->showscreen("R1");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 0);
    QVERIFY2(script.messages().value(0).startsWith("Purchase Order No.: 'P1' is being used"),
             qPrintable(script.messages().value(0)));
    // The receipt's own lock went back; the other's stays.
    QCOMPARE(locks(), 1);
    // Stands for the other workstation letting go of the order.
    m_fx->db().execute("DELETE FROM locktable");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    // One for the receipt and one for its order; Cancel has to give back both.
    QCOMPARE(locks(), 2);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(locks(), 0);
}

void TestPurchaseDocuments::voidRefusedByPosting_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("refusal");
    // The statements need no condition, since the test stores a single order with a single line.
    QTest::newRow("received") << "UPDATE podetail SET qshp = 1"
                              << "Purchase Order with a invoice/items receipt history can't be "
                                 "voided!";
    QTest::newRow("deposit") << "UPDATE po SET prepayment = 5, prepaymentremain = 5"
                             << "There's a unapplied deposit/prepayment for this Purchase Order "
                                "No. : P1 !";
}

void TestPurchaseDocuments::voidRefusedByPosting() {
    QFETCH(QString, setup);
    QFETCH(QString, refusal);
    addVendorAndItem();
    addOrder("P1");
    addLine("podetail", "P1", 1, "nm", 5, 0, 0, 2, 10);
    m_fx->db().execute(setup);
    Dialogs::Script script;
    auto form = open(Kind::Order);
    form->showscreen("P1");
    // Void asks three things in turn: the confirmation, the reason in an input box, and an OK for
    // the refusal. They have to be queued in that order.
    script.answer(MsgAnswer::Yes).onForm("mm_inputbox", [](QDialog& d) {
        d.findChild<QLineEdit*>("txtAnswer")->setText("gone");
        QMetaObject::invokeMethod(&d, "btnOK_Click");
    });
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QVERIFY2(script.messages().join('|').contains(refusal),
             qPrintable(script.messages().join('|')));
    // The order is still there, and the lock taken for the attempt has been returned.
    QCOMPARE(m_fx->fx.db.count("po"), 1);
    QCOMPARE(locks(), 0);
}

void TestPurchaseDocuments::voidRefusedByApplication_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("refusal");
    // A receipt counts as applied when appay names it in invno, a memo when it is itself the
    // transaction in transnum.
    QTest::newRow("receipt") << Kind::Receipt << "invno"
                             << "There's a transaction associated with this Invoice No. "
                                "Transaction # : C9 , Transaction Type : PAY. This invoice cannot "
                                "be voided!";
    QTest::newRow("debit memo") << Kind::DebitMemo << "transnum"
                                << "There's a transaction associated with this Debit Memo. "
                                   "Transaction # : C9 , Transaction Type : PAY. This Debit Memo "
                                   "cannot be voided!";
}

void TestPurchaseDocuments::voidRefusedByApplication() {
    QFETCH(Kind, kind);
    QFETCH(QString, column);
    QFETCH(QString, refusal);
    addInvoice("R1", kind == Kind::Receipt ? "INV" : "D/M");
    // A payment applied to the receipt; the memo's own application names the memo.
    const QString transnum = column == "invno" ? "C9" : "R1";
    // For the receipt the row reads transaction C9 on invoice R1. For the memo it reads
    // transaction R1 on invoice R7.
    m_fx->db().execute(
        "INSERT INTO appay (transnum, type, invno, transnumseq) VALUES (?, 'PAY', ?, ?)",
        {transnum, column == "invno" ? "R1" : "R7", transnum + "00001"});
    // The expected texts are written with C9. The memo's row has R1 as its transaction, so the
    // text is adjusted; QFETCH gave a local copy, which may be changed.
    refusal.replace("C9", transnum);
    Dialogs::Script script;
    auto form = open(kind);
    form->showscreen("R1");
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    // The message at index 0 is the question whether to void.
    QCOMPARE(script.messages().value(1), refusal);
    QCOMPARE(locks(), 0);
}

void TestPurchaseDocuments::cancelOrderRefused_data() {
    QTest::addColumn<int>("payflag");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("completed") << 3 << "has been completed and cannot be cancelled !";
    QTest::newRow("cancelled") << 4 << "cancelled";
}

void TestPurchaseDocuments::cancelOrderRefused() {
    QFETCH(int, payflag);
    QFETCH(QString, refusal);
    addOrder("P1", payflag);
    // The bootstrap session's cached rights: every one.
    Module1::loadRightCache("BOB");
    Dialogs::Script script;
    QLineEdit* memoBox = nullptr;
    int memoLimit = 0;
    // The box's length limit is noted while the dialog exists and compared after the click.
    script.answer(MsgAnswer::Yes).onForm("mm_inputbox", [&](QDialog& d) {
        memoBox = d.findChild<QLineEdit*>("txtAnswer");
        memoLimit = memoBox ? memoBox->maxLength() : 0;
        memoBox->setText("no more");
        QMetaObject::invokeMethod(&d, "btnOK_Click");
    });
    auto form = open(Kind::Order);
    form->showscreen("P1");
    // Queued after the form is open but before the click: it answers the refusal that follows the
    // question and the input box.
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnCancelOrder");
    QCOMPARE(memoLimit, 30);
    QVERIFY2(script.messages().join('|').contains(refusal),
             qPrintable(script.messages().join('|')));
    QCOMPARE(locks(), 0);
}

// --- after the save ---------------------------------------------------------------------------

void TestPurchaseDocuments::orderDepositHandOff_data() {
    QTest::addColumn<bool>("busy");
    QTest::newRow("deposit entry free") << false;
    QTest::newRow("deposit entry busy") << true;
}

void TestPurchaseDocuments::orderDepositHandOff() {
    QFETCH(bool, busy);
    addVendorAndItem();
    QStringList log;
    standIns(&log, "50.00");
    Dialogs::Script script;
    auto form = open(Kind::Order);
    // Opened before the order is begun, so that the save finds the deposit entry taken.
    QWidget* entry = busy ? busyEntry("ap_frmprePay", "btnAdd", form.get()) : nullptr;
    click(form.get(), "btnAdd");
    fillNew(form.get(), {"nm", "5", "0", "0", "2.00", "10.00", "1"});
    child<QLineEdit>(form.get(), "totPrepayAmt")->setText("50.00");
    if (busy)
        script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // The order is stored in both cases: a deposit entry that is in use does not hold up the save.
    QCOMPARE(m_fx->fx.db.count("po"), 1);
    if (busy) {
        QCOMPARE(script.messages(),
                 QStringList{"Vendor Deposit/Prepayment Entry is open already and in ADD or EDIT "
                             "Mode ! You need to save prepayment amount manually in the Vendor "
                             "Deposit/ Prepayment Entry!"});
        QCOMPARE(log, QStringList{});
        // Nothing was paid, so the amount box is emptied; had the entry replied, it would show the
        // amount saved.
        QCOMPARE(text(form.get(), "totPrepayAmt"), QString());
        entry->close();
    } else {
        QCOMPARE(log, QStringList{"ap_frmprePay|PURCHASEORDER|||P000001|50.00"});
        QCOMPARE(text(form.get(), "totPrepayAmt"), QString("50.00"));
    }
    // After the save the form goes back to its lines page with Add ready for the next order.
    QCOMPARE(form->page(), 1);
    QCOMPARE(form->focusWidget(), child<QWidget>(form.get(), "btnAdd"));
    // An edited order hands nothing over.
    log.clear();
    click(form.get(), "btnEdit");
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    child<QLineEdit>(form.get(), "totPrepayAmt")->setText("50.00");
    // The messages so far are counted, so that the check below covers just the second save.
    const int asked = int(script.messages().size());
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(int(script.messages().size()), asked);
    QCOMPARE(log, QStringList{});
    QCOMPARE(text(form.get(), "totPrepayAmt"), QString());
}

void TestPurchaseDocuments::receiptDepositHandOff() {
    addVendorAndItem();
    // An open debit of the vendor is not offered beside the deposit.
    addInvoice("D00001", "D/M", 0, -12.5);
    m_fx->db().execute("UPDATE poinv SET ordstatus = 2 WHERE invno = 'D00001'");
    QStringList log;
    standIns(&log, "20.00");
    Dialogs::Script script;
    auto form = open(Kind::Receipt);
    receive(script, 0, {{"txtInvoiceNo1", "A1"}});
    click(form.get(), "btnAdd");
    QCOMPARE(form->mode(), 1);
    // A receipt can take over the deposit of its order; the number and the amount are set directly
    // here.
    child<QLineEdit>(form.get(), "txtSourceDepositNo")->setText("DP0001");
    child<QLineEdit>(form.get(), "totPrepayAmt")->setText("20.00");
    fillNew(form.get(), {"nm", "5", "5", "0", "2.00", "10.00", "1"});
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(script.messages(),
             QStringList{"There's a open prepayment/deposit for the current invoice. Amount to "
                         "Apply : 20.00 Do you want to apply the amount to the current invoice "
                         "now?"});
    const QString number = text(form.get(), "txtTransnum");
    // The deposit is handed over in the first box and the new receipt in the second. The amount
    // box stays empty.
    QCOMPARE(log, QStringList{"ap_frmprepayapply|PREPAY|DP0001|" + number + "||"});
    QCOMPARE(text(form.get(), "totPrepayAmt"), QString("20.00"));
}

void TestPurchaseDocuments::receiptOpenDebitHandOff() {
    addVendorAndItem();
    // Both memos have an open balance, but just the first gets status 2 below. The second must not
    // turn up in the offer.
    addInvoice("D00001", "D/M", 0, -12.5);
    addInvoice("D00002", "D/M", 0, -4);
    // Only a memo left for the next invoice is offered.
    m_fx->db().execute("UPDATE poinv SET ordstatus = 2 WHERE invno = 'D00001'");
    QStringList log;
    // No reply is given, so the entry closes as if left without saving.
    standIns(&log);
    Dialogs::Script script;
    auto form = open(Kind::Receipt);
    receive(script, 0, {{"txtInvoiceNo1", "A1"}});
    click(form.get(), "btnAdd");
    fillNew(form.get(), {"nm", "5", "5", "0", "2.00", "10.00", "1"});
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(script.messages(),
             QStringList{"There's a open debit which can be applied to the current invoice. "
                         "Amount : 12.50 Do you want to apply the amount to the current invoice "
                         "now?"});
    // The memo's number is handed over, and neither the receipt nor the amount. The question shows
    // the balance of -12.50 as a positive amount.
    QCOMPARE(log, QStringList{"ap_frmDebitapply|DEBITMEMO|D00001|||"});
}

void TestPurchaseDocuments::memoApplyHandOff_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("handed");  // the source receipt; "-": nothing opened
    // Option 0 hands over the memo together with its source receipt, option 1 the memo alone.
    // Options 2 and 3 open nothing.
    QTest::newRow("to the source invoice") << 0 << false << "R00001";
    QTest::newRow("to available invoices") << 1 << false << "";
    QTest::newRow("to the next invoice") << 2 << false << "-";
    QTest::newRow("left open") << 3 << false << "-";
    QTest::newRow("application busy") << 0 << true << "-";
}

void TestPurchaseDocuments::memoApplyHandOff() {
    QFETCH(int, option);
    QFETCH(bool, busy);
    QFETCH(QString, handed);
    addVendorAndItem();
    addInvoice("R00001", "INV", 0, 40);
    QStringList log;
    standIns(&log, "24.00");
    Dialogs::Script script;
    auto form = open(Kind::DebitMemo);
    QWidget* entry = busy ? busyEntry("ap_frmDebitapply", "btnEdit", form.get()) : nullptr;
    click(form.get(), "btnAdd");
    // The number is set without leaving the box, so the receipt is neither locked nor loaded and
    // the line comes from fillNew.
    child<QLineEdit>(form.get(), "txtSoNo")->setText("R00001");
    fillNew(form.get(), {"nm", "4", "4", "0", "6.00", "24.00", "1"});
    child<QRadioButton>(form.get(), QStringLiteral("OptionApply(%1)").arg(option).toLatin1())
        ->setChecked(true);
    if (busy)
        script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    const QString number = text(form.get(), "txtTransnum");
    // The memo is saved in all five cases, also when the entry is in use.
    QCOMPARE(m_fx->fx.db.count("poinv", "type = 'D/M'"), 1);
    QCOMPARE(log, handed == "-"
                      ? QStringList{}
                      : QStringList{"ap_frmDebitapply|DEBITMEMO|" + number + "|" + handed + "||"});
    // The amount the entry replied with is shown; when nothing opened, the box stays empty.
    QCOMPARE(text(form.get(), "totPrepayAmt"), handed == "-" ? QString() : QString("24.00"));
    QCOMPARE(script.messages(),
             busy ? QStringList{"Apply Open Debit Entry is open already and in ADD or EDIT Mode ! "}
                  : QStringList{});
    QCOMPARE(form->page(), 1);
    if (entry)
        entry->close();
}

void TestPurchaseDocuments::memoApplyCommand_data() {
    QTest::addColumn<double>("balance");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("unapplied") << -10.0 << false
                               << QStringList{"ap_frmDebitapply|DEBITMEMO|D00001|||"};
    QTest::newRow("application busy") << -10.0 << true << QStringList{};
    QTest::newRow("nothing unapplied") << 0.0 << false << QStringList{};
}

void TestPurchaseDocuments::memoApplyCommand() {
    QFETCH(double, balance);
    QFETCH(bool, busy);
    QFETCH(QStringList, opened);
    addInvoice("D00001", "D/M", 0, balance);
    QStringList log;
    standIns(&log, "10.00");
    Dialogs::Script script;
    auto form = open(Kind::DebitMemo);
    // A switched off Exit button is enough to count as busy.
    QWidget* entry = busy ? busyEntry("ap_frmDebitapply", "btnExit", form.get()) : nullptr;
    form->showscreen("D00001");
    // The application saved: the memo is shown as it stands now.
    if (!busy)
        m_fx->db().execute("UPDATE poinv SET balance = 0 WHERE invno = 'D00001'");
    if (busy)
        script.answer(MsgAnswer::Ok);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    auto* apply = child<QPushButton>(form.get(), "btnApplyPayment");
    QCOMPARE(apply->isVisible() && apply->isEnabled(), balance != 0);
    // The handler is called directly, so it runs in the last row too, where the button is not
    // available. It must open nothing there by its own check.
    form->btnApplyPayment_Click();
    QCOMPARE(log, opened);
    QCOMPARE(script.messages(),
             busy ? QStringList{"Apply Debit Entry is open already and in ADD or EDIT Mode ! "}
                  : QStringList{});
    // The label can say completed only if the form has read the memo again after the entry was
    // saved.
    if (!opened.isEmpty())
        QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("< COMPLETED >"));
    if (entry)
        entry->close();
}

// --- debit memo from a receipt ------------------------------------------------------------------

void TestPurchaseDocuments::memoSourceHeldByAnother() {
    addVendorAndItem();
    addSourceReceipt("R00001");
    // The receipt is held by another workstation, though under the same user name: the lock goes
    // by the workstation as well.
    QCOMPARE(desk::gServer->Sets_Lock("poinv", "P/O Invoice Register No.", "P/O Invoice Entry",
                                      "R00001", 1, "OTHERPC", "BOB"),
             QString());
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    auto form = memoFromTyped("R00001");
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().first().contains("' is being used in the P/O Invoice Entry by User "
                                                "'BOB'"),
             qPrintable(script.messages().first()));
    // Nothing loaded; the box keeps the number and stays open for another try.
    QCOMPARE(text(form.get(), "txtSoNo"), QString("R00001"));
    QVERIFY(child<QLineEdit>(form.get(), "txtSoNo")->isEnabled());
    QCOMPARE(text(form.get(), "txtVendNo"), QString());
    QCOMPARE(child<grid::SpreadGrid>(form.get(), "fGrid")->maxRows(), 0);
    // What remains is the other workstation's lock; the failed attempt has added none.
    QCOMPARE(locks(), 1);
}

void TestPurchaseDocuments::memoSourceRefused_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    // A receipt of status 2 has goods but no invoice yet, so there is nothing to debit.
    QTest::newRow("goods only") << "R00002"
                                << "The selected transaction has not received the invoice yet, so "
                                   "a Debit Memo can't be issued for it!";
    QTest::newRow("unknown") << "R00009"
                             << "P/O Invoice Register No. : R00009 not found!";
    // Memos are in the same table, so the search for a source has to look at the type and not just
    // at the number.
    QTest::newRow("a debit memo is no source") << "D00001"
                                               << "P/O Invoice Register No. : D00001 not found!";
}

void TestPurchaseDocuments::memoSourceRefused() {
    QFETCH(QString, number);
    QFETCH(QString, message);
    addVendorAndItem();
    addSourceReceipt("R00002", 2);
    addInvoice("D00001", "D/M", 0, -5);
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    auto form = memoFromTyped(number);
    QCOMPARE(script.messages(), QStringList{message});
    auto* source = child<QLineEdit>(form.get(), "txtSoNo");
    // The box is emptied here because the number cannot be used. When the receipt is merely held
    // by someone else, the number stays for another try.
    QCOMPARE(source->text(), QString());
    QVERIFY(source->isEnabled());
    QVERIFY(child<QWidget>(form.get(), "btnSelectSalesOrder")->isEnabled());
    // The lock taken for the refused number went back with it.
    QCOMPARE(locks(), 0);
}

void TestPurchaseDocuments::memoFromReceipt_data() {
    QTest::addColumn<bool>("complete");
    QTest::newRow("return completed") << true;
    QTest::newRow("quantities to enter") << false;
}

void TestPurchaseDocuments::memoFromReceipt() {
    QFETCH(bool, complete);
    addVendorAndItem();
    // Invoice only: its stored received quantities are proposed all the same.
    addSourceReceipt("R00001", 1);
    Dialogs::Script script;
    // The question comes while the receipt is being loaded, so its answer is queued before the
    // number is typed.
    script.answer(complete ? MsgAnswer::Yes : MsgAnswer::No);
    auto form = memoFromTyped("R00001");
    QCOMPARE(script.messages(),
             QStringList{"Is return completed ? If Yes ,then debit quantity field will be filled "
                         "with the quantity received. If not, debit quantity will be defaulted to "
                         "zero(0) quantity."});
    QCOMPARE(text(form.get(), "txtVendNo"), QString("V1"));
    QCOMPARE(text(form.get(), "txtBillToAddress1"), QString("12 Mill Rd"));
    QCOMPARE(text(form.get(), "txtCustPO"), QString("VINV7"));
    // The receipt's open balance, not its total of 24.80.
    QCOMPARE(text(form.get(), "txtSourceInvBalance").toDouble(), 40.0);
    const QString today = Module1::formatDateText(Clock::today());
    // The memo gets today's date in all four boxes and none of the receipt's dates.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(text(form.get(), QStringLiteral("meinvdate(%1)").arg(i).toLatin1()), today);
    // The vendor is the receipt's; the source is taken.
    for (const char* name :
         {"txtVendNo", "btnbrowseVend(0)", "btnbrowseVend(1)", "txtSoNo", "btnSelectSalesOrder"})
        QVERIFY2(!child<QWidget>(form.get(), name)->isEnabled(), name);
    auto* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    // Two of the three source lines: the header line is left out.
    QCOMPARE(g->maxRows(), 2);
    auto row = [&](int r) {
        QStringList cells;
        // Item, ordered, received, back ordered, unit cost, extended amount, line kind, column 20
        // and the key of the source line.
        for (int c : {1, 6, 7, 8, 10, 11, 18, 20, 23})
            cells << g->getText(c, r);
        return cells.join('|');
    };
    if (complete) {
        QCOMPARE(row(1), QString("IT1|5|5|0|2.00|10.00|nm||R000010001"));
        QCOMPARE(row(2), QString("IT1|3|3|0|4.00|12.00|m||R000010003"));
        // The receipt's figures are taken over: 22.00 less 2.20 plus 5.00 freight is 24.80, and 5
        // + 3 pieces make 8.
        QCOMPARE(text(form.get(), "totSalesAmt"), QString("22.00"));
        QCOMPARE(text(form.get(), "totDcAmt"), QString("2.20"));
        QCOMPARE(text(form.get(), "totFreightCopy"), QString("5.00"));
        QCOMPARE(text(form.get(), "totTotAmt"), QString("24.80"));
        QCOMPARE(text(form.get(), "totDcRate"), QString("10.00"));
        QCOMPARE(text(form.get(), "totTotQty"), QString("8"));
    } else {
        // With No the lines and their unit costs come over but the quantities are zero, so the
        // amounts start at zero as well.
        QCOMPARE(row(1), QString("IT1|0|0|0|2.00|" + Module1::formatAmount(0) + "|nm||R000010001"));
        QCOMPARE(text(form.get(), "totSalesAmt"), Module1::formatAmount(0));
        QCOMPARE(text(form.get(), "totTotAmt"), Module1::formatAmount(0));
        QCOMPARE(text(form.get(), "totTotQty"), QString("0"));
    }
    // The receipt's mark that its discount was entered as an amount is carried over in both cases.
    QCOMPARE(text(form.get(), "totDcAmtEntered"), QString("Y"));
    // The form holds the receipt's lock until the memo is saved or cancelled.
    QCOMPARE(sourceLocks("R00001"), 1);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(locks(), 0);
}

void TestPurchaseDocuments::memoSourceFromTheList() {
    addVendorAndItem();
    addSourceReceipt("R00001");
    addSourceReceipt("R00002", 2);
    Dialogs::Script script;
    auto form = open(Kind::DebitMemo);
    click(form.get(), "btnAdd");
    // Without a vendor every vendor's receipts are listed; the register number comes back.
    QString header;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        header = l.definition().argHeaderPanelText;
        // Hands the number back without filling or searching the grid.
        l.takePick("R00002");
    });
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSelectSalesOrder");
    QCOMPARE(header, QString("Select a Source P/O Invoice for Debit Memo (All Customers)"));
    // A number picked from the list passes the same check as a typed one, and the refused one
    // leaves no lock behind.
    QCOMPARE(script.messages().value(0),
             QString("The selected transaction has not received the invoice yet, so a Debit Memo "
                     "can't be issued for it!"));
    QCOMPARE(locks(), 0);
    // The vendor's own list; the pick is locked as a typed number is.
    child<QLineEdit>(form.get(), "txtVendNo")->setText("V1");
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        header = l.definition().argHeaderPanelText;
        // With a vendor filled in, its number goes to the lookup as a parameter and the title
        // names it.
        QCOMPARE(l.definition().argExtendedParams, QVariantList{"V1"});
        l.takePick("R00001");
    });
    // Answers the question whether the return is completed, which follows the pick.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnSelectSalesOrder");
    QCOMPARE(header, QString("Select a Source P/O Invoice for Debit Memo (Vendor No. :V1)"));
    QCOMPARE(text(form.get(), "txtSoNo"), QString("R00001"));
    QCOMPARE(child<grid::SpreadGrid>(form.get(), "fGrid")->maxRows(), 2);
    QCOMPARE(sourceLocks("R00001"), 1);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(locks(), 0);
}

void TestPurchaseDocuments::memoFromReceiptSaved() {
    addVendorAndItem();
    addSourceReceipt("R00001");
    Dialogs::Script script;
    script.answer(MsgAnswer::Yes);
    auto form = memoFromTyped("R00001");
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    // Leaves the memo open, so that the save does not go on to the payables entry.
    child<QRadioButton>(form.get(), "OptionApply(3)")->setChecked(true);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    const QString number = text(form.get(), "txtTransnum");
    const Recordset head =
        m_fx->db().query("SELECT sono, custno FROM poinv WHERE invno = ?", {number});
    QCOMPARE(head.text(u"sono"), QString("R00001"));
    const Recordset lines = m_fx->db().query(
        "SELECT qshp, extended FROM poinvdetail WHERE invno = ? ORDER BY linenum", {number});
    QStringList stored;
    for (Recordset r = lines; !r.eof(); r.moveNext())
        stored << QString::number(r.toDouble(u"qshp")) + ":" +
                      QString::number(r.toDouble(u"extended"));
    // The receipt's 5 at 2.00 and 3 at 4.00, stored with the memo's minus sign.
    QCOMPARE(stored, (QStringList{"-5:-10", "-3:-12"}));
    // Neither the memo nor its source stays locked.
    QCOMPARE(locks(), 0);
}

void TestPurchaseDocuments::memoInvoiceHistory() {
    addVendorAndItem();
    addSourceReceipt("R00001");
    Dialogs::Script script;
    auto form = open(Kind::DebitMemo);
    // Without a vendor there is no history to show, and a message appears in place of the list.
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnMuInvoiceHistory");
    QCOMPARE(script.messages(), QStringList{"Select a Customer first!"});
    child<QLineEdit>(form.get(), "txtVendNo")->setText("V1");
    QStringList listed;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        QCOMPARE(l.definition().argHeaderPanelText, QString("Invoice History (Vendor No. :V1)"));
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        // A row is picked on purpose, to show that it loads nothing into the form.
        l.pick();
    });
    click(form.get(), "btnMuInvoiceHistory");
    QCOMPARE(listed, QStringList{"R00001"});
    // For viewing only.
    QCOMPARE(text(form.get(), "txtTransnum"), QString());
}

void TestPurchaseDocuments::memoAppliedList() {
    addInvoice("D00001", "D/M", 0, -5);
    addInvoice("D00002", "D/M", 0, -5);
    // Two applications belong to D00001 and one to D00002. The list must show the first two and
    // leave out the third.
    for (const auto& [seq, memo, invoice] : {std::tuple{"D0000100001", "D00001", "R00001"},
                                             std::tuple{"D0000100002", "D00001", "R00002"},
                                             std::tuple{"D0000200001", "D00002", "R00003"}})
        m_fx->db().execute(
            "INSERT INTO appay (transnum, transnumseq, type, invno, amount, paydate) VALUES "
            "(?, ?, 'D/A', ?, 2.5, '2026-03-04')",
            {QString(memo), QString(seq), QString(invoice)});
    Dialogs::Script script;
    auto form = open(Kind::DebitMemo);
    form->showscreen("D00001");
    // A changed vendor makes it visible that the pick loads the memo again: V1 has to come back.
    child<QLineEdit>(form.get(), "txtVendNo")->setText("changed");
    QStringList applied;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        QCOMPARE(l.definition().argHeaderPanelText, QString("Applied Debit Detail"));
        // Columns 2 and 6 hold the memo and the invoice it was applied to, which gives texts such
        // as "D00001>R00001".
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            applied << l.grid()->getText(2, r) + ">" + l.grid()->getText(6, r);
        l.pick();
    });
    // The panel is usable in view mode, over the totals page.
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    QVERIFY(child<QWidget>(form.get(), "btnViewApplied")->isVisible());
    QVERIFY(child<QWidget>(form.get(), "btnViewApplied")->isEnabled());
    click(form.get(), "btnViewApplied");
    applied.sort();
    QCOMPARE(applied, (QStringList{"D00001>R00001", "D00001>R00002"}));
    // The pick shows the memo again.
    QCOMPARE(text(form.get(), "txtTransnum"), QString("D00001"));
    QCOMPARE(text(form.get(), "txtVendNo"), QString("V1"));
}

void TestPurchaseDocuments::printHandOff_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("section");
    // The type selects the print program in RptType. The section is the part of the ini file in
    // which the document number is left for it.
    QTest::newRow("order") << Kind::Order << "PO"
                           << "POPrint";
    QTest::newRow("receipt") << Kind::Receipt << "POINV"
                             << "POInvPrint";
    QTest::newRow("debit memo") << Kind::DebitMemo << "PODM"
                                << "PODMPrint";
}

void TestPurchaseDocuments::printHandOff() {
    QFETCH(Kind, kind);
    QFETCH(QString, type);
    QFETCH(QString, section);
    QTemporaryDir reports;
    // The slash is needed because file names are appended to this text directly.
    desk::gReportsDir = reports.path() + "/";
    const QString rptIni = desk::gReportsDir + "veskRpt.ini";
    // A small program put in under the name registered below, so that a real process is started.
    QVERIFY(QFile::copy(QString(FAKE_REPORTS_DIR) + "/soinvprint", desk::gReportsDir + "poprog"));
    // Takes out the entry for this type, so that the first click finds no program to run.
    m_fx->db().execute("DELETE FROM RptType WHERE Type = ?", {type});
    Dialogs::Script script;
    auto form = open(kind);
    // The number in the box is enough for printing; no document has to be shown.
    child<QLineEdit>(form.get(), "txtTransnum")->setText("N1");
    // Without the type's program nothing is done and nothing said.
    click(form.get(), "btnPrint");
    QVERIFY(script.messages().isEmpty());
    QVERIFY(IniFile::read(rptIni, section, "Number").isEmpty());
    m_fx->db().execute("INSERT INTO RptType (Type, Number, Name) VALUES (?, 1, 'poprog')", {type});
    click(form.get(), "btnPrint");
    QCOMPARE(IniFile::read(rptIni, section, "Number"), QString("N1"));
    QCOMPARE(IniFile::read(rptIni, "WindowState", "Normal"), QString("poprog"));
    // The program is a process of its own and needs a moment to start, so the ini file is asked
    // repeatedly until its process number appears. It is then ended, so that it does not outlive
    // the test.
    QTRY_VERIFY(!IniFile::read(rptIni, "Running", "poprog").isEmpty());
    ::kill(pid_t(IniFile::read(rptIni, "Running", "poprog").toLongLong()), SIGKILL);
    QVERIFY(script.messages().isEmpty());
}

// --- looks ------------------------------------------------------------------------------------

void TestPurchaseDocuments::render_data() {
    addKinds();
}

void TestPurchaseDocuments::render() {
    QFETCH(Kind, kind);
    addOrder("P1", 0, 1);
    addLine("podetail", "P1", 1, "nm", 10, 6, 4, 2, 20);
    // A memo is stored with negative amounts, so the balance here and the sign below follow the
    // kind.
    addInvoice("R1", kind == Kind::DebitMemo ? "D/M" : "INV", 0, kind == Kind::DebitMemo ? -8 : 8);
    const double sign = kind == Kind::DebitMemo ? -1 : 1;
    addLine("poinvdetail", "R1", 1, "nm", 4 * sign, 4 * sign, 0, 2, 8 * sign);
    Dialogs::Script script;
    auto form = open(kind);
    form->showscreen(kind == Kind::Order ? "P1" : "R1");
    // Pictures are made when LEDGER_RENDER_DIR is set. Without it the test ends after showing a
    // document of the kind.
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR");
    if (dir.isEmpty())
        return;
    for (int page = 0; page < 3; ++page) {
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(page);
        // One picture per page, named after the form and the page number.
        form->grab().save(
            QString("%1/%2-%3.png").arg(dir, purchase::policy(kind).formName).arg(page));
    }
    if (kind == Kind::DebitMemo) {
        // A memo being made from a receipt, its source and vendor taken.
        addVendorAndItem();
        addSourceReceipt("R00002");
        script.answer(MsgAnswer::Yes);
        auto made = memoFromTyped("R00002");
        for (int page = 0; page < 3; ++page) {
            child<QTabWidget>(made.get(), "bkTab")->setCurrentIndex(page);
            made->grab().save(QString("%1/po_frmpocrd-source-%2.png").arg(dir).arg(page));
        }
        script.answer(MsgAnswer::Yes);
        click(made.get(), "btnCancel");
    }
    // The receiving dialog belongs to receipts, so its pictures are made in that run alone.
    if (kind != Kind::Receipt)
        return;
    // Status 1 gives the dialog an invoice still waiting for its goods. The statement has no
    // condition because R1 is the single row here.
    m_fx->db().execute("UPDATE poinv SET ordstatus = 1, custpo = 'A-77'");
    po_frmpoinvHeader dialog;
    dialog.show();
    // One picture for each of the five cases, a to e.
    for (int option : {0, 1, 2, 3, 4}) {
        dialog.Option1_Click(option);
        dialog.grab().save(QString("%1/po_frmpoinvHeader-%2.png").arg(dir).arg(option));
    }
}

QTEST_MAIN(TestPurchaseDocuments)
#include "tst_purchasedocuments.moc"
