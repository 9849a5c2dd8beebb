#include "server/schema/Schema.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

#include "base/DbError.h"
#include "base/FieldValue.h"
#include "base/Money.h"
#include "server/schema/OpenItemJournal.h"

namespace schema {

namespace {

// ---------------------------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------------------------

const QString kName = QStringLiteral("[A-Za-z_][A-Za-z0-9_]*");

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isName(QStringView text) {
    static const QRegularExpression re(QStringLiteral("^%1$").arg(kName));
    return re.match(text).hasMatch();
}

class Parser {
public:
    Parser(Model& model, const QString& fileName) : m_model(model), m_fileName(fileName) {}

    void run(const QString& text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            QString line = lines[i];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
                continue;
            if (line.front().isSpace())
                member(trimmed);
            else
                statement(trimmed);
        }
        m_line = int(lines.size());
        closeBlock();
    }

private:
    enum class Block { None, Table, Rows, View };

    [[noreturn]] void fail(const QString& message) const {
        throw ParseError(m_fileName, m_line, message);
    }

    Table* table(QStringView name) {
        for (Table& t : m_model.tables) {
            if (sameName(t.name, name))
                return &t;
        }
        return nullptr;
    }

    Table& requireTable(const QString& name) {
        Table* t = table(name);
        if (!t)
            fail(QStringLiteral("unknown table '%1'").arg(name));
        return *t;
    }

    // A table that rows or indexes can be given to: a view has neither.
    Table& requireWritable(const QString& name) {
        Table& t = requireTable(name);
        if (t.isView())
            fail(QStringLiteral("'%1' is a view: it holds no rows and takes no index").arg(t.name));
        return t;
    }

    // The entries of an index: column names, or an expression in brackets, split at the commas
    // outside brackets and quotes.
    QStringList indexEntries(const QString& text) {
        QStringList entries;
        QString current;
        int depth = 0;
        bool quoted = false;
        for (const QChar ch : text) {
            if (ch == u'\'')
                quoted = !quoted;
            else if (!quoted && ch == u'(')
                ++depth;
            else if (!quoted && ch == u')')
                --depth;
            if (!quoted && depth == 0 && ch == u',') {
                entries << current.trimmed();
                current.clear();
            } else {
                current += ch;
            }
        }
        entries << current.trimmed();
        QStringList names;
        for (const QString& entry : entries) {
            if (entry.startsWith(u'(')) {
                if (depth != 0 || quoted || !entry.endsWith(u')'))
                    fail(QStringLiteral("'%1' is not an index expression in brackets").arg(entry));
                names << entry;
                continue;
            }
            names << nameList(entry, QLatin1Char(','), QStringLiteral("index column"));
        }
        return names;
    }

    QStringList nameList(const QString& text, QChar separator, const QString& what) {
        QStringList names;
        for (const QString& item : text.split(separator)) {
            const QString name = item.trimmed();
            if (!isName(name))
                fail(QStringLiteral("'%1' is not a %2 name").arg(name, what));
            for (const QString& seen : names) {
                if (sameName(seen, name))
                    fail(QStringLiteral("%1 '%2' is named twice").arg(what, name));
            }
            names << name;
        }
        return names;
    }

    // A top-level line: table, view, index or rows.
    void statement(const QString& text) {
        closeBlock();
        static const QRegularExpression tableRe(
            QStringLiteral("^table\\s+(%1)(?:\\s+like\\s+(%1))?(?:\\s+key\\s*\\(([^)]*)\\))?$")
                .arg(kName));
        static const QRegularExpression indexRe(
            QStringLiteral(
                "^(unique\\s+)?index\\s+(%1)\\s+on\\s+(%1)\\s*\\((.*?)\\)(?:\\s+where\\s+(.+))?$")
                .arg(kName));
        static const QRegularExpression rowsRe(
            QStringLiteral("^rows\\s+(%1)\\s*:(.*)$").arg(kName));
        static const QRegularExpression viewRe(
            QStringLiteral("^view\\s+(%1)\\s+as\\s+(.+)$").arg(kName));

        if (auto m = tableRe.match(text); m.hasMatch())
            startTable(m.captured(1), m.captured(2), m.captured(3), m.capturedStart(3) >= 0);
        else if (auto m = indexRe.match(text); m.hasMatch())
            addIndex(m.captured(2), m.captured(3), m.captured(4), m.capturedLength(1) > 0,
                     m.captured(5).trimmed());
        else if (auto m = rowsRe.match(text); m.hasMatch())
            startRows(m.captured(1), m.captured(2));
        else if (auto m = viewRe.match(text); m.hasMatch())
            startView(m.captured(1), m.captured(2));
        else if (text.startsWith(QLatin1String("table")))
            fail(QStringLiteral(
                "a table line reads: table <name> [like <table>] [key(<column>, ...)]"));
        else if (text.startsWith(QLatin1String("index")) ||
                 text.startsWith(QLatin1String("unique")))
            fail(QStringLiteral(
                "an index line reads: [unique] index <name> on <table>(<column>, ...) "
                "[where <condition>]"));
        else if (text.startsWith(QLatin1String("rows")))
            fail(QStringLiteral("a rows line reads: rows <table>: <column> | <column> | ..."));
        else if (text.startsWith(QLatin1String("view")))
            fail(QStringLiteral("a view line reads: view <name> as SELECT ..."));
        else
            fail(
                QStringLiteral("unknown statement '%1'").arg(text.section(QLatin1Char(' '), 0, 0)));
    }

    void startTable(const QString& name, const QString& like, const QString& keyText, bool hasKey) {
        if (table(name))
            fail(QStringLiteral("table '%1' is defined twice").arg(name));
        Table t;
        t.name = name;
        if (!like.isEmpty())
            t.columns = requireTable(like).columns;
        if (hasKey)
            t.key = nameList(keyText, QLatin1Char(','), QStringLiteral("key column"));
        m_model.tables.append(std::move(t));
        m_block = Block::Table;
        m_blockLine = m_line;
    }

    void addIndex(const QString& name, const QString& tableName, const QString& columns,
                  bool unique, const QString& where) {
        Table& t = requireWritable(tableName);
        if (t.index(name))
            fail(QStringLiteral("table '%1' has index '%2' twice").arg(t.name, name));
        Index index{name, indexEntries(columns), unique, where};
        for (QString& column : index.columns) {
            // An expression in brackets is taken as written: the queries that page on it name
            // the same expression.
            if (column.startsWith(u'('))
                continue;
            const Column* c = t.column(column);
            if (!c)
                fail(QStringLiteral("table '%1' has no column '%2'").arg(t.name, column));
            column = c->name;
        }
        const QString global = databaseIndexName(t, index);
        for (const Table& other : m_model.tables) {
            for (const Index& i : other.indexes) {
                if (sameName(databaseIndexName(other, i), global))
                    fail(QStringLiteral("index name '%1' is used twice").arg(global));
            }
        }
        t.indexes.append(std::move(index));
    }

    void startRows(const QString& tableName, const QString& columns) {
        const Table& t = requireWritable(tableName);
        Rows rows;
        rows.table = t.name;
        for (const QString& column :
             nameList(columns, QLatin1Char('|'), QStringLiteral("column"))) {
            const Column* c = t.column(column);
            if (!c)
                fail(QStringLiteral("table '%1' has no column '%2'").arg(t.name, column));
            rows.columns << c->name;
        }
        m_model.contents.append(std::move(rows));
        m_block = Block::Rows;
        m_blockLine = m_line;
    }

    // The select text may go on over indented lines; its columns are known once it ends.
    void startView(const QString& name, const QString& select) {
        if (table(name))
            fail(QStringLiteral("table '%1' is defined twice").arg(name));
        Table t;
        t.name = name;
        t.select = select;
        m_model.tables.append(std::move(t));
        m_block = Block::View;
        m_blockLine = m_line;
    }

    // An indented line: a column of the open table, a row of the open rows block, or more of
    // the open view's select text.
    void member(const QString& text) {
        switch (m_block) {
            case Block::Table:
                addColumn(text);
                break;
            case Block::Rows:
                addRow(text);
                break;
            case Block::View:
                m_model.tables.last().select += QLatin1Char(' ') + text;
                break;
            case Block::None:
                fail(QStringLiteral("an indented line belongs below a table or rows line"));
        }
    }

