// What the sales document forms ask about a customer while a document is entered: open
// credits, the open receivable, unshipped orders, the receivable far past due, and the price
// rule for an item.
#include "base/Clock.h"
#include "base/DbError.h"
#include "base/SqlText.h"
#include "server/LastPaidPrice.h"
#include "server/clsServer.h"
#include "server/modServer.h"

namespace {

// The one value of a summing statement; an empty sum is 0. The sum of NUMERIC amounts comes
// back as a floating-point number and is rounded to four decimals on the way into Money. A
// failure answers 0 after the warning and, for a caller that asks, sets *failed.
Money sumOf(clsServer& server, const QString& sql, const QVariantList& params, bool* failed) {
    if (failed)
        *failed = false;
    try {
        server.prepare(clsServer::CursorGroup::Server);
        const Recordset rs = server.connection().query(sql, params);
        return rs.eof() ? Money() : Money::fromDouble(rs.value(0).toDouble());
    } catch (const DbError& e) {
        modServer::Show_Message(6, e);
        if (failed)
            *failed = true;
        return Money();
    }
}

}  // namespace

QString clsServer::Get_PopupCustomerStatus(const QString& argCustNo, bool argOnCm) {
    if (!argOnCm)
        return QStringLiteral("False");
    try {
        prepare(CursorGroup::Detached);
        // Any negative balance counts, whatever the document's state.
        const Recordset rs = m_conn->query(
            QStringLiteral("SELECT invno FROM soinv WHERE custno = ? AND balance < 0") +
                sql::limit(1),
            {argCustNo});
        return rs.eof() ? QStringLiteral("False") : QStringLiteral("True");
    } catch (const DbError& e) {
        modServer::Show_Message(6, e);
        return QStringLiteral("False");
    }
}

Money clsServer::Get_Open_AR_Amount(const QString& tmpCustNo, bool* failed) {
    return sumOf(*this,
                 QStringLiteral("SELECT SUM(balance) FROM soinv WHERE custno = ? AND payflag = 0"),
                 {tmpCustNo}, failed);
}

Money clsServer::Get_Open_SO_Amount(const QString& tmpCustNo, bool* failed) {
    // Every line's unshipped value, whatever the order's state.
    return sumOf(*this,
                 QStringLiteral("SELECT SUM((sodetail.qord - sodetail.qshp) * sodetail.unit) "
                                "FROM so INNER JOIN sodetail ON so.invno = sodetail.invno "
                                "WHERE so.custno = ?"),
                 {tmpCustNo}, failed);
}

Money clsServer::Get_Open_Aged_Balance(const QString& tmpCustNo) {
    // Due before the day 90 days back: an invoice due on that day itself is not yet counted.
    const QDate bound = Clock::today().addDays(-90);
    return sumOf(*this,
                 QStringLiteral("SELECT SUM(balance) FROM soinv WHERE custno = ? AND payflag = 0 "
                                "AND duedate < ?"),
                 {tmpCustNo, bound}, nullptr);
}

QString lastpaid::statement() {
    // The customer's documents newest first by its date index, each asked for a line of the
    // item by the document's index of items: the first found ends the search. Written as a cross
    // join so that the engine keeps that order on a file without statistics too, where it would
    // read every line ever written of the item and sort them instead.
    static const QString kStatement =
        QStringLiteral(
            "SELECT soinvdetail.unit AS unit, soinvdetail.commrate AS commrate, "
            "10 AS method FROM soinv CROSS JOIN soinvdetail WHERE soinvdetail.invno = "
            "soinv.invno AND soinv.custno = ? AND soinvdetail.itemno = ? ORDER BY "
            "soinv.invdate DESC, soinv.invno DESC") +
        sql::limit(1);
    return kStatement;
}

Recordset clsServer::Get_PriceCodeInfo(const QString& tmpCustNo, const QString& tmpCustPriceGroup,
                                       const QString& tmpItemNo, const QString& tmpItemPriceGroup) {
    try {
        prepare(CursorGroup::Detached);
        // The nine combinations of item side and customer side compete by priority alone; the
        // rule number settles a tie, so the same rule wins every time.
        Recordset rule = m_conn->query(
            QStringLiteral("SELECT * FROM pricecode WHERE uid IN (' All Items', ?, ?) AND "
                           "uname IN (' All Customers', ?, ?) ORDER BY priority, transnum") +
                sql::limit(1),
            {tmpItemNo, tmpItemPriceGroup, tmpCustNo, tmpCustPriceGroup});
        if (rule.eof() || rule.isNull(u"method") || rule.toInt(u"method") != 10)
            return rule;
        // Method 10: the price the customer paid last, from any kind of invoice document.
        return m_conn->query(lastpaid::statement(), {tmpCustNo, tmpItemNo});
    } catch (const DbError& e) {
        modServer::Show_Message(6, e);
        return Recordset::blank();
    }
}
