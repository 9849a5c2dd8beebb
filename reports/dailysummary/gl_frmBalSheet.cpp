/*
 * Shows the form that takes a period, fills a read-only grid with the daily summary and prints or
 * previews it. The constructor builds the widgets, and Form_Load has to follow with the database
 * and the starting dates before Proceed can fill the sheet. Proceed checks both date boxes, runs
 * the sections and sets m_printable only when all of them have finished; the print buttons do
 * nothing without it. Printing and preview both work on the grid's own sheet, and the page
 * settings are written to it just before either one.
 */
#include "reports/dailysummary/gl_frmBalSheet.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/Dates.h"
#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "common/report/ReportReader.h"
#include "common/spread/fS_spreadpreview.h"
#include "common/spread/fspread.h"
#include "reports/dailysummary/SummarySections.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/page/PageFonts.h"

namespace {

constexpr int kColumns = 10;

// Column widths in twips: the second holds the longest row caption ("Net Purchase (Purchase -
// Return) :") whole.
constexpr int kWidths[kColumns] = {1095, 2900, 1230, 1065, 1065, 1065, 1350, 1065, 1065, 1065};

// Twips to the sheet's characters: its font's average character as the printed page measures
// it, so that the columns print as wide as given.
double chars(const grid::SheetModel& sheet, int twips) {
    page::FontMetricsCache metrics;
    // With an average character 100 twips wide, a column of 1200 twips comes to 12 characters.
    return twips / metrics.metrics(sheet.font()).averageCharWidth();
}

}  // namespace

