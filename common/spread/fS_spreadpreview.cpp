/*
 * Shows the pages of a sheet in a preview window and runs the toolbar's commands on them. A
 * toolbar click goes by its cell through one table to a cmd method, which acts on the preview area
 * or on the sheet that setSourceSheet stored. The pages are a rendered snapshot: rebind renders
 * the sheet again and then brings the page box into line, and it runs on showing, on activation
 * and after the page setup. Two file-level variables are shared by all windows of the class: the
 * window that zoom calls reach, and whether the preview runs modal, which decides how its own
 * dialogs open.
 */
#include "common/spread/fS_spreadpreview.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "common/Module1.h"
#include "common/spread/SpreadPreviewView.h"
#include "common/spread/fS_PrintDlg.h"
#include "common/spread/fS_pagesetup.h"
#include "common/spread/frmViewSheet.h"
#include "common/spread/fspread.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/grid/Workbook.h"

namespace {

// Set by the constructor and cleared by cmdClose and the destructor, in both cases only when it
// still points at that window, so closing an older preview does not unregister a newer one.
fS_spreadpreview* s_loaded = nullptr;
// True while showModal waits for its dialog. cmdPrint and cmdToSheet read it to choose between a
// modal and a modeless child window.
bool s_shownModal = false;

// The commands of the toolbar by cell (column, row).
using Command = void (fS_spreadpreview::*)();
// Keys count columns and rows from 1, as addButton's arguments do. A new button needs an entry
// here as well as an addButton call; without the entry its click finds nothing and is ignored.
const std::map<std::pair<int, int>, Command>& commands() {
    static const std::map<std::pair<int, int>, Command> table = {
        {{1, 1}, &fS_spreadpreview::cmdFirst},   {{2, 1}, &fS_spreadpreview::cmdPrevious},
        {{3, 1}, &fS_spreadpreview::cmdNext},    {{4, 1}, &fS_spreadpreview::cmdLast},
        {{6, 1}, &fS_spreadpreview::cmdMoveTo},  {{10, 1}, &fS_spreadpreview::cmdZoom},
        {{11, 1}, &fS_spreadpreview::cmdPrint},  {{12, 1}, &fS_spreadpreview::cmdSetup},
        {{14, 1}, &fS_spreadpreview::cmdClose},  {{10, 2}, &fS_spreadpreview::cmdToExcel},
        {{11, 2}, &fS_spreadpreview::cmdToSheet}};
    return table;
}

}  // namespace

// --- page box -----------------------------------------------------------------------------------

PageSpinBox::PageSpinBox(QWidget* parent) : QSpinBox(parent) {
    // The minimum is 0 rather than 1 so that Qt still enables the down arrow on page 1, from where
    // stepBy wraps to the last page. A 0 that is typed in is turned into 1 by the handler below.
    setRange(0, 1);
    setValue(1);
    setAlignment(Qt::AlignCenter);
    connect(this, &QSpinBox::valueChanged, this, [this](int v) {
        if (v == 0)
            setValue(1);
    });
}

// A sheet without pages still gets the range 0 to 1, so the maximum never falls below 1. The wrap
// in stepBy depends on that, since it adds and subtracts the maximum.
void PageSpinBox::setPageCount(int count) {
    setRange(0, qMax(1, count));
}

void PageSpinBox::stepBy(int steps) {
    // The maximum doubles as the page count. It is at least 1, so both loops below come to an end.
    const int count = qMax(1, maximum());
    int v = value() + steps;
    // Round from the last page to the first and back.
    while (v < 1)
        v += count;
    // The loops also take steps larger than the page count: with 5 pages, page 4 plus 10 gives 14,
    // then 9, then 4. Page 1 less 1 gives 0, then 5.
    while (v > count)
        v -= count;
    // The value is within 1 to the page count here, so the handler that replaces 0 does not come
    // into play.
    setValue(v);
}

