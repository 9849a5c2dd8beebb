#include "base/Recordset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/FieldNames.h"
#include "base/FieldValue.h"
#include "base/RecordsetData.h"
#include "base/Rounding.h"
#include "base/SqliteConnection.h"
#include "base/ThreadKept.h"

Recordset::Recordset() : d(std::make_unique<Data>()) {}
Recordset::Recordset(std::unique_ptr<Data> data) : d(std::move(data)) {}
Recordset::~Recordset() = default;
Recordset::Recordset(const Recordset& other) : d(std::make_unique<Data>(*other.d)) {}
Recordset& Recordset::operator=(const Recordset& other) {
    if (this != &other)
        d = std::make_unique<Data>(*other.d);
    return *this;
}
Recordset::Recordset(Recordset&& other) noexcept : d(std::move(other.d)) {
    other.d = std::make_unique<Data>();
}
Recordset& Recordset::operator=(Recordset&& other) noexcept {
    std::swap(d, other.d);
    return *this;
}

namespace {

// The blocks kept, by size; freed with the thread.
struct Spares {
    struct Block {
        void* p = nullptr;
        std::size_t bytes = 0;
    };
    Block blocks[2];
    ~Spares() {
        for (const Block& b : blocks)
            std::free(b.p);
    }
};

}  // namespace

void* SpareBlocks::take(std::size_t bytes, std::size_t& got) {
    Spares* spares = ThreadKept<Spares>::get();
    if (!spares)
        return nullptr;  // the thread's end: none kept any more
    // The smallest that fits, so that the larger stays for a larger array; none over four
    // times the size asked, which a small record set kept long would hold on to.
    Spares::Block* best = nullptr;
    for (Spares::Block& b : spares->blocks) {
        if (b.p && b.bytes >= bytes && b.bytes / 4 <= bytes && (!best || b.bytes < best->bytes))
            best = &b;
    }
    if (!best)
        return nullptr;
    void* p = std::exchange(best->p, nullptr);
    got = std::exchange(best->bytes, 0);
    return p;
}

void SpareBlocks::keep(void* p, std::size_t bytes) {
    // Into a free place, else over the smallest block kept when this one is larger.
    Spares::Block* place = nullptr;
    Spares* spares = ThreadKept<Spares>::get();
    if (bytes <= kMost && spares) {
        for (Spares::Block& b : spares->blocks) {
            if (!place || !b.p || (place->p && b.bytes < place->bytes))
                place = &b;
        }
        if (place->p && place->bytes >= bytes)
            place = nullptr;
    }
    if (!place) {
        std::free(p);
        return;
    }
    std::free(place->p);
    *place = {p, bytes};
}

namespace {

// The date-time of a DateTime cell, in local time. Building one looks the zone's offset up,
// the dearest part of reading a value; a column of equal stamps builds it once per run of them.
struct LastStamp {
    qint64 julianDay = std::numeric_limits<qint64>::min();
    quint32 msecs = 0;
    QDateTime value;
};

LastStamp& lastStamp() {
    if (LastStamp* kept = ThreadKept<LastStamp>::get())
        return *kept;
    // Read at the thread's end: one more of the thread's own, left to the end of the process.
    thread_local LastStamp* const late = new LastStamp;
    return *late;
}

[[gnu::noinline]] QDateTime stampAnew(LastStamp& last, qint64 julianDay, quint32 msecs) {
    last.value =
        QDateTime(QDate::fromJulianDay(julianDay), QTime::fromMSecsSinceStartOfDay(int(msecs)));
    last.julianDay = julianDay;
    last.msecs = msecs;
    return last.value;
}

// Inlined into the readers: the stamp of the last call comes back without a call but the copy.
inline QDateTime localDateTime(qint64 julianDay, quint32 msecs) {
    LastStamp& last = lastStamp();
    if (last.julianDay == julianDay && last.msecs == msecs)
        return last.value;
    return stampAnew(last, julianDay, msecs);
}

// The same without the copy, valid until the next stamp of another time.
inline const QDateTime& localDateTimeRef(qint64 julianDay, quint32 msecs) {
    LastStamp& last = lastStamp();
    if (last.julianDay != julianDay || last.msecs != msecs)
        stampAnew(last, julianDay, msecs);
    return last.value;
}

}  // namespace

QVariant Recordset::Cells::value(const Cell& c) const {
    switch (c.kind) {
        case Kind::Null:
            return {};
        case Kind::Int:
            return InlineVariant::of(int(c.i));
        case Kind::LongLong:
            return InlineVariant::of(qlonglong(c.i));
        case Kind::Double:
            return InlineVariant::of(c.d);
        case Kind::Bool:
            return InlineVariant::of(c.i != 0);
        case Kind::Money:
            return InlineVariant::of(Money::fromRaw(c.i));
        case Kind::Date:
            return InlineVariant::of(QDate::fromJulianDay(c.i));
        case Kind::DateTime:
            return InlineVariant::of(localDateTimeRef(c.i, c.n));
        case Kind::Time:
            return InlineVariant::of(QTime::fromMSecsSinceStartOfDay(int(c.n)));
        case Kind::Text:
            return InlineVariant::ofText(std::move(textOf(c).data_ptr()));
        case Kind::Variant:
            break;
    }
    return variants[std::size_t(c.i)];
}

void Recordset::Cells::keepVariant(Cell& c, const Cell& was, const QVariant& v) {
    if (was.kind == Kind::Variant) {
        variants[std::size_t(was.i)] = v;
        return;
    }
    c = Cell{{qint64(variants.size())}, 0, Kind::Variant};
    variants.push_back(v);
}

// Inlined into its callers: an add passes here for every text it sets.
__attribute__((always_inline)) inline bool Recordset::Cells::setAscii(Cell& c, const Cell& was,
                                                                      QStringView t) {
    // An ASCII text, whose UTF-8 bytes are its characters, is kept as its bytes.
    const std::size_t size = std::size_t(t.size());
    const bool inPlace = was.kind == Kind::Text && was.n >= size;
    const std::size_t end = text.size();
    char* out = inPlace ? text.data() + was.i : text.extend(size);
    if (!AsciiCopy::narrow(t.utf16(), out, size)) {
        if (!inPlace)
            text.truncate(end);
        return false;
    }
    c = Cell{{qint64(out - text.data())}, quint32(size), Kind::Text};
    return true;
}

