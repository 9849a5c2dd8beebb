/*
 * Lets the user choose how receivables are aged, then prints, previews or exports the result. A
 * click on a control goes to m_state, which settles what it changes elsewhere, and applyState
 * copies that back onto the widgets. Print and Print Preview go through m_state.run to a builder
 * on the form itself or on m_asOf; the page builders meet in runPages, the exports in saveExport.
 * AR type, document kind, title and date live only in their widgets and are read when a builder
 * runs. Form_Load has to come first, since it supplies the database and the lists.
 */
#include "reports/araged/ar_rptarage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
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
#include "reports/aging/AgingPageHeader.h"
#include "reports/aging/AsOfRebuild.h"
#include "reports/aging/DetailPages.h"
#include "reports/aging/ExportFile.h"
#include "reports/aging/SummaryPages.h"
#include "reports/common/AgingCriteriaPanel.h"
#include "reports/common/ReportFormParts.h"
#include "ui/BusyCursor.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/page/PageWriter.h"

using aging::AgingCriteria;
using aging::CustomerChoice;

namespace {

// The parent owns the box, so callers keep a plain pointer and delete nothing. The object name
// makes the frame findable through Qt's findChild.
QGroupBox* frame(const QString& caption, const QString& name, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    // Frame captions in dark blue.
    box->setStyleSheet(QStringLiteral("QGroupBox { color: #0000C0; }"));
    return box;
}

// The position of an entry is its meaning: currentCriteria passes the bare index on as group, sort
// or period, so reordering the entries changes what a choice selects.
QComboBox* list(const QString& name, const QStringList& entries, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(entries);
    box->setCurrentIndex(0);
    return box;
}

// The form's builders as of the aging date, behind the builder interface.
class FormAsOfBuilders : public AgingBuilders {
public:
    // The form already implements AgingBuilders for today's set, so it can't implement the same
    // interface a second time for the aging date. This adapter forwards to the differently named
    // methods instead. The form owns it through m_ownAsOf, so the reference stays valid as long as
    // the adapter lives.
    explicit FormAsOfBuilders(ar_rptarage& form) : m_form(form) {}
    void printAging(bool preview) override { m_form.printAgingAsOf(preview); }
    void printAgingSummary(bool preview) override { m_form.printAgingSummaryAsOf(preview); }
    void exportAging() override { m_form.exportAgingAsOf(); }

private:
    ar_rptarage& m_form;
};

// Indexed by the Option2 buttons: 0 invoices, 1 deposits, 2 both. The order therefore has to match
// aging::documentKindCaptions(). The first entry is also the title the form opens with.
QStringList titles() {
    return {QStringLiteral("Aged Invoice Report (A/R)"), QStringLiteral("Open Deposit Report"),
            QStringLiteral("Aged Invoice and Deposit Report (A/R)")};
}

}  // namespace

// Members are initialised in the order the class declares them, and m_asOf takes its pointer from
// m_ownAsOf, so m_ownAsOf must stay declared before it. The adapter receives the form while it is
// still being built, which works because it only stores the reference.
ar_rptarage::ar_rptarage(bool sixColumns, QWidget* parent)
    : QDialog(parent),
      m_six(sixColumns),
      m_state(sixColumns),
      m_ownAsOf(std::make_unique<FormAsOfBuilders>(*this)),
      m_asOf(m_ownAsOf.get()) {
    setObjectName(QStringLiteral("ar_rptarage"));
    setWindowTitle(m_state.caption());
    // The order is fixed: connectHandlers and applyState dereference the widgets buildLayout
    // creates, and the widget pointers have no value before that. buildLayout in turn reads the
    // group captions from m_state. The last step puts the starting choices of the state on the
    // controls.
    buildLayout();
    connectHandlers();
    applyState();
}

ar_rptarage::~ar_rptarage() = default;