    void addColumn(const QString& text) {
        static const QRegularExpression columnRe(
            QStringLiteral("^(%1)\\s+(.+?)(?:\\s+default\\s+(.+))?$").arg(kName));
        const auto m = columnRe.match(text);
        if (!m.hasMatch())
            fail(QStringLiteral("a column line reads: <name> <type> [default <value>]"));
        Table& t = m_model.tables.last();
        Column column;
        column.name = m.captured(1);
        if (t.column(column.name))
            fail(QStringLiteral("table '%1' has column '%2' twice").arg(t.name, column.name));
        parseType(m.captured(2).simplified(), column);
        if (m.capturedLength(3) > 0) {
            if (column.counter)
                fail(QStringLiteral("a counter takes no default"));
            column.defaultValue = parseDefault(m.captured(3).trimmed(), column);
        }
        t.columns.append(std::move(column));
    }

    void parseType(const QString& type, Column& column) {
        static const QRegularExpression textRe(QStringLiteral("^text\\s?\\(\\s?(\\d+)\\s?\\)$"));
        static const QRegularExpression longRe(
            QStringLiteral("^long text(?:\\s?\\(\\s?(\\d+)\\s?\\))?$"));
        static const QList<std::pair<QString, FieldType>> plain = {
            {QStringLiteral("currency"), FieldType::Currency},
            {QStringLiteral("double"), FieldType::Double},
            {QStringLiteral("date-time"), FieldType::DateTime},
            {QStringLiteral("date"), FieldType::Date},
            {QStringLiteral("time"), FieldType::Time},
            {QStringLiteral("boolean"), FieldType::Boolean},
            {QStringLiteral("integer"), FieldType::Integer},
            {QStringLiteral("counter"), FieldType::Integer},
        };
        auto width = [this](const QString& digits) {
            bool ok = false;
            const int n = digits.toInt(&ok);
            if (!ok || n < 1 || n > 65535)
                fail(QStringLiteral("a text width is a number from 1 to 65535"));
            return n;
        };
        if (const auto m = textRe.match(type); m.hasMatch()) {
            column.type = FieldType::Text;
            column.size = width(m.captured(1));
            return;
        }
        if (const auto m = longRe.match(type); m.hasMatch()) {
            column.type = FieldType::LongText;
            column.size = m.capturedLength(1) > 0 ? width(m.captured(1)) : 0;
            return;
        }
        for (const auto& [name, fieldType] : plain) {
            if (type == name) {
                column.type = fieldType;
                column.counter = name == QLatin1String("counter");
                return;
            }
        }
        if (type == QLatin1String("text"))
            fail(QStringLiteral("a text column needs its width: text(n)"));
        fail(QStringLiteral("unknown column type '%1'").arg(type));
    }

    QVariant parseDefault(const QString& text, const Column& column) {
        const bool quoted = text.size() >= 2 && text.startsWith(QLatin1Char('\'')) &&
                            text.endsWith(QLatin1Char('\''));
        const bool isText = column.type == FieldType::Text || column.type == FieldType::LongText;
        if (isText != quoted) {
            fail(isText ? QStringLiteral("the default of a text column is a text in '...'")
                        : QStringLiteral("the default of a %1 column is a number or true/false")
                              .arg(fieldTypeName(column.type)));
        }
        switch (column.type) {
            case FieldType::Date:
            case FieldType::DateTime:
            case FieldType::Time:
                fail(
                    QStringLiteral("a %1 column takes no default").arg(fieldTypeName(column.type)));
            default:
                break;
        }
        QString value = text;
        if (quoted) {
            value = text.mid(1, text.size() - 2);
            if (value.count(QLatin1Char('\'')) % 2 != 0 || value.contains(QLatin1String("'''")))
                fail(QStringLiteral("an apostrophe inside '...' is written ''"));
            value.replace(QLatin1String("''"), QLatin1String("'"));
        }
        return typed(value, column);
    }

    QVariant typed(const QString& value, const Column& column) {
        try {
            return FieldValue::convert(column.fieldDef(), value);
        } catch (const DbError& e) {
            fail(QStringLiteral("column '%1': %2").arg(column.name, e.text()));
        }
    }