void Recordset::Cells::set(std::size_t at, const QVariant& v) {
    Cell& c = cells[at];
    const Cell was = c;
    const QMetaType type = FieldValue::typeOf(v);
    const void* data = v.constData();
    if (type.iface() && v.data_ptr().is_null) {  // a typed Null keeps its type
        keepVariant(c, was, v);
        return;
    }
    switch (type.id()) {
        case QMetaType::UnknownType:
            c = kNull;
            break;
        case QMetaType::Int:
            c = Cell{{*static_cast<const int*>(data)}, 0, Kind::Int};
            break;
        case QMetaType::LongLong:
            c = Cell{{*static_cast<const qlonglong*>(data)}, 0, Kind::LongLong};
            break;
        case QMetaType::Double:
            c = kNull;
            c.kind = Kind::Double;
            c.d = *static_cast<const double*>(data);
            break;
        case QMetaType::Bool:
            c = Cell{{*static_cast<const bool*>(data) ? 1 : 0}, 0, Kind::Bool};
            break;
        case QMetaType::QDate: {
            const QDate& date = *static_cast<const QDate*>(data);
            if (!date.isValid()) {
                keepVariant(c, was, v);
                return;
            }
            c = Cell{{date.toJulianDay()}, 0, Kind::Date};
            break;
        }
        case QMetaType::QTime: {
            const QTime& time = *static_cast<const QTime*>(data);
            if (!time.isValid()) {
                keepVariant(c, was, v);
                return;
            }
            c = Cell{{0}, quint32(time.msecsSinceStartOfDay()), Kind::Time};
            break;
        }
        case QMetaType::QString: {
            const QString& t = *static_cast<const QString*>(data);
            if (t.isNull() || std::size_t(t.size()) > std::numeric_limits<quint32>::max() ||
                !setAscii(c, was, t)) {
                keepVariant(c, was, v);
                return;
            }
            break;
        }
        default:
            if (type != QMetaType::fromType<Money>()) {
                keepVariant(c, was, v);
                return;
            }
            c = Cell{{static_cast<const Money*>(data)->raw()}, 0, Kind::Money};
            break;
    }
    if (was.kind == Kind::Variant)
        variants[std::size_t(was.i)] = QVariant();  // let go of what it held
}

// What FieldValue::fitsAsIs lets through and set() keeps in a cell of its own kind, for each
// type of value: false, with nothing changed, for a field of another type or a value its checks
// refuse. A text that is not ASCII, and a date-time, are kept as their QVariant.
template <>
__attribute__((always_inline)) inline bool Recordset::Cells::fit(Cell& c, const FieldDef& field,
                                                                 const QString& t) {
    // A null text is the empty text here, as converting it makes it: no Null.
    if ((field.type != FieldType::Text && field.type != FieldType::LongText) ||
        (field.size > 0 && t.size() > field.size) ||
        std::size_t(t.size()) > std::numeric_limits<quint32>::max())
        return false;
    const Cell was = c;
    if (!setAscii(c, was, t)) {
        keepVariant(c, was, t);
        return true;
    }
    letGo(was);
    return true;
}

template <>
__attribute__((always_inline)) inline bool Recordset::Cells::fit(Cell& c, const FieldDef& field,
                                                                 const double& d) {
    if (field.type != FieldType::Double || !std::isfinite(d))
        return false;
    const Cell was = c;
    c = kNull;
    c.kind = Kind::Double;
    c.d = d;
    letGo(was);
    return true;
}

template <>
__attribute__((always_inline)) inline bool Recordset::Cells::fit(Cell& c, const FieldDef& field,
                                                                 const int& i) {
    if (field.type != FieldType::Integer)
        return false;
    return setPlain(c, Cell{{i}, 0, Kind::Int});
}

template <>
__attribute__((always_inline)) inline bool Recordset::Cells::fit(Cell& c, const FieldDef& field,
                                                                 const bool& b) {
    if (field.type != FieldType::Boolean)
        return false;
    return setPlain(c, Cell{{b ? 1 : 0}, 0, Kind::Bool});
}

template <>
__attribute__((always_inline)) inline bool Recordset::Cells::fit(Cell& c, const FieldDef& field,
                                                                 const Money& m) {
    if (field.type != FieldType::Currency)
        return false;
    return setPlain(c, Cell{{m.raw()}, 0, Kind::Money});
}

template <>
__attribute__((always_inline)) inline bool Recordset::Cells::fit(Cell& c, const FieldDef& field,
                                                                 const QDate& date) {
    if (field.type != FieldType::Date || !date.isValid())
        return false;
    return setPlain(c, Cell{{date.toJulianDay()}, 0, Kind::Date});
}

template <>
__attribute__((always_inline)) inline bool Recordset::Cells::fit(Cell& c, const FieldDef& field,
                                                                 const QTime& time) {
    if (field.type != FieldType::Time || !time.isValid())
        return false;
    return setPlain(c, Cell{{0}, quint32(time.msecsSinceStartOfDay()), Kind::Time});
}

template <>
__attribute__((always_inline)) inline bool Recordset::Cells::fit(Cell& c, const FieldDef& field,
                                                                 const QDateTime& dateTime) {
    // A cell holds local time only: a date-time of another zone is kept as it is given.
    if (field.type != FieldType::DateTime || !dateTime.isValid())
        return false;
    if (dateTime.timeSpec() == Qt::LocalTime) {
        const QDate date = dateTime.date();
        const QTime time = dateTime.time();
        return setPlain(
            c, Cell{{date.toJulianDay()}, quint32(time.msecsSinceStartOfDay()), Kind::DateTime});
    }
    const Cell was = c;
    keepVariant(c, was, dateTime);
    return true;
}

