#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

#include "base/Money.h"

class SqliteConnection;

// The carrier rate file (shippingrate.tdb beside the company database), read only: the services
// of shippingservicesetup and, per carrier, the tables <carrier>_ZoneChart, _Ratechart,
// _OtherCharges, _hundredweight and _declaredValueInsurance. Table and column names made of the
// file's own data (carrier code, service, zone) are looked up among the file's tables and
// columns, without regard to case, and quoted; a name the file does not hold finds nothing.
// Zip codes and charge names are bound values.
class CarrierRates {
public:
    CarrierRates();
    ~CarrierRates();

    // shippingrate.tdb in the folder of the company database file.
    static QString fileBeside(const QString& companyDatabase);

    // Opens the file; false when it is missing or cannot be read (error() says why).
    bool open(const QString& path);
    bool isOpen() const;
    QString error() const { return m_error; }
    void close();

    // Carrier code, TAB, service description, by code then description.
    QStringList services();
    // The zone of the zip code for the service (the zip between from and to, compared as text);
    // nullopt when no row of the zone chart holds it.
    std::optional<QString> zone(const QString& carrier, const QString& service, const QString& zip);
    // The rate chart's value of column service_zone at the weight; nullopt without such a row
    // or column, a null QVariant for an empty value.
    std::optional<QVariant> rate(const QString& carrier, const QString& service,
                                 const QString& zone, double weight);
    // The names of the carrier's other charges, and the amount of one of them by its name.
    QStringList otherChargeNames(const QString& carrier);
    std::optional<QVariant> otherCharge(const QString& carrier, const QString& name);

    // The hundredweight row of the service: the second column is the weight of one box, the
    // third the unit weight, the fourth the minimum charge; all 0 without a row.
    struct Hundredweight {
        qint64 perBoxWeight = 0;
        qint64 unitWeight = 0;
        Money minimumCharge;
    };
    Hundredweight hundredweight(const QString& carrier, const QString& service);
    // The declared-value insurance: the charge rate per unit of declared value; 0 without a row.
    struct DeclaredValue {
        qint64 unit = 0;
        Money rate;
    };
    DeclaredValue declaredValue(const QString& carrier);

private:
    // The file's own name of the carrier's table with that suffix; empty when it has none.
    QString tableOf(const QString& carrier, const QString& suffix);
    // The table's own name of a column; empty when it has none.
    QString columnOf(const QString& table, const QString& column);
    // The rows of a statement that only reads; an empty result when it fails.
    struct Rows;
    Rows read(const QString& sql, const QVariantList& params = {});

    std::unique_ptr<SqliteConnection> m_db;
    QString m_error;
    QStringList m_tables;
    QHash<QString, QStringList> m_columns;  // by table name, lower case
};
