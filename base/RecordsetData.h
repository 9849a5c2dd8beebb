#pragma once

// The inside of a record set, shared by the record set itself and the connections that fill it.
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "base/AsciiCopy.h"
#include "base/FieldNames.h"
#include "base/InlineVariant.h"
#include "base/ReadOnlyImage.h"
#include "base/Recordset.h"
#include "base/SharedTextBlock.h"

// Large blocks of the arrays below kept for the next ones of this thread. A query's rows fill
// megabytes at a time; a block the allocator maps anew (above its mapping threshold, which the
// library raises to 32 MB as it loads) faults every page in again as it is written, which cost a
// tenth of reading the rows, and one below it goes back to the heap's free lists, to be split and
// merged again. Two blocks are kept (a record set has its cells and its text), none larger than
// kMost.
namespace SpareBlocks {
constexpr std::size_t kLeast = std::size_t(128) << 10;  // smaller ones the heap reuses cheaply
constexpr std::size_t kMost = std::size_t(64) << 20;
// A kept block of at least bytes, its size in got; nullptr when none is that large.
void* take(std::size_t bytes, std::size_t& got);
// The block p of bytes (from malloc) kept for a later take, or freed.
void keep(void* p, std::size_t bytes);
}  // namespace SpareBlocks

// A growing array of plain values that grows in place where it can (realloc): a large one is
// moved by remapping its pages, not copied into fresh memory, which would be touched page by
// page once more. A large block is taken from and given back to SpareBlocks.
template <typename T>
class PlainArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PlainArray() = default;
    PlainArray(const PlainArray& other) { append(other.m_data, other.m_size); }
    PlainArray& operator=(const PlainArray&) = delete;
    ~PlainArray() { release(); }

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
            copy(extend(count), from, count * sizeof(T));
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

    // The bytes copied; up to 32 of them (most texts of a row) in two steps that overlap
    // instead of a call.
    static void copy(void* to, const void* from, std::size_t bytes) {
        auto* out = static_cast<char*>(to);
        const auto* in = static_cast<const char*>(from);
        auto twice = [&](auto unit) {
            constexpr std::size_t size = sizeof(unit);
            decltype(unit) first, last;
            std::memcpy(&first, in, size);
            std::memcpy(&last, in + bytes - size, size);
            std::memcpy(out, &first, size);
            std::memcpy(out + bytes - size, &last, size);
        };
        struct Sixteen {
            char bytes[16];
        };
        if (bytes > 16 && bytes <= 32)
            twice(Sixteen{});
        else if (bytes >= 8 && bytes <= 16)
            twice(quint64{});
        else if (bytes >= 4 && bytes < 8)
            twice(quint32{});
        else
            std::memcpy(to, from, bytes);
    }

