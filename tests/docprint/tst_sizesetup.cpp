/*
 * Drives the two set-up windows for invoice sizes as a user would: one keeps size positions in the
 * table prtColPosition, the other keeps size heads and a return policy in the ini file. Each test
 * works on a fresh fixture with its own database and config path, and reads results back from the
 * table or the ini file as well as from the grid. Message boxes and child dialogs are answered by
 * a script, and an answer has to be queued before the action that opens its box. The last tests
 * join the windows to their surroundings: the printed matrix invoice, the remark lookup and the
 * style dialog that opens both.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/ReportBase.h"
#include "common/ReportServer.h"
#include "common/lookup/mm_lookup.h"
#include "docprint/common/StyleSetupDialog.h"
#include "docprint/soinvprint/frm_SizeHeader.h"
#include "docprint/soinvprint/inv_frmSizePos.h"
#include "docprint/soinvprint/layouts/MatrixLandscape.h"
#include "docprint/soinvprint/mm_InvStyleSetup.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

using namespace Qt::StringLiterals;

namespace {

// A wrong control name ends the whole test program through qFatal, so callers use the result
// without a null check. The type has to match as well as the name.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

void click(QWidget* w, const char* name) {
    child<QPushButton>(w, name)->click();
}

// Grid cells count from 1 and model indexes from 0, so rows 3 to 3 become model row 2, over both
// columns. ClearAndSelect comes after the active cell is set, so whatever selection that leaves is
// replaced by exactly these rows.
void selectRows(grid::SpreadGrid* g, int first, int last) {
    g->setActiveCell(1, first);
    QItemSelection s(g->model()->index(first - 1, 0), g->model()->index(last - 1, 1));
    g->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
}

}  // namespace

class TestSizeSetup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Size positions.
    void emptyTableGetsItsFirstSize();
    void listedByItemTypeAndColumn();
    void columnAbove13();
    void columnAsTyped_data();
    void columnAsTyped();
    void lettersRefused();
    void sameNameTwiceDeletedTogether();
    void deleteRefusalsAndNo();
    void deleteOfTheOnlyRow();
    void failingDeleteKeepsTheRow();
    void columnTwoTakesNoTyping();
    // Heads and policy.
    void firstOpeningIsEmpty();
    void savesTheKeys();
    void exitWritesNothing();
    void policyTypingStopsAt100();
    void remarkPickedInTheLookup();
    void styleDialogOpensBoth();

private:
    QStringList tableRows();

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

// QTest calls this before each test function and each data row, so no table row, ini key or queued
// answer passes from one to the next.
void TestSizeSetup::init() {
    f = std::make_unique<PrintFixture>();
    script = std::make_unique<Dialogs::Script>();
}

void TestSizeSetup::cleanup() {
    // An answer still queued means that an expected message box or dialog did not come up, so the
    // test fails here even if its own checks passed.
    QCOMPARE(script->pending(), 0);
    script.reset();
    f.reset();
}

// Gives each row as "itemtype|sizename|colpos" in the order of autonum, for example "m|XS|1". It
// reads the table itself, so it shows what was stored whatever the grid displays.
QStringList TestSizeSetup::tableRows() {
    QStringList out;
    Recordset rs = f->table->snapshotQuery(
        u"SELECT itemtype, sizename, colpos FROM prtColPosition ORDER BY autonum"_s);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.text(u"itemtype") + u'|' + rs.text(u"sizename") + u'|' + rs.text(u"colpos");
    return out;
}

void TestSizeSetup::emptyTableGetsItsFirstSize() {
    inv_frmSizePos form(*f->table);
    grid::SpreadGrid* g = form.grid();
    // With no rows in the table the grid still has one row, and that row is blank.
    QCOMPARE(g->maxRows(), 1);
    QCOMPARE(g->getText(1, 1), QString());
    child<QLineEdit>(&form, "tboxSizeName")->setText(u"XS"_s);
    child<QLineEdit>(&form, "tboxColPos")->setText(u"1"_s);
    click(&form, "command1");
    // The form has no box for the item type in this test, yet the row is stored under "m".
    QCOMPARE(tableRows(), QStringList{u"m|XS|1"_s});
    // The blank first row stays, and the new size goes below it into row 2.
    QCOMPARE(g->maxRows(), 2);
    QCOMPARE(g->getText(1, 2), u"XS"_s);
    QCOMPARE(g->getText(2, 2), u"1"_s);
    QVERIFY(child<QLineEdit>(&form, "tboxSizeName")->text().isEmpty());
    QVERIFY(child<QLineEdit>(&form, "tboxColPos")->text().isEmpty());
    // The picture is taken at the smallest allowed size, where controls that do not fit would show
    // first.
    form.resize(form.minimumSize());
    form.grab().save(renderPath(u"inv_frmSizePos.png"_s));
}

void TestSizeSetup::listedByItemTypeAndColumn() {
    f->insert("prtColPosition", {{"itemtype", "m"}, {"sizename", "L"}, {"colpos", 3}});
    f->insert("prtColPosition", {{"itemtype", "m"}, {"sizename", "S"}, {"colpos", 1}});
    // Inserted last and with the highest column, yet listed first, because item type "a" sorts
    // before "m". Within "m" the column decides: S with 1 comes before L with 3, so the grid reads
    // Z, S, L.
    f->insert("prtColPosition", {{"itemtype", "a"}, {"sizename", "Z"}, {"colpos", 9}});
    inv_frmSizePos form(*f->table);
    grid::SpreadGrid* g = form.grid();
    QCOMPARE(g->maxRows(), 3);
    QCOMPARE(g->getText(1, 1), u"Z"_s);
    QCOMPARE(g->getText(1, 2), u"S"_s);
    QCOMPARE(g->getText(2, 3), u"3"_s);
}

void TestSizeSetup::columnAbove13() {
    inv_frmSizePos form(*f->table);
    auto* box = child<QLineEdit>(&form, "tboxColPos");
    auto* name = child<QLineEdit>(&form, "tboxSizeName");
    // Focus can only be checked in a window that is shown and exposed, so this test shows the form
    // while most others do not.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    box->setText(u"14"_s);
    script->answer(MsgAnswer::Ok);
    // The handler is called directly first. False means the value was refused, and the caller must
    // not go on with it.
    QVERIFY(!form.tboxColPos_LostFocus());
    const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).text, u"Must have less than 14!"_s);
    QCOMPARE(boxes.at(0).title, u"Tovan"_s);
    QCOMPARE(boxes.at(0).icon, MsgIcon::Warning);
    // The focus may come back only after further events have run, so the check keeps trying for a
    // while instead of looking once.
    QTRY_COMPARE(QApplication::focusWidget(), box);
    // Leaving the box shows the message once and brings the focus back.
    script->answer(MsgAnswer::Ok);
    name->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QCOMPARE(script->messages().size(), 2);
    // Save refuses it the same way: nothing is added.
    name->setText(u"XL"_s);
    script->answer(MsgAnswer::Ok);
    click(&form, "command1");
    QCOMPARE(tableRows(), QStringList{});
    // 13 is the highest column accepted. The three messages counted at the end are one each for
    // the direct call, for leaving the box and for the refused save; a second message for any of
    // them would break the count.
    box->setText(u"13"_s);
    QVERIFY(form.tboxColPos_LostFocus());
    click(&form, "command1");
    QCOMPARE(tableRows(), QStringList{u"m|XL|13"_s});
    QCOMPARE(script->messages().size(), 3);
}

// The column is stored as a number: "007" loses its zeros and becomes 7, and an empty box becomes
// 0.
void TestSizeSetup::columnAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("007") << u"007"_s << u"7"_s;
    QTest::newRow("empty") << QString() << u"0"_s;
}

void TestSizeSetup::columnAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    inv_frmSizePos form(*f->table);
    // The apostrophe would end a quoted SQL text early if it were put into the statement as it is,
    // so this name also checks that the insert handles it.
    child<QLineEdit>(&form, "tboxSizeName")->setText(u"5'6"_s);
    child<QLineEdit>(&form, "tboxColPos")->setText(typed);
    click(&form, "command1");
    QCOMPARE(tableRows(), QStringList{u"m|5'6|"_s + stored});
    // Row 1 is the blank row of the empty table, so the new size is in row 2. It shows the typed
    // text, such as "007", until the form is opened again.
    QCOMPARE(form.grid()->getText(2, 2), typed);
    // Read anew, the grid shows the stored number.
    inv_frmSizePos again(*f->table);
    // A form opened on a table with one row has no blank row, so the same size is now in row 1.
    QCOMPARE(again.grid()->getText(2, 1), stored);
}

void TestSizeSetup::lettersRefused() {
    inv_frmSizePos form(*f->table);
    auto* box = child<QLineEdit>(&form, "tboxColPos");
    // The digit is taken, and the letter is dropped with one beep.
    QTest::keyClicks(box, u"1a"_s);
    QCOMPARE(box->text(), u"1"_s);
    QCOMPARE(script->beeps(), 1);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QString());
    // Pasted text that is not digits is refused too.
    QApplication::clipboard()->setText(u"x2"_s);
    // A paste does not go through the single key presses, so it needs its own refusal. The whole
    // text "x2" is dropped, not just its letter, and the beeps rise from 1 to 2.
    box->paste();
    QCOMPARE(box->text(), QString());
    QCOMPARE(script->beeps(), 2);
    QApplication::clipboard()->setText(u"12"_s);
    box->paste();
    QCOMPARE(box->text(), u"12"_s);
}

void TestSizeSetup::sameNameTwiceDeletedTogether() {
    inv_frmSizePos form(*f->table);
    // Both rows get the same name and differ only in the column, so the name alone cannot tell
    // them apart.
    for (const QString& column : {u"2"_s, u"5"_s}) {
        child<QLineEdit>(&form, "tboxSizeName")->setText(u"5'6"_s);
        child<QLineEdit>(&form, "tboxColPos")->setText(column);
        click(&form, "command1");
    }
    // Written straight into the table after the form was opened. The grid does not know of it and
    // keeps three rows: the blank one and the two added sizes.
    f->insert("prtColPosition", {{"itemtype", "a"}, {"sizename", "5'6"}, {"colpos", 1}});
    QCOMPARE(tableRows().size(), 3);
    grid::SpreadGrid* g = form.grid();
    QCOMPARE(g->maxRows(), 3);
    selectRows(g, 3, 3);
    script->answer(MsgAnswer::Yes);
    click(&form, "Command4");
    const QList<Dialogs::Call> asked = script->calls(Dialogs::CallKind::Message);
    QCOMPARE(asked.size(), 1);
    // The number in the question is the grid row, with the blank row counted, not a number from
    // the table.
    QCOMPARE(asked.at(0).text, u"Delete Current Row : 3 ?"_s);
    QCOMPARE(asked.at(0).title, u"Confirm Delete"_s);
    QCOMPARE(asked.at(0).buttons, MsgButtons::YesNo);
    // Both "m" rows go; the row of another item type stays.
    QCOMPARE(tableRows(), QStringList{u"a|5'6|1"_s});
    // The table loses two rows but the grid only the selected one. Row 2 still shows the size with
    // column 2, which is no longer stored.
    QCOMPARE(g->maxRows(), 2);
    QCOMPARE(g->getText(1, 2), u"5'6"_s);
    QCOMPARE(g->activeRow(), 2);
}

void TestSizeSetup::deleteRefusalsAndNo() {
    f->insert("prtColPosition", {{"itemtype", "m"}, {"sizename", "S"}, {"colpos", 1}});
    f->insert("prtColPosition", {{"itemtype", "m"}, {"sizename", "M"}, {"colpos", 2}});
    inv_frmSizePos form(*f->table);
    grid::SpreadGrid* g = form.grid();
    // Two selected rows are refused with a message and a beep before anything is asked, so the
    // only answer needed is Ok.
    selectRows(g, 1, 2);
    script->answer(MsgAnswer::Ok);
    click(&form, "Command4");
    QCOMPARE(script->messages(),
             QStringList{u"More than One Row selected ! Delete one row at a time !"_s});
    QCOMPARE(script->beeps(), 1);
    selectRows(g, 2, 2);
    // The refusal above has one box and this question has another, each with its own queued
    // answer. After No, both the table and the grid keep their rows.
    script->answer(MsgAnswer::No);
    click(&form, "Command4");
    QCOMPARE(tableRows().size(), 2);
    QCOMPARE(g->maxRows(), 2);
    QCOMPARE(g->getText(1, 2), u"M"_s);
}

void TestSizeSetup::deleteOfTheOnlyRow() {
    f->insert("prtColPosition", {{"itemtype", "m"}, {"sizename", "S"}, {"colpos", 1}});
    inv_frmSizePos form(*f->table);
    grid::SpreadGrid* g = form.grid();
    selectRows(g, 1, 1);
    script->answer(MsgAnswer::Yes);
    click(&form, "Command4");
    QCOMPARE(tableRows(), QStringList{});
    // The grid does not shrink to nothing: after its only row is deleted, one blank row remains,
    // just as when the form opens on an empty table.
    QCOMPARE(g->maxRows(), 1);
    QCOMPARE(g->getText(1, 1), QString());
    QCOMPARE(g->getText(2, 1), QString());
}

void TestSizeSetup::failingDeleteKeepsTheRow() {
    f->insert("prtColPosition", {{"itemtype", "m"}, {"sizename", "S"}, {"colpos", 1}});
    f->insert("prtColPosition", {{"itemtype", "m"}, {"sizename", "M"}, {"colpos", 2}});
    inv_frmSizePos form(*f->table);
    // The table is dropped after the form has read it, so the grid is filled but the delete
    // statement must fail.
    f->table->connection().execute(u"DROP TABLE prtColPosition"_s);
    selectRows(form.grid(), 1, 1);
    // Yes goes to the question and Ok to the error box that follows, in the order queued. That is
    // why the error is message 1 in the list and the question message 0.
    script->answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(&form, "Command4");
    QCOMPARE(script->messages().size(), 2);
    QVERIFY(script->messages().at(1).startsWith(u"Error occured! Error Msg: "_s));
    QCOMPARE(form.grid()->maxRows(), 2);
    QCOMPARE(form.grid()->getText(1, 1), u"S"_s);
}

void TestSizeSetup::columnTwoTakesNoTyping() {
    f->insert("prtColPosition", {{"itemtype", "m"}, {"sizename", "S"}, {"colpos", 1}});
    inv_frmSizePos form(*f->table);
    grid::SpreadGrid* g = form.grid();
    QVERIFY(g->takesTyping(1, 1));
    QVERIFY(!g->takesTyping(2, 1));
    g->setActiveCell(2, 1);
    // The handlers get the key by pointer and swallow it by setting it to 0. Delete and the typed
    // "7" are both swallowed, with a single beep between them.
    int key = Qt::Key_Delete;
    emit g->keyDown(&key, Qt::NoModifier);
    QCOMPARE(key, 0);
    int ascii = '7';
    emit g->keyPress(&ascii);
    QCOMPARE(ascii, 0);
    QCOMPARE(script->beeps(), 1);
    // A grid edit of column 1 changes the grid only.
    g->setText(1, 1, u"SMALL"_s);
    QCOMPARE(tableRows(), QStringList{u"m|S|1"_s});
}

void TestSizeSetup::firstOpeningIsEmpty() {
    frm_SizeHeader form(f->configPath());
    // Each cell is checked: 13 size columns with two heads, one above the other.
    for (int c = 1; c <= 13; ++c)
        for (int r = 1; r <= 2; ++r)
            QCOMPARE(form.grid()->getText(c, r), QString());
    QVERIFY(form.policy()->text().isEmpty());
    QCOMPARE(form.grid()->maxCols(), 13);
    QCOMPARE(form.grid()->maxRows(), 2);
    form.resize(form.minimumSize());
    form.grab().save(renderPath(u"frm_SizeHeader.png"_s));
}

// Grid row 1 is stored under "Up" and row 2 under "Un", each followed by the column: cell (1, 2)
// goes to Un1, and cell (13, 1) to Up13. The policy text goes to tmpReturn in the same section.
void TestSizeSetup::savesTheKeys() {
    {
        frm_SizeHeader form(f->configPath());
        form.grid()->setText(1, 1, u"XS"_s);
        form.grid()->setText(1, 2, u"2T"_s);
        form.policy()->setText(u"No returns after 30 days"_s);
        script->answer(MsgAnswer::Ok);
        click(&form, "cmdSave");
        QCOMPARE(script->messages(), QStringList{u"Saved Successfully ! "_s});
        QCOMPARE(script->calls(Dialogs::CallKind::Message).at(0).title, u"Tovan"_s);
    }
    const auto read = [&](const char* key) {
        return IniFile::read(f->configPath(), u"Matrix Setup"_s, QString::fromLatin1(key));
    };
    QCOMPARE(read("Up1"), u"XS"_s);
    QCOMPARE(read("Un1"), u"2T"_s);
    QCOMPARE(read("tmpReturn"), u"No returns after 30 days"_s);
    // Empty cells are written as empty keys.
    const QString ini = [&] {
        QFile file(f->configPath());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    QVERIFY(ini.contains(u"Up13="_s));
    QVERIFY(ini.contains(u"Un13="_s));
    // The next opening shows them, and the next matrix invoice prints them.
    frm_SizeHeader again(f->configPath());
    QCOMPARE(again.grid()->getText(1, 2), u"2T"_s);
    // The heads are not handed to the layout here. It has to find them through the config path,
    // which the form and the print context share.
    f->addInvoice(u"10001"_s);
    printMatrixLandscape(f->context(PrintFixture::range(u"10001"_s, u"10001"_s)), false);
    QVERIFY(f->sink.jobs().at(0).document.contains(1, u"XS"_s));
    QVERIFY(f->sink.jobs().at(0).document.contains(1, u"2T"_s));
}

void TestSizeSetup::exitWritesNothing() {
    // Stored before the form opens, so there is an old value that a wrong write would replace.
    IniFile::write(f->configPath(), u"Matrix Setup"_s, u"Up1"_s, u"S"_s);
    frm_SizeHeader form(f->configPath());
    QCOMPARE(form.grid()->getText(1, 1), u"S"_s);
    form.grid()->setText(1, 1, u"XS"_s);
    form.policy()->setText(u"changed"_s);
    click(&form, "cmdExit");
    QCOMPARE(IniFile::read(f->configPath(), u"Matrix Setup"_s, u"Up1"_s), u"S"_s);
    QCOMPARE(IniFile::read(f->configPath(), u"Matrix Setup"_s, u"tmpReturn"_s), QString());
    // An empty log means that no box or dialog came up: leaving with changed cells asks nothing.
    QVERIFY(script->log().isEmpty());
}

void TestSizeSetup::policyTypingStopsAt100() {
    frm_SizeHeader form(f->configPath());
    // Of 120 typed letters, the last 20 are dropped. Backspace must still work when the text is
    // full, so the limit may not swallow each key.
    QTest::keyClicks(form.policy(), QString(120, u'a'));
    QCOMPARE(form.policy()->text().size(), 100);
    QTest::keyClick(form.policy(), Qt::Key_Backspace);
    QCOMPARE(form.policy()->text().size(), 99);
}

void TestSizeSetup::remarkPickedInTheLookup() {
    if (TestDatabase::onServer())
        QSKIP("the report data class reaches the server database by its own data source name");
    f->insert("soremark", {{"uid", "AAA"}, {"uname", "First"}});
    f->insert("soremark", {{"uid", "RET30"}, {"uname", "Thirty days with receipt"}});
    // The lookup reads through the global report server and not through the form, so a config file
    // is written that points that server at the test database.
    const QString config = f->db.folder() + u"/dataclass.ini"_s;
    IniFile::write(config, u"Access"_s, u"DBName"_s, f->db.dataSource());
    IniFile::write(config, u"Access"_s, u"DBType"_s, u"0"_s);
    // Global, so it is reset at the end of the test. Otherwise it would outlive the database of
    // this fixture.
    report::gReportServer = std::make_unique<report::clsServer>(config);
    frm_SizeHeader form(f->configPath());
    // The text already has the full 100 characters. The picked remark replaces it; it is not added
    // to it.
    const QString typed(100, u'b');
    form.policy()->setText(typed);
    lookup::LookupDefinition shown;
    // The dialog runs inside the click below, so the function that works it has to be registered
    // first. It copies the definition out because the dialog may be gone once the click returns.
    script->onForm(u"mm_lookup"_s, [&](QDialog& d) {
        auto& dlg = static_cast<lookup::mm_lookup&>(d);
        shown = dlg.definition();
        dlg.Form_Activate();
        // Row 2 is the second remark, RET30.
        dlg.grid()->setActiveCell(1, 2);
        dlg.pick();
    });
    click(&form, "btnRemark");
    QCOMPARE(shown.argHeaderPanelText, u"Select a Return Policy"_s);
    QCOMPARE(shown.argTableName, u"soremark"_s);
    QCOMPARE(shown.argFieldTitle, u"Remark Code|Remark"_s);
    // Not the remark text but its code goes into the box, behind the prefix "CODENAME&=". Saving
    // below writes it to the ini file unchanged.
    QCOMPARE(form.policy()->text(), u"CODENAME&=RET30"_s);
    // Cancelled: the text stays.
    script->onForm(u"mm_lookup"_s, [](QDialog& d) { d.reject(); });
    click(&form, "btnRemark");
    QCOMPARE(form.policy()->text(), u"CODENAME&=RET30"_s);
    script->answer(MsgAnswer::Ok);
    click(&form, "cmdSave");
    QCOMPARE(IniFile::read(f->configPath(), u"Matrix Setup"_s, u"tmpReturn"_s),
             u"CODENAME&=RET30"_s);
    report::gReportServer.reset();
}

void TestSizeSetup::styleDialogOpensBoth() {
    // The format is stored before the dialog is built, because the two buttons clicked below
    // belong to the set-up of this matrix style.
    IniFile::write(f->configPath(), u"SoInvoice"_s, u"Format"_s, u"MATRIXLANDSCAPE"_s);
    report::gConfigPath = f->configPath();
    StyleSetupDialog d(soinv::invoiceStyleSetup(f->table.get()), f->configPath());
    QString positions, heads;
    // Each opened window is caught by its name and asked for its title only. The leading space in
    // the first expected title is part of it.
    script->onForm(u"inv_frmSizePos"_s, [&](QDialog& form) { positions = form.windowTitle(); });
    child<QPushButton>(&d, "cmdSizePosition_0")->click();
    script->onForm(u"frm_SizeHeader"_s, [&](QDialog& form) { heads = form.windowTitle(); });
    child<QPushButton>(&d, "cmdSizePosition_1")->click();
    QCOMPARE(positions, u" Size Position Maintenance"_s);
    QCOMPARE(heads, u"Matrix Invoice Workstation Setup"_s);
}

QTEST_MAIN(TestSizeSetup)
#include "tst_sizesetup.moc"
