#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

#include "base/Connection.h"
#include "base/FieldType.h"

// The company database schema, written once in company.schema (tables, columns, keys, indexes)
// and contents.schema (the rows the empty database comes with). The build parses both into the
// model (mkschemamodel) that this library carries as a resource, so that no program parses them
// at its start. Everything that creates a company database or checks a table or column name
// against the schema goes through here.
namespace schema {

struct Column {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;           // declared width of text and long text columns; 0 = none given
    bool counter = false;   // a whole number the database assigns to every new row
    QVariant defaultValue;  // typed like the column; null when the column has no default

    FieldDef fieldDef() const { return FieldDef{name, type, size}; }
};

struct Index {
    QString name;  // the logical name the programs seek on ("uididx"), unique within its table
    QStringList columns;
    bool unique = false;
    // A partial index: the condition of the rows it holds, SQL both engines read alike; empty
    // for an index of every row.
    QString where;
};

// A table, or a view: a stored SELECT over tables of the schema, read like a table but never
// written, with the columns of its select list and neither key nor indexes.
struct Table {
    QString name;
    QList<Column> columns;
    QStringList key;  // primary key columns in key order; empty for a table without a key
    QList<Index> indexes;
    QString select;  // the view's SELECT text; empty for a table

    bool isView() const { return !select.isEmpty(); }

    // Looked up without regard to case; nullptr when there is none.
    const Column* column(QStringView name) const;
    const Index* index(QStringView name) const;
    bool hasColumn(QStringView name) const { return column(name) != nullptr; }
    bool isKeyColumn(QStringView name) const;
    // The columns as record set fields, for in-memory record sets of this table's layout.
    FieldList fields() const;
};

// Rows of one table that the empty database comes with; values typed like their columns.
struct Rows {
    QString table;
    QStringList columns;
    QList<QVariantList> values;
};

struct Model {
    QList<Table> tables;
    QList<Rows> contents;

    const Table* findTable(QStringView name) const;  // without regard to case
};

// A mistake in a schema text: which file, which line (1-based) and what is wrong.
class ParseError : public std::runtime_error {
public:
    ParseError(QString fileName, int line, QString message);

    const QString& fileName() const { return m_fileName; }
    int line() const { return m_line; }
    const QString& message() const { return m_message; }

private:
    QString m_fileName;
    int m_line;
    QString m_message;
};

// Parses one schema text (table, view, index and rows statements may be mixed). Throws
// ParseError.
Model parse(const QString& text, const QString& fileName);
// Parses a further text into a model, whose tables the text may refer to.
void parseInto(Model& model, const QString& text, const QString& fileName);

// The model in the form the build stores it in this library, and back: the decoded model is the
// encoded one, every value of the same type. decodeModel throws std::runtime_error on data that
// is no encoded model.
QByteArray encodeModel(const Model& model);
Model decodeModel(const QByteArray& data);

// The built-in schema, parsed by the build (a parse error names file and line and fails the
// build: the schema is part of the build, not data) and read on first use: the whole model by
// model(), tables() and contents(), a table looked up by name (findTable and the checks below)
// on its own.
const Model& model();
const QList<Table>& tables();
const QList<Rows>& contents();
const Table* findTable(QStringView name);
// The names of the built-in schema's tables, in schema order: what makes a file a company
// database (Connection::setCompanyTables).
const QStringList& tableNames();

// Checks of names that later code splices into statement text: true only for a table, or a
// column of that table, of the built-in schema (without regard to case).
bool isTable(QStringView table);
bool isColumnOf(QStringView table, QStringView column);
const Column* findColumn(QStringView table, QStringView column);

// The name under which an index is created in the database: index names are global there, so
// the table name goes in front ("customer_uididx").
QString databaseIndexName(const Table& table, const Index& index);

// CREATE TABLE, CREATE INDEX and CREATE VIEW statements, in schema order. Engine Sqlite gives the
// SQLite dialect; Odbc gives the PostgreSQL dialect of the server database.
QStringList createStatements(const Model& model, Connection::Engine engine);
QStringList createStatements(Connection::Engine engine);

// Creates every table and index of the built-in schema and inserts its contents on an open,
// empty database, in one transaction. Throws DbError.
void createSchema(Connection& connection);

// Brings an open company database made by an earlier release up to this schema, so that its
// files keep working: tables added since (the order claims' queueclaim, the postings'
// savetoken) are created, columns added since are added to the tables that lack them, lookup
// indexes added since are created and those whose entries have changed since (the order lines'
// item index) are made again in place of the stored ones, and tables whose key has changed since
// (the lock table's) are rebuilt with the new key, their rows kept;
// text columns widened since (the right id of userright) take their new width, and on the
// server database the detail tables that re-costing rewrites keep free room on their pages;
// the level ADMIN gets the rows it lacks (addAdminRights); item cells stored without the stock
// figures of the further stores (m2, m3, m4) get 0 for those they lack, and sales documents
// stored without a box count or a weight (nofbox, weight) get 0 for the one they lack.
// Does nothing on a current database, at the cost of a few looks at its catalog, each for all
// the tables concerned; a company file (SQLite) carries upgradeStamp() in its header
// (user_version) once this build has upgraded it, and its catalog is then not looked at again
// (the rows' steps still run). Must run outside a transaction. Throws DbError.
void upgrade(Connection& connection);
// This build's schema and upgrade steps as one number (never 0). Raise kUpgradeStepsRevision
// when a step changes what it does without the schema changing.
inline constexpr int kUpgradeStepsRevision = 1;
qint32 upgradeStamp();

// The security level of the first users. It passes every right check by its name; its rows in
// userright record every right, and the login reads its cost-view right from them.
inline constexpr char kAdminLevel[] = "ADMIN";

// A report or add-on program as the rights rows know it: its right id and its caption.
struct ProgramRight {
    QString id;
    QString name;
};

// Gives the level ADMIN of an open company database what it lacks: its usersecuritytable row,
// the rows of ADMIN the empty database comes with (every right of every desktop form) and a
// row with every right for each of programs. Rows it has stay as they are; an id wider than the
// right id column is passed over. Another workstation may add the same rows at the same moment.
// Must run outside a transaction. Throws DbError.
void addAdminRights(Connection& connection, const QList<ProgramRight>& programs = {});

// A new SQLite company database file at path with every table, index and the contents.
// Refuses (DbError) when the file exists already; on any failure no file is left behind.
void createCompanyDatabase(const QString& path);

}  // namespace schema
