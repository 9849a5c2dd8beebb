/*
 * Checks how a commission split passes between the order form, the dialog and the text kept in the
 * form's lblspSplit label. That text is a run of code and share pairs with a tab after each value,
 * such as AL, 60.00, BO, 40.00. A dialog test registers a handler with Dialogs::Script first, then
 * sends a key to the box; the handler works the dialog while it is open, and the form is compared
 * once the key call returns. The parsing of the text is tested separately, without a form.
 */
#include <QLabel>

#include "desktop/so/SplitText.h"
#include "desktop/so/so_splitComm.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

// The split commission dialog through the order form's Split Comm? box, and the split text the
// save reads.
class TestSplitComm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storedSplit_data();
    void storedSplit();
    void opensWithTheSalesperson();
    void sharesOffered();
    void okChecks_data();
    void okChecks();
    void thirdWithoutSecond();
    void reopensStoredSplit();
    void otherKeyClearsSplit();
    void cancelKeepsSplit();
    void codeNotOnFile();
    void newOrderStartsWithoutSplit();
    void render();

private:
    // Code and name are put in directly, since setText emits no editingFinished. The tests
    // therefore start from AL and Al Rivers whatever the form's own look-up does.
    std::unique_ptr<so_frmso> orderWithRep() {
        auto form = m_fx->newOrder();
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(0);
        box(form.get(), "txtSalesRep")->setText("AL");
        child<QLabel>(form.get(), "lblSalesRepName")->setText("Al Rivers");
        return form;
    }
    static QString split(QWidget* form) { return child<QLabel>(form, "lblspSplit")->text(); }
    // Hands the key straight to the box's handler, so neither focus nor a key event is needed. The
    // cast is unchecked: the form must be a so_frmso.
    static void type(QWidget* form, const QString& key) {
        splitcomm::splitBoxKey(*static_cast<so_frmso*>(form), box(form, "txtSplitComm"), key);
    }
    // Made anew by init and dropped by cleanup. The forms are locals of the test functions, so
    // they are gone before the fixture is.
    std::unique_ptr<OrderEntryFixture> m_fx;
};

// A skip in initTestCase leaves out every test of the class.
void TestSplitComm::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// Qt Test calls this before each test function and again for each data row, so the employees are
// inserted into a new fixture every time.
void TestSplitComm::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
    // Each entry is code, bar, name. ZZ is left out on purpose of this list: codeNotOnFile needs a
    // code that has no employee.
    for (const char* rep : {"AL|Al Rivers", "BO|Bo Lane", "CY|Cy Moss"}) {
        const QStringList p = QString::fromLatin1(rep).split(u'|');
        m_fx->fx.db().execute("INSERT INTO employee (uid, uname) VALUES (?, ?)", {p[0], p[1]});
    }
}

void TestSplitComm::cleanup() {
    m_fx.reset();
}

void TestSplitComm::storedSplit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("stored");  // rate1|hasSecond|salesman2|rate2|salesman3|rate3
    QTest::newRow("one") << "AL\t100.00\t" << true << "100|0||0||0";
    QTest::newRow("two") << "AL\t60.00\tBO\t40.00\t" << true << "60|1|BO|40||0";
    QTest::newRow("three") << "AL\t50.00\tBO\t30.00\tCY\t20.00\t" << true << "50|1|BO|30|CY|20";
    QTest::newRow("blanks trimmed") << " AL \t 60 \t BO \t40\t" << true << "60|1|BO|40||0";
    // A rate that is negative or no number does not refuse the split; it counts as 0 and the
    // second salesperson stays.
    QTest::newRow("negative and text rates are 0") << "AL\t-5\tBO\tx\t" << true << "0|1|BO|0||0";
    // The test passes AL as the order's salesperson, so a split that begins with BO gives no
    // result.
    QTest::newRow("other salesperson") << "BO\t100.00\t" << false << "";
    QTest::newRow("second without code") << "AL\t60.00\t\t40.00\t" << false << "";
}

void TestSplitComm::storedSplit() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, stored);
    const auto s = splitcomm::storedSplit(text, "AL");
    QCOMPARE(bool(s), valid);
    // A refused text has no fields to compare, which is why those rows leave the stored column
    // empty.
    if (!s)
        return;
    // Joined into one string, a failure shows all six values together. The numbers lose their
    // trailing zeros: 60.00 in the text is expected as 60.
    QCOMPARE(
        QStringList({QString::number(s->rate1), QString::number(int(s->hasSecond)), s->salesman2,
                     QString::number(s->rate2), s->salesman3, QString::number(s->rate3)})
            .join(u'|'),
        stored);
}

void TestSplitComm::opensWithTheSalesperson() {
    auto form = orderWithRep();
    Dialogs::Script script;
    QStringList shown;
    script.onForm("so_splitComm", [&](QDialog& d) {
        auto& dlg = static_cast<so_splitComm&>(d);
        // Read inside the handler, because the dialog is open only while it runs.
        shown = {dlg.codeBox(0)->text(), dlg.shareBox(0)->text(), dlg.nameLabel(0)->text(),
                 dlg.codeBox(1)->text(), dlg.shareBox(1)->text()};
        dlg.btnOK_Click();
    });
    type(form.get(), "y");
    QCOMPARE(shown, QStringList({"AL", "100.00", "Al Rivers", "", ""}));
    QCOMPARE(split(form.get()), QString("AL\t100.00\t"));
    QCOMPARE(text(form.get(), "txtSplitComm"), QString("Y"));
}

