/*
 * Opens the scanner popup on a plain owner form and checks what a scan does to the owner's grid.
 * Codes arrive in three ways: fed into a fake serial link, typed into the popup's box, or sent
 * through a pseudo-terminal to the real port link; the link factory set in init decides between
 * the fake and the real one. A code is looked up as barcode or item number, then raises the item's
 * existing line or adds a new one, with quantities and price depending on the owner's form name,
 * source order and order type. The owner is built first, with any lines it needs, and the popup is
 * opened on it.
 */
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "base/IniFile.h"
#include "base/serial/FakeSerialLink.h"
#include "base/serial/PortSerialLink.h"
#include "desktop/sy/ScannerReception.h"
#include "desktop/sy/mm_BarcodeScan.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/desktop/ScanOwnerForm.h"
#include "tests/support/PtyPair.h"
#include "ui/WindowPlacement.h"

namespace {

// Grid columns of the owner form, counted from 1. The numbers have to match the columns the popup
// writes; columns without a name here are read by number.
enum Col {
    ItemNo = 1,
    RowText = 3,
    Ordered = 6,
    Shipped = 7,
    BackOrder = 8,
    UnitPrice = 10,
    Amount = 11,
    Taxable = 12,
    DiscountPercent = 13,
    DiscountAmount = 14,
    DiscountEntered = 15,
    Commissionable = 16,
    CommissionRate = 17,
    ItemKind = 18,
    SalesFactor = 19,
    EditFlag = 21,
};

// %1 is the code as it was looked up, so the line feed case of serialReceptions has a real line
// break in this place.
const QString kNotFound = QStringLiteral(
    "Barcode # or Item # : %1 not found ! Please check the Barcode # or Item # then try again!");

}  // namespace

// The scanner popup on a document form: opening, the lines it writes, the keyboard and the
// serial line (fake, and a pseudo-terminal pair for the receptions).
class TestBarcodeScan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingUnloadsTheLoadedPopup();
    void newLineOnASalesOrder();
    void scansOfOneItem_data();
    void scansOfOneItem();
    void receiptTakesTheLastCost_data();
    void receiptTakesTheLastCost();
    void lastRowOfTheItemIsRaised();
    void foundLineBecomesActiveAndShows();
    void serialReceptions_data();
    void serialReceptions();
    void longCodeTypedByHandIsLookedUp();
    void quantityTypedThenStar();
    void starOnTextSetsOne();
    void unknownCodeWithoutBeep();
    void missingPortKeyWritesCom2();
    void portThatCannotOpenLeavesTyping();
    void scanOnAClosedOwnerIsAnError();
    void render();

private:
    // upc may be empty, and the item is then found by its number alone. The default lastcost of 0
    // matters for receipts, where the cost is taken instead.
    void addItem(const QString& uid, const QString& upc, double price, double cost = 12,
                 double lastcost = 0, const QString& row = {}, int itemtype = 0) {
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, um, upcno, price, cost, lastcost, "
            "taxable, commission, salesfactor, itemtype) VALUES (?, ?, '', ?, 'EA', ?, ?, ?, ?, "
            "1, 0, 1.5, ?)",
            {uid, row, "Item " + uid, upc, price, cost, lastcost, itemtype});
    }
    // The popup on the owner, reading the fake line.
    mm_BarcodeScan* open(ScanOwnerForm& owner, const QString& cust = "C1",
                         const QString& level = {}) {
        // The owner is shown before the popup opens, because the popup is placed relative to the
        // owner's frame.
        owner.show();
        return mm_BarcodeScan::openFor(owner, cust, level);
    }
    // Valid only while the factory from init is in place; serialReceptions removes it and gets a
    // PortSerialLink instead.
    FakeSerialLink* fake(mm_BarcodeScan* popup) {
        return static_cast<FakeSerialLink*>(popup->link());
    }
    void type(mm_BarcodeScan* popup, const QString& text, Qt::Key end = Qt::Key_Return) {
        auto* box = child<QLineEdit>(popup, "txtUpcNo");
        QTest::keyClicks(box, text);
        // The star is sent as a character so that the event carries the text of a typed star; the
        // other end keys are sent by key code.
        if (end == Qt::Key_Asterisk)
            QTest::keyClick(box, '*');
        else
            QTest::keyClick(box, end);
    }

    std::unique_ptr<MasterFormFixture> m_fx;
    // Read by the link factory when a popup opens, so a test has to change it before calling open.
    bool m_openOk = true;
};