// Creates the widgets first and arranges them afterwards. Qt's parent ownership deletes them with
// the dialog. Hidden controls are still built, because handlers, applyState and currentCriteria
// use them whether they show or not.
void ar_rptarage::buildLayout() {
    using WindowPlacement::pixels;
    setMinimumSize(pixels(m_six ? 6930 : 6945, m_six ? 5940 : 5985));

    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    auto* printerLabel = new QLabel(QStringLiteral("Printer :"), this);
    printerLabel->setObjectName(QStringLiteral("Label1_2"));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3015));
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(cmb_printers);

    // The AR type above the criteria, so that neither covers the other.
    Frame7 = frame(QStringLiteral("1. Select AR Type "), QStringLiteral("Frame7"), this);
    auto* types = new QHBoxLayout(Frame7);
    const QStringList typeCaptions = aging::arTypeCaptions();
    for (int i = 0; i < 3; ++i) {
        OptHF[i] = new QRadioButton(typeCaptions.at(i), Frame7);
        OptHF[i]->setObjectName(QStringLiteral("OptHF_%1").arg(i));
        types->addWidget(OptHF[i]);
    }
    types->addStretch();
    // The hidden third button stands for AR type 2 until the user picks one of the visible two.
    // Radio buttons of one parent exclude each other, so after a click on OptHF_0 this one is off
    // and the user has no visible button to bring it back.
    OptHF[2]->setChecked(true);
    OptHF[2]->hide();

    Frame1 = report::agingCustomerPanel(QStringLiteral("1. Select Criteria "),
                                        QStringLiteral("Frame1"), this);

    Frame6 = frame(QStringLiteral("2. Report Option "), QStringLiteral("Frame6"), this);
    auto* kinds = new QHBoxLayout(Frame6);
    const QStringList kindCaptions = aging::documentKindCaptions();
    for (int i = 0; i < 3; ++i) {
        Option2[i] = new QRadioButton(kindCaptions.at(i), Frame6);
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        kinds->addWidget(Option2[i]);
    }
    // Document kind 2 is what the criteria get for as long as the frame stays hidden, since nobody
    // can click another button in it.
    Option2[2]->setChecked(true);
    Frame6->hide();

    Frame4_2 = frame(QStringLiteral("2. Select Aging Period "), QStringLiteral("Frame4_2"), this);
    auto* period = new QHBoxLayout(Frame4_2);
    period->addWidget(new QLabel(QStringLiteral("Aging Period :"), Frame4_2));
    Combo4 = list(QStringLiteral("Combo4"), aging::periodCaptions(), Frame4_2);
    Combo4->setMinimumWidth(pixels(2500));
    period->addWidget(Combo4);
    period->addStretch();

    Frame2 = frame(QStringLiteral("3. Group Option"), QStringLiteral("Frame2"), this);
    auto* group = new QHBoxLayout(Frame2);
    group->addWidget(new QLabel(QStringLiteral("Group By:"), Frame2));
    Combo1_2 = list(QStringLiteral("Combo1_2"), m_state.groupCaptions(), Frame2);
    group->addWidget(Combo1_2, 1);

    Frame9 = frame(QStringLiteral("4. Sort Option"), QStringLiteral("Frame9"), this);
    auto* sort = new QHBoxLayout(Frame9);
    sort->addWidget(new QLabel(QStringLiteral("Order By"), Frame9));
    Combo5 = list(QStringLiteral("Combo5"), aging::sortCaptions(), Frame9);
    sort->addWidget(Combo5, 1);

    Frame5 = frame(QStringLiteral("5. Report Title "), QStringLiteral("Frame5"), this);
    TxtTitle = report::addTitleRow(Frame5, titles().first(), QStringLiteral("TxtTitle"));

    Frame8 = frame(QStringLiteral("6. Report Orientation"), QStringLiteral("Frame8"), this);
    auto* orient = new QHBoxLayout(Frame8);
    const QString orientCaptions[2] = {QStringLiteral("Portrait"), QStringLiteral("Landscape")};
    for (int i = 0; i < 2; ++i) {
        OptOrient[i] = new QRadioButton(orientCaptions[i], Frame8);
        OptOrient[i]->setObjectName(QStringLiteral("OptOrient_%1").arg(i));
        orient->addWidget(OptOrient[i]);
    }

    const auto check = [this](const QString& caption, const QString& name) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        return box;
    };
    ChkPDC = check(QStringLiteral("Show Postdated Check"), QStringLiteral("ChkPDC"));
    chkPre = check(QStringLiteral("Show Prepayment"), QStringLiteral("chkPre"));
    CkSum = check(QStringLiteral("Summary Only"), QStringLiteral("CkSum"));
    CkExp = check(QStringLiteral("Export ToTextFile"), QStringLiteral("CkExp"));
    // Hidden, but still connected and still updated by applyState, so its state follows m_state
    // like that of the visible boxes.
    CkExp->hide();

    btnprint = new QPushButton(QStringLiteral("&Print"), this);
    btnprint->setObjectName(QStringLiteral("btnprint"));
    btnpreview = new QPushButton(QStringLiteral("Print Pre&view"), this);
    btnpreview->setObjectName(QStringLiteral("btnpreview"));
    for (QPushButton* b : {btnprint, btnpreview}) {
        // QDialog makes its push buttons auto-default, which would let Enter in a field press one
        // of them. Enter is meant to move to the next field here, so both output buttons opt out.
        b->setAutoDefault(false);
        b->setMinimumSize(pixels(1455, 375));
    }

    Frame4_1 = frame(QStringLiteral("5. Select Aging Date "), QStringLiteral("Frame4_1"), this);
    auto* date = new QHBoxLayout(Frame4_1);
    date->addWidget(new QLabel(QStringLiteral("Aging Date :"), Frame4_1));
    Combo3 =
        list(QStringLiteral("Combo3"), {QStringLiteral("None"), QStringLiteral("=")}, Frame4_1);
    date->addWidget(Combo3);
    meperiod = new DateMaskEdit(Frame4_1);
    meperiod->setObjectName(QStringLiteral("meperiod_2"));
    date->addWidget(meperiod);
    btncal = new QPushButton(QStringLiteral("..."), Frame4_1);
    btncal->setObjectName(QStringLiteral("btncal_2"));
    date->addWidget(btncal);
    // While this frame is hidden the user can't move Combo3 off "None". The date box inside still
    // matters: headerInput passes its text to the page header in today's reports too.
    Frame4_1->hide();

    auto* groupSort = new QHBoxLayout;
    // The numbers are stretch factors, so only their ratio counts: of 3105 + 3405 = 6510 parts the
    // group frame gets about 48 percent of the width, as far as the size limits of the contents
    // allow. The title and orientation row below works the same way, with about two thirds for the
    // title.
    groupSort->addWidget(Frame2, 3105);
    groupSort->addWidget(Frame9, 3405);
    auto* titleOrient = new QHBoxLayout;
    titleOrient->addWidget(Frame5, 4395);
    titleOrient->addWidget(Frame8, 2175);
    auto* bottom = new QHBoxLayout;
    auto* checks = new QGridLayout;
    checks->addWidget(ChkPDC, 0, 0);
    checks->addWidget(chkPre, 0, 1);
    checks->addWidget(CkSum, 1, 0);
    checks->addWidget(CkExp, 1, 1);
    bottom->addLayout(checks);
    bottom->addStretch();
    bottom->addWidget(btnprint, 0, Qt::AlignBottom);
    bottom->addWidget(btnpreview, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(Frame7);
    // The criteria panel is the one entry with a stretch factor, so it takes the extra height when
    // the window grows.
    layout->addWidget(Frame1, 1);
    layout->addWidget(Frame6);
    layout->addWidget(Frame4_2);
    layout->addLayout(groupSort);
    layout->addLayout(titleOrient);
    layout->addLayout(bottom);
    layout->addWidget(Frame4_1);

    report::EnterMovesOn::install(
        this, {cmb_printers, OptHF[0], OptHF[1], Option2[0], Option2[1], Option2[2], Combo1_2,
               Combo3, meperiod, TxtTitle, Combo4, Combo5});
    // Each call puts its second widget right after its first, so the chain is built from front to
    // back and a new control has to be linked in on both sides. The step from option(0) to
    // valueBox(3) is left to the order inside the criteria panel.
    setTabOrder(cmb_printers, OptHF[0]);
    setTabOrder(OptHF[0], Frame1->option(0));
    setTabOrder(Frame1->valueBox(3), Combo1_2);
    setTabOrder(Combo1_2, Combo3);
    setTabOrder(Combo3, meperiod);
    setTabOrder(meperiod, TxtTitle);
    setTabOrder(TxtTitle, btncal);
    setTabOrder(btncal, btnprint);
    setTabOrder(btnprint, btnpreview);
    setTabOrder(btnpreview, Combo4);
    setTabOrder(Combo4, CkSum);
    setTabOrder(CkSum, OptOrient[0]);
    setTabOrder(OptOrient[0], CkExp);
    setTabOrder(CkExp, Combo5);
    setTabOrder(Combo5, ChkPDC);
    setTabOrder(ChkPDC, chkPre);
}

