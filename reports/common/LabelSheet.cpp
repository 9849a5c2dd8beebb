/*
 * Defines the two label stocks, composes an address row's text and runs a whole label job on a
 * page control. LabelSheet::run saves the control's margins and paper, sets up the stock, starts
 * the document and then fetches the rows; draw asks LabelGrid for a place for every copy. The
 * settings go back before the preview or print, and again if an exception ends the run.
 */
#include "reports/common/LabelSheet.h"

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PagedReport.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/page/CellText.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PageWriter.h"

namespace labels {

LabelGeometry laserSheet() {
    LabelGeometry g;
    // The columns stand 3974 apart (4374 - 400 and 8348 - 4374), so a box 3687 wide leaves a gap
    // of 287 before the next one.
    g.lefts = {400, 4374, 8348};
    g.boxWidth = 3687;
    g.firstTop = 720;
    g.marginTop = 720;
    g.marginBottom = 720;
    g.marginLeft = 273.6;
    g.marginRight = 273.6;
    return g;
}

LabelGeometry dotMatrixStock() {
    LabelGeometry g;
    g.lefts = {400};
    g.boxWidth = 3600;
    g.firstTop = 0;
    g.marginTop = -1;
    g.marginBottom = -1;
    g.marginLeft = 0;
    g.marginRight = 100;
    return g;
}

namespace {

// The label columns, found once per record set.
struct LabelColumns {
    int name, address1, address2, city, state, zip, country;

    explicit LabelColumns(const Recordset& rows)
        : name(rows.fieldIndex(u"uname")),
          address1(rows.fieldIndex(u"address1")),
          address2(rows.fieldIndex(u"address2")),
          city(rows.fieldIndex(u"city")),
          state(rows.fieldIndex(u"st")),
          zip(rows.fieldIndex(u"zip")),
          country(rows.fieldIndex(u"country")) {}
};

// A negative index stands for a column the record set lacks and reads as empty text, so such a
// label still prints with its other parts.
QString textOf(const Recordset& row, int index) {
    return index < 0 ? QString() : row.value(index).toString();
}

// The separators are written whether or not the parts are empty: a row without city, state and zip
// still ends in a line beginning with a comma.
QString labelOf(const Recordset& row, const LabelColumns& c) {
    const QChar cr(u'\r');
    return cr + textOf(row, c.name) + cr + textOf(row, c.address1) + cr + textOf(row, c.address2) +
           cr + textOf(row, c.city) + QStringLiteral(", ") + textOf(row, c.state) + u' ' +
           textOf(row, c.zip) + QStringLiteral("  ") + textOf(row, c.country);
}

// The label's lines, each on one line of the box: the five lines just fill a box an inch high,
// so a line wrapped onto a second one would push the city line out of the box. A line too wide
// is cut after its last whole word that fits and marked "..." (a word too long cut within).
QString linesInBox(const QString& text, const page::Font& font, int width,
                   page::FontMetricsCache& metrics) {
    // The split keeps empty parts, so the empty first line and an empty address line hold their
    // places and the line count stays the same.
    QStringList lines = text.split(u'\r');
    const auto measure = [&](QStringView t) { return metrics.width(font, t); };
    for (QString& line : lines)
        if (measure(line) > width)
            line = page::fitWords(line, width, measure);
    return lines.join(u'\r');
}

}  // namespace

QString labelText(const Recordset& row) {
    return labelOf(row, LabelColumns(row));
}

// "12" gives 12, "007" gives 7 and "3x" gives 3; an empty text, "0" or a number too large for an
// int converts to 0 and so gives 1.
int labelCopies(const QString& typed) {
    qsizetype end = 0;
    while (end < typed.size() && typed.at(end).isDigit())
        ++end;
    const int count = typed.left(end).toInt();
    return count > 1 ? count : 1;
}

// The grid keeps a reference to the geometry, which therefore has to outlive it; in draw it
// belongs to the job.
LabelGrid::LabelGrid(const LabelGeometry& geometry, int pageHeight)
    : m_g(geometry), m_pageHeight(pageHeight), m_top(geometry.firstTop) {}

LabelGrid::Spot LabelGrid::next() {
    Spot spot;
    // For laser sheets on a page 15840 high the row tops run from 720 to 13680. After 30 labels
    // m_top is 15120, and 15120 + 1440 passes the page, so label 31 starts a new page at 720.
    // m_pageUsed keeps the very first label from asking for a page, since startDoc has already
    // opened one.
    if (m_pageUsed && m_top + m_g.boxHeight > m_pageHeight) {
        spot.newPage = true;
        m_top = m_g.firstTop;
    }
    m_pageUsed = true;
    // With an empty list of lefts, value() gives 0 and each label ends its row, so the labels run
    // down a single column at the left edge.
    spot.left = m_g.lefts.value(m_column);
    spot.top = m_top;
    if (++m_column >= m_g.columns()) {
        m_column = 0;
        m_top += m_g.rowPitch;
    }
    return spot;
}

// m_own records that the preview window's control is used; only then does a failed run unload that
// window.
LabelSheet::LabelSheet(page::PageWriter* writer)
    : m_writer(writer ? writer : &fVantorPrint::instance().vsPrinter()), m_own(!writer) {}

void LabelSheet::draw(const LabelJob& job, const Recordset& source) {
    page::PageWriter& w = *m_writer;
    // The source is const and moving through it is not, so the rows are stepped through on a local
    // copy.
    Recordset rows = source;
    const LabelColumns columns(rows);
    LabelGrid grid(job.geometry, w.pageHeight());
    page::FontMetricsCache metrics;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // Fitted once per record and reused for its copies, in the font that run has set on the
        // control before.
        const QString text =
            linesInBox(labelOf(rows, columns), w.font(), job.geometry.boxWidth, metrics);
        // Copies follow one another in the grid, and a new record does not start a new row: with 2
        // copies on three columns, the second record takes column three and then column one of the
        // next row.
        for (int copy = 0; copy < job.copies; ++copy) {
            const LabelGrid::Spot spot = grid.next();
            if (spot.newPage)
                w.newPage();
            w.setTextAlign(0);
            w.boxText(text, spot.left, spot.top, job.geometry.boxWidth, job.geometry.boxHeight);
            ++m_count;
        }
    }
}

