// Users and security levels: the saves of the user and rights screens, the users of a level,
// and the check of a user's password.
#include <QHash>

#include "base/Clock.h"
#include "base/DbError.h"
#include "base/Passwords.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/ProtectedRows.h"
#include "server/clsServer.h"
#include "server/modServer.h"
#include "server/schema/Schema.h"

namespace {

Posting::Setup userSetup() {
    Posting::Setup setup;
    setup.table = QStringLiteral("userinfo");
    setup.keyColumn = QStringLiteral("uid");
    setup.numberSource = QStringLiteral("no_userinfo");
    setup.keyCaption = QStringLiteral("User ID");
    setup.formCaption = QStringLiteral("User Maintenance");
    return setup;
}

// A level's error texts name it "Security Level." (with the stop), its edit lock
// "Security Level".
Posting::Setup levelSetup() {
    Posting::Setup setup;
    setup.table = QStringLiteral("usersecuritytable");
    setup.keyColumn = QStringLiteral("uid");
    setup.numberSource = QStringLiteral("no_userright");
    setup.keyCaption = QStringLiteral("Security Level.");
    setup.lockCaption = QStringLiteral("Security Level");
    setup.formCaption = QStringLiteral("User Right Entry");
    return setup;
}

const Posting::Setup kUserSetup = userSetup();
const Posting::Setup kLevelSetup = levelSetup();

const QStringList kRightColumns = {QStringLiteral("edr"),          QStringLiteral("adr"),
                                   QStringLiteral("vwr"),          QStringLiteral("pwr"),
                                   QStringLiteral("vdr"),          QStringLiteral("uid"),
                                   QStringLiteral("uname"),        QStringLiteral("slevel"),
                                   QStringLiteral("lastmodified"), QStringLiteral("userid")};

Recordset firstRowOf(const Recordset& rs) {
    Recordset copy = rs;
    copy.moveFirst();
    return copy;
}

QString failureText(const QString& caption, const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return clsServer::Gets_ErrorText(caption, *db);
    return QStringLiteral("Error : ") + QString::fromUtf8(e.what());
}

// Every column of userinfo but the password hash, which never leaves the library.
QString userColumnsWithoutPassword() {
    QStringList names;
    for (const schema::Column& c : schema::findTable(u"userinfo")->columns) {
        if (c.name.compare(QLatin1String("password"), Qt::CaseInsensitive) != 0)
            names << c.name;
    }
    return names.join(QStringLiteral(", "));
}

const QString kAdminLevel = QStringLiteral("ADMIN");
const QString kUserNotFound =
    QStringLiteral("Error : Selected record not found ! Delete canceled !");

// One user of level ADMIN must remain. The ADMIN users are read for update first, in key
// order, so two workstations that each remove one of the last two wait for each other and the
// second finds the first's change. True when removing user leaves none.
bool lastAdministrator(Connection& db, const QString& user) {
    const Recordset admins = db.query(
        db.withLockingRead(
            QStringLiteral("SELECT uid, slevel FROM userinfo WHERE slevel = ? ORDER BY uid")),
        {kAdminLevel});
    bool isAdmin = false;
    bool others = false;
    for (Recordset rs = admins; !rs.eof(); rs.moveNext()) {
        // Only these letters pass every check; "admin" is an ordinary level.
        if (rs.text(u"slevel") != kAdminLevel)
            continue;
        if (rs.textView(u"uid").compare(user, Qt::CaseInsensitive) == 0)
            isAdmin = true;
        else
            others = true;
    }
    return isAdmin && !others;
}

// The refusal of a level's lines that give one right id twice (compared as the database
// compares keys, without regard to case), naming both lines; empty when every id is given once.
QString rightIdGivenTwice(const Recordset& lines) {
    QHash<QString, QString> names;
    Recordset line = lines;
    for (line.moveFirst(); !line.eof(); line.moveNext()) {
        const QString id = line.text(u"uid");
        const QString name = line.text(u"uname");
        const auto seen = names.constFind(id.toCaseFolded());
        if (seen != names.cend())
            return QStringLiteral("Error : Right ID '") + id +
                   QStringLiteral("' is given twice, for '") + *seen +
                   QStringLiteral("' and for '") + name + QStringLiteral("' ! Update canceled !");
        names.insert(id.toCaseFolded(), name);
    }
    return {};
}

}  // namespace

const QString clsServer::kLastAdminEdit =
    QStringLiteral("Must have at least one ADMIN security level user.\rYou can't delete this user");
const QString clsServer::kLastAdminDelete = QStringLiteral(
    "Must have at least one user with the ADMIN security level.\rYou can't delete this user");
const QString clsServer::kFirstUserAdmin = QStringLiteral(
    "Must have at least one ADMIN security level user.\rThe first user must have the ADMIN "
    "security level");

