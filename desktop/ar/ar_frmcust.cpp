/*
 * Sets up the customer master form. Most of it is data: makeDescriptor names the form and its
 * browse lists, and makeKind describes the tables, the record and the boxes of each tab, from
 * which AccountMaster builds the form. The constructor then fills the choice lists of the combo
 * boxes, finding them by the names given in makeKind. What remains is behaviour special to
 * customers: hiding the invoice style box by a stored option, and choosing a price group.
 */
#include "desktop/ar/ar_frmcust.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/Lookup.h"
#include "desktop/ar/AccountMasterParts.h"
#include "desktop/ar/CustomerFields.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace {

using Box = AccountKind::Box;

// The field names here are the ones the entries in makeKind refer to, so a new stored box needs
// its field here too. Two names do not tell their use: onorder belongs to the invoice style box,
// and the inquiry form reads it as a position in that list; custom5, used by the customer status
// box, is not listed here by name.
FieldList customerRecord() {
    const auto T = FieldType::Text;
    return accountparts::addressFields() + FieldList{{QStringLiteral("routeno"), T, 10}} +
           accountparts::contactFields() +
           FieldList{{QStringLiteral("creditlimit"), FieldType::Currency, 0},
                     {QStringLiteral("credithold"), T, 1},
                     {QStringLiteral("creditholdreference"), T, 10},
                     {QStringLiteral("creditholddatetime"), FieldType::DateTime, 0},
                     {QStringLiteral("creditholdby"), T, 10},
                     {QStringLiteral("salesman"), T, 10},
                     {QStringLiteral("pricelevel"), T, 10},
                     {QStringLiteral("dcpercent"), FieldType::Double, 0},
                     {QStringLiteral("since"), FieldType::Date, 0},
                     {QStringLiteral("taxrate"), FieldType::Double, 0},
                     {QStringLiteral("taxexempt"), T, 10},
                     {QStringLiteral("onorder"), FieldType::Double, 0}} +
           accountparts::closingFields({QStringLiteral("comment"), FieldType::LongText, 5000});
}

}  // namespace

MasterFormDescriptor ar_frmcust::makeDescriptor() {
    MasterFormDescriptor d =
        accountparts::descriptor(QStringLiteral("ar_frmcust"), QStringLiteral("Customer"),
                                 QStringLiteral("customer"), 0, QStringLiteral("no_customer"));
    // Browsing by name starts from the name shown (a blank when there is none).
    d.browseDescriptionAsShown = true;
    d.browseKeys = {QStringLiteral("Cust. No [Customer No]"),
                    QStringLiteral("Cust. Name [Customer Name]")};
    return d;
}

