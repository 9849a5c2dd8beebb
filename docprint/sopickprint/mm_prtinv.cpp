/*
 * Runs the print window from its controls to the chosen layout. The constructor builds the
 * controls and registers the layouts by name; Form_Load must then succeed before anything prints,
 * because the layouts work through m_frame, which is null until then. A click on Print or Preview
 * reads the style code from the settings file, the dispatch turns it into a layout name and
 * arguments, and the registered layout runs on the window's fields as they stand at that moment.
 * Closing the window stores the options.
 */
#include "docprint/sopickprint/mm_prtinv.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "docprint/common/PlacedControls.h"
#include "docprint/sopickprint/PickDispatch.h"
#include "docprint/sopickprint/layouts/OrderLayouts.h"
#include "docprint/sopickprint/layouts/PickGrouped.h"
#include "docprint/sopickprint/layouts/PickGrpDesc.h"
#include "docprint/sopickprint/layouts/PickMatrixLandscape.h"
#include "docprint/sopickprint/layouts/Proforma.h"
#include "docprint/sopickprint/mm_PickSheetStyleSetup.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

// A control placed in twips (left, top; width x height), the height its own when not given.
template <class W>
W* place(W* w, const QString& name, int left, int top, int width = 0, int height = 0) {
    w->setObjectName(name);
    // Without a width the control first shrinks or grows to its content, and the width read back
    // below is that one. A height of 0 takes the size hint's.
    if (width == 0)
        w->adjustSize();
    w->setGeometry(pixels(left), pixels(top), width ? pixels(width) : w->width(),
                   height ? pixels(height) : w->sizeHint().height());
    return w;
}

void setBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
    // Bold text is wider, so the control is sized again or its caption could be cut off.
    w->adjustSize();
}

}  // namespace

// The function given to pickDispatch captures this before Option2 is filled, so it may be called
// only once the radio buttons below exist.
mm_prtinv::mm_prtinv(QWidget* parent)
    : QWidget(parent),
      m_dispatch(sopick::pickDispatch([this] { return Option2[1]->isChecked(); })) {
    placed::setUpWindow(this, QStringLiteral("mm_prtinv"),
                        QStringLiteral(" Sales Order / Picking Sheet Print"));
    setFixedSize(pixels(4650, 3585));

    cmb_printers = place(new QComboBox(this), QStringLiteral("cmb_printers"), 885, 75, 3645);
    auto* Label1_2 =
        place(new QLabel(QStringLiteral("Printer :"), this), QStringLiteral("Label1_2"), 225, 90);
    // The design's font is narrower than ours: the list starts after its caption and keeps its
    // right edge.
    const int listRight = cmb_printers->geometry().right();
    // Only the left edge can move, and only to the right: the list gets narrower by as much as the
    // caption needs, with a gap of about 6 pixels.
    cmb_printers->setGeometry(
        QRect(QPoint(qMax(cmb_printers->x(), Label1_2->geometry().right() + 6), cmb_printers->y()),
              QPoint(listRight, cmb_printers->geometry().bottom())));

    auto* Frame1 = place(new QGroupBox(this), QStringLiteral("Frame1"), 75, 525, 4425, 2085);
    Option1_1 = place(new QRadioButton(QStringLiteral("All Selected"), Frame1),
                      QStringLiteral("Option1_1"), 135, 180);
    QLabel* Label1[2] = {
        place(new QLabel(QStringLiteral("From:"), Frame1), QStringLiteral("Label1_0"), 2415, 240),
        place(new QLabel(QStringLiteral("To :"), Frame1), QStringLiteral("Label1_1"), 2535, 630)};
    txtfrom[0] = place(new QLineEdit(Frame1), QStringLiteral("txtfrom_0"), 2925, 225, 1215, 315);
    txtfrom[1] = place(new QLineEdit(Frame1), QStringLiteral("txtfrom_1"), 2925, 600, 1215, 315);
    // A caption wider than its space moves left until it ends 4 pixels before its box; one that
    // already fits stays where it is.
    for (int i = 0; i < 2; ++i)
        Label1[i]->move(qMin(Label1[i]->x(), txtfrom[i]->x() - 4 - Label1[i]->width()),
                        Label1[i]->y());
    auto* Line1 = place(new QFrame(Frame1), QStringLiteral("Line1"), 60, 1035, 4320, 15);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    // The kind choice takes the frame's width below the line, room for its bold captions.
    auto* Picture2 = place(new QWidget(Frame1), QStringLiteral("Picture2"), 60, 1095, 4320, 870);
    // Qt groups radio buttons by parent, so these two exclude each other without touching
    // Option1_1, which sits directly in Frame1.
    Option2[1] = place(new QRadioButton(QStringLiteral("Print Picking Sheets"), Picture2),
                       QStringLiteral("Option2_1"), 60, 60);
    Option2[0] = place(new QRadioButton(QStringLiteral("Print Sales Orders"), Picture2),
                       QStringLiteral("Option2_0"), 45, 420);

    Check3 = place(new QCheckBox(QStringLiteral("Close After Printing"), this),
                   QStringLiteral("Check3"), 2790, 2670);
    // Its right edge on the frame's.
    Check3->move(Frame1->geometry().right() - Check3->width(), Check3->y());
    auto* btnSetup = place(new QPushButton(QStringLiteral("S&etup ..."), this),
                           QStringLiteral("btnSetup"), 120, 3000, 885, 435);
    // The array index is the argument of btnprint_Click: 0 prints, 1 previews.
    QPushButton* btnprint[2] = {place(new QPushButton(QStringLiteral("&Print"), this),
                                      QStringLiteral("btnprint_0"), 1080, 3000, 1215, 420),
                                place(new QPushButton(QStringLiteral("Print Pre&view"), this),
                                      QStringLiteral("btnprint_1"), 2355, 3000, 1215, 420)};
    auto* Command1 = place(new QPushButton(QStringLiteral("E&xit"), this),
                           QStringLiteral("Command1"), 3615, 3000, 885, 420);
    // Set after the caption, since setting a button's text also sets its shortcut from the &
    // letter.
    Command1->setShortcut(QKeySequence(Qt::Key_Escape));

    for (int i = 0; i < 2; ++i) {
        txtfrom[i]->installEventFilter(this);
        connect(btnprint[i], &QPushButton::clicked, this, [this, i] { btnprint_Click(i); });
        // A change of choice fires toggled for both buttons; only the one going on is handled, and
        // Option2_Click updates the fonts of both.
        connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option2_Click(i);
        });
    }
    connect(btnSetup, &QPushButton::clicked, this, &mm_prtinv::btnSetup_Click);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    m_options.add(QStringLiteral("Close"), Check3);
    // One stored flag stands for the pair: true is Option2[0], sales orders, and false is
    // Option2[1], picking sheets. Checking one clears the other.
    m_options.add(
        QStringLiteral("SoDefault"), [this] { return Option2[0]->isChecked(); },
        [this](bool salesOrders) { Option2[salesOrders ? 0 : 1]->setChecked(true); });

    // " Sales Order / Picking Sheet Print" is longer than the window was designed.
    placed::fitCaption(this);
    registerLayouts();
}

