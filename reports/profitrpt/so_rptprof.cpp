/*
 * Builds the sales profit dialog and turns its controls into one printed or previewed report.
 * Form_Load has to follow the constructor, since it supplies the database pointer and the starting
 * dates. Both print buttons end in printProfitReport, which checks the period, has selection()
 * translate the controls into a ProfitRun, and passes the page writing to PagedReport as a
 * callback. A refused period or filter row ends that path before any page setup is made. The
 * user's choices live in the widgets alone, so each click reads them afresh.
 */
#include "reports/profitrpt/so_rptprof.h"

#include <QButtonGroup>
#include <QComboBox>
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
#include "common/report/PeriodRange.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/common/CriteriaTerms.h"
#include "reports/common/ReportFormParts.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

const QString& captionStyle() {
    static const QString style = QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }");
    return style;
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setStyleSheet(captionStyle());
    return box;
}

// N is deduced from both arrays, so a button array and a caption list of different lengths do not
// compile. The index in the object name is the array index: the third invoice button is
// OptInvPaid_2.
template <int N>
void options(QRadioButton* (&buttons)[N], const QString& name, const char* const (&captions)[N],
             QGroupBox* box) {
    auto* row = new QHBoxLayout(box);
    // The group makes the buttons exclusive. They are added without ids, so a choice is read from
    // the button array and not from the group's checkedId().
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(QString::fromLatin1(captions[i]), box);
        buttons[i]->setObjectName(name + QStringLiteral("_%1").arg(i));
        group->addButton(buttons[i]);
        row->addWidget(buttons[i]);
    }
    row->addStretch();
}

}  // namespace

