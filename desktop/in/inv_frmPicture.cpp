/*
 * Shows the picture of one item scaled to its window, with a larger window opened by a click on
 * it. An item number comes from the source form through SetPicture, from the item box when it is
 * left, or from a pick, and all three end in mLoadPicture, which looks in the shared picture
 * folder and fills m_image. That image is kept unscaled, so both windows can be drawn from it at
 * any size. loadSteps has to set the folder before a picture is looked up.
 */
#include "desktop/in/inv_frmPicture.h"

#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>

#include "base/IniFile.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/in/PictureFile.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

using WindowPlacement::pixels;
using WindowPlacement::twips;

namespace {

constexpr int kPanelHeight = 330;
constexpr int kWidth = 4800;
constexpr int kHeight = 4200;

PopupWindow::ConfigKeys pictureKeys() {
    return {QStringLiteral("Picture View"), QStringLiteral("Window"), QStringLiteral("Auto")};
}

// Scales up as well as down: an image of 400 x 300 in a box of 800 x 800 becomes 800 x 600. A null
// image or an empty box gives a null pixmap, which blanks the label.
QPixmap fitted(const QImage& image, const QSize& box) {
    if (image.isNull() || box.isEmpty())
        return {};
    return QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// File names are appended directly to the folder, so it must end in a slash: "pics" becomes
// "pics/". An empty folder stays empty, because that is how loadSteps recognises that none is set.
QString withSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

}  // namespace

inv_frmPictureLarge::inv_frmPictureLarge(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("inv_frmPictureLarge"));
    setWindowTitle(QStringLiteral("Picture"));
    img2 = new QLabel(this);
    img2->setObjectName(QStringLiteral("img2"));
    img2->setAlignment(Qt::AlignCenter);
    img2->installEventFilter(this);
    resize(pixels(7665 + 120), pixels(5355 + 120));
    WindowPlacement::centreWhenShown(this);
}

// Before the window is first shown the label does not have its final size yet. The image is kept
// so that resizeEvent can scale it again from the full picture and not from an already reduced
// pixmap.
void inv_frmPictureLarge::setPicture(const QImage& image) {
    m_image = image;
    img2->setPixmap(fitted(m_image, img2->size()));
}

void inv_frmPictureLarge::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    img2->setGeometry(pixels(60), pixels(60), width() - pixels(120), height() - pixels(120));
    img2->setPixmap(fitted(m_image, img2->size()));
}

