/*
 * Builds a listing form from its descriptor and turns the choices made on it into one paged
 * listing. The buttons go through m_builder, which the constructor points at printListing;
 * reportNumber condenses the report type and the memo checks into the number that selects the
 * listing's descriptor. printListing checks the period and collects the criteria before it starts
 * a document, then writes the pages from the database that Form_Load stored.
 */
#include "reports/common/ListingForm.h"

#include <QCheckBox>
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
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/common/CriteriaTerms.h"
#include "reports/common/ReportFormParts.h"
#include "ui/WindowPlacement.h"

namespace listing {

namespace {

// Frame captions in dark blue.
void blueCaption(QGroupBox* box) {
    box->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    blueCaption(box);
    return box;
}

}  // namespace

ListingForm::ListingForm(FormDescriptor descriptor, QWidget* parent)
    : QDialog(parent), m_desc(std::move(descriptor)) {
    using WindowPlacement::pixels;
    setObjectName(m_desc.objectName);
    setWindowTitle(m_desc.caption);
    setMinimumWidth(pixels(m_desc.widthTwips));

    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    printerRow->addWidget(new QLabel(QStringLiteral("Printer :"), this));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3500));
    printerRow->addWidget(cmb_printers);
    // activated is emitted for a choice by the user and not for a change from code, so filling the
    // list in Form_Load does not choose a printer.
    connect(cmb_printers, &QComboBox::activated, this,
            [this] { report::choosePrinter(cmb_printers); });

    m_period = new report::PeriodRange(QStringLiteral("1. Select Period "), this);
    m_period->setObjectName(QStringLiteral("Frame4"));
    m_period->setButtonsAfterBoxes(true);
    m_period->setEnterMovesOn(true);

    m_criteria = new report::CriteriaPanel(m_desc.criteria, this);
    m_criteria->setObjectName(QStringLiteral("Frame1"));
    blueCaption(m_period);
    blueCaption(m_criteria);

    QGroupBox* Frame6 = frame(QStringLiteral("Frame6"), QStringLiteral("3. Report Type "), this);
    auto* types = new QHBoxLayout(Frame6);
    // A button's position in Option2 is the type number that reportNumber and Option2_Click work
    // with, so the order of the captions matters.
    for (int i = 0; i < m_desc.reportTypes.size(); ++i) {
        auto* b = new QRadioButton(m_desc.reportTypes.at(i), Frame6);
        b->setObjectName(QStringLiteral("Option2_%1").arg(i));
        Option2.append(b);
        types->addWidget(b);
        // Connected to clicked and not toggled: checking the first button below, from code, does
        // not run Option2_Click.
        connect(b, &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    types->addStretch();
    if (!Option2.isEmpty())
        Option2.first()->setChecked(true);
    // Without report types the frame is hidden but still exists, and reportNumber falls back to
    // type 0.
    Frame6->setVisible(!Option2.isEmpty());

    QGroupBox* Frame2 = frame(QStringLiteral("Frame2"), m_desc.groupFrameCaption, this);
    auto* groupRow = new QHBoxLayout(Frame2);
    groupRow->addWidget(new QLabel(QStringLiteral("Group By:"), Frame2));
    Combo1_2 = new QComboBox(Frame2);
    Combo1_2->setObjectName(QStringLiteral("Combo1_2"));
    Combo1_2->addItems(m_desc.groupCaptions);
    Combo1_2->setMinimumWidth(pixels(2000));
    groupRow->addWidget(Combo1_2);
    groupRow->addStretch();
    // Without captions the list is empty and its current index is -1, which printListing raises to
    // 0.
    Frame2->setVisible(!m_desc.groupCaptions.isEmpty());

    QGroupBox* Frame5 = frame(QStringLiteral("Frame5"), m_desc.titleFrameCaption, this);
    Text2 = report::addTitleRow(Frame5, m_desc.defaultTitle);

    auto* bottom = new QHBoxLayout;
    if (m_desc.memoChecks) {
        auto* checks = new QVBoxLayout;
        Check1 = new QCheckBox(QStringLiteral("Print  Credit Memo Only"), this);
        Check1->setObjectName(QStringLiteral("Check1"));
        Check2 = new QCheckBox(QStringLiteral("Print  Invoice Only"), this);
        Check2->setObjectName(QStringLiteral("Check2"));
        checks->addWidget(Check1);
        checks->addWidget(Check2);
        bottom->addLayout(checks);
        // clicked again, not toggled: when Check_Click unchecks the other box from code, that box
        // does not call back and overwrite the title just set.
        connect(Check1, &QCheckBox::clicked, this, [this] { Check_Click(0); });
        connect(Check2, &QCheckBox::clicked, this, [this] { Check_Click(1); });
    }
    // This single check does not change the report number; reportNumber reads Check1 only when
    // memoChecks is set.
    if (!m_desc.checkCaption.isEmpty()) {
        Check1 = new QCheckBox(m_desc.checkCaption, this);
        Check1->setObjectName(m_desc.checkName);
        bottom->addWidget(Check1);
        report::EnterMovesOn::install(this, {Check1});
    }
    bottom->addStretch();
    // Sets both button pointers, so the connections have to come after it.
    report::addPrintButtons(this, bottom, btnprint, btnpreview);
    connect(btnprint, &QPushButton::clicked, this, &ListingForm::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &ListingForm::btnpreview_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(m_period);
    layout->addWidget(m_criteria);
    layout->addWidget(Frame6);
    layout->addWidget(Frame2);
    layout->addWidget(Frame5);
    layout->addLayout(bottom);

    // The memo checks exist only with memoChecks, which is why they are added in a separate step.
    report::EnterMovesOn::install(this, {cmb_printers, Combo1_2, Text2});
    if (m_desc.memoChecks)
        report::EnterMovesOn::install(this, {Check1, Check2});
    // The result of printListing is dropped here, so the form stays open after a run whether it
    // succeeded or not.
    m_builder = [this](int report, bool preview) { printListing(report, preview); };
    m_period->setCalendarKey(m_desc.calendarKey);
    if (!m_desc.filterOption)
        m_criteria->option(2)->hide();
    if (m_desc.toPickToTitle)
        m_criteria->setFocusAfterToPick(Text2);
}

void ListingForm::Form_Load(DirectTable* database) {
    m_db = database;
    // Marks the panel as loading until the start-up values are in place. A printer list that
    // cannot be filled is reported, and the load goes on.
    m_criteria->setLoading(true);
    Module1::centerForm(this);
    try {
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    // Both ends are today, so the form opens on a period of one day.
    m_period->setDates(Clock::today(), Clock::today());
    m_criteria->setLoading(false);
}

int ListingForm::reportNumber() const {
    int type = 0;
    for (int i = 0; i < Option2.size(); ++i) {
        if (Option2.at(i)->isChecked())
            type = i;
    }
    if (!m_desc.memoChecks)
        return type;
    const int only = Check1->isChecked() ? 2 : Check2->isChecked() ? 1 : 0;
    // Each type takes three numbers in a row: both kinds, invoices only, credit memos only. Type 1
    // with the credit memo check gives 1 * 3 + 2 = 5, and type 2 with neither check gives 6. The
    // descriptor's listings have to follow this order.
    return type * 3 + only;
}

// Index 0 is the credit memo check and 1 the invoice check; 1 - index is the other of the pair.
// Checking one unchecks the other, so at most one stays on, though both may be off. Either way the
// title box is overwritten, including a title the user typed.
void ListingForm::Check_Click(int index) {
    QCheckBox* clicked = check(index);
    QCheckBox* other = check(1 - index);
    if (clicked->isChecked()) {
        other->setChecked(false);
        Text2->setText(index ? m_desc.invoiceTitle : m_desc.creditTitle);
    } else {
        Text2->setText(m_desc.defaultTitle);
    }
}

// A negative plainType means that the form has no plain type, and a click on a type then changes
// nothing else. Otherwise a click on whichever type puts the criteria and the grouping back to
// their first choice.
void ListingForm::Option2_Click(int index) {
    if (m_desc.plainType < 0)
        return;
    const bool plain = index == m_desc.plainType;
    // setChecked emits no clicked signal, so the panel's handler is called directly to bring its
    // controls in line. This comes before option 2 is disabled, which therefore never happens
    // while that option is the checked one.
    if (!m_criteria->option(0)->isChecked()) {
        m_criteria->option(0)->setChecked(true);
        m_criteria->Option_Click(0);
    }
    m_criteria->option(2)->setEnabled(!plain);
    Combo1_2->setCurrentIndex(0);
    Combo1_2->setEnabled(!plain);
}

void ListingForm::btnprint_Click() {
    m_builder(reportNumber(), false);
}

void ListingForm::btnpreview_Click() {
    m_builder(reportNumber(), true);
}

// Returns false without starting a document when the period or the criteria are refused; from then
// on the result is that of the paged run.
bool ListingForm::printListing(int reportNo, bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    if (!m_period->checkPeriodDates())
        return false;
    const ListingDescriptor& d = m_desc.listing(reportNo);
    ListingRun run;
    run.from = m_period->from();
    run.to = m_period->to();
    // The index is -1 when there are no group captions; the listing then runs with group 0.
    run.groupIndex = qMax(0, Combo1_2->currentIndex());
    // The terms are built on the uid column of the listing's master table, with their values kept
    // apart as parameters. The engine is needed for the SQL; without a database SQLite stands in,
    // and the run below then ends in the DbError.
    if (!report::appendCriteriaTerms(
            *m_criteria, d.master.table + QStringLiteral(".uid"), run.masterWhere, run.masterParams,
            m_db ? m_db->connection().engine() : Connection::Engine::Sqlite))
        return false;

    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    setup.marginTop = d.marginTop;
    // Built from the controls before the run starts, so the title and criteria are those at the
    // moment of the click.
    const report::PageHeader header = pageHeader(d, run.from, run.to);
    report::PagedReport paged;
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        writeListing(w, reader, d, run);
    });
}

report::PageHeader ListingForm::pageHeader(const ListingDescriptor& d, QDate from, QDate to) const {
    report::PageHeader header;
    header.title = Text2->text().trimmed();
    // Gives the caption followed by mm/dd/yy~mm/dd/yy; the criteria follow after " ," only if
    // there are some, so a listing without criteria has no trailing comma.
    QString line = m_desc.dateCaption + NumberFormat::formatDate(from, u"mm/dd/yy") + u'~' +
                   NumberFormat::formatDate(to, u"mm/dd/yy");
    const QString criteria = m_criteria->criteriaText(m_desc.rangeCaption);
    if (!criteria.isEmpty())
        line += QStringLiteral(" ,") + criteria;
    header.criteriaLines = {line};
    header.userId = report::gReportUserId;
    header.headingRows = headingRows(d);
    header.headingBold = d.boldHeadings;
    return header;
}

}  // namespace listing
