#pragma once

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTest>

#include <variant>

#include "tests/docprint/PageChecks.h"
#include "ui/page/Document.h"
#include "ui/page/PaintPage.h"

// What the memo layout tests read of a recorded document: the texts of a page, a text's run,
// and the pages as PNG files when LEDGER_PRINT_PNG names a prefix.
namespace memopages {

inline QStringList texts(const page::Document& d, int pageNo) {
    QStringList out;
    for (const page::TextRun& r : d.textRuns(pageNo))
        out << r.text;
    return out;
}

inline QStringList allTexts(const page::Document& d) {
    QStringList out;
    for (int p = 1; p <= d.pageCount(); ++p)
        out << texts(d, p);
    return out;
}

inline std::optional<page::TextRun> run(const page::Document& d, int pageNo, const QString& text) {
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.text == text)
            return r;
    return std::nullopt;
}

// The text right of a label on its row (the label's last run on the page, the foot's), empty
// when there is none.
inline QString valueOf(const page::Document& d, int pageNo, const QString& label) {
    std::optional<page::TextRun> found;
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.text == label)
            found = r;
    if (!found)
        return QStringLiteral("<no label>");
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.box.top() == found->box.top() && r.box.left() > found->box.left())
            return r.text;
    return {};
}

// The rows of a test over texts (column "text") that hold the cell and row marks of a table.
inline void markedTextRows() {
    QTest::addColumn<QString>("text");
    QTest::newRow("bar") << QStringLiteral("A|B");
    QTest::newRow("semicolon") << QStringLiteral("A;B");
    QTest::newRow("both") << QStringLiteral("A|B;C");
}

inline void renderPages(const page::Document& d, const QString& name) {
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    for (int n = 1; n <= d.pageCount(); ++n) {
        QImage img(850, 1100, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        page::paintPage(d.page(n), p, QRectF(0, 0, 850, 1100));
        p.end();
        img.save(QStringLiteral("%1-%2-%3.png").arg(prefix, name).arg(n));
    }
}

// How far over the frame's bottom rule (the page's lowest rule across) the letters of the text
// end, their descent counted; negative: they reach past it.
inline int descentOverFrame(const page::Document& d, int pageNo, const QString& text) {
    int frame = 0;
    for (const page::Op& op : d.page(pageNo).ops)
        if (const auto* l = std::get_if<page::Line>(&op.what); l && l->from.y() == l->to.y())
            frame = std::max(frame, l->from.y());
    page::FontMetricsCache metrics;
    const QRect ink = pagechecks::glyphs(*run(d, pageNo, text), metrics);
    return frame - (ink.top() + ink.height());
}

}  // namespace memopages
