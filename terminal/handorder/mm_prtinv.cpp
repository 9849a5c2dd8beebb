/*
 * A small window prints or previews sales orders and picking sheets for a range of order numbers.
 * Form_Load hands it the database and restores its choices from the ini file, and has to run
 * before anything can print. Print_So, for callers with numbers of their own, and the two print
 * buttons both end in dispatch, which keeps the range in m_runFrom and m_runTo, lets m_dispatch
 * turn the ini style code into a layout name and runs the layout registered under that name. The
 * layouts read the controls at that moment through context(). Closing the window writes the
 * choices back to the ini file for the next Form_Load.
 */
#include "terminal/handorder/mm_prtinv.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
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
#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/report/PrinterList.h"
#include "docprint/common/PlacedControls.h"
#include "docprint/common/PrintFrame.h"
#include "docprint/sopickprint/PickDispatch.h"
#include "docprint/sopickprint/layouts/OrderLayouts.h"
#include "docprint/sopickprint/layouts/PickGrouped.h"
#include "docprint/sopickprint/layouts/PickGrpDesc.h"
#include "docprint/sopickprint/layouts/Proforma.h"
#include "docprint/sopickprint/mm_PickSheetStyleSetup.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace handorder {

namespace {

// The two ini sections come first: kPicking holds both titles and AutoSoDefault, kAutoSo the
// printer. The two titles serve as fallbacks in Form_Load and as what Option2_Click puts back.
const QString kPicking = QStringLiteral("PICKINGSHEET");
const QString kAutoSo = QStringLiteral("AutoSoPrint");
const QString kPickingTitle = QStringLiteral("PICKING SHEET");
const QString kOrderTitle = QStringLiteral("SALES ORDER");

void setBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

// Returns the same pointer with its own type, so a widget can be created, named and stored or laid
// out in one expression.
template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

}  // namespace

// Starts from the picking sheet's own setup and points it at another ini entry, the one dispatch
// reads before a print, so this window's style is kept apart from the one set there.
// MATRIXLANDSCAPE is taken out of the choices; the other styles stay as they come.
StyleSetupDialog::Config autoPickSheetStyleSetup() {
    StyleSetupDialog::Config c = sopick::pickSheetStyleSetup();
    c.caption = QStringLiteral("Select Order/Picking Sheet Style");
    c.section = QStringLiteral("AUTOPICKINGSHEET");
    c.key = QStringLiteral("Format");
    c.styles.removeIf(
        [](const StyleSetupDialog::Style& s) { return s.code == u"MATRIXLANDSCAPE"; });
    return c;
}

