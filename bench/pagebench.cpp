// Measures the page document: laying out a 100-page report (a heading, a ruled table of 40
// rows and a closing text on every page, "Page: n/N" drawn in an overlay afterwards) and
// rendering all of it into a PDF file. The target is under one second for the PDF.
// Run by hand: build/bench/pagebench [pages] [--pdf out.pdf] [--png page1.png]

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

#include "ui/page/PageWriter.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

namespace {

std::shared_ptr<const page::Document> buildReport(int pages) {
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
    const int count = w.pageCount();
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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    int pages = 100;
    QString pdfPath;
    QString pngPath;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pdf") && i + 1 < args.size()) {
            pdfPath = args[++i];
        } else if (args[i] == QLatin1String("--png") && i + 1 < args.size()) {
            pngPath = args[++i];
        } else if (args[i].toInt() > 0) {
            pages = args[i].toInt();
        }
    }
    QTemporaryDir dir;
    if (pdfPath.isEmpty()) {
        pdfPath = dir.filePath(QStringLiteral("bench.pdf"));
    }

    // The first layout loads the fonts; time a second one as a program's second report would.
    buildReport(1);
    QElapsedTimer timer;
    timer.start();
    const auto doc = buildReport(pages);
    const qint64 layoutMs = timer.elapsed();

    timer.restart();
    page::PdfSink sink(pdfPath);
    if (!sink.print(*doc, page::PrintRequest{})) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(pdfPath));
        return 1;
    }
    const qint64 pdfMs = timer.elapsed();

    std::printf("pages %d, text runs on page 1: %zu\n", doc->pageCount(), doc->textRuns(1).size());
    std::printf("layout          %6lld ms\n", static_cast<long long>(layoutMs));
    std::printf("render to PDF   %6lld ms  (%lld KB, target under 1000 ms)\n",
                static_cast<long long>(pdfMs),
                static_cast<long long>(QFileInfo(pdfPath).size() / 1024));

    if (!pngPath.isEmpty()) {
        // Page 1 at 150 dpi, for a look at the renderer's output.
        const QSize size(doc->page(1).sizeTwips * 150 / page::kTwipsPerInch);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(doc->page(1), painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        image.save(pngPath);
    }
    return pdfMs < 1000 ? 0 : 2;
}