bool Recordset::Cells::setFitting(std::size_t at, const FieldDef& field, const QVariant& v) {
    const QMetaType type = FieldValue::typeOf(v);
    if (!type.iface() || v.data_ptr().is_null)
        return false;
    const void* data = v.constData();
    Cell& c = cells[at];
    switch (type.id()) {
        case QMetaType::QString:
            return fit(c, field, *static_cast<const QString*>(data));
        case QMetaType::Double:
            return fit(c, field, *static_cast<const double*>(data));
        case QMetaType::Int:
            return fit(c, field, *static_cast<const int*>(data));
        case QMetaType::Bool:
            return fit(c, field, *static_cast<const bool*>(data));
        case QMetaType::QDate:
            return fit(c, field, *static_cast<const QDate*>(data));
        case QMetaType::QTime:
            return fit(c, field, *static_cast<const QTime*>(data));
        case QMetaType::QDateTime:
            return fit(c, field, *static_cast<const QDateTime*>(data));
        default:
            return type == QMetaType::fromType<Money>() &&
                   fit(c, field, *static_cast<const Money*>(data));
    }
}

inline FieldType Recordset::Cells::plainFieldType(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return FieldType::Integer;
        case Kind::Bool:
            return FieldType::Boolean;
        case Kind::Money:
            return FieldType::Currency;
        case Kind::Date:
            return FieldType::Date;
        default:
            return FieldType::Time;
    }
}

// Inlined into setValues, its one caller, which runs it for every field of a row it copies.
__attribute__((always_inline)) inline bool Recordset::Cells::copyFitting(std::size_t at,
                                                                         const FieldDef& field,
                                                                         const Cells& from,
                                                                         const Cell& src) {
    Cell& c = cells[at];
    const Cell was = c;
    const auto fits = [&](FieldType type) { return field.type == type; };
    switch (src.kind) {
        case Kind::Null:
            c = kNull;
            break;
        case Kind::Text: {
            if (!fits(FieldType::Text) && !fits(FieldType::LongText))
                return false;
            if (field.size > 0 && src.n > quint32(field.size))
                return false;
            const char* bytes = from.bytes(src);
            if (!AsciiCopy::ascii(bytes, src.n))
                return false;  // its characters are not its bytes: setFitting decides
            const bool inPlace = was.kind == Kind::Text && was.n >= src.n;
            char* out = inPlace ? text.data() + was.i : text.extend(src.n);
            if (src.n > 0)
                PlainArray<char>::copy(out, bytes, src.n);
            c = Cell{{qint64(out - text.data())}, src.n, Kind::Text};
            break;
        }
        case Kind::Double:
            if (!fits(FieldType::Double) || !std::isfinite(src.d))
                return false;
            c = src;
            break;
        case Kind::Int:
        case Kind::Bool:
        case Kind::Money:
        case Kind::Date:
        case Kind::Time:
            // Each held as the one type of field that takes it as it is.
            if (field.type != plainFieldType(src.kind))
                return false;
            c = src;
            break;
        default:
            return false;
    }
    if (was.kind == Kind::Variant)
        variants[std::size_t(was.i)] = QVariant();  // let go of what it held
    return true;
}

void Recordset::Cells::erase(std::size_t first, std::size_t count) {
    for (std::size_t k = first; k < first + count; ++k) {
        if (cells[k].kind == Kind::Variant)
            variants[std::size_t(cells[k].i)] = QVariant();
    }
    cells.erase(first, count);
}

Recordset Recordset::Data::detached(const FieldList& fields, std::shared_ptr<Cells> cells,
                                    std::shared_ptr<const FieldNames> names) {
    auto data = std::make_unique<Data>();
    data->fields = fields;
    if (names) {
        data->names = std::move(names);
        data->namesHashed = true;
    }
    data->cells = std::move(cells);
    data->pos = data->rows() == 0 ? -1 : 0;
    data->settle();
    return Recordset(std::move(data));
}

Recordset::Cells& Recordset::Data::ownCells() {
    forgetWideText();
    if (!cells) {
        // Values handed over stay as they are, each in a cell of its own.
        cells = std::make_shared<Cells>();
        const std::size_t n = values().size();
        Cells::Cell* c = cells->cells.extend(n);
        for (std::size_t k = 0; k < n; ++k)
            c[k] = Cells::Cell{{qint64(k)}, 0, Cells::Kind::Variant};
        if (shared.use_count() == 1)
            cells->variants = std::move(*shared);
        else if (shared)
            cells->variants = *shared;
        shared.reset();
    } else if (cells.use_count() > 1) {
        cells = std::make_shared<Cells>(*cells);
    }
    settle();
    return *cells;
}

const char16_t* Recordset::Data::widenText(const Cells::Cell& c) const {
    if (const char16_t* units = wideText(c))
        return units;
    if (wide.row == pos || wide.served == pos || !cells || !hasRow(pos))
        return nullptr;
    // The span of the current row's texts, which the stretch covers whole.
    std::size_t lo = std::numeric_limits<std::size_t>::max(), hi = 0;
    const Cells::Cell* x = cells->cells.data() + first(pos);
    for (const Cells::Cell* past = x + cols(); x != past; ++x) {
        if (x->kind != Cells::Kind::Text || x->n == 0)
            continue;
        lo = std::min(lo, std::size_t(x->i));
        hi = std::max(hi, std::size_t(x->i) + x->n);
    }
    const bool onward = wide.to > wide.from && lo >= wide.from && lo <= wide.to + kWideLeast;
    wide.size = onward ? std::min(wide.size * 2, kWideMost) : kWideLeast;
    wide.row = pos;
    wide.from = wide.to = 0;
    // A row whose texts lie far apart (edits put them at the end) is not widened.
    if (hi <= lo || hi - lo > kWideMost)
        return nullptr;
    const std::size_t bytes = std::min(std::max(wide.size, hi - lo), cells->text.size() - lo);
    wide.units.truncate(0);
    char16_t* out = wide.units.extend(bytes);
    const char* in = cells->text.data() + lo;
    // Up to the first step that is not all ASCII: the texts before it are served.
    constexpr std::size_t kStep = 64;
    std::size_t done = 0;
    for (; done + kStep <= bytes; done += kStep) {
        if (!AsciiCopy::widen(in + done, out + done, kStep))
            break;
    }
    if (done + kStep > bytes && done < bytes &&
        AsciiCopy::widen(in + done, out + done, bytes - done))
        done = bytes;
    wide.from = lo;
    wide.to = lo + done;
    return wideText(c);
}

