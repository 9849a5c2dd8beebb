// The report programs' windows on an X server of the test's own, under a window manager: each
// program's main form made and loaded as its program makes it (on the report program base), on
// a small screen (640 x 500, or the size LEDGER_X11_SCREEN names). Its frame lies inside the
// screen, and each of its controls is either inside the screen or reached by scrolling, whole
// and apart from the others. A report window that comes up under the pointer for a click in
// another window (the double-click in the desktop's report list) takes nothing of that click:
// its printer list stays closed and its first Print click prints.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "common/report/ReportProgram.h"
#include "reports/adjustrpt/inv_rptinvaj.h"
#include "reports/apaged/ap_rptapage.h"
#include "reports/aphistory/ap_rptap1.h"
#include "reports/appayrpt/r_sales.h"
#include "reports/araged/ar_rptarage.h"
#include "reports/bankrecrpt/br_rptbankrec.h"
#include "reports/cmhistory/ar_rptar2.h"
#include "reports/common/OrderList/mm_print.h"
#include "reports/custlabel/prtlabel.h"
#include "reports/custlist/prtcust.h"
#include "reports/custpayrpt/ar_rptcash.h"
#include "reports/custstmt/ar_stment.h"
#include "reports/dailysummary/gl_frmBalSheet.h"
#include "reports/deliveryrpt/so_prtShipsheet.h"
#include "reports/invregister/ar_rptinv.h"
#include "reports/invrpt/inv_rptinvit.h"
#include "reports/itemlist/prtitem.h"
#include "reports/payaging/ar_rptcash.h"
#include "reports/poopenitem/po_poStatus.h"
#include "reports/profitrpt/so_rptprof.h"
#include "reports/purchitem/po_rptpoit.h"
#include "reports/purchperiod/po_pivot.h"
#include "reports/purchvendor/po_rptpo1.h"
#include "reports/reorderrpt/inv_rptreordPoint.h"
#include "reports/salescust/ar_rptar1.h"
#include "reports/salesitem/ar_rptarit.h"
#include "reports/salesperiod/so_pivot.h"
#include "reports/salesrep/ar_rptasp.h"
#include "reports/soopencust/so_soStatuscust.h"
#include "reports/soopenitem/so_soStatus.h"
#include "reports/soshipstatus/so_soBookShip.h"
#include "reports/topsales/mm_rptop10.h"
#include "reports/vendlabel/vndlabel.h"
#include "reports/vendlist/prtvend.h"
#include "reports/voidrpt/mm_rsvoid.h"
#include "tests/common/ReportFixture.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/RenderPath.h"
#include "tests/support/X11WindowSystem.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSurface.h"

using namespace Qt::StringLiterals;

// A report program's main form as its program makes and loads it.
struct Program {
    QString file;
    std::function<QWidget*()> make;
    std::function<void(QWidget*, DirectTable*)> load;
};
Q_DECLARE_METATYPE(Program)

