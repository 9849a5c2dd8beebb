#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "tests/support/RenderPath.h"
#include "ui/Dialogs.h"
#include "ui/MessageBox.h"
#include "ui/WindowPlacement.h"

// Message boxes never grow past their screen: a text taller or wider than the screen's
// available area scrolls inside the box, whose buttons stay on the screen; a box that fits is
// QMessageBox's own.
class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    void keptInsideItsArea_data();
    void keptInsideItsArea();
    void realBoxFitsItsScreen();
    void shownInTheMiddle_data();
    void shownInTheMiddle();
};

namespace {

// As a program's error output reaches the desktop: many lines, some of them long.
QString manyLines(int lines) {
    QStringList out;
    for (int i = 1; i <= lines; ++i)
        out << QStringLiteral(
                   "error line %1: the loader could not find libledger-%1.so in "
                   "the program folder")
                   .arg(i);
    return out.join(u'\n');
}

QRect onScreen(const QWidget* w) {
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

}  // namespace

void TestMessageBox::keptInsideItsArea_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("scrolls");
    for (const QSize& area : {QSize(640, 500), QSize(800, 600), QSize(1024, 768)}) {
        const QString at = QStringLiteral(" %1x%2").arg(area.width()).arg(area.height());
        QTest::newRow(qPrintable(QStringLiteral("short") + at))
            << "Customer No is required ! " << area << false;
        QTest::newRow(qPrintable(QStringLiteral("400 lines") + at))
            << manyLines(400) << area << true;
        // 16 KiB of output in one unbroken word: wider than any screen.
        QTest::newRow(qPrintable(QStringLiteral("one long word") + at))
            << QString(16 * 1024, u'x') << area << true;
    }
}

// The box, shown, lies inside the area with each button on it; a long text is in a scroll
// area that reaches to its end.
void TestMessageBox::keptInsideItsArea() {
    QFETCH(QString, text);
    QFETCH(QSize, area);
    QFETCH(bool, scrolls);
    const QRect room(QPoint(0, 0), area);
    MessageBox box(QMessageBox::Critical, QStringLiteral("Quillory Dorsk"), text, nullptr, room);
    box.setStandardButtons(QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QApplication::processEvents();
    QVERIFY2(room.contains(box.frameGeometry()), qPrintable(QStringLiteral("box %1x%2 at %3,%4")
                                                                .arg(box.width())
                                                                .arg(box.height())
                                                                .arg(box.x())
                                                                .arg(box.y())));
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    QVERIFY(ok->isVisible());
    QVERIFY(room.contains(onScreen(ok)));
    QCOMPARE(box.textScroll() != nullptr, scrolls);
    if (!scrolls)
        return;
    auto* scroll = qobject_cast<QScrollArea*>(box.textScroll());
    QVERIFY(scroll);
    // The text is the box's whole text, reached to its end by the scroll bars.
    auto* label = qobject_cast<QLabel*>(scroll->widget());
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0 ||
            scroll->horizontalScrollBar()->maximum() > 0);
    QVERIFY(room.contains(onScreen(scroll->viewport())));
    if (area == QSize(640, 500))
        box.grab().save(renderPath(QStringLiteral("messagebox-%1.png")
                                       .arg(QString::fromLatin1(QTest::currentDataTag())
                                                .section(u' ', 0, -2)
                                                .replace(u' ', u'-'))));
}

// The box message() shows in real mode is this box: a program's 16 KiB of error output stays
// within the screen, and its OK answers.
void TestMessageBox::realBoxFitsItsScreen() {
    QVERIFY(!Dialogs::Script::active());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString output = manyLines(260).left(16 * 1024);
    bool seen = false;
    QTimer::singleShot(0, qApp, [&] {
        auto* box = qobject_cast<MessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        QVERIFY(box->textScroll());
        QVERIFY(screen.contains(box->frameGeometry()));
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        QVERIFY(screen.contains(onScreen(ok)));
        ok->click();
    });
    QCOMPARE(
        Dialogs::message(QStringLiteral("<75>The program could not start: /opt/addon\n") + output,
                         QStringLiteral("Quillory Dorsk"), MsgIcon::Critical),
        MsgAnswer::Ok);
    QVERIFY(seen);
}

void TestMessageBox::shownInTheMiddle_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("owned");
    QTest::addColumn<bool>("keptOnScreen");
    // A text QMessageBox wraps once it is shown, which makes the box narrower than it was
    // placed at.
    const QString wraps = QStringLiteral(
        "No user is signed in to the desktop on this computer (VM): sign in to the desktop with "
        "a user whose level has the right 'Sales Order Terminal', then start this program "
        "again.");
    for (const bool kept : {false, true}) {
        const QString watch = kept ? QStringLiteral(", windows kept on screen") : QString();
        QTest::newRow(qPrintable(QStringLiteral("short, on its screen") + watch))
            << "Customer No is required ! " << false << kept;
        QTest::newRow(qPrintable(QStringLiteral("wrapped, on its screen") + watch))
            << wraps << false << kept;
        QTest::newRow(qPrintable(QStringLiteral("wrapped, over its owner") + watch))
            << wraps << true << kept;
        QTest::newRow(qPrintable(QStringLiteral("400 lines, on its screen") + watch))
            << manyLines(400) << false << kept;
    }
}

// A box shows in the middle of its owner, or of its screen without one, at the size it shows
// at; one its caller placed stays where it was put.
void TestMessageBox::shownInTheMiddle() {
    QFETCH(QString, text);
    QFETCH(bool, owned);
    QFETCH(bool, keptOnScreen);
    // The programs' watch stays for the rest of the run: its rows come last.
    if (keptOnScreen)
        WindowPlacement::keepWindowsOnScreen();
    QWidget owner;
    owner.setGeometry(60, 40, 420, 360);
    if (owned) {
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint middle = owned ? owner.geometry().center() : screen.center();
    for (const bool placed : {false, true}) {
        MessageBox box(QMessageBox::Information, QStringLiteral("USER RIGHT"), text,
                       owned ? &owner : nullptr);
        box.setStandardButtons(QMessageBox::Ok);
        if (placed)
            box.move(screen.topLeft() + QPoint(7, 9));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QApplication::processEvents();
        const QString at = QStringLiteral("box %1x%2 at %3,%4")
                               .arg(box.width())
                               .arg(box.height())
                               .arg(box.x())
                               .arg(box.y());
        QVERIFY2(screen.contains(box.frameGeometry()), qPrintable(at));
        // Placed before the window system framed it: off by its frame at most.
        const QSize frame = box.frameGeometry().size() - box.size();
        if (placed) {
            // Unless it did not fit there.
            const QPoint moved = box.pos() - screen.topLeft() - QPoint(7, 9);
            if (box.textScroll() == nullptr)
                QVERIFY2(qAbs(moved.x()) <= frame.width() && qAbs(moved.y()) <= frame.height(),
                         qPrintable(at));
            continue;
        }
        // A box taller than its owner is kept on the screen, in the middle across.
        const QPoint off = box.frameGeometry().center() - middle;
        QVERIFY2(qAbs(off.x()) <= 1 + frame.width(), qPrintable(at));
        if (box.textScroll() == nullptr && box.height() < owner.height())
            QVERIFY2(qAbs(off.y()) <= 1 + frame.height(), qPrintable(at));
    }
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
