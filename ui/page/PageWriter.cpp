#include "ui/page/PageWriter.h"

#include <QScopeGuard>
#include <QtMath>
#include <algorithm>
#include <atomic>
#include <functional>

#include "ui/page/CellText.h"
#include "ui/page/CodeWidth.h"
#include "ui/page/PageFile.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"
#include "ui/page/RowRoom.h"

namespace page {

namespace {

// Whether new documents keep their laid-out lines (tests).
std::atomic<bool> gKeepLaidLines = false;
// Pages a document keeps in memory before it sets the others aside in its page file: a short
// document never makes one.
constexpr int kPagesKeptByDefault = 32;
std::atomic<int> gPagesKept = kPagesKeptByDefault;

// Lines of a text split at its carriage returns: CR LF, CR or LF alone.
QList<QStringView> hardLines(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            start = i + 1;
        }
    }
    lines.append(text.mid(start));
    return lines;
}

Qt::PenStyle penStyleFor(int code) {
    switch (code) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        case 5:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

// Which rules a border code draws.
struct Rules {
    bool top = false;
    bool bottom = false;
    bool sides = false;
    bool columns = false;
    bool rows = false;
};

Rules rulesFor(int code) {
    Rules r;
    r.top = code == 2 || code == 3 || code >= 4;
    r.bottom = code == 1 || code == 3 || code >= 4;
    r.sides = code >= 4;
    r.columns = code == 5 || code == 7;
    r.rows = code == 6 || code >= 7;
    return r;
}

}  // namespace

struct PageWriter::Column {
    HAlign align = HAlign::Left;
    // A column given two marks ("^<") aligns its header rows by the first, its body by the
    // second.
    HAlign headerAlign = HAlign::Left;
    bool noWrap = false;
    // A column of codes or document numbers: never narrower than the widest code in the
    // table's font, so that a code never wraps (a text after it wraps at its blanks).
    bool code = false;
    // The longest code the column holds, characters.
    int codeLength = kCodeLength;
    // A column of dates (mm/dd/yy): as wide as a date, as a code column is as wide as a code.
    bool date = false;
    int width = 0;
    // The width the format gives.
    int formatWidth = 0;
};

namespace {

// A cell that draws a rule: dashes or equal signs only.
bool isRule(QStringView cell) {
    if (cell.size() < 3)
        return false;
    const QChar c = cell.front();
    if (c != QLatin1Char('-') && c != QLatin1Char('='))
        return false;
    return std::all_of(cell.begin(), cell.end(), [c](QChar x) { return x == c; });
}

// A text that is never broken inside itself: a number, or one word (a code, a date, a
// telephone number).
bool unbreakable(QStringView text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }) ||
           readsAsNumber(text);
}

// The column the code columns take the room they lack from: the widest column of left-aligned
// text (the name, description or memo beside the codes); -1 when there is none.
template <typename Columns>
int roomGiver(const Columns& columns) {
    int giver = -1;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto& col = columns[c];
        if (col.code || col.align != HAlign::Left)
            continue;
        if (giver < 0 || col.width > columns[std::size_t(giver)].width)
            giver = int(c);
    }
    return giver;
}

}  // namespace

void PageWriter::widenCodeColumns(std::vector<Column>& columns) const {
    // The width a code needs with its cell's padding. The giver keeps a quarter of the width
    // it was given, and never less than a code's; what it cannot give widens the table.
    if (std::none_of(columns.begin(), columns.end(), [](const Column& c) { return c.code; }))
        return;
    // Measured in the bold face, so that the bold rows of a table (headings, totals) and its
    // plain ones lay the same format out alike.
    Font face = m_font;
    face.bold = true;
    face.size = std::max(face.size, m_codeFontSize);
    const auto needOf = [&](const Column& c) {
        const QString widest = c.date ? QStringLiteral("00/00/00") : widestCode(c.codeLength);
        return qCeil(m_metrics.width(face, widest)) + 2 * kCellPadding;
    };
    giveCodesRoom(columns, roomGiver(columns), needOf);
    Column code;
    code.code = true;
    if (fitColumns(columns, tableRoom(), needOf(code)))
        m_narrowed = true;
}

bool PageWriter::fitColumns(std::vector<Column>& columns, int room, int codeWidth) {
    // A table its format gives wider than the room keeps that width: only what the code and
    // date columns added is taken back.
    int total = 0, given = 0;
    for (const Column& c : columns) {
        total += c.width;
        given += c.formatWidth;
    }
    int excess = total - std::max(room, given);
    if (excess <= 0)
        return false;
    // First the names and descriptions (left-aligned text), widest first, down to a quarter of
    // the width their format gives them; one wide enough for a code keeps a code's width (the
    // name column of a total row may hold a document number in the rows above it).
    std::vector<std::size_t> names;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (!columns[c].code && columns[c].align == HAlign::Left)
            names.push_back(c);
    std::sort(names.begin(), names.end(),
              [&](std::size_t a, std::size_t b) { return columns[a].width > columns[b].width; });
    for (std::size_t c : names) {
        Column& col = columns[c];
        const int floor =
            codeWidth <= col.formatWidth ? codeWidth : std::max(0, col.formatWidth / 4);
        const int take = std::min(excess, std::max(0, col.width - floor));
        col.width -= take;
        excess -= take;
        if (excess <= 0)
            return false;
    }
    // Then every other column but the codes, the dates and the names, in proportion to its
    // width.
    const auto narrows = [](const Column& c) { return !c.code && c.align != HAlign::Left; };
    int others = 0;
    for (const Column& c : columns)
        if (narrows(c))
            others += c.width;
    if (others <= 0)
        return true;
    const int share = std::min(excess, others);
    int taken = 0;
    for (Column& c : columns)
        if (narrows(c)) {
            const int take = int(qint64(c.width) * share / others);
            c.width -= take;
            taken += take;
        }
    // What rounding left, from the widest of them.
    for (Column& c : columns)
        if (narrows(c) && taken < share && c.width > 0) {
            const int take = std::min(share - taken, c.width);
            c.width -= take;
            taken += take;
        }
    return true;
}

int PageWriter::tableRoom() const {
    if (hAlign() == HAlign::Left)
        return rightEdge() - m_x;
    return rightEdge() - leftEdge();
}

PageWriter::PageWriter() = default;
PageWriter::~PageWriter() = default;

void PageWriter::setLaidLinesKept(bool on) {
    gKeepLaidLines = on;
}

