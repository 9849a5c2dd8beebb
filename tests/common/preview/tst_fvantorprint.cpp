/*
 * Drives the print preview window with clicks, keys, wheel events and direct handler calls, then
 * checks its controls, its view and what reaches its print sink. Many tests start from Loaded,
 * which sets the sink, draws numbered pages through the form's page writer and shows the window,
 * in that order; the helpers then reach the controls by object name. Jobs end in a recording,
 * refusing or PDF sink, so no printer is needed. A Dialogs::Script must exist before the action
 * that opens a box or a modal window, because it answers and records them. The last two tests use
 * the form's shared instance and must leave it unloaded.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "common/preview/fVantorPrint.h"
#include "tests/ui/page/PdfPages.h"
#include "ui/Dialogs.h"
#include "ui/page/PreviewView.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;

namespace {

// A document of n pages as a report draws it: "Report page i" on page i.
void drawPages(page::PageWriter& w, int n) {
    // The device name travels with the document: print() expects this same name as the printer of
    // the recorded job.
    w.setDevice(u"Test Printer"_s);
    w.setFontName(u"Arial"_s);
    w.startDoc();
    for (int i = 1; i <= n; ++i) {
        // A break goes only between pages, so n = 5 makes four breaks and five pages, with no
        // blank page at the end.
        if (i > 1) {
            w.newPage();
        }
        w.paragraph(QStringLiteral("Report page %1").arg(i));
    }
    w.endDoc();
}

// Finds a control by type and object name anywhere below the form. qFail marks the test as failed
// but does not leave it, and callers use the result at once, so name must be that of a control the
// form has, of type T.
template <typename T>
T* child(const fVantorPrint& form, const QString& name) {
    T* w = form.findChild<T*>(name);
    if (!w) {
        QTest::qFail(qPrintable(u"no control "_s + name), __FILE__, __LINE__);
    }
    return w;
}

QPushButton* button(const fVantorPrint& form, const QString& name) {
    return child<QPushButton>(form, name);
}

// Enabled states of four buttons as "1" and "0", index order.
QString states(const fVantorPrint& form, const QString& array) {
    // Builds for example "0011" when the first two buttons are disabled and the last two enabled;
    // the data tables below write their expected states in this form.
    QString s;
    for (int i = 0; i < 4; ++i) {
        // Elements of a control array are named with an underscore and their index, so index 2 of
        // cmdPage is looked up as cmdPage_2.
        s += button(form, QStringLiteral("%1_%2").arg(array).arg(i))->isEnabled() ? u'1' : u'0';
    }
    return s;
}

QString label(const fVantorPrint& form, const QString& name) {
    return child<QLabel>(form, name)->text();
}

// A printer that refuses every job, as the print system does a stopped queue.
class RefusingSink : public page::PrintSink {
public:
    bool print(const page::Document&, const page::PrintRequest&) override {
        // The reason is left in the base class's error text, from where the window takes it for
        // its message; refusedPrintSaysWhy expects this sentence word for word.
        m_error = QStringLiteral("The printer OfficePDF is stopped: paper jam.");
        return false;
    }
};

// A loaded window holding a document of n pages, printing into sink.
struct Loaded {
    // The form keeps working with the sink it is given here, so a test declares its sink before
    // its Loaded; locals are destroyed in reverse order, and the sink then outlives the form.
    explicit Loaded(int pages = 5, page::PrintSink* sink = nullptr) {
        if (sink) {
            form.vsPrinter().setPrintSink(sink);
        }
        // Drawn before the window is shown, so the tests start on page 1 of a finished document.
        drawPages(form.vsPrinter(), pages);
        form.show();
        // Clicks and focus need a window that is really on the screen, and showing it only asks
        // for that. A failed QVERIFY returns from this constructor, not from the test that called
        // it.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    fVantorPrint form;
};

}  // namespace

// Qt Test runs each private slot as a test and takes the rows for a slot from the slot of the same
// name ending in _data. The tests build a window of their own, except the last two, which share
// the form's instance.
class TestFVantorPrint : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void load();
    void pageButtons_data();
    void pageButtons();
    void zoomButtons_data();
    void zoomButtons();
    void zoomNotification();
    void rangeChoice();
    void rangeBoxCorrected_data();
    void rangeBoxCorrected();
    void enterMovesOn();
    void print_data();
    void print();
    void rangeRefused_data();
    void rangeRefused();
    void pagesIntoPdf();
    void refusedPrintSaysWhy_data();
    void refusedPrintSaysWhy();
    void setupDoesNothing();
    void unloadPutsBackOrientation_data();
    void unloadPutsBackOrientation();
    void modalPreview();
    void firstPageShownBeforeLastLaidOut();
};

// Each row is named after the control as the form's code writes it, Text1(0), while its first
// column holds the object name, Text1_0.
void TestFVantorPrint::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label2") << "Label2"
                            << "Print Range";
    QTest::newRow("Option1") << "Option1"
                             << "All";
    QTest::newRow("Option2") << "Option2"
                             << "Pages";
    QTest::newRow("Label3") << "Label3"
                            << "From :";
    QTest::newRow("Text1(0)") << "Text1_0"
                              << "1";
    QTest::newRow("Label4") << "Label4"
                            << "To :";
    QTest::newRow("Text1(1)") << "Text1_1"
                              << "1";
    QTest::newRow("cmdPrint(0)") << "cmdPrint_0"
                                 << "&Print";
    QTest::newRow("cmdPrint(1)") << "cmdPrint_1"
                                 << "Setup";
    QTest::newRow("Command1") << "Command1"
                              << "&Close";
    QTest::newRow("Label1(4)") << "Label1_4"
                               << "Page:";
    QTest::newRow("lblPage") << "lblPage"
                             << "1";
    QTest::newRow("Label1(3)") << "Label1_3"
                               << "Zoom:";
    QTest::newRow("lblZoom") << "lblZoom"
                             << "100";
    // Both button arrays carry the same four captions in the same order: first, previous, next,
    // last for pages, and smallest, smaller, larger, largest for the zoom.
    const char* arrows[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        QTest::addRow("cmdPage(%d)", i) << QStringLiteral("cmdPage_%1").arg(i) << arrows[i];
        QTest::addRow("cmdZoom(%d)", i) << QStringLiteral("cmdZoom_%1").arg(i) << arrows[i];
    }
}

void TestFVantorPrint::controls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    fVantorPrint form;
    QWidget* w = form.findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    // Being somewhere below the control bar is enough; a control need not be its direct child.
    QVERIFY(form.findChild<QWidget*>(u"picPrinterControlBar"_s)->isAncestorOf(w));
    if (auto* l = qobject_cast<QLabel*>(w)) {
        QCOMPARE(l->text(), text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // QAbstractButton covers push buttons and radio buttons alike, so the option buttons are
        // compared here too. What is neither label nor button has to be a line edit.
        QCOMPARE(b->text(), text);
    } else {
        QCOMPARE(qobject_cast<QLineEdit*>(w)->text(), text);
    }
}

void TestFVantorPrint::load() {
    fVantorPrint form;
    QCOMPARE(form.windowTitle(), u" Print Preview"_s);
    QCOMPARE(form.findChild<page::PreviewView*>(u"vsPrinter"_s), &form.view());
    // At 15 twips a pixel: left 100, top 20, the screen less 300; the page control the window
    // less 345 and 1200.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // 100 / 15 is 6.67 and 20 / 15 is 1.33, both cut to whole pixels. The other measures divide
    // evenly: 300 gives 20, 345 gives 23 and 1200 gives 80.
    QCOMPARE(form.pos(), QPoint(6, 1));
    QCOMPARE(form.size(), screen - QSize(20, 20));
    QCOMPARE(form.view().size(), form.size() - QSize(23, 80));
    QCOMPARE(form.view().zoom(), 100);
    QCOMPARE(form.view().page(), 1);
    QVERIFY(form.vsPrinter().preview());
    QVERIFY(child<QRadioButton>(form, u"Option1"_s)->isChecked());
    QVERIFY(!child<QLineEdit>(form, u"Text1_0"_s)->isEnabled());
    QVERIFY(!child<QLineEdit>(form, u"Text1_1"_s)->isEnabled());
    // Until the first page or zoom command the buttons keep their designed state.
    QCOMPARE(states(form, u"cmdPage"_s), u"1111"_s);
    QCOMPARE(states(form, u"cmdZoom"_s), u"1111"_s);
}

// The clicks are indexes into cmdPage: 0 first, 1 previous, 2 next, 3 last. The first two go off
// on page 1 and the last two on the last page, so a one-page document ends with all four off.
void TestFVantorPrint::pageButtons_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("next") << 5 << QList<int>{2} << 2 << "1111";
    QTest::newRow("last") << 5 << QList<int>{3} << 5 << "1100";
    QTest::newRow("last, previous") << 5 << QList<int>{3, 1} << 4 << "1111";
    QTest::newRow("next twice, first") << 5 << QList<int>{2, 2, 0} << 1 << "0011";
    // The buttons still have their designed state here, so the click on previous gets through; the
    // command leaves the page at 1 and only then sets the states.
    QTest::newRow("previous on page 1 stays") << 5 << QList<int>{1} << 1 << "0011";
    // After the jump to page 5 the next button is already disabled, so the second click lands on a
    // button that is off.
    QTest::newRow("next on the last page stays") << 5 << QList<int>{3, 2} << 5 << "1100";
    QTest::newRow("one page: all four disabled") << 1 << QList<int>{0} << 1 << "0000";
}

void TestFVantorPrint::pageButtons() {
    QFETCH(int, pages);
    QFETCH(QList<int>, clicks);
    QFETCH(int, shown);
    QFETCH(QString, enabled);
    Loaded l(pages);
    for (int i : clicks) {
        QTest::mouseClick(button(l.form, QStringLiteral("cmdPage_%1").arg(i)), Qt::LeftButton);
    }
    QCOMPARE(l.form.view().page(), shown);
    QCOMPARE(label(l.form, u"lblPage"_s), QString::number(shown));
    QCOMPARE(states(l.form, u"cmdPage"_s), enabled);
}

// The step is 5 below a zoom of 50 and 10 from 50 on, and it is chosen again after each command,
// so two clicks in one row can move by different amounts. Results are kept between kZoomMin and
// kZoomMax.
void TestFVantorPrint::zoomButtons_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("refreshFirst");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("enabled");
    const int min = page::PreviewView::kZoomMin;
    const int max = page::PreviewView::kZoomMax;
    QTest::newRow("45, step 5: < gives 40") << 45 << true << QList<int>{1} << 40 << "1111";
    QTest::newRow("100, step 10: > gives 110") << 100 << true << QList<int>{2} << 110 << "1111";
    // 45 + 5 gives 50, where the step becomes 10, and 50 + 10 gives 60.
    QTest::newRow("step 5 turns 10 at 50") << 45 << true << QList<int>{2, 2} << 60 << "1111";
    // 50 - 10 gives 40, where the step becomes 5, and 40 - 5 gives 35.
    QTest::newRow("step 10 turns 5 below 50") << 50 << true << QList<int>{1, 1} << 35 << "1111";
    QTest::newRow("before a refresh, the view's step")
        << 100 << false << QList<int>{1} << 90 << "1111";
    QTest::newRow("< at the smallest stays") << min << true << QList<int>{1} << min << "0011";
    // Three above the smallest, a step of 5 would end two below it, so the result is raised to the
    // smallest.
    QTest::newRow("< below the smallest is raised to it")
        << min + 3 << true << QList<int>{1} << min << "0011";
    // Five below the largest, a step of 10 would end five above it, so the result is lowered to
    // the largest.
    QTest::newRow("> above the largest is lowered to it")
        << max - 5 << true << QList<int>{2} << max << "1100";
    QTest::newRow("smallest") << 100 << true << QList<int>{0} << min << "0011";
    QTest::newRow("largest") << 100 << true << QList<int>{3} << max << "1100";
}

void TestFVantorPrint::zoomButtons() {
    QFETCH(int, start);
    QFETCH(bool, refreshFirst);
    QFETCH(QList<int>, clicks);
    QFETCH(int, zoom);
    QFETCH(QString, enabled);
    Loaded l;
    // Set on the view directly, past the window's own zoom commands, so the step need not fit the
    // new zoom until the control bar is updated.
    l.form.view().setZoom(start);
    if (refreshFirst) {
        // Brings the step in line with the start zoom before the first click; without it a start
        // of 45 would not be sure to move by 5.
        l.form.UpdateControlBar();
    }
    for (int i : clicks) {
        QTest::mouseClick(button(l.form, QStringLiteral("cmdZoom_%1").arg(i)), Qt::LeftButton);
    }
    QCOMPARE(l.form.view().zoom(), zoom);
    QCOMPARE(label(l.form, u"lblZoom"_s), QString::number(zoom));
    QCOMPARE(states(l.form, u"cmdZoom"_s), enabled);
    // Checked after the last click, so it shows that the step was renewed for the zoom just
    // reached and not left at the one used to get there.
    QCOMPARE(l.form.view().zoomStep(), zoom < 50 ? 5 : 10);
}

void TestFVantorPrint::zoomNotification() {
    Loaded l;
    // Ctrl and the wheel on the page zoom by the view's own step; the label follows.
    QWidget* viewport = l.form.view().viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // An angle delta of 240 is two wheel notches of 120 each, so the zoom goes from 100 by two
    // steps of 10 to 120. The event needs the position both in the viewport and on the screen.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    QCOMPARE(l.form.view().zoom(), 120);
    QCOMPARE(label(l.form, u"lblZoom"_s), u"120"_s);
    // The zoom must leave the page label alone.
    QCOMPARE(label(l.form, u"lblPage"_s), u"1"_s);
}

void TestFVantorPrint::rangeChoice() {
    Loaded l;
    auto* from = child<QLineEdit>(l.form, u"Text1_0"_s);
    auto* to = child<QLineEdit>(l.form, u"Text1_1"_s);
    QTest::mouseClick(child<QRadioButton>(l.form, u"Option2"_s), Qt::LeftButton);
    QVERIFY(from->isEnabled());
    QVERIFY(to->isEnabled());
    // Focus can arrive a little later than the click, through the event loop, so this check is
    // repeated until it holds or times out.
    QTRY_VERIFY(from->hasFocus());
    QTRY_COMPARE(from->selectedText(), u"1"_s);  // a range box selects its text on focus
    QTest::mouseClick(child<QRadioButton>(l.form, u"Option1"_s), Qt::LeftButton);
    QVERIFY(!from->isEnabled());
    QVERIFY(!to->isEnabled());
}

// A number is rounded to a whole one and kept within 1 and the page count, 5 in these documents:
// 5.6 would round to 6 and becomes 5. Text that is no number becomes 1, and blanks around a number
// do not matter.
void TestFVantorPrint::rangeBoxCorrected_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("corrected");
    QTest::newRow("whole number") << "4"
                                  << "4";
    QTest::newRow("2.6 rounds to 3") << "2.6"
                                     << "3";
    QTest::newRow("99 in a 5-page document") << "99"
                                             << "5";
    QTest::newRow("5.6 rounds past the end") << "5.6"
                                             << "5";
    QTest::newRow("letters") << "abc"
                             << "1";
    QTest::newRow("empty") << ""
                           << "1";
    QTest::newRow("blanks around") << " 2 "
                                   << "2";
    QTest::newRow("zero") << "0"
                          << "1";
}

void TestFVantorPrint::rangeBoxCorrected() {
    QFETCH(QString, typed);
    QFETCH(QString, corrected);
    Loaded l;
    // Widgets get the keyboard focus only in the active window, and the correction hangs on the
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(&l.form));
    QTest::mouseClick(child<QRadioButton>(l.form, u"Option2"_s), Qt::LeftButton);
    for (const QString& name : {u"Text1_0"_s, u"Text1_1"_s}) {
        auto* box = child<QLineEdit>(l.form, name);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        // Cleared by key, so that nothing of the old content mixes with what the row types.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, typed);
        // While the box has the focus the text stays as typed; nothing is corrected between
        // keystrokes.
        QCOMPARE(box->text(), typed);
        button(l.form, u"Command1"_s)->setFocus();  // the box loses the focus
        QTRY_COMPARE(box->text(), corrected);
    }
}

void TestFVantorPrint::enterMovesOn() {
    Loaded l;
    QVERIFY(QTest::qWaitForWindowActive(&l.form));
    QTest::mouseClick(child<QRadioButton>(l.form, u"Option2"_s), Qt::LeftButton);
    auto* from = child<QLineEdit>(l.form, u"Text1_0"_s);
    auto* to = child<QLineEdit>(l.form, u"Text1_1"_s);
    QTRY_VERIFY(from->hasFocus());
    // The box selected its 1 when it got the focus, so the 7 replaces it. Return then moves the
    // focus on, and leaving the box brings 7 down to 5, the last page.
    QTest::keyClicks(from, u"7"_s);
    QTest::keyClick(from, Qt::Key_Return);
    QTRY_VERIFY(to->hasFocus());
    QCOMPARE(from->text(), u"5"_s);  // corrected as it lost the focus
}

void TestFVantorPrint::print_data() {
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // The boxes hold 3 and 4 to show that they are ignored while All is chosen: the job still runs
    // from 1 to 5.
    QTest::newRow("All") << true << "3"
                         << "4" << 1 << 5;
    QTest::newRow("Pages 2 to 4") << false << "2"
                                  << "4" << 2 << 4;
    QTest::newRow("Pages 3 to 3") << false << "3"
                                  << "3" << 3 << 3;
    // The boxes are filled by setText, so 99 has to come down to 5 without anybody typing into the
    // box and leaving it.
    QTest::newRow("Pages 4 to 99, corrected to 5") << false << "4"
                                                   << "99" << 4 << 5;
}

void TestFVantorPrint::print() {
    QFETCH(bool, all);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, first);
    QFETCH(int, last);
    page::RecordingPrintSink sink;
    Loaded l(5, &sink);
    child<QRadioButton>(l.form, all ? u"Option1"_s : u"Option2"_s)->setChecked(true);
    child<QLineEdit>(l.form, u"Text1_0"_s)->setText(from);
    child<QLineEdit>(l.form, u"Text1_1"_s)->setText(to);
    Dialogs::Script script;  // no box may open
    QTest::mouseClick(button(l.form, u"cmdPrint_0"_s), Qt::LeftButton);
    // Ends the test unless there is exactly one job, which also makes the front() below valid.
    QCOMPARE(int(sink.jobs().size()), 1);
    const auto& job = sink.jobs().front();
    QCOMPARE(job.request.printer, u"Test Printer"_s);
    QCOMPARE(job.range.first, first);
    QCOMPARE(job.range.last, last);
    // The sink is handed all five pages whatever the range; the range goes beside the document and
    // leaves it uncut.
    for (int p = 1; p <= 5; ++p) {
        QCOMPARE(job.document.textLines(p), QStringList{QStringLiteral("Report page %1").arg(p)});
    }
    QVERIFY(script.log().isEmpty());
    QVERIFY(!QApplication::overrideCursor());  // the hourglass is gone again
}

void TestFVantorPrint::rangeRefused_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("report programs") << "";
    QTest::newRow("desktop") << "Quillory Dorsk";
}

void TestFVantorPrint::rangeRefused() {
    QFETCH(QString, title);
    page::RecordingPrintSink sink;
    Loaded l(5, &sink);
    QVERIFY(QTest::qWaitForWindowActive(&l.form));
    // Only a row with a title sets one; otherwise the box is expected under the form's own title,
    // Tovan.
    if (!title.isEmpty()) {
        l.form.setRangeMessageTitle(title);
    }
    QTest::mouseClick(child<QRadioButton>(l.form, u"Option2"_s), Qt::LeftButton);
    auto* to = child<QLineEdit>(l.form, u"Text1_1"_s);
    // From 3 to 2 runs backwards, which is what makes the window refuse to print.
    child<QLineEdit>(l.form, u"Text1_0"_s)->setText(u"3"_s);
    to->setText(u"2"_s);
    Dialogs::Script script;
    // The answer has to be waiting before the click, since the box opens, and is answered, while
    // the click is still being handled.
    script.answer(MsgAnswer::Ok);
    QTest::mouseClick(button(l.form, u"cmdPrint_0"_s), Qt::LeftButton);
    QVERIFY(sink.jobs().empty());
    const QList<Dialogs::Call> boxes = script.calls(Dialogs::CallKind::Message);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"To Pages value should be smaller than from page value!"_s);
    QCOMPARE(boxes[0].title, title.isEmpty() ? u"Tovan"_s : title);
    QCOMPARE(boxes[0].icon, MsgIcon::Information);
    QCOMPARE(boxes[0].buttons, MsgButtons::Ok);
    // After the refusal the To box is put to the last page and given the focus, so the user can go
    // on from a valid range of 3 to 5.
    QCOMPARE(to->text(), u"5"_s);
    QTRY_VERIFY(to->hasFocus());
    QVERIFY(!QApplication::overrideCursor());
}

void TestFVantorPrint::pagesIntoPdf() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"range.pdf"_s);
    page::PdfSink pdf(path);
    Loaded l(5, &pdf);
    child<QRadioButton>(l.form, u"Option2"_s)->setChecked(true);
    child<QLineEdit>(l.form, u"Text1_0"_s)->setText(u"2"_s);
    child<QLineEdit>(l.form, u"Text1_1"_s)->setText(u"4"_s);
    QTest::mouseClick(button(l.form, u"cmdPrint_0"_s), Qt::LeftButton);
    // Pages 2, 3 and 4 make three. The file is counted right after the click, so the print must
    // have finished writing it by then.
    QCOMPARE(pdfPageCount(path), 3);
}

// A print the printer did not take says so, with the print system's reason.
void TestFVantorPrint::refusedPrintSaysWhy_data() {
    // Printing everything and printing a range are both tried, since either has to report a
    // refusal.
    QTest::addColumn<bool>("range");
    QTest::newRow("all pages") << false;
    QTest::newRow("pages 2 to 4") << true;
}

void TestFVantorPrint::refusedPrintSaysWhy() {
    QFETCH(bool, range);
    RefusingSink sink;
    Loaded l(5, &sink);
    if (range) {
        child<QRadioButton>(l.form, u"Option2"_s)->setChecked(true);
        child<QLineEdit>(l.form, u"Text1_0"_s)->setText(u"2"_s);
        child<QLineEdit>(l.form, u"Text1_1"_s)->setText(u"4"_s);
    }
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    QTest::mouseClick(button(l.form, u"cmdPrint_0"_s), Qt::LeftButton);
    const QList<Dialogs::Call> boxes = script.calls(Dialogs::CallKind::Message);
    QCOMPARE(boxes.size(), 1);
    // The window's own opening sentence is followed by the sink's error text, unchanged.
    QCOMPARE(boxes[0].text,
             u"The document did not print. The printer OfficePDF is stopped: paper jam."_s);
    QCOMPARE(boxes[0].icon, MsgIcon::Warning);
    QVERIFY(!QApplication::overrideCursor());
}

void TestFVantorPrint::setupDoesNothing() {
    page::RecordingPrintSink sink;
    Loaded l(5, &sink);
    QVERIFY(!button(l.form, u"cmdPrint_1"_s)->isVisible());
    Dialogs::Script script;
    // The Setup button is hidden, so its handler is called directly instead of through a click.
    l.form.cmdPrint_Click(1);
    QVERIFY(sink.jobs().empty());
    QVERIFY(script.log().isEmpty());
    QVERIFY(l.form.isVisible());
}

void TestFVantorPrint::unloadPutsBackOrientation_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Close") << "Close";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close box";
}

void TestFVantorPrint::unloadPutsBackOrientation() {
    QFETCH(QString, how);
    // Built by hand instead of through Loaded, because the orientation has to be set between
    // making the form and drawing its pages.
    fVantorPrint form;
    // A landscape report sets its orientation after the window loaded.
    form.vsPrinter().setOrientation(QPageLayout::Landscape);
    drawPages(form.vsPrinter(), 2);
    // Makes sure the drawn document really is landscape; otherwise finding portrait at the end
    // would prove nothing.
    QCOMPARE(form.vsPrinter().document()->orientation, QPageLayout::Landscape);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (how == QLatin1String("Close")) {
        QTest::mouseClick(button(form, u"Command1"_s), Qt::LeftButton);
    } else if (how == QLatin1String("Esc")) {
        QTest::keyClick(&form, Qt::Key_Escape);
    } else {
        form.close();
    }
    QVERIFY(!form.isVisible());
    // The form is a local and outlives its unloading, so its page writer can still be asked here.
    QCOMPARE(form.vsPrinter().orientation(), QPageLayout::Portrait);
    QVERIFY(!form.vsPrinter().document());  // the drawn document went with the window
}

void TestFVantorPrint::modalPreview() {
    // Holds only if no earlier test left the shared instance loaded, so every test that uses it
    // must also unload it.
    QVERIFY(!fVantorPrint::isLoaded());
    fVantorPrint& form = fVantorPrint::instance();  // the first reference loads it
    QVERIFY(fVantorPrint::isLoaded());
    QCOMPARE(&fVantorPrint::instance(), &form);
    drawPages(form.vsPrinter(), 5);
    int pageBeforeClose = 0;
    Dialogs::Script script;
    // Set up before showPreview, which returns only once the window is closed; the callback does
    // the user's part meanwhile. Two steps forward from page 1 lead to page 3.
    script.onForm(u"fVantorPrint"_s, [&](QDialog& dialog) {
        auto& f = static_cast<fVantorPrint&>(dialog);
        f.cmdPage_Click(2);
        f.cmdPage_Click(2);
        // Read before the Close command, because unloading drops the document and with it the
        // current page.
        pageBeforeClose = f.view().page();
        f.Command1_Click();
    });
    form.showPreview();
    QCOMPARE(pageBeforeClose, 3);
    QCOMPARE(script.calls(Dialogs::CallKind::Form).size(), 1);
    // Unloaded: the next reference loads a fresh window with an empty document.
    QVERIFY(!fVantorPrint::isLoaded());
    // From here on only fresh may be used; form refers to the window that was unloaded.
    fVantorPrint& fresh = fVantorPrint::instance();
    QCOMPARE(fresh.vsPrinter().pageCount(), 0);
    fresh.unload();
    QVERIFY(!fVantorPrint::isLoaded());
    // Objects given to deleteLater wait for an event loop, and none runs between here and the end
    // of the test, so their deletion is carried out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Page 1 of a long document is in the shown window while the rest is laid out; the window
// stays until the preview proper, which has the whole document and its controls.
void TestFVantorPrint::firstPageShownBeforeLastLaidOut() {
    fVantorPrint& form = fVantorPrint::instance();
    // Asked for before startDoc, so the window can come up by itself while the pages are still
    // being drawn.
    form.showFirstPageEarly();
    page::PageWriter& w = form.vsPrinter();
    w.setDevice(u"Test Printer"_s);
    w.startDoc();
    // Doubles as the flag for "not shown yet": lines count from 1, so 0 can't be a real one, and
    // the checks in the loop run once only.
    int shownAtLine = 0;
    bool pageOneShown = false;
    for (int i = 1; i <= 400; ++i) {
        w.paragraph(QStringLiteral("Line %1").arg(i));
        // No event loop runs in this loop, so the window can only have appeared during the
        // paragraph call just made.
        if (!shownAtLine && form.isVisible()) {
            shownAtLine = i;
            // A page count of 1 shows that the view has the finished first page and not yet the
            // rest.
            pageOneShown = form.view().pageCount() == 1 && form.view().page() == 1 &&
                           form.view().document()->contains(1, u"Line 1");
            QVERIFY(!button(form, u"Command1"_s)->isEnabled());
            // The program's other windows wait from now on, as for the preview proper.
            QCOMPARE(QApplication::activeModalWidget(), &form);
            // Must be ignored, since the loop goes on drawing into this form's page writer and
            // would lose it if the window unloaded.
            form.close();  // the close box while laid out
            QVERIFY(fVantorPrint::isLoaded());
            QVERIFY(form.isVisible());
        }
    }
    // The first page has to be up within the first 100 of the 400 lines, well before the layout
    // ends.
    QVERIFY(shownAtLine > 0 && shownAtLine < 100);
    QVERIFY(pageOneShown);
    w.endDoc();
    int pagesShown = 0;
    bool closeEnabled = false;
    Dialogs::Script script;
    script.onForm(u"fVantorPrint"_s, [&](QDialog& dialog) {
        auto& f = static_cast<fVantorPrint&>(dialog);
        pagesShown = f.view().pageCount();
        closeEnabled = button(f, u"Command1"_s)->isEnabled();
        f.Command1_Click();
    });
    // Taken before showPreview, because w belongs to the form, which is unloaded when that call
    // returns.
    const int pages = w.pageCount();
    form.showPreview();
    // Guards the comparison below: a document of a single page would match even if the view had
    // stopped at the early page.
    QVERIFY(pages > 5);
    QCOMPARE(pagesShown, pages);
    QVERIFY(closeEnabled);
    QVERIFY(!fVantorPrint::isLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Supplies main with an application object and runs the test class. Because the Q_OBJECT class
// stands in this source file, moc's output has to be included after it.
QTEST_MAIN(TestFVantorPrint)
#include "tst_fvantorprint.moc"