QVariant Recordset::Data::textValueAnew(int c, const Cells::Cell& cell) const {
    if (!wideFields.ready) {
        if (wideFields.of.size() != std::size_t(cols()))
            wideFields.of.resize(std::size_t(cols()));
        wideFields.ready = true;
    }
    WideField& w = wideFields.of[std::size_t(c)];
    const char* bytes = cells->bytes(cell);
    const std::size_t n = cell.n;
    // Not ASCII: its characters are not its bytes.
    if (!AsciiCopy::ascii(bytes, n))
        return InlineVariant::ofText(std::move(cells->textOf(cell).data_ptr()));
    std::size_t at = 0;
    if (widened(w, bytes, n, at))
        return wideValue(w, at, n);
    // No room: the block written again from its start when no text of it is kept and it has
    // grown to its full size, else a new one, larger while it has not. A block of more than
    // twice what it needs (a long text's) is not written over: a short text of it kept would
    // keep the whole block.
    const std::size_t least = n + 1;
    const std::size_t size = w.block.size();
    if (!w.block.writable(least) || size < kWideFieldMost ||
        size > 2 * std::max(least, kWideFieldMost))
        w.block.renew(std::max(std::clamp(2 * size, kWideFieldLeast, kWideFieldMost), least));
    w.used = 0;
    widened(w, bytes, n, at);
    return wideValue(w, at, n);
}

std::vector<QVariant> Recordset::Data::currentRow() const {
    std::vector<QVariant> row;
    row.reserve(std::size_t(cols()));
    for (int c = 0; c < cols(); ++c)
        row.push_back(at(pos, c));
    return row;
}

void Recordset::Data::assign(int c, const QVariant& v) {
    Cells& own = ownCells();
    if (mode == EditMode::None) {
        mode = EditMode::Editing;
        original = currentRow();
        touched.assign(std::size_t(cols()), 0);
    }
    own.set(first(pos) + std::size_t(c), v);
    touched[std::size_t(c)] = 1;
}

Recordset Recordset::blank() {
    return inMemory({FieldDef{QStringLiteral("blankfield"), FieldType::Text, 1}});
}

Recordset Recordset::inMemory(const FieldList& fields) {
    auto data = std::make_unique<Data>();
    data->fields = fields;
    return Recordset(std::move(data));
}

int Recordset::fieldCount() const {
    return d->cols();
}
const FieldList& Recordset::fields() const {
    return d->fields;
}
const FieldDef& Recordset::field(int index) const {
    if (index < 0 || index >= d->cols())
        throw DbError(
            DbError::Kind::MissingField, 3265,
            QStringLiteral("Item cannot be found in the collection (field %1).").arg(index));
    return d->fields.at(index);
}

int Recordset::fieldIndex(FieldName name) const {
    if (const int known = d->recentField(name); known >= 0)
        return known;
    if (!d->namesHashed) {
        d->namesHashed = true;
        d->names = FieldNames::ofLayout(d->fields);
    }
    const int index = FieldNames::find(d->names.get(), d->fields, name);
    if (index >= 0)
        d->keepRecent(name, index);
    return index;
}

namespace {

[[noreturn, gnu::cold]] void missingField(QStringView name) {
    throw DbError(DbError::Kind::MissingField, 3265,
                  QStringLiteral("Item cannot be found in the collection corresponding to the "
                                 "requested name or ordinal: '%1'.")
                      .arg(name));
}

[[noreturn, gnu::cold]] void noCurrentRecord() {
    throw DbError(DbError::Kind::NoCurrentRecord, 3021,
                  QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                 "deleted. Requested operation requires a current record."));
}

// The field of the name found through the record set's table, or DbError: what
// requireField does when the name is not among those found before. Out of line, so that what
// the readers inline of requireField is the lookup among those alone.
[[gnu::noinline]] int foundField(const Recordset& rs, QStringView name) {
    const int i = rs.fieldIndex(name);
    if (i < 0)
        missingField(name);
    return i;
}

}  // namespace

__attribute__((always_inline)) inline int Recordset::requireField(QStringView name) const {
    const int known = d->recentField(name);
    return known >= 0 ? known : foundField(*this, name);
}

__attribute__((always_inline)) inline void Recordset::requireCurrent() const {
    if (!d->hasRow(d->pos))
        noCurrentRecord();
}

[[gnu::noinline]] int Recordset::currentField(QStringView name) const {
    const int i = requireField(name);
    requireCurrent();
    return i;
}

[[gnu::noinline]] QString Recordset::textByName(QStringView name) const {
    return textAt(currentField(name));
}
[[gnu::noinline]] Money Recordset::moneyByName(QStringView name) const {
    return moneyAt(currentField(name));
}
[[gnu::noinline]] double Recordset::doubleByName(QStringView name) const {
    return doubleAt(currentField(name));
}
[[gnu::noinline]] int Recordset::intByName(QStringView name) const {
    return intAt(currentField(name));
}
[[gnu::noinline]] bool Recordset::boolByName(QStringView name) const {
    return boolAt(currentField(name));
}
[[gnu::noinline]] QDate Recordset::dateByName(QStringView name) const {
    return dateAt(currentField(name));
}
[[gnu::noinline]] QDateTime Recordset::dateTimeByName(QStringView name) const {
    return dateTimeAt(currentField(name));
}

