/*
 * Shows the customer statement dialog and turns its fields into one statement run. The constructor
 * builds the widgets and their connections; Form_Load then supplies the database, the company
 * block, the printers and the starting dates. Option2_Click and Check1_Click keep the from date's
 * visibility in step with the statement type and the payment box. Both buttons lead to
 * runDispatch, where currentRun reads and checks the fields before custstmt::runStatements prints
 * them.
 */
#include "reports/custstmt/ar_stment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/CompanyInfo.h"
#include "base/DbError.h"
#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/mm_frmcal.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "reports/common/AgingCriteriaPanel.h"
#include "reports/custstmt/StatementRun.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

using custstmt::StatementType;

namespace {

// The object names given here and in label() let findChild reach the widgets; the parent owns and
// deletes them.
QGroupBox* frame(const QString& caption, const QString& name, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    // Frame captions in dark blue.
    box->setStyleSheet(QStringLiteral("QGroupBox { color: #0000C0; }"));
    return box;
}

QLabel* label(const QString& caption, const QString& name, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

const QString& ar_stment::dateMessage() {
    static const QString text = QStringLiteral(
        "Date format or date invalid! Date format should be MM/DD/YY or "
        "MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997");
    return text;
}

ar_stment::ar_stment(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ar_stment"));
    setWindowTitle(QStringLiteral(" Customer Statement"));
    // setWindowFlags replaces the whole set, so the title bar and close button have to be listed
    // beside the fixed size hint.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    buildLayout();
}

ar_stment::~ar_stment() = default;

void ar_stment::buildLayout() {
    using WindowPlacement::pixels;

    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    printerRow->addWidget(label(QStringLiteral("Printer :"), QStringLiteral("Label1_2"), this));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3015));
    printerRow->addWidget(cmb_printers);

    // Makes the date box and calendar button of one index but does not place them; the caller puts
    // them in a layout. Index 0 is the statement date, 1 the as-of date and 2 the from date, and
    // the same index reaches btncal_Click.
    const auto dateBox = [this](int i, QWidget* parent) {
        meperiod[i] = new DateMaskEdit(parent);
        meperiod[i]->setObjectName(QStringLiteral("meperiod_%1").arg(i));
        meperiod[i]->setFixedWidth(pixels(1300));
        meperiod[i]->installEventFilter(this);
        btncal[i] = new QPushButton(QStringLiteral("..."), parent);
        btncal[i]->setObjectName(QStringLiteral("btncal_%1").arg(i));
        // The button takes no focus by mouse or Tab; btncal_Click moves the focus to the date box
        // itself.
        btncal[i]->setFocusPolicy(Qt::NoFocus);
        btncal[i]->setAutoDefault(false);
        btncal[i]->setFixedWidth(pixels(330));
        connect(btncal[i], &QPushButton::clicked, this, [this, i] { btncal_Click(i); });
    };

    Frame4 = frame(QStringLiteral("1.Select Date"), QStringLiteral("Frame4"), this);
    auto* dates = new QHBoxLayout(Frame4);
    dateBox(0, Frame4);
    dateBox(1, Frame4);
    dates->addWidget(label(QStringLiteral("Statement Date :"), QStringLiteral("Label1_6"), Frame4));
    dates->addWidget(meperiod[0]);
    dates->addWidget(btncal[0]);
    dates->addSpacing(pixels(300));
    dates->addWidget(
        label(QStringLiteral("Statement As of :"), QStringLiteral("Label1_3"), Frame4));
    dates->addWidget(meperiod[1]);
    dates->addWidget(btncal[1]);
    dates->addStretch();

