/*
 * Builds the dialog that collects a printer, a period and a title, and runs the voided transaction
 * list from them. The constructor creates and wires the widgets; Form_Load then supplies the
 * database, the printer names and the starting dates, so it has to come before the first print.
 * Both buttons end in printVoidList and differ only in the preview flag. The form keeps just the
 * pointer to the database, which must stay alive as long as reports can be run.
 */
#include "reports/voidrpt/mm_rsvoid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Clock.h"
#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/common/ReportFormParts.h"
#include "reports/voidrpt/VoidList.h"
#include "ui/DateMaskEdit.h"
#include "ui/WindowPlacement.h"

mm_rsvoid::mm_rsvoid(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("mm_rsvoid"));
    setWindowTitle(QStringLiteral(" Voided Transaction Report"));
    setMinimumWidth(pixels(6300));

    auto* printerRow = new QHBoxLayout;
    auto* printerLabel = new QLabel(QStringLiteral("Printer :"), this);
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3500));
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(cmb_printers, 1);

    m_period = new report::PeriodRange(QStringLiteral("1. Select Period "), this);
    m_period->setObjectName(QStringLiteral("Frame4"));
    m_period->setButtonsAfterBoxes(true);

    Frame5 = new QGroupBox(QStringLiteral("2. Report Title "), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Text2 = report::addTitleRow(Frame5, QStringLiteral("Voided Transaction Report"));

    btnprint = new QPushButton(QStringLiteral("&Print"), this);
    btnprint->setObjectName(QStringLiteral("btnprint"));
    btnpreview = new QPushButton(QStringLiteral("Print Pre&view"), this);
    btnpreview->setObjectName(QStringLiteral("btnpreview"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnprint, btnpreview}) {
        // Push buttons in a QDialog are auto-default, so without this Enter in the title box could
        // start a report.
        b->setAutoDefault(false);
        b->setMinimumWidth(pixels(1400));
        buttons->addWidget(b);
    }
    connect(btnprint, &QPushButton::clicked, this, &mm_rsvoid::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &mm_rsvoid::btnpreview_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(m_period);
    layout->addWidget(Frame5);
    layout->addLayout(buttons);

    // Only the way into and out of the period group is chained here; the order between its first
    // box and its second calendar button is not set by this form.
    setTabOrder(cmb_printers, m_period->box(0));
    setTabOrder(m_period->calendarButton(1), Text2);
    setTabOrder(Text2, btnprint);
    setTabOrder(btnprint, btnpreview);
}

void mm_rsvoid::Form_Load(DirectTable* database) {
    m_db = database;
    Module1::centerForm(this);
    try {
        // A failure to list the printers is shown and the load goes on, so the dates below are
        // still set.
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    m_period->setDates(Clock::today(), Clock::today());
}

void mm_rsvoid::btnprint_Click() {
    printVoidList(false);
}

void mm_rsvoid::btnpreview_Click() {
    printVoidList(true);
}

void mm_rsvoid::printVoidList(bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    if (!m_period->checkPeriodDates())
        return;
    // The callback below captures these locals by reference, so it may run only while this method
    // has not returned.
    const QDate from = m_period->from();
    const QDate to = m_period->to();
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    setup.landscape = true;
    report::PageHeader header;
    header.title = Text2->text().trimmed();
    header.criteriaLines = {QStringLiteral("Selected Date :") + m_period->fromText() + u'~' +
                            m_period->toText()};
    header.userId = report::gReportUserId;
    report::PagedReport paged;
    paged.run(setup, header, preview, [&](page::PageWriter& w) {
        // The pointer is null until Form_Load has run. Testing it inside the callback raises the
        // error from within the report run, not ahead of it.
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        voidrpt::printVoidList(w, reader, from, to);
    });
}
