/*
 * Drives the print preview form through its toolbar, page box, zoom, setup and print dialogs and
 * its two exports, then checks the sheet, the preview, the recorded print job or the written file.
 * Most tests start from Loaded, which ties a sheet to a form and lays out its pages. The print
 * sink and the program style are shared by the whole process, so init and cleanup reset both
 * around each test. A modal dialog is handled by a callback given to Dialogs::Script before the
 * call that opens it, because that call returns only once the dialog is done.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/spread/PrinterSetup.h"
#include "common/spread/SpreadPreviewView.h"
#include "common/spread/fS_PrintDlg.h"
#include "common/spread/fS_pagesetup.h"
#include "common/spread/fS_spreadpreview.h"
#include "common/spread/frmViewSheet.h"
#include "common/spread/fspread.h"
#include "tests/ui/page/PdfPages.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;
using grid::SheetModel;

namespace {

// A sheet that prints on `pages` portrait pages: one tall row a page.
void tallRows(SheetModel& s, int pages) {
    s.setMaxCols(3);
    s.setMaxRows(pages);
    s.print.colHeaders = false;
    for (int r = 1; r <= pages; ++r) {
        s.setText(1, r, QStringLiteral("row %1").arg(r));
        // A row this high leaves no space for a second one on a portrait page, so the page count
        // equals the row count; paging checks this before it clicks.
        s.setRowHeight(r, 13000);
    }
}

template <typename T>
T* child(const QWidget& form, const QString& name) {
    // Searches all descendants by object name and type together. T may be a base class, as with
    // QAbstractButton for the toolbar. A missing control is recorded as a failure that names it.
    T* w = form.findChild<T*>(name);
    if (!w)
        QTest::qFail(qPrintable(u"no control "_s + name), __FILE__, __LINE__);
    return w;
}

QString zipEntry(const QString& path, const QString& entry) {
    QProcess unzip;
    // Needs the unzip program on the path; -p writes the entry to standard output instead of to
    // disk. A failed start, a timeout after ten seconds or a nonzero exit code gives an empty
    // string, which then fails the caller's text checks.
    unzip.start(u"unzip"_s, {u"-p"_s, path, entry});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// A loaded preview on a sheet of n pages.
struct Loaded {
    explicit Loaded(int pages = 10) {
        tallRows(sheet, pages);
        form.setSourceSheet(&sheet);
        // The pages are laid out here, so the sheet has to be filled and handed over first.
        form.rebind();
    }
    // The order of these two members matters: they are destroyed in reverse, so the form goes
    // before the sheet whose address it was given.
    SheetModel sheet;
    fS_spreadpreview form;
};

}  // namespace

class TestSpreadPreview : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toolbar_data();
    void toolbar();
    void paging_data();
    void paging();
    void pageBoxAtZero();
    void zoomEntries_data();
    void zoomEntries();
    void doubleClickZoom();
    void zoomButtonSwitches();
    void pageSetupShowsAndWrites_data();
    void pageSetupShowsAndWrites();
    void landscapeChangesThePageCount();
    void rememberedZoom();
    void printDialog_data();
    void printDialog();
    void printDialogCancel();
    void printerSetupLoadsItsModule();
    void printedIntoPdf();
    void exportNothing_data();
    void exportNothing();
    void exportWritesWorkbook();
    void toSheet_data();
    void toSheet();

private:
    page::RecordingPrintSink m_sink;
};

void TestSpreadPreview::init() {
    grid::setSheetPrintSink(&m_sink);
    // The sink lives as long as the test object, so jobs from an earlier test would upset the
    // counts in printDialog and printDialogCancel.
    m_sink.clear();
    fspread::programStyle() = fspread::ProgramStyle();
}

void TestSpreadPreview::cleanup() {
    // This also drops the pointer that printedIntoPdf leaves to its local sink, which no longer
    // exists by now.
    grid::setSheetPrintSink(nullptr);
    fspread::programStyle() = fspread::ProgramStyle();
}

void TestSpreadPreview::toolbar_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The spaces around some captions are part of what is expected, and toolbar wants the same
    // text, spaces included, as the tool tip.
    QTest::newRow("First") << "btnFirst"
                           << "  First";
    QTest::newRow("Previous") << "btnPrevious"
                              << "Previous";
    QTest::newRow("Next") << "btnNext"
                          << "Next  ";
    QTest::newRow("Last") << "btnLast"
                          << "Last  ";
    QTest::newRow("Move To") << "btnMoveTo"
                             << "Move To";
    QTest::newRow("Zoom") << "btnZoom"
                          << "Zoom";
    QTest::newRow("Print") << "btnPrint"
                           << "Print";
    QTest::newRow("Setup") << "btnSetup"
                           << "Setup";
    QTest::newRow("Close") << "btnClose"
                           << "Close";
    QTest::newRow("To Excel") << "btnToExcel"
                              << "To Excel";
    QTest::newRow("To Sheet") << "btnToSheet"
                              << "To Sheet";
}

void TestSpreadPreview::toolbar() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    fS_spreadpreview form;
    QCOMPARE(form.windowTitle(), u"Print Preview"_s);
    auto* b = child<QAbstractButton>(form, name);
    // The buttons have to sit inside the fpSpread1 strip and not merely somewhere on the form.
    QVERIFY(child<QWidget>(form, u"fpSpread1"_s)->isAncestorOf(b));
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->toolTip(), caption);
    QVERIFY(child<SpreadPreviewView>(form, u"fpSpreadPreview1"_s));
}

void TestSpreadPreview::paging_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("zoomIndex");
    QTest::addColumn<QList<QPoint>>("clicks");  // toolbar cells
    QTest::addColumn<QList<int>>("shown");      // current page after each click
    // The points are column and row of the toolbar cell, passed as they are to
    // fpSpread1_ButtonClicked.
    const QPoint first(1, 1), previous(2, 1), next(3, 1), last(4, 1);
    QTest::newRow("next, next, previous")
        << 10 << 7 << QList<QPoint>{next, next, previous} << QList<int>{2, 3, 2};
    QTest::newRow("last, next stays, first")
        << 10 << 7 << QList<QPoint>{last, next, first} << QList<int>{10, 10, 1};
    // With four pages in view a step moves by four: Next goes from 1 to 5, and Previous goes back
    // to 1.
    QTest::newRow("four pages at once: by four")
        << 10 << 12 << QList<QPoint>{next, previous} << QList<int>{5, 1};
    QTest::newRow("one page: nothing moves")
        << 1 << 7 << QList<QPoint>{next, previous, last, first} << QList<int>{1, 1, 1, 1};
    // Column 5 holds no paging button, and column 3 is Next only in row 1, so both clicks must
    // leave page 1 in place.
    QTest::newRow("not a button: nothing")
        << 10 << 7 << QList<QPoint>{QPoint(5, 1), QPoint(3, 2)} << QList<int>{1, 1};
}

void TestSpreadPreview::paging() {
    QFETCH(int, pages);
    QFETCH(int, zoomIndex);
    QFETCH(QList<QPoint>, clicks);
    QFETCH(QList<int>, shown);
    Loaded l(pages);
    QCOMPARE(l.form.printPageCount(), pages);
    // The zoom is set after loading, because a newly loaded form starts at Page Width, index 7.
    // The call names no form and acts on the loaded preview.
    fspread::setPreviewZoom(zoomIndex);
    QList<int> seen;
    for (const QPoint& cell : clicks) {
        l.form.fpSpread1_ButtonClicked(cell.x(), cell.y());
        // The page box has to follow the preview after every click, including clicks that move
        // nothing.
        QCOMPARE(l.form.pageBox().value(), l.form.preview().currentPage());
        seen << l.form.preview().currentPage();
    }
    QCOMPARE(seen, shown);
}

void TestSpreadPreview::pageBoxAtZero() {
    Loaded l(10);
    PageSpinBox& box = l.form.pageBox();
    box.setValue(3);
    QTest::mouseClick(child<QAbstractButton>(l.form, u"btnMoveTo"_s), Qt::LeftButton);
    QCOMPARE(l.form.preview().currentPage(), 3);
    // The box corrects 0 by itself as soon as it is set, before Move To reads it, so the jump
    // below goes to page 1.
    box.setValue(0);
    QCOMPARE(box.value(), 1);  // set back to 1
    l.form.cmdMoveTo();
    QCOMPARE(l.form.preview().currentPage(), 1);
    // The spin buttons wrap round at both ends.
    box.stepBy(-1);
    QCOMPARE(box.value(), 10);
    box.stepBy(1);
    QCOMPARE(box.value(), 1);
}

// The index is the position in the zoom list. View type 2 is a fixed percentage, 3 page width, 4
// page height, 0 the whole page and 5 several pages at once. A percent of 0 means that there is no
// percentage to check.
void TestSpreadPreview::zoomEntries_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("viewType");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("shownAtOnce");
    QTest::newRow("200%") << 0 << 2 << 200 << 1;
    QTest::newRow("10%") << 6 << 2 << 10 << 1;
    QTest::newRow("Page Width") << 7 << 3 << 0 << 1;
    QTest::newRow("Page Height") << 8 << 4 << 0 << 1;
    QTest::newRow("Whole Page") << 9 << 0 << 0 << 1;
    QTest::newRow("Two Pages") << 10 << 5 << 0 << 2;
    QTest::newRow("Six Pages") << 13 << 5 << 0 << 6;
}

void TestSpreadPreview::zoomEntries() {
    QFETCH(int, index);
    QFETCH(int, viewType);
    QFETCH(int, percent);
    QFETCH(int, shownAtOnce);
    Loaded l;
    l.form.resize(800, 600);
    QCOMPARE(int(l.form.preview().viewType()), 3);  // Page Width at load
    fspread::setPreviewZoom(index);
    QCOMPARE(int(l.form.preview().viewType()), viewType);
    if (percent > 0)
        QCOMPARE(l.form.preview().zoomPercent(), percent);
    QCOMPARE(l.form.preview().pagesShown(), shownAtOnce);
    // "Six Pages" at 13 is the last entry, so 14 is the first index past the end.
    fspread::setPreviewZoom(14);  // outside the list: nothing changes
    QCOMPARE(int(l.form.preview().viewType()), viewType);
    // The name of the data row doubles as the expected list text, so renaming a row breaks this
    // check.
    QCOMPARE(fspread::zoomEntries().at(index), QString::fromLatin1(QTest::currentDataTag()));
}

void TestSpreadPreview::doubleClickZoom() {
    Loaded l;
    l.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l.form));
    // Mouse events have to go to the viewport, the child widget that receives them in a scroll
    // area, and not to the preview itself.
    QWidget* area = l.form.preview().viewport();
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(20, 20));
    // A left double click leaves Page Width for a fixed percentage, 125; the right one below then
    // brings 125 down to 100.
    QCOMPARE(int(l.form.preview().viewType()), 2);
    QCOMPARE(l.form.preview().zoomPercent(), 125);
    QTest::mousePress(area, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(area, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseDClick(area, Qt::RightButton, {}, QPoint(20, 20));
    QCOMPARE(l.form.preview().zoomPercent(), 100);
    l.form.cmdClose();
}

void TestSpreadPreview::zoomButtonSwitches() {
    Loaded l;
    l.form.resize(800, 600);
    const double pageWidth = l.form.preview().effectiveZoom();
    // Column 10 is the Zoom button. It does not return to the view it started from: Page Width
    // goes to 100 percent, and the next click goes to the whole page, which is smaller than Page
    // Width in this window.
    l.form.fpSpread1_ButtonClicked(10, 1);  // zoomed in: the printed size
    QCOMPARE(l.form.preview().effectiveZoom(), 100.0);
    l.form.fpSpread1_ButtonClicked(10, 1);  // and out: the whole page
    QCOMPARE(int(l.form.preview().viewType()), 0);
    QVERIFY(l.form.preview().effectiveZoom() < pageWidth);
}

// The boxes take inches and the sheet holds 1440 units to the inch: 0.25 is 360 and 0.50 is 720.
// An empty topBox leaves the box as the dialog filled it. With Cancel the typed 1.00 would be
// 1440, but 360 must remain.
void TestSpreadPreview::pageSetupShowsAndWrites_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("topBox");  // what the user leaves in the top box
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("left");
    QTest::newRow("OK without changes writes 360") << true << "" << 360.0 << 360.0;
    QTest::newRow("OK with 0.50 at the top") << true << "0.50" << 720.0 << 360.0;
    QTest::newRow("Cancel changes nothing") << false << "1.00" << 360.0 << 360.0;
}

void TestSpreadPreview::pageSetupShowsAndWrites() {
    QFETCH(bool, ok);
    QFETCH(QString, topBox);
    QFETCH(double, top);
    QFETCH(double, left);
    Loaded l;
    auto& p = l.sheet.print;
    p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 360;
    QStringList shown;
    Dialogs::Script script;
    // The callback runs inside cmdSetup, so shown is filled only by the time that call returns.
    script.onForm(u"fS_pagesetup"_s, [&](QDialog& d) {
        QCOMPARE(d.windowTitle(), u" Setup"_s);
        for (int i = 0; i < 4; ++i)
            shown << child<QLineEdit>(d, QStringLiteral("pagemargin_%1").arg(i))->text();
        QVERIFY(child<QRadioButton>(d, u"porientation_0"_s)->isChecked());
        QCOMPARE(child<QComboBox>(d, u"Combo1"_s)->currentText(), u"Page Width"_s);
        // Box 2 is the top margin; the other three are left as they were, so left and bottom must
        // still be 360 afterwards.
        if (!topBox.isEmpty())
            child<QLineEdit>(d, u"pagemargin_2"_s)->setText(topBox);
        // Command2_0 is OK and Command2_1 is Cancel.
        QTest::mouseClick(child<QPushButton>(d, ok ? u"Command2_0"_s : u"Command2_1"_s),
                          Qt::LeftButton);
    });
    l.form.cmdSetup();
    QCOMPARE(shown, QStringList(4, u"0.25"_s));
    // The preview shows the pages with the margins now in force: the grid's frame starts at
    // the top margin.
    bool frameAtTop = false;
    for (const page::Op& op : l.form.preview().document()->page(1).ops) {
        // Page operations come in several kinds; get_if gives null for those that are not lines. A
        // horizontal line counts only if both of its ends lie at the top margin.
        if (const auto* line = std::get_if<page::Line>(&op.what))
            frameAtTop = frameAtTop || (line->from.y() == int(top) && line->to.y() == int(top));
    }
    QVERIFY(frameAtTop);
    QCOMPARE(p.marginTop, top);
    QCOMPARE(p.marginLeft, left);
    QCOMPARE(p.marginBottom, 360.0);
    QCOMPARE(p.orientation, 1);
}

void TestSpreadPreview::landscapeChangesThePageCount() {
    SheetModel sheet;
    sheet.setMaxCols(2);
    sheet.setMaxRows(500);
    // Rows of ordinary height are used here, because with one tall row a page the count would not
    // show how many rows fit. A landscape page is lower, takes fewer rows and so needs more pages.
    for (int r = 1; r <= 500; ++r)
        sheet.setText(1, r, QString::number(r));
    fS_spreadpreview form;
    form.setSourceSheet(&sheet);
    form.rebind();
    const int portrait = form.printPageCount();
    Dialogs::Script script;
    script.onForm(u"fS_pagesetup"_s, [](QDialog& d) {
        child<QRadioButton>(d, u"porientation_1"_s)->setChecked(true);
        QTest::mouseClick(child<QPushButton>(d, u"Command2_0"_s), Qt::LeftButton);
    });
    form.cmdSetup();
    QCOMPARE(sheet.print.orientation, 2);
    QVERIFY(form.printPageCount() > portrait);
    QCOMPARE(form.preview().document()->orientation, QPageLayout::Landscape);
    // The page box limit has to be renewed along with the layout, or it would stop short of the
    // added pages.
    QCOMPARE(form.pageBox().maximum(), form.printPageCount());
}

void TestSpreadPreview::rememberedZoom() {
    SheetModel sheet;
    tallRows(sheet, 10);
    {
        // The inner block destroys this form before the next one is created, so that the second
        // load starts from a closed preview.
        fS_spreadpreview form;
        form.setSourceSheet(&sheet);
        form.rebind();
        QCOMPARE(fspread::gPreviewZoomIndex, 7);
        Dialogs::Script script;
        script.onForm(u"fS_pagesetup"_s, [](QDialog& d) {
            child<QComboBox>(d, u"Combo1"_s)->setCurrentIndex(12);  // "Four Pages"
            QTest::mouseClick(child<QPushButton>(d, u"Command2_0"_s), Qt::LeftButton);
        });
        form.cmdSetup();
        QCOMPARE(form.preview().pagesShown(), 4);
        QCOMPARE(form.preview().pagesAcross(), 2);
        QCOMPARE(form.preview().pagesDown(), 2);
        // The choice made in the setup dialog is kept in a global, from which the second opening
        // of the dialog preselects "Four Pages".
        QCOMPARE(fspread::gPreviewZoomIndex, 12);
        QString next;
        script.onForm(u"fS_pagesetup"_s,
                      [&](QDialog& d) { next = child<QComboBox>(d, u"Combo1"_s)->currentText(); });
        form.cmdSetup();
        QCOMPARE(next, u"Four Pages"_s);
        form.cmdClose();
    }
    fS_spreadpreview again;  // loaded anew: "Page Width"
    // Loading a form puts the global back to 7, so a choice lasts only as long as the preview it
    // was made in.
    QCOMPARE(fspread::gPreviewZoomIndex, 7);
    QCOMPARE(int(again.preview().viewType()), 3);
}

// Both strings hold one digit for each option or box. For the desktop, "10110011" reads: column
// headings, grid, border, shadows and smart printing on, the other three off. The string visible
// goes by box number, Check1_0 to Check1_7, so "11110111" hides only Check1_4.
void TestSpreadPreview::printDialog_data() {
    using L = fspread::PrintDialogLayout;
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("sheetHad");    // every option of the sheet on (true) or off before
    QTest::addColumn<QString>("applied");  // col, row, grid, border, data, color, shadows, smart
    QTest::addColumn<QString>("visible");  // which of the eight boxes show
    QTest::newRow("desktop") << int(L::Desktop) << false << "10110011"
                             << "11110111";
    QTest::newRow("options") << int(L::Options) << true << "10000000"
                             << "11110100";
    // The two cases without boxes start from opposite sheets and expect the same result: the
    // options are set by the program and not taken over from the sheet.
    QTest::newRow("buttons only, all on before") << int(L::ButtonsOnly) << true << "10000000"
                                                 << "00000000";
    QTest::newRow("buttons only, all off before") << int(L::ButtonsOnly) << false << "10000000"
                                                  << "00000000";
}

void TestSpreadPreview::printDialog() {
    QFETCH(int, layout);
    QFETCH(bool, sheetHad);
    QFETCH(QString, applied);
    QFETCH(QString, visible);
    auto& style = fspread::programStyle();
    style.printLayout = fspread::PrintDialogLayout(layout);
    style.desktop = style.printLayout == fspread::PrintDialogLayout::Desktop;
    Loaded l(3);
    l.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l.form));
    auto& p = l.sheet.print;
    p.colHeaders = p.rowHeaders = p.grid = p.border = p.useDataMax = p.color = p.shadows =
        p.smartPrint = sheetHad;
    // A value other than 0 is put in first, so that the check for 0 below proves that printing
    // sets it.
    p.printType = 3;
    QString shown;
    const auto press = [&](QDialog& d) {
        QCOMPARE(d.windowTitle(), u" Print"_s);
        for (int i = 0; i < 8; ++i) {
            // isHidden tells whether the box itself was hidden, whatever the state of its parents.
            // A box the layout does not create counts as not shown, too.
            auto* box = d.findChild<QCheckBox*>(QStringLiteral("Check1_%1").arg(i));
            shown += box && !box->isHidden() ? u'1' : u'0';
        }
        QTest::mouseClick(child<QPushButton>(d, u"cmdPrint"_s), Qt::LeftButton);
    };
    Dialogs::Script script;
    if (style.desktop) {
        script.onForm(u"fS_PrintDlg"_s, press);  // modal in the desktop
        l.form.cmdPrint();
    } else {
        l.form.cmdPrint();  // modeless in the report programs
        // cmdPrint returns with the dialog still open, so it is looked up among the form's
        // children and pressed afterwards.
        auto* dialog = l.form.findChild<fS_PrintDlg*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        press(*dialog);
    }
    QCOMPARE(shown, visible);
    QString got;
    for (bool on : {p.colHeaders, p.rowHeaders, p.grid, p.border, p.useDataMax, p.color, p.shadows,
                    p.smartPrint})
        got += on ? u'1' : u'0';
    // Position 7 is masked for the comparison, since applied has 0 there while a sheet that had
    // smart printing on keeps it. The check that follows makes sure that it was kept.
    if (!style.desktop)
        got[7] = u'0';  // the report programs have no smart printing: it stays as it was
    if (!style.desktop && sheetHad)
        QCOMPARE(p.smartPrint, true);
    QCOMPARE(got, applied);
    QCOMPARE(p.printType, 0);
    QCOMPARE(int(m_sink.jobs().size()), 1);
    QCOMPARE(m_sink.jobs().front().document.pageCount(), 3);
    // The macro keeps the event loop running while it waits, so the preview may also close some
    // time after the button was pressed.
    QTRY_VERIFY(!l.form.isVisible());  // Print closes the preview too
    // An override cursor set during printing must have been taken off again.
    QVERIFY(!QApplication::overrideCursor());
}

void TestSpreadPreview::printDialogCancel() {
    fspread::programStyle().desktop = true;
    fspread::programStyle().printLayout = fspread::PrintDialogLayout::Desktop;
    Loaded l(2);
    const auto before = l.sheet.print.header;
    l.sheet.print.grid = false;
    Dialogs::Script script;
    script.onForm(u"fS_PrintDlg"_s, [](QDialog& d) {
        // The box is ticked while the sheet's grid is off, so the grid would come on if Cancel
        // applied the boxes.
        child<QCheckBox>(d, u"Check1_1"_s)->setChecked(true);
        QTest::mouseClick(child<QPushButton>(d, u"cmdCancel"_s), Qt::LeftButton);
    });
    l.form.cmdPrint();
    QVERIFY(!l.sheet.print.grid);
    QVERIFY(l.sheet.print.rowHeaders);  // as the sheet had it
    QVERIFY(m_sink.jobs().empty());
}

// Whether a library whose file name holds name is mapped into this process.
static bool mapped(const char* name) {
    // The kernel lists a process's mapped files here, on Linux only. If the list cannot be opened,
    // the answer is false.
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The Printer Setup button's system dialog comes from a module loaded when it is first shown:
// until then no print support library is bound.
void TestSpreadPreview::printerSetupLoadsItsModule() {
    // This has to come before the dialog is shown, and no earlier test may open it: all tests
    // share one process, and Qt Test runs them in the order of their declaration.
    QVERIFY(!mapped("libQt6PrintSupport"));
    Dialogs::Script script;
    QString shown;
    script.onForm(u"printerSetup"_s, [&](QDialog& d) {
        // The class name is read from the meta object, so the test itself needs no print support
        // header or library, which would defeat the check above.
        shown = QString::fromLatin1(d.metaObject()->className());
        d.reject();
    });
    fspread::showPrinterSetup(nullptr);
    QCOMPARE(shown, u"QPrintDialog"_s);
    QVERIFY(mapped("libledgerprintersetup"));
    QVERIFY(mapped("libQt6PrintSupport"));
}

void TestSpreadPreview::printedIntoPdf() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    page::PdfSink pdf(path);
    grid::setSheetPrintSink(&pdf);
    SheetModel sheet;
    // Four tall rows must become four pages in the file.
    tallRows(sheet, 4);
    QVERIFY(grid::printSheet(sheet));
    QCOMPARE(pdfPageCount(path), 4);
}

void TestSpreadPreview::exportNothing_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("exists");
    // An empty file name is how the script answers Cancel.
    QTest::newRow("Cancel") << "" << false;
    QTest::newRow("a blank name") << "   " << false;
    QTest::newRow("No to the overwrite question") << "old.xlsx" << true;
}

void TestSpreadPreview::exportNothing() {
    QFETCH(QString, answer);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    // Empty and blank answers are passed on unchanged; joined to the folder they would become a
    // path and no longer test a missing name.
    const QString path = answer.trimmed().isEmpty() ? answer : dir.filePath(answer);
    if (exists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    Loaded l(2);
    Dialogs::Script script;
    script.answerFile(path);
    // The overwrite question comes only for a file that exists, so only then is an answer queued.
    if (exists)
        script.answer(MsgAnswer::No);
    l.form.cmdToExcel();
    const auto files = script.calls(Dialogs::CallKind::SaveFile);
    QCOMPARE(files.size(), 1);
    QCOMPARE(files[0].title, u"Save As .."_s);
    QCOMPARE(files[0].text, u"Excel Files (*.xlsx)|*.xlsx|All Files (*.*)|*.*"_s);
    QVERIFY(files[0].defaultText.endsWith(u"/Export"_s));
    const auto boxes = script.calls(Dialogs::CallKind::Message);
    if (exists) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, u"The same file name '"_s + path +
                                    u"' is exist already! Do you want to overwrite?"_s);
        QCOMPARE(boxes[0].title, u"Confirm Overwrite"_s);
        QCOMPARE(boxes[0].defaultAnswer, MsgAnswer::No);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // After No the file must still hold its old bytes.
        QCOMPARE(f.readAll(), QByteArray("old"));
    } else {
        QVERIFY(boxes.isEmpty());
        // Nothing may have been written to the folder either, and no message may have been shown.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
}

void TestSpreadPreview::exportWritesWorkbook() {
    QTemporaryDir dir;
    // The name has no extension, and the workbook is later read from this very path, so the export
    // must not add one.
    const QString path = dir.filePath(u"report"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The empty file makes the export ask before overwriting; the script answers that with Yes and
    // the closing message with Ok.
    f.close();
    Loaded l(2);
    l.sheet.setText(2, 1, u"Select G/L Account"_s);
    Dialogs::Script script;
    script.answerFile(path).answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    l.form.cmdToExcel();
    QCOMPARE(script.messages().last(), u"Report exported successfully"_s);
    QCOMPARE(script.calls(Dialogs::CallKind::Message).last().title, u"Tovan"_s);
    // A workbook is a zip archive that keeps its cell texts in this entry. The third text also
    // shows that a slash comes through unchanged.
    const QString strings = zipEntry(path, u"xl/sharedStrings.xml"_s);
    for (const QString& text : {u"row 1"_s, u"row 2"_s, u"Select G/L Account"_s})
        QVERIFY2(strings.contains(u"<t>"_s + text + u"</t>"_s), qPrintable(strings));
    QVERIFY(!QApplication::overrideCursor());
}

void TestSpreadPreview::toSheet_data() {
    QTest::addColumn<bool>("desktop");
    QTest::newRow("report programs: cells only") << false;
    QTest::newRow("desktop: with the headings") << true;
}

void TestSpreadPreview::toSheet() {
    QFETCH(bool, desktop);
    fspread::programStyle().desktop = desktop;
    Loaded l(3);
    l.sheet.setMaxCols(4);
    // Row 0 is the heading row, so this names column 2. The text in column 4 of row 3 marks the
    // last cell, which shows that the copy reaches the full size of the sheet.
    l.sheet.setText(2, 0, u"Amount"_s);
    l.sheet.setText(4, 3, u"end"_s);
    int cols = 0, rows = 0;
    QString last, heading;
    Dialogs::Script script;
    if (desktop) {
        script.onForm(u"frmViewSheet"_s, [&](QDialog& d) {
            // The cast relies on the form name given to onForm, which must belong to a
            // frmViewSheet.
            auto& view = static_cast<frmViewSheet&>(d);
            QCOMPARE(d.windowTitle(), u" View Sheet"_s);
            cols = view.sheet().maxCols();
            rows = view.sheet().maxRows();
            last = view.sheet().getText(4, 3);
            heading = view.sheet().sheet().colHeading(2);
            QTest::mouseClick(child<QPushButton>(d, u"Command1"_s), Qt::LeftButton);
        });
        l.form.cmdToSheet();
    } else {
        l.form.cmdToSheet();
        // In the report programs the view stays open after cmdToSheet returns, so it is found as a
        // child of the form and closed through its button's handler.
        auto* view = l.form.findChild<frmViewSheet*>();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        cols = view->sheet().maxCols();
        rows = view->sheet().maxRows();
        last = view->sheet().getText(4, 3);
        heading = view->sheet().sheet().colHeading(2);
        view->Command1_Click();
    }
    QCOMPARE(cols, 4);
    QCOMPARE(rows, 3);
    QCOMPARE(last, u"end"_s);
    // Without the headings, column 2 of the copy shows its default letter B.
    QCOMPARE(heading, desktop ? u"Amount"_s : u"B"_s);
    const QString clip = QApplication::clipboard()->text();
    // With headings the text starts with an empty corner cell, then the default letter A for
    // column 1 and "Amount" for column 2, separated by tabs. The report programs must not put that
    // line first.
    QCOMPARE(clip.startsWith(u"\tA\tAmount"_s), desktop);
    QVERIFY(clip.contains(u"row 1"_s));
}

QTEST_MAIN(TestSpreadPreview)
#include "tst_spreadpreview.moc"
