#pragma once

#include <QStringList>
#include <memory>

#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/common/GroupedListing.h"
#include "ui/page/Document.h"
#include "ui/page/PageWriter.h"

// A grouped listing built on a page control of the test's own, with its page header, and its
// pages read back as rows of text.
namespace listingpages {

inline std::shared_ptr<const page::Document> build(
    Connection& connection, const listing::ListingDescriptor& d, const listing::ListingRun& run,
    const QString& title = QStringLiteral("T"),
    int fontSize = report::ReportOptions::kDefaultFontSize) {
    page::PageWriter w;
    report::PagedReport paged(&w);
    report::PageSetup setup;
    setup.marginTop = d.marginTop;
    setup.options.fontSize = fontSize;
    report::PageHeader header;
    header.title = title;
    header.criteriaLines = {QStringLiteral("Selected Date :")};
    header.userId = QStringLiteral("ANN");
    header.headingRows = listing::headingRows(d);
    header.headingBold = d.boldHeadings;
    const bool ok = paged.run(setup, header, true, [&](page::PageWriter& writer) {
        report::ReportReader reader(connection);
        listing::writeListing(writer, reader, d, run);
    });
    return ok ? w.document() : nullptr;
}

// The runs of a page that stand on one line, joined by "|", top to bottom; from the top given.
inline QStringList rows(const page::Document& doc, int page, int fromY = 0) {
    QStringList lines;
    int top = -1;
    for (const page::TextRun& run : doc.textRuns(page)) {
        if (run.box.top() < fromY)
            continue;
        if (run.box.top() == top && !lines.isEmpty())
            lines.last() += u'|' + run.text;
        else
            lines.append(run.text);
        top = run.box.top();
    }
    return lines;
}

// The first body row of a page, as rows() joins it, and whether it prints bold.
struct PageStart {
    int page = 0;
    QString row;
    bool bold = false;
};

// The first body rows of the pages from the second on: where a page break fell.
inline QList<PageStart> pageStarts(const page::Document& doc, int marginTop) {
    QList<PageStart> starts;
    for (int p = 2; p <= doc.pageCount(); ++p) {
        PageStart start{p, rows(doc, p, marginTop).value(0), false};
        for (const page::TextRun& run : doc.textRuns(p)) {
            if (run.box.top() >= marginTop) {
                start.bold = run.font.bold;
                break;
            }
        }
        starts.append(start);
    }
    return starts;
}

// The body rows of every page: what stands below the top margin.
inline QStringList body(const page::Document& doc, int marginTop) {
    QStringList all;
    for (int p = 1; p <= doc.pageCount(); ++p)
        all += rows(doc, p, marginTop);
    return all;
}

}  // namespace listingpages
