#pragma once

#include <QColor>
#include <QPageLayout>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <variant>
#include <vector>

// A printed document as the page writer lays it out: pages of drawing operations in their final
// place, in twips (1440 to the inch) from the top-left corner of the sheet. Preview, printers
// and PDF only scale it to their device; tests read it instead of pixels.
//
// Page numbers count from 1 throughout this layer, as the layouts count them.
namespace page {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;
// US letter, the only sheet the layouts are made for.
constexpr int kLetterWidth = 12240;
constexpr int kLetterHeight = 15840;

enum class HAlign { Left, Center, Right };

struct Font {
    QString name{QStringLiteral("Times New Roman")};  // as the layout names it
    double size = 10;                                 // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const Font&) const = default;
};

// One laid-out line of text. The box is as wide as the text measured and as high as the line;
// the text is drawn aligned inside it, so a device whose glyphs come out a little wider or
// narrower keeps the text anchored where the layout put it.
struct TextRun {
    QRect box;
    QString text;
    Font font;
    HAlign align = HAlign::Left;
    // A line taller than the page's body: its box ends at the bottom margin, and the text is
    // drawn cut at the box's edge (a dashed rule marks the cut).
    bool cut = false;
    // The left and the right edge of the table cell or text box the text was laid out in,
    // twips; both 0 for a text that stands in none (a line of flowing text).
    int cellLeft = 0;
    int cellRight = 0;
};

// widthTwips 0 is the thinnest line the device can draw.
struct Line {
    QPoint from;
    QPoint to;
    int widthTwips = 0;
    Qt::PenStyle style = Qt::SolidLine;
};

// Table shading.
struct Fill {
    QRect box;
    QColor color;
};

struct Op {
    std::variant<TextRun, Line, Fill> what;
    int call = 0;  // number of the writer call that drew it, counted from 1 per document
    // Drawn again where a page goes on with what an earlier page began: a group's heading, a
    // table's header rows, the key cells of a row continued from the page before.
    bool repeat = false;
};

struct Page {
    QSize sizeTwips;
    std::vector<Op> ops;
    // Where the body ends: the bottom margin as it stood when the page began, twips from the
    // top; 0 when the page was not laid out by the page writer's flow.
    int bodyBottom = 0;
    // The parts of the page set aside in its document's page file, drawn before ops: the page
    // as drawn is Document::page's.
    std::vector<qint64> stored;
};

class PageFile;

// The mark of what goes on from the page before: a group's heading drawn again, a row's further
// lines.
inline QString continuedMark() {
    return QStringLiteral("(continued)");
}

// A line the page writer laid out to print once (not a repetition), by its writer call: what
// the pages are read against in tests (PageWriter::setLaidLinesKept).
struct LaidOut {
    int call = 0;
    QString text;
};

// The texts of the printing-progress box.
struct ProgressTexts {
    QString caption;      // window title, "Printing ..."
    QString button;       // "Cancel"
    QString pageText;     // "Now printing page %d"
    QString deviceText;   // "on the %s on %s": printer, then port
    bool window = false;  // whether the box is shown at all
    int windowPos = 0;
};

struct Document {
    std::vector<Page> pages;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Positions count from the physical sheet (true) or from the printer's printable area.
    bool physicalPage = true;
    QString device;  // printer chosen when the document was started
    ProgressTexts progress;
    // Every line laid out to print once, in the order laid out; kept only when asked for.
    std::vector<LaidOut> laidLines;
    // Every word (a run of characters without a blank) of the texts the layouts gave the writer
    // to lay out, before it wrapped or fitted them: what a printed line is read against for a
    // word cut inside itself. Kept with the laid lines.
    QSet<QString> givenWords;

    // Where the pages of a long document are set aside as they are finished; null: every page
    // is in memory.
    std::shared_ptr<PageFile> file;

    int pageCount() const { return int(pages.size()); }
    // Page n with every operation, read back from the page file when it was set aside there;
    // such a page stays valid until a few other pages have been read.
    const Page& page(int number) const;

    // Test helpers. The text runs of a page in reading order: top to bottom, then left to
    // right, then in the order drawn.
    std::vector<TextRun> textRuns(int number) const;
    QStringList textLines(int number) const;
    // Whether one text run of the page holds text.
    bool contains(int number, QStringView text) const;
};

}  // namespace page
