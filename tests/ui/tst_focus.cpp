/*
 * Drives live widgets with simulated key presses to check how focus moves and is highlighted, how
 * the date box reads typing, and how the busy cursor comes and goes. The tests that press keys on
 * a form follow one order: build an EntryForm, install the focus handling, show the window and
 * wait until it is active, focus a control, press the key, then read the application's focus
 * widget. Slots ending in _data feed rows to the slot of the same name, which runs once per row.
 * Tests share no state, since each builds its own widgets.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "ui/BusyCursor.h"
#include "ui/DateMaskEdit.h"
#include "ui/Focus.h"

namespace {

// A form of entry controls in tab order: txt1, txt2, chk, spin, memo, btn.
class EntryForm : public QWidget {
public:
    // Creation order matters here: Qt appends each new child to the window's focus chain, so
    // building the controls in another order would change where Enter leads and break the expected
    // moves.
    EntryForm() {
        auto* layout = new QVBoxLayout(this);
        txt1 = add<QLineEdit>("txt1");
        txt2 = add<QLineEdit>("txt2");
        chk = add<QCheckBox>("chk");
        spin = add<QSpinBox>("spin");
        memo = add<QPlainTextEdit>("memo");
        btn = add<QPushButton>("btn");
        for (QWidget* w : std::initializer_list<QWidget*>{txt1, txt2, chk, spin, memo, btn})
            layout->addWidget(w);
    }
    template <typename W>
    W* add(const char* name) {
        // The form is the parent and deletes the control, so the plain pointers below stay valid
        // as long as the form does.
        auto* w = new W(this);
        // The data rows name controls by this string: findChild looks them up with it, and
        // enterMovesOn compares it with the control that ends up focused.
        w->setObjectName(name);
        return w;
    }
    QLineEdit* txt1;
    QLineEdit* txt2;
    QCheckBox* chk;
    QSpinBox* spin;
    QPlainTextEdit* memo;
    QPushButton* btn;
};

// Keyboard focus needs an active window; without this wait the focus checks could run while no
// widget has focus. It returns false on a timeout, which the callers turn into a failure.
bool showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

}  // namespace

class TestFocus : public QObject {
    Q_OBJECT

private slots:
    void colourValues_data();
    void colourValues();
    void enterMovesOn_data();
    void enterMovesOn();
    void enterKeepsItsOwnMeaning_data();
    void enterKeepsItsOwnMeaning();
    void controlAddedLaterMovesOnToo();
    void nextAndPrevious();
    void focusedFieldIsHighlighted();
    void ownBackgroundComesBack();

    void dateBox_data();
    void dateBox();
    void dateBoxSetDate();

    void busyCursorProgramWide();
    void busyCursorOfForm();
};

void TestFocus::colourValues_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("color");
    // 12640511 is 0xC0E0FF: the low byte 0xFF is red 255, the middle 0xE0 is green 224 and the
    // high 0xC0 is blue 192.
    QTest::newRow("highlight") << uint(12640511) << QColor(255, 224, 192);
    QTest::newRow("red is the low byte") << uint(0x0000ff) << QColor(255, 0, 0);
    QTest::newRow("blue is the high byte") << uint(0xff0000) << QColor(0, 0, 255);
    QTest::newRow("window white") << uint(0xffffff) << QColor(255, 255, 255);
}

// Each row is converted both ways, so a swap of red and blue in only one direction is caught too.
void TestFocus::colourValues() {
    QFETCH(uint, value);
    QFETCH(QColor, color);
    QCOMPARE(Focus::fromBgr(value), color);
    QCOMPARE(Focus::toBgr(color), quint32(value));
}

void TestFocus::enterMovesOn_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("Return in a box") << "txt1" << int(Qt::Key_Return) << "txt2";
    QTest::newRow("keypad Enter") << "txt1" << int(Qt::Key_Enter) << "txt2";
    QTest::newRow("from a box to a check box") << "txt2" << int(Qt::Key_Return) << "chk";
    QTest::newRow("check box") << "chk" << int(Qt::Key_Return) << "spin";
    QTest::newRow("spin box") << "spin" << int(Qt::Key_Return) << "memo";
}

void TestFocus::enterMovesOn() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    EntryForm form;
    Focus::install(&form);
    QVERIFY(showActive(form));
    auto* start = form.findChild<QWidget*>(from);
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);
    // Qt reports the keypad's Enter with the keypad modifier, so that row sends it as a real key
    // press would.
    const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    // The key must only move the focus and leave no character behind in the first box.
    QCOMPARE(form.txt1->text(), QString());
}

void TestFocus::enterKeepsItsOwnMeaning_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("optedOut");
    QTest::newRow("multi-line text takes the line break") << "memo" << false;
    QTest::newRow("button keeps the focus") << "btn" << false;
    QTest::newRow("box that confirms on Enter") << "txt1" << true;
}

void TestFocus::enterKeepsItsOwnMeaning() {
    QFETCH(QString, control);
    QFETCH(bool, optedOut);
    EntryForm form;
    Focus::install(&form);
    if (optedOut)
        Focus::setEnterMovesOn(form.txt1, false);
    // Counts how often the box itself sees Enter: an opted-out box must keep the focus and still
    // emit returnPressed exactly once.
    int returns = 0;
    connect(form.txt1, &QLineEdit::returnPressed, this, [&] { ++returns; });
    QVERIFY(showActive(form));
    auto* w = form.findChild<QWidget*>(control);
    w->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w);
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w);
    if (control == "memo")
        QCOMPARE(form.memo->toPlainText(), QString("\n"));
    if (control == "txt1")
        QCOMPARE(returns, 1);
}

void TestFocus::controlAddedLaterMovesOnToo() {
    EntryForm form;
    Focus::install(&form);
    // Created after install, so it is handled only if the form also watches for children added
    // later. The check is that focus leaves it, not where it lands.
    auto* late = new QLineEdit(&form);
    late->setObjectName("late");
    form.layout()->addWidget(late);
    QVERIFY(showActive(form));
    late->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), late);
    QTest::keyClick(late, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != late);

    // A panel built elsewhere and then put on the form brings its boxes along.
    auto* panel = new QWidget;
    // At this point the panel has no parent, so the box joins the form only when addWidget
    // reparents the panel, as a grandchild of the form.
    auto* inner = new QLineEdit(panel);
    new QVBoxLayout(panel);
    panel->layout()->addWidget(inner);
    form.layout()->addWidget(panel);
    // A widget added to the layout of a visible window is shown from the event loop, and a hidden
    // widget cannot take focus, hence the wait.
    QTRY_VERIFY(inner->isVisible());
    inner->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), inner);
    QTest::keyClick(inner, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != inner);
}

// Runs without install, so moving by call does not depend on it. The path is txt2 to chk, back to
// txt2 from the control passed in, then to txt1 from whatever has focus.
void TestFocus::nextAndPrevious() {
    EntryForm form;
    QVERIFY(showActive(form));
    form.txt2->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form.txt2);
    QVERIFY(Focus::next());
    QCOMPARE(QApplication::focusWidget(), form.chk);
    QVERIFY(Focus::previous(form.chk));
    QVERIFY(Focus::previous());
    QCOMPARE(QApplication::focusWidget(), form.txt1);
}

void TestFocus::focusedFieldIsHighlighted() {
    EntryForm form;
    Focus::install(&form, Focus::Behaviour::EnterMovesOn | Focus::Behaviour::HighlightOnFocus);
    form.txt2->setText("SMITH");
    // Read before anything has focus, so it is the plain colour that must return once Enter leaves
    // the box.
    const QColor normal = form.txt2->palette().color(QPalette::Base);
    QVERIFY(showActive(form));
    form.txt1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form.txt1);
    QTest::keyClick(form.txt1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.txt2);
    QCOMPARE(form.txt2->palette().color(QPalette::Base), QColor(255, 224, 192));
    QCOMPARE(form.txt2->selectedText(), QString("SMITH"));
    QVERIFY(Focus::isHighlighted(form.txt2));
    QVERIFY(!Focus::isHighlighted(form.txt1));
    QTest::keyClick(form.txt2, Qt::Key_Return);
    QCOMPARE(form.txt2->palette().color(QPalette::Base), normal);
    QVERIFY(!Focus::isHighlighted(form.txt2));
}

// A colour set on the widget itself must come back, not the application's default; highlighting is
// called directly here, so no window or focus is needed.
void TestFocus::ownBackgroundComesBack() {
    QLineEdit box;
    QPalette own = box.palette();
    own.setColor(QPalette::Base, Qt::yellow);
    box.setPalette(own);
    Focus::highlight(&box);
    QCOMPARE(box.palette().color(QPalette::Base), Focus::highlightColor());
    Focus::unhighlight(&box);
    QCOMPARE(box.palette().color(QPalette::Base), QColor(Qt::yellow));
}

void TestFocus::dateBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("date");
    QTest::newRow("two-digit year") << "010598"
                                    << "01/05/98__" << QDate(1998, 1, 5);
    QTest::newRow("four-digit year") << "01051998"
                                     << "01/05/1998" << QDate(1998, 1, 5);
    QTest::newRow("leap day") << "02292004"
                              << "02/29/2004" << QDate(2004, 2, 29);
    // 2005 is not a leap year: the digits stay as typed, but the date is invalid.
    QTest::newRow("no leap day") << "022905"
                                 << "02/29/05__" << QDate();
    QTest::newRow("month 13") << "130198"
                              << "13/01/98__" << QDate();
    QTest::newRow("letters are refused") << "ab0105cd98"
                                         << "01/05/98__" << QDate(1998, 1, 5);
    // Year 29 reads as 2029 while 98 above reads as 1998, so the change of century falls between
    // them.
    QTest::newRow("short year century rule") << "123129"
                                             << "12/31/29__" << QDate(2029, 12, 31);
    QTest::newRow("unfinished") << "0105"
                                << "01/05/____" << QDate();
}

void TestFocus::dateBox() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QDate, date);
    DateMaskEdit box;
    QVERIFY(box.isBlank());
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.displayText(), shown);
    QCOMPARE(box.date(), date);
    QVERIFY(!box.isBlank());
    // normalize() reports whether the date is valid and rewrites only a valid one: 01/05/98__
    // becomes 01/05/1998, while 13/01/98__ stays as typed for the user to correct. The display is
    // therefore compared before this call.
    QCOMPARE(box.normalize(), date.isValid());
    if (date.isValid())
        QCOMPARE(box.text(), date.toString("MM/dd/yyyy"));
    else
        QCOMPARE(box.displayText(), shown);
}

void TestFocus::dateBoxSetDate() {
    DateMaskEdit box;
    box.setDate(QDate(2003, 7, 4));
    QCOMPARE(box.text(), QString("07/04/2003"));
    // An invalid date empties the box rather than leaving the previous one in place.
    box.setDate(QDate());
    QVERIFY(box.isBlank());
    QCOMPARE(box.displayText(), QString("__/__/____"));
}

void TestFocus::busyCursorProgramWide() {
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        BusyCursor busy;
        // The pointer is null when no override is set, so this check must come before the shape is
        // read.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestFocus::busyCursorOfForm() {
    QWidget plain;
    QWidget pointing;
    pointing.setCursor(Qt::PointingHandCursor);
    {
        // Two forms are busy at once, each through its own cursor, and the program-wide override
        // stays unset. When the block ends, each gets back what it had: the default arrow or its
        // own pointing hand.
        BusyCursor a(&plain);
        BusyCursor b(&pointing);
        QCOMPARE(plain.cursor().shape(), Qt::WaitCursor);
        QCOMPARE(pointing.cursor().shape(), Qt::WaitCursor);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
    QCOMPARE(plain.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(pointing.cursor().shape(), Qt::PointingHandCursor);
}

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
