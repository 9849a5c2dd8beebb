/*
 * Builds the report form in its constructor, fills in what depends on the machine and the database
 * in Form_Load, and turns the chosen settings into one of two report runs. Both buttons look at
 * the report type, and the routine they reach copies the widgets into a run structure, a page
 * setup and a header. It then hands PagedReport a callback that writes the pages. Form_Load must
 * come before printing, because it supplies the database pointer that the callback checks and
 * reads through.
 */
#include "reports/custpayrpt/ar_rptcash.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/common/AgingCriteriaPanel.h"
#include "reports/common/CriteriaTerms.h"
#include "reports/custpayrpt/CustomerPages.h"
#include "reports/custpayrpt/DepositPages.h"
#include "ui/WindowPlacement.h"

namespace {

QGroupBox* frame(const QString& caption, const QString& name, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    // Frame captions in dark blue.
    box->setStyleSheet(QStringLiteral("QGroupBox { color: #0000C0; }"));
    return box;
}

// Turns a null pointer into the same exception type as a database error, so callers need a single
// failure path. loadBanks catches it on the spot; the two print routines raise it inside the
// callback given to PagedReport.
void requireDatabase(DirectTable* db) {
    if (!db)
        throw DbError(DbError::Kind::CannotOpen, 3024, QStringLiteral("The database is not open."));
}

}  // namespace