// The lambda given to pickDispatch reads Option2[1] when it is called, not here: the radio buttons
// are created only in the body below, so it must not be called while the members are being
// initialised.
mm_prtinv::mm_prtinv(QString configPath, QWidget* owner)
    : QWidget(owner),
      m_configPath(std::move(configPath)),
      m_dispatch(sopick::pickDispatch([this] { return Option2[1]->isChecked(); }, false)) {
    placed::setUpWindow(this, QStringLiteral("mm_prtinv"),
                        QStringLiteral(" Remote Sales Order / Picking Sheet Print"));
    // The form deletes itself once a close is accepted, so whoever keeps a pointer to it needs one
    // that notices, as the QPointer in frmTerminalMain does.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* top = new QVBoxLayout(this);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(
        named(new QLabel(QStringLiteral("Printer :"), this), QStringLiteral("Label1_2")));
    cmb_printers = named(new QComboBox(this), QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumContentsLength(24);
    printerRow->addWidget(cmb_printers, 1);
    top->addLayout(printerRow);

    auto* Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    auto* frame = new QGridLayout(Frame1);
    Option1[0] = named(new QRadioButton(QStringLiteral("All New Sales Orders"), Frame1),
                       QStringLiteral("Option1_0"));
    Option1[1] = named(new QRadioButton(QStringLiteral("All Selected"), Frame1),
                       QStringLiteral("Option1_1"));
    // Only the range choice is offered: Form_Load checks Option1[1], and context() passes allNew
    // as false.
    Option1[0]->hide();
    txtfrom[0] = named(new QLineEdit(Frame1), QStringLiteral("txtfrom_0"));
    txtfrom[1] = named(new QLineEdit(Frame1), QStringLiteral("txtfrom_1"));
    frame->addWidget(Option1[1], 0, 0);
    frame->addWidget(named(new QLabel(QStringLiteral("From:"), Frame1), QStringLiteral("Label1_0")),
                     0, 1, Qt::AlignRight);
    frame->addWidget(txtfrom[0], 0, 2);
    frame->addWidget(named(new QLabel(QStringLiteral("To :"), Frame1), QStringLiteral("Label1_1")),
                     1, 1, Qt::AlignRight);
    frame->addWidget(txtfrom[1], 1, 2);
    Option2[1] = named(new QRadioButton(QStringLiteral("Print Picking Sheets"), Frame1),
                       QStringLiteral("Option2_1"));
    Option2[0] = named(new QRadioButton(QStringLiteral("Print Sales Orders"), Frame1),
                       QStringLiteral("Option2_0"));
    txtHeader = named(new QLineEdit(Frame1), QStringLiteral("txtHeader"));
    txtOrderHeader = named(new QLineEdit(Frame1), QStringLiteral("txtOrderHeader"));
    // The limit also cuts text set by code: a title of 60 characters in the ini file shows its
    // first 50, and closeEvent then saves those 50.
    txtHeader->setMaxLength(50);
    txtOrderHeader->setMaxLength(50);
    frame->addWidget(Option2[1], 2, 0);
    frame->addWidget(txtHeader, 2, 1, 1, 2);
    frame->addWidget(Option2[0], 3, 0);
    frame->addWidget(txtOrderHeader, 3, 1, 1, 2);
    // The grouped sheet types: hidden here, kept at their start value.
    auto* Picture1 = named(new QWidget(Frame1), QStringLiteral("Picture1"));
    const char* kinds[] = {"FULL (Standard)", "CHANGED ONLY", "BOTH"};
    for (int i = 0; i < 3; ++i)
        Option3[i] = named(new QRadioButton(QLatin1String(kinds[i]), Picture1),
                           QStringLiteral("Option3_%1").arg(i));
    Picture1->hide();
    top->addWidget(Frame1);
    // Three choices in one frame: each its own exclusive group.
    auto* range = new QButtonGroup(Frame1);
    // Option1 and Option2 share a parent, and Qt makes sibling radio buttons exclude one another
    // by default; without separate groups, choosing sales orders would uncheck the range choice.
    range->addButton(Option1[0]);
    range->addButton(Option1[1]);
    auto* kinds2 = new QButtonGroup(Frame1);
    kinds2->addButton(Option2[0]);
    kinds2->addButton(Option2[1]);
    auto* kinds3 = new QButtonGroup(Picture1);
    for (QRadioButton* b : Option3)
        kinds3->addButton(b);

    Check3 = named(new QCheckBox(QStringLiteral("Close After Printing"), this),
                   QStringLiteral("Check3"));
    // Hidden, yet still read: dispatch passes its state to closeOrMinimise after a print.
    Check3->hide();
    auto* flxList = named(new grid::SpreadGrid(this), QStringLiteral("flxList"));
    flxList->hide();

    auto* buttons = new QHBoxLayout;
    auto* btnSetup =
        named(new QPushButton(QStringLiteral("S&etup ..."), this), QStringLiteral("btnSetup"));
    QPushButton* btnprint[2] = {
        named(new QPushButton(QStringLiteral("&Print"), this), QStringLiteral("btnprint_0")),
        named(new QPushButton(QStringLiteral("Print Pre&view"), this),
              QStringLiteral("btnprint_1"))};
    auto* Command1 =
        named(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("Command1"));
    for (QPushButton* b : {btnSetup, btnprint[0], btnprint[1], Command1})
        buttons->addWidget(b);
    top->addLayout(buttons);

    for (int i = 0; i < 2; ++i) {
        connect(btnprint[i], &QPushButton::clicked, this, [this, i] { btnprint_Click(i); });
        // clicked comes from the user only, not from setChecked, which is why Form_Load calls
        // Option2_Click itself.
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
        // Typed numbers in upper case, the caret kept.
        connect(txtfrom[i], &QLineEdit::textEdited, this, [box = txtfrom[i]](const QString& t) {
            if (t == t.toUpper())
                return;
            // setText moves the caret to the end, so it is read first and put back. Typing b
            // between A and C gives AbC with the caret at 2; after setText it would stand at 3.
            // setText does not emit textEdited, so this handler is not entered again.
            const int caret = box->cursorPosition();
            box->setText(t.toUpper());
            box->setCursorPosition(caret);
        });
    }
    connect(txtfrom[0], &QLineEdit::returnPressed, txtfrom[1], [this] { txtfrom[1]->setFocus(); });
    connect(btnSetup, &QPushButton::clicked, this, &mm_prtinv::btnSetup_Click);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    registerLayouts();
}

mm_prtinv::~mm_prtinv() = default;

