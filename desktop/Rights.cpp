/*
 * Decides whether a user may view, add, edit or void on a screen. checkUserRight queries the
 * database at each call, while checkCachedRight answers from desk::gRightCache, which
 * loadRightCache must have filled. Both ways go from the user to a level in userinfo and from the
 * level to its rows in userright, let level ADMIN pass, and allow everything while userinfo is
 * empty. Refusals that name screen, right and level go through refuse.
 */
#include "desktop/Rights.h"

#include <iterator>

#include "base/DbError.h"
#include "common/Module1.h"
#include "common/RightRefusal.h"
#include "common/mm_msgop.h"
#include "desktop/DesktopState.h"
#include "desktop/sy/DesktopRights.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace Module1 {

namespace {

const QString kAdmin = QStringLiteral("ADMIN");

// The screen of a right id as Security Setup lists it.
QString screenOf(int rightId) {
    for (const rights::DesktopRight& r : rights::desktopRights())
        if (r.id == rightId)
            return rights::screenName(QString::fromLatin1(r.caption));
    // An id that the list does not hold is named by its number, so a refusal still has a screen to
    // show.
    return rights::screenName(QString::number(rightId));
}

// The refusal of a right on a screen: which screen, which right, the level that lacks it.
bool refuse(int rightId, const QString& right, const QString& level = {}) {
    // The result doubles as the answer of the check, which lets callers write "granted ||
    // refuse(...)".
    return rights::showRefusal({screenOf(rightId), right, level});
}

// The level whose rights the cache holds, for its refusals to name.
QString& cachedLevel() {
    // Kept beside the right cache, not in it; loadRightCache clears and sets both together.
    static QString level;
    return level;
}

// The cached rights' columns: 0 view, 1 add, 2 edit, 3 void.
QString columnRight(int column) {
    static const char* const names[] = {"View", "Add", "Edit", "Void"};
    return column >= 0 && column < int(std::size(names)) ? QString::fromLatin1(names[column])
                                                         : QString();
}

// Null counts as not granted, and so does a number other than 1.
bool isOne(const Recordset& rs, QStringView field) {
    return !rs.isNull(field) && rs.toInt(field) == 1;
}

Recordset query(const QString& sql, const QVariantList& params) {
    desk::gServer->prepare(clsServer::CursorGroup::Detached);
    return desk::gServer->connection().query(sql, params);
}

}  // namespace

QString confirmOverride(const QString& userId, const QString& password, const QString& formId) {
    // The posting library checks the second user and keeps the confirmation, so that the
    // edit's posting is let through as the screen was.
    return desk::gServer->Confirm_EditOverride(userId, password, formId);
}

