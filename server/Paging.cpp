// Page queries of the lookup dialog and of record browsing. A page starts after the last row
// shown, found by its key (and description) rather than by position, so every page is one
// index seek however large the table. The statement's clauses come from the system's own lookup
// definitions and go in as they are; the start values are what the user typed or picked, and
// are bound.
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "base/Dates.h"
#include "base/DbError.h"
#include "base/SqlText.h"
#include "server/clsServer.h"
#include "server/modServer.h"

namespace {

struct PageQuery {
    const QString& startId;
    const QString& startDesc;
    const QString& selectStr;
    const QString& table;
    const QString& extendedWhere;
    const QString& orderBy;
    const QString& ascDes;
    const QString& uniqueField;
    const QString& uniqueOp;
    const QString& descField;
    const QString& descOp;
};

DbError typeMismatch() {
    return DbError(DbError::Kind::Other, 13, QStringLiteral("Type mismatch"));
}

// The definitions' "select [distinct] top n" head: the select words and the row limit, which
// goes at the end of the statement.
struct Head {
    QString select;
    std::optional<int> limit;
};

Head splitHead(const QString& selectStr) {
    static const QRegularExpression top(
        QStringLiteral(R"(^\s*(select(?:\s+distinct)?)\s+top\s+(\d{1,9})(?!\w)(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = top.match(selectStr);
    if (m.hasMatch())
        return {m.captured(1) + m.captured(3), m.captured(2).toInt()};
    return {selectStr, std::nullopt};
}

// The operators a definition may name; anything else would put text of its own into the
// statement.
QString checkedOperator(const QString& op) {
    static const QStringList allowed{QStringLiteral("="),  QStringLiteral("<"),
                                     QStringLiteral(">"),  QStringLiteral("<="),
                                     QStringLiteral(">="), QStringLiteral("<>")};
    const QString trimmed = op.trimmed();
    if (!allowed.contains(trimmed))
        throw DbError(DbError::Kind::Other, 3075,
                      QStringLiteral("Syntax error (missing operator) in query expression: "
                                     "comparison '%1'.")
                          .arg(op));
    return trimmed;
}

// The start description as the value it stands for: " " the empty text, "^d" a date, "^c" a
// number, anything else the text itself. A "^d" rest that is no date is 1 January 1900 when
// lenient (the list pages from the start), else a type mismatch.
QVariant startValue(const QString& startDesc, bool lenientDate) {
    if (startDesc == QLatin1String(" "))
        return QString();
    const QStringView rest = QStringView(startDesc).mid(2);
    if (startDesc.startsWith(QLatin1String("^d"))) {
        QDate date = Dates::parseMdy(rest);
        if (!date.isValid())
            date = Dates::fromIsoDate(rest);
        if (!date.isValid()) {
            if (!lenientDate)
                throw typeMismatch();
            date = QDate(1900, 1, 1);
        }
        return date;
    }
    if (startDesc.startsWith(QLatin1String("^c"))) {
        const QString number = rest.trimmed().toString();
        bool ok = false;
        const qint64 whole = number.toLongLong(&ok);
        if (ok)
            return whole;
        const double value = number.toDouble(&ok);
        if (!ok || !qIsFinite(value))
            throw typeMismatch();
        return value;
    }
    return startDesc;
}

// SELECT head columns FROM table WHERE <start condition> extra ORDER BY ... [LIMIT n].
//
// Paging by description and key continues after (before) the pair (V, K). Written as a row
// value, "(desc, key) > (V, K)", the database seeks an index on (desc, key) and reads one page;
// the equivalent "(key > K AND desc = V) OR desc > V" makes it read every row beyond V. An
// operator on the description that includes equality already takes in the rows of V, so the
// key adds nothing there. Other mixes keep the two-group form.
QString statement(const PageQuery& p, const QString& columns, std::optional<int> maxRows,
                  bool lenientDate, QVariantList& params) {
    const Head head = splitHead(p.selectStr);
    const QString uniqueOp = checkedOperator(p.uniqueOp);
    QString where;
    if (p.startDesc.isEmpty()) {
        where = p.uniqueField + u' ' + uniqueOp + QStringLiteral(" ? ") + p.extendedWhere;
        params << p.startId;
    } else {
        const QVariant v = startValue(p.startDesc, lenientDate);
        const QString descOp = checkedOperator(p.descOp);
        const bool after = descOp == u'>' && (uniqueOp == u'>' || uniqueOp == QLatin1String(">="));
        const bool before = descOp == u'<' && (uniqueOp == u'<' || uniqueOp == QLatin1String("<="));
        if (after || before) {
            where = QStringLiteral("((") + p.descField + QStringLiteral(", ") + p.uniqueField +
                    QStringLiteral(") ") + uniqueOp + QStringLiteral(" (?, ?) ") + p.extendedWhere +
                    u')';
            params << v << p.startId;
        } else if (descOp.contains(u'=') && descOp != QLatin1String("<>")) {
            where =
                u'(' + p.descField + u' ' + descOp + QStringLiteral(" ? ") + p.extendedWhere + u')';
            params << v;
        } else {
            where = u'(' + p.uniqueField + u' ' + uniqueOp + QStringLiteral(" ? AND ") +
                    p.descField + QStringLiteral(" = ? ") + p.extendedWhere +
                    QStringLiteral(") OR (") + p.descField + u' ' + descOp + QStringLiteral(" ? ") +
                    p.extendedWhere + u')';
            params << p.startId << v << v;
        }
    }
    std::optional<int> limit = head.limit;
    if (maxRows && (!limit || *limit > *maxRows))
        limit = maxRows;
    return head.select + u' ' + columns + QStringLiteral(" FROM ") + p.table +
           QStringLiteral(" WHERE ") + where + u' ' + p.orderBy + u' ' + p.ascDes +
           (limit ? sql::limit(*limit) : QString());
}

}  // namespace

Recordset clsServer::Get_ListData(const QString& strStartID, QString strStartDesc,
                                  const QString& selectStr, const QString& strTableName,
                                  const QString& strExtendedWhere, const QString& strOrderBy,
                                  const QString& strAscDes, const QString& strUniqueField,
                                  const QString& strUniqueFieldOp, const QString& strDescField,
                                  const QString& strDescFieldOp, const QString& strSelectedField,
                                  const QString& strSqlStr) {
    try {
        prepare(CursorGroup::Detached);
        if (!strSqlStr.isEmpty())
            return m_conn->query(strSqlStr);
        const PageQuery query{strStartID,       strStartDesc, selectStr,     strTableName,
                              strExtendedWhere, strOrderBy,   strAscDes,     strUniqueField,
                              strUniqueFieldOp, strDescField, strDescFieldOp};
        QVariantList params;
        const QString sql = statement(query, strSelectedField, std::nullopt, true, params);
        return m_conn->query(sql, params);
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
                                  const QString& /*strSelectedField*/, const QString& strSqlStr) {
    try {
        prepare(CursorGroup::Detached);
        Recordset rs;
        int column = 0;
        if (!strSqlStr.isEmpty()) {
            rs = m_conn->query(strSqlStr);
            // The caller's own statement names the key as it likes; without it, the first
            // column is the key.
            const QString bare = strUniqueField.section(u'.', -1).trimmed();
            column = bare.isEmpty() ? 0 : std::max(rs.fieldIndex(bare), 0);
        } else {
            const PageQuery query{strStartID,       strStartDesc, selectStr,     strTableName,
                                  strExtendedWhere, strOrderBy,   strAscDes,     strUniqueField,
                                  strUniqueFieldOp, strDescField, strDescFieldOp};
            QVariantList params;
            // Only the first row is read: the row the browse moves to.
            rs = m_conn->query(statement(query, strUniqueField, 1, false, params), params);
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
