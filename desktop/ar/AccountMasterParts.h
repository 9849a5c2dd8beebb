#pragma once

#include <QList>
#include <QString>

#include "desktop/ar/AccountMaster.h"

// The parts the customer and the vendor master have alike: the texts of the frame built from
// the party's name, the record's address, contact and closing fields, and the boxes of the
// address and the contacts.
namespace accountparts {

// The frame's texts and settings for a master of `party` ("Customer", "Vendor"); the browse
// keys and the form's own extras are left to the form.
MasterFormDescriptor descriptor(const QString& formName, const QString& party, const QString& table,
                                int rightId, const QString& numberSource);

FieldList addressFields();  // uid .. shipvia
FieldList contactFields();  // contact .. email, terms
// custom1 .. custom5, the comment as the form keeps it, and the add/modify stamps.
FieldList closingFields(const FieldDef& comment);

// Address lines, city, state and zip, country; the state box as the form enters it.
QList<AccountKind::Entry> addressEntries(AccountKind::Box stateBox);
QList<AccountKind::Entry> contactEntries();  // contacts, telephones, fax, e-mail

}  // namespace accountparts