void TestBarcodeScan::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestBarcodeScan::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // Prices are compared as text with two decimals, and this global format decides how they are
    // written.
    Module1::gUnitCostFormat = QStringLiteral("###,###.00");
    IniFile::write(desk::gIniPath, "SCANNER", "PORT", "COM3:");
    m_openOk = true;
    // The factory runs once for each popup opened. It captures this object so that it sees the
    // current m_openOk.
    mm_BarcodeScan::setLinkFactory([this] {
        auto link = std::make_unique<FakeSerialLink>();
        link->setOpenResult(m_openOk, QStringLiteral("COM3: no such port"));
        return link;
    });
    // The two items that most tests scan: A1 at 20 and B1 at 5.50, each found by its barcode or
    // its number.
    addItem("A1", "0720000001", 20);
    addItem("B1", "0720000002", 5.5);
}

void TestBarcodeScan::cleanup() {
    // The loaded popup, the factory and the cost format are all kept outside this object, so each
    // is put back here or it would reach the next test. The popup goes first, while the database
    // is still there.
    mm_BarcodeScan::unloadLoaded();
    mm_BarcodeScan::setLinkFactory({});
    Module1::gUnitCostFormat.clear();
    m_fx.reset();
}

void TestBarcodeScan::openingUnloadsTheLoadedPopup() {
    Dialogs::Script script;
    ScanOwnerForm order("so_frmso");
    order.move(200, 150);
    // A QPointer becomes null when its object is deleted, which is how the test sees that the
    // first popup is gone and not merely hidden.
    QPointer<mm_BarcodeScan> first = open(order);
    QVERIFY(first);
    ScanOwnerForm invoice("so_frmsoinv");
    invoice.move(300, 250);
    invoice.show();
    // There is one loaded popup at a time, even when the second one opens on a different owner.
    QPointer<mm_BarcodeScan> second = mm_BarcodeScan::openFor(invoice, "C2", "3");
    QVERIFY(!first);
    QCOMPARE(mm_BarcodeScan::loaded(), second.data());
    QCOMPARE(second->parentWidget(), &invoice);
    QVERIFY(second->isVisible());
    // The user goes on working in the document while scanning, so the popup must be a window of
    // its own that does not block the owner.
    QVERIFY(!second->isModal());
    QVERIFY(second->isWindow());
    QCOMPARE(second->windowTitle(), QString(" Enter Barcode # or Item # .."));
    // The offset passes through WindowPlacement::pixels, the conversion the popup itself has to
    // agree with; raw numbers would not match.
    QCOMPARE(second->pos(), invoice.frameGeometry().topLeft() +
                                QPoint(WindowPlacement::pixels(60), WindowPlacement::pixels(300)));
    QCOMPARE(child<QLabel>(second, "lblQty")->text(), QString("1"));
    QCOMPARE(fake(second)->openedPort(), QString("COM3:"));
    QVERIFY(fake(second)->isOpen());
    QVERIFY(script.messages().isEmpty());
    // Exit unloads it.
    click(second, "btnExit");
    QVERIFY(!mm_BarcodeScan::loaded());
}

