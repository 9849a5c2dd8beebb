/*
 * Opens the stock, matrix, sales history, picture and sales-by-customer popups from a plain owner
 * window and checks what they show and what they write to the configuration. A test first stores
 * items, documents or settings, then a helper opens the popup through the popups functions and
 * fetches the loaded instance by its kind. The popups belong to that registry and not to the test,
 * so a reference to one must not be used after it was closed or its owner destroyed. Settings are
 * read when a popup opens and written when it closes, which is why tests change them before the
 * first step and compare them after the last.
 */
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "common/lookup/mm_lookup.h"
#include "desktop/PopupWindow.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/PictureFile.h"
#include "desktop/in/StockDetailLists.h"
#include "desktop/in/inv_SalesByCustMatDet.h"
#include "desktop/in/inv_StockMatDet.h"
#include "desktop/in/inv_Stockdet.h"
#include "desktop/in/inv_frmPicture.h"
#include "desktop/so/so_Salesdet.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/DateMaskEdit.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

using popups::Kind;
using WindowPlacement::pixels;
using WindowPlacement::twips;

// The stock popups, opened as an entry form opens them: their position and Auto switch in the
// configuration, what they show of plain and matrix items, the popup keys and the following of
// the form's current item.
class TestItemPopups : public QObject {
    Q_OBJECT

private slots:
    // The owner window has to be shown and active: popups without a stored position open at its
    // place, the popup keys are sent to it, and plainItemViews checks that it stays active.
    void init() {
        m_fx = std::make_unique<MasterFormFixture>();
        m_form = std::make_unique<QWidget>();
        m_form->setWindowTitle("Opening form");
        m_form->setGeometry(200, 150, 600, 400);
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    // The order matters. Popups write their settings on closing, so they go while the fixture with
    // the configuration file is still there, and before the window that owns them.
    void cleanup() {
        popups::unloadAll();
        m_form.reset();
        m_fx.reset();
    }

    void positionText_data();
    void positionText();
    void completion_data();
    void completion();

    void withoutPopupSection();
    void malformedPosition();
    void unmovedWritesOnlyAuto();
    void positionReadBack();

    void plainItemViews();
    void columnWidths_data();
    void columnWidths();
    void groupMember();
    void detailNotSupported();
    void openOrderList();

    void detailLists_data();
    void detailLists();

    void matrixBlocks();
    void matrixPlainItem();
    void typingCompletesItem();
    void lookupWithoutChoice();

    void popupKeyToggles();
    void ownerClosedKeepsConfig();
    void closingMatrixKeepsStockFollowed();

    void salesHistoryNewestFour();
    void salesHistorySamePairOnce();
    void salesHistoryPurchaseForm();

    void pictureFile_data();
    void pictureFile();
    void pictureView();
    void pictureSizeWithoutPanel();
    void pictureMaximisedWritesOnlyAuto();

    void salesByCustomer_data();
    void salesByCustomer();

    void renderShots();

private:
    // Stores one item with its stock figures. The values are bound in the order of the column
    // list, with type before seq, unlike the parameters. A call ending in 10, 4, 1, 6, 2 means
    // stock 10, on S/O 4, picked 1, on P/O 6 and in transit 2.
    void item(const QString& uid, const QString& row, const QString& col, int seq, int type,
              double stock, double onso = 0, double socut = 0, double onpo = 0, double pocut = 0,
              bool used = true) {
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, itemtype, matrixseq, stock, onso, "
            "socut, onpo, pocut, itemused) VALUES (?, ?, ?, 'Item', ?, ?, ?, ?, ?, ?, ?, ?)",
            {uid, row, col, type, seq, stock, onso, socut, onpo, pocut, used});
    }
    // Stores a matrix item, type 2, with one record per row and size. The sequence runs on through
    // all rows, sizes fastest, and sets the figures: stock is ten times the sequence, on S/O
    // equals it. With Black and White in S, M and L, White M is the fifth and has stock 50.
    void matrixItem(const QString& uid, const QStringList& rows, const QStringList& sizes) {
        int seq = 0;
        for (const QString& r : rows)
            for (const QString& s : sizes) {
                ++seq;
                item(uid, r, s, seq, 2, seq * 10, seq);
            }
    }
    // The cast relies on the kind being tied to this class, and the dereference on the popup
    // having been loaded by the call before. The other open helpers work in the same way.
    inv_Stockdet& openStock(const QString& itemNo) {
        popups::openStockPopup(Kind::StockStatus, m_form.get(), itemNo);
        return *static_cast<inv_Stockdet*>(popups::loaded(Kind::StockStatus));
    }
    inv_StockMatDet& openMatrix(const QString& itemNo) {
        popups::openStockPopup(Kind::MatrixStock, m_form.get(), itemNo);
        return *static_cast<inv_StockMatDet*>(popups::loaded(Kind::MatrixStock));
    }
    // The popups tested here give their grid the same object name, so one helper serves them all.
    static grid::SpreadGrid* gridOf(QWidget* p) { return p->findChild<grid::SpreadGrid*>("fGrid"); }
    // Reads rows 1 to 4, the four lines of a plain item. Row 0 holds the column headers.
    static QStringList column(QWidget* p, int col) {
        QStringList out;
        for (int r = 1; r <= 4; ++r)
            out << gridOf(p)->getText(col, r);
        return out;
    }
    // Stores an invoice with a single line, for customer C1 and item A1. The key of the line is
    // made from the invoice number, I1 giving I1-1, so a test uses each number once.
    void invoiceLine(const QString& invno, const QString& type, const QString& date, double qshp,
                     double unit) {
        m_fx->db().execute(
            "INSERT INTO soinv (invno, type, custno, invdate) VALUES (?, ?, 'C1', ?)",
            {invno, type, date});
        m_fx->db().execute(
            "INSERT INTO soinvdetail (autonum, invno, linenum, itemno, invdate, qshp, "
            "unit) VALUES (?, ?, 1, 'A1', ?, ?, ?)",
            {invno + "-1", invno, date, qshp, unit});
    }
    so_Salesdet& openHistory(const QString& itemNo, const QString& custNo) {
        popups::openSalesHistory(m_form.get(), itemNo, custNo);
        return *static_cast<so_Salesdet*>(popups::loaded(Kind::SalesHistory));
    }
    // Lists the invoice numbers from column 1 in the order shown, so comparisons check the sorting
    // as well as the content.
    static QStringList invoices(QWidget* p) {
        QStringList out;
        for (int r = 1; r <= gridOf(p)->maxRows(); ++r)
            out << gridOf(p)->getText(1, r);
        return out;
    }
    // A picture folder with A100.gif and A100.jpg, and A100.jpg beside it.
    QString pictureFolder() {
        const QString folder = m_fx->fx.folder() + "/pics";
        QDir().mkpath(folder);
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The format is named because Qt can read GIF but not write it. The file holds PNG data
        // under a .gif name; the search goes by the name, and Qt can tell the real format from the
        // content.
        image.save(folder + "/A100.gif", "PNG");
        image.fill(Qt::blue);
        image.save(folder + "/A100.jpg", "JPG");
        // The copy outside the folder is what ../A100 would reach. Without it, the parent folder
        // row of pictureFile_data would find nothing in any case and prove nothing.
        image.save(m_fx->fx.folder() + "/A100.jpg", "JPG");
        IniFile::write(m_fx->fx.configPath(), "IMAGE DIRECTORY", "PATH", folder + "/");
        return folder + "/";
    }
    // The name frmTest marks who opened the view. SetPicture is later called with this name and
    // with another one.
    inv_frmPicture& openPicture(const QString& itemNo) {
        popups::openPicture(m_form.get(), "frmTest", itemNo);
        return *static_cast<inv_frmPicture*>(popups::loaded(Kind::Picture));
    }
    // Reads the section shared by the stock popups. The picture view keeps its settings in a
    // section of its own, which its tests read directly.
    QString ini(const QString& key) const { return m_fx->fx.ini("Popup Window", key); }

