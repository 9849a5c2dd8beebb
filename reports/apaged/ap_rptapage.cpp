/*
 * Runs the payables aging dialog, from its criteria to the printed or previewed pages. The
 * constructor builds the widgets, and Form_Load then supplies the database and the vendor list
 * that later runs use. Either button ends in run, which takes the aging as of today or as of a
 * past date by the choice in Combo3. Both ways meet in printPages, where the model is read and
 * drawn inside the function handed to PagedReport.
 */
#include "reports/apaged/ap_rptapage.h"

#include <QCheckBox>
#include <QComboBox>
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
#include "common/mm_frmcal.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/aging/AsOfRebuild.h"
#include "reports/aging/PayablesModel.h"
#include "reports/aging/PayablesPages.h"
#include "reports/common/AgingCriteriaPanel.h"
#include "reports/common/ReportFormParts.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

using aging::AgingCriteria;
using aging::CustomerChoice;

namespace {

// The caller's name becomes the object name, and the parent owns the box. The style's selector
// matches group boxes, so the labels and lists inside keep their own colours.
QGroupBox* frame(const QString& caption, const QString& name, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("QGroupBox { color: #0000C0; }"));
    return box;
}

}  // namespace

ap_rptapage::ap_rptapage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ap_rptapage"));
    setWindowTitle(QStringLiteral(" AP Aged Invoice Report"));
    // The widgets must exist before the connections below use them.
    buildLayout();
    connect(btnprint, &QPushButton::clicked, this, &ap_rptapage::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &ap_rptapage::btnpreview_Click);
    // activated comes only from the user's choice, not from an index set in code, which is why the
    // constructor calls Combo3_Click itself at the end.
    connect(Combo3, &QComboBox::activated, this, &ap_rptapage::Combo3_Click);
    connect(btncal, &QPushButton::clicked, this, [this] {
        mm_frmcal calendar(this);
        calendar.getCntr(meperiod);
        Dialogs::execDialog(calendar);
    });
    Combo3_Click(0);
}

ap_rptapage::~ap_rptapage() = default;

