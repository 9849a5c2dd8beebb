#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "base/IniFile.h"
#include "common/SmallDialogs.h"
#include "desktop/BankFields.h"
#include "desktop/DesktopState.h"
#include "desktop/ba/ba_frmFundTransfer.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/server/StoredRows.h"
#include "tests/support/RenderPath.h"
#include "ui/Dialogs.h"

// The fund transfer entry: the two bank account pairs, the save of the journal entry and its
// two lines, the refusals of a reconciled transfer, the void.
class TestTransferForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void accountOfAnotherTypeRefused_data();
    void accountOfAnotherTypeRefused();
    void typeAheadCompletes();
    void saveWritesBothLines_data();
    void saveWritesBothLines();
    void numberOnFileLeftToPosting();
    void emptyHandNumberRefused();
    void badAmountRefused();
    void reconciledRefusals_data();
    void reconciledRefusals();
    void clearedWhileEditedRefusedByPosting();
    void voidWithEmptyMemo();
    void voidRefusedByPostingGivesLockBack();
    void editChangesTheLines();
    void notFoundTexts();
    void menuKeysRoundTrip();
    void render();

private:
    std::unique_ptr<ba_frmFundTransfer> openAdding() {
        auto form = openForm<ba_frmFundTransfer>();
        form->doadd();
        return form;
    }
    // A transfer of amount from one bank to another, typed and saved.
    void enter(ba_frmFundTransfer& form, const QString& from, const QString& to,
               const QString& amount) {
        setText(&form, "txtAmount", amount);
        form.txtAmount_LostFocus();
        setText(&form, "txtAcctNo", from);
        form.fromAccount().numberLeft();
        setText(&form, "txtAcctToNo", to);
        form.toAccount().numberLeft();
        setText(&form, "txtMemo", "To payroll");
    }
    void saveOne(const QString& from = "100", const QString& to = "200") {
        auto form = openAdding();
        enter(*form, from, to, "250");
        form->btnSave_Click();
        QCOMPARE(form->mode(), int(MasterForm::View));
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestTransferForm::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestTransferForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    Connection& db = m_fx->db();
    db.execute("DELETE FROM glacct");
    db.execute(
        "INSERT INTO glacct (uid, uname, accttype) VALUES ('100', 'First Bank', 'Bank'), "
        "('200', 'Second Bank', 'Bank'), ('5100', 'Rent', 'Expense')");
    m_fx->numbering("no_transfer", 1, "TR", 5);
    desk::gAutoCustSearch = false;
}

void TestTransferForm::cleanup() {
    desk::gAutoCustSearch = false;
    m_fx.reset();
}

void TestTransferForm::accountOfAnotherTypeRefused_data() {
    QTest::addColumn<bool>("fromName");
    QTest::addColumn<QString>("message");
    QTest::newRow("number box left") << false << "Account No : 5100 not found!";
    QTest::newRow("name box left") << true << "Bank G/L Account No : 5100 not found!";
}

void TestTransferForm::accountOfAnotherTypeRefused() {
    QFETCH(bool, fromName);
    QFETCH(QString, message);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    setText(form.get(), "txtAcctToNo", "5100");
    setText(form.get(), "txtAcctToName", "Rent");
    if (fromName)
        form->toAccount().nameLeft();
    else
        form->toAccount().numberLeft();
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(text(form.get(), "txtAcctToNo"), QString());
    QCOMPARE(text(form.get(), "txtAcctToName"), QString());
}

void TestTransferForm::typeAheadCompletes() {
    desk::gAutoCustSearch = true;
    Dialogs::Script script;
    auto form = openAdding();
    auto* number = child<QLineEdit>(form.get(), "txtAcctNo");
    number->setFocus();
    QTest::keyClick(number, Qt::Key_1);
    QCOMPARE(number->text(), QStringLiteral("100"));
    QCOMPARE(number->selectedText(), QStringLiteral("00"));
    QCOMPARE(text(form.get(), "txtAcctName"), QStringLiteral("First Bank"));
    // Nothing at or after 3: the name goes.
    number->clear();
    QTest::keyClick(number, Qt::Key_3);
    QCOMPARE(number->text(), QStringLiteral("3"));
    QCOMPARE(text(form.get(), "txtAcctName"), QString());
}

void TestTransferForm::saveWritesBothLines_data() {
    QTest::addColumn<QString>("to");
    QTest::newRow("two banks") << "200";
    QTest::newRow("one bank on both sides") << "100";
}

