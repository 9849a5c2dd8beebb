// Measures the spreadsheet grid: filling a sheet of 50,000 rows by 10 columns through the grid
// (targets: under one second), laying it out as pages and printing it into a PDF file (under
// five seconds in all), with checks that the work was done; a failed check exits non-zero.
// Run by hand: build/bench/sheetbench [rows] [--pdf out.pdf]

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/page/PrintSink.h"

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

    grid::SpreadGrid grid;
    grid::SheetModel& sheet = grid.sheet();
    QElapsedTimer t;
    t.start();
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
    const qint64 fill = t.elapsed();

    sheet.print.header = QStringLiteral("/c/fb1Sheet/n/l/fb0Printed/r Page : /p // /pc ");
    t.restart();
    const auto doc = grid::renderSheet(sheet);
    const qint64 layout = t.elapsed();
    t.restart();
    page::PdfSink pdf(pdfPath);
    const bool ok = pdf.print(*doc, page::PrintRequest{});
    const qint64 render = t.elapsed();

    // The work was done: every row laid out (the last row's item number on the last page) and
    // the PDF holds every page.
    const QString lastItem = QStringLiteral("IT-%1").arg(rows, 6, 10, QLatin1Char('0'));
    bool passed = true;
    const auto check = [&passed](bool ok, const char* what) {
        std::printf("check %-52s %s\n", what, ok ? "ok" : "FAILED");
        passed = passed && ok;
    };
    std::printf("rows %d x 10 columns, pages %d\n", rows, doc->pageCount());
    std::printf("fill through the grid %6lld ms  (target under 1000 ms)\n", fill);
    std::printf("layout            %6lld ms\n", layout);
    std::printf("render to PDF     %6lld ms  (%lld KB)\n", render,
                QFileInfo(pdfPath).size() / 1024);
    std::printf("print to PDF      %6lld ms  (target under 5000 ms)\n", layout + render);
    check(doc->pageCount() > 0 && doc->contains(doc->pageCount(), lastItem),
          "every row laid out, the last on the last page");
    check(ok && QFileInfo(pdfPath).size() > 0, "the PDF written");
    check(fill < 1000, "fill under 1000 ms");
    check(layout + render < 5000, "print to PDF under 5000 ms");
    std::printf("%s\n", passed ? "all checks passed" : "CHECKS FAILED");
    return passed ? 0 : 1;
}