    // Declared before the window, so that even without cleanup the window would be destroyed first
    // and the fixture last.
    std::unique_ptr<MasterFormFixture> m_fx;
    std::unique_ptr<QWidget> m_form;
};

void TestItemPopups::positionText_data() {
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<QString>("text");
    // Whole numbers are written without decimals; the next row shows that a fraction is kept, with
    // a point.
    QTest::newRow("whole") << 2400.0 << 1815.0 << "2400:1815";
    QTest::newRow("fraction") << 2400.5 << 0.0 << "2400.5:0";
    QTest::newRow("negative") << -150.0 << 30.0 << "-150:30";
}

void TestItemPopups::positionText() {
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(QString, text);
    QCOMPARE(popupwin::positionText(left, top), text);
    // The text must lead back to the same numbers. Texts with a word for a number, without a
    // colon, or empty give no position at all instead of a zero one.
    const auto back = popupwin::parsePosition(text);
    QVERIFY(back);
    QCOMPARE(back->x(), left);
    QCOMPARE(back->y(), top);
    QVERIFY(!popupwin::parsePosition("abc:100"));
    QVERIFY(!popupwin::parsePosition("2400"));
    QVERIFY(!popupwin::parsePosition(""));
}

// The columns are the typed text with its caret, the item number found for it, and the text, caret
// and selection length that must come out.
void TestItemPopups::completion_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("newCaret");
    QTest::addColumn<int>("selected");
    // The missing 100 is added and selected while the caret stays at 3, so the next key typed
    // replaces it.
    QTest::newRow("completes") << "ABC" << 3 << "ABC100"
                               << "ABC100" << 3 << 3;
    // Nothing is left to add, so nothing is selected.
    QTest::newRow("exact") << "ABC100" << 6 << "ABC100"
                           << "ABC100" << 6 << 0;
    // ABZ1 does not begin with ABX, so the typed text stays as it is.
    QTest::newRow("other item") << "ABX" << 3 << "ABZ1"
                                << "ABX" << 3 << 0;
    // With the caret before the first letter there is no typed part to complete, although ABC100
    // would match.
    QTest::newRow("caret at start") << "ABC" << 0 << "ABC100"
                                    << "ABC" << 0 << 0;
    // The text up to and including the separator is dropped: AB-C becomes C, and the caret moves
    // from 4 to 1. AC1 does not begin with C, so nothing is added.
    QTest::newRow("separator") << "AB-C" << 4 << "AC1"
                               << "C" << 1 << 0;
    QTest::newRow("none found") << "ZZ" << 2 << ""
                                << "ZZ" << 2 << 0;
}

void TestItemPopups::completion() {
    QFETCH(QString, typed);
    QFETCH(int, caret);
    QFETCH(QString, first);
    const popupwin::Completion c = popupwin::complete(typed, caret, first, "-");
    // QTEST compares with the data column of the given name in the current row.
    QTEST(c.text, "text");
    QTEST(c.caret, "newCaret");
    QTEST(c.selectionLength, "selected");
}

// With no stored settings the popup opens at its owner's position with Auto off, and writes both
// keys when it closes.
void TestItemPopups::withoutPopupSection() {
    item("A1", "", "", 0, 0, 10);
    inv_Stockdet& p = openStock("A1");
    QCOMPARE(p.pos(), m_form->pos());
    QVERIFY(!p.autoDown());
    QVERIFY(p.isVisible());
    // Taken before closing, since the popup is unloaded afterwards.
    const QPoint at = p.pos();
    p.close();
    // The position is written although the popup was not moved, because none had been read.
    // unmovedWritesOnlyAuto covers the opposite case.
    QCOMPARE(ini("Stock Status"), popupwin::positionText(twips(at.x()), twips(at.y())));
    QCOMPARE(ini("Stock Status Auto"), QString("N"));
    QVERIFY(!popups::isLoaded(Kind::StockStatus));
}

void TestItemPopups::malformedPosition() {
    IniFile::write(m_fx->fx.configPath(), "Popup Window", "Stock Status", "abc:100");
    item("A1", "", "", 0, 0, 10);
    inv_Stockdet& p = openStock("A1");
    // A position that cannot be read counts as none, so the popup opens where its owner is.
    QCOMPARE(p.pos(), m_form->pos());
    // The positions used in these tests are multiples of 15, the number of twips in a pixel at 96
    // dpi. They therefore survive the way to pixels and back: 3000 twips are 200 pixels.
    p.move(pixels(3000), pixels(1500));
    p.close();
    QCOMPARE(ini("Stock Status"), QString("3000:1500"));
}

