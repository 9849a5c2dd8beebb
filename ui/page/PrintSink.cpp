#include "ui/page/PrintSink.h"

#include <QApplication>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <functional>
#include <memory>

#include "base/FileMoves.h"
#include "base/RawPrint.h"
#include "ui/page/CupsQueue.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PdfFile.h"

namespace page {

namespace {

// The resolution of the job file, a printer's high one.
constexpr int kJobDpi = 1200;

bool headless() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The sheet of a page as the writer laid it out (letter unless the layout chose a paper).
QPageLayout sheetLayout(const Page& page, QPageLayout::Orientation orientation) {
    QSize portrait = page.sizeTwips;
    if (orientation == QPageLayout::Landscape)
        portrait.transpose();
    if (portrait == QSize(kLetterWidth, kLetterHeight) || portrait.isEmpty())
        return QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF(0, 0, 0, 0),
                           QPageLayout::Point);
    const QSizeF points(portrait.width() / double(kTwipsPerPoint),
                        portrait.height() / double(kTwipsPerPoint));
    return QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// The progress texts with the printer and its port filled in ("Now printing page %d",
// "on the %s on %s").
QString deviceLine(const ProgressTexts& texts, const QString& printer) {
    QString line = texts.deviceText;
    line.replace(line.indexOf(QLatin1String("%s")), 2, printer);
    const qsizetype second = line.indexOf(QLatin1String("%s"));
    if (second >= 0) {
        line.replace(second, 2, QStringLiteral("local port"));
    }
    return line;
}

// Each page after the first goes on a new sheet; beforePage may stop the run before page n.
bool paintRange(const Document& document, const PageRange& range, QPagedPaintDevice& device,
                const std::function<bool(int)>& beforePage) {
    if (range.isEmpty()) {
        return false;
    }
    device.setPageLayout(sheetLayout(document.page(range.first), document.orientation));
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    for (int n = range.first; n <= range.last; ++n) {
        if (beforePage && !beforePage(n)) {
            painter.end();
            return false;
        }
        const Page& p = document.page(n);
        if (n > range.first) {
            // A page on another sheet than the one before (printers take no change of sheet
            // while they print, so only an actual change is asked for).
            if (p.sizeTwips != document.page(n - 1).sizeTwips)
                device.setPageLayout(sheetLayout(p, document.orientation));
            device.newPage();
        }
        const double toDeviceX = device.logicalDpiX() / double(kTwipsPerInch);
        const double toDeviceY = device.logicalDpiY() / double(kTwipsPerInch);
        paintPage(p, painter,
                  QRectF(0, 0, p.sizeTwips.width() * toDeviceX, p.sizeTwips.height() * toDeviceY));
    }
    return painter.end();
}

}  // namespace

PageRange pageRange(const Document& document, const PrintRequest& request) {
    PageRange r;
    r.first = qMax(1, request.fromPage);
    r.last = request.toPage < 0 ? document.pageCount() : qMin(request.toPage, document.pageCount());
    return r;
}

PrintSink& PrintSink::system() {
    static QtPrinterSink sink;
    return sink;
}

bool paintDocument(const Document& document, const PageRange& range, QPagedPaintDevice& device) {
    return paintRange(document, range, device, {});
}

namespace {

// The media CUPS is asked for: the sheet of the document's first page.
QByteArray mediaOption(const Document& document, const PageRange& range) {
    const QPageSize sheet =
        sheetLayout(document.page(range.first), document.orientation).pageSize();
    if (sheet.id() == QPageSize::Letter)
        return QByteArrayLiteral("na_letter_8.5x11in");
    const QSizeF points = sheet.size(QPageSize::Point);
    return QByteArrayLiteral("Custom.") + QByteArray::number(qRound(points.width())) + 'x' +
           QByteArray::number(qRound(points.height()));
}

}  // namespace

bool QtPrinterSink::print(const Document& document, const PrintRequest& request) {
    m_error.clear();
    const PageRange range = pageRange(document, request);
    if (range.isEmpty()) {
        m_error = QStringLiteral("There are no pages to print.");
        return false;
    }
    QString queue;
    m_error = cups::refusal(request.printer, &queue);
    if (!m_error.isEmpty())
        return false;

    QString why;
    const QString folder = rawprint::JobFile::folder(&why);
    if (folder.isEmpty()) {
        m_error = rawprint::JobFile::folderRefusal(why);
        return false;
    }
    QTemporaryFile jobFile(folder + QStringLiteral("/job-XXXXXX.pdf"));
    if (!jobFile.open()) {
        m_error = QStringLiteral("The print job's file cannot be written: %1.")
                      .arg(jobFile.errorString());
        return false;
    }

    const QString title = request.title.isEmpty() ? document.progress.caption : request.title;

    std::unique_ptr<QProgressDialog> progress;
    if (document.progress.window && !headless() && qobject_cast<QApplication*>(qApp)) {
        progress = std::make_unique<QProgressDialog>();
        progress->setWindowTitle(document.progress.caption);
        progress->setCancelButtonText(document.progress.button);
        progress->setRange(0, range.size());
        progress->setMinimumDuration(0);
    }
    const ProgressTexts& texts = document.progress;
    const QString device = deviceLine(texts, queue);
    bool cancelled = false;
    const auto beforePage = [&](int n) {
        if (!progress) {
            return true;
        }
        progress->setValue(n - range.first);
        progress->setLabelText(
            QString(texts.pageText).replace(QLatin1String("%d"), QString::number(n)) +
            QLatin1Char('\n') + device);
        QCoreApplication::processEvents();
        if (progress->wasCanceled()) {
            cancelled = true;  // the job file is not handed over
            return false;
        }
        return true;
    };
    // The job file is a PDF of the full sheets at a printer's high resolution, as a printer
    // in PDF mode wrote it: the sheets' layouts have no margins, so the printable area of such
    // a printer was the full sheet whatever the document said. Only a file found whole goes
    // to the print system.
    const PdfWritten job = writePdf(
        jobFile.handle(), folder, PdfSettings{kJobDpi, title}, [&](QPagedPaintDevice& printer) {
            return m_painter ? m_painter(document, range, printer, beforePage)
                             : paintRange(document, range, printer, beforePage);
        });
    if (cancelled) {
        m_error = QStringLiteral("Printing was cancelled.");
        return false;
    }
    if (!job.failure.isEmpty()) {
        m_error = QStringLiteral(
                      "The print job for the printer %1 could not be written whole: %2. Nothing "
                      "was sent to the printer.")
                      .arg(queue, job.failure);
        return false;
    }
    if (!job.drawn) {
        m_error = QStringLiteral("The pages could not be drawn for the printer %1.").arg(queue);
        return false;
    }
    cups::Options options{{"media", mediaOption(document, range)}};
    if (request.copies > 1)
        options.emplace_back("copies", QByteArray::number(request.copies));
    m_error = cups::submit(queue, jobFile.fileName(), title, options);
    return m_error.isEmpty();
}

bool PdfSink::print(const Document& document, const PrintRequest& request) {
    m_error.clear();
    const PageRange range = pageRange(document, request);
    if (range.isEmpty()) {
        return false;
    }
    // Written beside the file and put in its place once whole: a disk that cannot take it
    // leaves no PDF cut short there, nor in place of an earlier one.
    FileMoves::FileBeside beside(m_path);
    if (!beside.isValid()) {
        m_error = beside.error();
        return false;
    }
    // One device unit a twip.
    const PdfWritten pdf =
        writePdf(beside.fd(), QFileInfo(m_path).absolutePath(),
                 PdfSettings{kTwipsPerInch,
                             request.title.isEmpty() ? document.progress.caption : request.title},
                 [&](QPagedPaintDevice& writer) { return paintDocument(document, range, writer); });
    if (!pdf.failure.isEmpty()) {
        m_error = QStringLiteral("%1 could not be written: %2.").arg(m_path, pdf.failure);
        return false;
    }
    if (!pdf.drawn) {
        m_error = QStringLiteral("The file %1 cannot be written.").arg(m_path);
        return false;
    }
    if (!beside.commit()) {
        m_error = beside.error();
        return false;
    }
    return true;
}

bool RecordingPrintSink::print(const Document& document, const PrintRequest& request) {
    if (m_failing) {
        return false;
    }
    const PageRange range = pageRange(document, request);
    if (range.isEmpty()) {
        return false;
    }
    m_jobs.push_back(Job{request, range, document});
    return true;
}

}  // namespace page
