#include "ui/grid/SheetPrint.h"

#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "ui/grid/HeaderCodes.h"
#include "ui/page/CellText.h"
#include "ui/page/CodeWidth.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"
#include "ui/page/RowRoom.h"

namespace grid {

namespace {

constexpr int kCellPadding = 40;  // twips between a cell's edge and its text
constexpr int kRowPadding = 60;   // twips added to the font's line height for a row
constexpr int kHeaderGap = 120;   // twips between the header and the first row
constexpr QColor kShade{220, 220, 220};

page::PrintSink* g_sink = nullptr;
QString g_error;  // why the last print on the system's printer failed

// Widths of texts in one font: most cell texts are short and clearly fit their cell, which a
// sum of cached character advances tells without laying the text out.
class Measure {
public:
    Measure(page::FontMetricsCache& cache, const page::Font& font) : m_cache(cache), m_font(font) {
        const QFontMetricsF& m = cache.metrics(font);
        for (int i = 0; i < 256; ++i)
            m_advance[std::size_t(i)] = m.horizontalAdvance(QChar(i));
        m_widest = m.maxWidth();
    }
    double exact(QStringView text) { return m_cache.width(m_font, text); }
    // An upper estimate of the width (kerning aside), cheap.
    double estimate(QStringView text) const {
        double w = 0;
        for (QChar c : text)
            w += c.unicode() < 256 ? m_advance[c.unicode()] : m_widest;
        return w;
    }
    bool fits(QStringView text, double width) {
        if (estimate(text) <= width * 0.95)
            return true;
        return exact(text) <= width;
    }
    const page::Font& font() const { return m_font; }

private:
    page::FontMetricsCache& m_cache;
    page::Font m_font;
    std::array<double, 256> m_advance{};
    double m_widest = 0;
};

struct Column {
    int col = 0;  // 0: the row headings
    int width = 0;
};

struct Band {
    std::vector<Column> columns;
    int width = 0;
};

struct RowPage {
    int first = 0;
    int last = -1;  // first > last: the frozen rows alone
    // The heading rows of the groups the page begins inside, outermost first.
    std::vector<int> repeats;
};

class SheetLayout {
public:
    explicit SheetLayout(const SheetModel& sheet) : m_sheet(sheet), m_print(sheet.print) {
        m_font = sheet.font();
        m_boldFont = m_font;
        m_boldFont.bold = true;
        m_lineHeight = m_metrics.lineHeight(m_font);
        m_rowHeight = m_lineHeight + kRowPadding;
        m_avgChar = m_metrics.metrics(m_font).averageCharWidth();
        const bool landscape = m_print.orientation == 2;
        m_pageSize = landscape ? QSize(page::kLetterHeight, page::kLetterWidth)
                               : QSize(page::kLetterWidth, page::kLetterHeight);
        m_left = qRound(m_print.marginLeft);
        m_right = m_pageSize.width() - qRound(m_print.marginRight);
        m_top = qRound(m_print.marginTop);
        m_bottom = m_pageSize.height() - qRound(m_print.marginBottom);

        m_lastCol = m_print.useDataMax ? sheet.lastDataCol() : sheet.maxCols();
        m_lastRow = m_print.useDataMax ? sheet.lastDataRow() : sheet.maxRows();
        m_frozen = qMin(sheet.frozenRows(), m_lastRow);
        measureRows();

        m_headerHeight = linesHeight(parseHeaderCodes(m_print.header, m_font, 1, 1));
        m_footerHeight = linesHeight(parseHeaderCodes(m_print.footer, m_font, 1, 1));
        m_bodyTop = m_top + (m_headerHeight > 0 ? m_headerHeight + kHeaderGap : 0);
        m_bodyBottom = m_bottom - (m_footerHeight > 0 ? m_footerHeight + kHeaderGap : 0);

        if (m_print.grid)
            widenForFigures();
        buildBands();
        buildGroups();
        buildRowPages();
    }

    int pageCount() const { return int(m_bands.size() * m_rowPages.size()); }

    std::shared_ptr<const page::Document> render() {
        auto doc = std::make_shared<page::Document>();
        doc->orientation =
            m_print.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
        doc->physicalPage = true;
        const int count = pageCount();
        doc->pages.reserve(std::size_t(count));
        Measure normal(m_metrics, m_font);
        Measure bold(m_metrics, m_boldFont);
        int number = 0;
        for (const Band& band : m_bands) {
            for (const RowPage& rows : m_rowPages) {
                ++number;
                doc->pages.emplace_back();
                m_page = &doc->pages.back();
                m_page->sizeTwips = m_pageSize;
                drawHeaderLines(parseHeaderCodes(m_print.header, m_font, number, count), m_top);
                if (m_footerHeight > 0)
                    drawHeaderLines(parseHeaderCodes(m_print.footer, m_font, number, count),
                                    m_bottom - m_footerHeight);
                drawBody(band, rows, normal, bold);
            }
        }
        m_page = nullptr;
        return doc;
    }

private:
    int rowHeight(int row) const {
        if (row >= 1 && row <= int(m_rowHeights.size()))
            return m_rowHeights[std::size_t(row - 1)];
        const int own = m_sheet.rowHeight(row);
        return own > 0 ? own : m_rowHeight;
    }

