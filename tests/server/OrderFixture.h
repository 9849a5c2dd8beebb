/*
 * Posts a small sales order through the shared posting frame, so the frame can be tested without a
 * full document form. A test builds the header with orderHeader(), starts a line set with
 * orderLines(), fills it with addLine() and hands both to postOrder(). The frame calls back with a
 * context, in which the header row is saved first, then each new line is checked, stored in
 * sodetail and added to its item's onso.
 */
#pragma once

// A small header-and-lines posting built on the posting frame, the way every document
// posting uses it: an order with its lines, each line's item looked up, onso raised.
#include <csignal>

#include "base/Recordset.h"
#include "server/Posting.h"
#include "server/PostingRights.h"

namespace fixture {

// Tells the frame which table and key column hold the document, where its number comes from and
// which captions name it; postOrder() supplies the rest.
inline Posting::Setup orderSetup() {
    Posting::Setup s;
    s.table = QStringLiteral("so");
    s.keyColumn = QStringLiteral("invno");
    s.numberSource = QStringLiteral("no_salesorder");
    s.keyCaption = QStringLiteral("Sales Order No.");
    s.formCaption = QStringLiteral("Sales Order Entry");
    s.dateColumn = QStringLiteral("invdate");
    s.stockRelated = true;
    return s;
}

inline Recordset orderHeader(const QString& custno, const QDate& date) {
    Recordset h = Recordset::inMemory({{QStringLiteral("custno"), FieldType::Text, 20},
                                       {QStringLiteral("invdate"), FieldType::Date, 0},
                                       {QStringLiteral("memo"), FieldType::LongText, 0}});
    h.addNew();
    h.setValue(u"custno", custno);
    h.setValue(u"invdate", date);
    h.update();
    return h;
}

inline Recordset orderLines() {
    return Recordset::inMemory({{QStringLiteral("itemno"), FieldType::Text, 30},
                                {QStringLiteral("rowtext"), FieldType::Text, 20},
                                {QStringLiteral("coltext"), FieldType::Text, 20},
                                {QStringLiteral("qord"), FieldType::Double, 0},
                                {QStringLiteral("qshp"), FieldType::Double, 0},
                                {QStringLiteral("qbord"), FieldType::Double, 0},
                                {QStringLiteral("editflag"), FieldType::Text, 1},
                                {QStringLiteral("autonum"), FieldType::Text, 30}});
}

// Leaves autonum and editflag unset, as for a line just entered. The empty row and column texts
// match the plain item row whose onso postOrder() raises.
inline void addLine(Recordset& lines, const QString& item, double qord) {
    lines.addNew();
    lines.setValue(u"itemno", item);
    lines.setValue(u"rowtext", QString());
    lines.setValue(u"coltext", QString());
    lines.setValue(u"qord", qord);
    lines.setValue(u"qshp", 0.0);
    lines.setValue(u"qbord", 0.0);
    lines.update();
}

// crashAfterHeader: the process kills itself once the header row is written and before the
// first line, as a workstation that loses power half-way would.
inline QString postOrder(clsServer& server, QString& number, int dbFlag, const Recordset& header,
                         const Recordset& linesIn, bool crashAfterHeader = false) {
    // The frame's own test posting is a sales order as far as rights go.
    const PostingRights::Operation operation(server, "Update_SalesOrder", dbFlag);
    return Posting::run(server, orderSetup(), number, dbFlag, header, [&](Posting::Context& ctx) {
        // The matching header fields have to be in the row before saveRow() writes it.
        ctx.copyMatching(header);
        ctx.saveRow();
        // SIGKILL cannot be caught, so no destructor or rollback code runs in this process; what
        // becomes of the header row is left to the database.
        if (crashAfterHeader)
            std::raise(SIGKILL);
        // A copy, because stepping through the rows moves the record set's position and linesIn is
        // const.
        Recordset lines = linesIn;
        Recordset stored = ctx.db.openForAdd(QStringLiteral("sodetail"));
        // Declared outside the loop so that one counter serves all the lines of the document.
        int counter = 0;
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            const auto action = Posting::classifyLine(ctx.adding, lines, ctx.number, counter);
            // Only new lines are handled here; a line classified as anything else leaves sodetail
            // and onso as they are.
            if (action.kind != Posting::LineAction::Add)
                continue;
            const QString item = lines.text(u"itemno");
            // Checked before the line is written, so a refused item adds neither a row nor a
            // quantity.
            Posting::requireItem(ctx.db, item, lines.text(u"rowtext"), lines.text(u"coltext"));
            stored.addNew();
            stored.setValue(u"autonum", action.autonum);
            stored.setValue(u"invno", ctx.number);
            for (const char* f : {"itemno", "rowtext", "coltext", "qord", "qshp", "qbord"})
                stored.setValue(QString::fromLatin1(f), lines.value(QString::fromLatin1(f)));
            stored.update();
            // Added to the stored figure rather than set, so two lines of 3 and 5 for the same
            // item raise onso by 8. Only the item row with empty itemrow and itemcol is raised.
            ctx.db.execute(QStringLiteral("UPDATE item SET onso = onso + ? WHERE uid = ? AND "
                                          "itemrow = '' AND itemcol = ''"),
                           {lines.toDouble(u"qord"), item});
        }
    });
}

}  // namespace fixture
