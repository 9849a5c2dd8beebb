#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The report and add-on programs beside the desktop, read once at start: the report table
// (every program of the Reports folder) and the add-on table (every program in a subfolder of
// admodule), each row with the program's version information.
namespace desk {

inline const QStringList kModuleKeys = {"AR", "SO", "IN", "AP", "PO", "BA", "SY"};

struct ReportRow {
    QString module;    // the module code; "IV" for the document print programs
    QString title;     // shown in the report list and the Reports menus
    QString number;    // report number, a sort key
    QString fileName;  // the program's file name
    QString kind;      // "G": a general report, anything else custom
    bool general() const { return kind.startsWith(u'G'); }
};

struct AddOnRow {
    QString folder;  // the admodule subfolder
    QString description;
    QString productName;
    QString fileName;
    QString kind;
    QString path;  // absolute path of the program
};

// Program files of a folder: regular executable files, in name order.
QStringList programFiles(const QString& folder);

// Every program of the Reports folder, in name order, with its version information. messages
// receives the texts to show for programs whose information could not be read.
QList<ReportRow> listReportPrograms(const QString& reportsFolder, QStringList* messages);
// By module, general reports first, then by report number.
void sortReportTable(QList<ReportRow>& rows);

// Rewrites veskRpt.ini of the Reports folder: every program's Running key empty, Normal empty.
// False when the file could not be written.
bool resetReportHandOff(const QString& reportsFolder);

// The programs of every subfolder of admodule; when at least one is listed, veskApp.ini of
// admodule is rewritten.
QList<AddOnRow> listAddOnPrograms(const QString& admoduleFolder, QStringList* messages);

// The reports of one module in the order of the report list: general reports, then custom.
QList<ReportRow> reportsOfModule(const QList<ReportRow>& table, const QString& key);

}  // namespace desk
