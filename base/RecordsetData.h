#pragma once

// The inside of a record set, shared by the record set itself and the connections that fill it.
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "base/FieldNames.h"
#include "base/Recordset.h"

// A growing array of plain values that grows in place where it can (realloc): a large one is
// moved by remapping its pages, not copied into fresh memory, which would be touched page by
// page once more.
template <typename T>
class PlainArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PlainArray() = default;
    PlainArray(const PlainArray& other) { append(other.m_data, other.m_size); }
    PlainArray& operator=(const PlainArray&) = delete;
    ~PlainArray() { std::free(m_data); }

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }

    void reserve(std::size_t n) {
        if (n > m_capacity)
            reallocate(n);
    }
    // count more elements at the end, not yet written.
    T* extend(std::size_t count) {
        if (m_capacity - m_size < count)
            reallocate(std::max(m_size + count, m_capacity * 2));
        T* at = m_data + m_size;
        m_size += count;
        return at;
    }
    void push_back(const T& v) { *extend(1) = v; }
    void append(const T* from, std::size_t count) {
        if (count > 0)
            std::memcpy(extend(count), from, count * sizeof(T));
    }
    void erase(std::size_t first, std::size_t count) {
        std::memmove(m_data + first, m_data + first + count, (m_size - first - count) * sizeof(T));
        m_size -= count;
    }
    void truncate(std::size_t size) { m_size = size; }
    void shrinkToFit() {
        if (m_capacity > m_size && m_size > 0)
            reallocate(m_size);
    }

private:
    void reallocate(std::size_t capacity) {
        void* p = std::realloc(m_data, std::max<std::size_t>(capacity, 1) * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        m_data = static_cast<T*>(p);
        m_capacity = capacity;
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// The rows of a record set, row-major: one small typed cell per value, the texts as their
// UTF-8 bytes in one buffer. A value's QVariant (its QString, its QDateTime) is built only when
// it is read, so that reading rows costs no allocation per value and nothing for the values
// nobody asks for. What no cell holds exactly (a text that is not ASCII, a date-time given by
// a caller, a value of another type) is kept as its QVariant.
struct Recordset::Cells {
    enum class Kind : quint8 {
        Null,
        Int,
        LongLong,
        Double,
        Bool,
        Money,
        Date,
        DateTime,
        Time,
        Text,
        Variant
    };
    struct Cell {
        union {
            // Int, LongLong, Bool; Money: raw(); Date, DateTime: the Julian day; Text: the
            // offset in text; Variant: the index in variants.
            qint64 i;
            double d;  // Double
        };
        quint32 n;  // Text: the bytes; DateTime, Time: milliseconds since midnight
        Kind kind;
    };
    static_assert(sizeof(Cell) == 16);
    static constexpr Cell kNull{{0}, 0, Kind::Null};

    PlainArray<Cell> cells;
    PlainArray<char> text;
    std::vector<QVariant> variants;

private:
    // The cell c, which held was, holds v as its variant from now on.
    void keepVariant(Cell& c, const Cell& was, const QVariant& v);
    // The text t as its bytes when it is ASCII: at the end, or over the text of was where that
    // has room; false, with nothing changed, when it is not.
    bool setAscii(Cell& c, const Cell& was, QStringView t);

public:
    // Appending, as a query reads.
    void addNull() { cells.push_back(kNull); }
    void add(Kind kind, qint64 i, quint32 n = 0) { cells.push_back(Cell{{i}, n, kind}); }
    void addDouble(double d) {
        Cell c = kNull;
        c.kind = Kind::Double;
        c.d = d;
        cells.push_back(c);
    }
    void addText(const char* bytes, int size) {
        cells.push_back(Cell{{qint64(text.size())}, quint32(size), Kind::Text});
        text.append(bytes, std::size_t(size));
    }
    // count Null cells more.
    void addNulls(std::size_t count) {
        Cell* c = cells.extend(count);
        for (std::size_t k = 0; k < count; ++k)
            c[k] = kNull;
    }
    void addVariant(QVariant v) {
        cells.push_back(Cell{{qint64(variants.size())}, 0, Kind::Variant});
        variants.push_back(std::move(v));
    }

    // The cell at holds v from now on; value() gives v back with its type.
    void set(std::size_t at, const QVariant& v);
    // set(at, v) for the values that field takes as they are (FieldValue::fitsAsIs) and of
    // the types a cell holds as such: a text, a whole number, a double, a flag, an amount, a
    // date. False, with nothing changed, for any other value.
    bool setFitting(std::size_t at, const FieldDef& field, const QVariant& v);
    // Removes count cells from first on.
    void erase(std::size_t first, std::size_t count);

    // The bytes of a Text cell; never nullptr, also for the empty text.
    const char* bytes(const Cell& c) const { return c.n > 0 ? text.data() + c.i : ""; }
    QString textOf(const Cell& c) const { return QString::fromUtf8(bytes(c), qsizetype(c.n)); }
    QVariant value(const Cell& c) const;
};

struct Recordset::Data {
    FieldList fields;
    // The rows, shared by copies of the record set until one of them changes them: a copy taken
    // for its own cursor costs nothing. Null while there are none, and while the rows are the
    // values below.
    std::shared_ptr<Cells> cells;
    // Rows handed over as values (makeRecordset), row-major, until the first change makes them
    // cells.
    std::shared_ptr<std::vector<QVariant>> shared;
    int pos = -1;  // -1 before the first row, rows() after the last

    EditMode mode = EditMode::None;
    std::vector<QVariant> original;  // the current row as it was before the edit
    // Fields assigned since addNew() or the edit began, one byte each: an add compares them
    // with insertFields row after row.
    std::vector<char> touched;

    // Updatable only.
    Connection* conn = nullptr;
    QString table;
    std::vector<int> keyIndex;
    // The INSERT text of the last add, kept for the next add that assigns the same fields.
    std::vector<char> insertFields;
    std::vector<int> insertColumns;  // the fields of insertFields, in order
    QString insertSql;               // empty: the table has no key, rows are found by every column

    // Field names by hash, from the statement that read the rows or built on the first lookup
    // by name (nullptr: names are looked up one by one). Shared by copies.
    mutable std::shared_ptr<const FieldNames> names;
    mutable bool namesHashed = false;

    // A detached record set over rows read into cells.
    static Recordset detached(const FieldList& fields, std::shared_ptr<Cells> cells,
                              std::shared_ptr<const FieldNames> names);

    const std::vector<QVariant>& values() const {
        static const std::vector<QVariant> none;
        return shared ? *shared : none;
    }
    // The rows to change, this record set's own from now on.
    Cells& ownCells();
    // Sets field c of the current row, starting an edit of it unless one is under way.
    void assign(int c, const QVariant& v);
    // The values of the current row.
    std::vector<QVariant> currentRow() const;

    int cols() const { return int(fields.size()); }
    std::size_t size() const { return cells ? cells->cells.size() : values().size(); }
    int rows() const { return cols() == 0 ? 0 : int(size() / std::size_t(cols())); }
    std::size_t first(int r) const { return std::size_t(r) * std::size_t(cols()); }
    // The cell of row r, field c; nullptr when the rows are values.
    const Cells::Cell* cell(int r, int c) const {
        return cells ? cells->cells.data() + first(r) + std::size_t(c) : nullptr;
    }
    QVariant at(int r, int c) const {
        if (const Cells::Cell* x = cell(r, c))
            return cells->value(*x);
        return values()[first(r) + std::size_t(c)];
    }
};
