/*
 * Drives the mm_prtinv window on a test database with stored settings, and checks what it selects
 * at start-up, what it saves on leaving, and which layout a print request reaches. The fixture
 * holds the database and settings; open() then builds the window, puts recorders in place of the
 * layouts and runs Form_Load. Settings that start-up reads must therefore be stored before open().
 * Print requests end in the recorder, whose calls the dispatch tests compare with the expected
 * layout name and arguments.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "docprint/sopickprint/PickDispatch.h"
#include "docprint/sopickprint/mm_prtinv.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "ui/WindowPlacement.h"

namespace {

// The names open() hands to the recorder. A layout that a dispatch row expects has to be in this
// list, or the print request would not be recorded under it.
const QStringList kLayouts = {"printPickReg",    "printPickRegGeneric", "printPickRegBox",
                              "printPickRegLot", "printImpProforma",    "printPickMatrixLandscape",
                              "printSoGrouped",  "mDBStartPrintDoc",    "printPickGrpDesc"};

}  // namespace

// The sales order and picking sheet print window: its start-up and stored choices, the server
// agent flag, Exit, and the dispatch table against recording layouts.
class TestSoPickPrint : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fx = std::make_unique<PrintProgramFixture>("sopickprint"); }
    // The window goes first, because Form_Load was given the fixture's database.
    void cleanup() {
        m_form.reset();
        m_fx.reset();
    }

    // The test stores nothing beforehand, so this fixes the defaults: both settings are written as
    // N, picking sheets (Option2_1) are chosen, and the printer is Alpha. Format stays empty;
    // start-up writes no style.
    void firstStartWritesN() {
        open();
        QCOMPARE(m_fx->config("PICKINGSHEET", "Close"), QStringLiteral("N"));
        QCOMPARE(m_fx->config("PICKINGSHEET", "SoDefault"), QStringLiteral("N"));
        QVERIFY(!child<QCheckBox>("Check3")->isChecked());
        QVERIFY(child<QRadioButton>("Option2_1")->isChecked());
        QVERIFY(child<QRadioButton>("Option2_1")->font().bold());
        QVERIFY(!child<QRadioButton>("Option2_0")->font().bold());
        QVERIFY(child<QRadioButton>("Option1_1")->isChecked());
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), QStringLiteral("Alpha"));
        QCOMPARE(m_fx->config("PICKINGSHEET", "Format"), QString());
    }

    // The stored letter is compared by case: y counts as N. Closing the window then writes N over
    // it, since Option2_1 was the choice.
    void lowerCaseYIsNotY() {
        m_fx->setConfig("PICKINGSHEET", "SoDefault", "y");
        m_fx->setConfig("Port1", "Name", "Beta");
        open();
        QVERIFY(child<QRadioButton>("Option2_1")->isChecked());
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), QStringLiteral("Beta"));
        m_form->close();
        QCOMPARE(m_fx->config("PICKINGSHEET", "SoDefault"), QStringLiteral("N"));
    }

    void storedYChoosesSalesOrders() {
        m_fx->setConfig("PICKINGSHEET", "SoDefault", "Y");
        m_fx->setConfig("PICKINGSHEET", "Close", "Y");
        open();
        QVERIFY(child<QRadioButton>("Option2_0")->isChecked());
        QVERIFY(child<QRadioButton>("Option2_0")->font().bold());
        QVERIFY(!child<QRadioButton>("Option2_1")->font().bold());
        QVERIFY(child<QCheckBox>("Check3")->isChecked());
    }

    // Of these values just the one with a capital S turns the flag on: 10S1 does, 10s1 and 1011 do
    // not, and a null value reads as off.
    void serverAgent_data() {
        QTest::addColumn<QVariant>("setting01");
        QTest::addColumn<bool>("agent");
        QTest::newRow("capital S") << QVariant("10S1") << true;
        QTest::newRow("lower s") << QVariant("10s1") << false;
        QTest::newRow("digits") << QVariant("1011") << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void serverAgent() {
        QFETCH(QVariant, setting01);
        QFETCH(bool, agent);
        m_fx->db.db().execute("DELETE FROM set_default WHERE form_name = 'sodefault'");
        m_fx->db.db().execute(
            "INSERT INTO set_default (form_name, setting01) VALUES ('sodefault', ?)", {setting01});
        open();
        QCOMPARE(m_form->serverAgent(), agent);
    }
    void noSoDefaultRowLeavesTheAgentOff() {
        m_fx->db.db().execute("DELETE FROM set_default WHERE form_name = 'sodefault'");
        open();
        QVERIFY(!m_form->serverAgent());
    }

    void exitSavesTheChoices() {
        open();
        m_form->show();
        child<QRadioButton>("Option2_0")->click();
        child<QCheckBox>("Check3")->setChecked(true);
        child<QPushButton>("Command1")->click();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_fx->config("PICKINGSHEET", "SoDefault"), QStringLiteral("Y"));
        QCOMPARE(m_fx->config("PICKINGSHEET", "Close"), QStringLiteral("Y"));
        QCOMPARE(m_fx->handOff("Running", "sopickprint"), QString());
        // Exit does not store the printer, although the combo box shows Alpha by default.
        QCOMPARE(m_fx->config("Port1", "Name"), QString());
    }

    void enterInTheRangeBoxes() {
        open();
        m_form->show();
        // Focus can be checked once the window is exposed; before that focusWidget() may not yet
        // answer with its boxes.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        auto* from = child<QLineEdit>("txtfrom_0");
        auto* to = child<QLineEdit>("txtfrom_1");
        from->setFocus();
        QTest::keyClicks(from, "so1a");
        QCOMPARE(from->text(), QStringLiteral("SO1A"));
        QTest::keyClick(from, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), to);
        // Return in the last box neither moves the focus on nor closes the window.
        QTest::keyClick(to, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), to);
        QVERIFY(m_form->isVisible());
    }

    // The nine codes of the loop run for picking sheets and for orders, and three rows follow
    // where the two kinds differ: 18 + 3 = 21 rows. Codes are matched by case and unknown ones
    // fall back, so grp, xyz and an empty style give printPickReg. GRP for picking sheets is left
    // to groupedPickingSheetsReceiveTheTrimmedRange.
    void dispatch_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("picking");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("second");  // -2: none
        QTest::addColumn<bool>("stays");
        const auto row = [](const char* name, const char* code, bool picking, const char* layout,
                            int second, bool stays) {
            QTest::newRow(name) << code << picking << layout << second << stays;
        };
        for (bool picking : {true, false}) {
            const QByteArray kind = picking ? " picking" : " orders";
            row("REG" + kind, "REG", picking, "printPickReg", -2, false);
            row("REGGENERIC" + kind, "REGGENERIC", picking, "printPickRegGeneric", -2, false);
            row("REGBOX" + kind, "REGBOX", picking, "printPickRegBox", -2, false);
            row("REGLOT" + kind, "REGLOT", picking, "printPickRegLot", -2, false);
            row("IMPPROFORMA" + kind, "IMPPROFORMA", picking, "printImpProforma", -2, false);
            row("MATRIXLANDSCAPE" + kind, "MATRIXLANDSCAPE", picking, "printPickMatrixLandscape", 0,
                false);
            row("grp" + kind, "grp", picking, "printPickReg", -2, false);
            row("empty" + kind, "", picking, "printPickReg", -2, false);
            row("xyz" + kind, "xyz", picking, "printPickReg", -2, false);
        }
        row("GRPDESC picking", "GRPDESC", true, "printPickGrpDesc", -2, true);
        row("GRPDESC orders", "GRPDESC", false, "printPickReg", -2, false);
        row("GRP orders", "GRP", false, "printSoGrouped", -2, true);
    }
    void dispatch() {
        QFETCH(QString, code);
        QFETCH(bool, picking);
        QFETCH(QString, layout);
        QFETCH(int, second);
        QFETCH(bool, stays);
        // An empty optional stands for -2, which keeps it apart from the 0 that MATRIXLANDSCAPE
        // passes.
        const auto expected = [&](bool preview) {
            return args(preview, second == -2 ? std::optional<int>() : second);
        };
        // Both passes share the fixture, so the second window starts from settings the first one
        // left. Check3 is therefore set outright, and open() empties the recorder.
        for (bool closeAfter : {true, false}) {
            open();
            m_form->show();
            // Stored after open(), which shows that the style is read when printing and not at
            // start-up.
            if (!code.isEmpty())
                m_fx->setConfig("PICKINGSHEET", "Format", code);
            child<QRadioButton>(picking ? "Option2_1" : "Option2_0")->setChecked(true);
            child<QCheckBox>("Check3")->setChecked(closeAfter);
            // 1 previews and 0 prints. The preview comes first because it leaves the window as it
            // is, while printing may close or minimize it.
            m_form->btnprint_Click(1);
            QCOMPARE(m_rec.calls.size(), 1);
            QCOMPARE(m_rec.calls.at(0).layout, layout);
            QVERIFY(m_rec.calls.at(0).args == expected(true));
            QVERIFY(m_form->isPrintPreview());
            QVERIFY(m_form->isVisible() && !m_form->isMinimized());
            m_form->btnprint_Click(0);
            QCOMPARE(m_rec.calls.size(), 2);
            QCOMPARE(m_rec.calls.at(1).layout, layout);
            QVERIFY(m_rec.calls.at(1).args == expected(false));
            QVERIFY(!m_form->isPrintPreview());
            // The stays rows keep the window open whatever Check3 says, so this case is tested
            // first.
            if (stays) {
                QVERIFY(m_form->isVisible() && !m_form->isMinimized());
            } else if (closeAfter) {
                QVERIFY(!m_form->isVisible());
                QCOMPARE(m_fx->handOff("Running", "sopickprint"), QString());
                QCOMPARE(m_fx->config("PICKINGSHEET", "Close"), QStringLiteral("Y"));
            } else {
                QVERIFY(m_form->isMinimized());
            }
        }
    }

    // A first start has picking sheets chosen, so no option is clicked. The blanks around the
    // numbers must not reach the layout: ' 100 ' arrives as 100.
    void groupedPickingSheetsReceiveTheTrimmedRange() {
        open();
        m_fx->setConfig("PICKINGSHEET", "Format", "GRP");
        child<QLineEdit>("txtfrom_0")->setText(" 100 ");
        child<QLineEdit>("txtfrom_1")->setText("105 ");
        m_form->btnprint_Click(1);
        QCOMPARE(m_rec.calls.size(), 1);
        QCOMPARE(m_rec.calls.at(0).layout, QStringLiteral("mDBStartPrintDoc"));
        QCOMPARE(m_rec.calls.at(0).args.from, std::optional<QString>("100"));
        QCOMPARE(m_rec.calls.at(0).args.to, std::optional<QString>("105"));
        QVERIFY(m_rec.calls.at(0).args.preview);
    }

    void standardOrderLayoutsAreBuilt() {
        // This window is built without open(), so the names found were registered by its
        // constructor and not by the recorder.
        mm_prtinv form;
        for (const char* name : {"printPickReg", "printPickRegBox", "printPickRegLot",
                                 "printPickRegGeneric", "printImpProforma", "printProFormaVariant"})
            QVERIFY2(form.layouts().has(QString::fromLatin1(name)), name);
    }

    // The window at its designed height, wide enough for its caption (" Sales Order / Picking
    // Sheet Print" is wider than the design), its controls inside it.
    void windowAtItsSize() {
        open();
        const QSize designed = WindowPlacement::pixels(4650, 3585);
        QCOMPARE(m_form->height(), designed.height());
        QCOMPARE(m_form->width(),
                 std::max(designed.width(), WindowPlacement::captionWidth(m_form.get())));
        QVERIFY(m_form->width() > designed.width());
        for (QWidget* w : m_form->findChildren<QWidget*>()) {
            // geometry() is in the parent's coordinates, so just direct children can be compared
            // with the window's rectangle. isHidden() is used because isVisible() is false for the
            // children of a window that is not shown yet.
            if (w->parentWidget() != m_form.get() || w->isHidden())
                continue;
            QVERIFY2(m_form->rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
    }

    void render() {
        const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->db.folder());
        open();
        m_form->show();
        QVERIFY(m_form->grab().save(dir + "/mm_prtinv.png"));
    }

private:
    // The recorder is registered after construction, as the constructor registers layouts of its
    // own, and before Form_Load. On a second call the new window is built before the old one is
    // destroyed.
    void open() {
        m_form = std::make_unique<mm_prtinv>();
        m_rec.calls.clear();
        m_rec.registerAll(m_form->layouts(), kLayouts);
        QVERIFY(m_form->Form_Load(m_fx->database()));
    }
    template <class W>
    W* child(const char* name) {
        W* w = m_form->findChild<W*>(QString::fromLatin1(name));
        // A missing control ends the run here, so callers use the pointer without a check.
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    std::unique_ptr<PrintProgramFixture> m_fx;
    std::unique_ptr<mm_prtinv> m_form;
    LayoutRecorder m_rec;
};

QTEST_MAIN(TestSoPickPrint)
#include "tst_sopickprint.moc"
