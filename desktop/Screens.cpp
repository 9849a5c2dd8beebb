#include "desktop/Screens.h"

#include <QGuiApplication>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <stdexcept>

#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "desktop/PrepaymentForm.h"
#include "desktop/Rights.h"
#include "desktop/ap/ap_frmApPay.h"
#include "desktop/ap/ap_frmCreditCard.h"
#include "desktop/ap/ap_frmDefaultDeposit.h"
#include "desktop/ap/ap_frmrefund.h"
#include "desktop/ap/ap_frmvend.h"
#include "desktop/ar/BeginningBalanceForm.h"
#include "desktop/ar/MemoApplyForm.h"
#include "desktop/ar/OpenItemForm.h"
#include "desktop/ar/ar_frmBounce.h"
#include "desktop/ar/ar_frmCreditCard.h"
#include "desktop/ar/ar_frmCustMemo.h"
#include "desktop/ar/ar_frmPdc.h"
#include "desktop/ar/ar_frmPdcDeposit.h"
#include "desktop/ar/ar_frmRefund.h"
#include "desktop/ar/ar_frmSalesRep.h"
#include "desktop/ar/ar_frmShipCode.h"
#include "desktop/ar/ar_frmTermCode.h"
#include "desktop/ar/ar_frmcust.h"
#include "desktop/ar/ar_frmcustInquiry.h"
#include "desktop/ar/ar_frmqkPay.h"
#include "desktop/ba/AccountForm.h"
#include "desktop/ba/ba_frmBankRec.h"
#include "desktop/ba/ba_frmDefaultDeposit.h"
#include "desktop/ba/ba_frmDeposit.h"
#include "desktop/ba/ba_frmFundTransfer.h"
#include "desktop/ba/gl_frmBankInquiry.h"
#include "desktop/in/inv_BegInventory.h"
#include "desktop/in/inv_frmStockTracking.h"
#include "desktop/in/inv_frmitem.h"
#include "desktop/in/inv_frmpcode.h"
#include "desktop/in/inv_invAdjust.h"
#include "desktop/mm_frmmain.h"
#include "desktop/po/PurchaseForm.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "desktop/so/so_GroupInput.h"
#include "desktop/so/so_MatrixInput.h"
#include "desktop/so/so_frmFCharge.h"
#include "desktop/so/so_frmPickticket.h"
#include "desktop/so/so_frmRemarkCode.h"
#include "desktop/so/so_frmShiptoAdd.h"
#include "desktop/so/so_frmso.h"
#include "desktop/so/so_pTicket.h"
#include "desktop/so/so_pTicketInv.h"
#include "desktop/sy/mm_CloseSystem.h"
#include "desktop/sy/mm_CompanyInfo.h"
#include "desktop/sy/mm_NextNoSetup.h"
#include "desktop/sy/mm_SystemDefault.h"
#include "desktop/sy/mm_frmUserList.h"
#include "desktop/sy/mm_frmUserRight.h"
#include "desktop/sy/mm_prtShipLabel.h"
#include "desktop/sy/mm_setGridWidth.h"
#include "desktop/sy/mm_workstationSetup.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowSurface.h"

