#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <concepts>
#include <memory>
#include <utility>
#include <vector>

#include "base/FieldName.h"
#include "base/FieldType.h"
#include "base/Money.h"

class Connection;

// The types of the values the record set's fields hold that setValue takes as they are.
template <typename T>
concept PlainValue = std::same_as<T, QString> || std::same_as<T, double> || std::same_as<T, int> ||
    std::same_as<T, bool> || std::same_as<T, QDate> || std::same_as<T, QDateTime> ||
    std::same_as<T, QTime> || std::same_as<T, Money>;

// Named, typed fields and rows with a cursor. Three kinds:
//  - detached: every row of a query, read at once (Connection::query);
//  - in memory: built from a field list, never touches a database (inMemory);
//  - updatable over one table: update() and deleteRecord() write through the connection by key,
//    with bound parameters (Connection::openTable).
// Field names are matched without regard to case. Null (an invalid QVariant) is kept apart
// from the empty text. A failure throws DbError.
class Recordset {
public:
    enum class EditMode { None, Editing, Adding };

    Recordset();  // no fields, no rows
    ~Recordset();
    Recordset(const Recordset&);
    Recordset& operator=(const Recordset&);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    // One text field "blankfield" of at most one character, no rows: the failure result of
    // the queries that return record sets.
    static Recordset blank();
    static Recordset inMemory(const FieldList& fields);

    // Fields
    int fieldCount() const;
    const FieldList& fields() const;
    const FieldDef& field(int index) const;
    int fieldIndex(FieldName name) const;  // -1 when there is no such field
    bool hasField(FieldName name) const { return fieldIndex(name) >= 0; }

    // Cursor. A record set with rows starts on its first row; an empty one is at BOF and EOF.
    // Moving past either end stops there (BOF or EOF) and goes no further.
    int recordCount() const;
    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int absolutePosition() const;  // 1-based; 0 at BOF or EOF
    void setAbsolutePosition(int position);

    // Values of the current row. Reading or writing at BOF/EOF, or naming a missing field,
    // throws DbError (NoCurrentRecord, MissingField).
    QVariant value(int index) const;
    QVariant value(FieldName name) const;
    bool isNull(FieldName name) const;
    QString text(FieldName name) const;  // Null reads as ""
    QString text(int index) const;
    // text() without a copy of it, for a caller that only reads the characters (compares,
    // measures, appends them): a null view for Null. The view stays valid until the cursor
    // moves, the record set changes or goes, or the same field's view gives another text; a
    // caller that keeps the text takes text().
    QStringView textView(FieldName name) const;
    QStringView textView(int index) const;
    Money money(FieldName name) const;  // Null reads as 0
    Money money(int index) const;
    double toDouble(FieldName name) const;
    double toDouble(int index) const;
    int toInt(FieldName name) const;  // a fraction to the nearest, a half to the even
    bool toBool(FieldName name) const;
    QDate date(FieldName name) const;
    QDateTime dateTime(FieldName name) const;
    QTime time(FieldName name) const;

    // Converts the value to the field's type (Null stays Null); a value that does not convert,
    // or a text longer than the field's size, throws DbError.
    void setValue(int index, const QVariant& value);
    void setValue(FieldName name, const QVariant& value);
    // The same for a value of one of the types a field holds, as the QVariant of it would be
    // set: a value its field takes as it is goes into its cell without a QVariant made for it.
    template <typename T>
    requires PlainValue<T>
    void setValue(int index, const T& value) { setPlainValue(index, value); }
    template <typename T>
    requires PlainValue<T>
    void setValue(FieldName name, const T& value) { setPlainValue(fieldOrThrow(name), value); }
    // setValue for each pair (field of from, field of this record set) with the value of
    // from's current row, in order; the rows are found once for all of them.
    void setValues(const Recordset& from, const std::vector<std::pair<int, int>>& fields);

    // Editing. addNew() appends a row and makes it current; setValue() on an existing row
    // starts an edit. update() ends either: an in-memory or detached record set keeps the row;
    // an updatable one writes an INSERT, or an UPDATE by key that also requires every changed
    // column to still hold the value read (else DbError::Conflict and nothing is written).
    // deleteRecord() removes the current row (and, when updatable, the table row by key); the
    // cursor then stands on the row after it, or at EOF.
    void addNew();
    void update();
    void cancelUpdate();
    void deleteRecord();
    EditMode editMode() const;
    bool isUpdatable() const;
    QString tableName() const;  // empty unless updatable

private:
    friend class Connection;
    friend class SqliteConnection;  // fills Cells
    struct Cells;
    struct Data;
    std::unique_ptr<Data> d;

    explicit Recordset(std::unique_ptr<Data> data);
    // These are inline, in Recordset.cpp, their only user: a walk over the rows runs them for
    // every value.
    inline int requireField(QStringView name) const;
    inline void requireCurrent() const;
    // The field of the name, with a current row, else DbError: what a reader by name checks
    // when its field's cell does not answer at once. Out of line, so that the readers' way to
    // a cell that answers saves no register.
    int currentField(QStringView name) const;
    // The value of field i of the current row as each reader gives it, both checked already.
    QString textAt(int i) const;
    Money moneyAt(int i) const;
    double doubleAt(int i) const;
    int intAt(int i) const;
    bool boolAt(int i) const;
    QDate dateAt(int i) const;
    QDateTime dateTimeAt(int i) const;
    // The readers by name where their field's cell does not answer at once: the field found as
    // currentField does and its value read as above. Reached by a jump, so that a reader's way
    // to a cell that answers needs no register saved.
    QString textByName(QStringView name) const;
    // textView of field i of the current row (both checked), and by name, as text() gives it.
    QStringView textViewAt(int i) const;
    QStringView textViewByName(QStringView name) const;
    Money moneyByName(QStringView name) const;
    double doubleByName(QStringView name) const;
    int intByName(QStringView name) const;
    bool boolByName(QStringView name) const;
    QDate dateByName(QStringView name) const;
    QDateTime dateTimeByName(QStringView name) const;
    // value(index) where no row of cells answers at once: checked, then read.
    QVariant valueChecked(int index) const;
    void finishPendingEdit();
    // The field of the name, else DbError (MissingField).
    int fieldOrThrow(FieldName name) const;
    // setValue(index, QVariant(value)), the value put into its cell straight where it fits.
    void setPlainValue(int index, const QString& value);
    void setPlainValue(int index, double value);
    void setPlainValue(int index, int value);
    void setPlainValue(int index, bool value);
    void setPlainValue(int index, QDate value);
    void setPlainValue(int index, const QDateTime& value);
    void setPlainValue(int index, QTime value);
    void setPlainValue(int index, Money value);
    template <typename T>
    void setFittingOrVariant(int index, const T& value);
    template <typename T>
    void setAsVariant(int index, const T& value);
};
