#include "base/SqlTokens.h"

namespace sql {

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Reads the text of sql from the opening quote at i; the index past its closing quote, or -1
// when the statement ends inside it. A doubled quote stands for one; backslashes escape the
// next character where escapes says so (E'...').
qsizetype quotedEnd(QStringView sql, qsizetype i, QChar quote, bool escapes) {
    const qsizetype n = sql.size();
    for (++i; i < n; ++i) {
        if (escapes && sql[i] == u'\\') {
            ++i;
        } else if (sql[i] == quote) {
            if (i + 1 < n && sql[i + 1] == quote)
                ++i;
            else
                return i + 1;
        }
    }
    return -1;
}

// The index past the block comment opening at i (comments nest), or -1 when it is not closed.
qsizetype commentEnd(QStringView sql, qsizetype i) {
    const qsizetype n = sql.size();
    int depth = 0;
    while (i + 1 < n) {
        if (sql[i] == u'/' && sql[i + 1] == u'*') {
            ++depth;
            i += 2;
        } else if (sql[i] == u'*' && sql[i + 1] == u'/') {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return -1;
}

// A dollar-quoted text opening at i ("$$" or "$tag$"): the index past its close, -1 when it is
// not closed, 0 when the "$" opens no such text.
qsizetype dollarEnd(QStringView sql, qsizetype i) {
    qsizetype j = i + 1;
    if (j < sql.size() && isDigit(sql[j]))
        return 0;  // "$1": a parameter
    while (j < sql.size() && isWordChar(sql[j]) && sql[j] != u'$')
        ++j;
    if (j >= sql.size() || sql[j] != u'$')
        return 0;
    const QStringView tag = sql.mid(i, j - i + 1);
    const qsizetype close = sql.indexOf(tag, j + 1);
    return close < 0 ? -1 : close + tag.size();
}

qsizetype numberEnd(QStringView sql, qsizetype i) {
    const qsizetype n = sql.size();
    while (i < n && isDigit(sql[i]))
        ++i;
    if (i < n && sql[i] == u'.') {
        ++i;
        while (i < n && isDigit(sql[i]))
            ++i;
    }
    if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (sql[j] == u'+' || sql[j] == u'-'))
            ++j;
        if (j < n && isDigit(sql[j])) {
            i = j;
            while (i < n && isDigit(sql[i]))
                ++i;
        }
    }
    return i;
}

}  // namespace

QString Token::name() const {
    if (kind == Kind::Word)
        return text.toString().toLower();
    if (kind != Kind::QuotedName)
        return {};
    QStringView inner = text;
    if (inner.startsWith(u'U') || inner.startsWith(u'u'))
        inner = inner.mid(2);  // U&"..."
    QString out = inner.mid(1, inner.size() - 2).toString();
    out.replace(QLatin1String("\"\""), QLatin1String("\""));
    return out;
}

std::vector<Token> tokens(QStringView sql) {
    std::vector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto add = [&](Token::Kind kind, qsizetype end) {
        if (end < 0) {
            out.push_back({Token::Kind::Unfinished, sql.mid(i)});
            i = n;
            return;
        }
        out.push_back({kind, sql.mid(i, end - i)});
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && next == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = commentEnd(sql, i);
            if (end < 0)
                add(Token::Kind::Unfinished, -1);
            else
                i = end;
        } else if (c == u'\'') {
            add(Token::Kind::Text, quotedEnd(sql, i, c, false));
        } else if (c == u'"') {
            add(Token::Kind::QuotedName, quotedEnd(sql, i, c, false));
        } else if (c == u'$') {
            const qsizetype end = dollarEnd(sql, i);
            if (end != 0) {
                add(Token::Kind::Text, end);
            } else {
                qsizetype j = i + 1;
                while (j < n && isDigit(sql[j]))
                    ++j;
                add(j > i + 1 ? Token::Kind::Parameter : Token::Kind::Symbol, j);
            }
        } else if (c == u'?') {
            add(Token::Kind::Parameter, i + 1);
        } else if ((c == u'u' || c == u'U') && next == u'&' && i + 2 < n &&
                   (sql[i + 2] == u'\'' || sql[i + 2] == u'"')) {
            // U&'...' and U&"...": their escapes are no backslash before a quote.
            const QChar quote = sql[i + 2];
            const qsizetype end = quotedEnd(sql, i + 2, quote, false);
            add(quote == u'"' ? Token::Kind::QuotedName : Token::Kind::Text, end);
        } else if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j]))
                ++j;
            const QStringView word = sql.mid(i, j - i);
            // A prefix right before a quote belongs to the text: E'' (escapes), B'', X'', N''.
            if (j < n && sql[j] == u'\'' && word.size() == 1 &&
                QStringLiteral("eEbBxXnN").contains(word[0])) {
                const bool escapes = word[0] == u'e' || word[0] == u'E';
                add(Token::Kind::Text, quotedEnd(sql, j, u'\'', escapes));
            } else {
                add(Token::Kind::Word, j);
            }
        } else if (isDigit(c) || (c == u'.' && isDigit(next))) {
            add(Token::Kind::Number, numberEnd(sql, i));
        } else {
            add(Token::Kind::Symbol, i + 1);
        }
    }
    return out;
}

bool hasSecondStatement(QStringView sql) {
    bool ended = false;
    for (const Token& t : tokens(sql)) {
        if (t.is(u';'))
            ended = true;
        else if (ended)
            return true;
    }
    return false;
}

}  // namespace sql