    // Each printed row's height: its own, or the line of its tallest text and the padding.
    void measureRows() {
        m_rowHeights.resize(std::size_t(qMax(0, m_lastRow)));
        for (int r = 1; r <= m_lastRow; ++r) {
            int h = m_sheet.rowHeight(r);
            if (h <= 0) {
                const double size = m_sheet.rowFontSize(r);
                h = size > m_font.size ? lineHeightAt(size) + kRowPadding : m_rowHeight;
            }
            m_rowHeights[std::size_t(r - 1)] = h;
        }
    }

    int lineHeightAt(double size) {
        if (size == m_font.size)
            return m_lineHeight;
        page::Font f = m_font;
        f.size = size;
        return m_metrics.lineHeight(f);
    }

    // The widths of a cell's font: the sheet's, or the sheet's at the cell's own size.
    Measure& measureFor(double size, bool isBold, Measure& normal, Measure& bold) {
        if (size == m_font.size)
            return isBold ? bold : normal;
        std::unique_ptr<Measure>& sized = m_sized[{size, isBold}];
        if (!sized) {
            page::Font f = isBold ? m_boldFont : m_font;
            f.size = size;
            sized = std::make_unique<Measure>(m_metrics, f);
        }
        return *sized;
    }

    int linesHeight(const std::vector<HeaderLine>& lines) {
        int h = 0;
        for (const HeaderLine& line : lines)
            h += lineHeight(line);
        return h;
    }

    int lineHeight(const HeaderLine& line) {
        int h = 0;
        for (const auto& part : line.parts) {
            for (const HeaderRun& run : part)
                h = qMax(h, m_metrics.lineHeight(run.font));
        }
        return h > 0 ? h : m_metrics.lineHeight(line.lastFont);
    }

    void buildBands() {
        const int usable = qMax(1, m_right - m_left);
        Band band;
        if (m_print.rowHeaders) {
            const QString widest = QString(QString::number(qMax(1, m_lastRow)).size(), u'0');
            m_rowHeadingWidth = qCeil(m_metrics.width(m_font, widest)) + 2 * kCellPadding;
        }
        // The key columns lead every band, unless they leave no room beside them.
        // Whether a band holds its columns is told from their widths unrounded: columns that
        // fill the page exactly never go on a band of their own for their roundings.
        Band keys;
        double keysExact = 0;
        const int keyCols = qMin(m_print.keyCols, m_lastCol);
        for (int c = 1; c <= keyCols; ++c) {
            if (!m_sheet.isColHidden(c)) {
                keys.columns.push_back({c, columnWidth(c)});
                keys.width += keys.columns.back().width;
                keysExact += exactWidth(c);
            }
        }
        if (m_rowHeadingWidth + keys.width >= usable)
            keys = Band();
        double exact = 0;
        const auto startBand = [&] {
            band = Band();
            exact = 0;
            if (m_rowHeadingWidth > 0) {
                band.columns.push_back({0, m_rowHeadingWidth});
                band.width = m_rowHeadingWidth;
                exact = m_rowHeadingWidth;
            }
            band.columns.insert(band.columns.end(), keys.columns.begin(), keys.columns.end());
            band.width += keys.width;
            exact += keys.columns.empty() ? 0 : keysExact;
        };
        startBand();
        bool hasCells = false;
        for (int c = keys.columns.empty() ? 1 : keyCols + 1; c <= m_lastCol; ++c) {
            if (m_sheet.isColHidden(c))
                continue;
            const int w = columnWidth(c);
            if (hasCells && exact + exactWidth(c) > usable + 0.5) {
                m_bands.push_back(band);
                startBand();
                hasCells = false;
            }
            band.columns.push_back({c, w});
            band.width += w;
            exact += exactWidth(c);
            hasCells = true;
        }
        m_bands.push_back(band);
    }

    int columnWidth(int c) const { return qMax(1, qRound(exactWidth(c))); }
    // A column no wider than a page holds beside the row headings: what it holds that would be
    // wider prints smaller in it.
    double exactWidth(int c) const {
        const double own = m_sheet.colWidth(c) * m_avgChar;
        const double figures =
            c >= 1 && c < int(m_figureWidths.size()) ? m_figureWidths[std::size_t(c)] : 0;
        const double page = qMax(1, m_right - m_left - m_rowHeadingWidth);
        return qMax(1.0, qMin(page, qMax(own, figures)));
    }

