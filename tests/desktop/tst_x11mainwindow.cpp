// The desktop's main window and the windows it opens, as a user meets them on an X server of
// the test's own under a window manager: signed in by keys typed into the login, the status bar
// read, the bar between panel and report list dragged with the mouse, the module keys pressed
// while the report list has the focus, an item typed into the picture view, a report of two
// pages paged in its preview, and the item form's popup keys. Every key and click goes through the
// window system, so each reaches the control that has the focus as a user's does.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

#include "base/Clock.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PagedReport.h"
#include "desktop/Screens.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/inv_frmPicture.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/RenderPath.h"
#include "tests/support/X11Input.h"
#include "tests/support/X11WindowSystem.h"
#include "ui/WindowPlacement.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PreviewView.h"

using namespace Qt::StringLiterals;
using WindowPlacement::pixels;
using WindowPlacement::twips;

namespace {

// Catches a hang only: each wait ends with the event it waits for.
constexpr int kHangMs = 20000;

// A screen the panel commands open in place of the real ones: a window with a box to type in.
class TypingScreen : public QWidget {
public:
    explicit TypingScreen(QWidget* owner) : QWidget(owner, Qt::Window) {
        box = new QLineEdit(this);
        box->setObjectName(u"box"_s);
        box->setGeometry(10, 10, 200, 24);
        resize(240, 60);
    }
    QLineEdit* box;
};

template <typename T>
T* child(const QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c)
        QTest::qFail(qPrintable(u"no control "_s + name), __FILE__, __LINE__);
    return c;
}

QString text(const QWidget* w, const QString& name) {
    return child<QLabel>(w, name)->text();
}

// Enabled states of the four page buttons as "1" and "0", index order.
QString pageButtons(const QWidget* form) {
    QString s;
    for (int i = 0; i < 4; ++i)
        s += child<QPushButton>(form, u"cmdPage_%1"_s.arg(i))->isEnabled() ? u'1' : u'0';
    return s;
}

}  // namespace

class TestX11MainWindow : public QObject {
    Q_OBJECT

public:
    explicit TestX11MainWindow(const OwnXServer& x) : m_x(x) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void statusBarAfterSignIn();
    void splitterKeepsItsFloor_data();
    void splitterKeepsItsFloor();
    void moduleKeysWithTheReportListFocused();
    void titleUnderThePointerLooksLikeALink();
    void pictureViewLooksUpTypedItem_data();
    void pictureViewLooksUpTypedItem();
    void reportPreviewPagesFromPageOne();
    void itemFormPopupKeysToggle_data();
    void itemFormPopupKeysToggle();

private:
    // The desktop started as the program starts it (the window built once the login has been
    // passed), the login typed: JANE of level ADMIN. The report programs named are in its
    // Reports folder.
    bool signIn(const QStringList& reports = {});
    mm_frmmain* window() const { return m_fx->window.get(); }

    const OwnXServer& m_x;
    QTemporaryDir m_home;  // the window manager's
    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<X11Input> m_input;
    std::unique_ptr<DesktopFixture> m_fx;
    std::unique_ptr<Dialogs::Script> m_script;
};

void TestX11MainWindow::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
    if (m_x.display().isEmpty())
        QSKIP(qPrintable(m_x.error()));
    QVERIFY(m_home.isValid());
    m_desktop = std::make_unique<X11Desktop>(m_x.display(), m_home.path());
    const QString why = m_desktop->start(kHangMs);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    m_input = std::make_unique<X11Input>(*m_desktop, kHangMs);
    QVERIFY(m_input->windowManagerFrames());
}

void TestX11MainWindow::cleanupTestCase() {
    m_input.reset();
    m_desktop.reset();
}

