#include "base/DriverStatements.h"

#include "base/FieldValue.h"

namespace driverstatements {

namespace {

bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// A character that would join a "$n" standing next to it into one token: a letter, digit, "_"
// or "$" of a name (every character above 0x7F is a letter to the server), and a "\" or a
// quote, which would make it part of a text's prefix or escape.
bool joins(QChar c) {
    const char16_t u = c.unicode();
    return u > 0x7F || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
           (u >= u'0' && u <= u'9') || u == u'_' || u == u'$' || u == u'\\' || u == u'\'' ||
           u == u'"';
}

}  // namespace

QString rewriteRefusal(QStringView sql, qsizetype boundValues) {
    if (!FieldValue::isStorableText(sql))
        return QStringLiteral(
            "The statement holds a NUL character or half a surrogate pair, which cannot be sent.");
    const qsizetype n = sql.size();
    // Blanks after a closing ";" end the text as well as nothing.
    qsizetype end = n;
    while (end > 0 && isBlank(sql[end - 1]))
        --end;
    if (end > 0 && sql[end - 1] == u';')
        --end;
    qsizetype markers = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        switch (c.unicode()) {
            case u';':
                if (i < end)
                    return QStringLiteral(
                        "Only one statement can be run at a time: a ';' may only "
                        "end the statement.");
                break;
            case u'{':
            case u'}':
                return QStringLiteral("The statement cannot hold '{' or '}' (ODBC escapes).");
            case u'$':
                if (i + 1 < n && sql[i + 1].isDigit())
                    return QStringLiteral(
                               "The statement cannot hold a parameter of the form $%1: "
                               "values are bound to '?' markers only.")
                        .arg(sql[i + 1]);
                break;
            case u'?':
                if ((i > 0 && joins(sql[i - 1])) || (i + 1 < n && joins(sql[i + 1])))
                    return QStringLiteral(
                        "A '?' in the statement must stand apart, as the "
                        "marker of a bound value.");
                ++markers;
                break;
            default:
                break;
        }
    }
    if (markers != boundValues)
        return QStringLiteral(
                   "The statement holds %1 '?' and %2 bound values: a '?' is only "
                   "a marker of a bound value.")
            .arg(markers)
            .arg(boundValues);
    return {};
}

QString asSent(QStringView sql) {
    QString sent;
    sent.reserve(sql.size() + 8);
    int marker = 0;
    for (const QChar c : sql) {
        if (c == u'?')
            sent += u'$' + QString::number(++marker);
        else
            sent += c;
    }
    return sent;
}

}  // namespace driverstatements