ar_rptcash::ar_rptcash(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("ar_rptcash"));
    setWindowTitle(QStringLiteral(" Customer Payment Report"));
    setMinimumWidth(pixels(6945));

    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    auto* printerLabel = new QLabel(QStringLiteral("Printer :"), this);
    printerLabel->setObjectName(QStringLiteral("Label1_2"));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3015));
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(cmb_printers);
    // The activated signal comes only from a choice made by the user, so filling the list in
    // Form_Load does not call choosePrinter.
    connect(cmb_printers, &QComboBox::activated, this,
            [this] { report::choosePrinter(cmb_printers); });

    Frame4 = new report::PeriodRange(QStringLiteral("1. Select Period "), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setStyleSheet(QStringLiteral("QGroupBox { color: #0000C0; }"));
    Frame4->setButtonsAfterBoxes(true);
    Frame4->setEnterMovesOn(true);

    Frame1 = report::agingCustomerPanel(QStringLiteral("2. Select Criteria "),
                                        QStringLiteral("Frame1"), this);
    // Row 1 starts without a field: a filter needs one chosen.
    Frame1->fieldList(0)->setCurrentIndex(-1);

    Frame6 = frame(QStringLiteral("2. Report Type "), QStringLiteral("Frame6"), this);
    auto* types = new QGridLayout(Frame6);
    const QString typeCaptions[2] = {QStringLiteral("Report By Customer "),
                                     QStringLiteral("Report By Deposit  ( All Customers )")};
    // The row number is captured by value because the loop variable is gone by the time a button
    // is clicked. It becomes the argument of Option2_Click: 0 by customer, 1 by deposit.
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(typeCaptions[i], Frame6);
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        types->addWidget(Option2[i], i, 0);
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    // setChecked does not emit clicked, so Option2_Click does not run here. The matching state is
    // set up by hand: the bank and name widgets are hidden below, and Frame1 and Frame2 stay
    // enabled as created.
    Option2[0]->setChecked(true);
    auto* bankRow = new QHBoxLayout;
    Label4 = new QLabel(QStringLiteral("Bank ID:"), Frame6);
    Label4->setObjectName(QStringLiteral("Label4"));
    cmbBank = new QComboBox(Frame6);
    cmbBank->setObjectName(QStringLiteral("cmbBank"));
    cmbBank->setMinimumWidth(pixels(1500));
    bankRow->addWidget(Label4);
    bankRow->addWidget(cmbBank);
    bankRow->addStretch();
    types->addLayout(bankRow, 0, 1);
    ckCustName = new QCheckBox(QStringLiteral("Print Customer Name"), Frame6);
    ckCustName->setObjectName(QStringLiteral("ckCustName"));
    ckCustName->setChecked(true);
    types->addWidget(ckCustName, 1, 1);
    types->setColumnStretch(1, 1);
    // The bank row keeps its room while hidden, so the frame does not change size.
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, cmbBank, ckCustName}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->hide();
    }

    Frame2 = frame(QStringLiteral("3. Group Option "), QStringLiteral("Frame2"), this);
    auto* group = new QHBoxLayout(Frame2);
    auto* groupLabel = new QLabel(QStringLiteral("Group By:"), Frame2);
    groupLabel->setObjectName(QStringLiteral("Label1_4"));
    group->addWidget(groupLabel);
    Combo1_2 = new QComboBox(Frame2);
    Combo1_2->setObjectName(QStringLiteral("Combo1_2"));
    // The position in this list, not the caption, is what printByCustomer passes on as groupIndex,
    // so reordering the captions changes the meaning of a choice.
    Combo1_2->addItems(custpay::groupCaptions());
    Combo1_2->setCurrentIndex(0);
    Combo1_2->setMinimumWidth(pixels(2000));
    group->addWidget(Combo1_2);
    group->addStretch();

    Frame5 = frame(QStringLiteral("4. Report Title "), QStringLiteral("Frame5"), this);
    auto* titleRow = new QHBoxLayout(Frame5);
    auto* titleLabel = new QLabel(QStringLiteral("Title :"), Frame5);
    titleLabel->setObjectName(QStringLiteral("Label1_5"));
    titleRow->addWidget(titleLabel);
    TxtTitle = new QLineEdit(QStringLiteral("Customer Payment Report"), Frame5);
    TxtTitle->setObjectName(QStringLiteral("TxtTitle"));
    TxtTitle->setMaxLength(80);
    titleRow->addWidget(TxtTitle, 1);

    btnpreview = new QPushButton(QStringLiteral("Print Pre&view"), this);
    btnpreview->setObjectName(QStringLiteral("btnpreview"));
    btnprint = new QPushButton(QStringLiteral("&Print"), this);
    btnprint->setObjectName(QStringLiteral("btnprint"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : {btnprint, btnpreview}) {
        // Push buttons in a QDialog are auto-default otherwise, and Enter in a field would then
        // press one of them and start a report, while this form uses Enter to move between fields.
        b->setAutoDefault(false);
        b->setMinimumSize(pixels(1455, 375));
        bottom->addWidget(b);
    }
    connect(btnprint, &QPushButton::clicked, this, &ar_rptcash::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &ar_rptcash::btnpreview_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(Frame4);
    // The criteria panel is the one row with a stretch factor, so it takes the extra height when
    // the form is enlarged.
    layout->addWidget(Frame1, 1);
    layout->addWidget(Frame6);
    layout->addWidget(Frame2);
    layout->addWidget(Frame5);
    layout->addLayout(bottom);

    report::EnterMovesOn::install(
        this, {cmb_printers, Frame1->option(0), Frame1->option(1), Frame1->option(2), Option2[0],
               Option2[1], Combo1_2, TxtTitle, cmbBank});
}

// The pointer is stored first because loadBanks reads it. Failures of the printer list and of the
// bank query are caught and shown separately, so after either one the form still gets its dates
// and setLoading(false) is still reached.
void ar_rptcash::Form_Load(DirectTable* database) {
    m_db = database;
    Frame1->setLoading(true);
    Module1::centerForm(this);
    try {
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    Frame4->setDates(Clock::today(), Clock::today());
    loadBanks();
    Frame1->setLoading(false);
}

// Clears the list first, so a second call does not double the entries. "ALL" goes in before the
// query and stays at index 0 when the read fails; banks added before a failure stay too.
void ar_rptcash::loadBanks() {
    cmbBank->clear();
    cmbBank->addItem(QStringLiteral("ALL"));
    try {
        requireDatabase(m_db);
        Recordset rs =
            m_db->connection().query(QStringLiteral("SELECT uid FROM bank ORDER BY uid"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            cmbBank->addItem(Module1::nullToEmpty(rs.value(u"uid")));
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    cmbBank->setCurrentIndex(0);
}

// Changes only what is enabled or visible, not which radio button is checked. The print buttons
// read the radio button, so code that calls this slot directly must also check the matching button
// to get that report.
void ar_rptcash::Option2_Click(int index) {
    // By deposit covers every customer: the criteria and the group keep their values, greyed.
    const bool byCustomer = index == 0;
    Frame1->setEnabled(byCustomer);
    Frame2->setEnabled(byCustomer);
    Label4->setVisible(!byCustomer);
    cmbBank->setVisible(!byCustomer);
    ckCustName->setVisible(!byCustomer);
}

// The two radio buttons share a parent and exclude each other, and one is checked from the
// constructor on, so testing the first settles both cases.
void ar_rptcash::btnprint_Click() {
    Option2[0]->isChecked() ? printByCustomer(false) : printByDeposit(false);
}

void ar_rptcash::btnpreview_Click() {
    Option2[0]->isChecked() ? printByCustomer(true) : printByDeposit(true);
}

// The period is checked before anything else is gathered, and a refused period returns false with
// nothing printed. The customer criteria and the group are not read here, even though they keep
// their values on the form.
bool ar_rptcash::printByDeposit(bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    if (!Frame4->checkPeriodDates())
        return false;
    custpay::DepositRun run;
    run.from = Frame4->from();
    run.to = Frame4->to();
    // The choice is told by position: index 0 gives an empty string, meaning every bank, while
    // index 2 in "ALL, B1, B2" gives "B2".
    run.bank = cmbBank->currentIndex() > 0 ? cmbBank->currentText() : QString();
    run.names = ckCustName->isChecked();
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    setup.marginTop = 1900;
    const report::PageHeader header = custpay::depositHeader(
        TxtTitle->text().trimmed(), run.from, run.to, run.names, report::gReportUserId);
    report::PagedReport paged;
    // The callback holds references to locals of this function, so it may be used only while run
    // is executing. The database is checked inside it, so a null pointer raises its error within
    // the report run.
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        requireDatabase(m_db);
        report::ReportReader reader(m_db->connection());
        custpay::writeDeposits(w, reader, run);
    });
}

// Follows the same path as printByDeposit, but can also be refused by the filter rows, in which
// case no page setup is made.
bool ar_rptcash::printByCustomer(bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    if (!Frame4->checkPeriodDates())
        return false;
    custpay::CustomerRun run;
    run.from = Frame4->from();
    run.to = Frame4->to();
    // A combo box without a selection reports -1, which becomes 0, the first grouping; an index of
    // 2 stays 2.
    run.groupIndex = qMax(0, Combo1_2->currentIndex());
    run.joined = Frame1->mode() != report::CriteriaPanel::Mode::All;
    // Adds the panel's conditions on customer.uid to the SQL text and its parameters together.
    // Without a database the engine falls back to Sqlite so that no null pointer is followed here;
    // the run then stops at requireDatabase in the callback.
    if (!report::appendCriteriaTerms(
            *Frame1, QStringLiteral("customer.uid"), run.customerWhere, run.customerParams,
            m_db ? m_db->connection().engine() : Connection::Engine::Sqlite))
        return false;
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    setup.marginTop = 1900;
    const report::PageHeader header = custpay::customerHeader(
        TxtTitle->text().trimmed(), run.from, run.to,
        Frame1->criteriaText(QStringLiteral("Selected Cust No:")), report::gReportUserId);
    report::PagedReport paged;
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        requireDatabase(m_db);
        report::ReportReader reader(m_db->connection());
        custpay::writeCustomers(w, reader, run);
    });
}
