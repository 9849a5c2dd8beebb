/*
 * Builds the payment term form on MasterForm: a description, two day counts and a discount
 * percentage. Values reach the boxes through fillFields or clearFields, are rewritten by
 * codefields when the user finishes an entry, and are turned back into numbers by writeFields
 * before postRecord sends them to the server. refuseDelete keeps one built-in term from being
 * deleted.
 */
#include "desktop/ar/ar_frmTermCode.h"

#include <QLineEdit>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/KeyEntry.h"
#include "desktop/NumberBoxes.h"
#include "desktop/ar/CodeFields.h"
#include "server/ProtectedRows.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

// Static, as the constructor needs the result for MasterForm before the form itself exists.
MasterFormDescriptor ar_frmTermCode::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("ar_frmTermCode");
    d.caption = QStringLiteral(" Term Code Maintenance");
    d.table = QStringLiteral("terms");
    d.keyLabel = QStringLiteral("Term Code :");
    d.rightId = 10;
    d.numberSource = QStringLiteral("no_term");
    d.lockKeyCaption = QStringLiteral("Term Code");
    d.lockFormCaption = QStringLiteral("Term Code Maintenance");
    d.requiredKeyLabel = QStringLiteral("Term Code");
    d.notFoundText = QStringLiteral("Term Code : ");
    d.duplicatePrefix = QStringLiteral("Term Code : '");
    d.duplicateSuffix = QStringLiteral("' already exist! Enter a different Term Code.!");
    d.deleteQuestion = QStringLiteral("Delete Current Term Code Info ?");
    d.browseKeys = {QStringLiteral("Term Code [Term Code]"),
                    QStringLiteral("Description [Term Description]")};
    // Looked up by formName, so that has to be assigned first, and keyentry must know the name
    // because the result is used without a null test.
    d.listDefinition = keyentry::member(d.formName)->lookup;
    return d;
}

ar_frmTermCode::ar_frmTermCode(QWidget* parent) : MasterForm(makeDescriptor(), parent) {
    addLabel(QStringLiteral("Label1(1)"), QStringLiteral("Description :"), 120, 150, 1440);
    txtUname = addBox(QStringLiteral("txtUname"), 1620, 150, 4200, 35);
    addLabel(QStringLiteral("Label1(2)"), QStringLiteral("Net Due in :"), 120, 585, 1440);
    txtDueDays = addBox(QStringLiteral("txtDueDays"), 1620, 585, 1200, 9);
    addLabel(QStringLiteral("Label1(3)"), QStringLiteral("Days"), 2880, 585, 600);
    addLabel(QStringLiteral("Label1(4)"), QStringLiteral("Discount in :"), 120, 1020, 1440);
    txtDiscountDays = addBox(QStringLiteral("txtDiscountDays"), 1620, 1020, 1200, 9);
    addLabel(QStringLiteral("Label1(5)"), QStringLiteral("Days"), 2880, 1020, 600);
    addLabel(QStringLiteral("Label1(6)"), QStringLiteral("Discount % :"), 120, 1455, 1440);
    txtDCPercent = addBox(QStringLiteral("txtDCPercent"), 1620, 1455, 1200, 12);
    addLabel(QStringLiteral("Label1(7)"), QStringLiteral("%"), 2880, 1455, 300);
    // Days are whole numbers; the discount is shown in the money format, so typed as money.
    desk::markNumberBox(txtDueDays, desk::NumberKind::Whole);
    desk::markNumberBox(txtDiscountDays, desk::NumberKind::Whole);
    desk::markNumberBox(txtDCPercent, desk::NumberKind::Amount);
    // A stored term shows its discount as "###.00", after its save too.
    desk::setShownFormat(txtDCPercent, QStringLiteral("###.00"));
    // Qt sends editingFinished when the user presses Enter or leaves the box, not when code calls
    // setText. So fillFields and clearFields must themselves write texts in the finished shape.
    connect(txtDueDays, &QLineEdit::editingFinished, this,
            [this] { codefields::rewriteDays(txtDueDays); });
    connect(txtDiscountDays, &QLineEdit::editingFinished, this,
            [this] { codefields::rewriteDays(txtDiscountDays); });
    connect(txtDCPercent, &QLineEdit::editingFinished, this,
            [this] { codefields::rewriteAmount(txtDCPercent); });
    finishForm(6000, 1950);
}

// The record has one field without a box, option, which writeFields fills with a constant.
FieldList ar_frmTermCode::recordLayout() const {
    return {{QStringLiteral("uid"), FieldType::Text, 10},
            {QStringLiteral("uname"), FieldType::Text, 35},
            {QStringLiteral("option"), FieldType::Text, 10},
            {QStringLiteral("tdays"), FieldType::Integer, 0},
            {QStringLiteral("ddays"), FieldType::Integer, 0},
            {QStringLiteral("dc"), FieldType::Double, 0}};
}

void ar_frmTermCode::fillFields(const Recordset& row) {
    txtUname->setText(row.text(u"uname"));
    txtDueDays->setText(row.text(u"tdays"));
    txtDiscountDays->setText(row.text(u"ddays"));
    // The percentage goes through percentText, unlike the day counts, which are shown just as the
    // row gives them.
    txtDCPercent->setText(codefields::percentText(row.text(u"dc")));
}

void ar_frmTermCode::clearFields() {
    txtUname->clear();
    txtDueDays->setText(QStringLiteral("0"));
    txtDiscountDays->setText(QStringLiteral("0"));
    // Zero in the "###.00" format of this box: # gives no digit for a leading zero, so the text is
    // ".00" and not "0.00".
    txtDCPercent->setText(QStringLiteral(".00"));
}

void ar_frmTermCode::writeFields(Recordset& rs) {
    rs.setValue(u"uname", txtUname->text());
    // Every save stores "0" here, whatever the row held before.
    rs.setValue(u"option", QStringLiteral("0"));
    // The boxes hold text but tdays and ddays are integer fields, so both day counts pass through
    // leadingNumber first.
    rs.setValue(u"tdays", codefields::leadingNumber(txtDueDays->text()));
    rs.setValue(u"ddays", codefields::leadingNumber(txtDiscountDays->text()));
    rs.setValue(u"dc", Module1::controlValue(txtDCPercent));
}

QString ar_frmTermCode::postRecord(QString& key, int mode, const Recordset& rs) {
    return desk::gServer->Update_Term(key, mode, rs);
}

// Returns true to refuse. The key is trimmed and put in upper case before the comparison, so " nt
// " is refused like "NT", while "NT1" is let through. The user is told before the refusal is
// returned.
bool ar_frmTermCode::refuseDelete(const QString& key) {
    if (key.trimmed().toUpper() != QLatin1String("NT"))
        return false;
    Dialogs::message(ProtectedRows::kSystemTermRefused, QString::fromLatin1(Module1::kDesktopTitle),
                     MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
    return true;
}
