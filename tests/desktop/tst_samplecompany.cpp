#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <csignal>

#include "common/Module1.h"
#include "common/ReportHandOff.h"
#include "desktop/Launcher.h"
#include "desktop/MasterForm.h"
#include "desktop/Screens.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/StagedLibraries.h"

// The first start of a fresh installation, opening the shipped sample company from the chooser
// and signing in as one of the users the README lists.
namespace {

struct ReadmeUser {
    QString id, password;
};

// The sample's users as the README's table lists them: "| `ID` | `password` | ... |".
QList<ReadmeUser> readmeUsers() {
    QFile readme(QStringLiteral(LEDGER_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression row(QStringLiteral("^\\| `([A-Z]+)` \\| `([^`]+)` \\|"),
                                 QRegularExpression::MultilineOption);
    QList<ReadmeUser> out;
    for (auto it = row.globalMatch(QString::fromUtf8(readme.readAll())); it.hasNext();) {
        const auto m = it.next();
        out << ReadmeUser{m.captured(1), m.captured(2)};
    }
    return out;
}

template <class W>
W* control(QWidget* form, const char* name) {
    W* w = form->findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

void press(QWidget* form, const char* button) {
    if (auto* b = control<QPushButton>(form, button))
        b->click();
}

}  // namespace

class TestSampleCompany : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the desktop tests run on the company database file");
        QCOMPARE(readmeUsers().size(), 3);
    }

    void openSampleCompanyAndSignIn_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("password");
        for (const ReadmeUser& u : readmeUsers())
            QTest::newRow(qPrintable(u.id)) << u.id << u.password;
    }
    void openSampleCompanyAndSignIn() {
        QFETCH(QString, userId);
        QFETCH(QString, password);
        DesktopFixture fx;
        // The program folder as the build stages it: the sample beside the empty database.
        const QString stage = qEnvironmentVariable("LEDGER_STAGE_DIR");
        const QString sample = fx.folder() + QStringLiteral("/sample.tdb");
        QVERIFY(QFile::copy(stage + QStringLiteral("/sample.tdb"), sample));
        QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(QDir().mkpath(fx.folder() + QStringLiteral("/item_picture")));

        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.onForm("mm_frmSelectDB", [](QDialog& d) {
            auto* b = d.findChild<QPushButton*>(QStringLiteral("btnOpenSampleCompany"));
            QVERIFY(b);
            b->click();
        });
        script.answerFile(sample);
        script.onForm("password", typeLogin(userId, password));
        const bool started = fx.start();
        QVERIFY2(started, qPrintable(script.messages().join(u'\n')));

        // The open dialog looked for the sample in the program folder.
        const QList<Dialogs::Call> opened = script.calls(Dialogs::CallKind::OpenFile);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).title, QStringLiteral("Select Sample Company's Database"));
        QVERIFY2(opened.at(0).text.contains(QStringLiteral("sample*.tdb")),
                 qPrintable(opened.at(0).text));
        const QFileInfo start(opened.at(0).defaultText);
        QCOMPARE(start.fileName(), QStringLiteral("sample*.tdb"));
        QCOMPARE(QDir(start.absolutePath()).entryList({start.fileName()}, QDir::Files),
                 QStringList{QStringLiteral("sample.tdb")});

        QCOMPARE(fx.ini(QStringLiteral("Access"), QStringLiteral("DBName")), sample);
        QCOMPARE(fx.ini(QStringLiteral("IMAGE DIRECTORY"), QStringLiteral("PATH")),
                 fx.folder() + QStringLiteral("/item_picture/"));
        QCOMPARE(desk::gPicturePath, fx.folder() + QStringLiteral("/item_picture"));
        QCOMPARE(desk::gUserId, userId);
        // The sales counter does not see costs; the administrator and the warehouse do.
        QCOMPARE(desk::gAllowCostView, userId != QLatin1String("MARY"));
    }

    // The sample comes with its number format: from the first start on, amounts show their
    // cents, without a save of the program options first.
    void amountsShowTheirDecimals() {
        DesktopFixture fx;
        const QString sample = fx.folder() + QStringLiteral("/sample.tdb");
        QVERIFY(QFile::copy(
            qEnvironmentVariable("LEDGER_STAGE_DIR") + QStringLiteral("/sample.tdb"), sample));
        QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
        IniFile::write(fx.configPath(), QStringLiteral("Access"), QStringLiteral("DBName"), sample);
        const ReadmeUser admin = readmeUsers().value(0);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.onForm("password", typeLogin(admin.id, admin.password));
        QVERIFY2(fx.start(), qPrintable(script.messages().join(u'\n')));
        QCOMPARE(Module1::gAmountFormat, QStringLiteral("###,###.00"));
        QCOMPARE(Module1::gUnitCostFormat, QStringLiteral("###,###.00"));
        QCOMPARE(Module1::formatAmount(251.5), QStringLiteral("251.50"));
        auto* customers = qobject_cast<MasterForm*>(
            desk::showScreen(QStringLiteral("ar_frmcust"), fx.window.get()));
        QVERIFY(customers);
        customers->showscreen(QStringLiteral("C00001"));
        auto* limit = customers->findChild<QLineEdit*>(QStringLiteral("txtCreditLimit"));
        QVERIFY(limit);
        QCOMPARE(limit->text(), QStringLiteral("5,000.00"));
        QCOMPARE(script.messages(), QStringList());
    }

    // The sales clerk saves a new invoice: the desktop hands its number to the invoice print
    // program of the Reports folder and starts it, and the program lets her level through its
    // right check (a refusal holds it in its "USER RIGHT" box before it ever registers), takes
    // its place among the running programs, and ends when the desktop lets go of it.
    void clerkSavedInvoicePrints() {
        DesktopFixture fx;
        const QString stage = qEnvironmentVariable("LEDGER_STAGE_DIR");
        const QString sample = fx.folder() + QStringLiteral("/sample.tdb");
        QVERIFY(QFile::copy(stage + QStringLiteral("/sample.tdb"), sample));
        QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(QDir().mkpath(fx.folder() + QStringLiteral("/item_picture")));
        // The staged print program as the installation's own, the program folder's libraries
        // beside it.
        const QString program = fx.reportsFolder() + QStringLiteral("/soinvprint");
        QVERIFY(QFile::copy(stage + QStringLiteral("/Reports/soinvprint"), program));
        QVERIFY(linkStagedLibraries(fx.folder(), stage));
        ReadmeUser clerk;
        for (const ReadmeUser& u : readmeUsers())
            if (u.id == u"MARY")
                clerk = u;
        QVERIFY(!clerk.id.isEmpty());

        // The sample opened from the chooser, as a new installation does.
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.onForm("mm_frmSelectDB", [](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("btnOpenSampleCompany"))->click();
        });
        script.answerFile(sample);
        script.onForm("password", typeLogin(clerk.id, clerk.password));
        QVERIFY2(fx.start(), qPrintable(script.messages().join(u'\n')));
        auto* form = qobject_cast<SalesInvoiceForm*>(
            desk::showScreen(QStringLiteral("so_frmsoinv"), fx.window.get()));
        QVERIFY(form);
        // The sample asks for the customer at Add: she picks one from the search.
        script.onForm(QStringLiteral("ar_frmCustSearch"), [](QDialog& d) {
            desk::gDialogText = QStringLiteral("C00003");
            d.accept();
        });
        press(form, "btnAdd");
        QCOMPARE(form->mode(), 1);
        QTRY_COMPARE(control<QLineEdit>(form, "txtCustName")->text(),
                     QStringLiteral("Riverside Grocers"));
        auto* pages = control<QTabWidget>(form, "bkTab");
        pages->setCurrentIndex(1);
        control<QLineEdit>(form, "txtItemNo")->setText(QStringLiteral("IT00001"));
        form->itemEntry().lookUpLineItem();
        control<QLineEdit>(form, "txtOrder")->setText(QStringLiteral("2"));
        control<QLineEdit>(form, "txtShip")->setText(QStringLiteral("2"));
        form->itemEntry().txtShip_LostFocus();
        form->lineEntry().btnOK_Click();
        pages->setCurrentIndex(2);
        press(form, "btnSave");
        QCOMPARE(form->mode(), 0);
        const QString number = form->keyBox()->text().trimmed();
        QVERIFY(number.startsWith(u"INV"));

        const QString rptIni = report::rptIniPathIn(fx.reportsFolder());
        QCOMPARE(IniFile::read(rptIni, QStringLiteral("InvoicePrint"), QStringLiteral("Number")),
                 number);
        const QList<qint64> started = desk::startedReports();
        QCOMPARE(started.size(), 1);
        const qint64 pid = started.first();
        // However the test ends, the program does not outlive it.
        const auto ended = qScopeGuard([pid] {
            if (report::isProcessAlive(pid))
                ::kill(pid_t(pid), SIGKILL);
        });
        const auto running = [&] {
            return IniFile::read(rptIni, QStringLiteral("Running"), QStringLiteral("soinvprint"));
        };
        // The deadline only catches a program that hangs (or stands refused).
        QTRY_COMPARE_WITH_TIMEOUT(running(), QString::number(pid), 60000);
        QCOMPARE(script.messages(), QStringList());
        IniFile::write(rptIni, QStringLiteral("Running"), QStringLiteral("soinvprint"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!report::isProcessAlive(pid), 60000);
    }

    void wrongPasswordIsRefused() {
        DesktopFixture fx;
        const QString sample = fx.folder() + QStringLiteral("/sample.tdb");
        QVERIFY(QFile::copy(
            qEnvironmentVariable("LEDGER_STAGE_DIR") + QStringLiteral("/sample.tdb"), sample));
        QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
        IniFile::write(fx.configPath(), QStringLiteral("Access"), QStringLiteral("DBName"), sample);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.onForm("password", typeLogin(QStringLiteral("ADMIN"), QStringLiteral("harbor")));
        script.answer(MsgAnswer::Yes);  // "Do you want to Exit?"
        QVERIFY(!fx.start());
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(script.messages().last(), QStringLiteral("Do you want to Exit?"));
    }
};

QTEST_MAIN(TestSampleCompany)
#include "tst_samplecompany.moc"
