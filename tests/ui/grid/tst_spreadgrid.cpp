#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "ui/grid/SpreadGrid.h"

using namespace Qt::StringLiterals;
using grid::Block;
using grid::CellKind;
using grid::SpreadGrid;

namespace {

// A shown grid of cols x rows, texts "c,r".
struct Shown {
    Shown(int cols, int rows) {
        g.setMaxCols(cols);
        g.setMaxRows(rows);
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c)
                g.setText(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        }
        g.resize(500, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
    }
    QPoint centreOf(int col, int row) const {
        return g.visualRect(g.sheet().index(row - 1, col - 1)).center();
    }
    SpreadGrid g;
};

}  // namespace

class TestSpreadGrid : public QObject {
    Q_OBJECT

private slots:
    void checkClickByUserAndByCode();
    void leaveCellCancelKeepsTheActiveCell();
    void frozenRowsStayOnTop();
    void hiddenColumns();
    void cellUnderTheMouse();
    void keyDownSwallowed();
    void typedCells_data();
    void typedCells();
    void listCellSelection();
    void rowHighlight();
    void focusLook();
    void commitEditKeepsTheTypedText();
    void textColourAndBottomLine();
    void groupRowTopLine();
    void scrollBarsDrawnAsTheirLook_data();
    void scrollBarsDrawnAsTheirLook();
};

void TestSpreadGrid::checkClickByUserAndByCode() {
    Shown s(3, 4);
    s.g.sheet().setKind(Block::columns(2, 2), CellKind::CheckBox);
    QSignalSpy clicked(&s.g, &SpreadGrid::buttonClicked);
    s.g.sheet().setValue(2, 3, 1);  // by the program
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0), (QVariantList{2, 3}));
    // By the user: a click on the box of the cell.
    const QRect cell = s.g.visualRect(s.g.sheet().index(1, 1));
    QTest::mouseClick(s.g.viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_COMPARE(clicked.size(), 2);
    QCOMPARE(clicked.at(1), (QVariantList{2, 2}));
    QCOMPARE(s.g.sheet().value(2, 2), 1);
    QCOMPARE(s.g.getText(2, 2), u"1"_s);
}

void TestSpreadGrid::leaveCellCancelKeepsTheActiveCell() {
    Shown s(3, 3);
    s.g.setActiveCell(1, 1);
    bool refuse = true;
    QList<QList<int>> seen;
    connect(&s.g, &SpreadGrid::leaveCell, &s.g,
            [&](int col, int row, int newCol, int newRow, bool* cancel) {
                seen.append({col, row, newCol, newRow});
                *cancel = refuse;
            });
    s.g.setActiveCell(3, 2);
    QCOMPARE(seen, (QList<QList<int>>{{1, 1, 3, 2}}));
    QCOMPARE(s.g.activeCol(), 1);
    QCOMPARE(s.g.activeRow(), 1);
    QTest::keyClick(&s.g, Qt::Key_Down);
    QCOMPARE(s.g.activeRow(), 1);
    refuse = false;
    QTest::keyClick(&s.g, Qt::Key_Down);
    QCOMPARE(s.g.activeRow(), 2);
}

void TestSpreadGrid::frozenRowsStayOnTop() {
    Shown s(3, 200);
    s.g.setFrozenRows(3);
    QTableView* frozen = s.g.frozenView();
    QVERIFY(frozen);
    QVERIFY(frozen->isVisible());
    QCOMPARE(frozen->height(), 3 * s.g.rowHeight(0));
    s.g.setTopRow(50);
    QCOMPARE(s.g.topRow(), 50);
    // Below the frozen rows the grid shows row 50.
    const QPoint belowFrozen(5, frozen->height() + 2);
    QCOMPARE(s.g.indexAt(belowFrozen).row() + 1, 50);
    // A cell shown by the frozen rows is still row 2.
    const QPoint inFrozen =
        frozen->viewport()->mapToGlobal(frozen->visualRect(s.g.sheet().index(1, 1)).center());
    QCOMPARE(s.g.cellAt(inFrozen), QPoint(2, 2));
    // Making a row active that would sit under the frozen rows scrolls it out from under.
    s.g.setActiveCell(1, 49);
    QCOMPARE(s.g.topRow(), 49);
}

void TestSpreadGrid::hiddenColumns() {
    Shown s(4, 2);
    s.g.setColWidthChars(2, 0);
    QVERIFY(s.g.isColumnHidden(1));
    QVERIFY(s.g.sheet().isColHidden(2));
    QCOMPARE(s.g.getText(2, 1), u"2,1"_s);  // the text stays
    s.g.setColWidthChars(2, 12);
    QVERIFY(!s.g.isColumnHidden(1));
    QVERIFY(s.g.columnWidth(1) > s.g.columnWidth(0));  // 12 characters against 9
}

