#include "ui/FileDialog.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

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

}  // namespace

std::unique_ptr<QFileDialog> make(Kind kind, const QString& title, const QString& qtFilter,
                                  const QString& start, QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, title);
    // Before anything is listed: the provider decides what the listing reads.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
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
        // Qt's default folder.
    } else if (startInfo.isDir()) {
        dialog->setDirectory(start);
    } else {
        if (!startInfo.path().isEmpty() && QFileInfo(startInfo.path()).isDir())
            dialog->setDirectory(startInfo.path());
        if (kind != Kind::Folder)
            dialog->selectFile(startInfo.fileName());
    }
    return dialog;
}

QString chosenPath(const QFileDialog& dialog) {
    if (dialog.result() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

}  // namespace FileDialog
