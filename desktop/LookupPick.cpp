#include "desktop/LookupPick.h"

#include <QPushButton>

#include "common/lookup/LookupSource.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace desk {

std::optional<QString> pickFromLookup(QWidget* parent, const lookup::LookupDefinition& definition,
                                      const LookupPickOptions& options) {
    lookup::mm_lookup dlg(lookup::sourceOf(*gServer), parent);
    if (options.unpaged)
        dlg.setPagingEnabled(false);
    dlg.set_InitialArgument(definition);
    if (options.unpaged) {
        if (auto* all = dlg.findChild<QPushButton*>(QStringLiteral("btnShowAll")))
            all->setEnabled(false);
        if (auto* sort = dlg.findChild<QPushButton*>(QStringLiteral("btnSort")))
            sort->setVisible(true);
    }
    if (options.hideShowAll)
        if (auto* all = dlg.findChild<QPushButton*>(QStringLiteral("btnShowAll")))
            all->hide();
    if (options.newestOnTop)
        dlg.set_OptionalArgument(QStringLiteral("True"));
    if (!options.addTarget.isEmpty()) {
        if (auto* add = dlg.findChild<QPushButton*>(QStringLiteral("btnAdd")))
            add->setVisible(true);
        dlg.setFormToAdd(options.addTarget, options.addKey);
    }
    gDialogOK = false;
    Dialogs::execDialog(dlg);
    if (!dlg.dialogOK())
        return std::nullopt;
    return dlg.dialogText();
}

}  // namespace desk
