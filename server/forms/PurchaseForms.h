/*
 * Builds the ordered lists of name, type and size that describe the headers and lines of the
 * purchase documents. The form-side lists are put together from names grouped by type with one
 * text size per list, while the record lists give each column its own place and size. Both record
 * headers start from one shared list: the order takes it whole, and the receipt and debit memo
 * copy its front part and add an ending of their own. Each call builds a new list, and no state is
 * kept between calls.
 */
#pragma once

// The field lists of the purchase document forms (order, receipt, debit memo).
#include "server/forms/FormRecord.h"

namespace forms {

// Positions follow the type groups and not the record lists below: custno comes first here but
// second there, after invno, which this list does not have. Match the two by name, not by index.
inline FieldList purchaseHeaderFields() {
    FieldList f;
    // QStringLiteral takes only a literal, so the names in these loops go through fromLatin1 and
    // have to stay Latin-1 text. Size 50 applies whatever the record column holds: custno has 10
    // there, a remark up to 2000.
    for (const char* c :
         {"custno",   "badressname",  "baddress1", "baddress2", "bcity", "bstate",   "bzip",
          "bcountry", "sadressname",  "saddress1", "saddress2", "scity", "sstate",   "szip",
          "scountry", "dcamtentered", "userid",    "Memo",      "Terms", "salesman", "shipvia",
          "custpo",   "fob",          "remark",    "sono"})
        f.append({QString::fromLatin1(c), FieldType::Text, 50});
    for (const char* c : {"invdate", "shipdate", "canceldate", "inputdate", "duedate", "dcdate",
                          "eta", "datereceived"})
        f.append({QString::fromLatin1(c), FieldType::Date, 0});
    for (const char* c : {"freight", "tax", "amount", "dc", "balance", "total"})
        f.append({QString::fromLatin1(c), FieldType::Currency, 0});
    for (const char* c : {"payflag", "ordtype", "ordstatus", "versionstamp"})
        f.append({QString::fromLatin1(c), FieldType::Integer, 0});
    f.append({QStringLiteral("tdcpercent"), FieldType::Double, 0});
    f.append({QStringLiteral("inputtime"), FieldType::Time, 0});
    return f;
}

// Grouped by type like the header, with every text at 30. soautonum is in here for all documents,
// while purchaseDetailRecordFields has it only on request and adds invno, weight, canceldate and
// colpos.
inline FieldList purchaseLineFields() {
    FieldList f;
    for (const char* c : {"itemno", "rowtext", "coltext", "Description", "um", "itype", "autonum",
                          "editflag", "soautonum"})
        f.append({QString::fromLatin1(c), FieldType::Text, 30});
    for (const char* c : {"qord", "qshp", "qbord", "unit", "extended", "actualqty", "scalefactor"})
        f.append({QString::fromLatin1(c), FieldType::Double, 0});
    f.append({QStringLiteral("invdate"), FieldType::Date, 0});
    f.append({QStringLiteral("shpdate"), FieldType::Date, 0});
    f.append({QStringLiteral("linenum"), FieldType::Integer, 0});
    return f;
}

// The record sets the purchase forms hand to their postings, column by column in the forms'
// order. remarkLength is the remark box's limit; out of 1 to 254 the table's default holds.
namespace detail {
// The order of these 45 entries matters beyond the order form: purchaseInvoiceRecordFields copies
// from the top through remark, so a field put above remark reaches the receipt and the debit memo
// too, and one put below it stays with the order. custno and remark must keep their exact
// spelling, as that function finds them by name. A remarkLength of 254 is kept, while 0 or 255
// gives remarkDefault.
inline FieldList purchaseRecordFields(int remarkLength, int remarkDefault) {
    const auto T = FieldType::Text;
    const auto C = FieldType::Currency;
    const auto D = FieldType::Date;
    const auto I = FieldType::Integer;
    return {
        {QStringLiteral("invno"), T, 10},
        {QStringLiteral("custno"), T, 10},
        {QStringLiteral("invdate"), D, 0},
        {QStringLiteral("amount"), C, 0},
        {QStringLiteral("memo"), T, 30},
        {QStringLiteral("balance"), C, 0},
        {QStringLiteral("freight"), C, 0},
        {QStringLiteral("tax"), C, 0},
        {QStringLiteral("total"), C, 0},
        {QStringLiteral("paydate"), D, 0},
        {QStringLiteral("payflag"), I, 0},
        {QStringLiteral("inputdate"), D, 0},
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
        {QStringLiteral("shipdate"), D, 0},
        {QStringLiteral("ordtype"), I, 0},
        {QStringLiteral("ordstatus"), I, 0},
        {QStringLiteral("custpo"), T, 15},
        {QStringLiteral("dc"), C, 0},
        {QStringLiteral("fob"), T, 10},
        {QStringLiteral("remark"), T,
         remarkLength >= 1 && remarkLength <= 254 ? remarkLength : remarkDefault},
        {QStringLiteral("canceldate"), D, 0},
        {QStringLiteral("srcsono"), T, 10},
        {QStringLiteral("addedinshow"), FieldType::Boolean, 0},
        {QStringLiteral("tdcpercent"), FieldType::Double, 0},
        {QStringLiteral("dcamtentered"), T, 1},
        {QStringLiteral("dropship"), I, 0},
    };
}
}  // namespace detail

// Called without a length, the remark gets 2000; a length of 60 is used as it is, and 300 falls
// back to 2000.
inline FieldList purchaseOrderRecordFields(int remarkLength = 0) {
    return detail::purchaseRecordFields(remarkLength, 2000);
}

// The receipt's and the debit memo's header: the order's up to the remark with the source
// document after the vendor, then their own dates and the version stamp.
inline FieldList purchaseInvoiceRecordFields(bool debitMemo, int remarkLength = 0) {
    const FieldList order = detail::purchaseRecordFields(remarkLength, 1000);
    FieldList f;
    // sono lands right behind custno as the third field. The break comes after the append, so
    // remark itself is kept and the order's tail is left out; without it srcsono, tdcpercent and
    // dcamtentered would be in the list twice, as they are appended again below. The 39 fields
    // through remark and sono make 40.
    for (const FieldDef& d : order) {
        f.append(d);
        if (d.name == QLatin1String("custno"))
            f.append({QStringLiteral("sono"), FieldType::Text, 10});
        if (d.name == QLatin1String("remark"))
            break;
    }
    const auto D = FieldType::Date;
    f.append({QStringLiteral("versionstamp"), FieldType::Integer, 0});
    f.append({QStringLiteral("duedate"), D, 0});
    f.append({QStringLiteral("dcdate"), D, 0});
    // A debit memo goes without eta, datereceived and dropship, which gives a receipt 49 fields
    // and a memo 46. Positions therefore differ from here on: srcsono is the 46th field of a
    // receipt but the 44th of a memo.
    if (!debitMemo) {
        f.append({QStringLiteral("eta"), D, 0});
        f.append({QStringLiteral("datereceived"), D, 0});
    }
    f.append({QStringLiteral("srcsono"), FieldType::Text, 10});
    f.append({QStringLiteral("tdcpercent"), FieldType::Double, 0});
    f.append({QStringLiteral("dcamtentered"), FieldType::Text, 1});
    if (!debitMemo)
        f.append({QStringLiteral("dropship"), FieldType::Integer, 0});
    return f;
}

// The lines of the three documents; a receipt's and a memo's name the line they came from.
inline FieldList purchaseDetailRecordFields(bool sourceLine) {
    const auto T = FieldType::Text;
    const auto Dbl = FieldType::Double;
    const auto D = FieldType::Date;
    FieldList f = {
        {QStringLiteral("invno"), T, 10},
        {QStringLiteral("itemno"), T, 25},
        {QStringLiteral("description"), T, 45},
        {QStringLiteral("qord"), Dbl, 0},
        {QStringLiteral("qshp"), Dbl, 0},
        {QStringLiteral("qbord"), Dbl, 0},
        {QStringLiteral("um"), T, 5},
        {QStringLiteral("weight"), Dbl, 0},
        {QStringLiteral("unit"), Dbl, 0},
        {QStringLiteral("extended"), Dbl, 0},
        {QStringLiteral("actualqty"), Dbl, 0},
        {QStringLiteral("itype"), T, 2},
        {QStringLiteral("rowtext"), T, 10},
        {QStringLiteral("coltext"), T, 10},
        {QStringLiteral("invdate"), D, 0},
        {QStringLiteral("shpdate"), D, 0},
        {QStringLiteral("canceldate"), D, 0},
        {QStringLiteral("linenum"), FieldType::Integer, 0},
        {QStringLiteral("colpos"), FieldType::Integer, 0},
        {QStringLiteral("scalefactor"), Dbl, 0},
        {QStringLiteral("autonum"), T, 14},
    };
    // Appended ahead of editflag so that editflag stays last in both shapes: 22 fields without the
    // source line, 23 with it.
    if (sourceLine)
        f.append({QStringLiteral("soautonum"), T, 14});
    f.append({QStringLiteral("editflag"), T, 1});
    return f;
}

}  // namespace forms
