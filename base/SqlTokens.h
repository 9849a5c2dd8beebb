#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Statement text cut into its tokens as PostgreSQL reads it: blanks and comments (line
// comments, nested block comments) between them dropped, quoted texts (with '' inside, E''
// texts with backslash escapes, dollar-quoted texts) and quoted names ("a""b") each one token.
// For the checks made on a statement handed in as text before it runs; SQLite's own reading is
// a subset of this one wherever the checks rely on it.
namespace sql {

struct Token {
    enum class Kind {
        Word,        // a keyword or a plain name: letters, digits, "_", "$"
        QuotedName,  // "name" (also U&"name")
        Text,        // a quoted or dollar-quoted text, a prefix such as E or X with it
        Number,      // digits with a decimal point and exponent
        Parameter,   // ?, $1, :name, @name
        Symbol,      // one character of anything else: ( ) , . ; operators
        Unfinished,  // a text, name or comment that the statement ends inside
    };
    Kind kind = Kind::Symbol;
    QStringView text;  // as written

    bool is(char16_t c) const { return kind == Kind::Symbol && text.size() == 1 && text[0] == c; }
    // A Word folded to lower case, a QuotedName without its quotes (its doubled quotes halved).
    QString name() const;
};

std::vector<Token> tokens(QStringView sql);

// True when text after the first statement would run as a second one.
bool hasSecondStatement(QStringView sql);

}  // namespace sql
