/*
 * Builds the inventory report's dialog and turns its controls into an InventoryRun, a page setup
 * and a page header, which PagedReport runs with a callback that writes the body. The basis list
 * picks the path: its first entry prints today's stock through printInventory, the other prints
 * the stock as of the typed date through printInventoryAsOf. The click handlers keep dependent
 * controls in step, so the print methods can read them as they stand. Form_Load has to follow
 * construction, because it fills the lists and stores the database pointer, possibly null, that
 * the callbacks check.
 */
#include "reports/invrpt/inv_rptinvit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/Clock.h"
#include "base/DbError.h"
#include "base/NumberFormat.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/common/CriteriaTerms.h"
#include "reports/common/ReportFormParts.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    // The selector reaches the caption alone, so the controls inside the box keep their normal
    // colours.
    box->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));
    return box;
}

const QString& dateMessage() {
    static const QString text = QStringLiteral(
        "Date format or date invalid! Date format should be MM/DD/YY or MM/DD/YYYY format! ex) "
        "03/15/97  or  03/15/1997");
    return text;
}

}  // namespace

// The combo boxes for group and basis stay empty here and are filled by Form_Load. Position
// matters in the arrays: OptCost[0] is average cost and OptCost[1] standard cost, btnprint[0]
// prints and btnprint[1] previews.
inv_rptinvit::inv_rptinvit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("inv_rptinvit"));
    setWindowTitle(QStringLiteral(" Inventory Report"));

    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    printerRow->addWidget(new QLabel(QStringLiteral("Printer :"), this));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3015));
    printerRow->addWidget(cmb_printers);
    // activated fires when the user picks an entry, not when code changes the index, so only a
    // real choice reaches choosePrinter.
    connect(cmb_printers, &QComboBox::activated, this,
            [this] { report::choosePrinter(cmb_printers); });

    m_criteria = new report::CriteriaPanel(
        report::stockItemCriteria(QStringLiteral("1. Select Criteria ")), this);
    m_criteria->setObjectName(QStringLiteral("Frame1"));
    m_criteria->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));

    Frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("2. Group Option"), this);
    auto* groupRow = new QHBoxLayout(Frame2);
    groupRow->addWidget(new QLabel(QStringLiteral("Group By:"), Frame2));
    Combo1_2 = new QComboBox(Frame2);
    Combo1_2->setObjectName(QStringLiteral("Combo1_2"));
    Combo1_2->setMinimumWidth(pixels(2000));
    groupRow->addWidget(Combo1_2);
    Ckmultiline = new QCheckBox(QStringLiteral("Multi Item Display"), Frame2);
    Ckmultiline->setObjectName(QStringLiteral("Ckmultiline"));
    // Hidden explicitly, so that showing the dialog does not show it too; Combo1_2_Click reveals
    // it once a group column is chosen.
    Ckmultiline->setVisible(false);
    groupRow->addWidget(Ckmultiline);
    groupRow->addStretch();
    connect(Combo1_2, &QComboBox::activated, this, &inv_rptinvit::Combo1_2_Click);

    QGroupBox* Frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("3. Report Title "), this);
    Text2 = report::addTitleRow(Frame5, QStringLiteral("Invenrtory Report"));

    Frame4 = frame(QStringLiteral("Frame4"), QStringLiteral("4. Cost Type"), this);
    auto* costRow = new QHBoxLayout(Frame4);
    auto* costs = new QButtonGroup(Frame4);
    const char* costCaptions[] = {"Average Cost", "Cost"};
    for (int i = 0; i < 2; ++i) {
        OptCost[i] = new QRadioButton(QString::fromLatin1(costCaptions[i]), Frame4);
        OptCost[i]->setObjectName(QStringLiteral("OptCost_%1").arg(i));
        costs->addButton(OptCost[i]);
        costRow->addWidget(OptCost[i]);
    }
    OptCost[0]->setChecked(true);
    Frame4->setEnabled(false);

    QGroupBox* Frame3 =
        frame(QStringLiteral("Frame3"), QStringLiteral("5. Select Aging Date "), this);
    auto* dateRow = new QHBoxLayout(Frame3);
    dateRow->addWidget(new QLabel(QStringLiteral("Aging Date :"), Frame3));
    Combo3 = new QComboBox(Frame3);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    dateRow->addWidget(Combo3);
    meperiod = new DateMaskEdit(Frame3);
    meperiod->setObjectName(QStringLiteral("meperiod"));
    meperiod->setMinimumWidth(pixels(1200));
    dateRow->addWidget(meperiod);
    connect(Combo3, &QComboBox::activated, this, &inv_rptinvit::Combo3_Click);

    Check1 = new QCheckBox(QStringLiteral("View Stock Value"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // clicked does not fire on setChecked, so code that ticks Check1 itself must also call
    // Check1_Click to bring the cost frame in line.
    connect(Check1, &QCheckBox::clicked, this, &inv_rptinvit::Check1_Click);
    Check2 = new QCheckBox(QStringLiteral("Stock > 0 Only"), this);
    Check2->setObjectName(QStringLiteral("Check2"));

    auto* buttons = new QHBoxLayout;
    const char* buttonCaptions[] = {"&Print", "Print Pre&view"};
    for (int i = 0; i < 2; ++i) {
        btnprint[i] = new QPushButton(QString::fromLatin1(buttonCaptions[i]), this);
        btnprint[i]->setObjectName(QStringLiteral("btnprint_%1").arg(i));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
        // then press one of them instead of being left to EnterMovesOn.
        btnprint[i]->setAutoDefault(false);
        btnprint[i]->setMinimumSize(pixels(1455), pixels(375));
        buttons->addWidget(btnprint[i]);
        connect(btnprint[i], &QPushButton::clicked, this, [this, i] { btnprint_Click(i); });
    }

    auto* options = new QHBoxLayout;
    options->addWidget(Frame4, 1);
    options->addWidget(Frame3, 1);
    auto* checks = new QVBoxLayout;
    checks->addWidget(Check1);
    checks->addWidget(Check2);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(checks);
    bottom->addStretch();
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(m_criteria);
    layout->addWidget(Frame2);
    layout->addWidget(Frame5);
    layout->addLayout(options);
    layout->addLayout(bottom);
    layout->addStretch();
    // The layout's minimum size becomes the dialog's, so the user cannot shrink it until controls
    // overlap.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // Asked for only now, with all the rows in the layout; larger fonts can push the hint past the
    // nominal size, and the larger of the two wins in each direction.
    const QSize hint = sizeHint();
    resize(qMax(pixels(7005), hint.width()), qMax(pixels(6000), hint.height()));

    for (int i = 0; i < 2; ++i)
        m_criteria->lookupButton(i)->setFocusPolicy(Qt::NoFocus);
    report::EnterMovesOn::install(this, {cmb_printers, Combo1_2, Ckmultiline, Text2, OptCost[0],
                                         OptCost[1], Combo3, meperiod, Check1, Check2});
}

QGroupBox* inv_rptinvit::criteriaFrame() const {
    return m_criteria;
}

// Brackets the filling of the lists with setLoading(true) and setLoading(false) on the criteria
// panel. The database pointer is kept, not owned, and may be null: the form still opens, and a
// print run then raises the error.
void inv_rptinvit::Form_Load(DirectTable* database) {
    m_db = database;
    m_criteria->setLoading(true);
    Module1::centerForm(this);
    try {
        // A failure to list the printers is shown and the load goes on, so the other lists are
        // still filled and the loading state is ended below.
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    Combo1_2->clear();
    // The position of each entry is the groupIndex that selection() passes on, so the order must
    // match InventoryRun: "Group Name" at index 2 stands for the style column. Reordering the
    // captions would group by the wrong column.
    Combo1_2->addItems({QStringLiteral("NONE"), QStringLiteral("Product Line"),
                        QStringLiteral("Group Name"), QStringLiteral("Catagory1"),
                        QStringLiteral("Catagory2")});
    Combo1_2->setCurrentIndex(0);
    Combo3->clear();
    Combo3->addItems({QStringLiteral("None"), QStringLiteral("=")});
    Combo3->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the handler is called by hand to enable the
    // criteria and group frames for the "None" basis.
    Combo3_Click();
    meperiod->setDate(Clock::today());
    m_criteria->setLoading(false);
}

// The tick is cleared before the box is hidden, so choosing a group again later starts with an
// unticked box.
void inv_rptinvit::Combo1_2_Click() {
    const bool grouped = Combo1_2->currentIndex() > 0;
    if (!grouped)
        Ckmultiline->setChecked(false);
    Ckmultiline->setVisible(grouped);
}

// The as-of report takes no criteria and no groups, so both are set back to their first choice
// before their frames are disabled. Returning to "None" enables the frames again but does not
// bring back the earlier choices.
void inv_rptinvit::Combo3_Click() {
    const bool asOf = Combo3->currentIndex() > 0;
    if (asOf) {
        m_criteria->option(0)->setChecked(true);
        Combo1_2->setCurrentIndex(0);
        Combo1_2_Click();
    }
    m_criteria->setEnabled(!asOf);
    Frame2->setEnabled(!asOf);
}

// Cost type matters only with stock value shown; unticking puts it back to average, so a disabled
// frame never holds standard cost after a click.
void inv_rptinvit::Check1_Click() {
    Frame4->setEnabled(Check1->isChecked());
    if (!Check1->isChecked())
        OptCost[0]->setChecked(true);
}

// Reads the controls into a run for the current inventory; nullopt means appendCriteriaTerms
// refused the criteria, and the caller must not print.
std::optional<inventory::InventoryRun> inv_rptinvit::selection() {
    inventory::InventoryRun run;
    run.stockAboveZero = Check2->isChecked();
    // An empty combo box reports -1, which becomes 0, no grouping.
    run.groupIndex = qMax(0, Combo1_2->currentIndex());
    // isVisible is true only while the dialog itself is shown as well, so before show() this stays
    // false even with a group chosen and the box ticked.
    run.sideBySide = run.groupIndex > 0 && Ckmultiline->isVisible() && Ckmultiline->isChecked();
    run.stockValue = Check1->isChecked();
    run.cost = OptCost[1]->isChecked() ? inventory::Cost::Standard : inventory::Cost::Average;
    if (!report::appendCriteriaTerms(
            *m_criteria, QStringLiteral("uid"), run.itemWhere, run.itemParams,
            m_db ? m_db->connection().engine() : Connection::Engine::Sqlite))
        return std::nullopt;
    return run;
}

// mid(1) drops the leading blank of the panel's text, which here stands on a line of its own.
QString inv_rptinvit::selectionText() const {
    return m_criteria->criteriaText(QStringLiteral("Selected Item No :")).mid(1);
}

void inv_rptinvit::btnprint_Click(int index) {
    const bool preview = index != 0;
    // An index of 0 or -1 means the current stock; any later entry means the date in meperiod.
    if (Combo3->currentIndex() <= 0)
        printInventory(preview);
    else
        printInventoryAsOf(preview);
}

// The criteria are settled first, so a refusal returns before a page is set up. The callback holds
// run and the form by reference and must therefore not be kept beyond this call.
bool inv_rptinvit::printInventory(bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    const std::optional<inventory::InventoryRun> run = selection();
    if (!run)
        return false;
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    report::PageHeader header;
    header.title = Text2->text();
    header.criteriaLines = {selectionText()};
    header.userId = report::gReportUserId;
    header.headingRows = inventory::headingRows(*run);
    report::PagedReport paged;
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        // Checked inside the callback, so a missing database becomes an error of the run itself
        // and the null pointer is never followed.
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        inventory::writeCurrent(w, reader, *run);
    });
}

