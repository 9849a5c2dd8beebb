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

inline void addCompany(PrintFixture& f) {
    const QString name = longName(u"Wholesalewombatwareswestwoodwharf");
    f.addCustomer(kCustomer, name, QStringLiteral("5 Elm St"), QVariant(), QStringLiteral("Dayton"),
                  QStringLiteral("OH"), QStringLiteral("45402"));
    f.insert("vendor", {{"uid", kVendor},
                        {"uname", longName(u"Westwoodwharfwarehousewholesale")},
                        {"address1", "4 Mill Rd"},
                        {"city", "Salem"},
                        {"st", "OR"},
                        {"zip", "97301"},
                        {"tel", "503-555-0199"}});
    f.insert("employee", {{"uid", kSalesperson}, {"uname", longName(u"Walterwendellwhitworth")}});
    f.insert("terms", {{"uid", kTerms}, {"uname", kTermsName}});
    const QString description = longName(u"Widewoolwinterwrapwithwovenwhorls");

    // The sales invoice, the credit memo and the receivables invoice of the customer.
    const QVariantMap sale{{"custno", kCustomer},
                           {"salesman", kSalesperson},
                           {"sadressname", name},
                           {"terms", kTerms}};
    f.addInvoice(kInvoice, sale);
    f.addLine(kInvoice, 1, kItem, 2, {{"description", description}, {"qord", 2}});
    QVariantMap memo = sale;
    memo.insert("type", "C/M");
    f.addInvoice(kCreditMemo, memo);
    f.addLine(kCreditMemo, 1, kItem, 2, {{"description", description}, {"qord", 2}});
    QVariantMap ar = sale;
    ar.insert("arinvflag", 1);
    ar.insert("tax", 0);
    f.addInvoice(kArInvoice, ar);
    f.insert("arinvdetail", {{"autonum", kArInvoice + QStringLiteral("-1")},
                             {"invno", kArInvoice},
                             {"linenum", 1},
                             {"acctno", "4000"},
                             {"acctname", description},
                             {"amount", 20}});

    // The sales order.
    f.insert("so", {{"invno", kOrder},
                    {"custno", kCustomer},
                    {"invdate", QDate(2024, 3, 1)},
                    {"orddate", QDate(2024, 2, 28)},
                    {"terms", kTerms},
                    {"custpo", "PO-9"},
                    {"salesman", kSalesperson},
                    {"shipvia", "UPS"},
                    {"fob", "ORIGIN"},
                    {"sadressname", name},
                    {"saddress1", "7 Quay St"},
                    {"scity", "Astoria"},
                    {"sstate", "OR"},
                    {"szip", "97103"},
                    {"amount", 20},
                    {"freight", 0},
                    {"dc", 0},
                    {"total", 20},
                    {"remark", "Call before delivery"},
                    {"ordtype", 0},
                    {"ordstatus", 0}});
    f.insert("sodetail", {{"autonum", kOrder + QStringLiteral("-1")},
                          {"invno", kOrder},
                          {"linenum", 1},
                          {"itemno", kItem},
                          {"itype", "I"},
                          {"description", description},
                          {"qord", 2},
                          {"qbord", 0},
                          {"unit", 10},
                          {"extended", 20}});

    // The purchase order, the receipt and the debit memo of the vendor.
    f.insert("po", {{"invno", kPurchaseOrder},
                    {"custno", kVendor},
                    {"invdate", QDate(2024, 5, 2)},
                    {"orddate", QDate(2024, 5, 9)},
                    {"canceldate", QDate(2024, 6, 1)},
                    {"terms", kTerms},
                    {"shipvia", "TRUCK"},
                    {"salesman", kSalesperson},
                    {"fob", "ORIGIN"},
                    {"payflag", 0},
                    {"ordtype", 0},
                    {"freight", 0},
                    {"tax", 0},
                    {"dc", 0},
                    {"remark", "Call first"},
                    {"ordstatus", 0}});
    f.insert("podetail", {{"autonum", kPurchaseOrder + QStringLiteral("-1")},
                          {"invno", kPurchaseOrder},
                          {"itemno", kItem},
                          {"itype", "I"},
                          {"description", description},
                          {"qord", 2},
                          {"qbord", 0},
                          {"qshp", 0},
                          {"um", "EA"},
                          {"unit", 10},
                          {"extended", 20}});
    for (const auto& [number, type] : {std::pair{kReceipt, "INV"}, std::pair{kDebitMemo, "D/M"}}) {
        f.insert("poinv",
                 {{"invno", number},
                  {"type", type},
                  {"apinvflag", 0},
                  {"custno", kVendor},
                  {"invdate", QDate(2024, 5, 2)},
                  {"custpo", type == QLatin1String("INV") ? kVendorInvoice : kPurchaseOrder},
                  {"terms", kTerms},
                  {"salesman", kSalesperson},
                  {"shipvia", "TRUCK"},
                  {"fob", "ORIGIN"},
                  {"amount", 20},
                  {"freight", 0},
                  {"tax", 0},
                  {"dc", 0},
                  {"total", 20},
                  {"remark", "Dock 3"},
                  {"ordstatus", 0}});
        f.insert("poinvdetail", {{"autonum", number + QStringLiteral("-1")},
                                 {"invno", number},
                                 {"linenum", 1},
                                 {"itemno", kItem},
                                 {"itype", "I"},
                                 {"description", description},
                                 {"qord", 2},
                                 {"qshp", 2},
                                 {"unit", 10},
                                 {"extended", 20}});
    }

    // The vendor's check paying the receipt, and the customer's refund of the credit memo.
    f.insert("apcheck", {{"transnum", kCheck},
                         {"type", "PAY"},
                         {"vendno", kVendor},
                         {"custno", kVendor},
                         {"custname", longName(u"Westwoodwharfwarehousewholesale")},
                         {"paymentdate", QDate(2025, 6, 1)},
                         {"amount", 20},
                         {"cardno", "004711"},
                         {"memo", "June deliveries"}});
    f.insert("appay", {{"transnum", kCheck},
                       {"transnumseq", "0001"},
                       {"type", "PAY"},
                       {"custno", kVendor},
                       {"invno", kReceipt},
                       {"invdate", QDate(2024, 5, 2)},
                       {"amount", 20}});
    f.insert("apcheck", {{"transnum", kRefund},
                         {"type", "RFN"},
                         {"vendno", kCustomer},
                         {"custno", kCustomer},
                         {"custname", name},
                         {"paymentdate", QDate(2025, 6, 1)},
                         {"amount", 20},
                         {"memo", "Refund"}});
    f.insert("arpay", {{"transnum", kRefund},
                       {"transnumseq", "0001"},
                       {"type", "RFN"},
                       {"custno", kCustomer},
                       {"invno", kCreditMemo},
                       {"invdate", QDate(2024, 3, 1)},
                       {"amount", 20}});
}

}  // namespace awkward