void TestSplitComm::sharesOffered() {
    auto form = orderWithRep();
    Dialogs::Script script;
    QStringList offered;
    script.onForm("so_splitComm", [&](QDialog& d) {
        auto& dlg = static_cast<so_splitComm&>(d);
        dlg.shareBox(0)->setText("60");
        // Setting the text moves no focus, so the handler that formats the share and offers the
        // rest is called by hand: 60 becomes 60.00 and the second share 40.00.
        dlg.Text1_LostFocus(0);
        offered << dlg.shareBox(0)->text() << dlg.shareBox(1)->text();
        dlg.codeBox(1)->setText("BO");
        dlg.tbox_LostFocus(1);
        dlg.shareBox(1)->setText("30");
        dlg.Text1_LostFocus(1);
        // The third share is what the first two leave: 100 - 60 - 30 = 10.00.
        offered << dlg.shareBox(2)->text() << dlg.nameLabel(1)->text();
        // A share left at 100 offers nothing.
        dlg.shareBox(0)->setText("100");
        // Emptied first, so that the earlier share cannot pass for a new offer.
        dlg.shareBox(1)->clear();
        dlg.Text1_LostFocus(0);
        offered << dlg.shareBox(1)->text();
    });
    type(form.get(), "Y");
    QCOMPARE(offered, QStringList({"60.00", "40.00", "10.00", "Bo Lane", ""}));
    // The dialog closed without OK: the order had no split, so the box says "N".
    QCOMPARE(split(form.get()), QString());
    QCOMPARE(text(form.get(), "txtSplitComm"), QString("N"));
}

void TestSplitComm::okChecks_data() {
    QTest::addColumn<QString>("code1");
    QTest::addColumn<QStringList>("shares");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    // 50 + 30 + 30 = 110.
    QTest::newRow("over 100") << "AL" << QStringList{"50", "30", "30"}
                              << "Commission exceeded 100% !"
                              << "Quillory Dorsk";
    // The code is blanks only and the shares add up to exactly 100, so the missing salesperson is
    // the one thing to report.
    QTest::newRow("no first salesperson")
        << "  " << QStringList{"100", "", ""} << "Must select Sales Person 1 !"
        << "Sales Person 1 Required";
}

void TestSplitComm::okChecks() {
    QFETCH(QString, code1);
    QFETCH(QStringList, shares);
    QFETCH(QString, message);
    QFETCH(QString, title);
    auto form = orderWithRep();
    Dialogs::Script script;
    bool stayedOpen = false;
    script.onForm("so_splitComm", [&](QDialog& d) {
        auto& dlg = static_cast<so_splitComm&>(d);
        dlg.codeBox(0)->setText(code1);
        dlg.codeBox(1)->setText("BO");
        dlg.codeBox(2)->setText("CY");
        for (int i = 0; i < 3; ++i)
            dlg.shareBox(i)->setText(shares[i]);
        dlg.btnOK_Click();
        // The result becomes Accepted only when the dialog is accepted, so any other value means
        // OK was refused.
        stayedOpen = d.result() != QDialog::Accepted;
    });
    // The message box comes up while type is still running, so its answer must be waiting
    // beforehand.
    script.answer(MsgAnswer::Ok);
    type(form.get(), "y");
    QVERIFY(stayedOpen);
    const QList<Dialogs::Call> boxes = script.calls(Dialogs::CallKind::Message);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, message);
    QCOMPARE(boxes[0].title, title);
    QCOMPARE(boxes[0].icon, MsgIcon::Information);
    QCOMPARE(split(form.get()), QString());
    QCOMPARE(text(form.get(), "txtSalesRep"), QString("AL"));
}

void TestSplitComm::thirdWithoutSecond() {
    auto form = orderWithRep();
    Dialogs::Script script;
    script.onForm("so_splitComm", [&](QDialog& d) {
        auto& dlg = static_cast<so_splitComm&>(d);
        dlg.codeBox(0)->setText("BO");
        dlg.nameLabel(0)->setText("Bo Lane");
        dlg.shareBox(0)->setText("50.00");
        dlg.shareBox(1)->setText("30.00");  // no code: counts in the sum, not in the text
        dlg.codeBox(2)->setText("CY");
        dlg.shareBox(2)->setText("20.00");
        dlg.btnOK_Click();
    });
    type(form.get(), "y");
    // CY moves up to directly follow BO, and the 30.00 without a code is dropped, although 50 + 30
    // + 20 made the full 100.
    QCOMPARE(split(form.get()), QString("BO\t50.00\tCY\t20.00\t"));
    // The dialog's first salesperson replaces the order's own, AL until now, and the name follows.
    QCOMPARE(text(form.get(), "txtSalesRep"), QString("BO"));
    QCOMPARE(child<QLabel>(form.get(), "lblSalesRepName")->text(), QString("Bo Lane"));
}

