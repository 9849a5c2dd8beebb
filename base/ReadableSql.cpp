#include "base/ReadableSql.h"

#include <QSet>

#include "base/SqlTokens.h"

namespace sql {

namespace {

QSet<QString> setOf(std::initializer_list<const char*> names) {
    QSet<QString> set;
    for (const char* name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

// The functions of the list, as both engines name them (some exist on one engine only); each
// computes its value from its arguments and the rows it is given, and touches nothing else.
const QSet<QString>& readingFunctions() {
    static const QSet<QString> names = setOf({
        // aggregates
        "count",
        "sum",
        "total",
        "avg",
        "min",
        "max",
        "group_concat",
        "string_agg",
        // nulls and choices
        "coalesce",
        "ifnull",
        "nullif",
        "iif",
        "greatest",
        "least",
        // texts
        "lower",
        "upper",
        "length",
        "char_length",
        "character_length",
        "substr",
        "substring",
        "trim",
        "ltrim",
        "rtrim",
        "btrim",
        "replace",
        "instr",
        "strpos",
        "position",
        "left",
        "right",
        "concat",
        "concat_ws",
        "char",
        "chr",
        "unicode",
        "ascii",
        "initcap",
        "reverse",
        "split_part",
        "printf",
        "format",
        "like",
        "glob",
        // numbers
        "abs",
        "round",
        "ceil",
        "ceiling",
        "floor",
        "trunc",
        "mod",
        "sign",
        "power",
        "sqrt",
        // dates and conversions
        "date",
        "time",
        "datetime",
        "julianday",
        "strftime",
        "unixepoch",
        "now",
        "date_trunc",
        "date_part",
        "extract",
        "age",
        "make_date",
        "to_char",
        "to_date",
        "to_number",
        "to_timestamp",
        // window functions
        "row_number",
        "rank",
        "dense_rank",
        "percent_rank",
        "cume_dist",
        "ntile",
        "lag",
        "lead",
        "first_value",
        "last_value",
        "nth_value",
    });
    return names;
}

// Words of the language that a "(" may follow without a function being called: clauses,
// operators, the row and array constructors, and type names with their length or precision.
const QSet<QString>& wordsBeforeParenthesis() {
    static const QSet<QString> words = setOf({
        "select",
        "from",
        "where",
        "and",
        "or",
        "not",
        "in",
        "exists",
        "any",
        "all",
        "some",
        "values",
        "as",
        "on",
        "using",
        "join",
        "by",
        "when",
        "then",
        "else",
        "case",
        "end",
        "like",
        "ilike",
        "similar",
        "escape",
        "between",
        "is",
        "distinct",
        "union",
        "intersect",
        "except",
        "lateral",
        "over",
        "filter",
        "group",
        "within",
        "partition",
        "rows",
        "range",
        "groups",
        "order",
        "limit",
        "offset",
        "having",
        "with",
        "recursive",
        "materialized",
        "row",
        "array",
        "cast",
        "only",
        "natural",
        "cross",
        "inner",
        "outer",
        "full",
        "asc",
        "desc",
        "nulls",
        // types
        "varchar",
        "char",
        "character",
        "varying",
        "nchar",
        "nvarchar",
        "numeric",
        "decimal",
        "dec",
        "float",
        "bit",
        "varbit",
        "timestamp",
        "time",
        "interval",
    });
    return words;
}

// A name of the server's own catalogs, which say who else is at work and what the server
// holds beyond the company's tables.
bool isCatalogName(const QString& name) {
    return name.startsWith(QLatin1String("pg_")) || name == QLatin1String("information_schema");
}

}  // namespace

bool isReadingFunction(QStringView name) {
    return readingFunctions().contains(foldedName(name));
}

QStringList readingFunctionNames() {
    QStringList names(readingFunctions().cbegin(), readingFunctions().cend());
    names.sort();
    return names;
}

QStringList wordsBeforeParenthesisNames() {
    QStringList names(wordsBeforeParenthesis().cbegin(), wordsBeforeParenthesis().cend());
    names.sort();
    return names;
}

QString readingRefusal(QStringView sql) {
    const std::vector<Token> all = tokens(sql);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Token& t = all[i];
        if (t.kind == Token::Kind::Unfinished)
            return QStringLiteral("The statement ends inside a quoted text, name or comment.");
        if (t.kind != Token::Kind::Word && t.kind != Token::Kind::QuotedName)
            continue;
        // A name with an escape character of its own is read by the server only.
        if (t.kind == Token::Kind::QuotedName && i + 1 < all.size() &&
            all[i + 1].kind == Token::Kind::Word && all[i + 1].name() == u"uescape")
            return QStringLiteral("The name %1 cannot be read here.").arg(t.text);
        const QString name = t.name();
        if (isCatalogName(t.kind == Token::Kind::Word ? name : foldedName(name)))
            return QStringLiteral("'%1' is none of the company's tables.").arg(t.text);
        const bool qualified = i > 0 && all[i - 1].is(u'.');
        // A name after a value in parentheses, an element or a parameter is a field of that
        // value, or a function called on it ("(x).f" is "f(x)").
        if (qualified && i > 1 &&
            (all[i - 2].is(u')') || all[i - 2].is(u']') ||
             all[i - 2].kind == Token::Kind::Parameter))
            return QStringLiteral("The function %1 cannot be called in a statement that reads.")
                .arg(t.text);
        const bool called = i + 1 < all.size() && all[i + 1].is(u'(');
        if (!called)
            continue;
        if (t.kind == Token::Kind::Word && !qualified &&
            (wordsBeforeParenthesis().contains(name) || readingFunctions().contains(name)))
            continue;
        return QStringLiteral("The function %1 cannot be called in a statement that reads.")
            .arg(t.text);
    }
    return {};
}

QStringList namesAfterDot(QStringView sql) {
    const std::vector<Token> all = tokens(sql);
    QStringList names;
    QSet<QString> seen;
    for (std::size_t i = 1; i < all.size(); ++i) {
        const Token& t = all[i];
        if ((t.kind != Token::Kind::Word && t.kind != Token::Kind::QuotedName) ||
            !all[i - 1].is(u'.'))
            continue;
        const QString name = t.name();
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

}  // namespace sql
