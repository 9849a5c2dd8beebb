#include "base/DriverStatements.h"

namespace driverstatements {

namespace {

bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool isAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The length of the dollar-quote tag opening at i ("$$", "$ab$"), 0 when the "$" opens none.
qsizetype tagLength(QStringView sql, qsizetype i) {
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql[j] == u'$')
            return j - i + 1;
        if (sql[j].unicode() <= 0x7F && !isAlnum(sql[j]))
            return 0;
    }
    return 0;
}

enum class Look { SecondStatement, Escape };

bool scan(QStringView sql, bool escapesEverywhere, Look look) {
    const qsizetype n = sql.size();
    bool inWord = false, inText = false, escapes = false, escaped = false, inName = false;
    bool inLineComment = false, ended = false;
    int commentDepth = 0;
    QStringView tag;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        // A character above 0x7F: part of a word unless inside something (the driver passes
        // over these even after a ";", taken here for a second statement all the same).
        if (c.unicode() > 0x7F) {
            if (ended)
                return true;
            if (!inText && !inName && tag.isEmpty() && !inLineComment && commentDepth == 0)
                inWord = true;
            continue;
        }
        if (ended && !isBlank(c))
            return true;
        if (inWord) {
            if (isAlnum(c) || c == u'$' || c == u'_')
                continue;
            inWord = false;
        }
        if (!tag.isEmpty()) {
            if (sql.mid(i).startsWith(tag)) {
                i += tag.size() - 1;
                tag = {};
            }
        } else if (inText) {
            if (escaped)
                escaped = false;
            else if (escapes && c == u'\\')
                escaped = true;
            else if (c == u'\'')
                inText = false;
        } else if (inName) {
            if (c == u'"')
                inName = false;
        } else if (inLineComment) {
            if (c == u'\n')
                inLineComment = false;
        } else if (commentDepth > 0) {
            if (c == u'/' && next == u'*') {
                ++i;
                ++commentDepth;
            } else if (c == u'*' && next == u'/') {
                ++i;
                --commentDepth;
            }
        } else if (isAlnum(c)) {
            inWord = true;
        } else if (c == u';') {
            ended = look == Look::SecondStatement;
        } else if (c == u'{' || c == u'}') {
            if (look == Look::Escape)
                return true;
        } else if (c == u'$') {
            if (const qsizetype length = tagLength(sql, i); length > 0) {
                tag = sql.mid(i, length);
                i += length - 1;
            }
        } else if (c == u'\'') {
            inText = true;
            escapes = escapesEverywhere || (i > 0 && sql[i - 1] == u'E');
        } else if (c == u'"') {
            inName = true;
        } else if (c == u'-' && next == u'-') {
            ++i;
            inLineComment = true;
        } else if (c == u'/' && next == u'*') {
            ++i;
            ++commentDepth;
        }
    }
    return false;
}

}  // namespace

bool seesSecondStatement(QStringView sql) {
    return scan(sql, false, Look::SecondStatement) || scan(sql, true, Look::SecondStatement);
}

bool seesEscape(QStringView sql) {
    return scan(sql, false, Look::Escape) || scan(sql, true, Look::Escape);
}

}  // namespace driverstatements
