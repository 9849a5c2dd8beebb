#pragma once

#include <QString>
#include <memory>

#include "base/Connection.h"
#include "server/schema/Schema.h"

namespace bench {

// A new company database at path with the header and the one customer the invoice print
// benchmarks print for.
inline std::unique_ptr<Connection> createPrintCompany(const QString& path) {
    schema::createCompanyDatabase(path);
    auto c = Connection::sqliteFile(path);
    c->execute(
        "UPDATE companyinfo SET CompanyName = 'Harbor Supply Co', address1 = '12 Dock "
        "Street', address2 = 'Portland, OR 97201', tel = '503-555-0100', fax = "
        "'503-555-0101'");
    c->execute(
        "INSERT INTO customer (uid, uname, address1, city, st, zip, tel, contact) VALUES "
        "('ACME', 'Acme Stores', '1 Main St', 'Springfield', 'IL', '62701', '217-555-0111', "
        "'Pat Reed')");
    return c;
}

}  // namespace bench
