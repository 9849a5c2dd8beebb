/*
 * Shows one month as a grid of days and writes the chosen one as a date into a text box handed
 * over with getcntr. The year and month on view are kept as the text of the labels myl and mth;
 * the step buttons rewrite these and docalendar refills the grid from them. Double click, Enter in
 * the grid and the Select button all end in chooseDay, which takes the grid's current cell. The
 * constructor builds the widgets first and calls Form_Load last, since that fills them.
 */
#include "common/MonthGridPicker.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/Dates.h"
#include "common/Module1.h"
#include "ui/WindowPlacement.h"

namespace {

// The number-to-text form of the captions and cells: a blank before a positive number.
QString numberText(int n) {
    return n >= 0 ? u' ' + QString::number(n) : QString::number(n);
}

// The trim takes off the blanks that numberText and docalendar put in front. A text that is no
// number gives 0.
int numericValue(const QString& text) {
    return text.trimmed().toInt();
}

}  // namespace

MonthGridPicker::MonthGridPicker(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("mm_frmcal"));
    setWindowTitle(QStringLiteral(" Calendar"));

    auto* layout = new QVBoxLayout(this);
    auto* heads = new QHBoxLayout;
    heads->setSpacing(0);
    const char* days[] = {"Sun", "Mon", "Tues", "Wed", "Thur", "Fri", "Sat"};
    for (int i = 0; i < 7; ++i) {
        Label5[i] = new QLabel(QString::fromLatin1(days[i]), this);
        Label5[i]->setObjectName(QStringLiteral("Label5_%1").arg(i));
        Label5[i]->setAlignment(Qt::AlignCenter);
        // The last column is a little wider, and the grid below uses the same two widths, so the
        // headings stand over their columns.
        Label5[i]->setFixedWidth(pixels(i == 6 ? 720 : 700));
        heads->addWidget(Label5[i]);
    }
    heads->addStretch();
    layout->addLayout(heads);

    Grid1 = new QTableWidget(6, 7, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int width = 0;
    for (int c = 0; c < 7; ++c) {
        Grid1->setColumnWidth(c, pixels(c == 6 ? 720 : 700));
        width += Grid1->columnWidth(c);
    }
    for (int r = 0; r < 6; ++r)
        Grid1->setRowHeight(r, pixels(350));
    // Each cell gets its item here once, which lets docalendar use item() without testing for
    // null.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            Grid1->setItem(r, c, new QTableWidgetItem);
    const int frame = 2 * Grid1->frameWidth();
    Grid1->setFixedSize(width + frame, 6 * pixels(350) + frame);
    Grid1->installEventFilter(this);
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this] { chooseDay(); });
    layout->addWidget(Grid1);

    auto* steps = new QGridLayout;
    const auto stepper = [this](int index, const QString& arrow) {
        auto* b = new QPushButton(arrow, this);
        b->setObjectName(QStringLiteral("SSCommand6_%1").arg(index));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        b->setFixedWidth(WindowPlacement::pixels(400));
        // The step acts on the press, not the click.
        connect(b, &QPushButton::pressed, this, [this, index] { SSCommand6_MouseDown(index); });
        SSCommand6[index] = b;
        return b;
    };
    myl = new QLabel(this);
    myl->setObjectName(QStringLiteral("myl"));
    mth = new QLabel(this);
    mth->setObjectName(QStringLiteral("mth"));
    dlabel = new QLabel(this);
    dlabel->setObjectName(QStringLiteral("dlabel"));
    for (QLabel* l : {myl, mth, dlabel}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(pixels(900));
    }
    dlabel->setMinimumWidth(pixels(1250));
    steps->addWidget(new QLabel(QStringLiteral("Year"), this), 0, 1, Qt::AlignCenter);
    steps->addWidget(new QLabel(QStringLiteral("Month"), this), 0, 4, Qt::AlignCenter);
    steps->addWidget(new QLabel(QStringLiteral("T O D A Y"), this), 0, 6, Qt::AlignCenter);
    steps->addWidget(stepper(0, QStringLiteral("<")), 1, 0);
    steps->addWidget(myl, 1, 1);
    steps->addWidget(stepper(1, QStringLiteral(">")), 1, 2);
    steps->addWidget(stepper(2, QStringLiteral("<")), 1, 3);
    steps->addWidget(mth, 1, 4);
    steps->addWidget(stepper(3, QStringLiteral(">")), 1, 5);
    steps->addWidget(dlabel, 1, 6);
    steps->setColumnStretch(7, 1);
    layout->addLayout(steps);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* captions[] = {"Select", "E&xit"};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
        Command1[i]->setMinimumWidth(pixels(1100));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        buttons->addWidget(Command1[i]);
    }
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