gl_frmBalSheet::gl_frmBalSheet(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("gl_frmBalSheet"));
    setWindowTitle(QStringLiteral(" Daily Transaction Summary Report"));
    setMinimumSize(pixels(8265, 5865));

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Report Title  :"), this));
    Text2 = new QLineEdit(QStringLiteral("Daily Transaction Summary Report"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    titleRow->addWidget(Text2, 1);

    auto* Frame1 = new QGroupBox(QStringLiteral(" Select Period "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* period = new QHBoxLayout(Frame1);
    const QString captions[2] = {QStringLiteral("From:"), QStringLiteral("To :")};
    for (int i = 0; i < 2; ++i) {
        period->addWidget(new QLabel(captions[i], Frame1));
        meinvdate[i] = new QLineEdit(Frame1);
        meinvdate[i]->setObjectName(QStringLiteral("meinvdate_%1").arg(i));
        meinvdate[i]->setMaxLength(11);
        meinvdate[i]->setFixedWidth(pixels(1155));
        meinvdate[i]->installEventFilter(this);
        period->addWidget(meinvdate[i]);
        btnCal[i] = new QPushButton(QStringLiteral("..."), Frame1);
        btnCal[i]->setObjectName(QStringLiteral("btnCal_%1").arg(i));
        btnCal[i]->setFixedWidth(pixels(255) + 8);
        // Push buttons in a QDialog react to Enter by default. This is turned off for every button
        // of the form, so that Enter in a field presses none of them.
        btnCal[i]->setAutoDefault(false);
        period->addWidget(btnCal[i]);
        connect(btnCal[i], &QPushButton::clicked, this, [this, i] { btnCal_Click(i); });
    }
    period->addStretch();
    btnProceed = new QPushButton(QStringLiteral("&Proceed"), Frame1);
    btnProceed->setObjectName(QStringLiteral("btnProceed"));
    btnProceed->setMinimumSize(pixels(2325, 405));
    btnProceed->setAutoDefault(false);
    period->addWidget(btnProceed);
    connect(btnProceed, &QPushButton::clicked, this, &gl_frmBalSheet::btnProceed_Click);

    fGridIs = new grid::SpreadGrid(this);
    fGridIs->setObjectName(QStringLiteral("fGridIs"));
    fGridIs->setMode(grid::SpreadGrid::Mode::ReadOnly);
    fGridIs->setMaxCols(kColumns);
    // Only the look before the first run: the sales section sets the row count to zero, and the
    // sections then add the rows they need.
    fGridIs->setMaxRows(21);
    for (int c = 1; c <= kColumns; ++c)
        fGridIs->setColWidthChars(c, chars(fGridIs->sheet(), kWidths[c - 1]));
    fGridIs->setMinimumSize(pixels(8055, 4005));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString printCaptions[2] = {QStringLiteral("&Print"), QStringLiteral("Print Pre&view")};
    for (int i = 0; i < 2; ++i) {
        btprint[i] = new QPushButton(printCaptions[i], this);
        btprint[i]->setObjectName(QStringLiteral("btprint_%1").arg(i));
        btprint[i]->setAutoDefault(false);
        btprint[i]->setMinimumSize(pixels(1380, 465));
        buttons->addWidget(btprint[i]);
        connect(btprint[i], &QPushButton::clicked, this, [this, i] { btprint_Click(i); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addWidget(Frame1);
    layout->addWidget(fGridIs, 1);
    layout->addLayout(buttons);

    // Each call links one pair, so the chain has to be kept whole when a widget is added. It
    // starts at Proceed and reaches the To box before the From box.
    setTabOrder(btnProceed, meinvdate[1]);
    setTabOrder(meinvdate[1], meinvdate[0]);
    setTabOrder(meinvdate[0], btnCal[0]);
    setTabOrder(btnCal[0], btnCal[1]);
    setTabOrder(btnCal[1], Text2);
    setTabOrder(Text2, fGridIs);
    setTabOrder(fGridIs, btprint[0]);
    setTabOrder(btprint[0], btprint[1]);
}

// The preview is made without a parent, so the dialog would not delete it by itself. This body
// runs before the base class destroys the child widgets, the grid among them. If no preview was
// made, the pointer is null and delete does nothing.
gl_frmBalSheet::~gl_frmBalSheet() {
    // The preview works on the sheet by reference: it goes first.
    delete m_preview.data();
}

// Both boxes start with today, so Proceed without any change covers a single day. The database
// pointer is kept for later runs and has to stay valid as long.
void gl_frmBalSheet::Form_Load(DirectTable* database) {
    m_db = database;
    Module1::centerForm(this);
    for (QLineEdit* box : meinvdate)
        box->setText(Module1::formatDateText(Clock::today()));
    btnProceed->setFocus();
}

// Returning true swallows Enter, from the main keys or the keypad, once it has been passed on as a
// Tab. The focus events only trigger extra work here and go on to the base class.
bool gl_frmBalSheet::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != meinvdate[i])
            continue;
        if (event->type() == QEvent::FocusIn) {
            Module1::highlightField(meinvdate[i]);
        } else if (event->type() == QEvent::FocusOut) {
            checkDateBox(i);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Module1::sendTabKey(meinvdate[i]);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An empty box and one that fails the validation both end up with today's date, so leaving a box
// never leaves it blank.
void gl_frmBalSheet::checkDateBox(int index) {
    QLineEdit* box = meinvdate[index];
    Module1::unhighlightField(box);
    if (box->text().trimmed().isEmpty()) {
        box->setText(Module1::formatDateText(Clock::today()));
        return;
    }
    if (!Module1::validateDateField(box, 0))
        box->setText(Module1::formatDateText(Clock::today()));
}

// The calendar is told which box it serves before it opens. Focus then returns to the box, so its
// check runs again when the user moves on.
void gl_frmBalSheet::btnCal_Click(int index) {
    meinvdate[index]->setFocus();
    mm_frmcal calendar(this);
    calendar.getCntr(meinvdate[index], 0, 0);
    Dialogs::execDialog(calendar);
    meinvdate[index]->setFocus();
}

void gl_frmBalSheet::btnProceed_Click() {
    // A box changed without being left is checked now, as leaving it would.
    for (int i = 0; i < 2; ++i) {
        // Only a text that does not parse is checked, so a valid date stays as typed. The boxes
        // are read again below because the check may have replaced their text.
        if (!Dates::parseMdy(meinvdate[i]->text()).isValid())
            checkDateBox(i);
    }
    const QDate from = Dates::parseMdy(meinvdate[0]->text());
    const QDate to = Dates::parseMdy(meinvdate[1]->text());
    BusyCursor busy;
    // Cleared before the work starts and set only after the last section, so a failure at any
    // point blocks printing even if an earlier run had succeeded.
    m_printable = false;
    try {
        // Thrown inside the try block, so it is reported like a failed statement. The sheet has
        // not been touched yet: rows of an earlier run stay visible but cannot be printed.
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        dailysummary::fillSummary(fGridIs->sheet(), reader, from, to);
        m_printable = true;
    } catch (const std::exception& e) {
        // A failing section stops the summary: the rows so far stay, nothing of it prints.
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

QString gl_frmBalSheet::printHeader(const QString& title, const QString& fromText,
                                    const QString& toText) {
    // Read once, so that the date and the time belong to the same moment even around midnight. The
    // time is in 24-hour form, such as 14:07.
    const QDateTime now = Clock::now();
    return QStringLiteral("/fz\"12\"/fb1/fi0/fu0/fk0/fs1") + QStringLiteral("/c/f1") + title +
           QStringLiteral("/n") + QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2") +
           QStringLiteral("/l/f2 Print Date ") + now.toString(QStringLiteral("MM/dd/yyyy")) +
           QStringLiteral("  ") + now.toString(QStringLiteral("hh:mm")) + QStringLiteral("   ") +
           QStringLiteral("PERIOD FROM : ") + fromText + QStringLiteral("  TO : ") + toText +
           QStringLiteral("/r Page : /p // /pc /n/n");
}

// Runs before each print and preview, so a title edited after the summary was filled still reaches
// the page.
void gl_frmBalSheet::setupPrint() {
    auto& print = fGridIs->sheet().print;
    // The summary's headings stand in its own rows; the grid's heading row holds only its
    // column letters, which are no part of the report.
    print.colHeaders = false;
    print.rowHeaders = false;
    print.border = false;
    print.color = false;
    print.grid = false;
    print.shadows = true;
    print.useDataMax = true;
    print.marginTop = 360;
    print.marginBottom = 360;
    print.marginLeft = 360;
    print.marginRight = 360;
    // The vendors' and payees' names stand in the second column: one too long for it prints
    // cut after a whole word, marked.
    print.markedCols = {2};
    print.header = printHeader(Text2->text(), meinvdate[0]->text(), meinvdate[1]->text());
    print.title = Text2->text();
}

void gl_frmBalSheet::btprint_Click(int index) {
    if (!m_printable)
        return;
    setupPrint();
    if (index == 0) {
        fspread::printSheet(fGridIs->sheet(), this);
        return;
    }
    // A new preview is made only when there is none; otherwise the existing window is used again
    // and brought to the front.
    if (!m_preview) {
        m_preview = new fS_spreadpreview;
        m_preview->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_preview->setSourceSheet(fGridIs);
    m_preview->showModeless();
    m_preview->rebind();
    m_preview->raise();
}