private:
    // The block let go of: kept when it is large.
    void release() {
        if (m_capacity * sizeof(T) >= SpareBlocks::kLeast)
            SpareBlocks::keep(m_data, m_capacity * sizeof(T));
        else
            std::free(m_data);
    }

    void reallocate(std::size_t capacity) {
        const std::size_t bytes = std::max<std::size_t>(capacity, 1) * sizeof(T);
        if (bytes >= SpareBlocks::kLeast && capacity > m_capacity) {
            std::size_t got = 0;
            if (void* spare = SpareBlocks::take(bytes, got)) {
                if (m_size > 0)
                    std::memcpy(spare, m_data, m_size * sizeof(T));
                release();
                m_data = static_cast<T*>(spare);
                m_capacity = got / sizeof(T);
                return;
            }
        }
        void* p = std::realloc(m_data, bytes);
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
    // A cell that held was holds a value of its own now: the variant was held is let go.
    void letGo(const Cell& was) {
        if (was.kind == Kind::Variant)
            variants[std::size_t(was.i)] = QVariant();
    }
    // The cell c holds the value of a kind held by value, v, from now on.
    bool setPlain(Cell& c, const Cell& v) {
        const Cell was = c;
        c = v;
        letGo(was);
        return true;
    }
    // The text t as its bytes when it is ASCII: at the end, or over the text of was where that
    // has room; false, with nothing changed, when it is not.
    bool setAscii(Cell& c, const Cell& was, QStringView t);
    // The type of field that takes a cell of the kind as it is, of the kinds held by value
    // (a whole number, a flag, an amount, a date, a time).
    static FieldType plainFieldType(Kind kind);

public:
    // count Null cells more, as an add appends a row (a query writes its rows' cells itself).
    void addNulls(std::size_t count) {
        Cell* c = cells.extend(count);
        for (std::size_t k = 0; k < count; ++k)
            c[k] = kNull;
    }
    // The cell at holds v from now on; value() gives v back with its type.
    void set(std::size_t at, const QVariant& v);
    // set(at, v) for the values that field takes as they are (FieldValue::fitsAsIs) and of
    // the types a cell holds as such: a text, a whole number, a double, a flag, an amount, a
    // date. False, with nothing changed, for any other value.
    bool setFitting(std::size_t at, const FieldDef& field, const QVariant& v);
    // The same for a value of its own type (one of PlainValue), without its QVariant, into the
    // cell c of these rows.
    template <typename T>
    bool fit(Cell& c, const FieldDef& field, const T& value);
    // The same for the value of the cell src of the other rows from, without its QVariant: an
    // ASCII text, a whole number, a double, a flag, an amount, a date, a time or a Null, as
    // setFitting takes them. False, with nothing changed, for any other value.
    bool copyFitting(std::size_t at, const FieldDef& field, const Cells& from, const Cell& src);
    // Removes count cells from first on.
    void erase(std::size_t first, std::size_t count);

    // The bytes of a Text cell; never nullptr, also for the empty text.
    const char* bytes(const Cell& c) const { return c.n > 0 ? text.data() + c.i : ""; }
    QString textOf(const Cell& c) const {
        // ASCII is widened here; QString::fromUtf8 takes several times as long over it.
        if (c.n > 0) {
            QString t(qsizetype(c.n), Qt::Uninitialized);
            if (AsciiCopy::widen(text.data() + c.i, reinterpret_cast<char16_t*>(t.data()), c.n))
                return t;
        }
        return QString::fromUtf8(bytes(c), qsizetype(c.n));
    }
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
    // The fields last found by name, by where the name's characters lie: a caller that names
    // its fields with the same literals row after row finds each with one comparison of the
    // characters, without hashing them. They are kept in the order they were first asked
    // for, and each lookup tries first the one after the last found: a walk that asks for its
    // fields in the same order every row finds each at the first try, and no two names push
    // each other out, as two names of one slot of a table by address would.
    // Sixteen bytes, so that the whole of Data stays within the sizes malloc keeps ready per
    // thread: a record set is made for every query a posting runs.
    struct RecentName {
        const char16_t* chars = nullptr;
        qint32 size = 0;
        qint16 index = -1;
        // The place tried first once this name is found: the next one kept, after the last the
        // first.
        quint8 next = 0;
        // The characters are a literal of the program (they lie in a read-only part of its
        // image) spelled as the field is, so that the same place always holds the same name and
        // finding it there needs no comparison of the characters.
        bool literal = false;
    };
    static_assert(sizeof(RecentName) == 16);
    static constexpr std::size_t kRecentNames = 32;
    mutable RecentName recent[kRecentNames];
    mutable quint8 recentCount = 0;  // the names kept, from the first on
    mutable quint8 nextRecent = 0;   // the one tried first: after the last found, or the first
    // Where among the names kept the one whose characters lie at chars with size is, or -1.
    __attribute__((always_inline)) int recentAt(const char16_t* chars, qsizetype size) const {
        const std::size_t k = nextRecent;
        if (k < recentCount && recent[k].chars == chars && recent[k].size == size)
            return int(k);
        for (std::size_t j = 0; j < recentCount; ++j) {
            if (recent[j].chars == chars && recent[j].size == size)
                return int(j);
        }
        return -1;
    }
    // The field of the name when it lies where one found before does and is spelled as that
    // field is, else -1. Such a field is the one the table gives: a field spelled the same is
    // the first of its name.
    __attribute__((always_inline)) int recentField(QStringView name) const {
        const char16_t* chars = name.utf16();
        const qsizetype size = name.size();
        if (!chars)
            return -1;
        const int at = recentAt(chars, size);
        if (at < 0)
            return -1;
        const RecentName& r = recent[at];
        if (!r.literal && !spelledAs(r.index, chars, size))
            return -1;
        nextRecent = r.next;
        return r.index;
    }
    // Whether field index is spelled as the size units at chars are.
    __attribute__((always_inline)) bool spelledAs(int index, const char16_t* chars,
                                                  qsizetype size) const {
        const QString& known = fields.at(index).name;
        return known.size() == size &&
               AsciiCopy::sameUnits(reinterpret_cast<const char16_t*>(known.constData()), chars,
                                    std::size_t(size));
    }
    // The cell of the named field in the current row, and the field's place, when the name is
    // the literal the walk's order of names expects next (the first place recentField tries)
    // and the row is there; else nullptr. Nothing on the way is a call or a loop, so that a
    // reader whose answer the cell holds returns without saving a register. A place not kept
    // holds no literal.
    __attribute__((always_inline)) const Cells::Cell* knownCell(QStringView name,
                                                                int& index) const {
        const RecentName& r = recent[nextRecent];
        if (r.chars != name.utf16() || r.size != name.size() || !r.literal || !row)
            return nullptr;
        nextRecent = r.next;
        index = r.index;
        return row + r.index;
    }
    // Keeps the field found for the name: over the name kept for the same characters, else
    // after the names kept, else (all places taken) over the one tried first.
    void keepRecent(QStringView name, int index) const {
        const char16_t* chars = name.utf16();
        if (!chars || name.size() > std::numeric_limits<qint32>::max() ||
            index > std::numeric_limits<qint16>::max())
            return;
        std::size_t at = recentCount;
        for (std::size_t j = 0; j < recentCount; ++j) {
            if (recent[j].chars == chars) {
                at = j;
                break;
            }
        }
        if (at == recentCount) {
            if (recentCount < kRecentNames) {
                // The places are linked in order, the last back to the first: the one before
                // the new last leads to it now.
                if (recentCount > 0)
                    recent[recentCount - 1].next = recentCount;
                recent[recentCount].next = 0;
                ++recentCount;
            } else {
                at = nextRecent;
            }
        }
        RecentName& r = recent[at];
        r.chars = chars;
        r.size = qint32(name.size());
        r.index = qint16(index);
        // Only a name spelled as its field is, as recentField would otherwise check it.
        r.literal = spelledAs(index, chars, name.size()) &&
                    liesInReadOnlyImage(chars, std::size_t(name.size()) * sizeof(char16_t));
        nextRecent = r.next;
    }

    // The first cell of the current row while there is one and the rows are cells, else
    // nullptr: what the readers by name take their cell from. settle() sets it again after
    // whatever moves the cursor or changes the rows' cells.
    const Cells::Cell* row = nullptr;
    void settle() { row = cells && hasRow(pos) ? cells->cells.data() + first(pos) : nullptr; }

    // A detached record set over rows read into cells.
    static Recordset detached(const FieldList& fields, std::shared_ptr<Cells> cells,
                              std::shared_ptr<const FieldNames> names);

    const std::vector<QVariant>& values() const {
        static const std::vector<QVariant> none;
        return shared ? *shared : none;
    }
    // The text last built for each field (empty while there is none): a field's texts often
    // repeat row after row (a city, a memo), and the same characters are handed out again
    // without building them anew.
    mutable std::vector<QString> lastTexts;
    // The text last built for field c when it is, or has been written over in place to be, the
    // text of the cell; nullptr when it cannot be (textAnew builds it then).
    __attribute__((always_inline)) const QString* lastTextFor(int c,
                                                              const Cells::Cell& cell) const {
        // Sized once, at the first text: the fields do not change once there are rows.
        if (lastTexts.empty())
            return nullptr;
        QString& last = lastTexts.data()[c];
        const std::size_t n = cell.n;
        if (n == 0)
            return nullptr;
        // A text handed out before whose every copy is gone since is written over in place: a
        // field whose texts differ row after row (a number, a name) is read without allocating
        // for each. A text of another length is resized first, by textAnew.
        return last.size() == qsizetype(n) && writtenOrSame(last, cells->bytes(cell), n) ? &last
                                                                                         : nullptr;
    }
    // Whether held, of n characters, now shows the n bytes: written over with them when no copy
    // shares it (false when they are not all ASCII), else compared with them. Written through
    // constData(): data() would check once more whether the characters are shared, which
    // isDetached() has just answered.
    __attribute__((always_inline)) static bool writtenOrSame(QString& held, const char* bytes,
                                                             std::size_t n) {
        auto* units = const_cast<char16_t*>(reinterpret_cast<const char16_t*>(held.constData()));
        return held.isDetached() ? AsciiCopy::widen(bytes, units, n)
                                 : AsciiCopy::same(bytes, units, n);
    }
    // Whether held was resized to n and written over with the n bytes: only when no copy shares
    // it, it has the room, and the bytes are all ASCII.
    static bool rewritten(QString& held, const char* bytes, std::size_t n) {
        if (n == 0 || !held.isDetached() || held.capacity() < qsizetype(n))
            return false;
        held.resize(qsizetype(n));
        return AsciiCopy::widen(bytes, reinterpret_cast<char16_t*>(held.data()), n);
    }
    // The text of the cell of field c built anew, and kept as the field's last.
    [[gnu::noinline]] QString textAnew(int c, const Cells::Cell& cell) const {
        if (lastTexts.empty())
            lastTexts.resize(std::size_t(cols()));
        QString& last = lastTexts[std::size_t(c)];
        if (rewritten(last, cells->bytes(cell), cell.n))
            return last;
        last = cells->textOf(cell);
        return last;
    }
    // The text each field's textView last gave, apart from lastTexts: a text() handed out
    // shares those, and the characters a view shows must stay while the same text is read.
    // Written over in place only while ascii: an ASCII text written over with the same
    // characters stays as it was, where one that is not would be garbled by the attempt.
    struct ViewText {
        QString text;
        bool ascii = false;  // every character of text is ASCII
    };
    mutable std::vector<ViewText> viewTexts;
    // A stretch of the rows' text bytes, from and to, widened to UTF-16 at once: textView hands
    // out the characters of a text that lies in it where they are, without a string built,
    // shared or checked for each value. Every byte of it is ASCII. It covers the texts of the
    // current row when it was widened (row), and of the rows after it as far as it reaches:
    // the texts of rows read by a query lie one after the other in the order of the rows. It
    // is widened anew only on a row of which it has given no view yet (served), so that every
    // view it gave of the current row stays valid; forgotten whenever the rows' cells may
    // change (forgetWideText).
    struct WideText {
        std::size_t from = 0;
        std::size_t to = 0;
        int row = -1;
        int served = -1;
        std::size_t size = 0;  // the bytes widened last: doubled while the rows are read on
        PlainArray<char16_t> units;
    };
    mutable WideText wide;
    // The bytes widened at a time: few where the rows are read here and there, up to an amount
    // that stays in the processor's cache while the rows are read one after the other.
    static constexpr std::size_t kWideLeast = 256;
    static constexpr std::size_t kWideMost = std::size_t(16) << 10;
    void forgetWideText() {
        wide.from = wide.to = 0;
        wide.row = wide.served = -1;
        wideFields.ready = false;
    }
    // The characters of the Text cell c of the current row where the widened stretch holds
    // them; nullptr when it does not (an empty text, one outside it).
    __attribute__((always_inline)) const char16_t* wideText(const Cells::Cell& c) const {
        const std::size_t at = std::size_t(c.i);
        if (c.n == 0 || at < wide.from || at + c.n > wide.to)
            return nullptr;
        wide.served = pos;
        return wide.units.data() + (at - wide.from);
    }
    // wideText(c), the stretch widened first from the current row on where it does not hold
    // the text and may be widened anew.
    const char16_t* widenText(const Cells::Cell& c) const;
    // The view of the Text cell of field c when the field's last view shows its characters or
    // can be written over with them in place; nullptr when not (textViewAt builds it then).
    __attribute__((always_inline)) const QString* viewTextFor(int c,
                                                              const Cells::Cell& cell) const {
        if (viewTexts.empty())
            return nullptr;
        ViewText& v = viewTexts.data()[c];
        const std::size_t n = cell.n;
        if (!v.ascii || n == 0 || v.text.size() != qsizetype(n))
            return nullptr;
        // Written over in place while no copy of the record set shares it: the same characters
        // write the same units, and any other text is another text. Shared, it is only compared.
        return writtenOrSame(v.text, cells->bytes(cell), n) ? &v.text : nullptr;
    }
    // The text of the cell of field c, through its last text where that serves.
    QString textOf(int c, const Cells::Cell& cell) const {
        if (const QString* last = lastTextFor(c, cell))
            return *last;
        return textAnew(c, cell);
    }

    // The texts of one field that value() hands out, widened to UTF-16 as they are read, one
    // after the other, each followed by a null, in one block of the kind a QString holds: a text
    // read is a QString of its characters in the block, sharing it, so that reading a field
    // row after row builds no string and takes no memory for each value. The block is written
    // only past the texts handed out (used), and from its start again only while no text of it
    // is kept. One field's texts only, so that texts kept of one field keep no other field's.
    struct WideField {
        SharedTextBlock block;
        std::size_t used = 0;  // the units handed out, from the block's start
    };
    // The units of a field's block: few where the rows are read here and there, doubled as
    // more are read up to a block that a text kept may keep alive without weighing (2 KB).
    static constexpr std::size_t kWideFieldLeast = 64;
    static constexpr std::size_t kWideFieldMost = 1024;
    // A copy of the record set starts without them; ready is false until they are sized to
    // the fields, and again whenever the rows' cells may change (forgetWideText), when they
    // are sized again should the fields be others.
    struct WideFields {
        std::vector<WideField> of;  // by field, once ready
        bool ready = false;
        WideFields() = default;
        WideFields(const WideFields&) {}
        WideFields& operator=(const WideFields&) {
            ready = false;
            return *this;
        }
    };
    mutable WideFields wideFields;
    // Whether the n bytes, all ASCII, were widened into w's block after the texts handed out,
    // from at on (and are handed out from now on); false when it has no room or they are not.
    __attribute__((always_inline)) static bool widened(WideField& w, const char* bytes,
                                                       std::size_t n, std::size_t& at) {
        if (n >= w.block.size() - w.used)
            return false;
        char16_t* out = w.block.units() + w.used;
        if (!AsciiCopy::widen(bytes, out, n))
            return false;
        out[n] = 0;
        at = w.used;
        w.used += n + 1;
        return true;
    }
    // The n characters at at of w's block as the QVariant of a text sharing the block.
    __attribute__((always_inline)) static QVariant wideValue(WideField& w, std::size_t at,
                                                             std::size_t n) {
        return InlineVariant::ofText(w.block.text(at, qsizetype(n)));
    }
    // The value of the Text cell of field c of the current row where its field's block has no
    // room for it (or is not there yet): widened into a block with room, or, not ASCII, built
    // anew. Out of line, so that the readers of the other kinds save no register for it.
    [[gnu::noinline]] QVariant textValueAnew(int c, const Cells::Cell& cell) const;
    // The value of the cell of field c of the current row. The kinds of most fields are made
    // here, in place, the others by Cells::value.
    __attribute__((always_inline)) QVariant valueOf(int c, const Cells::Cell& cell) const {
        switch (cell.kind) {
            case Cells::Kind::Text: {
                std::size_t at = 0;
                if (wideFields.ready) {
                    WideField& w = wideFields.of.data()[c];
                    if (widened(w, cells->text.data() + cell.i, cell.n, at))
                        return wideValue(w, at, cell.n);
                }
                return textValueAnew(c, cell);
            }
            case Cells::Kind::Null:
                return QVariant();
            case Cells::Kind::Int:
                return InlineVariant::of(int(cell.i));
            case Cells::Kind::Double:
                return InlineVariant::of(cell.d);
            case Cells::Kind::Bool:
                return InlineVariant::of(cell.i != 0);
            case Cells::Kind::Date:
                return InlineVariant::of(QDate::fromJulianDay(cell.i));
            case Cells::Kind::Money:
                return InlineVariant::of(Money::fromRaw(cell.i));
            default:
                return cells->value(cell);
        }
    }

    // The rows to change, this record set's own from now on.
    Cells& ownCells();
    // Sets field c of the current row, starting an edit of it unless one is under way.
    void assign(int c, const QVariant& v);
    // The values of the current row.
    std::vector<QVariant> currentRow() const;

    __attribute__((always_inline)) int cols() const { return int(fields.size()); }
    __attribute__((always_inline)) std::size_t size() const {
        return cells ? cells->cells.size() : values().size();
    }
    int rows() const { return cols() == 0 ? 0 : int(size() / std::size_t(cols())); }
    // Whether row r is there: when its last value is, without dividing by the field count.
    __attribute__((always_inline)) bool hasRow(int r) const {
        const std::size_t n = std::size_t(cols());
        return r >= 0 && n > 0 && (std::size_t(r) + 1) * n <= size();
    }
    __attribute__((always_inline)) std::size_t first(int r) const {
        return std::size_t(r) * std::size_t(cols());
    }
    // The cell of row r, field c; nullptr when the rows are values.
    __attribute__((always_inline)) const Cells::Cell* cell(int r, int c) const {
        return cells ? cells->cells.data() + first(r) + std::size_t(c) : nullptr;
    }
    QVariant at(int r, int c) const {
        if (const Cells::Cell* x = cell(r, c))
            return cells->value(*x);
        return values()[first(r) + std::size_t(c)];
    }
};
