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
    d.argDisplayingField =
        QStringLiteral("transnum,isitemflag,uid,iscustomerflag,uname,priority,methodflag");
    d.argSearchableCol = QStringLiteral("|1|3|5|");
    d.argFieldTitle = QStringLiteral(
        "Setup #|Item Flag|Item (or Group)|Customer Flag|Customer (or Group)|Priority|Pricing "
        "Method");
    d.argFieldWidth = QStringLiteral("8,10,15,12,15,5,15");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,2,0");
    d.argFieldToConvert = QStringLiteral("|methodflag|");
    d.argValueToConvert = QStringLiteral(
        "|4|Price D/C %|5|Price D/C Amount|6|Cost Markup %|7|Cost Markup Amount|8|Given "
        "Price|9|Price D/C %(Fixed Group)|10|Price D/C Amount(Fixed Group)|11|Cost Markup "
        "%(Fixed Group)|12|Cost Markup Amount(Fixed Group)|13|Given Price(Fixed Group)|14|Last "
        "Invoice Price|");
    return d;
}

lookup::LookupDefinition customerLookup(const QString& startId) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select Customer");
    d.argStartID = startId;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("customer");
    d.argOrderBy = QStringLiteral("order by uid ");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = QStringLiteral("uid,uname,tel,address1,city,st,zip");
    d.argDisplayingField = d.argSelectedField;
    d.argSearchableCol = QStringLiteral("|1|2|3|4|5|6|7|");
    d.argFieldTitle = QStringLiteral("Customer No|Name|Telephone #|Address|City|State|Zip Code");
    d.argFieldWidth = QStringLiteral("10,20,10,10,8,4,7");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0");
    d.argFieldColor = QStringLiteral("2,1,,,,,3,");
    return d;
}

}  // namespace pricecodes