    // Between the rules of a printed grid a figure cannot take the room beside its cell: its
    // column is as wide as the widest figure it holds.
    void widenForFigures() {
        Measure normal(m_metrics, m_font);
        Measure bold(m_metrics, m_boldFont);
        m_figureWidths.assign(std::size_t(m_lastCol + 1), 0);
        for (int r = 1; r <= m_lastRow; ++r)
            for (int c = 1; c <= m_lastCol; ++c) {
                const QString s = m_sheet.text(c, r);
                if (s.isEmpty() || m_sheet.kind(c, r) == CellKind::CheckBox)
                    continue;
                const double own = m_sheet.colWidth(c) * m_avgChar - 2 * kCellPadding;
                Measure& m = measureFor(m_sheet.fontSize(c, r), m_sheet.bold(c, r) || m_font.bold,
                                        normal, bold);
                if (m.fits(s, own) || !page::readsAsNumber(s))
                    continue;
                double& width = m_figureWidths[std::size_t(c)];
                width = qMax(width, m.exact(s) + 2 * kCellPadding + 1);
            }
    }

    // Whether a page may start at row r: not after a heading that keeps with its next row,
    // nor at a row that keeps with the one before it.
    bool mayStartAt(int r) const {
        return m_sheet.rowKeep(r - 1) != RowKeep::WithNext &&
               m_sheet.rowKeep(r) != RowKeep::WithPrevious;
    }

    // The groups of the rows below the frozen ones: for each row the innermost group open
    // above it, and for each group's heading row the heading of the group around it.
    void buildGroups() {
        m_openAbove.assign(std::size_t(qMax(0, m_lastRow) + 1), 0);
        m_outerHeading.assign(std::size_t(qMax(0, m_lastRow) + 1), 0);
        std::vector<int> open;  // heading rows, outermost first
        const auto closeFrom = [&](int level) {
            while (!open.empty() && m_sheet.rowGroupHeading(open.back()) >= level)
                open.pop_back();
        };
        for (int r = m_frozen + 1; r <= m_lastRow; ++r) {
            m_openAbove[std::size_t(r)] = open.empty() ? 0 : open.back();
            if (const int level = m_sheet.rowGroupHeading(r); level > 0) {
                closeFrom(level);
                m_outerHeading[std::size_t(r)] = open.empty() ? 0 : open.back();
                open.push_back(r);
            }
            if (const int level = m_sheet.rowGroupEnd(r); level > 0)
                closeFrom(level);
        }
    }

    // The heading rows a page that begins at row r repeats: those of the groups open above it,
    // outermost first, but for the groups that r heads anew.
    std::vector<int> repeatsAt(int r) const {
        std::vector<int> chain;
        if (r <= m_frozen || r > m_lastRow)
            return chain;
        const int level = m_sheet.rowGroupHeading(r);
        int h = m_openAbove[std::size_t(r)];
        while (h > 0 && level > 0 && m_sheet.rowGroupHeading(h) >= level)
            h = m_outerHeading[std::size_t(h)];
        for (; h > 0; h = m_outerHeading[std::size_t(h)])
            chain.insert(chain.begin(), h);
        return chain;
    }

    int heightOf(const std::vector<int>& rows) const {
        int h = 0;
        for (int r : rows)
            h += rowHeight(r);
        return h;
    }

    void buildRowPages() {
        int frozenHeight = 0;
        for (int r = 1; r <= m_frozen; ++r)
            frozenHeight += rowHeight(r);
        const int headings = m_print.colHeaders ? m_rowHeight : 0;
        const int room = m_bodyBottom - m_bodyTop - headings - frozenHeight;
        RowPage current{m_frozen + 1, m_frozen, {}};
        int used = 0;
        for (int r = m_frozen + 1; r <= m_lastRow; ++r) {
            const int h = rowHeight(r);
            // A page takes at least one row, however tall.
            if (used + h > room && current.last >= current.first) {
                // The page ends before the rows that hold to row r; a run of them taller
                // than a page breaks where the page is full. The next page begins with the
                // headings of the groups it goes on with.
                int start = r;
                int moved = h;
                while (start > current.first + 1 && !mayStartAt(start)) {
                    --start;
                    moved += rowHeight(start);
                }
                if (!mayStartAt(start) || moved + heightOf(repeatsAt(start)) > room) {
                    start = r;
                    moved = h;
                }
                m_rowPages.push_back(RowPage{current.first, start - 1, current.repeats});
                current = RowPage{start, r - 1, repeatsAt(start)};
                used = moved - h + heightOf(current.repeats);
            }
            current.last = r;
            used += h;
        }
        m_rowPages.push_back(current);
    }

    void add(page::Op op) {
        op.call = ++m_call;
        op.repeat = m_repeating;
        m_page->ops.push_back(std::move(op));
    }

    void text(const QRect& box, const QString& s, const page::Font& font, page::HAlign align) {
        add(page::Op{page::TextRun{box, s, font, align}, 0});
    }

    void line(int x1, int y1, int x2, int y2) {
        add(page::Op{page::Line{QPoint(x1, y1), QPoint(x2, y2), 0, Qt::SolidLine}, 0});
    }