// Static like makeDescriptor, since both results are arguments to the AccountMaster constructor.
AccountKind ar_frmcust::makeKind() {
    AccountKind k;
    k.customer = true;
    k.table = QStringLiteral("customer");
    k.memoTable = QStringLiteral("m_cust");
    // Names the table for open transactions together with the message that goes with it.
    k.openDocTable = QStringLiteral("soinv");
    k.openDocMessage = QStringLiteral("Selected customer has open transactions !");
    // The inquiry form lists the same two texts, leading blanks included, so a change here belongs
    // there as well.
    k.shipToList = {QStringLiteral(" None"), QStringLiteral(" Same As Bill To")};
    k.record = customerRecord();
    // In a tab caption & marks the shortcut letter and && shows a single &.
    k.tabCaptions = {QStringLiteral("&1. Main Info."), QStringLiteral("     &2. More Info.     "),
                     QStringLiteral("&3. Inv. && Payments"), QStringLiteral(" &4. Sales Orders ")};
    // In an entry the fourth text is the field name in customerRecord and the third the column of
    // the customer row. They mostly agree, but the sales rep is salesperson in the row, as the
    // inquiry form also reads it, and salesman in the record. The buttons and read-only boxes
    // listed here leave both texts empty. txtPriceGroup and txtCustom5 are combo boxes in spite of
    // their prefix.
    k.mainTab =
        accountparts::addressEntries(Box::Upper) +
        QList<AccountKind::Entry>{
            {"cmbShipTo", "Ship to  :", "shipto", "shipto", 4080, Box::EditableCombo},
            {"txtShipVia", "Ship Via :", "shipvia", "shipvia", 1500, Box::Upper},
            {"btnbrowseShipVia", "", "", "", 300, Box::Button, 0, false},
            {"txtRoute", "Route :", "routeno", "routeno", 1500},
        } +
        accountparts::contactEntries() +
        QList<AccountKind::Entry>{
            {"txtTerms", "Terms :", "terms", "terms", 1200, Box::Upper, 1},
            {"btnbrowseTerms", "", "", "", 300, Box::Button, 1, false},
            {"lblTermsName", "", "", "", 2400, Box::ReadOnly, 1, false},
            {"txtCreditLimit", "Credit Limit :", "creditlimit", "creditlimit", 1500, Box::Amount,
             1},
            {"cmbCreditHold", "Credit Hold ?", "credithold", "credithold", 900, Box::Combo, 1},
            {"txtCreditHoldRef", "Credit Hold Ref.", "creditholdreference", "creditholdreference",
             1500, Box::Text, 1},
            {"txtSalesRep", "Sales Rep. :", "salesperson", "salesman", 1200, Box::Upper, 1},
            {"btnbrowseSalesRep", "", "", "", 300, Box::Button, 1, false},
            {"lblSalesRepName", "", "", "", 2400, Box::ReadOnly, 1, false},
            {"txtPriceGroup", "Price Group :", "pricelevel", "pricelevel", 1500, Box::EditableCombo,
             1},
            {"txtDCPercent", "Total D/C % :", "dcpercent", "dcpercent", 1500, Box::Percent, 1},
            {"txtCustomerSince", "Registered on", "since", "since", 1500, Box::Date, 1},
            {"btnCal", "", "", "", 300, Box::Button, 1, false},
            {"txtCustom1", "Custom Field 1 :", "custom1", "custom1", 1500, Box::Text, 1},
            {"txtCustom2", "Custom Field 2 :", "custom2", "custom2", 1500, Box::Text, 1},
            {"txtCustom3", "Custom Field 3 :", "custom3", "custom3", 1500, Box::Text, 1},
            {"txtCustom4", "Custom Field 4 :", "custom4", "custom4", 1500, Box::Text, 1},
            {"txtCustom5", "Cust. Status :", "custom5", "custom5", 1500, Box::EditableCombo, 1},
            {"cmbInvoiceFormat", "Invoice # Style :", "onorder", "onorder", 1500, Box::Combo, 1},
            {"txtOpenCredit", "Open Credit :", "", "", 1500, Box::ReadOnly, 1},
            {"btnOpenCredit", "", "", "", 300, Box::Drill, 1, false},
            {"txtOpenDeposit", "Open Prepay :", "", "", 1500, Box::ReadOnly, 1},
            {"btnOpenDeposit", "", "", "", 300, Box::Drill, 1, false},
            {"txtPostDateCheck", "Postdate Check :", "", "", 1500, Box::ReadOnly, 1},
            {"btnPostDateCheck", "", "", "", 300, Box::Drill, 1, false},
        };
    // The factor's boxes have no column: typed, never loaded nor saved.
    k.moreTab = {
        {"txtTaxExempt", "Tax Exempt # :", "taxexempt", "taxexempt", 1500},
        {"txtTaxRate", "Tax Rate % :", "taxrate", "taxrate", 1500, Box::Percent},
        {"meinvdate", "Exp Date :", "", "", 1500},
        {"txtFactorCreditLine", "Credit Line (F) :", "", "", 1500, Box::Amount},
        {"txtFactorAcctNo", "Factor Acct # :", "", "", 1500},
    };
    return k;
}

