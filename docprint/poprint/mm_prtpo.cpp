/*
 * Builds the purchase order print window, loads its stored settings and runs a layout for Print or
 * Print Preview. The constructor places the controls and registers the layouts, but m_frame exists
 * only from Form_Load on, so Form_Load must come before a run. A run goes from a button through
 * styleCode(), which reads the style from the settings file, to m_dispatch, which turns style and
 * kind of run into a layout and its arguments, and on to m_layouts. After a print, m_printed
 * decides whether the handed number is cleared; closeEvent stores the price choice and unloads the
 * frame.
 */
#include "docprint/poprint/mm_prtpo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportHandOff.h"
#include "common/report/PrinterList.h"
#include "docprint/common/PlacedControls.h"
#include "docprint/poprint/PoStyleDispatch.h"
#include "docprint/poprint/mm_POStyleSetup.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using placed::fitBefore;
using placed::place;
using WindowPlacement::pixels;

const QString kPo = QStringLiteral("PO");
const QString kShowPrice = QStringLiteral("ShowPrice");

}  // namespace

mm_prtpo::mm_prtpo(QWidget* parent) : QWidget(parent), m_dispatch(po::poStyleDispatch()) {
    placed::setUpWindow(this, QStringLiteral("mm_prtpo"), QStringLiteral(" Purchase Order Print"));
    setFixedSize(pixels(4530, 2715));

    QLabel* Label1_2 = place(new QLabel(QStringLiteral("Printer :"), this),
                             QStringLiteral("Label1_2"), 180, 90, 645, 240);
    Label1_2->setAttribute(Qt::WA_TranslucentBackground);
    cmb_printers = place(new QComboBox(this), QStringLiteral("cmb_printers"), 1350, 60, 3015, 315);

    auto* Frame1 = place(new QGroupBox(QStringLiteral(" Selected P/O "), this),
                         QStringLiteral("Frame1"), 150, 480, 4245, 945);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox::title { color: #0000FF; }"));
    QLabel* Label1_0 = place(new QLabel(QStringLiteral("From:"), Frame1),
                             QStringLiteral("Label1_0"), 300, 420, 495, 255);
    // Index 0 is the start of the range and index 1 its end; Form_Load and printWindow() rely on
    // that order.
    txtfrom[0] = place(new QLineEdit(Frame1), QStringLiteral("txtfrom_0"), 810, 420, 1215, 315);
    QLabel* Label1_1 = place(new QLabel(QStringLiteral("To :"), Frame1), QStringLiteral("Label1_1"),
                             2280, 450, 345, 255);
    txtfrom[1] = place(new QLineEdit(Frame1), QStringLiteral("txtfrom_1"), 2670, 420, 1215, 315);
    // The range always applies: the choice is kept hidden on "All Selected".
    auto* Option1_0 = new QRadioButton(QStringLiteral("All New Purchase Orders"), Frame1);
    Option1_0->setObjectName(QStringLiteral("Option1_0"));
    auto* Option1_1 = new QRadioButton(QStringLiteral("All Selected"), Frame1);
    Option1_1->setObjectName(QStringLiteral("Option1_1"));
    Option1_1->setChecked(true);
    Option1_0->hide();
    Option1_1->hide();

    QLabel* Label2 = place(new QLabel(QStringLiteral("# Of Copies :"), this),
                           QStringLiteral("Label2"), 2850, 1590, 1005, 285);
    // Starts at 1, which stays unless Form_Load finds a larger stored number. printWindow() hands
    // the text on as typed, without turning it into a number.
    noOfCopy = place(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("noOfCopy"), 3870,
                     1560, 495, 285);
    noOfCopy->setMaxLength(4);
    fitBefore(Label1_2, cmb_printers);
    fitBefore(Label1_0, txtfrom[0]);
    fitBefore(Label1_1, txtfrom[1]);
    fitBefore(Label2, noOfCopy);
    Check3 = place(new QCheckBox(QStringLiteral("Close After Printing"), this),
                   QStringLiteral("Check3"), 180, 1590, 1695, 225);
    // Checked and hidden, so the user cannot change it and btnprint_Click passes true to
    // closeOrMinimise.
    Check3->setChecked(true);
    Check3->hide();
    Check1 = place(new QCheckBox(QStringLiteral("Show Unit Price and Total"), this),
                   QStringLiteral("Check1"), 180, 1860, 2265, 255);
    // Checked while hidden, so a style without the price choice prints with prices; Form_Load
    // shows the box for GRPBYDESC.
    Check1->setChecked(true);
    Check1->hide();

    auto* btnSetup = place(new QPushButton(QStringLiteral("S&etup ..."), this),
                           QStringLiteral("btnSetup"), 150, 2220, 1125, 375);
    auto* btnprint = place(new QPushButton(QStringLiteral("&Print"), this),
                           QStringLiteral("btnprint"), 1830, 2220, 1215, 375);
    auto* btnpreview = place(new QPushButton(QStringLiteral("Print Pre&view"), this),
                             QStringLiteral("btnpreview"), 3060, 2220, 1335, 375);

    setTabOrder(txtfrom[0], txtfrom[1]);
    setTabOrder(txtfrom[1], btnprint);
    setTabOrder(btnprint, btnpreview);
    setTabOrder(btnpreview, noOfCopy);
    // Check1 has its place in the chain even while hidden: Qt skips a hidden widget when tabbing,
    // and the box takes its turn once Form_Load shows it.
    setTabOrder(noOfCopy, Check1);
    setTabOrder(Check1, btnSetup);

    connect(btnprint, &QPushButton::clicked, this, &mm_prtpo::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &mm_prtpo::btnpreview_Click);
    connect(btnSetup, &QPushButton::clicked, this, &mm_prtpo::btnSetup_Click);

    // The lambda reads m_frame, m_sink and m_previewPresenter when it is called, not here. That
    // matters because m_frame is still null in the constructor, and because setPrintSink and
    // setPreview may come later.
    po::registerLayouts(
        m_layouts, [this] { return m_frame->context(printWindow(), m_sink, *m_previewPresenter); },
        m_printed);
}

mm_prtpo::~mm_prtpo() = default;

bool mm_prtpo::Form_Load(std::unique_ptr<DirectTable> database) {
    // Must come first: the range boxes, the database and the context of the layouts all go through
    // the frame.
    m_frame = std::make_unique<PrintFrame>(this);
    m_frame->setRangeBoxes(txtfrom[0], txtfrom[1]);
    if (!m_frame->openDatabaseOrEnd(std::move(database)))
        return false;
    const QString config = PrintFrame::configPath();
    Module1::centerForm(this);
    // The preview control's current printer, else the system's default, else the first.
    report::fillPrinterList(cmb_printers);
    const QString copies =
        IniFile::read(config, QStringLiteral("NoOfCopies"), QStringLiteral("Po"));
    const double n = Module1::toNumber(copies);
    // Only a number above 1 replaces the initial text: a stored "3" fills in 3, while "1", "0" or
    // no entry leaves the box at 1.
    if (!copies.isEmpty() && n > 1)
        noOfCopy->setText(QString::number(n));
    // The other styles, and an empty Format, stop here with the price box hidden and checked.
    if (IniFile::read(config, kPo, QStringLiteral("Format")) != QStringLiteral("GRPBYDESC"))
        return true;
    Check1->show();
    QString s = IniFile::read(config, kPo, kShowPrice);
    // The first use with this style stores the default, so later starts find an entry.
    if (s.isEmpty()) {
        IniFile::write(config, kPo, kShowPrice, QStringLiteral("Y"));
        s = QStringLiteral("Y");
    }
    // The comparison is exact: "Y" checks the box, and "N" or any other text clears it.
    Check1->setChecked(s == QStringLiteral("Y"));
    return true;
}

PrintWindow mm_prtpo::printWindow() const {
    PrintWindow w;
    // The range boxes decide the selection, so the layouts are never asked for all new orders.
    w.allNew = false;
    w.from = txtfrom[0]->text();
    w.to = txtfrom[1]->text();
    w.printer = cmb_printers->currentText();
    w.copies = noOfCopy->text();
    w.showPrice = Check1->isChecked();
    return w;
}

// Read from the file at each run rather than kept in a member, so a style that the setup dialog
// stores under Format takes effect at the next click.
QString mm_prtpo::styleCode() {
    const QString config = PrintFrame::configPath();
    const QString key = QStringLiteral("Format");
    QString code = IniFile::read(config, kPo, key);
    if (code.isEmpty()) {
        code = QString::fromLatin1(po::kDefaultStyle);
        IniFile::write(config, kPo, key, code);
    }
    return code;
}

void mm_prtpo::run(printframe::Run run) {
    const printframe::DispatchTable::Choice c = m_dispatch.choose(styleCode(), run);
    // Cleared before the layout runs, so that the flag read afterwards speaks of this run and not
    // of an earlier one.
    m_printed = false;
    m_layouts.run(c.layout, c.args);
}

void mm_prtpo::btnprint_Click() {
    run(printframe::Run::Print);
    // A run that a failure ended stops offering the handed number.
    if (!m_printed)
        report::clearHandedNumber(PrintFrame::rptIniPath(), QStringLiteral("POPrint"));
    PrintFrame::closeOrMinimise(this, Check3->isChecked());
}

void mm_prtpo::btnpreview_Click() {
    run(printframe::Run::Preview);
}

void mm_prtpo::btnSetup_Click() {
    StyleSetupDialog dialog(po::poStyleSetup(), PrintFrame::configPath(), this);
    Dialogs::execDialog(dialog);
}

void mm_prtpo::closeEvent(QCloseEvent* event) {
    // m_frame is null when the window closes without Form_Load, and then there is nothing to store
    // or unload. m_closed keeps a second close event from unloading the frame twice.
    if (m_frame && !m_closed) {
        m_closed = true;
        IniFile::write(PrintFrame::configPath(), kPo, kShowPrice,
                       Check1->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        m_frame->unload();
    }
    event->accept();
}
