#pragma once

// The field lists of the receivables and payables document forms, their account lines and the
// opening-balance forms.
#include "server/forms/HeaderFields.h"

namespace forms {

// receivables: the 65 fields of the receivables forms; otherwise the 49 of the payables
// invoice form.
inline FieldList openItemHeaderFields(bool receivables) {
    const auto T = FieldType::Text;
    FieldList f = headerLeadFields();
    if (receivables) {
        f += FieldList{
            {QStringLiteral("commission"), FieldType::Double, 0},
            {QStringLiteral("sono"), T, 10},
            {QStringLiteral("fob"), T, 10},
            {QStringLiteral("remark"), T, 100},
            {QStringLiteral("versionstamp"), FieldType::Integer, 0},
            {QStringLiteral("duedate"), FieldType::Date, 0},
            {QStringLiteral("dcdate"), FieldType::Date, 0},
        };
        f += headerOrderTailFields();
    } else {
        f += FieldList{
            {QStringLiteral("sono"), T, 10},
            {QStringLiteral("fob"), T, 10},
            {QStringLiteral("remark"), T, 100},
            {QStringLiteral("duedate"), FieldType::Date, 0},
            {QStringLiteral("dcdate"), FieldType::Date, 0},
            {QStringLiteral("housefactor"), T, 1},
            {QStringLiteral("srcsono"), T, 10},
            {QStringLiteral("deptcode"), T, 10},
            {QStringLiteral("addedinshow"), FieldType::Boolean, 0},
            {QStringLiteral("tdcpercent"), FieldType::Double, 0},
            {QStringLiteral("dcamtentered"), T, 1},
        };
    }
    return f;
}

// The account lines of the receivables and payables documents.
inline FieldList accountLineFields() {
    return {
        {QStringLiteral("invno"), FieldType::Text, 10},
        {QStringLiteral("acctno"), FieldType::Text, 25},
        {QStringLiteral("acctname"), FieldType::Text, 45},
        {QStringLiteral("amount"), FieldType::Double, 0},
        {QStringLiteral("invdate"), FieldType::Date, 0},
        {QStringLiteral("linenum"), FieldType::Integer, 0},
        {QStringLiteral("autonum"), FieldType::Text, 14},
        {QStringLiteral("editflag"), FieldType::Text, 1},
    };
}

// The account lines of a vendor check: the amounts are currency.
inline FieldList checkAccountLineFields() {
    FieldList f = accountLineFields();
    for (FieldDef& d : f)
        if (d.name == QLatin1String("amount"))
            d.type = FieldType::Currency;
    return f;
}

// The rows of the customer and vendor opening-balance grids (dates as the grid shows them).
inline FieldList openingBalanceFields() {
    return {
        {QStringLiteral("custno"), FieldType::Text, 10},
        {QStringLiteral("badressname"), FieldType::Text, 35},
        {QStringLiteral("invno"), FieldType::Text, 10},
        {QStringLiteral("invdate"), FieldType::Text, 25},
        {QStringLiteral("duedate"), FieldType::Text, 35},
        {QStringLiteral("terms"), FieldType::Text, 10},
        {QStringLiteral("balance"), FieldType::Double, 0},
        {QStringLiteral("total"), FieldType::Double, 0},
        {QStringLiteral("versionstamp"), FieldType::Text, 10},
        {QStringLiteral("editflag"), FieldType::Text, 15},
        {QStringLiteral("inputdate"), FieldType::Date, 0},
        {QStringLiteral("inputtime"), FieldType::Time, 0},
        {QStringLiteral("userid"), FieldType::Text, 10},
    };
}

// The lines of the credit memo, debit memo and deposit application forms.
inline FieldList applicationLineFields() {
    FieldList f;
    for (const char* c : {"transnumseq", "transnum", "paytype", "paysubtype", "cardno", "invno",
                          "custno", "terms", "type", "orgtransnum", "editflag"})
        f.append({QString::fromLatin1(c), FieldType::Text, 15});
    for (const char* c : {"balance", "amount", "dc", "dcpercent", "payflag", "orgamount"})
        f.append({QString::fromLatin1(c), FieldType::Double, 0});
    for (const char* c : {"invdate", "duedate", "dcdate", "paydate"})
        f.append({QString::fromLatin1(c), FieldType::Date, 0});
    return f;
}

}  // namespace forms