void PageWriter::setPagesKeptInMemory(int pages) {
    gPagesKept = pages < 0 ? kPagesKeptByDefault : pages;
}

int PageWriter::deviceCount() const {
    return int(PrinterCatalog::names().size());
}

QString PageWriter::deviceName(int index) const {
    return PrinterCatalog::names().value(index);
}

int PageWriter::marginLeft() const {
    return qRound(m_marginLeft);
}
int PageWriter::marginRight() const {
    return qRound(m_marginRight);
}
int PageWriter::marginTop() const {
    return qRound(m_marginTop);
}
int PageWriter::marginBottom() const {
    return qRound(m_marginBottom);
}

int PageWriter::pageWidth() const {
    return m_orientation == QPageLayout::Landscape ? m_paper.height() : m_paper.width();
}

int PageWriter::pageHeight() const {
    return m_orientation == QPageLayout::Landscape ? m_paper.width() : m_paper.height();
}

// --- Document -----------------------------------------------------------------------------------

void PageWriter::startDoc() {
    m_jobTitle.clear();
    m_narrowed = false;
    m_codeFontSize = 0;
    m_doc = std::make_shared<Document>();
    m_doc->orientation = m_orientation;
    m_doc->physicalPage = m_physicalPage;
    m_doc->device = m_device;
    m_doc->progress = m_progress;
    m_pagesKept = gPagesKept.load();
    m_beforeOverlay.reset();
    m_call = 0;
    m_current = 0;
    m_mode = Mode::Building;
    appendPage();
}

void PageWriter::newPage() {
    if (m_mode != Mode::Building) {
        throw PageError("NewPage without an open document");
    }
    m_current = ++m_call;
    appendPage();
}

void PageWriter::endDoc() {
    if (m_mode != Mode::Building) {
        throw PageError("EndDoc without an open document");
    }
    m_mode = Mode::Ended;
    finishPage();
}

void PageWriter::killDoc() {
    m_jobTitle.clear();
    m_doc.reset();
    m_beforeOverlay.reset();
    m_mode = Mode::Idle;
    m_x = leftEdge();
    m_y = marginTop();
    m_lineHeight = 0;
}

int PageWriter::pageCount() const {
    return m_doc ? m_doc->pageCount() : 0;
}

void PageWriter::startOverlay(int pageNumber) {
    if (m_mode != Mode::Ended) {
        throw PageError("StartOverlay needs an ended document and no overlay open");
    }
    if (pageNumber < 1 || pageNumber > m_doc->pageCount()) {
        throw PageError("StartOverlay of a page the document does not have");
    }
    // The ended document may be in a preview or a print job already: draw on a copy.
    if (m_doc.use_count() > 1) {
        m_doc = std::make_shared<Document>(*m_doc);
    }
    m_mode = Mode::Overlay;
    m_pageIndex = pageNumber - 1;
    m_overlayFrom = currentPage().ops.size();
    m_beforeOverlay.reset();
    m_x = leftEdge();
    m_y = marginTop();
    m_lineHeight = 0;
}

void PageWriter::endOverlay() {
    if (m_mode != Mode::Overlay) {
        throw PageError("EndOverlay without StartOverlay");
    }
    m_mode = Mode::Ended;
    m_beforeOverlay.reset();
    // What the overlay drew on a page set aside goes after it.
    if (!currentPage().stored.empty())
        setAside(currentPage());
}

std::shared_ptr<const Document> PageWriter::document() const {
    switch (m_mode) {
        case Mode::Ended:
            return m_doc;
        case Mode::Overlay:
            if (!m_beforeOverlay) {
                auto copy = std::make_shared<Document>(*m_doc);
                auto& ops = copy->pages[std::size_t(m_pageIndex)].ops;
                ops.erase(ops.begin() + std::ptrdiff_t(m_overlayFrom), ops.end());
                m_beforeOverlay = std::move(copy);
            }
            return m_beforeOverlay;
        default:
            return nullptr;
    }
}

bool PageWriter::printDoc(int fromPage, int toPage) {
    const std::shared_ptr<const Document> doc = document();
    if (!doc) {
        m_printError = QStringLiteral("There is no document to print.");
        return false;
    }
    PrintRequest request;
    request.printer = m_device;
    request.fromPage = fromPage;
    request.toPage = toPage;
    request.title = m_jobTitle;
    PrintSink& sink = m_sink ? *m_sink : PrintSink::system();
    const bool printed = sink.print(*doc, request);
    m_printError = printed ? QString() : sink.error();
    return printed;
}

// --- Position and font --------------------------------------------------------------------------

void PageWriter::setCurrentY(int twips) {
    m_y = twips;
    m_lineHeight = 0;
}

void PageWriter::setFontSize(double points) {
    if (points > 0) {
        m_font.size = points;
    }
}

void PageWriter::setPen(int widthTwips, int style) {
    m_penWidth = widthTwips;
    m_penStyle = style;
}

void PageWriter::setTableSpacing(int above, int below) {
    m_spaceAbove = qMax(0, above);
    m_spaceBelow = qMax(0, below);
}

// --- Helpers ------------------------------------------------------------------------------------

HAlign PageWriter::hAlign() const {
    switch (((m_textAlign % 3) + 3) % 3) {
        case 1:
            return HAlign::Center;
        case 2:
            return HAlign::Right;
        default:
            return HAlign::Left;
    }
}

int PageWriter::leftEdge() const {
    return marginLeft();
}

int PageWriter::rightEdge() const {
    return qRound(pageWidth() - m_marginRight);
}

int PageWriter::bottomLimit() const {
    return qRound(pageHeight() - m_marginBottom);
}

int PageWriter::fontLineHeight(const Font& font) const {
    return qMax(1, qRound(m_metrics.lineHeight(font) * m_lineSpacing / 100.0));
}

Page& PageWriter::currentPage() {
    return m_doc->pages[std::size_t(m_pageIndex)];
}

void PageWriter::requireDrawing(const char* operation) {
    if (m_mode != Mode::Building && m_mode != Mode::Overlay) {
        throw PageError(std::string(operation) + " without an open document or overlay");
    }
    m_current = ++m_call;
}

void PageWriter::finishPage() {
    if (!m_doc || m_doc->pages.empty())
        return;
    Page& finished = m_doc->pages.back();
    if (m_pageFinished)
        m_pageFinished(finished, m_doc->pageCount());
    if (m_doc->pageCount() > m_pagesKept)
        setAside(finished);
}

