// Stock and cost adjustment registers: a header, one line per item cell, and the cell's stock
// (or average cost) changed by each line written, in the posting's one transaction. Both end
// the table-wide stock lock that their forms take before saving, on every way out.
#include "base/DbError.h"
#include "base/SqlText.h"
#include "server/NumberSource.h"
#include "server/Posting.h"
#include "server/StockPosting.h"

namespace {

enum class Kind { Stock, Cost };

const QString kRegisterCaption = QStringLiteral("Adjustment Register No.");

struct Register {
    Posting::Setup setup;
    QString lineTable;
    StockPosting::StockLock lock;
};

Register registerOf(Kind kind) {
    Register r;
    r.setup.table = kind == Kind::Stock ? QStringLiteral("itemaj") : QStringLiteral("itemcostaj");
    r.setup.keyColumn = QStringLiteral("invno");
    r.setup.numberSource =
        kind == Kind::Stock ? QStringLiteral("no_adjust") : QStringLiteral("no_costadjust");
    r.setup.keyCaption = kRegisterCaption;
    r.setup.lockTable = QStringLiteral("stock");
    r.setup.formCaption = QStringLiteral("Inventory Adjustment Entry");
    r.setup.dateColumn = QStringLiteral("invdate");
    r.setup.stockRelated = true;
    r.lineTable =
        kind == Kind::Stock ? QStringLiteral("itemajdetail") : QStringLiteral("itemcostajdetail");
    r.lock.keyCaption = kRegisterCaption;
    r.lock.formCaption = kind == Kind::Stock ? QStringLiteral("Inventory Adjustment Entry")
                                             : QStringLiteral("Item Cost Adjustment Entry");
    return r;
}

// The fields a saved line is compared on: all equal, and the line is left as it is.
bool unchanged(const Recordset& stored, const Recordset& line) {
    for (const char16_t* f : {u"itemno", u"description", u"rowtext", u"coltext"}) {
        if (stored.isNull(f) || line.isNull(f) || stored.text(f) != line.text(f))
            return false;
    }
    for (const char16_t* f : {u"qord", u"qshp", u"qbord"}) {
        if (stored.isNull(f) || line.isNull(f) || stored.toDouble(f) != line.toDouble(f))
            return false;
    }
    return true;
}

// The highest line counter the register has used: the last five characters of its highest key.
int lastCounterOf(Connection& db, const QString& lineTable, const QString& registerNo) {
    const Recordset last =
        db.query(QStringLiteral("SELECT autonum FROM ") + lineTable +
                     QStringLiteral(" WHERE invno = ? ORDER BY autonum DESC") + sql::limit(1),
                 {registerNo});
    return last.eof() ? 0 : int(NumberSource::leadingNumber(last.text(u"autonum").right(5)));
}

const QString kCellWhere = QStringLiteral(" WHERE uid = ? AND itemrow = ? AND itemcol = ?");

QString postRegister(clsServer& server, Kind kind, QString& argUnique, int argdbFlag,
                     const Recordset& rsHeader, const Recordset& rsDetail, int argLastAutoNo) {
    const Register reg = registerOf(kind);
    const QString answer =
        Posting::run(server, reg.setup, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            ctx.copy(rsHeader, {QStringLiteral("invdate"), QStringLiteral("inputdate"),
                                QStringLiteral("inputtime"), QStringLiteral("userid"),
                                QStringLiteral("Memo")});
            ctx.saveRow();

            const QString& number = ctx.number;
            const QDate date = rsHeader.date(u"invdate");
            int counter = 0;  // adding: the keys count from 0
            int lastAutoNo =
                ctx.adding ? 0
                           : std::max(argLastAutoNo, lastCounterOf(ctx.db, reg.lineTable, number));
            Recordset added = ctx.db.openForAdd(reg.lineTable);
            Recordset lines = rsDetail;
            for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
                const QString autonum = ctx.adding ? QString() : lines.text(u"autonum");
                Recordset saved;
                Recordset* target = &added;
                if (!autonum.isEmpty()) {
                    saved =
                        ctx.db.openTable(reg.lineTable, QStringLiteral("autonum = ? AND invno = ?"),
                                         {autonum, number});
                    if (saved.eof())
                        throw Posting::Refusal(Posting::kNotFoundUpdate);
                    if (unchanged(saved, lines))
                        continue;
                    target = &saved;
                } else {
                    added.addNew();
                }

                const QString itemNo = lines.text(u"itemno");
                const QString rowText = lines.text(u"rowtext");
                const QString colText = lines.text(u"coltext");
                const Recordset cell = StockPosting::lockedCell(
                    ctx.db, QStringLiteral("avecost, um"), itemNo, rowText, colText);
                const Money average = Money::fromDouble(cell.toDouble(u"avecost"));
                Recordset& line = *target;
                if (kind == Kind::Stock) {
                    // A saved line changes the stock by its difference to what it stored, so
                    // the stock follows the register however often it is edited.
                    const double qshp = lines.toDouble(u"qshp");
                    double change = qshp;
                    if (!autonum.isEmpty()) {
                        const QString was[] = {saved.text(u"itemno"), saved.text(u"rowtext"),
                                               saved.text(u"coltext")};
                        if (was[0].compare(itemNo, Qt::CaseInsensitive) == 0 &&
                            was[1].compare(rowText, Qt::CaseInsensitive) == 0 &&
                            was[2].compare(colText, Qt::CaseInsensitive) == 0) {
                            change -= saved.toDouble(u"qshp");
                        } else {
                            // The line moved to another cell: the old one gives its part back.
                            StockPosting::lockedCell(ctx.db, QStringLiteral("stock"), was[0],
                                                     was[1], was[2]);
                            ctx.db.execute(
                                QStringLiteral("UPDATE item SET stock = stock - ?") + kCellWhere,
                                {saved.toDouble(u"qshp"), was[0], was[1], was[2]});
                        }
                    }
                    ctx.db.execute(QStringLiteral("UPDATE item SET stock = stock + ?") + kCellWhere,
                                   {change, itemNo, rowText, colText});
                    line.setValue(u"qord", lines.value(u"qord"));
                    line.setValue(u"qshp", qshp);
                    line.setValue(u"qbord", lines.value(u"qbord"));
                    line.setValue(u"unit", QVariant::fromValue(average));
                    line.setValue(u"extended", QVariant::fromValue(average.timesQuantity(qshp)));
                } else {
                    // The new average cost replaces the old one; the line keeps the change.
                    const Money newCost = Money::fromDouble(lines.toDouble(u"qbord"));
                    const Money unit = newCost - average;
                    ctx.db.execute(QStringLiteral("UPDATE item SET avecost = ?") + kCellWhere,
                                   {newCost.toDouble(), itemNo, rowText, colText});
                    line.setValue(u"qord", lines.value(u"qord"));
                    line.setValue(u"qshp", 0.0);
                    line.setValue(u"qbord", lines.value(u"qord"));
                    line.setValue(u"cost", QVariant::fromValue(average));
                    line.setValue(u"unit", QVariant::fromValue(unit));
                    line.setValue(u"extended",
                                  QVariant::fromValue(newCost.timesQuantity(unit.toDouble())));
                }
                line.setValue(u"invno", number);
                line.setValue(u"itemno", itemNo);
                line.setValue(u"description", lines.value(u"description"));
                line.setValue(u"um", cell.text(u"um"));
                line.setValue(u"applytax", 0);
                line.setValue(u"commission", 0);
                line.setValue(u"itype", lines.value(u"itype"));
                line.setValue(u"actualqty", 1.0);
                line.setValue(u"autonum", !autonum.isEmpty() ? autonum
                                          : ctx.adding
                                              ? StockPosting::lineKey(number, counter++)
                                              : StockPosting::lineKey(number, ++lastAutoNo));
                line.setValue(u"invdate", date);
                line.setValue(u"shpdate", date);
                line.setValue(u"rowtext", rowText);
                line.setValue(u"coltext", colText);
                line.update();
            }
            StockPosting::releaseInside(server, reg.lock);
        });
    return StockPosting::releaseAfter(server, reg.lock, answer);
}

}  // namespace

