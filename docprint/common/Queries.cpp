/*
 * Builds the SELECT statements of the print layouts and runs them through rows, which asks the
 * database for a snapshot. Optional conditions and sort orders are appended as fixed text, while
 * values go into a parameter list that must follow the order of the question marks.
 */
#include "docprint/common/Queries.h"

#include <QStringList>

#include "common/DirectTable.h"
#include "docprint/common/LayoutContext.h"

namespace docquery {

Recordset rows(DirectTable& db, const QString& sql, const QVariantList& params) {
    return db.snapshotQuery(sql, params);
}

Recordset invoiceSelection(DirectTable& db, const PrintWindow& window) {
    QString sql = QStringLiteral("SELECT * FROM soinv WHERE type = ? AND arinvflag = ? AND ");
    // These two values fill the marks for type and arinvflag; the branch below adds one for
    // ordstatus or two for the range, in step with the text it appends.
    QVariantList params{QStringLiteral("INV"), 0};
    if (window.allNew) {
        sql += QStringLiteral("ordstatus = ?");
        params << 0;
    } else {
        // Because invno is compared as text, a range from 99 to 100 finds nothing: "99" sorts
        // after "100".
        sql += QStringLiteral("invno BETWEEN ? AND ?");
        params << window.from << window.to;
    }
    sql += QStringLiteral(" ORDER BY invno");
    return rows(db, sql, params);
}

Recordset receiptSelection(DirectTable& db, const PrintWindow& window) {
    QString sql = QStringLiteral("SELECT * FROM poinv WHERE type = ? AND apinvflag = ? AND ");
    QVariantList params{QStringLiteral("INV"), 0};
    if (window.allNew) {
        sql += QStringLiteral("ordstatus = ?");
        params << 0;
    } else {
        sql += QStringLiteral("invno BETWEEN ? AND ?");
        params << window.from << window.to;
    }
    sql += QStringLiteral(" ORDER BY invno");
    return rows(db, sql, params);
}

Recordset receiptLines(DirectTable& db, const QVariant& invno, bool receivedOnly) {
    QString sql = QStringLiteral("SELECT * FROM poinvdetail WHERE invno = ?");
    // A Null qshp is left out as well, since comparing Null with 0 is not true in SQL.
    if (receivedOnly)
        sql += QStringLiteral(" AND qshp <> 0");
    sql += QStringLiteral(" ORDER BY linenum, autonum");
    return rows(db, sql, {invno});
}

Recordset invoiceLines(DirectTable& db, const QVariant& invno, bool shipQtyOnly, bool itemOrder,
                       bool entryOrder, bool descriptionOrder) {
    QString sql = QStringLiteral("SELECT * FROM soinvdetail WHERE invno = ?");
    if (shipQtyOnly)
        sql += QStringLiteral(" AND qshp <> 0");
    // The flags are ranked, not combined: itemOrder wins over descriptionOrder, and that over
    // entryOrder. autonum settles ties, so lines with the same item number keep a fixed order from
    // one run to the next.
    sql += itemOrder          ? QStringLiteral(" ORDER BY itemno, autonum")
           : descriptionOrder ? QStringLiteral(" ORDER BY description, autonum")
           : entryOrder       ? QStringLiteral(" ORDER BY autonum")
                              : QStringLiteral(" ORDER BY linenum, autonum");
    return rows(db, sql, {invno});
}

Recordset openInvoices(DirectTable& db, const QVariant& custno) {
    return rows(db,
                QStringLiteral("SELECT invno, invdate, duedate, balance FROM soinv "
                               "WHERE custno = ? AND balance > 0 AND type = ? ORDER BY invno"),
                {custno, QStringLiteral("INV")});
}

double shippedTotal(DirectTable& db, const QVariant& invno) {
    // SUM over no lines yields one row holding Null, which COALESCE turns into 0.
    Recordset rs = rows(
        db,
        QStringLiteral("SELECT COALESCE(SUM(qshp), 0) AS total FROM soinvdetail WHERE invno = ?"),
        {invno});
    return rs.recordCount() ? rs.toDouble(u"total") : 0;
}

Recordset applications(DirectTable& db, const QVariant& invno, const QStringList& types) {
    // One mark is made for each type, after invno in the parameters: two types give IN (?, ?) and
    // three bound values. The list needs at least one type, as standard SQL has no empty IN list.
    QStringList marks;
    QVariantList params{invno};
    for (const QString& t : types) {
        marks << QStringLiteral("?");
        params << t;
    }
    return rows(db,
                QStringLiteral("SELECT * FROM arpay WHERE invno = ? AND type IN (%1) "
                               "ORDER BY invdate, transnumseq")
                    .arg(marks.join(u", ")),
                params);
}

Recordset creditMemoLines(DirectTable& db, const QString& memoNo) {
    // Credit memo lines sit in the same table as invoice lines, with the memo's number in invno.
    return rows(
        db, QStringLiteral("SELECT * FROM soinvdetail WHERE invno = ? ORDER BY itemno, autonum"),
        {memoNo});
}

std::optional<QVariant> remarkName(DirectTable& db, const QString& code) {
    Recordset rs = rows(db, QStringLiteral("SELECT uname FROM soremark WHERE uid = ?"), {code});
    if (rs.recordCount() == 0)
        return std::nullopt;
    return rs.value(u"uname");
}

}  // namespace docquery