void TestItemPopups::unmovedWritesOnlyAuto() {
    IniFile::write(m_fx->fx.configPath(), "Popup Window", "Stock Status", "2400:1815");
    IniFile::write(m_fx->fx.configPath(), "Popup Window", "Stock Status Auto", "Y");
    item("A1", "", "", 0, 0, 10);
    inv_Stockdet& p = openStock("A1");
    QVERIFY(p.autoDown());
    // Another program changes the key meanwhile: an unmoved popup leaves it.
    IniFile::write(m_fx->fx.configPath(), "Popup Window", "Stock Status", "kept");
    // Auto was read as Y, so one click turns it off and N is expected below.
    p.findChild<QPushButton*>("ribbonAuto")->click();
    p.findChild<QPushButton*>("btnClose")->click();
    // The popup opened at 2400:1815 and stayed there. Writing the position back would have
    // replaced the text that was stored meanwhile.
    QCOMPARE(ini("Stock Status"), QString("kept"));
    QCOMPARE(ini("Stock Status Auto"), QString("N"));
}

void TestItemPopups::positionReadBack() {
    IniFile::write(m_fx->fx.configPath(), "Popup Window", "Stock Status", "2400:1815");
    item("A1", "", "", 0, 0, 10);
    inv_Stockdet& p = openStock("A1");
    QCOMPARE(p.pos(), QPoint(pixels(2400), pixels(1815)));
    // The text read at opening is kept beside the position itself. Closing without a move leaves
    // the same value in the file.
    QCOMPARE(p.positionRead(), QString("2400:1815"));
    p.close();
    QCOMPARE(ini("Stock Status"), QString("2400:1815"));
}

// Follows one plain item through both views. The same four buttons and rows serve both, with other
// captions and figures.
void TestItemPopups::plainItemViews() {
    item("A1", "", "", 0, 0, 10, 4, 1, 6, 2);
    inv_Stockdet& p = openStock("A1");
    QCOMPARE(p.windowTitle(), QString("Item : A1"));
    QCOMPARE(gridOf(&p)->maxCols(), 1);
    QCOMPARE(gridOf(&p)->getText(1, 0), QString("Qty"));
    // Available to sell is 10 - 4 = 6. The picked quantity of 1 is shown but not taken off as
    // well.
    QCOMPARE(column(&p, 1), (QStringList{"10", "4", "1", "6"}));
    QStringList captions;
    for (const char* n : {"ribbonOnHand", "ribbonOnSo", "ribbonPicked", "ribbonAvaiSell"})
        captions << p.findChild<QPushButton*>(n)->text();
    QCOMPARE(captions, (QStringList{"On Hand", "On S/O", "Picked", "Avai Sell"}));
    // Opening the popup must not take the activation from the entry form, where the user goes on
    // typing.
    QVERIFY(m_form->isActiveWindow());

    p.findChild<QPushButton*>("ribbonStock")->click();
    captions.clear();
    for (const char* n : {"ribbonOnHand", "ribbonOnSo", "ribbonPicked", "ribbonAvaiSell"})
        captions << p.findChild<QPushButton*>(n)->text();
    QCOMPARE(captions, (QStringList{"On Hand", "On P/O", "In Transit", "Avai Stock"}));
    // The available stock of 14 equals the 6 available to sell plus 6 on P/O and 2 in transit.
    QCOMPARE(column(&p, 1), (QStringList{"10", "6", "2", "14"}));
    p.findChild<QPushButton*>("ribbonSell")->click();
    QCOMPARE(column(&p, 1), (QStringList{"10", "4", "1", "6"}));
}

// Widths are in twips. A size takes 625 and the rest of the window 2145, up to fifteen sizes.
void TestItemPopups::columnWidths_data() {
    QTest::addColumn<int>("sizes");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("grid");
    QTest::addColumn<bool>("bars");
    // The sixteenth size no longer widens anything: window and grid stay as wide as for fifteen,
    // and the scroll bar appears.
    QTest::newRow("16") << 16 << 11520 << 9375 << true;
    // The widest case without a scroll bar: 15 * 625 = 9375 for the grid, and 9375 + 2145 = 11520
    // for the window.
    QTest::newRow("15") << 15 << 11520 << 9375 << false;
    QTest::newRow("3") << 3 << 3 * 625 + 2145 << 3 * 625 << false;
}

void TestItemPopups::columnWidths() {
    QFETCH(int, sizes);
    QStringList names;
    for (int s = 1; s <= sizes; ++s)
        names << QString("S%1").arg(s);
    matrixItem("M1", {"Red"}, names);
    inv_Stockdet& p = openStock("M1");
    QCOMPARE(p.windowTitle(), QString("Item : M1  Color : Red"));
    QCOMPARE(gridOf(&p)->maxCols(), sizes);
    QTEST(p.windowWidthTwips(), "window");
    QTEST(p.gridWidthTwips(), "grid");
    // The widths in twips are computed values; here the real widgets are checked against them.
    QCOMPARE(p.width(), pixels(p.windowWidthTwips()));
    QCOMPARE(gridOf(&p)->width(), pixels(p.gridWidthTwips()));
    QFETCH(bool, bars);
    QCOMPARE(gridOf(&p)->horizontalScrollBarPolicy(),
             bars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QCOMPARE(p.findChild<QComboBox*>("cmbColor")->currentText(), QString("Red"));
}

void TestItemPopups::groupMember() {
    // Two members share the style GRP and the row Red. The last character of the number serves as
    // the column, so G-2 stands in column 2.
    for (const char* member : {"G-1", "G-2"})
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, itemtype, style, "
            "matrixseq, stock) VALUES (?, 'Red', ?, 'Member', 1, 'GRP', 1, 3)",
            {QString::fromLatin1(member), QString::fromLatin1(member).right(1)});
    inv_Stockdet& p = openStock("G-2");
    QCOMPARE(p.flag(), int(StockPopup::GroupMember));
    // The popup is opened with one member's number but shows the whole group: the title names the
    // style, and both members have a column.
    QCOMPARE(p.windowTitle(), QString("Group : GRP  Row : Red"));
    QCOMPARE(p.findChild<QLabel*>("lblColor")->text(), QString("Row :"));
    QCOMPARE(gridOf(&p)->maxCols(), 2);
    QCOMPARE(gridOf(&p)->getText(2, 0), QString("2"));
    QCOMPARE(column(&p, 2).first(), QString("3"));
}

