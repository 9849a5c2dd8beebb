/*
 * Drives a print or preview from selection to outcome, calling the style's hooks in a fixed order:
 * set-up, lines, then head, body and foot for each page, and the overlays once the page count is
 * known. A preview gathers the documents in one writer document. A print ends, stamps and sends
 * each document before it starts the next, and the first failure ends the run.
 */
#include "docprint/common/DocumentJob.h"

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/MarkedRun.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace docjob {

bool Job::full() const {
    return w.currentY() > limit;
}

bool Job::overruns(QStringView format, const QStringList& cells) const {
    // A rowsEnd of 0, the value a Job starts with, turns the test off.
    return rowsEnd > 0 && w.currentY() + w.rowHeight(format, cells) > rowsEnd;
}

void Job::noValue(QStringView column) const {
    throw LayoutError(QStringLiteral("%1 %2: %3 has no value")
                          .arg(source.label, order.text(u"invno"), column.toString()));
}

Money Job::money(const Recordset& rs, QStringView column) const {
    // Tested before the conversion so that the message can name the document and the column.
    if (rs.value(column).isNull())
        noValue(column);
    return rs.money(column);
}

QString Job::date(const Recordset& rs, QStringView column) const {
    const QVariant v = rs.value(column);
    if (v.isNull())
        noValue(column);
    return docfmt::date(v);
}

// Looks up by the custno of the document's row.
std::optional<Recordset> Job::vendor() const {
    return ctx.db.seekEqual(QStringLiteral("vendor"), QStringLiteral("uididx"),
                            order.value(u"custno"));
}

void Style::setUp(page::PageWriter&, bool) const {}

void Style::previewOverlay(page::PageWriter&, const LayoutContext&, const RunMarks&, int,
                           int) const {}

namespace {

// The state of one run. The writer belongs to the context; m_runMarks lives here so that the
// places recorded by the page heads outlast each document's Job.
class Run {
public:
    Run(const LayoutContext& ctx, const Source& source, const Style& style, bool preview)
        : m_ctx(ctx),
          m_source(source),
          m_style(style),
          m_preview(preview),
          m_w(ctx.preview.writer()),
          m_marks(ctx.db, source.markTable) {}

    Outcome run();

private:
    // The pages of the current document; false when its print ended the run.
    bool drawDocument(const Recordset& document);

    const LayoutContext& m_ctx;
    const Source& m_source;
    const Style& m_style;
    const bool m_preview;
    page::PageWriter& m_w;
    docrun::PrintMarks m_marks;
    RunMarks m_runMarks;
    int m_limit = 0;
    bool m_first = true;
};

Outcome Run::run() {
    // Stays Failed until a path is complete, so an early return, such as an empty selection, needs
    // no outcome of its own.
    Outcome outcome = Outcome::Failed;
    docrun::markedRun(m_ctx, m_marks, [&] {
        pagecontrol::setUpLetter(m_w, m_ctx.window.printer);
        m_style.setUp(m_w, m_preview);
        Recordset documents = m_source.selection(m_ctx.db, m_ctx.window);
        if (!docrun::foundAny(documents, m_ctx.window, m_source.label))
            return false;
        m_limit = qint16(m_w.pageHeight() - m_w.marginBottom() - m_style.limitAbove());
        m_w.setTableBorder(0);
        m_w.startDoc();
        m_first = true;
        while (!documents.eof()) {
            if (!drawDocument(documents))
                return false;
            documents.moveNext();
        }
        if (m_preview) {
            m_w.endDoc();
            if (m_style.stampsPreview()) {
                // Counts the pages of all documents in the preview, so n and count run through the
                // whole run here, while in printing they start again with each document.
                const int count = m_w.pageCount();
                for (int n = 1; n <= count; ++n) {
                    m_w.startOverlay(n);
                    m_style.previewOverlay(m_w, m_ctx, m_runMarks, n, count);
                    m_w.endOverlay();
                }
            }
            m_w.setPreview(true);
            m_ctx.preview.showModal();
            outcome = Outcome::Previewed;
            return true;
        }
        // The document opened for a document that never came is not printed.
        docrun::endPrintRun(m_ctx);
        outcome = Outcome::Printed;
        return true;
    });
    return outcome;
}

// Draws the document until the style's body reports no more lines. The same lines recordset goes
// to each page's body, so its position carries over the page break.
bool Run::drawDocument(const Recordset& document) {
    Recordset lines = m_style.lines(m_ctx, document.value(u"invno"));
    Job job{m_ctx, m_w, m_source, document, m_runMarks};
    job.preview = m_preview;
    job.limit = m_limit;
    // With the default distances 1600 and 1400, rows may reach 200 units below the limit, less the
    // frame's clearance.
    job.rowsEnd =
        m_w.pageHeight() - m_w.marginBottom() - m_style.footRuleAbove() - framerule::kClearance;
    // Only later documents of a preview need this: a print sets m_first again after each document,
    // because startDoc has just begun a new one.
    if (!m_first)
        m_w.newPage();
    for (;;) {
        m_first = false;
        m_style.pageHead(job);
        const bool more = m_style.body(job, lines);
        // The foot comes after the body because only the body's result tells whether this page is
        // the last.
        m_style.pageFoot(job, !more);
        if (!more)
            break;
        m_w.newPage();
    }
    // Marked before printing; printEnded takes the marks back if no copy comes out. A preview
    // marks nothing.
    if (!m_preview && !m_source.markTable.isEmpty())
        docrun::markUnprinted(m_marks, document);
    if (m_preview) {
        m_w.setPreview(true);
        return true;
    }

    // The document must be ended before the overlays, since their count is that of the finished
    // pages.
    m_w.endDoc();
    const int count = m_w.pageCount();
    // The stamps leave the size and alignment of the next document as they found them.
    const double size = m_w.fontSize();
    const int align = m_w.textAlign();
    m_w.setFontSize(10);
    m_w.setTextAlign(8);
    for (int n = 1; n <= count; ++n) {
        m_w.startOverlay(n);
        m_style.overlay(job, n, count);
        m_w.endOverlay();
    }
    m_w.setPreview(false);
    if (!docrun::printEnded(m_w, m_ctx.window.copies, m_marks,
                            m_source.label + QLatin1Char(' ') + document.text(u"invno")))
        return false;
    // The next document is one of its own, numbered from 1.
    m_first = true;
    m_w.setFontSize(size);
    m_w.setTextAlign(align);
    m_w.startDoc();
    return true;
}

}  // namespace

Outcome run(const LayoutContext& ctx, const Source& source, const Style& style, bool preview) {
    return Run(ctx, source, style, preview).run();
}

}  // namespace docjob