int Recordset::recordCount() const {
    return d->rows();
}
// The cursor's ends without dividing by the field count: these run for every row of a walk.
bool Recordset::bof() const {
    return d->pos < 0 || !d->hasRow(0);
}
bool Recordset::eof() const {
    return !d->row && !d->hasRow(std::max(d->pos, 0));
}

// A pending edit is written before the cursor moves, so that no assigned value is dropped.
void Recordset::finishPendingEdit() {
    if (d->mode != EditMode::None)
        update();
}

void Recordset::moveFirst() {
    finishPendingEdit();
    d->pos = d->rows() == 0 ? -1 : 0;
    d->settle();
}

void Recordset::moveLast() {
    finishPendingEdit();
    d->pos = d->rows() == 0 ? -1 : d->rows() - 1;
    d->settle();
}

void Recordset::moveNext() {
    if (d->mode != EditMode::None)
        update();
    Data& data = *d;
    // On a row of cells, the next row's cells follow it.
    if (data.row) {
        ++data.pos;
        data.row = data.hasRow(data.pos) ? data.row + data.cols() : nullptr;
        return;
    }
    if (data.pos < 0 || data.hasRow(data.pos))
        ++data.pos;
    data.settle();
}

void Recordset::movePrevious() {
    finishPendingEdit();
    if (d->pos >= 0)
        --d->pos;
    d->settle();
}

int Recordset::absolutePosition() const {
    return bof() || eof() ? 0 : d->pos + 1;
}

void Recordset::setAbsolutePosition(int position) {
    finishPendingEdit();
    if (position < 1 || position > d->rows())
        throw DbError(
            DbError::Kind::NoCurrentRecord, 3001,
            QStringLiteral("Position %1 is outside the %2 records.").arg(position).arg(d->rows()));
    d->pos = position - 1;
    d->settle();
}

QVariant Recordset::value(int index) const {
    const Data& data = *d;
    // On a row of cells the field's cell answers, without the checks of a row and a field
    // that the row's being there and the field's place among the row's cells have made.
    if (const Cells::Cell* row = data.row; row && unsigned(index) < unsigned(data.cols()))
        return data.valueOf(index, row[index]);
    return valueChecked(index);
}

[[gnu::noinline]] QVariant Recordset::valueChecked(int index) const {
    requireCurrent();
    field(index);
    if (const Cells::Cell* c = d->cell(d->pos, index))
        return d->valueOf(index, *c);
    return d->at(d->pos, index);
}

QVariant Recordset::value(FieldName name) const {
    int i = 0;
    if (const Cells::Cell* c = d->knownCell(name, i))
        return d->valueOf(i, *c);
    i = requireField(name);
    requireCurrent();
    if (const Cells::Cell* c = d->cell(d->pos, i))
        return d->valueOf(i, *c);
    return d->at(d->pos, i);
}

// The typed readers below answer from a cell where that gives what the QVariant would; every
// other value goes through the QVariant.
bool Recordset::isNull(FieldName name) const {
    const int i = requireField(name);
    requireCurrent();
    if (const Cells::Cell* c = d->cell(d->pos, i)) {
        if (c->kind != Cells::Kind::Variant)
            return c->kind == Cells::Kind::Null;
    }
    return FieldValue::isNull(d->at(d->pos, i));
}

QString Recordset::text(FieldName name) const {
    int i = 0;
    const Cells::Cell* c = d->knownCell(name, i);
    if (!c || c->kind != Cells::Kind::Text)
        return textByName(name);
    if (const QString* last = d->lastTextFor(i, *c))
        return *last;
    return d->textAnew(i, *c);
}

QString Recordset::text(int i) const {
    requireCurrent();
    field(i);
    return textAt(i);
}

QStringView Recordset::textView(FieldName name) const {
    int i = 0;
    if (const Cells::Cell* c = d->knownCell(name, i); c && c->kind == Cells::Kind::Text) {
        if (const char16_t* units = d->wideText(*c))
            return QStringView(units, qsizetype(c->n));
    }
    return textViewByName(name);
}

QStringView Recordset::textView(int i) const {
    requireCurrent();
    field(i);
    return textViewAt(i);
}

[[gnu::noinline]] QStringView Recordset::textViewByName(QStringView name) const {
    return textViewAt(currentField(name));
}

[[gnu::noinline]] QStringView Recordset::textViewAt(int i) const {
    Data& data = *d;
    if (data.viewTexts.empty())
        data.viewTexts.resize(std::size_t(data.cols()));
    Data::ViewText& v = data.viewTexts[std::size_t(i)];
    const Cells::Cell* c = data.cell(data.pos, i);
    if (c && c->kind == Cells::Kind::Null)
        return {};
    if (c && c->kind == Cells::Kind::Text && c->n > 0) {
        if (const char16_t* units = data.widenText(*c))
            return QStringView(units, qsizetype(c->n));
        if (const QString* held = data.viewTextFor(i, *c))
            return *held;
        // Another ASCII text, of another length: written over in place where it has room.
        if (v.ascii && Data::rewritten(v.text, data.cells->bytes(*c), c->n))
            return v.text;
    }
    // A text cell's characters built anew, not taken from lastTexts: shared with those, they
    // could not be written over in place row after row.
    QString t = c && c->kind == Cells::Kind::Text ? data.cells->textOf(*c) : textAt(i);
    if (t.isNull())
        return {};
    // The same characters are kept where they are: a view of them given before stays valid.
    if (v.text.isNull() || v.text != t) {
        v.text = std::move(t);
        v.ascii = std::all_of(v.text.cbegin(), v.text.cend(),
                              [](QChar ch) { return ch.unicode() < 0x80; });
    }
    return v.text;
}

namespace {

// The texts of an amount and of a value read as its QVariant. Out of line, so that reading a
// text cell stays small enough to be inlined whole.
[[gnu::noinline]] QString amountText(qint64 raw) {
    return Money::fromRaw(raw).toPlainString(2);
}

[[gnu::noinline]] QString variantText(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toPlainString(2);
    return v.toString();
}

}  // namespace