// AccountMaster must have made the boxes before the body runs, as the body looks them up by name.
ar_frmcust::ar_frmcust(QWidget* parent) : AccountMaster(makeDescriptor(), makeKind(), parent) {
    // Gives null for a name that is missing or is not a combo box. The results are used unchecked,
    // so each name must match a combo entry in makeKind.
    auto combo = [this](const char* name) {
        return findChild<QComboBox*>(QString::fromLatin1(name));
    };
    combo("cmbCreditHold")->addItems({QStringLiteral("N"), QStringLiteral("Y")});
    combo("cmbInvoiceFormat")
        ->addItems(
            {QStringLiteral("Default A"), QStringLiteral("Format B"), QStringLiteral("Foramt C")});
    combo("txtCustom5")
        ->addItems(
            {QStringLiteral("Active"), QStringLiteral("Closed"), QStringLiteral("Prospect")});
    combo("txtPriceGroup")
        ->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("Other"),
                    QStringLiteral("Select ..")});
    // activated comes from the user's choice and not from setCurrentText, so the handler can
    // change the text without calling itself.
    connect(combo("txtPriceGroup"), &QComboBox::activated, this, &ar_frmcust::txtPriceGroup_Click);
    applyInvoiceStyleOption();
    custfields::installInquiryKey(this, txtUid);
    // Comes after the lists are filled, because adding items to an empty combo box selects the
    // first of them.
    clearscreen();
}

// Without a sodefault row the box keeps its present visibility. A failed query is shown as a
// message and does not stop the form from opening.
void ar_frmcust::applyInvoiceStyleOption() {
    try {
        const Recordset rs = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT setting01 FROM set_default WHERE form_name = 'sodefault'"));
        if (rs.eof() || !rs.hasField(u"setting01"))
            return;
        // The option is the fifth part of the setting. "0|0|0|0|1" shows the box; "0|0|1" has no
        // fifth part, so value(4) gives an empty text and the box is hidden.
        const bool shown = rs.text(u"setting01").split(u'|').value(4) == u"1";
        // The box and its caption are separate widgets and must be switched together, or a caption
        // would stand alone.
        findChild<QComboBox*>(QStringLiteral("cmbInvoiceFormat"))->setVisible(shown);
        findChild<QLabel*>(QStringLiteral("lbl_cmbInvoiceFormat"))->setVisible(shown);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void ar_frmcust::txtPriceGroup_Click(int index) {
    auto* group = findChild<QComboBox*>(QStringLiteral("txtPriceGroup"));
    const QString chosen = group->itemText(index);
    // The typed name goes into the same box, so the word "Other" is cleared first and would
    // otherwise be taken as the group.
    if (chosen == u"Other") {
        Dialogs::message(
            QStringLiteral("Type a New Price Group Name in the Price Group Text Box .."),
            QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information, MsgButtons::Ok,
            MsgAnswer::Ok, this);
        group->setCurrentText(QString());
        group->setFocus();
        return;
    }
    // A plain choice such as "3" is already in the box and needs nothing more.
    if (chosen != u"Select ..")
        return;
    try {
        lookup::LookupDefinition d;
        d.argHeaderPanelText = QStringLiteral("Select Price Group");
        // From the first group: the text at the choice is "Select .." itself, and groups that
        // sort before it would never be offered.
        d.argSelectStr = QStringLiteral("select distinct top 15");
        d.argTableName = QStringLiteral("customer");
        d.argExtendedWhere = QStringLiteral("and pricelevel <> ''");
        d.argOrderBy = QStringLiteral("order by pricelevel");
        d.argUniqueField = QStringLiteral("pricelevel");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = QStringLiteral("1");
        d.argSelectFieldPos = QStringLiteral("1");
        d.argSelectedField = d.argDisplayingField = QStringLiteral("pricelevel");
        d.argSearchableCol = QStringLiteral("|1|");
        d.argFieldTitle = QStringLiteral("Price Group");
        d.argFieldWidth = QStringLiteral("30");
        d.argFieldAlign = QStringLiteral("2");
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        dlg.set_InitialArgument(d);
        // The shared flag is reset before the dialog runs, so an answer left by an earlier dialog
        // cannot be mistaken for this one.
        desk::gDialogOK = false;
        // "Select .." is a command and not a group, so it must not stay in the box. If the user
        // cancels, the box is left empty.
        group->setCurrentText(QString());
        Dialogs::execDialog(dlg);
        auto* discount = findChild<QLineEdit*>(QStringLiteral("txtDCPercent"));
        if (dlg.dialogOK()) {
            group->setCurrentText(dlg.dialogText());
            // After a pick the focus moves on to the discount box, provided it is enabled. In the
            // other cases, a cancel or an error included, it returns to the price group at the
            // end.
            if (discount && discount->isEnabled()) {
                discount->setFocus();
                return;
            }
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    group->setFocus();
}
