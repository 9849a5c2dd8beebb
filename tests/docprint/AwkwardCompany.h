#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "tests/docprint/PrintFixture.h"

// A company of awkward data for every document print program: codes and document numbers of
// ten letters W and M (each its own, so that a page shows which one it printed), names of 50
// letters without a blank, and one of each document the programs print, written straight into
// its tables.
namespace awkward {

inline const QString kCustomer = QStringLiteral("WWWWWWWWWW");
inline const QString kVendor = QStringLiteral("WWWWWWWWWM");
inline const QString kItem = QStringLiteral("WMWMWMWMWM");
inline const QString kSalesperson = QStringLiteral("MWWWWWWWWW");
inline const QString kInvoice = QStringLiteral("WWWWWWWWMW");
inline const QString kCreditMemo = QStringLiteral("WWWWWWWMWW");
inline const QString kOrder = QStringLiteral("WWWWWWMWWW");
inline const QString kPurchaseOrder = QStringLiteral("WWWWWMWWWW");
inline const QString kReceipt = QStringLiteral("WWWWMWWWWW");
inline const QString kDebitMemo = QStringLiteral("WWWMWWWWWW");
inline const QString kCheck = QStringLiteral("WWMWWWWWWW");
inline const QString kRefund = QStringLiteral("WMWWWWWWWW");
inline const QString kArInvoice = QStringLiteral("MWMWMWMWMW");
inline const QString kVendorInvoice = QStringLiteral("MMWWWWWWWW");  // the receipt's
// A terms code of the six characters a terms code has at most, named in words that wrap.
inline const QString kTerms = QStringLiteral("WWWWWW");
inline const QString kTermsName = QStringLiteral("Cash on delivery");

// 50 letters, no blank: a name that cannot wrap between words.
inline QString longName(QStringView stem) {
    QString s = stem.toString();
    while (s.size() < 50)
        s += u'w';
    return s.left(50);
}

// Words to the length of a field: as many as fill it, the last one cut.
inline QString filled(QStringView words, int length) {
    QString s;
    while (s.size() < length)
        s += (s.isEmpty() ? QString() : QStringLiteral(" ")) + words.toString();
    s.truncate(length);
    return s;
}

// Addresses as long as the forms take them (50 letters a line, 30 the city); the company's
// own lines as long as the company screen takes them (100 letters).
inline const QString kStreet = filled(u"Unit 4471 Westwood Wharf Industrial Estate", 50);
inline const QString kStreet2 = filled(u"Building Seventeen Loading Dock Gate North", 50);
inline const QString kCity = filled(u"Westwood Wharf Industrial Park", 30);
inline const QString kZip = QStringLiteral("97301-1234");
// A ship-via code of two words, which wraps where its cell is narrow.
inline const QString kShipVia = QStringLiteral("UPS GROUND");

// The numbers of one document of each kind, and the vendor invoice number of its receipt.
struct Documents {
    QString invoice, creditMemo, arInvoice, order, purchaseOrder, receipt, debitMemo, check, refund,
        vendorInvoice;
};
// Documents of one line each.
inline const Documents kOneLine{kInvoice, kCreditMemo, kArInvoice, kOrder,  kPurchaseOrder,
                                kReceipt, kDebitMemo,  kCheck,     kRefund, kVendorInvoice};
// Documents of 140 lines each, every line its own item and description: several pages.
inline const Documents kLong{QStringLiteral("MMMWWWWWWM"),
                             QStringLiteral("MMMWWWWWMW"),
                             QStringLiteral("MMMWWWWWMM"),
                             QStringLiteral("MMMWWWWMWW"),
                             QStringLiteral("MMMWWWWMWM"),
                             QStringLiteral("MMMWWWWMMW"),
                             QStringLiteral("MMMWWWWMMM"),
                             QString(),
                             QString(),
                             QStringLiteral("MMMWWWMWMW")};
inline constexpr int kLongLines = 140;

// The item of line n of a document: the awkward item on the first line, then items of ten
// letters "WM" and the line's number in W and M.
inline QString lineItem(int n) {
    if (n == 1)
        return kItem;
    QString code = QStringLiteral("WMWWWWWWWW");
    for (int i = 9, v = n; i >= 2 && v > 0; --i, v /= 2)
        code[i] = v % 2 ? u'M' : u'W';
    return code;
}
// Its description: 50 letters without a blank on a document of one line; on a longer one a
// description of words of its own.
inline QString lineDescription(int n, int lines) {
    if (lines == 1)
        return longName(u"Widewoolwinterwrapwithwovenwhorls");
    return filled(
        QStringLiteral("%1 Wide wool winter wrap with woven whorls").arg(n, 3, 10, QChar(u'0')),
        50);
}
inline QString lineKey(const QString& number, int n) {
    return number + QStringLiteral("-%1").arg(n, 4, 10, QChar(u'0'));
}

// A document's ship-to address in the given state, as long as the forms take it.
inline QVariantMap shipTo(const QString& name, const QString& state) {
    return {{"sadressname", name}, {"saddress1", kStreet}, {"saddress2", kStreet2},
            {"scity", kCity},      {"sstate", state},      {"szip", kZip}};
}
inline QVariantMap with(QVariantMap row, const QVariantMap& more) {
    row.insert(more);
    return row;
}

inline void addDocuments(PrintFixture& f, const Documents& n, int lines) {
    const QString name = longName(u"Wholesalewombatwareswestwoodwharf");
    // The long documents' lines of fifty pieces at 199.99: amounts a line's cells hold, and
    // totals that run to seven figures before the point, wider than a total of a few lines.
    const double quantity = lines == 1 ? 2 : 50;
    const double unit = lines == 1 ? 10 : 199.99;
    const double extended = quantity * unit;
    const double amount = extended * lines;

    // The sales invoice, the credit memo and the receivables invoice of the customer.
    const QVariantMap sale = with(shipTo(name, QStringLiteral("IL")), {{"custno", kCustomer},
                                                                       {"salesman", kSalesperson},
                                                                       {"shipvia", kShipVia},
                                                                       {"terms", kTerms},
                                                                       {"amount", amount},
                                                                       {"total", amount + 10},
                                                                       {"balance", amount + 10}});
    QVariantMap memo = sale;
    memo.insert("type", "C/M");
    for (const auto& [number, fields] :
         {std::pair{n.invoice, sale}, std::pair{n.creditMemo, memo}}) {
        f.addInvoice(number, fields);
        for (int i = 1; i <= lines; ++i)
            f.addLine(number, i, lineItem(i), quantity,
                      {{"description", lineDescription(i, lines)},
                       {"qord", quantity},
                       {"unit", unit},
                       {"extended", extended}});
    }
    QVariantMap ar = sale;
    ar.insert("arinvflag", 1);
    ar.insert("tax", 0);
    ar.insert("freight", 0);
    ar.insert("total", amount);
    ar.insert("balance", amount);
    f.addInvoice(n.arInvoice, ar);
    for (int i = 1; i <= lines; ++i)
        f.insert("arinvdetail", {{"autonum", lineKey(n.arInvoice, i)},
                                 {"invno", n.arInvoice},
                                 {"linenum", i},
                                 {"acctno", QString::number(4000 + i)},
                                 {"acctname", lineDescription(i, lines)},
                                 {"amount", extended}});

    // The sales order.
    f.insert("so", with(shipTo(name, QStringLiteral("OR")), {{"invno", n.order},
                                                             {"custno", kCustomer},
                                                             {"invdate", QDate(2024, 3, 1)},
                                                             {"orddate", QDate(2024, 2, 28)},
                                                             {"terms", kTerms},
                                                             {"custpo", "PO-9"},
                                                             {"salesman", kSalesperson},
                                                             {"shipvia", kShipVia},
                                                             {"fob", "ORIGIN"},
                                                             {"amount", amount},
                                                             {"freight", 0},
                                                             {"dc", 0},
                                                             {"total", amount},
                                                             {"remark", "Call before delivery"},
                                                             {"ordtype", 0},
                                                             {"ordstatus", 0}}));
    for (int i = 1; i <= lines; ++i)
        f.insert("sodetail", {{"autonum", lineKey(n.order, i)},
                              {"invno", n.order},
                              {"linenum", i},
                              {"itemno", lineItem(i)},
                              {"itype", "I"},
                              {"description", lineDescription(i, lines)},
                              {"qord", quantity},
                              {"qbord", 0},
                              {"unit", unit},
                              {"extended", extended}});

    // The purchase order, the receipt and the debit memo of the vendor.
    f.insert("po", with(shipTo(name, QStringLiteral("OR")), {{"invno", n.purchaseOrder},
                                                             {"custno", kVendor},
                                                             {"invdate", QDate(2024, 5, 2)},
                                                             {"orddate", QDate(2024, 5, 9)},
                                                             {"canceldate", QDate(2024, 6, 1)},
                                                             {"terms", kTerms},
                                                             {"shipvia", kShipVia},
                                                             {"salesman", kSalesperson},
                                                             {"fob", "ORIGIN"},
                                                             {"payflag", 0},
                                                             {"ordtype", 0},
                                                             {"freight", 0},
                                                             {"tax", 0},
                                                             {"dc", 0},
                                                             {"remark", "Call first"},
                                                             {"scountry", "USA"},
                                                             {"ordstatus", 0}}));
    for (int i = 1; i <= lines; ++i)
        f.insert("podetail", {{"autonum", lineKey(n.purchaseOrder, i)},
                              {"invno", n.purchaseOrder},
                              {"itemno", lineItem(i)},
                              {"itype", "I"},
                              {"description", lineDescription(i, lines)},
                              {"qord", quantity},
                              {"qbord", 0},
                              {"qshp", 0},
                              {"um", "EA"},
                              {"unit", unit},
                              {"extended", extended}});
    for (const auto& [number, type] :
         {std::pair{n.receipt, "INV"}, std::pair{n.debitMemo, "D/M"}}) {
        f.insert("poinv",
                 {{"invno", number},
                  {"type", type},
                  {"apinvflag", 0},
                  {"custno", kVendor},
                  {"invdate", QDate(2024, 5, 2)},
                  {"custpo", type == QLatin1String("INV") ? n.vendorInvoice : n.purchaseOrder},
                  {"terms", kTerms},
                  {"salesman", kSalesperson},
                  {"shipvia", kShipVia},
                  {"fob", "ORIGIN"},
                  {"amount", amount},
                  {"freight", 0},
                  {"tax", 0},
                  {"dc", 0},
                  {"total", amount},
                  {"remark", "Dock 3"},
                  {"ordstatus", 0}});
        for (int i = 1; i <= lines; ++i)
            f.insert("poinvdetail", {{"autonum", lineKey(number, i)},
                                     {"invno", number},
                                     {"linenum", i},
                                     {"itemno", lineItem(i)},
                                     {"itype", "I"},
                                     {"description", lineDescription(i, lines)},
                                     {"qord", quantity},
                                     {"qshp", quantity},
                                     {"unit", unit},
                                     {"extended", extended}});
    }
    if (n.check.isEmpty())
        return;

    // The vendor's check paying the receipt, and the customer's refund of the credit memo.
    f.insert("apcheck", {{"transnum", n.check},
                         {"type", "PAY"},
                         {"vendno", kVendor},
                         {"custno", kVendor},
                         {"custname", longName(u"Westwoodwharfwarehousewholesale")},
                         {"paymentdate", QDate(2025, 6, 1)},
                         {"amount", amount},
                         {"cardno", "004711"},
                         {"memo", "June deliveries"}});
    f.insert("appay", {{"transnum", n.check},
                       {"transnumseq", "0001"},
                       {"type", "PAY"},
                       {"custno", kVendor},
                       {"invno", n.receipt},
                       {"invdate", QDate(2024, 5, 2)},
                       {"amount", amount}});
    f.insert("apcheck", {{"transnum", n.refund},
                         {"type", "RFN"},
                         {"vendno", kCustomer},
                         {"custno", kCustomer},
                         {"custname", name},
                         {"paymentdate", QDate(2025, 6, 1)},
                         {"amount", amount},
                         {"memo", "Refund"}});
    f.insert("arpay", {{"transnum", n.refund},
                       {"transnumseq", "0001"},
                       {"type", "RFN"},
                       {"custno", kCustomer},
                       {"invno", n.creditMemo},
                       {"invdate", QDate(2024, 3, 1)},
                       {"amount", amount}});
}

// The company, its customer, vendor, salesperson and terms, and its documents: one of each kind
// of one line, and one of each kind but the checks of 140 lines.
inline void addCompany(PrintFixture& f) {
    f.db.db().execute(
        "UPDATE companyinfo SET CompanyName = ?, address1 = ?, address2 = ?, tel = ?, fax = ?",
        {filled(u"Harbor Supply Wholesale Distribution and Warehousing Company", 100),
         filled(u"Pier 39 Harbor Industrial Estate Container Terminal Road", 100),
         filled(u"Portland Oregon 97201-4455 United States of America", 100),
         QStringLiteral("503-555-0100 ext. 4471"), QStringLiteral("503-555-0101 ext. 4472")});
    const QString name = longName(u"Wholesalewombatwareswestwoodwharf");
    f.addCustomer(kCustomer, name, kStreet, kStreet2, kCity, QStringLiteral("OH"), kZip);
    f.insert("vendor", {{"uid", kVendor},
                        {"uname", longName(u"Westwoodwharfwarehousewholesale")},
                        {"address1", kStreet},
                        {"address2", kStreet2},
                        {"city", kCity},
                        {"st", "OR"},
                        {"zip", kZip},
                        {"tel", "503-555-0199"}});
    f.insert("employee", {{"uid", kSalesperson}, {"uname", longName(u"Walterwendellwhitworth")}});
    f.insert("terms", {{"uid", kTerms}, {"uname", kTermsName}});
    // The thousand rows of the long documents in one transaction.
    f.db.db().begin();
    addDocuments(f, kOneLine, 1);
    addDocuments(f, kLong, kLongLines);
    f.db.db().commit();
}

}  // namespace awkward
