#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "desktop/DesktopState.h"
#include "desktop/Screens.h"
#include "desktop/po/po_frmpoinvHeader.h"
#include "tests/desktop/MasterFormFixture.h"

// The Tab key's way through the entry boxes of every master and document form, as a user
// starting a new record walks it: from the form's first box, each Tab lands in the next box,
// never on a lookup, calendar or search button or on the page tabs between them.
class TestTabOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void walk_data();
    void walk();
};

namespace {

// The control a focus stop belongs to: an editable combo box's line edit is the combo box.
QString stopName(QWidget* w) {
    if (!w)
        return QStringLiteral("(nothing)");
    QWidget* parent = w->parentWidget();
    if (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_spinbox")) {
        if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent))
            return parent->objectName();
    }
    return w->objectName();
}

}  // namespace

void TestTabOrder::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// Each row: the screen, then its stops in Tab order from the first box. "box=text" types the
// text into the box before the next Tab (a box whose leave check wants a value). The orders
// are those of the forms' control lists; where a list gives no order the boxes follow the
// screen, column by column.
void TestTabOrder::walk_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("stops");
    QTest::addColumn<int>("page");  // the document's page, from 0
    auto row = [](const char* screen, const QStringList& stops) {
        QTest::newRow(screen) << QString::fromLatin1(screen) << stops << 0;
    };
    // The line boxes of a document's second page, in their Tab order (the OK after the last
    // one accepts the line).
    auto lines = [](const char* screen, const QStringList& stops) {
        QTest::newRow(qPrintable(QString::fromLatin1(screen) + QStringLiteral(" lines")))
            << QString::fromLatin1(screen) << stops << 1;
    };
    // Master forms: the key box, then the record's boxes.
    const QStringList address{"txtBillToAddress1", "txtBillToAddress2", "txtBillToCity",
                              "txtBillToState",    "txtBillToZip",      "txtBillToCountry",
                              "cmbShipTo",         "txtShipVia"};
    const QStringList contacts{"txtContact1", "txtContact2", "txtTel1",
                               "txtTel2",     "txtFax",      "txtEmail"};
    row("ar_frmcust",
        QStringList{"txtUid", "txtUname"} + address + QStringList{"txtRoute"} + contacts +
            QStringList{"txtTerms", "txtCreditLimit", "cmbCreditHold", "txtCreditHoldRef",
                        "txtSalesRep", "txtPriceGroup", "txtDCPercent", "txtCustomerSince",
                        "txtCustom1", "txtCustom2", "txtCustom3", "txtCustom4", "txtCustom5",
                        "cmbInvoiceFormat", "txtComment", "btnSave"});
    // The vendor's boxes as they stand on the screen: the left column down to the check memo,
    // then the right one, then the comment.
    row("ap_frmvend", QStringList{"txtUid", "txtUname"} + address + contacts +
                          QStringList{"txtCkMemo", "txtDefGlAcct", "txtTerms", "txtSalesRep",
                                      "txtPriceGroup", "txtCustomerSince", "txtCustom1",
                                      "txtCustom2", "txtCustom3", "txtComment", "btnSave"});
    row("ar_frmTermCode",
        {"txtUid", "txtUname", "txtDueDays", "txtDiscountDays", "txtDCPercent", "btnSave"});
    row("ar_frmShipCode", {"txtUid", "txtUname", "cmbUPSService", "btnSave"});
    // The salesperson's boxes as they stand on the screen, left column first.
    row("ar_frmSalesRep",
        {"txtUid", "txtUname", "txtAddress", "txtCity", "txtSt", "txtZip", "txtContact", "txtPhone",
         "txtFax", "txtCellular", "txtEmail", "txtCommission", "txtSsn", "txtFirstContact",
         "txtBirthDate", "txtEmergencyContact", "btnSave"});
    row("mm_frmUserList", {"txtUid", "txtUname", "Option1(0)", "txtPassword", "btnSave"});
    row("mm_frmUserRight", {"txtUid", "txtUname", "ckedit(0)", "ckadd(0)", "ckview(0)", "ckafp(0)",
                            "ckvoid(0)", "ckedit(1)"});
    row("ar_frmCreditCard", {"txtTransnum", "txtCustNo", "txtCustName", "cmbPaySubType",
                             "txtCardNo", "txtCardHolder", "txtExpDate", "txtMemo", "btnSave"});
    row("ap_frmCreditCard", {"txtTransnum", "cmbPaySubType", "txtCardNo", "txtCardHolder",
                             "txtExpDate", "txtMemo", "btnSave"});
    row("ar_frmCustMemo",
        {"txtTransnum", "txtCustNo", "txtCustName", "txtMemo", "ckPopup", "ckTaskDone", "btnSave"});
    row("so_frmShiptoAdd",
        {"txtUid", "txtCustNo", "txtShipToName", "txtLocationID", "txtShipToAddress1",
         "txtShipToAddress2", "txtShipToCity", "txtShipToState", "txtShipToZip", "txtShipToContact",
         "txtShipToTel", "txtShipToFax", "btnSave"});
    row("so_frmRemarkCode", {"txtUid", "txtUname", "btnSave"});
    row("inv_frmpcode", {"txtTransnum", "cmbItem", "tbox(0)", "cmbCustomer", "tbox(1)", "service",
                         "tboxto(1)", "tboxprice(1)", "tboxComm(1)", "btnSave"});
    // The row and column boxes among them: the company comes with items by colour and size.
    row("inv_frmitem",
        {"txtUid",       "txtUname",    "cmbitemtype", "txtPline",    "txtCustom1",
         "txtCustom2",   "txtPrice",    "txtPrice8",   "txtCost",     "txtLandedCost",
         "txtLastCost",  "txtAveCost",  "txtStock",    "txtUM",       "txtItemsPerBox",
         "txtPriceCode", "txtMinStock", "txtLotNo",    "txtAlertMsg", "txtCommission",
         "txtTaxable",   "txtDiscont",  "txtVend1",    "txtVend2",    "txtStyle",
         "txtitemrow",   "txtItemCol",  "txtColnum",   "txtUpcNo",    "txtCatalogNo",
         "txtUnameLong", "btnSave"});
    row("gl_frmBank", {"txtUid", "txtUname", "cmbAcctType", "cmbGltype", "txtNextNo",
                       "txtNextDepositNo", "txtAmount", "txtPostingDate", "btnSave"});
    row("gl_frmAcct", {"txtUid", "txtUname", "cmbAcctType", "btnSave"});
    // Cash forms: the register number, the party, the payment.
    const QStringList payment{"cmbPayType", "txtCardNo", "txtAmount=10.00", "txtPayDate"};
    row("ar_frmqkPay",
        QStringList{"txtTransnum", "txtCustNo", "txtCustName"} + payment + QStringList{"txtMemo"});
    row("ar_frmPdc",
        QStringList{"txtTransnum", "txtCustNo", "txtCustName"} + payment + QStringList{"txtMemo"});
    row("ar_frmRefund", QStringList{"txtTransnum", "txtCustNo", "txtCustName"} + payment +
                            QStringList{"txtAcctNo", "txtAcctName", "txtMemo"});
    row("ar_frmprePay", QStringList{"txtTransnum", "txtCustNo", "txtCustName"} + payment +
                            QStringList{"txtMemo", "txtSoNo"});
    row("ar_frmBounce",
        {"txtTransnum", "txtCustNo", "txtCustName", "txtCardNo", "txtAmount", "txtPayDate",
         "txtBounceFee", "txtAcctNo", "txtAcctName", "txtMemo", "btnSave"});
    // The total amount is the applied lines' sum, shown only: Tab passes it by.
    row("ap_frmApPay", {"txtTransnum", "txtVendNo", "txtVendName", "cmbPayType", "txtCardNo",
                        "txtPayDate", "txtBankNo", "txtBankName", "txtMemo"});
    row("ap_frmrefund",
        QStringList{"txtTransnum", "txtVendNo", "txtVendName"} + payment + QStringList{"txtMemo"});
    row("ap_frmprePay", QStringList{"txtTransnum", "txtVendNo", "txtVendName"} + payment +
                            QStringList{"txtAcctNo", "txtAcctName", "txtMemo", "txtSoNo"});
    // Document forms: the header page from the first box after Add.
    const QStringList billTo{"txtBillToAddress1", "txtBillToAddress2", "txtBillToCity",
                             "txtBillToState",    "txtBillToZip",      "txtBillToCountry"};
    const QStringList shipTo{"txtShipToAddress1", "txtShipToAddress2", "txtShipToCity",
                             "txtShipToState",    "txtShipToZip",      "txtShipToCountry"};
    row("so_frmso",
        QStringList{"txtCustNo", "txtCustName", "txtMemo", "cmbShipTo"} + billTo + shipTo +
            QStringList{"meinvdate(0)", "meinvdate(1)", "meinvdate(2)", "txtTerms", "txtShipVia",
                        "cmbOrderType", "cmbOrderStatus", "cmbHF", "txtSalesRep", "txtSplitComm",
                        "txtCustPO", "txtTypeRef", "txtCreditRef", "txtDept", "txtFob"});
    // The pick ticket is edited, never added: the order's header boxes.
    row("so_frmPickticket",
        QStringList{"txtCustNo", "txtCustName", "txtMemo", "cmbShipTo"} + billTo + shipTo +
            QStringList{"meinvdate(0)", "meinvdate(1)", "meinvdate(2)", "txtTerms", "txtShipVia",
                        "cmbOrderType", "cmbOrderStatus", "cmbHF", "txtSalesRep", "txtSplitComm",
                        "txtCustPO", "txtTypeRef", "txtCreditRef", "txtDept", "txtFob"});
    const QStringList invoiceHeader =
        QStringList{"txtCustNo", "txtCustName", "txtSoNo", "cmbShipTo"} + billTo + shipTo +
        QStringList{"txtMemo",      "meinvdate(0)", "meinvdate(1)",   "meinvdate(2)",
                    "meinvdate(3)", "txtTerms",     "txtSalesRep",    "txtShipVia",
                    "txtSplitComm", "cmbOrderType", "cmbOrderStatus", "cmbHF",
                    "txtCustPO",    "txtTypeRef",   "txtCreditRef",   "txtDept",
                    "txtFob"};
    row("so_frmsoinv", invoiceHeader);
    row("so_frmsocrd", invoiceHeader);
    row("po_frmpo",
        QStringList{"txtVendNo", "txtVendName", "txtMemo", "cmbShipTo"} + shipTo +
            QStringList{"meinvdate(0)", "meinvdate(1)", "meinvdate(2)", "txtTerms", "txtSalesRep",
                        "txtShipVia", "txtFob", "cmbOrderType", "CkDropShip"});
    row("po_frmpoinv", QStringList{"txtVendNo", "txtVendName", "txtMemo", "cmbShipTo"} + shipTo +
                           QStringList{"meinvdate(0)", "meinvdate(1)", "meinvdate(2)",
                                       "meinvdate(3)", "meinvdate(4)", "txtTerms", "txtSalesRep",
                                       "txtShipVia", "txtFob", "txtCustPO", "txtSoNo"});
    row("po_frmpocrd",
        {"txtVendNo", "txtVendName", "txtMemo", "meinvdate(0)", "txtTerms", "txtSalesRep",
         "txtShipVia", "txtFob", "cmbOrderType", "txtSoNo", "txtCustPO"});
    const QStringList openItem{"txtCustNo", "txtCustName", "txtMemo",    "meinvdate0",
                               "txtCustPO", "txtTerms",    "txtSalesRep"};
    row("ar_frmArinv", openItem + QStringList{"txtDept", "txtCreditRef"});
    row("ar_frmArcrd", openItem + QStringList{"txtDept", "txtCreditRef"});
    row("ap_frmApinv",
        QStringList{"txtCustNo", "txtCustName", "txtMemo", "meinvdate0", "meinvdate1", "meinvdate2",
                    "txtCustPO", "txtTerms", "txtSalesRep"});
    row("ap_frmApdeb", openItem);
    lines("so_frmso", {"txtItemNo", "txtDescription", "txtOrder", "txtUnit", "txtTax",
                       "txtDCPercent", "txtDcAmount", "txtCommPercent"});
    lines("so_frmsoinv", {"txtItemNo", "txtDescription", "txtOrder", "txtShip", "txtBkOrd",
                          "txtUnit", "txtTax", "txtDCPercent", "txtDcAmount", "txtCommPercent"});
    lines("so_frmPickticket", {"txtItemNo", "txtDescription", "txtOrder", "txtUnit", "txtTax",
                               "txtDCPercent", "txtDcAmount", "txtCommPercent"});
    lines("po_frmpo", {"txtItemNo", "txtOrder", "txtBkOrd", "txtUnit"});
    // The stock registers: number, date, memo, then the line's item and the quantity or cost
    // typed (the current quantity and cost are never entered).
    row("inv_invAdjust",
        {"txtTransnum", "meinvdate", "txtMemo", "txtItemNo", "txtShip", "txtBkOrd"});
    row("inv_invCostAdjust", {"txtTransnum", "meinvdate", "txtMemo", "txtItemNo", "txtBkOrd"});
    // The bank forms. The transfer's calendar and lookup buttons follow their boxes; the
    // reconciliation goes from the account number to the statement date.
    row("ba_frmFundTransfer", {"txtPostingDate", "btnCal", "txtAmount", "txtAcctNo",
                               "btnbrowseAcct", "txtAcctName", "btnbrowseAcct", "txtAcctToNo",
                               "btnbrowseToAcct", "txtAcctToName", "btnbrowseToAcct", "txtMemo"});
    row("ba_frmBankRec", {"txtAcctNo", "txtStatementDate", "txtAmount", "txtMemo",
                          "txtServiceCharge", "txtOtherCharge", "txtOtherIncome"});
    row("ba_frmDeposit", {"txtDepositDate", "txtMemo", "Check1", "fGrid"});
}

