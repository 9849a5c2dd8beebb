/*
 * Runs the queries a price code must pass before it is saved and turns each text reply into an
 * outcome for the form. An empty reply means a record was found, "Not Found" means there is none,
 * and any other text is taken as the error to show. The two side checks want a record, while
 * onePerPair wants none, so they read the same replies in opposite ways.
 */
#include "desktop/in/PriceCodeChecks.h"

#include <QVariantList>

#include "server/clsServer.h"

namespace pricecodes {

namespace {

// Compared exactly; a reply spelled otherwise would count as a failed read.
const QString kNotFound = QStringLiteral("Not Found");

// A side looked up: found passes, missing asks with the label, anything else failed.
Check onFile(clsServer& server, const QString& sql, const QString& box, const QString& label) {
    const QString found = server.Gets_FindRecord(sql, {box});
    if (found.isEmpty())
        return {};
    if (found == kNotFound)
        return {Check::Outcome::Ask,
                label + box + QStringLiteral("' not found! Do you want to save anyway ?")};
    return {Check::Outcome::Failed, found};
}

}  // namespace

Check itemSideOnFile(clsServer& server, int kind, const QString& box) {
    // Many items can share a price group, so one row is enough to prove that it is in use.
    if (kind == 1)
        return onFile(server,
                      QStringLiteral("SELECT pricecode FROM item WHERE pricecode = ? LIMIT 1"), box,
                      QStringLiteral("Price Group : '"));
    if (kind == 0)
        return onFile(server, QStringLiteral("SELECT uid FROM item WHERE uid = ?"), box,
                      QStringLiteral("Item No : '"));
    // All items leaves nothing to look up, so it passes without a query.
    return {};
}

Check customerSideOnFile(clsServer& server, int kind, const QString& box) {
    if (kind == 1)
        return onFile(
            server, QStringLiteral("SELECT pricelevel FROM customer WHERE pricelevel = ? LIMIT 1"),
            box, QStringLiteral("Customer Group : '"));
    if (kind == 0)
        return onFile(server, QStringLiteral("SELECT uid FROM customer WHERE uid = ?"), box,
                      QStringLiteral("Customer No : '"));
    return {};
}

Check onePerPair(clsServer& server, const QString& item, const QString& customer,
                 const QString& editedNumber) {
    QString sql = QStringLiteral("SELECT transnum FROM pricecode WHERE uid = ? AND uname = ?");
    QVariantList params{item, customer};
    // The edited code's own row holds the same pair and would refuse its own save. The number is
    // appended last because parameters follow the order of the question marks.
    if (!editedNumber.isEmpty()) {
        sql += QStringLiteral(" AND transnum <> ?");
        params << editedNumber;
    }
    const QString found = server.Gets_FindRecord(sql, params);
    if (found == kNotFound)
        return {};
    if (found.isEmpty())
        return {Check::Outcome::Refuse,
                QStringLiteral("A price skim already exist for this customer (or Price Group) and "
                               "item (or Item Price Group) ! Please delete the existing price "
                               "skim then try again!")};
    return {Check::Outcome::Failed, found};
}

}  // namespace pricecodes
