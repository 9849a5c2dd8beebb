// The lookup window. Pages are fetched by the key of the first or last row loaded, never by
// position, so a movement reads one page however large the table.
#include "common/lookup/mm_lookup.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "common/Module1.h"
#include "common/spread/fS_spreadpreview.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace lookup {

namespace {

// In twips, like the other sizes of this window. layoutFromWidths adds it to the title and the
// back panel while the arrows are in use, and enterFullList hands it to the grid once they go.
constexpr int kArrowPanelWidth = 405;

// Geometry is worked out in twips and converted where a widget is placed. m_gridWidth and
// m_windowWidth stay in twips too, so sums must be finished before the conversion.
constexpr int px(int twips) {
    return WindowPlacement::pixels(twips);
}

// A local static, made at the first call and shared by every lookup window of the process.
LookupProgram& programRef() {
    static LookupProgram p;
    return p;
}

// An unknown code gives an invalid colour, which setupColumns tests for, leaving that column's
// background as it is.
QColor columnColour(int code) {
    switch (code) {
        case 0:
            return QColor(240, 242, 241);
        case 1:
            return QColor(239, 234, 233);
        case 2:
            return QColor(243, 241, 235);
        case 3:
            return QColor(237, 241, 241);
        default:
            return {};
    }
}

// A width item as a number; anything else is the caller's error.
double widthItem(const QString& item) {
    // A blank item is not a number either, so it throws as well. Callers that allow blank items
    // have to skip them before asking.
    bool ok = false;
    const double v = item.trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("Type mismatch: column width '" + item.toStdString() + "'");
    return v;
}

// A column of decimal numbers shows its places, also for a computed value ("total * -1").
QString numberText(const grid::SheetModel& sheet, int col, int row, const QString& text) {
    // Columns of another kind keep the text as the record gives it, and so does a text that is not
    // a number.
    if (sheet.kind(col, row) != grid::CellKind::Number)
        return text;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return text;
    // The test turns a negative zero into a plain one, so that 0 * -1 shows as "0.00" and not as
    // "-0.00". With two decimals "12.5" becomes "12.50".
    return QString::number(v == 0 ? 0.0 : v, 'f', sheet.decimals(col, row));
}

// Items of a comma list by column: every column but the last takes an item while a comma
// remains; the last takes whatever is left.
QStringList itemsByColumn(QString list, int columns) {
    // With three columns "10,20,30,40" gives "10", "20" and "30,40". A short list leaves its gap
    // before the last column: "10,20" gives "10", an empty item and "20". The result has exactly
    // one item per column, so callers may index it without a check.
    QStringList items;
    for (int c = 1; c <= columns; ++c) {
        if (c == columns) {
            items << list;
            break;
        }
        const int comma = list.indexOf(u',');
        if (comma < 0) {
            items << QString();
            continue;
        }
        items << list.left(comma);
        list = list.mid(comma + 1);
    }
    return items;
}

// The text paired with a code of a converted field, when the definition has one.
std::optional<QString> converted(const LookupDefinition& d, const QString& field,
                                 const QString& value) {
    // The field list holds names between bars, and the bars keep one name from matching inside a
    // longer one. The field is compared without regard to case, the code below with regard to it.
    if (!d.argFieldToConvert.contains(u'|' + field + u'|', Qt::CaseInsensitive))
        return std::nullopt;
    const QString code = u'|' + value + u'|';
    const int at = d.argValueToConvert.indexOf(code);
    if (at < 0)
        return std::nullopt;
    const int from = at + code.size();
    const int end = d.argValueToConvert.indexOf(u'|', from);
    if (end < 0)
        return std::nullopt;
    return d.argValueToConvert.mid(from, end - from);
}

// A comma list of field expressions split at the commas outside brackets and quotes.
QStringList topLevelItems(const QString& list) {
    // "a.id,isnull(a.name,''),a.city" gives three items, because the comma inside the brackets
    // stays with its item. A doubled quote flips the flag twice and so changes nothing.
    // columnSearch takes the item by column number, so a wrong split would search another field.
    QStringList items;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (const QChar ch : list) {
        if (ch == u'\'')
            quoted = !quoted;
        else if (!quoted && ch == u'(')
            ++depth;
        else if (!quoted && ch == u')')
            --depth;
        if (ch == u',' && depth == 0 && !quoted) {
            items << current;
            current.clear();
        } else {
            current += ch;
        }
    }
    items << current;
    return items;
}

// One level of an "order by" list. An empty dir leaves the direction to the database, which sorts
// ascending by default.
struct OrderItem {
    QString expr;
    QString dir;  // "", "ASC" or "DESC"
};

// Takes the clause apart so that orderClause can change directions: "order by a.name desc, a.id"
// gives a.name with DESC and a.id with an empty direction. The leading words may be absent. A
// blank clause gives an empty list.
QList<OrderItem> orderItems(const QString& orderBy) {
    static const QRegularExpression head(QStringLiteral(R"(^\s*order\s+by\s+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString body = orderBy;
    body.remove(head);
    QList<OrderItem> items;
    int depth = 0;
    QString current;
    // Closes the item gathered so far and starts the next one. Blank pieces are dropped, so a
    // trailing comma adds no level. A single word is taken as the expression even if it reads ASC
    // or DESC, since a direction needs something before it.
    auto flush = [&] {
        QString t = current.trimmed();
        current.clear();
        if (t.isEmpty())
            return;
        OrderItem item;
        const int blank = t.lastIndexOf(u' ');
        const QString last = blank < 0 ? QString() : t.mid(blank + 1);
        if (last.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0 ||
            last.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) {
            item.dir = last.toUpper();
            t = t.left(blank).trimmed();
        }
        item.expr = t;
        items << item;
    };
    for (const QChar ch : body) {
        if (ch == u'(')
            ++depth;
        else if (ch == u')')
            --depth;
        if (ch == u',' && depth == 0)
            flush();
        else
            current += ch;
    }
    flush();
    return items;
}

}  // namespace

// --- definition ----------------------------------------------------------------------------

const QStringList& LookupDefinition::storedNames() {
    // The order is a contract: entry i names the same field that stored(i) returns, and part i of
    // a definition string goes there too. A change here has to be made in stored() as well,
    // together with the count of 24 used by the loops.
    static const QStringList names{
        "argHeaderPanelText", "argSelectStr",      "argTableName",       "argExtendedWhere",
        "argOrderBy",         "argAscDes",         "argUniqueField",     "argUniqueFieldOp",
        "argUniqueFieldPos",  "argSelectFieldPos", "argDescField",       "argDescFieldOp",
        "argDescFieldPos",    "argSelectedField",  "argDisplayingField", "argSearchableCol",
        "argFieldTitle",      "argFieldWidth",     "argFieldAlign",      "argFieldColor",
        "argSqlStr",          "argFieldToConvert", "argValueToConvert",  "argColDataType"};
    return names;
}

// Gives write access to a field by its position in storedNames(). The pointer leads into this
// object and is good for as long as the object lives. Outside 0 to 23 the answer is null.
QString* LookupDefinition::stored(int index) {
    QString* fields[] = {
        &argHeaderPanelText, &argSelectStr,      &argTableName,       &argExtendedWhere,
        &argOrderBy,         &argAscDes,         &argUniqueField,     &argUniqueFieldOp,
        &argUniqueFieldPos,  &argSelectFieldPos, &argDescField,       &argDescFieldOp,
        &argDescFieldPos,    &argSelectedField,  &argDisplayingField, &argSearchableCol,
        &argFieldTitle,      &argFieldWidth,     &argFieldAlign,      &argFieldColor,
        &argSqlStr,          &argFieldToConvert, &argValueToConvert,  &argColDataType};
    return index >= 0 && index < 24 ? fields[index] : nullptr;
}

// Replaces the shared settings as a whole. Windows read them at the moment of use, so a window
// already open follows the new ones. Set them before a window is made, because the constructor
// already reports to searchOpen and dialogText.
void mm_lookup::setProgram(const LookupProgram& program) {
    programRef() = program;
}

const LookupProgram& mm_lookup::program() {
    return programRef();
}

// Builds the controls at their standard places; set_InitialArgument later fits the widths to the
// definition. Making the window also marks the search as open and empties the shared answer, so an
// instance made in advance counts as an open search.
mm_lookup::mm_lookup(LookupSource source, QWidget* parent)
    : QDialog(parent), m_source(std::move(source)) {
    setObjectName(QStringLiteral("mm_lookup"));
    // The object outlives its closing, so the caller can still read the result from it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(px(6615), px(5865));

    bkPanel = new QFrame(this);
    bkPanel->setObjectName(QStringLiteral("bkPanel"));
    bkPanel->setFrameShape(QFrame::StyledPanel);
    bkPanel->setGeometry(px(60), px(60), px(6525), px(5745));
    headerPanel = new QLabel(QStringLiteral("Select  .."), bkPanel);
    headerPanel->setObjectName(QStringLiteral("headerPanel"));
    headerPanel->setFrameShape(QFrame::Panel);
    headerPanel->setGeometry(px(60), px(60), px(6375), px(405));
    fGrid = new grid::SpreadGrid(bkPanel);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setGeometry(px(60), px(510), px(6045), px(4485));
    fGrid->setMaxCols(2);
    fGrid->setMaxRows(0);
    fGrid->setText(1, 0, QStringLiteral("ID."));
    fGrid->setText(2, 0, QStringLiteral("Description"));
    fGrid->setMode(grid::SpreadGrid::Mode::SingleSelect);
    fGrid->setHighlight(grid::SpreadGrid::Highlight::Row);
    // While paging, the grid holds just the rows loaded so far, so a bar would show a place among
    // those and not within the table.
    fGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fGrid->hide();
    arwPanel = new QFrame(bkPanel);
    arwPanel->setObjectName(QStringLiteral("arwPanel"));
    arwPanel->setGeometry(px(6090), px(510), px(kArrowPanelWidth), px(4455));
    arwPanel->hide();
    // The position in these arrays is the movement number given to doscroll: 0 first page, 1 page
    // up, 2 row up, 3 row down, 4 page down, 5 last page.
    static const int tops[] = {0, 420, 840, 3180, 3600, 4020};
    static const char* const arrows[] = {"|<", "<<", "<", ">", ">>", ">|"};
    for (int i = 0; i < 6; ++i) {
        btnarrow[i] = new QPushButton(QString::fromLatin1(arrows[i]), arwPanel);
        btnarrow[i]->setObjectName(QStringLiteral("btnarrow%1").arg(i));
        btnarrow[i]->setGeometry(px(30), px(tops[i]), px(375), px(435));
        // The focus stays in the grid, where the event filter catches the movement keys after a
        // click on an arrow as well.
        btnarrow[i]->setFocusPolicy(Qt::NoFocus);
        connect(btnarrow[i], &QPushButton::clicked, this, [this, i] { doscroll(i); });
    }
    // A dead button that fills the gap between the upper and the lower arrows: it starts at 1260
    // and is 1920 high, which ends at 3180, the top of the fourth arrow.
    btnarrow[6] = new QPushButton(arwPanel);
    btnarrow[6]->setObjectName(QStringLiteral("btnarrow6"));
    btnarrow[6]->setGeometry(px(30), px(1260), px(375), px(1920));
    btnarrow[6]->setEnabled(false);

    auto button = [this](const char* name, const QString& text, int left, int width) {
        auto* b = new QPushButton(text, bkPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(left), px(5130), px(width), px(510));
        // Otherwise a button of the dialog could take Enter for itself; here Enter has to reach
        // keyPressEvent, which picks the row.
        b->setAutoDefault(false);
        return b;
    };
    btnSource = button("btnSource", QStringLiteral("Sou&rce .."), 60, 855);
    btnSource->hide();
    btnAdd = button("btnAdd", QStringLiteral("&Add New .."), 960, 1215);
    btnAdd->hide();
    // Show All and Sort share one place. Sort is hidden until a whole list or a search result is
    // in the grid.
    btnShowAll = button("btnShowAll", QStringLiteral("Sho&w All "), 2220, 1005);
    btnSort = button("btnSort", QStringLiteral("Sort .."), 2220, 1005);
    btnSort->hide();
    btnOK = button("btnOK", QStringLiteral("&OK"), 3840, 1245);
    QFont bold = btnOK->font();
    bold.setBold(true);
    btnOK->setFont(bold);
    btnCancel = button("btnCancel", QStringLiteral("&Close"), 5190, 1245);

    connect(btnOK, &QPushButton::clicked, this, &mm_lookup::pick);
    // The text is passed back unchanged, so closing clears the confirmation and leaves the earlier
    // text of this window alone.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        setResult(false, m_dialogText);
        reject();
    });
    connect(btnShowAll, &QPushButton::clicked, this, &mm_lookup::btnShowAll_Click);
    // The keys are remembered for sortByColumn, which puts a clicked column in front of them. An
    // empty answer leaves the earlier keys in force.
    connect(btnSort, &QPushButton::clicked, this, [this] {
        if (program().sortDialog) {
            const QList<grid::SortKey> keys = program().sortDialog(fGrid);
            if (!keys.isEmpty())
                m_sortKeys = keys;
        }
    });
    connect(btnAdd, &QPushButton::clicked, this, &mm_lookup::btnAdd_Click);
    connect(btnSource, &QPushButton::clicked, this, &mm_lookup::btnSource_Click);
    // Row 0 is the header: a click there starts a search in that column. A double-click picks in
    // the rows below and is ignored on the header.
    connect(fGrid, &grid::SpreadGrid::cellClicked, this, [this](int col, int row) {
        if (row == 0)
            columnSearch(col);
    });
    connect(fGrid, &grid::SpreadGrid::cellDoubleClicked, this, [this](int, int row) {
        if (row > 0)
            pick();
    });
    // Two objects are watched: the grid for its keys, and the header's viewport, since that is the
    // widget which receives the header's mouse events.
    fGrid->installEventFilter(this);
    fGrid->horizontalHeader()->viewport()->installEventFilter(this);

