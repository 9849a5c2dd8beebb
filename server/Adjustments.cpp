// Stock and cost adjustment registers: a header, one line per item cell, and the cell's stock
// (or average cost) changed by each line written, in the posting's one transaction. Both end
// the table-wide stock lock that their forms take before saving, on every way out.
#include <optional>
#include <vector>

#include "base/DbError.h"
#include "base/FieldAt.h"
#include "base/SqlText.h"
#include "server/NumberSource.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/ProtectedRows.h"
#include "server/StockPosting.h"

namespace {

enum class Kind { Stock, Cost };

const QString kRegisterCaption = QStringLiteral("Adjustment Register No.");

struct Register {
    Posting::Setup setup;
    QString lineTable;
    StockPosting::StockLock lock;
};

Register makeRegister(Kind kind) {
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

const Register& registerOf(Kind kind) {
    static const Register stock = makeRegister(Kind::Stock);
    static const Register cost = makeRegister(Kind::Cost);
    return kind == Kind::Stock ? stock : cost;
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

// The statements of a line, built once; the cell reads per engine (the locking read is the
// engine's).
struct LineTexts {
    QString cell;      // the cell's average cost and unit, read for the change
    QString oldCell;   // the cell a moved line leaves, read for the change
    QString addStock;  // the line's change onto the cell
    QString takeStock;
    QString setCost;
};

LineTexts makeLineTexts(const Connection& db) {
    return {StockPosting::lockedCellText(db, QStringLiteral("avecost, um")),
            StockPosting::lockedCellText(db, QStringLiteral("stock")),
            QStringLiteral("UPDATE item SET stock = stock + ?") + kCellWhere,
            QStringLiteral("UPDATE item SET stock = stock - ?") + kCellWhere,
            QStringLiteral("UPDATE item SET avecost = ?") + kCellWhere};
}

const LineTexts& lineTexts(const Connection& db) {
    if (db.engine() == Connection::Engine::Sqlite) {
        static const LineTexts texts = makeLineTexts(db);
        return texts;
    }
    static const LineTexts texts = makeLineTexts(db);
    return texts;
}

// Runs an item cell statement with its four values: (value, item, row, column).
void changeCell(Connection& db, const QString& statement, const QVariant& value,
                const QString& itemNo, const QString& rowText, const QString& colText) {
    static const std::vector<int> kAll = {0, 1, 2, 3};
    const QVariant row[] = {value, itemNo, rowText, colText};
    db.executeRow(statement, row, kAll);
}

// The caller's line fields, found once for the register.
struct InputLine {
    explicit InputLine(const Recordset& rs)
        : itemno(rs, u"itemno"),
          description(rs, u"description"),
          rowtext(rs, u"rowtext"),
          coltext(rs, u"coltext"),
          qord(rs, u"qord"),
          qshp(rs, u"qshp"),
          qbord(rs, u"qbord"),
          autonum(rs, u"autonum"),
          itype(rs, u"itype") {}
    FieldAt itemno, description, rowtext, coltext, qord, qshp, qbord, autonum, itype;
};

// The written line's columns in the record set that writes it.
struct StoredLine {
    explicit StoredLine(const Recordset& rs)
        : qord(rs, u"qord"),
          qshp(rs, u"qshp"),
          qbord(rs, u"qbord"),
          unit(rs, u"unit"),
          extended(rs, u"extended"),
          cost(rs, u"cost"),
          invno(rs, u"invno"),
          itemno(rs, u"itemno"),
          description(rs, u"description"),
          um(rs, u"um"),
          applytax(rs, u"applytax"),
          commission(rs, u"commission"),
          itype(rs, u"itype"),
          actualqty(rs, u"actualqty"),
          autonum(rs, u"autonum"),
          invdate(rs, u"invdate"),
          shpdate(rs, u"shpdate"),
          rowtext(rs, u"rowtext"),
          coltext(rs, u"coltext") {}
    FieldAt qord, qshp, qbord, unit, extended, cost, invno, itemno, description, um, applytax,
        commission, itype, actualqty, autonum, invdate, shpdate, rowtext, coltext;
};

QString postRegister(clsServer& server, Kind kind, QString& argUnique, int argdbFlag,
                     const Recordset& rsHeader, const Recordset& rsDetail, int argLastAutoNo) {
    const Register& reg = registerOf(kind);
    const QString answer =
        Posting::run(server, reg.setup, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            ctx.copy(rsHeader, {QStringLiteral("invdate"), QStringLiteral("inputdate"),
                                QStringLiteral("inputtime"), QStringLiteral("userid"),
                                QStringLiteral("Memo")});
            ctx.saveRow();

            const LineTexts& texts = lineTexts(ctx.db);
            const QString& number = ctx.number;
            const QVariant numberValue = number;
            const QDate date = rsHeader.date(u"invdate");
            const QVariant dateValue = date;
            int counter = 0;  // adding: the keys count from 0
            int lastAutoNo =
                ctx.adding ? 0
                           : std::max(argLastAutoNo, lastCounterOf(ctx.db, reg.lineTable, number));
            Recordset added = ctx.db.openForAdd(reg.lineTable);
            const StoredLine addedColumns(added);
            Recordset lines = rsDetail;
            const InputLine in(lines);
            for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
                const QString autonum = ctx.adding ? QString() : in.autonum.text(lines);
                Recordset saved;
                Recordset* target = &added;
                std::optional<StoredLine> savedColumns;
                if (!autonum.isEmpty()) {
                    saved =
                        ctx.db.openTable(reg.lineTable, QStringLiteral("autonum = ? AND invno = ?"),
                                         {autonum, number});
                    if (saved.eof())
                        throw Posting::Refusal(Posting::kNotFoundUpdate);
                    if (unchanged(saved, lines))
                        continue;
                    target = &saved;
                    savedColumns.emplace(saved);
                } else {
                    added.addNew();
                }
                const StoredLine& to = savedColumns ? *savedColumns : addedColumns;

                const QString itemNo = in.itemno.text(lines);
                const QString rowText = in.rowtext.text(lines);
                const QString colText = in.coltext.text(lines);
                const Recordset cell =
                    StockPosting::lockedCellBy(ctx.db, texts.cell, itemNo, rowText, colText);
                // The statement reads avecost, um in that order.
                const Money average = Money::fromDouble(cell.toDouble(0));
                Recordset& line = *target;
                if (kind == Kind::Stock) {
                    // A saved line changes the stock by its difference to what it stored, so
                    // the stock follows the register however often it is edited.
                    const double qshp = in.qshp.number(lines);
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
                            StockPosting::lockedCellBy(ctx.db, texts.oldCell, was[0], was[1],
                                                       was[2]);
                            changeCell(ctx.db, texts.takeStock, saved.toDouble(u"qshp"), was[0],
                                       was[1], was[2]);
                        }
                    }
                    changeCell(ctx.db, texts.addStock, change, itemNo, rowText, colText);
                    to.qord.set(line, in.qord.value(lines));
                    to.qshp.set(line, qshp);
                    to.qbord.set(line, in.qbord.value(lines));
                    to.unit.set(line, QVariant::fromValue(average));
                    to.extended.set(line, QVariant::fromValue(average.timesQuantity(qshp)));
                } else {
                    // The new average cost replaces the old one; the line keeps the change.
                    const Money newCost = Money::fromDouble(in.qbord.number(lines));
                    const Money unit = newCost - average;
                    changeCell(ctx.db, texts.setCost, newCost.toDouble(), itemNo, rowText, colText);
                    to.qord.set(line, in.qord.value(lines));
                    to.qshp.set(line, 0.0);
                    to.qbord.set(line, in.qord.value(lines));
                    to.cost.set(line, QVariant::fromValue(average));
                    to.unit.set(line, QVariant::fromValue(unit));
                    to.extended.set(line,
                                    QVariant::fromValue(newCost.timesQuantity(unit.toDouble())));
                }
                to.invno.set(line, numberValue);
                to.itemno.set(line, itemNo);
                to.description.set(line, in.description.value(lines));
                to.um.set(line, cell.text(1));
                to.applytax.set(line, 0);
                to.commission.set(line, 0);
                to.itype.set(line, in.itype.value(lines));
                to.actualqty.set(line, 1.0);
                to.autonum.set(line, !autonum.isEmpty() ? autonum
                                     : ctx.adding       ? StockPosting::lineKey(number, counter++)
                                                  : StockPosting::lineKey(number, ++lastAutoNo));
                to.invdate.set(line, dateValue);
                to.shpdate.set(line, dateValue);
                to.rowtext.set(line, rowText);
                to.coltext.set(line, colText);
                line.update();
            }
            StockPosting::releaseInside(server, reg.lock);
        });
    return StockPosting::releaseAfter(server, reg.lock, answer);
}

}  // namespace

QString clsServer::Update_Adjustment(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                     const Recordset& rsDetail, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return postRegister(*this, Kind::Stock, argUnique, argdbFlag, rsHeader, rsDetail,
                        argLastAutoNo);
}

QString clsServer::Update_CostAdjustment(QString& argUnique, int argdbFlag,
                                         const Recordset& rsHeader, const Recordset& rsDetail,
                                         int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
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
    const PostingRights::Operation operation(*this, __func__);
    try {
        prepare(CursorGroup::Server);
        if (const QString refused = PostingRights::refusal(*this, *m_conn); !refused.isEmpty())
            return refused;
        return ProtectedRows::run(*m_conn, strSql, params);
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}