void TestX11MainWindow::cleanup() {
    desk::resetScreens();
    m_fx.reset();
    m_script.reset();
    Clock::setForTesting(std::nullopt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TestX11MainWindow::signIn(const QStringList& reports) {
    m_fx = std::make_unique<DesktopFixture>();
    for (const QString& p : reports)
        if (!QFile::copy(QStringLiteral(FAKE_REPORTS_DIR "/") + p,
                         m_fx->reportsFolder() + u'/' + p))
            return false;
    m_fx->useCompanyDatabase();
    m_fx->addUser(u"JANE"_s, u"ADMIN"_s, u"SECRET"_s);
    m_fx->addRight(u"ADMIN"_s, u"90"_s, u"Allow Cost View"_s, 1);
    m_script = std::make_unique<Dialogs::Script>();
    m_script->acknowledgeOkBoxes();
    bool typed = false;
    m_script->onForm(u"password"_s, [&](QDialog& login) {
        login.show();
        QVERIFY(m_input->activate(&login));
        // The user id box has the focus; Enter moves to the password, Enter there logs in.
        QVERIFY(m_input->type(u"jane"_s));
        QVERIFY(m_input->keys({u"Return"_s}));
        QVERIFY(m_input->type(u"secret"_s));
        QVERIFY(m_input->keys({u"Return"_s}));
        typed = m_input->waitFor([&] { return !login.isVisible(); });
    });
    m_fx->window = std::make_unique<mm_frmmain>(nullptr, mm_frmmain::Contents::AfterLogin);
    if (!window()->startUp() || !typed)
        return false;
    // As it opens the first time: maximized.
    return QTest::qWaitForWindowExposed(window(), kHangMs) && m_input->settled(window()) &&
           m_input->activate(window());
}

// Panel 1 names the company database the login opened, panel 2 keeps today's date: the day
// after, once the clock has passed midnight.
void TestX11MainWindow::statusBarAfterSignIn() {
    Clock::setForTesting(QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)));
    QVERIFY(signIn());
    QCOMPARE(desk::gUserId, u"JANE"_s);
    QCOMPARE(text(window(), u"tPanel_1"_s), u"Data : "_s + m_fx->db.dataSource());
    QCOMPARE(text(window(), u"tPanel_2"_s), u"3/9/2026"_s);
    QCOMPARE(text(window(), u"tPanel_3"_s), u"JANE ( "_s + desk::gWorkstation + u" )"_s);
    Clock::setForTesting(QDateTime(QDate(2026, 3, 10), QTime(0, 0, 1)));
    QTRY_COMPARE_WITH_TIMEOUT(text(window(), u"tPanel_2"_s), u"3/10/2026"_s, kHangMs);
    window()->grab().save(renderPath(u"x11-mm_frmmain-signed-in.png"_s));
}

void TestX11MainWindow::splitterKeepsItsFloor_data() {
    QTest::addColumn<int>("dropTwips");  // where the bar's left edge is dropped in the window
    QTest::addColumn<int>("barTwips");   // where it lands
    // The floor of 2000 twips in whole pixels, rounded up.
    const int floor =
        twips((2000 + WindowPlacement::kTwipsPerPixel - 1) / WindowPlacement::kTwipsPerPixel);
    QTest::newRow("at 500: the floor") << 500 << floor;
    QTest::newRow("at 100: the floor") << 100 << floor;
    QTest::newRow("at 4500: where dropped") << 4500 << twips(pixels(4500));
    QTest::newRow("at 9000: where dropped") << 9000 << twips(pixels(9000));
}

// The bar between the command panel and the report list is dragged with the mouse and dropped:
// its left edge lands where it is dropped, or at the floor of 2000 twips, and the list starts
// after it.
void TestX11MainWindow::splitterKeepsItsFloor() {
    QFETCH(int, dropTwips);
    QFETCH(int, barTwips);
    QVERIFY(signIn());
    auto* bar = child<QSplitterHandle>(window(), u"picSplitter"_s);
    auto* vp = child<QTableWidget>(window(), u"vp"_s);
    QVERIFY(bar && vp);
    const int before = twips(bar->mapTo(window(), QPoint(0, 0)).x());
    QVERIFY2(before > 4000, qPrintable(QString::number(before)));  // beside the panel's buttons
    // Taken one pixel right of its left edge, as a user takes it anywhere on it.
    const QPoint to = window()->mapToGlobal(
        QPoint(pixels(dropTwips) + 1, bar->mapTo(window(), QPoint(0, bar->height() / 2)).y()));
    QVERIFY(m_input->drag(bar, QPoint(1, bar->height() / 2), to));
    QVERIFY(
        m_input->waitFor([&] { return bar->mapTo(window(), QPoint(0, 0)).x() != pixels(before); }));
    QCOMPARE(twips(bar->mapTo(window(), QPoint(0, 0)).x()), barTwips);
    QVERIFY(barTwips >= 2000);
    // The list starts after the bar, the panel before it.
    QCOMPARE(vp->mapTo(window(), QPoint(0, 0)).x(),
             bar->mapTo(window(), QPoint(0, 0)).x() + bar->width());
    auto* panel = child<QScrollArea>(window(), u"panelScroll"_s);
    QVERIFY(panel);
    QCOMPARE(panel->mapTo(window(), QPoint(panel->width(), 0)).x(),
             bar->mapTo(window(), QPoint(0, 0)).x());
    // A panel narrower than its buttons scrolls sideways to each of them.
    const bool narrower = panel->widget()->minimumSizeHint().width() > panel->viewport()->width();
    QCOMPARE(narrower, dropTwips < 6000);
    QVERIFY(
        m_input->waitFor([&] { return panel->horizontalScrollBar()->isVisible() == narrower; }));
    if (dropTwips == 500)
        window()->grab().save(renderPath(u"x11-mm_frmmain-splitter-floor.png"_s));
    // A smaller window keeps the bar at the floor at least.
    window()->showNormal();
    window()->resize(pixels(5200), window()->height());
    QVERIFY(m_input->waitFor([&] { return window()->width() == pixels(5200); }));
    QVERIFY(twips(bar->mapTo(window(), QPoint(0, 0)).x()) >= 2000);
}