void TestBarcodeScan::newLineOnASalesOrder() {
    // Method 0, 10 % off the list price of 20 up to 10 pieces, commission 2.5.
    m_fx->db().execute(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, p1, c1) VALUES "
        "('PC1', ' All Items', ' All Customers', 1, 0, 10, 10, 2.5)");
    Dialogs::Script script;
    ScanOwnerForm order("so_frmso");
    mm_BarcodeScan* popup = open(order);
    // The carriage return ends a code; it is not part of what is looked up.
    fake(popup)->feed("0720000001\r");
    QCOMPARE(order.fGrid->maxRows(), 1);
    // Columns 1 to 19 in order. The price code takes 10 % off 20: unit price 18.00, discount 2,
    // commission rate 2.5. With a quantity of 1 the amount is 18.00 as well.
    const QStringList expected{"A1", "Item A1", "",      "",      "001", "1",  "0",
                               "0",  "EA",      "18.00", "18.00", "Y",   "10", "2",
                               "N",  "N",       "2.5",   "nm",    "1.5"};
    // Columns count from 1 and the list from 0, hence c - 1.
    for (int c = 1; c <= expected.size(); ++c)
        QCOMPARE(order.cell(c, 1), expected.at(c - 1));
    QCOMPARE(order.cell(20, 1), QString());
    QCOMPARE(order.cell(EditFlag, 1), QString("Y"));
    QCOMPARE(order.cell(22, 1), QString());
    QCOMPARE(script.beeps(), 1);
    // An item whose kind is 2 is marked "m".
    addItem("M1", "0720000009", 4, 2, 0, "RED", 2);
    // Scanned by item number this time. A1, whose kind is 0, got "nm" above.
    fake(popup)->feed("M1\r");
    QCOMPARE(order.cell(ItemKind, 2), QString("m"));
    QCOMPARE(order.cell(RowText, 2), QString("RED"));
}

void TestBarcodeScan::scansOfOneItem_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("sourceOrder");
    QTest::addColumn<int>("orderType");
    // An empty list means the grid starts without lines and the first scan adds one.
    QTest::addColumn<QStringList>("before");  // columns 1 to 11 of a line already there
    QTest::addColumn<int>("scans");
    QTest::addColumn<QString>("ordered");
    QTest::addColumn<QString>("shipped");
    QTest::addColumn<QString>("backOrder");
    QTest::addColumn<QString>("amount");
    QTest::newRow("order, Sales Order mode") << "so_frmso"
                                             << "" << 0 << QStringList() << 2 << "2"
                                             << "0"
                                             << "0"
                                             << "40.00";
    // In Back Order mode each scan raises the back order together with the ordered quantity, and
    // nothing is shipped.
    QTest::newRow("order, Back Order mode") << "so_frmso"
                                            << "" << 1 << QStringList() << 2 << "2"
                                            << "0"
                                            << "2"
                                            << "40.00";
    // On an order only the ordered quantity goes up, 3 + 1 = 4. Shipped stays 1, the back order of
    // 3 falls to 0, and the amount is ordered times price, 4 x 20.
    QTest::newRow("order, line there: ordered up, back order reset")
        << "so_frmso"
        << "" << 0 << QStringList{"A1", "", "", "", "001", "3", "1", "3", "EA", "20.00", "60.00"}
        << 1 << "4"
        << "1"
        << "0"
        << "80.00";
    // The order fixed the ordered quantity at 5, so two scans move two pieces from back order to
    // shipped: 1 + 2 = 3 and 4 - 2 = 2. An invoice charges what is shipped, 3 x 20.
    QTest::newRow("invoice from an order: shipped up, back order down")
        << "so_frmsoinv"
        << "SO1" << 0 << QStringList{"A1", "", "", "", "001", "5", "1", "4", "EA", "20.00", "20.00"}
        << 2 << "5"
        << "3"
        << "2"
        << "60.00";
    // Three scans against a back order of 1: it stops at 0 and does not go negative, while shipped
    // goes on to 4, past the 2 ordered.
    QTest::newRow("invoice from an order: back order down to 0")
        << "so_frmsoinv"
        << "SO1" << 0 << QStringList{"A1", "", "", "", "001", "2", "1", "1", "EA", "20.00", "20.00"}
        << 3 << "2"
        << "4"
        << "0"
        << "80.00";
    // Without a source order there is nothing to ship against, so ordered and shipped rise
    // together.
    QTest::newRow("direct invoice: ordered and shipped together")
        << "so_frmsoinv"
        << "" << 0 << QStringList() << 3 << "3"
        << "3"
        << "0"
        << "60.00";
    QTest::newRow("direct invoice, Back Order shown: new line back order")
        << "so_frmsoinv"
        << "" << 1 << QStringList() << 1 << "1"
        << "1"
        << "1"
        << "20.00";
}

