#pragma once

#include <QColor>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ui/page/CellText.h"
#include "ui/page/Document.h"
#include "ui/page/PageFonts.h"

namespace page {

class PrintSink;

// A drawing call the writer cannot carry out (no open document, an overlay of a page that is
// not there); the layouts' error handling takes it and discards the document.
class PageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by a writer asked to stop at a table too wide for its page (setStopWhenNarrowed): the
// report is to be laid out again on a roomier page. No std::exception, so that the layouts'
// own error handling lets it through.
struct TablesTooWide {};

// The page control the print layouts draw on. It records, never paints: every call lays its
// output out at once (wrapping, table rows, alignment, page flow) and appends final boxes to the
// current page, so what the preview shows, the printer prints and the tests read is the same.
//
// Positions and sizes are twips from the top-left corner of the sheet, font sizes points.
//  - Text, paragraphs and tables move the current position down; lines and text boxes do not.
//    A line end (a carriage return, the end of a paragraph) puts x at the left margin; a new
//    page puts x and y at the left and top margins.
//  - Text alignment codes count modulo 3: 0 left, 1 centred, 2 right. Left codes put text and
//    tables at x; centred codes centre them between the margins, right codes end them at the
//    right margin, both leaving x where it is.
//  - Text, paragraphs and table rows that would pass the bottom margin continue on a new page
//    by themselves (not inside an overlay, which stays on its page). Nothing of them is drawn
//    below the bottom margin: a table row taller than a page's body is split between its lines,
//    its key cells repeated at the top of each further part with the mark "(continued)"; a
//    single line taller than a page's body is cut at the margin with a visible mark.
class PageWriter {
public:
    PageWriter();
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    // Room between a cell's rules and its text, so that ruled cells do not touch their text.
    static constexpr int kCellPadding = 50;
    // The padding on each side of a table cell of width: at most a quarter of the cell.
    static int cellPadding(int width) {
        return width / 4 < kCellPadding ? width / 4 : kCellPadding;
    }

    // --- Set-up ----------------------------------------------------------------------------
    // The printer by name, as PrinterCatalog lists them; empty is the system's default.
    void setDevice(const QString& printer) { m_device = printer; }
    QString device() const { return m_device; }
    int deviceCount() const;
    QString deviceName(int index) const;  // from 0; empty out of range