    void fill(const QRect& box, const QColor& color) { add(page::Op{page::Fill{box, color}, 0}); }

    void drawHeaderLines(const std::vector<HeaderLine>& lines, int y) {
        for (const HeaderLine& hl : lines) {
            const int h = lineHeight(hl);
            for (int part = 0; part < 3; ++part) {
                const auto& runs = hl.parts[part];
                if (runs.empty())
                    continue;
                std::vector<int> widths;
                int total = 0;
                for (const HeaderRun& run : runs) {
                    widths.push_back(qCeil(m_metrics.width(run.font, run.text)));
                    total += widths.back();
                }
                int x = part == 0   ? m_left
                        : part == 1 ? m_left + (m_right - m_left - total) / 2
                                    : m_right - total;
                for (std::size_t i = 0; i < runs.size(); ++i) {
                    const int lh = m_metrics.lineHeight(runs[i].font);
                    // Runs of one line share its baseline region: smaller fonts sit lower.
                    text(QRect(x, y + h - lh, widths[i], lh), runs[i].text, runs[i].font,
                         page::HAlign::Left);
                    x += widths[i];
                }
            }
            y += h;
        }
    }

    static page::HAlign toPage(CellAlign a) {
        switch (a) {
            case CellAlign::Right:
                return page::HAlign::Right;
            case CellAlign::Center:
                return page::HAlign::Center;
            case CellAlign::Left:
                break;
        }
        return page::HAlign::Left;
    }

    void drawCheck(const QRect& cell, CellAlign a, bool ticked) {
        const int size = qMax(60, m_lineHeight * 7 / 10);
        int x = cell.left() + kCellPadding;
        if (a == CellAlign::Center)
            x = cell.left() + (cell.width() - size) / 2;
        else if (a == CellAlign::Right)
            x = cell.right() - kCellPadding - size;
        const int y = cell.top() + (cell.height() - size) / 2;
        line(x, y, x + size, y);
        line(x + size, y, x + size, y + size);
        line(x + size, y + size, x, y + size);
        line(x, y + size, x, y);
        if (ticked) {
            line(x + size / 5, y + size / 5, x + size * 4 / 5, y + size * 4 / 5);
            line(x + size * 4 / 5, y + size / 5, x + size / 5, y + size * 4 / 5);
        }
    }

    // A cell's text of the row being drawn, as it is to print.
    struct Drawn {
        QRect box;
        QString text;
        page::HAlign align = page::HAlign::Left;
        Measure* measure = nullptr;
        // The font it prints in when smaller than its cell's, to stand whole in its box.
        std::optional<page::Font> smaller;
        int cellLeft = 0;
        bool named = false;
        bool bold = false;
        bool wideFigure = false;  // a figure wider than its cell, whole
    };

    // The row's figures wider than their cells take the room the row leaves beside them
    // (page::placeRowTexts); where it has none they print as "#" marks. The texts of a row so
    // placed stand in boxes as wide as themselves.
    void placeWideFigures(const Band& band) {
        if (std::none_of(m_drawn.begin(), m_drawn.end(),
                         [](const Drawn& d) { return d.wideFigure; }))
            return;
        std::vector<page::RowText> texts;
        for (const Drawn& d : m_drawn) {
            page::RowText t;
            t.cellLeft = d.cellLeft;
            t.cellRight = d.box.left() + d.box.width() + kCellPadding;
            t.width = d.measure->exact(d.text);
            t.align = d.align;
            t.movable = true;
            texts.push_back(t);
        }
        // The row headings' column is none of the row's room.
        const int rowLeft = m_left + (!band.columns.empty() && band.columns.front().col == 0
                                          ? band.columns.front().width
                                          : 0);
        if (page::placeRowTexts(texts, rowLeft, m_left + band.width, kCellPadding)) {
            for (std::size_t i = 0; i < texts.size(); ++i) {
                QRect& box = m_drawn[i].box;
                box = QRect(qRound(texts[i].left), box.top(), qCeil(texts[i].width), box.height());
            }
            return;
        }
        for (Drawn& d : m_drawn)
            if (d.wideFigure)
                fitWhole(d, false);
    }

    // A text too wide for its box, where it takes no room beside it: smaller, whole in the box
    // (page::fittingSize); below the smallest size cut as the one rule says, after a word with
    // "..." in the columns so marked.
    void fitWhole(Drawn& d, bool wordsMarked) {
        const page::Font font = d.measure->font();
        page::Font f = font;
        const double width = qMax(0, d.box.width());
        f.size = page::fittingSize(font.size, width, [&](double size) {
            f.size = size;
            return m_metrics.width(f, d.text);
        });
        if (f.size < font.size)
            d.smaller = f;
        if (m_metrics.width(f, d.text) <= width)
            return;
        const auto measure = [&](QStringView t) { return m_metrics.width(f, t); };
        d.text = wordsMarked ? page::fitWords(d.text, width, measure)
                             : page::fitText(d.text, width, measure);
    }