void PageWriter::setAside(Page& page) {
    if (page.ops.empty())
        return;
    if (!m_doc->file)
        m_doc->file = PageFile::create();
    const qint64 at = m_doc->file ? m_doc->file->write(page.ops) : -1;
    if (at < 0)
        return;  // no room for it there: it stays in memory
    page.stored.push_back(at);
    std::vector<Op>().swap(page.ops);
}

void PageWriter::appendPage() {
    // Pages of a report hold about as much as the one before, and the header drawn over them
    // later a few operations more; the first as much as a page of a listing (some forty rows of
    // a dozen cells), so that it is not copied over and over while it fills.
    constexpr std::size_t kFirstPageOps = 512;
    const std::size_t before =
        m_doc->pages.empty() ? kFirstPageOps : m_doc->pages.back().ops.size() + 64;
    finishPage();
    Page p;
    p.sizeTwips = QSize(pageWidth(), pageHeight());
    p.bodyBottom = bottomLimit();
    p.ops.reserve(before);
    m_doc->pages.push_back(std::move(p));
    m_pageIndex = m_doc->pageCount() - 1;
    m_x = leftEdge();
    m_y = marginTop();
    m_lineHeight = 0;
}

void PageWriter::add(Op op) {
    op.call = m_current;
    op.repeat = m_repeating;
    currentPage().ops.push_back(std::move(op));
}

void PageWriter::addRun(const QRect& box, const QString& text, HAlign align, Cell cell) {
    add(Op{TextRun{box, text, m_font, align, false, cell.first, cell.second}, 0});
}

void PageWriter::addLine(QRect box, const QString& text, HAlign align, Cell cell) {
    const int limit = bottomLimit();
    if (m_mode != Mode::Building || box.top() + box.height() <= limit) {
        addRun(box, text, align, cell);
        return;
    }
    // Taller than the page's body: cut at the margin, and the cut shows.
    box.setHeight(qMax(1, limit - box.top()));
    add(Op{TextRun{box, text, m_font, align, true, cell.first, cell.second}, 0});
    add(Op{
        Line{QPoint(box.left(), limit), QPoint(box.left() + box.width(), limit), 0, Qt::DashLine},
        0});
}

void PageWriter::laid(const QString& text) {
    if (m_doc && !m_repeating && !text.isEmpty() && gKeepLaidLines.load())
        m_doc->laidLines.push_back({m_current, text});
}

void PageWriter::given(QStringView text) {
    if (!m_doc || m_repeating || !gKeepLaidLines.load())
        return;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || text.at(i).isSpace();
        if (!blank && start < 0)
            start = i;
        else if (blank && start >= 0) {
            m_doc->givenWords.insert(text.mid(start, i - start).toString());
            start = -1;
        }
    }
}

void PageWriter::breakPage() {
    appendPage();
    if (!m_breakHeading || m_repeating)
        return;
    // The heading draws in the writer's state with its own tables; what it interrupts goes on
    // with its own state and table afterwards.
    const Font font = m_font;
    const int align = m_textAlign, spacing = m_lineSpacing, penWidth = m_penWidth,
              penStyle = m_penStyle, border = m_tableBorder, above = m_spaceAbove,
              below = m_spaceBelow, keepBelow = m_keepBelow, call = m_current;
    const QList<int> continuedColumns = m_continuedColumns;
    QString lastFormat;
    std::vector<Column> lastColumns;
    Font lastFont;
    bool lastHasCode = false;
    RowLayout bodyRow;
    QList<QList<QStringView>> headerCells, bodyCells;
    const auto swapTables = [&] {
        std::swap(lastFormat, m_lastFormat);
        std::swap(lastColumns, m_lastColumns);
        std::swap(lastFont, m_lastFont);
        std::swap(lastHasCode, m_lastHasCode);
        std::swap(bodyRow, m_bodyRow);
        std::swap(headerCells, m_headerCells);
        std::swap(bodyCells, m_bodyCells);
    };
    swapTables();
    const Heading heading = m_breakHeading;  // the heading may set another meanwhile
    const auto restore = qScopeGuard([&] {
        swapTables();
        m_font = font;
        m_textAlign = align;
        m_lineSpacing = spacing;
        m_penWidth = penWidth;
        m_penStyle = penStyle;
        m_tableBorder = border;
        m_spaceAbove = above;
        m_spaceBelow = below;
        m_keepBelow = keepBelow;
        m_continuedColumns = continuedColumns;
        m_current = call;
        m_breakHeading = heading;
        m_repeating = false;
        m_x = leftEdge();
        m_lineHeight = 0;
    });
    m_repeating = true;
    m_spaceAbove = m_spaceBelow = 0;
    m_keepBelow = 0;
    heading(*this);
}

void PageWriter::lineEnd() {
    m_y += m_lineHeight > 0 ? m_lineHeight : fontLineHeight(m_font);
    m_lineHeight = 0;
    m_x = leftEdge();
}

bool PageWriter::needsNewPage(int height) const {
    // A fresh page takes the output even when it is taller than the page, so nothing loops.
    return m_mode == Mode::Building && m_y + height > bottomLimit() && m_y > marginTop();
}

std::vector<PageWriter::LaidLine> PageWriter::wrap(QStringView text, double firstWidth,
                                                   double width, bool wrapping) const {
    std::vector<LaidLine> lines;
    wrapInto(lines, text, firstWidth, width, wrapping);
    return lines;
}

double PageWriter::fittingSize(QStringView text, double width, bool wrapping) const {
    // The widest part of the text that is not broken: a word, a number, a line kept whole.
    const auto widestIn = [&](const Font& font) {
        double widest = 0;
        for (QStringView hard : hardLines(text)) {
            if (!wrapping || readsAsNumber(hard)) {
                widest = qMax(widest, m_metrics.width(font, hard));
                continue;
            }
            qsizetype start = -1;
            for (qsizetype i = 0; i <= hard.size(); ++i) {
                const bool blank = i == hard.size() || hard.at(i) == QLatin1Char(' ');
                if (!blank && start < 0)
                    start = i;
                else if (blank && start >= 0) {
                    widest = qMax(widest, m_metrics.width(font, hard.mid(start, i - start)));
                    start = -1;
                }
            }
        }
        return widest;
    };
    Font smaller = m_font;
    return page::fittingSize(m_font.size, width, [&](double size) {
        smaller.size = size;
        return widestIn(smaller);
    });
}