    Frame1 = frame(QStringLiteral("2. Statement Type "), QStringLiteral("Frame1"), this);
    auto* type = new QGridLayout(Frame1);
    const QString typeCaptions[2] = {QStringLiteral("Standard"),
                                     QStringLiteral("All Transactions")};
    auto* types = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(typeCaptions[i], Frame1);
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        types->addWidget(Option2[i]);
        // clicked is not emitted by setChecked, so the preset below does not run Option2_Click
        // while the check boxes it touches are still to be built.
        connect(Option2[i], &QRadioButton::clicked, this, &ar_stment::Option2_Click);
    }
    types->addStretch();
    Option2[0]->setChecked(true);
    const auto check = [this](const QString& caption, const QString& name) {
        auto* box = new QCheckBox(caption, Frame1);
        box->setObjectName(name);
        return box;
    };
    Check1 = check(QStringLiteral("Show Payment"), QStringLiteral("Check1"));
    chkPDC = check(QStringLiteral("Show Postdate Check"), QStringLiteral("chkPDC"));
    ckCredit = check(QStringLiteral("Show Credit Apply"), QStringLiteral("ckCredit"));
    // toggled is emitted by setChecked as well as by the user, so Option2_Click also sets off
    // Check1_Click whenever it changes the tick.
    connect(Check1, &QCheckBox::toggled, this, &ar_stment::Check1_Click);
    dateBox(2, Frame1);
    Label1_0 = label(QStringLiteral("From Date :"), QStringLiteral("Label1_0"), Frame1);
    auto* fromRow = new QHBoxLayout;
    fromRow->addWidget(Check1);
    fromRow->addSpacing(pixels(200));
    fromRow->addWidget(Label1_0);
    fromRow->addWidget(meperiod[2]);
    fromRow->addWidget(btncal[2]);
    fromRow->addStretch();
    type->addLayout(types, 0, 0, 3, 1);
    type->addLayout(fromRow, 0, 1);
    type->addWidget(chkPDC, 1, 1);
    type->addWidget(ckCredit, 2, 1);
    type->setColumnStretch(1, 1);
    type->setColumnMinimumWidth(0, pixels(2000));
    // The from date's room is kept while it is hidden, so the frame never changes its layout.
    for (QWidget* w : {static_cast<QWidget*>(Label1_0), static_cast<QWidget*>(meperiod[2]),
                       static_cast<QWidget*>(btncal[2])}) {
        // sizePolicy() returns a copy, so the changed policy has to be set back on the widget.
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    // Matches the starting state: Standard chosen and Show Payment clear.
    showFromDate(false);

    Frame2 = report::agingCustomerPanel(QStringLiteral("3. Select Criteria "),
                                        QStringLiteral("Frame2"), this);

    SSFrame4 = frame(QStringLiteral("4. Remarks "), QStringLiteral("SSFrame4"), this);
    auto* remarks = new QVBoxLayout(SSFrame4);
    for (int i = 0; i < 2; ++i) {
        tremark[i] = new QLineEdit(SSFrame4);
        tremark[i]->setObjectName(QStringLiteral("tremark_%1").arg(i));
        tremark[i]->setMaxLength(70);
        remarks->addWidget(tremark[i]);
    }

    btnprint = new QPushButton(QStringLiteral("&Print"), this);
    btnprint->setObjectName(QStringLiteral("btnprint"));
    btnpreview = new QPushButton(QStringLiteral("Print Pre&view"), this);
    btnpreview->setObjectName(QStringLiteral("btnpreview"));
    for (QPushButton* b : {btnprint, btnpreview}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them instead of moving to the next field.
        b->setAutoDefault(false);
        b->setMinimumSize(pixels(1455, 375));
    }
    connect(btnprint, &QPushButton::clicked, this, &ar_stment::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &ar_stment::btnpreview_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnprint);
    buttons->addWidget(btnpreview);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(Frame4);
    layout->addWidget(Frame1);
    // The only row with a stretch factor, so the criteria panel takes the spare height.
    layout->addWidget(Frame2, 1);
    layout->addWidget(SSFrame4);
    layout->addLayout(buttons);
    setMinimumSize(pixels(6990, 6615));

    report::EnterMovesOn::install(this, {cmb_printers, Option2[0], Option2[1], meperiod[0],
                                         meperiod[1], meperiod[2], tremark[0], tremark[1]});
    // Each call places its second widget directly after its first, so the chain is built from
    // front to back. The panel's fields between option(0) and valueBox(3) are not ordered here.
    setTabOrder(cmb_printers, meperiod[0]);
    setTabOrder(meperiod[0], meperiod[1]);
    setTabOrder(meperiod[1], Option2[0]);
    setTabOrder(Option2[0], Option2[1]);
    setTabOrder(Option2[1], meperiod[2]);
    setTabOrder(meperiod[2], Frame2->option(0));
    setTabOrder(Frame2->valueBox(3), tremark[0]);
    setTabOrder(tremark[0], tremark[1]);
    setTabOrder(tremark[1], btnprint);
    setTabOrder(btnprint, btnpreview);
    setTabOrder(btnpreview, chkPDC);
    setTabOrder(chkPDC, Check1);
    setTabOrder(Check1, ckCredit);
}