// With the report list focused (clicked on, below its rows), a module letter shows its module
// and a digit runs the panel's command; a digit typed into a box of the screen it opened stays
// in the box.
void TestX11MainWindow::moduleKeysWithTheReportListFocused() {
    QVERIFY(signIn());
    for (const QString& name : {u"ap_frmApinv"_s, u"ap_frmApPay"_s})
        desk::registerScreen(name, [](QWidget* owner) { return new TypingScreen(owner); });
    auto* vp = child<QTableWidget>(window(), u"vp"_s);
    QVERIFY(vp);
    QVERIFY(m_input->click(vp->viewport(),
                           QPoint(vp->viewport()->width() / 2, vp->viewport()->height() - 10)));
    QVERIFY(m_input->waitFor([&] { return QApplication::focusWidget() == vp; }));
    QCOMPARE(window()->shownModule(), u"AR"_s);
    QVERIFY(m_input->keys({u"d"_s}));
    QVERIFY(m_input->waitFor([&] { return window()->shownModule() == u"AP"; }));
    QCOMPARE(QApplication::focusWidget(), vp);
    QVERIFY(m_input->keys({u"2"_s}));
    QVERIFY(m_input->waitFor([] { return desk::openScreen(u"ap_frmApinv"_s) != nullptr; }));
    auto* screen = static_cast<TypingScreen*>(desk::openScreen(u"ap_frmApinv"_s));
    QVERIFY(QTest::qWaitForWindowExposed(screen, kHangMs));
    QVERIFY(m_input->settled(screen));
    QVERIFY(m_input->activate(screen));
    QVERIFY(m_input->click(screen->box));
    QVERIFY(m_input->waitFor([&] { return screen->box->hasFocus(); }));
    QVERIFY(m_input->type(u"3e"_s));
    QVERIFY(m_input->waitFor([&] { return screen->box->text() == u"3e"; }));
    QVERIFY(!desk::openScreen(u"ap_frmApPay"_s));
    QCOMPARE(window()->shownModule(), u"AP"_s);
}

// The pointer moved over a report's title in the list: the title turns red and underlined, and
// back once the pointer has left it.
void TestX11MainWindow::titleUnderThePointerLooksLikeALink() {
    QVERIFY(signIn({u"arlist"_s, u"araged"_s}));
    auto* vp = child<QTableWidget>(window(), u"vp"_s);
    QVERIFY(vp);
    auto linked = [&](int row) {
        return vp->item(row, 3) && vp->item(row, 3)->font().underline() &&
               vp->item(row, 3)->foreground().color() == QColor(255, 0, 0);
    };
    // Rows 0 and 1 are the spacer and the heading; the titles follow.
    QVERIFY(vp->item(2, 3) && !vp->item(2, 3)->text().isEmpty());
    const QRect title = vp->visualRect(vp->model()->index(2, 3));
    QVERIFY(m_input->hover(vp->viewport(), title.center()));
    QVERIFY(m_input->waitFor([&] { return linked(2); }));
    QVERIFY(!linked(3));
    const QRect next = vp->visualRect(vp->model()->index(3, 3));
    QVERIFY(m_input->hover(vp->viewport(), next.center()));
    QVERIFY(m_input->waitFor([&] { return linked(3) && !linked(2); }));
    const QRect heading = vp->visualRect(vp->model()->index(1, 2));
    QVERIFY(m_input->hover(vp->viewport(), heading.center()));
    QVERIFY(m_input->waitFor([&] { return !linked(3); }));
}

