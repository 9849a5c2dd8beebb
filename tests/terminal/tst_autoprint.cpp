// The remote order program's print form: its stored choices, the style table against recording
// layouts, Print_So's range, the titles, and the style chooser.
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "FreshTab.h"
#include "HandorderFixture.h"
#include "common/DirectTable.h"
#include "common/preview/fVantorPrint.h"
#include "server/clsServer.h"
#include "terminal/handorder/QueuedOrderPosting.h"
#include "terminal/handorder/SoRecordsets.h"
#include "terminal/handorder/mm_prtinv.h"
#include "ui/Dialogs.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;

namespace {

// The layout names open(true) puts recorders under. A layout missing here is not recorded, so a
// test that expects m_calls to stay empty would not notice it being called.
const QStringList kLayouts = {"printPickReg",    "printPickRegGeneric", "printPickRegBox",
                              "printPickRegLot", "printImpProforma",    "printPickMatrixLandscape",
                              "printSoGrouped",  "mDBStartPrintDoc",    "printPickGrpDesc"};

}  // namespace

// Each test function writes its settings and rows first and then calls open(), because the form
// takes its stored choices while it loads. Results are read back from three places: the sink
// (printed documents), the script (message boxes and dialogues) and veskacc.ini (what the form
// saved).
class TestAutoPrint : public QObject {
    Q_OBJECT

private:
    // Made anew for each test function, so a setting or order of one test never reaches the next.
    // It has to outlive the form, whose table is connected to its database.
    std::unique_ptr<HandorderFixture> m_fx;
    std::unique_ptr<Dialogs::Script> m_script;
    // A guarded pointer: it turns null if the form is destroyed elsewhere, so the delete in
    // cleanup() meets either a live form or null.
    QPointer<handorder::mm_prtinv> m_form;
    // The form is given only this object's address. As a plain member it outlives every form, but
    // it also keeps its jobs from test to test until init() clears them.
    page::RecordingPrintSink m_sink;
    // One call of a recorded layout, with the preview flag it was given.
    struct Call {
        QString layout;
        bool preview;
    };
    QList<Call> m_calls;

