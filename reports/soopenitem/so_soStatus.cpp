/*
 * Runs the form for open sales orders by item, which builds a plain, a matrix or a
 * shipped-quantities sheet. The matrix and shipped boxes switch each other off through their click
 * handlers, and the shipped box also reveals the order date choice. Printing first checks the
 * dates, then goes on to the base form. Each build leaves behind the band width or the detail
 * width that the column list and column widths read later, so those belong after the build.
 */
#include "reports/soopenitem/so_soStatus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportReader.h"
#include "reports/common/OpenOrders/MatrixSources.h"
#include "reports/common/OpenOrders/SheetPrintCommand.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SheetPrint.h"

namespace {

// The detail title here serves the plain sheet; columnList() puts another in its place when
// shipped quantities are included.
openorders::FormDescriptor salesForm() {
    openorders::FormDescriptor d;
    d.objectName = QStringLiteral("so_soStatus");
    d.caption = QStringLiteral(" Open Sales Order Report By Item");
    d.criteria = openorders::CriteriaDescriptor::sales();
    d.detailTitle = QStringLiteral("Detail(Cust# , Order# , Orderdate , Qty)");
    d.hiddenCheckName = QStringLiteral("ckMatrix");
    d.hiddenCheckCaption = QStringLiteral("Matrix Detail Report");
    d.offerCheck = true;
    return d;
}

}  // namespace

so_soStatus::so_soStatus(QWidget* parent) : OpenOrderForm(salesForm(), parent) {
    using WindowPlacement::pixels;
    Check1 = new QCheckBox(QStringLiteral("Include Quantity Shipped"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    addBox(Check1);

    Frame8 = new QGroupBox(QStringLiteral("7. Select Order Date "), this);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    Frame8->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));
    auto* row = new QHBoxLayout(Frame8);
    Combo4 = new QComboBox(Frame8);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Combo4->addItems({QStringLiteral("None"), QStringLiteral("Range")});
    Combo4->setMinimumWidth(pixels(1000));
    row->addWidget(Combo4);
    calPanel = new QWidget(Frame8);
    calPanel->setObjectName(QStringLiteral("calPanel"));
    auto* dates = new QHBoxLayout(calPanel);
    dates->setContentsMargins(0, 0, 0, 0);
    const char* labels[] = {"From :", "To :"};
    for (int i = 0; i < 2; ++i) {
        dates->addWidget(new QLabel(QString::fromLatin1(labels[i]), calPanel));
        meperiod[i] = new DateMaskEdit(calPanel);
        meperiod[i]->setObjectName(QStringLiteral("meperiod_%1").arg(i + 1));
        meperiod[i]->setMinimumWidth(pixels(1300));
        dates->addWidget(meperiod[i]);
        auto* cal = new QPushButton(QStringLiteral("..."), calPanel);
        cal->setObjectName(QStringLiteral("btncal_%1").arg(i + 1));
        cal->setAutoDefault(false);
        cal->setFixedWidth(pixels(330));
        // Click focus keeps the calendar buttons out of the Tab order, so tabbing goes from one
        // date box straight to the next.
        cal->setFocusPolicy(Qt::ClickFocus);
        // The index is captured by value because the loop variable is gone when the button is
        // clicked. The picker lives on the stack for the length of the dialog, and focus then
        // returns to the date box it was opened for.
        connect(cal, &QPushButton::clicked, this, [this, i] {
            mm_frmcal picker(window());
            picker.getCntr(meperiod[i], 0, 0);
            Dialogs::execDialog(picker);
            meperiod[i]->setFocus();
        });
        dates->addWidget(cal);
    }
    row->addWidget(calPanel);
    row->addStretch();
    // Both start hidden to match the initial state, box unchecked and choice "None"; the handlers
    // change this only on a user's action.
    calPanel->hide();
    Frame8->hide();
    addFrame(Frame8);

    // The matrix sheet's band width, in the title frame.
    if (auto* title = qobject_cast<QHBoxLayout*>(criteria().title()->parentWidget()->layout())) {
        // The box is placed and shown only if the title's parent has a horizontal layout, since
        // the cast gives null for any other kind.
        auto* label = new QLabel(QStringLiteral("Column:"), criteria().title()->parentWidget());
        label->setObjectName(QStringLiteral("Label1_9"));
        title->addWidget(label);
        title->addWidget(columnBox());
        columnBox()->setMaxLength(2);
        columnBox()->setFixedWidth(pixels(450));
        columnBox()->show();
    }
    // Qt emits clicked and activated for user actions, not for setChecked() or setCurrentIndex().
    // That is why the handlers call one another after changing a control in code.
    connect(check(), &QCheckBox::clicked, this, &so_soStatus::ckMatrix_Click);
    connect(Check1, &QCheckBox::clicked, this, &so_soStatus::Check1_Click);
    connect(Combo4, &QComboBox::activated, this, &so_soStatus::Combo4_Click);
    report::EnterMovesOn::install(this,
                                  {check(), Check1, Combo4, meperiod[0], meperiod[1], columnBox()});
    // Two chains are set: from the title over the column box to the first button, and from the
    // detail box over the two check boxes and the date choice to the dates. Each call places its
    // second widget after its first, so the order of the calls counts.
    setTabOrder(criteria().title(), columnBox());
    setTabOrder(columnBox(), button(0));
    setTabOrder(criteria().detail(), check());
    setTabOrder(check(), Check1);
    setTabOrder(Check1, Combo4);
    setTabOrder(Combo4, meperiod[0]);
    setTabOrder(meperiod[0], meperiod[1]);
}