// The names must match those the dispatch returns. Nothing here touches m_frame yet: each function
// builds its context when it runs, so registering before Form_Load works, and all of them share
// m_preview.
void mm_prtinv::registerLayouts() {
    const auto standard = [this](StandardOrderStyle (*style)()) {
        return [this, style](const printframe::LayoutArgs& a) {
            const LayoutContext ctx = m_frame->context(printWindow(), nullptr, m_preview);
            printStandardOrders(ctx, style(), a.preview);
        };
    };
    m_layouts.add(QStringLiteral("printPickReg"), standard(regStyle));
    m_layouts.add(QStringLiteral("printPickRegBox"), standard(regBoxStyle));
    m_layouts.add(QStringLiteral("printPickRegLot"), standard(regLotStyle));
    m_layouts.add(QStringLiteral("printPickRegGeneric"), standard(regGenericStyle));
    m_layouts.add(QStringLiteral("printSoGrouped"), standard(grpSalesOrderStyle));
    // No style code selects these two; they are reached by their names.
    m_layouts.add(QStringLiteral("printSoPriced"), standard(soPricedStyle));
    m_layouts.add(QStringLiteral("printPickPlain"), standard(pickPlainStyle));
    // The proforma layouts on the flow run; the second is reached by its name only.
    for (ProformaDescriptor (*descriptor)() : {impProforma, proFormaVariant}) {
        // The descriptor is copied into the function and supplies the name it is registered under.
        // m_serverAgent is read through this at run time, so the value found later by
        // readSoDefault counts.
        const ProformaDescriptor d = descriptor();
        m_layouts.add(d.procedure, [this, d](const printframe::LayoutArgs& a) {
            printProforma(m_frame->context(printWindow(), nullptr, m_preview), d, a.preview,
                          m_serverAgent);
        });
    }
    // The matrix picking sheet.
    m_layouts.add(QStringLiteral("printPickMatrixLandscape"), [this](
                                                                  const printframe::LayoutArgs& a) {
        printPickMatrixLandscape(m_frame->context(printWindow(), nullptr, m_preview), a.preview);
    });
    // The picking sheet by description.
    m_layouts.add(QStringLiteral("printPickGrpDesc"), [this](const printframe::LayoutArgs& a) {
        printPickGrpDesc(m_frame->context(printWindow(), nullptr, m_preview), a.preview);
    });
    // The grouped picking sheet, on the range the dispatch hands it.
    m_layouts.add(QStringLiteral("mDBStartPrintDoc"), [this](const printframe::LayoutArgs& a) {
        LayoutContext ctx = m_frame->context(printWindow(), nullptr, m_preview);
        // Each end is replaced on its own. With 100 to 200 in the window and only an upper end of
        // 150 from the dispatch, the sheet runs from 100 to 150.
        ctx.window.from = a.from.value_or(ctx.window.from);
        ctx.window.to = a.to.value_or(ctx.window.to);
        mDBStartPrintDoc(ctx, a.preview);
    });
}