    // Splits a row line on "|"; a field whose first non-blank character is an apostrophe is
    // quoted up to the closing apostrophe ('' inside stands for one).
    QList<std::pair<QString, bool>> splitRow(const QString& text) {
        QList<std::pair<QString, bool>> fields;  // value, quoted
        qsizetype i = 0;
        const qsizetype n = text.size();
        for (;;) {
            while (i < n && text[i].isSpace() && text[i] != QLatin1Char('|'))
                ++i;
            QString value;
            bool quoted = false;
            if (i < n && text[i] == QLatin1Char('\'')) {
                quoted = true;
                ++i;
                for (;;) {
                    if (i >= n)
                        fail(QStringLiteral("a value in '...' is not closed"));
                    if (text[i] == QLatin1Char('\'')) {
                        if (i + 1 < n && text[i + 1] == QLatin1Char('\'')) {
                            value += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += text[i++];
                }
                while (i < n && text[i].isSpace())
                    ++i;
                if (i < n && text[i] != QLatin1Char('|'))
                    fail(QStringLiteral("text after a value in '...'"));
            } else {
                const qsizetype bar = text.indexOf(QLatin1Char('|'), i);
                const qsizetype end = bar < 0 ? n : bar;
                value = text.mid(i, end - i).trimmed();
                i = end;
            }
            fields.append({value, quoted});
            if (i >= n)
                break;
            ++i;  // the "|"
        }
        return fields;
    }

    void addRow(const QString& text) {
        Rows& rows = m_model.contents.last();
        const Table& t = *table(rows.table);
        const auto fields = splitRow(text);
        if (fields.size() != rows.columns.size()) {
            fail(QStringLiteral("a row of '%1' has %2 values, the rows line names %3 columns")
                     .arg(rows.table)
                     .arg(fields.size())
                     .arg(rows.columns.size()));
        }
        QVariantList values;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const Column& column = *t.column(rows.columns[i]);
            const auto& [value, quoted] = fields[i];
            if (!quoted && value == QLatin1String("NULL")) {
                if (t.isKeyColumn(column.name))
                    fail(QStringLiteral("key column '%1' cannot be NULL").arg(column.name));
                values << QVariant();
            } else {
                values << typed(value, column);
            }
        }
        rows.values.append(values);
    }

    // A view's select is kept to the one shape both engines read alike: plain columns of one
    // table of the schema, each optionally renamed, and any WHERE. Its columns take their
    // types from the table.
    void finishView(Table& view) {
        static const QRegularExpression selectRe(
            QStringLiteral("^select\\s+(.+?)\\s+from\\s+(%1)(?:\\s+where\\s+.+)?$").arg(kName),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression itemRe(
            QStringLiteral("^(%1)(?:\\s+as\\s+(%1))?$").arg(kName),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = selectRe.match(view.select);
        if (!m.hasMatch())
            fail(
                QStringLiteral("a view reads: SELECT <column> [AS <name>], ... FROM <table> "
                               "[WHERE ...]"));
        const Table& source = requireTable(m.captured(2));
        for (const QString& item : m.captured(1).split(QLatin1Char(','))) {
            const auto c = itemRe.match(item.trimmed());
            if (!c.hasMatch())
                fail(QStringLiteral("'%1' is not a column of the view").arg(item.trimmed()));
            const Column* from = source.column(c.captured(1));
            if (!from)
                fail(QStringLiteral("table '%1' has no column '%2'")
                         .arg(source.name, c.captured(1)));
            Column column = *from;
            column.name = c.capturedLength(2) > 0 ? c.captured(2) : from->name;
            column.counter = false;
            column.defaultValue = QVariant();
            if (view.column(column.name))
                fail(QStringLiteral("view '%1' has column '%2' twice").arg(view.name, column.name));
            view.columns.append(std::move(column));
        }
    }

    // Checks what a table block could only be checked for once all its columns are known.
    void closeBlock() {
        if (m_block == Block::View) {
            const int here = m_line;
            m_line = m_blockLine;
            finishView(m_model.tables.last());
            m_line = here;
        }
        if (m_block == Block::Table) {
            const int here = m_line;
            m_line = m_blockLine;
            Table& t = m_model.tables.last();
            if (t.columns.isEmpty())
                fail(QStringLiteral("table '%1' has no columns").arg(t.name));
            for (QString& key : t.key) {
                const Column* c = t.column(key);
                if (!c)
                    fail(
                        QStringLiteral("key column '%1' is not a column of '%2'").arg(key, t.name));
                key = c->name;
            }
            for (const Column& c : std::as_const(t.columns)) {
                if (c.counter && (t.key.size() != 1 || !sameName(t.key.front(), c.name)))
                    fail(QStringLiteral("counter '%1' must be the whole key of '%2'")
                             .arg(c.name, t.name));
            }
            m_line = here;
        }
        m_block = Block::None;
    }

    Model& m_model;
    QString m_fileName;
    int m_line = 0;
    Block m_block = Block::None;
    int m_blockLine = 0;
};

// ---------------------------------------------------------------------------------------------
// Statements
// ---------------------------------------------------------------------------------------------

enum class Dialect { Sqlite, PostgreSql };

Dialect dialectOf(Connection::Engine engine) {
    return engine == Connection::Engine::Sqlite ? Dialect::Sqlite : Dialect::PostgreSql;
}

// SQLite: the record set layer reads these declared names back as field types, so they must
// stay exactly as they are. Text ignores case as the programs expect of every comparison.
QString sqliteType(const Column& c) {
    switch (c.type) {
        case FieldType::Text:
            return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(c.size);
        case FieldType::LongText:
            return QStringLiteral("TEXT COLLATE NOCASE");
        case FieldType::Currency:
            return QStringLiteral("CURRENCY");
        case FieldType::Double:
            return QStringLiteral("DOUBLE");
        case FieldType::DateTime:
            return QStringLiteral("DATETIME");
        case FieldType::Date:
            return QStringLiteral("DATE");
        case FieldType::Time:
            return QStringLiteral("TIME");
        case FieldType::Boolean:
            return QStringLiteral("BOOLEAN");
        case FieldType::Integer:
            return QStringLiteral("INTEGER");
    }
    return {};
}

// PostgreSQL, the server database: citext compares without regard to case like NOCASE; money
// keeps four decimals exactly; booleans stay 1/0 numbers as the statements compare them.
// citext has no width, so a CHECK keeps the declared one.
QString postgresType(const Column& c) {
    switch (c.type) {
        case FieldType::Text:
        case FieldType::LongText:
            return QStringLiteral("citext");
        case FieldType::Currency:
            return QStringLiteral("NUMERIC(19,4)");
        case FieldType::Double:
            return QStringLiteral("DOUBLE PRECISION");
        case FieldType::DateTime:
            return QStringLiteral("TIMESTAMP");
        case FieldType::Date:
            return QStringLiteral("DATE");
        case FieldType::Time:
            return QStringLiteral("TIME");
        case FieldType::Boolean:
            return QStringLiteral("SMALLINT");
        case FieldType::Integer:
            return QStringLiteral("INTEGER");
    }
    return {};
}

QString defaultLiteral(const Column& c) {
    const QVariant& v = c.defaultValue;
    switch (c.type) {
        case FieldType::Text:
        case FieldType::LongText:
            return QLatin1Char('\'') +
                   v.toString().replace(QLatin1String("'"), QLatin1String("''")) +
                   QLatin1Char('\'');
        case FieldType::Currency:
            return v.value<Money>().toPlainString(4);
        case FieldType::Double:
            return QString::number(v.toDouble(), 'g', 17);
        case FieldType::Boolean:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case FieldType::Integer:
            return QString::number(v.toInt());
        default:
            return {};
    }
}

QString columnDefinition(const Table& t, const Column& c, Dialect dialect) {
    QString def = c.name + QLatin1Char(' ');
    if (c.counter) {
        def += dialect == Dialect::Sqlite
                   ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                   : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY");
        return def;
    }
    def += dialect == Dialect::Sqlite ? sqliteType(c) : postgresType(c);
    if (t.isKeyColumn(c.name))
        def += QStringLiteral(" NOT NULL");
    if (c.defaultValue.isValid())
        def += QStringLiteral(" DEFAULT ") + defaultLiteral(c);
    if (dialect != Dialect::Sqlite && c.type == FieldType::Text && c.size > 0)
        def += QStringLiteral(" CHECK (char_length(%1) <= %2)").arg(c.name).arg(c.size);
    return def;
}

QString indexStatement(const Table& t, const Index& i, bool ifMissing = false) {
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)%6")
        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(),
             ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(), databaseIndexName(t, i),
             t.name, i.columns.join(QStringLiteral(", ")),
             i.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.where);
}

// Detail tables whose rows a re-costing rewrites in bulk (the cost of every later line of an
// item, all in one transaction). On the server database each page keeps room for a second
// version of each of its rows, so the rewrites stay on their page and add no index entries (the
// cost columns are in no index); the versions left behind are pruned later, which frees the
// room again. SQLite rewrites rows in place and has no such setting.
const QStringList kRewrittenTables = {QStringLiteral("soinvdetail"), QStringLiteral("poinvdetail"),
                                      QStringLiteral("itemajdetail")};
constexpr int kRewrittenFillFactor = 50;

bool isRewritten(const Table& t) {
    for (const QString& name : kRewrittenTables)
        if (sameName(name, t.name))
            return true;
    return false;
}

QStringList tableStatements(const Table& t, Dialect dialect) {
    if (t.isView())
        return {QStringLiteral("CREATE VIEW %1 AS %2").arg(t.name, t.select)};
    QStringList parts;
    bool keyInline = false;
    for (const Column& c : t.columns) {
        parts << QStringLiteral("  ") + columnDefinition(t, c, dialect);
        keyInline = keyInline || (c.counter && dialect == Dialect::Sqlite);
    }
    if (!t.key.isEmpty() && !keyInline)
        parts << QStringLiteral("  PRIMARY KEY (%1)").arg(t.key.join(QStringLiteral(", ")));
    QStringList statements;
    QString storage;
    if (dialect == Dialect::PostgreSql && isRewritten(t))
        storage = QStringLiteral(" WITH (fillfactor = %1)").arg(kRewrittenFillFactor);
    statements << QStringLiteral("CREATE TABLE %1 (\n%2\n)%3")
                      .arg(t.name, parts.join(QStringLiteral(",\n")), storage);
    for (const Index& i : t.indexes)
        statements << indexStatement(t, i);
    return statements;
}

// ---------------------------------------------------------------------------------------------
// The encoded model
// ---------------------------------------------------------------------------------------------

// The model as the build stores it: "LSM2", the upgrade stamp, then the tables and the
// contents; every number 32 bits and every text UTF-16, both little-endian. The built-in model's
// texts are read where they lie, not copied one allocation each; every program looks tables up
// by name, each table then read on its own (BuiltInParts), and only some ask for the whole.
constexpr quint32 kModelMagic = 0x324d534c;  // "LSM2" as it lies in the file
constexpr quint32 kNullText = 0xffffffffu;   // the length written for a null text
constexpr QDataStream::Version kModelStreamVersion = QDataStream::Qt_6_4;

// A value: none (no default, a NULL row value), one of the types the schema texts give by their
// own form, or any other of Qt's types in the stream's form.
enum class ValueTag : quint32 {
    None = 0,
    Text = 1,
    Integer = 2,
    Double = 3,
    Boolean = 4,
    Money = 5,
    Qt = 6
};

class ModelWriter {
public:
    void number(quint32 n) {
        const quint32 le = qToLittleEndian(n);
        m_data.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
    void count(qsizetype n) { number(quint32(n)); }
    void text(const QString& s) {
        if (s.isNull()) {
            number(kNullText);
            return;
        }
        count(s.size());
        for (const QChar c : s) {
            const quint16 le = qToLittleEndian(c.unicode());
            m_data.append(reinterpret_cast<const char*>(&le), sizeof le);
        }
    }
    void texts(const QStringList& list) {
        count(list.size());
        for (const QString& s : list)
            text(s);
    }
    void bytes(const QByteArray& b) {
        count(b.size());
        m_data.append(b);
        if (b.size() % 2)
            m_data.append('\0');  // the texts after it stay on even places
    }
    void value(const QVariant& v) {
        if (!v.isValid()) {
            number(quint32(ValueTag::None));
            return;
        }
        const QMetaType type = v.metaType();
        if (type == QMetaType::fromType<Money>()) {
            number(quint32(ValueTag::Money));
            wide(quint64(v.value<Money>().raw()));
        } else if (type == QMetaType::fromType<QString>()) {
            number(quint32(ValueTag::Text));
            text(v.toString());
        } else if (type == QMetaType::fromType<int>()) {
            number(quint32(ValueTag::Integer));
            number(quint32(v.toInt()));
        } else if (type == QMetaType::fromType<double>()) {
            number(quint32(ValueTag::Double));
            wide(std::bit_cast<quint64>(v.toDouble()));
        } else if (type == QMetaType::fromType<bool>()) {
            number(quint32(ValueTag::Boolean));
            number(v.toBool() ? 1 : 0);
        } else {
            if (type.id() >= QMetaType::User)
                throw std::logic_error(std::string("schema value of unknown type ") + type.name());
            QByteArray streamed;
            QDataStream out(&streamed, QIODevice::WriteOnly);
            out.setVersion(kModelStreamVersion);
            out << v;
            number(quint32(ValueTag::Qt));
            bytes(streamed);
        }
    }
    QByteArray& data() { return m_data; }

private:
    void wide(quint64 n) {
        number(quint32(n & 0xffffffffu));
        number(quint32(n >> 32));
    }

    QByteArray m_data;
};

// Reads what ModelWriter wrote. Borrowing, the texts are read in place: the data must then
// outlive everything read from it (the built-in model's does).
class ModelReader {
public:
    ModelReader(QByteArrayView data, bool borrow) : m_at(data.data()), m_end(m_at + data.size()) {
        m_borrow = borrow && QSysInfo::ByteOrder == QSysInfo::LittleEndian &&
                   quintptr(m_at) % alignof(char16_t) == 0;
    }

