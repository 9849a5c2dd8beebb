// The server's right check (a second user's sign-on that confirms a protected action) and
// the override passwords that let a refused price or credit rule pass.
#include <functional>

#include "base/CompanyInfo.h"
#include "base/DbError.h"
#include "base/Passwords.h"
#include "base/SqlText.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"
#include "server/modServer.h"

namespace {

const QString kNoRight = QStringLiteral("This User doesn't have the right for this transaction !");

// The one level that passes every check, in exactly these letters: a level "admin" is an
// ordinary level whose rows decide.
const QString kAdminLevel = QStringLiteral("ADMIN");

}  // namespace

QString clsServer::Gettf_UserRight(const QString& argUserId, const QString& argPassword,
                                   const QString& argFormID) {
    try {
        prepare(CursorGroup::Server);
        const Recordset user = m_conn->query(
            QStringLiteral("SELECT slevel, password FROM userinfo WHERE uid = ?"), {argUserId});
        // An unknown user takes as long and answers as a wrong password does.
        if (user.eof()) {
            Passwords::verifyNothing(argPassword, Passwords::Case::Ignore);
            return Passwords::kSignOnRefused;
        }
        if (!Passwords::verify(user.text(u"password"), argPassword, Passwords::Case::Ignore))
            return Passwords::kSignOnRefused;
        const QString level = user.text(u"slevel");
        if (level == kAdminLevel)
            return {};
        // No row, or a flag that is not 1 (Null included), refuses: nothing is allowed by
        // default.
        const Recordset right = m_conn->query(
            QStringLiteral("SELECT vwr, pwr FROM userright WHERE slevel = ? AND uid = ?"),
            {level, argFormID});
        if (right.eof())
            return kNoRight;
        if (!right.isNull(u"vwr") && right.toInt(u"vwr") == 1)
            return QStringLiteral("VRW");
        if (!right.isNull(u"pwr") && right.toInt(u"pwr") == 1)
            return QStringLiteral("PWR");
        return kNoRight;
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    } catch (const std::exception& e) {
        return QStringLiteral("Error : ") + QString::fromUtf8(e.what());
    }
}

QString clsServer::Confirm_EditOverride(const QString& argUserId, const QString& argPassword,
                                        const QString& argFormID) {
    try {
        prepare(CursorGroup::Server);
        const Recordset user = m_conn->query(
            QStringLiteral("SELECT slevel, password FROM userinfo WHERE uid = ?"), {argUserId});
        if (user.eof()) {
            Passwords::verifyNothing(argPassword, Passwords::Case::Ignore);
            return Passwords::kSignOnRefused;
        }
        if (!Passwords::verify(user.text(u"password"), argPassword, Passwords::Case::Ignore))
            return Passwords::kSignOnRefused;
        const QString level = user.text(u"slevel");
        // Only a user who may make the edit confirms it: a level that may only ask for a
        // confirmation (pwr) cannot give one, not even to itself.
        if (level != kAdminLevel) {
            const Recordset right = m_conn->query(
                QStringLiteral("SELECT edr FROM userright WHERE slevel = ? AND uid = ?"),
                {level, argFormID});
            if (right.eof() || right.isNull(u"edr") || right.toInt(u"edr") != 1)
                return kNoRight;
        }
        m_editOverrides.insert(argFormID);
        return {};
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    } catch (const std::exception& e) {
        return QStringLiteral("Error : ") + QString::fromUtf8(e.what());
    }
}

// The override passwords: one row each in rtpassword and overridepassword, holding a hash.
namespace {

// Whether typed is the password stored in the one-row table; no row grants nothing.
bool verifyStored(clsServer& server, const QString& table, const QString& typed) {
    try {
        server.prepare(clsServer::CursorGroup::Detached);
        const Recordset row = server.connection().query(
            QStringLiteral("SELECT %1 FROM %1").arg(table) + sql::limit(1));
        if (row.eof()) {
            Passwords::verifyNothing(typed, Passwords::Case::Exact);
            return false;
        }
        return Passwords::verify(row.text(table), typed, Passwords::Case::Exact);
    } catch (const DbError& e) {
        modServer::Show_Message(6, e);
        return false;
    }
}

// Replaces the one row with the hash of the new password, as the caller hands it, in one
// transaction. check runs first inside it and answers a refusal, or the empty text to go on.
QString storeHash(clsServer& server, const QString& table, const QString& password,
                  const std::function<QString(Connection&)>& check = {}) {
    Connection& db = server.connection();
    try {
        if (const QString refused = Passwords::refusal(password); !refused.isEmpty())
            return refused;
        const QString hashed = Passwords::hash(password, Passwords::Case::Exact);
        server.prepare(clsServer::CursorGroup::Server);
        Transaction t(db);
        if (const QString refused = PostingRights::refusal(server, db); !refused.isEmpty())
            return refused;
        if (check) {
            const QString refusal = check(db);
            if (!refusal.isEmpty())
                return refusal;
        }
        db.execute(QStringLiteral("DELETE FROM ") + table);
        db.execute(QStringLiteral("INSERT INTO %1 (%1) VALUES (?)").arg(table), {hashed});
        t.commit();
        return {};
    } catch (const DbError& e) {
        return clsServer::Gets_ErrorText({}, e);
    } catch (const std::exception& e) {
        return QStringLiteral("Error : ") + QString::fromUtf8(e.what());
    }
}

}  // namespace