// Listens to clicked and activated, which Qt emits for user actions and not for setChecked or
// setCurrentIndex. Values written by applyState therefore don't come back here as new choices.
void ar_rptarage::connectHandlers() {
    connect(btnprint, &QPushButton::clicked, this, &ar_rptarage::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &ar_rptarage::btnpreview_Click);
    connect(btncal, &QPushButton::clicked, this, &ar_rptarage::btncal_Click);
    connect(CkSum, &QCheckBox::clicked, this, [this](bool on) {
        m_state.setSummary(on);
        applyState();
    });
    connect(CkExp, &QCheckBox::clicked, this, [this](bool on) {
        m_state.setExport(on);
        applyState();
    });
    connect(ChkPDC, &QCheckBox::clicked, this, [this](bool on) {
        m_state.setPostdated(on);
        applyState();
    });
    // Stores the choice without applyState, as do the period and group lists below. A handler
    // whose setter also changes other controls needs the applyState call, or the widgets would
    // show old values.
    connect(chkPre, &QCheckBox::clicked, this, [this](bool on) { m_state.setPrepayments(on); });
    for (QRadioButton* o : OptOrient) {
        connect(o, &QRadioButton::clicked, this, [this] {
            // Both buttons share this handler. By the time clicked arrives the exclusive pair has
            // switched, so button 0 alone tells the orientation: a click on Landscape leaves it
            // unchecked and gives false.
            m_state.setPortrait(OptOrient[0]->isChecked());
            applyState();
        });
    }
    connect(Combo3, &QComboBox::activated, this, [this](int i) {
        m_state.setBasis(i);
        applyState();
    });
    connect(Combo5, &QComboBox::activated, this, [this](int i) {
        m_state.setSort(i);
        applyState();
    });
    connect(Combo4, &QComboBox::activated, this, [this](int i) { m_state.setPeriod(i); });
    connect(Combo1_2, &QComboBox::activated, this, [this](int i) { m_state.setGroup(i); });
    for (int i = 0; i < 3; ++i) {
        // The button index is cast straight to CustomerChoice, and applyState casts it back, so
        // the order of the panel's buttons and of the enum values must agree.
        connect(Frame1->option(i), &QRadioButton::clicked, this,
                [this, i] { m_state.setChoice(CustomerChoice(i)); });
        // Replaces whatever stands in the title box, including a title the user typed.
        connect(Option2[i], &QRadioButton::clicked, this,
                [this, i] { TxtTitle->setText(titles().at(i)); });
    }
}