void TestSpreadGrid::cellUnderTheMouse() {
    Shown s(3, 5);
    const QPoint cell = s.g.viewport()->mapToGlobal(s.centreOf(3, 4));
    QCOMPARE(s.g.cellAt(cell), QPoint(3, 4));
    const QPoint heading = s.g.horizontalHeader()->mapToGlobal(
        QPoint(s.g.horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    QCOMPARE(s.g.cellAt(heading), QPoint(2, 0));
    QCOMPARE(s.g.cellAt(s.g.mapToGlobal(QPoint(-50, -50))), QPoint(-1, -1));
}

void TestSpreadGrid::keyDownSwallowed() {
    Shown s(2, 3);
    s.g.setActiveCell(1, 1);
    QList<int> keys;
    connect(&s.g, &SpreadGrid::keyDown, &s.g, [&](int* key, Qt::KeyboardModifiers) {
        keys.append(*key);
        if (*key == Qt::Key_Down)
            *key = 0;
    });
    QTest::keyClick(&s.g, Qt::Key_Down);
    QCOMPARE(s.g.activeRow(), 1);  // swallowed
    QTest::keyClick(&s.g, Qt::Key_Right);
    QCOMPARE(s.g.activeCol(), 2);
    QCOMPARE(keys, (QList<int>{Qt::Key_Down, Qt::Key_Right}));
}

void TestSpreadGrid::typedCells_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ranged");  // whole numbers 0 to 100000
    QTest::newRow("integer takes digits only") << int(CellKind::Integer) << 0 << "12a3"
                                               << "123" << false;
    QTest::newRow("number, 2 decimals") << int(CellKind::Number) << 2 << "1.2345"
                                        << "1.23" << false;
    QTest::newRow("number, no decimals") << int(CellKind::Number) << 0 << "1.5"
                                         << "15" << false;
    QTest::newRow("money") << int(CellKind::Money) << 2 << "$1,2x.345"
                           << "$1,2.34" << false;
    QTest::newRow("range: no minus") << int(CellKind::Integer) << 0 << "-5"
                                     << "5" << true;
    QTest::newRow("range: the top") << int(CellKind::Integer) << 0 << "100,000"
                                    << "100,000" << true;
    QTest::newRow("range: above it is not taken") << int(CellKind::Integer) << 0 << "100001"
                                                  << "" << true;
    QTest::newRow("edit takes anything") << int(CellKind::Edit) << 2 << "a.b,c"
                                         << "a.b,c" << false;
}

void TestSpreadGrid::typedCells() {
    QFETCH(int, kind);
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, ranged);
    Shown s(2, 2);
    s.g.sheet().setKind(Block::columns(2, 2), CellKind(kind));
    if (ranged)
        s.g.sheet().setIntegerRange(Block::columns(2, 2), 0, 100000);
    s.g.sheet().setDecimals(Block::columns(2, 2), decimals);
    s.g.setText(2, 2, QString());
    QList<QList<int>> modes;
    connect(&s.g, &SpreadGrid::editMode, &s.g, [&](int c, int r, int mode, bool changed) {
        modes.append({c, r, mode, changed});
    });
    s.g.setActiveCell(2, 2);
    s.g.edit(s.g.currentIndex());
    auto* editor = s.g.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);  // the edit ends once events run
    QTRY_COMPARE(s.g.getText(2, 2), text);
    QTRY_COMPARE(modes, (QList<QList<int>>{{2, 2, 1, 0}, {2, 2, 0, !text.isEmpty()}}));
}

void TestSpreadGrid::listCellSelection() {
    Shown s(2, 2);
    s.g.sheet().setKind(Block::cell(1, 2), CellKind::ComboList);
    s.g.sheet().setComboItems(Block::cell(1, 2), {u"1000 Cash"_s, u"1200 A/R"_s});
    s.g.setText(1, 2, u"1200 A/R"_s);
    QCOMPARE(s.g.sheet().comboIndex(1, 2), 1);
    QSignalSpy changed(&s.g, &SpreadGrid::comboSelChange);
    s.g.setActiveCell(1, 2);
    s.g.edit(s.g.currentIndex());
    auto* combo = s.g.viewport()->findChild<QComboBox*>();
    QVERIFY(combo);
    QCOMPARE(combo->currentIndex(), 1);
    combo->setCurrentIndex(0);
    s.g.setActiveCell(2, 2);  // leaving the cell ends the edit
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(s.g.getText(1, 2), u"1000 Cash"_s);
    QCOMPARE(s.g.sheet().comboIndex(1, 2), 0);
}