void TestTabOrder::walk() {
    QFETCH(QString, screen);
    QFETCH(QStringList, stops);
    QFETCH(int, page);
    MasterFormFixture fx;
    // Numbers typed by the user, so that the key box takes entries; the default term NT comes
    // with the company.
    fx.db().execute(QStringLiteral("UPDATE no_setup SET nmethod = 2"));
    desk::gAllowCostView = true;
    desk::gRightCache.allowAll = true;
    Dialogs::Script script;

    std::unique_ptr<QWidget> form(desk::makeScreen(screen, nullptr));
    QVERIFY(form);
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    if (screen == u"so_frmPickticket") {
        // Pick tickets are generated from orders, never added: a stored one is edited.
        fx.db().execute(
            QStringLiteral("INSERT INTO customer (uid, uname, terms) VALUES ('C1', "
                           "'Harbor Tools', 'NT')"));
        fx.db().execute(QStringLiteral(
            "INSERT INTO sopick (invno, custno, badressname, payflag, ordtype, invdate, orddate, "
            "canceldate, srcsono, freight) VALUES ('PK000001', 'C1', 'Harbor Tools', 0, 0, "
            "'2026-03-02', '2026-03-02', '2026-03-02', 'SO000007', 0)"));
        QVERIFY(QMetaObject::invokeMethod(form.get(), "showscreen", Q_ARG(QString, "PK000001")));
        click(form.get(), "btnEdit");
    } else {
        if (screen == u"po_frmpoinv")
            // The receipt's Add asks first what is received: invoice and items, no order.
            script.onForm(QStringLiteral("po_frmpoinvHeader"), [](QDialog& d) {
                auto& header = static_cast<po_frmpoinvHeader&>(d);
                header.findChild<QLineEdit*>(QStringLiteral("txtInvoiceNo1"))->setText("INV1");
                header.btnOK_Click();
            });
        auto* add = form->findChild<QPushButton*>(QStringLiteral("btnAdd"));
        QVERIFY(add && add->isEnabled());
        add->click();
    }
    QApplication::processEvents();
    if (page > 0) {
        auto* pages = form->findChild<QTabWidget*>(QStringLiteral("bkTab"));
        QVERIFY(pages);
        pages->setCurrentIndex(page);
        QApplication::processEvents();
    }

    const QString first = stops.value(0).section(u'=', 0, 0);
    auto* start = form->findChild<QWidget*>(first);
    QVERIFY2(start, qPrintable(first));
    start->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(stopName(QApplication::focusWidget()), first);
    QStringList walked{first};
    for (int i = 0; i < stops.size(); ++i) {
        QWidget* here = QApplication::focusWidget();
        const QString typed = stops.at(i).section(u'=', 1);
        if (!typed.isEmpty()) {
            QTest::keyClicks(here, typed);
            auto* box = qobject_cast<QLineEdit*>(here);
            QVERIFY(box && box->text().contains(typed));
        }
        if (i + 1 == stops.size())
            break;
        QTest::keyClick(here, Qt::Key_Tab);
        QApplication::processEvents();
        walked << stopName(QApplication::focusWidget());
        QVERIFY2(walked.last() == stops.at(i + 1).section(u'=', 0, 0),
                 qPrintable(QStringLiteral("Tab led through ") + walked.join(u", ") +
                            QStringLiteral(" instead of ") + stops.at(i + 1)));
    }
    QCOMPARE(script.messages(), QStringList());
}

QTEST_MAIN(TestTabOrder)
#include "tst_taborder.moc"