so_rptprof::so_rptprof(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("so_rptprof"));
    setWindowTitle(QStringLiteral(" Sales Profit Report By Customer & Item"));

    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    printerRow->addWidget(new QLabel(QStringLiteral("Printer :"), this));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3015));
    printerRow->addWidget(cmb_printers);
    // activated fires on a choice by the user only, so filling the list in Form_Load does not call
    // choosePrinter.
    connect(cmb_printers, &QComboBox::activated, this,
            [this] { report::choosePrinter(cmb_printers); });

    m_period = new report::PeriodRange(QStringLiteral("1. Select Period "), this);
    m_period->setObjectName(QStringLiteral("Frame4"));
    m_period->setStyleSheet(captionStyle());
    m_customers = new report::CriteriaPanel(
        report::profitCustomerCriteria(QStringLiteral("2. Select Customer to Include")), this);
    m_customers->setObjectName(QStringLiteral("Frame8"));
    m_customers->setStyleSheet(captionStyle());
    m_items = new report::CriteriaPanel(
        report::itemcopyItemCriteria(QStringLiteral("3. Select Items to Include ")), this);
    m_items->setObjectName(QStringLiteral("Frame1"));
    m_items->setStyleSheet(captionStyle());

    QGroupBox* Frame6 =
        frame(QStringLiteral("Frame6"), QStringLiteral("4. Invoice Info to Use"), this);
    // The order is fixed by selection(), which reads index 0 as paid, 1 as unpaid and anything
    // else as both.
    static const char* const invoiceCaptions[3] = {"Paid Invoice", "Unpaid Invoice",
                                                   "Paid+Unpaid Invoice"};
    options(OptInvPaid, QStringLiteral("OptInvPaid"), invoiceCaptions, Frame6);
    OptInvPaid[2]->setChecked(true);
    QGroupBox* Frame7 =
        frame(QStringLiteral("Frame7"), QStringLiteral("5. Cost Info to Use"), this);
    // selection() tests index 1 for the average cost; index 0 is the default and stands for the
    // item cost.
    static const char* const costCaptions[2] = {"Item Cost", "Average Cost"};
    options(Option2, QStringLiteral("Option2"), costCaptions, Frame7);
    Option2[0]->setChecked(true);

    QGroupBox* Frame9 = frame(QStringLiteral("Frame9"), QStringLiteral("6. Salesman"), this);
    auto* salesRow = new QHBoxLayout(Frame9);
    salesRow->addWidget(new QLabel(QStringLiteral("Salesman # :"), Frame9));
    tboxSalesman = new QLineEdit(Frame9);
    tboxSalesman->setObjectName(QStringLiteral("tboxSalesman"));
    salesRow->addWidget(tboxSalesman, 1);
    QGroupBox* Frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("7. Report Title "), this);
    Text2 = report::addTitleRow(Frame5, QStringLiteral("Sales Profit Report By Customer & Item"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // This call gives btnprint and btnpreview their buttons, so it must come before the two
    // connects.
    report::addPrintButtons(this, buttons, btnprint, btnpreview);
    connect(btnprint, &QPushButton::clicked, this, &so_rptprof::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &so_rptprof::btnpreview_Click);

    auto* choices = new QHBoxLayout;
    choices->addWidget(Frame6, 3);
    choices->addWidget(Frame7, 2);
    auto* texts = new QHBoxLayout;
    texts->addWidget(Frame9, 2);
    texts->addWidget(Frame5, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(m_period);
    layout->addWidget(m_customers);
    layout->addWidget(m_items);
    layout->addLayout(choices);
    layout->addLayout(texts);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // The hint is taken once every row is in the layout; asked for earlier it would miss the later
    // rows. The width is the larger of pixels(7500) and the hint, the height is the hint's own.
    const QSize hint = sizeHint();
    resize(qMax(pixels(7500), hint.width()), hint.height());

    // The calendar and lookup buttons leave the Tab order, so Tab goes from field to field; they
    // still answer the mouse.
    for (int i = 0; i < 2; ++i) {
        m_period->calendarButton(i)->setFocusPolicy(Qt::NoFocus);
        m_customers->lookupButton(i)->setFocusPolicy(Qt::NoFocus);
        m_items->lookupButton(i)->setFocusPolicy(Qt::NoFocus);
    }
    m_period->setEnterMovesOn(true);
    report::EnterMovesOn::install(this, {cmb_printers, tboxSalesman, Text2});
}

// The pointer may be null: the form then still opens and can be filled in, and the lack of a
// database is raised only when pages are written. The pointer is kept, not owned, so the database
// must outlive the form's use of it.
void so_rptprof::Form_Load(DirectTable* database) {
    m_db = database;
    m_customers->setLoading(true);
    m_items->setLoading(true);
    Module1::centerForm(this);
    // A failure to list the printers is shown and the start-up goes on. Without the catch the
    // dates would stay unset and both panels would be left in their loading state.
    try {
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    const QDate today = Clock::today();
    m_period->setDates(today, today);
    m_customers->setLoading(false);
    m_items->setLoading(false);
}

// Fills the run straight from the controls. The period is copied without a check here, so
// printProfitReport calls checkPeriodDates first.
std::optional<profit::ProfitRun> so_rptprof::selection() {
    profit::ProfitRun run;
    run.from = m_period->from();
    run.to = m_period->to();
    run.invoices = OptInvPaid[0]->isChecked()   ? profit::Invoices::Paid
                   : OptInvPaid[1]->isChecked() ? profit::Invoices::Unpaid
                                                : profit::Invoices::Both;
    run.cost =
        Option2[1]->isChecked() ? profit::CostBasis::AverageCost : profit::CostBasis::ItemCost;
    // A code of blanks alone names no salesman; one with text is found as typed.
    if (!tboxSalesman->text().trimmed().isEmpty())
        run.salesman = tboxSalesman->text();
    // Without a database there is no engine to ask; Sqlite stands in so that the criteria can
    // still be built and checked.
    const Connection::Engine engine =
        m_db ? m_db->connection().engine() : Connection::Engine::Sqlite;
    // The items are checked before the customers.
    const struct {
        report::CriteriaPanel* panel;
        QString column;
        // These point into run itself, so appendCriteriaTerms fills the clause and its parameters
        // in place, and each clause stays paired with its own parameter list.
        QString* where;
        QVariantList* params;
    } panels[] = {
        {m_items, QStringLiteral("itemcopy.uid"), &run.itemWhere, &run.itemParams},
        {m_customers, QStringLiteral("customer.uid"), &run.customerWhere, &run.customerParams}};
    // The first refusal ends the loop: if the items are refused, the customers are not looked at
    // and the half-filled run is dropped.
    for (const auto& p : panels) {
        if (!report::appendCriteriaTerms(*p.panel, p.column, *p.where, *p.params, engine))
            return std::nullopt;
    }
    return run;
}

// Joins the parts that apply into one line. For 1 to 31 March 2024 with no criteria text it gives
// "Selected Date :03/01/24~03/31/24"; customers and then items follow, each after " , ".
QString so_rptprof::selectionText() const {
    QString line = QStringLiteral("Selected Date :") +
                   NumberFormat::formatDate(m_period->from(), u"mm/dd/yy") + u'~' +
                   NumberFormat::formatDate(m_period->to(), u"mm/dd/yy");
    const QString customers = m_customers->criteriaText(QStringLiteral("Selected Customer :"));
    // mid(1) drops the first character of the panel's text, as the separator added here takes its
    // place.
    if (!customers.isEmpty())
        line += QStringLiteral(" , ") + customers.mid(1);
    const QString items = m_items->criteriaText(QStringLiteral("Selected Item :"));
    if (!items.isEmpty())
        line += QStringLiteral(" , ") + items.mid(1);
    return line;
}

void so_rptprof::btnprint_Click() {
    printProfitReport(false);
}

void so_rptprof::btnpreview_Click() {
    printProfitReport(true);
}

// Returns false when the period or a filter row is refused, otherwise the result of
// PagedReport::run. Both buttons share this path and differ only in the preview flag.
bool so_rptprof::printProfitReport(bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    if (!m_period->checkPeriodDates())
        return false;
    const std::optional<profit::ProfitRun> run = selection();
    if (!run)
        return false;
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    setup.failureTitle = Module1::programTitle();
    report::PageHeader header;
    header.title = Text2->text().trimmed();
    header.criteriaLines = {selectionText()};
    header.userId = report::gReportUserId;
    header.fontName = QStringLiteral("Times New Roman");
    // The date callback holds its own copy of the run, so it does not depend on the optional
    // above. The user id is read when the callback is called.
    const profit::ProfitRun info = *run;
    header.dateText = [info] { return profit::informationLine(info, report::gReportUserId); };
    header.headingRows = profit::headingRows();
    report::PagedReport paged;
    // This callback captures locals by reference, so it may only be called before this method
    // returns.
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        // Tested inside the callback, so the error is raised within PagedReport::run; without the
        // test the null pointer would be dereferenced just below.
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        profit::writeProfit(w, reader, *run);
    });
}