void PageWriter::wrapInto(std::vector<LaidLine>& lines, QStringView text, double firstWidth,
                          double width, bool wrapping, const QString* whole,
                          const Font* font) const {
    const Font& f = font ? *font : m_font;
    const auto measure = [this, &f](QStringView s) { return m_metrics.width(f, s); };
    const auto append = [&](const QString& line) { lines.push_back({line, measure(line)}); };
    if (text.isEmpty()) {
        lines.push_back({QString(), 0});
        return;
    }
    if (const double oneLine = measure(text); !wrapping || oneLine <= firstWidth) {
        lines.push_back({whole ? *whole : text.toString(), oneLine});
        return;
    }
    QString current;
    double currentWidth = 0;
    double available = firstWidth;
    qsizetype i = 0;
    while (i < text.size()) {
        // The next word with the blanks before it.
        qsizetype wordStart = i;
        while (wordStart < text.size() && text.at(wordStart) == QLatin1Char(' ')) {
            ++wordStart;
        }
        qsizetype wordEnd = wordStart;
        while (wordEnd < text.size() && text.at(wordEnd) != QLatin1Char(' ')) {
            ++wordEnd;
        }
        const QStringView token = text.mid(i, wordEnd - i);
        const double tokenWidth = measure(token);
        if (currentWidth + tokenWidth <= available) {
            current += token;
            currentWidth += tokenWidth;
            i = wordEnd;
            continue;
        }
        const QStringView word = text.mid(wordStart, wordEnd - wordStart);
        if (word.isEmpty()) {
            break;  // blanks at the end that do not fit are dropped
        }
        if (!current.trimmed().isEmpty()) {
            // Break before the word; the blanks at the break go.
            while (current.endsWith(QLatin1Char(' '))) {
                current.chop(1);
            }
            append(current);
        } else if (measure(word) <= width) {
            if (available < width) {
                // Not even the first word fits after x: the text starts on the next line.
                lines.push_back({QString(), 0});
            }
            // Otherwise the blanks before the word go and the word starts the line.
        } else if (readsAsNumber(word)) {
            // A number is never broken into two shorter numbers: it prints as "#" marks.
            current = numberOverflow(width, measure);
            currentWidth = measure(current);
            available = width;
            i = wordEnd;
            continue;
        } else {
            // A word wider than a whole line is cut where the line ends.
            QString chunk;
            double chunkWidth = 0;
            for (const QChar c : word) {
                const double w = measure(QStringView(&c, 1));
                if (!chunk.isEmpty() && chunkWidth + w > available) {
                    append(chunk);
                    chunk.clear();
                    chunkWidth = 0;
                    available = width;
                }
                chunk += c;
                chunkWidth += w;
            }
            current = chunk;
            currentWidth = chunkWidth;
            available = width;
            i = wordEnd;
            continue;
        }
        current.clear();
        currentWidth = 0;
        available = width;
        i = wordStart;
    }
    append(current);
}

// --- Output -------------------------------------------------------------------------------------

void PageWriter::writeText(const QString& text, bool endWithLine) {
    const int h = fontLineHeight(m_font);
    const HAlign align = hAlign();
    given(text);
    const QList<QStringView> segments = hardLines(text);
    for (qsizetype s = 0; s < segments.size(); ++s) {
        if (s > 0) {
            lineEnd();
        }
        if (segments[s].isEmpty()) {
            continue;
        }
        const int left = leftEdge();
        const int right = rightEdge();
        const double firstWidth = align == HAlign::Left ? right - m_x : right - left;
        const std::vector<LaidLine> lines = wrap(segments[s], firstWidth, right - left);
        for (const LaidLine& line : lines)
            laid(line.text);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            if (l > 0) {
                lineEnd();
            }
            const QString& line = lines[l].text;
            if (line.isEmpty()) {
                continue;
            }
            if (needsNewPage(qMax(h, m_lineHeight))) {
                breakPage();
            }
            const double w = lines[l].width;
            double x = m_x;
            if (align == HAlign::Right) {
                x = right - w;
            } else if (align == HAlign::Center) {
                x = left + (right - left - w) / 2;
            }
            addLine(QRect(qRound(x), m_y, qCeil(w), h), line, align);
            m_lineHeight = qMax(m_lineHeight, h);
            if (align == HAlign::Left) {
                m_x = qRound(x + w);
            }
        }
    }
    if (endWithLine) {
        lineEnd();
    }
}

void PageWriter::text(const QString& text) {
    requireDrawing("Text");
    writeText(text, false);
}

void PageWriter::paragraph(const QString& text) {
    requireDrawing("Paragraph");
    writeText(text, true);
}

void PageWriter::addTable(QStringView format, QStringView header, QStringView body,
                          std::optional<QColor> headerShade, std::optional<QColor> bodyShade,
                          bool lastFlag) {
    requireDrawing("AddTable");
    // Rows end with ";" (the last may lack it), cells are split by "|". The lists are kept
    // between tables: reports draw many one-row tables.
    const auto rowsOf = [this](QStringView text, QList<QList<QStringView>>& cells) {
        m_rowTexts.clear();
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char(';')) {
                m_rowTexts.append(text.mid(start, i - start));
                start = i + 1;
            }
        }
        if (start < text.size())
            m_rowTexts.append(text.mid(start));
        cells.resize(m_rowTexts.size());
        for (qsizetype r = 0; r < m_rowTexts.size(); ++r) {
            const QStringView row = m_rowTexts[r];
            QList<QStringView>& out = cells[r];
            out.clear();
            qsizetype from = 0;
            for (qsizetype i = 0; i < row.size(); ++i) {
                if (row[i] == QLatin1Char('|')) {
                    out.append(row.mid(from, i - from));
                    from = i + 1;
                }
            }
            out.append(row.mid(from));
        }
    };
    rowsOf(header, m_headerCells);
    rowsOf(body, m_bodyCells);
    drawTable(format, m_headerCells, m_bodyCells, headerShade, bodyShade, lastFlag);
}

void PageWriter::addTableCells(QStringView format, const QList<QStringList>& rows,
                               std::optional<QColor> bodyShade, bool lastFlag) {
    requireDrawing("AddTable");
    m_headerCells.clear();
    m_bodyCells.resize(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QList<QStringView>& out = m_bodyCells[r];
        out.clear();
        for (const QString& cell : rows[r]) {
            out.append(cell);
        }
    }
    drawTable(format, m_headerCells, m_bodyCells, {}, bodyShade, lastFlag, &rows);
}

