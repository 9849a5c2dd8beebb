/*
 * Runs the dialog for the A/P payment report. The constructor builds and connects the controls,
 * Form_Load supplies the database, the dates and the printers, and both buttons lead to
 * printPaymentReport. That method copies the fields into a run and a header and lets PagedReport
 * call back to write the pages. Form_Load must come before a report, since the callback fails
 * while no database is set.
 */
#include "reports/appayrpt/r_sales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/appayrpt/PaymentPages.h"
#include "ui/WindowPlacement.h"

r_sales::r_sales(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("r_sales"));
    setWindowTitle(QStringLiteral("A/P Payment Report"));

    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Printer :"), this));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(2800));
    printerRow->addWidget(cmb_printers, 1);
    // The activated signal comes from a choice by the user, not from code setting the index, so
    // filling the list does not choose a printer.
    connect(cmb_printers, &QComboBox::activated, this,
            [this] { report::choosePrinter(cmb_printers); });

    Frame1 = new report::PeriodRange(QString(), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setButtonsAfterBoxes(true);
    Frame1->setCalendarKey(true);
    Frame1->setEnterMovesOn(true);

    Check1 = new QCheckBox(QStringLiteral("Show Detail"), this);
    Check1->setObjectName(QStringLiteral("Check1"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Check1);
    buttons->addStretch();
    const QString captions[2] = {QStringLiteral("&Print"), QStringLiteral("Print Pre&view")};
    for (int i = 0; i < 2; ++i) {
        btnprint[i] = new QPushButton(captions[i], this);
        btnprint[i]->setObjectName(QStringLiteral("btnprint_%1").arg(i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // start a report instead of moving to the next field.
        btnprint[i]->setAutoDefault(false);
        btnprint[i]->setMinimumSize(pixels(1455), pixels(375));
        buttons->addWidget(btnprint[i]);
        // Index 0 prints and index 1 previews; i is captured by value because the loop variable is
        // gone when the click arrives.
        connect(btnprint[i], &QPushButton::clicked, this,
                [this, i] { printPaymentReport(i == 1); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    // The tab order is set apart from the layout: from the second calendar button to Print, then
    // Preview, and last to Show Detail, although the check box stands left of the buttons.
    setTabOrder(Frame1->calendarButton(1), btnprint[0]);
    setTabOrder(btnprint[0], btnprint[1]);
    setTabOrder(btnprint[1], Check1);
    report::EnterMovesOn::install(this, {cmb_printers});
}

void r_sales::Form_Load(DirectTable* database) {
    // A null database is accepted here, so the form can still open; the error appears when a
    // report is run.
    m_db = database;
    Frame1->setDates(Clock::today(), Clock::today());
    Module1::centerForm(this);
    // A failure to read the printers is shown and goes no further, leaving the form usable.
    try {
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
}

// The errors for a bad date or a missing database are thrown inside the callback, so they arise
// within the run rather than before it.
bool r_sales::printPaymentReport(bool preview) {
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = report::ReportProgram::options();
    setup.marginTop = 1900;
    appayrpt::PaymentRun run;
    run.from = Frame1->from();
    run.to = Frame1->to();
    run.detail = Check1->isChecked();
    report::PageHeader header = appayrpt::paymentHeader(Frame1->fromText(), Frame1->toText(),
                                                        run.detail, report::gReportUserId);
    report::PagedReport paged;
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        // The period is not checked before the run: a box that holds no date ends it here.
        if (!run.from.isValid() || !run.to.isValid())
            throw std::runtime_error("Type mismatch");
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        // writePayments finishes first, and its result then changes the same header object that
        // was handed to run. The lambda captures by reference for this reason: a copy would lose
        // the void titles.
        appayrpt::headVoidPages(header, appayrpt::writePayments(w, reader, run));
    });
}