// --- window -------------------------------------------------------------------------------------

fS_spreadpreview::fS_spreadpreview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fS_spreadpreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    s_loaded = this;

    // 1. The toolbar: buttons in the cells of a 14 x 2 strip.
    fpSpread1 = new QWidget(this);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    // A plain child widget does not paint its palette's background by itself; without this the
    // grey Window colour set below would not show.
    fpSpread1->setAutoFillBackground(true);
    QPalette grey = fpSpread1->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    grey.setColor(QPalette::Button, QColor(192, 192, 192));
    grey.setColor(QPalette::ButtonText, Qt::black);
    fpSpread1->setPalette(grey);
    // The layout must exist before the first addButton call, which fetches it from fpSpread1 and
    // casts it to QGridLayout.
    auto* cells = new QGridLayout(fpSpread1);
    cells->setContentsMargins(2, 2, 2, 2);
    cells->setSpacing(1);
    addButton(1, 1, QStringLiteral("  First"), QStringLiteral("LEFTMOST.BMP"), true);
    addButton(2, 1, QStringLiteral("Previous"), QStringLiteral("LEFT.BMP"), true);
    addButton(3, 1, QStringLiteral("Next  "), QStringLiteral("RIGHT.BMP"), false);
    addButton(4, 1, QStringLiteral("Last  "), QStringLiteral("RIGHTMOST.BMP"), false);
    addButton(6, 1, QStringLiteral("Move To"), QString(), false);
    addButton(10, 1, QStringLiteral("Zoom"), QStringLiteral("ZOOM.BMP"), true);
    addButton(11, 1, QStringLiteral("Print"), QStringLiteral("PRINT.BMP"), true);
    addButton(12, 1, QStringLiteral("Setup"), QStringLiteral("SETUP.BMP"), true);
    addButton(14, 1, QStringLiteral("Close"), QStringLiteral("CLOSE.BMP"), true);
    addButton(10, 2, QStringLiteral("To Excel"), QString(), true);
    addButton(11, 2, QStringLiteral("To Sheet"), QString(), true);
    m_pageBox = new PageSpinBox(fpSpread1);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    QPalette box = m_pageBox->palette();
    box.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));  // &HC0FFFF, light yellow
    box.setColor(QPalette::Text, Qt::red);
    m_pageBox->setPalette(box);
    // Layout positions count from 0, so column 7 is cell 8 of the strip, to the right of "Move To"
    // in cell 6 and the gap in cell 7.
    cells->addWidget(m_pageBox, 0, 7);
    // These are again positions from 0: the empty cells 5, 7 and 13, which separate the groups of
    // buttons. An empty grid column would otherwise shrink to no width.
    for (int gap : {4, 6, 12})
        cells->setColumnMinimumWidth(gap, 4);

    // 2. The preview area under it, the window the screen's size less 100 twips.
    m_preview = new SpreadPreviewView(this);
    m_preview->setObjectName(QStringLiteral("fpSpreadPreview1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fpSpread1);
    layout->addWidget(m_preview, 1);
    // At 15 twips a pixel, 100 twips are 6.7 pixels, rounded to 7. Without a primary screen the
    // window keeps its default size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() - QSize(7, 7));
    Module1::centerForm(this);

    // Page changes made inside the preview area reach the box by this signal. The opposite
    // direction has no connection here: a number entered in the box moves the preview only when
    // "Move To" is clicked.
    connect(m_preview, &SpreadPreviewView::currentPageChanged, this,
            &fS_spreadpreview::syncPageBox);
    connect(m_preview, &SpreadPreviewView::doubleClicked, this,
            &fS_spreadpreview::onPreviewDoubleClicked);

    // 3. and 4. The page box shows the current page; the zoom starts at "Page Width".
    syncPageBox();
    // applyZoomIndex changes the view but does not record the index, so the shared index is set
    // separately to keep the two in step.
    fspread::gPreviewZoomIndex = 7;
    applyZoomIndex(7);
}

fS_spreadpreview::~fS_spreadpreview() {
    if (s_loaded == this)
        s_loaded = nullptr;
}

fS_spreadpreview* fS_spreadpreview::loaded() {
    return s_loaded;
}

QToolButton* fS_spreadpreview::addButton(int col, int row, const QString& caption,
                                         const QString& picture, bool captionRight) {
    auto* b = new QToolButton(fpSpread1);
    QString name = caption;
    // The object name is the caption without its padding and inner blanks: "  First" gives
    // btnFirst and "To Excel" gives btnToExcel. Changing a caption therefore changes the name by
    // which the button can be found.
    name.remove(QLatin1Char(' '));
    b->setObjectName(QStringLiteral("btn") + name);
    b->setText(caption);
    b->setToolTip(caption);
    b->setAutoRaise(false);
    if (!picture.isEmpty()) {
        // A missing picture is skipped; the button keeps its caption.
        const QString path = Module1::getAppPath() + picture;
        if (QFileInfo::exists(path)) {
            b->setIcon(QIcon(path));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            // With the text beside the icon, the layout direction decides the sides: left to right
            // puts the picture before the caption, right to left puts it after, as "Next" and
            // "Last" have it.
            b->setLayoutDirection(captionRight ? Qt::LeftToRight : Qt::RightToLeft);
        }
    }
    // Cells count from 1 and the layout from 0, hence the two subtractions.
    static_cast<QGridLayout*>(fpSpread1->layout())->addWidget(b, row - 1, col - 1);
    connect(b, &QToolButton::clicked, this,
            [this, col, row] { fpSpread1_ButtonClicked(col, row); });
    return b;
}

// Only stores the sheet; the pages change at the next rebind. m_sheet is a QPointer, so it turns
// null when the sheet is destroyed, and rebind and the export commands test for that.
void fS_spreadpreview::setSourceSheet(grid::SheetModel* sheet) {
    m_sheet = sheet;
}

void fS_spreadpreview::setSourceSheet(grid::SpreadGrid* sheet) {
    m_sheet = sheet ? &sheet->sheet() : nullptr;
}

int fS_spreadpreview::printPageCount() const {
    return m_preview->pageCount();
}

// The order matters: the document comes first because the page count is read from it, then the
// box's range, and last its value, which a range that is still too small would cut off.
void fS_spreadpreview::rebind() {
    m_preview->setDocument(m_sheet ? grid::renderSheet(*m_sheet) : nullptr);
    m_pageBox->setPageCount(m_preview->pageCount());
    syncPageBox();
}

int fS_spreadpreview::showModal() {
    // Set before the dialog runs and taken back after it closes, because the toolbar commands read
    // the flag while execDialog is still waiting.
    s_shownModal = true;
    rebind();
    const int result = Dialogs::execDialog(*this);
    s_shownModal = false;
    return result;
}

void fS_spreadpreview::showModeless() {
    s_shownModal = false;
    rebind();
    show();
}

bool fS_spreadpreview::event(QEvent* e) {
    // Every activation shows the pages as the sheet's settings now make them.
    if (e->type() == QEvent::WindowActivate)
        rebind();
    return QDialog::event(e);
}

void fS_spreadpreview::showEvent(QShowEvent* e) {
    rebind();
    QDialog::showEvent(e);
}

void fS_spreadpreview::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
}

