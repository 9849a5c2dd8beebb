/*
 * Collects the ranges, invoice type and options of an invoice register in a dialog and prints or
 * previews it. Each range has a tick box tied to its two entry boxes: leaving an entry box sets or
 * clears the tick, and the tick's own handler empties the entries or refuses a tick without them.
 * A print button turns the options into a Builder value, and printRegister checks the ranges,
 * picks the matching register and hands its write method to the paged report. Form_Load supplies
 * the database and the starting dates, so it has to run before anything is printed.
 */
#include "reports/invregister/ar_rptinv.h"

#include <QButtonGroup>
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
#include <QVBoxLayout>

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
#include "reports/invregister/RegisterList.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

// The least starting size of the window, in twips; the constructor takes the layout's size hint
// wherever that is larger.
constexpr int kWidthTwips = 7005;
constexpr int kHeightTwips = 4440;

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("QGroupBox::title { color: palette(highlight); }"));
    return box;
}

QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

// Builds the widgets first, then connects the handlers, and sets the starting choices last. The
// handlers reach across frames to other boxes, so every widget they touch has to exist before the
// first signal can run them.
ar_rptinv::ar_rptinv(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("ar_rptinv"));
    setWindowTitle(QStringLiteral(" Invoice Register Report"));
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    printerRow->addWidget(label(QStringLiteral("Label1_2"), QStringLiteral("Printer :"), this));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3015));
    printerRow->addWidget(cmb_printers);
    // activated is sent for a choice by the user, not for a change of the current entry from code,
    // so filling the list does not by itself run this.
    connect(cmb_printers, &QComboBox::activated, this,
            [this] { report::choosePrinter(cmb_printers); });

    Frame4 = frame(QStringLiteral("Frame4"), QStringLiteral("1. Select Invoice"), this);
    auto* ranges = new QGridLayout(Frame4);
    ckInvDate = checkBox(QStringLiteral("ckInvDate"), QString(), Frame4);
    ckInvNo = checkBox(QStringLiteral("ckInvNo"), QString(), Frame4);
    // The date boxes with their calendars, in the frame's first line without a frame of their
    // own.
    m_period = new report::PeriodRange(QString(), Frame4);
    m_period->setFlat(true);
    m_period->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    m_period->layout()->setContentsMargins(0, 0, 0, 0);
    ranges->addWidget(ckInvDate, 0, 0);
    ranges->addWidget(m_period, 0, 1, 1, 4);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(
        label(QStringLiteral("Label1_7"), QStringLiteral("From Invoice # :"), Frame4));
    Text3 = new QLineEdit(Frame4);
    Text3->setObjectName(QStringLiteral("Text3"));
    numbers->addWidget(Text3);
    numbers->addSpacing(pixels(300));
    numbers->addWidget(label(QStringLiteral("Label1_8"), QStringLiteral("To Invoice # :"), Frame4));
    Text4 = new QLineEdit(Frame4);
    Text4->setObjectName(QStringLiteral("Text4"));
    numbers->addWidget(Text4);
    numbers->addStretch();
    // Both number boxes are watched for losing focus; that is the moment numberBoxLeft decides on
    // the tick.
    for (QLineEdit* box : {Text3, Text4}) {
        box->setMaxLength(20);  // soinv.invno
        box->setMinimumWidth(pixels(1200));
        box->installEventFilter(this);
    }
    ranges->addWidget(ckInvNo, 1, 0);
    ranges->addLayout(numbers, 1, 1, 1, 4);
    ranges->setColumnStretch(4, 1);
    for (int i = 0; i < 2; ++i) {
        m_period->box(i)->installEventFilter(this);
        // Without a focus policy a click on the calendar button does not itself take the focus
        // from a date box, which would run dateBoxLeft before a date is picked.
        m_period->calendarButton(i)->setFocusPolicy(Qt::NoFocus);
    }

    Frame7 = frame(QStringLiteral("Frame7"), QStringLiteral("2.Invoice Type"), this);
    auto* typeRow = new QHBoxLayout(Frame7);
    auto* types = new QButtonGroup(Frame7);
    // builder() reads these buttons by index, so the captions must keep this order.
    const char* typeCaptions[] = {"Both S/O and A/R", "S/O Invoices Only", "A/R Invoices only"};
    for (int i = 0; i < 3; ++i) {
        OptInvType[i] = new QRadioButton(QString::fromLatin1(typeCaptions[i]), Frame7);
        OptInvType[i]->setObjectName(QStringLiteral("OptInvType_%1").arg(i));
        types->addButton(OptInvType[i]);
        typeRow->addWidget(OptInvType[i]);
    }
    typeRow->addStretch();

    Frame6 = frame(QStringLiteral("Frame6"), QStringLiteral("3. Report Type"), this);
    auto* scopeRow = new QHBoxLayout(Frame6);
    auto* scopes = new QButtonGroup(Frame6);
    // scope() reads index 1 as house and index 2 as factor; with neither of them chosen it answers
    // all.
    const char* scopeCaptions[] = {"All Invoices", "House Invoices Only", "Factor Invoices Only"};
    for (int i = 0; i < 3; ++i) {
        Option2[i] = new QRadioButton(QString::fromLatin1(scopeCaptions[i]), Frame6);
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        scopes->addButton(Option2[i]);
        scopeRow->addWidget(Option2[i]);
    }
    scopeRow->addStretch();

    Frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("3. Report Title "), this);
    auto* titleRow = new QHBoxLayout(Frame5);
    titleRow->addWidget(label(QStringLiteral("Label1_5"), QStringLiteral("Title :"), Frame5));
    Text2 = new QLineEdit(QStringLiteral("Invoice Register Report"), Frame5);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(80);
    titleRow->addWidget(Text2, 1);

    Check3 = checkBox(QStringLiteral("Check3"), QStringLiteral("Po# and Ship To Name"), this);
    ckdtail = checkBox(QStringLiteral("ckdtail"), QStringLiteral("Detail Invoice"), this);
    CkGrpdate = checkBox(QStringLiteral("CkGrpdate"), QStringLiteral("Group By Date"), this);
    CkOrgHF = checkBox(QStringLiteral("CkOrgHF"), QStringLiteral("By Original House/Factor Status"),
                       this);
    auto* options = new QVBoxLayout;
    for (QCheckBox* box : {Check3, ckdtail, CkGrpdate, CkOrgHF})
        options->addWidget(box);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(options);
    bottom->addStretch();
    const char* buttonCaptions[] = {"&Print", "Print Pre&view"};
    for (int i = 0; i < 2; ++i) {
        btnprint[i] = new QPushButton(QString::fromLatin1(buttonCaptions[i]), this);
        btnprint[i]->setObjectName(QStringLiteral("btnprint_%1").arg(i));
        // A push button in a dialog is an auto-default button unless told otherwise, and Enter in
        // an entry box would then press it and start a print.
        btnprint[i]->setAutoDefault(false);
        btnprint[i]->setMinimumSize(pixels(1455), pixels(375));
        bottom->addWidget(btnprint[i], 0, Qt::AlignBottom);
        connect(btnprint[i], &QPushButton::clicked, this, [this, i] { btnprint_Click(i); });
    }

    // The memo-only boxes lie below the window, out of sight; only the Tab key reaches them.
    Check1 = checkBox(QStringLiteral("Check1"), QStringLiteral("Print  Credit Memo Only"), this);
    Check2 = checkBox(QStringLiteral("Check2"), QStringLiteral("Print  Debit Memo Only"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(Frame4);
    layout->addWidget(Frame7);
    layout->addWidget(Frame6);
    layout->addWidget(Frame5);
    layout->addStretch();
    layout->addLayout(bottom);

    // A value set from code runs the box's handler as a click would.
    connect(ckInvNo, &QCheckBox::toggled, this, &ar_rptinv::ckInvNo_Click);
    connect(ckInvDate, &QCheckBox::toggled, this, &ar_rptinv::ckInvDate_Click);
    connect(Check1, &QCheckBox::toggled, this, &ar_rptinv::Check1_Click);
    connect(Check2, &QCheckBox::toggled, this, &ar_rptinv::Check2_Click);
    connect(CkGrpdate, &QCheckBox::toggled, this, &ar_rptinv::CkGrpdate_Click);
    connect(CkOrgHF, &QCheckBox::toggled, this, &ar_rptinv::CkOrgHF_Click);

    // One button of each group is chosen from the start and the groups are exclusive, so builder()
    // and scope() find a choice in each.
    OptInvType[1]->setChecked(true);
    Option2[0]->setChecked(true);
    {
        // Ticked from the start; the load step puts today into both boxes.
        const QSignalBlocker quiet(ckInvDate);
        // Unblocked, the signal would run ckInvDate_Click, which takes the tick away again when a
        // date box is empty.
        ckInvDate->setChecked(true);
    }
    // CkGrpdate starts unticked and its handler has not run yet, so the state that handler would
    // leave is set here by hand.
    CkOrgHF->setEnabled(false);

    // Each entry is linked to the one before it, so the list as a whole is the Tab order; a new
    // widget needs a place here to be reached in a sensible turn.
    QWidget* order[] = {
        cmb_printers,  m_period->box(0), m_period->box(1), ckInvNo,   Text3,         Text4,
        Text2,         btnprint[0],      btnprint[1],      Check1,    Check2,        Check3,
        ckInvDate,     ckdtail,          CkGrpdate,        CkOrgHF,   OptInvType[0], OptInvType[1],
        OptInvType[2], Option2[0],       Option2[1],       Option2[2]};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    const QSize hint = sizeHint();
    resize(qMax(pixels(kWidthTwips), hint.width()), qMax(pixels(kHeightTwips), hint.height()));
}

// Check1 and Check2 stand in no layout. Their place is worked out again from the new height at
// each resize, so they stay below the lower edge and enlarging the window does not bring them into
// view.
void ar_rptinv::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int x = WindowPlacement::pixels(120);
    Check1->move(x, height() + WindowPlacement::pixels(100));
    Check2->move(x, height() + WindowPlacement::pixels(370));
}