namespace {

// Catches a hang only: each wait ends with the event it waits for.
constexpr int kHangMs = 20000;
const QString kQueue = u"ReportDesk"_s;

template <class Form, class... Args>
Program program(const char* file, Args... args) {
    return {QString::fromLatin1(file), [=] { return static_cast<QWidget*>(new Form(args...)); },
            [](QWidget* form, DirectTable* db) { static_cast<Form*>(form)->Form_Load(db); }};
}

// Every report program of the Reports folder but the document print programs.
QList<Program> reportPrograms() {
    return {program<inv_rptinvaj>("adjustrpt"),
            program<ap_rptapage>("apaged"),
            program<ap_rptap1>("aphistory"),
            program<r_sales>("appayrpt"),
            program<ar_rptarage>("araged", false),
            program<ar_rptarage>("araged15", true),
            program<br_rptbankrec>("bankrecrpt"),
            program<ar_rptar2>("cmhistory"),
            program<prtlabel>("custlabel"),
            program<prtcust>("custlist"),
            program<ar_rptcash>("custpayrpt"),
            program<ar_stment>("custstmt"),
            program<gl_frmBalSheet>("dailysummary"),
            program<so_prtShipsheet>("deliveryrpt"),
            program<ar_rptinv>("invregister"),
            program<inv_rptinvit>("invrpt"),
            program<prtitem>("itemlist"),
            program<mm_print>("openpo", orderlist::OrderListKind::purchases()),
            program<mm_print>("openso", orderlist::OrderListKind::sales()),
            program<payaging::ar_rptcash>("payaging"),
            program<po_poStatus>("poopenitem"),
            program<so_rptprof>("profitrpt"),
            program<po_rptpoit>("purchitem"),
            program<po_pivot>("purchperiod"),
            program<po_rptpo1>("purchvendor"),
            program<inv_rptreordPoint>("reorderrpt"),
            program<ar_rptar1>("salescust"),
            program<ar_rptarit>("salesitem"),
            program<so_pivot>("salesperiod"),
            program<ar_rptasp>("salesrep"),
            program<so_soStatuscust>("soopencust"),
            program<so_soStatus>("soopenitem"),
            program<so_soBookShip>("soshipstatus"),
            program<mm_rptop10>("topsales"),
            program<vndlabel>("vendlabel"),
            program<prtvend>("vendlist"),
            program<mm_rsvoid>("voidrpt")};
}

QString rectText(const QRect& r) {
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect onScreen(const QWidget* w) {
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// The scroll area nearest around a widget.
const QAbstractScrollArea* scrolledBy(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            return area;
    return nullptr;
}

// What the user reads or works: buttons, boxes, lists, grids, and the labels and frames that
// have a caption. The parts of a box (a combo's or spin box's line edit) are the box's.
bool isControl(const QWidget* w) {
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w))
        return true;
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QComboBox*>(w->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    if (auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().trimmed().isEmpty();
    return false;
}

// The least size a control shows itself whole in: a push button its caption, a tick or option
// box its mark and caption, a label its text; boxes, lists and grids show what they hold by
// scrolling it.
QSize leastWhole(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                 : label->minimumSizeHint();
    if (auto* button = qobject_cast<const QPushButton*>(w)) {
        QString caption = button->text();
        caption.remove(u'&');
        return {button->fontMetrics().horizontalAdvance(caption) + 4,
                button->fontMetrics().height()};
    }
    if (qobject_cast<const QAbstractButton*>(w))
        return w->minimumSizeHint();
    return {};
}

// The part of a control that shows something, in its own coordinates: a tick or option box its
// mark and caption (centred in its height), a label its text as aligned; any other control
// the whole of it.
QRect drawnRect(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w); label && !label->wordWrap())
        return label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(),
                                            int(label->alignment()), label->isEnabled(),
                                            label->text());
    if (qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QPushButton*>(w)) {
        // The mark and the caption's line, the taller of the two; the box's focus frame around
        // them is not drawn until it has the focus.
        const int tall = std::max(w->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, w),
                                  w->fontMetrics().height());
        return {0, (w->height() - tall) / 2, std::min(w->sizeHint().width(), w->width()), tall};
    }
    return w->rect();
}

struct Reach {
    int controls = 0;
    bool scrolls = false;
    QStringList outOfSight;  // controls the form itself places outside its window
    QStringList faults;
};