    quint32 number() {
        need(sizeof(quint32));
        quint32 le;
        std::memcpy(&le, m_at, sizeof le);
        m_at += sizeof le;
        return qFromLittleEndian(le);
    }
    // A count of items of at least a byte each, so never more than the bytes left.
    qsizetype count() {
        const quint32 n = number();
        if (n > quint32(m_end - m_at))
            throw std::runtime_error("damaged schema model");
        return qsizetype(n);
    }
    QString text() {
        const quint32 n = number();
        if (n == kNullText)
            return {};
        need(qsizetype(n) * 2);
        const char* from = m_at;
        m_at += qsizetype(n) * 2;
        if (m_borrow)
            return QString::fromRawData(reinterpret_cast<const QChar*>(from), qsizetype(n));
        QString s(qsizetype(n), Qt::Uninitialized);
        for (qsizetype i = 0; i < qsizetype(n); ++i) {
            quint16 le;
            std::memcpy(&le, from + 2 * i, sizeof le);
            s[i] = QChar(qFromLittleEndian(le));
        }
        return s;
    }
    QStringList texts() {
        QStringList list;
        list.resize(count());
        for (QString& s : list)
            s = text();
        return list;
    }
    QVariant value() {
        switch (ValueTag(number())) {
            case ValueTag::None:
                return {};
            case ValueTag::Text:
                return text();
            case ValueTag::Integer:
                return int(number());
            case ValueTag::Double:
                return std::bit_cast<double>(wide());
            case ValueTag::Boolean:
                return number() != 0;
            case ValueTag::Money:
                return QVariant::fromValue(Money::fromRaw(qint64(wide())));
            case ValueTag::Qt: {
                const qsizetype n = count();
                need(n + n % 2);
                const QByteArray streamed(m_at, n);
                m_at += n + n % 2;
                QDataStream in(streamed);
                in.setVersion(kModelStreamVersion);
                QVariant v;
                in >> v;
                if (in.status() != QDataStream::Ok || !in.atEnd())
                    throw std::runtime_error("damaged schema model");
                return v;
            }
        }
        throw std::runtime_error("unknown value in the schema model");
    }
    // Passing over what the readers above would read, without building it.
    void skipText() {
        const quint32 n = number();
        if (n != kNullText)
            skip(qsizetype(n) * 2);
    }
    void skipTexts() {
        for (qsizetype i = count(); i > 0; --i)
            skipText();
    }
    void skipValue() {
        switch (ValueTag(number())) {
            case ValueTag::None:
                return;
            case ValueTag::Text:
                skipText();
                return;
            case ValueTag::Integer:
            case ValueTag::Boolean:
                number();
                return;
            case ValueTag::Double:
            case ValueTag::Money:
                wide();
                return;
            case ValueTag::Qt: {
                const qsizetype n = count();
                skip(n + n % 2);
                return;
            }
        }
        throw std::runtime_error("unknown value in the schema model");
    }
    qsizetype offset(const char* start) const { return m_at - start; }
    bool atEnd() const { return m_at == m_end; }

private:
    void need(qsizetype n) const {
        if (n < 0 || m_end - m_at < n)
            throw std::runtime_error("damaged schema model");
    }
    void skip(qsizetype n) {
        need(n);
        m_at += n;
    }
    quint64 wide() {
        const quint64 low = number();
        return low | (quint64(number()) << 32);
    }

    const char* m_at;
    const char* m_end;
    bool m_borrow = false;
};

// The stamp of an encoded model's tables and contents with this build's upgrade steps.
qint32 stampOf(QByteArrayView tablesAndContents) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(tablesAndContents);
    hash.addData(QByteArray::number(kUpgradeStepsRevision));
    const QByteArray digest = hash.result();
    const qint32 value = qint32(qFromBigEndian<quint32>(digest.constData()) & 0x7fffffffu);
    return value == 0 ? 1 : value;  // 0 is a file nobody has stamped
}

constexpr qsizetype kModelHeader = 2 * sizeof(quint32);  // the magic and the stamp

// A table's record after its name.
void readTableAfterName(ModelReader& in, Table& t) {
    t.columns.resize(in.count());
    for (Column& c : t.columns) {
        c.name = in.text();
        c.type = FieldType(in.number());
        c.size = int(in.number());
        c.counter = in.number() != 0;
        c.defaultValue = in.value();
    }
    t.key = in.texts();
    t.indexes.resize(in.count());
    for (Index& i : t.indexes) {
        i.name = in.text();
        i.columns = in.texts();
        i.unique = in.number() != 0;
        i.where = in.text();
    }
    t.select = in.text();
}

void skipTableAfterName(ModelReader& in) {
    for (qsizetype n = in.count(); n > 0; --n) {
        in.skipText();
        in.number();
        in.number();
        in.number();
        in.skipValue();
    }
    in.skipTexts();
    for (qsizetype n = in.count(); n > 0; --n) {
        in.skipText();
        in.skipTexts();
        in.number();
        in.skipText();
    }
    in.skipText();
}

// A contents block's record after its table's name.
void readRowsAfterTable(ModelReader& in, Rows& rows) {
    rows.columns = in.texts();
    rows.values.resize(in.count());
    for (QVariantList& values : rows.values) {
        values.resize(in.count());
        for (QVariant& v : values)
            v = in.value();
    }
}

void skipRowsAfterTable(ModelReader& in) {
    in.skipTexts();
    for (qsizetype n = in.count(); n > 0; --n) {
        for (qsizetype m = in.count(); m > 0; --m)
            in.skipValue();
    }
}

// Past the magic and the stamp.
ModelReader modelReader(QByteArrayView data, bool borrow) {
    ModelReader in(data, borrow);
    if (data.size() < kModelHeader || in.number() != kModelMagic)
        throw std::runtime_error("no schema model");
    in.number();  // the stamp
    return in;
}

Model decode(QByteArrayView data, bool borrow) {
    ModelReader in = modelReader(data, borrow);
    Model model;
    model.tables.resize(in.count());
    for (Table& t : model.tables) {
        t.name = in.text();
        readTableAfterName(in, t);
    }
    model.contents.resize(in.count());
    for (Rows& rows : model.contents) {
        rows.table = in.text();
        readRowsAfterTable(in, rows);
    }
    if (!in.atEnd())
        throw std::runtime_error("damaged schema model");
    return model;
}

// The build stores it as it is (see CMakeLists.txt): read where it lies in the program.
const QByteArray& builtInModelData() {
    static const QByteArray data = [] {
        const QResource resource(QStringLiteral(":/schema/company.model"));
        if (!resource.isValid())
            qFatal("The schema model is missing from the build.");
        if (resource.compressionAlgorithm() == QResource::NoCompression)
            return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                           qsizetype(resource.size()));
        return resource.uncompressedData();
    }();
    return data;
}

[[noreturn]] void builtInModelUnreadable(const std::exception& e) {
    qFatal("The schema model of the build cannot be read: %s", e.what());
}

Model loadBuiltIn() {
    try {
        return decode(builtInModelData(), true);
    } catch (const std::exception& e) {
        builtInModelUnreadable(e);
    }
}

// The built-in model a part at a time, for the lookups by name that programs make of a few
// tables: one pass over the data finds where each table and each contents block lies, and a
// part is decoded the first time it is asked for. Safe from any thread.
class BuiltInParts {
public:
    static BuiltInParts& instance() {
        static BuiltInParts parts;
        return parts;
    }