std::vector<PageWriter::Column> PageWriter::tableColumns(QStringView format) const {
    std::vector<Column> columns;
    for (QStringView entry : format.split(QLatin1Char('|'))) {
        entry = entry.trimmed();
        while (entry.endsWith(QLatin1Char(';'))) {
            entry.chop(1);
        }
        entry = entry.trimmed();
        if (entry.isEmpty()) {
            continue;
        }
        // The marks before the width, in any order: "~" (no wrapping) and up to two
        // alignments, the first for the header rows and the body, a second for the body.
        Column c;
        int alignments = 0;
        for (; !entry.isEmpty(); entry = entry.mid(1)) {
            HAlign align = HAlign::Left;
            const QChar m = entry.front();
            if (m == QLatin1Char('~')) {
                c.noWrap = true;
                continue;
            }
            if (m == QLatin1Char('=')) {
                c.code = true;
                // "=(6)": codes of at most six characters (the terms); "=(d)": dates.
                if (entry.size() > 1 && entry.at(1) == QLatin1Char('(')) {
                    const qsizetype close = entry.indexOf(QLatin1Char(')'));
                    c.date = close == 3 && entry.at(2) == QLatin1Char('d');
                    bool ok = false;
                    const int length = close > 2 ? entry.mid(2, close - 2).toInt(&ok) : 0;
                    if (ok && length > 0)
                        c.codeLength = std::min(length, kCodeLength);
                    if (close > 0)
                        entry = entry.mid(close);
                }
                continue;
            }
            if (m == QLatin1Char('<'))
                align = HAlign::Left;
            else if (m == QLatin1Char('^'))
                align = HAlign::Center;
            else if (m == QLatin1Char('>'))
                align = HAlign::Right;
            else
                break;
            if (alignments == 0)
                c.headerAlign = align;
            if (alignments < 2)
                c.align = align;
            ++alignments;
        }
        c.width = qMax(0, qRound(entry.trimmed().toDouble()));
        c.formatWidth = c.width;
        columns.push_back(c);
    }
    widenCodeColumns(columns);
    return columns;
}

const std::vector<PageWriter::Column>& PageWriter::lastColumns(QStringView format) const {
    if (format != m_lastFormat || m_lastColumns.empty() ||
        (m_lastHasCode && (m_font != m_lastFont || m_codeFontSize != m_lastCodeFontSize ||
                           tableRoom() != m_lastRoom))) {
        // The formats the writers of this thread laid out last, with what their code columns
        // were widened for and in which fonts: a report laid out again on a new writer (its
        // preview opened once more) lays its rows' format out once.
        struct Laid {
            QString format;
            Font font;
            double codeFontSize = 0;
            int room = 0;
            quint64 fonts = 0;
            std::vector<Column> columns;
            bool narrowed = false;
        };
        thread_local std::vector<Laid> laid;
        thread_local std::size_t next = 0;
        constexpr std::size_t kFormatsKept = 8;
        const quint64 fonts = fontDatabaseVersion();
        const int room = tableRoom();
        std::vector<Column> columns;
        bool found = false;
        for (const Laid& l : laid) {
            if (l.fonts == fonts && l.format == format && l.font == m_font &&
                l.codeFontSize == m_codeFontSize && l.room == room) {
                columns = l.columns;
                m_narrowed = m_narrowed || l.narrowed;
                found = true;
                break;
            }
        }
        if (!found) {
            const bool before = m_narrowed;
            m_narrowed = false;
            columns = tableColumns(format);
            const bool narrowed = m_narrowed;
            m_narrowed = before || narrowed;
            Laid entry{format.toString(), m_font, m_codeFontSize, room, fonts, columns, narrowed};
            if (laid.size() < kFormatsKept)
                laid.push_back(std::move(entry));
            else
                laid[next++ % kFormatsKept] = std::move(entry);
        }
        m_lastHasCode =
            std::any_of(columns.begin(), columns.end(), [](const Column& c) { return c.code; });
        m_lastFormat = format.toString();
        m_lastFont = m_font;
        m_lastCodeFontSize = m_codeFontSize;
        m_lastRoom = room;
        m_lastColumns = std::move(columns);
    }
    return m_lastColumns;
}

QList<int> PageWriter::columnWidths(QStringView format) const {
    QList<int> widths;
    for (const Column& c : tableColumns(format))
        widths.append(c.width);
    return widths;
}

QString PageWriter::oneLineCell(QStringView format, int column, const QString& text) const {
    const std::vector<Column>& columns = lastColumns(format);
    if (column < 0 || std::size_t(column) >= columns.size())
        return text;
    const double inner = columns[std::size_t(column)].width - 2 * kCellPadding;
    return fitWords(text, inner, [this](QStringView t) { return m_metrics.width(m_font, t); });
}

