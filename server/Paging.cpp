// Page queries of the lookup dialog and of record browsing (statements built by ListPage).
#include <algorithm>

#include "base/DbError.h"
#include "base/ListPage.h"
#include "server/clsServer.h"
#include "server/modServer.h"

Recordset clsServer::Get_ListData(const QString& strStartID, QString strStartDesc,
                                  const QString& selectStr, const QString& strTableName,
                                  const QString& strExtendedWhere, const QString& strOrderBy,
                                  const QString& strAscDes, const QString& strUniqueField,
                                  const QString& strUniqueFieldOp, const QString& strDescField,
                                  const QString& strDescFieldOp, const QString& strSelectedField,
                                  const QString& strSqlStr, const QVariantList& extendedParams) {
    try {
        prepare(CursorGroup::Detached);
        // A complete statement of a stored definition only reads, and so does one built from
        // the definition's pieces, which go into the statement as they stand.
        if (!strSqlStr.isEmpty())
            return m_conn->readOnlyQuery(strSqlStr, extendedParams);
        const ListPage::Query query{strStartID,       strStartDesc, selectStr,      strTableName,
                                    strExtendedWhere, strOrderBy,   strAscDes,      strUniqueField,
                                    strUniqueFieldOp, strDescField, strDescFieldOp, extendedParams};
        QVariantList params;
        const QString sql =
            ListPage::statement(query, strSelectedField, std::nullopt, true, params);
        return m_conn->readOnlyQuery(sql, params);
    } catch (const DbError& e) {
        modServer::Show_Message(6, e);
        return Recordset::blank();
    }
}

QString clsServer::Get_BrowseData(const QString& strStartID, QString strStartDesc,
                                  const QString& selectStr, const QString& strTableName,
                                  const QString& strExtendedWhere, const QString& strOrderBy,
                                  const QString& strAscDes, const QString& strUniqueField,
                                  const QString& strUniqueFieldOp, const QString& strDescField,
                                  const QString& strDescFieldOp,
                                  const QString& /*strSelectedField*/, const QString& strSqlStr,
                                  const QVariantList& extendedParams) {
    try {
        prepare(CursorGroup::Detached);
        Recordset rs;
        int column = 0;
        if (!strSqlStr.isEmpty()) {
            rs = m_conn->readOnlyQuery(strSqlStr, extendedParams);
            // The caller's own statement names the key as it likes; without it, the first
            // column is the key.
            const QString bare = strUniqueField.section(u'.', -1).trimmed();
            column = bare.isEmpty() ? 0 : std::max(rs.fieldIndex(bare), 0);
        } else {
            const ListPage::Query query{strStartID,   strStartDesc,     selectStr,
                                        strTableName, strExtendedWhere, strOrderBy,
                                        strAscDes,    strUniqueField,   strUniqueFieldOp,
                                        strDescField, strDescFieldOp,   extendedParams};
            QVariantList params;
            // Only the first row is read: the row the browse moves to.
            rs = m_conn->readOnlyQuery(ListPage::statement(query, strUniqueField, 1, false, params),
                                       params);
        }
        if (rs.eof())
            return {};
        const QVariant key = rs.value(column);
        if (key.isNull())
            throw DbError(DbError::Kind::Other, 94, QStringLiteral("Invalid use of Null"));
        return rs.text(rs.field(column).name);
    } catch (const DbError& e) {
        modServer::Show_Message(6, e);
        return {};
    }
}
