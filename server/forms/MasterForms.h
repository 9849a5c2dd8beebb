#pragma once

// The field lists of the master record forms: customers and vendors with the first ship-to
// address that may come with a new one, further ship-to addresses, and items.
#include "server/forms/FormRecord.h"

namespace forms {

// The fields the customer and vendor forms hand over, with the forms' widths.
inline FieldList masterFields(bool customer) {
    FieldList f = {text("uid", 10),
                   text("uname", 35),
                   text("address1", 35),
                   text("address2", 35),
                   text("city", 20),
                   text("st", 3),
                   text("zip", 10),
                   text("country", 30),
                   text("shipto", 30),
                   text("shipvia", 10),
                   text("contact", 30),
                   text("contact2", 30),
                   text("tel", 20),
                   text("tel2", 20),
                   text("fax", 20),
                   text("email", 30),
                   text("terms", 10),
                   text("salesman", 10),
                   text("pricelevel", 10),
                   {QStringLiteral("since"), FieldType::Date, 0},
                   text("custom1", 10),
                   text("custom2", 10),
                   text("custom3", 10),
                   text("custom4", 10),
                   text("custom5", 10),
                   {QStringLiteral("comment"), FieldType::LongText, customer ? 5000 : 250},
                   {QStringLiteral("addedinshow"), FieldType::Boolean, 0},
                   {QStringLiteral("modifieddate"), FieldType::DateTime, 0},
                   {QStringLiteral("modifiedtime"), FieldType::Time, 0},
                   text("modifiedby", 10),
                   {QStringLiteral("inputdate"), FieldType::DateTime, 0},
                   {QStringLiteral("inputtime"), FieldType::Time, 0},
                   text("inputby", 10)};
    if (customer) {
        f << text("routeno", 10) << FieldDef{QStringLiteral("creditlimit"), FieldType::Currency, 0}
          << text("credithold", 1) << text("creditholdreference", 10)
          << FieldDef{QStringLiteral("creditholddatetime"), FieldType::DateTime, 0}
          << text("creditholdby", 10) << FieldDef{QStringLiteral("dcpercent"), FieldType::Double, 0}
          << FieldDef{QStringLiteral("taxrate"), FieldType::Double, 0} << text("taxexempt", 10)
          << FieldDef{QStringLiteral("onorder"), FieldType::Double, 0};
    } else {
        f << text("defglacct", 10) << text("ckmemo", 30);
    }
    return f;
}

// The first ship-to address that may come with a new record.
inline FieldList firstShipToFields() {
    return {text("shiptoaddress1", 35), text("shiptoaddress2", 35), text("shiptocity", 20),
            text("shiptost", 3),        text("shiptozip", 10),      text("shiptocountry", 30),
            text("shiptocontact", 30),  text("shiptotel", 20),      text("shiptofax", 20),
            text("shiptostorename", 60)};
}

// A ship-to address as the ship-to form hands it over.
inline FieldList shipToFields() {
    return FieldList({text("uid", 10),
                      text("custno", 10),
                      text("shiptoname", 35),
                      text("address1", 35),
                      text("address2", 35),
                      text("city", 20),
                      text("state", 10),
                      text("zip", 10),
                      text("lastmodified", 15),
                      text("country", 15),
                      text("userid", 15),
                      text("contact", 20),
                      text("tel", 15),
                      text("fax", 15),
                      text("storename", 35),
                      {QStringLiteral("addedinshow"), FieldType::Boolean, 0}});
}

// The item record as the item form declares it.
inline FieldList itemFields() {
    return {text("uid", 20),
            text("uname", 45),
            typed("itemtype", FieldType::Integer),
            text("matrixtype", 2),
            typed("matrixseq", FieldType::Integer),
            typed("matrixinactive", FieldType::Boolean),
            text("pline", 10),
            text("custom1", 10),
            text("custom2", 10),
            typed("price", FieldType::Double),
            typed("price8", FieldType::Double),
            typed("cost", FieldType::Double),
            typed("landedcost", FieldType::Double),
            text("um", 6),
            typed("itemsperbox", FieldType::Double),
            text("pricecode", 10),
            typed("minstock", FieldType::Double),
            text("lotno", 6),
            text("alertmsg", 1),
            text("commission", 1),
            text("taxable", 1),
            text("discont", 1),
            text("vend1", 20),
            text("vend2", 20),
            typed("lastcost", FieldType::Double),
            text("style", 10),
            text("itemrow", 10),
            text("itemcol", 10),
            typed("rownum", FieldType::Double),
            typed("colnum", FieldType::Double),
            text("upcno", 20),
            text("catalogno", 20),
            text("unamelong", 255),
            typed("modifieddate", FieldType::Date),
            typed("modifiedtime", FieldType::Time),
            text("modifiedby", 10),
            typed("inputdate", FieldType::Date),
            typed("inputtime", FieldType::Time),
            text("inputby", 10),
            text("uidcopy", 50),
            typed("addedinshow", FieldType::Boolean),
            text("commission1", 1)};
}

}  // namespace forms