void TestItemPopups::detailNotSupported() {
    item("A1", "", "", 0, 0, 10);
    inv_Stockdet& p = openStock("A1");
    Dialogs::Script script;
    // The answer has to be queued before the click that opens the message. No option was chosen
    // first, so the one the popup opens with is the one tested.
    script.answer(MsgAnswer::Ok);
    p.findChild<QPushButton*>("btnDetail")->click();
    QCOMPARE(script.messages(),
             QStringList{"The detail info. for the selected option is not supported !"});
    // The refusal must come instead of a list, so no form may have been opened.
    QCOMPARE(script.calls(Dialogs::CallKind::Form).size(), 0);
}

// The item number contains an apostrophe, so a query that put it between quotes unescaped would
// fail. It is bound as a value in one statement here and written with a doubled quote in the
// other.
void TestItemPopups::openOrderList() {
    item("O'NEIL-1", "", "", 0, 0, 10);
    // Stores an order with one line. The type goes into both ordtype and ordstatus, so the two
    // agree in these orders.
    auto order = [&](const QString& no, int type, int payflag, double qord, double qbord,
                     const QString& date) {
        m_fx->db().execute(
            "INSERT INTO so (invno, custno, invdate, payflag, ordtype, ordstatus, "
            "badressname) VALUES (?, 'C1', ?, ?, ?, ?, 'Cust One')",
            {no, date, payflag, type, type});
        m_fx->db().execute(
            "INSERT INTO sodetail (autonum, invno, linenum, itemno, qord, qbord) "
            "VALUES (?, ?, 1, 'O''NEIL-1', ?, ?)",
            {no + "-1", no, qord, qbord});
    };
    order("S1", 0, 0, 5, 0, "2026-01-05");
    order("S2", 1, 1, 0, 3, "2026-01-06");
    // An order with payflag 3 must not be listed, although it has an ordered quantity of 7.
    order("S3", 0, 3, 7, 0, "2026-01-07");
    inv_Stockdet& p = openStock("O'NEIL-1");
    QCOMPARE(p.windowTitle(), QString("Item : O'NEIL-1"));
    // The chosen ribbon button decides which list the detail button opens; without this click the
    // popup would refuse, as in detailNotSupported.
    p.findChild<QPushButton*>("ribbonOnSo")->click();
    Dialogs::Script script;
    QStringList rows;
    QString header;
    bool okShown = true;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        // isVisibleTo asks whether the button would be visible once the dialog is. It gives the
        // right answer even if the dialog itself is not on screen.
        okShown = l.findChild<QPushButton*>("btnOK")->isVisibleTo(&l);
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            if (!l.grid()->getText(1, r).isEmpty())
                rows << l.grid()->getText(1, r) + "|" + l.grid()->getText(2, r) + "|" +
                            l.grid()->getText(7, r);
    });
    p.findChild<QPushButton*>("btnDetail")->click();
    QCOMPARE(header, QString("On S/O Detail By Item"));
    QVERIFY(!okShown);
    // Column 7 holds the ordered quantity of 5 for S1, but the back-ordered quantity of 3 for S2.
    QCOMPARE(rows, (QStringList{"S2|B/O|3", "S1|New|5"}));
}

// The key is either the matrix item M1 or the style GRP, not a member's number. The first cell
// expected is an item number for lists of cells and a document number for lists of orders.
void TestItemPopups::detailLists_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("firstCell");
    using L = stocklists::List;
    QTest::newRow("M1") << int(L::M1) << "M1"
                        << "M1";
    QTest::newRow("M2") << int(L::M2) << "M1"
                        << "M1";
    QTest::newRow("M3") << int(L::M3) << "M1"
                        << "M1";
    QTest::newRow("G1") << int(L::G1) << "GRP"
                        << "G-1";
    QTest::newRow("G2") << int(L::G2) << "GRP"
                        << "G-1";
    QTest::newRow("G3") << int(L::G3) << "GRP"
                        << "G-1";
    QTest::newRow("S1") << int(L::S1) << "M1"
                        << "SO1";
    QTest::newRow("S2") << int(L::S2) << "M1"
                        << "SO1";
    QTest::newRow("S3") << int(L::S3) << "GRP"
                        << "SO1";
    QTest::newRow("P1") << int(L::P1) << "M1"
                        << "PO1";
    QTest::newRow("P2") << int(L::P2) << "M1"
                        << "PO1";
    QTest::newRow("P3") << int(L::P3) << "GRP"
                        << "PO1";
    QTest::newRow("P4") << int(L::P4) << "M1"
                        << "PO1";
}

// Every list runs on the engine and lists the documents or cells of its key.
void TestItemPopups::detailLists() {
    QFETCH(int, list);
    QFETCH(QString, key);
    matrixItem("M1", {"Black"}, {"S", "M"});
    m_fx->db().execute(
        "INSERT INTO item (uid, itemrow, itemcol, uname, itemtype, style, color, "
        "stock) VALUES ('G-1', 'Red', 'S', 'Member', 1, 'GRP', 'Red', 3)");
    // Sales and purchase orders share the columns used here, so one loop fills both. The table
    // name is joined into the statement because a placeholder can stand for a value but not for a
    // table. The documents become SO1 and PO1.
    for (const char* head : {"so", "po"}) {
        const QString h = QString::fromLatin1(head);
        const QString no = h.toUpper() + "1";
        m_fx->db().execute("INSERT INTO " + h +
                               " (invno, custno, invdate, orddate, payflag, ordtype, ordstatus, "
                               "badressname) VALUES (?, 'C1', '2026-01-05', '2026-01-09', 0, 0, 0, "
                               "'Party')",
                           {no});
        int n = 0;
        for (const char* itemNo : {"M1", "G-1"})
            m_fx->db().execute("INSERT INTO " + h +
                                   "detail (autonum, invno, linenum, itemno, rowtext, coltext, "
                                   "qord) VALUES (?, ?, ?, ?, 'Black', 'S', 5)",
                               {no + QString::number(++n), no, n, QString::fromLatin1(itemNo)});
    }
    Dialogs::Script script;
    QStringList firsts;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            if (!l.grid()->getText(1, r).isEmpty())
                firsts << l.grid()->getText(1, r);
    });
    // Called directly, without a stock popup, so a list is tested apart from the button that
    // normally leads to it.
    stocklists::show(stocklists::List(list), key, m_form.get(), m_form.get());
    QCOMPARE(script.messages(), QStringList());
    // Must come before first(), which may not be called on an empty list.
    QVERIFY(!firsts.isEmpty());
    QTEST(firsts.first(), "firstCell");
}

