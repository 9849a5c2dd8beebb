/*
 * Lets the user edit a sheet's orientation and margins and the preview zoom, and writes them back
 * only on OK. setSourceSheet fills the boxes from the sheet and remembers each margin's text,
 * which the OK handler compares with to find the margins that were edited. Margins are twips in
 * the sheet and inches in the boxes. The zoom choice belongs to no sheet: it lives in a variable
 * shared through fspread.
 */
#include "common/spread/fS_pagesetup.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include "common/spread/fspread.h"

namespace {

// Places and sizes are designed in twips, at 15 twips a pixel.
QRect px(int left, int top, int width, int height) {
    // Whole-number division: 4035 twips give 269 pixels, and a remainder is dropped.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

}  // namespace

fS_pagesetup::fS_pagesetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fS_pagesetup"));
    setWindowTitle(QStringLiteral(" Setup"));
    resize(4455 / 15, 3630 / 15);

    auto* orientation = new QGroupBox(QStringLiteral("Page Orientation"), this);
    orientation->setGeometry(px(180, 120, 4035, 975));
    const QString orientations[2] = {QStringLiteral("Portrait"), QStringLiteral("Landscape")};
    for (int i = 0; i < 2; ++i) {
        // The group box as common parent makes the two buttons exclude each other; index 0 is
        // portrait, 1 landscape.
        porientation[i] = new QRadioButton(orientations[i], orientation);
        porientation[i]->setObjectName(QStringLiteral("porientation_%1").arg(i));
        porientation[i]->setGeometry(px(i == 0 ? 960 : 2700, 480, 1300, 300));
    }

    auto* margins = new QGroupBox(QStringLiteral("Page Margins (inch)"), this);
    margins->setGeometry(px(180, 1200, 4035, 975));
    // Left, right, top, bottom is the order of pagemargin and m_shown too, and both arrays of
    // margins further down must keep to it.
    const QString labels[4] = {QStringLiteral("Left:"), QStringLiteral("Right:"),
                               QStringLiteral("Top:"), QStringLiteral("Bottom:")};
    const QPoint places[4] = {{960, 240}, {960, 540}, {2700, 240}, {2700, 540}};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(labels[i], margins);
        label->setGeometry(px(places[i].x() - 700, places[i].y(), 650, 255));
        pagemargin[i] = new QLineEdit(margins);
        pagemargin[i]->setObjectName(QStringLiteral("pagemargin_%1").arg(i));
        // One digit, a point, two digits; a partly filled box is allowed.
        pagemargin[i]->setInputMask(QStringLiteral("9.99"));
        pagemargin[i]->setGeometry(px(places[i].x(), places[i].y(), 495 + 150, 255 + 45));
    }

    auto* zoom = new QGroupBox(QStringLiteral("Preview Zoom"), this);
    zoom->setGeometry(px(120, 2250, 4095, 855));
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom:"), zoom);
    zoomLabel->setGeometry(px(360, 380, 700, 255));
    Combo1 = new QComboBox(zoom);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(fspread::zoomEntries());
    Combo1->setGeometry(px(1080, 360, 2115, 315));

    const QString captions[2] = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    for (int i = 0; i < 2; ++i) {
        Command2[i] = new QPushButton(captions[i], this);
        Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        Command2[i]->setGeometry(px(i == 0 ? 1500 : 2940, 3270, 1095, 375));
        // The index is captured by value, as the loop variable is gone when the button is clicked:
        // 0 is OK, 1 Cancel.
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    Command2[0]->setDefault(true);
    porientation[0]->setChecked(true);
    Combo1->setCurrentIndex(fspread::gPreviewZoomIndex);
}

// With a null sheet the boxes stay as they are, and OK then ends the dialog as Cancel does.
void fS_pagesetup::setSourceSheet(grid::SheetModel* sheet) {
    m_sheet = sheet;
    if (!sheet)
        return;
    const double margins[4] = {sheet->print.marginLeft, sheet->print.marginRight,
                               sheet->print.marginTop, sheet->print.marginBottom};
    for (int i = 0; i < 4; ++i) {
        // 1440 twips make an inch, so 360 shows as 0.25. Two decimals can lose something: 250
        // twips is 0.1736 inch and shows as 0.17.
        pagemargin[i]->setText(QString::number(margins[i] / 1440.0, 'f', 2));
        // Read back from the box rather than kept from the number, so that the later comparison is
        // between two texts that went through the input mask.
        m_shown[i] = pagemargin[i]->text();
    }
    // Any value other than 2 shows as portrait, and OK then stores it as 1.
    porientation[sheet->print.orientation == 2 ? 1 : 0]->setChecked(true);
    Combo1->setCurrentIndex(fspread::gPreviewZoomIndex);
}

void fS_pagesetup::Command2_Click(int index) {
    if (index != 0 || !m_sheet) {
        reject();  // Cancel changes nothing
        return;
    }
    const int zoom = Combo1->currentIndex();
    fspread::setPreviewZoom(zoom);
    // A box the user left as it was keeps its margin exactly; a box that holds no complete
    // number keeps the margin too.
    double* margins[4] = {&m_sheet->print.marginLeft, &m_sheet->print.marginRight,
                          &m_sheet->print.marginTop, &m_sheet->print.marginBottom};
    for (int i : {2, 3, 0, 1}) {
        const QString text = pagemargin[i]->text();
        // Without this test a margin of 250 twips, shown as 0.17, would become 244.8 on an OK that
        // touched nothing.
        if (text == m_shown[i])
            continue;
        bool ok = false;
        // The C locale reads the decimal point that the mask and QString::number use, whatever the
        // user's own locale has in its place.
        const double inches = QLocale::c().toDouble(text.trimmed(), &ok);
        if (ok)
            *margins[i] = inches * 1440.0;
    }
    m_sheet->print.orientation = porientation[0]->isChecked() ? 1 : 2;
    // Kept for the next opening: the constructor and setSourceSheet select this entry.
    fspread::gPreviewZoomIndex = zoom;
    accept();
}
