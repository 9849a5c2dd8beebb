/*
 * Drives the two setup forms against a fixture database through their tab widget, grid and save
 * button, then checks the result in the set_gridwidth table or on a separate grid. A test usually
 * reads or edits the grid of the current tab, clicks save and reads the row back by form name.
 * Every test starts from a new fixture with set_gridwidth emptied, so a row found later was put
 * there by the test itself. The message script has to exist before the click that raises the
 * message.
 */
#include <QTabWidget>
#include <QTest>

#include "desktop/GridWidths.h"
#include "desktop/sy/mm_setGridWidth.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

// The grid width and tab stop setups, and the widths an entry grid takes when it opens.
class TestGridWidth : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QtTest finds the table of cases by name: the slot ending in _data runs before the slot of
    // the same name without it.
    void withoutRowShowsDefaultsAndSavesThem_data();
    void withoutRowShowsDefaultsAndSavesThem();
    void badValuesStoredAsZero();
    void tooLongValueRefused();
    void selectingATabShowsTheStoredRow();
    void entryGridTakesTheWidths();
    void render();

private:
    // An empty list means that no row exists for the form name, which differs from a row of blank
    // texts; that still gives 20 entries.
    QStringList stored(const QString& name) {
        Recordset r = m_fx->db().query(
            QStringLiteral("SELECT * FROM set_gridwidth WHERE form_name = ?"), {name});
        QStringList out;
        if (r.eof())
            return out;
        // The number is padded to two digits, so 1 reads col_width01 and 20 reads col_width20.
        for (int i = 1; i <= 20; ++i)
            out << r.text(QStringLiteral("col_width%1").arg(i, 2, 10, QLatin1Char('0')));
        return out;
    }
    // The result depends on the tab selected at the time of the call, and is null if that page is
    // no SpreadGrid.
    static grid::SpreadGrid* shownGrid(QWidget* form) {
        auto* tabs = child<QTabWidget>(form, "bkTab");
        return qobject_cast<grid::SpreadGrid*>(tabs->currentWidget());
    }
    // A QCOMPARE that fails in here returns from this helper only; the calling test goes on with
    // its next line.
    void saveExpecting(QWidget* form, const QString& message) {
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        click(form, "btnSave");
        QCOMPARE(script.messages(), QStringList{message});
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

// A skip raised in initTestCase skips all the test functions of the class.
void TestGridWidth::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestGridWidth::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    m_fx->db().execute(QStringLiteral("DELETE FROM set_gridwidth"));
}

void TestGridWidth::cleanup() {
    m_fx.reset();
}

void TestGridWidth::withoutRowShowsDefaultsAndSavesThem_data() {
    QTest::addColumn<bool>("tabStops");
    QTest::newRow("widths") << false;
    QTest::newRow("tab stops") << true;
}

void TestGridWidth::withoutRowShowsDefaultsAndSavesThem() {
    QFETCH(bool, tabStops);
    // Both arms of the conditional need one type, so the tab stop form is converted explicitly to
    // a pointer to its base class.
    std::unique_ptr<mm_setGridWidth> form =
        tabStops ? std::unique_ptr<mm_setGridWidth>(openForm<mm_setTabStop>())
                 : openForm<mm_setGridWidth>();
    grid::SpreadGrid* g = shownGrid(form.get());
    // The tab stops are edited in row 1. On the width form row 1 holds the defaults and row 2 the
    // values to save, which are equal while nothing is stored.
    const int row = tabStops ? 1 : 2;
    QStringList shown;
    for (int c = 1; c <= 20; ++c)
        shown << g->getText(c, row);
    if (tabStops) {
        QCOMPARE(shown, QStringList(20, QStringLiteral("1")));
    } else {
        for (int c = 1; c <= 20; ++c)
            QCOMPARE(shown.at(c - 1), g->getText(c, 1));
        QCOMPARE(shown.at(0), QStringLiteral("12000"));
        QCOMPARE(shown.at(2), QStringLiteral("5500"));
    }
    saveExpecting(form.get(), QStringLiteral("Grid column width Setting saved successfully."));
    QStringList expected;
    for (const QString& s : shown)
        expected << (s.toDouble() > 0 ? s : QStringLiteral("0"));
    QCOMPARE(stored(tabStops ? QStringLiteral("fGridTabSo") : QStringLiteral("fGridSo")), expected);
}

