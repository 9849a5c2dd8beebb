/*
 * Sets up vendor refunds on the shared cash form. makeDescriptor takes the common refund
 * descriptor and replaces names, texts, tables and the open-item query with the vendor's, and the
 * constructor hands the result to CashForm. The base comes back through the overrides, which pass
 * posting and voiding on to the server. The class keeps no state of its own.
 */
#include "desktop/ap/ap_frmrefund.h"

#include "desktop/DesktopState.h"
#include "desktop/RefundDescriptor.h"
#include "server/clsServer.h"

namespace {

// Used both for the register lists and by historyTitles, so the headings agree in the two places.
const QString kTitles =
    QStringLiteral("Reg. #|Pay. Date|Vend. No.|Vendor Name|Pay Type|Ref. No.|Amount");

}  // namespace

CashFormDescriptor ap_frmrefund::makeDescriptor() {
    // The shared refund settings must come first; whatever is not assigned below keeps its shared
    // value.
    CashFormDescriptor d = refundDescriptor();
    d.formName = QStringLiteral("ap_frmrefund");
    d.caption = QStringLiteral(" Refund from Vendor Entry");
    d.rightId = 31;
    d.numberSource = QStringLiteral("no_aprefund");
    d.lineTable = QStringLiteral("appay");
    d.lockTable = QStringLiteral("appay");
    d.lockFormCaption = QStringLiteral("Vendor Refund Entry");
    d.voidLockFormCaption = QStringLiteral("Refund to Vendor Entry");
    d.notFoundText = QStringLiteral("Vendor Refund Register # : ");
    d.numberEntryLabel = QStringLiteral("Vendor Refund Register No. : ");
    d.browseKeys = {QStringLiteral("Reg. No [Vendor Refund Register No.]"),
                    QStringLiteral("Vend. No [Vendor No]"),
                    QStringLiteral("Vend. Name [Vendor Name]")};
    d.vendors = true;
    d.companyCards = true;
    // Only the vendor's refunds: the other receipt kinds of the register are customers'.
    d.historyKinds = QStringLiteral("(type='RFN')");
    setRegisterLists(d, QStringLiteral("Refund"), kTitles);
    PaymentGridTexts& g = d.grid;
    // The placeholder stands for the vendor number. Only negative balances qualify: a document at
    // -50.00 is listed, one at 50.00 or 0.00 is not. The oldest come first, and invno settles
    // equal dates.
    g.openQuery = QStringLiteral(
        "SELECT poinv.type, poinv.custpo, poinv.invno, poinv.total, poinv.balance, poinv.cm, "
        "poinv.invdate, poinv.duedate, poinv.dcdate, poinv.terms, terms.dc FROM poinv LEFT JOIN "
        "terms ON poinv.terms = terms.uid WHERE poinv.custno = ? AND poinv.balance < 0 ORDER BY "
        "poinv.invdate, poinv.invno");
    g.noOpenItems = QStringLiteral("No available debit memo to apply the refund found!");
    g.unmarkApplied = QStringLiteral("Unmark any applied refund first!");
    g.addInvoiceTitle = QStringLiteral("Add Invoice to Vendor Refund");
    g.tickHeading = QStringLiteral("Refund?");
    g.appliedHeading = QStringLiteral("Refund Amount");
    g.documentTable = QStringLiteral("poinv");
    g.lineTable = QStringLiteral("appay");
    g.linesOfTypeOnly = false;
    g.selectPartyFirst = QStringLiteral("Select a Vendor first!");
    g.notPartysInvoice = QStringLiteral(" is not the selected vendor's invoice!");
    g.vendorColumns = true;
    g.referenceOfInvoicesOnly = true;
    // Listed documents show the terms' percent; no discount amount is proposed.
    g.listedDiscount = PaymentGridTexts::Discount::PercentOnly;
    return d;
}

ap_frmrefund::ap_frmrefund(QWidget* parent) : CashForm(makeDescriptor(), parent) {}

QString ap_frmrefund::postPayment(QString& key, int mode, const Recordset& header,
                                  const Recordset& lines, int lastAutoNo) {
    return desk::gServer->Update_ApRefund(key, mode, header, lines, lastAutoNo);
}

// The user id is added here because the form's call brings only the key and the memo.
QString ap_frmrefund::voidPayment(const QString& key, const QString& memo) {
    return desk::gServer->Update_ApRefundVoid(key, memo, desk::gUserId);
}

QString ap_frmrefund::historyTitles() const {
    return kTitles;
}
