/*
 * Lays out the dialog of the stock versus reorder point report and turns its controls into one run
 * of the sheet builder. The constructor makes the controls, Form_Load then hands over the database
 * and fills the month list, and each click on a button reads the controls anew, rebuilds the sheet
 * held in m_report and prints or previews it. The result of buildReorderSheet() links these steps:
 * a refused filter or a failed build ends the click before the print setup.
 */
#include "reports/reorderrpt/inv_rptreordPoint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "base/Clock.h"
#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/ReportReader.h"
#include "reports/common/CriteriaTerms.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/Sheet.h"

namespace {

using WindowPlacement::pixels;

// Lower bounds of the opening size in twips, 1440 to the inch, so about 4.8 by 3.4 inches.
constexpr int kWidthTwips = 6945;
constexpr int kHeightTwips = 4845;

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));
    return box;
}

QCheckBox* check(const QString& name, const QString& caption, bool on, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
}

}  // namespace

// After construction m_db is still null and the month list empty, so Form_Load has to follow
// before the form is of use.
inv_rptreordPoint::inv_rptreordPoint(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("inv_rptreordPoint"));
    setWindowTitle(QStringLiteral(" Stock Vs Reorder Point"));

    m_criteria = new report::CriteriaPanel(
        report::stockItemCriteria(
            QStringLiteral("1. Select Criteria ( ** Matrix type Items are not supported )")),
        this);
    m_criteria->setObjectName(QStringLiteral("Frame1"));
    m_criteria->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));

    QGroupBox* Frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("2. Report Title "), this);
    auto* titleRow = new QHBoxLayout(Frame5);
    auto* titleLabel = new QLabel(QStringLiteral("Title :"), Frame5);
    titleLabel->setObjectName(QStringLiteral("Label1_5"));
    titleRow->addWidget(titleLabel);
    Text2 = new QLineEdit(QStringLiteral("Stock Vs Reorder Point"), Frame5);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(80);
    titleRow->addWidget(Text2, 1);

    QGroupBox* Frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("3.Displayed Column"), this);
    auto* columns = new QGridLayout(Frame2);
    const char* captions[] = {"Desc.", "Stock", "Reorder", "St.- Reorder"};
    for (int i = 0; i < 4; ++i) {
        ChkDisplay[i] = check(QStringLiteral("ChkDisplay_%1").arg(i),
                              QString::fromLatin1(captions[i]), true, Frame2);
        // Fills two rows of two: i = 2, "Reorder", lands in row 1, column 0. The same index
        // selects the switch in ReorderRun::display.
        columns->addWidget(ChkDisplay[i], i / 2, i % 2);
    }

    Check2 = check(QStringLiteral("Check2"), QStringLiteral("Reorder Point > 0 Only"), false, this);
    Check1 =
        check(QStringLiteral("Check1"), QStringLiteral("Stock - Reorder Point  <"), false, this);
    Text4 = new QLineEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setFixedWidth(pixels(705));
    auto* only = new QLabel(QStringLiteral("Only"), this);
    only->setObjectName(QStringLiteral("Label1_3"));

    // The month list sits over the blanks of the check box's caption.
    Check3 = check(QStringLiteral("Check3"), QStringLiteral("Show              Months Sales"), true,
                   this);
    cboMonth = new QComboBox(Check3);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    // A number outside the list can be typed, which is why selection() passes on the text and not
    // the index.
    cboMonth->setEditable(true);
    cboMonth->setFixedWidth(pixels(600));
    {
        // The offset is the check mark, its spacing and the width of "Show " in the box's own
        // font, so the list stays over the blanks under another style or font.
        QStyleOptionButton option;
        option.initFrom(Check3);
        const int indicator =
            Check3->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, Check3) +
            Check3->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, Check3);
        const int x = indicator + Check3->fontMetrics().horizontalAdvance(QStringLiteral("Show "));
        // A child widget is clipped to its parent, so the check box must be at least as tall as
        // the list it carries.
        Check3->setMinimumHeight(cboMonth->sizeHint().height());
        cboMonth->move(x, 0);
    }

    const char* buttonCaptions[] = {"&Print", "Print Pre&view"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        btnprint[i] = new QPushButton(QString::fromLatin1(buttonCaptions[i]), this);
        btnprint[i]->setObjectName(QStringLiteral("btnprint_%1").arg(i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text
        // field would then start a print.
        btnprint[i]->setAutoDefault(false);
        btnprint[i]->setMinimumSize(pixels(1455), pixels(375));
        buttons->addWidget(btnprint[i]);
        connect(btnprint[i], &QPushButton::clicked, this, [this, i] { btnprint_Click(i); });
    }

    auto* frames = new QHBoxLayout;
    frames->addWidget(Frame5, 3);
    frames->addWidget(Frame2, 2);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(Check2);
    limitRow->addSpacing(pixels(300));
    limitRow->addWidget(Check1);
    limitRow->addWidget(Text4);
    limitRow->addWidget(only);
    limitRow->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Check3);
    bottom->addStretch();
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_criteria);
    layout->addLayout(frames);
    layout->addLayout(limitRow);
    layout->addLayout(bottom);
    layout->addStretch();
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    const QSize hint = sizeHint();
    // Takes the larger of design size and layout hint in each direction: with a design width of
    // 463 pixels and a hint of 500 the form opens 500 wide.
    resize(qMax(pixels(kWidthTwips), hint.width()), qMax(pixels(kHeightTwips), hint.height()));

    m_report.sheet().setFont(page::Font{QStringLiteral("Courier New"), 8.25});
    for (int i = 0; i < 2; ++i)
        m_criteria->lookupButton(i)->setFocusPolicy(Qt::NoFocus);
    report::EnterMovesOn::install(this, {Text2, ChkDisplay[0], ChkDisplay[1], ChkDisplay[2],
                                         ChkDisplay[3], Check2, Check1, Text4, Check3, cboMonth});
}

