#include "base/Recordset.h"

#include <cstring>
#include <limits>
#include <optional>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/FieldNames.h"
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

int Recordset::fieldIndex(QStringView name) const {
    if (!d->namesHashed) {
        d->namesHashed = true;
        d->names = FieldNames::of(d->fields);
    }
    return FieldNames::find(d->names.get(), d->fields, name);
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
