/*
 * Runs the same hand-off checks against two print windows, mm_prtsoinv and mm_prtinv, chosen by
 * program name in each data row. A test builds a fixture for the program, opens its window, writes
 * entries to the hand-off file and calls poll() by hand, so nothing depends on timing. Results are
 * read from the two range boxes, the window state and the entries left in the file.
 */
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "common/ReportHandOff.h"
#include "docprint/soinvprint/mm_prtsoinv.h"
#include "docprint/sopickprint/mm_prtinv.h"
#include "tests/docprint/PrintProgramFixture.h"

namespace {

// One print window under test, whichever program it is.
struct Window {
    // Owns the window. The frame pointer below refers to a part of it and must not be used after
    // form has been reset.
    std::unique_ptr<QWidget> form;
    PrintFrame* frame = nullptr;
    QString section;

    // Index 0 is the From box and 1 the To box. The lookup goes by object name, so renaming the
    // boxes in a form breaks these tests.
    QLineEdit* box(int i) const {
        return form->findChild<QLineEdit*>(QStringLiteral("txtfrom_%1").arg(i));
    }
    void poll() const { frame->session().poller().pollOnce(); }
};

// The form type is known only here; callers get a QWidget and the frame, which lets one test body
// serve both programs.
template <class Form>
Window openWindow(PrintProgramFixture& fx, const QString& section) {
    auto* form = new Form;
    Window w{std::unique_ptr<QWidget>(form), nullptr, section};
    // A failed load ends the whole test run. QVERIFY cannot be used here, because it returns
    // without a value and this function must return a Window.
    if (!form->Form_Load(fx.database()))
        qFatal("the window did not load");
    w.frame = &form->frame();
    return w;
}

}  // namespace

