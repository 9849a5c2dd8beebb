/*
 * Fills the definitions that drive the lookup windows for stored price codes and for the item and
 * customer sides. Columns, titles, widths and alignments are separate delimited texts matched by
 * position, so they must keep the same count and order. sideLookup first sets what its lists
 * share, returns early for price groups, and then separates items from customers.
 */
#include "desktop/in/PriceCodeList.h"

namespace pricecodes {

lookup::LookupDefinition priceCodeList(const QString& header) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = header;
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QStringLiteral("pricecode");
    d.argOrderBy = QStringLiteral("order by transnum");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    // The side flags are labelled in the statement: a true flag is stored as 1 or -1 by engine,
    // so no arithmetic on it names the same label on both.
    d.argSelectedField = QStringLiteral(
        "transnum,CASE WHEN isitem <> 0 THEN 'Item No :' ELSE 'Item Group :' END AS "
        "isitemflag,uid,CASE WHEN iscustomer <> 0 THEN 'Customer No :' ELSE 'Customer Group :' "
        "END AS iscustomerflag,uname,priority,method + 4 AS methodflag");
    // These names are the aliases given in the statement above; renaming one there means renaming
    // it here.
    d.argDisplayingField =
        QStringLiteral("transnum,isitemflag,uid,iscustomerflag,uname,priority,methodflag");
    // Positions count from 1: the setup number and the two sides can be searched, not their
    // labels.
    d.argSearchableCol = QStringLiteral("|1|3|5|");
    d.argFieldTitle = QStringLiteral(
        "Setup #|Item Flag|Item (or Group)|Customer Flag|Customer (or Group)|Priority|Pricing "
        "Method");
    d.argFieldWidth = QStringLiteral("8,10,15,12,15,5,15");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,2,0");
    d.argFieldToConvert = QStringLiteral("|methodflag|");
    // Values and labels alternate, and each value is the stored method plus 4: method 0 becomes 4,
    // Price D/C %, and method 10 becomes 14, Last Invoice Price. A new method needs its pair here.
    d.argValueToConvert = QStringLiteral(
        "|4|Price D/C %|5|Price D/C Amount|6|Cost Markup %|7|Cost Markup Amount|8|Given "
        "Price|9|Price D/C %(Fixed Group)|10|Price D/C Amount(Fixed Group)|11|Cost Markup "
        "%(Fixed Group)|12|Cost Markup Amount(Fixed Group)|13|Given Price(Fixed Group)|14|Last "
        "Invoice Price|");
    return d;
}

// Side 0 means items and any other value customers; any kind but 1 gives the list of numbers.
lookup::LookupDefinition sideLookup(int side, int kind, const QString& box) {
    lookup::LookupDefinition d;
    const bool items = side == 0;
    d.argTableName = items ? QStringLiteral("item") : QStringLiteral("customer");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    if (kind == 1) {
        // The two tables keep the group under different column names, and the rest of this branch
        // is built from the chosen one.
        const QString group = items ? QStringLiteral("pricecode") : QStringLiteral("pricelevel");
        d.argHeaderPanelText = QStringLiteral("Select Price Group");
        d.argStartID = box;
        // Many records share a group, so without distinct the same group would fill several lines.
        d.argSelectStr = QStringLiteral("select distinct top 15");
        // Leaves out records that have no group; for items the text becomes "and pricecode <> ''".
        d.argExtendedWhere = QStringLiteral("and %1 <> ''").arg(group);
        d.argOrderBy = QStringLiteral("order by ") + group;
        d.argUniqueField = group;
        d.argSelectedField = d.argDisplayingField = group;
        d.argSearchableCol = QStringLiteral("|1|");
        d.argFieldTitle = QStringLiteral("Price Group");
        d.argFieldWidth = QStringLiteral("30");
        d.argFieldAlign = QStringLiteral("2");
        return d;
    }
    d.argSelectStr = QStringLiteral("select top 15");
    // Both number lists have three columns, so widths, alignments and searchable positions are set
    // once for the two.
    d.argUniqueField = QStringLiteral("uid");
    d.argDescField = QStringLiteral("uname");
    d.argSearchableCol = QStringLiteral("|1|2|3|");
    d.argFieldWidth = QStringLiteral("15,25,10");
    d.argFieldAlign = QStringLiteral("0,0,2");
    if (items) {
        d.argHeaderPanelText = QStringLiteral("Select Item");
        d.argStartID = box;
        d.argOrderBy = QStringLiteral("order by uid");
        d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname,pricecode");
        d.argFieldTitle = QStringLiteral("Item No|Description|Price Group");
    } else {
        // Customers are listed by name, from the name typed.
        d.argHeaderPanelText = QStringLiteral("Select Customer");
        // The blank is added even when the box is empty, so the start text is never empty.
        d.argStartDesc = box + u' ';
        // The number as second key gives customers of the same name a fixed order.
        d.argOrderBy = QStringLiteral("order by uname ASC ,uid");
        d.argAscDes = QStringLiteral("ASC");
        d.argDescFieldOp = QStringLiteral(">=");
        d.argDescFieldPos = QStringLiteral("2");
        d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname,pricelevel");
        d.argFieldTitle = QStringLiteral("Customer No|Name|Price Group");
    }
    return d;
}

}  // namespace pricecodes