    // Loading: the window is the open search until it closes.
    Module1::centerForm(this);
    m_dialogText.clear();
    if (program().searchOpen)
        *program().searchOpen = true;
    if (program().dialogText)
        program().dialogText->clear();
}

// done() clears the flag on closing; this covers a window destroyed without having been closed.
mm_lookup::~mm_lookup() {
    if (program().searchOpen)
        *program().searchOpen = false;
}

// btnAdd_Click passes the id on to the dispatcher with its Add request.
void mm_lookup::setFormToAdd(const QString& argFormName, const QString& argUidToAdd) {
    m_addForm = argFormName;
    m_addUid = argUidToAdd;
}

// Without a form name readOnlyView, and so F9, does nothing.
void mm_lookup::setFormToView(const QString& argFormName) {
    m_viewForm = argFormName;
}

// Compared with exactly "True". Form_Activate then puts each new row above the earlier ones, and
// the jump to the first page orders a two-level list upwards.
void mm_lookup::set_OptionalArgument(const QString& argInsertFlag) {
    m_insertFlag = argInsertFlag;
}

// Call this before set_InitialArgument: the widths are worked out there from this setting and are
// not worked out again here.
void mm_lookup::setPagingEnabled(bool on) {
    m_pagingEnabled = on;
    arwPanel->setEnabled(on);
    // Without the arrows the whole list is in the grid: it scrolls up and down by its bar,
    // for which the grid's width keeps room.
    fGrid->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fGrid->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Takes a copy, which the window later changes itself: the widths when columns are widened, the
// select text when the full list is entered. Throws std::invalid_argument when the list of widths
// holds an item that is not a number.
void mm_lookup::set_InitialArgument(const LookupDefinition& definition) {
    m_def = definition;
    headerPanel->setText(m_def.argHeaderPanelText);
    setWindowTitle(m_def.argHeaderPanelText);
    layoutFromWidths();
}

// Fills a definition either from a string of parts split at "^" or, when that is empty, from the
// stored row of this name, then goes on as set_InitialArgument. The name is kept first because
// Form_Activate quotes it when no definition was found.
void mm_lookup::set_InitialArgumentImport(const QString& argUid, const QString& argStartID,
                                          const QString& argStartDesc,
                                          const QString& argArgString) {
    m_lookupName = argUid;
    LookupDefinition d;
    if (!argArgString.isEmpty()) {
        const QStringList parts = argArgString.split(u'^');
        // Fewer than 24 parts cannot fill the fields and are refused; further parts are ignored.
        if (parts.size() < 24)
            throw std::invalid_argument("Subscript out of range: definition string of " +
                                        std::to_string(parts.size()) + " parts");
        for (int i = 0; i < 24; ++i)
            *d.stored(i) = parts[i];
    } else {
        // On this and the next early return the definition stays as it was. In a new window
        // argSelectedField is then empty, which Form_Activate takes as "not found" and reports.
        if (!m_source.select)
            return;
        // The name is compared without regard to case by the column's collation.
        Recordset rs = m_source.select(
            QStringLiteral("select * from set_lookup where uid=? and defaultflag=1"), {argUid});
        if (rs.eof() || !rs.hasField(u"argSelectedField"))
            return;
        for (int i = 0; i < 24; ++i)
            *d.stored(i) = rs.text(LookupDefinition::storedNames()[i]);
    }
    // The start values are not among the stored fields, so both routes get them from the caller
    // here. That also keeps a start description with a "^" mark out of the split.
    d.argStartID = argStartID;
    d.argStartDesc = argStartDesc;
    set_InitialArgument(d);
}

// Derives the widths of the window from the column widths. For "10,30" the sum is 40 and w is
// 4840; with arrows the grid is 4860, the arrows start at 4920, the title is 5265, the back panel
// 5385 and the window 5585. OK then stands at 2660 and Close at 4050. Without arrows the grid is
// 5180, the back panel 5300 and the window 5500.
void mm_lookup::layoutFromWidths() {
    // Without widths the sizes given by the constructor stay.
    if (m_def.argFieldWidth.isEmpty())
        return;
    double sum = 0;
    for (const QString& item : m_def.argFieldWidth.split(u','))
        sum += widthItem(item);
    const int w = int(121 * sum);
    const bool arrows = m_pagingEnabled;
    m_gridWidth = w + (arrows ? 20 : 340);
    const int arrowLeft = m_gridWidth + 60;
    const int titleWidth = m_gridWidth + (arrows ? kArrowPanelWidth : 0);
    const int backWidth = m_gridWidth + 120 + (arrows ? kArrowPanelWidth : 0);
    m_windowWidth = backWidth + 200;
    fGrid->resize(px(m_gridWidth), fGrid->height());
    arwPanel->move(px(arrowLeft), arwPanel->y());
    headerPanel->resize(px(titleWidth), headerPanel->height());
    bkPanel->resize(px(backWidth), bkPanel->height());
    setFixedSize(px(m_windowWidth), height());
    btnOK->move(px(backWidth - 2725), btnOK->y());
    btnCancel->move(px(backWidth - 1335), btnCancel->y());
    // The width has changed under a fixed left edge, so the window is centred anew.
    Module1::centerForm(this);
    m_centred = true;
}

// Runs after the first listing, when the texts are known. It makes columns wider and leaves the
// others as they are, then lays the window out again if anything changed.
void mm_lookup::widenColumnsToTheirTexts() {
    const int n = fGrid->maxCols();
    // The widths as the definition lists them (a list may give fewer than its columns).
    QStringList widths = m_def.argFieldWidth.split(u',');
    const QFontMetricsF metrics(fGrid->font());
    // A font that reports no average width would make the division below meaningless, so the loop
    // does not run then.
    const double perChar = metrics.averageCharWidth();
    bool widened = false;
    for (int c = 1; c <= n && perChar > 0; ++c) {
        const double given = fGrid->colWidthChars(c);
        if (given <= 0 || c > widths.size() || widths[c - 1].trimmed().isEmpty())
            continue;  // a hidden column, or one the grid sizes by itself
        // With a widest text of 130 pixels and 7 pixels per character, 130 / 7 + 1 is 19.57,
        // rounded up to 20. A column given 15 grows to 20, one given 25 keeps its width.
        double widest = 0;
        for (int r = 1; r <= fGrid->maxRows(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(fGrid->getText(c, r)));
        // In characters of the grid's font, with a character's room beside the text.
        const double needed = std::ceil(widest / perChar + 1);
        if (needed <= given)
            continue;
        fGrid->setColWidthChars(c, needed);
        widths[c - 1] = QString::number(needed);
        widened = true;
    }
    if (!widened)
        return;
    // layoutFromWidths reads the definition and not the grid, so the new widths must be written
    // back before it is called.
    m_def.argFieldWidth = widths.join(u',');
    layoutFromWidths();
    // The wider window could reach past the edge of the screen.
    WindowPlacement::keepInside(this);
}

void mm_lookup::setupColumns() {
    // The titles decide how many columns there are. The other lists are matched to that number,
    // and writeRow stops at the shorter of columns and displayed fields.
    const QStringList titles = m_def.argFieldTitle.split(u'|');
    const int n = int(titles.size());
    // Down to nothing first, so that the columns the constructor made are not carried over into
    // the new layout.
    fGrid->setMaxRows(0);
    fGrid->setMaxCols(0);
    fGrid->setMaxCols(n);
    grid::SheetModel& sheet = fGrid->sheet();
    // These kinds show a search number in the titles. columnSearch cuts it off again for Desktop
    // and InvoicePrint, the two kinds in which the keys 1 to 8 use it.
    const bool numbered = program().kind == LookupProgram::Kind::Desktop ||
                          program().kind == LookupProgram::Kind::InvoicePrint ||
                          program().kind == LookupProgram::Kind::AgingReport;
    // Counts the searchable columns and not their positions: with "|1|3|" the third column is
    // titled "(2)", and key 2 searches it.
    int searchNo = 1;
    const QStringList widths = itemsByColumn(m_def.argFieldWidth, n);
    const QStringList aligns = itemsByColumn(m_def.argFieldAlign, n);
    const QStringList colours = itemsByColumn(m_def.argFieldColor, n);
    const QStringList types = itemsByColumn(m_def.argColDataType, n);
    for (int c = 1; c <= n; ++c) {
        QString title = titles[c - 1];
        // "&Color" and "&Size" stand for names that the program supplies, with a general title
        // when it has none. The last column keeps its title as written.
        if (c < n && title == QLatin1String("&Color"))
            title = program().rowDesc.isEmpty() ? QStringLiteral("Row Desc.") : program().rowDesc;
        else if (c < n && title == QLatin1String("&Size"))
            title =
                program().colDesc.isEmpty() ? QStringLiteral("Column Desc.") : program().colDesc;
        if (m_def.argSearchableCol.contains(QStringLiteral("|%1|").arg(c)) && numbered)
            title += QStringLiteral(" (%1)").arg(searchNo++);
        fGrid->setText(c, 0, title);
        const grid::Block column = grid::Block::columns(c, c);
        // An empty item leaves the grid's own width. Other text that is not a number throws, which
        // Form_Activate shows as a message.
        if (!widths[c - 1].isEmpty())
            fGrid->setColWidthChars(c, widthItem(widths[c - 1]));
        if (!aligns[c - 1].trimmed().isEmpty())
            sheet.setAlign(column, aligns[c - 1].trimmed().toInt());
        if (!colours[c - 1].trimmed().isEmpty()) {
            const QColor colour = columnColour(colours[c - 1].trimmed().toInt());
            if (colour.isValid())
                sheet.setBackColor(column, colour);
        }
        const QString type = types[c - 1].trimmed();
        // An unknown or empty type leaves the column's kind untouched. The order of the tests
        // matters for "c": before the last column it is a number with two places, and just in the
        // last one does it fall through to Money.
        if (type == QLatin1String("i") || type == QLatin1String("I")) {
            sheet.setKind(column, grid::CellKind::Integer);
        } else if (type == QLatin1String("f") || type == QLatin1String("F") ||
                   ((type == QLatin1String("c") || type == QLatin1String("C")) && c < n)) {
            sheet.setKind(column, grid::CellKind::Number);
            sheet.setDecimals(column, 2);
        } else if (type == QLatin1String("f0") || type == QLatin1String("F0")) {
            sheet.setKind(column, grid::CellKind::Number);
            sheet.setDecimals(column, 0);
        } else if (type == QLatin1String("c") || type == QLatin1String("C")) {
            sheet.setKind(column, grid::CellKind::Money);
        } else if (type == QLatin1String("d") || type == QLatin1String("D")) {
            sheet.setKind(column, grid::CellKind::Date);
        }
    }
}

// --- listing -------------------------------------------------------------------------------

void mm_lookup::showEvent(QShowEvent* event) {
    // The window can be shown more than once; m_listed lets Form_Activate do its work a single
    // time.
    QDialog::showEvent(event);
    Form_Activate();
}

// The first listing: sets up the columns, fetches from the start values and fills the grid. After
// an error the message is shown and the rows already written stay.
void mm_lookup::Form_Activate() {
    if (m_listed)
        return;
    // Gives the window a chance to paint before the fetch holds up the event loop.
    QCoreApplication::processEvents();
    // In a narrow window OK has moved left into Show All, which covers 2220 to 3225: with the
    // widths "10,30" it starts at 2660.
    if (WindowPlacement::twips(width()) < 6000)
        btnShowAll->hide();
    // The list of selected fields is the sign that a definition was loaded. The window reports the
    // missing name and closes without a confirmed answer.
    if (m_def.argSelectedField.isEmpty()) {
        message("Lookup Name : '" + m_lookupName +
                    "' not found! You need to contact the program vendor.",
                2);
        m_listed = true;
        reject();
        return;
    }
    m_listed = true;
    try {
        if (!m_def.argFieldTitle.isEmpty())
            setupColumns();
        m_displayFields = m_def.argDisplayingField.split(u',');
        if (m_displayFields.size() > kPage)
            throw std::runtime_error("Subscript out of range: more than 15 displayed fields");
        // The first fetch takes order and operators as the definition states them. doscroll
        // replaces them with its own, depending on the direction.
        ListRequest r = baseRequest();
        r.startId = m_def.argStartID;
        r.startDesc = m_def.argStartDesc;
        r.orderBy = m_def.argOrderBy;
        r.ascDes = m_def.argAscDes;
        r.uniqueFieldOp = m_def.argUniqueFieldOp;
        r.descFieldOp = m_def.argDescFieldOp;
        Recordset rs = fetch(r);
        fGrid->setMaxRows(0);
        bkPanel->show();
        arwPanel->setVisible(m_pagingEnabled);
        fGrid->show();
        for (; !rs.eof(); rs.moveNext()) {
            int row = fGrid->maxRows() + 1;
            // Rows fetched in falling order end up rising: C, B, A put one above the other read A,
            // B, C. The very first row has nothing to go above and is appended.
            if (m_insertFlag == QLatin1String("True") && fGrid->maxRows() > 0) {
                fGrid->sheet().insertRowsAt(1);
                row = 1;
            } else {
                fGrid->setMaxRows(row);
            }
            writeRow(row, rs, true);
        }
        // After the loop, since the widths depend on the texts now in the grid.
        widenColumnsToTheirTexts();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // A start key after the last row (a code typed past the table's end) opens on the last
    // page, on its last row, the one nearest the key, rather than on an empty list.
    const bool startGiven = !m_def.argStartID.isEmpty() ||
                            (!m_def.argStartDesc.isEmpty() && !m_def.argStartDesc.startsWith(u'^'));
    if (fGrid->maxRows() == 0 && startGiven) {
        doscroll(5);
        // The jump to the last page leaves the first row active, so the selection is moved to the
        // last one here. With 15 rows the top row is 1 and the active row 15.
        if (const int count = fGrid->maxRows(); count > 0) {
            fGrid->setTopRow(std::max(count - kPage + 1, 1));
            fGrid->setActiveCell(1, count);
        }
        return;
    }
    if (fGrid->maxRows() > 0) {
        fGrid->setActiveCell(1, 1);
        fGrid->setFocus();
    }
}

// Tells whether the keys move through the table or just within the grid. isHidden() reads the
// panel's own state, so the answer does not depend on the window being on screen.
bool mm_lookup::pagingMode() const {
    return m_pagingEnabled && !arwPanel->isHidden();
}

// The parts shared by all fetches. Start values, operators and order are left empty for the caller
// to set. After enterFullList the select text no longer has its row limit, so a request for the
// full list must be built after that call.
ListRequest mm_lookup::baseRequest() const {
    ListRequest r;
    r.selectStr = m_def.argSelectStr;
    r.tableName = m_def.argTableName;
    r.extendedWhere = m_def.argExtendedWhere;
    r.extendedParams = m_def.argExtendedParams;
    r.uniqueField = m_def.argUniqueField;
    r.descField = m_def.argDescField;
    r.selectedField = m_def.argSelectedField;
    r.sqlStr = m_def.argSqlStr;
    return r;
}

// Without a source the result is an empty set, which callers treat as a list without rows.
Recordset mm_lookup::fetch(const ListRequest& request) {
    if (!m_source.list)
        return {};
    return m_source.list(request);
}

// Writes one record into a row that exists already. The texts are more than display: doscroll
// reads the key and the description of the next fetch back from these cells.
void mm_lookup::writeRow(int row, const Recordset& rs, bool firstListing) {
    for (int k = 1; k <= m_displayFields.size() && k <= fGrid->maxCols(); ++k) {
        const QString field = m_displayFields[k - 1].trimmed();
        const QVariant value = rs.value(field);
        // A converted text goes in first and as it stands, past the formatting for dates and
        // numbers below.
        if (const auto text = converted(m_def, field, value.toString())) {
            fGrid->setText(k, row, *text);
            continue;
        }
        // On the first listing a date is formatted in a Date column, and elsewhere keeps the
        // record's text. When rows are added by a movement, a date value is formatted in any
        // column.
        const bool dateColumn = fGrid->sheet().kind(k, row) == grid::CellKind::Date;
        const bool dateValue =
            value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
        if (value.isNull())
            fGrid->setText(k, row, QString());
        else if (dateValue && (dateColumn || !firstListing))
            fGrid->setText(k, row, value.toDate().toString(QStringLiteral("MM/dd/yyyy")));
        else
            fGrid->setText(k, row, numberText(fGrid->sheet(), k, row, rs.text(field)));
    }
}

// For "order by name, id", a two-level movement upwards gives "order by name DESC, id DESC". With
// one level and DESC it gives "order by name, id DESC": the last item changes and the others keep
// their direction. With one level and no direction the items stay as written. A clause without
// items comes back unchanged.
QString mm_lookup::orderClause(const QString& orderBy, const QString& ascDes, bool twoLevel,
                               bool upwards) {
    QList<OrderItem> items = orderItems(orderBy);
    if (items.isEmpty())
        return orderBy;
    if (twoLevel) {
        // Every level runs the way of the movement, so (description, key) pages as one key.
        for (OrderItem& item : items)
            item.dir = upwards ? QStringLiteral("DESC") : QStringLiteral("ASC");
    } else if (!ascDes.isEmpty()) {
        items.last().dir = ascDes;
    }
    QStringList parts;
    for (const OrderItem& item : items)
        parts << (item.dir.isEmpty() ? item.expr : item.expr + u' ' + item.dir);
    return QStringLiteral("order by ") + parts.join(QStringLiteral(", "));
}

// Moves through the list. A movement that the loaded rows can serve just changes the active and
// the top row; otherwise one fetch starts from the key at the edge of the grid and its rows are
// added there. Numbers outside 0 to 5 are ignored.
void mm_lookup::doscroll(int index) {
    if (index < 0 || index > 5)
        return;
    // A start description means the list is ordered by description and then by key, and both go
    // along with each fetch. The mark in front of it is put back before the description read from
    // the grid.
    const bool twoLevel = !m_def.argStartDesc.isEmpty();
    const QString mark = m_def.argStartDesc.startsWith(QLatin1String("^d"))   ? QStringLiteral("^d")
                         : m_def.argStartDesc.startsWith(QLatin1String("^c")) ? QStringLiteral("^c")
                                                                              : QString();
    const bool insertFlag = m_insertFlag == QLatin1String("True");
    const int rows = fGrid->maxRows();
    // Zero stands for a grid without rows; otherwise a missing selection counts as row 1.
    const int active = rows > 0 ? std::max(fGrid->activeRow(), 1) : 0;
    const int top = rows > 0 ? std::max(fGrid->topRow(), 1) : 0;
    // These movements fetch in falling order and put each record above the one before, which
    // leaves the grid rising.
    const bool up = index == 1 || index == 2 || index == 5;

    // Inside the rows loaded already: no fetch.
    auto place = [this](int row, int topRow) {
        // Keeps both rows within the grid, so the callers below may pass sums that reach past
        // either end.
        const int count = fGrid->maxRows();
        if (count == 0)
            return;
        fGrid->setTopRow(std::clamp(topRow, 1, count));
        fGrid->setActiveCell(1, std::clamp(row, 1, count));
    };
    // From row 16 on a full page of 15 lies above the top row: top 16 goes to 1.
    if (index == 1 && top >= 16) {
        place(active - kPage, top - kPage);
        return;
    }
    // If the active row is also the top one, the view has to move along by one row.
    if (index == 2 && active >= 2) {
        place(active - 1, active == top ? top - 1 : top);
        return;
    }
    if (index == 3 && rows >= active + 1) {
        place(active + 1, top);
        return;
    }
    // The whole next page must be there: with top 1 it is rows 16 to 30, hence 30 loaded rows or
    // more.
    if (index == 4 && rows >= top + 29) {
        place(active + kPage, top + kPage);
        return;
    }

    // The lowest description of each kind: where a list without rows starts from. A bare mark
    // is no value to the report programs' data class.
    const QString floor = mark == QLatin1String("^d")   ? QStringLiteral("^d01/01/1900")
                          : mark == QLatin1String("^c") ? QStringLiteral("^c-99999999")
                                                        : QString();
    ListRequest r = baseRequest();
    // A jump to either end starts afresh: the old rows would not adjoin the new ones. Except for
    // the lowest description of a two-level list, no start value is sent.
    if (index == 0 || index == 5) {
        fGrid->setMaxRows(0);
        r.startDesc = twoLevel ? floor : QString();
    } else {
        // Upwards the first row is the edge to continue from, downwards the last. An empty grid
        // has no edge and starts from the lowest description below.
        const int keyRow = up ? 1 : rows;
        if (keyRow >= 1) {
            r.startId = fGrid->getText(m_def.argUniqueFieldPos.toInt(), keyRow);
            if (twoLevel) {
                const QString desc = fGrid->getText(m_def.argDescFieldPos.toInt(), keyRow);
                // Moving up without a mark, an empty description is sent as one blank, so that the
                // start description of a two-level fetch is not empty.
                r.startDesc =
                    mark + (up && desc.isEmpty() && mark.isEmpty() ? QStringLiteral(" ") : desc);
            }
        } else if (twoLevel) {
            r.startDesc = floor;
        }
    }
    // The operator says on which side of the start key the rows lie, the order which of them come
    // first.
    switch (index) {
        case 0:
            r.orderBy = insertFlag ? orderClause(m_def.argOrderBy, {}, twoLevel, false)
                                   : orderClause(m_def.argOrderBy, {}, false, false);
            r.uniqueFieldOp = QStringLiteral(">=");
            r.descFieldOp = m_def.argDescFieldOp;
            break;
        case 1:
        case 2:
            // Falling order is needed with "<": the rows nearest to the key come first, so a
            // limited page adjoins the grid. Rising order would bring the beginning of the table
            // instead.
            r.orderBy = orderClause(m_def.argOrderBy, QStringLiteral("DESC"), twoLevel, true);
            r.uniqueFieldOp = QStringLiteral("<");
            r.descFieldOp = twoLevel ? QStringLiteral("<") : m_def.argDescFieldOp;
            break;
        case 3:
        case 4:
            r.orderBy = orderClause(m_def.argOrderBy, {}, twoLevel, false);
            r.uniqueFieldOp = QStringLiteral(">");
            r.descFieldOp = twoLevel ? QStringLiteral(">") : m_def.argDescFieldOp;
            break;
        case 5:
            // Nothing bounds the key here. The falling order alone makes the end of the table come
            // first.
            r.orderBy = orderClause(m_def.argOrderBy, QStringLiteral("DESC"), twoLevel, true);
            r.uniqueFieldOp = twoLevel ? QStringLiteral(">") : QStringLiteral(">=");
            r.descFieldOp = twoLevel ? QStringLiteral(">") : m_def.argDescFieldOp;
            break;
    }
    // The direction is in the clause itself.
    r.ascDes.clear();

    int fetched = 0;
    try {
        Recordset rs = fetch(r);
        const bool onTop = up;
        // A single step up may insert a whole page above the view and then scroll back to it;
        // painting waits until the rows are in. It is switched on again after the catch, so a
        // failed fetch does not leave the grid frozen.
        if (index == 2)
            fGrid->setUpdatesEnabled(false);
        for (; !rs.eof(); rs.moveNext()) {
            int row;
            // The first row of an empty grid is appended. Later ones go in at row 1, so Z, Y, X
            // ends as X, Y, Z.
            if (onTop && fGrid->maxRows() > 0) {
                fGrid->sheet().insertRowsAt(1);
                row = 1;
            } else {
                row = fGrid->maxRows() + 1;
                fGrid->setMaxRows(row);
            }
            writeRow(row, rs, false);
            ++fetched;
        }
    } catch (const std::exception&) {
        // A failing movement leaves the grid as it shows.
    }
    fGrid->setUpdatesEnabled(true);
    // A beep tells the user that there was nothing further, or that the fetch failed.
    if (fetched == 0)
        Dialogs::beep();
    const int count = fGrid->maxRows();
    // The rows fetched have shifted the numbering, so the selection is set from the count of new
    // rows.
    switch (index) {
        case 0:
        case 5:
            place(1, 1);
            break;
        case 1:
            place(fetched > 0 ? 1 : (active >= 16 ? active - kPage : 1),
                  top >= 16 ? top - kPage : 1);
            break;
        case 2:
            // The old first row has moved down by the number fetched: after 15 new rows it is row
            // 16, and the row just above it is 15.
            if (fetched >= 2)
                place(fetched, fetched);
            else
                place(1, 1);
            break;
        case 3:
            // The fetch happens when the active row is the last one, so active + 1 is the first
            // new row.
            place(fetched > 0 ? active + 1 : active, top);
            break;
        case 4:
            // With 15 rows, top 1 and active 3, another 15 rows lead to active 18 and top 16: the
            // same place one page on. If nothing came, the last row becomes active.
            if (fetched > 0)
                place(active + fetched, top + fetched);
            else
                place(count, std::max(count - kPage, 1));
            break;
    }
    fGrid->setFocus();
}

// Leaves paging for good: the row limit is taken out of this window's definition, the arrows go
// and the grid is emptied for the caller to fill. The limit is found by its exact text, "top 15"
// in small letters with one blank.
void mm_lookup::enterFullList() {
    m_def.argSelectStr.replace(QLatin1String("top 15"), QLatin1String(" "));
    // Tested before the panel is hidden below, so the grid takes over the arrows' width once and
    // not again at the next search.
    if (!arwPanel->isHidden()) {
        fGrid->resize(fGrid->width() + px(kArrowPanelWidth), fGrid->height());
        m_gridWidth += kArrowPanelWidth;
    }
    arwPanel->hide();
    m_pagingEnabled = false;
    fGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fGrid->setMaxRows(0);
}

// Lists the rows whose field begins with the text. It fetches from the text onwards in the order
// of that field and stops at the first row that no longer matches. An empty text matches every
// row.
void mm_lookup::dosearch(const QString& field, const QString& text) {
    BusyCursor busy;
    try {
        enterFullList();
        // An aliased expression is read by its alias, a prefixed field by the name after the
        // point.
        static const QRegularExpression alias(QStringLiteral(R"(\s+as\s+(\w+)\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
        // For "isnull(a.name,'') as cname" the query compares and sorts by "isnull(a.name,'')",
        // since SQL does not accept an alias in a where clause, and the value is read as "cname".
        // A plain "a.name" is read as "name".
        const QRegularExpressionMatch m = alias.match(field);
        const QString column = m.hasMatch() ? field.left(m.capturedStart()).trimmed() : field;
        ListRequest r = baseRequest();
        r.startId = text;
        r.orderBy = QStringLiteral("order by ") + column;
        r.uniqueField = column;
        r.uniqueFieldOp = QStringLiteral(">=");
        // The search runs on one field, so a two-level definition must not bring its description
        // into the condition.
        r.descField.clear();
        Recordset rs = fetch(r);
        const QString read = m.hasMatch()           ? m.captured(1)
                             : field.contains(u'.') ? field.section(u'.', 1)
                                                    : field;
        for (; !rs.eof(); rs.moveNext()) {
            // The rows are sorted by this field, so the matches stand together: for "sm" Smith and
            // Smyth are listed and Snow ends the loop. The comparison ignores case.
            if (rs.text(read).left(text.size()).compare(text, Qt::CaseInsensitive) != 0)
                break;
            const int row = fGrid->maxRows() + 1;
            fGrid->setMaxRows(row);
            writeRow(row, rs, true);
        }
        if (fGrid->maxRows() > 0)
            fGrid->setActiveCell(1, 1);
        // Show All may still be visible in the same place, so Sort has to be raised above it.
        btnSort->show();
        btnSort->raise();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void mm_lookup::columnSearch(int col) {
    try {
        // The bars keep column 1 from being found in "|11|".
        if (!m_def.argSearchableCol.contains(QStringLiteral("|%1|").arg(col))) {
            message(QStringLiteral("This column doesn't provide the search function!"), 1);
            return;
        }
        QString t = fGrid->getText(col, 0);
        const bool dropNumber = program().kind == LookupProgram::Kind::Desktop ||
                                program().kind == LookupProgram::Kind::InvoicePrint;
        if (dropNumber) {
            // Looks for the number in the last six characters, so a bracket further forward in the
            // title stays. "Name (2)" has 8 characters; the search starts at 2, finds the bracket
            // at 5 and keeps 4, "Name".
            const int p = t.indexOf(u'(', std::max(int(t.size()) - 6, 0));
            if (p >= 0)
                t = t.left(std::max(p - 1, 0));
        }
        const auto answer =
            Dialogs::input("Type first few ' " + t + " ' then press Enter or click OK ..",
                           t + " Search", {}, 0, false, this);
        // Cancelling or an empty answer leaves the list and the paging as they are.
        if (!answer || answer->isEmpty())
            return;
        QString s = *answer;
        // One leading blank is dropped. An answer of a single blank thus becomes an empty text,
        // for which dosearch lists every row.
        if (s.startsWith(u' '))
            s.remove(0, 1);
        // The column number is used as the position in this list, so the selected fields must be
        // in the order of the columns.
        const QStringList fields = topLevelItems(m_def.argSelectedField);
        if (col < 1 || col > fields.size())
            throw std::out_of_range("Subscript out of range");
        dosearch(fields[col - 1].trimmed(), s);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The button doubles as Cancel while showAll runs. It then just sets a flag, which the loop looks
// at after handling events.
void mm_lookup::btnShowAll_Click() {
    if (m_listingAll)
        m_stopRequested = true;
    else
        showAll();
}

// Loads the whole list row by row and keeps the window responsive meanwhile. If it is broken off,
// the rows read so far stay in the grid.
void mm_lookup::showAll() {
    BusyCursor busy;
    // Set before any events are handled, so a click during the loading is taken as Cancel and does
    // not start a second listing.
    m_listingAll = true;
    try {
        enterFullList();
        ListRequest r = baseRequest();
        r.orderBy = m_def.argOrderBy;
        // Either way the condition is meant to leave no row out: an empty start key with ">=", or
        // for a two-level list a description below the usual values with ">".
        if (m_def.argStartDesc.isEmpty()) {
            r.uniqueFieldOp = QStringLiteral(">=");
            r.descFieldOp = m_def.argDescFieldOp;
        } else {
            r.startDesc =
                m_def.argStartDesc.startsWith(QLatin1String("^d")) ? QStringLiteral("^d01/01/1900")
                : m_def.argStartDesc.startsWith(QLatin1String("^c")) ? QStringLiteral("^c-9999999")
                                                                     : QStringLiteral(" ");
            r.uniqueFieldOp = QStringLiteral("<");
            r.descFieldOp = QStringLiteral(">");
        }
        Recordset rs = fetch(r);
        btnShowAll->setText(QStringLiteral("Cancel"));
        QCoreApplication::processEvents();
        bool any = false;
        for (; !rs.eof(); rs.moveNext()) {
            any = true;
            const int row = fGrid->maxRows() + 1;
            fGrid->setMaxRows(row);
            writeRow(row, rs, true);
            // Lets the click on Cancel arrive; without it the flag could not change inside this
            // loop.
            QCoreApplication::processEvents();
            if (m_stopRequested) {
                if (Dialogs::message(QStringLiteral("Do you want to cancel?"),
                                     program().messageTitle, MsgIcon::Question, MsgButtons::YesNo,
                                     MsgAnswer::No, this) == MsgAnswer::Yes)
                    break;
                // After a "No" the flag has to go, or the question would come back with the next
                // row.
                m_stopRequested = false;
            }
        }
        // With an empty result Show All stays, so the user can try again.
        if (any) {
            fGrid->setActiveCell(1, 1);
            btnShowAll->hide();
            btnSort->show();
            btnSort->raise();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Reached after an error too, so the button goes back to its normal meaning.
    m_listingAll = false;
    m_stopRequested = false;
    btnShowAll->setText(QStringLiteral("Sho&w All "));
}

void mm_lookup::sortByColumn(int col) {
    // Not while paging: doscroll takes the first and the last row as the edges of the loaded
    // range, which another order would spoil. A click beside the columns is ignored as well.
    if (pagingMode() || col < 1 || col > fGrid->maxCols() || fGrid->maxRows() == 0)
        return;
    // The clicked column leads; the further keys the sort dialog set stay behind it.
    QList<grid::SortKey> keys{grid::SortKey{col, true}};
    // The first key of the dialog is replaced by the clicked column and the loop starts behind it.
    // With keys 2, 4, 1 and a click on 4 the order is 4, then 1.
    for (int i = 1; i < m_sortKeys.size(); ++i)
        if (m_sortKeys[i].col != col)
            keys.append(m_sortKeys[i]);
    fGrid->sheet().sortRows(grid::Block{1, 1, fGrid->maxCols(), fGrid->maxRows()}, keys);
}

// --- leaving the list for a screen ------------------------------------------------------------

void mm_lookup::btnAdd_Click() {
    // Opening other screens is left to the program; one without a dispatcher gets a message
    // instead.
    if (!program().dispatcher) {
        message(QStringLiteral("Cannot add a new data for selected type of records here !"), 0);
        return;
    }
    program().dispatcher(*this, DispatchRequest::Add, m_addUid);
}

void mm_lookup::btnSource_Click() {
    if (fGrid->maxRows() == 0) {
        Dialogs::beep();
        return;
    }
    // The key comes from the column named by argSelectFieldPos, as in pick, and from row 1 if no
    // row is active.
    const QString key =
        fGrid->getText(m_def.argSelectFieldPos.toInt(), std::max(fGrid->activeRow(), 1));
    if (!program().dispatcher) {
        closeForDispatch();
        message(QStringLiteral("Cannot view data for selected type of records here !"), 0);
        return;
    }
    program().dispatcher(*this, DispatchRequest::Source, key);
}

void mm_lookup::readOnlyView() {
    // Does nothing, without a message, when there is no form, no row or no dispatcher.
    if (m_viewForm.isEmpty() || fGrid->maxRows() == 0 || !program().dispatcher)
        return;
    const QString key =
        fGrid->getText(m_def.argSelectFieldPos.toInt(), std::max(fGrid->activeRow(), 1));
    program().dispatcher(*this, DispatchRequest::ReadOnlyView, key);
}

// Goes straight to done() and does not touch the answer, so a key set by takePick survives the
// closing.
void mm_lookup::closeForDispatch() {
    done(QDialog::Rejected);
}

// Sets a confirmed answer without closing the window.
void mm_lookup::takePick(const QString& key) {
    setResult(true, key);
}

// Prints the grid as loaded: while paging that means the pages fetched so far and not the whole
// table.
void mm_lookup::printList() {
    if (!program().printList)
        return;
    BusyCursor busy;
    // A reference, so the settings are written to the grid's own sheet, which is then handed to
    // the preview.
    grid::SheetPrintSettings& p = fGrid->sheet().print;
    p.colHeaders = true;
    p.rowHeaders = false;
    p.border = false;
    p.color = false;
    p.grid = false;
    p.shadows = true;
    p.useDataMax = true;
    p.marginTop = p.marginBottom = p.marginLeft = p.marginRight = 360;
    p.header = "/fz\"12\"/fb1/fi0/fu0/fk0/fs1/c/f1" + headerPanel->text() +
               "/n/fz\"8\"/fb0/fi0/fu0/fk0/fs2/l/f2 Print Date " +
               QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")) + "  " +
               QTime::currentTime().toString(QStringLiteral("hh:mm")) + "/r Page : /p // /pc /n/n";
    // The row highlight is switched off for the time of the preview and put back afterwards.
    fGrid->setHighlight(grid::SpreadGrid::Highlight::Cell);
    fS_spreadpreview preview(this);
    preview.setSourceSheet(fGrid);
    Dialogs::execDialog(preview);
    fGrid->setHighlight(grid::SpreadGrid::Highlight::Row);
}

// Confirms the active row. On an empty list the window still closes by accept(), with the answer
// marked as not confirmed, so callers must go by the confirmation and not by the dialog's result
// code.
void mm_lookup::pick() {
    try {
        if (fGrid->maxRows() == 0) {
            setResult(false, m_dialogText);
        } else {
            const int row = std::max(fGrid->activeRow(), 1);
            // The answer has to be stored before accept(), which ends the modal loop and lets the
            // caller go on.
            setResult(true, fGrid->getText(m_def.argSelectFieldPos.toInt(), row));
        }
        accept();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        setResult(false, m_dialogText);
    }
}

// Records the outcome in the window and, where the program supplied places for it, there too. The
// shared text is written for a confirmed answer alone; otherwise it stays as it was, emptied by
// the constructor unless set since. It hides QDialog's own setResult, which takes a code.
void mm_lookup::setResult(bool ok, const QString& text) {
    m_dialogOK = ok;
    m_dialogText = text;
    if (program().dialogOK)
        *program().dialogOK = ok;
    if (ok && program().dialogText)
        *program().dialogText = text;
}

// accept(), reject() and the close box all end here, so the flag is cleared at one point. That
// happens before the base class ends the modal loop, so the caller finds the search closed.
void mm_lookup::done(int result) {
    if (program().searchOpen)
        *program().searchOpen = false;
    QDialog::done(result);
}

// Icon 2 is the critical one; any other number shows as information.
void mm_lookup::message(const QString& text, int icon) {
    Dialogs::message(text, program().messageTitle,
                     icon == 2 ? MsgIcon::Critical : MsgIcon::Information, MsgButtons::Ok,
                     MsgAnswer::Ok, this);
}

// --- keys and mouse ------------------------------------------------------------------------

void mm_lookup::keyPressEvent(QKeyEvent* event) {
    // Also called directly by eventFilter for keys pressed in the grid, so the keys act alike
    // wherever the focus is.
    const int key = event->key();
    const LookupProgram::Kind kind = program().kind;
    if (pagingMode()) {
        // The movement numbers are those of the arrow buttons. Outside paging these keys go on to
        // the tests below.
        const int movement = key == Qt::Key_Up         ? 2
                             : key == Qt::Key_Down     ? 3
                             : key == Qt::Key_PageUp   ? 1
                             : key == Qt::Key_PageDown ? 4
                                                       : -1;
        if (movement >= 0) {
            doscroll(movement);
            return;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        pick();
        return;
    }
    if (key == Qt::Key_Escape) {
        // As the Close button, in every program: a list looked at or left unpicked closes as
        // the search popups do.
        setResult(false, m_dialogText);
        reject();
        return;
    }
    if (key == Qt::Key_F12) {
        printList();
        return;
    }
    if (key == Qt::Key_F9) {
        readOnlyView();
        return;
    }
    // The digit is matched to the number at the end of a title, not to the column's position. The
    // opening bracket in the text looked for keeps 2 from matching "(12)". A digit without a
    // column is swallowed.
    if (key >= Qt::Key_1 && key <= Qt::Key_8 &&
        (kind == LookupProgram::Kind::Desktop || kind == LookupProgram::Kind::InvoicePrint)) {
        const QString tail = QStringLiteral("(%1)").arg(key - Qt::Key_0);
        for (int c = 1; c <= fGrid->maxCols(); ++c) {
            if (fGrid->getText(c, 0).endsWith(tail)) {
                columnSearch(c);
                break;
            }
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

// Catches keys before the grid acts on them, and the right mouse button on the header. Returning
// true ends the event here, false lets the grid handle it.
bool mm_lookup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fGrid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // With the full list loaded the grid moves by itself, so these keys are left to
                // it.
                if (!pagingMode())
                    return false;
                [[fallthrough]];
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_F12:
            case Qt::Key_F9:
                keyPressEvent(key);
                return true;
            default:
                // Digits are kept from the grid for every kind of program, even where
                // keyPressEvent has no search for them.
                if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_8) {
                    keyPressEvent(key);
                    return true;
                }
                return false;
        }
    }
    if (watched == fGrid->horizontalHeader()->viewport() &&
        event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The left button is passed on, so the header can still report the click that starts a
        // search.
        if (mouse->button() == Qt::RightButton) {
            const QPoint cell = fGrid->cellAt(mouse->globalPosition().toPoint());
            // Row 0 confirms that the button was released over the header; sortByColumn checks the
            // column itself.
            if (cell.y() == 0)
                sortByColumn(cell.x());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lookup
