/*
 * Drives report::initReportProgram through a table of users and rights and compares its result
 * with the expected answer. Each row builds its own report folder, login and rights in a fixture,
 * then prepares a dialog script that answers whatever the start-up check opens. The script has to
 * exist before the call, because the dialogs appear inside it.
 */
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "tests/support/Refusals.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// The start-up check of the three memo print programs: one table over their right ids.
class TestMemoPrintRights : public QObject {
    Q_OBJECT

private slots:
    void rightCheck_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("power");
        QTest::addColumn<bool>("secondUser");  // a second user confirms in the sign-on
        QTest::addColumn<bool>("allowed");
        // Five rows for each program, fifteen in all. ADMIN passes with both flags 0; CLERK passes
        // with view 1, needs a second user's confirmation with power 1, and is refused with both
        // at 0.
        for (const char* p : {"arinvprint", "cmprint", "dmprint"}) {
            const QString n = QString::fromLatin1(p);
            QTest::addRow("%s ADMIN", p) << n << "ADMIN" << 0 << 0 << false << true;
            QTest::addRow("%s view", p) << n << "CLERK" << 1 << 0 << false << true;
            QTest::addRow("%s power, confirmed", p) << n << "CLERK" << 0 << 1 << true << true;
            QTest::addRow("%s power, cancelled", p) << n << "CLERK" << 0 << 1 << false << false;
            QTest::addRow("%s none", p) << n << "CLERK" << 0 << 0 << false << false;
        }
    }
    void rightCheck() {
        QFETCH(QString, program);
        QFETCH(QString, level);
        QFETCH(int, view);
        QFETCH(int, power);
        QFETCH(bool, secondUser);
        QFETCH(bool, allowed);
        if (TestDatabase::onServer())
            QSKIP("the start-up check reads the company database file");
        PrintProgramFixture fx(program);
        fx.logIn("JANE", level);
        // The right is stored for CLERK even in the ADMIN row, so that row passes without any
        // right recorded for its own level.
        fx.addRight("CLERK", program, view, power);
        // This is the user who confirms in the sign-on; the level MANAGER gets both rights in the
        // next line.
        fx.addUser("SUPER", "MANAGER", "PASS1");
        fx.addRight("MANAGER", program, 1, 1);
        Dialogs::Script script;
        if (power == 1) {
            script.onForm("mm_msgop", [secondUser](QDialog& d) {
                if (!secondUser) {
                    d.reject();
                    return;
                }
                auto* id = d.findChild<QLineEdit*>("Text1");
                auto* pw = d.findChild<QLineEdit*>("Text2");
                // Name and password are typed in lower case although they are stored in upper
                // case, so the confirmed row also needs a sign-on that accepts either.
                QTest::keyClicks(id, "super");
                QTest::keyClicks(pw, "pass1");
                QTest::keyClick(pw, Qt::Key_Return);
            });
        } else if (!allowed) {
            // Reached in the "none" rows alone: with power 1 the form is answered above, and an
            // allowed start expects no box.
            script.acknowledgeOkBoxes();
        }
        QCOMPARE(report::initReportProgram(fx.reportsFolder), allowed);
        // The cancelled sign-on is left out here; this message is expected just where the user has
        // neither flag.
        if (!allowed && power == 0) {
            QCOMPARE(refusalsCut(script.messages()),
                     QStringList{u"Access Denied! Need Permission!"_s});
            QCOMPARE(script.calls(Dialogs::CallKind::Message).at(0).title, u"USER RIGHT"_s);
        }
        report::unloadReportProgram();
    }
};

QTEST_MAIN(TestMemoPrintRights)
#include "tst_memoprintrights.moc"
