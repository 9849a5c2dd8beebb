/*
 * Fills a test company database with payments and draws one as a check into a page writer, so that
 * tests can read the recorded pages. The row builders share one insert, and a payment, its applied
 * lines and its G/L lines are tied together only by the transnum the caller repeats. The fixture
 * owns the database, the table connected to it and the writer, and adds the vendor and customer on
 * construction. A test then adds its payment and lines, calls draw, and reads the result through
 * document.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <memory>

#include "base/SqliteConnection.h"
#include "common/DirectTable.h"
#include "docprint/checkprint/CheckLayout.h"
#include "tests/support/TestDatabase.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PaintPage.h"

// Payments as the cash forms store them (apcheck with its applied lines in appay or arpay and
// its G/L lines in glckdetail), and the invoices and names the check reads, in a company
// database.
class CheckRecords {
public:
    // Keeps only a reference, so the database must outlive this object.
    explicit CheckRecords(TestDatabase& database) : m_db(database) {}

    // Vendor V100 and customer C200 with their addresses.
    void addNames() {
        insert("vendor", {{"uid", "V100"},
                          {"uname", "Delta Paper Mills"},
                          {"address1", "40 Mill Road"},
                          {"address2", "Suite 5"},
                          {"city", "Dayton"},
                          {"st", "OH"},
                          {"zip", "45402"}});
        insert("customer", {{"uid", "C200"},
                            {"uname", "Acme Stores"},
                            {"address1", "1 Main St"},
                            {"city", "Springfield"},
                            {"st", "IL"},
                            {"zip", "62701"}});
    }

    // A payment; fields override the vendor payment's columns.
    void addPayment(const QString& transnum, const QVariantMap& fields = {}) {
        QVariantMap row{{"transnum", transnum},
                        {"type", "PAY"},
                        {"vendno", "V100"},
                        {"custno", "V100"},
                        {"custname", "Delta Paper Mills"},
                        {"paymentdate", QDate(2025, 6, 1)},
                        {"amount", 1234.5},
                        {"cardno", "004711"},
                        {"memo", "June deliveries"}};
        // A key already in the row is replaced and a new one becomes an extra column, so a refund
        // can pass its own type and custno here.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        insert("apcheck", row);
    }

    // Applied lines of a vendor payment, each on a vendor invoice of its own.
    void addApLines(const QString& transnum, int count, const QString& vendor = "V100") {
        for (int i = 1; i <= count; ++i) {
            // The payment's number is part of the invoice number, so two payments never share one:
            // P1 gives P1-I001, P1-I002. A second call for the same payment starts again at 1 and
            // repeats them.
            const QString invno = QStringLiteral("%1-I%2").arg(transnum).arg(i, 3, 10, QChar('0'));
            insert("poinv", {{"invno", invno},
                             {"type", "INV"},
                             {"custno", vendor},
                             {"custpo", QStringLiteral("VI%1").arg(i)}});
            // Amounts grow by line to tell the rows apart: three lines carry 10, 20 and 30, in all
            // 60, whatever amount the payment row holds.
            insert("appay", {{"transnum", transnum},
                             {"transnumseq", QStringLiteral("%1").arg(i, 4, 10, QChar('0'))},
                             {"type", "PAY"},
                             {"custno", vendor},
                             {"invno", invno},
                             {"invdate", QDate(2025, 5, 1).addDays(i)},
                             {"amount", 10.0 * i}});
        }
    }

    // Applied lines of a refund, each on a sales invoice of its own.
    void addArLines(const QString& transnum, int count, const QString& customer = "C200") {
        for (int i = 1; i <= count; ++i) {
            // Numbered from S5001 without the transnum, so lines of two refunds in one database
            // name the same invoices.
            const QString invno = QStringLiteral("S%1").arg(5000 + i);
            insert("soinv", {{"invno", invno}, {"type", "INV"}, {"custno", customer}});
            insert("arpay", {{"transnum", transnum},
                             {"transnumseq", QStringLiteral("%1").arg(i, 4, 10, QChar('0'))},
                             {"type", "RFN"},
                             {"custno", customer},
                             {"invno", invno},
                             {"invdate", QDate(2025, 4, 1).addDays(i)},
                             {"amount", 5.0 * i}});
        }
    }

    // Here invno holds the payment's transnum, not an invoice number. Two lines carry 1.5 and 3.0.
    void addGlLines(const QString& transnum, int count) {
        for (int i = 1; i <= count; ++i)
            insert("glckdetail",
                   {{"autonum", QStringLiteral("%1-%2").arg(transnum).arg(i, 4, 10, QChar('0'))},
                    {"invno", transnum},
                    {"linenum", i},
                    {"itemno", QStringLiteral("61%1").arg(i)},
                    {"description", QStringLiteral("Expense %1").arg(i)},
                    {"amount", 1.5 * i}});
    }

    void insert(const QString& table, const QVariantMap& row) {
        QStringList marks;
        for (int i = 0; i < row.size(); ++i)
            marks << "?";
        // QVariantMap keeps its keys sorted, and keys() and values() run in that same order, so
        // each value meets its column. A soinv row becomes (custno, invno, type) with C200, S5001,
        // INV. Table and column names go into the SQL as text; only the values are bound.
        m_db.db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table, row.keys().join(", "), marks.join(", ")),
                          row.values());
    }

private:
    TestDatabase& m_db;
};

// The check drawn on a page writer at a fixed time by user JANE.
class CheckFixture : public CheckRecords {
public:
    // The base is built before db, so it may only bind the reference; inserting has to wait for
    // the body.
    CheckFixture() : CheckRecords(db) {
        table = std::make_unique<DirectTable>(db.connect());
        addNames();
    }

    static QDateTime printTime() { return QDateTime(QDate(2025, 6, 10), QTime(14, 5, 30)); }

    checkprint::CheckOutcome draw(const QString& number) {
        return checkprint::CheckPrint({*table, writer, printTime(), QStringLiteral("JANE")},
                                      number);
    }

    // Valid only once draw has given the writer a document, as the pointer is not checked.
    const page::Document& document() const { return *writer.document(); }

    // Declared before table, so the table is destroyed while its database still exists.
    TestDatabase db;
    std::unique_ptr<DirectTable> table;
    page::PageWriter writer;
};

// Every page into PNG files when LEDGER_PRINT_PNG names a prefix.
inline void renderCheckPages(const page::Document& d, const QString& name) {
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    for (int n = 1; n <= d.pageCount(); ++n) {
        QImage img(1275, 1650, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so it is filled before painting.
        img.fill(Qt::white);
        QPainter p(&img);
        page::paintPage(d.page(n), p, QRectF(0, 0, 1275, 1650));
        p.end();
        img.save(QStringLiteral("%1-%2-%3.png").arg(prefix, name).arg(n));
    }
}
