#pragma once

// The record sets that the receivables and payables document forms and the opening-balance
// forms hand to the postings, with every field the forms append.
#include <QDate>
#include <QTime>

#include "base/Money.h"
#include "base/Recordset.h"

namespace openitems {

// The header values a test varies; the rest are what the forms put in.
struct Doc {
    QString custno = QStringLiteral("C1");
    QDate date = QDate(2025, 6, 10);
    Money total = Money::fromCents(10000);
    Money balance = Money::fromCents(10000);
    QString memo = QStringLiteral("office rent");
    QString sono;
};

// receivables: the 65 fields of the receivables forms; otherwise the 49 of the payables invoice
// form.
inline Recordset docHeader(bool receivables, const Doc& d = {}) {
    const auto T = FieldType::Text;
    FieldList f = {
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
    if (receivables) {
        f += FieldList{
            {QStringLiteral("commission"), FieldType::Double, 0},
            {QStringLiteral("sono"), T, 10},
            {QStringLiteral("fob"), T, 10},
            {QStringLiteral("remark"), T, 100},
            {QStringLiteral("versionstamp"), FieldType::Integer, 0},
            {QStringLiteral("duedate"), FieldType::Date, 0},
            {QStringLiteral("dcdate"), FieldType::Date, 0},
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
    Recordset h = Recordset::inMemory(f);
    h.addNew();
    h.setValue(u"custno", d.custno);
    h.setValue(u"invdate", d.date);
    h.setValue(u"shipdate", d.date.addDays(3));
    h.setValue(u"duedate", d.date.addDays(30));
    h.setValue(u"dcdate", d.date.addDays(10));
    h.setValue(u"amount", QVariant::fromValue(d.total));
    h.setValue(u"total", QVariant::fromValue(d.total));
    h.setValue(u"balance", QVariant::fromValue(d.balance));
    h.setValue(u"memo", d.memo);
    h.setValue(u"payflag", 0);
    h.setValue(u"inputdate", QDate(2025, 6, 11));
    h.setValue(u"inputtime", QTime(9, 5, 7));
    h.setValue(u"userid", QStringLiteral("ANN"));
    h.setValue(u"sadressname", QStringLiteral(" None"));
    h.setValue(u"badressname", QStringLiteral("Harbor Supply"));
    h.setValue(u"baddress1", QStringLiteral("1 Pier Rd"));
    h.setValue(u"bcity", QStringLiteral("Portland"));
    h.setValue(u"terms", QStringLiteral("N30"));
    h.setValue(u"salesman", QStringLiteral("JO"));
    h.setValue(u"ordtype", -1);
    h.setValue(u"ordstatus", receivables ? 3 : 0);
    h.setValue(u"custpo", QStringLiteral("REF-7"));
    h.setValue(u"taxrate", 0.0);
    h.setValue(u"sono", d.sono);
    h.setValue(u"fob", QString());
    h.setValue(u"remark", QStringLiteral("quarterly"));
    h.setValue(u"tdcpercent", 2.5);
    h.setValue(u"dcamtentered", QStringLiteral("N"));
    if (receivables) {
        h.setValue(u"commission", 1.5);
        h.setValue(u"housefactor", QStringLiteral("F"));
        h.setValue(u"ordstatusref", QStringLiteral("CR-1"));
        h.setValue(u"deptcode", QStringLiteral("D2"));
        h.setValue(u"salesman2", QStringLiteral("AL"));
        h.setValue(u"commrate1", 3.0);
        h.setValue(u"versionstamp", 0);
    } else {
        h.setValue(u"housefactor", QString());
    }
    h.update();
    return h;
}

struct Line {
    double amount;
    QString autonum;  // the stored key; empty for a line entered since
    int linenum = 1;
    QString acctno = QStringLiteral("6100");
};

inline Recordset glLines(const QList<Line>& lines, const QDate& date = QDate(2025, 6, 10)) {
    Recordset r = Recordset::inMemory({
        {QStringLiteral("invno"), FieldType::Text, 10},
        {QStringLiteral("acctno"), FieldType::Text, 25},
        {QStringLiteral("acctname"), FieldType::Text, 45},
        {QStringLiteral("amount"), FieldType::Double, 0},
        {QStringLiteral("invdate"), FieldType::Date, 0},
        {QStringLiteral("linenum"), FieldType::Integer, 0},
        {QStringLiteral("autonum"), FieldType::Text, 14},
        {QStringLiteral("editflag"), FieldType::Text, 1},
    });
    for (const Line& l : lines) {
        r.addNew();
        r.setValue(u"invno", QStringLiteral("Auto No."));
        r.setValue(u"acctno", l.acctno);
        r.setValue(u"acctname", QStringLiteral("Rent expense"));
        r.setValue(u"amount", l.amount);
        r.setValue(u"invdate", date);
        r.setValue(u"linenum", l.linenum);
        r.setValue(u"autonum", l.autonum);
        r.setValue(u"editflag", QString());
        r.update();
    }
    return r;
}

// One opening-balance row as the forms send it.
struct BegBal {
    QString invno = QStringLiteral("Auto No.");
    double total = 100;
    double balance = 100;
    QString versionstamp;  // empty: a new row
    QString invdate = QStringLiteral("06/10/2025");
    QString custno = QStringLiteral("C1");
};

inline BegBal begBal(const QString& invno, double total, double balance,
                     const QString& versionstamp = {},
                     const QString& invdate = QStringLiteral("06/10/2025")) {
    BegBal b;
    b.invno = invno;
    b.total = total;
    b.balance = balance;
    b.versionstamp = versionstamp;
    b.invdate = invdate;
    return b;
}

inline Recordset begBalRows(const QList<BegBal>& rows) {
    Recordset r = Recordset::inMemory({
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
    });
    for (const BegBal& b : rows) {
        r.addNew();
        r.setValue(u"custno", b.custno);
        r.setValue(u"badressname", QStringLiteral("Harbor Supply"));
        r.setValue(u"invno", b.invno);
        r.setValue(u"invdate", b.invdate);
        r.setValue(u"duedate", QStringLiteral("07/10/2025"));
        r.setValue(u"terms", QStringLiteral("N30"));
        r.setValue(u"balance", b.balance);
        r.setValue(u"total", b.total);
        r.setValue(u"versionstamp", b.versionstamp);
        r.setValue(u"editflag", b.versionstamp.isEmpty() ? QString() : QStringLiteral("Y"));
        r.setValue(u"inputdate", QDate(2025, 6, 11));
        r.setValue(u"inputtime", QTime(9, 5, 7));
        r.setValue(u"userid", QStringLiteral("ANN"));
        r.update();
    }
    return r;
}

}  // namespace openitems