void TestTransferForm::saveWritesBothLines() {
    QFETCH(QString, to);
    Dialogs::Script script;
    auto form = openAdding();
    QCOMPARE(text(form.get(), "txtTransnum"), QStringLiteral("TR00001"));
    enter(*form, "100", to, "1,250.5");
    QCOMPARE(text(form.get(), "txtAmount"), QStringLiteral("1,250.50"));
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), int(MasterForm::View));
    Recordset entry = m_fx->db().query("SELECT * FROM gljournal");
    QCOMPARE(entry.recordCount(), 1);
    QCOMPARE(entry.text(u"type"), QStringLiteral("TRANSFER"));
    QCOMPARE(entry.money(u"postingamount"), stored::cents(125050));
    Recordset lines = m_fx->db().query(
        "SELECT glacct, description, debit, credit FROM gljournaldetail ORDER BY autonum");
    QCOMPARE(lines.recordCount(), 2);
    QCOMPARE(lines.text(u"glacct"), QStringLiteral("100"));
    QCOMPARE(lines.money(u"credit"), stored::cents(125050));
    QVERIFY(lines.money(u"debit").isZero());
    lines.moveNext();
    QCOMPARE(lines.text(u"glacct"), to);
    QCOMPARE(lines.money(u"debit"), stored::cents(125050));
    QVERIFY(lines.money(u"credit").isZero());
    // Shown again, the transfer fills both sides from its lines.
    form->clearscreen();
    form->showscreen("TR00001");
    QCOMPARE(text(form.get(), "txtAcctNo"), QStringLiteral("100"));
    QCOMPARE(text(form.get(), "txtAcctToNo"), to);
    QCOMPARE(text(form.get(), "txtAutoNo1"), QStringLiteral("TR000010000"));
    QCOMPARE(text(form.get(), "txtMemo"), QStringLiteral("To payroll"));
}

void TestTransferForm::numberOnFileLeftToPosting() {
    m_fx->numbering("no_transfer", 2);
    m_fx->db().execute(
        "INSERT INTO gljournal (entryno, type, postingamount) VALUES ('T1', 'BANKBEGBAL', 5)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    setText(form.get(), "txtTransnum", "T1");
    enter(*form, "100", "200", "10");
    form->btnSave_Click();
    QCOMPARE(script.messages().size(), 1);
    const QString refusal = script.messages().value(0);
    QVERIFY2(refusal.contains("(Duplicate Entry)") && refusal.contains("Fund Transfer No."),
             qPrintable(refusal));
    QCOMPARE(form->mode(), int(MasterForm::Add));
    QCOMPARE(m_fx->fx.db.count("gljournaldetail"), 0);
}

void TestTransferForm::emptyHandNumberRefused() {
    m_fx->numbering("no_transfer", 2);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    QCOMPARE(text(form.get(), "txtTransnum"), QString());
    enter(*form, "100", "200", "10");
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList{"Must have Fund Transfer No !"});
    QCOMPARE(m_fx->fx.db.count("gljournal"), 0);
}

// A text that is no amount stays as it stands and is refused, never read as 0; an empty box is
// no transfer amount.
void TestTransferForm::badAmountRefused() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    enter(*form, "100", "200", "abc");
    QCOMPARE(text(form.get(), "txtAmount"), QString("abc"));
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList{"Transfer Amount must be a number."});
    script.clearLog();
    setText(form.get(), "txtAmount", "");
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList{"Must have a transfer amount!"});
    QCOMPARE(m_fx->fx.db.count("gljournal"), 0);
}

void TestTransferForm::reconciledRefusals_data() {
    QTest::addColumn<bool>("voiding");
    QTest::addColumn<QString>("message");
    QTest::newRow("edit") << false
                          << "This transaction has been reconciled already! Bank Rec. REF # : R "
                             ", This transaction cannot be edited!";
    QTest::newRow("void") << true
                          << "There's a transaction associated with this Transfer No. "
                             "Transaction # : TR00001 , This transfer cannot be voided!";
}