// The pointer is kept, not owned, so the database must outlive the form's use of it. Null is
// allowed: the form still opens, and a build then fails with an error.
void inv_rptreordPoint::Form_Load(DirectTable* database) {
    m_db = database;
    // The flag spans the filling of the list; a return added in between would have to clear it
    // too.
    m_criteria->setLoading(true);
    Module1::centerForm(this);
    // Clearing first keeps a second call from doubling the entries.
    cboMonth->clear();
    for (int n = 3; n <= 12; ++n)
        cboMonth->addItem(QString::number(n));
    cboMonth->setCurrentIndex(0);
    m_criteria->setLoading(false);
}

// Reads the controls without changing them. The limit and the month count travel as typed, and
// their parsing is left to the sheet builder.
std::optional<reorder::ReorderRun> inv_rptreordPoint::selection() {
    reorder::ReorderRun run;
    run.today = Clock::today();
    run.reorderAboveZero = Check2->isChecked();
    run.limitOn = Check1->isChecked();
    run.limitText = Text4->text();
    run.monthSales = Check3->isChecked();
    run.monthsText = cboMonth->currentText();
    for (int i = 0; i < 4; ++i)
        run.display[i] = ChkDisplay[i]->isChecked();
    // The filter terms depend on the SQL dialect of the open database; without one SQLite's is
    // taken, so the filter rows are still checked.
    if (!report::appendCriteriaTerms(
            *m_criteria, QStringLiteral("uid"), run.itemWhere, run.itemParams,
            m_db ? m_db->connection().engine() : Connection::Engine::Sqlite))
        return std::nullopt;
    return run;
}

bool inv_rptreordPoint::buildReorderSheet() {
    const std::optional<reorder::ReorderRun> run = selection();
    if (!run) {
        m_report.refuse();
        return false;
    }
    // The lambda borrows the local run by reference, so it must not be kept beyond this call.
    m_report.build([&](grid::SheetModel& sheet) {
        // Thrown inside the build, a missing database takes the same path as a failing statement.
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        // The namespace is needed here: the bare name would find this member function, which takes
        // no arguments.
        reorder::buildReorderSheet(sheet, reader, *run);
    });
    return !m_report.buildFailed();
}

void inv_rptreordPoint::btnprint_Click(int index) {
    // Only a sheet that was built now is printed: never the last one or a half-built one.
    if (!buildReorderSheet())
        return;
    if (!m_report.setupDatedPrint(Text2->text()))
        return;
    // Setup was done above for both ways out; index 1 previews and any other value prints.
    if (index == 1)
        m_report.preview();
    else
        m_report.print();
}