void ar_rptinv::Form_Load(DirectTable* database) {
    m_db = database;
    Module1::centerForm(this);
    try {
        // A failure to list the printers is caught and shown here instead of leaving Form_Load as
        // an exception.
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    // The clock is read once, so both ends of the period hold the same day even if midnight passes
    // in between.
    const QDate today = Clock::today();
    m_period->setDates(today, today);
}

// Only watches: the base class's answer is returned, so the box still gets its event. The filter
// runs before the box handles the event itself, and a focus loss also arrives when the whole
// window is deactivated.
bool ar_rptinv::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == Text3 || watched == Text4)
            numberBoxLeft();
        else if (watched == m_period->box(0) || watched == m_period->box(1))
            dateBoxLeft();
    }
    return QDialog::eventFilter(watched, event);
}

// toggled is sent only when the tick really changes. With "100" in Text3, Text4 empty and the tick
// off, leaving Text3 changes nothing and "100" stays while the user goes on to Text4. With the
// tick on, emptying one box and leaving it takes the tick away, and ckInvNo_Click then clears the
// other box too.
void ar_rptinv::numberBoxLeft() {
    ckInvNo->setChecked(!Text3->text().trimmed().isEmpty() && !Text4->text().trimmed().isEmpty());
}

// The same rule for dates. The tick is on from the start, so clearing one date and leaving its box
// clears the other date as well.
void ar_rptinv::dateBoxLeft() {
    ckInvDate->setChecked(m_period->box(0)->hasDate() && m_period->box(1)->hasDate());
}