bool checkUserRight(int rightId, const QString& action) {
    // Cleared first, so that a confirmation given for an earlier edit does not count for this
    // check; only a confirmed password dialog sets it again.
    desk::gOverrideOK = false;
    const QString right = rights::rightName(action);
    if (!desk::gServer)
        return refuse(rightId, right);
    try {
        const Recordset user =
            query(QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?"), {desk::gUserId});
        if (user.eof()) {
            // The bootstrap session: nobody can be checked before the first user is saved.
            const Recordset any = query(QStringLiteral("SELECT uid FROM userinfo LIMIT 1"), {});
            // A user without a row passes only while the table is empty; once another user exists,
            // the same session is refused.
            return any.eof() ? true : refuse(rightId, right);
        }
        const QString level = user.text(u"slevel");
        if (level == kAdmin)
            return true;
        // In userright the uid column holds the right id as text, not a user as in userinfo; the
        // level is the other half of the key.
        const Recordset granted =
            query(QStringLiteral("SELECT vwr, adr, edr, vdr, pwr FROM userright "
                                 "WHERE uid = ? AND slevel = ?"),
                  {QString::number(rightId), level});
        if (granted.eof())
            return refuse(rightId, right, level);
        const QString a = action.toUpper();
        if (a == u"VIEW")
            return isOne(granted, u"vwr") || refuse(rightId, right, level);
        if (a == u"ADD")
            return isOne(granted, u"adr") || refuse(rightId, right, level);
        if (a == u"VOID")
            return isOne(granted, u"vdr") || refuse(rightId, right, level);
        if (a == u"EDIT") {
            if (isOne(granted, u"edr"))
                return true;
            // The second user is asked for only when edr is not granted but pwr is: edr 0 with pwr
            // 1 opens the dialog, and 0 in both refuses at once.
            if (!isOne(granted, u"pwr"))
                return refuse(rightId, right, level);
            mm_msgop dialog(confirmOverride);
            dialog.setFormid(rightId);
            Dialogs::execDialog(dialog);
            if (dialog.overrideOK()) {
                desk::gOverrideOK = true;
                return true;
            }
            // A dialog left without confirmation ends with a beep and no refusal message.
            Dialogs::beep();
            return false;
        }
        return refuse(rightId, right, level);  // an action nobody grants
    } catch (const DbError& e) {
        // A database error denies the right after showing its own text, so callers need no
        // handling for it.
        Dialogs::message(e.shownText(), Module1::programTitle(), MsgIcon::None, MsgButtons::Ok,
                         MsgAnswer::Ok);
        return false;
    }
}

namespace {

bool noUserYet() {
    return query(QStringLiteral("SELECT uid FROM userinfo LIMIT 1"), {}).eof();
}

}  // namespace

void loadRightCache(const QString& userId) {
    // Starts from a blank cache, so the return without a server below leaves everything denied.
    desk::gRightCache = desk::RightCache{};
    desk::gRightCache.userId = userId;
    cachedLevel().clear();
    if (!desk::gServer)
        return;
    try {
        const Recordset user =
            query(QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?"), {userId});
        if (user.eof()) {
            // Both flags take one answer: allowAll opens every screen, and bootstrap makes
            // checkCachedRight look again for a first user.
            desk::gRightCache.allowAll = desk::gRightCache.bootstrap = noUserYet();
            return;
        }
        const QString level = user.text(u"slevel");
        cachedLevel() = level;
        if (level == kAdmin) {
            desk::gRightCache.allowAll = true;
            return;
        }
        Recordset rows =
            query(QStringLiteral("SELECT uid, vwr, adr, edr, vdr FROM userright WHERE slevel = ?"),
                  {level});
        for (; !rows.eof(); rows.moveNext()) {
            bool ok = false;
            const int id = rows.text(u"uid").trimmed().toInt(&ok);
            // The id becomes an index into cells, so text that is no number and ids out of range
            // are skipped. A uid of " 13 " fills cells[13].
            if (!ok || id < 0 || id >= desk::kRightForms)
                continue;
            auto& cell = desk::gRightCache.cells[std::size_t(id)];
            // The order view, add, edit, void is the column number that callers pass and that
            // columnRight names; change them together.
            cell[0] = isOne(rows, u"vwr");
            cell[1] = isOne(rows, u"adr");
            cell[2] = isOne(rows, u"edr");
            cell[3] = isOne(rows, u"vdr");
        }
    } catch (const DbError&) {
        // Drops rows already copied too, so that a read broken off halfway grants nothing.
        desk::gRightCache = desk::RightCache{};  // nothing read, nothing allowed
    }
}

bool checkCachedRight(int formId, int column) {
    if (formId < 0 || formId >= desk::kRightForms || column < 0 || column >= desk::kRightColumns)
        return false;
    // A bootstrap cache is checked against the database at each call, so the open access ends as
    // soon as a first user is saved; other caches answer without a query.
    if (desk::gRightCache.bootstrap) {
        try {
            if (!desk::gServer || !noUserYet()) {
                const QString userId = desk::gRightCache.userId;  // the reload clears the cache
                loadRightCache(userId);
            }
        } catch (const DbError&) {
            desk::gRightCache = desk::RightCache{};  // nothing read, nothing allowed
        }
    }
    return desk::gRightCache.allowAll ||
           desk::gRightCache.cells[std::size_t(formId)][std::size_t(column)];
}

bool checkCachedRightShown(int formId, int column) {
    return checkCachedRight(formId, column) || refuse(formId, columnRight(column), cachedLevel());
}

void addLockClearNotice(QString& message, const QString& action) {
    // Other actions leave the message as it came.
    if (action.toUpper() == u"CANCEL")
        message = DbError::withBeforeDetails(
            message,
            QStringLiteral(
                " You may cancel this transaction at this time. However, you must clear the edit "
                "lock for the current record in the Lock Clear Utility! Do you want to cancel "
                "anyway?"));
}

}  // namespace Module1