void TestX11MainWindow::pictureViewLooksUpTypedItem_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");  // %1: the picture folder
    QTest::addColumn<QString>("message");
    QTest::newRow("Enter, a picture") << "A100"
                                      << "Return"
                                      << "Item No. : A100"
                                      << "";
    QTest::newRow("Tab, a picture") << "A100"
                                    << "Tab"
                                    << "Item No. : A100"
                                    << "";
    QTest::newRow("Shift+Tab, a picture") << "A100"
                                          << "shift+Tab"
                                          << "Item No. : A100"
                                          << "";
    QTest::newRow("Enter, no picture")
        << "B200"
        << "Return"
        << "** No picture found for this item. Relative Path -> %1B200.jpg or bmp"
        << "";
    QTest::newRow("Enter, not on file") << "X9"
                                        << "Return"
                                        << " Picture View"
                                        << "Item No.: X9 not found!";
}

// The picture view's Select switch clicked, an item number typed into its item box and Enter
// or Tab pressed: the item is looked up there and then, though no other control of the view
// takes the focus.
void TestX11MainWindow::pictureViewLooksUpTypedItem() {
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QVERIFY(signIn());
    for (const char* uid : {"A100", "B200"})
        m_fx->db.db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, itemtype, matrixseq, itemused) "
            "VALUES (?, '', '', 'Item', 0, 0, 1)",
            {QString::fromLatin1(uid)});
    const QString folder = m_fx->folder() + u"/pics/"_s;
    QDir().mkpath(folder);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(folder + u"A100.png"_s));
    IniFile::write(m_fx->configPath(), u"IMAGE DIRECTORY"_s, u"PATH"_s, folder);

    popups::openPicture(window(), u"frmTest"_s, QString());
    auto* view = static_cast<inv_frmPicture*>(popups::loaded(popups::Kind::Picture));
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view, kHangMs));
    QVERIFY(m_input->settled(view));
    QVERIFY(m_input->activate(view));
    auto* select = child<QPushButton>(view, u"ribbonSelect"_s);
    auto* box = child<QLineEdit>(view, u"txtItemNo"_s);
    QVERIFY(select && box);
    QVERIFY(m_input->click(select));
    QVERIFY(m_input->waitFor([&] { return box->isVisible(); }));
    QVERIFY(m_input->click(box));
    QVERIFY(m_input->waitFor([&] { return box->hasFocus(); }));
    QVERIFY(m_input->type(item));
    QVERIFY(m_input->waitFor([&] { return box->text() == item; }));
    QVERIFY(m_input->keys({key}));
    const QString expected = caption.arg(folder);
    // The box keeps the focus with its text (emptied when not on file) selected, so that the
    // next number typed replaces it.
    const QString kept = message.isEmpty() ? item : QString();
    QVERIFY2(m_input->waitFor([&] {
        return view->windowTitle() == expected && box->text() == kept &&
               box->selectedText() == kept;
    }),
             qPrintable(view->windowTitle() + u" / "_s + box->text()));
    QCOMPARE(m_script->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QVERIFY(box->hasFocus());
    if (key == u"Return" && message.isEmpty() && item == u"A100")
        view->grab().save(renderPath(u"x11-inv_frmPicture-typed.png"_s));
    view->close();
}