// Blocking the box's signals also silences the handler inside PageSpinBox that replaces 0 by 1, so
// the box shows exactly the page number the view reports.
void fS_spreadpreview::syncPageBox() {
    const QSignalBlocker quiet(m_pageBox);
    m_pageBox->setValue(m_preview->currentPage());
}

// The indexes follow the order of fspread::zoomEntries, so a change in that list needs the same
// change here. 0 to 6 are fixed percentages, 7 to 9 fit a page to the window, and 10 to 13 show
// several pages at once.
void fS_spreadpreview::applyZoomIndex(int index) {
    static const int percents[] = {200, 150, 100, 75, 50, 25, 10};
    if (index < 0 || index > 13)
        return;
    if (index <= 6) {
        m_preview->setZoomPercent(percents[index]);
        m_preview->setViewType(SpreadPreviewView::Percent);
    } else if (index == 7) {
        m_preview->setViewType(SpreadPreviewView::PageWidth);
    } else if (index == 8) {
        m_preview->setViewType(SpreadPreviewView::PageHeight);
    } else if (index == 9) {
        m_preview->setViewType(SpreadPreviewView::WholePage);
    } else {
        // Read with index - 10. Index 12 ("Four Pages") takes entry 2, 2 across and 2 down; index
        // 13 ("Six Pages") takes entry 3, 3 across and 2 down.
        static const int across[] = {2, 3, 2, 3};
        static const int down[] = {1, 1, 2, 2};
        m_preview->setPagesAcrossDown(across[index - 10], down[index - 10]);
        m_preview->setViewType(SpreadPreviewView::MultiplePages);
    }
}

