#pragma once

#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

// The file dialogs of the programs: Qt's own dialog, never the desktop's native one, listing
// files by name and kind only. The usual icon and type columns look into every file listed
// (to tell an SQLite database from other files), and opening the company database that way
// drops this program's locks on it (base/CompanyFile.h); these dialogs read nothing but the
// folder.
namespace FileDialog {

enum class Kind { Open, Save, Folder };

// A dialog of that kind, not yet shown: title, the filter in Qt's form, the start path (a
// folder, or a folder joined with a file name).
std::unique_ptr<QFileDialog> make(Kind kind, const QString& title, const QString& qtFilter,
                                  const QString& start, QWidget* parent = nullptr);

// The chosen path of a dialog that ended; empty when it was cancelled.
QString chosenPath(const QFileDialog& dialog);

}  // namespace FileDialog
