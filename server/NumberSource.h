#pragma once

#include <QString>
#include <QStringView>

#include "base/Connection.h"

// The rule that turns a number source's counter into a document number, and the draw itself.
namespace NumberSource {

// The leading whole number of a text ("123", " 42abc" -> 42); 0 when it does not begin with
// one.
qint64 leadingNumber(QStringView text);
// prefix + counter with at least `digits` digits, zero-padded on the left; a longer counter is
// written in full.
QString format(const QString& prefix, int digits, qint64 counter);

// Draws the next number of the source on the connection, inside the transaction the caller
// holds: one update of the source row that succeeds only if the counter is still the one read,
// so no two callers ever get the same number. Throws DbError, also for a number longer than the
// narrowest place that stores the source's numbers (NumberWidths); nullopt when the source has
// no row.
std::optional<QString> draw(Connection& connection, const QString& sourceName);

// Runs f in the transaction already open on the connection, or in one of its own.
template <typename F>
auto inTransaction(Connection& connection, F&& f) {
    if (connection.inTransaction())
        return f();
    Transaction t(connection);
    auto result = f();
    t.commit();
    return result;
}

}  // namespace NumberSource
