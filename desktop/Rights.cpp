#include "desktop/Rights.h"

#include "base/DbError.h"
#include "common/Module1.h"
#include "common/mm_msgop.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace Module1 {

namespace {

const QString kAdmin = QStringLiteral("ADMIN");

bool refuse() {
    Dialogs::beep();
    Dialogs::message(QStringLiteral("Access Denied! Need Permission!"),
                     QStringLiteral("USER RIGHT"), MsgIcon::Information, MsgButtons::Ok,
                     MsgAnswer::Ok);
    return false;
}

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
    desk::gOverrideOK = false;
    if (!desk::gServer)
        return refuse();
    try {
        const Recordset user =
            query(QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?"), {desk::gUserId});
        if (user.eof()) {
            // The bootstrap session: nobody can be checked before the first user is saved.
            const Recordset any = query(QStringLiteral("SELECT uid FROM userinfo LIMIT 1"), {});
            return any.eof() ? true : refuse();
        }
        const QString level = user.text(u"slevel");
        if (level == kAdmin)
            return true;
        const Recordset right =
            query(QStringLiteral("SELECT vwr, adr, edr, vdr, pwr FROM userright "
                                 "WHERE uid = ? AND slevel = ?"),
                  {QString::number(rightId), level});
        if (right.eof())
            return refuse();
        const QString a = action.toUpper();
        if (a == u"VIEW")
            return isOne(right, u"vwr") || refuse();
        if (a == u"ADD")
            return isOne(right, u"adr") || refuse();
        if (a == u"VOID")
            return isOne(right, u"vdr") || refuse();
        if (a == u"EDIT") {
            if (isOne(right, u"edr"))
                return true;
            if (!isOne(right, u"pwr"))
                return refuse();
            mm_msgop dialog(confirmOverride);
            dialog.setFormid(rightId);
            Dialogs::execDialog(dialog);
            if (dialog.overrideOK()) {
                desk::gOverrideOK = true;
                return true;
            }
            Dialogs::beep();
            return false;
        }
        return refuse();  // an action nobody grants
    } catch (const DbError& e) {
        Dialogs::message(e.text(), Module1::programTitle(), MsgIcon::None, MsgButtons::Ok,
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
    desk::gRightCache = desk::RightCache{};
    desk::gRightCache.userId = userId;
    if (!desk::gServer)
        return;
    try {
        const Recordset user =
            query(QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?"), {userId});
        if (user.eof()) {
            desk::gRightCache.allowAll = desk::gRightCache.bootstrap = noUserYet();
            return;
        }
        const QString level = user.text(u"slevel");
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
            if (!ok || id < 0 || id >= desk::kRightForms)
                continue;
            auto& cell = desk::gRightCache.cells[std::size_t(id)];
            cell[0] = isOne(rows, u"vwr");
            cell[1] = isOne(rows, u"adr");
            cell[2] = isOne(rows, u"edr");
            cell[3] = isOne(rows, u"vdr");
        }
    } catch (const DbError&) {
        desk::gRightCache = desk::RightCache{};  // nothing read, nothing allowed
    }
}

bool checkCachedRight(int formId, int column) {
    if (formId < 0 || formId >= desk::kRightForms || column < 0 || column >= desk::kRightColumns)
        return false;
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
    return checkCachedRight(formId, column) || refuse();
}

void addLockClearNotice(QString& message, const QString& action) {
    if (action.toUpper() == u"CANCEL")
        message += QStringLiteral(
            " You may cancel this transaction at this time. However, you must clear the edit "
            "lock for the current record in the Lock Clear Utility! Do you want to cancel "
            "anyway?");
}

}  // namespace Module1