    // One row of cells at y: r 0 is the column headings.
    void drawRow(const Band& band, int r, int y, int h, Measure& normal, Measure& bold) {
        const int textTop = y + (h - m_lineHeight) / 2;
        const bool headingRow = r == 0;
        int x = m_left;
        const std::size_t n = band.columns.size();
        m_textRight = 0;
        m_rowNamed = false;
        m_drawn.clear();
        bool lastBold = false;
        for (std::size_t i = 0; i < n; ++i) {
            const Column& column = band.columns[i];
            const QRect cellBox(x, y, column.width, h);
            const int c = column.col;
            if (headingRow || c == 0) {
                const QString s = headingRow ? (c == 0 ? QString() : m_sheet.colHeading(c))
                                             : m_sheet.rowHeading(r);
                if (!s.isEmpty()) {
                    const int room = column.width - 2 * kCellPadding;
                    const bool boldHeading = headingRow && m_sheet.headingsBold();
                    Drawn heading;
                    heading.box = QRect(x + kCellPadding, textTop, room, m_lineHeight);
                    heading.text = s;
                    heading.measure = boldHeading ? &bold : &normal;
                    if (!heading.measure->fits(s, room))
                        fitWhole(heading, false);
                    text(heading.box, heading.text,
                         heading.smaller ? *heading.smaller : heading.measure->font(),
                         page::HAlign::Center);
                }
                x += column.width;
                continue;
            }
            if (m_print.color) {
                const QColor back = m_sheet.backColor(c, r);
                if (back.isValid())
                    fill(cellBox, back);
            }
            const CellKind kind = m_sheet.kind(c, r);
            const CellAlign a = m_sheet.align(c, r);
            if (kind == CellKind::CheckBox) {
                drawCheck(cellBox, a, m_sheet.isChecked(c, r));
                x += column.width;
                continue;
            }
            QString s = m_sheet.text(c, r);
            // A heading row at the top of a page names what it goes on with where its own
            // first cell is empty: that name is drawn again.
            const bool named = s.isEmpty() && c == 1 && m_naming;
            if (named)
                s = m_sheet.rowGroupName(r);
            if (s.isEmpty()) {
                x += column.width;
                continue;
            }
            const bool isBold = m_sheet.bold(c, r) || m_font.bold;
            const double size = m_sheet.fontSize(c, r);
            Measure& m = measureFor(size, isBold, normal, bold);
            const int lineHeight = lineHeightAt(size);
            int room = column.width - 2 * kCellPadding;
            const bool fits = m.fits(s, room);
            if (m_sheet.overflow() && a == CellAlign::Left && !fits) {
                // Run on over the empty cells to the right, within this page's columns.
                for (std::size_t j = i + 1; j < n; ++j) {
                    const int next = band.columns[j].col;
                    if (next == 0 || m_sheet.hasData(next, r) ||
                        m_sheet.kind(next, r) == CellKind::CheckBox)
                        break;
                    room += band.columns[j].width;
                    if (m.fits(s, room))
                        break;
                }
            }
            Drawn d;
            d.box = QRect(x + kCellPadding, y + (h - lineHeight) / 2, qMax(0, room), lineHeight);
            d.cellLeft = x;
            d.align = toPage(a);
            d.measure = &m;
            d.named = named;
            d.bold = isBold;
            // A figure too wide for its cell is kept whole for the row's room (below); any
            // other text prints smaller, whole in its cell.
            d.wideFigure = !fits && page::readsAsNumber(s);
            d.text = s;
            if (!fits && !d.wideFigure)
                fitWhole(d, m_print.markedCols.contains(c));
            m_drawn.push_back(std::move(d));
            x += column.width;
        }
        placeWideFigures(band);
        for (const Drawn& d : m_drawn) {
            const bool repeating = m_repeating;
            m_repeating = repeating || d.named;
            text(d.box, d.text, d.smaller ? *d.smaller : d.measure->font(), d.align);
            m_repeating = repeating;
            m_rowNamed = m_rowNamed || d.named;
            m_textRight = d.box.left() + d.box.width();
            lastBold = d.bold;
        }
        m_textBold = lastBold;
    }

    // A group's heading row drawn again says so, after the box of its last text (which may
    // run on over the empty cells to its right), where the page's columns leave it room.
    void drawContinuedMark(const Band& band, int y, int h, Measure& normal, Measure& bold) {
        if (m_textRight <= 0)
            return;
        Measure& m = m_textBold ? bold : normal;
        const int left = m_textRight + 2 * kCellPadding;
        const int room = m_left + band.width - left - kCellPadding;
        const QString mark = page::continuedMark();
        if (!m.fits(mark, room))
            return;
        text(QRect(left, y + (h - m_lineHeight) / 2, room, m_lineHeight), mark, m.font(),
             page::HAlign::Left);
    }

