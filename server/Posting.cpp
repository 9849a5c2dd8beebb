#include "server/Posting.h"

#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <vector>

#include "base/Clock.h"
#include "base/DbError.h"
#include "base/SqlText.h"
#include "server/NumberSource.h"
#include "server/OpenItemBounds.h"
#include "server/PostingRights.h"
#include "server/SaveTokens.h"

namespace Posting {

namespace {

// How many times a posting runs before a broken-off transaction is its answer.
constexpr int kAttempts = 5;

QString lockTableOf(const Setup& setup) {
    return setup.lockTable.isEmpty() ? setup.table : setup.lockTable;
}

// The stored document by its key and, where the setup names one, its kind.
Recordset openStored(Connection& db, const Setup& setup, const QString& key) {
    QString where = setup.keyColumn + QStringLiteral(" = ?");
    QVariantList params{key};
    if (!setup.kindFilter.isEmpty()) {
        where += QStringLiteral(" AND ") + setup.kindFilter;
        params += setup.kindParams;
    }
    return db.openTable(setup.table, where, params);
}

// Runs the part of a posting that happens inside its transaction; any failure rolls back. The
// transaction writes the posting's save token last, so that a commit whose answer was lost can
// be asked about on whichever server answers; one whose outcome the server could not tell is
// noted for the form that saved.
QString inside(clsServer& server, const QString& caption, const std::function<void()>& body) {
    Connection& db = server.connection();
    QString token;
    try {
        body();
        token = server.writeSaveToken();
        if (token.isEmpty()) {
            db.commit();
        } else {
            db.commitKnowingOutcome([&] { return SaveTokens::stored(db, token); });
            server.saveTokenAnswered(token);
        }
        return {};
    } catch (const Refusal& r) {
        db.rollback();
        return r.message();
    } catch (const DbError& e) {
        db.rollback();
        if (e.kind() == DbError::Kind::OutcomeUnknown)
            server.noteUnsettledSave(token);
        return clsServer::Gets_ErrorText(caption, e) + inUseNote(server, e);
    } catch (const std::exception& e) {
        db.rollback();
        return QStringLiteral("Error : ") + QString::fromUtf8(e.what());
    }
}

// One posting from its first read to its commit: open reads what the posting starts from and
// body writes, both inside the transaction (the stored row is read under the write lock, and
// on SQLite no read transaction of its own comes before it). A transaction that the server
// broke off to end a deadlock or a serialization conflict left nothing behind, so the whole
// posting runs again after a short pause (the other posting is usually done by then), open
// included: what it read may have changed. restart puts back what an attempt changed outside
// the database.
QString attempt(clsServer& server, const QString& caption, const std::function<void()>& open,
                const std::function<void()>& body, const std::function<void()>& restart = {}) {
    Connection& db = server.connection();
    // Only this posting's own commit may leave a save unsettled.
    server.takeUnsettledSave();
    for (int n = 1;; ++n) {
        try {
            server.prepare(clsServer::CursorGroup::Server);
            db.begin();
        } catch (const DbError& e) {
            return clsServer::Gets_ErrorText({}, e);
        }
        const QString answer = inside(server, caption, [&] {
            // The signed-in user's right for the posting, before anything is read or written.
            PostingRights::require(server, db);
            try {
                open();
            } catch (const DbError& e) {
                throw Refusal(clsServer::Gets_ErrorText({}, e));
            }
            body();
        });
        if (answer.isEmpty() || !db.transactionBrokenOff() || n == kAttempts)
            return answer;
        if (restart)
            restart();
        QThread::msleep(QRandomGenerator::global()->bounded(5u, 20u) * unsigned(n));
    }
}

// The closing rule of a dated document: the period of the original and of the new date must
// be open.
void refuseClosed(clsServer& server, const Setup& setup, const QDate& oldDate,
                  const QDate& newDate) {
    const QString closed =
        server.is_Closed(oldDate, newDate, setup.stockRelated, setup.arRelated, setup.apRelated);
    if (!closed.isEmpty())
        throw Refusal(closed);
}

QString drawNumber(clsServer& server, const Setup& setup) {
    if (!setup.unsetSourceText.isEmpty()) {
        const std::optional<QString> drawn =
            NumberSource::draw(server.connection(), setup.numberSource);
        if (!drawn)
            throw Refusal(setup.unsetSourceText);
        return *drawn;
    }
    const QString drawn = server.Gets_NextNoWhenSaved(setup.numberSource);
    if (NumberSource::isFailure(drawn))
        throw Refusal(drawn);
    return drawn;
}

void releaseLock(clsServer& server, const Setup& setup, const QString& key) {
    const QString caption = setup.lockCaption.isEmpty() ? setup.keyCaption : setup.lockCaption;
    const QString answer = server.Sets_LockWithoutOpenConn(lockTableOf(setup), caption,
                                                           setup.formCaption, key, 2, {}, {});
    if (!answer.isEmpty())
        throw Refusal(answer);
}

}  // namespace

QString emptyNumberText(const QString& keyCaption) {
    return QStringLiteral("Error : ") + keyCaption +
           QStringLiteral(" is required ! Update canceled !");
}

void Context::copy(const Recordset& from, const QStringList& columns) {
    for (const QString& c : columns)
        row.setValue(c, from.value(c));
}

void Context::copy(const Recordset& from, const QStringList& columns, KeptLayout<ColumnMap>& kept) {
    kept.of(from, row, [&] { return ColumnMap(from, row, columns); }).copy(from, row);
}

void Context::copyMatching(const Recordset& from, const QStringList& except) {
    for (const FieldDef& f : row.fields()) {
        if (f.name.compare(setup.keyColumn, Qt::CaseInsensitive) == 0 ||
            except.contains(f.name, Qt::CaseInsensitive) || !from.hasField(f.name))
            continue;
        row.setValue(f.name, from.value(f.name));
    }
}

void Context::saveRow() {
    row.setValue(setup.keyColumn, number);
    row.update();
}

QString run(clsServer& server, const Setup& setup, QString& argUnique, int argdbFlag,
            const Recordset& header, const std::function<void(Context&)>& write) {
    const bool adding = argdbFlag == 1;
    Connection& db = server.connection();
    Recordset row;
    const QString callerKey = argUnique;
    // The refusal of an item out of its bounds names the document under its number.
    OpenItemBounds::Watch bounds(db, setup.keyCaption, false, setup.table);
    const QString answer = attempt(
        server, setup.keyCaption,
        [&] { row = adding ? db.openForAdd(setup.table) : openStored(db, setup, callerKey); },
        [&] {
            // A missing document is reported before anything reads it, the closing rule
            // included.
            if (!adding && row.eof())
                throw Refusal(kNotFoundUpdate);
            if (!setup.dateColumn.isEmpty()) {
                const QDate newDate = header.date(setup.dateColumn);
                refuseClosed(server, setup, adding ? newDate : row.date(setup.dateColumn), newDate);
            }
            if (adding) {
                if (argUnique == kAutoNo)
                    argUnique = drawNumber(server, setup);
                else if (argUnique.trimmed().isEmpty() && !setup.numbersItself)
                    throw Refusal(emptyNumberText(setup.keyCaption));
                row.addNew();
            }
            bounds.setDocument(setup.keyCaption + u' ' + argUnique);
            bounds.setNumber(argUnique);
            Context ctx{server, db, setup, row, argUnique, adding};
            write(ctx);
            if (row.editMode() != Recordset::EditMode::None)
                ctx.saveRow();
            if (argdbFlag == 2)
                releaseLock(server, setup, argUnique);
        },
        [&] { argUnique = callerKey; });
    // A document that may have been stored keeps the number it was stored under, for the
    // form's next save to report.
    server.numberUnsettledSave(argUnique);
    if (!answer.isEmpty())
        argUnique = callerKey;  // the number drawn was rolled back with the rest
    return answer;
}

QString runVoid(clsServer& server, const Setup& setup, const QString& argUnique,
                const QString& notFound, const std::function<void(Context&)>& reverse) {
    Connection& db = server.connection();
    Recordset row;
    OpenItemBounds::Watch bounds(db, setup.keyCaption + u' ' + argUnique, true, setup.table,
                                 argUnique);
    return attempt(
        server, setup.keyCaption, [&] { row = openStored(db, setup, argUnique); },
        [&] {
            if (row.eof())
                throw Refusal(notFound);
            if (!setup.dateColumn.isEmpty()) {
                const QDate stored = row.date(setup.dateColumn);
                refuseClosed(server, setup, stored, stored);
            }
            Context ctx{server, db, setup, row, argUnique, false};
            reverse(ctx);
            releaseLock(server, setup, argUnique);
        });
}

Money shiftedBalance(bool adding, const Recordset& header, const Recordset& stored) {
    const Money balance =
        adding ? header.money(u"balance")
               : stored.money(u"balance") + header.money(u"total") - stored.money(u"total");
    return balance.openBalance();
}

void setBalance(Recordset& row, Money balance) {
    row.setValue(u"balance", QVariant::fromValue(balance));
    row.setValue(u"payflag", balance.isZero() ? 3 : 0);
}

QString transact(clsServer& server, const QString& caption,
                 const std::function<void(Connection&)>& body) {
    Connection& db = server.connection();
    OpenItemBounds::Watch bounds(db, caption, false);
    return attempt(
        server, caption, [] {}, [&] { body(db); });
}

QString runWithoutRow(clsServer& server, const Setup& setup, const QString& argUnique,
                      int argdbFlag, const std::function<void(Context&)>& body) {
    return transact(server, setup.keyCaption, [&](Connection& db) {
        Recordset none;
        Context ctx{server, db, setup, none, argUnique, argdbFlag == 1};
        body(ctx);
        if (argdbFlag == 2)
            releaseLock(server, setup, argUnique);
    });
}

void stampVoid(Recordset& archive, const QString& voidMemo, const QString& userId) {
    const QDateTime now = Clock::now();
    archive.setValue(u"voiddate", now.date());
    archive.setValue(u"voidtime", now.time());
    archive.setValue(u"voiduser", userId);
    archive.setValue(u"memo", voidMemo);
    archive.setValue(u"payflag", 5);
}

QString lineKey(const QString& documentNumber, int counter, int digits) {
    if (counter < 0)
        return documentNumber + QStringLiteral("%1").arg(counter, digits, 10, QLatin1Char('0'));
    // Written by hand: this runs for every line of every document.
    char buf[16];
    int n = 0;
    for (unsigned v = unsigned(counter); v > 0 || n == 0; v /= 10)
        buf[n++] = char('0' + v % 10);
    const int width = std::max(n, digits);
    QString key;
    key.reserve(documentNumber.size() + width);
    key.append(documentNumber);
    for (int i = n; i < width; ++i)
        key.append(u'0');
    while (n > 0)
        key.append(QLatin1Char(buf[--n]));
    return key;
}

LineAction classifyLine(bool adding, const Recordset& line, const QString& documentNumber,
                        int& counter, const QStringList& quantities, bool readsEditFlag) {
    bool allZero = true;
    for (const QString& q : quantities)
        allZero = allZero && line.toDouble(q) == 0.0;
    return classifyLine(adding, line, documentNumber, counter, allZero, readsEditFlag);
}

LineAction classifyLine(bool adding, const Recordset& line, const QString& documentNumber,
                        int& counter, bool allZero, bool readsEditFlag) {
    if (adding) {
        if (allZero)
            return {};
        return {LineAction::Add, lineKey(documentNumber, counter++)};
    }
    if (readsEditFlag && line.textView(u"editflag").isEmpty())
        return {};
    const QString autonum = line.text(u"autonum");
    if (autonum.isEmpty()) {
        // A new line with nothing on it is passed over and takes no number, as on an add.
        if (allZero)
            return {};
        return {LineAction::Add, lineKey(documentNumber, ++counter)};
    }
    return {allZero ? LineAction::Remove : LineAction::Rewrite, autonum};
}

void lockItemCells(const Context& ctx, const Recordset& lines, const QString& storedLines) {
    Connection& db = ctx.db;
    const QString locking = db.lockingRead();
    if (locking.isEmpty())
        return;
    // The cells, once each: the database compares keys without regard to case.
    struct Cell {
        QString key;  // case folded: the order of the parts below
        QString item, row, col;
    };
    std::vector<Cell> cells;
    QSet<QString> seen;
    auto take = [&](Recordset rs) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            Cell c{{}, rs.text(u"itemno"), rs.text(u"rowtext"), rs.text(u"coltext")};
            if (c.item.isEmpty())
                continue;
            c.key = c.item.toCaseFolded() + u'\x1f' + c.row.toCaseFolded() + u'\x1f' +
                    c.col.toCaseFolded();
            if (!seen.contains(c.key)) {
                seen.insert(c.key);
                cells.push_back(std::move(c));
            }
        }
    };
    if (lines.fieldCount() > 0 && lines.hasField(u"itemno"))
        take(lines);
    if (!ctx.adding && !storedLines.isEmpty()) {
        if (!sql::isIdentifier(storedLines))
            throw DbError(DbError::Kind::Other, 3078,
                          QStringLiteral("'%1' is not a table name.").arg(storedLines));
        take(db.query(QStringLiteral("SELECT itemno, rowtext, coltext FROM ") + storedLines +
                          QStringLiteral(" WHERE invno = ?"),
                      {ctx.number}));
    }
    // One statement, whose rows the server locks in the order it sorts them: the same order
    // for every posting. A very long list goes in parts, taken in key order.
    std::sort(cells.begin(), cells.end(),
              [](const Cell& a, const Cell& b) { return a.key < b.key; });
    constexpr std::size_t kPerStatement = 500;
    for (std::size_t from = 0; from < cells.size(); from += kPerStatement) {
        const std::size_t to = std::min(cells.size(), from + kPerStatement);
        QStringList terms;
        QVariantList params;
        for (std::size_t i = from; i < to; ++i) {
            terms << QStringLiteral("(uid = ? AND itemrow = ? AND itemcol = ?)");
            params << cells[i].item << cells[i].row << cells[i].col;
        }
        db.query(QStringLiteral("SELECT uid FROM item WHERE ") +
                     terms.join(QStringLiteral(" OR ")) +
                     QStringLiteral(" ORDER BY uid, itemrow, itemcol") + locking,
                 params);
    }
}

Recordset requireItem(Connection& db, const QString& itemNo, const QString& rowText,
                      const QString& colText) {
    Recordset item =
        db.query(QStringLiteral("SELECT * FROM item WHERE uid = ? AND itemrow = ? AND itemcol = ?"),
                 {itemNo, rowText, colText});
    if (item.eof())
        throw Refusal(QStringLiteral("Item No : ") + itemNo + QStringLiteral(" Item Row : ") +
                      rowText + QStringLiteral(" Item Col : ") + colText +
                      QStringLiteral(" not found! Check this item then try again!"));
    return item;
}

}  // namespace Posting