namespace desk {

namespace {

struct Registry {
    QHash<QString, ScreenFactory> factories;
    QHash<QString, QPointer<QWidget>> open;
};

// The forms built so far; each later screen adds its line here.
void addBuiltIns(Registry& r) {
    r.factories.insert(QStringLiteral("mm_frmcalendar"),
                       [](QWidget* owner) { return new mm_frmcalendar(owner); });
    r.factories.insert(QStringLiteral("ar_frmTermCode"),
                       [](QWidget* owner) { return new ar_frmTermCode(owner); });
    r.factories.insert(QStringLiteral("ar_frmShipCode"),
                       [](QWidget* owner) { return new ar_frmShipCode(owner); });
    r.factories.insert(QStringLiteral("ar_frmSalesRep"),
                       [](QWidget* owner) { return new ar_frmSalesRep(owner); });
    // Shipping labels: the invoice form's F11 hands over its number with setInvoiceRange.
    r.factories.insert(QStringLiteral("mm_prtShipLabel"),
                       [](QWidget* owner) { return new mm_prtShipLabel(owner); });
    // Company setup. The rights form lists the add-on programs the main window found.
    r.factories.insert(QStringLiteral("mm_frmUserList"),
                       [](QWidget* owner) { return new mm_frmUserList(owner); });
    r.factories.insert(QStringLiteral("mm_frmUserRight"), [](QWidget* owner) {
        const auto* main = qobject_cast<mm_frmmain*>(owner);
        return new mm_frmUserRight(owner, main ? main->addOnTable() : QList<AddOnRow>{});
    });
    r.factories.insert(QStringLiteral("mm_NextNoSetup"),
                       [](QWidget* owner) { return new mm_NextNoSetup(owner); });
    r.factories.insert(QStringLiteral("mm_CloseSystem"),
                       [](QWidget* owner) { return new mm_CloseSystem(owner); });
    r.factories.insert(QStringLiteral("mm_CompanyInfo"),
                       [](QWidget* owner) { return new mm_CompanyInfo(owner); });
    // Customer companions.
    r.factories.insert(QStringLiteral("ar_frmCreditCard"),
                       [](QWidget* owner) { return new ar_frmCreditCard(owner); });
    r.factories.insert(QStringLiteral("ap_frmCreditCard"),
                       [](QWidget* owner) { return new ap_frmCreditCard(owner); });
    r.factories.insert(QStringLiteral("ar_frmCustMemo"),
                       [](QWidget* owner) { return new ar_frmCustMemo(owner); });
    // Options.
    r.factories.insert(QStringLiteral("mm_workstationSetup"),
                       [](QWidget* owner) { return new mm_workstationSetup(owner); });
    r.factories.insert(QStringLiteral("mm_SystemDefault"),
                       [](QWidget* owner) { return new mm_SystemDefault(owner); });
    r.factories.insert(QStringLiteral("mm_setGridWidth"), [](QWidget* owner) {
        return new mm_setGridWidth(mm_setGridWidth::Kind::Widths, owner);
    });
    r.factories.insert(QStringLiteral("mm_setTabStop"),
                       [](QWidget* owner) { return new mm_setTabStop(owner); });
    r.factories.insert(QStringLiteral("ap_frmDefaultDeposit"),
                       [](QWidget* owner) { return new ap_frmDefaultDeposit(owner); });
    // The customer status inquiry: F4 of the entry forms hands it the customer by
    // setCustomerNo.
    r.factories.insert(QStringLiteral("ar_frmcustInquiry"),
                       [](QWidget* owner) { return new ar_frmcustInquiry(owner); });
    // The freight of the open pick tickets.
    r.factories.insert(QStringLiteral("so_frmFCharge"),
                       [](QWidget* owner) { return new so_frmFCharge(owner); });
    // Pick ticket generation and batch invoicing.
    r.factories.insert(QStringLiteral("so_pTicket"),
                       [](QWidget* owner) { return new so_pTicket(owner); });
    r.factories.insert(QStringLiteral("so_pTicketInv"),
                       [](QWidget* owner) { return new so_pTicketInv(owner); });
    // Sales order entry: ship-to addresses and remark codes.
    r.factories.insert(QStringLiteral("so_frmShiptoAdd"),
                       [](QWidget* owner) { return new so_frmShiptoAdd(owner); });
    r.factories.insert(QStringLiteral("so_frmRemarkCode"),
                       [](QWidget* owner) { return new so_frmRemarkCode(owner); });
    // The customer and vendor masters.
    r.factories.insert(QStringLiteral("ar_frmcust"),
                       [](QWidget* owner) { return new ar_frmcust(owner); });
    r.factories.insert(QStringLiteral("ap_frmvend"),
                       [](QWidget* owner) { return new ap_frmvend(owner); });
    // Price codes: the sales price rules by item and customer.
    r.factories.insert(QStringLiteral("inv_frmpcode"),
                       [](QWidget* owner) { return new inv_frmpcode(owner); });
    // The inventory tracking inquiry.
    r.factories.insert(QStringLiteral("inv_frmStockTracking"),
                       [](QWidget* owner) { return new inv_frmStockTracking(owner); });
    // The stock registers: the cost adjustment is the stock adjustment in its cost mode.
    r.factories.insert(QStringLiteral("inv_invAdjust"), [](QWidget* owner) {
        return new inv_invAdjust(inv_invAdjust::Kind::Stock, owner);
    });
    r.factories.insert(QStringLiteral("inv_invCostAdjust"), [](QWidget* owner) {
        return new inv_invAdjust(inv_invAdjust::Kind::Cost, owner);
    });
    r.factories.insert(QStringLiteral("inv_BegInventory"),
                       [](QWidget* owner) { return new inv_BegInventory(owner); });
    // The sales order entry.
    r.factories.insert(QStringLiteral("so_frmso"),
                       [](QWidget* owner) { return new so_frmso(owner); });
    // The pick ticket maintenance (its menu entry checks no right).
    r.factories.insert(QStringLiteral("so_frmPickticket"),
                       [](QWidget* owner) { return new so_frmPickticket(owner); });
    // The line-entry dialogs of the document forms, in their sales and purchase modes.
    r.factories.insert(QStringLiteral("so_MatrixInput"), [](QWidget* owner) {
        return new so_MatrixInput(so_MatrixInput::Mode::Sales, owner);
    });
    r.factories.insert(QStringLiteral("po_MatrixInput"), [](QWidget* owner) {
        return new so_MatrixInput(so_MatrixInput::Mode::Purchase, owner);
    });
    r.factories.insert(QStringLiteral("so_GroupInput"), [](QWidget* owner) {
        return new so_GroupInput(so_GroupInput::Mode::Sales, owner);
    });
    r.factories.insert(QStringLiteral("po_GroupInput"), [](QWidget* owner) {
        return new so_GroupInput(so_GroupInput::Mode::Purchase, owner);
    });
    // The sales invoice and credit memo entries: one form, two policies.
    r.factories.insert(QStringLiteral("so_frmsoinv"), [](QWidget* owner) {
        return new SalesInvoiceForm(SalesInvoicePolicy::invoice(), owner);
    });
    r.factories.insert(QStringLiteral("so_frmsocrd"), [](QWidget* owner) {
        return new SalesInvoiceForm(SalesInvoicePolicy::creditMemoPolicy(), owner);
    });
    // The item master; the lookups' Add opens it in their caller context.
    r.factories.insert(QStringLiteral("inv_frmitem"),
                       [](QWidget* owner) { return new inv_frmitem(owner); });
    // Cash forms: customer payments, post-dated checks and their conversion into payments.
    r.factories.insert(QStringLiteral("ar_frmqkPay"),
                       [](QWidget* owner) { return new ar_frmqkPay(owner); });
    r.factories.insert(QStringLiteral("ar_frmPdc"),
                       [](QWidget* owner) { return new ar_frmPdc(owner); });
    r.factories.insert(QStringLiteral("ar_frmPdcDeposit"),
                       [](QWidget* owner) { return new ar_frmPdcDeposit(owner); });
    // Cash forms that pay out of a bank account or refund: vendor payments, refunds to
    // customers and from vendors.
    r.factories.insert(QStringLiteral("ap_frmApPay"),
                       [](QWidget* owner) { return new ap_frmApPay(owner); });
    r.factories.insert(QStringLiteral("ar_frmRefund"),
                       [](QWidget* owner) { return new ar_frmRefund(owner); });
    r.factories.insert(QStringLiteral("ap_frmrefund"),
                       [](QWidget* owner) { return new ap_frmrefund(owner); });
    // Deposits and prepayments of both ledgers.
    r.factories.insert(QStringLiteral("ar_frmBounce"),
                       [](QWidget* owner) { return new ar_frmBounce(owner); });
    r.factories.insert(QStringLiteral("ar_frmprePay"),
                       [](QWidget* owner) { return new ar_frmprePay(owner); });
    r.factories.insert(QStringLiteral("ap_frmprePay"),
                       [](QWidget* owner) { return new ap_frmprePay(owner); });
    // The bank module: one account form for bank and for income and expense accounts.
    r.factories.insert(QStringLiteral("gl_frmBank"), [](QWidget* owner) {
        return new AccountForm(AccountForm::Kind::Bank, owner);
    });
    r.factories.insert(QStringLiteral("gl_frmAcct"), [](QWidget* owner) {
        return new AccountForm(AccountForm::Kind::IncomeExpense, owner);
    });
    r.factories.insert(QStringLiteral("ba_frmDefaultDeposit"),
                       [](QWidget* owner) { return new ba_frmDefaultDeposit(owner); });
    r.factories.insert(QStringLiteral("ba_frmDeposit"),
                       [](QWidget* owner) { return new ba_frmDeposit(owner); });
    // The opening balances of both ledgers: one list editor.
    for (bool customers : {true, false})
        r.factories.insert(beginningBalanceSide(customers).formName, [customers](QWidget* owner) {
            return new BeginningBalanceForm(customers, owner);
        });
    // The memo applications of both ledgers: one form.
    for (bool receivables : {true, false})
        r.factories.insert(
            MemoApplyForm::descriptorFor(receivables).formName,
            [receivables](QWidget* owner) { return new MemoApplyForm(receivables, owner); });
    // The deposit applications of both ledgers: the memo application form on deposits.
    for (bool receivables : {true, false})
        r.factories.insert(
            MemoApplyForm::descriptorFor(receivables, MemoApplyForm::Source::Deposit).formName,
            [receivables](QWidget* owner) {
                return new MemoApplyForm(receivables, MemoApplyForm::Source::Deposit, owner);
            });
    // Fund transfers between bank accounts, bank reconciliations, the transaction journal.
    r.factories.insert(QStringLiteral("ba_frmFundTransfer"),
                       [](QWidget* owner) { return new ba_frmFundTransfer(owner); });
    r.factories.insert(QStringLiteral("ba_frmBankRec"),
                       [](QWidget* owner) { return new ba_frmBankRec(owner); });
    r.factories.insert(QStringLiteral("gl_frmBankInquiry"),
                       [](QWidget* owner) { return new gl_frmBankInquiry(owner); });
    // The purchase documents: one form, each with its policy.
    for (purchase::Kind kind :
         {purchase::Kind::Order, purchase::Kind::Receipt, purchase::Kind::DebitMemo})
        r.factories.insert(purchase::policy(kind).formName,
                           [kind](QWidget* owner) { return purchase::createForm(kind, owner); });
    // The open-item document forms: one form, each with its design.
    for (openitem::Kind kind : {openitem::Kind::ArInvoice, openitem::Kind::ArCreditMemo,
                                openitem::Kind::ApInvoice, openitem::Kind::ApDebitMemo}) {
        const openitem::Design& design = openitem::design(kind);
        r.factories.insert(design.frame.formName,
                           [&design](QWidget* owner) { return new OpenItemForm(design, owner); });
    }
}

// The window captions of the screens, as users know them from the screens themselves; the
// "not built yet." notice names a screen by it.
QString captionOf(const QString& name) {
    static const QHash<QString, QString> captions = [] {
        const char* const table[][2] = {
            {"ap_frmApdeb", "A/P Debit Memo Entry"},
            {"ap_frmApinv", "A/P Invoice Entry"},
            {"ap_frmApPay", "A/P Payment Entry"},
            {"ap_frmBegBal", "Vendor Beginning Balance"},
            {"ap_frmCreditCard", "Company Credit Card Info. Maintenance"},
            {"ap_frmDebitapply", "Apply Open Debits"},
            {"ap_frmDefaultDeposit", "Default Bank Setup for Cash, Checks & Credit Cards"},
            {"ap_frmprePay", "Vendor Deposit / Prepayment Entry"},
            {"ap_frmprepayapply", "Apply Deposit/Prepayment to Open Invoices (Account Payable)"},
            {"ap_frmrefund", "Refund from Vendor Entry"},
            {"ap_frmvend", "Vendor Maintenance"},
            {"ar_frmArcrd", "A/R Credit Memo Entry"},
            {"ar_frmArinv", "A/R Debit Invoice Entry"},
            {"ar_frmBegBal", "Customer Beginning Balance"},
            {"ar_frmBounce", "Bounce Check Entry"},
            {"ar_frmCreditapply", "Apply Open Credits"},
            {"ar_frmCreditCard", "Credit Card Info. Maintenance"},
            {"ar_frmcust", "Customer Maintenance"},
            {"ar_frmCustMemo", "Customer Memo Maintenance"},
            {"ar_frmcustInquiry", "Customer Status Inquiry"},
            {"ar_frmPdc", "Customer Postdate Check (PDC) Entry"},
            {"ar_frmPdcDeposit", "Convert Postdate Check(s) to Payments"},
            {"ar_frmprePay", "Customer Deposit / Prepayment Entry"},
            {"ar_frmprepayapply", "Apply Deposit/Prepayment to Open Invoices"},
            {"ar_frmqkPay", "Customer Payment Entry"},
            {"ar_frmRefund", "Refund to Customer Entry"},
            {"ar_frmSalesRep", "Salesperson Maintenance"},
            {"ar_frmShipCode", "Shipping Code Setup"},
            {"ar_frmTermCode", "Term Code Maintenance"},
            {"ba_frmBankRec", "Bank Reconcile"},
            {"ba_frmDefaultDeposit", "Default Deposit Bank Setup"},
            {"ba_frmDeposit", "Bank Deposit Entry"},
            {"ba_frmFundTransfer", "Fund Transfer Entry"},
            {"gl_frmAcct", "Income/Expense Code Setup"},
            {"gl_frmBank", "Bank Maintenance"},
            {"gl_frmBankInquiry", "Bank Transaction Journal"},
            {"inv_BegInventory", "Beginning Inventory Entry"},
            {"inv_frmitem", "Item Maintenance"},
            {"inv_frmpcode", "Sales Price Structure Setup"},
            {"inv_frmStockTracking", "Inventory Tracking"},
            {"inv_invAdjust", "Inventory Adjustment Entry"},
            {"inv_invCostAdjust", "Item Cost Adjustment Entry"},
            {"mm_CloseSystem", "System Transaction Date Closing"},
            {"mm_CompanyInfo", "Company Information"},
            {"mm_NextNoSetup", "Number method Setup"},
            {"mm_frmUserList", "User Maintenance"},
            {"mm_frmUserRight", "User Right Maintenance"},
            {"mm_prtShipLabel", "Print Shipping Label"},
            {"mm_SystemDefault", "Program Options"},
            {"mm_workstationSetup", "WorkStation Setup"},
            {"po_frmpo", "Purchase Order Entry"},
            {"po_frmpocrd", "Purchase Debit Memo Entry"},
            {"po_frmpoinv", "Purchase Order Invoice Entry ( Enter Invoice & Receive Items)"},
            {"so_frmFCharge", "Freight Charge Update ..."},
            {"so_frmPickticket", "Pickticket Maintenance (View/Modify Generated Picktickets)"},
            {"so_frmRemarkCode", "Remark Maintenance"},
            {"so_frmShiptoAdd", "Ship to Address Maintenance"},
            {"so_frmso", "Sales Order Entry"},
            {"so_frmsocrd", "Sales Credit Memo Entry"},
            {"so_frmsoinv", "Invoice Entry"},
            {"so_pTicket", "Select Items to Pick from Sales Orders, then Generate Picktickets"},
            {"so_pTicketInv", "Pick Ticket Invoicing"},
        };
        QHash<QString, QString> h;
        for (const auto& row : table)
            h.insert(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
        return h;
    }();
    return captions.value(name, name);
}

// Screens that check their own right when they open, so every menu entry, panel button and
// lookup that shows them is held to it (the options change the company's defaults and this
// workstation's settings; the master forms show the company's records).
struct OwnRight {
    const char* screen;
    int right;
    const char* action;
};
constexpr OwnRight kOwnRights[] = {
    {"mm_SystemDefault", 49, "EDIT"},
    {"mm_workstationSetup", 50, "EDIT"},
    {"ar_frmTermCode", 10, "VIEW"},
    {"ar_frmShipCode", 19, "VIEW"},
    {"ar_frmSalesRep", 52, "VIEW"},
    {"mm_frmUserRight", 46, "VIEW"},
    {"mm_frmUserList", 47, "VIEW"},
    {"mm_CloseSystem", 48, "EDIT"},
    {"mm_CompanyInfo", 54, "EDIT"},
    {"ar_frmCreditCard", 1, "VIEW"},
    {"ap_frmCreditCard", 1, "VIEW"},
    {"ar_frmCustMemo", 12, "VIEW"},
    {"ap_frmDefaultDeposit", 34, "EDIT"},
    // The inquiry shows the customers' records and accounts: the customer's view right.
    {"ar_frmcustInquiry", 0, "VIEW"},
    // Ship-to addresses are also opened by the documents and lookups, remark codes by the
    // purchasing and payables menus, whose entries check nothing.
    {"so_frmShiptoAdd", 18, "VIEW"},
    {"so_frmRemarkCode", 20, "VIEW"},
    // Price codes: every opener (the inventory and sales menus too) is held to form id 11.
    {"inv_frmpcode", 11, "VIEW"},
    // The inventory tracking inquiry: its menu entry's right, held by the screen itself.
    {"inv_frmStockTracking", 22, "EDIT"},
    // The stock registers.
    {"inv_invAdjust", 23, "VIEW"},
    {"inv_invCostAdjust", 24, "EDIT"},
    {"inv_BegInventory", 25, "EDIT"},
    // The sales order entry, also when a customer's order list or a lookup shows an order.
    {"so_frmso", 13, "VIEW"},
    // The sales invoice and credit memo entries, whichever command or list opens them.
    {"so_frmsoinv", 14, "VIEW"},
    {"so_frmsocrd", 15, "VIEW"},
    // The item master, also when a lookup's Add opens it.
    {"inv_frmitem", 21, "VIEW"},
    // Cash forms. The conversion posts customer payments: the payment's add right.
    {"ar_frmqkPay", 2, "VIEW"},
    {"ar_frmPdc", 4, "VIEW"},
    {"ar_frmBounce", 3, "VIEW"},
    {"ar_frmPdcDeposit", 2, "add"},
    // The bank module: the receivables menu's bank and income entries check nothing.
    {"gl_frmBank", 43, "VIEW"},
    {"gl_frmAcct", 33, "VIEW"},
    {"ba_frmDefaultDeposit", 45, "EDIT"},
    {"ba_frmDeposit", 40, "VIEW"},
    // The memo applications, also when a memo form opens them.
    {"ar_frmCreditapply", 7, "VIEW"},
    {"ap_frmDebitapply", 30, "VIEW"},
    // The opening balances.
    {"ar_frmBegBal", 9, "EDIT"},
    {"ap_frmBegBal", 32, "EDIT"},
    {"ba_frmFundTransfer", 41, "VIEW"},
    {"ba_frmBankRec", 44, "VIEW"},
    {"gl_frmBankInquiry", 42, "VIEW"},
    // The purchase documents, also when a vendor's drill-down shows one.
    {"po_frmpo", 35, "VIEW"},
    {"po_frmpoinv", 36, "VIEW"},
    {"po_frmpocrd", 37, "VIEW"},
    // The pick ticket freight: the pick tickets' right.
    {"so_frmFCharge", 13, "VIEW"},
    // The pick ticket generation and batch invoicing: the pick tickets' right.
    {"so_pTicket", 13, "VIEW"},
    {"so_pTicketInv", 13, "VIEW"},
};

bool rightGranted(const QString& name) {
    for (const OwnRight& r : kOwnRights) {
        if (name == QLatin1String(r.screen))
            return Module1::checkUserRight(r.right, QString::fromLatin1(r.action));
    }
    return true;
}

Registry& registry() {
    static Registry r = [] {
        Registry built;
        addBuiltIns(built);
        return built;
    }();
    return r;
}

void handOver(QWidget* screen, const ScreenArgument& argument) {
    if (!argument.method)
        return;
    bool done = false;
    if (argument.value.typeId() == QMetaType::Int)
        done = QMetaObject::invokeMethod(screen, argument.method, Qt::DirectConnection,
                                         Q_ARG(int, argument.value.toInt()));
    else
        done = QMetaObject::invokeMethod(screen, argument.method, Qt::DirectConnection,
                                         Q_ARG(QString, argument.value.toString()));
    if (!done)
        throw std::runtime_error(QStringLiteral("%1 takes no %2")
                                     .arg(screen->objectName(), QLatin1String(argument.method))
                                     .toStdString());
}

}  // namespace

void registerScreen(const QString& name, ScreenFactory factory) {
    registry().factories.insert(name, std::move(factory));
}

bool hasScreen(const QString& name) {
    return registry().factories.contains(name);
}

QStringList screenNames() {
    QStringList names = registry().factories.keys();
    names.sort();
    return names;
}

void resetScreens() {
    Registry& r = registry();
    for (const QPointer<QWidget>& w : std::as_const(r.open))
        delete w.data();
    r = Registry{};
    addBuiltIns(r);
}

QWidget* openScreen(const QString& name) {
    return registry().open.value(name).data();
}

namespace {

// A screen as its factory made it, named, its controls on a surface that scrolls where the
// screen is larger than the screen it shows on (the entry forms have made theirs already), and
// its buttons' access keys leaving the box in focus first, as a click does, so that a save by
// its key checks what the box's leave handling makes of its text.
QWidget* made(const ScreenFactory& factory, const QString& name, QWidget* owner) {
    QWidget* screen = factory(owner);
    if (!screen)
        return nullptr;
    if (screen->objectName().isEmpty())
        screen->setObjectName(name);
    WindowSurface::install(screen);
    Focus::install(screen, {});
    return screen;
}

}  // namespace

QWidget* makeScreen(const QString& name, QWidget* owner) {
    const Registry& r = registry();
    const auto factory = r.factories.constFind(name);
    if (factory == r.factories.cend())
        return nullptr;
    return made(*factory, name, owner);
}

namespace {

constexpr Qt::WindowFlags kScreenWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
    Qt::WindowCloseButtonHint;

// A new instance of the screen, registered as its open one; nullptr (the placeholder shown)
// when no form is registered.
QWidget* createScreen(const QString& name, QWidget* owner) {
    Registry& r = registry();
    const auto factory = r.factories.constFind(name);
    if (factory == r.factories.cend()) {
        Dialogs::message(captionOf(name) + QStringLiteral(": not built yet."),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok);
        return nullptr;
    }
    QWidget* screen = made(*factory, name, owner);
    // A top-level window of its own that goes away when closed, so the next command makes a
    // fresh one. It is owned by the window that opened it and stays in front of it: the X11
    // platform names the owner to the window manager for dialog windows only, so a screen that
    // is no dialog becomes a dialog window with the title bar buttons of a normal window.
    if (screen->windowType() != Qt::Dialog)
        screen->setWindowFlags(kScreenWindowFlags);
    screen->setAttribute(Qt::WA_DeleteOnClose, true);
    r.open.insert(name, screen);
    return screen;
}

}  // namespace

QWidget* freshScreen(const QString& name, QWidget* owner) {
    return rightGranted(name) ? createScreen(name, owner) : nullptr;
}

QWidget* showScreen(const QString& name, QWidget* owner, const ScreenArgument& argument,
                    bool keepState) {
    if (!rightGranted(name))
        return nullptr;
    QWidget* screen = registry().open.value(name).data();
    if (!screen)
        screen = createScreen(name, owner);
    if (!screen)
        return nullptr;
    handOver(screen, argument);
    Qt::WindowStates state = screen->windowState() & ~Qt::WindowMinimized;
    if (!keepState)
        state = Qt::WindowNoState;
    screen->setWindowState(state);
    screen->show();
    // Only a window system raises windows; the offscreen platform of the tests has none.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        screen->raise();
        screen->activateWindow();
    }
    return screen;
}

}  // namespace desk
