#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

#include "ui/WindowPlacement.h"

// Windows shown by a program that keeps them on screen: each ends inside the screen's
// available area, shrunk when larger; one never placed is centred, one placed inside stays.
class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WindowPlacement::keepWindowsOnScreen(); }

    void shownInsideTheScreen_data() {
        QTest::addColumn<QRect>("placed");  // relative to the area's size: x, y, w, h in %
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("expect");  // "inside", "centred", "unchanged"
        QTest::newRow("below the bottom edge") << QRect(10, 80, 50, 40) << true << "inside";
        QTest::newRow("past the right edge") << QRect(90, 10, 30, 30) << true << "inside";
        QTest::newRow("above and left") << QRect(-20, -20, 30, 30) << true << "inside";
        QTest::newRow("taller than the screen") << QRect(10, 0, 50, 130) << true << "inside";
        QTest::newRow("never placed") << QRect(0, 0, 60, 70) << false << "centred";
        QTest::newRow("placed inside") << QRect(5, 5, 40, 40) << true << "unchanged";
    }
    void shownInsideTheScreen() {
        QFETCH(QRect, placed);
        QFETCH(bool, moved);
        QFETCH(QString, expect);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const auto pc = [](int v, int of) { return v * of / 100; };
        QWidget window;
        window.resize(pc(placed.width(), area.width()), pc(placed.height(), area.height()));
        if (moved)
            window.move(area.x() + pc(placed.x(), area.width()),
                        area.y() + pc(placed.y(), area.height()));
        // Where the program put the frame (the window system adds it around the contents).
        const QPoint before = window.pos();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect now = window.frameGeometry();
        QVERIFY2(area.contains(now), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(now.x())
                                                    .arg(now.y())
                                                    .arg(now.width())
                                                    .arg(now.height())));
        if (expect == u"centred")
            QVERIFY(qAbs(now.center().x() - area.center().x()) <= 1 &&
                    qAbs(now.center().y() - area.center().y()) <= 1);
        if (expect == u"unchanged")
            QCOMPARE(window.frameGeometry().topLeft(), before);
    }

    // A dialog over its owner at the bottom of the screen is moved up inside it.
    void dialogOverItsOwner() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget owner;
        owner.setGeometry(area.x(), area.bottom() - 100, area.width() / 2, 80);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QDialog dialog(&owner);
        dialog.resize(area.width() / 3, area.height() / 2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(area.contains(dialog.frameGeometry()));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