    // Builds, loads and shows the form. The sink is set before loading, so nothing can reach a
    // real printer. With record set, calls of the layouts in kLayouts end up in m_calls instead of
    // producing a document.
    void open(bool record = false) {
        m_form = new handorder::mm_prtinv(m_fx->configPath());
        m_form->setPrintSink(&m_sink);
        m_form->Form_Load(std::make_unique<DirectTable>(m_fx->db.connect()));
        // The recorders are added after Form_Load, on the form's own layout table. The name is
        // captured by value because the function is kept and called long after the loop.
        if (record)
            for (const QString& n : kLayouts)
                m_form->layouts().add(n, [this, n](const printframe::LayoutArgs& a) {
                    m_calls.push_back({n, a.preview});
                });
        m_form->show();
    }
    // Finds a control by object name and widget class; both must match, otherwise the result is
    // null, and the tests use it without checking.
    template <class W>
    W* child(const char* name) {
        return m_form->findChild<W*>(QLatin1String(name));
    }
    QString pickingSheet(const QString& key) const { return m_fx->config(u"PICKINGSHEET"_s, key); }
    // A queued order posted as the program posts it: its new number.
    QString postedOrder() {
        // Posts through a server of its own on the fixture's database, signed in as ANN. The order
        // comes from terminal 3 for customer C1: two of A100 and three of B200, one tab-separated
        // line each.
        clsServer server;
        server.setDataSource(m_fx->db.dataSource());
        m_fx->signIn(server);
        FreshTab tab;
        Recordset header, lines;
        // qFatal, here and below, because the QVERIFY macros return without a value and cannot be
        // used in a function that returns a string.
        if (!mf_CreateNewFieldSoHeader(header) || !mf_CreateNewFieldSoDetail(lines))
            qFatal("record sets");
        const QString file = m_fx->queueOrder(3, 30, "A100\t2\r\nB200\t3\r\n");
        const PostingOutcome out =
            QueuedOrderPosting(server, false, {})
                .postQueuedOrder(header, lines, tab.tab,
                                 {3, u"C1"_s, m_fx->queueFolder() + u'/' + file});
        if (!out.posted)
            qFatal("not posted: %s", qPrintable(out.status));
        return out.number;
    }

private slots:
    // A skip in initTestCase skips all test functions of the class, not just this one.
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the form works on the file engine here");
    }
    // The same test object serves all test functions, so what is held by value, the sink and the
    // calls, is cleared by hand.
    void init() {
        m_fx = std::make_unique<HandorderFixture>();
        m_script = std::make_unique<Dialogs::Script>();
        m_sink.clear();
        m_calls.clear();
    }
    void cleanup() {
        // The form goes first, while the script and the fixture's database it works with still
        // exist.
        delete m_form.data();
        m_script.reset();
        m_fx.reset();
    }

    // With no stored choices, loading writes the defaults back: "N" for AutoSoDefault, which
    // selects picking sheets (Option2_1), and both titles. The style key Format is not written.
    void firstLoadWritesDefaults() {
        m_fx->db.db().execute(u"INSERT INTO companyinfo (CompanyName) VALUES ('Tovan Supply')"_s);
        open();
        QCOMPARE(m_form->windowTitle(), u" Remote Sales Order / Picking Sheet Print"_s);
        QCOMPARE(pickingSheet(u"AutoSoDefault"_s), u"N"_s);
        QCOMPARE(pickingSheet(u"PICKINGSHEETTITLE"_s), u"PICKING SHEET"_s);
        QCOMPARE(pickingSheet(u"SALESORDERTITLE"_s), u"SALES ORDER"_s);
        QCOMPARE(pickingSheet(u"Format"_s), QString());
        QVERIFY(child<QRadioButton>("Option2_1")->isChecked());
        QVERIFY(child<QRadioButton>("Option2_1")->font().bold());
        QVERIFY(child<QRadioButton>("Option1_1")->isChecked());
        QVERIFY(child<QRadioButton>("Option1_0")->isHidden());
        QVERIFY(child<QRadioButton>("Option3_0")->isChecked());
        QCOMPARE(child<QLineEdit>("txtHeader")->text(), u"PICKING SHEET"_s);
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), u"Alpha"_s);
    }

    // The counterpart of the first load: stored values win over the defaults. "Y" selects sales
    // orders (Option2_0), and Beta is chosen although Alpha is the first printer.
    void storedChoices() {
        IniFile::write(m_fx->configPath(), u"PICKINGSHEET"_s, u"AutoSoDefault"_s, u"Y"_s);
        IniFile::write(m_fx->configPath(), u"PICKINGSHEET"_s, u"SALESORDERTITLE"_s, u"MY ORDER"_s);
        IniFile::write(m_fx->configPath(), u"AutoSoPrint"_s, u"DefaultPrinter"_s, u"Beta"_s);
        m_fx->db.db().execute(
            u"INSERT INTO so (invno, custno, invdate, ordstatus) VALUES ('000555', 'C1', "
            "'2024-03-15', 0)"_s);
        open();
        QVERIFY(child<QRadioButton>("Option2_0")->isChecked());
        QCOMPARE(child<QLineEdit>("txtOrderHeader")->text(), u"MY ORDER"_s);
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), u"Beta"_s);
        // The automatic print: a sales order under its own title, the form minimised.
        m_form->setRange(u"000555"_s);
        // Variables rather than literals, since Print_So takes both ends of the range by reference
        // and may fill them in, as printSoRange shows.
        QString from = u"000555"_s, to = u"000555"_s;
        m_form->Print_So(false, from, to);
        QCOMPARE(int(m_sink.jobs().size()), 1);
        QVERIFY(m_sink.jobs().front().document.contains(1, u"MY ORDER"_s));
        QCOMPARE(m_sink.jobs().front().request.printer, u"Beta"_s);
        QVERIFY(m_form->isMinimized());
        // No message box may have come up; if one did, its text becomes the failure message.
        QVERIFY2(m_script->messages().isEmpty(), qPrintable(m_script->messages().join(u'\n')));
    }

    // The style table, each style through its real layout: the posted order's page document,
    // printed and previewed, holds the line that tells that layout (the sales orders of the
    // three standard styles are one and the same layout).
    void styleTable_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("picking");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<bool>("minimised");
        const QStringList reg = {u"BACK"_s};  // printPickReg's picking sheet
        const QStringList regOrder = {u"PRICE"_s};
        // Style code, then the marks of its picking sheet, then those of its sales order. The
        // empty code and the lower-case "reg" are expected to give the same marks as REG.
        const QList<std::tuple<const char*, QStringList, QStringList>> rows = {
            {"REG", reg, regOrder},
            {"REGGENERIC", {u"SHIPPING DATE"_s}, {u"SHIPPING DATE"_s}},
            {"REGBOX", {u"Box"_s}, regOrder},
            {"REGLOT", {u"Lot"_s}, regOrder},
            {"IMPPROFORMA", {u"P.O.NO :"_s}, {u"PROFORMA INVOICE"_s}},
            {"GRP", {u"MODIFIED: 0   SHEET TYPE: FULL"_s}, {u"UNIT PRICE"_s, u"DUE DATE"_s}},
            {"GRPDESC", {u"Packed By:"_s}, regOrder},
            {"MATRIXLANDSCAPE", reg, regOrder},
            {"", reg, regOrder},
            {"reg", reg, regOrder},
        };
        for (const auto& [code, pick, order] : rows) {
            const QString c = QLatin1String(code);
            // Each code yields two rows, so ten codes make twenty. Only "GRPDESC picking" expects
            // the form to stay unminimised after printing; "GRPDESC orders" minimises like the
            // rest.
            QTest::addRow("%s picking", code) << c << true << pick << (c != u"GRPDESC");
            QTest::addRow("%s orders", code) << c << false << order << true;
        }
    }
    void styleTable() {
        QFETCH(QString, code);
        QFETCH(bool, picking);
        QFETCH(QStringList, marks);
        QFETCH(bool, minimised);
        const QString number = postedOrder();
        // The style is read from the section AUTOPICKINGSHEET; the key of the same name under
        // PICKINGSHEET is a different setting.
        IniFile::write(m_fx->configPath(), u"AUTOPICKINGSHEET"_s, u"Format"_s, code);
        open();
        // Option2_1 stands for picking sheets and Option2_0 for sales orders. Picking sheets are
        // the default, so only the orders rows change the kind here.
        child<QRadioButton>(picking ? "Option2_1" : "Option2_0")->click();
        // Pages count from 1. The marks are looked for over all pages together, and each must
        // equal a whole text line: for GRP orders, "UNIT PRICE" and "DUE DATE" may stand on
        // different pages. The order number has to be found on at least one page.
        const auto shows = [&](const page::Document& doc) {
            bool numbered = false;
            QStringList all;
            for (int p = 1; p <= doc.pageCount(); ++p) {
                all << doc.textLines(p);
                numbered = numbered || doc.contains(p, number);
            }
            const bool found = std::all_of(marks.begin(), marks.end(),
                                           [&all](const QString& m) { return all.contains(m); });
            // Logs every line of the document, so that a failing row shows what was laid out
            // instead.
            if (!found || !numbered)
                qWarning().noquote() << all.join(u" ~ "_s);
            return found && numbered;
        };
        std::shared_ptr<const page::Document> previewed;
        // Must be registered before Print_So, which opens the preview. The shared pointer keeps
        // the document after the dialogue is gone, and stays null if no preview ever opened.
        m_script->onForm(u"fVantorPrint"_s, [&previewed](QDialog& d) {
            previewed = static_cast<fVantorPrint&>(d).vsPrinter().document();
        });
        QString from = number, to = number;
        // The preview comes first, so that the empty sink and the unminimised form prove it
        // neither printed nor minimised. The print that follows must then account for exactly one
        // job.
        m_form->Print_So(true, from, to);
        QVERIFY(previewed);
        QVERIFY(shows(*previewed));
        QVERIFY(m_sink.jobs().empty());
        QVERIFY(!m_form->isMinimized());
        m_form->Print_So(false, from, to);
        QCOMPARE(int(m_sink.jobs().size()), 1);
        QVERIFY(shows(m_sink.jobs().front().document));
        QCOMPARE(m_form->isMinimized(), minimised);
        QVERIFY2(m_script->messages().isEmpty(), qPrintable(m_script->messages().join(u'\n')));
    }

    // The grouped picking sheets are registered: GRPDESC prints a range without orders to its
    // end, which says that it found nothing, and no "not built yet" message; GRP has its layout.
    void grpDescReached() {
        IniFile::write(m_fx->configPath(), u"AUTOPICKINGSHEET"_s, u"Format"_s, u"GRPDESC"_s);
        open();
        // Checked by name first, so a missing registration fails here and not as a puzzling
        // message later.
        QVERIFY(m_form->layouts().has(u"printPickGrpDesc"_s));
        QVERIFY(m_form->layouts().has(u"mDBStartPrintDoc"_s));
        child<QRadioButton>("Option2_1")->click();
        QString from = u"NONE1"_s, to = u"NONE1"_s;
        // The answer is laid ready beforehand, because the message box comes up inside Print_So.
        m_script->answer(MsgAnswer::Ok);
        m_form->Print_So(false, from, to);
        QCOMPARE(int(m_sink.jobs().size()), 0);
        QCOMPARE(m_script->messages(),
                 QStringList{u"Sales Order No : NONE1 not found! No sales order selected."_s});
    }

    // Empty ends are filled from the two boxes: a and b go in empty and come back as S1 and S9.
    // setRange works the other way, putting its one number into both boxes.
    void printSoRange() {
        open(true);
        auto* from = child<QLineEdit>("txtfrom_0");
        auto* to = child<QLineEdit>("txtfrom_1");
        from->setText(u"S1"_s);
        to->setText(u"S9"_s);
        QString a, b;
        m_form->Print_So(true, a, b);
        QCOMPARE(a, u"S1"_s);
        QCOMPARE(b, u"S9"_s);
        m_form->setRange(u"000123"_s);
        QCOMPARE(from->text(), u"000123"_s);
        QCOMPARE(to->text(), u"000123"_s);
    }

    // Enter in From moves to To; Enter in To starts nothing and stays; the boxes stay white.
    void rangeKeys() {
        // Recording is on so that a print started by Enter would show up in m_calls.
        open(true);
        auto* from = child<QLineEdit>("txtfrom_0");
        auto* to = child<QLineEdit>("txtfrom_1");
        m_form->activateWindow();
        // The application has a focus widget only while one of its windows is active, so the focus
        // checks below need this wait.
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), to);
        QTest::keyClick(to, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), to);
        QVERIFY(m_calls.isEmpty());
        QCOMPARE(m_script->pending(), 0);
        from->setFocus();
        // From has the focus at this point and To has not, so both states are covered.
        QCOMPARE(from->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(to->palette().color(QPalette::Base), QColor(Qt::white));
    }

    // Switching the kind discards typed titles, both of them. A title typed after the switch
    // survives and is stored on closing, which is why the file ends with "PICKING SHEET" and
    // "ORDER ME", not "PICK ME".
    void otherKindResetsTitles() {
        open();
        child<QLineEdit>("txtHeader")->setText(u"PICK ME"_s);
        child<QLineEdit>("txtOrderHeader")->setText(u"ORDER ME"_s);
        child<QRadioButton>("Option2_0")->click();
        QCOMPARE(child<QLineEdit>("txtHeader")->text(), u"PICKING SHEET"_s);
        QCOMPARE(child<QLineEdit>("txtOrderHeader")->text(), u"SALES ORDER"_s);
        QVERIFY(child<QRadioButton>("Option2_0")->font().bold());
        QVERIFY(!child<QRadioButton>("Option2_1")->font().bold());
        child<QLineEdit>("txtOrderHeader")->setText(u"ORDER ME"_s);
        // Index 1 is Beta, the second of the fixture's two printers.
        child<QComboBox>("cmb_printers")->setCurrentIndex(1);
        // Closing is what saves the choices, so the file is read only afterwards.
        QVERIFY(m_form->close());
        QCOMPARE(pickingSheet(u"AutoSoDefault"_s), u"Y"_s);
        QCOMPARE(pickingSheet(u"PICKINGSHEETTITLE"_s), u"PICKING SHEET"_s);
        QCOMPARE(pickingSheet(u"SALESORDERTITLE"_s), u"ORDER ME"_s);
        QCOMPARE(m_fx->config(u"AutoSoPrint"_s, u"DefaultPrinter"_s), u"Beta"_s);
        // The sales order print program's own style key stays untouched.
        QCOMPARE(pickingSheet(u"Format"_s), QString());
    }

    // A stored style that the chooser does not show as selected must survive OK: GRPDESC leaves
    // the list at -1, and confirming without a choice keeps it. Picking REGBOX in the second round
    // replaces it.
    void styleChooser() {
        IniFile::write(m_fx->configPath(), u"AUTOPICKINGSHEET"_s, u"Format"_s, u"GRPDESC"_s);
        open();
        // Registered before the click, as the dialogue runs within it. A failing check in here
        // leaves only this function, not the test.
        m_script->onForm(u"mm_PickSheetStyleSetup"_s, [](QDialog& d) {
            QCOMPARE(d.windowTitle(), u"Select Order/Picking Sheet Style"_s);
            auto* list = d.findChild<QComboBox*>();
            QCOMPARE(list->count(), 6);
            QCOMPARE(list->itemText(5), u"GRP"_s);
            QCOMPARE(list->currentIndex(), -1);
            d.findChild<QPushButton*>(u"btnOK"_s)->click();
        });
        child<QPushButton>("btnSetup")->click();
        QCOMPARE(m_fx->config(u"AUTOPICKINGSHEET"_s, u"Format"_s), u"GRPDESC"_s);
        m_script->onForm(u"mm_PickSheetStyleSetup"_s, [](QDialog& d) {
            auto* list = d.findChild<QComboBox*>();
            list->setCurrentIndex(list->findText(u"REGBOX"_s));
            d.findChild<QPushButton*>(u"btnOK"_s)->click();
        });
        child<QPushButton>("btnSetup")->click();
        QCOMPARE(m_fx->config(u"AUTOPICKINGSHEET"_s, u"Format"_s), u"REGBOX"_s);
        QCOMPARE(pickingSheet(u"Format"_s), QString());
    }

    // Compares nothing; it is there for the picture, which is written only when LEDGER_RENDER_DIR
    // is set.
    void render() {
        open();
        IniFile::write(m_fx->configPath(), u"AUTOPICKINGSHEET"_s, u"Format"_s, u"REG"_s);
        m_script->onForm(u"mm_PickSheetStyleSetup"_s, [](QDialog& d) {
            auto* list = d.findChild<QComboBox*>();
            list->setCurrentIndex(list->findText(u"GRP"_s));
            // Shown and waited for explicitly, so that the picture is taken of a window already on
            // screen.
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            HandorderFixture::render(d, u"handorder-stylechooser"_s);
            d.reject();
        });
        child<QPushButton>("btnSetup")->click();
    }
};

// Supplies a main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestAutoPrint)
#include "tst_autoprint.moc"
