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
// so no two callers ever get the same number. A number that a stored record holds already
// (HeldNumbers: one given back after it was saved, or below a counter set back) is passed
// over, and the counter moves on past it. Throws DbError, also for a number longer than the
// narrowest place that stores the source's numbers (NumberWidths) and when kMostHeld numbers
// in a row are held; nullopt when the source has no row.
std::optional<QString> draw(Connection& connection, const QString& sourceName);
// How many held numbers in a row a draw passes over before it gives up.
inline constexpr int kMostHeld = 5000;

// Whether an answer of the calls that draw or give back numbers is no number but a failure to
// show: an error text (its first five letters "ERROR" in any letter case) or a refused right
// (beginning with PostingRights::kDenied).
bool isFailure(const QString& answer);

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
