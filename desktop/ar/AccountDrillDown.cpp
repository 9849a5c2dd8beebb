/*
 * Maps the type key of a history row to the screen that shows its document, and opens it there.
 * Two constant tables, one for customers and one for vendors, hold screen, right and focus
 * behaviour; targetOf searches them and openDocument acts on the entry found.
 */
#include "desktop/ar/AccountDrillDown.h"

#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <span>

#include "common/Module1.h"
#include "desktop/DrillDown.h"
#include "desktop/Rights.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"

namespace accountdrill {

namespace {

struct Row {
    const char* code;
    int marked;  // 1 with "|AR", 0 without, -1 either
    Target target;
};

// A code listed twice has one row for each mark, so at most one row matches a key and the order is
// free.
constexpr Row kCustomer[] = {
    {"INV", 0, {"so_frmsoinv", 14, true, true}},
    {"INV", 1, {"ar_frmArinv", 5, false, true}},
    {"C/M", 0, {"so_frmsocrd", 15, false, true}},
    {"C/M", 1, {"ar_frmArcrd", 6, false, true}},
    {"C/A", -1, {"ar_frmCreditapply", 7, false, true}},
    {"PRE", -1, {"ar_frmprePay", 16, false, true}},
    {"P/A", -1, {"ar_frmprepayapply", 17, false, true}},
    {"PDC", -1, {"ar_frmPdc", 4, false, true}},
    {"PAY", -1, {"ar_frmqkPay", 2, false, true}},
    {"RFN", -1, {"ar_frmRefund", 8, false, false}},
    {"NSF", -1, {"ar_frmBounce", 3, false, false}},
    {"B/F", -1, {"ar_frmBounce", 3, false, false}},
};

constexpr Row kVendor[] = {
    {"INV", 0, {"po_frmpoinv", 36, true, true}},
    {"INV", 1, {"ap_frmApinv", 27, false, true}},
    {"D/M", 0, {"po_frmpocrd", 37, false, true}},
    {"D/M", 1, {"ap_frmApdeb", 29, false, true}},
    {"D/A", -1, {"ap_frmDebitapply", 30, false, true}},
    {"PRE", -1, {"ap_frmprePay", 38, false, true}},
    {"P/A", -1, {"ap_frmprepayapply", 39, false, true}},
    {"PAY", -1, {"ap_frmApPay", 28, false, true}},
    {"RFN", -1, {"ap_frmrefund", 31, false, false}},
    {"B/O", -1, {"po_frmpo", 35, false, true}},
    {"P/O", -1, {"po_frmpo", 35, false, true}},
};

constexpr Target kSalesOrder{"so_frmso", 13, false, true};

}  // namespace

// "INV|AR" splits at the bar into code INV with mark 1 and gives ar_frmArinv for a customer; plain
// "INV" gives so_frmsoinv. "PAY" matches through its -1. A code missing from the chosen table,
// such as NSF for a vendor, gives nullptr, which the caller must test. The result points into a
// constant table and is not to be deleted.
const Target* targetOf(bool customer, const QString& typeKey) {
    const qsizetype bar = typeKey.indexOf(u'|');
    const QString code = bar < 0 ? typeKey : typeKey.left(bar);
    const int marked = bar < 0 ? 0 : 1;
    // The tables differ in length, so both are turned into spans to give the conditional one type.
    for (const Row& r : customer ? std::span<const Row>(kCustomer) : std::span<const Row>(kVendor))
        if (code == QLatin1String(r.code) && (r.marked < 0 || r.marked == marked))
            return &r.target;
    return nullptr;
}

const Target& salesOrder() {
    return kSalesOrder;
}

void openDocument(const Target& target, const QString& number, QWidget* owner) {
    if (number.isEmpty())
        return;
    BusyCursor busy;
    if (!Module1::checkUserRight(target.right, QStringLiteral("VIEW")))
        return;
    QWidget* shown = desk::openDetail(QString::fromLatin1(target.screen), number, owner);
    // A missing or disabled btnExit means the screen did not take the document, so focus stays
    // where it is and no beep sounds.
    const auto* exit = shown ? shown->findChild<QPushButton*>(QStringLiteral("btnExit")) : nullptr;
    if (!exit || !exit->isEnabled())
        return;
    auto* tabs = target.tabFirst ? shown->findChild<QTabWidget*>(QStringLiteral("bkTab")) : nullptr;
    if (tabs)
        tabs->setFocus();
    else
        shown->activateWindow();
    if (target.beep)
        Dialogs::beep();
}

}  // namespace accountdrill
