// Deleting a customer, a vendor or an item from the master tables. Each deletion is one
// transaction: it checks that nothing open still refers to the record, then deletes it and
// its dependent rows. A check that fails to run fails the deletion; it never reads as "none".
#include "base/DbError.h"
#include "base/SqlText.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"

namespace {

const QString kNotFound = QStringLiteral("Error : Selected record not found ! Delete canceled !");

// The frame: one transaction around the body; a refusal or any failure rolls it all back.
QString deletion(clsServer& server, const std::function<void(Connection&)>& body) {
    Connection& db = server.connection();
    try {
        server.prepare(clsServer::CursorGroup::Server);
        Transaction t(db);
        PostingRights::require(server, db);
        body(db);
        t.commit();
        return {};
    } catch (const Posting::Refusal& r) {
        return r.message();
    } catch (const DbError& e) {
        return clsServer::Gets_ErrorText({}, e);
    }
}

// Refuses with message when the query finds a row. Runs inside the deletion's transaction,
// so no document can be added between the check and the delete.
void refuseIfAny(Connection& db, const QString& sql, const QVariantList& params,
                 const QString& message) {
    if (!db.query(sql + sql::limit(1), params).eof())
        throw Posting::Refusal(message);
}

// Open documents of a customer or vendor: an order or an invoice-kind document not closed.
void refuseOpenDocuments(Connection& db, const QString& orders, const QString& invoices,
                         const QString& number, const QString& message) {
    for (const QString& table : {orders, invoices})
        refuseIfAny(db,
                    QStringLiteral("SELECT invno FROM ") + table +
                        QStringLiteral(" WHERE custno = ? AND payflag < 3"),
                    {number}, message);
}

void requireDeleted(int rows) {
    if (rows == 0)
        throw Posting::Refusal(kNotFound);
}

}  // namespace

QString clsServer::Delete_Customer_Record(const QString& argCustNo) {
    const PostingRights::Operation operation(*this, __func__);
    return deletion(*this, [&](Connection& db) {
        refuseOpenDocuments(db, QStringLiteral("so"), QStringLiteral("soinv"), argCustNo,
                            QStringLiteral("Selected customer has open transactions !"));
        requireDeleted(
            db.execute(QStringLiteral("DELETE FROM customer WHERE uid = ?"), {argCustNo}));
        db.execute(QStringLiteral("DELETE FROM shipto WHERE custno = ?"), {argCustNo});
    });
}

QString clsServer::Delete_Vendor_Record(const QString& argCustNo) {
    const PostingRights::Operation operation(*this, __func__);
    return deletion(*this, [&](Connection& db) {
        refuseOpenDocuments(db, QStringLiteral("po"), QStringLiteral("poinv"), argCustNo,
                            QStringLiteral("Selected vendor has open transactions !"));
        requireDeleted(db.execute(QStringLiteral("DELETE FROM vendor WHERE uid = ?"), {argCustNo}));
    });
}

QString clsServer::Delete_Item_Record(const QString& argItemNo, const QString& argItemRow,
                                      const QString& argItemCol, int argItemType) {
    const PostingRights::Operation operation(*this, __func__);
    // 0: the whole item, every cell; 2: one cell of a matrix item; no other kind is deleted here.
    if (argItemType != 0 && argItemType != 2)
        return {};
    const bool oneCell = argItemType == 2;
    const QString where = oneCell ? QStringLiteral(" WHERE uid = ? AND itemrow = ? AND itemcol = ?")
                                  : QStringLiteral(" WHERE uid = ?");
    const QVariantList params =
        oneCell ? QVariantList{argItemNo, argItemRow, argItemCol} : QVariantList{argItemNo};
    return deletion(*this, [&](Connection& db) {
        const Recordset stocked =
            db.query(QStringLiteral("SELECT itemrow, itemcol FROM item") + where +
                         QStringLiteral(" AND stock <> 0") + sql::limit(1),
                     params);
        if (!stocked.eof())
            throw Posting::Refusal(
                QStringLiteral(
                    "Stock Quantity should be 0 (zero) to delete this item. Item No : ") +
                argItemNo + QStringLiteral(" Item Row : ") + stocked.text(u"itemrow") +
                QStringLiteral(" Item Col : ") + stocked.text(u"itemcol"));
        requireDeleted(db.execute(QStringLiteral("DELETE FROM item") + where, params));
        db.execute(QStringLiteral("DELETE FROM itemcopy") + where, params);
    });
}