void TestSplitComm::reopensStoredSplit() {
    auto form = orderWithRep();
    // The second share has no decimals here: the dialog shows it as 40.00, while the label must
    // still read 40 after the cancel.
    child<QLabel>(form.get(), "lblspSplit")->setText("AL\t60.00\tBO\t40\t");
    Dialogs::Script script;
    QStringList shown;
    script.onForm("so_splitComm", [&](QDialog& d) {
        auto& dlg = static_cast<so_splitComm&>(d);
        for (int i = 0; i < 3; ++i)
            shown << dlg.codeBox(i)->text() + "/" + dlg.shareBox(i)->text() + "/" +
                         dlg.nameLabel(i)->text();
    });
    type(form.get(), "y");
    // The names stay blank, as the stored text holds codes and shares only.
    QCOMPARE(shown, QStringList({"AL/60.00/", "BO/40.00/", "//"}));
    // Cancelled: the split stays.
    QCOMPARE(split(form.get()), QString("AL\t60.00\tBO\t40\t"));
    QCOMPARE(text(form.get(), "txtSplitComm"), QString("Y"));
}

void TestSplitComm::otherKeyClearsSplit() {
    auto form = orderWithRep();
    child<QLabel>(form.get(), "lblspSplit")->setText("AL\t60.00\tBO\t40.00\t");
    box(form.get(), "txtSplitComm")->setText("Y");
    Dialogs::Script script;
    box(form.get(), "txtSplitComm")->setFocus();
    // A real key event this time, so the path from the box to its handler is tested too.
    QTest::keyClick(box(form.get(), "txtSplitComm"), Qt::Key_X);
    QCOMPARE(text(form.get(), "txtSplitComm"), QString("N"));
    QCOMPARE(split(form.get()), QString());
    QCOMPARE(script.beeps(), 1);
}

void TestSplitComm::cancelKeepsSplit() {
    auto form = orderWithRep();
    Dialogs::Script script;
    script.onForm("so_splitComm", [](QDialog& d) {
        // Changed before the cancel, so a code that leaked back to the order would show as CY
        // instead of AL.
        static_cast<so_splitComm&>(d).codeBox(0)->setText("CY");
        static_cast<so_splitComm&>(d).btnCancel_Click();
    });
    box(form.get(), "txtSplitComm")->setFocus();
    QTest::keyClick(box(form.get(), "txtSplitComm"), Qt::Key_Y);
    QCOMPARE(text(form.get(), "txtSplitComm"), QString("N"));
    QCOMPARE(text(form.get(), "txtSalesRep"), QString("AL"));
    QCOMPARE(split(form.get()), QString());
}

void TestSplitComm::codeNotOnFile() {
    auto form = orderWithRep();
    Dialogs::Script script;
    QStringList after;
    script.onForm("so_splitComm", [&](QDialog& d) {
        auto& dlg = static_cast<so_splitComm&>(d);
        // A marker: the name must be seen to go when the code is refused.
        dlg.nameLabel(1)->setText("kept");
        dlg.codeBox(1)->setText("ZZ");
        dlg.tbox_LostFocus(1);
        after << dlg.codeBox(1)->text() << dlg.nameLabel(1)->text();
    });
    script.answer(MsgAnswer::Ok);
    type(form.get(), "y");
    QCOMPARE(script.messages(), QStringList{"Salesperson Code : ' ZZ ' Not Found !"});
    QCOMPARE(after, QStringList({"", ""}));
}

void TestSplitComm::newOrderStartsWithoutSplit() {
    Dialogs::Script script;
    // Opened without orderWithRep, because the old split has to be in the label before Add is
    // clicked.
    auto form = openForm<so_frmso>();
    // The split of the order shown before.
    child<QLabel>(form.get(), "lblspSplit")->setText("AL\t60.00\tBO\t40.00\t");
    click(form.get(), "btnAdd");
    QCOMPARE(form->mode(), 1);
    QCOMPARE(split(form.get()), QString());
    QCOMPARE(text(form.get(), "txtSplitComm"), QString("N"));
}

void TestSplitComm::render() {
    auto form = orderWithRep();
    // Built directly, with no script or key. Declared after the form, it is destroyed before its
    // parent.
    so_splitComm dlg(form.get());
    dlg.setRow(0, "AL", "60.00", "Al Rivers");
    dlg.setRow(1, "BO", "40.00", "Bo Lane");
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The picture is written only when the variable is set; the check below runs either way.
    const QString out = qEnvironmentVariable("LEDGER_RENDER_DIR");
    if (!out.isEmpty())
        dlg.grab().save(out + "/so_splitComm.png");
    for (int i = 0; i < 3; ++i)
        QVERIFY(dlg.rect().contains(dlg.shareBox(i)->geometry()));
}

QTEST_MAIN(TestSplitComm)
#include "tst_splitcomm.moc"