// Runs for clicks and for numberBoxLeft alike. It keeps the rule that a ticked range has two
// entries that are not blank, and an unticked one has none.
void ar_rptinv::ckInvNo_Click() {
    if (!ckInvNo->isChecked()) {
        Text3->clear();
        Text4->clear();
        return;
    }
    for (QLineEdit* box : {Text3, Text4}) {
        if (box->text().trimmed().isEmpty()) {
            // This runs the handler again, nested, through its unticked branch: both boxes are
            // empty by the time the focus moves to the one that lacked a number.
            ckInvNo->setChecked(false);
            box->setFocus();
            return;
        }
    }
}

void ar_rptinv::ckInvDate_Click() {
    if (!ckInvDate->isChecked()) {
        m_period->box(0)->clearDate();
        m_period->box(1)->clearDate();
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (!m_period->box(i)->hasDate()) {
            // As with the numbers, the nested call clears both dates before the focus is set.
            ckInvDate->setChecked(false);
            m_period->box(i)->setFocus();
            return;
        }
    }
}

void ar_rptinv::Check1_Click() {
    if (Check1->isChecked()) {
        // Has to come before the title is set. If Check2 was ticked, its handler runs at once and
        // writes the sales title, which the next line then replaces.
        Check2->setChecked(false);
        Text2->setText(QStringLiteral("Credit Report By Customer"));
    } else {
        Text2->setText(QStringLiteral("Sales Report By Customer"));
    }
}