[[gnu::noinline]] QString Recordset::textAt(int i) const {
    if (const Cells::Cell* c = d->cell(d->pos, i)) {
        if (c->kind == Cells::Kind::Text)
            return d->textOf(i, *c);
        if (c->kind == Cells::Kind::Null)
            return {};
        if (c->kind == Cells::Kind::Money)
            return amountText(c->i);
    }
    return variantText(d->at(d->pos, i));
}

Money Recordset::money(FieldName name) const {
    int i = 0;
    if (const Cells::Cell* c = d->knownCell(name, i); c && c->kind == Cells::Kind::Money)
        return Money::fromRaw(c->i);
    return moneyByName(name);
}

Money Recordset::money(int index) const {
    requireCurrent();
    field(index);
    return moneyAt(index);
}

[[gnu::noinline]] Money Recordset::moneyAt(int i) const {
    if (const Cells::Cell* c = d->cell(d->pos, i)) {
        if (c->kind == Cells::Kind::Money)
            return Money::fromRaw(c->i);
        if (c->kind == Cells::Kind::Null)
            return {};
    }
    return FieldValue::toMoney(d->at(d->pos, i));
}

double Recordset::toDouble(FieldName name) const {
    int i = 0;
    if (const Cells::Cell* c = d->knownCell(name, i); c && c->kind == Cells::Kind::Double)
        return c->d;
    return doubleByName(name);
}

double Recordset::toDouble(int index) const {
    requireCurrent();
    field(index);
    return doubleAt(index);
}

[[gnu::noinline]] double Recordset::doubleAt(int i) const {
    if (const Cells::Cell* c = d->cell(d->pos, i)) {
        switch (c->kind) {
            case Cells::Kind::Money:
                return Money::fromRaw(c->i).toDouble();
            case Cells::Kind::Double:
                return c->d;
            case Cells::Kind::Int:
                return double(c->i);
            case Cells::Kind::Null:
                return 0;
            default:
                break;
        }
    }
    const QVariant v = d->at(d->pos, i);
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    return v.toDouble();
}

int Recordset::toInt(FieldName name) const {
    int i = 0;
    if (const Cells::Cell* c = d->knownCell(name, i); c && c->kind == Cells::Kind::Int)
        return int(c->i);
    return intByName(name);
}

[[gnu::noinline]] int Recordset::intAt(int i) const {
    if (const Cells::Cell* c = d->cell(d->pos, i)) {
        if (c->kind == Cells::Kind::Int)
            return int(c->i);
        if (c->kind == Cells::Kind::Null)
            return 0;
    }
    const QVariant v = d->at(d->pos, i);
    // A fraction reads as the nearest whole number, a half as the even one.
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(Rounding::wholeHalfEven(v.value<Money>()).raw() / Money::kScale);
    if (v.metaType().id() == QMetaType::Double) {
        const double whole = Rounding::wholeHalfEven(v.toDouble());
        if (whole >= double(std::numeric_limits<int>::min()) &&
            whole <= double(std::numeric_limits<int>::max()))
            return int(whole);
    }
    return v.toInt();
}

bool Recordset::toBool(FieldName name) const {
    int i = 0;
    if (const Cells::Cell* c = d->knownCell(name, i);
        c && (c->kind == Cells::Kind::Bool || c->kind == Cells::Kind::Int))
        return c->i != 0;
    return boolByName(name);
}

[[gnu::noinline]] bool Recordset::boolAt(int i) const {
    if (const Cells::Cell* c = d->cell(d->pos, i)) {
        if (c->kind == Cells::Kind::Bool || c->kind == Cells::Kind::Int)
            return c->i != 0;
        if (c->kind == Cells::Kind::Null)
            return false;
    }
    return d->at(d->pos, i).toBool();
}

QDate Recordset::date(FieldName name) const {
    int i = 0;
    if (const Cells::Cell* c = d->knownCell(name, i); c && c->kind == Cells::Kind::Date)
        return QDate::fromJulianDay(c->i);
    return dateByName(name);
}

[[gnu::noinline]] QDate Recordset::dateAt(int i) const {
    if (const Cells::Cell* c = d->cell(d->pos, i)) {
        if (c->kind == Cells::Kind::Date)
            return QDate::fromJulianDay(c->i);
        if (c->kind == Cells::Kind::Null)
            return {};
    }
    return FieldValue::toDate(d->at(d->pos, i));
}

QDateTime Recordset::dateTime(FieldName name) const {
    int i = 0;
    if (const Cells::Cell* c = d->knownCell(name, i); c && c->kind == Cells::Kind::DateTime)
        return localDateTime(c->i, c->n);
    return dateTimeByName(name);
}

[[gnu::noinline]] QDateTime Recordset::dateTimeAt(int i) const {
    if (const Cells::Cell* c = d->cell(d->pos, i)) {
        if (c->kind == Cells::Kind::DateTime)
            return localDateTime(c->i, c->n);
        if (c->kind == Cells::Kind::Date)
            return QDate::fromJulianDay(c->i).startOfDay();
        if (c->kind == Cells::Kind::Null)
            return {};
    }
    return FieldValue::toDateTime(d->at(d->pos, i));
}

QTime Recordset::time(FieldName name) const {
    const int i = requireField(name);
    requireCurrent();
    if (const Cells::Cell* c = d->cell(d->pos, i)) {
        if (c->kind == Cells::Kind::Time)
            return QTime::fromMSecsSinceStartOfDay(int(c->n));
        if (c->kind == Cells::Kind::Null)
            return {};
    }
    return FieldValue::toTime(d->at(d->pos, i));
}

