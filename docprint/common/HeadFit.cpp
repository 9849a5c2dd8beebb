#include "docprint/common/HeadFit.h"

#include <algorithm>

#include "docprint/common/TextCut.h"
#include "ui/page/CellText.h"
#include "ui/page/PageWriter.h"

namespace headfit {

namespace {

// Smaller sizes are tried half a point apart.
constexpr double kStep = 0.5;

// The writer's face as it was, put back when the block is done.
class KeptFace {
public:
    explicit KeptFace(page::PageWriter& w)
        : m_w(w), m_points(w.fontSize()), m_bold(w.fontBold()), m_spacing(w.lineSpacing()) {}
    ~KeptFace() {
        m_w.setFontSize(m_points);
        m_w.setFontBold(m_bold);
        m_w.setLineSpacing(m_spacing);
    }
    KeptFace(const KeptFace&) = delete;
    KeptFace& operator=(const KeptFace&) = delete;

private:
    page::PageWriter& m_w;
    double m_points;
    bool m_bold;
    int m_spacing;
};

void setFace(page::PageWriter& w, const Part& p) {
    w.setFontSize(p.points);
    w.setFontBold(p.bold);
    w.setLineSpacing(p.lineSpacing);
}

int heightOf(page::PageWriter& w, const std::vector<Part>& parts, int width) {
    int h = 0;
    for (const Part& p : parts) {
        setFace(w, p);
        h += w.boxTextHeight(p.text, width);
    }
    return h;
}

// Each line of the text on one line of the width in the writer's face.
QString eachOnOneLine(const page::PageWriter& w, const QString& text, int width) {
    QStringList lines = text.split(u'\r');
    for (QString& line : lines)
        if (!line.isEmpty())
            line = textcut::oneLine(w, line, width);
    return lines.join(u'\r');
}

// The parts at scale s of their sizes, none made smaller than the least size (nor larger than
// it was).
std::vector<Part> scaled(const std::vector<Part>& parts, double s) {
    std::vector<Part> out = parts;
    for (Part& p : out)
        p.points = std::max(std::min(p.points, kLeastPoints), p.points * s);
    return out;
}

// Whether every figure among the cells fits its column on one line: the page writer prints a
// figure wider than its cell as "#" marks.
bool figuresFit(const page::PageWriter& w, QStringView format, const QStringList& cells) {
    const QList<int> widths = w.columnWidths(format);
    for (qsizetype c = 0; c < cells.size() && c < widths.size(); ++c) {
        const int inner = widths[c] - 2 * page::PageWriter::cellPadding(widths[c]);
        for (const QString& line : cells[c].split(u'\r')) {
            QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            words << line;
            for (const QString& word : words)
                if (page::readsAsNumber(word) && w.textWidth(word.trimmed()) >= inner)
                    return false;
        }
    }
    return true;
}

// Drops the last line of the last part that has one; false when none has.
bool dropLastLine(std::vector<Part>& parts) {
    while (!parts.empty()) {
        Part& p = parts.back();
        const qsizetype end = p.text.lastIndexOf(u'\r');
        if (end >= 0) {
            p.text.truncate(end);
            return true;
        }
        parts.pop_back();
        return true;
    }
    return false;
}

}  // namespace

Fitted fit(page::PageWriter& w, std::vector<Part> parts, int width, int height) {
    const KeptFace kept(w);
    double largest = 0;
    for (const Part& p : parts)
        largest = std::max(largest, p.points);
    // Smaller until the block fits, or its smallest part reaches the least size.
    std::vector<Part> tried = parts;
    for (double points = largest; largest > 0; points -= kStep) {
        tried = scaled(parts, points / largest);
        const int h = heightOf(w, tried, width);
        if (h <= height)
            return {tried, h};
        const bool atLeast = std::any_of(tried.begin(), tried.end(),
                                         [](const Part& p) { return p.points <= kLeastPoints; });
        if (atLeast || points - kStep <= 0)
            break;
    }
    // Each line on one line, and as many lines as the room holds.
    for (Part& p : tried) {
        setFace(w, p);
        p.text = eachOnOneLine(w, p.text, width);
    }
    int h = heightOf(w, tried, width);
    while (h > height && dropLastLine(tried))
        h = heightOf(w, tried, width);
    return {tried, h};
}

int draw(page::PageWriter& w, const Fitted& fitted, int left, int top, int width) {
    const KeptFace kept(w);
    int y = top;
    for (const Part& p : fitted.parts) {
        setFace(w, p);
        const int h = w.boxTextHeight(p.text, width);
        w.boxText(p.text, left, y, width, h);
        y += h;
    }
    return y;
}

int block(page::PageWriter& w, std::vector<Part> parts, const QRect& room) {
    const Fitted f = fit(w, std::move(parts), room.width(), room.height());
    return draw(w, f, room.left(), room.top(), room.width());
}

void line(page::PageWriter& w, const QString& text, int left, int right) {
    const int top = w.currentY();
    const int height = w.textHeight(text);
    block(w, {{text, w.fontSize(), w.fontBold(), w.lineSpacing()}},
          QRect(left, top, right - left, height));
    w.setCurrentY(top + height);
}

FittedRow fitRow(page::PageWriter& w, QStringView format, const QStringList& cells, int height,
                 double least) {
    const double given = w.fontSize();
    const auto restore = [&w, given] { w.setFontSize(given); };
    double points = given;
    for (;; points -= kStep) {
        w.setFontSize(points);
        const int h = w.rowHeight(format, cells);
        if (h <= height && figuresFit(w, format, cells)) {
            restore();
            return {points, cells, h};
        }
        if (points - kStep < std::min(given, least))
            break;
    }
    // Each line on one line of its column, and as many lines as the height holds.
    QStringList cut = textcut::oneLineCells(w, format, cells);
    const int lineHeight = w.textHeight(QString());
    const int spacing = w.rowHeight(format, {}) - lineHeight;
    const int lines = std::max(1, (height - spacing) / std::max(1, lineHeight));
    for (QString& cell : cut) {
        QStringList parts = cell.split(u'\r');
        if (parts.size() > lines)
            cell = parts.mid(0, lines).join(u'\r');
    }
    const int h = w.rowHeight(format, cut);
    restore();
    return {points, cut, h};
}

void row(page::PageWriter& w, QStringView format, const QStringList& cells, int bottom,
         double least) {
    const double given = w.fontSize();
    const FittedRow f = fitRow(w, format, cells, bottom - w.currentY(), least);
    w.setFontSize(f.points);
    w.addTableCells(format, {f.cells});
    w.setFontSize(given);
}

void rowOfLines(page::PageWriter& w, QStringView format, const QStringList& cells, int lines,
                double least) {
    const int line = w.textHeight(QString());
    const int height = w.rowHeight(format, {}) + (lines - 1) * line;
    row(w, format, cells, w.currentY() + height, least);
}

void figures(page::PageWriter& w, QStringView format, const QStringList& cells) {
    // A figure wider than its cell takes the empty cells left of it first: the columns as the
    // writer lays them out, each with its alignment marks, joined where it does.
    const QList<int> widths = w.columnWidths(format);
    QStringList marks;
    for (QStringView entry : format.split(u'|')) {
        QString m;
        for (QChar c : entry.trimmed())
            if (c == u'<' || c == u'^' || c == u'>' || c == u'~')
                m += c;
        marks << m;
    }
    QList<int> joined = widths;
    QStringList row = cells;
    for (qsizetype c = 1; c < row.size() && c < joined.size() && c < marks.size(); ++c) {
        const auto tooWide = [&] {
            const int inner = joined[c] - 2 * page::PageWriter::cellPadding(joined[c]);
            return page::readsAsNumber(row[c]) && w.textWidth(row[c].trimmed()) >= inner;
        };
        while (c > 0 && tooWide() && row[c - 1].trimmed().isEmpty()) {
            joined[c - 1] += joined[c];
            joined.removeAt(c);
            marks[c - 1] = marks[c];
            marks.removeAt(c);
            row[c - 1] = row[c];
            row.removeAt(c);
            --c;
        }
    }
    if (joined.size() == widths.size()) {
        rowOfLines(w, format, cells, 1, kLeastFigurePoints);
        return;
    }
    QStringList entries;
    for (qsizetype c = 0; c < joined.size(); ++c)
        entries << marks.value(c) + QString::number(joined[c]);
    rowOfLines(w, entries.join(u'|'), row, 1, kLeastFigurePoints);
}

}  // namespace headfit
