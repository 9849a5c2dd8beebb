/*
 * Builds the empty in-memory record sets for the header and the lines of a sales order. Two field
 * lists give names, types and least text widths, and widened() raises those widths from the schema
 * tables "so" and "sodetail". Each mf_CreateNewField function makes its list on its first call,
 * keeps it in a static and hands it to create(), which turns an exception from the record set into
 * false. A schema width therefore has to be in place before the first order is set up.
 */
#include "terminal/handorder/SoRecordsets.h"

#include <exception>

#include "server/schema/Schema.h"

namespace {

// The size given here is a minimum: widened() may raise it but never lowers it.
FieldDef t(const char* name, int size) {
    return {QString::fromLatin1(name), FieldType::Text, size};
}
// Size 0 goes with the types that have no text width; widened() leaves such fields as they are.
FieldDef f(const char* name, FieldType type) {
    return {QString::fromLatin1(name), type, 0};
}

// A text field takes at least the width of the column of table it is stored in, so that every
// customer and item the tables hold fits into the order.
FieldList widened(FieldList fields, const char* table) {
    // A table name the schema doesn't know gives null here, and then every field keeps its
    // declared width.
    const schema::Table* t = schema::findTable(QString::fromLatin1(table));
    for (FieldDef& f : fields) {
        const schema::Column* c = t ? t->column(f.name) : nullptr;
        // Both sides must be text, so a field whose column has another type keeps its own
        // definition. With a declared width of 10, a column of 15 gives 15 and a column of 8
        // leaves 10. A field without a column of the same name is skipped too.
        if (f.type == FieldType::Text && c && c->type == FieldType::Text)
            f.size = qMax(f.size, c->size);
    }
    return fields;
}

// Replaces whatever rs held with a new record set, so rows of an earlier order don't carry over
// into the next.
bool create(Recordset& rs, const FieldList& fields) {
    try {
        // When inMemory throws, the assignment isn't reached and rs still holds its former
        // contents; a caller must not go on with it after false.
        rs = Recordset::inMemory(fields);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Amounts such as freight and total are Currency, while rates, percents and the weight are Double.
// A name must match its column in "so" for the width to follow the schema; a misspelt one silently
// stays at the width written here.
FieldList soHeaderFields() {
    const auto D = FieldType::Date;
    const auto M = FieldType::Currency;
    const auto L = FieldType::Integer;
    const auto R = FieldType::Double;
    return widened({t("invno", 10),
                    t("custno", 10),
                    f("invdate", D),
                    f("amount", M),
                    t("memo", 30),
                    f("balance", M),
                    f("freight", M),
                    f("tax", M),
                    f("total", M),
                    f("paydate", D),
                    f("payflag", L),
                    f("inputdate", D),
                    f("inputtime", FieldType::Time),
                    t("userid", 10),
                    t("ref", 15),
                    t("sadressname", 35),
                    t("saddress1", 35),
                    t("saddress2", 35),
                    t("scity", 20),
                    t("sstate", 3),
                    t("szip", 10),
                    t("scountry", 30),
                    t("badressname", 35),
                    t("baddress1", 35),
                    t("baddress2", 35),
                    t("bcity", 20),
                    t("bstate", 3),
                    t("bzip", 10),
                    t("bcountry", 30),
                    t("terms", 6),
                    t("salesman", 10),
                    t("shipvia", 10),
                    f("shipdate", D),
                    f("ordtype", L),
                    f("ordstatus", L),
                    t("custpo", 15),
                    f("dc", M),
                    f("taxrate", R),
                    f("commission", R),
                    t("fob", 10),
                    t("remark", 100),
                    f("versionstamp", L),
                    f("canceldate", D),
                    t("ordtyperef", 10),
                    t("ordstatusref", 10),
                    t("seasoncode", 10),
                    f("commrate1", R),
                    t("salesman2", 10),
                    f("commrate2", R),
                    t("salesman3", 10),
                    f("commrate3", R),
                    f("orderholddatetime", FieldType::DateTime),
                    t("orderholdby", 10),
                    t("housefactor", 1),
                    t("srcsono", 10),
                    f("nofbox", L),
                    t("deptcode", 10),
                    f("weight", R),
                    f("addedinshow", FieldType::Boolean),
                    t("showname", 25),
                    t("catagory", 15),
                    f("tdcpercent", R),
                    t("dcamtentered", 1)},
                   "so");
}

// Unlike the header, the money values of a line (unit, extended, cost, dcamount) are Double. Some
// names occur in both lists with different types: commission is a Double in the header but a
// one-character text here. The widths of shared names such as invno come from each list's own
// table and can differ.
FieldList soDetailFields() {
    const auto D = FieldType::Date;
    const auto R = FieldType::Double;
    const auto L = FieldType::Integer;
    // The line number is a 32-bit whole number here: the record sets have no wider one, and an
    // order never comes near its range.
    return widened(
        {t("invno", 10),       t("itemno", 25),   t("description", 45), f("qord", R),
         f("qshp", R),         f("qbord", R),     t("um", 5),           f("weight", R),
         f("unit", R),         f("extended", R),  f("cost", R),         t("applytax", 1),
         t("commission", 1),   f("actualqty", R), t("itype", 2),        t("rowtext", 10),
         t("coltext", 10),     f("invdate", D),   f("shpdate", D),      f("canceldate", D),
         f("linenum", L),      f("colpos", L),    f("commrate", R),     f("dcamount", R),
         t("dcamtentered", 1), f("dcpercent", R), f("scalefactor", R),  t("catalogno", 20),
         t("upcno", 20),       t("autonum", 14),  t("editflag", 1)},
        "sodetail");
}

// The field lists are the same for every order: made once.
bool mf_CreateNewFieldSoHeader(Recordset& rs) {
    // The static is filled once, on the first call, and later calls only read it; a schema changed
    // afterwards would not alter these widths.
    static const FieldList fields = soHeaderFields();
    return create(rs, fields);
}

bool mf_CreateNewFieldSoDetail(Recordset& rs) {
    // Kept apart from the header's static, so either record set can be created first.
    static const FieldList fields = soDetailFields();
    return create(rs, fields);
}