void ar_rptinv::Check2_Click() {
    if (Check2->isChecked()) {
        // Before the title for the same reason: Check1's handler may write its own title here.
        Check1->setChecked(false);
        Text2->setText(QStringLiteral("Debit Report By Customer"));
    } else {
        Text2->setText(QStringLiteral("Sales Report By Customer"));
    }
}

void ar_rptinv::CkGrpdate_Click() {
    if (CkGrpdate->isChecked()) {
        // The ship-to layout belongs to the list registers alone; the registers by date take no
        // such option.
        Check3->setChecked(false);
        Check3->setEnabled(false);
        CkOrgHF->setEnabled(true);
    } else {
        Check3->setEnabled(true);
        // Taking the tick away runs CkOrgHF_Click, which enables the type and scope frames and the
        // detail box again. Disabling the box alone would leave them locked with no way to free
        // them.
        CkOrgHF->setChecked(false);
        CkOrgHF->setEnabled(false);
    }
}

void ar_rptinv::CkOrgHF_Click() {
    const bool on = CkOrgHF->isChecked();
    if (on) {
        // The register by original status takes nothing but the selection, so the other choices
        // are set to what it covers and then locked. Unticking unlocks them but does not bring
        // back the earlier choices.
        OptInvType[1]->setChecked(true);
        Option2[0]->setChecked(true);
        ckdtail->setChecked(false);
    }
    ckdtail->setEnabled(!on);
    Frame7->setEnabled(!on);
    Frame6->setEnabled(!on);
}

// Maps type, grouping and original status to one register. Original status counts only with
// grouping and exists only for sales orders: S/O with both ticks gives SoRegisterByOrigHF, while
// the other two types give None, a pairing CkOrgHF_Click prevents by choosing S/O and locking the
// frame.
ar_rptinv::Builder ar_rptinv::builder() const {
    const bool grouped = CkGrpdate->isChecked();
    const bool original = grouped && CkOrgHF->isChecked();
    if (OptInvType[0]->isChecked())
        return original ? Builder::None : grouped ? Builder::RegisterByDate : Builder::Register;
    if (OptInvType[1]->isChecked())
        return original  ? Builder::SoRegisterByOrigHF
               : grouped ? Builder::SoRegisterByDate
                         : Builder::SoRegister;
    if (OptInvType[2]->isChecked())
        return original ? Builder::None : grouped ? Builder::ArRegisterByDate : Builder::ArRegister;
    return Builder::None;
}

// The range values are copied even when their switch is off; the selection's own methods look at
// byDate and byNumber before using them.
invregister::Selection ar_rptinv::selection() const {
    invregister::Selection s;
    s.byDate = ckInvDate->isChecked();
    s.from = m_period->from();
    s.to = m_period->to();
    s.fromText = m_period->fromText();
    s.toText = m_period->toText();
    s.byNumber = ckInvNo->isChecked();
    s.fromNumber = Text3->text();
    s.toNumber = Text4->text();
    return s;
}