void Recordset::setValue(int index, const QVariant& value) {
    Data& data = *d;
    // While an add or an edit is under way, a value its field takes as it is goes straight
    // into its cell. An add row after row passes here ten times a row: the checks of
    // requireCurrent(), field() and ownCells() are made in place.
    const bool inPlace = data.mode != EditMode::None && data.row &&
                         std::size_t(index) < std::size_t(data.cols()) &&
                         data.cells.use_count() == 1;
    data.forgetWideText();
    if (inPlace && data.cells->setFitting(data.first(data.pos) + std::size_t(index),
                                          data.fields.at(index), value)) {
        data.touched[std::size_t(index)] = 1;
        return;
    }
    requireCurrent();
    const FieldDef& f = field(index);
    if (!inPlace && d->mode != EditMode::None &&
        d->ownCells().setFitting(d->first(d->pos) + std::size_t(index), f, value)) {
        d->touched[std::size_t(index)] = 1;
        return;
    }
    if (FieldValue::fitsAsIs(f, value))
        d->assign(index, value);
    else
        d->assign(index, FieldValue::convert(f, value));
}

void Recordset::setValues(const Recordset& from, const std::vector<std::pair<int, int>>& fields) {
    requireCurrent();
    from.requireCurrent();
    Data& data = *d;
    const Data& source = *from.d;
    // While an add or an edit is under way in rows of this record set's own, a value of the
    // other's cells that its field takes as it is goes from cell to cell.
    const bool cellToCell = &from != this && data.mode != EditMode::None && data.cells &&
                            data.cells.use_count() == 1 && source.cells &&
                            source.cells != data.cells;
    data.forgetWideText();
    const std::size_t fromCols = std::size_t(source.cols()), toCols = std::size_t(data.cols());
    for (const auto& [f, t] : fields) {
        if (std::size_t(f) >= fromCols)
            from.field(f);  // throws the missing-field error
        if (std::size_t(t) >= toCols)
            field(t);
        if (cellToCell &&
            data.cells->copyFitting(data.first(data.pos) + std::size_t(t), data.fields.at(t),
                                    *source.cells, *source.cell(source.pos, f))) {
            data.touched[std::size_t(t)] = 1;
            continue;
        }
        setValue(t, source.at(source.pos, f));
    }
}

void Recordset::setValue(FieldName name, const QVariant& value) {
    setValue(requireField(name), value);
}

int Recordset::fieldOrThrow(FieldName name) const {
    return requireField(name);
}

namespace {

template <typename T>
QVariant variantOf(const T& value) {
    if constexpr (std::is_same_v<T, Money>)
        return QVariant::fromValue(value);
    else
        return QVariant(value);
}

}  // namespace

template <typename T>
[[gnu::noinline]] void Recordset::setAsVariant(int index, const T& value) {
    setValue(index, variantOf(value));
}

template <typename T>
__attribute__((always_inline)) inline void Recordset::setFittingOrVariant(int index,
                                                                          const T& value) {
    // As setValue does with the value's QVariant, whose first way is this one: while an add or
    // an edit is under way in rows of this record set's own, a value its field takes as it is
    // goes straight into its cell. The rows being this record set's own alone, the current
    // row's cells may be written.
    Data& data = *d;
    data.forgetWideText();
    if (data.mode != EditMode::None && data.row && std::size_t(index) < std::size_t(data.cols()) &&
        data.cells.use_count() == 1 &&
        data.cells->fit(const_cast<Cells::Cell&>(data.row[index]), data.fields.at(index), value)) {
        data.touched[std::size_t(index)] = 1;
        return;
    }
    setAsVariant(index, value);
}

void Recordset::setPlainValue(int index, const QString& value) {
    setFittingOrVariant(index, value);
}
void Recordset::setPlainValue(int index, double value) {
    setFittingOrVariant(index, value);
}
void Recordset::setPlainValue(int index, int value) {
    setFittingOrVariant(index, value);
}
void Recordset::setPlainValue(int index, bool value) {
    setFittingOrVariant(index, value);
}
void Recordset::setPlainValue(int index, QDate value) {
    setFittingOrVariant(index, value);
}
void Recordset::setPlainValue(int index, const QDateTime& value) {
    setFittingOrVariant(index, value);
}
void Recordset::setPlainValue(int index, QTime value) {
    setFittingOrVariant(index, value);
}
void Recordset::setPlainValue(int index, Money value) {
    setFittingOrVariant(index, value);
}

void Recordset::addNew() {
    finishPendingEdit();
    Cells& cells = d->ownCells();
    const std::size_t cols = std::size_t(d->cols());
    if (cells.cells.capacity() - cells.cells.size() < cols && !d->insertSql.isEmpty() &&
        d->conn->engine() == Connection::Engine::Sqlite)
        static_cast<SqliteConnection*>(d->conn)->reserveAsLastAdds(d->insertSql, cells);
    cells.addNulls(cols);
    d->pos = d->rows() - 1;
    d->settle();
    d->mode = EditMode::Adding;
    d->original.clear();  // an added row has nothing to go back to or to match
    d->touched.assign(std::size_t(d->cols()), 0);
}

namespace {

QString joined(const QStringList& parts, const char* separator) {
    return parts.join(QLatin1String(separator));
}

bool sameValue(const QVariant& a, const QVariant& b) {
    const bool aNull = FieldValue::isNull(a);
    const bool bNull = FieldValue::isNull(b);
    if (aNull || bNull)
        return aNull == bNull;
    return a == b;
}

}  // namespace