void TestSpreadGrid::rowHighlight() {
    Shown s(3, 3);
    s.g.setHighlight(SpreadGrid::Highlight::Row, QColor(253, 251, 230));
    s.g.setActiveCell(2, 2);
    QCOMPARE(s.g.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(s.g.rowBack(), QColor(253, 251, 230));
    QCOMPARE(s.g.highlightBack(2, 2), QColor(253, 251, 230));

    // The active cell in a colour of its own, by whether it takes typing.
    s.g.sheet().setLocked(Block::columns(1, 1), true);
    s.g.setHighlight(SpreadGrid::Highlight::Row, QColor(253, 251, 230), QColor(0, 0, 128),
                     QColor(255, 224, 192), QColor(255, 255, 245));
    QCOMPARE(s.g.highlightBack(2, 2), QColor(255, 224, 192));
    QCOMPARE(s.g.highlightBack(3, 2), QColor(253, 251, 230));
    s.g.setActiveCell(1, 2);
    QCOMPARE(s.g.highlightBack(1, 2), QColor(255, 255, 245));
    QCOMPARE(s.g.highlightBack(2, 2), QColor(253, 251, 230));
    const QRect edit = s.g.visualRect(s.g.sheet().index(1, 1));
    QImage shot = s.g.viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(edit.center()), QColor(253, 251, 230));
    QCOMPARE(shot.pixelColor(edit.center().x(), edit.top()), QColor(0, 0, 128));
    // Without its highlight the row is painted as any other.
    s.g.setRowHighlightShown(false);
    shot = s.g.viewport()->grab().toImage();
    QVERIFY(shot.pixelColor(edit.center()) != QColor(253, 251, 230));
    s.g.setRowHighlightShown(true);

    s.g.setHighlight(SpreadGrid::Highlight::Cell);
    QCOMPARE(s.g.selectionBehavior(), QAbstractItemView::SelectItems);
}

// The focus look: the active row in the row colours while the grid has the focus, light grey
// while another box of the window has it.
void TestSpreadGrid::focusLook() {
    QWidget window;
    auto* g = new SpreadGrid(&window);
    auto* box = new QLineEdit(&window);
    g->setGeometry(0, 30, 400, 200);
    g->setMaxCols(3);
    g->setMaxRows(3);
    window.resize(400, 240);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    g->setFocusLook(true);
    QCOMPARE(g->highlight(), SpreadGrid::Highlight::Row);
    g->setActiveCell(2, 2);
    const QPoint cell = g->visualRect(g->sheet().index(1, 2)).center();
    QVERIFY(!g->rowHighlightShown());
    QCOMPARE(g->viewport()->grab().toImage().pixelColor(cell), SpreadGrid::unfocusedRowBack());
    g->setFocus();
    QTRY_VERIFY(g->rowHighlightShown());
    QCOMPARE(g->viewport()->grab().toImage().pixelColor(cell), g->rowBack());
    // Typing into a cell keeps the grid's look.
    g->edit(g->sheet().index(1, 1));
    QTRY_VERIFY(QApplication::focusWidget() != g);
    QVERIFY(g->rowHighlightShown());
    box->setFocus();
    QTRY_VERIFY(!g->rowHighlightShown());
    g->setFocusLook(false);
    QVERIFY(g->rowHighlightShown());
}

// An edit in progress ends with its text in the cell; without one nothing happens.
void TestSpreadGrid::commitEditKeepsTheTypedText() {
    Shown s(2, 2);
    QSignalSpy edits(&s.g, &SpreadGrid::editMode);
    s.g.commitEdit();
    QCOMPARE(edits.size(), 0);
    s.g.setActiveCell(2, 1);
    s.g.edit(s.g.currentIndex());
    auto* editor = s.g.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(u"typed"_s);
    s.g.commitEdit();
    QCOMPARE(s.g.getText(2, 1), u"typed"_s);
    QCOMPARE(edits.size(), 2);
    QCOMPARE(edits.last().at(2).toInt(), 0);
    QCOMPARE(edits.last().at(3).toBool(), true);
    s.g.commitEdit();
    QCOMPARE(edits.size(), 2);
}