invregister::Scope ar_rptinv::scope() const {
    if (Option2[1]->isChecked())
        return invregister::Scope::House;
    if (Option2[2]->isChecked())
        return invregister::Scope::Factor;
    return invregister::Scope::All;
}

void ar_rptinv::btnprint_Click(int index) {
    // The global holds 0 for print and -1 for preview, so test it against 0 and not against 1.
    gPreview = index == 0 ? 0 : -1;
    printRegister(builder(), gPreview != 0);
}

// Returns false without printing when no register fits, the period fails its check or neither
// range is on; otherwise the answer is that of the paged run.
bool ar_rptinv::printRegister(Builder builder, bool preview) {
    using invregister::Kind;
    using invregister::Scope;
    if (builder == Builder::None)
        return false;
    // The dates count only while their switch is on: a register by numbers alone needs none.
    if (ckInvDate->isChecked() && !m_period->checkPeriodDates())
        return false;
    const invregister::Selection s = selection();
    if (s.isEmpty()) {
        Dialogs::message(QStringLiteral("Select Invoice"),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::Warning);
        return false;
    }
    // One of the two helpers below fills these before the page set-up and header are built from
    // them.
    std::function<int(page::PageWriter&, report::ReportReader&)> body;
    QString format, headings, selectionLine = s.selectionLine();
    bool landscape = false;
    const auto list = [&](Kind kind) {
        landscape = true;
        // The body outlives this helper, so it shares ownership of the register. The shared
        // pointer also keeps the closure copyable, as std::function requires.
        auto r = std::make_shared<invregister::RegisterList>(s, kind, Check3->isChecked(),
                                                             ckdtail->isChecked());
        format = r->format();
        headings = r->headings();
        body = [r](page::PageWriter& w, report::ReportReader& reader) {
            return r->write(w, reader);
        };
    };
    const auto byDate = [&](invregister::RegisterByDate register_) {
        auto r = std::make_shared<invregister::RegisterByDate>(std::move(register_));
        format = invregister::RegisterByDate::format();
        headings = invregister::RegisterByDate::headings();
        // The register by date words its own selection line, which replaces the one taken from the
        // selection above.
        selectionLine = r->selectionLine();
        body = [r](page::PageWriter& w, report::ReportReader& reader) {
            return r->write(w, reader);
        };
    };
    const bool detailOn = ckdtail->isChecked();
    switch (builder) {
        case Builder::None:
            return false;
        case Builder::Register:
            list(Kind::All);
            break;
        case Builder::SoRegister:
            list(Kind::SalesOrder);
            break;
        case Builder::ArRegister:
            list(Kind::Receivables);
            break;
        case Builder::RegisterByDate:
            byDate(invregister::RegisterByDate(s, Kind::All, Scope::All, detailOn));
            break;
        case Builder::SoRegisterByDate:
            byDate(invregister::RegisterByDate(s, Kind::SalesOrder, Scope::All, detailOn));
            break;
        case Builder::ArRegisterByDate:
            // The scope chosen in Frame6 is passed on here; the two cases above pass Scope::All.
            byDate(invregister::RegisterByDate(s, Kind::Receivables, scope(), detailOn));
            break;
        case Builder::SoRegisterByOrigHF:
            byDate(invregister::RegisterByDate::originalStatus(s));
            break;
    }
    // Built after the switch because the list helper sets landscape, which its wide column formats
    // need.
    report::PageSetup setup = invregister::pageSetup(cmb_printers->currentText(), landscape);
    setup.failureTitle = Module1::programTitle();
    report::PageHeader header = invregister::pageHeader(Text2->text(), selectionLine,
                                                        report::gReportUserId, format, headings);
    report::PagedReport paged;
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        // The body writes the whole register first and returns the first page holding only the
        // item summary, or 0, so that number is known for the header only once writing is done.
        invregister::headSummaryPages(header, body(w, reader));
    });
}