// The detail option is disabled while the matrix is on. Switching the shipped box off here cannot
// loop: its handler then sees it unchecked, hides the date frame and does not call back.
void so_soStatus::ckMatrix_Click() {
    const bool on = check()->isChecked();
    criteria().detail()->setEnabled(!on);
    if (on && Check1->isChecked()) {
        Check1->setChecked(false);
        Check1_Click();
    }
}

void so_soStatus::Check1_Click() {
    const bool on = Check1->isChecked();
    if (on) {
        // The date choice goes back to "None" each time the box is switched on, so a range picked
        // earlier does not apply unnoticed. The combo box handler must run as well, to hide the
        // date panel.
        Combo4->setCurrentIndex(0);
        Combo4_Click();
        if (check()->isChecked()) {
            check()->setChecked(false);
            ckMatrix_Click();
        }
    }
    Frame8->setVisible(on);
}

void so_soStatus::Combo4_Click() {
    calPanel->setVisible(Combo4->currentIndex() == 1);
}

// A range exists only with the shipped box on and index 1, "Range", chosen. The dates are passed
// on as they stand; btnprint_Click() is where empty ones are stopped.
std::optional<std::pair<QDate, QDate>> so_soStatus::orderDates() const {
    if (!Check1->isChecked() || Combo4->currentIndex() != 1)
        return std::nullopt;
    return std::pair{meperiod[0]->date(), meperiod[1]->date()};
}

void so_soStatus::btnprint_Click(int index) {
    if (Check1->isChecked() && Combo4->currentIndex() == 1) {
        // Stops at the first box without a date and puts the focus there, so an incomplete range
        // never reaches the base form's printing.
        for (DateMaskEdit* box : meperiod) {
            if (!box->hasDate()) {
                Dialogs::message(report::PeriodRange::invalidDateMessage(),
                                 QString::fromLatin1(Module1::kReportTitle), MsgIcon::Warning);
                box->setFocus();
                return;
            }
        }
    }
    OpenOrderForm::btnprint_Click(index);
}

bool so_soStatus::buildSheet() {
    // Cleared first, so that a width measured for an earlier detail sheet does not carry over to a
    // sheet of another kind or to a failed build.
    m_detailWidth = 0;
    if (Check1->isChecked())
        return buildShippedSheet();
    if (check()->isChecked())
        return buildMatrixSheet();
    if (!buildOpenOrderSheet())
        return false;
    // Measured only now, because the width depends on the texts and column widths of the finished
    // sheet.
    if (criteria().detail()->isChecked())
        m_detailWidth = detailColumnWidth(report().sheet());
    return true;
}

// The detail's entries run on from column 2 over the empty columns 3 to 8 (column 3 prints 4
// wide) up to an item's quantity: column 2 takes what the widest two entries need beyond them,
// so that the second entry keeps its quantity.
double so_soStatus::detailColumnWidth(grid::SheetModel& sheet) {
    // If columns 4 to 8 are 10 wide each, runOn is 4 + 50 = 54. A widest text of 60 exceeds 58 and
    // gives column 2 a width of 6; one of 57 does not and gives 0, the default. The result is
    // therefore either 0 or more than 4.
    grid::ColumnFit fit(sheet);
    double widest = 0;
    for (int r = 1; r <= sheet.lastDataRow(); ++r)
        widest = qMax(widest, fit.width(sheet.text(2, r)));
    double runOn = 4;
    for (int c = 4; c <= 8; ++c)
        runOn += sheet.colWidth(c);
    return widest > runOn + 4 ? widest - runOn : 0;
}

bool so_soStatus::buildShippedSheet() {
    const auto dates = orderDates();
    return buildWith([&dates](report::ReportReader& reader, const openorders::Selection& s,
                              grid::SheetModel& sheet) {
        openorders::buildShippedByItem(reader, s, dates, sheet);
    });
}

bool so_soStatus::buildMatrixSheet() {
    const QString box = columnBox()->text();
    return buildWith([this, &box](report::ReportReader& reader, const openorders::Selection& s,
                                  grid::SheetModel& sheet) {
        openorders::Selection m = s;
        m.filter = openorders::matrixItemFilter();
        // The item filter is set on a copy because the selection is const. Without a width in
        // return the report is refused and m_bandWidth stays as it was, so columnList() keeps the
        // last valid one.
        const std::optional<int> c = openorders::buildMatrixSheet(
            reader, openorders::matrixStatement(m, reader.connection().engine()), box,
            openorders::MatrixBandStyle::byItem(), sheet);
        if (!c) {
            Dialogs::message(openorders::MatrixBands::rewriteNumberMessage(),
                             QStringLiteral("soopenitem"), MsgIcon::None);
            report().refuse();
            return;
        }
        m_bandWidth = *c;
    });
}

QString so_soStatus::columnList() const {
    // The shipped case is tested first, as in buildSheet(), so titles and sheet agree. It passes
    // the column box's text as typed, while the matrix case passes the width the build returned.
    if (Check1->isChecked())
        return openorders::SheetPrintCommand::columnList(
            criteria().detail()->isChecked()
                ? QStringLiteral("Detail(Cust# , Ord#/Inv# , Orddate/Invdate , Qty)")
                : QString(),
            columnBox()->text());
    if (check()->isChecked())
        return openorders::SheetPrintCommand::columnList(QString(), QString::number(m_bandWidth));
    return OpenOrderForm::columnList();
}

// The matrix sheet's row texts stand in column 2, and the detail's entries start there.
double so_soStatus::secondColumnWidth() const {
    // For a shipped sheet m_detailWidth is the 0 set by buildSheet(), so the default width
    // applies.
    return check()->isChecked() && !Check1->isChecked() ? 12 : m_detailWidth;
}