QString clsServer::Update_UserID(QString& argUnique, int argdbFlag, const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const bool adding = argdbFlag == 1;
    Recordset user;
    QString passwordHash;
    bool keepPassword = false;
    try {
        user = firstRowOf(rstBlank);
        // The screen cannot show the stored password, so an edit without a typed one keeps
        // it. Hashed before the transaction: the write lock need not wait for it.
        const QString typed = user.hasField(u"password") ? user.text(u"password") : QString();
        keepPassword = !adding && typed.isEmpty();
        if (!keepPassword) {
            if (const QString refused = Passwords::refusal(typed); !refused.isEmpty())
                return refused;
            passwordHash = Passwords::hash(typed, Passwords::Case::Ignore);
        }
    } catch (const std::exception& e) {
        return failureText(kUserSetup.keyCaption, e);
    }

    return Posting::run(*this, kUserSetup, argUnique, argdbFlag, user, [&](Posting::Context& ctx) {
        // Levels are the administrators' to give: a new user, another level, and the record of
        // an administrator (whose password opens every screen) are theirs alone.
        const QString level = user.text(u"slevel");
        if (!PostingRights::administrator(*this, ctx.db)) {
            if (ctx.adding)
                throw Posting::Refusal(PostingRights::adminOnly(QStringLiteral("add users")));
            const QString stored = ctx.row.text(u"slevel");
            if (stored != level)
                throw Posting::Refusal(
                    PostingRights::adminOnly(QStringLiteral("change a user's security level")));
            if (stored == kAdminLevel)
                throw Posting::Refusal(PostingRights::adminOnly(
                    QStringLiteral("change a user of the ADMIN security level")));
        }
        // The first user sets up the others: without an administrator nobody could.
        if (ctx.adding && level != kAdminLevel && PostingRights::noUserYet(ctx.db))
            throw Posting::Refusal(kFirstUserAdmin);
        if (ctx.adding) {
            ctx.row.setValue(u"transdate", Clock::now());
        } else {
            if (user.text(u"slevel") != kAdminLevel && lastAdministrator(ctx.db, ctx.number))
                throw Posting::Refusal(kLastAdminEdit);
            ctx.row.setValue(u"prevlevel", ctx.row.value(u"slevel"));
            ctx.row.setValue(u"lastmodified", Clock::now());
        }
        ctx.copy(user, {QStringLiteral("uname"), QStringLiteral("slevel")});
        if (!keepPassword)
            ctx.row.setValue(u"password", passwordHash);
    });
}

QString clsServer::Update_UserRight(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                    const Recordset& rsDetail) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    Recordset header;
    QString twice;
    try {
        header = firstRowOf(rsHeader);
        twice = rightIdGivenTwice(rsDetail);
    } catch (const std::exception& e) {
        return failureText(kLevelSetup.keyCaption, e);
    }
    // Two lines of one right id are no fault of the level's number: refused before the
    // database answers with its duplicate key, whose text sends the user to the number setup.
    if (!twice.isEmpty())
        return twice;

    return Posting::run(
        *this, kLevelSetup, argUnique, argdbFlag, header, [&](Posting::Context& ctx) {
            ctx.copy(header, {QStringLiteral("uname"), QStringLiteral("inputdate"),
                              QStringLiteral("inputtime"), QStringLiteral("userid")});
            ctx.saveRow();

            // The lines are the rights of the level saved here, whatever level a line names,
            // so that one level's save never writes another level's rights. Ids the screen
            // did not send keep their rows.
            Recordset lines = rsDetail;
            for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
                const QString rightId = lines.text(u"uid");
                Recordset right = ctx.adding || rightId.isEmpty()
                                      ? ctx.db.openForAdd(QStringLiteral("userright"))
                                      : ctx.db.openTable(QStringLiteral("userright"),
                                                         QStringLiteral("slevel = ? AND uid = ?"),
                                                         {ctx.number, rightId});
                if (right.eof())
                    right.addNew();
                for (const QString& c : kRightColumns)
                    right.setValue(c, lines.value(c));
                right.setValue(u"slevel", ctx.number);
                right.update();
            }
        });
}

QString clsServer::Delete_User(const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return Posting::transact(*this, kUserSetup.keyCaption, [&](Connection& db) {
        const Recordset target =
            db.query(QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?"), {argUserId});
        if (!target.eof() && target.text(u"slevel") == kAdminLevel &&
            !PostingRights::administrator(*this, db))
            throw Posting::Refusal(PostingRights::adminOnly(
                QStringLiteral("delete a user of the ADMIN security level")));
        if (lastAdministrator(db, argUserId))
            throw Posting::Refusal(kLastAdminDelete);
        if (db.execute(QStringLiteral("DELETE FROM userinfo WHERE uid = ?"), {argUserId}) == 0)
            throw Posting::Refusal(kUserNotFound);
    });
}

QString clsServer::Delete_SecurityLevel(const QString& argLevel) {
    const PostingRights::Operation operation(*this, __func__);
    if (argLevel.trimmed().compare(kAdminLevel, Qt::CaseInsensitive) == 0)
        return ProtectedRows::kAdminLevelRefused;
    // Users who carry the level keep it.
    return Posting::transact(*this, kLevelSetup.keyCaption, [&](Connection& db) {
        if (db.execute(QStringLiteral("DELETE FROM usersecuritytable WHERE uid = ?"), {argLevel}) ==
            0)
            throw Posting::Refusal(kUserNotFound);
        db.execute(QStringLiteral("DELETE FROM userright WHERE slevel = ?"), {argLevel});
    });
}

Recordset clsServer::Get_A_User(const QString& ADMIN) {
    try {
        prepare(CursorGroup::Detached);
        return m_conn->query(QStringLiteral("SELECT ") + userColumnsWithoutPassword() +
                                 QStringLiteral(" FROM userinfo WHERE slevel = ?"),
                             {ADMIN});
    } catch (const DbError& e) {
        modServer::Show_Message(6, e);
        return Recordset::blank();
    }
}

bool clsServer::Verify_UserPassword(const QString& argUserId, const QString& argPassword) {
    try {
        prepare(CursorGroup::Server);
        const Recordset user = m_conn->query(
            QStringLiteral("SELECT password FROM userinfo WHERE uid = ?"), {argUserId});
        if (user.eof()) {
            Passwords::verifyNothing(argPassword, Passwords::Case::Ignore);
            return false;
        }
        return Passwords::verify(user.text(u"password"), argPassword, Passwords::Case::Ignore);
    } catch (const DbError& e) {
        modServer::Show_Message(6, e);
        return false;
    }
}
