#pragma once

// The runs of fields that the sales and the receivables/payables document headers share, in
// the order the header forms hold them.
#include "server/forms/FormRecord.h"

namespace forms {

// The leading fields of every document header: number, customer or vendor, amounts, entry
// stamp, the two addresses, terms and shipping, order kind and tax rate.
inline FieldList headerLeadFields() {
    const auto T = FieldType::Text;
    return {
        {QStringLiteral("invno"), T, 10},
        {QStringLiteral("custno"), T, 10},
        {QStringLiteral("invdate"), FieldType::Date, 0},
        {QStringLiteral("amount"), FieldType::Currency, 0},
        {QStringLiteral("memo"), T, 30},
        {QStringLiteral("balance"), FieldType::Currency, 0},
        {QStringLiteral("freight"), FieldType::Currency, 0},
        {QStringLiteral("tax"), FieldType::Currency, 0},
        {QStringLiteral("total"), FieldType::Currency, 0},
        {QStringLiteral("paydate"), FieldType::Date, 0},
        {QStringLiteral("payflag"), FieldType::Integer, 0},
        {QStringLiteral("inputdate"), FieldType::Date, 0},
        {QStringLiteral("inputtime"), FieldType::Time, 0},
        {QStringLiteral("userid"), T, 10},
        {QStringLiteral("ref"), T, 15},
        {QStringLiteral("sadressname"), T, 35},
        {QStringLiteral("saddress1"), T, 35},
        {QStringLiteral("saddress2"), T, 35},
        {QStringLiteral("scity"), T, 20},
        {QStringLiteral("sstate"), T, 3},
        {QStringLiteral("szip"), T, 10},
        {QStringLiteral("scountry"), T, 30},
        {QStringLiteral("badressname"), T, 35},
        {QStringLiteral("baddress1"), T, 35},
        {QStringLiteral("baddress2"), T, 35},
        {QStringLiteral("bcity"), T, 20},
        {QStringLiteral("bstate"), T, 3},
        {QStringLiteral("bzip"), T, 10},
        {QStringLiteral("bcountry"), T, 30},
        {QStringLiteral("terms"), T, 6},
        {QStringLiteral("salesman"), T, 10},
        {QStringLiteral("shipvia"), T, 10},
        {QStringLiteral("shipdate"), FieldType::Date, 0},
        {QStringLiteral("ordtype"), FieldType::Integer, 0},
        {QStringLiteral("ordstatus"), FieldType::Integer, 0},
        {QStringLiteral("custpo"), T, 15},
        {QStringLiteral("dc"), FieldType::Currency, 0},
        {QStringLiteral("taxrate"), FieldType::Double, 0},
    };
}

// The closing fields of the sales and receivables headers: order references, the extra
// salesmen, the hold, boxes, weight and the show the order was taken at.
inline FieldList headerOrderTailFields() {
    const auto T = FieldType::Text;
    return {
        {QStringLiteral("ordtyperef"), T, 10},
        {QStringLiteral("ordstatusref"), T, 10},
        {QStringLiteral("seasoncode"), T, 10},
        {QStringLiteral("commrate1"), FieldType::Double, 0},
        {QStringLiteral("salesman2"), T, 10},
        {QStringLiteral("commrate2"), FieldType::Double, 0},
        {QStringLiteral("salesman3"), T, 10},
        {QStringLiteral("commrate3"), FieldType::Double, 0},
        {QStringLiteral("orderholddatetime"), FieldType::DateTime, 0},
        {QStringLiteral("orderholdby"), T, 10},
        {QStringLiteral("housefactor"), T, 1},
        {QStringLiteral("srcsono"), T, 10},
        {QStringLiteral("nofbox"), FieldType::Integer, 0},
        {QStringLiteral("deptcode"), T, 10},
        {QStringLiteral("weight"), FieldType::Double, 0},
        {QStringLiteral("addedinshow"), FieldType::Boolean, 0},
        {QStringLiteral("showname"), T, 25},
        {QStringLiteral("catagory"), T, 15},
        {QStringLiteral("tdcpercent"), FieldType::Double, 0},
        {QStringLiteral("dcamtentered"), T, 1},
    };
}

}  // namespace forms