    const Table* table(QStringView name) {
        for (Part<Table>& part : m_tables) {
            if (sameName(part.name, name))
                return &decoded(part, readTableAfterName, &Table::name);
        }
        return nullptr;
    }
    QStringList tableNames() const {
        QStringList names;
        names.reserve(qsizetype(m_tables.size()));
        for (const Part<Table>& part : m_tables)
            names << part.name;
        return names;
    }
    // Every contents block of these tables, in model order.
    QList<const Rows*> contentsOf(std::initializer_list<QStringView> tables) {
        QList<const Rows*> blocks;
        for (Part<Rows>& part : m_contents) {
            for (const QStringView table : tables) {
                if (sameName(part.name, table)) {
                    blocks << &decoded(part, readRowsAfterTable, &Rows::table);
                    break;
                }
            }
        }
        return blocks;
    }

private:
    template <typename T>
    struct Part {
        QString name;
        qsizetype offset = 0;  // of the record after the name
        std::once_flag once;
        T value;
    };

    BuiltInParts() {
        try {
            const QByteArray& data = builtInModelData();
            ModelReader in = modelReader(data, true);
            for (qsizetype n = in.count(); n > 0; --n) {
                Part<Table>& part = m_tables.emplace_back();
                part.name = in.text();
                part.offset = in.offset(data.constData());
                skipTableAfterName(in);
            }
            for (qsizetype n = in.count(); n > 0; --n) {
                Part<Rows>& part = m_contents.emplace_back();
                part.name = in.text();
                part.offset = in.offset(data.constData());
                skipRowsAfterTable(in);
            }
            if (!in.atEnd())
                throw std::runtime_error("damaged schema model");
        } catch (const std::exception& e) {
            builtInModelUnreadable(e);
        }
    }

    template <typename T, typename Read>
    const T& decoded(Part<T>& part, Read read, QString T::*name) {
        std::call_once(part.once, [&] {
            try {
                ModelReader in(QByteArrayView(builtInModelData()).sliced(part.offset), true);
                read(in, part.value);
                part.value.*name = part.name;
            } catch (const std::exception& e) {
                builtInModelUnreadable(e);
            }
        });
        return part.value;
    }

    std::deque<Part<Table>> m_tables;
    std::deque<Part<Rows>> m_contents;
};

void removeDatabaseFiles(const QString& path) {
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// Tables whose key changed after databases with the earlier key were handed out.
const QStringList kRekeyedTables = {QStringLiteral("locktable")};

bool sameKey(const QStringList& stored, const QStringList& wanted) {
    if (stored.size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (!sameName(stored[i], wanted[i]))
            return false;
    }
    return true;
}

// A table cannot change its key in place on SQLite, so both engines build the table anew
// beside the old one, copy the rows over and put it in the old one's place. A row whose new key
// is missing takes the empty text there; of rows that come to share a key the first is kept.
void rebuildWithKey(Connection& c, const Table& t, Dialect dialect) {
    Table rebuilt = t;
    rebuilt.name = t.name + QStringLiteral("_rekeyed");
    rebuilt.indexes.clear();
    c.execute(tableStatements(rebuilt, dialect).front());
    QStringList names;
    QStringList values;
    for (const Column& col : t.columns) {
        names << col.name;
        values << (t.isKeyColumn(col.name) ? QStringLiteral("COALESCE(%1, '')").arg(col.name)
                                           : col.name);
    }
    // "WHERE 1 = 1" keeps SQLite from reading ON CONFLICT as part of the SELECT.
    c.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE 1 = 1 ON CONFLICT DO "
                             "NOTHING")
                  .arg(rebuilt.name, names.join(QStringLiteral(", ")),
                       values.join(QStringLiteral(", ")), t.name));
    c.execute(QStringLiteral("DROP TABLE ") + t.name);
    c.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt.name, t.name));
    if (dialect == Dialect::PostgreSql)
        c.execute(
            QStringLiteral("ALTER INDEX %1_pkey RENAME TO %2_pkey").arg(rebuilt.name, t.name));
    const QStringList statements = tableStatements(t, dialect);
    for (qsizetype i = 1; i < statements.size(); ++i)
        c.execute(statements[i]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Model
// ---------------------------------------------------------------------------------------------

const Column* Table::column(QStringView name) const {
    for (const Column& c : columns) {
        if (sameName(c.name, name))
            return &c;
    }
    return nullptr;
}

const Index* Table::index(QStringView name) const {
    for (const Index& i : indexes) {
        if (sameName(i.name, name))
            return &i;
    }
    return nullptr;
}

bool Table::isKeyColumn(QStringView name) const {
    for (const QString& k : key) {
        if (sameName(k, name))
            return true;
    }
    return false;
}

FieldList Table::fields() const {
    FieldList list;
    list.reserve(columns.size());
    for (const Column& c : columns)
        list << c.fieldDef();
    return list;
}

const Table* Model::findTable(QStringView name) const {
    for (const Table& t : tables) {
        if (sameName(t.name, name))
            return &t;
    }
    return nullptr;
}

ParseError::ParseError(QString fileName, int line, QString message)
    : std::runtime_error(
          QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(message).toStdString()),
      m_fileName(std::move(fileName)),
      m_line(line),
      m_message(std::move(message)) {}

QByteArray encodeModel(const Model& model) {
    ModelWriter out;
    out.number(kModelMagic);
    out.number(0);  // the stamp, once the rest is written
    out.count(model.tables.size());
    for (const Table& t : model.tables) {
        out.text(t.name);
        out.count(t.columns.size());
        for (const Column& c : t.columns) {
            out.text(c.name);
            out.number(quint32(c.type));
            out.number(quint32(c.size));
            out.number(c.counter ? 1 : 0);
            out.value(c.defaultValue);
        }
        out.texts(t.key);
        out.count(t.indexes.size());
        for (const Index& i : t.indexes) {
            out.text(i.name);
            out.texts(i.columns);
            out.number(i.unique ? 1 : 0);
            out.text(i.where);
        }
        out.text(t.select);
    }
    out.count(model.contents.size());
    for (const Rows& rows : model.contents) {
        out.text(rows.table);
        out.texts(rows.columns);
        out.count(rows.values.size());
        for (const QVariantList& values : rows.values) {
            out.count(values.size());
            for (const QVariant& v : values)
                out.value(v);
        }
    }
    QByteArray& data = out.data();
    // Worked out here, by the build, so that no start hashes the model.
    const quint32 stamp =
        qToLittleEndian(quint32(stampOf(QByteArrayView(data).sliced(kModelHeader))));
    std::memcpy(data.data() + sizeof(quint32), &stamp, sizeof stamp);
    return data;
}

Model decodeModel(const QByteArray& data) {
    return decode(data, false);
}

void parseInto(Model& model, const QString& text, const QString& fileName) {
    Parser(model, fileName).run(text);
}

Model parse(const QString& text, const QString& fileName) {
    Model model;
    parseInto(model, text, fileName);
    return model;
}

const Model& model() {
    static const Model built = loadBuiltIn();
    return built;
}

const QList<Table>& tables() {
    return model().tables;
}

const QList<Rows>& contents() {
    return model().contents;
}

const Table* findTable(QStringView name) {
    return BuiltInParts::instance().table(name);
}

const QStringList& tableNames() {
    static const QStringList names = BuiltInParts::instance().tableNames();
    return names;
}

bool isTable(QStringView table) {
    return findTable(table) != nullptr;
}

const Column* findColumn(QStringView table, QStringView column) {
    const Table* t = findTable(table);
    return t ? t->column(column) : nullptr;
}

bool isColumnOf(QStringView table, QStringView column) {
    return findColumn(table, column) != nullptr;
}

QString databaseIndexName(const Table& table, const Index& index) {
    return table.name + QLatin1Char('_') + index.name;
}

// ---------------------------------------------------------------------------------------------
// Creating a database
// ---------------------------------------------------------------------------------------------

QStringList createStatements(const Model& model, Connection::Engine engine) {
    const Dialect dialect = dialectOf(engine);
    QStringList statements;
    if (dialect == Dialect::PostgreSql)
        statements << QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext");
    for (const Table& t : model.tables)
        statements << tableStatements(t, dialect);
    // The triggers of the open items, on a model that has them (the company's).
    const QStringList& items = openitems::tables();
    if (std::all_of(items.begin(), items.end(),
                    [&](const QString& t) { return model.findTable(t) != nullptr; }))
        statements << openitems::schemaStatements(engine);
    return statements;
}

QStringList createStatements(Connection::Engine engine) {
    return createStatements(model(), engine);
}

void createSchema(Connection& connection) {
    const Model& m = model();
    Transaction transaction(connection);
    for (const QString& statement : createStatements(m, connection.engine()))
        connection.execute(statement);
    for (const Rows& rows : m.contents) {
        QStringList marks;
        for (qsizetype i = 0; i < rows.columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(rows.table, rows.columns.join(QStringLiteral(", ")),
                                        marks.join(QStringLiteral(", ")));
        for (const QVariantList& values : rows.values)
            connection.execute(insert, values);
    }
    transaction.commit();
}

// Whether names holds name, without regard to case.
bool isListed(const QStringList& names, const QString& name) {
    for (const QString& n : names)
        if (sameName(n, name))
            return true;
    return false;
}

// Columns added after databases without them were handed out, in every table that has them.
const QStringList kAddedColumns = {QStringLiteral("showmark"),   QStringLiteral("optionflag"),
                                   QStringLiteral("transno"),    QStringLiteral("postno"),
                                   QStringLiteral("lineamount"), QStringLiteral("holder"),
                                   QStringLiteral("renewed")};

// The added columns that the named stored tables (names of the schema, in lower case) have, by
// table, both in lower case: one look at the database's catalog for all of them.
QHash<QString, QSet<QString>> storedAddedColumns(Connection& c, Dialect dialect,
                                                 const QStringList& tables) {
    const auto quoted = [](const QStringList& names) {
        QStringList out;
        for (const QString& name : names)
            out << QLatin1Char('\'') + name + QLatin1Char('\'');
        return out;
    };
    const QString columns = quoted(kAddedColumns).join(QStringLiteral(", "));
    QString statement;
    if (dialect == Dialect::Sqlite) {
        statement = QStringLiteral(
                        "WITH t(name) AS (VALUES (%1)) SELECT t.name AS tbl, p.name AS col FROM t "
                        "JOIN pragma_table_info(t.name) p WHERE lower(p.name) IN (%2)")
                        .arg(quoted(tables).join(QStringLiteral("), (")), columns);
    } else {
        statement =
            QStringLiteral(
                "SELECT c.relname AS tbl, a.attname AS col FROM pg_attribute a JOIN "
                "pg_class c ON c.oid = a.attrelid WHERE c.relnamespace = "
                "current_schema()::regnamespace AND c.relkind = 'r' AND lower(c.relname) IN "
                "(%1) AND a.attnum > 0 AND NOT a.attisdropped AND lower(a.attname) IN (%2)")
                .arg(quoted(tables).join(QStringLiteral(", ")), columns);
    }
    QHash<QString, QSet<QString>> present;
    for (Recordset r = c.query(statement); !r.eof(); r.moveNext())
        present[r.text(u"tbl").toLower()].insert(r.text(u"col").toLower());
    return present;
}

// Adds the added columns a stored table lacks. A column that is there already (another
// workstation was first) is left alone. stored: the database's tables.
void addMissingColumns(Connection& c, Dialect dialect, const QStringList& stored) {
    QList<std::pair<const Table*, QStringList>> concerned;  // with the added columns they take
    QStringList names;
    for (const Table& t : model().tables) {
        if (t.isView() || !isListed(stored, t.name))
            continue;
        QStringList wanted;
        for (const QString& column : kAddedColumns)
            if (t.hasColumn(column))
                wanted << column;
        if (wanted.isEmpty())
            continue;
        concerned.append({&t, wanted});
        names << t.name.toLower();
    }
    if (concerned.isEmpty())
        return;
    // Only a table the catalog shows lacking one is looked at again, in its own transaction.
    const QHash<QString, QSet<QString>> present = storedAddedColumns(c, dialect, names);
    for (const auto& [table, wanted] : std::as_const(concerned)) {
        const Table& t = *table;
        const QSet<QString> has = present.value(t.name.toLower());
        if (std::all_of(wanted.cbegin(), wanted.cend(),
                        [&has](const QString& w) { return has.contains(w.toLower()); }))
            continue;
        const auto missing = [&] {
            const Recordset fields =
                c.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.name));
            QStringList out;
            for (const QString& column : wanted)
                if (fields.fieldIndex(column) < 0)
                    out << column;
            return out;
        };
        if (missing().isEmpty())
            continue;
        Transaction transaction(c);
        if (dialect == Dialect::PostgreSql)
            c.execute(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(t.name));
        for (const QString& column : missing())
            c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                          .arg(t.name, columnDefinition(t, *t.column(column), dialect)));
        transaction.commit();
    }
}