// Fills its run by hand instead of calling selection(): item terms, group and side-by-side keep
// their defaults, and only the stock value, stock above zero and cost choices are taken over.
bool inv_rptinvit::printInventoryAsOf(bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    const QDate asOf = meperiod->date();
    // An incomplete or impossible date stops here, with the focus put back on the field to correct
    // it.
    if (!asOf.isValid()) {
        Dialogs::message(dateMessage(), QStringLiteral("Tovan"), MsgIcon::Warning);
        meperiod->setFocus();
        return false;
    }
    inventory::InventoryRun run;
    run.stockAboveZero = Check2->isChecked();
    run.stockValue = Check1->isChecked();
    run.cost = OptCost[1]->isChecked() ? inventory::Cost::Standard : inventory::Cost::Average;
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    report::PageHeader header;
    header.title = Text2->text();
    header.criteriaLines = {QString()};
    header.userId = report::gReportUserId;
    const QString asOfText = meperiod->text();
    // The date text is copied into the lambda, which the header keeps, while the clock is read
    // each time the lambda is called. With 03/15/97 typed and a call at 2:05 pm on March 20, 1997,
    // it gives "Inventory As of  03/15/97 Date :03/20/97 14:05  By:" and the user id.
    header.dateText = [asOfText] {
        const QDateTime now = Clock::now();
        return QStringLiteral("Inventory As of  ") + asOfText + QStringLiteral(" Date :") +
               NumberFormat::formatDate(now.date(), u"mm/dd/yy") + u' ' +
               now.time().toString(QStringLiteral("hh:mm")) + QStringLiteral("  By:") +
               report::gReportUserId;
    };
    header.headingRows = inventory::asOfHeadingRows(run);
    report::PagedReport paged;
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        inventory::writeAsOf(w, reader, run, asOf);
    });
}