void PageWriter::layRow(const std::vector<Column>& columns, int lineH,
                        const QList<QStringView>& cells, RowLayout& layout,
                        const QStringList* texts, bool isHeader, Whole whole,
                        bool* narrowed) const {
    const auto measure = [this](QStringView t) { return m_metrics.width(m_font, t); };
    layout.lines.clear();
    layout.cellStart.clear();
    layout.repeated.clear();
    layout.shifts.clear();
    layout.tookRoom.clear();
    layout.sizes.clear();
    int lines = 1;
    // Whether a figure or a word is wider than its cell, laid whole on one line.
    bool wideFigures = false;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column& col = columns[c];
        const QStringView cell = qsizetype(c) < cells.size() ? cells[qsizetype(c)] : QStringView();
        const int pad = cellPadding(col.width);
        const double inner = col.width - 2 * pad;
        const std::size_t start = layout.lines.size();
        layout.cellStart.push_back(start);
        // Looked for in one pass: most cells are one line.
        const bool oneLine = std::none_of(cell.begin(), cell.end(), [](QChar ch) {
            return ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
        });
        const double oneLineWidth = oneLine && !cell.isEmpty() ? measure(cell) : 0;
        if (whole != Whole::Nothing && oneLine && oneLineWidth > inner && !isRule(cell) &&
            !(col.noWrap && col.width < col.formatWidth) &&
            (whole == Whole::FiguresAndWords ? unbreakable(cell) : readsAsNumber(cell))) {
            // A figure, a date, a code or a telephone number is not broken: it takes the
            // room its row leaves beside its cell (below); where the row has none, a figure
            // shows as "#" marks and a word wraps as any other.
            const QString* text =
                texts && qsizetype(c) < texts->size() ? &texts->at(qsizetype(c)) : nullptr;
            layout.lines.push_back({text ? *text : cell.toString(), oneLineWidth});
            wideFigures = true;
        } else if (isRule(cell) && col.align != HAlign::Left &&
                   m_metrics.width(m_font, cell) > col.width - pad) {
            // A rule of dashes or equal signs set against its cell's right edge or centred
            // in it: as long as its cell, so that it starts in it.
            QString rule = cell.toString();
            while (rule.size() > 1 && m_metrics.width(m_font, rule) > inner)
                rule.chop(1);
            wrapInto(layout.lines, rule, inner, inner, false);
        } else if (col.noWrap && col.width < col.formatWidth && oneLine && oneLineWidth > inner) {
            // A cell kept on one line that would reach past its column, narrowed for the
            // codes or to keep the table inside the margins: cut after a word with "...",
            // inside its cell's padding as a text that fits.
            wrapInto(layout.lines, fitWords(cell.toString(), inner, measure), inner, inner, false);
        } else if (oneLine && oneLineWidth <= inner) {
            // One line, the usual.
            const QString* text =
                texts && qsizetype(c) < texts->size() ? &texts->at(qsizetype(c)) : nullptr;
            layout.lines.push_back({text ? *text : cell.toString(), oneLineWidth});
        } else {
            // Wrapped between its words; a word or a figure wider than its cell even so, or a
            // line kept whole that is, prints smaller, whole in its cell: never cut inside
            // itself, never as "#" marks.
            const double size = fittingSize(cell, inner, !col.noWrap);
            Font smaller = m_font;
            smaller.size = size;
            const Font* font = size < m_font.size ? &smaller : nullptr;
            if (font) {
                layout.sizes.resize(columns.size(), 0);
                layout.sizes[c] = size;
            }
            if (oneLine) {
                const QString* text =
                    texts && qsizetype(c) < texts->size() ? &texts->at(qsizetype(c)) : nullptr;
                wrapInto(layout.lines, cell, inner, inner, !col.noWrap, text, font);
            } else {
                for (QStringView hard : hardLines(cell))
                    wrapInto(layout.lines, hard, inner, inner, !col.noWrap, nullptr, font);
            }
        }
        lines = qMax(lines, int(layout.lines.size() - start));
    }
    layout.cellStart.push_back(layout.lines.size());
    layout.height = m_spaceAbove + lines * lineH + m_spaceBelow;
    if (wideFigures && !placeWideFigures(columns, layout, isHeader)) {
        // Figures that find no room show as marks: the page cannot hold the table either.
        if (whole == Whole::Figures && narrowed)
            *narrowed = true;
        layRow(columns, lineH, cells, layout, texts, isHeader, Whole(int(whole) - 1), narrowed);
    }
}

bool PageWriter::placeWideFigures(const std::vector<Column>& columns, RowLayout& layout,
                                  bool isHeader) const {
    // The row's texts as laid, cell after cell: a cell of several lines stands, and moves, where
    // its widest line does.
    std::vector<RowText> texts;
    std::vector<std::size_t> of;  // the column of each text
    double left = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column& col = columns[c];
        const std::size_t a = layout.cellStart[c], b = layout.cellStart[c + 1];
        double width = 0;
        bool any = false;
        for (std::size_t l = a; l < b; ++l)
            if (!layout.lines[l].text.isEmpty()) {
                width = std::max(width, layout.lines[l].width);
                any = true;
            }
        if (any) {
            RowText t;
            t.cellLeft = left;
            t.cellRight = left + col.width;
            t.width = width;
            t.align = isHeader ? col.headerAlign : col.align;
            t.movable = true;
            texts.push_back(t);
            of.push_back(c);
        }
        left += col.width;
    }
    if (!placeRowTexts(texts, 0, left, kCellPadding))
        return false;
    layout.shifts.assign(columns.size(), 0);
    layout.tookRoom.assign(columns.size(), false);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        layout.shifts[of[i]] = qRound(texts[i].shift);
        layout.tookRoom[of[i]] = texts[i].movable;
    }
    return true;
}

int PageWriter::rowHeight(QStringView format, const QStringList& cells) const {
    const std::vector<Column>& columns = lastColumns(format);
    if (columns.empty())
        return 0;
    QList<QStringView> views;
    for (const QString& cell : cells)
        views.append(cell);
    RowLayout layout;
    // As a table without column rules lays it: documents measure their rows so.
    layRow(columns, fontLineHeight(m_font), views, layout, nullptr, false,
           m_wordsTakeRoom ? Whole::FiguresAndWords : Whole::Nothing);
    return layout.height;
}