void Recordset::update() {
    if (d->mode == EditMode::None)
        return;
    if (d->conn) {
        if (d->mode == EditMode::Adding) {
            // The INSERT text of the last add serves while the same fields are assigned; else
            // the connection may keep one of an earlier record set over the same fields.
            if (d->insertSql.isEmpty() || d->insertFields != d->touched) {
                Connection::TableShape* shape = nullptr;
                bool found = false;
                const auto known = d->conn->m_tables.find(d->table);
                if (known != d->conn->m_tables.end() && known->describes(d->fields)) {
                    shape = &*known;
                    for (const Connection::TableShape::Insert& insert : shape->inserts) {
                        if (std::equal(insert.touched.begin(), insert.touched.end(),
                                       d->touched.begin(), d->touched.end(),
                                       [](bool a, char b) { return a == (b != 0); })) {
                            d->insertFields = d->touched;
                            d->insertColumns = insert.columns;
                            d->insertSql = insert.sql;
                            found = true;
                            break;
                        }
                    }
                }
                if (!found) {
                    d->insertColumns.clear();
                    QString names;
                    QString marks;
                    for (int i = 0; i < d->cols(); ++i) {
                        if (!d->touched[std::size_t(i)])
                            continue;
                        if (!d->insertColumns.empty()) {
                            names += QLatin1String(", ");
                            marks += QLatin1String(", ");
                        }
                        names += d->fields.at(i).name;
                        marks += QLatin1Char('?');
                        d->insertColumns.push_back(i);
                    }
                    d->insertSql =
                        names.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d->table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(d->table, names, marks);
                    d->insertFields = d->touched;
                    if (shape) {
                        if (shape->inserts.size() >= Connection::kInsertsPerTable)
                            shape->inserts.erase(shape->inserts.begin());
                        shape->inserts.push_back(
                            {std::vector<bool>(d->touched.begin(), d->touched.end()),
                             d->insertColumns, d->insertSql});
                    }
                }
            }
            // The company file binds the row's cells as they are.
            if (d->conn->engine() == Connection::Engine::Sqlite) {
                static_cast<SqliteConnection*>(d->conn)->executeCells(
                    d->insertSql, *d->cells, d->first(d->pos), d->insertColumns);
            } else {
                const std::vector<QVariant> row = d->currentRow();
                d->conn->executeRow(d->insertSql, row.data(), d->insertColumns);
            }
        } else {
            const std::vector<QVariant> row = d->currentRow();
            QVariantList params;
            int changed = 0;
            QString sql;
            QStringList sets;
            QStringList where;
            QVariantList whereParams;
            for (int i = 0; i < d->cols(); ++i) {
                if (!d->touched[std::size_t(i)] || sameValue(row[i], d->original[std::size_t(i)]))
                    continue;
                ++changed;
                sets << d->fields.at(i).name + QStringLiteral(" = ?");
                params << row[i];
            }
            if (changed > 0) {
                // The row is found by its key as read, and each changed column must still hold
                // the value read: a row another workstation changed in between is not
                // overwritten. A table without a key is matched on every column.
                auto matchOriginal = [&](int i) {
                    const FieldDef& f = d->fields.at(i);
                    // Money is compared at four decimals: arithmetic done in SQL can leave
                    // a binary remainder below that in the stored value.
                    const QString column = f.type == FieldType::Currency
                                               ? QStringLiteral("ROUND(%1, 4)").arg(f.name)
                                               : f.name;
                    where << d->conn->nullSafeEquals(column, QStringLiteral("?"));
                    whereParams << d->original[std::size_t(i)];
                };
                if (d->keyIndex.empty()) {
                    for (int i = 0; i < d->cols(); ++i)
                        matchOriginal(i);
                } else {
                    for (int k : d->keyIndex) {
                        where << d->fields.at(k).name + QStringLiteral(" = ?");
                        whereParams << d->original[std::size_t(k)];
                    }
                    for (int i = 0; i < d->cols(); ++i) {
                        if (d->touched[std::size_t(i)] &&
                            !sameValue(row[i], d->original[std::size_t(i)]) &&
                            std::find(d->keyIndex.begin(), d->keyIndex.end(), i) ==
                                d->keyIndex.end())
                            matchOriginal(i);
                    }
                }
                sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(d->table, joined(sets, ", "), joined(where, " AND "));
                params << whereParams;
                if (d->conn->execute(sql, params) == 0)
                    throw DbError(DbError::Kind::Conflict, 3197,
                                  QStringLiteral("The record in '%1' was changed or deleted by "
                                                 "another user after it was read.")
                                      .arg(d->table));
            }
        }
    }
    d->mode = EditMode::None;
    d->original.clear();
    d->touched.clear();
}

void Recordset::cancelUpdate() {
    if (d->mode == EditMode::Adding) {
        const std::size_t cols = std::size_t(d->cols());
        Cells& cells = d->ownCells();
        cells.erase(cells.cells.size() - cols, cols);
        d->pos = d->rows() == 0 ? -1 : d->rows() - 1;
        d->settle();
    } else if (d->mode == EditMode::Editing) {
        Cells& cells = d->ownCells();
        for (std::size_t i = 0; i < d->original.size(); ++i)
            cells.set(d->first(d->pos) + i, d->original[i]);
    }
    d->mode = EditMode::None;
    d->original.clear();
    d->touched.clear();
}

void Recordset::deleteRecord() {
    requireCurrent();
    if (d->mode == EditMode::Adding) {
        cancelUpdate();
        return;
    }
    // The row as read: an edit in progress does not move the row looked for.
    auto asRead = [this](int i) {
        return d->mode == EditMode::Editing ? d->original[std::size_t(i)] : d->at(d->pos, i);
    };
    if (d->conn) {
        QStringList where;
        QVariantList params;
        if (d->keyIndex.empty()) {
            for (int i = 0; i < d->cols(); ++i) {
                where << d->conn->nullSafeEquals(d->fields.at(i).name, QStringLiteral("?"));
                params << asRead(i);
            }
        } else {
            for (int k : d->keyIndex) {
                where << d->fields.at(k).name + QStringLiteral(" = ?");
                params << asRead(k);
            }
        }
        const QString sql =
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(d->table, joined(where, " AND "));
        if (d->conn->execute(sql, params) == 0)
            throw DbError(DbError::Kind::Conflict, 3197,
                          QStringLiteral("The record in '%1' was deleted by another user after "
                                         "it was read.")
                              .arg(d->table));
    }
    const std::size_t cols = std::size_t(d->cols());
    d->ownCells().erase(d->first(d->pos), cols);
    d->settle();
    d->mode = EditMode::None;
    d->original.clear();
    d->touched.clear();
}

Recordset::EditMode Recordset::editMode() const {
    return d->mode;
}
bool Recordset::isUpdatable() const {
    return d->conn != nullptr;
}
QString Recordset::tableName() const {
    return d->table;
}
