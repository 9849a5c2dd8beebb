// Items: the cells of an item in `item`, its master columns once per item number in
// `itemcopy`, the common fields of a matrix item's cells, and the rows and columns of a group
// or matrix item. Each operation is one posting: all of it is stored, or nothing.
#include "base/DbError.h"
#include "base/SqlText.h"
#include "server/NumberSource.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/StockPosting.h"

namespace {

const QString kItemCaption = QStringLiteral("Item No.");
const QString kItemForm = QStringLiteral("Item Maintenance");
const QString kNoItem = QStringLiteral("no_item");
// The marker of a new group item whose members get item numbers of their own.
const QString kUniqueGroup = QStringLiteral(" UNIQUEGROUPITEMNO");

Posting::Setup itemSetup() {
    Posting::Setup s;
    s.table = QStringLiteral("item");
    s.keyColumn = QStringLiteral("uid");
    s.numberSource = kNoItem;
    s.keyCaption = kItemCaption;
    s.formCaption = kItemForm;
    s.numbersItself = true;  // the cells carry their numbers
    return s;
}

bool isKeyOfCell(QStringView column) {
    return column.compare(u"uid", Qt::CaseInsensitive) == 0 ||
           column.compare(u"itemrow", Qt::CaseInsensitive) == 0 ||
           column.compare(u"itemcol", Qt::CaseInsensitive) == 0;
}

// One column of a cell or copy row from a value of the item record. A box the form left
// empty reaches a number column as no value, and a key text is never Null.
void put(Recordset& target, const QString& column, const QVariant& value) {
    const int i = target.fieldIndex(column);
    if (i < 0)
        throw DbError(DbError::Kind::MissingField, 3265,
                      QStringLiteral("Item field '%1' is not in the table.").arg(column));
    const FieldType type = target.field(i).type;
    const bool text = type == FieldType::Text || type == FieldType::LongText;
    if (!value.isValid() || value.isNull()) {
        target.setValue(i, isKeyOfCell(column) ? QVariant(QStringLiteral("")) : QVariant());
        return;
    }
    if (!text && value.metaType().id() == QMetaType::QString &&
        value.toString().trimmed().isEmpty()) {
        target.setValue(i, QVariant());
        return;
    }
    // A flag is stored 1 or 0 on every engine (the server database's flag columns are numbers).
    if (!text && value.metaType().id() == QMetaType::Bool) {
        target.setValue(i, value.toBool() ? 1 : 0);
        return;
    }
    target.setValue(i, value);
}

void copyFields(Recordset& target, const Recordset& rec, const QStringList& columns) {
    for (const QString& c : columns)
        put(target, c, rec.value(c));
}

// The master columns every write of a cell or copy row takes from the record.
const QStringList kMasterColumns = {
    QStringLiteral("uname"),     QStringLiteral("itemtype"),   QStringLiteral("matrixtype"),
    QStringLiteral("matrixseq"), QStringLiteral("Pline"),      QStringLiteral("Custom1"),
    QStringLiteral("Custom2"),   QStringLiteral("Price"),      QStringLiteral("Price8"),
    QStringLiteral("cost"),      QStringLiteral("LandedCost"), QStringLiteral("um")};
const QStringList kMoreColumns = {
    QStringLiteral("ItemsPerBox"), QStringLiteral("PriceCode"), QStringLiteral("MinStock"),
    QStringLiteral("LotNo"),       QStringLiteral("alertmsg"),  QStringLiteral("Commission"),
    QStringLiteral("Taxable"),     QStringLiteral("discont"),   QStringLiteral("Vend1"),
    QStringLiteral("Vend2"),       QStringLiteral("lastcost")};
const QStringList kPlaceColumns = {QStringLiteral("itemrow"),   QStringLiteral("itemcol"),
                                   QStringLiteral("colnum"),    QStringLiteral("UpcNo"),
                                   QStringLiteral("CatalogNo"), QStringLiteral("UnameLong")};
const QStringList kInputStamp = {QStringLiteral("inputdate"), QStringLiteral("inputtime"),
                                 QStringLiteral("inputby")};
const QStringList kModifiedStamp = {QStringLiteral("modifieddate"), QStringLiteral("modifiedtime"),
                                    QStringLiteral("modifiedby")};

// Item numbers as the record has them, with "Auto No." replaced by the number drawn for it.
struct ItemNumbers {
    Posting::Context& ctx;
    bool drawnByFrame;
    QString drawn;