    void drawBody(const Band& band, const RowPage& rows, Measure& normal, Measure& bold) {
        struct Drawn {
            int row;
            int height;
            bool repeat;
            bool heads = false;  // a heading row at the top of a page that goes on
        };
        std::vector<Drawn> drawn;  // the rows of this page in order
        if (m_print.colHeaders)
            drawn.push_back({0, m_rowHeight, false});
        for (int r = 1; r <= m_frozen; ++r)
            drawn.push_back({r, rowHeight(r), false});
        for (int r : rows.repeats)
            drawn.push_back({r, rowHeight(r), true, true});
        for (int r = rows.first; r <= rows.last; ++r)
            drawn.push_back({r, rowHeight(r), false, r == rows.first && r > m_frozen + 1});
        int height = 0;
        for (const Drawn& entry : drawn)
            height += entry.height;
        if (m_print.shadows && band.width > 0) {
            // The headings shaded, one fill for the heading row and one for the heading column.
            if (m_print.colHeaders)
                fill(QRect(m_left, m_bodyTop, band.width, m_rowHeight), kShade);
            if (!band.columns.empty() && band.columns.front().col == 0)
                fill(QRect(m_left, m_bodyTop, band.columns.front().width, height), kShade);
        }
        int y = m_bodyTop;
        std::vector<int> rowTops;
        rowTops.reserve(drawn.size() + 1);
        for (const Drawn& d : drawn) {
            rowTops.push_back(y);
            m_repeating = d.repeat;
            m_naming = d.heads && m_sheet.rowGroupHeading(d.row) > 0;
            drawRow(band, d.row, y, d.height, normal, bold);
            if (d.repeat || m_rowNamed) {
                m_repeating = true;
                drawContinuedMark(band, y, d.height, normal, bold);
            }
            m_repeating = false;
            m_naming = false;
            y += d.height;
        }
        rowTops.push_back(y);
        const int bottom = y;
        const int right = m_left + band.width;
        if (drawn.empty() || band.width == 0)
            return;
        if (m_print.grid) {
            for (std::size_t i = 1; i + 1 < rowTops.size(); ++i)
                line(m_left, rowTops[i], right, rowTops[i]);
            int x = m_left;
            for (std::size_t i = 0; i + 1 < band.columns.size(); ++i) {
                x += band.columns[i].width;
                line(x, m_bodyTop, x, bottom);
            }
        }
        if (m_print.border || m_print.grid) {
            line(m_left, m_bodyTop, right, m_bodyTop);
            line(right, m_bodyTop, right, bottom);
            line(right, bottom, m_left, bottom);
            line(m_left, bottom, m_left, m_bodyTop);
        }
    }

    const SheetModel& m_sheet;
    const SheetPrintSettings& m_print;
    page::FontMetricsCache m_metrics;
    page::Font m_font;
    page::Font m_boldFont;
    int m_lineHeight = 0;
    int m_rowHeight = 0;
    double m_avgChar = 0;
    QSize m_pageSize;
    int m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
    int m_lastCol = 0, m_lastRow = 0, m_frozen = 0;
    int m_headerHeight = 0, m_footerHeight = 0;
    int m_bodyTop = 0, m_bodyBottom = 0;
    int m_rowHeadingWidth = 0;
    std::vector<int> m_rowHeights;  // rows 1 to the last printed
    // By column: the width its widest figure needs where that is more than its own; 0 none.
    std::vector<double> m_figureWidths;
    std::map<std::pair<double, bool>, std::unique_ptr<Measure>> m_sized;
    std::vector<Band> m_bands;
    std::vector<RowPage> m_rowPages;
    std::vector<int> m_openAbove;     // by row: the innermost group's heading row above it
    std::vector<int> m_outerHeading;  // by heading row: the heading of the group around it
    page::Page* m_page = nullptr;
    int m_call = 0;
    bool m_repeating = false;  // drawing a group's heading again
    bool m_naming = false;     // a heading row at a page's top: its empty first cell named
    bool m_rowNamed = false;   // the last row drawn printed its name
    // The right edge of the last row's last cell text, and whether it was bold.
    int m_textRight = 0;
    bool m_textBold = false;
    std::vector<Drawn> m_drawn;  // the texts of the row being drawn
};

// Cell texts drawn from the glyphs of their characters. A sheet prints thousands of short texts
// (codes, amounts, names) in one or two fonts, and QPainter::drawText lays out and shapes each
// anew. Where Qt places a text's glyphs one after the other at their own advances (printable
// ASCII, no pair of its characters kerned or joined), the glyphs and advances of the font's
// characters, each looked up once, put them at the very positions drawText gives them. Other
// texts are left to drawText.
class CellGlyphs {
public:
    explicit CellGlyphs(QPainter& painter) : m_painter(painter) {}

