#include "server/PostingRights.h"

#include <QHash>
#include <QSet>

#include "base/Connection.h"
#include "base/DriverStatements.h"
#include "base/ReadableSql.h"
#include "base/SqlText.h"
#include "server/Posting.h"
#include "server/ScreenDeletion.h"
#include "server/clsServer.h"

namespace PostingRights {

namespace {

// Which of the screen's rights a posting needs.
enum class Need {
    ByFlag,     // argdbFlag 1 adds, anything else edits
    Add,        // adds, whatever the flag says
    Edit,       // a screen whose one right is its edit right (it checks it when it opens)
    AddOrEdit,  // the follow-up of a save that may have added or edited
    Void,       // voids, cancels nothing else: also deletes a master record
    Admin,      // administrators only
    Read,       // reads only, in a transaction of the frame: no right to check
};

}  // namespace

struct Operation::Entry {
    const char* name;
    int right;  // the desktop screen's right id; -1 for administrators' changes
    Need need;
    // While the company has no user at all, the session may make this posting (the setup of
    // its first users and levels).
    bool bootstrap;
    const char* adminWhat;  // Admin: what only an administrator may do
};

namespace {

using Entry = Operation::Entry;

constexpr Entry kEntries[] = {
    // Receivables.
    {"Update_Customer", 0, Need::ByFlag, false, nullptr},
    {"Delete_Customer_Record", 0, Need::Void, false, nullptr},
    {"Update_CreditCard", 1, Need::ByFlag, false, nullptr},
    {"Update_CompanyCreditCard", 1, Need::ByFlag, false, nullptr},
    {"Update_Payment", 2, Need::ByFlag, false, nullptr},
    {"Update_PaymentVoid", 2, Need::Void, false, nullptr},
    // The conversion of post-dated checks makes customer payments.
    {"Update_PostdateCheckConvert", 2, Need::Add, false, nullptr},
    {"Update_Bounce", 3, Need::ByFlag, false, nullptr},
    {"Update_BounceVoid", 3, Need::Void, false, nullptr},
    {"Update_PostdateCheck", 4, Need::ByFlag, false, nullptr},
    {"Update_PostdateCheckVoid", 4, Need::Void, false, nullptr},
    {"Update_ArInvoice", 5, Need::ByFlag, false, nullptr},
    {"Update_ArInvoiceVoid", 5, Need::Void, false, nullptr},
    {"Update_ArCreditMemo", 6, Need::ByFlag, false, nullptr},
    {"Update_ArCreditMemoVoid", 6, Need::Void, false, nullptr},
    {"Update_SalesCreditMemoApply", 7, Need::ByFlag, false, nullptr},
    {"Update_SalesCreditMemoApplyVoid", 7, Need::Void, false, nullptr},
    {"Update_Refund", 8, Need::ByFlag, false, nullptr},
    {"Update_RefundVoid", 8, Need::Void, false, nullptr},
    {"Update_CustomerBegBal", 9, Need::Edit, false, nullptr},
    {"Update_Term", 10, Need::ByFlag, false, nullptr},
    {"Update_PriceCode", 11, Need::ByFlag, false, nullptr},
    {"Update_CustMemo", 12, Need::ByFlag, false, nullptr},
    {"Update_CustMemoquick", 12, Need::Edit, false, nullptr},
    // Sales orders and pick tickets share their screen's right; the order terminal posts
    // orders as the user signed in to the desktop on its computer.
    {"Update_SalesOrder", 13, Need::ByFlag, false, nullptr},
    {"Update_SalesOrderVoid", 13, Need::Void, false, nullptr},
    {"Update_SalesOrderCancel", 13, Need::Edit, false, nullptr},
    {"Update_SalesOrderServer", 13, Need::ByFlag, false, nullptr},
    {"Update_SalesOrderQueued", 13, Need::Add, false, nullptr},
    // Whether a queued order's token posted: asked after any answer of the posting, also a
    // refusal, so that its claim can end.
    {"Gets_SalesOrderQueued", 13, Need::Read, false, nullptr},
    {"Delete_SalesOrderQueued", 13, Need::Add, false, nullptr},
    {"Update_PickTicket", 13, Need::ByFlag, false, nullptr},
    {"Update_PickTicketVoid", 13, Need::Void, false, nullptr},
    {"Update_PickTicketFreight", 13, Need::Edit, false, nullptr},
    {"Update_SalesInvoice", 14, Need::ByFlag, false, nullptr},
    {"Update_SalesInvoiceVoid", 14, Need::Void, false, nullptr},
    {"Update_SalesInvoiceServer", 14, Need::ByFlag, false, nullptr},
    {"Update_SalesInvoiceFreight", 14, Need::Edit, false, nullptr},
    {"Update_PickTicketInvoice", 14, Need::Add, false, nullptr},
    {"Update_SalesCreditMemo", 15, Need::ByFlag, false, nullptr},
    {"Update_SalesCreditMemoVoid", 15, Need::Void, false, nullptr},
    {"Update_PrePayment", 16, Need::ByFlag, false, nullptr},
    {"Update_PrepaymentVoid", 16, Need::Void, false, nullptr},
    {"Update_PrepaymentApply", 17, Need::ByFlag, false, nullptr},
    {"Update_PrepaymentApplyVoid", 17, Need::Void, false, nullptr},
    {"Update_ShipTo", 18, Need::ByFlag, false, nullptr},
    {"Update_ShipCode", 19, Need::ByFlag, false, nullptr},
    {"Update_RemarkCode", 20, Need::ByFlag, false, nullptr},
    // Inventory.
    {"Update_Item", 21, Need::ByFlag, false, nullptr},
    {"Update_MatrixInfo", 21, Need::ByFlag, false, nullptr},
    {"Update_ItemRowCol", 21, Need::AddOrEdit, false, nullptr},
    {"Delete_Item_Record", 21, Need::Void, false, nullptr},
    {"Update_Adjustment", 23, Need::ByFlag, false, nullptr},
    {"Update_CostAdjustment", 24, Need::Edit, false, nullptr},
    {"Update_BegInventory", 25, Need::Edit, false, nullptr},
    // Payables and purchasing.
    {"Update_Vendor", 26, Need::ByFlag, false, nullptr},
    {"Delete_Vendor_Record", 26, Need::Void, false, nullptr},
    {"Update_ApInvoice", 27, Need::ByFlag, false, nullptr},
    {"Update_ApInvoiceVoid", 27, Need::Void, false, nullptr},
    {"Update_ApPayment", 28, Need::ByFlag, false, nullptr},
    {"Update_ApPaymentVoid", 28, Need::Void, false, nullptr},
    {"Update_ApDebitMemo", 29, Need::ByFlag, false, nullptr},
    {"Update_ApDebitMemoVoid", 29, Need::Void, false, nullptr},
    {"Update_PurchaseDebitMemoApply", 30, Need::ByFlag, false, nullptr},
    {"Update_PurchaseDebitMemoApplyVoid", 30, Need::Void, false, nullptr},
    {"Update_ApRefund", 31, Need::ByFlag, false, nullptr},
    {"Update_ApRefundVoid", 31, Need::Void, false, nullptr},
    {"Update_VendorBegBal", 32, Need::Edit, false, nullptr},
    {"Update_apCheckDefault", 34, Need::Edit, false, nullptr},
    {"Update_PurchaseOrder", 35, Need::ByFlag, false, nullptr},
    {"Update_PurchaseOrderVoid", 35, Need::Void, false, nullptr},
    {"Update_PurchaseOrderCancel", 35, Need::Edit, false, nullptr},
    {"Update_PurchaseInvoice", 36, Need::ByFlag, false, nullptr},
    {"Update_PurchaseInvoiceVoid", 36, Need::Void, false, nullptr},
    {"Update_RecostItemsFromReceipt", 36, Need::AddOrEdit, false, nullptr},
    {"Update_PurchaseDebitMemo", 37, Need::ByFlag, false, nullptr},
    {"Update_PurchaseDebitMemoVoid", 37, Need::Void, false, nullptr},
    {"Update_apPrePayment", 38, Need::ByFlag, false, nullptr},
    {"Update_apPrepaymentVoid", 38, Need::Void, false, nullptr},
    {"Update_apPrepaymentApply", 39, Need::ByFlag, false, nullptr},
    {"Update_apPrepaymentApplyVoid", 39, Need::Void, false, nullptr},
    // Bank. An account is a bank account (Bank Setup) or another account (Expense Code Setup).
    {"Update_Glaccount", 33, Need::ByFlag, false, nullptr},
    {"Update_Glaccount bank", 43, Need::ByFlag, false, nullptr},
    {"Update_BankDeposit", 40, Need::ByFlag, false, nullptr},
    {"Update_Transfer", 41, Need::ByFlag, false, nullptr},
    {"Update_TransferVoid", 41, Need::Void, false, nullptr},
    {"Update_Bankrec", 44, Need::Add, false, nullptr},
    {"Update_BankDepositDefault", 45, Need::Edit, false, nullptr},
    // Company setup. Levels and their rights are the administrators'; so are a user's level
    // and an administrator's record (Update_UserID checks those itself).
    {"Update_UserRight", -1, Need::Admin, true, "change security levels and their rights"},
    {"Delete_SecurityLevel", -1, Need::Admin, false, "delete security levels"},
    {"Update_UserID", 47, Need::ByFlag, true, nullptr},
    {"Delete_User", 47, Need::Void, false, nullptr},
    {"Update_DaysToClose", 48, Need::Edit, false, nullptr},
    // The program options with what they open: number setup, grid widths.
    {"Update_DefaultSetting", 49, Need::Edit, false, nullptr},
    {"Update_ItemDefault", 49, Need::Edit, false, nullptr},
    {"Update_NextNoSetup", 49, Need::Edit, false, nullptr},
    {"Update_GridColWidth", 49, Need::Edit, false, nullptr},
    {"Update_OverridePassword", -1, Need::Admin, false, "change the override password"},
    {"Update_rtPassword", -1, Need::Admin, false, "change the credit override password"},
    {"Update_CreditPassword", -1, Need::Admin, false, "change the credit override password"},
    {"Update_CompanyInfo", -1, Need::Admin, false, "change the company information"},
    {"Update_Salesperson", 52, Need::ByFlag, false, nullptr},
    // Statements that the caller builds: the master screens' deletions, by the table they
    // name; any other statement is the administrators'.
    {"Update_SalesCost", -1, Need::Admin, false, "run cost statements"},
    {"Delete_A_Record", -1, Need::Admin, false, "run this statement"},
    {"Delete_A_Record ccinfo", 1, Need::Void, false, nullptr},
    {"Delete_A_Record companyccinfo", 1, Need::Void, false, nullptr},
    {"Delete_A_Record terms", 10, Need::Void, false, nullptr},
    {"Delete_A_Record pricecode", 11, Need::Void, false, nullptr},
    {"Delete_A_Record m_popup", 12, Need::Void, false, nullptr},
    {"Delete_A_Record shipto", 18, Need::Void, false, nullptr},
    {"Delete_A_Record shipvia", 19, Need::Void, false, nullptr},
    {"Delete_A_Record soremark", 20, Need::Void, false, nullptr},
    {"Delete_A_Record glacct", 33, Need::Void, false, nullptr},
    {"Delete_A_Record glacct bank", 43, Need::Void, false, nullptr},
    {"Delete_A_Record employee", 52, Need::Void, false, nullptr},
};

// Every posting looks its entry up: by name, letter case ignored.
const Entry* entryNamed(const QString& name) {
    static const QHash<QString, const Entry*> byName = [] {
        QHash<QString, const Entry*> h;
        for (const Entry& e : kEntries)
            h.insert(QString::fromLatin1(e.name).toCaseFolded(), &e);
        return h;
    }();
    return byName.value(name.toCaseFolded());
}

// The operations in progress on this thread, innermost first (one server is used by one
// thread; an operation may call another).
thread_local const Operation* t_current = nullptr;

const QString kAdminLevel = QStringLiteral("ADMIN");

bool isOne(const Recordset& rs, QStringView field) {
    return !rs.eof() && !rs.isNull(field) && rs.toInt(field) == 1;
}

// The right's name as the rights setup lists it; the id where no level has a row for it.
QString rightName(Connection& db, int right) {
    const Recordset rs =
        db.query(QStringLiteral(
                     "SELECT uname FROM userright WHERE uid = ? AND uname <> '' ORDER BY slevel") +
                     sql::limit(1),
                 {QString::number(right)});
    const QString name = rs.eof() ? QString() : rs.text(u"uname").trimmed();
    return name.isEmpty() ? QStringLiteral("right %1").arg(right)
                          : QStringLiteral("%1 (right %2)").arg(name).arg(right);
}

const QString kNothingSaved = QStringLiteral(": nothing was saved.");

}  // namespace

QStringList statementOperations(Connection& db, const QString& sql, const QVariantList& params,
                                std::optional<QList<QVariantList>>& named) {
    const QString general = QStringLiteral("Delete_A_Record");
    const std::optional<ScreenDeletion> deletion = ScreenDeletion::of(sql);
    if (!deletion)
        return {general};
    // A screen's right deletes its rows and nothing else: a condition that calls a function
    // beyond the reading ones (a session lock or setting that outlives the deletion, the end
    // of other sessions), reaches into the server's catalogs or holds what the server's driver
    // rewrites is the administrators'.
    if (!driverstatements::rewriteRefusal(sql, params.size()).isEmpty() ||
        !sql::readingRefusal(driverstatements::asSent(sql)).isEmpty())
        return {general};
    const QString& table = deletion->table;
    const QString name = general + u' ' + table;
    if (!entryNamed(name))
        return {general};
    if (table != u"glacct")
        return {name};
    // The accounts the statement deletes, by their kinds as the accounts hold them: bank
    // accounts belong to the Bank Setup, the others to the Expense Code Setup. The condition is
    // read once: a second reading could name other accounts than the first (one past as many
    // rows as there are kinds), and what it gives beside a key is its own.
    QStringList names;
    const QList<QVariantList> rows = deletion->namedRows(db, params);
    for (const QVariantList& key : rows) {
        const Recordset account =
            db.query(QStringLiteral("SELECT accttype FROM glacct WHERE uid = ?"), key);
        if (account.eof())
            continue;  // no such account: nothing of it is deleted
        const QString kind =
            account.text(u"accttype").trimmed().compare(u"Bank", Qt::CaseInsensitive) == 0
                ? name + QStringLiteral(" bank")
                : name;
        if (!names.contains(kind))
            names << kind;
    }
    named = rows;
    return names.isEmpty() ? QStringList{name} : names;
}

Operation::Operation(const clsServer& server, const char* name, int argdbFlag)
    : Operation(server, QString::fromLatin1(name), argdbFlag) {}

Operation::Operation(const clsServer& server, const QString& name, int argdbFlag)
    : m_server(server), m_entry(entryNamed(name)), m_flag(argdbFlag), m_outer(t_current) {
    t_current = this;
}

Operation::~Operation() {
    t_current = m_outer;
}

bool noUserYet(Connection& db) {
    return db.query(QStringLiteral("SELECT uid FROM userinfo") + sql::limit(1)).eof();
}

QString adminOnly(const QString& what) {
    return QStringLiteral("Only User(s) with ADMIN right can ") + what + u'!';
}

bool administrator(const clsServer& server, Connection& db) {
    const QString user = server.userName().trimmed();
    if (user.isEmpty())
        return false;
    const Recordset row =
        db.query(QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?"), {user});
    if (row.eof())
        return noUserYet(db);
    return row.text(u"slevel") == kAdminLevel;
}

namespace {

// The right that an entry asks of a level, and whether the level's rows give it.
struct Verdict {
    bool allowed = false;
    QString action;
    bool confirmable = false;  // an edit the level may make once confirmed, not confirmed yet
};

Verdict verdict(const clsServer& server, Connection& db, const Entry& e, int flag,
                const QString& level) {
    const QString rightId = QString::number(e.right);
    const Recordset rights =
        db.query(QStringLiteral("SELECT adr, edr, vdr, pwr FROM userright WHERE uid = ? AND "
                                "slevel = ?"),
                 {rightId, level});
    // An edit that the level may make once a user who may edit there has confirmed it.
    const bool editAllowed =
        isOne(rights, u"edr") || (isOne(rights, u"pwr") && server.editOverrideGranted(rightId));
    Need need = e.need;
    if (need == Need::ByFlag)
        need = flag == 1 ? Need::Add : Need::Edit;
    Verdict v;
    switch (need) {
        case Need::Add:
            v.allowed = isOne(rights, u"adr");
            v.action = QStringLiteral("add");
            break;
        case Need::Edit:
            v.allowed = editAllowed;
            v.action = QStringLiteral("edit");
            break;
        case Need::AddOrEdit:
            v.allowed = isOne(rights, u"adr") || editAllowed;
            v.action = QStringLiteral("add or edit");
            break;
        case Need::Void:
            v.allowed = isOne(rights, u"vdr");
            v.action = QStringLiteral("void");
            break;
        case Need::ByFlag:
        case Need::Admin:
        case Need::Read:
            break;
    }
    v.confirmable = (need == Need::Edit || need == Need::AddOrEdit) && isOne(rights, u"pwr");
    return v;
}

// How a refusal reads where it is given.
struct Wording {
    QString tail;  // what ends it: ": nothing was saved."
    // Whether the administrators' changes are refused beginning with kDenied and ending with
    // the tail, as every refusal of a call that answers a number must (a posting words them
    // as the desktop does).
    bool deniedFirst = false;
};

// Why the signed-in user may make the change with none of the entries (each with flag), or
// the empty text when one of them passes. No entry: administrators only (adminWhat).
QString refusalOf(const clsServer& server, Connection& db, const QList<const Entry*>& entries,
                  int flag, const QString& adminWhat, const Wording& words) {
    const QString user = server.userName().trimmed();
    if (user.isEmpty())
        return kDenied + QStringLiteral(" Nobody is signed in") + words.tail;
    const Recordset account =
        db.query(QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?"), {user});
    if (account.eof()) {
        if (!noUserYet(db))
            return kDenied + QStringLiteral(" %1 is not a user of this company").arg(user) +
                   words.tail;
        for (const Entry* e : entries)
            if (e->bootstrap)
                return {};
        return kDenied +
               QStringLiteral(
                   " This company has no users yet: set up its first user in Company "
                   "> 2. User Setup and sign on as that user") +
               words.tail;
    }
    const QString level = account.text(u"slevel");
    if (level == kAdminLevel)
        return {};

    // The rights the level lacks, each named once: "add right for Customer Payment (right 2)".
    QStringList lacking;
    QSet<QString> named;
    QString adminOnlyWhat = adminWhat;
    bool confirmable = false;
    for (const Entry* e : entries) {
        if (e->need == Need::Admin) {
            if (adminOnlyWhat.isEmpty())
                adminOnlyWhat = QString::fromLatin1(e->adminWhat);
            continue;
        }
        const Verdict v = verdict(server, db, *e, flag, level);
        if (v.allowed)
            return {};
        confirmable = confirmable || v.confirmable;
        const QString right = v.action + u' ' + QString::number(e->right);
        if (named.contains(right))
            continue;
        named.insert(right);
        lacking << QStringLiteral("%1 right for %2").arg(v.action, rightName(db, e->right));
    }
    if (lacking.isEmpty()) {
        const QString text = adminOnly(adminOnlyWhat);
        return words.deniedFirst ? kDenied + u' ' + text.chopped(1) + words.tail : text;
    }
    QString text = kDenied + QStringLiteral(" %1 (security level %2) has no %3")
                                 .arg(user, level, lacking.join(QStringLiteral(", nor ")));
    if (confirmable)
        text += QStringLiteral(", and no user who may edit there has confirmed the edit");
    return text + words.tail;
}

}  // namespace

QString refusal(const clsServer& server, Connection& db) {
    const Operation* op = t_current;
    while (op && &op->m_server != &server)
        op = op->m_outer;
    if (!op || !op->m_entry)
        return kDenied + QStringLiteral(" This posting names no right of a screen") + kNothingSaved;
    if (op->m_entry->need == Need::Read)
        return {};
    QString refused = refusalOf(server, db, {op->m_entry}, op->m_flag, {}, {kNothingSaved});
    op->m_granted = refused.isEmpty();
    return refused;
}

bool addGranted(const clsServer& server, const QStringList& operations) {
    const Operation* op = t_current;
    while (op && &op->m_server != &server)
        op = op->m_outer;
    if (!op || !op->m_entry || !op->m_granted || op->m_entry->need == Need::Read)
        return false;
    // Checked as addRefusal checks: an operation whose right goes by its flag, as an add.
    if (op->m_entry->need == Need::ByFlag && op->m_flag != 1)
        return false;
    return operations.contains(QString::fromLatin1(op->m_entry->name), Qt::CaseInsensitive);
}

QString addRefusal(const clsServer& server, Connection& db, const QStringList& operations,
                   const QString& adminWhat, const QString& tail) {
    QList<const Entry*> entries;
    for (const QString& name : operations)
        if (const Entry* e = entryNamed(name))
            entries << e;
    return refusalOf(server, db, entries, 1, adminWhat, {tail, true});
}

bool isOperation(const QString& name) {
    return entryNamed(name) != nullptr;
}

void require(const clsServer& server, Connection& db) {
    const QString refused = refusal(server, db);
    if (!refused.isEmpty())
        throw Posting::Refusal(refused);
}

}  // namespace PostingRights