// Each control of the window's surface (not those inside a grid or list), revealed as the
// focus reveals it: inside the surface's visible part and the screen, at least as large as it
// needs to show itself whole, and apart from every other control but those it holds.
Reach controlsOf(QWidget* window, const QRect& screen) {
    Reach reach;
    // The controls lie on the window's surface where it has one, else on the window itself.
    WindowSurface* surface = WindowSurface::of(window);
    QScrollArea* scroll = surface ? surface->scrollArea() : nullptr;
    QWidget* area = surface ? surface->surface() : window;
    reach.scrolls = scroll && (scroll->horizontalScrollBar()->isVisible() ||
                               scroll->verticalScrollBar()->isVisible());
    QList<QWidget*> controls;
    const QRect surfaceArea = area->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isControl(w) || scrolledBy(w) != scroll)
            continue;
        // Placed below the client area, out of sight, as its form has it (reached by Tab).
        if (!surfaceArea.intersects(QRect(w->mapTo(area, QPoint(0, 0)), w->size()))) {
            reach.outOfSight << w->objectName();
            continue;
        }
        controls << w;
    }
    reach.controls = int(controls.size());
    const auto name = [](const QWidget* w) {
        QString caption;
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            caption = b->text();
        else if (auto* l = qobject_cast<const QLabel*>(w))
            caption = l->text();
        return u"%1 %2 \"%3\""_s.arg(QString::fromLatin1(w->metaObject()->className()),
                                     w->objectName(), caption.left(30));
    };
    const QRect view = onScreen(scroll ? scroll->viewport() : window);
    for (QWidget* w : std::as_const(controls)) {
        if (surface) {
            surface->reveal(w);
            QApplication::processEvents();
        }
        const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size().boundedTo(view.size()));
        if (!view.contains(at) || !screen.contains(at))
            reach.faults << name(w) + u" not reached: at "_s + rectText(at);
        const QSize least = leastWhole(w);
        if (w->width() < least.width() || w->height() < least.height())
            reach.faults << name(w) + u" cut: "_s + rectText(w->rect()) + u" of "_s +
                                QString::number(least.width()) + u'x' +
                                QString::number(least.height());
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls.at(i);
            QWidget* b = controls.at(j);
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect overlap =
                drawnRect(a)
                    .translated(a->mapTo(window, QPoint(0, 0)))
                    .intersected(drawnRect(b).translated(b->mapTo(window, QPoint(0, 0))));
            if (overlap.width() > 1 && overlap.height() > 1)
                reach.faults << name(a) + u" overlaps "_s + name(b);
        }
    }
    return reach;
}

}  // namespace

class TestX11ReportWindows : public QObject {
    Q_OBJECT

public:
    explicit TestX11ReportWindows(const OwnXServer& x) : m_x(x) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void windowsOnTheScreen_data();
    void windowsOnTheScreen();
    void doubleClickOpenedReportPrintsAtFirstClick_data();
    void doubleClickOpenedReportPrintsAtFirstClick();

private:
    bool xdo(const QStringList& args);
    bool clickAt(const QPoint& at, int clicks = 1, int delayMs = 0);
    // The program's form made, on the program base, loaded and shown: framed by the window
    // manager and placed again by the program, inside the screen.
    QWidget* start(const Program& p);

    const OwnXServer& m_x;
    QTemporaryDir m_home;
    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<CupsTestServer> m_cups;
    std::unique_ptr<ReportFixture> m_fx;
    std::unique_ptr<QWidget> m_form;
    std::unique_ptr<report::ReportProgram> m_program;
    QStringList m_table;  // one line a program: what its window was
};

void TestX11ReportWindows::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the report programs' forms are shown on the company database file");
    if (m_x.display().isEmpty())
        QSKIP(qPrintable(m_x.error()));
    QVERIFY(m_home.isValid());
    m_desktop = std::make_unique<X11Desktop>(m_x.display(), m_home.path());
    const QString why = m_desktop->start(kHangMs);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // A printer, so that the printer lists hold one.
    m_cups = std::make_unique<CupsTestServer>();
    QVERIFY2(m_cups->isRunning(), qPrintable(m_cups->error()));
    QVERIFY2(m_cups->addQueue(kQueue), qPrintable(m_cups->error()));
    QVERIFY2(m_cups->run(u"lpadmin"_s, {u"-d"_s, kQueue}), qPrintable(m_cups->error()));
}

void TestX11ReportWindows::cleanupTestCase() {
    // What each program's window was, for the report of the run.
    for (const QString& line : std::as_const(m_table))
        qInfo("%s", qPrintable(line));
    m_desktop.reset();
    m_cups.reset();
}

