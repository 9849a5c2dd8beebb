// Measures the page document: laying out a report (a heading, a ruled table of 40 rows and a
// closing text on every page, "Page: n/N" drawn in an overlay afterwards) of 100, 1,000 and
// 10,000 pages, with and without the overlays, and rendering 100 pages into a PDF file.
// Checks: every page has its number; layout grows linearly (10,000 pages at most 15 times the
// time of 1,000), the overlays add at most 50% to the layout without them, and the PDF of 100
// pages takes at most twice the time of a bare Qt program drawing the same texts, lines and
// shading into a PDF file. A failed check or a ratio over its limit makes the program exit
// non-zero.
// Run by hand: build/bench/pagebench [--pdf out.pdf] [--png page1.png]

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

#include "BareDrawing.h"
#include "BenchHarness.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

namespace {

std::shared_ptr<const page::Document> buildReport(int pages, bool overlays = true) {
    page::PageWriter w;
    w.setMarginLeft(720);
    w.setMarginRight(720);
    w.setMarginTop(720);
    w.setMarginBottom(720);
    w.startDoc();
    int item = 0;
    for (int p = 1; p <= pages; ++p) {
        if (p > 1) {
            w.newPage();
        }
        w.setFontName(QStringLiteral("Arial"));
        w.setFontSize(14);
        w.setFontBold(true);
        w.setTextAlign(1);
        w.paragraph(QStringLiteral("Sales by Item"));
        w.setFontSize(8);
        w.setFontBold(false);
        w.setTextAlign(0);
        w.text(QStringLiteral("Date :01/31/26 17:05  By:ADMIN"));
        w.paragraph();
        w.paragraph();
        w.setFontName(QStringLiteral("Courier New"));
        w.setFontSize(9);
        w.setTableBorder(7);
        w.setTableSpacing(25, 25);
        w.setFontBold(true);
        w.addTable(u"<1600|<4400|>1200|>1200|>1200|>1200;", {},
                   u"ITEM NO|DESCRIPTION|QTY|UNIT|AMOUNT|COST;", {}, QColor(220, 220, 220));
        w.setFontBold(false);
        QString body;
        for (int r = 0; r < 40; ++r) {
            ++item;
            body += QStringLiteral("IT-%1|Widget, blue, size %2|%3|12.50|%4|8.75;")
                        .arg(item, 6, 10, QLatin1Char('0'))
                        .arg(item % 13)
                        .arg(item % 97)
                        .arg(QString::number((item % 97) * 12.5, 'f', 2));
        }
        w.addTable(u"<1600|<4400|>1200|>1200|>1200|>1200;", {}, body);
        w.setTableBorder(0);
        w.setPen(10);
        w.drawLine(720, w.currentY() + 60, 11520, w.currentY() + 60);
        w.setCurrentY(w.currentY() + 120);
        w.setFontName(QStringLiteral("Times New Roman"));
        w.setFontSize(10);
        w.paragraph(QStringLiteral(
            "Quantities are shipped quantities; amounts are net of discounts. Items with a cost "
            "above their unit price are shown for review and do not change the totals below."));
    }
    w.endDoc();
    const int count = overlays ? w.pageCount() : 0;
    for (int p = 1; p <= count; ++p) {
        w.startOverlay(p);
        w.setFontName(QStringLiteral("Arial"));
        w.setFontSize(8);
        w.setTextAlign(2);
        w.setCurrentY(w.pageHeight() - 600);
        w.paragraph(QStringLiteral("Page: %1/%2").arg(p).arg(count));
        w.endOverlay();
    }
    return w.document();
}

std::string ms(double seconds) {
    return bench::format("%.0f ms", seconds * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QString pdfPath;
    QString pngPath;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pdf") && i + 1 < args.size()) {
            pdfPath = args[++i];
        } else if (args[i] == QLatin1String("--png") && i + 1 < args.size()) {
            pngPath = args[++i];
        }
    }
    QTemporaryDir dir;
    if (pdfPath.isEmpty()) {
        pdfPath = dir.filePath(QStringLiteral("bench.pdf"));
    }

