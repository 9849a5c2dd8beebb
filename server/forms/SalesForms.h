#pragma once

// The field lists of the sales document forms (order, pick ticket, invoice, credit memo): the
// header, the lines and the invoice's freight boxes.
#include "server/forms/HeaderFields.h"

namespace forms {

inline FieldList salesHeaderFields() {
    const auto T = FieldType::Text;
    FieldList f = headerLeadFields();
    f += FieldList{
        {QStringLiteral("commission"), FieldType::Double, 0},
        {QStringLiteral("fob"), T, 10},
        {QStringLiteral("remark"), T, 100},
        {QStringLiteral("versionstamp"), FieldType::Integer, 0},
        {QStringLiteral("canceldate"), FieldType::Date, 0},
    };
    f += headerOrderTailFields();
    return f;
}

// The invoice form's header: the lead fields, the commission rate, the source order, the
// invoice's due and discount dates, the closing fields and the number style (66 columns).
inline FieldList invoiceHeaderFields() {
    const auto T = FieldType::Text;
    FieldList f = headerLeadFields();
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
    f.append({QStringLiteral("invoiceformat"), FieldType::Integer, 0});
    return f;
}

// The credit memo form's header: the invoice's, the source invoice in sono, without the number
// style (65 columns).
inline FieldList creditMemoHeaderFields() {
    FieldList f = invoiceHeaderFields();
    f.removeLast();
    return f;
}

inline FieldList salesLineFields() {
    const auto T = FieldType::Text;
    const auto D = FieldType::Double;
    return {
        {QStringLiteral("invno"), T, 10},
        {QStringLiteral("itemno"), T, 25},
        {QStringLiteral("description"), T, 45},
        {QStringLiteral("qord"), D, 0},
        {QStringLiteral("qshp"), D, 0},
        {QStringLiteral("qbord"), D, 0},
        {QStringLiteral("um"), T, 5},
        {QStringLiteral("weight"), D, 0},
        {QStringLiteral("unit"), D, 0},
        {QStringLiteral("extended"), D, 0},
        {QStringLiteral("cost"), D, 0},
        {QStringLiteral("applytax"), T, 1},
        {QStringLiteral("commission"), T, 1},
        {QStringLiteral("actualqty"), D, 0},
        {QStringLiteral("itype"), T, 2},
        {QStringLiteral("rowtext"), T, 10},
        {QStringLiteral("coltext"), T, 10},
        {QStringLiteral("invdate"), FieldType::Date, 0},
        {QStringLiteral("shpdate"), FieldType::Date, 0},
        {QStringLiteral("canceldate"), FieldType::Date, 0},
        {QStringLiteral("linenum"), FieldType::Integer, 0},
        {QStringLiteral("colpos"), FieldType::Integer, 0},
        {QStringLiteral("commrate"), D, 0},
        {QStringLiteral("dcamount"), D, 0},
        {QStringLiteral("dcamtentered"), T, 1},
        {QStringLiteral("dcpercent"), D, 0},
        {QStringLiteral("scalefactor"), D, 0},
        {QStringLiteral("catalogno"), T, 20},
        {QStringLiteral("upcno"), T, 20},
        {QStringLiteral("autonum"), T, 14},
        {QStringLiteral("editflag"), T, 1},
    };
}

// The invoice form's lines: each may name the order line it ships from, before the edit flag.
inline FieldList invoiceLineFields() {
    FieldList f = salesLineFields();
    f.insert(f.size() - 1, {QStringLiteral("soautonum"), FieldType::Text, 14});
    return f;
}

// The invoice form's freight boxes with their charges.
inline FieldList freightBoxFields() {
    return {
        {QStringLiteral("invno"), FieldType::Text, 10},
        {QStringLiteral("boxno"), FieldType::Text, 3},
        {QStringLiteral("weight"), FieldType::Double, 0},
        {QStringLiteral("shippingcharge"), FieldType::Double, 0},
        {QStringLiteral("dvinsurance"), FieldType::Text, 10},
        {QStringLiteral("dvcharge"), FieldType::Double, 0},
        {QStringLiteral("codamount"), FieldType::Text, 10},
        {QStringLiteral("misccharge1"), FieldType::Text, 20},
        {QStringLiteral("misccharge1amount"), FieldType::Double, 0},
        {QStringLiteral("misccharge2"), FieldType::Text, 20},
        {QStringLiteral("misccharge2amount"), FieldType::Double, 0},
        {QStringLiteral("misccharge3"), FieldType::Text, 20},
        {QStringLiteral("misccharge3amount"), FieldType::Double, 0},
        {QStringLiteral("usehundredwt"), FieldType::Text, 1},
        {QStringLiteral("servicename"), FieldType::Text, 15},
    };
}

// A pick ticket's freight boxes: number and weight.
inline FieldList pickFreightBoxFields() {
    return {
        {QStringLiteral("invno"), FieldType::Text, 10},
        {QStringLiteral("boxno"), FieldType::Text, 3},
        {QStringLiteral("weight"), FieldType::Double, 0},
    };
}

}  // namespace forms
