// Measures the spreadsheet grid: filling a sheet of 50,000 rows by 10 columns through the grid,
// beside the same fill of a tenth of the rows (it grows linearly: at most 20 times the tenth's
// time, where memory caches already make it more than 10), and laying it out as pages and
// printing it into a PDF file the way the print action prints (grid::paintSheet), beside a bare
// Qt program drawing the same texts, lines and shading into a PDF file with each distinct text
// of a font laid out once (at most twice its time), with checks that the work was done; a
// failed check or a ratio over its limit exits non-zero.
// Run by hand: build/bench/sheetbench [rows] [--pdf out.pdf]

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BareDrawing.h"
#include "BenchHarness.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/page/PrintSink.h"

namespace {

void fillSheet(grid::SpreadGrid& grid, int rows) {
    grid::SheetModel& sheet = grid.sheet();
    sheet.setMaxCols(10);
    sheet.setMaxRows(rows);
    sheet.setKind(grid::Block::columns(3, 3), grid::CellKind::Integer);
    sheet.setKind(grid::Block::columns(4, 10), grid::CellKind::Money);
    for (int r = 1; r <= rows; ++r) {
        grid.setText(1, r, QStringLiteral("IT-%1").arg(r, 6, 10, QLatin1Char('0')));
        grid.setText(2, r, QStringLiteral("Widget %1").arg(r % 97));
        grid.setText(3, r, QString::number(r % 1000));
        for (int c = 4; c <= 10; ++c)
            grid.setText(c, r, QString::number((r * c) % 100000 / 100.0, 'f', 2));
    }
}

// The pages of a PDF file as Qt writes it: one "/Type /Page" line a page.
int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count("/Type /Page\n"));
}

std::string ms(double seconds) {
    return bench::format("%.0f ms", seconds * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    // A benchmark draws nothing on a screen: without a platform of the caller's it runs
    // offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = 50000;
    QString pdfPath;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pdf") && i + 1 < args.size())
            pdfPath = args[++i];
        else
            rows = qMax(1, args[i].toInt());
    }
    QTemporaryDir dir;
    if (pdfPath.isEmpty())
        pdfPath = dir.filePath(QStringLiteral("sheet.pdf"));
    const QString barePath = dir.filePath(QStringLiteral("bare.pdf"));

    // The best of three runs of each size, the sizes taking turns, so that a busy moment hurts
    // neither alone; the last full sheet is the one printed.
    const int tenth = qMax(1, rows / 10);
    bench::Samples small, full;
    std::unique_ptr<grid::SpreadGrid> filled;
    for (int r = 0; r < 3; ++r) {
        {
            grid::SpreadGrid other;
            small.add(bench::timed([&] { fillSheet(other, tenth); }));
        }
        filled.reset();
        filled = std::make_unique<grid::SpreadGrid>();
        full.add(bench::timed([&] { fillSheet(*filled, rows); }));
    }
    const double fill = full.best();

    grid::SheetModel& sheet = filled->sheet();
    sheet.print.header = QStringLiteral("/c/fb1Sheet/n/l/fb0Printed/r Page : /p // /pc ");
    std::shared_ptr<const page::Document> doc;
    const double layout = bench::timed([&] { doc = grid::renderSheet(sheet); });
    // Two prints of each side, taking turns; the best of each counts.
    bench::Samples render, bare;
    bool written = true;
    bool bareWritten = true;
    bench::alternate(2, 2, [&](int side, int, int) {
        if (side == 0) {
            render.add(bench::timed([&] {
                QPdfWriter pdf(pdfPath);
                pdf.setResolution(page::kTwipsPerInch);
                pdf.setCreator(QStringLiteral("ledger"));
                written = grid::paintSheet(*doc, page::pageRange(*doc, {}), pdf) && written;
            }));
        } else {
            bare.add(bench::timed(
                [&] { bareWritten = bench::drawBareCached(*doc, barePath) && bareWritten; }));
        }
    });

    // The work was done: every row laid out (the last row's item number on the last page) and
    // the PDF holds every page.
    bench::Report report;
    const QString lastItem = QStringLiteral("IT-%1").arg(rows, 6, 10, QLatin1Char('0'));
    std::printf("rows %d x 10 columns, pages %d\n", rows, doc->pageCount());
    std::printf("fill through the grid %6.0f ms  (a tenth of the rows %.0f ms)\n", fill * 1000,
                small.best() * 1000);
    std::printf("layout            %6.0f ms\n", layout * 1000);
    std::printf("render to PDF     %6.0f ms  (%lld KB)\n", render.best() * 1000,
                QFileInfo(pdfPath).size() / 1024);
    std::printf("bare Qt drawing   %6.0f ms  (%lld KB)\n", bare.best() * 1000,
                QFileInfo(barePath).size() / 1024);
    report.check("every row laid out, the last on the last page",
                 doc->pageCount() > 0 && doc->contains(doc->pageCount(), lastItem));
    report.check("the PDF written, every page", written && pdfPages(pdfPath) == doc->pageCount());
    report.check("the bare Qt drawing written, every page",
                 bareWritten && pdfPages(barePath) == doc->pageCount());
    report.comparison(bench::format("fill of %d rows:", rows), ms(fill), ms(small.best()),
                      fill / small.best(), "grid", "a tenth of the rows");
    report.within(20);
    report.comparison(bench::format("print of %d pages to PDF:", doc->pageCount()),
                      ms(layout + render.best()), ms(bare.best()),
                      (layout + render.best()) / bare.best(), "layout and render",
                      "bare Qt drawing, layouts cached");
    report.within(2.0);
    return report.finish();
}