void TestTransferForm::reconciledRefusals() {
    QFETCH(bool, voiding);
    QFETCH(QString, message);
    saveOne();
    m_fx->db().execute(
        "UPDATE gljournaldetail SET bposted = 1, btransnum = 'R' WHERE autonum = 'TR000010001'");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    if (voiding)
        script.answer(MsgAnswer::Yes);
    auto form = openForm<ba_frmFundTransfer>();
    form->showscreen("TR00001");
    if (voiding)
        form->btnVoid_Click();
    else
        form->btnEdit_Click();
    QCOMPARE(script.messages().last(), message);
    QCOMPARE(form->mode(), int(MasterForm::View));
    QCOMPARE(m_fx->fx.db.count("gljournaldetail"), 2);
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestTransferForm::clearedWhileEditedRefusedByPosting() {
    saveOne();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ba_frmFundTransfer>();
    form->showscreen("TR00001");
    form->btnEdit_Click();
    QCOMPARE(form->mode(), int(MasterForm::Edit));
    // A reconciliation clears the transfer while it is being changed: the posting says so.
    m_fx->db().execute(
        "UPDATE gljournaldetail SET bposted = 1, btransnum = 'R2' WHERE autonum = 'TR000010000'");
    form->btnSave_Click();
    QCOMPARE(script.messages(),
             QStringList{"This transaction has been reconciled already! Bank Rec. REF # : R2 , "
                         "This transaction cannot be edited!"});
    QCOMPARE(form->mode(), int(MasterForm::Edit));
}

void TestTransferForm::voidWithEmptyMemo() {
    saveOne();
    Dialogs::Script script;
    script.answer(MsgAnswer::Yes);
    // The memo box takes no empty answer: its Cancel voids without a memo.
    script.onForm("mm_inputbox",
                  [](QDialog& d) { static_cast<mm_inputbox&>(d).btnCancel_Click(); });
    auto form = openForm<ba_frmFundTransfer>();
    form->showscreen("TR00001");
    form->btnVoid_Click();
    QCOMPARE(script.messages(), QStringList{"Void current Transfer ?"});
    QCOMPARE(m_fx->fx.db.count("gljournal"), 0);
    Recordset archived = m_fx->db().query("SELECT postingcomment FROM gljournaldetailvoid");
    QCOMPARE(archived.recordCount(), 2);
    QCOMPARE(Module1::nullToEmpty(archived.value(u"postingcomment")), QString());
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    QVERIFY(!form->recordShown());
}

void TestTransferForm::voidRefusedByPostingGivesLockBack() {
    saveOne();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answer(MsgAnswer::Yes);
    // The books are closed while the memo is typed.
    script.onForm("mm_inputbox", [this](QDialog& d) {
        stored::closeThrough(m_fx->db(), QDate::currentDate());
        static_cast<mm_inputbox&>(d).btnOK_Click();
    });
    auto form = openForm<ba_frmFundTransfer>();
    form->showscreen("TR00001");
    form->btnVoid_Click();
    QCOMPARE(script.messages().last(), stored::kClosed);
    QCOMPARE(m_fx->fx.db.count("gljournal"), 1);
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestTransferForm::editChangesTheLines() {
    saveOne();
    Dialogs::Script script;
    auto form = openForm<ba_frmFundTransfer>();
    form->showscreen("TR00001");
    form->btnEdit_Click();
    QCOMPARE(form->mode(), int(MasterForm::Edit));
    QCOMPARE(m_fx->fx.db.count("locktable"), 1);
    QVERIFY(!child<QLineEdit>(form.get(), "txtTransnum")->isEnabled());
    setText(form.get(), "txtAmount", "75");
    form->txtAmount_LostFocus();
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(m_fx->fx.db.count("gljournaldetail"), 2);
    QCOMPARE(m_fx->db()
                 .query("SELECT credit FROM gljournaldetail WHERE autonum = 'TR000010000'")
                 .money(u"credit"),
             stored::cents(7500));
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestTransferForm::notFoundTexts() {
    saveOne();
    // A journal entry of another kind is no transfer.
    m_fx->db().execute(
        "INSERT INTO gljournal (entryno, type, postingamount) VALUES ('TR00009', 'BANKBEGBAL', 5)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ba_frmFundTransfer>();
    setText(form.get(), "txtTransnum", "9");
    form->txtUid_LostFocus();
    form->showscreen("TR00007");
    QCOMPARE(script.messages(), (QStringList{"Fund Transfer No. : 9 not found! ",
                                             "Transfer Register # : TR00007 not found!"}));
    // The short number of the one transfer.
    setText(form.get(), "txtTransnum", "1");
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtTransnum"), QStringLiteral("TR00001"));
}

void TestTransferForm::menuKeysRoundTrip() {
    const QString ini = m_fx->fx.configPath();
    Dialogs::Script script;
    {
        auto form = openForm<ba_frmFundTransfer>();
        child<QToolButton>(form.get(), "ribbonMenu")->click();
        QVERIFY(form->close());
    }
    QCOMPARE(IniFile::read(ini, "Menu Bar", "BaTransferMenu"), QString("Y"));
    QCOMPARE(IniFile::read(ini, "Menu Bar", "BaTransferMenuIn"), QString("N"));
    IniFile::write(ini, "Menu Bar", "BaTransferMenuIn", "Y");
    auto form = openForm<ba_frmFundTransfer>();
    QVERIFY(form->menuPressed());
    QVERIFY(form->menuInPressed());
}

void TestTransferForm::render() {
    Dialogs::Script script;
    auto form = openAdding();
    enter(*form, "100", "200", "250");
    form->grab().save(renderPath("transfer-add.png"));
    form->btnSave_Click();
    form->grab().save(renderPath("transfer-view.png"));
    QCOMPARE(form->mode(), int(MasterForm::View));
}

QTEST_MAIN(TestTransferForm)
#include "tst_transferform.moc"
