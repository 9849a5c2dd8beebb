/*
 * Turns an ItemSelection into a query on itemcopy and writes its records as a one-line list or a
 * two-line detail, returning how many were written. Both printers take the same path: statement()
 * builds the SQL, Columns looks up the field positions once, each record goes to the PageFlow as
 * one row, and totalLine ends the flow with the count. One sort table feeds both the captions and
 * the ORDER BY clauses, and the header reuses the body's layout strings, so titles and cells keep
 * the same columns.
 */
#include "reports/itemlist/ItemList.h"

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/ItemCopyRows.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "reports/common/ListPageHeader.h"
#include "reports/common/PageParts.h"
#include "ui/page/PageWriter.h"

namespace itemlist {

namespace {

struct SortEntry {
    const char* caption;
    const char* columns;
};
// The index in this table is the sort number held in ItemSelection, so an entry's caption and
// columns must move together. Each order ends in uid, which settles ties: items of one product
// line come out by item number.
const SortEntry kSort[] = {{"Item No", "uid"},
                           {"Description", "uname,uid"},
                           {"Product Line", "pline,uid"},
                           {"Price Code", "pricecode,uid"},
                           {"Price", "price,uid"},
                           {"Cost", "cost,uid"},
                           {"Item Type", "itemtype,uid"},
                           {"Group Name", "style,uid"},
                           {"Catagory1", "custom1,uid"},
                           {"Catagory2", "custom2,uid"}};

// A Null converts to 0 and is formatted as that number, unlike the text columns, where it leaves
// the cell empty.
QString money(const QVariant& value) {
    return NumberFormat::format(value.toDouble(), u"###,###.00");
}

// The count closes the list.
void totalLine(report::PageFlow& flow, const QString& caption, std::int64_t count) {
    // The text is put together now and captured by value, so the closing block does not depend on
    // the caption or count still existing when it is written.
    flow.closing([text = caption + u' ' + QString::number(count)](page::PageWriter& w) {
        w.setFontBold(true);
        w.paragraph(text);
        w.setFontBold(false);
    });
    flow.flush();
}

// The columns the layouts print, found once per record set.
struct Columns {
    int uid, uname, price, cost, pline, custom1, custom2, pricecode, itemtype;
    explicit Columns(const Recordset& rows)
        : uid(rows.fieldIndex(u"uid")),
          uname(rows.fieldIndex(u"uname")),
          price(rows.fieldIndex(u"price")),
          cost(rows.fieldIndex(u"cost")),
          pline(rows.fieldIndex(u"pline")),
          custom1(rows.fieldIndex(u"custom1")),
          custom2(rows.fieldIndex(u"custom2")),
          pricecode(rows.fieldIndex(u"pricecode")),
          itemtype(rows.fieldIndex(u"itemtype")) {}
};

}  // namespace

QString ItemSelection::statement() const {
    // One line per item number: its chosen copy row, under the table's name for the criteria.
    return QStringLiteral("SELECT * FROM (SELECT * FROM itemcopy WHERE ") +
           itemcopyrows::isChosen() + QStringLiteral(") itemcopy") + where + orderBy(sort);
}

QStringList sortCaptions() {
    QStringList captions;
    for (const SortEntry& e : kSort)
        captions << QString::fromLatin1(e.caption);
    return captions;
}

QString orderBy(int index) {
    // Covers the -1 of a sort list with nothing selected: the query then runs without an order.
    // The cast keeps the comparison signed; against an unsigned size, -1 would turn into a huge
    // number. Index 2 gives " ORDER BY pline,uid".
    if (index < 0 || index >= int(std::size(kSort)))
        return {};
    return QStringLiteral(" ORDER BY ") + QString::fromLatin1(kSort[index].columns);
}

QString itemTypeText(const QVariant& itemType) {
    // Must come before the switch, because toInt() turns Null into 0 and the item would print as
    // "Inventory Item".
    if (itemType.isNull())
        return {};
    switch (itemType.toInt()) {
        case 0:
            return QStringLiteral("Inventory Item");
        case 1:
            return QStringLiteral("Group Item");
        default:
            return QStringLiteral("Matrix Item");
    }
}

std::int64_t printItemList(page::PageWriter& w, report::ReportReader& reader,
                           const ItemSelection& selection) {
    Recordset rows = reader.query(selection.statement(), selection.params);
    const Columns c(rows);
    // A Null column prints as an empty cell.
    const auto text = [&rows](int index) { return rows.value(index).toString(); };
    std::int64_t count = 0;
    report::PageFlow flow(w);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The cell texts are copied into the lambda while the record is current, so the row stays
        // right even if it is written after moveNext().
        flow.row([line = QStringList{text(c.uid), text(c.uname), money(rows.value(c.price)),
                                     money(rows.value(c.cost))}](page::PageWriter& w) {
            w.addTableCells(kListLine, {line});
        });
        ++count;
    }
    // The list has no rules between its items, so one is drawn here to set off the total; the
    // detail layout already ends each entry with a rule.
    flow.closing([](page::PageWriter& w) {
        report::pageRule(w);
        w.paragraph();
    });
    totalLine(flow, QStringLiteral("Total No of Selected Record : "), count);
    return count;
}

std::int64_t printItemDetail(page::PageWriter& w, report::ReportReader& reader,
                             const ItemSelection& selection) {
    Recordset rows = reader.query(selection.statement(), selection.params);
    const Columns c(rows);
    const auto text = [&rows](int index) { return rows.value(index).toString(); };
    std::int64_t count = 0;
    report::PageFlow flow(w);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // An entry: its two lines and the rule under them.
        flow.row([first = QStringList{text(c.uid), text(c.uname), text(c.pline), text(c.custom1),
                                      text(c.custom2)},
                  second = QStringList{itemTypeText(rows.value(c.itemtype)), text(c.pricecode),
                                       money(rows.value(c.price)),
                                       money(rows.value(c.cost))}](page::PageWriter& w) {
            w.addTableCells(kDetailLine1, {first});
            w.addTableCells(kDetailLine2, {second});
            report::pageRule(w);
            w.paragraph();
        });
        ++count;
    }
    totalLine(flow, QStringLiteral(" Total No of Selected Record : "), count);
    return count;
}

report::PageHeader itemListHeader(const QString& title, const QString& criteria,
                                  const QString& userId, bool detail) {
    // The detail layout needs two heading rows, one for each line of an entry, in the order in
    // which printItemDetail writes them.
    if (detail)
        return report::listPageHeader(
            title, criteria, userId, 6,
            {{QStringView(kDetailLine1).toString(),
              QStringLiteral("Item No|Description|Product Line|Catagory 1|Catagory 2")},
             {QStringView(kDetailLine2).toString(),
              QStringLiteral("Item Type|Price Code|Price|Cost;")}});
    return report::listPageHeader(
        title, criteria, userId, 6,
        {{QStringView(kListLine).toString(), QStringLiteral("Item No|Description|Price|Cost;")}});
}

}  // namespace itemlist