void TestX11ReportWindows::cleanup() {
    m_program.reset();
    m_form.reset();
    report::gReportServer.reset();
    report::gProgramFile.clear();
    m_fx.reset();
}

bool TestX11ReportWindows::xdo(const QStringList& args) {
    return xdotool(m_desktop->environment(), args, nullptr, kHangMs);
}

bool TestX11ReportWindows::clickAt(const QPoint& at, int clicks, int delayMs) {
    QStringList args{u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s};
    if (clicks > 1)
        args << u"--repeat"_s << QString::number(clicks) << u"--delay"_s
             << QString::number(delayMs);
    return xdo(args << u"1"_s);
}

QWidget* TestX11ReportWindows::start(const Program& p) {
    m_fx = std::make_unique<ReportFixture>();
    m_fx->logIn(u"ADMIN"_s, u"ADMIN"_s);
    m_fx->writeHandOffFile({p.file});
    report::gProgramFile = p.file;
    if (!report::initReportProgram(m_fx->reportsFolder))
        return nullptr;
    m_form.reset(p.make());
    m_program = std::make_unique<report::ReportProgram>(m_form.get());
    p.load(m_form.get(), m_program->hasDatabase() ? &m_program->database() : nullptr);
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get(), kHangMs))
        return nullptr;
    X11WindowSystem& x = m_desktop->windows();
    const quint32 id = quint32(m_form->winId());
    const QRect screen = x.screen();
    const auto inside = [&] {
        QApplication::processEvents();
        return x.frameOf(id) != x.clientOf(id) && screen.contains(x.frameOf(id));
    };
    if (!QTest::qWaitFor(inside, kHangMs)) {
        qWarning("the frame at %s on the screen %s", qPrintable(rectText(x.frameOf(id))),
                 qPrintable(rectText(screen)));
        return nullptr;
    }
    QTest::qWait(100);
    return inside() ? m_form.get() : nullptr;
}

void TestX11ReportWindows::windowsOnTheScreen_data() {
    QTest::addColumn<Program>("program");
    for (const Program& p : reportPrograms())
        QTest::newRow(qPrintable(p.file)) << p;
}

// Each report program's window kept inside the screen with its frame, and each of its
// controls inside the screen or reached by scrolling, whole and apart from the others.
void TestX11ReportWindows::windowsOnTheScreen() {
    QFETCH(Program, program);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QWidget* window = start(program);
    QVERIFY(window);
    const QRect screen = m_desktop->windows().screen();
    const Reach reach = controlsOf(window, screen);
    m_table << u"%1: window %2, %3 controls%4, %5"_s.arg(program.file, rectText(onScreen(window)))
                   .arg(reach.controls)
                   .arg(reach.outOfSight.isEmpty() ? QString()
                                                   : u" (out of sight by design: "_s +
                                                         reach.outOfSight.join(u", "_s) + u')')
                   .arg(reach.faults.isEmpty() ? (reach.scrolls ? u"all reached, scrolls"_s
                                                                : u"all inside the screen"_s)
                                               : u"faults: "_s + reach.faults.join(u"; "_s));
    if (WindowSurface* surface = WindowSurface::of(window)) {
        surface->scrollArea()->horizontalScrollBar()->setValue(0);
        surface->scrollArea()->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
    }
    window->grab().save(renderPath(
        u"x11-%1-%2x%3.png"_s.arg(program.file).arg(screen.width()).arg(screen.height())));
    QVERIFY(reach.controls > 0);
    // Only the invoice register's memo-only boxes lie below its client area, out of sight.
    const QStringList outOfSight =
        program.file == u"invregister"_s ? QStringList{u"Check1"_s, u"Check2"_s} : QStringList();
    QCOMPARE(reach.outOfSight, outOfSight);
    QVERIFY2(reach.faults.isEmpty(), qPrintable(reach.faults.join(u"\n"_s)));
}

void TestX11ReportWindows::doubleClickOpenedReportPrintsAtFirstClick_data() {
    QTest::addColumn<bool>("running");
    QTest::newRow("started by the click") << false;
    QTest::newRow("brought forward by the click") << true;
}