// A row of the matrix becomes a block of seven lines, and the blocks stand one below the other.
void TestItemPopups::matrixBlocks() {
    matrixItem("M1", {"Black", "White"}, {"S", "M", "L"});
    // White L is switched off after it was stored with stock 60, so the empty cells below cannot
    // come from missing figures.
    m_fx->db().execute(
        "UPDATE item SET itemused = ? WHERE uid = 'M1' AND itemrow = 'White' AND "
        "itemcol = 'L'",
        {false});
    Dialogs::Script script;
    inv_StockMatDet& p = openMatrix("M1");
    grid::SpreadGrid* g = gridOf(&p);
    QCOMPARE(g->maxRows(), 14);
    QCOMPARE(g->maxCols(), 4);
    QCOMPARE(g->getText(1, 1), QString("Black"));
    QCOMPARE(g->getText(1, 8), QString("White"));
    QCOMPARE(g->getText(0, 1), QString("Stock"));
    QCOMPARE(g->getText(0, 14), QString("Available Stock"));
    // Available Sell in red, Available Stock in dark blue over a red bottom line, across the
    // whole line; the other lines in the grid's own text colour.
    QCOMPARE(g->sheet().foreColor(4, 4), QColor(255, 0, 0));
    QCOMPARE(g->sheet().foreColor(1, 14), QColor(0, 0, 128));
    QCOMPARE(g->sheet().bottomLineColor(4, 7), QColor(255, 0, 0));
    // An invalid colour means that none was set for the cell.
    QVERIFY(!g->sheet().foreColor(2, 1).isValid());
    QVERIFY(!g->sheet().bottomLineColor(2, 6).isValid());
    QCOMPARE((QStringList{g->getText(2, 0), g->getText(3, 0), g->getText(4, 0)}),
             (QStringList{"S", "M", "L"}));
    // Black S: stock 10, on S/O 1, available 9; available stock 9 with nothing on order.
    QCOMPARE(g->getText(2, 1), QString("10"));
    QCOMPARE(g->getText(2, 4), QString("9"));
    QCOMPARE(g->getText(2, 7), QString("9"));
    // White L is not in use: no figures.
    for (int line = 8; line <= 14; ++line)
        QCOMPARE(g->getText(4, line), QString());
    // White M was stored fifth, so its stock is 5 * 10.
    QCOMPARE(g->getText(3, 8), QString("50"));
    QCOMPARE(script.messages(), QStringList());
    // Another row in the row box leaves the grid as it is.
    p.findChild<QComboBox*>("cmbColor")->setCurrentIndex(1);
    QCOMPARE(g->maxRows(), 14);
}

// An item without rows and sizes gets the four lines of the stock status popup instead of seven,
// with the same figures as in plainItemViews.
void TestItemPopups::matrixPlainItem() {
    item("A1", "", "", 0, 0, 10, 4, 1, 6, 2);
    Dialogs::Script script;
    inv_StockMatDet& p = openMatrix("A1");
    grid::SpreadGrid* g = gridOf(&p);
    QCOMPARE(g->maxRows(), 4);
    QCOMPARE(g->getText(0, 1), QString("On Hand"));
    QCOMPARE(column(&p, 1), (QStringList{"10", "4", "1", "6"}));
    QCOMPARE(script.messages(), QStringList());
}

void TestItemPopups::typingCompletesItem() {
    item("ABC100", "", "", 0, 0, 1);
    item("ABD200", "", "", 0, 0, 1);
    desk::gAutoItemSearch = true;
    // Opened without an item, so the box has nothing in it that typing could mix with.
    inv_StockMatDet& p = openMatrix("");
    auto* box = p.findChild<QLineEdit*>("txtItemNo");
    p.activateWindow();
    box->setFocus();
    box->clear();
    // The letters are typed in lower case and must come out in capitals. The end state matches the
    // first row of completion_data: ABC100 with 100 selected and the caret at 3.
    QTest::keyClicks(box, "abc");
    QCOMPARE(box->text(), QString("ABC100"));
    QCOMPARE(box->selectedText(), QString("100"));
    QCOMPARE(box->cursorPosition(), 3);
}