    static bool isAuto(const QString& text) {
        return text.compare(Posting::kAutoNo, Qt::CaseInsensitive) == 0;
    }
    const QString& number() {
        if (drawn.isEmpty()) {
            if (drawnByFrame) {
                drawn = ctx.number;
            } else {
                drawn = ctx.server.Gets_NextNoWhenSaved(kNoItem);
                if (NumberSource::isFailure(drawn))
                    throw Posting::Refusal(drawn);
            }
        }
        return drawn;
    }
    // A whole text "Auto No.", or a cell key or a group member's number that begins with it
    // ("Auto No.|0000|RED|S", "Auto No.RED-S").
    QVariant resolve(const QVariant& value) {
        if (value.metaType().id() != QMetaType::QString)
            return value;
        const QString text = value.toString();
        if (isAuto(text))
            return number();
        const qsizetype n = Posting::kAutoNo.size();
        if (text.size() > n && isAuto(text.left(n)))
            return number() + text.mid(n);
        return value;
    }
};

// Column copy of the item posting into one `item` or `itemcopy` row.
void writeItemColumns(Recordset& target, const Recordset& rec, bool adding, bool addedInShow,
                      ItemNumbers& numbers) {
    put(target, QStringLiteral("uid"), numbers.resolve(rec.value(u"uid")));
    if (adding)
        put(target, QStringLiteral("uidcopy"), numbers.resolve(rec.value(u"uidcopy")));
    copyFields(target, rec, kMasterColumns);
    put(target, QStringLiteral("salesum"), rec.value(u"um"));
    put(target, QStringLiteral("purchaseum"), rec.value(u"um"));
    copyFields(target, rec, kMoreColumns);
    put(target, QStringLiteral("Style"), numbers.resolve(rec.value(u"style")));
    copyFields(target, rec, kPlaceColumns);
    // The trade-show merge finds the show's new items by this mark, in both tables.
    if (addedInShow)
        put(target, QStringLiteral("addedinshow"),
            !rec.isNull(u"addedinshow") && rec.toBool(u"addedinshow"));
    copyFields(target, rec, adding ? kInputStamp : kModifiedStamp);
}

Recordset copyRowOf(Connection& db, const QVariant& uid, const QVariant& row, const QVariant& col) {
    return db.openTable(QStringLiteral("itemcopy"),
                        QStringLiteral("uid = ? AND itemrow = ? AND itemcol = ?"),
                        {uid.toString(), row.toString(), col.toString()});
}

QString notFoundCell(const QString& group, const QString& row, const QString& col) {
    return QStringLiteral("Error : Group : ") + group + QStringLiteral(" Row : ") + row +
           QStringLiteral(" Column : ") + col + QStringLiteral(" not found ! Update canceled !");
}

QString withoutTrailingBlanks(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

// The key that orders the cells of a shared-number group: ABC|0003|RED|L.
QString sharedCellKey(const QString& group, int seq, const QString& row, const QString& col) {
    return group + u'|' + NumberSource::format({}, 4, seq) + u'|' + withoutTrailingBlanks(row) +
           u'|' + withoutTrailingBlanks(col);
}

// The item number of a cell in a group whose members have numbers of their own.
QString separateItemNo(const QString& group, const QString& row, const QString& col,
                       const QString& sep) {
    if (!col.trimmed().isEmpty())
        return group + withoutTrailingBlanks(row) + sep + withoutTrailingBlanks(col);
    if (row.trimmed().isEmpty())
        return group;
    return group + sep + row;
}

// The common fields a new cell (and its copy row) takes from the record.
void writeCommonFields(Recordset& target, const Recordset& rec) {
    copyFields(target, rec,
               {QStringLiteral("uname"), QStringLiteral("itemtype"), QStringLiteral("matrixtype"),
                QStringLiteral("Pline"), QStringLiteral("Custom1"), QStringLiteral("Custom2"),
                QStringLiteral("Price"), QStringLiteral("Price8"), QStringLiteral("cost"),
                QStringLiteral("LandedCost"), QStringLiteral("um")});
    put(target, QStringLiteral("salesum"), rec.value(u"um"));
    put(target, QStringLiteral("purchaseum"), rec.value(u"um"));
    copyFields(target, rec, kMoreColumns);
    copyFields(target, rec,
               {QStringLiteral("UpcNo"), QStringLiteral("CatalogNo"), QStringLiteral("UnameLong")});
    copyFields(target, rec, kInputStamp);
}

// The stock figures of the further stores, which no posting keeps: a new cell has none there.
// They are written rather than left to the column's default, which a company file of an earlier
// release lacks, because the radio terminal host takes no item whose figures hold no value.
void startStoreFigures(Recordset& cell) {
    for (const char16_t* column : {u"m2", u"m3", u"m4"})
        cell.setValue(QStringView(column), 0.0);
}

struct CellEntry {
    QString rowMarker, row, colMarker, col;
};

}  // namespace

QString clsServer::Update_Item(QString& argUnique, const QString& argItemRow,
                               const QString& argItemCol, int argdbFlag, const Recordset& rsHeader,
                               int /*argItemType: the record carries the type*/) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const QString callerKey = argUnique;
    const bool marker = callerKey == kUniqueGroup;
    return Posting::run(
        *this, itemSetup(), argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            Recordset rec = rsHeader;
            // An edit keeps the stored number; only an add draws one.
            ItemNumbers numbers{ctx, !ctx.adding || callerKey == Posting::kAutoNo, {}};
            if (ctx.adding && rec.recordCount() == 0)
                throw Posting::Refusal(
                    QStringLiteral("At least one item should be slected to use!"));

            // The cell edited, found before anything is written.
            if (!ctx.adding) {
                while (
                    !ctx.row.eof() &&
                    !(ctx.row.textView(u"itemrow").compare(argItemRow, Qt::CaseInsensitive) == 0 &&
                      ctx.row.textView(u"itemcol").compare(argItemCol, Qt::CaseInsensitive) == 0))
                    ctx.row.moveNext();
                if (ctx.row.eof())
                    throw Posting::Refusal(Posting::kNotFoundUpdate);
            }

            // The copy rows: one per member under the marker, else one for the item.
            if (marker) {
                Recordset copy;
                if (!ctx.adding) {
                    copy = copyRowOf(ctx.db, argUnique, argItemRow, argItemCol);
                    if (copy.eof())
                        throw Posting::Refusal(Posting::kNotFoundUpdate);
                }
                for (rec.moveFirst(); !rec.eof(); rec.moveNext()) {
                    if (ctx.adding) {
                        // A copy row left behind under the member's key is taken over.
                        copy = copyRowOf(ctx.db, numbers.resolve(rec.value(u"uid")),
                                         rec.value(u"itemrow"), rec.value(u"itemcol"));
                        if (copy.eof())
                            copy.addNew();
                    }
                    writeItemColumns(copy, rec, ctx.adding, ctx.adding, numbers);
                    copy.update();
                }
            } else if (rec.recordCount() > 0) {
                rec.moveFirst();
                Recordset copy = ctx.adding
                                     ? copyRowOf(ctx.db, numbers.resolve(rec.value(u"uid")),
                                                 rec.value(u"itemrow"), rec.value(u"itemcol"))
                                     : copyRowOf(ctx.db, argUnique, argItemRow, argItemCol);
                if (copy.eof())
                    copy.addNew();
                writeItemColumns(copy, rec, ctx.adding, ctx.adding, numbers);
                copy.update();
            }

            // The cells: every record row a new cell, or the one cell edited.
            if (ctx.adding) {
                bool first = true;
                QStringList rowsSeen;
                for (rec.moveFirst(); !rec.eof(); rec.moveNext()) {
                    if (!first)
                        ctx.row.addNew();
                    first = false;
                    writeItemColumns(ctx.row, rec, true, true, numbers);
                    // The item form offers no way to leave a cell out of use: every cell it
                    // sets up takes quantities in the matrix entry and shows its figures.
                    put(ctx.row, QStringLiteral("itemused"), true);
                    startStoreFigures(ctx.row);
                    // The cells of a group or matrix item know their row's place from the
                    // start, so the matrix views order them by row before any row is edited.
                    const int type = rec.toInt(u"itemtype");
                    if (type == 1 || type == 2) {
                        const QString row = rec.text(u"itemrow");
                        if (!rowsSeen.contains(row))
                            rowsSeen << row;
                        ctx.row.setValue(u"rownum", double(rowsSeen.indexOf(row) + 1));
                    }
                    ctx.row.update();
                }
                return;
            }
            for (rec.moveFirst(); !rec.eof(); rec.moveNext()) {
                writeItemColumns(ctx.row, rec, false, false, numbers);
                ctx.row.update();
            }
        });
}

