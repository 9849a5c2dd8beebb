#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/MasterForm.h"
#include "desktop/Screens.h"
#include "tests/desktop/MasterFormFixture.h"

// On the engine of the test database, under the three-decimal money formats ("###,###.00#"
// for amounts, "###,###.000" for unit costs). The amount, price, rate and quantity boxes of the
// entry forms show a stored record's numbers in their formats, and after a save the same texts
// a reload shows, whether the user left the box before saving or not.
class TestNumberFormats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shown_data();
    void shown();

private:
    // Stores the record the row's form shows; its key, or nothing for a record the test adds
    // through the form.
    QString store(const QString& screen);
    // A new record through the form: Add and what its save needs but the box.
    void startNew(const QString& screen, MasterForm* form);
    // What the save needs beside the box once the entry has begun.
    void prepare(const QString& screen, MasterForm* form);
    std::unique_ptr<QWidget> openScreen(const QString& name);

    std::unique_ptr<MasterFormFixture> m_fx;
};

namespace {

// Brings the box's tab page to the front, as a user clicking the tab would.
void showPageOf(QWidget* box) {
    for (QWidget* w = box; w; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
    }
}

// Alt+S where the focus stands: the save runs without the box being left.
void saveByKey() {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QKeyEvent altS(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
    QApplication::sendEvent(focus, &altS);
}

}  // namespace

void TestNumberFormats::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestNumberFormats::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    const Module1::MoneyFormats formats = Module1::moneyFormatsFor(3);
    Module1::gAmountFormat = formats.amount;
    Module1::gUnitCostFormat = formats.unitCost;
    desk::gAllowCostView = true;
}

void TestNumberFormats::cleanup() {
    m_fx.reset();
    Module1::gUnitCostFormat.clear();
}

std::unique_ptr<QWidget> TestNumberFormats::openScreen(const QString& name) {
    std::unique_ptr<QWidget> screen(desk::makeScreen(name, nullptr));
    if (!screen)
        return screen;
    screen->show();
    screen->activateWindow();
    if (!QTest::qWaitForWindowActive(screen.get()))
        qWarning("screen not active");
    return screen;
}

