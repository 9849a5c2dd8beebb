#include "common/report/PagedReport.h"

#include <algorithm>
#include <utility>

#include "base/Clock.h"
#include "base/DbError.h"
#include "common/Module1.h"
#include "common/preview/fVantorPrint.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"

namespace report {

QString tableCell(const QString& cell) {
    // Looked for in one pass: most cells hold neither.
    if (std::none_of(cell.cbegin(), cell.cend(), [](QChar c) { return c == u'|' || c == u';'; }))
        return cell;
    QString shown = cell;
    shown.replace(u'|', QChar(0x00A6));  // broken bar
    shown.replace(u';', QChar(0x037E));  // Greek question mark, drawn as a semicolon
    return shown;
}

QString tableRowText(const QStringList& cells) {
    qsizetype size = cells.size();
    for (const QString& cell : cells)
        size += cell.size();
    QString row;
    row.reserve(size + 1);  // room for the row's closing ";"
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row += u'|';
        row += tableCell(cells.at(i));
    }
    return row;
}

QStringList tableRowCells(QStringList cells) {
    for (QString& cell : cells)
        cell = tableCell(cell);
    return cells;
}

QString continuedRow(const QString& row) {
    const qsizetype end = row.indexOf(u'|');
    const QString mark = u' ' + page::continuedMark();
    return end < 0 ? row + mark : row.left(end) + mark + row.mid(end);
}

QStringList continuedCells(QStringList cells) {
    if (cells.isEmpty())
        cells.append(QString());
    QString& first = cells.first();
    first = first.isEmpty() ? page::continuedMark() : first + u' ' + page::continuedMark();
    return cells;
}

bool keepTogether(page::PageWriter& w, int height) {
    if (w.currentY() + height <= w.pageHeight() - w.marginBottom() || w.currentY() <= w.marginTop())
        return false;
    w.newPage();
    return true;
}

PagedReport::PagedReport(page::PageWriter* writer)
    : m_writer(writer ? writer : &fVantorPrint::instance().vsPrinter()), m_own(!writer) {}

void PagedReport::start(const PageSetup& setup) {
    page::PageWriter& w = *m_writer;
    m_failureTitle = setup.failureTitle;
    w.setDevice(setup.device);
    w.setFontName(setup.options.fontName);
    w.setFontSize(setup.options.fontSize);
    w.setLineSpacing(setup.options.lineSpace);
    w.setFontBold(false);
    w.setMarginTop(setup.marginTop);
    w.setMarginLeft(setup.marginLeft);
    w.setMarginRight(setup.marginRight);
    w.setMarginBottom(setup.marginBottom);
    w.setOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    page::ProgressTexts texts;
    texts.caption = QStringLiteral("Printing ...");
    texts.button = QStringLiteral("Cancel");
    texts.pageText = QStringLiteral("Now printing page %d");
    texts.deviceText = QStringLiteral("on the %s on %s");
    texts.window = true;
    texts.windowPos = 1;
    w.setProgressTexts(texts);
    w.setTableBorder(0);
    // The reports' codes and dates take the room their rows leave rather than wrap.
    w.setWordsTakeRoom(true);
    w.startDoc();
    // The page header's heading rows (in 8 points) lay the code columns out as wide as the
    // body in the report's size does.
    w.setCodeFontSize(setup.options.fontSize);
}

QString PagedReport::dateLine(const PageHeader& header) {
    const QDateTime now = Clock::now();
    return QStringLiteral("Date :") + now.toString(QStringLiteral("MM/dd/yy")) + u' ' +
           now.toString(header.timeFormat) + u' ' + QStringLiteral(" By:") + header.userId;
}

void PagedReport::drawHeaders(const PageHeader& header) {
    drawHeaders(header, 1, m_writer->pageCount());
}

namespace {

// The header of one page inside its open overlay: pageNumber counts in the document, the page
// text is its "Page:" line.
void drawPageHeader(page::PageWriter& w, const PageHeader& header, int pageNumber,
                    const QString& date, const QString& pageText) {
    const int left = header.leftAlignCode;
    w.setCurrentY(header.titleY);
    w.setFontSize(12);
    w.setFontBold(true);
    w.setTextAlign(left + 1);
    w.paragraph(header.title);
    if (!header.companyLine.isEmpty()) {
        w.setFontSize(10);
        w.paragraph(header.companyLine);
    }
    w.setFontSize(8);
    w.setFontBold(false);
    w.setTextAlign(left);
    for (const QString& line : header.criteriaLines)
        w.paragraph(line);
    w.text(header.dateText ? header.dateText() : date);
    w.setTextAlign(left + 2);
    w.text(pageText);
    w.setTextAlign(left);
    w.setCurrentY(header.ruleY);
    w.setPenWidth(header.rulePen);
    w.drawLine(w.marginLeft(), header.ruleY, w.pageWidth() - 540, header.ruleY);
    const bool later = header.laterHeadingsFrom > 0 && pageNumber >= header.laterHeadingsFrom;
    const QList<PageHeader::HeadingRow>& headingRows =
        later ? header.laterHeadingRows : header.headingRows;
    if (!headingRows.isEmpty()) {
        w.paragraph();
        w.setCurrentY(w.currentY() + header.headingShift);
        w.setFontBold(header.headingBold);
        const bool spaced = header.headingLastRowSpacing > 0;
        for (qsizetype i = 0; i < headingRows.size(); ++i) {
            const PageHeader::HeadingRow& heading = headingRows.at(i);
            if (spaced)
                w.setTableSpacing(0,
                                  i + 1 == headingRows.size() ? header.headingLastRowSpacing : 0);
            w.addTable(heading.format, {}, heading.row);
        }
        if (spaced)
            w.setTableSpacing(0, 0);
        w.setFontBold(false);
        w.setCurrentY(w.currentY() - header.headingShift);
        w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - 540, w.currentY());
    }
    w.setPenWidth(0);
}