QString clsServer::Update_MatrixInfo(const QString& argUnique, const QString& argItemRow,
                                     const QString& argItemCol, int argdbFlag,
                                     const Recordset& rsHeader, int /*argItemType*/) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    QString key = argUnique;
    // Always an edit of the stored cells; only mode 2 gives the edit lock back.
    return Posting::run(
        *this, itemSetup(), key, argdbFlag == 2 ? 2 : 0, rsHeader, [&](Posting::Context& ctx) {
            Recordset rec = rsHeader;
            rec.moveFirst();
            for (ctx.row.moveFirst(); !ctx.row.eof(); ctx.row.moveNext()) {
                copyFields(ctx.row, rec, kMasterColumns.mid(0, 3));
                copyFields(ctx.row, rec, kMasterColumns.mid(4));  // not matrixseq: a place
                copyFields(ctx.row, rec, kMoreColumns);
                // The bar code belongs to the edited cell alone.
                if (ctx.row.textView(u"itemrow").compare(argItemRow, Qt::CaseInsensitive) == 0 &&
                    ctx.row.textView(u"itemcol").compare(argItemCol, Qt::CaseInsensitive) == 0)
                    put(ctx.row, QStringLiteral("UpcNo"), rec.value(u"UpcNo"));
                put(ctx.row, QStringLiteral("UnameLong"), rec.value(u"UnameLong"));
                copyFields(ctx.row, rec, kModifiedStamp);
                ctx.row.update();
            }
        });
}

