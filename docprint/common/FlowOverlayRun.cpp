#include "docprint/common/FlowOverlayRun.h"

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/PageControl.h"
#include "ui/BusyCursor.h"
#include "ui/page/PageWriter.h"

namespace flow {

void setSpacing(page::PageWriter& w, int pair) {
    w.setTableSpacing(pair / 2, pair - pair / 2);
}

void applySetup(page::PageWriter& w, const QString& printer, const Setup& s) {
    pagecontrol::setUpLetter(w, printer);
    if (s.physicalPage)
        w.setPhysicalPage(*s.physicalPage);
    if (s.orientation)
        pagecontrol::setOrientation(w, *s.orientation);
    if (s.marginLeft)
        w.setMarginLeft(*s.marginLeft);
    if (s.marginRight)
        w.setMarginRight(*s.marginRight);
    if (s.spacing)
        setSpacing(w, *s.spacing);
    w.setMarginTop(s.marginTop);
    w.setMarginBottom(s.marginBottom);
}

Steps::Steps(ErrorRule rule, std::function<void(QStringView)> beforeStep)
    : m_rule(rule), m_beforeStep(std::move(beforeStep)) {}

bool Steps::run(QStringView name, const std::function<void()>& step) {
    const auto attempt = [&] {
        if (m_beforeStep)
            m_beforeStep(name);
        step();
    };
    if (m_rule == ErrorRule::EndRun) {
        attempt();
        return true;
    }
    try {
        attempt();
        return true;
    } catch (const std::exception& e) {
        if (m_skipping)
            return false;
        m_skipping = true;
        docrun::reportFailure(e);
    }
    try {
        attempt();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Steps::fatal(QStringView name, const std::function<void()>& step) {
    if (m_beforeStep)
        m_beforeStep(name);
    step();
}

QString Layout::copies(const PrintWindow& window) const {
    return window.copies;
}

namespace {

// The marking path ends the run with its own message.
struct MarkFailed {
    DbError error;
};

class Run {
public:
    Run(const LayoutContext& ctx, Layout& layout, bool preview)
        : m_ctx(ctx),
          m_layout(layout),
          m_preview(preview),
          m_w(ctx.preview.writer()),
          m_steps(layout.errorRule(), layout.beforeStep()),
          m_setup(layout.setup()) {}

    void run();

private:
    // One document of the layout: false when the run ends after it.
    bool document(Job& job, docrun::PrintMarks& marks);
    void overlays(Job& job);

    const LayoutContext& m_ctx;
    Layout& m_layout;
    const bool m_preview;
    page::PageWriter& m_w;
    Steps m_steps;
    const Setup m_setup;
};

void Run::run() {
    const BusyCursor busy;
    m_w.setPrintSink(m_ctx.sink);
    std::optional<docrun::PrintMarks> marks;
    try {
        const Setup& setup = m_setup;
        applySetup(m_w, m_ctx.window.printer, setup);
        Recordset documents = m_layout.selection(m_ctx.db, m_ctx.window);
        if (!docrun::foundAny(documents, m_ctx.window, m_layout.documentKind()))
            return;
        marks.emplace(m_ctx.db, m_layout.markTable());
        m_w.setTableBorder(0);
        m_w.startDoc();
        if (!setup.fontName.isEmpty())
            m_w.setFontName(setup.fontName);
        const bool listsOnly = m_layout.listsOnly(m_ctx.window);
        bool any = false;
        bool more = false;
        m_steps.fatal(u"more documents", [&] { more = !documents.eof(); });
        while (more) {
            any = true;
            Job job{m_ctx, m_w, m_steps, documents, m_preview};
            m_steps.fatal(u"open document", [&] { m_layout.open(job); });
            if (listsOnly) {
                // A preview gathers the packing lists in the open document, shown at the end.
                if (!m_layout.afterDocument(job, m_preview))
                    return;
                m_steps.rearm();
            } else if (!document(job, *marks)) {
                return;
            }
            m_steps.fatal(u"next document", [&] {
                documents.moveNext();
                more = !documents.eof();
            });
            if (more && !(listsOnly && m_preview))
                m_w.startDoc();
        }
        if (m_preview && (any || m_layout.previewsEmptyRun())) {
            // Only an empty selection or a run of packing lists gets here.
            m_w.endDoc();
            m_w.setPreview(true);
            m_ctx.preview.showModal();
            return;
        }
        if (!any || listsOnly)
            m_w.killDoc();
        m_w.setPreview(false);
        m_ctx.preview.unload();
    } catch (const MarkFailed& f) {
        docrun::reportMarkFailure(f.error);
        if (marks)
            marks->takeBack();
        m_w.killDoc();
    } catch (const std::exception& e) {
        docrun::reportFailure(e);
        if (marks)
            marks->takeBack();
        m_w.killDoc();
    }
}

bool Run::document(Job& job, docrun::PrintMarks& marks) {
    // Every document flows down to the set-up's bottom margin, whatever a frame set before.
    m_w.setMarginBottom(m_setup.marginBottom);
    m_w.setTableBorder(0);
    m_layout.body(job);

    m_steps.rearm();
    const QVariant status = job.row.value(u"ordstatus");
    const bool marking =
        m_layout.marksPrinted() && !m_preview && !status.isNull() && status.toInt() == 0;
    if (marking) {
        try {
            marks.mark(job.row.value(u"invno"));
        } catch (const DbError& e) {
            throw MarkFailed{e};
        }
    }
    try {
        m_layout.lookups(job);
        m_w.endDoc();
        overlays(job);
    } catch (const std::exception& e) {
        if (!marking || !m_layout.markPathToPrint())
            throw;
        throw MarkFailed{DbError(DbError::Kind::Other, 0, failureText(e))};
    }

    if (m_preview) {
        m_w.setPreview(true);
        m_ctx.preview.showModal();
        return false;
    }
    const double size = m_w.fontSize();
    const int align = m_w.textAlign();
    if (!docrun::printEnded(m_w, m_layout.copies(m_ctx.window), marks,
                            m_layout.documentName(job.row)))
        return false;
    m_w.setFontSize(size);
    m_w.setTextAlign(align);
    // A packing list that fails shows its own message; the run goes on.
    m_layout.afterDocument(job, false);
    return true;
}

void Run::overlays(Job& job) {
    const int count = m_w.pageCount();
    for (int n = 1; n <= count; ++n) {
        m_w.startOverlay(n);
        m_layout.frame(job, n, count);
        m_w.endOverlay();
    }
}

}  // namespace

void run(const LayoutContext& ctx, Layout& layout, bool preview) {
    Run(ctx, layout, preview).run();
}

}  // namespace flow
