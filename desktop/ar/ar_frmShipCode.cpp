/*
 * Builds the ship code form on MasterForm: a key, a description and a UPS service chosen from a
 * fixed list. fillFields moves a row into the boxes, writeFields moves the boxes into a record,
 * and postRecord sends that record to the server. The row holds the service as its position in
 * upsServices, so loading, checking and saving all rest on the order of that list.
 */
#include "desktop/ar/ar_frmShipCode.h"

#include <QComboBox>
#include <QLineEdit>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/KeyEntry.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

// Static, because the constructor calls it to make the argument for MasterForm before this object
// exists.
MasterFormDescriptor ar_frmShipCode::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("ar_frmShipCode");
    d.caption = QStringLiteral(" Ship Code Maintenance");
    d.table = QStringLiteral("shipvia");
    d.keyLabel = QStringLiteral("Ship Code :");
    d.rightId = 19;
    d.numberSource = QStringLiteral("no_shipvia");
    d.lockKeyCaption = QStringLiteral("Ship Code");
    d.lockFormCaption = QStringLiteral("Ship Code Maintenance");
    d.requiredKeyLabel = QStringLiteral("Ship Code");
    d.notFoundText = QStringLiteral("Ship Code : ");
    d.duplicatePrefix = QStringLiteral("Ship Code : '");
    d.duplicateSuffix = QStringLiteral("' already exist! Enter a different Ship Code.!");
    d.deleteQuestion = QStringLiteral("Delete Current Ship Code Info ?");
    d.browseKeys = {QStringLiteral("Ship Code [Ship Code]"),
                    QStringLiteral("Description [ShipVia Description]")};
    // formName must already be set, as it picks the entry whose lookup is used. That entry has to
    // exist, since the pointer is followed at once.
    d.listDefinition = keyentry::member(d.formName)->lookup;
    return d;
}

// Built on the first call and then shared. Stored rows hold positions, 0 for "None" and 4 for "2
// Day Air", so a new service belongs at the end; inserting one earlier would change what old rows
// mean.
const QStringList& ar_frmShipCode::upsServices() {
    static const QStringList services{QStringLiteral("None"),
                                      QStringLiteral("Ground (Commercial)"),
                                      QStringLiteral("Ground (Residential)"),
                                      QStringLiteral("3 Day Select"),
                                      QStringLiteral("2 Day Air"),
                                      QStringLiteral("2 Day Air Letter"),
                                      QStringLiteral("2 Day Air AM (Commercial)"),
                                      QStringLiteral("2 Day Air AM Letter (Commercial)"),
                                      QStringLiteral("Next Day Air"),
                                      QStringLiteral("Next Day Air Letter"),
                                      QStringLiteral("Next Day Air Early AM"),
                                      QStringLiteral("Next Day Air Early AM Letter "),
                                      QStringLiteral("Next Day Air Saver"),
                                      QStringLiteral("Next Day Air Saver Letter")};
    return services;
}

ar_frmShipCode::ar_frmShipCode(QWidget* parent) : MasterForm(makeDescriptor(), parent) {
    addLabel(QStringLiteral("Label1(1)"), QStringLiteral("Description :"), 120, 150, 2100);
    txtUname = addBox(QStringLiteral("txtUname"), 2280, 150, 3960, 35);
    addLabel(QStringLiteral("Label1(2)"), QStringLiteral("Default UPS Service :"), 120, 585, 2100);
    // The combo box is placed by hand, with the left edge 2280 and width 3960 of the description
    // box so that the two line up.
    cmbUPSService = new QComboBox(bkFrame);
    cmbUPSService->setObjectName(QStringLiteral("cmbUPSService"));
    cmbUPSService->setGeometry(WindowPlacement::pixels(2280), WindowPlacement::pixels(570),
                               WindowPlacement::pixels(3960), WindowPlacement::pixels(345));
    cmbUPSService->addItems(upsServices());
    cmbUPSService->setCurrentIndex(0);
    finishForm(6420, 1080);
}

FieldList ar_frmShipCode::recordLayout() const {
    return {{QStringLiteral("uid"), FieldType::Text, 10},
            {QStringLiteral("uname"), FieldType::Text, 35},
            {QStringLiteral("defaultups"), FieldType::Integer, 0}};
}

void ar_frmShipCode::fillFields(const Recordset& row) {
    txtUname->setText(row.text(u"uname"));
    // A null counts as 0, "None". With 14 services a stored 13 selects the last one, while 14 or
    // -1 selects nothing, and checkFields then refuses the form until the user picks a service.
    const int position = row.isNull(u"defaultups") ? 0 : row.toInt(u"defaultups");
    cmbUPSService->setCurrentIndex(position >= 0 && position < cmbUPSService->count() ? position
                                                                                      : -1);
}

void ar_frmShipCode::clearFields() {
    txtUname->clear();
    cmbUPSService->setCurrentIndex(0);
}

bool ar_frmShipCode::checkFields() {
    if (cmbUPSService->currentIndex() >= 0)
        return true;
    Dialogs::beep();
    Dialogs::message(QStringLiteral("Default UPS Service is required ! "),
                     QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Warning, MsgButtons::Ok,
                     MsgAnswer::Ok, this);
    return false;
}

// The key is not written here; postRecord passes it separately.
void ar_frmShipCode::writeFields(Recordset& rs) {
    rs.setValue(u"uname", txtUname->text());
    rs.setValue(u"defaultups", cmbUPSService->currentIndex());
}

QString ar_frmShipCode::postRecord(QString& key, int mode, const Recordset& rs) {
    return desk::gServer->Update_ShipCode(key, mode, rs);
}