// --- commands -----------------------------------------------------------------------------------

void fS_spreadpreview::fpSpread1_ButtonClicked(int col, int row) {
    const auto it = commands().find({col, row});
    if (it == commands().end())
        return;  // not a button
    (this->*(it->second))();
    // Drops any cursor set on this window. It also runs after cmdClose: Qt puts off the deletion
    // of a Qt::WA_DeleteOnClose window until control is back in the event loop, so the object
    // still exists at this point.
    unsetCursor();
}

void fS_spreadpreview::cmdFirst() {
    m_preview->setCurrentPage(1);
    syncPageBox();
}

void fS_spreadpreview::cmdPrevious() {
    // The step is the number of pages in view, so a view of two pages goes from page 5 to page 3.
    // The target is not limited here, and syncPageBox then reads back the page the view really
    // settled on.
    if (m_preview->currentPage() > 1)
        m_preview->setCurrentPage(m_preview->currentPage() - m_preview->pagesShown());
    syncPageBox();
}

void fS_spreadpreview::cmdNext() {
    // Tests only that the current page is not the last. With 5 pages, two in view and page 4
    // current, page 6 is requested, and the box again takes the page the view reports.
    if (m_preview->currentPage() < printPageCount())
        m_preview->setCurrentPage(m_preview->currentPage() + m_preview->pagesShown());
    syncPageBox();
}

void fS_spreadpreview::cmdLast() {
    m_preview->setCurrentPage(printPageCount());
    syncPageBox();
}

void fS_spreadpreview::cmdMoveTo() {
    const int page = m_pageBox->value();
    // The box can hold 0 when syncPageBox copied it from the view, as the correcting handler is
    // blocked there. In that case the view stays where it is.
    if (page != 0)
        m_preview->setCurrentPage(page);
    syncPageBox();
}

void fS_spreadpreview::cmdZoom() {
    m_preview->switchZoom();
}