// The desktop's report list as the user meets it: its row lies where the report's printer list
// comes up, and the first click of a double-click on it starts the report (shows its window) or
// asks the running report to come forward. The second click lands on the report's window: its
// printer list stays closed, and the first click on Print prints.
void TestX11ReportWindows::doubleClickOpenedReportPrintsAtFirstClick() {
    QFETCH(bool, running);
    Dialogs::Script script;
    QWidget* form = start(program<ar_rptar1>("salescust"));
    QVERIFY(form);
    auto* printers = form->findChild<QComboBox*>(u"cmb_printers"_s);
    QVERIFY(printers && printers->count() > 0);
    const QPoint listAt = printers->mapToGlobal(printers->rect().center());
    if (!running)
        form->hide();

    QWidget list;
    list.setWindowTitle(u"Report list"_s);
    auto* layout = new QVBoxLayout(&list);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* rows = new QTableWidget(1, 1, &list);
    rows->setItem(0, 0, new QTableWidgetItem(u"Sales Report By Customer"_s));
    rows->horizontalHeader()->hide();
    rows->verticalHeader()->hide();
    rows->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(rows);
    list.resize(400, 200);
    int launches = 0;
    connect(rows, &QTableWidget::cellClicked, this, [&] {
        ++launches;
        // As the launcher does: a program not running is started, a running one is asked to
        // come forward through the hand-off file.
        if (running)
            IniFile::write(report::gRptIniPath, u"WindowState"_s, u"Normal"_s, u"salescust"_s);
        else
            form->show();
    });
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&list, kHangMs));
    // The row under the place of the printer list.
    const QPoint rowAt =
        rows->viewport()->mapToGlobal(rows->visualItemRect(rows->item(0, 0)).center());
    list.move(list.pos() + (listAt - rowAt));
    // Where the X server has the row, once the window manager has moved the window: Qt takes
    // the new place as asked, before the window is there.
    const QPoint rowInList =
        rows->viewport()->mapTo(&list, rows->visualItemRect(rows->item(0, 0)).center());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_desktop->windows().clientOf(quint32(list.winId())).topLeft() + rowInList ==
                   listAt;
        },
        kHangMs));
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &list; }, kHangMs));

    // The double-click: its first click starts the report or brings it forward, and its second
    // press comes once the report's window is in front, under the pointer, as it does when the
    // window comes up quickly. The double-click interval is a slow user's, so that the window
    // comes within it on a busy machine too.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(3000);
    const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(interval); });
    QVERIFY(clickAt(listAt));
    QVERIFY(QTest::qWaitFor([&] { return launches >= 1; }, kHangMs));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return QApplication::activeWindow() == form &&
                   QApplication::widgetAt(listAt) == printers;
        },
        kHangMs));
    QVERIFY(clickAt(listAt));
    QCOMPARE(launches, 1);
    QTest::qWait(hints->mouseDoubleClickInterval());
    QVERIFY2(!printers->view()->isVisible(), "the printer list dropped down");

    auto* print = form->findChild<QPushButton*>(u"btnprint"_s);
    QVERIFY(print);
    const int before = int(m_cups->jobs().size());
    QVERIFY(clickAt(print->mapToGlobal(print->rect().center())));
    QVERIFY2(QTest::qWaitFor([&] { return m_cups->jobs().size() > before; }, kHangMs),
             qPrintable(script.messages().join(u" / "_s)));
    QCOMPARE(m_cups->jobs().last().queue, kQueue);
}

int main(int argc, char** argv) {
    const QByteArray size = qgetenv("LEDGER_X11_SCREEN").isEmpty() ? QByteArrayLiteral("640x500")
                                                                   : qgetenv("LEDGER_X11_SCREEN");
    OwnXServer x(size + QByteArrayLiteral("x24"));
    if (!x.display().isEmpty()) {
        qputenv("DISPLAY", x.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    TestX11ReportWindows test(x);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11reportwindows.moc"