// The item lookup closed without a choice. The stock status popup keeps its box as it is, and
// the item typed there before the lookup is still taken when the box is left; the sales
// history popup empties its box and its item.
void TestItemPopups::lookupWithoutChoice() {
    item("A1", "", "", 0, 0, 10);
    item("B2", "", "", 0, 0, 20);
    inv_Stockdet& stock = openStock("A1");
    QLineEdit* box = stock.findChild<QLineEdit*>("txtItemNo");
    // Sends focus events straight to the box. The reason can be chosen this way, and the result
    // does not depend on which window really has the focus.
    auto focus = [box](QEvent::Type type, Qt::FocusReason reason) {
        QFocusEvent e(type, reason);
        QApplication::sendEvent(box, &e);
    };
    focus(QEvent::FocusIn, Qt::TabFocusReason);
    // Set while the box has the focus, so B2 stands for a number that is typed but not yet taken.
    box->setText("B2");
    Dialogs::Script script;
    script.onForm("mm_lookup", [&](QDialog& d) {
        // The lookup takes the focus from the box while it is the open search (as the
        // desktop's lookup marks itself), then gives it back without a choice.
        desk::gSearchOpen = true;
        // Losing the focus to the open lookup must not count as leaving the box. If it did, B2
        // would be taken here and the check for A1 below would fail.
        focus(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        d.reject();
        desk::gSearchOpen = false;
    });
    stock.btnbrowseItem_Click();
    focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCOMPARE(box->text(), QString("B2"));
    QCOMPARE(stock.itemNo(), QString("A1"));
    // The first real leaving of the box after the lookup: now B2 is taken over and the title
    // follows.
    focus(QEvent::FocusOut, Qt::TabFocusReason);
    QCOMPARE(stock.itemNo(), QString("B2"));
    QCOMPARE(stock.windowTitle(), QString("Item : B2"));

    so_Salesdet& history = openHistory("A1", "C1");
    // A new handler for the second dialog; it simply closes the lookup.
    script.onForm("mm_lookup", [](QDialog& d) { d.reject(); });
    history.btnbrowseItem_Click();
    QCOMPARE(history.findChild<QLineEdit*>("txtItemNo")->text(), QString());
    QCOMPARE(history.itemNo(), QString());
}

void TestItemPopups::popupKeyToggles() {
    item("A1", "", "", 0, 0, 10);
    // The keys are given a function instead of a fixed number, so the item is asked for when it is
    // needed.
    popups::installItemPopupKeys(m_form.get(), [] { return QString("A1"); });
    QTest::keyClick(m_form.get(), Qt::Key_F6);
    QVERIFY(popups::isShown(Kind::StockStatus));
    QCOMPARE(popups::loaded(Kind::StockStatus)->windowTitle(), QString("Item : A1"));
    // The popup is open by now, so the form is made active again before the key is sent to it.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTest::keyClick(m_form.get(), Qt::Key_F6);
    // The second press unloads the popup instead of just hiding it.
    QVERIFY(!popups::isLoaded(Kind::StockStatus));
    // A fresh instance next time, with the load steps again.
    QTest::keyClick(m_form.get(), Qt::Key_F6);
    QVERIFY(popups::isShown(Kind::StockStatus));
}

// Destroying the owner has to close the popup in the regular way, with its settings saved. After
// the reset, p no longer refers to a loaded popup.
void TestItemPopups::ownerClosedKeepsConfig() {
    item("A1", "", "", 0, 0, 10);
    inv_Stockdet& p = openStock("A1");
    p.findChild<QPushButton*>("ribbonAuto")->click();
    p.move(pixels(1500), pixels(900));
    m_form.reset();
    QVERIFY(!popups::isLoaded(Kind::StockStatus));
    // Written because the popup was moved. At 96 dpi the position 1500:900 is 100 by 60 pixels, so
    // the conversion back is exact.
    QCOMPARE(ini("Stock Status"), QString("1500:900"));
    QCOMPARE(ini("Stock Status Auto"), QString("Y"));
}

void TestItemPopups::closingMatrixKeepsStockFollowed() {
    item("A1", "", "", 0, 0, 10);
    item("B2", "", "", 0, 0, 20);
    inv_Stockdet& stock = openStock("A1");
    // With Auto on, the popup takes over the item that followStockStatus reports.
    stock.findChild<QPushButton*>("ribbonAuto")->click();
    // Opening and closing another kind of popup for the same form must leave the Auto switch of
    // this one alone.
    openMatrix("A1").close();
    QVERIFY(!popups::isLoaded(Kind::MatrixStock));
    QVERIFY(popups::isAuto(Kind::StockStatus));
    popups::followStockStatus({"B2", {}, {}, false, false});
    QCOMPARE(stock.windowTitle(), QString("Item : B2"));
    QCOMPARE(column(&stock, 1).first(), QString("20"));
    // Auto up: the form's item no longer reaches it.
    stock.findChild<QPushButton*>("ribbonAuto")->click();
    popups::followStockStatus({"A1", {}, {}, false, false});
    QCOMPARE(stock.windowTitle(), QString("Item : B2"));
}

void TestItemPopups::salesHistoryNewestFour() {
    item("A1", "", "", 0, 0, 10);
    // Invoice I1 is dated 1 January with quantity 1, and so on up to I5, so date and quantity show
    // which invoice a row came from.
    for (int i = 1; i <= 5; ++i)
        invoiceLine(QString("I%1").arg(i), "INV", QString("2026-01-0%1").arg(i), i, 10);
    // The credit memo has the latest date of all. If the popup did not leave it out, it would
    // stand first.
    invoiceLine("CM1", "C/M", "2026-01-09", 2, 10);
    so_Salesdet& p = openHistory("A1", "C1");
    QCOMPARE(p.windowTitle(), QString("Customer : C1  Item : A1"));
    // Four rows are the limit, so I1, the oldest, drops out.
    QCOMPARE(invoices(&p), (QStringList{"I5", "I4", "I3", "I2"}));
    QCOMPARE(gridOf(&p)->getText(2, 1), QString("5"));
    QCOMPARE(gridOf(&p)->getText(3, 1), QString("10.00"));
    QCOMPARE(gridOf(&p)->getText(4, 1), QString("01/05/2026"));
    // The detail list holds the credit memo line as well.
    Dialogs::Script script;
    QStringList listed;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            if (!l.grid()->getText(1, r).isEmpty())
                listed << l.grid()->getText(1, r);
    });
    p.findChild<QPushButton*>("btnDetail")->click();
    // The detail list is not cut to four rows. The credit memo stands last in spite of its date,
    // so the order does not go by date alone.
    QCOMPARE(listed, (QStringList{"I5", "I4", "I3", "I2", "I1", "CM1"}));
}

void TestItemPopups::salesHistorySamePairOnce() {
    item("A1", "", "", 0, 0, 10);
    invoiceLine("I1", "INV", "2026-01-01", 1, 10);
    so_Salesdet& p = openHistory("A1", "C1");
    QCOMPARE(invoices(&p), QStringList{"I1"});
    // Stored after the popup has read its data, so I2 can appear only after another read.
    invoiceLine("I2", "INV", "2026-01-02", 1, 10);
    // The same item and customer again cause no read. A caller may therefore repeat the call
    // freely, but it does not refresh the rows.
    p.set_custItem("A1", "C1");
    QCOMPARE(invoices(&p), QStringList{"I1"});
    p.set_custItem("A1", "C2");
    QCOMPARE(p.windowTitle(), QString("Customer : C2  Item : A1"));
    // After the change to C2 the pair differs from the last one, so the data is read again and I2
    // appears.
    p.set_custItem("A1", "C1");
    QCOMPARE(invoices(&p), (QStringList{"I2", "I1"}));
}

void TestItemPopups::salesHistoryPurchaseForm() {
    item("A1", "", "", 0, 0, 10);
    invoiceLine("I1", "INV", "2026-01-01", 1, 10);
    // The property is set on the opening form before the popup is opened. It makes the popup drop
    // the customer it is given, as the title shows although C1 was passed.
    m_form->setProperty(so_Salesdet::kPurchaseFormProperty, true);
    so_Salesdet& p = openHistory("A1", "C1");
    QCOMPARE(p.windowTitle(), QString("** No Customer Selected  "));
    QCOMPARE(invoices(&p), QStringList());
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    p.findChild<QPushButton*>("btnDetail")->click();
    // Without a customer the detail button gives this message instead of opening a list.
    QCOMPARE(script.messages(), QStringList{"Customer not selected!"});
}