void ap_rptapage::buildLayout() {
    using WindowPlacement::pixels;
    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    printerRow->addWidget(new QLabel(QStringLiteral("Printer :"), this));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3015));
    printerRow->addWidget(cmb_printers);

    Frame1 = report::agingCriteriaPanel(
        report::agingVendorCriteria(QStringLiteral("1. Select Criteria ")),
        QStringLiteral("Frame1"), this);
    // Row 1 starts on "Vendor No", row 2 on no field; both on "Begin With".
    Frame1->fieldList(0)->setCurrentIndex(0);
    Frame1->fieldList(1)->setCurrentIndex(-1);
    for (int r = 0; r < 2; ++r) {
        Frame1->conditionList(r)->setCurrentIndex(0);
        Frame1->Combo2_Click(r);
    }

    Frame2 = frame(QStringLiteral("2. Group Option"), QStringLiteral("Frame2"), this);
    auto* group = new QHBoxLayout(Frame2);
    group->addWidget(new QLabel(QStringLiteral("Group By:"), Frame2));
    Combo1_2 = new QComboBox(Frame2);
    Combo1_2->setObjectName(QStringLiteral("Combo1_2"));
    // The position of a caption goes unchanged into the criteria as the group, so the order of
    // this list carries meaning.
    Combo1_2->addItems(aging::payablesGroupCaptions());
    group->addWidget(Combo1_2, 1);

    Frame4_1 = frame(QStringLiteral("3. Select Aging Date "), QStringLiteral("Frame4_1"), this);
    auto* date = new QHBoxLayout(Frame4_1);
    date->addWidget(new QLabel(QStringLiteral("Aging Date :"), Frame4_1));
    Combo3 = new QComboBox(Frame4_1);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    // Combo3_Click and run go by position: 0 (or no choice, -1) ages as of today, 1 as of the date
    // entered.
    Combo3->addItems({QStringLiteral("None"), QStringLiteral("=")});
    date->addWidget(Combo3);
    meperiod = new DateMaskEdit(Frame4_1);
    meperiod->setObjectName(QStringLiteral("meperiod_2"));
    // Room for one digit more than MM/DD/YYYY, plus 16 pixels.
    meperiod->setMinimumWidth(
        meperiod->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    date->addWidget(meperiod);
    btncal = new QPushButton(QStringLiteral("..."), Frame4_1);
    btncal->setObjectName(QStringLiteral("btncal_2"));
    // In a dialog a push button is otherwise an auto default one, which Enter could press.
    btncal->setAutoDefault(false);
    btncal->setFixedWidth(pixels(330));
    date->addWidget(btncal);
    date->addStretch();

    Frame5 = frame(QStringLiteral("4. Report Title "), QStringLiteral("Frame5"), this);
    Text2 = report::addTitleRow(Frame5, QStringLiteral("AP Aged Invoice Report"));

    CkDet = new QCheckBox(QStringLiteral("Summary Only"), this);
    CkDet->setObjectName(QStringLiteral("CkDet"));
    btnprint = new QPushButton(QStringLiteral("&Print"), this);
    btnprint->setObjectName(QStringLiteral("btnprint"));
    btnpreview = new QPushButton(QStringLiteral("Print Pre&view"), this);
    btnpreview->setObjectName(QStringLiteral("btnpreview"));
    for (QPushButton* b : {btnprint, btnpreview}) {
        b->setAutoDefault(false);
        b->setMinimumSize(pixels(1455, 375));
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CkDet);
    bottom->addStretch();
    bottom->addWidget(btnprint);
    bottom->addWidget(btnpreview);

    auto* groupDate = new QHBoxLayout;
    groupDate->addWidget(Frame2, 1);
    groupDate->addWidget(Frame4_1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(Frame1, 1);
    layout->addLayout(groupDate);
    layout->addWidget(Frame5);
    layout->addLayout(bottom);
    // The larger of the two in each direction: a layout wider but lower than the fixed size gives
    // its own width and the fixed height.
    setMinimumSize(layout->sizeHint().expandedTo(pixels(6945, 4500)));

    // Enter moves on from the lists and the title; the date box keeps it.
    report::EnterMovesOn::install(this, {cmb_printers, Combo1_2, Text2});
}

// The as-of run covers all vendors ungrouped, so a past date disables both frames and puts them
// back to their first choice. Going back to None enables them again but does not restore what was
// chosen before.
void ap_rptapage::Combo3_Click(int index) {
    const bool today = index < 1;
    Frame1->setEnabled(today);
    Frame2->setEnabled(today);
    if (!today) {
        Frame1->option(0)->setChecked(true);
        // setChecked emits no clicked signal, so the handler is called by hand.
        Frame1->Option_Click(0);
        Combo1_2->setCurrentIndex(0);
    }
}

// The pointer is kept and used again at each run, so the database must outlive the dialog's use.
// With null no vendors are loaded, and a run fails inside printPages.
void ap_rptapage::Form_Load(DirectTable* database) {
    m_db = database;
    Frame1->setLoading(true);
    Module1::centerForm(this);
    try {
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    // Tried apart from the printers, so that a failure there still lets the vendors load. As both
    // failures are caught, setLoading(false) is reached after either.
    try {
        if (m_db)
            m_vendors = aging::AgingLists::loadVendors(m_db->connection());
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    Frame1->setLoading(false);
}

void ap_rptapage::btnprint_Click() {
    run(false);
}

void ap_rptapage::btnpreview_Click() {
    run(true);
}

void ap_rptapage::run(bool preview) {
    if (Combo3->currentIndex() < 1)
        printAging(preview);
    else
        printAgingAsOf(preview);
}

void ap_rptapage::printAging(bool preview) {
    AgingCriteria c;
    // Converted by number: the panel's modes and CustomerChoice must keep the same values.
    c.choice = CustomerChoice(int(Frame1->mode()));
    c.from = Frame1->rangeBox(0)->text();
    c.to = Frame1->rangeBox(1)->text();
    if (c.choice == CustomerChoice::Filter) {
        // No rows at all (nullopt) ends the run here without printing.
        const std::optional<QList<report::FilterRow>> rows = Frame1->readFilterRows();
        if (!rows)
            return;
        c.rows = *rows;
    }
    c.group = Combo1_2->currentIndex();
    printPages(preview, false, c, std::nullopt);
}

// The date is checked before anything is read, since printPages takes it without a test.
void ap_rptapage::printAgingAsOf(bool preview) {
    const QDate d = meperiod->date();
    if (!d.isValid()) {
        Dialogs::message(QStringLiteral("Date format or date invalid! Date format should be "
                                        "MM/DD/YY or MM/DD/YYYY format! ex) 03/15/97  or  "
                                        "03/15/1997"),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::Warning);
        meperiod->setFocus();
        return;
    }
    // Every vendor, never grouped.
    printPages(preview, true, AgingCriteria(), d);
}

// agingDate must hold a value when asOf is true; otherwise it is not looked at.
void ap_rptapage::printPages(bool preview, bool asOf, const AgingCriteria& criteria,
                             std::optional<QDate> agingDate) {
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = report::ReportProgram::options();
    setup.marginTop = 1900;
    aging::PayablesHeaderInput in;
    in.title = Text2->text();
    in.criteria = criteria;
    in.userId = report::gReportUserId;
    in.asOf = asOf;
    in.agingDateText = meperiod->text();
    // The same check box decides below whether document lines are read, so the model and the pages
    // agree on Summary Only.
    const aging::PayablesOptions options{CkDet->isChecked(), asOf};
    report::PagedReport paged;
    // The function takes the locals by reference, so it may be called only while run is at work.
    paged.run(setup, aging::payablesHeader(in), preview, [&](page::PageWriter& w) {
        // Thrown from inside the drawing function, so a missing database surfaces through run and
        // not before it.
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        aging::AgingModel model;
        // The as-of request carries no criteria, while the other branch passes them on with
        // today's date as the day to age from.
        if (asOf) {
            aging::AsOfRequest r;
            r.asOf = *agingDate;
            r.ledger = aging::Ledger::Payables;
            // Summary Only prints the vendors' sums alone.
            r.documentLines = !CkDet->isChecked();
            model = aging::buildAsOf(reader, r);
        } else {
            // Summary Only prints the sums alone, which the database adds up.
            model = aging::buildPayables(reader, m_vendors, criteria, Clock::today(),
                                         !CkDet->isChecked());
        }
        // Reading ends before drawing starts: the pages need only the model and the vendors
        // already in memory.
        reader.end();
        aging::drawPayablesPages(w, model, m_vendors, options);
    });
}
