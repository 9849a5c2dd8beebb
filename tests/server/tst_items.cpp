/*
 * Adds, edits and rearranges inventory, matrix and group items through the server's item postings
 * and compares the stored cells with the expected ones. Each test builds an in-memory record with
 * one row per cell, posts it, and reads the item table and its companion itemcopy back as short
 * text lines. A posting answers with an empty string on success and with a message when it
 * refuses, in which case the tables must be as before. Some tests stop the server, age the stored
 * rows and start it again, because the start is what fills in values that older rows lack.
 */
#include <QTest>

#include "../support/EarlierItemTable.h"
#include "ServerFixture.h"
#include "server/Posting.h"
#include "server/forms/MasterForms.h"

namespace {

// The records posted here are all built on the field list of the form itself, so a test record has
// the same fields as one from the form.
FieldList itemFields() {
    return forms::itemFields();
}

// One cell of the record: the values the form puts into every row, then the cell's own.
struct Cell {
    // Tests fill this with brace lists, so the order of the members matters: number, row, column,
    // cell key, sequence, column number. Adding a member anywhere but at the end would shift the
    // values of those lists.
    QString uid, row, col, uidcopy;
    // The sequence counts from 0 over the whole item while the column number counts from 1 within
    // a row. Plain items pass 0 for both.
    int seq = 0;
    int colnum = 1;
};

// Appends one row to the record. The fixed values stand for what the form sends with any cell,
// including an edit stamp by BOB, which lets the tests tell an add, where it must be dropped, from
// an edit, where it must be stored.
void addCell(Recordset& rs, const QString& style, int type, const Cell& c,
             const QVariantMap& extra = {}) {
    rs.addNew();
    const QVariantMap values = {
        {"uid", c.uid},
        {"uname", "Polo shirt"},
        {"itemtype", type},
        {"matrixtype", type == 2 ? "m" : "nm"},
        {"matrixseq", c.seq},
        {"pline", "APPAREL"},
        {"price", 19.95},
        {"price8", 15.0},
        {"cost", 8.5},
        {"um", "EA"},
        {"itemsperbox", 12.0},
        {"pricecode", "B"},
        {"minstock", QVariant()},  // left empty on the form
        {"alertmsg", "1"},
        {"commission", "0"},
        {"taxable", "1"},
        {"discont", "0"},
        {"vend1", "V00001"},
        {"lastcost", 8.25},
        {"style", style},
        {"itemrow", c.row},
        {"itemcol", c.col},
        {"colnum", c.colnum},
        {"upcno", "UPC-" + c.uid + c.row + c.col},
        {"unamelong", "Polo shirt, pique cotton"},
        {"inputdate", QDate(2026, 3, 4)},
        {"inputtime", QTime(9, 30, 0)},
        {"inputby", "ANN"},
        {"modifieddate", QDate(2026, 3, 5)},
        {"modifiedtime", QTime(10, 0, 0)},
        {"modifiedby", "BOB"},
        {"uidcopy", c.uidcopy},
        {"addedinshow", false},
    };
    for (auto it = values.begin(); it != values.end(); ++it)
        rs.setValue(it.key(), it.value());
    // The extra values are set after the common ones and so win over them: an extra uname of
    // "Renamed" replaces "Polo shirt" in this row only.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        rs.setValue(it.key(), it.value());
    // Completes the row that addNew() began; each call of addCell leaves one finished row behind.
    rs.update();
}

// A matrix item as the form lists its cells: row by row, sequence from 0.
Recordset matrixRecord(const QString& item, const QStringList& rows, const QStringList& cols) {
    // The sequence runs on through all rows, while the column number starts again at 1 for each
    // row. With rows RED, BLUE and columns S, M, L the cell BLUE/M gets sequence 4 and column
    // number 2.
    Recordset rs = Recordset::inMemory(itemFields());
    int seq = 0;
    for (const QString& r : rows) {
        int colnum = 1;
        for (const QString& c : cols) {
            // The sequence is padded to four digits so that sorting the keys as text gives the
            // order of the cells; unpadded, 10 would sort before 9. The first cell of POLO becomes
            // POLO|0000|RED|S. arg() works on the literal alone, so a percent sign in the item
            // number is left as it is.
            const QString key =
                item + QStringLiteral("|%1|").arg(seq, 4, 10, QLatin1Char('0')) + r + u'|' + c;
            // The key above has already used the current sequence, so counting both numbers up
            // here affects the next cell only.
            addCell(rs, item, 2, {item, r, c, key, seq++, colnum++});
        }
    }
    return rs;
}

// A plain item is a single cell of type 0 with empty row, column and style. Its cell key is the
// item number in capitals instead of the key with bars that matrix cells have.
Recordset plainRecord(const QString& uid, const QVariantMap& extra = {}) {
    Recordset rs = Recordset::inMemory(itemFields());
    addCell(rs, QString(), 0, {uid, {}, {}, uid.toUpper(), 0, 0}, extra);
    return rs;
}

}  // namespace

// The private helpers turn stored rows into text so that one comparison covers several columns and
// shows a readable difference when it fails. The server member is stopped and started again by the
// tests about earlier company files.
class TestItems : public QObject, private ServerFixture {
    Q_OBJECT