QString clsServer::Update_Adjustment(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                     const Recordset& rsDetail, int argLastAutoNo) {
    return postRegister(*this, Kind::Stock, argUnique, argdbFlag, rsHeader, rsDetail,
                        argLastAutoNo);
}

QString clsServer::Update_CostAdjustment(QString& argUnique, int argdbFlag,
                                         const Recordset& rsHeader, const Recordset& rsDetail,
                                         int argLastAutoNo) {
    // Saving a register again would set each cell's average cost back to the line's new cost,
    // undoing every receipt since; a saved cost adjustment is corrected by a new one.
    if (argdbFlag != 1)
        return StockPosting::releaseAfter(
            *this, registerOf(Kind::Cost).lock,
            QStringLiteral("A saved cost adjustment cannot be changed. Enter a new cost "
                           "adjustment to correct it."));
    return postRegister(*this, Kind::Cost, argUnique, argdbFlag, rsHeader, rsDetail, argLastAutoNo);
}

QString clsServer::Update_SalesCost(const QString& strSql, const QVariantList& params) {
    // The cost recalculation sends updates only; nothing else is run through here.
    if (!strSql.trimmed().startsWith(QLatin1String("update"), Qt::CaseInsensitive))
        return QStringLiteral("Error : Only an update statement can be run here.");
    try {
        prepare(CursorGroup::Server);
        m_conn->execute(strSql, params);
        return {};
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}