void TestGridWidth::badValuesStoredAsZero() {
    auto form = openForm<mm_setGridWidth>();
    grid::SpreadGrid* g = shownGrid(form.get());
    g->setText(1, 2, QStringLiteral("-3"));
    g->setText(2, 2, QStringLiteral("abc"));
    g->setText(3, 2, QStringLiteral("1500"));
    saveExpecting(form.get(), QStringLiteral("Grid column width Setting saved successfully."));
    const QStringList s = stored(QStringLiteral("fGridSo"));
    QCOMPARE(s.mid(0, 3), (QStringList{"0", "0", "1500"}));
}

void TestGridWidth::tooLongValueRefused() {
    auto form = openForm<mm_setGridWidth>();
    shownGrid(form.get())->setText(2, 2, QStringLiteral("123456"));
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().first().contains(QStringLiteral("123456")),
             qPrintable(script.messages().first()));
    // The refusal covers the whole row: the valid widths in the other columns are not stored
    // either.
    QVERIFY(stored(QStringLiteral("fGridSo")).isEmpty());
}

void TestGridWidth::selectingATabShowsTheStoredRow() {
    // The name is stored in lower case while the grid is called fGridSoinv, so the row must be
    // found whatever the case.
    m_fx->db().execute(QStringLiteral(
        "INSERT INTO set_gridwidth (form_name, col_width01) VALUES ('fgridsoinv', '9000')"));
    auto form = openForm<mm_setGridWidth>();
    auto* tabs = child<QTabWidget>(form.get(), "bkTab");
    tabs->setCurrentIndex(1);
    grid::SpreadGrid* g = shownGrid(form.get());
    QCOMPARE(g->objectName(), QStringLiteral("fGridSoinv"));
    QCOMPARE(g->getText(1, 2), QStringLiteral("9000"));
    // This edit is never saved; coming back to the tab reads the row again and replaces the 1 with
    // 9000.
    g->setText(1, 2, QStringLiteral("1"));
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    QCOMPARE(g->getText(1, 2), QStringLiteral("9000"));
}

void TestGridWidth::entryGridTakesTheWidths() {
    auto form = openForm<mm_setGridWidth>();
    grid::SpreadGrid* g = shownGrid(form.get());
    g->setText(1, 2, QStringLiteral("1500"));
    g->setText(5, 2, QStringLiteral("0"));
    saveExpecting(form.get(), QStringLiteral("Grid column width Setting saved successfully."));
    // A value stored by an older program: the designed width stays.
    m_fx->db().execute(
        QStringLiteral("UPDATE set_gridwidth SET col_width02 = '-1', col_width03 = '' WHERE "
                       "form_name = 'fGridSo'"));
    // Two columns more than the 20 stored ones, all starting at 7, so a 7.0 further down means
    // that the width was left alone.
    grid::SpreadGrid entry;
    entry.setMaxCols(22);
    for (int c = 1; c <= 22; ++c)
        entry.setColWidthChars(c, 7);
    Dialogs::Script script;
    Module1::applyGridWidths(entry, QStringLiteral("fgridso"));
    // Stored widths are thousandths of a character width: 1500 gives 1.5. A stored 0 is applied as
    // a width of zero, unlike -1 or a blank.
    QCOMPARE(entry.colWidthChars(1), 1.5);
    QCOMPARE(entry.colWidthChars(2), 7.0);
    QCOMPARE(entry.colWidthChars(3), 7.0);
    QCOMPARE(entry.colWidthChars(4), 5.0);
    QCOMPARE(entry.colWidthChars(5), 0.0);
    QCOMPARE(entry.colWidthChars(21), 7.0);
    // A grid without a row keeps every designed width.
    Module1::applyGridWidths(entry, QStringLiteral("fgridpo"));
    QCOMPARE(entry.colWidthChars(2), 7.0);
    // A grid of fewer columns: each missing column is reported, the others still applied.
    grid::SpreadGrid narrow;
    narrow.setMaxCols(18);
    script.acknowledgeOkBoxes();
    Module1::applyGridWidths(narrow, QStringLiteral("fgridso"));
    QCOMPARE(narrow.colWidthChars(1), 1.5);
    // Columns 19 and 20 are missing here, hence two messages.
    QCOMPARE(script.messages().size(), 2);
}

void TestGridWidth::render() {
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    auto widths = openForm<mm_setGridWidth>();
    // grab paints the form without showing it. save returns false when the file can't be written,
    // for instance in a folder that doesn't exist.
    QVERIFY(widths->grab().save(dir + "/mm_setGridWidth.png"));
    auto stops = openForm<mm_setTabStop>();
    QVERIFY(stops->grab().save(dir + "/mm_setTabStop.png"));
}

QTEST_MAIN(TestGridWidth)
#include "tst_gridwidth.moc"
