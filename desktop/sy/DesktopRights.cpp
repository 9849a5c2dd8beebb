/*
 * Holds the fixed table of the desktop's rights and answers questions about it. desktopRights
 * hands out the rows in id order, shows tells for one row which ticks the form displays, and
 * groupCaption names the group a row belongs to. Nothing here changes at run time, and what a user
 * has been granted is not part of it.
 */
#include "desktop/sy/DesktopRights.h"

namespace rights {

namespace {

// The letters are matched one by one in shows, so their order in a string has no effect.
constexpr char kAll[] = "EAVPD";

// The position of a row equals its id, 0 to 54, so a new right goes at the end whatever its group,
// as 52 does with SO among the CO rows. kDesktopRights must grow with it: a row too many does not
// compile, while a row too few leaves an entry with a null shown, which shows would read through.
constexpr DesktopRight kRows[kDesktopRights] = {
    {0, "Customer", Group::AR, kAll},
    {1, "Credit Card Information", Group::AR, kAll},
    {2, "Customer Payment", Group::AR, kAll},
    {3, "Bounce Check", Group::AR, kAll},
    {4, "Postdate Check", Group::AR, kAll},
    {5, "AR Debit Invoice", Group::AR, kAll},
    {6, "AR Credit Memo", Group::AR, kAll},
    {7, "Change Applied C/M", Group::AR, kAll},
    {8, "Refund to Customer", Group::AR, kAll},
    {9, "Customer B.B.  Setup", Group::AR, "EP"},
    {10, "Term Code Setup", Group::AR, kAll},
    {11, "Sales Price Structure Setup", Group::AR, kAll},
    {12, "Customer Memo", Group::AR, kAll},
    {13, "Sales Order", Group::SO, kAll},
    {14, "Sales Invoice", Group::SO, kAll},
    {15, "Credit Memo", Group::SO, kAll},
    {16, "Deposit (Prepay)", Group::SO, kAll},
    {17, "Apply Deposit", Group::SO, kAll},
    {18, "Shipping Address", Group::SO, kAll},
    {19, "Shipping Code Setup", Group::SO, kAll},
    {20, "Remark Setup", Group::SO, kAll},
    {21, "Inventory Item", Group::INV, kAll},
    {22, "Track Inventory", Group::INV, "EP"},
    {23, "Stock Qty. Adjust", Group::INV, "EAVP"},
    {24, "Item Cost Adjust", Group::INV, "EP"},
    {25, "Beginning Inventory Setup", Group::INV, "EP"},
    {26, "Vendor", Group::AP, kAll},
    {27, "Payable Invoice", Group::AP, kAll},
    {28, "A/P Payment Entry", Group::AP, kAll},
    {29, "Payable Debit Memo", Group::AP, kAll},
    {30, "Change Applied DM", Group::AP, "EAVP"},
    {31, "Refund From Vendor", Group::AP, kAll},
    {32, "Vendor B.B. Setup", Group::AP, "EP"},
    {33, "Expense Code Setup", Group::AP, kAll},
    {34, "Default Bank Setup", Group::AP, "EP"},
    {35, "Purchase Order", Group::PO, kAll},
    {36, "Receive Items", Group::PO, kAll},
    {37, "Debit Memo", Group::PO, kAll},
    {38, "Prepay To Vendor", Group::PO, kAll},
    {39, "Apply Prepayment", Group::PO, kAll},
    {40, "Deposit to Bank", Group::BA, "EAVP"},
    {41, "Transfer Fund", Group::BA, kAll},
    {42, "Bank Journal", Group::BA, "V"},
    {43, "Bank Setup", Group::BA, kAll},
    {44, "Bank Reconcile", Group::BA, "AVP"},
    {45, "Default Deposit Bank Setup", Group::BA, "EP"},
    {46, "Security Setup", Group::CO, kAll},
    {47, "User Setup", Group::CO, kAll},
    {48, "Close System", Group::CO, "EP"},
    {49, "Program Options", Group::CO, "EP"},
    {50, "Workstation Options", Group::CO, "EP"},
    {51, "Data Backup", Group::CO, "EP"},
    {52, "Salesperson Setup", Group::SO, kAll},
    {53, "Allow Cost View", Group::CO, "V"},
    {54, "Company Information", Group::CO, "EP"},
};

}  // namespace

bool DesktopRight::shows(Tick t) const {
    // Indexed by Tick, so the letters must stay in the order of that enum. Row 44 has "AVP": Edit
    // looks for E and gives false, Afp looks for P and gives true.
    static constexpr char kLetters[kTicks] = {'E', 'A', 'V', 'P', 'D'};
    for (const char* c = shown; *c; ++c)
        if (*c == kLetters[t])
            return true;
    return false;
}

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const QList<DesktopRight>& desktopRights() {
    static const QList<DesktopRight> rows(std::begin(kRows), std::end(kRows));
    return rows;
}

QString groupCaption(Group g) {
    switch (g) {
        case Group::AR:
            return QStringLiteral(" AR (Customer)");
        case Group::AP:
            return QStringLiteral(" AP (Vendor)");
        case Group::SO:
            return QStringLiteral(" SO (Sales)");
        case Group::PO:
            return QStringLiteral(" PO (Purchase)");
        case Group::INV:
            return QStringLiteral(" INV (Inventory)");
        case Group::BA:
            return QStringLiteral(" BA (Banking)");
        case Group::CO:
            return QStringLiteral(" CO (Company)");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new group lacks a caption.
    return {};
}

}  // namespace rights