bool LabelSheet::run(const LabelJob& job, bool preview, const Rows& rows,
                     const QString& failureTitle) {
    page::PageWriter& w = *m_writer;
    m_count = 0;
    // Read before the set-up below changes them; putBack relies on this order of bottom, top,
    // left, right.
    const int kept[4] = {w.marginBottom(), w.marginTop(), w.marginLeft(), w.marginRight()};
    const QSize paper = w.paperSize();
    const auto putBack = [&] {
        w.setMarginBottom(kept[0]);
        w.setMarginTop(kept[1]);
        w.setMarginLeft(kept[2]);
        w.setMarginRight(kept[3]);
        w.setPaperSize(paper);
    };
    const LabelGeometry& g = job.geometry;
    try {
        {
            // The inner block ends the busy cursor before the output, which may stay open as a
            // modal preview.
            BusyCursor busy;
            w.setDevice(job.device);
            w.setPhysicalPage(g.physicalPage);
            w.setPaperSize(g.pageSize);
            w.setMarginBottom(g.marginBottom);
            w.setMarginTop(g.marginTop);
            w.setMarginLeft(g.marginLeft);
            w.setMarginRight(g.marginRight);
            page::ProgressTexts texts;
            texts.caption = QStringLiteral("Printing ...");
            texts.button = QStringLiteral("Cancel");
            texts.pageText = QStringLiteral("Now printing page %d");
            texts.deviceText = QStringLiteral("on the %s on %s");
            texts.window = true;
            texts.windowPos = 1;
            w.setProgressTexts(texts);
            w.setFontName(g.fontName);
            w.setFontSize(g.fontSize);
            w.setFontBold(false);
            w.setTableBorder(0);
            w.startDoc();
            draw(job, rows());
            w.endDoc();
            w.setJobTitle(QStringLiteral("Labels"));
        }
        // Back before the output: the ended document keeps its pages' sizes, and the preview
        // window (with its page control) goes away when it is closed or has printed.
        putBack();
        report::PagedReport output(m_own ? nullptr : m_writer);
        return output.output(preview);
    } catch (const std::exception& e) {
        Dialogs::message(
            QString::fromStdString(e.what()),
            failureTitle.isEmpty() ? QString::fromLatin1(Module1::kReportTitle) : failureTitle,
            MsgIcon::None);
        // An exception from the output arrives after putBack has already run; the second call then
        // just sets the same values once more.
        w.killDoc();
        putBack();
        if (m_own)
            fVantorPrint::instance().unload();
        return false;
    }
}

}  // namespace labels