QString TestNumberFormats::store(const QString& screen) {
    Connection& db = m_fx->db();
    if (screen == u"ar_frmcust") {
        db.execute(
            "INSERT INTO customer (uid, uname, creditlimit, dcpercent, taxrate) VALUES ('C1', "
            "'Acme', 1234.5, 2.5, 8.125)");
        return QStringLiteral("C1");
    }
    if (screen == u"inv_frmitem") {
        db.execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, itemtype, um, price, price8, cost, "
            "landedcost, lastcost, itemsperbox, minstock) VALUES ('I1', '', '', 'Bolt', 0, "
            "'EACH', 6, 1234.5, 2.5, 3, 4.25, 12, 5)");
        return QStringLiteral("I1");
    }
    if (screen == u"ar_frmTermCode") {
        db.execute(
            "INSERT INTO terms (uid, uname, tdays, ddays, dc) VALUES ('T30', 'Net 30', 30, 10, "
            "2.125)");
        return QStringLiteral("T30");
    }
    if (screen == u"ar_frmSalesRep") {
        db.execute("INSERT INTO employee (uid, uname, commission) VALUES ('S1', 'Ann', 1234.5)");
        return QStringLiteral("S1");
    }
    if (screen == u"inv_frmpcode") {
        db.execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, price) VALUES ('A1', '', '', "
            "'Anvil', 20)");
        db.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme')");
        db.execute(
            "INSERT INTO pricecode (transnum, uid, isitem, uname, iscustomer, priority, method, "
            "to1, to2, to3, to4, to5, p1, p2, p3, p4, p5, c1, c2, c3, c4, c5) VALUES ('P1', 'A1', "
            "1, 'C1', 1, 1, 0, 10, 9999999, 0, 0, 0, 2.125, 3, 0, 0, 0, 1.5, 2, 0, 0, 0)");
        return QStringLiteral("P1");
    }
    if (screen == u"so_frmso") {
        // An order of 5 at 25.00 (order value 125).
        db.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme')");
        db.execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, price, um) VALUES ('B1', '', '', "
            "'Bolt', 25, 'EACH')");
        db.execute(
            "INSERT INTO so (invno, custno, badressname, invdate, orddate, canceldate, payflag, "
            "ordtype, ordstatus, amount, dc, tdcpercent, dcamtentered, taxrate, tax, "
            "commission, total, balance, prepayment) VALUES ('SO1', 'C1', 'Acme', '2026-03-02', "
            "'2026-03-02', '2026-04-02', 0, 0, 0, 125, 0, 0, 'N', 8.25, 10.31, 3, 135.31, "
            "135.31, 0)");
        db.execute(
            "INSERT INTO sodetail (autonum, invno, linenum, itemno, rowtext, coltext, qord, qshp, "
            "qbord, um, unit, extended, applytax, commission, itype, actualqty, dcpercent, "
            "dcamount, dcamtentered, commrate, invdate) VALUES ('SO10001', 'SO1', 1, 'B1', '', "
            "'', 5, 0, 5, 'EACH', 25, 125, 1, 1, 'nm', 1, 0, 0, 'N', 0, '2026-03-02')");
        return QStringLiteral("SO1");
    }
    if (screen == u"po_frmpo") {
        db.execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Mill')");
        db.execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, um) VALUES ('IT1', '', "
            "'', 'Rod', 40, 25, 'EACH')");
        db.execute(
            "INSERT INTO po (invno, custno, badressname, payflag, ordtype, ordstatus, invdate, "
            "orddate, canceldate, amount, dc, tdcpercent, dcamtentered, freight, total, "
            "prepayment) VALUES ('PO1', 'V1', 'Mill', 0, 0, 0, '2026-03-02', '2026-03-09', "
            "'2026-04-02', 125, 0, 0, 'N', 1234.5, 1359.5, 0)");
        db.execute(
            "INSERT INTO podetail (autonum, invno, linenum, itemno, rowtext, coltext, itype, qord, "
            "qshp, qbord, um, unit, extended, actualqty) VALUES ('PO10001', 'PO1', 1, 'IT1', '', "
            "'', 'nm', 5, 0, 5, 'EACH', 25, 125, 1)");
        return QStringLiteral("PO1");
    }
    if (screen == u"ar_frmprePay") {
        db.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme')");
        m_fx->numbering("no_prepayment", 1, "E", 5, 1);
        return {};
    }
    if (screen == u"gl_frmBank") {
        db.execute("DELETE FROM glacct");
        db.execute(
            "INSERT INTO glacct (uid, uname, accttype) VALUES ('1010', 'First Bank', 'Bank')");
        m_fx->numbering("no_begbal", 0, "BB", 6, 1);
        return QStringLiteral("1010");
    }
    if (screen == u"ba_frmFundTransfer") {
        db.execute("DELETE FROM glacct");
        db.execute(
            "INSERT INTO glacct (uid, uname, accttype) VALUES ('100', 'First Bank', 'Bank'), "
            "('200', 'Second Bank', 'Bank')");
        m_fx->numbering("no_transfer", 1, "TR", 5);
        return {};
    }
    qWarning("no record for %s", qPrintable(screen));
    return {};
}

void TestNumberFormats::startNew(const QString& screen, MasterForm* form) {
    click(form, "btnAdd");
    QCOMPARE(form->mode(), 1);
    if (screen == u"ar_frmprePay") {
        setText(form, "txtCustNo", "C1");
        QMetaObject::invokeMethod(form, "txtCustNo_LostFocus");
        setText(form, "txtCardNo", "101");
    } else if (screen == u"ba_frmFundTransfer") {
        setText(form, "txtAcctNo", "100");
        setText(form, "txtAcctToNo", "200");
        setText(form, "txtMemo", "To payroll");
    }
}

void TestNumberFormats::prepare(const QString& screen, MasterForm* form) {
    // A bank's opening balance needs its date.
    if (screen == u"gl_frmBank")
        child<QLineEdit>(form, "txtPostingDate")->setText(QStringLiteral("03/15/2026"));
}

