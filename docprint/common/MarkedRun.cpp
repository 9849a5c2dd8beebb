/*
 * Runs a layout's body so that an exception undoes its marks and discards its document. A DbError
 * raised while marking is rethrown as MarkFailed, which lets markedRun tell it from a database
 * failure elsewhere in the body.
 */
#include "docprint/common/MarkedRun.h"

#include "base/Recordset.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/LayoutContext.h"
#include "ui/page/PageWriter.h"

namespace docrun {

void markUnprinted(PrintMarks& marks, const Recordset& document) {
    const QVariant status = document.value(u"ordstatus");
    if (status.isNull() || status.toInt() != 0)
        return;
    try {
        marks.mark(document.value(u"invno"));
    } catch (const DbError& e) {
        throw MarkFailed{e};
    }
}

bool markedRun(const LayoutContext& ctx, PrintMarks& marks, const std::function<bool()>& body) {
    OneAttempt once(ctx.db);
    page::PageWriter& w = ctx.preview.writer();
    w.setPrintSink(ctx.sink);
    try {
        return body();
    } catch (const MarkFailed& f) {
        // MarkFailed does not derive from std::exception, so the handler below would not catch it.
        reportMarkFailure(f.error);
    } catch (const std::exception& e) {
        reportFailure(e);
    }
    // Reached only after a caught exception: a body that returns false itself keeps its marks.
    marks.takeBack();
    w.killDoc();
    return false;
}

void endPrintRun(const LayoutContext& ctx) {
    page::PageWriter& w = ctx.preview.writer();
    if (w.documentOpen())
        w.killDoc();
    ctx.preview.unload();
}

}  // namespace docrun
