/*
 * Turns scanned or typed codes into lines of the owner's grid. Serial bytes pass through
 * ScannerReception to onReception(), typed codes through the event filter, and both meet in
 * addScannedItem(), which wraps placeItem(). The quantity label is shared state: "*" sets it,
 * placeItem() reads it and both paths put it back to 1 afterwards. openFor() keeps one popup
 * registered at a time and sets its owner before showing it; without an owner no code can be
 * placed.
 */
#include "desktop/sy/mm_BarcodeScan.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "base/DbError.h"
#include "base/IniFile.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "base/SqlText.h"
#include "base/serial/PortSerialLink.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/LineGridOwner.h"
#include "desktop/QtyBreakPrice.h"
#include "desktop/sy/ScannerInput.h"
#include "desktop/sy/ScannerReception.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

// Empty until setLinkFactory() fills it; openPort() then falls back to PortSerialLink.
mm_BarcodeScan::LinkFactory& linkFactory() {
    static mm_BarcodeScan::LinkFactory factory;
    return factory;
}

// The QPointer turns null by itself when the popup is deleted, for example together with its
// parent window, so loaded() does not return a dead dialog.
QPointer<mm_BarcodeScan>& loadedPopup() {
    static QPointer<mm_BarcodeScan> popup;
    return popup;
}

const QString kDefaultPort = QStringLiteral("COM2:");

// Grid columns the scanner writes.
enum Col {
    ItemNo = 1,
    Description,
    RowText,
    ColText,
    Warehouse,
    Ordered,
    Shipped,
    BackOrder,
    Unit,
    UnitPrice,
    Amount,
    Taxable,
    DiscountPercent,
    DiscountAmount,
    DiscountEntered,
    Commissionable,
    CommissionRate,
    ItemKind,
    SalesFactor,
    // Given explicitly because counting on from SalesFactor would yield 20, a column the popup
    // does not write.
    EditFlag = 21,
};

// A quantity or rate as the grid shows it: plain, without grouping (2, 2.5).
QString plain(double value) {
    return NumberFormat::format(value, u"");
}
QString plain(Money value) {
    return NumberFormat::format(value, u"");
}

// Commas are dropped as grouping and the C locale fixes the point as decimal sign: "1,250.5" gives
// 1250.5. Empty text or "12abc" gives no value at all, so callers choose their own fallback.
std::optional<double> numberOf(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

}  // namespace

// Has to be called before a popup is constructed, because the constructor already creates its
// link.
void mm_BarcodeScan::setLinkFactory(LinkFactory factory) {
    linkFactory() = std::move(factory);
}

// The popup deletes itself on close, so it must be created with new. The form is built before the
// port is opened because receptions write into its boxes.
mm_BarcodeScan::mm_BarcodeScan(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mm_BarcodeScan"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    buildForm();
    openPort();
}

// Defined here because the header only forward-declares SerialLink, and the unique_ptr needs the
// full type to delete it.
mm_BarcodeScan::~mm_BarcodeScan() = default;