// Tables added after company databases without them were handed out, each with a table that
// every company database has: a database without that one is no company database to upgrade.
struct AddedTable {
    const char* table;
    const char* beside;
};
constexpr AddedTable kAddedTables[] = {{"queueclaim", "so"}, {"savetoken", "so"}};

// Creates the added tables, with their indexes, that a company database lacks; true when it
// created one. Another workstation may be creating the same table at the same moment: the
// first one does, the others then find it. stored: the database's tables.
bool addMissingTables(Connection& c, Dialect dialect, const QStringList& stored) {
    bool added = false;
    for (const AddedTable& a : kAddedTables) {
        const Table& t = *findTable(QString::fromLatin1(a.table));
        if (isListed(stored, t.name) || !isListed(stored, QString::fromLatin1(a.beside)))
            continue;
        try {
            Transaction transaction(c);
            for (const QString& statement : tableStatements(t, dialect))
                c.execute(statement);
            transaction.commit();
        } catch (const DbError&) {
            c.forgetKeys();
            if (!isListed(c.tableNames(), t.name))
                throw;
        }
        added = true;
    }
    if (added)
        c.forgetKeys();
    return added;
}

// Text columns made wider after databases with the narrower width were handed out.
struct WidenedColumn {
    const char* table;
    const char* column;
};
constexpr WidenedColumn kWidenedColumns[] = {{"userright", "uid"}};

// The width a stored text column holds: SQLite declares it in the column's type, the server
// database in the column's CHECK. 0 when none is found (no such table, or no limit).
int storedWidth(Connection& c, Dialect dialect, const QString& table, const QString& column) {
    if (dialect == Dialect::Sqlite) {
        const Recordset r =
            c.query(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(column, table));
        const int i = r.fieldIndex(column);
        return i < 0 ? 0 : r.fields()[i].size;
    }
    const Recordset checks = c.query(
        QStringLiteral("SELECT pg_get_constraintdef(k.oid) AS def FROM pg_constraint k JOIN "
                       "pg_class t ON t.oid = k.conrelid JOIN pg_namespace n ON n.oid = "
                       "t.relnamespace WHERE n.nspname = current_schema() AND t.relname = ? "
                       "AND k.contype = 'c'"),
        {table});
    const QRegularExpression width(QStringLiteral(R"(char_length\W*%1\b.*<=\s*(\d+))")
                                       .arg(QRegularExpression::escape(column)));
    for (Recordset r = checks; !r.eof(); r.moveNext()) {
        const QRegularExpressionMatch m = width.match(r.text(u"def"));
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    return 0;
}

// The server database changes the column's CHECK; SQLite, which cannot change a column's
// type, builds the table anew with its rows.
void widenColumn(Connection& c, Dialect dialect, const Table& t, const Column& col) {
    if (dialect == Dialect::Sqlite) {
        rebuildWithKey(c, t, dialect);
        return;
    }
    const Recordset checks = c.query(
        QStringLiteral("SELECT k.conname AS name, pg_get_constraintdef(k.oid) AS def FROM "
                       "pg_constraint k JOIN pg_class t ON t.oid = k.conrelid JOIN pg_namespace "
                       "n ON n.oid = t.relnamespace WHERE n.nspname = current_schema() AND "
                       "t.relname = ? AND k.contype = 'c'"),
        {t.name});
    const QRegularExpression limit(
        QStringLiteral(R"(char_length\W*%1\b)").arg(QRegularExpression::escape(col.name)));
    for (Recordset r = checks; !r.eof(); r.moveNext()) {
        if (limit.match(r.text(u"def")).hasMatch())
            c.execute(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT \"%2\"")
                          .arg(t.name, r.text(u"name")));
    }
    c.execute(QStringLiteral("ALTER TABLE %1 ADD CHECK (char_length(%2) <= %3)")
                  .arg(t.name, col.name)
                  .arg(col.size));
}