    void setPhysicalPage(bool on) { m_physicalPage = on; }
    bool physicalPage() const { return m_physicalPage; }
    // Applies to the pages started after it.
    void setOrientation(QPageLayout::Orientation o) { m_orientation = o; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    // Whether the document is kept for the preview or goes to the printer: the programs set it
    // before they show or print; drawing works the same either way.
    void setPreview(bool on) { m_preview = on; }
    bool preview() const { return m_preview; }
    void setProgressTexts(const ProgressTexts& texts) { m_progress = texts; }
    ProgressTexts progressTexts() const { return m_progress; }

    // Margins are kept as given (fractional and negative ones too) and read back rounded.
    int marginLeft() const;
    int marginRight() const;
    int marginTop() const;
    int marginBottom() const;
    void setMarginLeft(double twips) { m_marginLeft = twips; }
    void setMarginRight(double twips) { m_marginRight = twips; }
    void setMarginTop(double twips) { m_marginTop = twips; }
    void setMarginBottom(double twips) { m_marginBottom = twips; }
    // The sheet in portrait, twips: US letter unless set (a label printer's paper). Applies to
    // the pages started after it.
    QSize paperSize() const { return m_paper; }
    void setPaperSize(QSize twips) { m_paper = twips; }
    // The sheet in the current orientation.
    int pageWidth() const;
    int pageHeight() const;

    // --- Document ---------------------------------------------------------------------------
    // Starts a new document with one empty page (an unfinished one is discarded).
    void startDoc();
    void newPage();
    void endDoc();
    // Discards the document, built or ended: document() is null and pageCount() 0 afterwards.
    void killDoc();
    // Pages of the document so far; after endDoc, of the ended document.
    int pageCount() const;
    // Reopens page n (from 1) of the ended document: drawing until endOverlay lands on it,
    // starting with x and y at the left and top margins.
    void startOverlay(int pageNumber);
    void endOverlay();
    // The ended document, with the overlays ended so far; null before endDoc and after
    // killDoc. The writer never changes a document it has handed out: an overlay on a document
    // somebody still holds draws on a copy, so overlays on a document nobody holds cost no copy.
    std::shared_ptr<const Document> document() const;
    bool documentOpen() const { return m_mode == Mode::Building; }
    // Told of each page of the document being built as soon as nothing more is laid out on it
    // (the next page begun, or the document ended), in page order, with its number: what a
    // preview shows before the rest is laid out. Overlays drawn after the end are not told.
    // The page is the writer's own: copy what is kept. Empty: nobody is told.
    using PageFinished = std::function<void(const Page& page, int number)>;
    void setPageFinished(PageFinished finished) { m_pageFinished = std::move(finished); }

    // Prints pages from..to (toPage -1: the last) of the ended document on device(), one copy
    // a call and without a dialog. False when there is no ended document or the sink fails.
    bool printDoc(int fromPage = 1, int toPage = -1);
    // Why the last printDoc failed, as the sink said it; empty when it printed or the sink
    // gave no reason.
    QString printError() const { return m_printError; }
    // The name the print queue shows for the document's jobs ("Invoice INV000090"); startDoc
    // and killDoc clear it. Unset, a job is named by the progress caption.
    void setJobTitle(const QString& title) { m_jobTitle = title; }
    QString jobTitle() const { return m_jobTitle; }
    // Where printDoc sends documents (not owned); null is the system's printers.
    void setPrintSink(PrintSink* sink) { m_sink = sink; }

    // --- Position and font ------------------------------------------------------------------
    int currentX() const { return m_x; }
    void setCurrentX(int twips) { m_x = twips; }
    int currentY() const { return m_y; }
    void setCurrentY(int twips);

    QString fontName() const { return m_font.name; }
    void setFontName(const QString& name) { m_font.name = name; }
    double fontSize() const { return m_font.size; }
    void setFontSize(double points);
    bool fontBold() const { return m_font.bold; }
    void setFontBold(bool on) { m_font.bold = on; }
    bool fontItalic() const { return m_font.italic; }
    void setFontItalic(bool on) { m_font.italic = on; }
    bool fontUnderline() const { return m_font.underline; }
    void setFontUnderline(bool on) { m_font.underline = on; }
    Font font() const { return m_font; }

    int textAlign() const { return m_textAlign; }
    void setTextAlign(int code) { m_textAlign = code; }
    // Percent of the font's own line height: 100 single, 80 close-set.
    int lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(int percent) { m_lineSpacing = percent; }

    // --- Lines and tables -------------------------------------------------------------------
    // Pen of lines and table rules: width in twips (0 the thinnest), style 0 solid, 1 dashed,
    // 2 dotted, 3 dash-dot, 4 dash-dot-dot, 5 none.
    void setPen(int widthTwips, int style = 0);
    void setPenWidth(int widthTwips) { m_penWidth = widthTwips; }
    void setPenStyle(int style) { m_penStyle = style; }
    int penWidth() const { return m_penWidth; }
    int penStyle() const { return m_penStyle; }
    // Rules of the tables that follow: 0 none, 1 a rule under the table, 2 a rule over it,
    // 3 both, 4 a frame, 5 a frame and rules between the columns, 6 a frame and rules between
    // the rows, 7 every cell ruled.
    void setTableBorder(int code) { m_tableBorder = code; }
    // Code columns ("=") are measured in a face of at least this size, points (0: the current
    // font's): a report gives its body's size, so that its page header's heading rows, drawn in
    // a smaller face, lay its code columns out as wide as its body rows do. startDoc clears it.
    void setCodeFontSize(double points) { m_codeFontSize = points; }
    double codeFontSize() const { return m_codeFontSize; }
    int tableBorder() const { return m_tableBorder; }
    // Space above and below the text of each table row, twips.
    void setTableSpacing(int above, int below);

    // --- Output -----------------------------------------------------------------------------
    // Text at the current position without ending the line; x then stands at its end. A
    // carriage return (CR, LF or CR LF) ends the line. Text that reaches the right margin
    // wraps to the left margin.
    void text(const QString& text);
    // The text and a line end; an empty text is an empty line.
    void paragraph(const QString& text = {});
    // A table at the current y: x under left alignment, centred or against the right margin
    // otherwise. Format: per column an optional "<", "^" or ">" (left, centred, right; none is
    // left; a second one aligns the body apart from the header rows), an optional "~" (the
    // cell's text is not wrapped) or "=" (a column of codes or document numbers: at least as
    // wide as the widest code, page::widestCode, in the current font's bold face, the room
    // it lacks taken from the widest other left-aligned column, the names or descriptions,
    // which keeps a quarter of its width and a code's; what that leaves the table grows by;
    // "=(n)" a column of codes of at most n characters, "=(6)" the terms codes, "=(d)" a
    // column of dates mm/dd/yy; a table its code columns widen past the right margin takes the
    // room back from its names and descriptions, down to a quarter of their width, then from
    // its other columns but the codes in proportion; a text kept on one line in a column so
    // narrowed is cut after a word with "..." where it would pass its cell)
    // before or after them, and the width, columns split by "|", a
    // closing ";" optional. Header and body: cells split by "|", rows ended by ";" (the
    // last may lack it), a carriage return in a cell starts a new line in it; cells beyond the
    // format's columns are not shown. The header rows come first and again at the top of every
    // page the table flows onto. y ends below the last row; x stays. lastFlag false leaves the
    // table open: its closing rule is not drawn.
    void addTable(QStringView format, QStringView header, QStringView body,
                  std::optional<QColor> headerShade = {}, std::optional<QColor> bodyShade = {},
                  bool lastFlag = true);
    // A table of rows given as their cells, without a header: a "|" or ";" in a cell is text.
    // The body shade and the closing rule as addTable's.
    void addTableCells(QStringView format, const QList<QStringList>& rows,
                       std::optional<QColor> bodyShade = {}, bool lastFlag = true);
    void drawLine(int x1, int y1, int x2, int y2);
    // A rectangle between two corners, framed with the pen of the lines; filled first with the
    // colour given (painting over what lies under it), or not filled.
    void drawRectangle(int x1, int y1, int x2, int y2, std::optional<QColor> fill = {});
    // The text wrapped inside the box (carriage returns kept), aligned by the alignment code,
    // from its top; lines that would end below the box are left out. No frame is drawn.
    void boxText(const QString& text, int left, int top, int width, int height);
    // The widths of a table format's columns as a table in the current font lays them out
    // (code columns widened), twips.
    QList<int> columnWidths(QStringView format) const;
    // The text as it prints on one line in column of a table format in the current font: when
    // too wide, cut after its last whole word with "..." (page::fitWords).
    QString oneLineCell(QStringView format, int column, const QString& text) const;
    // Height of a table row of the format in the current font and table spacing, twips: its
    // tallest cell's lines as a table row wraps them.
    int rowHeight(QStringView format, const QStringList& cells) const;
    // Height of the text wrapped inside a box of the width as boxText lays it out, twips (lines
    // past a box's bottom counted).
    int boxTextHeight(const QString& text, int width) const;
    // Whether a table laid out since startDoc could not hold its figures: it could keep inside
    // the margins only by narrowing them too, beside its names and descriptions, or a figure
    // found no room in its row and shows as "#" marks (a page too narrow for its columns in this
    // size).
    bool tablesNarrowed() const { return m_narrowed; }
    // While on, a table that cannot hold its figures throws TablesTooWide as it is laid out.
    void setStopWhenNarrowed(bool on) { m_stopWhenNarrowed = on; }
    // Whether a figure or a word wider than its cell (a total, a code, a date) takes the room its
    // row leaves beside it rather than print smaller or wrap: the reports' tables, whose columns
    // have no rules of the layout's own drawn between them. Off unless set: a document draws its
    // own rules between its columns (where the writer does not see them), so nothing leaves its
    // cell there.
    void setWordsTakeRoom(bool on) { m_wordsTakeRoom = on; }
    bool wordsTakeRoom() const { return m_wordsTakeRoom; }
    // The smallest size a text too wide for its cell prints in, points: below it a word is cut.
    static constexpr double kSmallestSize = page::kSmallestSize;
    // Width of a text in the current font, twips (the widest line when it has several).
    int textWidth(const QString& text) const;
    // Height of a text in the current font and line spacing, twips: one line for each of its
    // lines (an empty text is one line high).
    int textHeight(const QString& text) const;

    // --- Pages the writer begins by itself ------------------------------------------------
    // Drawn at the top of each page the writer begins by itself while the body is drawn (a
    // line or a table row that no longer fits), before the output goes on: the heading of the
    // group whose rows run onto the page. It draws on this writer, as a repetition, and the
    // writer's font, alignment, spacing, pen and borders are as before it afterwards. Empty:
    // nothing.
    using Heading = std::function<void(PageWriter&)>;
    void setBreakHeading(Heading heading) { m_breakHeading = std::move(heading); }
    // The columns, from 0, that a table row split over pages repeats at the top of each further
    // part, the last of them followed by the mark: the row's keys. The first column unless set;
    // none when empty.
    void setContinuedColumns(QList<int> columns) { m_continuedColumns = std::move(columns); }
    QList<int> continuedColumns() const { return m_continuedColumns; }
    // Room a table row split over pages leaves below its last part on that page: what follows
    // it and must not open a page alone (the closing lines of its group). 0 unless set.
    void setKeepBelow(int twips) { m_keepBelow = qMax(0, twips); }
    int keepBelow() const { return m_keepBelow; }
    // While on, what is drawn is a repetition (a heading again at the top of a page that goes
    // on with its group): it is marked so, and a row drawn again may mark itself continued.
    void setRepeating(bool on) { m_repeating = on; }
    bool repeating() const { return m_repeating; }

    // Tests: whether the documents started from now on keep the lines laid out to print once
    // (Document::laidLines), to be read against their pages.
    static void setLaidLinesKept(bool on);
    // Tests: how many pages the documents started from now on keep in memory before they set
    // each further finished page aside in a temporary file (Document::page reads it back);
    // negative: as the programs keep them.
    static void setPagesKeptInMemory(int pages);

private:
    enum class Mode { Idle, Building, Ended, Overlay };
    struct Column;

    // A table format's columns, laid out in the current font.
    std::vector<Column> tableColumns(QStringView format) const;
    // The same, kept from the last format laid out while the font and room its code columns
    // were widened in hold: a report asks for its rows' one format row after row.
    const std::vector<Column>& lastColumns(QStringView format) const;
    // Widens the code columns of a table to the widest code, at their neighbours' expense.
    void widenCodeColumns(std::vector<Column>& columns) const;
    // Keeps a table whose code columns were widened inside room (twips): the names and
    // descriptions give up what it passes first, down to a quarter of their width and a code's
    // (codeWidth), then the other columns but the codes in proportion.
    // True when the other columns had to give room too.
    static bool fitColumns(std::vector<Column>& columns, int room, int codeWidth);
    // The width a table drawn now has up to the right margin.
    int tableRoom() const;
    // bodyTexts, when given, holds the body's cells as the texts the views show, row by row:
    // a cell printed on one line prints that text rather than a copy of it.
    void drawTable(QStringView format, const QList<QList<QStringView>>& headerRows,
                   const QList<QList<QStringView>>& bodyRows, std::optional<QColor> headerShade,
                   std::optional<QColor> bodyShade, bool lastFlag,
                   const QList<QStringList>* bodyTexts = nullptr);
    HAlign hAlign() const;
    int leftEdge() const;
    int rightEdge() const;
    int bottomLimit() const;
    int fontLineHeight(const Font& font) const;
    Page& currentPage();
    void requireDrawing(const char* operation);
    void appendPage();
    // Tells of the page being built that nothing more is laid out on it, and sets it aside
    // past the pages a document keeps in memory.
    void finishPage();
    // Writes the page's operations into the document's page file, which holds them from then
    // on; where there is no file to write, they stay.
    void setAside(Page& page);
    void add(Op op);
    // The left and the right edge of the cell a text is laid out in; both 0 for none.
    using Cell = std::pair<int, int>;
    void addRun(const QRect& box, const QString& text, HAlign align, Cell cell = {});
    // A line of flowing output: cut at the bottom margin when it reaches below it.
    void addLine(QRect box, const QString& text, HAlign align, Cell cell = {});
    void laid(const QString& text);
    // A text given to lay out: its words kept with the laid lines.
    void given(QStringView text);
    // A page begun by the writer itself: the break heading drawn on it.
    void breakPage();
    void lineEnd();
    bool needsNewPage(int height) const;
    void writeText(const QString& text, bool endWithLine);
    // One line of a text as wrapped, with its measured width.
    struct LaidLine {
        QString text;
        double width = 0;
    };
    // Breaks a text without line ends into lines: the first firstWidth wide, the others width;
    // an empty first line when not even the first word fits it.
    std::vector<LaidLine> wrap(QStringView text, double firstWidth, double width,
                               bool wrapping = true) const;
    // The same, appended to lines, in the font given (the current one when none). whole, when
    // given, is the text as a string of its own: a text that stays on one line is laid as it,
    // without a copy.
    void wrapInto(std::vector<LaidLine>& lines, QStringView text, double firstWidth, double width,
                  bool wrapping = true, const QString* whole = nullptr,
                  const Font* font = nullptr) const;
    // The size a text prints in so that it fits width whole: its widest word does (the whole text
    // where it is a number or is not wrapped, each of its lines where it has several); the
    // current size where it fits as it is, else the largest smaller size, in quarter points, that
    // holds it, and never below kSmallestSize.
    double fittingSize(QStringView text, double width, bool wrapping) const;
    // A table row laid out: the lines of every cell, cell after cell, and where each cell's
    // lines start. Kept between tables, so that the many one-row tables of a report reuse them.
    struct RowLayout {
        std::vector<LaidLine> lines;
        std::vector<std::size_t> cellStart;  // one more than the columns: the end
        int height = 0;
        // Cells drawn as a repetition (a split row's keys on its further parts); empty: none.
        std::vector<bool> repeated;
        // How far each cell's text moves from where its alignment puts it, twips: a figure
        // wider than its cell and its neighbours moved aside for it; empty: none moves.
        std::vector<int> shifts;
        // The figures among them, which stand in the room they take.
        std::vector<bool> tookRoom;
        // The size each cell's text prints in, smaller than the table's where it had to be to
        // stand whole in its cell; empty or 0: the table's.
        std::vector<double> sizes;
    };
    // What a row lays whole on one line, wider than its cell, for the room beside it: figures
    // and words (codes, dates), then where the row has not the room for them all figures only,
    // then nothing (a figure shows as "#" marks, a word wraps).
    enum class Whole { Nothing, Figures, FiguresAndWords };
    // Lays out one row of a table of the columns: every cell's lines, wrapped as its column
    // says, and what whole names laid on one line in the room the row leaves beside it, or, where
    // the row has none, laid again with less kept whole. texts, when given, holds the cells as
    // strings of their own (see drawTable); narrowed (when given) is set when figures found no
    // room and show as "#" marks.
    void layRow(const std::vector<Column>& columns, int lineH, const QList<QStringView>& cells,
                RowLayout& layout, const QStringList* texts, bool isHeader, Whole whole,
                bool* narrowed = nullptr) const;
    // A row laid out with figures or words wider than their cells, each on one line: placed in
    // the room the row leaves beside them (its shifts); false where it has none.
    bool placeWideFigures(const std::vector<Column>& columns, RowLayout& layout,
                          bool isHeader) const;

    // Set-up
    QString m_device;
    bool m_physicalPage = true;
    bool m_preview = true;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QSize m_paper{kLetterWidth, kLetterHeight};
    ProgressTexts m_progress;
    double m_marginLeft = 720;
    double m_marginRight = 720;
    double m_marginTop = 720;
    double m_marginBottom = 720;

    // Drawing state
    int m_x = 720;
    int m_y = 720;
    int m_lineHeight = 0;  // height of what stands on the current line so far; 0 for nothing
    Font m_font;
    int m_textAlign = 0;
    int m_lineSpacing = 100;
    int m_penWidth = 0;
    int m_penStyle = 0;
    int m_tableBorder = 0;
    double m_codeFontSize = 0;
    int m_spaceAbove = 0;
    int m_spaceBelow = 0;
    // The columns of the last table format read: reports draw many one-row tables in a row
    // with the same format.
    mutable QString m_lastFormat;
    mutable std::vector<Column> m_lastColumns;
    // The font the last format's code columns were widened in, and whether it has any.
    mutable Font m_lastFont;
    mutable double m_lastCodeFontSize = 0;
    mutable int m_lastRoom = 0;
    mutable bool m_lastHasCode = false;
    RowLayout m_bodyRow;
    // A table since startDoc narrowed its figures to keep inside the margins.
    mutable bool m_narrowed = false;
    bool m_stopWhenNarrowed = false;
    bool m_wordsTakeRoom = false;
    QList<QStringView> m_rowTexts;
    QList<QList<QStringView>> m_headerCells;
    QList<QList<QStringView>> m_bodyCells;

    // Document
    Mode m_mode = Mode::Idle;
    std::shared_ptr<Document> m_doc;
    // While an overlay is open: how many operations its page had before it, and the document
    // without the open overlay once somebody asked for it.
    std::size_t m_overlayFrom = 0;
    mutable std::shared_ptr<const Document> m_beforeOverlay;
    int m_pageIndex = 0;
    int m_call = 0;     // writer calls so far
    int m_current = 0;  // the call drawing now
    Heading m_breakHeading;
    QList<int> m_continuedColumns{0};
    int m_keepBelow = 0;
    bool m_repeating = false;
    PrintSink* m_sink = nullptr;
    PageFinished m_pageFinished;
    int m_pagesKept = 0;  // pages of the document kept in memory
    QString m_jobTitle;
    QString m_printError;
    mutable FontMetricsCache m_metrics;
};

}  // namespace page