void TestItemPopups::pictureFile_data() {
    QTest::addColumn<QString>("itemNo");
    QTest::addColumn<QString>("file");
    // Both A100.gif and A100.jpg fit; the first by name is taken.
    QTest::newRow("first by name") << "A100"
                                   << "A100.gif";
    // The case of the item number does not matter; the file is still found under its own name.
    QTest::newRow("letter case") << "a100"
                                 << "A100.gif";
    QTest::newRow("none") << "B200"
                          << "";
    // The number must equal the whole name before the extension, so A10 does not find A100.
    QTest::newRow("prefix only") << "A10"
                                 << "";
    // The file does exist one folder up, so an empty result shows that the path is not followed.
    QTest::newRow("parent folder") << "../A100"
                                   << "";
    QTest::newRow("separator") << "pics/A100"
                               << "";
    // The star and the question mark below would match A100 as wildcards. They have to be taken as
    // plain characters, and no file has such a name.
    QTest::newRow("star") << "A*"
                          << "";
    QTest::newRow("question mark") << "A?00"
                                   << "";
}

void TestItemPopups::pictureFile() {
    const QString folder = pictureFolder();
    QFETCH(QString, itemNo);
    QFETCH(QString, file);
    const QString found = picturefile::find(folder, itemNo);
    // An empty result is handled apart, and just the file name is compared, since the folder
    // differs from run to run.
    QCOMPARE(found.isEmpty() ? QString() : QFileInfo(found).fileName(), file);
}

void TestItemPopups::pictureView() {
    const QString folder = pictureFolder();
    item("A100", "", "", 0, 0, 1);
    inv_frmPicture& p = openPicture("A100");
    QCOMPARE(QFileInfo(p.pictureFile()).fileName(), QString("A100.gif"));
    QCOMPARE(p.windowTitle(), QString("Item No. : A100"));
    QVERIFY(!p.picture().isNull());
    // Another form's item does not reach a view opened by this one.
    p.SetPicture("B200", "so_frmso");
    QCOMPARE(p.itemShown(), QString("A100"));
    p.SetPicture("B200", "frmTest");
    // The title tells the user where a picture was looked for, so it contains the configured
    // folder with its closing slash.
    QCOMPARE(p.windowTitle(),
             "** No picture found for this item. Relative Path -> " + folder + "B200.jpg or bmp");
    QVERIFY(p.picture().isNull());
    // The same kinds of number as in pictureFile_data, here through the view. The picture shown
    // before must be gone as well.
    for (const QString& bad : {QString("../A100"), QString("A*")}) {
        p.SetPicture(bad, "frmTest");
        QVERIFY(p.pictureFile().isEmpty());
        QVERIFY(p.picture().isNull());
    }
    // A typed item that is not on file.
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    p.findChild<QLineEdit*>("txtItemNo")->setText("X9");
    // The handler for leaving the box is called directly. An unknown number gives the message and
    // empties the box.
    p.ms_txtItemNoLostFocus();
    QCOMPARE(script.messages(), QStringList{"Item No.: X9 not found!"});
    QCOMPARE(p.findChild<QLineEdit*>("txtItemNo")->text(), QString());
}

void TestItemPopups::pictureSizeWithoutPanel() {
    pictureFolder();
    inv_frmPicture& p = openPicture("");
    p.findChild<QPushButton*>("ribbonSelect")->click();
    QVERIFY(p.findChild<QWidget*>("menuHolder")->isVisible());
    // The size is set with the selection panel open. Closing saves the height without the panel:
    // 3000 - 2670 leaves 330 twips for it, and the width is saved as it is.
    p.resize(pixels(4800), pixels(3000));
    p.close();
    QCOMPARE(m_fx->fx.ini("Picture View", "Window Size"), QString("4800:2670"));
    QCOMPARE(m_fx->fx.ini("Picture View", "Auto"), QString("N"));
}

void TestItemPopups::pictureMaximisedWritesOnlyAuto() {
    pictureFolder();
    IniFile::write(m_fx->fx.configPath(), "Picture View", "Window", "1500:1500");
    IniFile::write(m_fx->fx.configPath(), "Picture View", "Window Size", "4800:4200");
    inv_frmPicture& p = openPicture("");
    QCOMPARE(p.pos(), QPoint(pixels(1500), pixels(1500)));
    // A maximised window has no position or size worth keeping, so the stored values must survive
    // the closing. The Auto switch is still saved.
    p.showMaximized();
    p.findChild<QPushButton*>("ribbonAuto")->click();
    p.close();
    QCOMPARE(m_fx->fx.ini("Picture View", "Window"), QString("1500:1500"));
    QCOMPARE(m_fx->fx.ini("Picture View", "Window Size"), QString("4800:4200"));
    QCOMPARE(m_fx->fx.ini("Picture View", "Auto"), QString("Y"));
}

void TestItemPopups::salesByCustomer_data() {
    QTest::addColumn<bool>("secondPrice");
    QTest::addColumn<QString>("locale");
    QTest::newRow("one price") << false << "en_US";
    QTest::newRow("two prices") << true << "en_US";
    // German writes a decimal comma. The expected texts are the same for all rows, so the popup's
    // figures must not follow the locale.
    QTest::newRow("other locale") << false << "de_DE";
}

