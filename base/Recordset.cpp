#include "base/Recordset.h"

#include <cstring>
#include <limits>
#include <optional>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/FieldValue.h"
#include "base/RecordsetData.h"
#include "base/Rounding.h"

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

namespace {

// Record sets with fewer fields are searched one by one.
constexpr int kHashedNamesFrom = 8;

// A hash of a name that two names equal without regard to case share, from its length and
// three of its letters (collisions are told apart by comparing); nullopt when one of those is
// half of a surrogate pair, whose case Qt folds by the whole character.
std::optional<quint32> nameHash(QStringView name) {
    const qsizetype n = name.size();
    if (n == 0)
        return 0u;
    const char16_t* p = name.utf16();
    quint32 h = quint32(n) * 2654435761u;
    for (const qsizetype i : {qsizetype(0), n / 2, n - 1}) {
        char16_t c = p[i];
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + 32);
        } else if (QChar::isSurrogate(c)) {
            return std::nullopt;
        } else {
            c = QChar(c).toCaseFolded().unicode();
        }
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// Equal without regard to case; ASCII letters are compared here, anything else by Qt.
bool sameName(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    const char16_t* p = a.utf16();
    const char16_t* q = b.utf16();
    if (a.isEmpty() || std::memcmp(p, q, std::size_t(a.size()) * sizeof(char16_t)) == 0)
        return true;  // the same spelling, the common case
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = p[i], y = q[i];
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

int Recordset::fieldIndex(QStringView name) const {
    const int n = d->cols();
    if (n >= kHashedNamesFrom && !d->namesHashed) {
        d->namesHashed = true;
        std::size_t size = 16;
        while (size < std::size_t(n) * 2)
            size *= 2;
        std::vector<Data::NameSlot> table(size, Data::NameSlot{0, -1});
        bool hashable = true;
        for (int i = 0; i < n && hashable; ++i) {
            const auto h = nameHash(d->fields.at(i).name);
            if (!h) {
                hashable = false;
                break;
            }
            // The first of two fields with the same name is the one found, as one by one.
            for (std::size_t s = *h & (size - 1);; s = (s + 1) & (size - 1)) {
                if (table[s].index < 0) {
                    table[s] = {*h, i};
                    break;
                }
                if (table[s].hash == *h &&
                    sameName(d->fields.at(table[s].index).name, d->fields.at(i).name))
                    break;
            }
        }
        if (hashable)
            d->nameSlots = std::move(table);
    }
    if (!d->nameSlots.empty()) {
        const auto h = nameHash(name);
        if (h) {
            const std::size_t mask = d->nameSlots.size() - 1;
            for (std::size_t s = *h & mask;; s = (s + 1) & mask) {
                const Data::NameSlot& slot = d->nameSlots[s];
                if (slot.index < 0)
                    return -1;
                if (slot.hash == *h && sameName(d->fields.at(slot.index).name, name))
                    return slot.index;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        if (sameName(d->fields.at(i).name, name))
            return i;
    }
    return -1;
}

int Recordset::requireField(QStringView name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::MissingField, 3265,
                      QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal: '%1'.")
                          .arg(name));
    return i;
}

void Recordset::requireCurrent() const {
    // Row pos exists when its last value does: no division by the field count on every read.
    const std::size_t cols = std::size_t(d->cols());
    if (d->pos < 0 || cols == 0 || (std::size_t(d->pos) + 1) * cols > d->values().size())
        throw DbError(DbError::Kind::NoCurrentRecord, 3021,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                     "deleted. Requested operation requires a current record."));
}

int Recordset::recordCount() const {
    return d->rows();
}
bool Recordset::bof() const {
    return d->rows() == 0 || d->pos < 0;
}
bool Recordset::eof() const {
    return d->rows() == 0 || d->pos >= d->rows();
}

// A pending edit is written before the cursor moves, so that no assigned value is dropped.
void Recordset::finishPendingEdit() {
    if (d->mode != EditMode::None)
        update();
}

void Recordset::moveFirst() {
    finishPendingEdit();
    d->pos = d->rows() == 0 ? -1 : 0;
}

void Recordset::moveLast() {
    finishPendingEdit();
    d->pos = d->rows() == 0 ? -1 : d->rows() - 1;
}

void Recordset::moveNext() {
    finishPendingEdit();
    if (d->pos < d->rows())
        ++d->pos;
}

void Recordset::movePrevious() {
    finishPendingEdit();
    if (d->pos >= 0)
        --d->pos;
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
}

QVariant Recordset::value(int index) const {
    requireCurrent();
    field(index);
    return std::as_const(*d).row(d->pos)[index];
}

QVariant Recordset::value(QStringView name) const {
    const int i = requireField(name);
    requireCurrent();
    return std::as_const(*d).row(d->pos)[i];
}

bool Recordset::isNull(QStringView name) const {
    const QVariant v = value(name);
    return FieldValue::isNull(v);
}

QString Recordset::text(QStringView name) const {
    const QVariant v = value(name);
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toPlainString(2);
    return v.toString();
}

Money Recordset::money(QStringView name) const {
    return FieldValue::toMoney(value(name));
}

double Recordset::toDouble(QStringView name) const {
    const QVariant v = value(name);
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    return v.toDouble();
}

int Recordset::toInt(QStringView name) const {
    const QVariant v = value(name);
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

bool Recordset::toBool(QStringView name) const {
    return value(name).toBool();
}
QDate Recordset::date(QStringView name) const {
    return FieldValue::toDate(value(name));
}
QDateTime Recordset::dateTime(QStringView name) const {
    return FieldValue::toDateTime(value(name));
}
QTime Recordset::time(QStringView name) const {
    return FieldValue::toTime(value(name));
}

void Recordset::setValue(int index, const QVariant& value) {
    requireCurrent();
    QVariant converted = FieldValue::convert(field(index), value);
    QVariant* row = d->ownRow(d->pos);
    if (d->mode == EditMode::None) {
        d->mode = EditMode::Editing;
        d->original.assign(row, row + d->cols());
        d->touched.assign(std::size_t(d->cols()), false);
    }
    row[index] = std::move(converted);
    d->touched[std::size_t(index)] = true;
}

void Recordset::setValues(const Recordset& from, const std::vector<std::pair<int, int>>& fields) {
    requireCurrent();
    from.requireCurrent();
    QVariant* row = d->ownRow(d->pos);
    // After ownRow: a record set copied from this one keeps the rows read here.
    const QVariant* source = std::as_const(*from.d).row(from.d->pos);
    for (const auto& [f, t] : fields) {
        from.field(f);
        QVariant converted = FieldValue::convert(field(t), source[f]);
        if (d->mode == EditMode::None) {
            d->mode = EditMode::Editing;
            d->original.assign(row, row + d->cols());
            d->touched.assign(std::size_t(d->cols()), false);
        }
        row[t] = std::move(converted);
        d->touched[std::size_t(t)] = true;
    }
}

void Recordset::setValue(QStringView name, const QVariant& value) {
    setValue(requireField(name), value);
}

void Recordset::addNew() {
    finishPendingEdit();
    std::vector<QVariant>& values = d->ownValues();
    values.resize(values.size() + std::size_t(d->cols()));
    d->pos = d->rows() - 1;
    d->mode = EditMode::Adding;
    d->original.clear();  // an added row has nothing to go back to or to match
    d->touched.assign(std::size_t(d->cols()), false);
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
        const QVariant* row = std::as_const(*d).row(d->pos);
        if (d->mode == EditMode::Adding) {
            if (d->insertSql.isEmpty() || d->insertFields != d->touched) {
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
                d->insertSql = names.isEmpty()
                                   ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d->table)
                                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(d->table, names, marks);
                d->insertFields = d->touched;
            }
            d->conn->executeRow(d->insertSql, row, d->insertColumns);
        } else {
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
        std::vector<QVariant>& values = d->ownValues();
        values.resize(values.size() - std::size_t(d->cols()));
        d->pos = d->rows() == 0 ? -1 : d->rows() - 1;
    } else if (d->mode == EditMode::Editing) {
        std::copy(d->original.begin(), d->original.end(), d->ownRow(d->pos));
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
    const QVariant* row =
        d->mode == EditMode::Editing ? d->original.data() : std::as_const(*d).row(d->pos);
    if (d->conn) {
        QStringList where;
        QVariantList params;
        if (d->keyIndex.empty()) {
            for (int i = 0; i < d->cols(); ++i) {
                where << d->conn->nullSafeEquals(d->fields.at(i).name, QStringLiteral("?"));
                params << row[i];
            }
        } else {
            for (int k : d->keyIndex) {
                where << d->fields.at(k).name + QStringLiteral(" = ?");
                params << row[k];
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
    std::vector<QVariant>& values = d->ownValues();
    auto first = values.begin() + std::ptrdiff_t(d->pos) * d->cols();
    values.erase(first, first + d->cols());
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