void mm_BarcodeScan::buildForm() {
    using WindowPlacement::pixels;
    setWindowTitle(QStringLiteral(" Enter Barcode # or Item # .."));
    setFixedSize(pixels(6840, 1920));

    auto* lblUpc = new QLabel(QStringLiteral("Barcode # :"), this);
    lblUpc->setObjectName(QStringLiteral("Label1"));
    lblUpc->setGeometry(pixels(120), pixels(240), pixels(1200), pixels(315));
    lblUpc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtUpcNo = new QLineEdit(this);
    txtUpcNo->setObjectName(QStringLiteral("txtUpcNo"));
    txtUpcNo->setGeometry(pixels(1380), pixels(210), pixels(3660), pixels(375));
    // As long as a bar code or an item number can be.
    txtUpcNo->setMaxLength(30);
    // Lets eventFilter() see Enter and "*" before the box handles them.
    txtUpcNo->installEventFilter(this);

    auto* lblQtyCaption = new QLabel(QStringLiteral("Quantity :"), this);
    lblQtyCaption->setObjectName(QStringLiteral("Label2"));
    lblQtyCaption->setGeometry(pixels(120), pixels(720), pixels(1200), pixels(315));
    lblQtyCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblQty = new QLabel(QStringLiteral("1"), this);
    lblQty->setObjectName(QStringLiteral("lblQty"));
    lblQty->setGeometry(pixels(1380), pixels(690), pixels(1200), pixels(375));
    lblQty->setFrameShape(QFrame::Panel);
    lblQty->setFrameShadow(QFrame::Sunken);
    lblQty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    btnExit = new QPushButton(QStringLiteral("E&xit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setGeometry(pixels(5280), pixels(210), pixels(1320), pixels(855));
    // In a QDialog, Enter could otherwise press this button and close the popup.
    btnExit->setAutoDefault(false);
    connect(btnExit, &QPushButton::clicked, this, &mm_BarcodeScan::btnExit_Click);

    Label4 = new QLabel(
        QStringLiteral("( To Change Qty. Enter New Qty.    then Press *  before Scan a Item )"),
        this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(pixels(120), pixels(1260), pixels(6600), pixels(495));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setWordWrap(true);

    Focus::install(this, Focus::Behaviour::HighlightOnFocus);
}

// An empty port setting is replaced by the default, which is also written back to the ini file; if
// only the writing fails, the default is still used. An exception while reading also leads to the
// default. No failure here stops the popup from opening.
void mm_BarcodeScan::openPort() {
    try {
        m_port = Module1::readIniValue(QStringLiteral("SCANNER"), QStringLiteral("PORT"),
                                       desk::gIniPath);
        if (m_port.isEmpty()) {
            m_port = kDefaultPort;
            if (!IniFile::write(desk::gIniPath, QStringLiteral("SCANNER"), QStringLiteral("PORT"),
                                m_port))
                Module1::showErrorMessage(
                    1, QStringLiteral("The scanner port could not be written to %1.")
                           .arg(desk::gIniPath));
        }
    } catch (const std::exception& e) {
        m_port = kDefaultPort;
        Module1::showErrorMessage(1, QString::fromUtf8(e.what()));
    }
    m_link = linkFactory() ? linkFactory()() : std::make_unique<PortSerialLink>();
    // The reception is connected before the line is opened, so that the first bytes already have a
    // receiver. It keeps a plain pointer to the link, which m_link owns.
    m_reception = new ScannerReception(m_link.get(), this);
    connect(m_reception, &ScannerReception::received, this, &mm_BarcodeScan::onReception);
    if (!m_link->open(m_port))
        Module1::showErrorMessage(1, m_link->errorString());
}

mm_BarcodeScan* mm_BarcodeScan::loaded() {
    return loadedPopup().data();
}

// The registration is cleared first, so loaded() no longer returns the popup while it is being
// torn down. The delete is immediate, unlike close(), which defers it; the port is therefore free
// before openFor() opens it again for the next popup.
void mm_BarcodeScan::unloadLoaded() {
    if (mm_BarcodeScan* popup = loadedPopup().data()) {
        loadedPopup() = nullptr;
        popup->m_link->close();
        delete popup;
    }
}

// The returned popup belongs to the owner's window and also deletes itself on close, so callers
// should not keep the plain pointer. The position is taken from the window frame, title bar
// included.
mm_BarcodeScan* mm_BarcodeScan::openFor(LineGridOwner& owner, const QString& customerNo,
                                        const QString& customerPriceLevel) {
    unloadLoaded();
    QWidget* window = owner.ownerWindow();
    auto* popup = new mm_BarcodeScan(window);
    loadedPopup() = popup;
    popup->set_ownerForm(&owner, customerNo, customerPriceLevel);
    const QPoint corner = window->frameGeometry().topLeft();
    popup->move(corner + QPoint(WindowPlacement::pixels(60), WindowPlacement::pixels(300)));
    popup->setModal(false);
    popup->show();
    return popup;
}

// m_owner is a plain pointer and cannot tell when the form is gone. The QPointer to its window
// can, which is why placeItem() checks both before touching the owner.
void mm_BarcodeScan::set_ownerForm(LineGridOwner* owner, const QString& customerNo,
                                   const QString& customerPriceLevel) {
    m_owner = owner;
    m_ownerWindow = owner ? owner->ownerWindow() : nullptr;
    m_customerNo = customerNo;
    m_customerPriceLevel = customerPriceLevel;
}

void mm_BarcodeScan::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtUpcNo->setFocus(Qt::OtherFocusReason);
}

bool mm_BarcodeScan::event(QEvent* event) {
    // Back from the document form, the next code goes into the box again.
    if (event->type() == QEvent::WindowActivate)
        txtUpcNo->setFocus(Qt::ActiveWindowFocusReason);
    return QDialog::event(event);
}

// With WA_DeleteOnClose the object lives on until the event loop deletes it, so it is unregistered
// right away. The comparison keeps a popup that is not the registered one from clearing another's
// entry.
void mm_BarcodeScan::btnExit_Click() {
    if (loadedPopup() == this)
        loadedPopup() = nullptr;
    close();
}

// Returning true consumes the key, so Enter does not reach the dialog and "*" does not end up in
// the box. Typing 12 and "*" sets the quantity to 12; the next code uses it, then the label
// returns to 1, even when the code was not found.
bool mm_BarcodeScan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtUpcNo && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            addScannedItem(txtUpcNo->text());
            lblQty->setText(QStringLiteral("1"));
            txtUpcNo->clear();
            return true;
        }
        // Comparing the text instead of the key code accepts "*" from the number pad and from the
        // main keys alike. Text that is not a number sets the quantity to 1.
        if (key->text() == QLatin1String("*")) {
            const std::optional<double> q = numberOf(txtUpcNo->text());
            lblQty->setText(q ? plain(*q) : QStringLiteral("1"));
            txtUpcNo->clear();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void mm_BarcodeScan::onReception(const QString& text) {
    const ScannerInput::Result r = ScannerInput::receive(text);
    switch (r.kind) {
        case ScannerInput::Kind::Dropped:
            return;
        case ScannerInput::Kind::Retry:
            Dialogs::message(QStringLiteral(" Please Retry .. "), Module1::programTitle(),
                             MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
            // The quantity label is left alone here, so a repeated scan still uses the quantity
            // entered for the failed one.
            txtUpcNo->clear();
            txtUpcNo->setFocus(Qt::OtherFocusReason);
            return;
        case ScannerInput::Kind::Code:
            // A scan replaces whatever was being typed.
            txtUpcNo->setText(r.code);
            addScannedItem(r.code);
            lblQty->setText(QStringLiteral("1"));
            txtUpcNo->clear();
            return;
    }
}

// Read back from the label, the only place the quantity is kept; unreadable text counts as 0.
double mm_BarcodeScan::quantity() const {
    return numberOf(lblQty->text()).value_or(0);
}

// Called from key and serial handlers, so exceptions are reported here and do not travel into Qt's
// event loop. The callers then reset the box and quantity as after a success.
void mm_BarcodeScan::addScannedItem(const QString& code) {
    try {
        placeItem(code);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromUtf8(e.what()));
    }
}

// Works in three steps: find the item, find its line in the grid, then raise that line or append a
// new one. An unknown code ends with a message and leaves the grid as it was.
void mm_BarcodeScan::placeItem(const QString& code) {
    if (!m_owner || !m_ownerWindow || !desk::gServer)
        throw std::runtime_error("The document form of the scanner is closed.");
    clsServer& server = *desk::gServer;
    static const QString columns = QStringLiteral(
        "SELECT uid, uname, itemrow, itemcol, um, price, cost, lastcost, taxable, commission, "
        "salesfactor, itemtype FROM item WHERE ");
    // An item can have several rows that differ in itemrow and itemcol. The sort order with a
    // limit of 1 makes the same one come up each time.
    Recordset item = server.Get_sqlResult(
        columns + QStringLiteral("upcno = ? ORDER BY uid, itemrow, itemcol") + sql::limit(1),
        {code});
    // A result with the field blankfield is treated as a failed read, not as "not found": it skips
    // the second lookup and raises the error below.
    if (!item.hasField(u"blankfield") && item.eof())
        item = server.Get_sqlResult(
            columns + QStringLiteral("uid = ? ORDER BY itemrow, itemcol") + sql::limit(1), {code});
    if (item.hasField(u"blankfield"))
        throw std::runtime_error("The item table could not be read.");
    if (item.eof()) {
        Dialogs::message(QStringLiteral("Barcode # or Item # : ") + code +
                             QStringLiteral(" not found ! Please check the Barcode # or Item # "
                                            "then try again!"),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        return;
    }

    grid::SpreadGrid& fGrid = m_owner->lineGrid();
    const QString name = m_owner->formName();
    // The form name selects the rules: names starting with "po" use cost prices and the cost
    // format, and the two invoice forms count shipped quantities instead of ordered ones.
    const bool purchase = name.startsWith(QLatin1String("po"), Qt::CaseInsensitive);
    const bool invoice = name.compare(QLatin1String("so_frmsoinv"), Qt::CaseInsensitive) == 0 ||
                         name.compare(QLatin1String("po_frmpoinv"), Qt::CaseInsensitive) == 0;
    const QString& moneyFormat = purchase ? Module1::gUnitCostFormat : Module1::gAmountFormat;
    QComboBox* orderType = m_owner->orderTypeBox();
    // isHidden() asks whether the box itself was hidden, so the answer does not depend on the
    // owner window being visible at the moment.
    const bool backOrder = orderType && !orderType->isHidden() && orderType->currentIndex() == 1;
    const double q = quantity();
    const QString uid = item.text(u"uid");

    int line = 0;
    // Searching from the bottom picks the latest line when the item number occurs more than once.
    // The match is on the item number alone.
    for (int row = fGrid.maxRows(); row >= 1; --row) {
        if (fGrid.getText(ItemNo, row) == uid) {
            line = row;
            break;
        }
    }

    if (line > 0) {
        const double ordered = Module1::toNumber(fGrid.getText(Ordered, line));
        const Money unitPrice =
            Money::fromDouble(Module1::toNumber(fGrid.getText(UnitPrice, line)));
        // The quantity that the amount is calculated from: the new ordered total on orders, the
        // new shipped total on invoices. The line's unit price is kept, so 5 ordered plus 2
        // scanned at 3.00 gives an amount of 21.00.
        double basis = 0;
        if (!invoice) {
            const double newOrdered = ordered + q;
            fGrid.setText(Ordered, line, plain(newOrdered));
            fGrid.setText(BackOrder, line, plain(backOrder ? newOrdered : 0.0));
            basis = newOrdered;
        } else {
            // Lines that come from a source order keep their ordered quantity: ordered 5, shipped
            // 3 and 1 scanned give shipped 4 and back order 1. The back order does not go below 0.
            if (m_owner->sourceOrderNo().isEmpty())
                fGrid.setText(Ordered, line, plain(ordered + q));
            const double shipped = Module1::toNumber(fGrid.getText(Shipped, line)) + q;
            fGrid.setText(Shipped, line, plain(shipped));
            fGrid.setText(BackOrder, line, plain(ordered - shipped > 0 ? ordered - shipped : 0.0));
            basis = shipped;
        }
        fGrid.setText(Amount, line,
                      NumberFormat::format(unitPrice.timesQuantity(basis), moneyFormat));
        fGrid.setText(EditFlag, line, QStringLiteral("Y"));
    } else {
        Money price;
        // Filled only for forms starting with "so"; on other forms the discount and commission
        // columns below show the values of a default QtyBreakPrice.
        Pricing::QtyBreakPrice priced;
        if (name.startsWith(QLatin1String("so"), Qt::CaseInsensitive)) {
            priced = Pricing::Get_QtyBreakPrice(server, uid, item.text(u"itemrow"),
                                                item.text(u"itemcol"), lblQty->text(), m_customerNo,
                                                m_customerPriceLevel);
            price = Pricing::roundedByMask(priced.price, Module1::gAmountFormat);
        } else if (purchase) {
            const Money last = item.money(u"lastcost");
            // The last cost counts only when it is above zero: with a last cost of 0 and a cost of
            // 4.50, the price is 4.50.
            price = last > Money() ? last : item.money(u"cost");
        } else {
            price = item.money(u"price");
        }
        // Rows count from 1, so the new line is one past the present maximum. The grid has to be
        // enlarged before its cells are written.
        line = fGrid.maxRows() + 1;
        fGrid.setMaxRows(line);
        fGrid.setText(ItemNo, line, uid);
        fGrid.setText(Description, line, item.text(u"uname"));
        fGrid.setText(RowText, line, item.text(u"itemrow"));
        fGrid.setText(ColText, line, item.text(u"itemcol"));
        fGrid.setText(Warehouse, line, QStringLiteral("001"));
        fGrid.setText(Ordered, line, plain(q));
        fGrid.setText(Shipped, line, plain(invoice ? q : 0.0));
        fGrid.setText(BackOrder, line, plain(backOrder ? q : 0.0));
        fGrid.setText(Unit, line, item.text(u"um"));
        fGrid.setText(UnitPrice, line, NumberFormat::format(price, moneyFormat));
        fGrid.setText(Amount, line, NumberFormat::format(price.timesQuantity(q), moneyFormat));
        fGrid.setText(Taxable, line,
                      item.toInt(u"taxable") == 1 ? QStringLiteral("Y") : QStringLiteral("N"));
        fGrid.setText(DiscountPercent, line, plain(priced.discountPercent));
        fGrid.setText(DiscountAmount, line, plain(priced.discountAmount));
        fGrid.setText(DiscountEntered, line, QStringLiteral("N"));
        fGrid.setText(Commissionable, line,
                      item.toInt(u"commission") == 1 ? QStringLiteral("Y") : QStringLiteral("N"));
        fGrid.setText(CommissionRate, line, plain(priced.commissionRate));
        fGrid.setText(ItemKind, line,
                      item.toInt(u"itemtype") == 2 ? QStringLiteral("m") : QStringLiteral("nm"));
        // A missing sales factor stays blank, which keeps it distinct from a stored 0.
        fGrid.setText(
            SalesFactor, line,
            item.isNull(u"salesfactor") ? QString() : plain(item.toDouble(u"salesfactor")));
        fGrid.setText(EditFlag, line, QStringLiteral("Y"));
    }

    // Keeps the user's column; without an active one the item number column is used.
    fGrid.setActiveCell(fGrid.activeCol() > 0 ? fGrid.activeCol() : ItemNo, line);
    if (line >= 9)
        fGrid.setTopRow(line - 8);
    Dialogs::beep();
}
