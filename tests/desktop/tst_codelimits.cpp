#include <QComboBox>
#include <QTabBar>

#include "desktop/ar/OpenItemForm.h"
#include "desktop/ar/ar_frmTermCode.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/sy/mm_NextNoSetup.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

// Codes no longer than the narrowest place that stores them: the term code form and the number
// setup refuse longer ones by name, a new company's first order with a drawn term saves, an
// order whose save failed can go back to its first page, and the payables invoice never
// stores a code cut to its box.
class TestCodeLimits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void termCodeTooLong_data();
    void termCodeTooLong();
    void storedLongTermStillEdited();
    void numberSetupRefusesLongCodes_data();
    void numberSetupRefusesLongCodes();
    void firstOrderWithDrawnTerm();
    void failedOrderSaveGoesBackToFirstPage();
    void payablesInvoiceNeverCutsTheTerm();

private:
    static QTabWidget* pages(QWidget* form) { return child<QTabWidget>(form, "bkTab"); }
    // Runs what a page turn left queued (the focus moving on from the page tabs).
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // An order of customer C1 (loaded as leaving its box loads it) with one line, on the
    // totals page.
    static std::unique_ptr<so_frmso> orderForC1(OrderEntryFixture& fx) {
        auto form = fx.newOrder();
        auto* f = form.get();
        pages(f)->setCurrentIndex(0);
        emit box(f, "txtCustNo")->editingFinished();
        pages(f)->setCurrentIndex(1);
        box(f, "txtItemNo")->setText("B1");
        form->itemEntry().lookUpLineItem();
        box(f, "txtOrder")->setText("2");
        form->itemEntry().txtOrder_LostFocus();
        form->lineEntry().btnOK_Click();
        pages(f)->setCurrentIndex(2);
        return form;
    }
};

void TestCodeLimits::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestCodeLimits::termCodeTooLong_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("digits");  // after the prefix TM
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("saved");
    // The key box of a new term takes six characters: the seventh typed is refused there.
    QTest::newRow("typed, seven") << 2 << 0 << "NET3045" << true;
    QTest::newRow("typed, six") << 2 << 0 << "NET304" << true;
    // A company that kept the earlier setting of five digits.
    QTest::newRow("drawn at save, seven") << 0 << 5 << "" << false;
    QTest::newRow("drawn at save, six") << 0 << 4 << "" << true;
    QTest::newRow("drawn at Add, seven") << 1 << 5 << "" << false;
}

void TestCodeLimits::termCodeTooLong() {
    QFETCH(int, method);
    QFETCH(int, digits);
    QFETCH(QString, typed);
    QFETCH(bool, saved);
    MasterFormFixture fx;
    fx.numbering("no_term", method, "TM", digits, 1);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmTermCode>();
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    click(form.get(), "btnAdd");
    if (method == 1 && !saved) {
        // The number is not drawn: the Add stops with the limit named.
        QCOMPARE(script.messages().size(), 1);
        QVERIFY2(script.messages().first().contains("Terms Code can be at most 6 characters."),
                 qPrintable(script.messages().first()));
        QCOMPARE(form->mode(), 0);
        QCOMPARE(fx.fx.db.nextNumber("no_term"), QString("1"));
        return;
    }
    if (!typed.isEmpty()) {
        key->setFocus();
        QTest::keyClicks(key, typed);
    }
    setText(form.get(), "txtUname", "Net 30");
    click(form.get(), "btnSave");
    const int terms = fx.fx.db.count("terms", "uid <> 'NT'");
    if (saved) {
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(form->mode(), 0);
        QCOMPARE(terms, 1);
        QCOMPARE(key->text(), typed.isEmpty() ? QString("TM0001") : typed.left(6));
        return;
    }
    QCOMPARE(script.messages(), QStringList{"Terms Code can be at most 6 characters."});
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(key));
    QCOMPARE(form->mode(), 1);
    QCOMPARE(terms, 0);
    QCOMPARE(fx.fx.db.nextNumber("no_term"), QString("1"));
    QCOMPARE(key->text(), typed.isEmpty() ? QString("Auto No.") : typed);
}

