#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Statement text cut into its tokens as PostgreSQL reads it: blanks and comments (line
// comments, ended by either line end, and nested block comments) between them dropped, quoted
// texts (with '' inside, E'' texts with backslash escapes, also in their parts continued on
// later lines, dollar-quoted texts) and quoted names ("a""b") each one token. A name is made of
// letters, digits, "_" and "$", and every character above 0x7F is a letter, as it is to the
// server; a dollar quote opens only where a token starts. For the checks made on a statement
// handed in as text before it runs; SQLite's own reading is a subset of this one wherever the
// checks rely on it.
namespace sql {

struct Token {
    enum class Kind {
        Word,        // a keyword or a plain name: letters (any above 0x7F), digits, "_", "$"
        QuotedName,  // "name" (also U&"name")
        Text,        // a quoted or dollar-quoted text, a prefix such as E or X with it
        Number,      // digits with a decimal point and exponent
        Parameter,   // ?, $1, :name, @name
        Symbol,      // one character of anything else: ( ) , . ; operators
        Unfinished,  // a text, name or comment that the statement ends inside, or one whose
                     // end cannot be told
    };
    Kind kind = Kind::Symbol;
    QStringView text;  // as written

    bool is(char16_t c) const { return kind == Kind::Symbol && text.size() == 1 && text[0] == c; }
    // A Word folded to lower case, a QuotedName without its quotes (its doubled quotes halved,
    // the escapes of a U&"..." name read).
    QString name() const;
};

std::vector<Token> tokens(QStringView sql);

// A name folded as both engines fold one that is not quoted: A to Z made a to z, every other
// character kept as it is (a letter whose lower case is one of those, as the Kelvin sign's is
// "k", stays itself to the engine).
QString foldedName(QStringView name);

// True when text after the first statement would run as a second one.
bool hasSecondStatement(QStringView sql);

// The statement's first word folded to lower case, past any opening parentheses (comments
// skipped as the server skips them); empty when it starts with anything else.
QString firstWord(QStringView sql);

}  // namespace sql
