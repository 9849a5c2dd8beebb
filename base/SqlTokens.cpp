#include "base/SqlTokens.h"

namespace sql {

namespace {

// The server's own classes of characters. Every character above 0x7F is a letter to it,
// whatever Unicode says of it (a currency sign, a no-break space), and only these six are
// blanks between tokens.
bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f' || u == u'\v';
}

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r';
}

bool isWordStart(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || u > 0x7F;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Inside a name "$" is a letter too; a dollar-quote tag has letters and digits only.
bool isWordChar(QChar c) {
    return isWordStart(c) || isDigit(c) || c == u'$';
}

bool isTagChar(QChar c) {
    return isWordStart(c) || isDigit(c);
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

// A dollar-quoted text opening at i ("$$" or "$tag$", the tag starting with a letter): the
// index past its close, -1 when it is not closed, 0 when the "$" opens no such text. Called
// only where a token starts: inside a name "$" is one of its letters.
qsizetype dollarEnd(QStringView sql, qsizetype i) {
    qsizetype j = i + 1;
    if (j < sql.size() && !isWordStart(sql[j]) && sql[j] != u'$')
        return 0;  // "$1": a parameter; "$" alone: a symbol
    while (j < sql.size() && isTagChar(sql[j]))
        ++j;
    if (j >= sql.size() || sql[j] != u'$')
        return 0;
    const QStringView tag = sql.mid(i, j - i + 1);
    const qsizetype close = sql.indexOf(tag, j + 1);
    return close < 0 ? -1 : close + tag.size();
}

// After a quoted text closed at i, where the text goes on: the index of the quote that
// continues it (only blanks and line comments before it, a line end among them), -1 when it
// does not go on, -2 when it cannot be told (a vertical tab, which only newer servers take
// for a blank there).
qsizetype continuedAt(QStringView sql, qsizetype i) {
    const qsizetype n = sql.size();
    bool lineEnded = false;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\v')
            return -2;
        if (isLineEnd(c)) {
            lineEnded = true;
            ++i;
        } else if (isBlank(c)) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && !isLineEnd(sql[i]))
                ++i;
        } else {
            break;
        }
    }
    return lineEnded && i < n && sql[i] == u'\'' ? i : -1;
}

// The index past a quoted text opening at i whose parts are continued on later lines, each
// read alike (with backslash escapes when escapes says so); -1 when it is not closed, -2 when
// its continuation cannot be told.
qsizetype continuedTextEnd(QStringView sql, qsizetype i, bool escapes) {
    for (;;) {
        const qsizetype end = quotedEnd(sql, i, u'\'', escapes);
        if (end < 0)
            return -1;
        const qsizetype next = continuedAt(sql, end);
        if (next == -2)
            return -2;
        if (next < 0)
            return end;
        i = next;
    }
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

namespace {

// The characters of a U&"..." name written with the default escape: \XXXX and \+XXXXXX by
// their code, \\ for a backslash. Empty when an escape is not complete.
QString unicodeEscaped(const QString& inner) {
    QString out;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] != u'\\') {
            out += inner[i];
            continue;
        }
        if (i + 1 < inner.size() && inner[i + 1] == u'\\') {
            out += u'\\';
            ++i;
            continue;
        }
        const bool wide = i + 1 < inner.size() && inner[i + 1] == u'+';
        const qsizetype digits = wide ? 6 : 4;
        const qsizetype from = i + (wide ? 2 : 1);
        bool ok = false;
        const uint code = inner.mid(from, digits).toUInt(&ok, 16);
        if (!ok || from + digits > inner.size())
            return {};
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        i = from + digits - 1;
    }
    return out;
}

}  // namespace

QString foldedName(QStringView name) {
    QString folded = name.toString();
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return folded;
}

QString Token::name() const {
    if (kind == Kind::Word)
        return foldedName(text);
    if (kind != Kind::QuotedName)
        return {};
    QStringView inner = text;
    const bool unicode = inner.startsWith(u'U') || inner.startsWith(u'u');
    if (unicode)
        inner = inner.mid(2);  // U&"..."
    QString out = inner.mid(1, inner.size() - 2).toString();
    out.replace(QLatin1String("\"\""), QLatin1String("\""));
    return unicode ? unicodeEscaped(out) : out;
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
        if (isBlank(c)) {
            ++i;
        } else if (c == u'-' && next == u'-') {
            while (i < n && !isLineEnd(sql[i]))
                ++i;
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
                // The parts of an E'' text continued on later lines keep its escapes.
                const bool escapes = word[0] == u'e' || word[0] == u'E';
                const qsizetype end =
                    escapes ? continuedTextEnd(sql, j, true) : quotedEnd(sql, j, u'\'', false);
                add(Token::Kind::Text, end == -2 ? -1 : end);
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

QString firstWord(QStringView sql) {
    for (const Token& t : tokens(sql)) {
        if (!t.is(u'('))
            return t.kind == Token::Kind::Word ? t.name() : QString();
    }
    return {};
}

}  // namespace sql