void widenColumns(Connection& c, Dialect dialect, const QStringList& tables) {
    for (const WidenedColumn& w : kWidenedColumns) {
        const Table* t = findTable(QString::fromLatin1(w.table));
        const Column* col = t->column(QString::fromLatin1(w.column));
        const QString table = t->name;
        if (!tables.contains(table, Qt::CaseInsensitive))
            continue;
        const int stored = storedWidth(c, dialect, table, col->name);
        if (stored == 0 || stored >= col->size)
            continue;
        Transaction transaction(c);
        // Another workstation may be upgrading the same database: the first one does it, the
        // others then find the new width.
        if (dialect == Dialect::PostgreSql)
            c.execute(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
        const int now = storedWidth(c, dialect, table, col->name);
        if (now != 0 && now < col->size)
            widenColumn(c, dialect, *t, *col);
        transaction.commit();
    }
}

// The entries of the database's indexes (of one, when only is given), by lower-case name, in
// their order: a column's name in lower case, an empty text for an expression.
QHash<QString, QStringList> storedIndexEntries(Connection& c, Dialect dialect,
                                               const QString& only = {}) {
    QString sql =
        dialect == Dialect::Sqlite
            ? QStringLiteral(
                  "SELECT m.name AS name, i.name AS entry FROM sqlite_master m "
                  "JOIN pragma_index_info(m.name) i WHERE m.type = 'index'")
            : QStringLiteral(
                  "SELECT ic.relname AS name, a.attname AS entry FROM pg_index x "
                  "JOIN pg_class ic ON ic.oid = x.indexrelid "
                  "JOIN pg_namespace n ON n.oid = ic.relnamespace "
                  "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
                  "LEFT JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum "
                  "WHERE n.nspname = current_schema()");
    QVariantList params;
    if (!only.isEmpty()) {
        sql += dialect == Dialect::Sqlite ? QStringLiteral(" AND lower(m.name) = lower(?)")
                                          : QStringLiteral(" AND ic.relname = lower(?)");
        params << only;
    }
    sql += dialect == Dialect::Sqlite ? QStringLiteral(" ORDER BY m.name, i.seqno")
                                      : QStringLiteral(" ORDER BY ic.relname, k.ord");
    QHash<QString, QStringList> entries;
    for (Recordset r = c.query(sql, params); !r.eof(); r.moveNext())
        entries[r.text(u"name").toLower()] << r.text(u"entry").toLower();
    return entries;
}

// Whether a stored index's entries are those of the model's index. An expression is taken
// as the one written: only its place is compared.
bool sameEntries(const QStringList& stored, const Index& index) {
    if (stored.size() != index.columns.size())
        return false;
    for (qsizetype k = 0; k < stored.size(); ++k) {
        const QString& entry = index.columns[k];
        if (entry.startsWith(u'(') ? !stored[k].isEmpty() : !sameName(stored[k], entry))
            return false;
    }
    return true;
}

// Makes a stored index again with the entries the schema now gives it. Another workstation
// may be doing the same at the same moment: the first one does it, the others then find it
// done.
void remakeIndex(Connection& c, Dialect dialect, const Table& t, const Index& i) {
    const QString name = databaseIndexName(t, i);
    Transaction transaction(c);
    if (dialect == Dialect::PostgreSql)
        c.execute(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(t.name));
    if (!sameEntries(storedIndexEntries(c, dialect, name).value(name.toLower()), i)) {
        c.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name));
        c.execute(indexStatement(t, i, true));
    }
    transaction.commit();
}

// Creates the lookup indexes the schema has gained since a stored table was made, and makes
// again those whose entries it has changed since (the stored one is dropped: a posting pays
// for every index of its lines). Unique indexes are left alone: rows stored before might not
// meet them.
void addMissingIndexes(Connection& c, Dialect dialect, const QStringList& stored) {
    const QHash<QString, QStringList> present = storedIndexEntries(c, dialect);
    const auto isStored = [&stored](const QString& name) { return isListed(stored, name); };
    for (const Table& t : model().tables) {
        if (t.isView() || !isStored(t.name))
            continue;
        for (const Index& i : t.indexes) {
            if (i.unique)
                continue;
            const auto found = present.constFind(databaseIndexName(t, i).toLower());
            if (found == present.cend())
                // Another workstation may be creating it at the same moment.
                c.execute(indexStatement(t, i, true));
            else if (!sameEntries(*found, i))
                remakeIndex(c, dialect, t, i);
        }
    }
}