void TestBarcodeScan::scansOfOneItem() {
    QFETCH(QString, form);
    QFETCH(QString, sourceOrder);
    QFETCH(int, orderType);
    QFETCH(QStringList, before);
    QFETCH(int, scans);
    Dialogs::Script script;
    ScanOwnerForm owner(form, sourceOrder, orderType);
    // The line has to be there before the first scan; otherwise that scan would add a line instead
    // of raising this one.
    if (!before.isEmpty())
        owner.addLine(before);
    mm_BarcodeScan* popup = open(owner);
    for (int i = 0; i < scans; ++i)
        fake(popup)->feed("0720000001\r");
    // However many scans there are, one item stays on one line, and each scan that is placed beeps
    // once.
    QCOMPARE(owner.fGrid->maxRows(), 1);
    QTEST(owner.cell(Ordered, 1), "ordered");
    QTEST(owner.cell(Shipped, 1), "shipped");
    QTEST(owner.cell(BackOrder, 1), "backOrder");
    QTEST(owner.cell(Amount, 1), "amount");
    QCOMPARE(owner.cell(EditFlag, 1), QString("Y"));
    QCOMPARE(script.beeps(), scans);
}

void TestBarcodeScan::receiptTakesTheLastCost_data() {
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("lastcost");
    QTest::addColumn<QString>("unit");
    QTest::newRow("last cost") << 6.0 << 7.25 << "7.25";
    QTest::newRow("cost when the last cost is 0") << 6.0 << 0.0 << "6.00";
}

void TestBarcodeScan::receiptTakesTheLastCost() {
    QFETCH(double, cost);
    QFETCH(double, lastcost);
    // The price of 20 differs from both costs, so a receipt that used the selling price would show
    // it.
    addItem("P1", "0730000001", 20, cost, lastcost);
    // The same price code as in newLineOnASalesOrder. A receipt must ignore it, which the zero
    // discount and commission below confirm.
    m_fx->db().execute(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, p1, c1) VALUES "
        "('PC1', ' All Items', ' All Customers', 1, 0, 10, 10, 2.5)");
    Dialogs::Script script;
    ScanOwnerForm receipt("po_frmpoinv");
    mm_BarcodeScan* popup = open(receipt, {}, {});
    // The star sets the quantity for the next code: 3 x 7.25 = 21.75 in the first row and 3 x 6.00
    // = 18.00 in the second.
    type(popup, "3", Qt::Key_Asterisk);
    fake(popup)->feed("0730000001\r");
    QTEST(receipt.cell(UnitPrice, 1), "unit");
    QCOMPARE(receipt.cell(Amount, 1),
             Module1::formatUnitCost(Module1::toNumber(receipt.cell(UnitPrice, 1)) * 3));
    QCOMPARE(receipt.cell(Ordered, 1), QString("3"));
    // A receipt counts the goods as ordered and shipped at once, without a source order.
    QCOMPARE(receipt.cell(Shipped, 1), QString("3"));
    QCOMPARE(receipt.cell(DiscountPercent, 1), QString("0"));
    QCOMPARE(receipt.cell(DiscountAmount, 1), QString("0"));
    QCOMPARE(receipt.cell(CommissionRate, 1), QString("0"));
}

void TestBarcodeScan::lastRowOfTheItemIsRaised() {
    Dialogs::Script script;
    ScanOwnerForm order("so_frmso");
    // A1 stands in rows 1 and 3 with different prices, so the result shows which of the two was
    // raised.
    order.addLine({"A1", "", "RED", "S", "001", "1", "0", "0", "EA", "20.00", "20.00"});
    order.addLine({"B1", "", "", "", "001", "1", "0", "0", "EA", "5.50", "5.50"});
    order.addLine({"A1", "", "BLUE", "M", "001", "4", "0", "0", "EA", "19.00", "76.00"});
    order.addLine({"B1", "", "", "", "001", "1", "0", "0", "EA", "5.50", "5.50"});
    mm_BarcodeScan* popup = open(order);
    fake(popup)->feed("A1\r");
    QCOMPARE(order.fGrid->maxRows(), 4);
    QCOMPARE(order.cell(Ordered, 1), QString("1"));
    // The lower line goes from 4 to 5 and keeps its own price: 5 x 19.00 = 95.00, not the item's
    // 20.00.
    QCOMPARE(order.cell(Ordered, 3), QString("5"));
    QCOMPARE(order.cell(Amount, 3), QString("95.00"));
    QCOMPARE(order.cell(RowText, 3), QString("BLUE"));
    QCOMPARE(order.fGrid->activeRow(), 3);
}