void PageWriter::drawTable(QStringView format, const QList<QList<QStringView>>& headerRows,
                           const QList<QList<QStringView>>& bodyRows,
                           std::optional<QColor> headerShade, std::optional<QColor> bodyShade,
                           bool lastFlag, const QList<QStringList>* bodyTexts) {
    const std::vector<Column>& columns = lastColumns(format);
    if (m_stopWhenNarrowed && m_narrowed && m_mode == Mode::Building)
        throw TablesTooWide{};
    if (columns.empty()) {
        return;
    }

    int tableWidth = 0;
    for (const Column& c : columns) {
        tableWidth += c.width;
    }
    int tableX = m_x;
    if (hAlign() == HAlign::Right) {
        tableX = rightEdge() - tableWidth;
    } else if (hAlign() == HAlign::Center) {
        tableX = leftEdge() + (rightEdge() - leftEdge() - tableWidth) / 2;
    }
    const int lineH = fontLineHeight(m_font);
    const Rules rules = rulesFor(m_tableBorder);
    const Qt::PenStyle style = penStyleFor(m_penStyle);
    const auto rule = [&](int x1, int y1, int x2, int y2) {
        add(Op{Line{QPoint(x1, y1), QPoint(x2, y2), m_penWidth, style}, 0});
    };

    // Between the table's own column rules, or the layout's, nothing leaves its cell.
    const Whole firstWhole =
        rules.columns || !m_wordsTakeRoom ? Whole::Nothing : Whole::FiguresAndWords;
    const auto layoutRow = [&](const QList<QStringView>& cells, RowLayout& layout,
                               const QStringList* texts, bool isHeader, Whole whole) {
        bool narrowed = false;
        layRow(columns, lineH, cells, layout, texts, isHeader, whole, &narrowed);
        // Figures that found no room show as marks: the page cannot hold the table either.
        if (narrowed)
            m_narrowed = true;
    };
    const auto laidOut = [&](const RowLayout& layout) {
        for (const LaidLine& line : layout.lines)
            laid(line.text);
    };
    const auto givenRow = [&](const QList<QStringView>& cells) {
        for (qsizetype c = 0; c < cells.size() && std::size_t(c) < columns.size(); ++c)
            given(cells[c]);
    };

    bool firstOnPage = true;
    const auto closeSegment = [&]() {
        if (!firstOnPage && rules.bottom) {
            rule(tableX, m_y, tableX + tableWidth, m_y);
        }
    };
    // One row at y: its cells' lines, its shade and its rules; nothing of it below the bottom
    // margin.
    const auto placeRow = [&](const RowLayout& row, const std::optional<QColor>& shade,
                              bool isHeader) {
        const int top = m_y;
        int height = row.height;
        if (m_mode == Mode::Building)
            height = qMax(0, qMin(height, bottomLimit() - top));
        if (shade) {
            add(Op{Fill{QRect(tableX, top, tableWidth, height), *shade}, 0});
        }
        const bool repeating = m_repeating;
        int colLeft = tableX;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const Column& col = columns[c];
            const int pad = cellPadding(col.width);
            const int innerLeft = colLeft + pad;
            const int innerRight = colLeft + col.width - pad;
            m_repeating = repeating || (c < row.repeated.size() && row.repeated[c]);
            const int shift = c < row.shifts.size() ? row.shifts[c] : 0;
            const bool took = c < row.tookRoom.size() && row.tookRoom[c];
            // A cell printed smaller than the table: its lines in its own size.
            const double tableSize = m_font.size;
            if (c < row.sizes.size() && row.sizes[c] > 0)
                m_font.size = row.sizes[c];
            const int boxH = m_font.size == tableSize ? lineH : fontLineHeight(m_font);
            int y = top + m_spaceAbove;
            for (std::size_t l = row.cellStart[c]; l < row.cellStart[c + 1]; ++l) {
                const LaidLine& cellLine = row.lines[l];
                if (const QString& line = cellLine.text; !line.isEmpty()) {
                    const double w = cellLine.width;
                    const HAlign align = isHeader ? col.headerAlign : col.align;
                    double x = innerLeft;
                    if (align == HAlign::Right) {
                        x = innerRight - w;
                    } else if (align == HAlign::Center) {
                        x = innerLeft + (innerRight - innerLeft - w) / 2;
                    }
                    x += shift;
                    Cell cell{colLeft, colLeft + col.width};
                    // A figure that took room beside its cell stands in the room it took.
                    if (took && (shift != 0 || w > innerRight - innerLeft))
                        cell = {qMin(cell.first, qRound(x) - pad),
                                qMax(cell.second, qRound(x) + qCeil(w) + pad)};
                    addLine(QRect(qRound(x), y, qCeil(w), boxH), line, align, cell);
                }
                y += lineH;
            }
            m_font.size = tableSize;
            colLeft += col.width;
        }
        m_repeating = repeating;
        const int bottom = top + height;
        if (firstOnPage ? rules.top : rules.rows) {
            rule(tableX, top, tableX + tableWidth, top);
        }
        if (rules.sides) {
            rule(tableX, top, tableX, bottom);
            rule(tableX + tableWidth, top, tableX + tableWidth, bottom);
        }
        if (rules.columns) {
            int x = tableX;
            for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
                x += columns[c].width;
                rule(x, top, x, bottom);
            }
        }
        m_y = bottom;
        firstOnPage = false;
    };

    // The header rows, laid out once: the table starts with them and every page it goes on to
    // again.
    std::vector<RowLayout> headers(std::size_t(headerRows.size()));
    int headersHeight = 0;
    for (qsizetype i = 0; i < headerRows.size(); ++i) {
        layoutRow(headerRows[i], headers[std::size_t(i)], nullptr, true, firstWhole);
        givenRow(headerRows[i]);
        laidOut(headers[std::size_t(i)]);
        headersHeight += headers[std::size_t(i)].height;
    }
    // Where the body of the page begins, below what the page repeats.
    int bodyTop = marginTop();
    const auto nextPage = [&]() {
        closeSegment();
        breakPage();
        firstOnPage = true;
        const bool repeating = m_repeating;
        m_repeating = true;
        for (const RowLayout& h : headers)
            placeRow(h, headerShade, true);
        m_repeating = repeating;
        bodyTop = m_y;
    };

    // A row taller than a page's body, drawn in parts between its lines from where it stands:
    // each part as many lines as the page has room for, each further part on the next page
    // under the row's key cells again, the last of them marked continued. The last part leaves
    // the room that is to be kept below it, where a fresh page has that room.
    const auto splitRow = [&](const RowLayout& row, const std::optional<QColor>& shade) {
        const std::size_t n = columns.size();
        int total = 1;
        for (std::size_t c = 0; c < n; ++c)
            total = qMax(total, int(row.cellStart[c + 1] - row.cellStart[c]));
        int mark = -1;  // the last key column of the table
        for (int c : m_continuedColumns)
            if (c >= 0 && std::size_t(c) < n)
                mark = qMax(mark, c);
        const int spacing = m_spaceAbove + m_spaceBelow;
        const int freshRoom = bottomLimit() - marginTop() - headersHeight - spacing;
        int from = 0;
        while (true) {
            RowLayout part;
            part.repeated.assign(n, false);
            int keyLines = 0;
            int lines = 0;
            const auto fill = [&](int to) {
                part.lines.clear();
                part.cellStart.clear();
                lines = 0;
                for (std::size_t c = 0; c < n; ++c) {
                    const std::size_t start = part.lines.size();
                    part.cellStart.push_back(start);
                    const std::size_t a = row.cellStart[c], b = row.cellStart[c + 1];
                    const bool key =
                        from > 0 && m_continuedColumns.contains(int(c)) && int(b - a) <= from;
                    part.repeated[c] = key;
                    if (key) {
                        // The key again: all its lines, drawn before.
                        part.lines.insert(part.lines.end(), row.lines.begin() + qsizetype(a),
                                          row.lines.begin() + qsizetype(b));
                        if (int(c) == mark) {
                            const Column& col = columns[c];
                            const double inner = col.width - 2 * cellPadding(col.width);
                            LaidLine& last = part.lines.back();
                            const QString marked = last.text.isEmpty()
                                                       ? continuedMark()
                                                       : last.text + u' ' + continuedMark();
                            // The mark is wrapped to the cell whatever the column does
                            // with its text: it never reaches over the next column.
                            const double w = m_metrics.width(m_font, marked);
                            if (w <= inner) {
                                part.lines.pop_back();
                                part.lines.push_back({marked, w});
                            } else {
                                if (last.text.isEmpty())
                                    part.lines.pop_back();
                                wrapInto(part.lines, continuedMark(), inner, inner);
                            }
                        }
                        keyLines = qMax(keyLines, int(part.lines.size() - start));
                    } else if (std::size_t(from) < b - a) {
                        part.lines.insert(part.lines.end(), row.lines.begin() + qsizetype(a + from),
                                          row.lines.begin() + qsizetype(qMin(b, a + to)));
                    }
                    lines = qMax(lines, int(part.lines.size() - start));
                }
                part.cellStart.push_back(part.lines.size());
                part.shifts = row.shifts;
                part.tookRoom = row.tookRoom;
                part.sizes = row.sizes;
                part.height = spacing + qMax(1, lines) * lineH;
            };
            fill(total);
            const int room = bottomLimit() - m_y - spacing;
            int fit = room / lineH;
            const int need = qMax(1, keyLines);
            if (fit < need) {
                if (m_y > bodyTop) {
                    nextPage();
                    continue;
                }
                fit = need;  // not even that fits an empty page: cut at the margin
            }
            const int left = total - from;
            int take = qMin(fit, left);
            // What is to follow the row goes with its last line rather than open a page alone.
            if (take == left && left > 1 && m_keepBelow > 0 &&
                qMax(left, keyLines) * lineH + m_keepBelow > room &&
                m_keepBelow + lineH <= freshRoom)
                take = left - 1;
            fill(from + take);
            placeRow(part, shade, false);
            from += take;
            if (from >= total)
                break;
            nextPage();
        }
    };

    const auto drawBodyRow = [&](const RowLayout& row) {
        if (m_mode != Mode::Building || m_y + row.height <= bottomLimit()) {
            placeRow(row, bodyShade, false);
            return;
        }
        // A row that a page holds moves to the next page whole, as the page control moves it.
        const int freshRoom = bottomLimit() - marginTop() - headersHeight;
        if (row.height <= freshRoom && m_y > bodyTop) {
            nextPage();
            if (m_y + row.height <= bottomLimit()) {
                placeRow(row, bodyShade, false);
                return;
            }
        }
        splitRow(row, bodyShade);
    };

    for (const RowLayout& h : headers) {
        if (needsNewPage(h.height)) {
            closeSegment();
            breakPage();
            firstOnPage = true;
        }
        placeRow(h, headerShade, true);
    }
    for (qsizetype r = 0; r < bodyRows.size(); ++r) {
        layoutRow(bodyRows[r], m_bodyRow,
                  bodyTexts && r < bodyTexts->size() ? &bodyTexts->at(r) : nullptr, false,
                  firstWhole);
        if (m_stopWhenNarrowed && m_narrowed && m_mode == Mode::Building)
            throw TablesTooWide{};
        givenRow(bodyRows[r]);
        laidOut(m_bodyRow);
        drawBodyRow(m_bodyRow);
    }
    if (lastFlag) {
        closeSegment();
    }
    m_lineHeight = 0;
}