QString clsServer::Get_rtPassword() {
    // The stored value is a hash and stays in the library: callers check a typed password
    // with Verify_rtPassword.
    return {};
}

bool clsServer::Verify_rtPassword(const QString& argPassword) {
    return verifyStored(*this, QStringLiteral("rtpassword"), argPassword);
}

QString clsServer::Update_rtPassword(const QString& argPassword) {
    const PostingRights::Operation operation(*this, __func__);
    return storeHash(*this, QStringLiteral("rtpassword"), argPassword);
}

namespace {

// The override password is saved and compared without its trailing blanks.
QString withoutTrailingBlanks(QString text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

}  // namespace

bool clsServer::Verify_OverridePassword(const QString& argPassword) {
    const QString table = QStringLiteral("overridepassword");
    const QString typed = withoutTrailingBlanks(argPassword);
    if (verifyStored(*this, table, typed))
        return true;
    // One saved with its trailing blanks, before they were cut at saving, still passes when
    // typed as it was saved: its hash cannot be told from the others.
    return typed.size() != argPassword.size() && verifyStored(*this, table, argPassword);
}

namespace {

// Whether the user's level is "ADMIN" (exactly), read inside the caller's transaction.
bool isAdmin(Connection& db, const QString& userId) {
    const Recordset user = db.query(
        db.withLockingRead(QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?")), {userId});
    return !user.eof() && user.text(u"slevel") == kAdminLevel;
}

}  // namespace

QString clsServer::Update_OverridePassword(const QString& argUserId, const QString& argPassword) {
    const PostingRights::Operation operation(*this, __func__);
    return storeHash(*this, QStringLiteral("overridepassword"), withoutTrailingBlanks(argPassword),
                     [&](Connection& db) {
                         return isAdmin(db, argUserId)
                                    ? QString()
                                    : QStringLiteral(
                                          "Only User(s) with ADMIN right can change "
                                          "the override password!");
                     });
}

QString clsServer::Update_CreditPassword(const QString& argUserId, const QString& argPassword) {
    const PostingRights::Operation operation(*this, __func__);
    return storeHash(*this, QStringLiteral("rtpassword"), argPassword, [&](Connection& db) {
        return isAdmin(db, argUserId) ? QString()
                                      : QStringLiteral(
                                            "Only User(s) with ADMIN right can change "
                                            "the credit override password!");
    });
}

QString clsServer::Update_CompanyInfo(const QString& argUserId, const CompanyInfo& argInfo) {
    const PostingRights::Operation operation(*this, __func__);
    Connection& db = connection();
    try {
        prepare(CursorGroup::Server);
        Transaction t(db);
        if (const QString refused = PostingRights::refusal(*this, db); !refused.isEmpty())
            return refused;
        if (!isAdmin(db, argUserId))
            return QStringLiteral(
                "Only User(s) with ADMIN right can change the company information!");
        // The table has no key: it is left with the one row every reader takes.
        db.execute(QStringLiteral("DELETE FROM companyinfo"));
        db.execute(QStringLiteral("INSERT INTO companyinfo (CompanyName, address1, address2, tel, "
                                  "fax) VALUES (?, ?, ?, ?, ?)"),
                   {argInfo.name, argInfo.address1, argInfo.address2, argInfo.tel, argInfo.fax});
        t.commit();
        return {};
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    } catch (const std::exception& e) {
        return QStringLiteral("Error : ") + QString::fromUtf8(e.what());
    }
}