// The writer's state that the header's drawing starts from after the body, as a run sets it.
void prepareForHeaders(page::PageWriter& w, const PageHeader& header) {
    w.setFontBold(false);
    w.setFontSize(8);
    if (!header.fontName.isEmpty())
        w.setFontName(header.fontName);
    // The header keeps its own single spacing whatever the body left: at the report's spacing
    // its lines would run into the rule and the column titles into the body.
    w.setLineSpacing(100);
}

}  // namespace

void PagedReport::drawHeaders(const PageHeader& header, int firstPage, int lastPage) {
    page::PageWriter& w = *m_writer;
    if (!header.title.isEmpty())
        w.setJobTitle(header.title);
    const int count = lastPage - firstPage + 1;
    // The date page 1 was shown with while the rest was laid out, so that it stays as shown.
    const QString date = m_earlyDate.isEmpty() ? dateLine(header) : m_earlyDate;
    prepareForHeaders(w, header);
    for (int n = 1; n <= count; ++n) {
        w.startOverlay(firstPage + n - 1);
        drawPageHeader(w, header, firstPage + n - 1, date,
                       QStringLiteral("Page: %1/%2").arg(n).arg(count));
        w.endOverlay();
    }
}

std::shared_ptr<const page::Document> PagedReport::firstPageWithHeader(const page::Page& laid,
                                                                       const PageHeader& header) {
    const page::PageWriter& from = *m_writer;
    // A writer of its own, set up as the report's, draws the header on an empty page of the
    // same sheet: the report's writer is in the middle of its body.
    page::PageWriter w;
    w.setDevice(from.device());
    w.setPhysicalPage(from.physicalPage());
    w.setPaperSize(from.paperSize());
    w.setOrientation(laid.sizeTwips.width() > laid.sizeTwips.height() ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
    w.setMarginLeft(from.marginLeft());
    w.setMarginRight(from.marginRight());
    w.setMarginTop(from.marginTop());
    w.setMarginBottom(from.marginBottom());
    w.setFontName(from.fontName());
    w.setFontItalic(from.fontItalic());
    w.setFontUnderline(from.fontUnderline());
    w.setPenStyle(from.penStyle());
    w.setTableBorder(from.tableBorder());
    w.setWordsTakeRoom(from.wordsTakeRoom());
    w.startDoc();
    w.setCodeFontSize(from.codeFontSize());
    w.endDoc();
    m_earlyDate = dateLine(header);
    prepareForHeaders(w, header);
    w.startOverlay(1);
    // The count of pages is not known before the last is laid out.
    drawPageHeader(w, header, 1, m_earlyDate, QStringLiteral("Page: 1"));
    w.endOverlay();
    auto first = std::make_shared<page::Document>(*fVantorPrint::onePage(laid));
    first->orientation = w.orientation();
    first->device = from.device();
    const auto& drawn = w.document()->page(1).ops;
    auto& ops = first->pages.front().ops;
    ops.insert(ops.end(), drawn.begin(), drawn.end());
    return first;
}

bool PagedReport::output(bool preview) {
    page::PageWriter& w = *m_writer;
    w.setPreview(true);
    if (preview) {
        if (m_own)
            fVantorPrint::instance().showPreview();
        return true;
    }
    const bool printed = w.printDoc();
    if (!printed) {
        const QString why = w.printError();
        Dialogs::message(
            QStringLiteral("The report did not print.") +
                (why.isEmpty() ? QString() : QLatin1Char(' ') + why),
            m_failureTitle.isEmpty() ? QString::fromLatin1(Module1::kReportTitle) : m_failureTitle,
            MsgIcon::None);
    }
    if (m_own)
        fVantorPrint::instance().unload();
    return printed;
}

namespace {

// Where the header's last rule stands on a page of the set-up whose body is in the given size.
int headerBottom(const PageSetup& setup, const PageHeader& header, int bodySize) {
    page::PageWriter w;
    w.setOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    w.setMarginTop(setup.marginTop);
    w.setMarginLeft(setup.marginLeft);
    w.setMarginRight(setup.marginRight);
    w.setMarginBottom(setup.marginBottom);
    w.setFontName(setup.options.fontName);
    w.setWordsTakeRoom(true);
    w.startDoc();
    w.setCodeFontSize(bodySize);
    w.endDoc();
    prepareForHeaders(w, header);
    w.startOverlay(1);
    drawPageHeader(w, header, 1, QString(), QString());
    w.endOverlay();
    // The later pages' titles too, where they have titles of their own.
    if (header.laterHeadingsFrom > 0) {
        w.startOverlay(1);
        drawPageHeader(w, header, header.laterHeadingsFrom, QString(), QString());
        w.endOverlay();
    }
    int bottom = 0;
    for (const page::Op& op : w.document()->page(1).ops) {
        if (const auto* run = std::get_if<page::TextRun>(&op.what))
            bottom = std::max(bottom, run->box.top() + run->box.height());
        else if (const auto* line = std::get_if<page::Line>(&op.what))
            bottom = std::max({bottom, line->from.y(), line->to.y()});
    }
    return bottom;
}

}  // namespace

PageSetup PagedReport::withRoomForHeader(PageSetup setup, const PageHeader& header) {
    const int size = setup.options.fontSize;
    if (header.headingRows.isEmpty() || size <= ReportOptions::kDefaultFontSize)
        return setup;
    const int grown = headerBottom(setup, header, size) -
                      headerBottom(setup, header, ReportOptions::kDefaultFontSize);
    if (grown > 0)
        setup.marginTop += grown;
    return setup;
}

PageSetup PagedReport::layOut(const PageSetup& setup, const PageHeader* header, const Body& body) {
    // The set-ups to try, roomier one after the other.
    QList<PageSetup> attempts;
    for (int size = setup.options.fontSize;; size -= 2) {
        const bool last = size <= ReportOptions::kDefaultFontSize;
        PageSetup s = setup;
        s.options.fontSize =
            last ? std::min(setup.options.fontSize, int(ReportOptions::kDefaultFontSize)) : size;
        attempts << s;
        if (!s.landscape && !last) {
            s.landscape = true;
            attempts << s;
        }
        if (last)
            break;
    }
    page::PageWriter& w = *m_writer;
    for (qsizetype i = 0;; ++i) {
        const PageSetup attempt = header ? withRoomForHeader(attempts[i], *header) : attempts[i];
        const bool roomier = i + 1 < attempts.size();
        start(attempt);
        w.setStopWhenNarrowed(roomier);
        try {
            body(w);
        } catch (const page::TablesTooWide&) {
            w.setStopWhenNarrowed(false);
            w.killDoc();
            continue;
        } catch (...) {
            w.setStopWhenNarrowed(false);
            throw;
        }
        w.setStopWhenNarrowed(false);
        w.endDoc();
        return attempt;
    }
}

bool PagedReport::run(const PageSetup& setup, const PageHeader& header, bool preview,
                      const Body& body) {
    // The header as it stands when page 1 is laid out: the body may still set what later pages
    // head with.
    if (preview && m_own)
        m_firstPage = [this, &header](const page::Page& laid) {
            return firstPageWithHeader(laid, header);
        };
    return runLaidOut(
        setup, &header, [this, &header] { drawHeaders(header); }, preview, body);
}

bool PagedReport::runWithHeaders(const PageSetup& setup, const std::function<void()>& headers,
                                 bool preview, const Body& body) {
    return runLaidOut(setup, nullptr, headers, preview, body);
}

bool PagedReport::runLaidOut(const PageSetup& setup, const PageHeader* header,
                             const std::function<void()>& headers, bool preview, const Body& body) {
    try {
        {
            BusyCursor busy;
            // A report whose header is not known before the end shows itself whole.
            if (preview && m_own && m_firstPage)
                fVantorPrint::instance().showFirstPageEarly(std::exchange(m_firstPage, {}));
            m_earlyDate.clear();
            layOut(setup, header, body);
            m_writer->setPageFinished({});
            m_writer->setFontBold(false);
            m_writer->setFontSize(8);
            m_writer->setLineSpacing(100);
            headers();
        }
        return output(preview);
    } catch (const std::exception& e) {
        Dialogs::message(QString::fromStdString(e.what()),
                         setup.failureTitle.isEmpty() ? QString::fromLatin1(Module1::kReportTitle)
                                                      : setup.failureTitle,
                         MsgIcon::None);
        m_writer->setPageFinished({});
        m_writer->killDoc();
        if (m_own)
            fVantorPrint::instance().unload();
        return false;
    }
}

}  // namespace report
