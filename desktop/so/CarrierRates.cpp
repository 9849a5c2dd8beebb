/*
 * Finds shipping zones, rates and surcharges in an SQLite file whose table and column names are
 * themselves partly data. open() lists the table names once; a lookup then resolves its table
 * among them, through tableOf() where the name starts with a carrier, checks a data-dependent
 * column through columnOf(), and sends its SELECT through read(). A missing table, column or row
 * and a failed statement all end alike, in an empty list, nullopt or zeros, so only open() leaves
 * an error text.
 */
#include "desktop/so/CarrierRates.h"

#include <QDir>
#include <QFileInfo>

#include "base/DbError.h"
#include "base/Recordset.h"
#include "base/SqliteConnection.h"

namespace {

// Doubling the inner quotes keeps the whole name one SQL identifier: a"b becomes "a""b".
QString quoted(const QString& name) {
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

double numberOf(const QVariant& v) {
    if (v.isNull())
        return 0;
    QString t = v.toString().trimmed();
    t.remove(u',');
    t.remove(u'$');
    return t.toDouble();
}

}  // namespace

// ok tells a statement that ran from one that failed; any() tests it first, so rs is not asked for
// its position after a failed read.
struct CarrierRates::Rows {
    Recordset rs;
    bool ok = false;
    bool any() const { return ok && !rs.eof(); }
};

CarrierRates::CarrierRates() = default;
// Defined here because the header only declares SqliteConnection, and the unique_ptr needs the
// complete type to delete it.
CarrierRates::~CarrierRates() = default;

QString CarrierRates::fileBeside(const QString& companyDatabase) {
    // Without a database path the working directory of the process is used.
    const QString folder =
        companyDatabase.isEmpty() ? QDir::currentPath() : QFileInfo(companyDatabase).absolutePath();
    return QDir(folder).filePath(QStringLiteral("shippingrate.tdb"));
}

bool CarrierRates::open(const QString& path) {
    // Drops the table list and column cache of a file opened earlier, so that names are not
    // resolved against the wrong file.
    close();
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("The carrier rate file '%1' was not found.").arg(path);
        return false;
    }
    try {
        m_db = std::make_unique<SqliteConnection>(path);
        m_db->ensureOpen();
        // Listed inside the try block, so a file that opens but cannot be listed also counts as
        // unreadable.
        m_tables = m_db->tableNames();
        return true;
    } catch (const DbError& e) {
        m_error = QStringLiteral("The carrier rate file '%1' cannot be read: %2")
                      .arg(path, e.shownText());
        m_db.reset();
        return false;
    }
}

bool CarrierRates::isOpen() const {
    return m_db && m_db->isOpen();
}

// The column cache is keyed by table name alone, so it must not outlive the connection it was read
// from.
void CarrierRates::close() {
    m_db.reset();
    m_tables.clear();
    m_columns.clear();
    m_error.clear();
}

CarrierRates::Rows CarrierRates::read(const QString& sql, const QVariantList& params) {
    Rows r;
    if (!isOpen())
        return r;
    try {
        r.rs = m_db->readOnlyQuery(sql, params);
        r.ok = true;
    } catch (const DbError&) {
        // A rate table of another shape finds nothing.
    }
    return r;
}