    // The cells of a table as "uid/row/col seq rownum colnum uidcopy", in key order.
    QStringList cells(const QString& table, const QString& where = QStringLiteral("1=1"),
                      const QVariantList& params = {}) {
        // The row number is read from item only. For itemcopy its place stays empty, which is why
        // expected copy lines have two blanks in a row, as in "POLO/RED/S 0  1 POLO|0000|RED|S".
        const bool item = table == QLatin1String("item");
        // The condition is put into the statement as written, so it has to be valid SQL; values
        // can be bound through params instead. The sort by number, row and column makes the
        // expected lists independent of the order of insertion, so BLUE comes before RED.
        Recordset rs = rows(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") +
                                where + QStringLiteral(" ORDER BY uid, itemrow, itemcol"),
                            params);
        QStringList out;
        // All seven values go into one arg() call, which fills the places in a single pass, so a
        // percent sign within a value is not taken for another place.
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1/%2/%3 %4 %5 %6 %7")
                       .arg(rs.text(u"uid"), rs.text(u"itemrow"), rs.text(u"itemcol"),
                            rs.text(u"matrixseq"), item ? rs.text(u"rownum") : QString(),
                            rs.text(u"colnum"), rs.text(u"uidcopy"));
        return out;
    }
    // Takes the lock as ANN on PC1. Tests call it just before an edit to see whether the posting
    // gives the lock back.
    QString lock(const QString& table, const QString& caption, const QString& form,
                 const QString& key) {
        return m_server->Sets_Lock(table, caption, form, key, 1, QStringLiteral("PC1"),
                                   QStringLiteral("ANN"));
    }
    // The stock figures of the cells as "uid/row/col stock m2 m3 m4", in key order; "-" for no
    // value.
    QStringList storeFigures() {
        QStringList out;
        for (Recordset rs = rows(QStringLiteral("SELECT uid, itemrow, itemcol, stock, m2, m3, m4 "
                                                "FROM item ORDER BY uid, itemrow, itemcol"));
             !rs.eof(); rs.moveNext()) {
            QString line =
                rs.text(u"uid") + u'/' + rs.text(u"itemrow") + u'/' + rs.text(u"itemcol");
            // A missing value is written as a dash because it must be told from a stored 0, the
            // very difference the store figure tests are about.
            for (const char16_t* f : {u"stock", u"m2", u"m3", u"m4"})
                line += u' ' + (rs.isNull(QStringView(f)) ? QStringLiteral("-")
                                                          : QString::number(rs.toDouble(f)));
            out << line;
        }
        return out;
    }
    // The group string lists cells as four fields, each closed by a bar: row status, row, column
    // status, column. "New|RED|New|S|" is thus one new cell RED/S, and "||New|1B|" is a cell 1B
    // without a row. The one-row record supplies the common values for added cells, and the dash
    // is the separator used when cells have separate numbers.
    QString rowCol(const QString& group, const QString& groupString, bool separate, int type) {
        Recordset rec = Recordset::inMemory(itemFields());
        addCell(rec, group, type, {group, {}, {}, {}, 0, 0});
        return m_server->Update_ItemRowCol(group, groupString, QStringLiteral("-"), separate, rec,
                                           type);
    }

private slots:
    // Runs before every test function and every data row, so tests can reuse item numbers such as
    // POLO and ABC and expect number drawing to begin at its first number.
    void init() { openDatabaseAndServer(); }
    void cleanup() { closeAll(); }

    void matrixItemStoresEveryCellAndOneCopy() {
        QString key;
        // The key is passed empty: for a matrix item the number comes from the uid of the record's
        // rows.
        QCOMPARE(m_server->Update_Item(
                     key, {}, {}, 1,
                     matrixRecord(QStringLiteral("POLO"), {"RED", "BLUE"}, {"S", "M", "L"}), 2),
                 QString());
        Recordset rs = rows(QStringLiteral("SELECT * FROM item ORDER BY uidcopy"));
        QCOMPARE(rs.recordCount(), 6);
        QStringList order;
        for (int i = 0; !rs.eof(); rs.moveNext(), ++i) {
            order << rs.text(u"itemrow") + u'/' + rs.text(u"itemcol");
            QCOMPARE(rs.text(u"uid"), QStringLiteral("POLO"));
            QCOMPARE(rs.text(u"style"), QStringLiteral("POLO"));
            QCOMPARE(rs.toInt(u"matrixseq"), i);
            // Cells are visited in set-up order, three to a row, so both places follow from the
            // index: i = 4 is BLUE/M, with column number 4 % 3 + 1 = 2 and row number 4 / 3 + 1 =
            // 2.
            QCOMPARE(rs.toInt(u"colnum"), i % 3 + 1);
            QCOMPARE(rs.toInt(u"rownum"), i / 3 + 1);
            // The record carries the unit only in um. The add has to copy it to the sales and
            // purchase units, which are not sent.
            QCOMPARE(rs.text(u"salesum"), QStringLiteral("EA"));
            QCOMPARE(rs.text(u"purchaseum"), QStringLiteral("EA"));
            QVERIFY(rs.isNull(u"minstock"));  // an empty box stores no value
            QCOMPARE(rs.toInt(u"alertmsg"), 1);
            QVERIFY(rs.isNull(u"modifiedby"));  // an add leaves the edit stamp empty
            QCOMPARE(rs.text(u"inputby"), QStringLiteral("ANN"));
            QCOMPARE(rs.toDouble(u"stock"), 0.0);
        }
        // The cell keys order the cells as they were set up.
        QCOMPARE(order, (QStringList{"RED/S", "RED/M", "RED/L", "BLUE/S", "BLUE/M", "BLUE/L"}));
        // Six cells, but one copy row: a matrix item shares one number, and the row kept for it is
        // that of the first cell.
        QCOMPARE(cells(QStringLiteral("itemcopy")), QStringList{"POLO/RED/S 0  1 POLO|0000|RED|S"});
        // The matrix stock view shows the cells with their figures.
        QCOMPARE(rows(QStringLiteral("SELECT * FROM mitem WHERE itemno = 'POLO'")).recordCount(),
                 6);
    }

