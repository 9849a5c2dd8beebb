/*
 * Builds pieces of SQL text from values: literals are protected by doubling apostrophes, LIKE
 * patterns by backslashes, while a name is only checked and never altered.
 */
#include "base/SqlText.h"

#include "base/Dates.h"

namespace sql {

QString fixQuote(QStringView text) {
    QString out = text.toString();
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

QString quoted(QStringView text) {
    return QLatin1Char('\'') + fixQuote(text) + QLatin1Char('\'');
}

QString dateLiteral(const QDate& date, Connection::Engine engine) {
    const QString iso = QLatin1Char('\'') + Dates::toIso(date) + QLatin1Char('\'');
    // SQLite keeps dates as ISO text; a typed literal lets the server compare date values.
    return engine == Connection::Engine::Odbc ? QStringLiteral("DATE ") + iso : iso;
}

namespace {
QString escapeLike(QStringView typed) {
    QString out;
    out.reserve(typed.size() + 2);
    for (QChar c : typed) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}
}  // namespace

QString likePrefix(QStringView typed) {
    return escapeLike(typed) + u'%';
}

QString likeContains(QStringView typed) {
    return u'%' + escapeLike(typed) + u'%';
}

QString limit(int rows) {
    // A negative count gives LIMIT 0, so no rows, where SQLite would take a negative limit as no
    // limit at all.
    return QStringLiteral(" LIMIT %1").arg(rows < 0 ? 0 : rows);
}

bool isIdentifier(QStringView name) {
    // Emptiness is tested first, because front() needs a character to read.
    if (name.isEmpty() || name.size() > 64 || name.front().isDigit())
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace sql