    // Draws the run in the painter's font, which is the run's (page::twipsFont); fontChanged
    // when it was set since the last run. False when the caller is to draw it with drawText.
    bool draw(const page::TextRun& run, bool fontChanged) {
        if (fontChanged || !m_face)
            m_face = &faceFor(run.font);
        const QString& text = run.text;
        // Trailing spaces are left to drawText, which has its own rule for their width.
        if (!m_face->usable || text.isEmpty() || text.back() == u' ')
            return false;
        const std::size_t n = std::size_t(text.size());
        m_glyphs.resize(n);
        m_offsets.resize(n);
        qint64 width = 0;
        int previous = -1;
        for (std::size_t i = 0; i < n; ++i) {
            const int c = text[qsizetype(i)].unicode() - kFirst;
            if (c < 0 || c >= kCount || !plainChar(c) || (previous >= 0 && !plainPair(previous, c)))
                return false;
            m_glyphs[i] = m_face->glyph[std::size_t(c)];
            m_offsets[i] = width;
            width += m_face->advance[std::size_t(c)];
            previous = c;
        }
        // The line's origin where drawText aligns it in the box, cut to Qt's fixed point as
        // QTextLine::draw cuts it.
        double x = run.box.left();
        if (run.align == page::HAlign::Right)
            x += run.box.width() - width / 64.0;
        else if (run.align == page::HAlign::Center)
            x += (run.box.width() - width / 64.0) / 2;
        const qint64 x64 = qint64(x * 64);
        const double y = (qint64(run.box.top()) * 64 + m_face->ascent) / 64.0;
        m_positions.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            m_positions[i] = QPointF((x64 + m_offsets[i]) / 64.0, y);
        m_run.setRawFont(m_face->raw);
        m_run.setRawData(m_glyphs.data(), m_positions.data(), int(n));
        m_painter.drawGlyphRun(QPointF(0, 0), m_run);
        return true;
    }

private:
    static constexpr int kFirst = 0x20;  // printable ASCII
    static constexpr int kCount = 0x7F - kFirst;
    enum Known : unsigned char { Unknown, Plain, Other };

    // What is known of one font's characters and pairs, in 64ths of a twip.
    struct Face {
        page::Font font;
        bool usable = false;
        QRawFont raw;  // the font engine drawText draws the characters with
        qint64 ascent = 0;
        std::array<Known, kCount> chars{};
        std::array<quint32, kCount> glyph{};
        std::array<qint64, kCount> advance{};
        std::vector<Known> pairs = std::vector<Known>(std::size_t(kCount) * kCount, Unknown);
    };

    Face& faceFor(const page::Font& font) {
        for (const std::unique_ptr<Face>& f : m_faces) {
            if (f->font == font)
                return *f;
        }
        auto face = std::make_unique<Face>();
        face->font = font;
        // Underlines and strike-outs are drawText's decorations.
        const QFont& f = m_painter.font();
        face->usable = !f.underline() && !f.strikeOut() && !f.overline();
        m_faces.push_back(std::move(face));
        return *m_faces.back();
    }

    // The text laid out as drawText lays out one line in the painter's font: its glyph runs,
    // and its advance (the line's width).
    QList<QGlyphRun> layOut(const QString& text, qint64* advance) const {
        QTextLayout layout(text, m_painter.font(), m_painter.device());
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);  // a space alone or last
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        if (!fixed(line.horizontalAdvance(), advance))
            return {};
        return layout.glyphRuns();
    }

    // A layout's coordinate as Qt's fixed point, when it is one.
    static bool fixed(qreal v, qint64* out) {
        *out = qRound64(v * 64);
        return double(*out) == v * 64;
    }

    // Whether the character alone is one glyph of the face's font on its baseline.
    bool plainChar(int c) {
        Known& known = m_face->chars[std::size_t(c)];
        if (known != Unknown)
            return known == Plain;
        known = Other;
        qint64 advance = 0, ascent = 0;
        const QList<QGlyphRun> runs = layOut(QString(QChar(c + kFirst)), &advance);
        if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1 ||
            runs[0].positions().size() != 1 || runs[0].positions()[0].x() != 0 ||
            !fixed(runs[0].positions()[0].y(), &ascent))
            return false;
        if (!m_face->raw.isValid()) {
            m_face->raw = runs[0].rawFont();
            m_face->ascent = ascent;
        }
        if (runs[0].rawFont() != m_face->raw || ascent != m_face->ascent)
            return false;
        m_face->glyph[std::size_t(c)] = runs[0].glyphIndexes()[0];
        m_face->advance[std::size_t(c)] = advance;
        known = Plain;
        return true;
    }