void TestBarcodeScan::foundLineBecomesActiveAndShows() {
    Dialogs::Script script;
    ScanOwnerForm order("so_frmso");
    for (int i = 1; i <= 15; ++i)
        order.addLine({i == 12 ? "A1" : QString("X%1").arg(i), "", "", "", "001", "1", "0", "0",
                       "EA", "20.00", "20.00"});
    // Made low so that fifteen lines do not fit and the grid has to scroll to show row 12.
    order.resize(640, 200);
    mm_BarcodeScan* popup = open(order);
    fake(popup)->feed("A1\r");
    QCOMPARE(order.cell(Ordered, 12), QString("2"));
    QCOMPARE(order.fGrid->activeRow(), 12);
    // The top row is set eight above the found one, 12 - 8 = 4, which leaves lines visible before
    // it.
    QCOMPARE(order.fGrid->topRow(), 4);
    // A line above row 9 leaves the top row alone.
    addItem("X3", "", 20);
    order.fGrid->setTopRow(1);
    fake(popup)->feed("X3\r");
    QCOMPARE(order.fGrid->activeRow(), 3);
    QCOMPARE(order.fGrid->topRow(), 1);
}

void TestBarcodeScan::serialReceptions_data() {
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("messages");
    // How many receptions the writes make: what the test waits for.
    QTest::addColumn<int>("receptions");
    // When one reception holds several codes, only the last complete one counts; 111 is lost
    // although the item exists.
    QTest::newRow("two codes in one write: the second")
        << QByteArrayList{"111\r222\r"} << QStringList{"222"} << QStringList() << 1;
    // A reception goes on until the carriage return, so a code may arrive in pieces.
    QTest::newRow("one code in two writes")
        << QByteArrayList{"12", "34\r"} << QStringList{"1234"} << QStringList() << 1;
    // The length limit applies to the serial line alone; longCodeTypedByHandIsLookedUp types the
    // same code and it is found.
    QTest::newRow("26 characters dropped silently")
        << QByteArrayList{QByteArray(26, 'L') + "\r"} << QStringList() << QStringList() << 1;
    // The literal is split because a hex escape takes in every hex digit after it; unsplit, \xff34
    // would be read as one escape. The byte spoils the whole code, so 1234 is not placed.
    QTest::newRow("byte 255 dropped") << QByteArrayList{"12\xff" "34\r"} << QStringList()
                                      << QStringList() << 1;
    QTest::newRow("S08 stripped") << QByteArrayList{"S081234\r"} << QStringList{"1234"}
                                  << QStringList() << 1;
    // S11 alone is not looked up as a code: the user is asked to scan again and no line is added.
    QTest::newRow("S11 asks to retry")
        << QByteArrayList{"S11\r"} << QStringList() << QStringList{" Please Retry .. "} << 1;
    // The line feed comes after the last carriage return, so it replaces 1234 as the code and the
    // message shows it.
    QTest::newRow("CR LF: the line feed is looked up")
        << QByteArrayList{"1234\r\n"} << QStringList() << QStringList{kNotFound.arg("\n")} << 1;
}