bool inv_frmPictureLarge::eventFilter(QObject* watched, QEvent* event) {
    if (watched == img2 && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

inv_frmPicture::inv_frmPicture(QWidget* parent)
    : PopupWindow(pictureKeys(), ItemBoxRules{false, false, false}, parent) {
    setObjectName(QStringLiteral("inv_frmPicture"));
    setWindowTitle(QStringLiteral(" Picture View"));
    setSizeGripEnabled(true);
    PicBorder = new QFrame(this);
    PicBorder->setObjectName(QStringLiteral("PicBorder"));
    PicBorder->setFrameShape(QFrame::StyledPanel);
    img2 = new QLabel(PicBorder);
    img2->setObjectName(QStringLiteral("img2"));
    img2->setAlignment(Qt::AlignCenter);
    img2->installEventFilter(this);
    menuHolder = new QFrame(this);
    menuHolder->setObjectName(QStringLiteral("menuHolder"));
    auto* label = new QLabel(QStringLiteral("Item No :"), menuHolder);
    label->setGeometry(pixels(60), pixels(45), pixels(900), pixels(255));
    // The item box and its browse button come from the base class. They move into the panel, so
    // their positions now count from the panel's corner and they show and hide with it.
    txtItemNo->setParent(menuHolder);
    txtItemNo->setGeometry(pixels(960), pixels(15), pixels(1800), pixels(300));
    btnbrowseItem->setParent(menuHolder);
    btnbrowseItem->setGeometry(pixels(2775), pixels(15), pixels(330), pixels(300));
    menuHolder->hide();
    btnSetup = new QPushButton(QStringLiteral("Setup.."), this);
    btnSetup->setObjectName(QStringLiteral("btnSetup"));
    btnSetup->setFocusPolicy(Qt::NoFocus);
    btnSetup->setAutoDefault(false);
    connect(btnSetup, &QPushButton::clicked, this, &inv_frmPicture::btnSetup_Click);
    resize(pixels(kWidth), pixels(kHeight));
}

void inv_frmPicture::loadSteps() {
    desk::gPicturePath = withSeparator(Module1::readIniValue(QStringLiteral("IMAGE DIRECTORY"),
                                                             QStringLiteral("PATH"), configPath()));
    if (desk::gPicturePath.isEmpty())
        btnSetup_Click();
}

void inv_frmPicture::placeFromConfig(const QString& positionText) {
    // Kept as read, even when it cannot be parsed, so that unloadSteps can tell whether the size
    // has changed and needs writing.
    m_sizeRead =
        Module1::readIniValue(configKeys().section, QStringLiteral("Window Size"), configPath());
    const auto pos = popupwin::parsePosition(positionText);
    const auto size = popupwin::parsePosition(m_sizeRead);
    // Position and size are used together or not at all. If either is unreadable, the window is
    // centred at the size the constructor gave it.
    if (!pos || !size) {
        placeWithoutPosition();
        return;
    }
    move(pixels(qRound(pos->x())), pixels(qRound(pos->y())));
    resize(pixels(qRound(size->x())), pixels(qRound(size->y())));
}

void inv_frmPicture::placeWithoutPosition() {
    Module1::centerForm(this);
}

// A minimized, maximized or full-screen window has dimensions that must not replace those of the
// normal window in the configuration.
bool inv_frmPicture::writesPosition() const {
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The panel's height is taken off while it is on screen, since the window starts with the panel
// hidden. A window 4530 high with the panel open is stored as 4200; otherwise it would grow with
// each such save.
QString inv_frmPicture::sizeText() const {
    const int h = twips(height()) - (menuHolder->isVisible() ? kPanelHeight : 0);
    return popupwin::positionText(twips(width()), h);
}

void inv_frmPicture::unloadSteps() {
    if (writesPosition() && sizeText() != m_sizeRead)
        IniFile::write(configPath(), configKeys().section, QStringLiteral("Window Size"),
                       sizeText());
    if (m_large)
        m_large->close();
}

// The window returns to its normal state first, so that the height change applies to the normal
// size. The panel's visibility is set before the resize because resizeEvent chooses the layout by
// it.
void inv_frmPicture::selectChanged(bool down) {
    if (windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
    menuHolder->setVisible(down);
    resize(width(), height() + (down ? 1 : -1) * pixels(kPanelHeight));
}

void inv_frmPicture::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = twips(width());
    const int h = twips(height());
    // isHidden tells whether the panel itself was hidden, which also holds while the window is not
    // yet on screen; isVisible would be false then in either case.
    const bool panel = !menuHolder->isHidden();
    // The two deductions differ by the panel's height, so opening the panel leaves the picture
    // area unchanged: 4200 - 390 and 4530 - 720 are both 3810. The minimum of 300 keeps a very
    // small window from giving a negative size.
    const int areaHeight = qMax(300, h - (panel ? 720 : 390));
    PicBorder->setGeometry(pixels(60), pixels(60), pixels(qMax(300, w - 780)), pixels(areaHeight));
    img2->setGeometry(pixels(30), pixels(30), PicBorder->width() - pixels(60),
                      PicBorder->height() - pixels(60));
    menuHolder->setGeometry(pixels(60), pixels(h - 720 + 60), pixels(qMax(300, w - 120)),
                            pixels(kPanelHeight));
    const int x = w - 705;
    QPushButton* column[] = {btnClose, btnSetup, ribbonSelect, ribbonAuto};
    for (int i = 0; i < 4; ++i)
        column[i]->setGeometry(pixels(x), pixels(60 + i * 330), pixels(675), pixels(300));
    drawPicture();
}

void inv_frmPicture::drawPicture() {
    img2->setPixmap(fitted(m_image, img2->size()));
}

void inv_frmPicture::SetSourceForm(const QString& argSourceForm) {
    m_sourceForm = argSourceForm;
}

// A call from a form other than the one named in SetSourceForm is ignored, as is a repeat of the
// item already shown. The box is filled before loading because mLoadPicture takes the window title
// from it.
void inv_frmPicture::SetPicture(const QString& argItemNo, const QString& argSourceForm) {
    if (argSourceForm != m_sourceForm || argItemNo == m_itemShown)
        return;
    txtItemNo->setText(argItemNo);
    m_itemShown = argItemNo;
    mLoadPicture(argItemNo);
}

void inv_frmPicture::ms_txtItemNoLostFocus() {
    const QString text = txtItemNo->text();
    if (text == m_itemShown)
        return;
    // Noted before the query and its messages, so that leaving the box again with the same text
    // while a message is open returns at the check above.
    m_itemShown = text;
    const Recordset rs =
        desk::gServer->Get_sqlResult(QStringLiteral("SELECT uid FROM item WHERE uid = ?"), {text});
    if (!rs.hasField(u"uid")) {
        Module1::showErrorMessage(1, QStringLiteral("The item could not be read."));
        return;
    }
    if (rs.eof()) {
        Dialogs::message(QStringLiteral("Item No.: ") + text + QStringLiteral(" not found!"),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        txtItemNo->clear();
        return;
    }
    mLoadPicture(text);
}

void inv_frmPicture::itemPicked() {
    m_itemShown = txtItemNo->text();
    mLoadPicture(m_itemShown);
}

void inv_frmPicture::mLoadPicture(const QString& itemNo) {
    m_file = picturefile::find(desk::gPicturePath, itemNo);
    // The old image is dropped first, so a missing file leaves an empty view and not the picture
    // of the previous item.
    m_image = QImage();
    if (m_file.isEmpty()) {
        setWindowTitle(QStringLiteral("** No picture found for this item. Relative Path -> ") +
                       desk::gPicturePath + itemNo + QStringLiteral(".jpg or bmp"));
    } else {
        QImageReader reader(m_file);
        // Applies the orientation stored in the file, so that photographs taken with a turned
        // camera stand upright.
        reader.setAutoTransform(true);
        m_image = reader.read();
        if (m_image.isNull()) {
            const QString error = reader.errorString();
            // A file that cannot be read counts as no file for pictureFile, and the view is
            // blanked before the message holds up the method.
            m_file.clear();
            drawPicture();
            Dialogs::message(QStringLiteral("Error Occured !") + error +
                                 QStringLiteral(" Press OK to continue..."),
                             QStringLiteral("Error During Load.."), MsgIcon::Warning,
                             MsgButtons::Ok, MsgAnswer::Ok, this);
            setWindowTitle(QStringLiteral("Picture View"));
            return;
        }
        setWindowTitle(QStringLiteral("Item No. : ") + txtItemNo->text());
    }
    drawPicture();
    if (m_large && m_large->isVisible())
        m_large->setPicture(m_image);
}

void inv_frmPicture::img2_Click() {
    if (!m_large) {
        m_large = new inv_frmPictureLarge(this);
        // Closing just hides the large window, so m_large stays valid and the same window serves
        // the next click. As a child of this window it is deleted with it.
        m_large->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    m_large->setPicture(m_image);
    m_large->show();
}

bool inv_frmPicture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == img2 && event->type() == QEvent::MouseButtonRelease) {
        img2_Click();
        return true;
    }
    return PopupWindow::eventFilter(watched, event);
}

void inv_frmPicture::btnSetup_Click() {
    const QString chosen = Dialogs::chooseFolder(
        QStringLiteral("Select the folder containing item pictures"), desk::gPicturePath, this);
    if (chosen.isEmpty()) {
        // Cancelling with no folder set falls back to the root for now. This is not written to the
        // configuration, so the next loadSteps finds no folder there and asks again.
        if (desk::gPicturePath.isEmpty())
            desk::gPicturePath = QStringLiteral("/");
        return;
    }
    desk::gPicturePath = withSeparator(chosen);
    IniFile::write(configPath(), QStringLiteral("IMAGE DIRECTORY"), QStringLiteral("PATH"),
                   desk::gPicturePath);
}
