#include "base/ListPage.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "base/Dates.h"
#include "base/DbError.h"
#include "base/SqlText.h"

namespace ListPage {

namespace {

DbError typeMismatch(const QString& what) {
    return DbError(DbError::Kind::Other, 13, QStringLiteral("Type mismatch: ") + what);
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

}  // namespace

Head splitHead(const QString& selectStr) {
    static const QRegularExpression top(
        QStringLiteral(R"(^\s*(select(?:\s+distinct)?)\s+top\s+(\d{1,9})(?!\w)(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = top.match(selectStr);
    if (m.hasMatch())
        return {m.captured(1) + m.captured(3), m.captured(2).toInt()};
    return {selectStr, std::nullopt};
}

QVariant startValue(const QString& startDesc, bool lenientDate) {
    if (startDesc == QLatin1String(" "))
        return QString();
    const QString rest = startDesc.mid(2);
    if (startDesc.startsWith(QLatin1String("^d"))) {
        QDate date = Dates::parseMdy(rest);
        if (!date.isValid())
            date = Dates::fromIsoDate(rest);
        if (!date.isValid()) {
            if (!lenientDate)
                throw typeMismatch(QStringLiteral("'%1' is no date.").arg(rest));
            date = QDate(1900, 1, 1);
        }
        return date;
    }
    if (startDesc.startsWith(QLatin1String("^c"))) {
        const QString number = rest.trimmed();
        bool ok = false;
        const qint64 whole = number.toLongLong(&ok);
        if (ok)
            return whole;
        const double value = number.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            throw typeMismatch(QStringLiteral("'%1' is no number.").arg(number));
        if (std::abs(value) < 9.0e15 && value == std::trunc(value))
            return qlonglong(value);
        return value;
    }
    return startDesc;
}

// Paging by description and key continues after (before) the pair (V, K). Written as a row
// value, "(desc, key) > (V, K)", the database seeks an index on (desc, key) and reads one page;
// the equivalent "(key > K AND desc = V) OR desc > V" makes it read every row beyond V. An
// operator on the description that includes equality already takes in the rows of V, so the
// key adds nothing there. Other mixes keep the two-group form.
QString statement(const Query& p, const QString& columns, std::optional<int> maxRows,
                  bool lenientDate, QVariantList& params) {
    const Head head = splitHead(p.selectStr);
    const QString uniqueOp = checkedOperator(p.uniqueOp);
    QString where;
    const auto extra = [&p, &params] { params << p.extendedParams; };
    if (p.startDesc.isEmpty()) {
        where = p.uniqueField + u' ' + uniqueOp + QStringLiteral(" ? ") + p.extendedWhere;
        params << p.startId;
        extra();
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
            extra();
        } else if (descOp.contains(u'=') && descOp != QLatin1String("<>")) {
            where =
                u'(' + p.descField + u' ' + descOp + QStringLiteral(" ? ") + p.extendedWhere + u')';
            params << v;
            extra();
        } else {
            where = u'(' + p.uniqueField + u' ' + uniqueOp + QStringLiteral(" ? AND ") +
                    p.descField + QStringLiteral(" = ? ") + p.extendedWhere +
                    QStringLiteral(") OR (") + p.descField + u' ' + descOp + QStringLiteral(" ? ") +
                    p.extendedWhere + u')';
            params << p.startId << v;
            extra();
            params << v;
            extra();
        }
    }
    std::optional<int> limit = head.limit;
    if (maxRows && (!limit || *limit > *maxRows))
        limit = maxRows;
    return head.select + u' ' + columns + QStringLiteral(" FROM ") + p.table +
           QStringLiteral(" WHERE ") + where + u' ' + p.orderBy + u' ' + p.ascDes +
           (limit ? sql::limit(*limit) : QString());
}

}  // namespace ListPage