void TestCodeLimits::storedLongTermStillEdited() {
    MasterFormFixture fx;
    fx.db().execute(
        "INSERT INTO terms (uid, uname, tdays, ddays, dc) VALUES ('TM00001', "
        "'Net 30', 30, 0, 0)");
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    form->showscreen("TM00001");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    setText(form.get(), "txtUname", "Net 31");
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(fx.db().query("SELECT uname FROM terms WHERE uid = 'TM00001'").text(u"uname"),
             QString("Net 31"));
}

void TestCodeLimits::numberSetupRefusesLongCodes_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("message");
    QTest::newRow("TM, five digits")
        << "TM"
        << "5"
        << "Terms Code can be at most 6 characters. The prefix TM and 5 digits make 7.";
    QTest::newRow("TMS, four digits")
        << "TMS"
        << "4"
        << "Terms Code can be at most 6 characters. The prefix TMS and 4 digits make 7.";
    QTest::newRow("no prefix, seven digits")
        << ""
        << "7"
        << "Terms Code can be at most 6 characters. 7 digits make 7.";
    QTest::newRow("TM, four digits") << "TM"
                                     << "4"
                                     << "Terms Code setting saved successfully!";
}

void TestCodeLimits::numberSetupRefusesLongCodes() {
    QFETCH(QString, prefix);
    QFETCH(QString, digits);
    QFETCH(QString, message);
    MasterFormFixture fx;
    Dialogs::Script script;
    auto form = openForm<mm_NextNoSetup>();
    // The source as the empty database ships it.
    auto* list = child<QComboBox>(form.get(), "cmbSource");
    const int i = list->findText("Terms Code");
    QVERIFY(i >= 0);
    list->setCurrentIndex(i);
    emit list->activated(i);
    QCOMPARE(child<QLineEdit>(form.get(), "tbox(1)")->text(), QString("4"));
    setText(form.get(), "tbox(0)", prefix);
    setText(form.get(), "tbox(1)", digits);
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{message});
    const Recordset row =
        fx.db().query("SELECT nprefix, ndigit FROM no_setup WHERE sourcename = 'no_term'");
    if (message.endsWith("successfully!")) {
        QCOMPARE(row.text(u"nprefix"), prefix);
        return;
    }
    QCOMPARE(script.beeps(), 1);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "tbox(1)"));
    QCOMPARE(row.text(u"nprefix"), QString("TM"));
    QCOMPARE(row.toInt(u"ndigit"), 4);
}

// The empty database's numbering as it ships: the first term drawn at save, a customer on it,
// the first order drawn at save.
void TestCodeLimits::firstOrderWithDrawnTerm() {
    OrderEntryFixture fx;
    fx.fx.numbering("no_salesorder", 0, "SO", 6, 1);
    fx.addItem("B1", "Bolt");
    Dialogs::Script script;
    {
        auto terms = openForm<ar_frmTermCode>();
        click(terms.get(), "btnAdd");
        QCOMPARE(text(terms.get(), "txtUid"), QString("Auto No."));
        setText(terms.get(), "txtUname", "Net 30");
        click(terms.get(), "btnSave");
        QCOMPARE(text(terms.get(), "txtUid"), QString("TM0001"));
    }
    fx.fx.db().execute("UPDATE customer SET terms = 'TM0001' WHERE uid = 'C1'");
    auto form = orderForC1(fx);
    QCOMPARE(text(form.get(), "txtTerms"), QString("TM0001"));
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(text(form.get(), "txtTransnum"), QString("SO000001"));
    QCOMPARE(fx.fx.db().query("SELECT terms FROM so WHERE invno = 'SO000001'").text(u"terms"),
             QString("TM0001"));
}