// Returns the spelling the file uses: carrier ABC with suffix ZoneChart finds a table named
// abc_zonechart and returns that name.
QString CarrierRates::tableOf(const QString& carrier, const QString& suffix) {
    const QString wanted = carrier + u'_' + suffix;
    for (const QString& t : m_tables)
        if (t.compare(wanted, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

QString CarrierRates::columnOf(const QString& table, const QString& column) {
    const QString key = table.toLower();
    auto it = m_columns.find(key);
    // Each table is described once until close(). A failed read is cached too, as an empty list,
    // so that table's columns then stay unfound until the file is reopened.
    if (it == m_columns.end()) {
        QStringList names;
        // The columns as a read describes them: the reads of text take no PRAGMA.
        const Rows r =
            read(QStringLiteral("SELECT * FROM ") + quoted(table) + QStringLiteral(" LIMIT 0"));
        if (r.ok)
            for (const FieldDef& f : r.rs.fields())
                names << f.name;
        it = m_columns.insert(key, names);
    }
    for (const QString& c : *it)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

QStringList CarrierRates::services() {
    QStringList out;
    // This table has no carrier prefix, so tableOf() cannot find it.
    const QString table = [&] {
        for (const QString& t : m_tables)
            if (t.compare(QLatin1String("shippingservicesetup"), Qt::CaseInsensitive) == 0)
                return t;
        return QString();
    }();
    if (table.isEmpty())
        return out;
    Rows r = read(QStringLiteral("SELECT shippingcarriercode, shippingservicedescription FROM ") +
                  quoted(table) +
                  QStringLiteral(" ORDER BY shippingcarriercode, shippingservicedescription"));
    for (; r.ok && !r.rs.eof(); r.rs.moveNext())
        out << r.rs.text(u"shippingcarriercode") + u'\t' + r.rs.text(u"shippingservicedescription");
    return out;
}

std::optional<QString> CarrierRates::zone(const QString& carrier, const QString& service,
                                          const QString& zip) {
    const QString table = tableOf(carrier, QStringLiteral("ZoneChart"));
    // The column must be confirmed before it is queried: SQLite can take a double-quoted name that
    // matches no column as a text literal, and the query would then return the service name as the
    // zone.
    const QString column = table.isEmpty() ? QString() : columnOf(table, service);
    if (column.isEmpty())
        return std::nullopt;
    // Text order agrees with numeric order only between values of equal length: 100 lies between
    // 090 and 110, but 90 sorts after 110.
    Rows r = read(QStringLiteral("SELECT ") + quoted(column) + QStringLiteral(" AS zone FROM ") +
                      quoted(table) +
                      QStringLiteral(" WHERE CAST(destinationzipcodefrom AS TEXT) <= ? AND "
                                     "CAST(destinationzipcodeto AS TEXT) >= ? LIMIT 1"),
                  {zip, zip});
    if (!r.any())
        return std::nullopt;
    return r.rs.text(u"zone");
}

std::optional<QVariant> CarrierRates::rate(const QString& carrier, const QString& service,
                                           const QString& zone, double weight) {
    // Service and zone together name the column: service Ground in zone 5 reads Ground_5. An empty
    // zone, which zone() returns for an empty cell, finds nothing.
    const QString table = tableOf(carrier, QStringLiteral("Ratechart"));
    const QString column =
        table.isEmpty() || zone.isEmpty() ? QString() : columnOf(table, service + u'_' + zone);
    if (column.isEmpty())
        return std::nullopt;
    // The weight must equal a row's weight; there is no rounding up to the next row. With rows for
    // 2 and 3, a weight of 2.5 gives nullopt, so the caller has to pass a weight the chart lists.
    Rows r = read(QStringLiteral("SELECT ") + quoted(column) + QStringLiteral(" AS rate FROM ") +
                      quoted(table) + QStringLiteral(" WHERE CAST(weight AS REAL) = ? LIMIT 1"),
                  {weight});
    if (!r.any())
        return std::nullopt;
    return r.rs.value(u"rate");
}

QStringList CarrierRates::otherChargeNames(const QString& carrier) {
    QStringList out;
    const QString table = tableOf(carrier, QStringLiteral("OtherCharges"));
    if (table.isEmpty())
        return out;
    Rows r = read(QStringLiteral("SELECT * FROM ") + quoted(table));
    // The names come from the first column whatever it is called, while otherCharge() searches
    // otherchargedescription; a name from here is found there when that is the first column.
    for (; r.ok && !r.rs.eof(); r.rs.moveNext())
        if (r.rs.fieldCount() > 0)
            out << r.rs.text(r.rs.fields().at(0).name);
    return out;
}

std::optional<QVariant> CarrierRates::otherCharge(const QString& carrier, const QString& name) {
    const QString table = tableOf(carrier, QStringLiteral("OtherCharges"));
    if (table.isEmpty() || columnOf(table, QStringLiteral("otherchargedescription")).isEmpty())
        return std::nullopt;
    Rows r = read(QStringLiteral("SELECT * FROM ") + quoted(table) +
                      QStringLiteral(" WHERE otherchargedescription = ? LIMIT 1"),
                  {name});
    // The amount is taken by position from the second column, so a table with a single column has
    // none.
    if (!r.any() || r.rs.fieldCount() < 2)
        return std::nullopt;
    return r.rs.value(r.rs.fields().at(1).name);
}

CarrierRates::Hundredweight CarrierRates::hundredweight(const QString& carrier,
                                                        const QString& service) {
    Hundredweight h;
    const QString table = tableOf(carrier, QStringLiteral("hundredweight"));
    if (table.isEmpty() || columnOf(table, QStringLiteral("shippingservicecode")).isEmpty())
        return h;
    Rows r = read(QStringLiteral("SELECT * FROM ") + quoted(table) +
                      QStringLiteral(" WHERE shippingservicecode = ? LIMIT 1"),
                  {service});
    if (!r.any() || r.rs.fieldCount() < 4)
        return h;
    // Columns are read by position, so their order in the table matters and their names do not.
    // The conversion to qint64 drops fractions: 150.9 becomes 150.
    const FieldList& f = r.rs.fields();
    h.perBoxWeight = qint64(numberOf(r.rs.value(f.at(1).name)));
    h.unitWeight = qint64(numberOf(r.rs.value(f.at(2).name)));
    h.minimumCharge = Money::fromDouble(numberOf(r.rs.value(f.at(3).name)));
    return h;
}

// Takes the first row returned, as the table holds no service to choose by. A unit of 0 means no
// usable row, so a caller must test it before dividing by it.
CarrierRates::DeclaredValue CarrierRates::declaredValue(const QString& carrier) {
    DeclaredValue d;
    const QString table = tableOf(carrier, QStringLiteral("declaredValueInsurance"));
    if (table.isEmpty())
        return d;
    Rows r = read(QStringLiteral("SELECT * FROM ") + quoted(table) + QStringLiteral(" LIMIT 1"));
    if (!r.any() || r.rs.fieldCount() < 2)
        return d;
    const FieldList& f = r.rs.fields();
    d.unit = qint64(numberOf(r.rs.value(f.at(0).name)));
    d.rate = Money::fromDouble(numberOf(r.rs.value(f.at(1).name)));
    return d;
}