void fS_spreadpreview::cmdPrint() {
    const fspread::ProgramStyle& style = fspread::programStyle();
    // The desktop asks modal; the report programs leave the preview usable, unless the preview
    // itself is modal.
    if (style.desktop || s_shownModal) {
        // The dialog can live on the stack because execDialog returns only after it has closed.
        // The modeless one further down must outlive this call, so it is allocated and deletes
        // itself on closing, or goes with its parent, this window.
        fS_PrintDlg dialog(style.printLayout, this);
        dialog.setSourceSheet(m_sheet);
        // Once the dialog reports that it printed, the preview closes too; cancelling the dialog
        // leaves the preview open.
        connect(&dialog, &fS_PrintDlg::printed, this, &fS_spreadpreview::cmdClose);
        Dialogs::execDialog(dialog);
        return;
    }
    auto* dialog = new fS_PrintDlg(style.printLayout, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setSourceSheet(m_sheet);
    connect(dialog, &fS_PrintDlg::printed, this, &fS_spreadpreview::cmdClose);
    dialog->show();
}

void fS_spreadpreview::cmdSetup() {
    // The setup writes its margins and orientation into the same sheet object, which is why
    // rendering that sheet again is enough to show them.
    fS_pagesetup setup(this);
    setup.setSourceSheet(m_sheet);
    Dialogs::execDialog(setup);
    rebind();  // the window is activated again as the setup closes
}

void fS_spreadpreview::cmdClose() {
    // done ends a waiting showModal with the result Rejected and hides the window; the object
    // itself may live on, for example on the caller's stack. s_loaded is therefore cleared here
    // and not left to the destructor, so that setPreviewZoom no longer reaches a closed window.
    done(QDialog::Rejected);
    close();
    if (s_loaded == this)
        s_loaded = nullptr;
}

void fS_spreadpreview::cmdToExcel() {
    if (!m_sheet)
        return;
    try {
        const QString name =
            Dialogs::saveFile(QStringLiteral("Save As .."),
                              QStringLiteral("Excel Files (*.xlsx)|*.xlsx|All Files (*.*)|*.*"),
                              Module1::getAppPath(), QStringLiteral("Export"), this);
        // An empty name means that no file was chosen, and the export ends without a message.
        if (name.trimmed().isEmpty())
            return;
        // An existing file is replaced only after an explicit Yes; No is the preset answer.
        if (QFileInfo::exists(name)) {
            const MsgAnswer a = Dialogs::message(
                QStringLiteral("The same file name '") + name +
                    QStringLiteral("' is exist already! Do you want to overwrite?"),
                QStringLiteral("Confirm Overwrite"), MsgIcon::Question, MsgButtons::YesNo,
                MsgAnswer::No, this);
            if (a != MsgAnswer::Yes)
                return;
        }
        QString error;
        {
            // The inner block ends the life of the busy cursor object before any of the message
            // boxes below opens.
            BusyCursor busy;
            error = grid::exportWorkbook(*m_sheet, name);
        }
        // exportWorkbook reports failure by a text, and an empty text means success. Exceptions
        // are caught separately below, since Qt does not support them passing from a slot into its
        // event loop.
        if (!error.isEmpty()) {
            Module1::showErrorMessage(1, error);
            return;
        }
        Dialogs::message(QStringLiteral("Report exported successfully"),
                         fspread::programStyle().messageTitle, MsgIcon::Information, MsgButtons::Ok,
                         MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void fS_spreadpreview::cmdToSheet() {
    if (!m_sheet)
        return;
    try {
        // One flag decides three things here: whether the heading row and column go to the
        // clipboard, whether they go into the view window, and whether that window is modal.
        const bool desktop = fspread::programStyle().desktop;
        // The desktop takes the heading row and column along.
        QGuiApplication::clipboard()->setText(m_sheet->copyText(grid::Block::all(), desktop));
        if (desktop || s_shownModal) {
            frmViewSheet view(this);
            // The first sheet() gives the window's grid and the second the model inside it. The
            // cells are copied, so the view window does not depend on the source sheet afterwards.
            view.sheet().sheet().copyCellsFrom(*m_sheet, desktop);
            Dialogs::execDialog(view);
            return;
        }
        auto* view = new frmViewSheet(this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->sheet().sheet().copyCellsFrom(*m_sheet, desktop);
        view->show();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void fS_spreadpreview::onPreviewDoubleClicked() {
    // The left button zooms in and any other button out: from 100 percent to 125 or 75. The view
    // type is then set to Percent, because a fitted view such as "Page Width" would not follow the
    // percentage.
    const int step = m_preview->leftButtonDown() ? 25 : -25;
    m_preview->setZoomPercent(m_preview->zoomPercent() + step);
    m_preview->setViewType(SpreadPreviewView::Percent);
}
