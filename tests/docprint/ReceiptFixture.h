/*
 * Writes vendor receipts into the print fixture's database, runs a receipt style over them and
 * picks the resulting pages apart by text and by row. A test adds a receipt and its lines first,
 * then calls run with a window from receipts, and reads the printed documents back from the sink.
 * Rows are recognised by position alone: texts whose boxes share the same top edge.
 */
#pragma once

#include <QDate>
#include <QVariantMap>

#include "docprint/common/DocumentJob.h"
#include "docprint/poinvprint/ReceiptStyles.h"
#include "tests/docprint/PrintFixture.h"

// Receipts (poinv rows of kind "INV") and their lines written straight into the company
// database of a print fixture, with their vendor, and the runs of the receipt styles over them.
class ReceiptFixture : public PrintFixture {
public:
    ReceiptFixture() {
        insert("vendor", {{"uid", "V1"},
                          {"uname", "Valley Mills"},
                          {"address1", "4 Mill Rd"},
                          {"address2", "Suite 9"},
                          {"city", "Salem"},
                          {"st", "OR"},
                          {"zip", "97301"},
                          {"tel", "503-555-0199"}});
    }

    void addReceipt(const QString& invno, const QVariantMap& fields = {}) {
        // custno holds the vendor's uid, by default the one inserted by the constructor. total is
        // 100 + 7.5 freight + 2.5 tax - 4 dc = 106.
        QVariantMap row{{"invno", invno},
                        {"type", "INV"},
                        {"apinvflag", 0},
                        {"custno", "V1"},
                        {"invdate", QDate(2024, 5, 2)},
                        {"custpo", "VI-881"},
                        {"terms", "NET30"},
                        {"shipvia", "TRUCK"},
                        {"fob", "ORIGIN"},
                        {"amount", 100},
                        {"freight", 7.5},
                        {"tax", 2.5},
                        {"dc", 4},
                        {"total", 106},
                        {"remark", "Dock 3"},
                        {"ordstatus", 0}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        insert("poinv", row);
    }

    // Hides the invoice addLine of the base class. The inherited addLines still calls the base
    // version and writes to soinvdetail, so receipt lines are added one by one here.
    void addLine(const QString& invno, int linenum, const QString& itemno, double qshp, double unit,
                 const QVariantMap& fields = {}) {
        QVariantMap row{
            {"autonum", QStringLiteral("%1-%2").arg(invno).arg(linenum, 4, 10, QChar('0'))},
            {"invno", invno},
            {"linenum", linenum},
            {"itemno", itemno},
            {"itype", "I"},
            {"description", "Desc " + itemno},
            {"qshp", qshp},
            {"unit", unit}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        insert("poinvdetail", row);
    }

    static PrintWindow receipts(const QString& from, const QString& to,
                                const QString& copies = "1") {
        PrintWindow w = range(from, to);
        w.copies = copies;
        return w;
    }

    docjob::Outcome run(const docjob::Style& style, const PrintWindow& w, bool preview) {
        // A fresh context for each run picks up company data changed since the last one.
        const LayoutContext ctx = context(w);
        return poinv::runReceipts(ctx, style, preview);
    }
    // job counts from 0 over all runs of this fixture and must be below the number of recorded
    // jobs.
    const page::Document& printed(int job = 0) const { return sink.jobs().at(job).document; }
};

inline QStringList pageTexts(const page::Document& d, int pageNo) {
    QStringList out;
    for (const page::TextRun& r : d.textRuns(pageNo))
        out << r.text;
    return out;
}

// The texts of a page's row that holds the text (its first one, or its last one), left to
// right; empty when none does.
inline QStringList rowOf(const page::Document& d, int pageNo, const QString& text,
                         bool last = false) {
    std::optional<page::TextRun> at;
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.text == text && (last || !at))
            at = r;
    if (!at)
        return {};
    QList<page::TextRun> row;
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.box.top() == at->box.top())
            row << r;
    // Runs come in document order, which need not be left to right.
    std::sort(row.begin(), row.end(), [](const page::TextRun& a, const page::TextRun& b) {
        return a.box.left() < b.box.left();
    });
    QStringList out;
    for (const page::TextRun& r : row)
        out << r.text;
    return out;
}

// The row of a label in the page's foot (the column heads hold TOTAL too).
inline QStringList footRow(const page::Document& d, int pageNo, const QString& label) {
    // Relies on the foot's label coming after the column heads in the page's runs.
    return rowOf(d, pageNo, label, true);
}