QString clsServer::Update_ItemRowCol(const QString& argUnique, const QString& argGroupString,
                                     const QString& argSPChar, bool argSeparateItemNo,
                                     const Recordset& rsHeader, int argItemType) {
    const PostingRights::Operation operation(*this, __func__);
    const QString& group = argUnique;
    return Posting::transact(*this, kItemCaption, [&](Connection& db) {
        Recordset rec = rsHeader;
        rec.moveFirst();
        QStringList fields = argGroupString.split(u'|');
        const QString rest = fields.takeLast();  // the text after the last "|"
        const qsizetype complete = fields.size() / 4;

        int seq = 0;
        int rowPos = 0;
        int colPos = 0;
        QString previousRow(30, u'Z');
        const auto findCell = [&](const CellEntry& e) {
            Recordset cell = db.query(
                QStringLiteral("SELECT uid, itemrow, itemcol, stock FROM item WHERE style = ? AND "
                               "itemrow = ? AND itemcol = ?") +
                    sql::limit(1) + db.lockingRead(),
                {group, e.row, e.col});
            if (cell.eof())
                throw Posting::Refusal(notFoundCell(group, e.row, e.col));
            return cell;
        };

        for (qsizetype i = 0; i <= complete; ++i) {
            if (i == complete) {
                if (fields.size() % 4 != 0 || !rest.isEmpty())
                    throw DbError(DbError::Kind::Other, 5,
                                  QStringLiteral("The row and column list ends in the middle of "
                                                 "a cell."));
                break;
            }
            const CellEntry e{fields[4 * i], fields[4 * i + 1], fields[4 * i + 2],
                              fields[4 * i + 3]};
            // Every entry takes a place, a deleted one too, so the cells after it keep theirs.
            if (e.row != previousRow) {
                ++rowPos;
                colPos = 1;
                previousRow = e.row;
            } else {
                ++colPos;
            }
            const bool isNew = e.rowMarker == u"New" || e.colMarker == u"New";
            const bool isDeleted = !isNew && (e.rowMarker == u"Delete" || e.colMarker == u"Delete");
            if (isNew) {
                const QString ownNo = separateItemNo(group, e.row, e.col, argSPChar);
                if (argSeparateItemNo && rec.toInt(u"itemtype") == 1) {
                    Recordset copy = db.openForAdd(QStringLiteral("itemcopy"));
                    copy.addNew();
                    put(copy, QStringLiteral("uid"), ownNo);
                    put(copy, QStringLiteral("uidcopy"), ownNo);
                    writeCommonFields(copy, rec);
                    copyFields(copy, rec,
                               {QStringLiteral("matrixseq"), QStringLiteral("Style"),
                                QStringLiteral("colnum")});
                    put(copy, QStringLiteral("itemrow"), e.row);
                    put(copy, QStringLiteral("itemcol"), e.col);
                    copy.update();
                }
                ++seq;
                Recordset cell = db.openForAdd(QStringLiteral("item"));
                cell.addNew();
                put(cell, QStringLiteral("uid"), argSeparateItemNo ? ownNo : group);
                put(cell, QStringLiteral("uidcopy"),
                    argSeparateItemNo ? ownNo : sharedCellKey(group, seq, e.row, e.col));
                writeCommonFields(cell, rec);
                put(cell, QStringLiteral("matrixseq"), seq);
                put(cell, QStringLiteral("Style"), group);
                put(cell, QStringLiteral("itemrow"), e.row);
                put(cell, QStringLiteral("itemcol"), e.col);
                put(cell, QStringLiteral("rownum"), rowPos);
                put(cell, QStringLiteral("colnum"), colPos);
                // A row or column added later is in use like the cells set up with the item.
                put(cell, QStringLiteral("itemused"), true);
                startStoreFigures(cell);
                cell.update();
            } else if (isDeleted) {
                const Recordset cell = findCell(e);
                if (cell.toDouble(u"stock") != 0.0)
                    throw Posting::Refusal(QStringLiteral("Stock Quantity is not zero for Item "
                                                          "No. : ") +
                                           cell.text(u"uid") + QStringLiteral(" Row : ") + e.row +
                                           QStringLiteral(" Column : ") + e.col +
                                           QStringLiteral(" ! Update canceled !"));
                db.execute(QStringLiteral("DELETE FROM item WHERE uid = ? AND itemrow = ? AND "
                                          "itemcol = ?"),
                           {cell.text(u"uid"), cell.text(u"itemrow"), cell.text(u"itemcol")});
                if (argSeparateItemNo && argItemType == 1)
                    db.execute(QStringLiteral("DELETE FROM itemcopy WHERE style = ? AND itemrow = "
                                              "? AND itemcol = ?"),
                               {group, e.row, e.col});
            } else {
                ++seq;
                const Recordset cell = findCell(e);
                const QString uid = cell.text(u"uid");
                db.execute(QStringLiteral("UPDATE item SET matrixseq = ?, uidcopy = ?, rownum = ?, "
                                          "colnum = ? WHERE uid = ? AND itemrow = ? AND "
                                          "itemcol = ?"),
                           {seq, argSeparateItemNo ? uid : sharedCellKey(group, seq, e.row, e.col),
                            double(rowPos), double(colPos), uid, cell.text(u"itemrow"),
                            cell.text(u"itemcol")});
            }
        }

        // A shared-number group without cells keeps no copy rows.
        if (db.query(QStringLiteral("SELECT uid FROM item WHERE uid = ?") + sql::limit(1), {group})
                .eof())
            db.execute(QStringLiteral("DELETE FROM itemcopy WHERE uid = ?"), {group});
    });
}