// Fills the table that dispatch looks layouts up in, so the names must match those m_dispatch
// chooses. remote builds one entry per style; style is copied into the inner lambda, which
// outlives this call, and is called only when the layout runs.
void mm_prtinv::registerLayouts() {
    const auto remote = [this](StandardOrderStyle (*style)()) {
        return [this, style](const printframe::LayoutArgs& a) {
            const bool picking = Option2[1]->isChecked();
            // Both ranges are passed, the run's and the one in the boxes; they differ when
            // Print_So was given other numbers than the boxes show. The title follows the kind of
            // document chosen.
            printRemoteOrders(context(), style(), a.preview,
                              {m_runFrom, m_runTo, txtfrom[0]->text(), txtfrom[1]->text(),
                               picking ? txtHeader->text() : txtOrderHeader->text()});
        };
    };
    m_layouts.add(QStringLiteral("printPickReg"), remote(regStyle));
    m_layouts.add(QStringLiteral("printPickRegBox"), remote(regBoxStyle));
    m_layouts.add(QStringLiteral("printPickRegLot"), remote(regLotStyle));
    m_layouts.add(QStringLiteral("printPickRegGeneric"), remote(regGenericStyle));
    m_layouts.add(QStringLiteral("printSoGrouped"), remote(grpSalesOrderStyle));
    // The proforma of the sales order print program, on the numbers handed to Print_So; its
    // titles are its own.
    m_layouts.add(impProforma().procedure, [this](const printframe::LayoutArgs& a) {
        // context() takes its range from the boxes, so the run's numbers have to replace it. With
        // Print_So on 1001 to 1001 and empty boxes, the proforma would otherwise get an empty
        // range.
        LayoutContext ctx = context();
        ctx.window.from = m_runFrom;
        ctx.window.to = m_runTo;
        printProforma(ctx, impProforma(), a.preview, m_serverAgent);
    });
    // The picking sheet by description, titled by txtHeader.
    m_layouts.add(QStringLiteral("printPickGrpDesc"), [this](const printframe::LayoutArgs& a) {
        printRemotePickGrpDesc(
            context(), a.preview,
            {m_runFrom, m_runTo, txtfrom[0]->text(), txtfrom[1]->text(), txtHeader->text()});
    });
    // The grouped picking sheet, on the range the dispatch hands it.
    m_layouts.add(QStringLiteral("mDBStartPrintDoc"), [this](const printframe::LayoutArgs& a) {
        LayoutContext ctx = context();
        // Each end is taken separately: one the dispatch leaves unset keeps the text of its box.
        ctx.window.from = a.from.value_or(ctx.window.from);
        ctx.window.to = a.to.value_or(ctx.window.to);
        mDBStartPrintDoc(ctx, a.preview);
    });
}

// Built anew for each run, so it reflects the controls as they stand. It dereferences m_db, which
// dispatch has checked beforehand. The clock is passed as a function, so the time is read when a
// layout asks for it.
LayoutContext mm_prtinv::context() const {
    PrintWindow w;
    w.allNew = false;
    w.from = txtfrom[0]->text();
    w.to = txtfrom[1]->text();
    w.printer = cmb_printers->currentText();
    w.pickingSheets = Option2[1]->isChecked();
    return LayoutContext{
        w, m_company, *m_db, m_configPath, m_sink, m_preview, [] { return Clock::now(); }};
}