// A save that fails (a customer's terms code of seven characters, kept from an earlier
// company, does not fit the order) leaves the order in entry on its totals page: its pages
// stay reachable, the first one too, where the code is put right and the order saved.
void TestCodeLimits::failedOrderSaveGoesBackToFirstPage() {
    OrderEntryFixture fx;
    fx.fx.numbering("no_salesorder", 0, "SO", 6, 1);
    fx.fx.db().execute("UPDATE customer SET terms = 'TM00001' WHERE uid = 'C1'");
    fx.addItem("B1", "Bolt");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = orderForC1(fx);
    auto* f = form.get();
    QCOMPARE(text(f, "txtTerms"), QString("TM00001"));
    click(f, "btnSave");
    QCOMPARE(script.messages().size(), 1);
    // Said by the box's caption, not the column's name.
    QVERIFY2(script.messages().first().contains("Terms can be at most 6 characters."),
             qPrintable(script.messages().first()));
    QCOMPARE(form->mode(), 1);
    QCOMPARE(form->page(), 3);
    QCOMPARE(fx.fx.fx.db.count("so"), 0);

    click(f, "btnPrev2");
    settle();
    QCOMPARE(form->page(), 2);
    click(f, "btnPrev1");
    settle();
    QCOMPARE(form->page(), 1);
    // The Tab sent from the page tabs reached the page's first box, not its Next button.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(f, "txtCustNo"));
    // Through the tabs as well.
    pages(f)->setCurrentIndex(2);
    pages(f)->setCurrentIndex(0);
    settle();
    QCOMPARE(form->page(), 1);

    box(f, "txtTerms")->setText("NT");
    pages(f)->setCurrentIndex(1);
    pages(f)->setCurrentIndex(2);
    click(f, "btnSave");
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(form->mode(), 0);
    QCOMPARE(fx.fx.db().query("SELECT terms FROM so").text(u"terms"), QString("NT"));
}

// The vendor's terms code of seven characters (kept from an earlier company) is shown whole
// and refused by name at the save, never stored cut to the box's six ("TM0000", a code that
// does not exist).
void TestCodeLimits::payablesInvoiceNeverCutsTheTerm() {
    MasterFormFixture fx;
    fx.numbering("no_apinvoice", 0, "AP", 6, 1);
    fx.db().execute("INSERT INTO glacct (uid, uname, accttype) VALUES ('6100', 'Rent', 'Expense')");
    fx.db().execute(
        "INSERT INTO terms (uid, uname, tdays, ddays, dc) VALUES ('TM00001', "
        "'Net 30', 30, 0, 0)");
    fx.db().execute(
        "INSERT INTO vendor (uid, uname, defglacct, terms) VALUES ('V1', 'Acme', "
        "'6100', 'TM00001')");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    OpenItemForm form(openitem::design(openitem::Kind::ApInvoice));
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.doadd();
    // Leaving the vendor number loads the vendor.
    box(&form, "txtCustNo")->setFocus();
    box(&form, "txtCustNo")->setText("V1");
    box(&form, "txtCustName")->setFocus();
    settle();
    QCOMPARE(text(&form, "txtTerms"), QString("TM00001"));
    setText(&form, "txtCustPO", "V-INV-1");
    pages(&form)->setCurrentIndex(1);
    box(&form, "txtAcctNo")->setText("6100");
    box(&form, "txtAcctName")->setText("Rent");
    box(&form, "txtAmount")->setText("10");
    form.btnOK_Click();
    form.btnSave_Click();
    QCOMPARE(script.messages(), QStringList{"Terms Code can be at most 6 characters."});
    QCOMPARE(form.page(), 1);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&form, "txtTerms"));
    QCOMPARE(fx.fx.db.count("poinv"), 0);

    // Put right, it saves; the box takes six typed characters again.
    setText(&form, "txtTerms", "NT");
    form.btnSave_Click();
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(fx.db().query("SELECT terms FROM poinv").text(u"terms"), QString("NT"));
    QCOMPARE(child<QLineEdit>(&form, "txtTerms")->maxLength(), 6);
}

QTEST_MAIN(TestCodeLimits)
#include "tst_codelimits.moc"
