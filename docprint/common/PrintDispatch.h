#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>

// The print and preview dispatch of a print program as one table: a style code, and where it
// matters the kind of document or an option box, name the layout that runs and the arguments
// it receives, separately for Print and for Print Preview, and whether the window closes or
// minimises after a Print.
namespace printframe {

enum class Run { Print, Preview };

// What a layout receives: the preview flag, a second small argument where the layout takes
// one (the item order of the invoice layouts, the matrix layout's 0), and the range for the
// layout that is handed it (trimmed of blanks).
struct LayoutArgs {
    bool preview = false;
    std::optional<int> second;
    std::optional<QString> from;
    std::optional<QString> to;

    bool operator==(const LayoutArgs&) const = default;
};

// One call as a row gives it: the layout's name and its second argument; the range is handed
// when rangeArgs is set.
struct LayoutCall {
    LayoutCall(QString name, std::optional<int> secondArg = std::nullopt, bool range = false)
        : layout(std::move(name)), second(secondArg), rangeArgs(range) {}

    QString layout;
    std::optional<int> second;
    bool rangeArgs = false;
};

// One row of the table: the code it matches (exactly, case counted), a condition on the window
// (the kind chosen, an option box) that must hold too, the call for each run (a row without a
// call for a run does not match that run) and whether the window stays as it is after a Print.
struct DispatchRow {
    QString code;
    std::function<bool()> when;
    std::optional<LayoutCall> print;
    std::optional<LayoutCall> preview;
    bool staysAfterPrint = false;
};

// The layouts of a program by name; a layout not built yet tells so in a message.
using Layout = std::function<void(const LayoutArgs&)>;

class LayoutRegistry {
public:
    void add(const QString& name, Layout layout) { m_layouts[name] = std::move(layout); }
    bool has(const QString& name) const { return m_layouts.count(name) != 0; }
    // Runs the named layout; one that is not registered shows "not built yet".
    void run(const QString& name, const LayoutArgs& args) const;

private:
    std::map<QString, Layout> m_layouts;
};

// The message of a layout not built yet, titled as the program's boxes.
void showNotBuilt(const QString& what);

class DispatchTable {
public:
    DispatchTable(QList<DispatchRow> rows, DispatchRow fallback)
        : m_rows(std::move(rows)), m_fallback(std::move(fallback)) {}

    // The first row whose code, condition and run match, else the fallback row (any other
    // code, an empty one included).
    const DispatchRow& rowFor(const QString& code, Run run) const;
    // The call and its arguments for a code; range is the From and To texts as typed.
    struct Choice {
        QString layout;
        LayoutArgs args;
        bool staysAfterPrint = false;
    };
    Choice choose(const QString& code, Run run, const QString& from = {},
                  const QString& to = {}) const;

private:
    QList<DispatchRow> m_rows;
    DispatchRow m_fallback;
};

}  // namespace printframe
