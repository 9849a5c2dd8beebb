#pragma once

// The field lists of the purchase document forms (order, receipt, debit memo).
#include "server/forms/FormRecord.h"

namespace forms {

inline FieldList purchaseHeaderFields() {
    FieldList f;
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

}  // namespace forms