// A text colour and a bottom line set on a row and on one cell: the cell's own wins, a column
// setting made afterwards takes over from the cells' own, and both are painted.
void TestSpreadGrid::textColourAndBottomLine() {
    Shown s(3, 3);
    grid::SheetModel& m = s.g.sheet();
    m.setForeColor(Block::rows(2, 2), Qt::darkBlue);
    m.setForeColor(Block::cell(2, 2), Qt::red);
    m.setBottomLineColor(Block::rows(2, 2), Qt::red);
    QCOMPARE(m.foreColor(1, 2), QColor(Qt::darkBlue));
    QCOMPARE(m.foreColor(2, 2), QColor(Qt::red));
    QVERIFY(!m.foreColor(1, 1).isValid());
    QCOMPARE(m.data(m.index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!m.data(m.index(0, 0), Qt::ForegroundRole).isValid());

    const QRect cell = s.g.visualRect(m.index(1, 0));
    const QImage shot = s.g.viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(cell.center().x(), cell.bottom() - 1), QColor(Qt::red));
    QVERIFY(shot.pixelColor(cell.center().x(), cell.top() + 1) != QColor(Qt::red));

    m.setForeColor(Block::columns(2, 2), Qt::green);
    QCOMPARE(m.foreColor(2, 2), QColor(Qt::green));
}

// The first row of a group gets a line along its top edge across every column; the rows
// around it none.
void TestSpreadGrid::groupRowTopLine() {
    Shown s(3, 3);
    grid::SheetModel& m = s.g.sheet();
    const QColor blue(0, 0, 128);
    m.setTopLineColor(Block::rows(2, 2), blue);
    QCOMPARE(m.topLineColor(3, 2), blue);
    QVERIFY(!m.topLineColor(1, 1).isValid());
    QVERIFY(!m.topLineColor(1, 3).isValid());
    const QImage shot = s.g.viewport()->grab().toImage();
    for (int col = 0; col < 3; ++col) {
        const QRect second = s.g.visualRect(m.index(1, col));
        QCOMPARE(shot.pixelColor(second.center().x(), second.top()), blue);
        const QRect third = s.g.visualRect(m.index(2, col));
        QVERIFY(shot.pixelColor(third.center().x(), third.top()) != blue);
    }
}

// A grid's bar shows its look of the moment, whatever it showed before, as a bar of the same
// look that keeps no pictures: changes by code of its rows, position, size and state, and a
// look it had before (drawn from what it kept).
void TestSpreadGrid::scrollBarsDrawnAsTheirLook_data() {
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::newRow("horizontal") << Qt::Horizontal;
    QTest::newRow("vertical") << Qt::Vertical;
}

void TestSpreadGrid::scrollBarsDrawnAsTheirLook() {
    QFETCH(Qt::Orientation, orientation);
    Shown s(20, 200);
    for (int c = 1; c <= 20; ++c)
        s.g.setColWidthChars(c, 12);
    QScrollBar* bar =
        orientation == Qt::Horizontal ? s.g.horizontalScrollBar() : s.g.verticalScrollBar();
    // In the grid's window, so that its state (active, enabled) and palette are the bar's.
    QScrollBar plain(orientation, &s.g);
    plain.show();
    // Drawn from its picture, the bar's half-transparent lines are blended once more: a level
    // or two of rounding, where a stale picture differs in its parts' places by far more.
    const auto sameLook = [&](const char* step) {
        QCoreApplication::processEvents();
        plain.resize(bar->size());
        plain.setRange(bar->minimum(), bar->maximum());
        plain.setPageStep(bar->pageStep());
        plain.setSingleStep(bar->singleStep());
        plain.setValue(bar->value());
        plain.setEnabled(bar->isEnabled());
        const QImage shown = bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage expected = plain.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), expected.size());
        int apart = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                const int most = qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                                      qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))));
                apart += most > 6;
            }
        }
        QVERIFY2(apart == 0,
                 qPrintable(QStringLiteral("%1: %2 pixels apart").arg(step).arg(apart)));
    };
    sameLook("as shown first");
    const int first = bar->value();
    bar->setValue(bar->maximum() / 2);
    sameLook("scrolled to the middle");
    s.g.setMaxRows(400);
    s.g.setMaxCols(40);
    sameLook("more rows and columns");
    s.g.setMaxRows(200);
    s.g.setMaxCols(20);
    bar->setValue(first);
    sameLook("back as it was first");
    s.g.resize(420, 260);
    sameLook("smaller");
    s.g.setEnabled(false);
    sameLook("disabled");
    s.g.setEnabled(true);
    bar->setValue(bar->maximum());
    sameLook("at the end");
}

QTEST_MAIN(TestSpreadGrid)
#include "tst_spreadgrid.moc"
