#include "ui/FileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include "base/OwnedTempFolder.h"

namespace FileDialog {

namespace {

// Icons and type names from the name alone: Qt's provider asks the MIME database, which reads
// the first bytes of a file whose name it does not know.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot())
            return QFileIconProvider::icon(Drive);
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File")
                                : suffix.toUpper() + QStringLiteral(" File");
    }
};

NameOnlyIconProvider& iconProvider() {
    static NameOnlyIconProvider provider;
    return provider;
}

// An empty folder of this process's own, where every dialog is built. Qt's dialog lists a folder
// with Qt's own provider while it is being built: first the folder it is given, then the one it
// remembers from earlier dialogs (of this process, or from QtProject.conf of any earlier
// session), which is often the company folder. Given this folder, both are this folder, and the
// name-only provider is in place before the dialog goes to any folder that holds files.
// Without a temporary folder, the root: it holds folders, and folders are not looked into.
// Named for this process, so that the folder of one killed before it removed it goes when a later
// program makes its own (OwnedTempFolder).
QString emptyFolder() {
    static const QTemporaryDir folder = [] {
        OwnedTempFolder::removeLeftBehind();
        return QTemporaryDir(OwnedTempFolder::templateFor(QStringLiteral("dialog")));
    }();
    return folder.isValid() ? folder.path() : QDir::rootPath();
}

// Where Qt would start without a folder: the folder the last dialog ended in (Qt writes it to
// its settings as each dialog closes), else the working folder.
QString rememberedFolder() {
    const QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    const QString folder =
        settings.value(QStringLiteral("FileDialog/lastVisited")).toUrl().toLocalFile();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

}  // namespace

std::unique_ptr<QFileDialog> make(Kind kind, const QString& title, const QString& qtFilter,
                                  const QString& start, QWidget* parent) {
    // Built where nothing is listed, its provider in place, and only then pointed at a folder.
    // Never the desktop's own dialog, not even for a moment while it is built: that one lists
    // and looks into files on its own.
    const bool nativeDialogs = !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    auto dialog = std::make_unique<QFileDialog>(parent, title, emptyFolder());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !nativeDialogs);
    dialog->setIconProvider(&iconProvider());
    // The detail view's date column as wide as its dates, and room for it.
    dialog->resize(dialog->sizeHint().expandedTo(QSize(720, 420)));
    if (auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
        details->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    switch (kind) {
        case Kind::Open:
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setFileMode(QFileDialog::ExistingFile);
            break;
        case Kind::Save:
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setFileMode(QFileDialog::AnyFile);
            break;
        case Kind::Folder:
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly);
            break;
    }
    if (kind != Kind::Folder && !qtFilter.isEmpty())
        dialog->setNameFilters(qtFilter.split(QStringLiteral(";;")));
    const QFileInfo startInfo(start);
    if (start.isEmpty()) {
        dialog->setDirectory(rememberedFolder());
    } else if (startInfo.isDir()) {
        dialog->setDirectory(start);
    } else {
        if (!startInfo.path().isEmpty() && QFileInfo(startInfo.path()).isDir())
            dialog->setDirectory(startInfo.path());
        else
            dialog->setDirectory(rememberedFolder());
        if (kind != Kind::Folder)
            dialog->selectFile(startInfo.fileName());
    }
    // Its only way back is to the empty folder it was built in.
    if (auto* back = dialog->findChild<QToolButton*>(QStringLiteral("backButton")))
        back->setEnabled(false);
    return dialog;
}

QString chosenPath(const QFileDialog& dialog) {
    if (dialog.result() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

}  // namespace FileDialog
