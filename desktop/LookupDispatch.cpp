/*
 * Answers the lookup dialog's requests by opening other screens and waiting until they close.
 * installLookupSettings() puts dispatchLookup() into the dialog's program settings; a request then
 * goes to add(), source() or readOnly(), which show a screen and run it through
 * runApplicationModal(). That wait is a nested event loop, so the caller stays on the stack while
 * the user works. A new record comes back through gDialogOK and gDialogText, the same globals the
 * settings point the dialog to.
 */
#include "desktop/LookupDispatch.h"

#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <optional>

#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/Screens.h"
#include "desktop/mm_lookupsort.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace desk {

namespace {

// kind is compared with the dialog's formToAdd(), screen is the name asked of the screen registry,
// and box is the line edit that receives the proposed text. For Shipto, CreditCard and CustMemo
// that box is txtCustNo instead of txtUid.
struct AddTarget {
    const char* kind;
    const char* screen;
    const char* box;
    const char* busy;
};
// Record kinds compared exactly, letter case included.
constexpr AddTarget kAddTargets[] = {
    {"Customer", "ar_frmcust", "txtUid",
     "Customer Screen is open already and in ADD or EDIT mode!"},
    {"Vendor", "ap_frmvend", "txtUid", "Vendor Screen is open already and in ADD or EDIT mode!"},
    {"Item", "inv_frmitem", "txtUid",
     "Item Maintenance Screen is open already and in ADD or EDIT mode!"},
    {"Terms", "ar_frmTermCode", "txtUid",
     "Term Code Screen is open already and in ADD or EDIT mode!"},
    {"Shipvia", "ar_frmShipCode", "txtUid",
     "Shipping Code Screen is open already and in ADD or EDIT mode!"},
    {"Shipto", "so_frmShiptoAdd", "txtCustNo",
     "Shipping Address Screen is open already and in ADD or EDIT mode!"},
    {"SalesRep", "ar_frmSalesRep", "txtUid",
     "Salesperson Screen is open already and in ADD or EDIT mode!"},
    {"CreditCard", "ar_frmCreditCard", "txtCustNo",
     "Credit Card Screen is open already and in ADD or EDIT mode!"},
    {"CustMemo", "ar_frmCustMemo", "txtCustNo",
     "Customer Memo Screen is open already and in ADD or EDIT mode!"},
};

// source() lowers the requested name before comparing, so a target written with a capital would
// never match. screen keeps the registry's spelling, as with ar_frmqkpay and ar_frmqkPay.
struct ViewTarget {
    const char* target;  // lower case
    const char* screen;
    const char* busy;
};
constexpr ViewTarget kViewTargets[] = {
    {"ar_frmcust", "ar_frmcust", "Customer Screen is open already and in ADD or EDIT mode!"},
    {"ar_frmcreditcard", "ar_frmCreditCard",
     "Credit Card Info. Screen is open already and in ADD or EDIT mode!"},
    {"so_frmsoinv", "so_frmsoinv", "Invoice Screen is open already and in ADD or EDIT mode!"},
    {"so_frmso", "so_frmso", "Sales Order Screen is open already and in ADD or EDIT mode!"},
    {"ar_frmqkpay", "ar_frmqkPay",
     "Customer Payment Screen is open already and in ADD or EDIT mode!"},
    {"ar_frmcustmemo", "ar_frmCustMemo",
     "Customer Memo Screen is open already and in ADD or EDIT mode!"},
    {"so_frmshiptoadd", "so_frmShiptoAdd",
     "Shipping Address Screen is open already and in ADD or EDIT mode!"},
    {"po_frmpo", "po_frmpo", "Purchase Order Screen is open already and in ADD or EDIT mode!"},
    {"po_frmpoinv", "po_frmpoinv",
     "Purchase Invoice Screen is open already and in ADD or EDIT mode!"},
    {"ap_frmappay", "ap_frmApPay",
     "Vendor Payment Screen is open already and in ADD or EDIT mode!"},
    {"ar_frmbounce", "ar_frmBounce",
     "Bounce Check Screen is open already and in ADD or EDIT mode!"},
};

const char kReadOnlyTarget[] = "ar_frmcreditcard";

// The dialog serves as parent only while it is visible, because source() reports an unknown target
// after closeForDispatch().
void inform(lookup::mm_lookup& dialog, const QString& text) {
    Dialogs::message(text, lookup::mm_lookup::program().messageTitle, MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, dialog.isVisible() ? &dialog : nullptr);
}

// A visible screen of the name: true when it may be replaced (it was closed), false when it is
// busy (its message shown).
bool freeScreen(lookup::mm_lookup& dialog, const QString& name, const char* busy) {
    QWidget* open = openScreen(name);
    if (!open || !open->isVisible())
        return true;
    // A screen being edited is left as it is, so its entries are not lost; one in view mode is
    // closed and can be opened afresh.
    if (isAddingOrEditing(open)) {
        inform(dialog, QString::fromLatin1(busy));
        return false;
    }
    open->close();
    return true;
}

QWidget* ownerOf(lookup::mm_lookup& dialog) {
    return dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
}

// Refusals come before closeForDispatch(), so after an unknown kind or a busy screen the lookup
// has not been closed and the user can go on picking.
void add(lookup::mm_lookup& dialog, const QString& proposed) {
    const QString kind = dialog.formToAdd();
    const AddTarget* target = nullptr;
    for (const AddTarget& t : kAddTargets)
        if (kind == QLatin1String(t.kind))
            target = &t;
    if (!target) {
        inform(dialog, QStringLiteral("Cannot add a new data for selected type of records here !"));
        return;
    }
    const QString name = QString::fromLatin1(target->screen);
    if (kind == QLatin1String("SalesRep")) {
        // A salesperson screen in view mode is only closed: the next Add opens it.
        QWidget* open = openScreen(name);
        if (open && open->isVisible()) {
            if (isAddingOrEditing(open))
                inform(dialog, QString::fromLatin1(target->busy));
            else
                open->close();
            return;
        }
    } else if (!freeScreen(dialog, name, target->busy)) {
        return;
    }
    // Read before the lookup closes: the new screen is owned by the window behind the lookup, not
    // by the dialog that is going away.
    QWidget* owner = ownerOf(dialog);
    dialog.closeForDispatch();
    QWidget* screen = showScreen(name, owner);
    if (!screen)
        return;
    screen->setProperty("LinkTopic", QStringLiteral("LOOKUP"));
    if (auto* box = screen->findChild<QLineEdit*>(QString::fromLatin1(target->box)))
        box->setText(proposed);
    // Returns once the screen is hidden or deleted, so the result globals are read after its work.
    // The screen pointer may be dangling from here on and must not be used again.
    runApplicationModal(screen);
    if (gDialogOK)
        dialog.takePick(gDialogText);
}

void source(lookup::mm_lookup& dialog, const QString& key) {
    QWidget* owner = ownerOf(dialog);
    dialog.closeForDispatch();
    // Held in an optional so that the cursor can be given back before the modal run, which would
    // otherwise keep it busy for as long as the user looks at the record. The early returns
    // restore it through the destructor.
    std::optional<BusyCursor> busy;
    busy.emplace();
    try {
        const QString target = dialog.formToView().toLower();
        const ViewTarget* row = nullptr;
        for (const ViewTarget& t : kViewTargets)
            if (target == QLatin1String(t.target))
                row = &t;
        if (!row) {
            inform(dialog, QStringLiteral("Cannot view data for selected type of records here !"));
            return;
        }
        const QString name = QString::fromLatin1(row->screen);
        if (!freeScreen(dialog, name, row->busy))
            return;
        QWidget* screen = showScreen(name, owner);
        if (!screen)
            return;
        // Called by name because the screen is known here only as a QWidget: it needs an invokable
        // showscreen taking one QString. The direct call fills the record in before the modal run
        // starts.
        QMetaObject::invokeMethod(screen, "showscreen", Qt::DirectConnection, Q_ARG(QString, key));
        busy.reset();
        runApplicationModal(screen);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Unlike source(), this leaves the lookup open as the owner of the screen, compares the target
// with letter case, and serves the credit card screen alone. Its editing buttons are hidden before
// the record is shown.
void readOnly(lookup::mm_lookup& dialog, const QString& key) {
    if (dialog.formToView() != QLatin1String(kReadOnlyTarget))
        return;
    QWidget* screen = showScreen(QStringLiteral("ar_frmCreditCard"), &dialog);
    if (!screen)
        return;
    for (const char* name : {"btnAdd", "btnEdit", "btnCancel", "btnSave", "btnDelete", "btnList"})
        if (auto* b = screen->findChild<QWidget*>(QString::fromLatin1(name)))
            b->hide();
    QMetaObject::invokeMethod(screen, "showscreen", Qt::DirectConnection, Q_ARG(QString, key));
    runApplicationModal(screen);
}

}  // namespace

// A screen without a btnAdd counts as not busy, so freeScreen() closes it without asking.
bool isAddingOrEditing(const QWidget* screen) {
    if (!screen || !screen->isVisible())
        return false;
    const auto* add = screen->findChild<QPushButton*>(QStringLiteral("btnAdd"));
    return add && !add->isEnabled();
}

void runApplicationModal(QWidget* screen) {
    // Qt applies a changed modality only when a window is shown anew, hence the hide first. The
    // wait installs its event filter after this, so this hide cannot end it.
    screen->hide();
    screen->setWindowModality(Qt::ApplicationModal);
    screen->show();
    waitWhileShown(screen);
}

void waitWhileShown(QWidget* screen) {
    // The screen may delete itself while the loop runs; the guard then turns null and the clean-up
    // below is skipped.
    QPointer<QWidget> guard(screen);
    QEventLoop loop;
    QObject::connect(screen, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A screen that is only hidden (not deleted when closed) ends the wait as well.
    struct HideWatch : QObject {
        QEventLoop* loop;
        explicit HideWatch(QEventLoop* l) : loop(l) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Hide)
                loop->quit();
            // False lets the event go on to the screen, which still handles its own hiding.
            return false;
        }
    } watch(&loop);
    screen->installEventFilter(&watch);
    // A screen that closed itself while being shown has already sent its Hide event; entering the
    // loop then would wait for one that may not come.
    if (screen->isVisible())
        loop.exec();
    if (guard) {
        guard->removeEventFilter(&watch);
        guard->setWindowModality(Qt::NonModal);
    }
}

// For Add the key is the text proposed for the new record; for the two views it is the key of the
// record to show.
void dispatchLookup(lookup::mm_lookup& dialog, lookup::DispatchRequest request,
                    const QString& key) {
    switch (request) {
        case lookup::DispatchRequest::Add:
            add(dialog, key);
            break;
        case lookup::DispatchRequest::Source:
            source(dialog, key);
            break;
        case lookup::DispatchRequest::ReadOnlyView:
            readOnly(dialog, key);
            break;
    }
}

void installLookupSettings() {
    lookup::LookupProgram p;
    p.kind = lookup::LookupProgram::Kind::Desktop;
    p.messageTitle = QString::fromLatin1(Module1::kDesktopTitle);
    // Pointers, not values: the dialog and the screens opened from it share one result, which
    // add() reads after the modal run.
    p.dialogOK = &gDialogOK;
    p.dialogText = &gDialogText;
    p.searchOpen = &gSearchOpen;
    // The keys are returned however the sort dialog was closed, as the result of execDialog() is
    // not looked at. Without a grid the dialog has no parent.
    p.sortDialog = [](grid::SpreadGrid* grid) {
        mm_lookupsort sort(grid ? grid->window() : nullptr);
        sort.setSourceVaSpread(grid);
        Dialogs::execDialog(sort);
        return sort.sortKeys();
    };
    p.dispatcher = &dispatchLookup;
    p.rowDesc = gRowDesc;
    p.colDesc = gColDesc;
    lookup::mm_lookup::setProgram(p);
}

}  // namespace desk