// To be called once the form is built and before it is used. With a null database the company
// block stays empty and runDispatch refuses to print.
void ar_stment::Form_Load(DirectTable* database) {
    m_db = database;
    m_loading = true;
    Frame2->setLoading(true);
    Module1::centerForm(this);
    readCompanyHeader();
    // A printer list that cannot be read is reported, and loading goes on, so the dates are still
    // filled in.
    try {
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    const QDate today = Clock::today();
    meperiod[0]->setText(Module1::formatDateText(today));
    meperiod[1]->setText(Module1::formatDateText(today));
    // The from date starts at the first of the current month: on March 17 it is March 1.
    meperiod[2]->setText(Module1::formatDateText(QDate(today.year(), today.month(), 1)));
    Frame2->setLoading(false);
    m_loading = false;
    cmb_printers->setFocus();
}

void ar_stment::readCompanyHeader() {
    if (!m_db)
        return;
    try {
        const CompanyInfo c = readCompanyInfo(m_db->connection());
        // Kept in the form and copied into each run by currentRun, so a press of Print does not
        // read it again. When the read fails, m_company keeps what it held.
        m_company = {c.name, c.address1, c.address2, c.tel, c.fax};
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
}

bool ar_stment::fromDateShown() const {
    // isHidden() gives the box's own state. isVisible() would also be false while the form itself
    // is not on the screen.
    return !meperiod[2]->isHidden();
}

void ar_stment::showFromDate(bool on) {
    Label1_0->setVisible(on);
    meperiod[2]->setVisible(on);
    btncal[2]->setVisible(on);
}

void ar_stment::Option2_Click() {
    if (Option2[0]->isChecked()) {
        showFromDate(false);
        // Hiding the box under All Transactions leaves its tick alone, so it comes back as the
        // user left it.
        ckCredit->show();
        // The radio button has already changed when this runs, so Check1_Click takes its Standard
        // branch and the tick stays off.
        Check1->setChecked(false);
    } else {
        showFromDate(true);
        ckCredit->hide();
        // When this changes the tick, Check1_Click runs inside the call and sets the focus too.
        // When the box was ticked already no signal comes, and the focus line below does it alone.
        Check1->setChecked(true);
        meperiod[2]->setFocus();
    }
}

// Runs after the tick has changed, whether by the user or by setChecked. Under Standard the from
// date follows the tick; under All Transactions a cleared tick is put back.
void ar_stment::Check1_Click() {
    if (Check1->isChecked()) {
        showFromDate(true);
        meperiod[2]->setFocus();
    } else if (Option2[0]->isChecked()) {
        showFromDate(false);
    } else {
        // All transactions always list the payments.
        showFromDate(true);
        // Enters this method a second time through toggled, now by the first branch. That branch
        // leaves the tick alone, so the recursion ends there.
        Check1->setChecked(true);
    }
}

void ar_stment::btncal_Click(int index) {
    mm_frmcal calendar(this);
    calendar.getCntr(meperiod[index], 0, 0);
    Dialogs::execDialog(calendar);
    // The returning focus passes through eventFilter, so the date stands selected when the
    // calendar closes.
    meperiod[index]->setFocus();
}

bool ar_stment::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The selection waits for the next turn of the event loop. The box is the timer's context
        // object, so the call is dropped if the box is destroyed first.
        for (DateMaskEdit* box : meperiod) {
            // The whole date is selected, so that typing replaces it; after the box's own
            // placing of the caret.
            if (watched == box)
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    // The event is passed on rather than consumed, since the box still has to handle its own focus
    // change.
    return QDialog::eventFilter(watched, event);
}

// Checks the boxes in index order and stops at the first without a date, so one message appears
// and the focus lands on the box it concerns.
bool ar_stment::checkPeriodDates(bool needsFrom) {
    for (int i : {0, 1, 2}) {
        // A from date that the run does not use may stay incomplete without holding up the
        // printing.
        if (i == 2 && !needsFrom)
            break;
        if (meperiod[i]->hasDate())
            continue;
        Dialogs::message(dateMessage(), QString::fromLatin1(Module1::kReportTitle),
                         MsgIcon::Warning);
        meperiod[i]->setFocus();
        return false;
    }
    return true;
}

// Reads the form into one run. No value means an entry was refused; a run with Layout::None means
// the Format text names no layout, and its other fields keep their defaults. runDispatch stops on
// either.
std::optional<custstmt::StatementRun> ar_stment::currentRun(bool preview) {
    custstmt::StatementRun run;
    custstmt::StatementRequest& r = run.request;
    r.type = Option2[0]->isChecked() ? StatementType::Standard : StatementType::AllTransactions;
    const QString format =
        IniFile::read(report::gConfigPath, QStringLiteral("ST"), QStringLiteral("Format"));
    run.layout = custstmt::layoutFor(format, r.type);
    if (run.layout == custstmt::Layout::None)
        return run;
    r.showPayments = Check1->isChecked();
    // The credit box may still be ticked while hidden under All Transactions, so the type is
    // tested as well.
    r.showCredits = ckCredit->isChecked() && r.type == StatementType::Standard;
    r.showPostdated = chkPDC->isChecked();
    // The from date counts where a list of the period is printed.
    const bool needsFrom =
        run.layout == custstmt::Layout::AllTransactions ||
        (run.layout == custstmt::Layout::Standard && (r.showPayments || r.showCredits)) ||
        (run.layout == custstmt::Layout::TwoPartForm && r.type == StatementType::AllTransactions);
    // Standard with payments and credits both clear needs no from date; ticking either one makes
    // it required. The two-part form goes by the statement type alone, so a ticked Show Payment
    // does not ask for the date there.
    if (!checkPeriodDates(needsFrom))
        return std::nullopt;
    r.statementDate = meperiod[0]->date();
    r.asOf = meperiod[1]->date();
    if (needsFrom)
        r.from = meperiod[2]->date();
    // Taken at the press, not at loading: a form left open past midnight ages from the new day,
    // although its date boxes keep their text.
    r.today = Clock::today();
    switch (Frame2->mode()) {
        case report::CriteriaPanel::Mode::All:
            r.mode = custstmt::CustomerMode::All;
            break;
        case report::CriteriaPanel::Mode::Range:
            r.mode = custstmt::CustomerMode::Range;
            r.rangeFrom = Frame2->rangeBox(0)->text();
            r.rangeTo = Frame2->rangeBox(1)->text();
            break;
        case report::CriteriaPanel::Mode::Filter: {
            r.mode = custstmt::CustomerMode::Filter;
            const std::optional<QList<report::FilterRow>> rows = Frame2->readFilterRows();
            // No value ends the press. An empty list is something else and would go on as a filter
            // without rows.
            if (!rows)
                return std::nullopt;
            r.rows = *rows;
            break;
        }
    }
    r.remark1 = tremark[0]->text();
    r.remark2 = tremark[1]->text();
    run.company = m_company;
    run.device = cmb_printers->currentText();
    run.preview = preview;
    return run;
}

void ar_stment::btnprint_Click() {
    runDispatch(false);
}

void ar_stment::btnpreview_Click() {
    runDispatch(true);
}

void ar_stment::runDispatch(bool preview) {
    const std::optional<custstmt::StatementRun> run = currentRun(preview);
    // Comes before the database test, so a Format text without a layout ends the press silently
    // even when no database is open.
    if (!run || run->layout == custstmt::Layout::None)
        return;
    if (!m_db) {
        Dialogs::message(QStringLiteral("The database is not open."),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::None);
        return;
    }
    // The result is not used: a failed run has already shown its message, and the form stays open
    // with its entries for another press.
    custstmt::runStatements(m_db->connection(), *run);
}
