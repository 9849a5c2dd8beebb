/*
 * Seeds sales orders in a test company database and turns the drawn pages back into text rows or
 * PNG files. The base constructor opens the database, this one adds the customer the orders name,
 * and tests then write orders, lines and items before a layout runs over a context made from an
 * orders window. Writes go straight to the tables, so totals and statuses are whatever the test
 * gives. The free functions need only a finished document.
 */
#pragma once

#include <QImage>
#include <QPainter>

#include "tests/docprint/PrintFixture.h"
#include "ui/page/PaintPage.h"

// Sales orders for the order layouts: customer C100 with every address field, orders of C100
// written straight into so and sodetail, items with their lots in itemcopy.
class OrderFixture : public PrintFixture {
public:
    OrderFixture() {
        insert("customer", {{"uid", "C100"},
                            {"uname", "Bayside Traders"},
                            {"address1", "5 Pier Road"},
                            {"address2", "Suite 2"},
                            {"city", "Salem"},
                            {"st", "OR"},
                            {"zip", "97301"},
                            {"tel", "503-555-0199"},
                            {"contact", "Dana Lee"},
                            {"country", "USA"}});
    }

    void addOrder(const QString& invno, const QVariantMap& fields = {}) {
        // The default amounts agree: 1234.5 + 10 freight - 5 dc = 1239.5 total. Nothing here
        // recomputes total, so a test that overrides one of them passes the others as well if they
        // are to agree.
        QVariantMap row{{"invno", invno},
                        {"custno", "C100"},
                        {"invdate", QDate(2024, 3, 1)},
                        {"orddate", QDate(2024, 2, 28)},
                        {"terms", "NET30"},
                        {"custpo", "PO-9"},
                        {"salesman", "JD"},
                        {"shipvia", "UPS"},
                        {"fob", "ORIGIN"},
                        {"sadressname", "Bayside Dock"},
                        {"saddress1", "7 Quay St"},
                        {"saddress2", "Gate 3"},
                        {"scity", "Astoria"},
                        {"sstate", "OR"},
                        {"szip", "97103"},
                        {"scountry", "USA"},
                        {"amount", 1234.5},
                        {"freight", 10},
                        {"dc", 5},
                        {"tdcpercent", 2.5},
                        {"dcamtentered", "Y"},
                        {"total", 1239.5},
                        {"remark", "Call before delivery"},
                        {"ordtype", 0},
                        {"ordstatus", 0}};
        // QVariantMap::insert replaces the value under an existing key, and a new key becomes one
        // more column of the INSERT. Keys are case-sensitive: "Total" would stand beside "total"
        // instead of replacing it.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        insert("so", row);
    }

    void addOrderLine(const QString& invno, int linenum, const QString& itemno, double qord,
                      const QVariantMap& fields = {}) {
        QVariantMap row{
            {"autonum", QStringLiteral("%1-%2").arg(invno).arg(linenum, 4, 10, QChar('0'))},
            {"invno", invno},
            {"linenum", linenum},
            {"itemno", itemno},
            {"itype", "I"},
            {"description", "Widget " + itemno},
            {"qord", qord},
            {"qbord", 0},
            {"unit", 10},
            {"extended", 10 * qord}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        insert("sodetail", row);
    }
    // Numbering starts at 1 on each call, so a second call for the same order repeats the autonum
    // values of the first.
    void addOrderLines(const QString& invno, int count) {
        for (int i = 1; i <= count; ++i)
            addOrderLine(invno, i, QStringLiteral("IT%1").arg(i, 3, 10, QChar('0')), 1);
    }

    void addItem(const QString& uid, const QVariant& lotno, const QString& row = QString()) {
        insert("itemcopy", {{"uid", uid}, {"itemrow", row}, {"itemcol", ""}, {"lotno", lotno}});
    }

    // The order must exist, since the query's result is dereferenced directly.
    int orderStatus(const QString& invno) {
        return db.db().queryValue("SELECT ordstatus FROM so WHERE invno = ?", {invno})->toInt();
    }

    static PrintWindow orders(const QString& from, const QString& to, bool picking) {
        PrintWindow w = range(from, to);
        w.pickingSheets = picking;
        return w;
    }
};

// The rows of a page as drawn: the texts of one writer call joined by "|", in drawing order.
inline QStringList drawnRows(const page::Document& d, int pageNo) {
    QStringList rows;
    // -1 means no call yet, so the first text opens a row; rows.last() needs a list that is not
    // empty.
    int call = -1;
    for (const page::Op& op : d.page(pageNo).ops) {
        const auto* run = std::get_if<page::TextRun>(&op.what);
        if (!run)
            continue;
        // Only text runs move call on, so a rule drawn between two texts of one call does not
        // split their row. Texts A, B, C from calls 4, 4, 5 give "A|B" and "C".
        if (op.call == call)
            rows.last() += u'|' + run->text;
        else
            rows << run->text;
        call = op.call;
    }
    return rows;
}

// Every page into /tmp PNG files when LEDGER_PRINT_PNG names a prefix.
inline void renderOrderPages(const page::Document& d, const QString& name) {
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    for (int n = 1; n <= d.pageCount(); ++n) {
        QImage img(850, 1100, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        page::paintPage(d.page(n), p, QRectF(0, 0, 850, 1100));
        // The painter has to finish with the image before the image is saved.
        p.end();
        img.save(QStringLiteral("%1-%2-%3.png").arg(prefix, name).arg(n));
    }
}

// The head of the first page at three times the size into a PNG file when
// LEDGER_PRINT_PNG names a prefix.
inline void renderOrderHead(const page::Document& d, const QString& name) {
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    QImage img(2550, 1200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The page is scaled to 2550 by 3300, but the image is only 1200 high, so the painter clips
    // the rest: of an 11 inch sheet the top 4 inches remain.
    page::paintPage(d.page(1), p, QRectF(0, 0, 2550, 3300));
    p.end();
    img.save(QStringLiteral("%1-%2.png").arg(prefix, name));
}
