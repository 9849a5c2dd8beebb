#pragma once

#include <QString>

// The workstation options of veskacc.ini and the program defaults of set_default, turned into
// the desktop's globals at start-up. An on/off option that reads empty is written back with its
// default at once, so that the file lists every option after the first start.
namespace desk {

// The options the main window reads before the login.
void readStartOptions(const QString& iniPath);
// The options read after the login (the Reports and add-on menus are the main window's).
void readSessionOptions(const QString& iniPath);
// itemdefault and sodefault of set_default, through gServer. A failed step shows message 1 of
// the helper module and the next one runs.
void readProgramDefaults();
// The money formats from the decimals of the podefault row; both stay empty without it.
void readMoneyFormats();

// The parts of a set_default row's setting01 text, as the readers split it.
struct ItemDefaults {
    QString rowDesc;
    QString colDesc;
    bool keepGroupItemNo = false;
    bool autoDash = false;
    int missingSeparators = 0;  // "|" the text lacks for its five fields
};
ItemDefaults splitItemDefaults(const QString& setting01);
// The text after the fourth "|", empty with fewer.
QString decimalsField(const QString& setting01);

}  // namespace desk