void TestBarcodeScan::serialReceptions() {
    QFETCH(QByteArrayList, writes);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, messages);
    QFETCH(int, receptions);
    // Each code that could be read has an item, even those expected to be dropped, so an empty
    // grid means the code was dropped and not that it was unknown.
    addItem("111", "", 1);
    addItem("222", "", 2);
    addItem("1234", "", 3);
    addItem(QString(26, 'L'), "", 4);
    PtyPair pty;
    QVERIFY(pty.isValid());
    // The port name in the ini file is the path of the terminal's slave end, and an empty factory
    // makes the popup build its real link. Both have to be set before the popup opens.
    IniFile::write(desk::gIniPath, "SCANNER", "PORT", pty.slavePath());
    mm_BarcodeScan::setLinkFactory({});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    ScanOwnerForm order("so_frmso");
    mm_BarcodeScan* popup = open(order);
    QVERIFY(qobject_cast<PortSerialLink*>(popup->link()));
    QVERIFY(popup->link()->isOpen());
    auto* reception = popup->findChild<ScannerReception*>();
    QVERIFY(reception);
    // The spy is attached before anything is sent, so no reception can be missed.
    QSignalSpy seen(reception, &ScannerReception::received);
    for (const QByteArray& w : writes)
        QVERIFY(pty.send(w));
    // Every reception handled: a text left without its carriage return ends after the quiet time.
    QTRY_COMPARE_WITH_TIMEOUT(seen.count(), receptions, 30000);
    QStringList placed;
    // Each line is written as item, x and quantity, for example 222x1, so one comparison covers
    // the items, their order and their quantities.
    for (int r = 1; r <= order.fGrid->maxRows(); ++r)
        placed << order.cell(ItemNo, r) + "x" + order.cell(Ordered, r);
    QStringList expected;
    for (const QString& l : lines)
        expected << l + "x1";
    QCOMPARE(placed, expected);
    QCOMPARE(script.messages(), messages);
    QCOMPARE(script.beeps(), int(lines.size()));
    // The box has to be empty after each case, dropped codes included, or the remainder would run
    // into the next scan.
    QCOMPARE(text(popup, "txtUpcNo"), QString());
}

void TestBarcodeScan::longCodeTypedByHandIsLookedUp() {
    addItem(QString(26, 'L'), "", 4);
    Dialogs::Script script;
    ScanOwnerForm order("so_frmso");
    mm_BarcodeScan* popup = open(order);
    // Over the line the code adds nothing, although the item exists; the same text typed below is
    // placed.
    fake(popup)->feed(QByteArray(26, 'L') + "\r");
    QCOMPARE(order.fGrid->maxRows(), 0);
    type(popup, QString(26, 'L'));
    QCOMPARE(order.fGrid->maxRows(), 1);
    QCOMPARE(order.cell(ItemNo, 1), QString(26, 'L'));
    QCOMPARE(text(popup, "txtUpcNo"), QString());
}

void TestBarcodeScan::quantityTypedThenStar() {
    Dialogs::Script script;
    ScanOwnerForm order("so_frmso");
    mm_BarcodeScan* popup = open(order);
    auto* qty = child<QLabel>(popup, "lblQty");
    type(popup, "3", Qt::Key_Asterisk);
    QCOMPARE(qty->text(), QString("3"));
    QCOMPARE(text(popup, "txtUpcNo"), QString());
    // The quantity of 3 holds for one code: the line gets 3 x 20.00 = 60.00, the label returns to
    // 1, and the next scan brings the line to 4.
    fake(popup)->feed("0720000001\r");
    QCOMPARE(order.cell(Ordered, 1), QString("3"));
    QCOMPARE(order.cell(Amount, 1), QString("60.00"));
    QCOMPARE(qty->text(), QString("1"));
    fake(popup)->feed("0720000001\r");
    QCOMPARE(order.cell(Ordered, 1), QString("4"));
    // Plain form of the typed number, and Enter resets it found or not.
    type(popup, "005", Qt::Key_Asterisk);
    QCOMPARE(qty->text(), QString("5"));
    type(popup, "2.50", Qt::Key_Asterisk);
    QCOMPARE(qty->text(), QString("2.5"));
    // Answers the box that reports the unknown code. The quantity goes back to 1 even though
    // nothing was placed.
    script.answer(MsgAnswer::Ok);
    type(popup, "nothing");
    QCOMPARE(qty->text(), QString("1"));
    QCOMPARE(text(popup, "txtUpcNo"), QString());
}