void ar_rptarage::btncal_Click() {
    mm_frmcal calendar(this);
    calendar.getCntr(meperiod, 0, 0);
    // The calendar gets the date box before it is run. Focus then returns to the box, whether or
    // not a date was picked.
    Dialogs::execDialog(calendar);
    meperiod->setFocus();
}

// Copies the whole state each time instead of just the changed part, so a handler needn't know
// which other controls its setter touched. Calling it again with an unchanged state alters
// nothing.
void ar_rptarage::applyState() {
    const auto set = [](QCheckBox* box, bool on) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    };
    set(CkSum, m_state.summary());
    set(CkExp, m_state.exportFile());
    set(ChkPDC, m_state.postdated());
    set(chkPre, m_state.prepayments());
    CkExp->setEnabled(m_state.exportEnabled());
    {
        // Checking one radio button unchecks its partner, and both would emit toggled, so both are
        // blocked. The inner braces end the blocking right after the change.
        const QSignalBlocker b0(OptOrient[0]), b1(OptOrient[1]);
        OptOrient[m_state.portrait() ? 0 : 1]->setChecked(true);
    }
    // Disabling a group box disables the controls inside it as well, so the frames are switched
    // and not their single buttons and lists.
    Frame8->setEnabled(m_state.orientationEnabled());
    for (auto [box, index] :
         {std::pair{Combo4, m_state.period()}, std::pair{Combo1_2, m_state.group()},
          std::pair{Combo3, m_state.basis()}, std::pair{Combo5, m_state.sort()}}) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    }
    Frame4_2->setEnabled(m_state.periodEnabled());
    Frame2->setEnabled(m_state.groupEnabled());
    Frame1->setEnabled(m_state.criteriaEnabled());
    Frame4_1->setEnabled(m_state.agingDateEnabled());
    btnpreview->setEnabled(m_state.previewEnabled());
    const int choice = int(m_state.choice());
    // setChecked doesn't emit clicked, so the panel is told through a direct Option_Click. The
    // test keeps this to real changes of the choice; without it, the panel's click handling would
    // run after every update of the form.
    if (!Frame1->option(choice)->isChecked()) {
        Frame1->option(choice)->setChecked(true);
        Frame1->Option_Click(choice);
    }
}

