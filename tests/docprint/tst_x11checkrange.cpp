// The check form's print range as a user meets it on an X server of the test's own under a
// window manager: "Pages" clicked, digits typed into the range boxes through the window system,
// so that each reaches the box that has the focus with its text selected as a user's key does;
// and the page buttons of a check of two pages, which go forward from page 1 on.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <functional>
#include <memory>

#include "docprint/checkprint/fvantorcheck.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/RenderPath.h"
#include "tests/support/X11Input.h"
#include "tests/support/X11WindowSystem.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/page/PageWriter.h"

using namespace Qt::StringLiterals;

namespace {

// Catches a hang only: each wait ends with the event it waits for.
constexpr int kHangMs = 20000;

template <typename T>
T* child(const QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c)
        QTest::qFail(qPrintable(u"no control "_s + name), __FILE__, __LINE__);
    return c;
}

// The check form's document: n pages.
void drawPages(page::PageWriter& w, int n) {
    w.setDevice(u"Test Printer"_s);
    w.startDoc();
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            w.newPage();
        w.paragraph(u"Check page %1"_s.arg(i));
    }
    w.endDoc();
}

}  // namespace

class TestX11CheckRange : public QObject {
    Q_OBJECT

public:
    explicit TestX11CheckRange(const OwnXServer& x) : m_x(x) {}

private slots:
    void initTestCase() {
        if (m_x.display().isEmpty())
            QSKIP(qPrintable(m_x.error()));
        QVERIFY(m_home.isValid());
        m_desktop = std::make_unique<X11Desktop>(m_x.display(), m_home.path());
        const QString why = m_desktop->start(kHangMs);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_input = std::make_unique<X11Input>(*m_desktop, kHangMs);
        QVERIFY(m_input->windowManagerFrames());
    }
    void cleanupTestCase() {
        m_input.reset();
        m_desktop.reset();
    }

    void typedDigitsReplaceTheSelectedPage_data();
    void typedDigitsReplaceTheSelectedPage();
    void pageButtonsFromPageOne();

private:
    // The check form shown modal over a document of `pages` pages; step acts on it once it is
    // the active window.
    void preview(int pages, const std::function<void(fvantorcheck&)>& step);

    const OwnXServer& m_x;
    QTemporaryDir m_home;  // the window manager's
    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<X11Input> m_input;
};

void TestX11CheckRange::preview(int pages, const std::function<void(fvantorcheck&)>& step) {
    fvantorcheck& form = fvantorcheck::instance();
    drawPages(form.vsPrinter(), pages);
    Dialogs::Script script;
    bool ran = false;
    script.onForm(u"fvantorcheck"_s, [&](QDialog& d) {
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d, kHangMs));
        QVERIFY(m_input->settled(&d));
        QVERIFY(m_input->activate(&d));
        step(static_cast<fvantorcheck&>(d));
        ran = true;
    });
    form.showPreview();
    QVERIFY(ran);
    if (fvantorcheck::isLoaded())
        delete &fvantorcheck::instance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestX11CheckRange::typedDigitsReplaceTheSelectedPage_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("fromTyped");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("toTyped");
    QTest::addColumn<QString>("to");
    QTest::newRow("a digit each") << 2 << "2"
                                  << "2"
                                  << "2"
                                  << "2";
    QTest::newRow("0 for the 1") << 2 << "0"
                                 << "0"
                                 << "1"
                                 << "1";
    QTest::newRow("two digits") << 12 << "10"
                                << "10"
                                << "11"
                                << "11";
    QTest::newRow("a letter is dropped, the digit replaces") << 2 << "x2"
                                                             << "2"
                                                             << "1"
                                                             << "1";
}

// "Pages" puts 1 and the page count into the boxes and the focus into From with its text
// selected: the digits typed there replace it, as they do in To after Tab.
void TestX11CheckRange::typedDigitsReplaceTheSelectedPage() {
    QFETCH(int, pages);
    QFETCH(QString, fromTyped);
    QFETCH(QString, from);
    QFETCH(QString, toTyped);
    QFETCH(QString, to);
    preview(pages, [&](fvantorcheck& form) {
        auto* pagesOption = child<QRadioButton>(&form, u"Option1_1"_s);
        const auto boxes = std::array{child<QLineEdit>(&form, u"prange_0"_s),
                                      child<QLineEdit>(&form, u"prange_1"_s)};
        QVERIFY(pagesOption && boxes[0] && boxes[1]);
        QVERIFY(m_input->click(pagesOption));
        QVERIFY(m_input->waitFor([&] { return boxes[0]->hasFocus(); }));
        QCOMPARE(boxes[0]->text(), u"1"_s);
        QCOMPARE(boxes[0]->selectedText(), u"1"_s);
        QCOMPARE(boxes[0]->cursorPosition(), 0);
        QVERIFY(m_input->type(fromTyped));
        QVERIFY(m_input->waitFor([&] { return boxes[0]->text() == from; }));
        QVERIFY(m_input->keys({u"Tab"_s}));
        QVERIFY(m_input->waitFor([&] { return boxes[1]->hasFocus(); }));
        QCOMPARE(boxes[1]->selectedText(), QString::number(pages));
        QVERIFY(m_input->type(toTyped));
        QVERIFY(m_input->waitFor([&] { return boxes[1]->text() == to; }));
        // Settled: no key was still on its way.
        QTest::qWait(100);
        QCOMPARE(boxes[0]->text(), from);
        QCOMPARE(boxes[1]->text(), to);
        if (QTest::currentDataTag() == u"a digit each"_s)
            form.grab().save(renderPath(u"x11-fvantorcheck-range.png"_s));
    });
}

// A check of two pages opens with "|<" and "<" off and ">" and ">|" on; ">" shows page 2.
void TestX11CheckRange::pageButtonsFromPageOne() {
    preview(2, [&](fvantorcheck& form) {
        QString states;
        for (int i = 0; i < 4; ++i)
            states += child<QPushButton>(&form, u"cmdPage_%1"_s.arg(i))->isEnabled() ? u'1' : u'0';
        QCOMPARE(states, u"0011"_s);
        QVERIFY(m_input->click(child<QPushButton>(&form, u"cmdPage_2"_s)));
        QVERIFY(
            m_input->waitFor([&] { return child<QLabel>(&form, u"lblPage"_s)->text() == u"2"_s; }));
        QVERIFY(!child<QPushButton>(&form, u"cmdPage_2"_s)->isEnabled());
        QVERIFY(child<QPushButton>(&form, u"cmdPage_1"_s)->isEnabled());
    });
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
    TestX11CheckRange test(x);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11checkrange.moc"