void TestBarcodeScan::starOnTextSetsOne() {
    Dialogs::Script script;
    ScanOwnerForm order("so_frmso");
    mm_BarcodeScan* popup = open(order);
    auto* qty = child<QLabel>(popup, "lblQty");
    // Starts from 7 so that the 1 afterwards is seen to be set by the text and not left over from
    // opening.
    type(popup, "7", Qt::Key_Asterisk);
    QCOMPARE(qty->text(), QString("7"));
    type(popup, "abc", Qt::Key_Asterisk);
    QCOMPARE(qty->text(), QString("1"));
    QCOMPARE(text(popup, "txtUpcNo"), QString());
}

void TestBarcodeScan::unknownCodeWithoutBeep() {
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    ScanOwnerForm order("so_frmso");
    mm_BarcodeScan* popup = open(order);
    // Typed with Enter, which takes the same lookup as the serial line. The beep is kept for codes
    // that are placed, so a user can hear a failure by its absence.
    type(popup, "12345");
    QCOMPARE(script.messages(), QStringList{kNotFound.arg("12345")});
    const Dialogs::Call call = script.calls(Dialogs::CallKind::Message).at(0);
    QCOMPARE(call.title, QString("Quillory Dorsk"));
    QVERIFY(call.icon == MsgIcon::Information);
    QCOMPARE(script.beeps(), 0);
    QCOMPARE(order.fGrid->maxRows(), 0);
}

void TestBarcodeScan::missingPortKeyWritesCom2() {
    // An empty value counts as missing. The popup then writes COM2: to the ini file and opens that
    // port in the same step.
    IniFile::write(desk::gIniPath, "SCANNER", "PORT", "");
    Dialogs::Script script;
    ScanOwnerForm order("so_frmso");
    mm_BarcodeScan* popup = open(order);
    QCOMPARE(m_fx->fx.ini("SCANNER", "PORT"), QString("COM2:"));
    QCOMPARE(popup->port(), QString("COM2:"));
    QCOMPARE(fake(popup)->openedPort(), QString("COM2:"));
}

void TestBarcodeScan::portThatCannotOpenLeavesTyping() {
    // Set before open, since the factory reads it while the popup is being built.
    m_openOk = false;
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    ScanOwnerForm order("so_frmso");
    mm_BarcodeScan* popup = open(order);
    // The text from the link stands in the middle of the message, so the user sees which port
    // failed.
    QCOMPARE(script.messages(), QStringList{"Error ! COM3: no such port Press OK to Continue ..."});
    QVERIFY(mm_BarcodeScan::loaded());
    // The popup stays loaded without a working port, and typed codes are still looked up and
    // placed.
    type(popup, "0720000002");
    QCOMPARE(order.fGrid->maxRows(), 1);
    QCOMPARE(order.cell(ItemNo, 1), QString("B1"));
    QCOMPARE(order.cell(UnitPrice, 1), QString("5.50"));
}

void TestBarcodeScan::scanOnAClosedOwnerIsAnError() {
    // A grid without the scanner's columns: the failure is shown, the grid keeps what was
    // written.
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    ScanOwnerForm order("so_frmso");
    // Stops the grid before column 12, so writing a new line fails partway.
    order.fGrid->setMaxCols(11);
    mm_BarcodeScan* popup = open(order);
    type(popup, "A1");
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(script.messages().at(0).startsWith("Error ! "));
    // Nothing is rolled back: the new row and the item number written before the failure remain.
    QCOMPARE(order.fGrid->maxRows(), 1);
    QCOMPARE(order.cell(ItemNo, 1), QString("A1"));
}

void TestBarcodeScan::render() {
    Dialogs::Script script;
    ScanOwnerForm order("so_frmso");
    mm_BarcodeScan* popup = open(order);
    type(popup, "3", Qt::Key_Asterisk);
    // Typed without Enter, so the picture shows a code in the box next to the quantity of 3.
    QTest::keyClicks(child<QLineEdit>(popup, "txtUpcNo"), "0720000001");
    // The picture is saved only when the variable names a folder; the grab itself is checked in
    // either case.
    const QString path = qEnvironmentVariable("LEDGER_RENDER_DIR");
    if (!path.isEmpty())
        popup->grab().save(path + "/mm_BarcodeScan.png");
    QVERIFY(!popup->grab().isNull());
}

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestBarcodeScan)
#include "tst_barcodescan.moc"
