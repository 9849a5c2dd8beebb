// The customer form's lists on an X server of the test's own, under a window manager, as a user
// meets them: the command clicked with the mouse opens its list modally, and Escape pressed in
// it closes it with nothing picked, as it closes the customer search popup.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "desktop/LookupDispatch.h"
#include "desktop/ar/ar_frmcust.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/X11WindowSystem.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

using namespace Qt::StringLiterals;

namespace {

// Catches a hang only: each wait ends with the event it waits for.
constexpr int kHangMs = 20000;

}  // namespace

class TestX11Lookups : public QObject {
    Q_OBJECT

public:
    explicit TestX11Lookups(const OwnXServer& x) : m_x(x) {}

private slots:
    void initTestCase();
    void cleanupTestCase();

    void escapeClosesTheList_data();
    void escapeClosesTheList();

private:
    bool xdo(const QStringList& args) {
        return xdotool(m_desktop->environment(), args, nullptr, kHangMs);
    }

    const OwnXServer& m_x;
    QTemporaryDir m_home;  // the window manager's
    std::unique_ptr<X11Desktop> m_desktop;
};

void TestX11Lookups::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
    if (m_x.display().isEmpty())
        QSKIP(qPrintable(m_x.error()));
    QVERIFY(m_home.isValid());
    m_desktop = std::make_unique<X11Desktop>(m_x.display(), m_home.path());
    const QString why = m_desktop->start(kHangMs);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void TestX11Lookups::cleanupTestCase() {
    m_desktop.reset();
}

void TestX11Lookups::escapeClosesTheList_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::newRow("NSF history") << u"btnbhistory"_s << u"NSF History for Customer No. : C1"_s;
    QTest::newRow("List ..") << u"btnList"_s << QString();
    QTest::newRow("customer search") << u"btnSelectCustomer"_s << QString();
}

// The customer C1 shown, with a bounced check; the command clicked; Escape once its list is the
// active window. The list closes, the form is back in front, and nothing was picked.
void TestX11Lookups::escapeClosesTheList() {
    QFETCH(QString, command);
    QFETCH(QString, title);
    MasterFormFixture fx;
    desk::installLookupSettings();
    fx.db().execute(
        u"INSERT INTO customer (uid, uname, terms) VALUES ('C1', 'ONE', 'NT'), ('C2', 'TWO', "
        u"'NT')"_s);
    fx.db().execute(
        u"INSERT INTO arpayheader (transnum, custno, type, amount) VALUES ('N001', 'C1', 'NSF', "
        u"25)"_s);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmcust>();
    QVERIFY(QTest::qWaitForWindowActive(form.get(), kHangMs));
    form->showscreen(u"C1"_s);
    auto* button = child<QPushButton>(form.get(), command.toLatin1().constData());
    QVERIFY(button && button->isVisible() && button->isEnabled());

    // The list as the program opens it: modal, in its own event loop, shown on the X server.
    QString shownTitle;
    bool opened = false;
    bool stayed = false;
    script.onForm({}, [&](QDialog& list) {
        opened = true;
        // Escape once the list has the keyboard, looked for from the list's own event loop (the
        // list fills itself as it is shown); a list still open long after is closed, so that
        // the test goes on to report it.
        QTimer escape;
        escape.setInterval(50);
        connect(&escape, &QTimer::timeout, &list, [&] {
            if (!list.isActiveWindow())
                return;
            escape.stop();
            shownTitle = list.windowTitle();
            xdo({u"key"_s, u"--clearmodifiers"_s, u"Escape"_s});
        });
        escape.start();
        QTimer::singleShot(kHangMs, &list, [&] {
            if (list.isVisible()) {
                stayed = true;
                list.reject();
            }
        });
        list.exec();
    });
    const QPoint at = button->mapToGlobal(button->rect().center());
    QVERIFY(xdo(
        {u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s}));
    QVERIFY(QTest::qWaitFor([&] { return opened && !QApplication::activeModalWidget(); }, kHangMs));
    QVERIFY2(!shownTitle.isEmpty(), "the list did not become the active window");
    QVERIFY2(!stayed, qPrintable(u"\""_s + shownTitle + u"\" stayed open after Escape"_s));
    if (!title.isEmpty())
        QCOMPARE(shownTitle.trimmed(), title);
    QVERIFY(QTest::qWaitForWindowActive(form.get(), kHangMs));
    QCOMPARE(form->mode(), 0);
    QCOMPARE(child<QLineEdit>(form.get(), "txtUid")->text(), u"C1"_s);
}

int main(int argc, char** argv) {
    const QByteArray size = qgetenv("LEDGER_X11_SCREEN").isEmpty() ? QByteArrayLiteral("1024x768")
                                                                   : qgetenv("LEDGER_X11_SCREEN");
    OwnXServer x(size + QByteArrayLiteral("x24"));
    if (!x.display().isEmpty()) {
        qputenv("DISPLAY", x.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    TestX11Lookups test(x);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11lookups.moc"