// The pointer is kept but not owned, so the database has to outlive the reports run from this
// form. Null is accepted: the lists stay as they are, the form still opens, and a report or export
// then raises the "not open" error.
void ar_rptarage::Form_Load(DirectTable* database) {
    m_db = database;
    Frame1->setLoading(true);
    Module1::centerForm(this);
    try {
        // The printer list and the customer lists have separate try blocks, so a failure in one is
        // shown and the other is still loaded.
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    try {
        if (m_db)
            m_lists = aging::AgingLists::load(m_db->connection(), !m_six);
    } catch (const std::exception& e) {
        // When the load throws, the assignment to m_lists never happens and the lists keep their
        // earlier content.
        report::ReportProgram::showStartupError(e);
    }
    meperiod->setText(Module1::formatDateText(Clock::today()));
    Frame1->setLoading(false);
}

AgingCriteria ar_rptarage::currentCriteria() const {
    AgingCriteria c;
    // The last value is the fallback: with neither button 0 nor button 1 checked the result is 2.
    // The AR type below relies on this for its hidden third button.
    c.documentKind = Option2[0]->isChecked() ? 0 : Option2[1]->isChecked() ? 1 : 2;
    c.arType = OptHF[0]->isChecked() ? 0 : OptHF[1]->isChecked() ? 1 : 2;
    c.choice = CustomerChoice(int(Frame1->mode()));
    c.from = Frame1->rangeBox(0)->text();
    c.to = Frame1->rangeBox(1)->text();
    if (c.choice == CustomerChoice::Filter) {
        for (int r = 0; r < 2; ++r) {
            const report::FilterRow row = Frame1->row(r);
            // A row counts only with a field, a condition and a first value. A row with field and
            // condition chosen but an empty value is dropped, so c.rows may hold 0, 1 or 2 rows.
            if (row.fieldIndex >= 0 && row.conditionIndex >= 0 && !row.value1.isEmpty())
                c.rows.append(row);
        }
    }
    c.group = Combo1_2->currentIndex();
    c.sort = Combo5->currentIndex();
    c.period = Combo4->currentIndex();
    return c;
}

// For a filter, the rows taken over as they stand are replaced by those the panel has checked. An
// empty result tells the builder to stop without output. The other choices pass through with no
// rows.
std::optional<AgingCriteria> ar_rptarage::checkedCriteria() {
    AgingCriteria c = currentCriteria();
    if (c.choice == CustomerChoice::Filter) {
        const std::optional<QList<report::FilterRow>> rows = Frame1->readFilterRows();
        if (!rows)
            return std::nullopt;
        c.rows = *rows;
    }
    return c;
}

// One flag separates the two kinds of report. With byDueDate false, the detail ages by
// InvoiceDueDate, applies the chosen period and reads document lines unless Summary Only is
// checked. With true, the summary and the export age by DueDate, ignore the period and read no
// document lines.
aging::AgingRequest ar_rptarage::requestFor(const AgingCriteria& c, bool byDueDate) const {
    aging::AgingRequest r;
    r.criteria = c;
    r.buckets = m_six ? aging::BucketSet::Six : aging::BucketSet::Five;
    r.basis = byDueDate ? aging::AgingBasis::DueDate : aging::AgingBasis::InvoiceDueDate;
    r.applyPeriod = !byDueDate;
    r.documentLines = !byDueDate && !CkSum->isChecked();
    r.today = Clock::today();
    r.prepayments = chkPre->isChecked();
    r.checks = ChkPDC->isChecked();
    return r;
}

void ar_rptarage::btnprint_Click() {
    runDispatch(false);
}

void ar_rptarage::btnpreview_Click() {
    runDispatch(true);
}

void ar_rptarage::runDispatch(bool preview) {
    // The form passes itself as today's set. The state decides which set and which builder run;
    // with the aging date chosen and m_asOf null, none does.
    m_state.run(preview, *this, m_asOf);
    // Needed even though no control was clicked: dispatch can lock the orientation frame, and the
    // widget shows that only after this call.
    applyState();
}

void ar_rptarage::printAging(bool preview) {
    printPages(preview, false);
}

void ar_rptarage::printAgingSummary(bool preview) {
    printPages(preview, true);
}

// The landscape flag doubles as requestFor's byDueDate, so page layout and aging basis change
// together. Criteria are checked before anything is set up, and a refused filter row ends the call
// with no pages.
void ar_rptarage::printPages(bool preview, bool landscape) {
    const report::ReportOptions options = report::ReportProgram::options();
    const std::optional<AgingCriteria> criteria = checkedCriteria();
    if (!criteria)
        return;
    const aging::AgingVariant& variant =
        m_six ? aging::AgingVariant::sixColumns() : aging::AgingVariant::fiveColumns();
    const aging::HeaderInput in = headerInput(*criteria);
    const aging::AgingRequest request = requestFor(*criteria, landscape);
    runPages(preview, landscape, options, variant,
             landscape ? aging::landscapeHeader(in, variant) : aging::detailHeader(in, variant),
             [&](report::ReportReader& reader) {
                 return aging::AgingModel::build(reader, m_lists, request);
             });
}

aging::HeaderInput ar_rptarage::headerInput(const AgingCriteria& criteria) const {
    aging::HeaderInput in;
    in.title = TxtTitle->text();
    in.criteria = criteria;
    in.userId = report::gReportUserId;
    in.summaryOnly = CkSum->isChecked();
    in.agingDateText = meperiod->text();
    return in;
}

// Shared by today's and the aging date's reports, which differ in the variant, header and build
// function they pass. The build function captures the caller's locals by reference, so it must not
// be kept beyond this call.
void ar_rptarage::runPages(bool preview, bool landscape, const report::ReportOptions& options,
                           const aging::AgingVariant& variant, const report::PageHeader& header,
                           const std::function<aging::AgingModel(report::ReportReader&)>& build) {
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    setup.marginTop = 1900;
    setup.landscape = landscape;
    const bool summaryOnly = CkSum->isChecked();
    report::PagedReport paged;
    paged.run(setup, header, preview, [&](page::PageWriter& w) {
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        const aging::AgingModel model = build(reader);
        // The model is complete at this point, so reading ends before drawing starts. The drawing
        // functions work from the model and m_lists alone.
        reader.end();
        if (landscape)
            aging::drawSummaryPages(w, model, m_lists, {&variant, int(w.fontSize())});
        else
            aging::drawDetailPages(w, model, m_lists, {&variant, summaryOnly, int(w.fontSize())});
    });
}

void ar_rptarage::exportAging() {
    const std::optional<AgingCriteria> criteria = checkedCriteria();
    if (!criteria)
        return;
    saveExport([&] {
        // Starts from the summary request and then overrides it: the file gets the five-bucket set
        // even in the six-column program, and the prepayment and postdated check boxes have no
        // effect on it.
        aging::AgingRequest request = requestFor(*criteria, true);
        request.buckets = aging::BucketSet::Five;
        request.prepayments = request.checks = false;
        // m_db may be dereferenced here because saveExport tests it before it calls this function.
        // The export as of the aging date depends on the same order.
        report::ReportReader reader(m_db->connection());
        return aging::agingExportLines(aging::AgingModel::build(reader, m_lists, request), m_lists);
    });
}

void ar_rptarage::saveExport(const std::function<QStringList()>& read) {
    // Everything is read before the dialog, so that a failure leaves no file behind.
    QStringList lines;
    try {
        // Declared inside the try block, so it is gone before the error messages or the save
        // dialog appear.
        BusyCursor busy;
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        lines = read();
    } catch (const std::exception& e) {
        const QString text = QString::fromStdString(e.what());
        Dialogs::message(text, QString::fromLatin1(Module1::kReportTitle), MsgIcon::None);
        Dialogs::message(QStringLiteral("Error:") + text, QStringLiteral("ERROR"), MsgIcon::None);
        return;
    }
    const QString path = Dialogs::saveFile(QStringLiteral("Export to textfile"),
                                           QStringLiteral("*.txt (*.txt)"), {}, m_lastExport, this);
    if (path.isEmpty())
        return;
    // Remembered before writing, so the next export in this session offers the same path even when
    // this write fails.
    m_lastExport = path;
    QString error;
    BusyCursor busy;
    if (!aging::writeAgingExportFile(path, lines, &error))
        Dialogs::message(QStringLiteral("Error:") + error, QStringLiteral("ERROR"), MsgIcon::None);
}

// An unusable date gives the warning and puts the focus back in the box, so the caller just
// returns.
std::optional<QDate> ar_rptarage::checkedAgingDate() {
    const QDate d = meperiod->date();
    if (d.isValid())
        return d;
    Dialogs::message(QStringLiteral("Date format or date invalid! Date format should be MM/DD/YY "
                                    "or MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997"),
                     QString::fromLatin1(Module1::kReportTitle), MsgIcon::Warning);
    meperiod->setFocus();
    return std::nullopt;
}

void ar_rptarage::printAgingAsOf(bool preview) {
    printAsOfPages(preview, false);
}

void ar_rptarage::printAgingSummaryAsOf(bool preview) {
    printAsOfPages(preview, true);
}

void ar_rptarage::printAsOfPages(bool preview, bool landscape) {
    // The date is checked before the criteria, so with both wrong the user hears about the date
    // first and the filter rows aren't examined yet.
    const std::optional<QDate> asOf = checkedAgingDate();
    if (!asOf)
        return;
    const std::optional<AgingCriteria> criteria = checkedCriteria();
    if (!criteria)
        return;
    const report::ReportOptions options = report::ReportProgram::options();
    // The same variant serves the five-column and the six-column program; m_six plays no part in
    // reports as of the aging date.
    const aging::AgingVariant& variant = aging::AgingVariant::asOfDate();
    const aging::HeaderInput in = headerInput(*criteria);
    // The summary leaves out the charge-back documents of later dates; the detail lists them.
    aging::AsOfRequest request{*criteria, *asOf, landscape};
    // The summary prints the sums alone, which the database adds up.
    request.documentLines = !landscape;
    runPages(preview, landscape, options, variant,
             landscape ? aging::landscapeHeader(in, variant) : aging::asOfDetailHeader(in, variant),
             [&](report::ReportReader& reader) {
                 // A group field gives the grouped detail; the summary runs ungrouped.
                 return !landscape && criteria->grouped()
                            ? aging::buildAsOfByGroup(reader, m_lists, request)
                            : aging::buildAsOf(reader, request);
             });
}

void ar_rptarage::exportAgingAsOf() {
    const std::optional<QDate> asOf = checkedAgingDate();
    if (!asOf)
        return;
    const std::optional<AgingCriteria> criteria = checkedCriteria();
    if (!criteria)
        return;
    saveExport([&] {
        report::ReportReader reader(m_db->connection());
        // The true is the value printAsOfPages passes for the landscape summary, so the file
        // leaves out later charge-back documents too. As there, document lines are off and the
        // build is the ungrouped one, even when a group is chosen.
        aging::AsOfRequest request{*criteria, *asOf, true};
        request.documentLines = false;
        return aging::agingExportLines(aging::buildAsOf(reader, request), m_lists, true);
    });
}