// Adds the lookup definitions the empty database has gained since a stored one was made
// (a definition is found by its name and variant). Another workstation may add the same one
// at the same moment: its row then stands, and this one is not needed.
void addMissingLookups(Connection& c) {
    for (const Rows* block : BuiltInParts::instance().contentsOf({u"set_lookup"})) {
        const Rows& rows = *block;
        const int uid = int(rows.columns.indexOf(QStringLiteral("uid")));
        const int uname = int(rows.columns.indexOf(QStringLiteral("uname")));
        if (uid < 0 || uname < 0)
            return;
        QSet<QString> stored;
        for (Recordset r = c.query(QStringLiteral("SELECT uid, uname FROM set_lookup")); !r.eof();
             r.moveNext())
            stored.insert(r.text(u"uid").toLower() + QLatin1Char('|') + r.text(u"uname").toLower());
        QStringList marks;
        for (qsizetype i = 0; i < rows.columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert =
            QStringLiteral("INSERT INTO set_lookup (%1) VALUES (%2)")
                .arg(rows.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        for (const QVariantList& values : rows.values) {
            const QString key = values.at(uid).toString().toLower() + QLatin1Char('|') +
                                values.at(uname).toString().toLower();
            if (stored.contains(key))
                continue;
            try {
                c.execute(insert, values);
            } catch (const DbError& e) {
                if (!e.isDuplicateKey())
                    throw;
            }
        }
    }
}

// The position of column in a contents statement's column list, without regard to case; -1
// when it has none.
int columnAt(const QStringList& columns, QStringView column) {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (sameName(columns[i], column))
            return int(i);
    return -1;
}

void addAdminRightsTo(Connection& c, const QList<ProgramRight>& programs,
                      const QStringList& stored) {
    if (!isListed(stored, QStringLiteral("userright")) ||
        !isListed(stored, QStringLiteral("usersecuritytable")))
        return;
    const QString level = QString::fromLatin1(kAdminLevel);
    const bool hasHeader =
        !c.query(QStringLiteral("SELECT uid FROM usersecuritytable WHERE uid = ?"), {level}).eof();
    // Right ids compare without regard to case, as the database compares them.
    QSet<QString> present;
    for (Recordset r =
             c.query(QStringLiteral("SELECT uid FROM userright WHERE slevel = ?"), {level});
         !r.eof(); r.moveNext())
        present.insert(r.text(u"uid").toCaseFolded());

    // Inserted only where no row has the key, so that a workstation doing the same at the
    // same moment keeps its rows and this one goes on.
    const auto insert = [](const QString& table, const QStringList& columns) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    };
    QList<std::pair<QString, QVariantList>> missing;
    for (const Rows* block :
         BuiltInParts::instance().contentsOf({u"usersecuritytable", u"userright"})) {
        const Rows& rows = *block;
        const bool header = sameName(rows.table, QStringLiteral("usersecuritytable"));
        const int levelAt = columnAt(rows.columns, header ? u"uid" : u"slevel");
        const int idAt = columnAt(rows.columns, u"uid");
        if (levelAt < 0 || idAt < 0)
            continue;
        for (const QVariantList& values : rows.values) {
            if (values.at(levelAt).toString() != level)
                continue;
            const QString id = values.at(idAt).toString().toCaseFolded();
            if (header ? hasHeader : present.contains(id))
                continue;
            if (!header)
                present.insert(id);
            missing.append({insert(rows.table, rows.columns), values});
        }
    }
    const Table* rights = findTable(u"userright");
    const int idWidth = rights->column(u"uid")->size;
    const int nameWidth = rights->column(u"uname")->size;
    const QStringList programColumns = {QStringLiteral("uid"),    QStringLiteral("uname"),
                                        QStringLiteral("slevel"), QStringLiteral("vwr"),
                                        QStringLiteral("adr"),    QStringLiteral("edr"),
                                        QStringLiteral("vdr"),    QStringLiteral("pwr")};
    for (const ProgramRight& p : programs) {
        const QString id = p.id.toCaseFolded();
        if (p.id.isEmpty() || p.id.size() > idWidth || present.contains(id))
            continue;
        present.insert(id);
        // View granted outright: the override of a refused view (AFP) has nothing to do.
        missing.append({insert(QStringLiteral("userright"), programColumns),
                        {p.id, p.name.left(nameWidth), level, 1, 1, 1, 1, 0}});
    }
    if (missing.isEmpty())
        return;
    Transaction transaction(c);
    for (const auto& [statement, values] : missing)
        c.execute(statement, values);
    transaction.commit();
}

// Gives the rewritten detail tables of a server database made before their free room was
// set the fill factor they are created with now. Only pages filled from then on keep the room;
// the rows stored before stay where they are (moving them would lock the table while every
// row is copied).
void setFillFactors(Connection& c, Dialect dialect) {
    if (dialect != Dialect::PostgreSql)
        return;
    const QString wanted = QStringLiteral("fillfactor=%1").arg(kRewrittenFillFactor);
    const Recordset tables =
        c.query(QStringLiteral("SELECT relname AS name, array_to_string(reloptions, ',') AS "
                               "options FROM pg_class WHERE relnamespace = "
                               "current_schema()::regnamespace AND relkind = 'r' AND relname IN "
                               "('%1')")
                    .arg(kRewrittenTables.join(QStringLiteral("', '"))));
    for (Recordset r = tables; !r.eof(); r.moveNext()) {
        if (r.text(u"options").split(u',').contains(wanted))
            continue;
        // Another workstation may be doing the same: setting it twice does no harm.
        c.execute(QStringLiteral("ALTER TABLE %1 SET (%2)").arg(r.text(u"name"), wanted));
    }
}

// Company files of earlier releases stored the cells of their matrix items without marking
// them in use, so the matrix entry took no quantity in any cell and the matrix stock views
// showed no figures. An item none of whose cells is marked gets every cell marked; an item with
// some cells marked has the others out of use on purpose and stays as it is. Another
// workstation doing the same at the same moment marks the same cells.
// Server databases of earlier releases lack the triggers that note the open items a posting
// touches. Another workstation may be adding them at the same moment: the first does, and the
// other's statement fails on the name and finds them there.
void addOpenItemTriggers(Connection& c, Dialect dialect) {
    if (dialect != Dialect::PostgreSql || !c.query(openitems::triggersPresentQuery()).eof())
        return;
    try {
        Transaction transaction(c);
        for (const QString& statement : openitems::schemaStatements(c.engine()))
            c.execute(statement);
        transaction.commit();
    } catch (const DbError&) {
        if (c.query(openitems::triggersPresentQuery()).eof())
            throw;
    }
}

void markMatrixCellsInUse(Connection& c, const QStringList& stored) {
    if (!isListed(stored, QStringLiteral("item")))
        return;
    // The cells out of use are read from their index (item's unmarkedidx, whose condition the
    // query repeats word for word so that both engines take it), and an item's other cells
    // only for one of those: on a current database the look costs next to nothing.
    const QString unmarked = QStringLiteral(
        "SELECT m.uid FROM item m WHERE m.itemtype >= 2 AND m.itemtype <= 4 AND "
        "COALESCE(m.itemused, 0) = 0 AND NOT EXISTS (SELECT 1 FROM item u WHERE u.uid = m.uid "
        "AND u.itemused = 1)");
    if (c.query(unmarked + QStringLiteral(" LIMIT 1")).eof())
        return;
    c.execute(QStringLiteral("UPDATE item SET itemused = 1 WHERE itemtype >= 2 AND itemtype <= 4 "
                             "AND uid IN (") +
              unmarked + u')');
}

// Fills with 0 the figures of a table that earlier releases left Null (their columns had no
// default and no posting wrote them): every Null there is one of the system's, so each row gets 0
// for each figure it lacks and keeps the figures it has. The rows are read from a partial index
// whose condition the query repeats word for word ("a IS NULL OR b IS NULL ..."), so that both
// engines take it: on a current database the look costs next to nothing, and rows that a
// workstation of an earlier release adds are caught at the next start. Another workstation doing
// the same at the same moment writes the same values.
void fillNullFigures(Connection& c, const QStringList& stored, const QString& table,
                     const QString& key, const QStringList& figures) {
    if (!isListed(stored, table))
        return;
    QStringList nulls, zeros;
    for (const QString& f : figures) {
        nulls << f + QStringLiteral(" IS NULL");
        zeros << QStringLiteral("%1 = COALESCE(%1, 0)").arg(f);
    }
    const QString lacking = QStringLiteral(" WHERE ") + nulls.join(QStringLiteral(" OR "));
    if (c.query(QStringLiteral("SELECT %1 FROM %2").arg(key, table) + lacking +
                QStringLiteral(" LIMIT 1"))
            .eof())
        return;
    c.execute(QStringLiteral("UPDATE %1 SET ").arg(table) + zeros.join(QStringLiteral(", ")) +
              lacking);
}

// The stock figures of the further stores (item's nostorefiguresidx): the radio terminal host
// takes no item whose figures hold no value.
void fillStoreFigures(Connection& c, const QStringList& stored) {
    fillNullFigures(c, stored, QStringLiteral("item"), QStringLiteral("uid"),
                    {QStringLiteral("m2"), QStringLiteral("m3"), QStringLiteral("m4")});
}

// A sales document's box count and weight (soinv's noboxfiguresidx), left Null by the invoices
// of pick tickets no freight update weighed, the credit memos, the receivables invoices and
// memos, the bounced-check fees and the opening balances: the invoice styles take no invoice
// whose figures hold no value.
void fillBoxFigures(Connection& c, const QStringList& stored) {
    fillNullFigures(c, stored, QStringLiteral("soinv"), QStringLiteral("invno"),
                    {QStringLiteral("nofbox"), QStringLiteral("weight")});
}

void addAdminRights(Connection& c, const QList<ProgramRight>& programs) {
    addAdminRightsTo(c, programs, c.tableNames());
}

qint32 upgradeStamp() {
    quint32 le;
    std::memcpy(&le, builtInModelData().constData() + sizeof(quint32), sizeof le);
    return qint32(qFromLittleEndian(le));
}

void upgrade(Connection& connection) {
    const Dialect dialect = dialectOf(connection.engine());
    // A company file this build has brought up to date says so in its header: the catalog
    // looks for missing columns, indexes, widths and keys (a few milliseconds on every start of
    // every program) are then skipped. The looks at rows stay: a workstation of an earlier
    // release may still write rows that need them.
    const bool stamped = dialect == Dialect::Sqlite;
    const bool current =
        stamped && connection.query(QStringLiteral("PRAGMA user_version")).toInt(u"user_version") ==
                       upgradeStamp();
    // Only the first step adds tables, and none drops one: one look at the tables after it
    // serves all the others.
    // A stamped file holds every table of the model: it need not be asked for them.
    QStringList storedTables;
    if (current) {
        storedTables = BuiltInParts::instance().tableNames();
    } else {
        storedTables = connection.tableNames();
    }
    if (!current && addMissingTables(connection, dialect, storedTables))
        storedTables = connection.tableNames();
    if (!current) {
        setFillFactors(connection, dialect);
        addMissingColumns(connection, dialect, storedTables);
        addMissingIndexes(connection, dialect, storedTables);
        addOpenItemTriggers(connection, dialect);
    }
    addMissingLookups(connection);
    if (!current)
        widenColumns(connection, dialect, storedTables);
    // A company file made before the empty database carried the level ADMIN locks its first
    // users out: the login finds no rights of their level.
    addAdminRightsTo(connection, {}, storedTables);
    for (const QString& name : current ? QStringList() : kRekeyedTables) {
        const Table* t = findTable(name);
        const QStringList stored = connection.primaryKey(name);
        // No key at all: the table is not there, so this is no company database to upgrade.
        if (stored.isEmpty() || sameKey(stored, t->key))
            continue;
        Transaction transaction(connection);
        // Another workstation may be upgrading the same database: the first one does it, the
        // others then find the new key.
        if (dialect == Dialect::PostgreSql)
            connection.execute(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(name));
        connection.forgetKeys();
        if (!sameKey(connection.primaryKey(name), t->key))
            rebuildWithKey(connection, *t, dialect);
        transaction.commit();
        connection.forgetKeys();
    }
    markMatrixCellsInUse(connection, storedTables);
    fillStoreFigures(connection, storedTables);
    fillBoxFigures(connection, storedTables);
    if (!stamped || current)
        return;
    try {
        connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(upgradeStamp()));
    } catch (const DbError&) {
        // A file that cannot be written (a read-only copy) is looked at again next time.
    }
}

void createCompanyDatabase(const QString& path) {
    if (QFileInfo::exists(path))
        throw DbError(DbError::Kind::Other, 3204,
                      QStringLiteral("The database '%1' exists already.").arg(path));
    // Parse before creating anything, so that a schema mistake leaves no file behind.
    model();
    try {
        std::unique_ptr<Connection> connection = Connection::createSqliteFile(path);
        createSchema(*connection);
        // The file is a template that is copied to start a company: compact, and one file
        // without a write-ahead log beside it (connections switch to WAL when they open it).
        connection->execute(QStringLiteral("VACUUM"));
        connection->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        connection->close();
    } catch (...) {
        removeDatabaseFiles(path);
        throw;
    }
}

}  // namespace schema