void MonthGridPicker::Form_Load() {
    const QDate today = Clock::today();
    myl->setText(numberText(today.year()));
    mth->setText(numberText(today.month()));
    // The labels must be filled before docalendar is called, because year() and month() read them
    // back.
    dlabel->setText(Dates::formatMdy(today));
    docalendar(year(), month());
    adjustSize();
    Module1::centerForm(this);
    QApplication::beep();
}

// Call this before a day is chosen. With a null target chooseDay still closes the dialog as
// accepted but writes nothing.
void MonthGridPicker::getcntr(QLineEdit* target) {
    m_target = target;
}

int MonthGridPicker::year() const {
    return numericValue(myl->text());
}

int MonthGridPicker::month() const {
    return numericValue(mth->text());
}

QString MonthGridPicker::cellText(int row, int col) const {
    const QTableWidgetItem* item = Grid1->item(row, col);
    return item ? item->text() : QString();
}

void MonthGridPicker::docalendar(int year, int month) {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            Grid1->item(r, c)->setText({});
    Grid1->clearSelection();
    const QDate first(year, month, 1);
    // Qt has no year 0, so stepping back from year 1 leads to an empty grid, and stepping on from
    // there fills it again.
    if (!first.isValid())
        return;
    // Qt counts Monday as 1 and Sunday as 7, so the remainder moves Sunday to 0. A month of 31
    // days that starts on Saturday ends at cell 6 + 30 = 36, which is row 5, so six rows are
    // enough.
    const int firstColumn = first.dayOfWeek() % 7;  // Sunday 0 .. Saturday 6
    const int days = first.daysInMonth();
    // This is just the day number, so the same day is marked in whichever month is shown. On the
    // 31st a month of 30 days has no mark.
    const int today = Clock::today().day();
    int row = 0, col = firstColumn;
    int markRow = -1, markCol = -1;
    for (int day = 1; day <= days; ++day) {
        if (day == today) {
            markRow = row;
            markCol = col;
        }
        Grid1->item(row, col)->setText(u' ' + numberText(day));
        if (col == 6) {
            col = 0;
            ++row;
        } else {
            ++col;
        }
    }
    if (markRow >= 0) {
        // The marked cell becomes the current one, so Select pressed straight away takes that day.
        Grid1->setCurrentCell(markRow, markCol);
    } else {
        // No cell singled out: the selection rests on row 1, column 0 and the current cell is
        // the first one.
        Grid1->setCurrentCell(1, 0);
        // NoUpdate moves the current cell without touching the selection. chooseDay goes by the
        // current cell: it finds day 1 there if the month starts on Sunday, otherwise a blank.
        Grid1->selectionModel()->setCurrentIndex(Grid1->model()->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
    }
}

// Indexes 0 and 1 step the year, 2 and 3 the month. A month step past either end carries into the
// year: from month 12 a step on gives 13, which becomes month 1 of the next year.
void MonthGridPicker::SSCommand6_MouseDown(int index) {
    int y = year(), m = month();
    switch (index) {
        case 0:
            --y;
            break;
        case 1:
            ++y;
            break;
        case 2:
            if (--m < 1) {
                m = 12;
                --y;
            }
            break;
        case 3:
            if (++m > 12) {
                m = 1;
                ++y;
            }
            break;
        default:
            return;
    }
    myl->setText(numberText(y));
    mth->setText(numberText(m));
    docalendar(year(), month());
}

void MonthGridPicker::chooseDay() {
    const QModelIndex current = Grid1->currentIndex();
    const QString text = current.isValid() ? cellText(current.row(), current.column()) : QString();
    // A blank cell leaves the target as it was, yet the dialog still closes as accepted, so the
    // caller cannot take acceptance as proof of a new date.
    if (!text.trimmed().isEmpty() && m_target) {
        const QDate picked(year(), month(), numericValue(text));
        if (picked.isValid())
            m_target->setText(Dates::formatMdy(picked));
    }
    accept();
}

void MonthGridPicker::Command1_Click(int index) {
    if (index == 0)
        chooseDay();
    else
        reject();
}

bool MonthGridPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseDay();
            // Returning true keeps the key from the table and the dialog, which would otherwise
            // handle Enter after the choice is made. Other keys go on as usual, so the arrows
            // still move the current cell.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
