/*
 * Lays the form out in twips, lets either command rank sales into the grid, and prints what the
 * grid holds. The constructor builds the controls; Form_Load has to follow before a command can
 * succeed, since it stores the database and sets the period. Both commands hand a lambda to
 * runCommand, which checks the dates and the database, makes the reader and turns an exception
 * into a message. The sheet behind fGrid is the shared state: the rankings receive it, printTitle
 * reads a cell of it and m_report is built on it.
 */
#include "reports/topsales/mm_rptop10.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <stdexcept>

#include "base/Clock.h"
#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/ReportReader.h"
#include "reports/topsales/TopSales.h"
#include "ui/BusyCursor.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

// A little wider than the design, so that the captions of the right-hand lists show whole.
constexpr int kClientWidth = 7905;
// Leaves room for the print buttons, which start at 5130 and are 375 high, so they end at 5505.
constexpr int kClientHeight = 5580;

// Takes twips and converts each figure to pixels. The position counts from the widget's parent at
// the time of the call, so a widget that changes parent has to do so before it is placed.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(pixels(left), pixels(top), pixels(width), pixels(height));
}

}  // namespace

mm_rptop10::mm_rptop10(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mm_rptop10"));
    setWindowTitle(QStringLiteral(" Top n Sales Report"));

    // The index ties a caption to its place: 0 to 3 stay on the form itself, while 4 and 5 move
    // into Frame1 beside the two dates.
    const char* captions[] = {
        "View Top :", "Records", "Item Order :", "Item Group :", "From:", "To :"};
    for (int i = 0; i < 6; ++i) {
        Label1[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    for (int i : {0, 2, 3})
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Nine digits at most keep N within a 32-bit int, as 999999999 is below 2147483647. The
    // pattern also accepts an empty box, so topCount can be given empty text.
    Text1 = new QLineEdit(QStringLiteral("10"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Digits only; Backspace and Enter are the box's own keys.
    Text1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), Text1));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("By Sales Amount"), QStringLiteral("By Sales Qty")});
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));

    place(Label1[0], 4650, 120, 1200, 255);
    place(Text1, 5910, 90, 915, 285);
    place(Label1[1], 6900, 120, 800, 255);
    place(Label1[2], 4650, 480, 1200, 255);
    place(Combo1, 5910, 450, 1980, 315);
    place(Label1[3], 4650, 900, 1200, 255);
    place(Combo2, 5910, 870, 1980, 315);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 180, 60, 4425, 660);
    for (int i = 0; i < 2; ++i) {
        // The label was created on the form; it has to move into the frame before place, whose
        // figures here count from the frame's corner.
        Label1[4 + i]->setParent(Frame1);
        meinvdate[i] = new DateMaskEdit(Frame1);
        meinvdate[i]->setObjectName(QStringLiteral("meinvdate_%1").arg(i));
        SSCommand1[i] = new QPushButton(QStringLiteral("..."), Frame1);
        SSCommand1[i]->setObjectName(QStringLiteral("SSCommand1_%1").arg(i));
        // A click leaves the focus where it was, so SSCommand1_Click moves it to the date box
        // itself.
        SSCommand1[i]->setFocusPolicy(Qt::NoFocus);
        connect(SSCommand1[i], &QPushButton::clicked, this, [this, i] { SSCommand1_Click(i); });
        // The button follows its box with a gap of 15: the first box runs from 660 to 1815 and its
        // button starts at 1830; the second runs from 2670 to 3825 and its button starts at 3840.
        const int left = i == 0 ? 660 : 2670;
        place(Label1[4 + i], i == 0 ? 120 : 2190, 270, i == 0 ? 520 : 460, 255);
        place(meinvdate[i], left, 240, 1155, 300);
        place(SSCommand1[i], left + 1170, 240, 300, 300);
    }

    Command1 = new QPushButton(QStringLiteral("Top n Sales Item"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    place(Command1, 180, 810, 2175, 405);
    Command2 = new QPushButton(QStringLiteral("Top n Sales Customer"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    place(Command2, 2430, 810, 2175, 405);
    connect(Command1, &QPushButton::clicked, this, &mm_rptop10::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &mm_rptop10::Command2_Click);

    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    // Starts 7505 wide and 3180 high, so the grid ends at 4500, clear of the print buttons at
    // 5130.
    place(fGrid, 180, 1320, kClientWidth - 400, kClientHeight - 2400);
    // Needs the grid to exist already. As a member, the report is destroyed before the QDialog
    // base deletes its child widgets, so it goes before the grid it works on.
    m_report = std::make_unique<report::SheetReport>(fGrid->sheet());
    // The grid's own widths, which the columns a command does not size keep.
    fGrid->setMaxCols(4);
    const double widths[] = {14, 14, 11, 16};
    // Grid columns count from 1, the array from 0.
    for (int c = 1; c <= 4; ++c)
        fGrid->setColWidthChars(c, widths[c - 1]);

    const char* printCaptions[] = {"Print", "Print Preview"};
    for (int i = 0; i < 2; ++i) {
        btprint[i] = new QPushButton(QString::fromLatin1(printCaptions[i]), this);
        btprint[i]->setObjectName(QStringLiteral("btprint_%1").arg(i));
        btprint[i]->setAutoDefault(false);
        place(btprint[i], i == 0 ? 4860 : 6165, 5130, 1320, 375);
        connect(btprint[i], &QPushButton::clicked, this, [this, i] { btprint_Click(i); });
    }
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in a text box
    // could then start a ranking instead of being left to EnterMovesOn.
    for (QPushButton* b : {Command1, Command2})
        b->setAutoDefault(false);

    resize(pixels(kClientWidth), pixels(kClientHeight));
    report::EnterMovesOn::install(this, {Text1, Combo1, Combo2, meinvdate[0], meinvdate[1]});
}

mm_rptop10::~mm_rptop10() = default;

// A null database is accepted: the form still opens, and runCommand reports the lack of it when a
// command is clicked.
void mm_rptop10::Form_Load(DirectTable* database) {
    m_db = database;
    Module1::centerForm(this);
    // Clearing first keeps a second call from doubling the entries. Their order matters, because
    // Command1_Click goes by index: 1 is the group field and 2 the product line.
    Combo2->clear();
    Combo2->addItems(
        {QStringLiteral("None"), QStringLiteral("Group Field"), QStringLiteral("Product Line")});
    Combo1->setCurrentIndex(0);
    Combo2->setCurrentIndex(0);
    const QDate today = Clock::today();
    // On 17 March the period becomes 1 March to 17 March; on the first of a month both boxes show
    // the same day.
    meinvdate[0]->setDate(QDate(today.year(), today.month(), 1));
    meinvdate[1]->setDate(today);
}

// Refits the grid and the print buttons from the outer window size. An outer size of 8000 by 6000
// twips gives a grid of 7600 by 3000 and buttons at 5085 from the top, with left edges at 5120 and
// 6425.
void mm_rptop10::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The outer size, as the layout's figures count it.
    const int w = WindowPlacement::twips(frameGeometry().width());
    const int h = WindowPlacement::twips(frameGeometry().height());
    const int gridWidth = w - 400;
    const int gridHeight = h - 3000;
    // Width and height are set apart, each keeping the other's present value, so a window too
    // small one way still adjusts the other way and no negative size reaches the grid.
    if (gridWidth > 0)
        fGrid->resize(pixels(gridWidth), fGrid->height());
    if (gridHeight > 0)
        fGrid->resize(fGrid->width(), pixels(gridHeight));
    const int top = h - 915;
    if (top > 0) {
        if (w - 2880 > 0)
            btprint[0]->move(pixels(w - 2880), pixels(top));
        if (w - 1575 > 0)
            btprint[1]->move(pixels(w - 1575), pixels(top));
    }
}

void mm_rptop10::SSCommand1_Click(int index) {
    meinvdate[index]->setFocus();
    // The calendar lives on the stack and is gone when this method returns, so nothing may keep a
    // pointer to it.
    mm_frmcal cal(this);
    cal.getCntr(meinvdate[index], 0, 0);
    Dialogs::execDialog(cal);
}

// Frame shared by both rankings: rank receives the reader, the two dates and N, and whatever it
// throws as a std::exception ends in the message below. The beep is reached only when rank returns
// normally.
template <typename Rank>
void mm_rptop10::runCommand(Rank rank) {
    try {
        const QDate from = meinvdate[0]->date();
        const QDate to = meinvdate[1]->date();
        // Checked before the database, so an incomplete date is reported first even when no
        // database is open.
        if (!from.isValid() || !to.isValid())
            throw std::runtime_error("Type mismatch");
        // Declared inside the try block, so it is destroyed before the catch block runs and is no
        // longer in force while the message shows.
        BusyCursor busy;
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        rank(reader, from, to, topsales::topCount(Text1->text()));
        Dialogs::beep();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The two lists are read inside the lambda, so they count only once the dates and the database
// have passed runCommand's checks.
void mm_rptop10::Command1_Click() {
    runCommand([this](report::ReportReader& reader, QDate from, QDate to, int n) {
        // No selection (index -1) counts as the first entry, by amount.
        const auto order =
            Combo1->currentIndex() <= 0 ? topsales::Order::Amount : topsales::Order::Quantity;
        // Index 0, and -1 for no selection, both fall through to no grouping.
        const auto group = Combo2->currentIndex() == 1   ? topsales::Group::GroupField
                           : Combo2->currentIndex() == 2 ? topsales::Group::ProductLine
                                                         : topsales::Group::None;
        topsales::rankItems(fGrid->sheet(), reader, from, to, order, group, n);
    });
}

// Uses the period and N alone; the item order and item group lists have no effect on the customer
// ranking.
void mm_rptop10::Command2_Click() {
    runCommand([this](report::ReportReader& reader, QDate from, QDate to, int n) {
        topsales::rankCustomers(fGrid->sheet(), reader, from, to, n);
    });
}

QString mm_rptop10::printTitle() const {
    // The column check avoids reading a cell from a sheet without columns; the title is then built
    // from empty text and N.
    const QString first = fGrid->sheet().maxCols() >= 1 ? fGrid->sheet().text(1, 0) : QString();
    return topsales::printTitle(first, Text1->text());
}

// Runs no query: it works on the sheet as it stands and takes the period text from the date boxes
// at the moment of the click. When setupDatedPrint returns false, nothing is previewed or printed.
void mm_rptop10::btprint_Click(int index) {
    const QString period = QStringLiteral("   PERIOD FROM : ") + meinvdate[0]->text() +
                           QStringLiteral("  TO : ") + meinvdate[1]->text();
    if (!m_report->setupDatedPrint(printTitle(), period))
        return;
    if (index == 1)
        m_report->preview();
    else
        m_report->print();
}