// The range boxes and the handed number of the two print programs, and the other keys of the
// hand-off file the windows poll.
class TestPrintHandOff : public QObject {
    Q_OBJECT

private slots:
    // A new number replaces both boxes unless the user has changed both: with 10231 adopted and
    // only To changed to 10235, 10240 fills both, but 10300 to 10305 stays. Handing 10231 again
    // leaves 10231 to 10235 alone, yet refills boxes that were both emptied. An empty number
    // changes nothing.
    void rule_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("first");       // handed and polled before the user types
        QTest::addColumn<QVariant>("typedFrom");  // null: not touched
        QTest::addColumn<QVariant>("typedTo");
        QTest::addColumn<QString>("second");  // handed next
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        for (const char* p : {"soinvprint", "sopickprint"}) {
            // Starts a row named like "soinvprint: both empty" and fills its first column. It
            // returns a pointer because a lambda's deduced return type drops the reference, and
            // the row must be continued in place, not copied.
            const auto row = [p](const char* name) {
                return &(QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(p, name)))
                         << QString::fromLatin1(p));
            };
            const QVariant none;
            *row("both empty") << "" << none << none << "10231"
                               << "10231"
                               << "10231";
            *row("one box still handed") << "10231" << none << QVariant("10235") << "10240"
                                         << "10240"
                                         << "10240";
            *row("both typed over") << "10231" << QVariant("10300") << QVariant("10305") << "10240"
                                    << "10300"
                                    << "10305";
            *row("same number again") << "10231" << none << QVariant("10235") << "10231"
                                      << "10231"
                                      << "10235";
            *row("only From typed, none adopted") << "" << QVariant("10300") << none << "10231"
                                                  << "10231"
                                                  << "10231";
            *row("both emptied by the user") << "10231" << QVariant("") << QVariant("") << "10231"
                                             << "10231"
                                             << "10231";
            *row("nothing handed") << "" << QVariant("10300") << none << ""
                                   << "10300"
                                   << "";
        }
    }
    void rule() {
        QFETCH(QString, program);
        QFETCH(QString, first);
        QFETCH(QVariant, typedFrom);
        QFETCH(QVariant, typedTo);
        QFETCH(QString, second);
        QFETCH(QString, from);
        QFETCH(QString, to);
        PrintProgramFixture fx(program);
        const Window w = open(fx, program);
        // The first number has to be polled before the typing, so that the window has adopted a
        // number for the typed text to differ from.
        if (!first.isEmpty()) {
            fx.setHandOff(w.section, "Number", first);
            w.poll();
            QCOMPARE(w.box(0)->text(), first);
            QCOMPARE(w.box(1)->text(), first);
        }
        // A null value leaves the box alone, whereas an empty string clears it as a user would.
        // The row "both emptied by the user" depends on this difference.
        if (!typedFrom.isNull())
            w.box(0)->setText(typedFrom.toString());
        if (!typedTo.isNull())
            w.box(1)->setText(typedTo.toString());
        fx.setHandOff(w.section, "Number", second);
        w.poll();
        QCOMPARE(w.box(0)->text(), from);
        QCOMPARE(w.box(1)->text(), to);
        // The poll never clears the number, and never reads a second one.
        QCOMPARE(fx.handOff(w.section, "Number"), second);
    }

    void numberTwoIsNotRead_data() { programs(); }
    // With 100 and 200 handed over, the To box shows 100. The purchase order window differs here,
    // as it takes its upper limit from Number2.
    void numberTwoIsNotRead() {
        QFETCH(QString, program);
        PrintProgramFixture fx(program);
        const Window w = open(fx, program);
        fx.setHandOff(w.section, "Number", "100");
        fx.setHandOff(w.section, "Number2", "200");
        w.poll();
        QCOMPARE(w.box(1)->text(), QStringLiteral("100"));
    }

    void typedTextTurnsUpperCase_data() { programs(); }
    void typedTextTurnsUpperCase() {
        QFETCH(QString, program);
        PrintProgramFixture fx(program);
        const Window w = open(fx, program);
        w.form->show();
        for (int i = 0; i < 2; ++i) {
            w.box(i)->setFocus();
            QTest::keyClicks(w.box(i), "in-10a");
            QCOMPARE(w.box(i)->text(), QStringLiteral("IN-10A"));
        }
        fx.setHandOff(w.section, "Number", "ab12");
        // The boxes are emptied so that the poll will fill them; a range typed into both could be
        // kept instead. The handed ab12 then shows that text set by the poll is converted too.
        w.box(0)->clear();
        w.box(1)->clear();
        w.poll();
        QCOMPARE(w.box(0)->text(), QStringLiteral("AB12"));
    }

    void normalRestoresTheWindow_data() { programs(); }
    void normalRestoresTheWindow() {
        QFETCH(QString, program);
        PrintProgramFixture fx(program);
        const Window w = open(fx, program);
        w.form->showMinimized();
        // The entry names the other program first. This window must neither restore itself nor
        // empty the entry, or the program it is meant for would miss the request.
        fx.setHandOff("WindowState", "Normal",
                      program == u"soinvprint" ? "sopickprint" : "soinvprint");
        w.poll();
        QVERIFY(w.form->isMinimized());
        QVERIFY(!fx.handOff("WindowState", "Normal").isEmpty());
        // With its own name in the entry, the window restores itself and empties the entry, so one
        // request acts once.
        fx.setHandOff("WindowState", "Normal", program);
        w.poll();
        QVERIFY(!w.form->isMinimized());
        QCOMPARE(fx.handOff("WindowState", "Normal"), QString());
    }

    void runningEmptiedEndsWithoutSaving_data() { programs(); }
    void runningEmptiedEndsWithoutSaving() {
        QFETCH(QString, program);
        PrintProgramFixture fx(program);
        Window w = open(fx, program);
        // The spy must exist before the poll, since it records only signals sent after its
        // creation.
        QSignalSpy ended(&w.frame->session().poller(), &report::HandOffPoller::endRequested);
        const QByteArray before = readConfig(fx);
        fx.setHandOff("Running", program, "");
        w.poll();
        QCOMPARE(ended.count(), 1);
        w.form.reset();  // the program's main returns: no close, nothing written
        QCOMPARE(readConfig(fx), before);
        QCOMPARE(fx.handOff("Running", program), QString());
    }

private:
    // Shared rows for the tests that need only a program name. It is kept out of the private slots
    // section, because Qt Test would otherwise run it as a test of its own.
    static void programs() {
        QTest::addColumn<QString>("program");
        QTest::newRow("soinvprint") << "soinvprint";
        QTest::newRow("sopickprint") << "sopickprint";
    }
    // Pairs each program with its form class and the hand-off section in which it looks for its
    // number. Any name other than soinvprint opens mm_prtinv.
    static Window open(PrintProgramFixture& fx, const QString& program) {
        if (program == u"soinvprint")
            return openWindow<mm_prtsoinv>(fx, QStringLiteral("InvoicePrint"));
        return openWindow<mm_prtinv>(fx, QStringLiteral("SoPrint"));
    }
    // A file that cannot be opened reads as empty, so a configuration that is absent both before
    // and after counts as unchanged.
    static QByteArray readConfig(const PrintProgramFixture& fx) {
        QFile f(fx.configPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QTEST_MAIN(TestPrintHandOff)
#include "tst_printhandoff.moc"