PrintWindow mm_prtinv::printWindow() const {
    PrintWindow w;
    // "All New Sales Orders" is hidden: the range is always taken.
    w.allNew = false;
    w.from = txtfrom[0]->text();
    w.to = txtfrom[1]->text();
    w.printer = cmb_printers->currentText();
    w.pickingSheets = Option2[1]->isChecked();
    return w;
}

mm_prtinv::~mm_prtinv() = default;

// The frame comes first because the later steps use it, and the database must be open before
// readSoDefault queries it. On false the remaining steps are skipped and main ends with 1.
bool mm_prtinv::Form_Load(std::unique_ptr<DirectTable> database) {
    m_frame = std::make_unique<PrintFrame>(this);
    m_frame->setRangeBoxes(txtfrom[0], txtfrom[1]);
    if (!m_frame->openDatabaseOrEnd(std::move(database)))
        return false;
    readSoDefault();
    Module1::centerForm(this);
    const QString config = PrintFrame::configPath();
    PrintFrame::fillPrinters(
        cmb_printers, IniFile::read(config, QStringLiteral("Port1"), QStringLiteral("Name")));
    Option1_1->setChecked(true);
    setBold(Option1_1, true);
    Option2[1]->setChecked(true);
    // Called directly as well, because toggled stays silent when the button was already on.
    Option2_Click(1);
    // Loaded last, so that stored choices replace the defaults set just above.
    m_options.load(config);
    return true;
}

// No matching row, or a query that throws, leaves m_serverAgent as it was, false at first, and the
// window still opens.
void mm_prtinv::readSoDefault() {
    try {
        const Recordset rs = m_frame->database().snapshotQuery(
            QStringLiteral("SELECT setting01 FROM set_default WHERE form_name = ?"),
            {QStringLiteral("sodefault")});
        if (rs.recordCount() > 0)
            m_serverAgent = sopick::serverAgentIn(rs.text(u"setting01"));
    } catch (const std::exception&) {
        // the flag keeps its value
    }
}

// The index must be 0 or 1, as 1 - index picks the other button.
void mm_prtinv::Option2_Click(int index) {
    setBold(Option2[index], true);
    setBold(Option2[1 - index], false);
}

void mm_prtinv::btnprint_Click(int index) {
    // Read on every click, so a style changed in the setup dialog applies to the next run without
    // a restart.
    const QString code = IniFile::read(PrintFrame::configPath(), QStringLiteral("PICKINGSHEET"),
                                       QStringLiteral("Format"));
    m_isPrintPreview = index == 1;
    const printframe::Run run =
        m_isPrintPreview ? printframe::Run::Preview : printframe::Run::Print;
    const printframe::DispatchTable::Choice c =
        m_dispatch.choose(code, run, txtfrom[0]->text(), txtfrom[1]->text());
    m_layouts.run(c.layout, c.args);
    // A preview leaves the window open, and so does a choice marked staysAfterPrint. Otherwise
    // Check3 decides between closing and minimising.
    if (m_isPrintPreview || c.staysAfterPrint)
        return;
    PrintFrame::closeOrMinimise(this, Check3->isChecked());
}

void mm_prtinv::btnSetup_Click() {
    StyleSetupDialog dialog(sopick::pickSheetStyleSetup(), PrintFrame::configPath(), this);
    Dialogs::execDialog(dialog);
}

bool mm_prtinv::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key, Enter the one on the keypad. The filter is installed on the two
        // range boxes only, so buttons keep their own key handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is swallowed; in the From box it moves on to the To box.
            if (watched == txtfrom[0])
                txtfrom[1]->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void mm_prtinv::closeEvent(QCloseEvent* event) {
    // Without Form_Load there is no frame, and saving then would overwrite the stored choices with
    // controls that were never loaded.
    if (m_frame) {
        m_frame->unload();
        m_options.save(PrintFrame::configPath());
    }
    event->accept();
}
