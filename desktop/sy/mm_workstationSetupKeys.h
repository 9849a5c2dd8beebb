#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The workstation options' vocabulary in veskacc.ini: which key of which section each control of
// the options form shows, the values it offers, what the form writes when the key is missing
// or empty, and the program-wide value a save sets.
namespace workstation {

enum class Tab { General, Search, Popup, Report };

enum class Kind {
    Printer,     // an installed printer's name
    Copies,      // "1" to "9"
    Text,        // free text
    Style,       // one of the key's print styles
    Flag,        // "Y" or "N"
    Days,        // a number of days as text
    Choice,      // one of the listed values (report font, size, line space)
    ReportType,  // option buttons, one per value
};

struct Key {
    Tab tab;
    QString section;
    QString key;
    QString control;  // the control's object name
    Kind kind;
    QStringList values;    // the list the control offers, in order
    QString loadDefault;   // written by the load when the key reads empty; empty: nothing
    bool* flag = nullptr;  // the program-wide on/off value a save sets
};

// Every key, in the order of the form's tabs.
const QList<Key>& keys();
// The key of a control; throws std::out_of_range for a name not in the table.
const Key& keyOf(const QString& control);

// The invoice styles both invoice style lists offer.
const QStringList& invoiceStyles();

// The check-box keys in the order the load reads and writes them, and the search keys it only
// reads; the save writes every flag in saveFlagOrder().
QStringList popupLoadOrder();
QStringList searchLoadOrder();
QStringList saveFlagOrder();
// The style lists in load order and in save order (they differ in where SO Format stands).
QStringList styleLoadOrder();
QStringList styleSaveOrder();

}  // namespace workstation