// One invoice is spread over the size columns of its matrix item. Lines of one unit price share a
// row, and another price starts a new one.
void TestItemPopups::salesByCustomer() {
    QFETCH(bool, secondPrice);
    QFETCH(QString, locale);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    matrixItem("M1", {"Black"}, {"S", "M", "L"});
    m_fx->db().execute(
        "INSERT INTO soinv (invno, type, custno, badressname, invdate) VALUES "
        "('I1', 'INV', 'C1', 'Cust One', '2026-01-10')");
    auto line = [&](const QString& size, double qshp, double unit) {
        m_fx->db().execute(
            "INSERT INTO soinvdetail (autonum, invno, linenum, itemno, rowtext, "
            "coltext, invdate, qshp, unit, dcamount) VALUES (?, 'I1', 1, 'M1', "
            "'Black', ?, '2026-01-10', ?, ?, 0)",
            {"I1-" + size, size, qshp, unit});
    };
    // Two M and one L at the same price become one row: quantity 3, total 30.00.
    line("M", 2, 10);
    line("L", 1, 10);
    if (secondPrice)
        line("S", 1, 12);
    popups::openSalesByCustomer(m_form.get(), "M1");
    auto& p = *static_cast<inv_SalesByCustMatDet*>(popups::loaded(Kind::SalesByCustomer));
    grid::SpreadGrid* g = gridOf(&p);
    // Opening the popup reads no sales; the rows come with View History.
    QCOMPARE(g->maxRows(), 0);
    // The row box as the item box leaves it: every row.
    p.ms_txtItemNoLostFocus();
    QCOMPARE(p.findChild<QComboBox*>("cmbColor")->currentText(), QString("ALL COLORS"));
    p.findChild<DateMaskEdit*>("meperiod_0")->setText("01/01/2026");
    p.findChild<DateMaskEdit*>("meperiod_1")->setText("01/31/2026");
    p.btnViewHistory_Click();
    // Restored before the comparisons that follow, because a failing QCOMPARE returns at once and
    // would leave the other locale set for later tests.
    QLocale::setDefault(before);
    // Six leading columns, one for each of the three sizes, and four closing ones make 13.
    QCOMPARE(g->maxCols(), 13);
    QCOMPARE((QStringList{g->getText(7, 0), g->getText(8, 0), g->getText(9, 0), g->getText(10, 0),
                          g->getText(11, 0), g->getText(12, 0), g->getText(13, 0)}),
             (QStringList{"S", "M", "L", "Qty.", "Unit.", "Total", "D/C"}));
    // The row of the 10.00 price. When S is sold at 12.00, that line stands first and this one
    // moves to row 2.
    const int first = secondPrice ? 2 : 1;
    if (secondPrice) {
        QCOMPARE(g->getText(7, 1), QString("1"));
        QCOMPARE(g->getText(11, 1), QString("12.00"));
        // The invoice number stands on the first row of an invoice and is not repeated on the
        // second.
        QCOMPARE(g->getText(3, 2), QString());
    }
    QCOMPARE(g->getText(2, 1), QString("Cust One"));
    QCOMPARE(g->getText(3, 1), QString("I1"));
    QCOMPARE(g->getText(4, 1), QString("01/10/26"));
    QCOMPARE(g->getText(8, first), QString("2"));
    QCOMPARE(g->getText(9, first), QString("1"));
    QCOMPARE(g->getText(10, first), QString("3"));
    QCOMPARE(g->getText(11, first), QString("10.00"));
    QCOMPARE(g->getText(12, first), QString("30.00"));
    // The customer's total and the grand total follow the sales rows: three rows with one price,
    // four with two.
    QCOMPARE(g->maxRows(), first + 2);
    QCOMPARE(g->getText(3, first + 1), QString("(Cust One)"));
    QCOMPARE(g->getText(6, first + 1), QString("Total:"));
    QCOMPARE(g->getText(6, first + 2), QString("Grd Total:"));
    QCOMPARE(g->sheet().foreColor(6, first + 2), QColor(255, 0, 0));
    // The red marks the grand total alone; the customer's total has no colour of its own.
    QVERIFY(!g->sheet().foreColor(6, first + 1).isValid());
    // 30.00 for the first price plus 1 * 12.00 for the second makes 42.00.
    QCOMPARE(g->getText(12, first + 2), secondPrice ? QString("42.00") : QString("30.00"));
}

// Offscreen pictures of the popups for a look by eye, when a folder is named.
void TestItemPopups::renderShots() {
    const QString folder = qEnvironmentVariable("LEDGER_SHOTS_DIR");
    // Without a folder the test counts as skipped and not as failed. Nothing here is compared; the
    // pictures are for viewing.
    if (folder.isEmpty())
        QSKIP("LEDGER_SHOTS_DIR not set");
    QDir().mkpath(folder);
    matrixItem("M1", {"Black", "White"}, {"S", "M", "L", "XL"});
    item("A1", "", "", 0, 0, 10, 4, 1, 6, 2);
    inv_Stockdet& s = openStock("A1");
    s.grab().save(folder + "/stock-plain.png");
    s.findChild<QPushButton*>("ribbonSelect")->click();
    s.grab().save(folder + "/stock-plain-select.png");
    s.set_custItem("M1", "", "", 1);
    // The item was put in from outside, so leaving the box is called by hand, as in the test of
    // sales by customer, before the picture is taken.
    s.ms_txtItemNoLostFocus();
    s.grab().save(folder + "/stock-matrix-select.png");
    inv_StockMatDet& m = openMatrix("M1");
    m.grab().save(folder + "/matrix.png");
    invoiceLine("I1", "INV", "2026-01-01", 1, 10);
    so_Salesdet& h = openHistory("A1", "C1");
    h.grab().save(folder + "/history.png");
    h.findChild<QPushButton*>("ribbonSelect")->click();
    h.grab().save(folder + "/history-select.png");
    // Writes the pictures and the folder setting, which must be there before the picture view
    // opens.
    pictureFolder();
    inv_frmPicture& v = openPicture("A100");
    v.findChild<QPushButton*>("ribbonSelect")->click();
    v.grab().save(folder + "/picture.png");
    popups::openSalesByCustomer(m_form.get(), "M1");
    auto* sales = static_cast<inv_SalesByCustMatDet*>(popups::loaded(Kind::SalesByCustomer));
    // The invoice may be stored after the popup has opened, since the sales are read by the View
    // History call below.
    m_fx->db().execute(
        "INSERT INTO soinv (invno, type, custno, badressname, invdate) VALUES "
        "('S1', 'INV', 'C1', 'Cust One', '2026-01-10')");
    m_fx->db().execute(
        "INSERT INTO soinvdetail (autonum, invno, linenum, itemno, rowtext, "
        "coltext, invdate, qshp, unit, dcamount) VALUES ('S1-1', 'S1', 1, 'M1', "
        "'Black', 'M', '2026-01-10', 2, 10, 0)");
    // Just the first date is set; the second keeps the value the popup gave it.
    sales->findChild<DateMaskEdit*>("meperiod_0")->setText("01/01/2026");
    sales->btnViewHistory_Click();
    sales->grab().save(folder + "/salesbycust.png");
}

// As in the history tests, the moc output must be included below, since the class is defined in
// this source file.
QTEST_MAIN(TestItemPopups)
#include "tst_itempopups.moc"
