// Beginning inventory: one `itembeg` row per item cell with its beginning stock and cost as of
// the one beginning date of the table; a changed row corrects the cell's stock and reweighs its
// moving average cost, all in the posting's one transaction.
#include "base/SqlText.h"
#include "server/NumberSource.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/StockPosting.h"

namespace {

const QString kCellWhere = QStringLiteral(" WHERE uid = ? AND itemrow = ? AND itemcol = ?");

}  // namespace

QString clsServer::Update_BegInventory(const Recordset& rstBlank, const QDate& argDate) {
    const PostingRights::Operation operation(*this, __func__);
    const StockPosting::StockLock lock{QStringLiteral("Beginning Inventory"),
                                       QStringLiteral("Beginning Inventory Entry")};
    const QString answer = Posting::transact(
        *this, QStringLiteral("Beginning Inventory Register No."), [&](Connection& db) {
            // Read in the transaction, so that two saves never draw the same number.
            const Recordset top =
                db.query(QStringLiteral("SELECT transnum, begdate FROM itembeg ORDER BY transnum "
                                        "DESC") +
                         sql::limit(1) + db.lockingRead());
            qint64 next = 1;
            QDate oldDate = argDate;
            if (!top.eof()) {
                next = NumberSource::leadingNumber(top.text(u"transnum")) + 1;
                if (top.date(u"begdate").isValid())
                    oldDate = top.date(u"begdate");
            }
            const QString closed = is_Closed(oldDate, argDate, true, false, false);
            if (!closed.isEmpty())
                throw Posting::Refusal(closed);

            Recordset rows = rstBlank;
            for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
                const double newStock = rows.toDouble(u"begstock");
                const Money newCost = Money::fromDouble(rows.toDouble(u"begcost"));
                double oldStock = 0;
                Money oldCost;
                Recordset beg;
                const QString transnum = rows.text(u"transnum");
                if (!transnum.isEmpty())
                    beg = db.openTable(QStringLiteral("itembeg"), QStringLiteral("transnum = ?"),
                                       {transnum});
                if (transnum.isEmpty() || beg.eof()) {
                    // A row without a stored twin is a new one, with a number of its own.
                    beg = db.openForAdd(QStringLiteral("itembeg"));
                    beg.addNew();
                    beg.setValue(u"transnum", NumberSource::format({}, 10, next++));
                } else {
                    oldStock = beg.toDouble(u"begstock");
                    oldCost = Money::fromDouble(beg.toDouble(u"begcost"));
                }
                const QString itemNo = rows.text(u"uid");
                const QString rowText = rows.text(u"itemrow");
                const QString colText = rows.text(u"itemcol");
                if (beg.editMode() != Recordset::EditMode::Adding && newStock == 0) {
                    beg.deleteRecord();
                } else {
                    beg.setValue(u"uid", itemNo);
                    beg.setValue(u"uname", rows.value(u"uname"));
                    beg.setValue(u"itemrow", rowText);
                    beg.setValue(u"itemcol", colText);
                    beg.setValue(u"begstock", newStock);
                    beg.setValue(u"begcost", newCost.toDouble());
                    beg.setValue(u"begdate", argDate);
                    beg.update();
                }

                if (rows.toDouble(u"stockdiff") == 0 && newStock == oldStock && newCost == oldCost)
                    continue;
                const Recordset cell = StockPosting::lockedCell(
                    db, QStringLiteral("stock, avecost"), itemNo, rowText, colText);
                const double stock = cell.toDouble(u"stock");
                const Money average = Money::fromDouble(cell.toDouble(u"avecost"));
                // The old beginning quantity at the old cost goes out, the new one comes in.
                const double quantity = stock + newStock - oldStock;
                const Money value = average.timesQuantity(stock) + newCost.timesQuantity(newStock) -
                                    oldCost.timesQuantity(oldStock);
                Money newAverage = average;
                if (quantity > 0 && value > Money())
                    newAverage = StockPosting::averageOf(value, quantity);
                else if (newCost > Money())
                    newAverage = newCost;
                // The stock moves by what the stored row changed, so it follows the table
                // whatever the form showed before.
                db.execute(
                    QStringLiteral("UPDATE item SET stock = ?, avecost = ?") + kCellWhere,
                    {stock + newStock - oldStock, newAverage.toDouble(), itemNo, rowText, colText});
            }
            // Every row carries the one beginning date, moved with this save or not at all.
            if (oldDate != argDate)
                db.execute(QStringLiteral("UPDATE itembeg SET begdate = ? WHERE uid > ''"),
                           {argDate});
            StockPosting::releaseInside(*this, lock);
        });
    return StockPosting::releaseAfter(*this, lock, answer);
}