// Takes ownership of the database. A failed read of the company header or of the server agent
// setting does not stop the form: it goes on with an empty header, or without the agent.
void mm_prtinv::Form_Load(std::unique_ptr<DirectTable> database) {
    m_db = std::move(database);
    try {
        m_company = CompanyHeader::read(*m_db);
    } catch (const std::exception&) {
        m_company = {};
    }
    // The staged orders of the server agent, which the proforma falls back on.
    try {
        const Recordset rs = m_db->snapshotQuery(
            QStringLiteral("SELECT setting01 FROM set_default WHERE form_name = ?"),
            {QStringLiteral("sodefault")});
        // With no row the count test ends the expression, so no field is read from an empty
        // result.
        m_serverAgent = rs.recordCount() > 0 && sopick::serverAgentIn(rs.text(u"setting01"));
    } catch (const std::exception&) {
        m_serverAgent = false;
    }
    report::fillPrinterList(cmb_printers,
                            IniFile::read(m_configPath, kAutoSo, QStringLiteral("DefaultPrinter")));
    Option1[1]->setChecked(true);
    setBold(Option1[1], true);
    Option2[1]->setChecked(true);
    setBold(Option2[1], true);
    setBold(Option2[0], false);
    Option3[0]->setChecked(true);
    setBold(Option3[0], true);
    const QString soDefault =
        IniFile::read(m_configPath, kPicking, QStringLiteral("AutoSoDefault"));
    // A missing entry is written as N, while soDefault itself stays empty and picking sheets stay
    // selected. Only an exact capital Y switches to sales orders.
    if (soDefault.isEmpty())
        IniFile::write(m_configPath, kPicking, QStringLiteral("AutoSoDefault"),
                       QStringLiteral("N"));
    if (soDefault == u"Y") {
        Option2[0]->setChecked(true);
        Option2_Click(0);
    }
    // An empty title counts as missing: one cleared by the user and saved by closeEvent comes back
    // as the default at the next load.
    const auto title = [this](const QString& key, const QString& fallback, QLineEdit* box) {
        QString t = IniFile::read(m_configPath, kPicking, key);
        if (t.isEmpty()) {
            t = fallback;
            IniFile::write(m_configPath, kPicking, key, t);
        }
        box->setText(t);
    };
    // The titles are loaded after the Option2_Click above, which resets both boxes. In the other
    // order a saved title would be replaced by the default, and closeEvent would then write that
    // default over it.
    title(QStringLiteral("PICKINGSHEETTITLE"), kPickingTitle, txtHeader);
    title(QStringLiteral("SALESORDERTITLE"), kOrderTitle, txtOrderHeader);
}

// Puts both titles back to their defaults, whichever button was clicked, so titles typed before
// choosing the kind are lost.
void mm_prtinv::Option2_Click(int index) {
    setBold(Option2[index], true);
    setBold(Option2[1 - index], false);
    txtHeader->setText(kPickingTitle);
    txtOrderHeader->setText(kOrderTitle);
}

// A range of one order: both ends get the same number. The upper-case handler does not run for
// text set here.
void mm_prtinv::setRange(const QString& number) {
    txtfrom[0]->setText(number);
    txtfrom[1]->setText(number);
}

// The arguments are also results: when both are empty they receive the box texts, which the caller
// then sees. If just one is empty it is passed on empty, not filled from its box.
void mm_prtinv::Print_So(bool iPreview, QString& argFrom, QString& argTo) {
    if (argFrom.isEmpty() && argTo.isEmpty()) {
        argFrom = txtfrom[0]->text();
        argTo = txtfrom[1]->text();
    }
    dispatch(iPreview, argFrom, argTo);
}

void mm_prtinv::btnprint_Click(int index) {
    dispatch(index == 1, txtfrom[0]->text(), txtfrom[1]->text());
}

// Does nothing before Form_Load has supplied the database. The style is read from the ini file on
// each run, so a change made in the setup dialog counts from the next print.
void mm_prtinv::dispatch(bool preview, const QString& from, const QString& to) {
    if (!m_db)
        return;
    const QString code =
        IniFile::read(m_configPath, QStringLiteral("AUTOPICKINGSHEET"), QStringLiteral("Format"));
    m_isPrintPreview = preview;
    // Set before the layout runs, because the registered lambdas read the range from these
    // members.
    m_runFrom = from;
    m_runTo = to;
    const printframe::DispatchTable::Choice c = m_dispatch.choose(
        code, preview ? printframe::Run::Preview : printframe::Run::Print, from, to);
    m_layouts.run(c.layout, c.args);
    // The description layout of picking sheets leaves the form as it is.
    if (preview || (code == u"GRPDESC" && Option2[1]->isChecked()))
        return;
    // Kept last, since a close here runs closeEvent and leads to the form's deletion. A preview
    // returns earlier and stays open.
    PrintFrame::closeOrMinimise(this, Check3->isChecked());
}

void mm_prtinv::btnSetup_Click() {
    StyleSetupDialog dialog(autoPickSheetStyleSetup(), m_configPath, this);
    Dialogs::execDialog(dialog);
}

// Saves what Form_Load reads back, under the same keys. This happens only on closing, so a form
// that was merely minimised has not saved its choices yet.
void mm_prtinv::closeEvent(QCloseEvent* event) {
    IniFile::write(m_configPath, kPicking, QStringLiteral("AutoSoDefault"),
                   Option2[0]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    IniFile::write(m_configPath, kAutoSo, QStringLiteral("DefaultPrinter"),
                   cmb_printers->currentText());
    IniFile::write(m_configPath, kPicking, QStringLiteral("PICKINGSHEETTITLE"), txtHeader->text());
    IniFile::write(m_configPath, kPicking, QStringLiteral("SALESORDERTITLE"),
                   txtOrderHeader->text());
    event->accept();
}

}  // namespace handorder