void TestNumberFormats::shown_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");  // empty: the stored value stays
    QTest::addColumn<QString>("shown");  // as loaded, after the save and after a reload
    auto row = [](const char* screen, const char* box, const char* typed, const char* shown) {
        QTest::addRow("%s %s %s", screen, box, *typed ? typed : "stored")
            << QString::fromLatin1(screen) << QString::fromLatin1(box) << QString::fromLatin1(typed)
            << QString::fromLatin1(shown);
    };
    // The customer: the credit limit in the amount format, the percents "######.00".
    row("ar_frmcust", "txtCreditLimit", "", "1,234.50");
    row("ar_frmcust", "txtCreditLimit", "987.6", "987.60");
    row("ar_frmcust", "txtDCPercent", "", "2.50");
    row("ar_frmcust", "txtTaxRate", "", "8.13");
    row("ar_frmcust", "txtTaxRate", "7.125", "7.13");
    // The item: prices as amounts, costs as unit costs, quantities as they stand.
    row("inv_frmitem", "txtPrice", "", "6.00");
    row("inv_frmitem", "txtPrice", "7", "7.00");
    row("inv_frmitem", "txtPrice8", "", "1,234.50");
    row("inv_frmitem", "txtCost", "", "2.500");
    row("inv_frmitem", "txtCost", "2.5", "2.500");
    row("inv_frmitem", "txtLandedCost", "", "3.000");
    row("inv_frmitem", "txtLastCost", "1.25", "1.250");
    row("inv_frmitem", "txtItemsPerBox", "", "12");
    row("inv_frmitem", "txtItemsPerBox", "24", "24");
    row("inv_frmitem", "txtMinStock", "", "5");
    // The term's days as whole numbers, its discount "###.00" (not the amount format).
    row("ar_frmTermCode", "txtDueDays", "", "30");
    row("ar_frmTermCode", "txtDueDays", "45", "45");
    row("ar_frmTermCode", "txtDCPercent", "", "2.13");
    row("ar_frmTermCode", "txtDCPercent", "2.5", "2.50");
    // The salesperson's commission "###.00": no thousands separator, two decimals.
    row("ar_frmSalesRep", "txtCommission", "", "1234.50");
    row("ar_frmSalesRep", "txtCommission", "5.125", "5.13");
    // The price code's levels: quantities as they stand, prices and commissions "###,###.00".
    row("inv_frmpcode", "tboxto(1)", "", "10");
    row("inv_frmpcode", "tboxprice(1)", "", "2.13");
    row("inv_frmpcode", "tboxprice(2)", "1234.5", "1,234.50");
    row("inv_frmpcode", "tboxComm(1)", "", "1.50");
    row("inv_frmpcode", "tboxComm(1)", "2.125", "2.13");
    // The sales order's totals page: the order value in the amount format (the recalculation of
    // the save writes it plainly), the rates "######.00".
    row("so_frmso", "txtTotalOrder", "", "125.00");
    row("so_frmso", "totSalesAmt", "", "125.00");
    row("so_frmso", "totTaxRate", "", "8.25");
    row("so_frmso", "totTaxRate", "8.125", "8.13");
    row("so_frmso", "totTaxAmt", "", "10.31");
    row("so_frmso", "totTaxAmt", "1234.5", "1,234.50");
    row("so_frmso", "totCommRate", "3.5", "3.50");
    // The purchase order's: the freight in the amount format, though the recalculation reads it.
    row("po_frmpo", "txtTotalOrder", "", "125.00");
    row("po_frmpo", "totFreight", "", "1,234.50");
    row("po_frmpo", "totFreight", "6", "6.00");
    row("po_frmpo", "totDcRate", "2.5", "2.50");
    // The payment and bank forms keep their amounts to the cent.
    row("ar_frmprePay", "txtAmount", "12.345", "12.35");
    row("ar_frmprePay", "txtAmount", "500", "500.00");
    row("gl_frmBank", "txtAmount", "-1234.5", "-1,234.50");
    row("ba_frmFundTransfer", "txtAmount", "750", "750.00");
}

void TestNumberFormats::shown() {
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    const QString key = store(screen);
    auto window = openScreen(screen);
    auto* form = qobject_cast<MasterForm*>(window.get());
    QVERIFY(form);
    auto* b = form->findChild<QLineEdit*>(box);
    QVERIFY(b);
    if (key.isEmpty()) {
        startNew(screen, form);
    } else {
        form->showscreen(key);
        QVERIFY(form->recordShown());
        if (typed.isEmpty())
            QCOMPARE(b->text(), shown);
        click(form, "btnEdit");
        QCOMPARE(form->mode(), 2);
    }
    prepare(screen, form);
    showPageOf(b);
    b->setFocus();
    if (!typed.isEmpty()) {
        b->clear();
        QTest::keyClicks(b, typed);
        QCOMPARE(b->text(), typed);
    }
    saveByKey();
    QTRY_COMPARE(form->mode(), 0);
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(b->text(), shown);

    const QString saved = form->shownKey();
    QVERIFY(!saved.isEmpty());
    form->clearscreen();
    form->showscreen(saved);
    QCOMPARE(b->text(), shown);
}

QTEST_MAIN(TestNumberFormats)
#include "tst_numberformats.moc"