void PageWriter::drawLine(int x1, int y1, int x2, int y2) {
    requireDrawing("DrawLine");
    add(Op{Line{QPoint(x1, y1), QPoint(x2, y2), m_penWidth, penStyleFor(m_penStyle)}, 0});
}

void PageWriter::drawRectangle(int x1, int y1, int x2, int y2, std::optional<QColor> fill) {
    requireDrawing("DrawRectangle");
    const int left = qMin(x1, x2), right = qMax(x1, x2);
    const int top = qMin(y1, y2), bottom = qMax(y1, y2);
    if (fill)
        add(Op{Fill{QRect(left, top, right - left, bottom - top), *fill}, 0});
    const Qt::PenStyle style = penStyleFor(m_penStyle);
    const QPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i)
        add(Op{Line{corners[i], corners[(i + 1) % 4], m_penWidth, style}, 0});
}

void PageWriter::boxText(const QString& text, int left, int top, int width, int height) {
    requireDrawing("BoxText");
    given(text);
    // A word wider than the box prints smaller, the box's text with it; so does a text whose
    // lines the box is not high enough for (its first line is always drawn).
    const Font font = m_font;
    const auto restore = qScopeGuard([&] { m_font = font; });
    m_font.size = fittingSize(text, width, true);
    const auto linesHeight = [&](double size) {
        Font f = m_font;
        f.size = size;
        std::size_t lines = 0;
        std::vector<LaidLine> laid;
        for (QStringView hard : hardLines(text)) {
            laid.clear();
            wrapInto(laid, hard, width, width, true, nullptr, &f);
            lines += laid.size();
        }
        return lines > 1 ? double(lines) * fontLineHeight(f) : 0;
    };
    m_font.size = page::fittingSize(m_font.size, height, linesHeight);
    const int h = fontLineHeight(m_font);
    const HAlign align = hAlign();
    int y = top;
    for (QStringView hard : hardLines(text)) {
        for (const LaidLine& piece : wrap(hard, width, width)) {
            if (y + h > top + height && y > top) {
                return;
            }
            if (const QString& line = piece.text; !line.isEmpty()) {
                laid(line);
                const double w = piece.width;
                double x = left;
                if (align == HAlign::Right) {
                    x = left + width - w;
                } else if (align == HAlign::Center) {
                    x = left + (width - w) / 2;
                }
                addRun(QRect(qRound(x), y, qCeil(w), h), line, align, {left, left + width});
            }
            y += h;
        }
    }
}

int PageWriter::boxTextHeight(const QString& text, int width) const {
    Font font = m_font;
    font.size = fittingSize(text, width, true);
    std::size_t lines = 0;
    std::vector<LaidLine> laid;
    for (QStringView hard : hardLines(text)) {
        laid.clear();
        wrapInto(laid, hard, width, width, true, nullptr, &font);
        lines += laid.size();
    }
    return int(lines) * fontLineHeight(font);
}

int PageWriter::textWidth(const QString& text) const {
    double widest = 0;
    for (QStringView line : hardLines(text)) {
        widest = qMax(widest, m_metrics.width(m_font, line));
    }
    return qRound(widest);
}

int PageWriter::textHeight(const QString& text) const {
    const qsizetype lines = qMax<qsizetype>(1, hardLines(text).size());
    return int(lines) * fontLineHeight(m_font);
}

}  // namespace page
