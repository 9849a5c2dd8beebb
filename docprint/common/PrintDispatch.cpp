/*
 * Turns a style code and a run kind into a layout name with its arguments, and runs the layout
 * registered under a name. choose builds its answer from the row that rowFor finds; run looks the
 * name up and shows a message when nothing is registered under it.
 */
#include "docprint/common/PrintDispatch.h"

#include "common/Module1.h"
#include "ui/Dialogs.h"

namespace printframe {

void LayoutRegistry::run(const QString& name, const LayoutArgs& args) const {
    const auto it = m_layouts.find(name);
    if (it == m_layouts.end()) {
        showNotBuilt(name);
        return;
    }
    it->second(args);
}

void showNotBuilt(const QString& what) {
    Dialogs::message(what + QStringLiteral(" is not built yet."), Module1::messageTitle(),
                     MsgIcon::Information);
}

const DispatchRow& DispatchTable::rowFor(const QString& code, Run run) const {
    for (const DispatchRow& row : m_rows) {
        if (row.code != code)
            continue;
        if (!(run == Run::Print ? row.print : row.preview))
            continue;
        if (row.when && !row.when())
            continue;
        return row;
    }
    return m_fallback;
}

DispatchTable::Choice DispatchTable::choose(const QString& code, Run run, const QString& from,
                                            const QString& to) const {
    const DispatchRow& row = rowFor(code, run);
    // A row matched in the table is sure to hold this call, but the fallback is returned without
    // that test, so it must carry both a print and a preview call.
    const LayoutCall& call = run == Run::Print ? *row.print : *row.preview;
    Choice c;
    c.layout = call.layout;
    c.args.preview = run == Run::Preview;
    c.args.second = call.second;
    if (call.rangeArgs) {
        c.args.from = from.trimmed();
        c.args.to = to.trimmed();
    }
    c.staysAfterPrint = row.staysAfterPrint;
    return c;
}

}  // namespace printframe