    // Whether Qt lays the two characters out as their two glyphs, the second at the first's
    // advance.
    bool plainPair(int a, int b) {
        Known& known = m_face->pairs[std::size_t(a) * kCount + std::size_t(b)];
        if (known != Unknown)
            return known == Plain;
        known = Other;
        const QChar two[2] = {QChar(a + kFirst), QChar(b + kFirst)};
        qint64 advance = 0, second = 0;
        const QList<QGlyphRun> runs = layOut(QString(two, 2), &advance);
        const qint64 first = m_face->advance[std::size_t(a)];
        if (runs.size() != 1 || runs[0].rawFont() != m_face->raw ||
            runs[0].glyphIndexes() !=
                QList<quint32>{m_face->glyph[std::size_t(a)], m_face->glyph[std::size_t(b)]} ||
            runs[0].positions().size() != 2)
            return false;
        const QPointF p0 = runs[0].positions()[0];
        const QPointF p1 = runs[0].positions()[1];
        qint64 y = 0;
        if (p0.x() != 0 || !fixed(p1.x(), &second) || second != first || p1.y() != p0.y() ||
            !fixed(p0.y(), &y) || y != m_face->ascent ||
            advance != first + m_face->advance[std::size_t(b)])
            return false;
        known = Plain;
        return true;
    }

    QPainter& m_painter;
    std::vector<std::unique_ptr<Face>> m_faces;
    Face* m_face = nullptr;
    std::vector<quint32> m_glyphs;
    std::vector<qint64> m_offsets;
    std::vector<QPointF> m_positions;
    QGlyphRun m_run;
};

}  // namespace

bool paintSheet(const page::Document& doc, const page::PageRange& range,
                QPagedPaintDevice& device) {
    if (range.isEmpty())
        return false;
    // Sheets print on letter, from the sheet's edge.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), doc.orientation,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    CellGlyphs glyphs(painter);
    for (int n = range.first; n <= range.last; ++n) {
        if (n > range.first)
            device.newPage();
        const page::Page& p = doc.page(n);
        const double toDeviceX = device.logicalDpiX() / double(page::kTwipsPerInch);
        const double toDeviceY = device.logicalDpiY() / double(page::kTwipsPerInch);
        page::paintPage(
            p, painter,
            QRectF(0, 0, p.sizeTwips.width() * toDeviceX, p.sizeTwips.height() * toDeviceY),
            [&glyphs](const page::TextRun& run, bool fontChanged) {
                return glyphs.draw(run, fontChanged);
            });
    }
    return painter.end();
}

std::shared_ptr<const page::Document> renderSheet(const SheetModel& sheet) {
    return SheetLayout(sheet).render();
}

int printPageCount(const SheetModel& sheet) {
    return SheetLayout(sheet).pageCount();
}

bool printSheet(const SheetModel& sheet, const QString& printer) {
    const auto doc = renderSheet(sheet);
    page::PrintRequest request;  // every page
    request.printer = printer;
    request.title = sheet.print.title;
    if (g_sink) {
        const bool printed = g_sink->print(*doc, request);
        g_error = g_sink->error();
        return printed;
    }
    // The system's printer, the pages drawn as paintSheet draws them.
    page::QtPrinterSink system(
        [](const page::Document& d, const page::PageRange& range, QPagedPaintDevice& device,
           const std::function<bool(int)>&) { return paintSheet(d, range, device); });
    const bool printed = system.print(*doc, request);
    g_error = system.error();
    return printed;
}

QString printSheetError() {
    return g_error;
}

void setSheetPrintSink(page::PrintSink* sink) {
    g_sink = sink;
}

page::PrintSink* sheetPrintSink() {
    return g_sink;
}

struct ColumnFit::Fonts {
    page::FontMetricsCache metrics;
    page::Font normal;
    page::Font bold;
    double unit = 0;  // twips of one width unit: the font's average character
};

ColumnFit::ColumnFit(const SheetModel& sheet) : m_fonts(std::make_unique<Fonts>()) {
    m_fonts->normal = sheet.font();
    m_fonts->bold = sheet.font();
    m_fonts->bold.bold = true;
    m_fonts->unit = m_fonts->metrics.metrics(m_fonts->normal).averageCharWidth();
}

ColumnFit::~ColumnFit() = default;

double ColumnFit::width(QStringView text, bool bold) {
    if (m_fonts->unit <= 0 || text.isEmpty())
        return 0;
    const page::Font& font = bold || m_fonts->normal.bold ? m_fonts->bold : m_fonts->normal;
    // A twip more than the text and its padding: the layout rounds a column to whole twips.
    return (m_fonts->metrics.width(font, text) + 2 * kCellPadding + 1) / m_fonts->unit;
}

double ColumnFit::units(double twips) const {
    return m_fonts->unit > 0 ? twips / m_fonts->unit : 0;
}

void fitCodeColumn(SheetModel& sheet, int col, int giver, int length) {
    const double need = ColumnFit(sheet).width(page::widestCode(length), true);
    const double lack = need - sheet.colWidth(col);
    if (lack <= 0)
        return;
    sheet.setColWidth(col, need);
    if (giver > 0 && giver != col) {
        const double width = sheet.colWidth(giver);
        sheet.setColWidth(giver, width - qMin(lack, width * 3 / 4));
    }
}

}  // namespace grid
