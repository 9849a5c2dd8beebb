#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

#include "base/Recordset.h"

class DirectTable;
struct LayoutContext;
struct PrintWindow;

namespace page {
class PageWriter;
}

// The run of the layouts that leave page breaks to the page writer's flow: per document the
// body flows under a tall top margin, the printed mark is set, the document ends, and an overlay
// pass draws the whole page frame onto every finished page, told whether it is the last. Then the
// document is shown (the first one of a preview) or printed with its copies. The invoice styles,
// the matrix layouts and the proforma order layouts share it.
namespace flow {

// The set-up of a style before its first document; a value left unset is not set.
struct Setup {
    std::optional<bool> physicalPage;
    std::optional<int> orientation;  // 1 landscape
    std::optional<int> marginLeft;
    std::optional<int> marginRight;
    std::optional<int> spacing;  // the table spacing pair, above and below
    int marginTop = 720;
    int marginBottom = 720;
    QString fontName;  // after the document starts; empty: not set
};
// The table spacing pair of these layouts: the space a row gets around its text, half above and
// half below.
void setSpacing(page::PageWriter& w, int pair);

// The letter set-up of every print layout (printer, margins 720, progress texts), then the
// style's own values.
void applySetup(page::PageWriter& w, const QString& printer, const Setup& setup);

// What a failing step does.
enum class ErrorRule {
    // The code 3 message, the open document discarded, the run ends.
    EndRun,
    // The code 3 message once, the step tried again, then every failing step skipped until the
    // next arming point (the printed-mark step of each document).
    SkipSteps,
};

// The named steps of one run under its error rule. A step's failure under EndRun, and a fatal
// step's failure under either rule, leave the step as an exception that ends the run.
class Steps {
public:
    explicit Steps(ErrorRule rule, std::function<void(QStringView)> beforeStep = {});

    ErrorRule rule() const { return m_rule; }
    // Runs the step; false when it failed and was skipped.
    bool run(QStringView name, const std::function<void()>& step);
    // A step whose failure ends the run whatever the rule: a test for more rows, a move to the
    // next row, where skipping would loop without end.
    void fatal(QStringView name, const std::function<void()>& step);
    // The arming point: the next failure shows its message again.
    void rearm() { m_skipping = false; }
    bool skipping() const { return m_skipping; }

private:
    ErrorRule m_rule;
    std::function<void(QStringView)> m_beforeStep;
    bool m_skipping = false;
};

// One document of the run as the layout's hooks see it.
struct Job {
    const LayoutContext& ctx;
    page::PageWriter& w;
    Steps& steps;
    Recordset& row;  // the document's row of the selection
    bool preview = false;
};

class Layout {
public:
    virtual ~Layout() = default;

    virtual Setup setup() const = 0;
    virtual ErrorRule errorRule() const { return ErrorRule::EndRun; }
    // Where tests step in before every named step (a failure made on purpose).
    virtual std::function<void(QStringView)> beforeStep() const { return {}; }

    // The documents of the run, and the table their printed marks go to.
    virtual Recordset selection(DirectTable& db, const PrintWindow& window) = 0;
    virtual QString markTable() const = 0;
    // Whether printed documents get the mark; a layout that leaves them as they were says no.
    virtual bool marksPrinted() const { return true; }
    // Whether a preview of an empty selection shows the empty document.
    virtual bool previewsEmptyRun() const { return true; }
    // The name of the document in messages ("Invoice 10001"), and of its kind ("Invoice").
    virtual QString documentName(const Recordset& row) const = 0;
    virtual QString documentKind() const = 0;
    // The copies text of the print window; the order layouts print once.
    virtual QString copies(const PrintWindow& window) const;

    // Before the body: the document's lines and state.
    virtual void open(Job& job) = 0;
    // Only the packing lists of the selection: no document of the layout's own.
    virtual bool listsOnly(const PrintWindow&) const { return false; }
    // The body in the page flow of the open document.
    virtual void body(Job& job) = 0;
    // After the mark, before EndDoc: what the frame reads (the customer, the terms text).
    virtual void lookups(Job&) {}
    // The frame of page n of count, in the page's overlay.
    virtual void frame(Job& job, int n, int count) = 0;
    // After the document: the packing list, into the open document (a preview) or as documents
    // of its own. False when it discarded the run's open document.
    virtual bool afterDocument(Job&, bool /*intoOpenDocument*/) { return true; }
    // Whether a failure after the mark of a marked document, up to its printing, takes the
    // marking path's message (the order layouts) rather than the run's rule.
    virtual bool markPathToPrint() const { return false; }
};

// One Print or Print Preview of a flow layout. A preview shows the first document and marks
// nothing. Failures are handled inside by the layout's rule: the message shown, the document
// being built discarded, the marks of a document that did not reach the printer taken back;
// documents printed before stay printed and marked.
void run(const LayoutContext& ctx, Layout& layout, bool preview);

}  // namespace flow
