/*
 * Builds a lookup dialog on the company database, applies the caller's options and runs it to a
 * pick. The Add and Source targets set here are what the dispatcher later reads back from the
 * dialog to choose a screen. gServer must be set before pickFromLookup() is called.
 */
#include "desktop/LookupPick.h"

#include <QPushButton>

#include "common/lookup/LookupSource.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace desk {

void offerAdd(lookup::mm_lookup& dialog, const QString& kind, const QString& key) {
    dialog.setFormToAdd(kind, key);
    if (auto* add = dialog.findChild<QPushButton*>(QStringLiteral("btnAdd")))
        add->setVisible(true);
}

void offerSource(lookup::mm_lookup& dialog, const QString& form) {
    dialog.setFormToView(form);
    if (auto* source = dialog.findChild<QPushButton*>(QStringLiteral("btnSource")))
        source->setVisible(true);
}

std::optional<QString> pickFromLookup(QWidget* parent, const lookup::LookupDefinition& definition,
                                      const LookupPickOptions& options) {
    lookup::mm_lookup dlg(lookup::sourceOf(*gServer), parent);
    if (options.unpaged)
        dlg.setPagingEnabled(false);
    dlg.set_InitialArgument(definition);
    // The buttons are changed after the definition is set, so these states have the last word over
    // any it gives them.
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
    if (!options.addTarget.isEmpty())
        offerAdd(dlg, options.addTarget, options.addKey);
    if (!options.viewTarget.isEmpty())
        offerSource(dlg, options.viewTarget);
    // Clears the result of an earlier dialog: the dispatcher's add() takes gDialogText as the pick
    // whenever this flag is true after the master screen closes.
    gDialogOK = false;
    Dialogs::execDialog(dlg);
    if (!dlg.dialogOK())
        return std::nullopt;
    // An empty text is still a pick here; only nullopt means that nothing was chosen.
    return dlg.dialogText();
}

}  // namespace desk