    void uniqueGroupItemGetsACopyPerMember() {
        Recordset rec = Recordset::inMemory(itemFields());
        int seq = 0;
        for (const char* member : {"7037-S", "7037-M", "7037-L"}) {
            // The column is the part after "7037-", so "7037-S" gives S. Each member is its own
            // item number and also its own cell key, with the group number kept as the style.
            const QString m = QString::fromLatin1(member);
            addCell(rec, QStringLiteral("7037"), 1, {m, {}, m.mid(5), m, seq, seq + 1},
                    {{"addedinshow", true}});
            ++seq;
        }
        // The leading blank belongs to the marker. It tells the posting that the rows have numbers
        // of their own and each need a copy row.
        QString key = QStringLiteral(" UNIQUEGROUPITEMNO");
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1, rec, 1), QString());
        // Lines are sorted by item number, so L comes first although its sequence is 2. All three
        // share row number 1 because their row is empty.
        QCOMPARE(cells(QStringLiteral("item")),
                 (QStringList{"7037-L//L 2 1 3 7037-L", "7037-M//M 1 1 2 7037-M",
                              "7037-S//S 0 1 1 7037-S"}));
        QCOMPARE(cells(QStringLiteral("itemcopy")),
                 (QStringList{"7037-L//L 2  3 7037-L", "7037-M//M 1  2 7037-M",
                              "7037-S//S 0  1 7037-S"}));
        // Items added at the trade show carry the mark for the merge, in both tables.
        QCOMPARE(m_tdb->count(QStringLiteral("itemcopy"), QStringLiteral("addedinshow = 1")), 3);
        QCOMPARE(m_tdb->count(QStringLiteral("item"), QStringLiteral("addedinshow = 1")), 3);
    }

    // The marker is recognised exactly: other spellings are ordinary keys with one copy row.
    void markerIsExact_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("no leading blank") << "UNIQUEGROUPITEMNO";
        QTest::newRow("other case") << " uniquegroupitemno";
    }
    void markerIsExact() {
        QFETCH(QString, key);
        Recordset rec = Recordset::inMemory(itemFields());
        // Two cells are posted under each misspelt key. The single copy row, instead of two, shows
        // that the key was not taken for the marker.
        addCell(rec, QStringLiteral("G1"), 1, {QStringLiteral("G1A"), {}, {}, {}, 0, 1});
        addCell(rec, QStringLiteral("G1"), 1, {QStringLiteral("G1B"), {}, {}, {}, 1, 2});
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1, rec, 1), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("item")), 2);
        QCOMPARE(m_tdb->count(QStringLiteral("itemcopy")), 1);
    }

    void autoNumberDrawsFromItemSource() {
        // The placeholder goes in by reference and the drawn number comes back in the same
        // variable, which is how a caller learns the new item number.
        QString key = Posting::kAutoNo;
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1, plainRecord(QStringLiteral("Auto No.")), 0),
                 QString());
        QCOMPARE(key, QStringLiteral("IT00001"));
        // The record was sent with the cell key "AUTO NO.", yet IT00001 is stored there too: the
        // drawn number also has to replace the key derived from the placeholder.
        QCOMPARE(cells(QStringLiteral("item")), QStringList{"IT00001// 0  0 IT00001"});
        QCOMPARE(cells(QStringLiteral("itemcopy")), QStringList{"IT00001// 0  0 IT00001"});
        // The source holds the next number to give, so after drawing 1 it stands at 2.
        QCOMPARE(rows(QStringLiteral("SELECT nnextno FROM no_setup WHERE sourcename = "
                                     "'no_item'"))
                     .text(u"nnextno"),
                 QStringLiteral("2"));

        // A matrix item named "Auto No." on the form draws one number for all its cells.
        QString empty;
        Recordset matrix = matrixRecord(QStringLiteral("Auto No."), {"RED"}, {"S", "M"});
        // Here the key is empty and only the rows hold the placeholder. It is replaced in number,
        // style and cell key alike, and both cells get IT00002 instead of a number each.
        QCOMPARE(m_server->Update_Item(empty, {}, {}, 1, matrix, 2), QString());
        QCOMPARE(cells(QStringLiteral("item"), QStringLiteral("style = 'IT00002'")),
                 (QStringList{"IT00002/RED/M 1 1 2 IT00002|0001|RED|M",
                              "IT00002/RED/S 0 1 1 IT00002|0000|RED|S"}));
        QCOMPARE(m_tdb->count(QStringLiteral("item"), QStringLiteral("uid = 'Auto No.'")), 0);
    }

    void autoNumberOfAGroupWithOwnNumbers() {
        // The members' numbers are made of the item number the posting draws.
        Recordset rec = Recordset::inMemory(itemFields());
        int seq = 0;
        for (const char* col : {"S", "M"}) {
            // The placeholder is only the beginning of the member's number: "Auto No.R-S" has to
            // become "IT00001R-S", keeping the part after it. One number is drawn for the group,
            // not one per member.
            const QString own = QStringLiteral("Auto No.R-") + QLatin1String(col);
            addCell(rec, QStringLiteral("Auto No."), 1,
                    {own, QStringLiteral("R"), QLatin1String(col), own, seq, seq + 1});
            ++seq;
        }
        QString marker = QStringLiteral(" UNIQUEGROUPITEMNO");
        QCOMPARE(m_server->Update_Item(marker, {}, {}, 1, rec, 1), QString());
        QCOMPARE(cells(QStringLiteral("item")), (QStringList{"IT00001R-M/R/M 1 1 2 IT00001R-M",
                                                             "IT00001R-S/R/S 0 1 1 IT00001R-S"}));
        // The style held the bare placeholder and must end up as the same drawn number, or the
        // members would no longer be found as one group.
        QCOMPARE(m_tdb->count(QStringLiteral("item"), QStringLiteral("style = 'IT00001'")), 2);
        QCOMPARE(m_tdb->count(QStringLiteral("itemcopy"), QStringLiteral("uid LIKE 'IT00001R-%'")),
                 2);
    }

    void missingNumberSourceRefuses() {
        exec(QStringLiteral("DELETE FROM no_setup WHERE sourcename = 'no_item'"));
        QString key = Posting::kAutoNo;
        const QString answer =
            m_server->Update_Item(key, {}, {}, 1, plainRecord(QStringLiteral("Auto No.")), 0);
        // Only the beginning of the message is compared. The full answer is printed if the check
        // fails.
        QVERIFY2(answer.startsWith(QStringLiteral("Error : The numbering source 'no_item' is not "
                                                  "set up")),
                 qPrintable(answer));
        // A refused add leaves the caller's key at the placeholder, and neither table has a row
        // for an item that got no number.
        QCOMPARE(key, Posting::kAutoNo);
        QCOMPARE(m_tdb->count(QStringLiteral("item")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("itemcopy")), 0);
    }

    void addOverwritesALeftoverCopyRow() {
        exec(
            QStringLiteral("INSERT INTO itemcopy (uid, itemrow, itemcol, uname, uidcopy) VALUES "
                           "('P''1', '', '', 'old', 'OLD')"));
        // The apostrophe in the number checks that the posting handles quotes in keys; the doubled
        // one in the statement above is the SQL spelling of the same value.
        QString key = QStringLiteral("P'1");
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1, plainRecord(key), 0), QString());
        // Still one row: the leftover was replaced, with its old cell key and name, and neither
        // blocked the add nor stayed beside the new row.
        QCOMPARE(cells(QStringLiteral("itemcopy")), QStringList{"P'1// 0  0 P'1"});
        QCOMPARE(rows(QStringLiteral("SELECT uname FROM itemcopy")).text(u"uname"),
                 QStringLiteral("Polo shirt"));
    }

    // An edit rewrites the cell and its copy row (adding one when missing) and gives back the
    // edit lock in the same transaction; a failed edit keeps it.
    void editCell_data() {
        QTest::addColumn<bool>("copyRow");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("answer");
        QTest::newRow("with copy row") << true << ""
                                       << "";
        QTest::newRow("copy row missing") << false << ""
                                          << "";
        // The plain item is stored with an empty row, so asking for row RED finds no cell although
        // the item number exists.
        QTest::newRow("no such cell") << true << "RED" << Posting::kNotFoundUpdate;
    }
    void editCell() {
        QFETCH(bool, copyRow);
        QFETCH(QString, row);
        QFETCH(QString, answer);
        QString key = QStringLiteral("P'1");
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1, plainRecord(key), 0), QString());
        if (!copyRow)
            exec(QStringLiteral("DELETE FROM itemcopy"));
        QCOMPARE(lock(QStringLiteral("item"), QStringLiteral("Item No."),
                      QStringLiteral("Item Maintenance"), key),
                 QString());
        // Mode 2 is the edit, where the adds use 1. A cell key of X is sent along on purpose; it
        // must not reach the table.
        QCOMPARE(
            m_server->Update_Item(key, row, {}, 2,
                                  plainRecord(key, {{"uname", "Renamed"}, {"uidcopy", "X"}}), 0),
            answer);
        // The lock count shows how the edit ended: 0 when it was stored and the lock given back, 1
        // when it was refused, so the user still holds the item.
        QCOMPARE(locks(key), answer.isEmpty() ? 0 : 1);
        const QString expected = answer.isEmpty() ? QStringLiteral("Renamed") : "Polo shirt";
        const Recordset item = rows(QStringLiteral("SELECT * FROM item"));
        QCOMPARE(item.text(u"uname"), expected);
        QCOMPARE(item.text(u"uidcopy"), QStringLiteral("P'1"));  // set on add only
        QCOMPARE(item.text(u"inputby"), QStringLiteral("ANN"));
        QCOMPARE(item.text(u"modifiedby"), answer.isEmpty() ? QStringLiteral("BOB") : QString());
        const Recordset copy = rows(QStringLiteral("SELECT * FROM itemcopy"));
        // The condition is evaluated before the choice, so all three data rows expect one copy
        // row: it was there already, or the successful edit made it. The 0 would apply to a
        // refused edit without a copy row, which no data row sets up.
        QCOMPARE(copy.recordCount(), copyRow || answer.isEmpty() ? 1 : 0);
        if (answer.isEmpty()) {
            QCOMPARE(copy.text(u"uname"), QStringLiteral("Renamed"));
            // A copy row built by an edit has no add stamp.
            QCOMPARE(copy.text(u"inputby"), copyRow ? QStringLiteral("ANN") : QString());
        }
    }

    void matrixInfoCopiesCommonFields() {
        QString key;
        QCOMPARE(m_server->Update_Item(
                     key, {}, {}, 1,
                     matrixRecord(QStringLiteral("PO'LO"), {"RED", "BLUE"}, {"S", "M", "L"}), 2),
                 QString());
        // Only the RED cells get stock, so a posting that wrote stock along with the common fields
        // would make the rows alike and fail the check in the loop.
        exec(QStringLiteral("UPDATE item SET stock = 3, avecost = 7.5 WHERE itemrow = 'RED'"));
        QCOMPARE(lock(QStringLiteral("item"), QStringLiteral("Item No."),
                      QStringLiteral("Item Maintenance"), QStringLiteral("PO'LO")),
                 QString());
        Recordset rec = Recordset::inMemory(itemFields());
        // The record mixes fields meant for all cells, such as name, price and unit, with ones
        // that belong to a single cell or must not spread: a cell key of X, sequence 9, a UPC and
        // a catalogue number.
        addCell(rec, QStringLiteral("PO'LO"), 2, {QStringLiteral("PO'LO"), "BLUE", "M", "X", 9, 9},
                {{"uname", "Polo, new"},
                 {"price", 24.5},
                 {"um", "DZ"},
                 {"upcno", "NEWUPC"},
                 {"catalogno", "CAT"}});
        QCOMPARE(m_server->Update_MatrixInfo(QStringLiteral("PO'LO"), QStringLiteral("BLUE"),
                                             QStringLiteral("M"), 2, rec, 2),
                 QString());
        QCOMPARE(locks(QStringLiteral("PO'LO")), 0);
        Recordset rs = rows(QStringLiteral("SELECT * FROM item ORDER BY matrixseq"));
        QCOMPARE(rs.recordCount(), 6);
        for (int i = 0; !rs.eof(); rs.moveNext(), ++i) {
            QCOMPARE(rs.text(u"uname"), QStringLiteral("Polo, new"));
            QCOMPARE(rs.toDouble(u"price"), 24.5);
            QCOMPARE(rs.text(u"um"), QStringLiteral("DZ"));
            // The unit changes to DZ in all cells while the sales unit stays EA; it is taken from
            // um when a cell is added and not renewed here.
            QCOMPARE(rs.text(u"salesum"), QStringLiteral("EA"));
            // The catalogue number sent with the record is stored in no cell, not even in the
            // edited one.
            QCOMPARE(rs.text(u"catalogno"), QString());
            QCOMPARE(rs.toInt(u"matrixseq"), i);  // places stay
            QCOMPARE(rs.text(u"modifiedby"), QStringLiteral("BOB"));
            const bool edited = rs.text(u"itemrow") == u"BLUE" && rs.text(u"itemcol") == u"M";
            // Compares two truth values, so it fails both when BLUE/M lacks the new UPC and when
            // another cell has received it.
            QCOMPARE(rs.text(u"upcno") == u"NEWUPC", edited);
            QCOMPARE(rs.toDouble(u"stock"), rs.text(u"itemrow") == u"RED" ? 3.0 : 0.0);
        }
        // Another mode updates the cells and leaves the lock table alone.
        QCOMPARE(lock(QStringLiteral("item"), QStringLiteral("Item No."),
                      QStringLiteral("Item Maintenance"), QStringLiteral("PO'LO")),
                 QString());
        // Mode 1 is posted without a row and column. It still succeeds, and the count of 1 after
        // it shows that the lock just taken is kept.
        QCOMPARE(m_server->Update_MatrixInfo(QStringLiteral("PO'LO"), {}, {}, 1, rec, 2),
                 QString());
        QCOMPARE(locks(QStringLiteral("PO'LO")), 1);
        QCOMPARE(m_server->Update_MatrixInfo(QStringLiteral("NONE"), {}, {}, 2, rec, 2),
                 Posting::kNotFoundUpdate);
    }

    // The rows and columns of a shared-number group: cells kept, added and deleted in list
    // order, renumbered from 1, their places counted over every entry.
    void rowColKeepsAddsAndDeletes() {
        // Sequences given by this posting start at 1, not at 0 as in the form's own record, so the
        // first cell has the key ABC|0001|RED|S. BLUE is the second row and starts again at column
        // 1.
        QCOMPARE(rowCol(QStringLiteral("ABC"),
                        QStringLiteral("New|RED|New|S|New|RED|New|M|New|BLUE|New|S|"), false, 2),
                 QString());
        QCOMPARE(cells(QStringLiteral("item")),
                 (QStringList{"ABC/BLUE/S 3 2 1 ABC|0003|BLUE|S", "ABC/RED/M 2 1 2 ABC|0002|RED|M",
                              "ABC/RED/S 1 1 1 ABC|0001|RED|S"}));
        // Shared numbers add no copy rows.
        QCOMPARE(m_tdb->count(QStringLiteral("itemcopy")), 0);

        // Five entries: RED/S is kept, RED/M deleted, RED/L added, BLUE/M added because its row is
        // new, and BLUE/S kept. Four cells remain, numbered 1 to 4. BLUE/S moves from sequence 3
        // to 4 and gets a new cell key, since the key contains the sequence.
        QCOMPARE(rowCol(QStringLiteral("ABC"),
                        QStringLiteral("Registered|RED|Registered|S|Registered|RED|Delete|M|"
                                       "Registered|RED|New|L|New|BLUE|Delete|M|"
                                       "Registered|BLUE|Registered|S|"),
                        false, 2),
                 QString());
        // A new row in a column marked for deletion adds the cell; the deleted cell keeps its
        // place, so RED/L is the third column while the sequence stays unbroken.
        QCOMPARE(
            cells(QStringLiteral("item")),
            (QStringList{"ABC/BLUE/M 3 2 1 ABC|0003|BLUE|M", "ABC/BLUE/S 4 2 2 ABC|0004|BLUE|S",
                         "ABC/RED/L 2 1 3 ABC|0002|RED|L", "ABC/RED/S 1 1 1 ABC|0001|RED|S"}));
        // The cell added later takes its name from the one-row record, its style from the group
        // and its sales unit from um, just as a cell of a new item does.
        const Recordset added = rows(QStringLiteral("SELECT * FROM item WHERE itemcol = 'L'"));
        QCOMPARE(added.text(u"uname"), QStringLiteral("Polo shirt"));
        QCOMPARE(added.text(u"style"), QStringLiteral("ABC"));
        QCOMPARE(added.text(u"salesum"), QStringLiteral("EA"));
    }

    void rowColRefusesToDeleteStock() {
        QCOMPARE(
            rowCol(QStringLiteral("ABC"), QStringLiteral("New|RED|New|S|New|RED|New|M|"), false, 2),
            QString());
        exec(QStringLiteral("UPDATE item SET stock = 5 WHERE itemcol = 'M'"));
        const QStringList before = cells(QStringLiteral("item"));
        // The new cell RED/L stands before the refused deletion in the list. The comparison at the
        // end therefore also shows that what came earlier in the same posting is undone.
        QCOMPARE(rowCol(QStringLiteral("ABC"),
                        QStringLiteral("Registered|RED|Registered|S|New|RED|New|L|"
                                       "Registered|RED|Delete|M|"),
                        false, 2),
                 QStringLiteral("Stock Quantity is not zero for Item No. : ABC Row : RED Column : "
                                "M ! Update canceled !"));
        QCOMPARE(cells(QStringLiteral("item")), before);
    }

    void rowColRefusals_data() {
        QTest::addColumn<QString>("groupString");
        QTest::addColumn<QString>("answer");
        // RED/S is valid and comes first, so the missing XL is met only after an entry that could
        // already have been carried out.
        QTest::newRow("kept cell missing")
            << "Registered|RED|Registered|S|Registered|RED|Registered|XL|"
            << "Error : Group : ABC Row : RED Column : XL not found ! Update canceled !";
        QTest::newRow("deleted cell missing")
            << "Registered|RED|Delete|XL|"
            << "Error : Group : ABC Row : RED Column : XL not found ! Update canceled !";
        // The second entry stops after three of its four fields. Such a list must be refused as a
        // whole; only the start of the answer is checked.
        QTest::newRow("entry broken off") << "Registered|RED|Registered|S|New|RED|New"
                                          << "Error :";
    }
    void rowColRefusals() {
        QFETCH(QString, groupString);
        QFETCH(QString, answer);
        QCOMPARE(rowCol(QStringLiteral("ABC"), QStringLiteral("New|RED|New|S|"), false, 2),
                 QString());
        const QStringList before = cells(QStringLiteral("item"));
        const QString got = rowCol(QStringLiteral("ABC"), groupString, false, 2);
        QVERIFY2(got.startsWith(answer), qPrintable(got));
        QCOMPARE(cells(QStringLiteral("item")), before);
    }

    // Separate numbers: each cell its own item number (group, row, separator, column) and,
    // for a group item, a copy row of its own, deleted with the cell.
    void rowColSeparateNumbers() {
        // Row and column build the number: 1B without a row gives 7037-1B, while RED with L gives
        // 7037RED-L. RED/L is added although its column is marked Registered, because its row is
        // new. The cell key is the number itself here, without bars.
        QCOMPARE(rowCol(QStringLiteral("7037"),
                        QStringLiteral("||New|1B|||New|2B|New|RED|Registered|L|"), true, 1),
                 QString());
        QCOMPARE(cells(QStringLiteral("item")),
                 (QStringList{"7037-1B//1B 1 1 1 7037-1B", "7037-2B//2B 2 1 2 7037-2B",
                              "7037RED-L/RED/L 3 2 1 7037RED-L"}));
        QCOMPARE(m_tdb->count(QStringLiteral("itemcopy")), 3);
        // RED/L is not in this list at all. Two copy rows remain afterwards, for 7037-1B and
        // 7037RED-L, so only an entry marked Delete removes a cell's copy row; leaving a cell out
        // does not.
        QCOMPARE(
            rowCol(QStringLiteral("7037"), QStringLiteral("||Registered|1B|||Delete|2B|"), true, 1),
            QString());
        QCOMPARE(cells(QStringLiteral("itemcopy")).size(), 2);
        QCOMPARE(m_tdb->count(QStringLiteral("itemcopy"), QStringLiteral("uid = '7037-2B'")), 0);
    }

    // Every cell the item form sets up takes quantities: the matrix entry and the matrix stock
    // views read the mark of each cell.
    void newCellsAreInUse_data() {
        // The three kinds reach the posting by different combinations of key and type, and each
        // must set the mark on its own cells.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        QTest::newRow("matrix item") << "" << 2;
        QTest::newRow("group item, own numbers") << " UNIQUEGROUPITEMNO" << 1;
        QTest::newRow("group item, shared number") << "" << 1;
    }
    void newCellsAreInUse() {
        QFETCH(QString, key);
        QFETCH(int, type);
        Recordset rec = Recordset::inMemory(itemFields());
        int seq = 0;
        for (const char* row : {"RED", "BLUE"})
            for (const char* col : {"S", "M"}) {
                // Without the marker all four cells share the number POLO; with it each gets its
                // own, such as POLORED-S.
                const QString uid = key.isEmpty() ? QStringLiteral("POLO")
                                                  : QStringLiteral("POLO%1-%2").arg(row, col);
                addCell(rec, QStringLiteral("POLO"), type,
                        {uid, QLatin1String(row), QLatin1String(col), uid, seq, seq % 2 + 1});
                ++seq;
            }
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1, rec, type), QString());
        // Counting by style works for all three kinds, because the style is POLO even where the
        // item numbers differ.
        QCOMPARE(m_tdb->count(QStringLiteral("item"), QStringLiteral("style = 'POLO'")), 4);
        QCOMPARE(m_tdb->count(QStringLiteral("item"), QStringLiteral("itemused = 1")), 4);
        if (type != 2)
            return;
        // What the matrix entry and the stock views are given.
        int used = 0;
        // Counts the cells the way a reader of the recordset sees them, so a mark that is stored
        // but not handed on would be noticed too.
        for (Recordset d = m_server->Get_Matrix_Detail(QStringLiteral("POLO"), false); !d.eof();
             d.moveNext())
            used += d.toBool(u"itemused") ? 1 : 0;
        QCOMPARE(used, 4);
        const Recordset blue =
            m_server->Get_Matrix_StockInfo(QStringLiteral("POLO"), QStringLiteral("BLUE"));
        QCOMPARE(blue.recordCount(), 2);
        QVERIFY(blue.toBool(u"itemused"));
    }

    // An edit of a cell leaves its mark as it is stored.
    void editKeepsTheMark() {
        QString key;
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1,
                                       matrixRecord(QStringLiteral("ABC"), {"RED"}, {"S", "M"}), 2),
                 QString());
        // The form's record does not send the mark. Setting it to 0 beforehand reveals an edit
        // that puts in the value used for new cells.
        exec(QStringLiteral("UPDATE item SET itemused = 0 WHERE itemcol = 'M'"));
        Recordset rec = Recordset::inMemory(itemFields());
        addCell(rec, QStringLiteral("ABC"), 2, {QStringLiteral("ABC"), "RED", "M", {}, 1, 2},
                {{"uname", "Renamed"}});
        key = QStringLiteral("ABC");
        // Number, row and column together pick the cell. The two counts below show that M alone
        // was renamed and that S is still the one cell in use.
        QCOMPARE(m_server->Update_Item(key, QStringLiteral("RED"), QStringLiteral("M"), 2, rec, 2),
                 QString());
        QCOMPARE(rows(QStringLiteral("SELECT uname, itemused FROM item WHERE itemcol = 'M'"))
                     .toInt(u"itemused"),
                 0);
        QCOMPARE(m_tdb->count(QStringLiteral("item"), QStringLiteral("uname = 'Renamed'")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("item"), QStringLiteral("itemused = 1")), 1);
    }

    // A row or column added to an item later is in use like the first ones.
    void rowColNewCellsAreInUse() {
        QString key;
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1,
                                       matrixRecord(QStringLiteral("ABC"), {"RED"}, {"S"}), 2),
                 QString());
        // Clearing the mark of the existing cell separates the two groups: whatever is marked
        // afterwards was added by the rearrangement.
        exec(QStringLiteral("UPDATE item SET itemused = 0"));
        // RED/S is kept and the three other entries are added, because in each of them the row or
        // the column is new. The kept cell is renumbered from sequence 0 to 1 but is otherwise
        // left alone.
        QCOMPARE(rowCol(QStringLiteral("ABC"),
                        QStringLiteral("Registered|RED|Registered|S|Registered|RED|New|M|"
                                       "New|BLUE|Registered|S|New|BLUE|New|M|"),
                        false, 2),
                 QString());
        QCOMPARE(
            cells(QStringLiteral("item"), QStringLiteral("itemused = 1")),
            (QStringList{"ABC/BLUE/M 4 2 2 ABC|0004|BLUE|M", "ABC/BLUE/S 3 2 1 ABC|0003|BLUE|S",
                         "ABC/RED/M 2 1 2 ABC|0002|RED|M"}));
        // The kept cell keeps its mark.
        QCOMPARE(cells(QStringLiteral("item"), QStringLiteral("itemused = 0")),
                 QStringList{"ABC/RED/S 1 1 1 ABC|0001|RED|S"});
    }

    // A company file of an earlier release, whose matrix cells were stored without the mark:
    // the first program on it marks every cell of an item that has none marked, and leaves an
    // item with some cells out of use as it is.
    void earlierCompanyFileGetsItsCellsInUse_data() {
        // The value is put into the UPDATE as SQL text, so that NULL can be tried as well as 0;
        // both have to count as not marked.
        QTest::addColumn<QString>("unmarked");
        QTest::newRow("marked false") << "0";
        QTest::newRow("no mark") << "NULL";
    }
    void earlierCompanyFileGetsItsCellsInUse() {
        QFETCH(QString, unmarked);
        QString key;
        QCOMPARE(m_server->Update_Item(
                     key, {}, {}, 1,
                     matrixRecord(QStringLiteral("POLO"), {"RED", "BLUE"}, {"S", "M", "L"}), 2),
                 QString());
        // The posting takes the key by reference and can write to it, so it is emptied before the
        // next matrix item is added.
        key.clear();
        QCOMPARE(m_server->Update_Item(
                     key, {}, {}, 1, matrixRecord(QStringLiteral("CAP"), {"KHAKI"}, {"S", "M"}), 2),
                 QString());
        key = QStringLiteral("PLAIN");
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1, plainRecord(key), 0), QString());
        // The server is stopped before the rows are changed, so that the start below meets the
        // file as the first program to open it.
        m_server.reset();
        // POLO loses the mark in all cells, and PLAIN is cleared with it. CAP keeps S in use and
        // loses only M in the next statement, which makes it the item with some cells out of use
        // on purpose.
        exec(QStringLiteral("UPDATE item SET itemused = %1 WHERE uid <> 'CAP'").arg(unmarked));
        exec(QStringLiteral("UPDATE item SET itemused = 0 WHERE uid = 'CAP' AND itemcol = 'M'"));

        startServer();
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        QCOMPARE(
            m_tdb->count(QStringLiteral("item"), QStringLiteral("uid = 'POLO' AND itemused = 1")),
            6);
        QCOMPARE(cells(QStringLiteral("item"), QStringLiteral("uid = 'CAP' AND itemused = 1")),
                 QStringList{"CAP/KHAKI/S 0 1 1 CAP|0000|KHAKI|S"});
        // CAP/M must stay out of use: one marked cell in the item is enough to show that the marks
        // were set deliberately.
        QCOMPARE(cells(QStringLiteral("item"), QStringLiteral("uid = 'CAP' AND itemused = 0")),
                 QStringList{"CAP/KHAKI/M 1 1 2 CAP|0001|KHAKI|M"});
        // An item that is no row and column item is no concern of the mark.
        QCOMPARE(
            m_tdb->count(QStringLiteral("item"), QStringLiteral("uid = 'PLAIN' AND itemused = 1")),
            0);
        // The matrix entry now offers every cell of the item.
        int used = 0;
        for (Recordset d = m_server->Get_Matrix_Detail(QStringLiteral("POLO"), false); !d.eof();
             d.moveNext())
            used += d.toBool(u"itemused") ? 1 : 0;
        QCOMPARE(used, 6);

        // A second program finds nothing left to do.
        const auto second = workstation(QStringLiteral("PC2"), QStringLiteral("BOB"));
        QCOMPARE(second->Get_ConnStatus(false), QString());
        // Six cells of POLO and one of CAP make 7; a second pass that marked CAP/M or PLAIN would
        // raise the count.
        QCOMPARE(m_tdb->count(QStringLiteral("item"), QStringLiteral("itemused = 1")), 7);
    }

    // Every cell the item posting adds holds 0 as the stock figures of the further stores,
    // which no posting keeps, also on a company file of an earlier release whose columns give
    // no default: the radio terminal host takes no item whose figures hold no value.
    void newCellsHoldStoreFigures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("earlier");
        // Crosses two kinds of company file with four ways to add a cell, giving eight data rows
        // whose names tell both.
        for (const bool earlier : {false, true})
            for (const char* kind : {"inventory item", "matrix item", "group item, own numbers",
                                     "row added to a matrix item"})
                QTest::addRow("%s, %s", kind, earlier ? "earlier company file" : "new company")
                    << QString::fromLatin1(kind) << earlier;
    }
    void newCellsHoldStoreFigures() {
        QFETCH(QString, kind);
        QFETCH(bool, earlier);
        // The server is stopped while the columns lose their default and started again afterwards.
        // From then on a 0 in a new cell has to be written by the posting, since the database no
        // longer supplies it.
        if (earlier) {
            m_server.reset();
            giveStoreFiguresNoDefault(db());
            startServer();
        }
        QString key;
        QStringList want;
        if (kind == u"inventory item") {
            key = QStringLiteral("PLAIN");
            QCOMPARE(m_server->Update_Item(key, {}, {}, 1, plainRecord(key), 0), QString());
            want = QStringList{"PLAIN// 0 0 0 0"};
        } else if (kind == u"matrix item") {
            QCOMPARE(m_server->Update_Item(
                         key, {}, {}, 1,
                         matrixRecord(QStringLiteral("POLO"), {"RED", "BLUE"}, {"S", "M"}), 2),
                     QString());
            want = QStringList{"POLO/BLUE/M 0 0 0 0", "POLO/BLUE/S 0 0 0 0", "POLO/RED/M 0 0 0 0",
                               "POLO/RED/S 0 0 0 0"};
        } else if (kind == u"group item, own numbers") {
            key = QStringLiteral(" UNIQUEGROUPITEMNO");
            Recordset rec = Recordset::inMemory(itemFields());
            // These members have a row but no column, so their lines read "CAPRED/RED/ 0 0 0 0"
            // with nothing after the second slash.
            addCell(rec, QStringLiteral("CAP"), 1, {"CAPRED", "RED", {}, "CAPRED", 0, 1});
            addCell(rec, QStringLiteral("CAP"), 1, {"CAPBLUE", "BLUE", {}, "CAPBLUE", 1, 2});
            QCOMPARE(m_server->Update_Item(key, {}, {}, 1, rec, 1), QString());
            want = QStringList{"CAPBLUE/BLUE/ 0 0 0 0", "CAPRED/RED/ 0 0 0 0"};
        } else {
            QCOMPARE(m_server->Update_Item(key, {}, {}, 1,
                                           matrixRecord(QStringLiteral("ABC"), {"RED"}, {"S"}), 2),
                     QString());
            // The last kind needs two postings: the matrix item with one cell, then the row BLUE.
            // Both cells are checked, as they are inserted by different postings.
            QCOMPARE(rowCol(QStringLiteral("ABC"),
                            QStringLiteral("Registered|RED|Registered|S|New|BLUE|Registered|S|"),
                            false, 2),
                     QString());
            want = QStringList{"ABC/BLUE/S 0 0 0 0", "ABC/RED/S 0 0 0 0"};
        }
        QCOMPARE(storeFigures(), want);
    }

    // An edit of a cell leaves the stock figures it holds as they are.
    void editKeepsStoreFigures() {
        QString key = QStringLiteral("PLAIN");
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1, plainRecord(key), 0), QString());
        // Four different values, none of them 0, so a figure that is reset or swapped with another
        // shows up in the text line.
        exec(QStringLiteral("UPDATE item SET stock = 3, m2 = 4, m3 = 5, m4 = 6"));
        key = QStringLiteral("PLAIN");
        QCOMPARE(m_server->Update_Item(key, {}, {}, 2, plainRecord(key, {{"uname", "Renamed"}}), 0),
                 QString());
        // Makes sure the edit really took place; otherwise unchanged figures would prove nothing.
        QCOMPARE(m_tdb->count(QStringLiteral("item"), QStringLiteral("uname = 'Renamed'")), 1);
        QCOMPARE(storeFigures(), QStringList{"PLAIN// 3 4 5 6"});
    }

    // A company file of an earlier release, whose cells were stored without the stock figures
    // of the further stores: the first program on it gives each cell 0 for every figure it
    // lacks, and leaves the figures and quantities it holds.
    void earlierCompanyFileGetsStoreFigures() {
        QString key = QStringLiteral("PLAIN");
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1, plainRecord(key), 0), QString());
        key.clear();
        QCOMPARE(m_server->Update_Item(
                     key, {}, {}, 1,
                     matrixRecord(QStringLiteral("POLO"), {"RED", "BLUE"}, {"S", "M"}), 2),
                 QString());
        m_server.reset();
        // PLAIN lacks all three further figures, the RED cells lack only m3, and BLUE/S lacks m2
        // while holding 1 in m3. BLUE/M is left complete.
        exec(
            QStringLiteral("UPDATE item SET stock = 3, m2 = NULL, m3 = NULL, m4 = NULL WHERE "
                           "uid = 'PLAIN'"));
        exec(
            QStringLiteral("UPDATE item SET stock = 9, m2 = 7, m3 = NULL, m4 = 2.5 WHERE "
                           "itemrow = 'RED'"));
        exec(
            QStringLiteral("UPDATE item SET m2 = NULL, m3 = 1 WHERE itemrow = 'BLUE' AND "
                           "itemcol = 'S'"));
        // Each gap is filled by itself: the RED cells go from 9, 7, none, 2.5 to 9, 7, 0, 2.5. A
        // rule that filled a row only when all its figures were missing would miss them.
        const QStringList filled = {"PLAIN// 3 0 0 0", "POLO/BLUE/M 0 0 0 0", "POLO/BLUE/S 0 0 1 0",
                                    "POLO/RED/M 9 7 0 2.5", "POLO/RED/S 9 7 0 2.5"};

        startServer();
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        QCOMPARE(storeFigures(), filled);

        // A second program finds nothing left to do.
        const auto second = workstation(QStringLiteral("PC2"), QStringLiteral("BOB"));
        QCOMPARE(second->Get_ConnStatus(false), QString());
        // The same list is expected again, so the second start changed none of the figures, filled
        // or original.
        QCOMPARE(storeFigures(), filled);
    }

    void rowColLastCellTakesTheCopyRow() {
        QString key;
        QCOMPARE(m_server->Update_Item(key, {}, {}, 1,
                                       matrixRecord(QStringLiteral("ABC"), {"RED"}, {"S"}), 2),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("itemcopy")), 1);
        // Cells with a shared number have one copy row between them. It may go only with the last
        // cell, so here deleting the single cell RED/S empties both tables.
        QCOMPARE(
            rowCol(QStringLiteral("ABC"), QStringLiteral("Registered|RED|Delete|S|"), false, 2),
            QString());
        QCOMPARE(m_tdb->count(QStringLiteral("item")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("itemcopy")), 0);
        // An empty list changes nothing.
        QCOMPARE(rowCol(QStringLiteral("ABC"), QString(), false, 2), QString());
    }
};

// Runs on a QCoreApplication without a display. The .moc include belongs to it because TestItems,
// with its Q_OBJECT, is defined in this source file.
QTEST_GUILESS_MAIN(TestItems)
#include "tst_items.moc"