// A report of two pages previewed as the report programs preview theirs: its page 1 shows while
// the rest is laid out, and from page 1 on ">" and ">|" go forward; ">" shows page 2. Page Up
// and Page Down on the page turn it with the bar following. A digit typed into the From box
// replaces its selected "1".
void TestX11MainWindow::reportPreviewPagesFromPageOne() {
    QVERIFY(signIn());
    report::PageSetup setup;
    setup.device = u"Test Printer"_s;
    report::PageHeader header;
    header.title = u"Two Pages"_s;
    header.userId = u"JANE"_s;
    QString states;
    QString afterNext;
    QString afterPageUp;
    QString afterPageDown;
    QString pageShown;
    QString fromText;
    int pages = 0;
    m_script->onForm(u"fVantorPrint"_s, [&](QDialog& preview) {
        QVERIFY(preview.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&preview, kHangMs));
        QVERIFY(m_input->settled(&preview));
        QVERIFY(m_input->activate(&preview));
        pages = static_cast<fVantorPrint&>(preview).view().pageCount();
        states = pageButtons(&preview);
        QVERIFY(m_input->click(child<QPushButton>(&preview, u"cmdPage_2"_s)));
        QVERIFY(m_input->waitFor([&] { return text(&preview, u"lblPage"_s) == u"2"; }));
        pageShown = text(&preview, u"lblPage"_s);
        afterNext = pageButtons(&preview);
        // The page clicked on and turned with its own keys: the bar follows.
        auto& view = static_cast<fVantorPrint&>(preview).view();
        QVERIFY(m_input->click(view.viewport()));
        QVERIFY(m_input->waitFor([&] { return view.hasFocus(); }));
        QVERIFY(m_input->keys({u"Prior"_s}));
        QVERIFY(m_input->waitFor([&] { return view.page() == 1; }));
        afterPageUp = text(&preview, u"lblPage"_s) + u' ' + pageButtons(&preview);
        QVERIFY(m_input->keys({u"Next"_s}));
        QVERIFY(m_input->waitFor([&] { return view.page() == 2; }));
        afterPageDown = text(&preview, u"lblPage"_s) + u' ' + pageButtons(&preview);
        QVERIFY(m_input->click(child<QRadioButton>(&preview, u"Option2"_s)));
        auto* from = child<QLineEdit>(&preview, u"Text1_0"_s);
        QVERIFY(m_input->waitFor([&] { return from->hasFocus() && from->hasSelectedText(); }));
        QVERIFY(m_input->type(u"2"_s));
        QVERIFY(m_input->waitFor([&] { return from->text() != u"1"; }));
        fromText = from->text();
        preview.grab().save(renderPath(u"x11-fVantorPrint-page2.png"_s));
    });
    report::PagedReport report;
    const bool shown = report.run(setup, header, true, [](page::PageWriter& w) {
        for (int line = 1; w.pageCount() < 2; ++line)
            w.paragraph(u"Line %1"_s.arg(line));
        w.paragraph(u"Last line"_s);
    });
    QVERIFY(shown);
    QCOMPARE(pages, 2);
    QCOMPARE(states, u"0011"_s);
    QCOMPARE(pageShown, u"2"_s);
    QCOMPARE(afterNext, u"1100"_s);
    QCOMPARE(afterPageUp, u"1 0011"_s);
    QCOMPARE(afterPageDown, u"2 1100"_s);
    QCOMPARE(fromText, u"2"_s);
    QVERIFY(!fVantorPrint::isLoaded());
}

void TestX11MainWindow::itemFormPopupKeysToggle_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("kind");
    QTest::newRow("F6 stock status") << "F6" << int(popups::Kind::StockStatus);
    QTest::newRow("F7 picture") << "F7" << int(popups::Kind::Picture);
    QTest::newRow("F8 price lookup") << "F8" << int(popups::Kind::PriceLookup);
    QTest::newRow("F9 matrix stock") << "F9" << int(popups::Kind::MatrixStock);
}

// A popup key pressed in the item form opens its popup, which gives the focus back to the form:
// the same key pressed again (into whichever window is active) closes it.
void TestX11MainWindow::itemFormPopupKeysToggle() {
    QFETCH(QString, key);
    QFETCH(int, kind);
    QVERIFY(signIn());
    IniFile::write(m_fx->configPath(), u"IMAGE DIRECTORY"_s, u"PATH"_s, m_fx->folder() + u"/"_s);
    QWidget* form = desk::showScreen(u"inv_frmitem"_s, window());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form, kHangMs));
    QVERIFY(m_input->settled(form));
    QVERIFY(m_input->activate(form));
    const auto popup = popups::Kind(kind);
    QVERIFY(m_input->keys({key}));
    QVERIFY(m_input->waitFor([&] {
        return popups::isShown(popup) && popups::loaded(popup)->windowHandle() &&
               popups::loaded(popup)->windowHandle()->isExposed();
    }));
    QVERIFY(m_input->keys({key}));
    QVERIFY(m_input->waitFor([&] { return !popups::isShown(popup); }));
    QVERIFY(m_input->waitFor([&] { return form->isActiveWindow(); }));
}

int main(int argc, char** argv) {
    // The windows on an X server started before the application that shows them there; the
    // window manager comes with the first test.
    OwnXServer x(QByteArrayLiteral("1280x1024x24"));
    if (!x.display().isEmpty()) {
        qputenv("DISPLAY", x.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    TestX11MainWindow test(x);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11mainwindow.moc"