    // The first layout loads the fonts; time the others as a program's second report would.
    buildReport(1);
    bench::Report report;
    struct Size {
        int pages;
        double plain = 0;
        double overlaid = 0;
    };
    std::vector<Size> sizes{{100}, {1000}, {10000}};
    std::shared_ptr<const page::Document> hundred;
    for (Size& size : sizes) {
        // Alternating runs, the best of each kind, so a busy moment hurts neither side alone.
        const int runs = size.pages >= 10000 ? 2 : 3;
        bench::Samples plain, overlaid;
        for (int r = 0; r < runs; ++r) {
            plain.add(bench::timed([&] { buildReport(size.pages, false); }));
            std::shared_ptr<const page::Document> doc;
            overlaid.add(bench::timed([&] { doc = buildReport(size.pages); }));
            const QString last = QStringLiteral("Page: %1/%1").arg(size.pages);
            if (r == 0)
                report.check(bench::format("%d pages, each with its page number", size.pages),
                             doc->pageCount() == size.pages && doc->contains(size.pages, last) &&
                                 doc->contains(1, QStringLiteral("Page: 1/%1").arg(size.pages)));
            if (size.pages == 100)
                hundred = doc;
        }
        size.plain = plain.best();
        size.overlaid = overlaid.best();
        std::printf(
            "layout %6d pages   without overlays %8.0f ms   with \"Page n/N\" %8.0f ms"
            "   (%.3f ms a page)\n",
            size.pages, size.plain * 1000, size.overlaid * 1000, size.overlaid * 1000 / size.pages);
    }

    // The renderer and the bare drawing take turns, the best of three of each.
    const QString barePath = dir.filePath(QStringLiteral("bare.pdf"));
    bench::Samples rendered, drawn;
    bool written = true, bareWritten = true;
    for (int r = 0; r < 3; ++r) {
        rendered.add(bench::timed([&] {
            page::PdfSink sink(pdfPath);
            written = sink.print(*hundred, page::PrintRequest{}) && written;
        }));
        drawn.add(bench::timed(
            [&] { bareWritten = bench::drawBare(*hundred, barePath) && bareWritten; }));
    }
    std::printf("render 100 pages to PDF %6.0f ms  (%lld KB), bare Qt drawing %6.0f ms (%lld KB)\n",
                rendered.best() * 1000, static_cast<long long>(QFileInfo(pdfPath).size() / 1024),
                drawn.best() * 1000, static_cast<long long>(QFileInfo(barePath).size() / 1024));
    report.check("100 pages written to PDF", written && QFileInfo(pdfPath).size() > 0);
    report.check("the bare Qt drawing written", bareWritten && QFileInfo(barePath).size() > 0);

    if (!pngPath.isEmpty()) {
        // Page 1 at 150 dpi, for a look at the renderer's output.
        const QSize size(hundred->page(1).sizeTwips * 150 / page::kTwipsPerInch);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(hundred->page(1), painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        image.save(pngPath);
    }

    for (const Size& size : sizes) {
        if (size.pages >= 1000) {
            report.comparison(bench::format("layout of %d pages:", size.pages), ms(size.overlaid),
                              ms(size.plain), size.overlaid / size.plain, "with \"Page n/N\"",
                              "without overlays");
            report.within(1.5);
        }
    }
    report.comparison("layout with \"Page n/N\":", ms(sizes[2].overlaid), ms(sizes[1].overlaid),
                      sizes[2].overlaid / sizes[1].overlaid, "10000 pages", "a tenth of the pages");
    report.within(15);
    report.comparison("render of 100 pages to PDF:", ms(rendered.best()), ms(drawn.best()),
                      rendered.best() / drawn.best(), "page renderer", "bare Qt drawing");
    report.within(2);
    return report.finish();
}
