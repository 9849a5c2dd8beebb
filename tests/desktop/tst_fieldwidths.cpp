#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/MenuRows.h"
#include "desktop/Screens.h"
#include "desktop/mm_frmSelectDB.h"
#include "desktop/mm_frmmain.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

// Every screen of the desktop on a new company, opened at its default size: each entry box is
// wide enough for the longest value its field holds (desk::fields: a code of the box's length
// in "W", the widest number of its kind, a date), each caption fits its control, no two
// controls lie over each other, and each window is owned by the main window. The main window
// shows all its menus at its default size, and the company chooser all of itself.
class TestFieldWidths : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void screen_data();
    void screen();
    void ownedByMainWindow();
    void mainWindowMenus();
    void companyChooser();
};

namespace {

// Brings the pages that hold the widget to the front, without the page controls' handlers.
void bringToFront(QWidget* w, QWidget* form) {
    for (QWidget* p = w; p && p != form; p = p->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->currentWidget() != p) {
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentWidget(p);
        }
    }
    QApplication::processEvents();
}

QString where(const QWidget* w, const QWidget* form) {
    QStringList names;
    for (const QWidget* p = w; p && p != form; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(u"qt_"))
            names.prepend(p->objectName());
    return names.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : names.join(u'/');
}

// The text a control draws: an access key's "&" is not drawn, "&&" draws one.
QString drawn(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

int widest(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : text.split(u'\n'))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

// A part of a compound control (a combo box's line edit, a grid's viewport, a page control's
// tab bar) is judged with its control, not on its own.
// The area that scrolls an entry form on a small screen holds all of the form: it is the
// form's frame, not a control.
bool isFormScroll(const QWidget* w) {
    return w->objectName() == u"formScroll";
}

bool insideCompound(const QWidget* w, const QWidget* form) {
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            (qobject_cast<const QAbstractScrollArea*>(p) && !isFormScroll(p)))
            return true;
    return false;
}

class Checker {
public:
    explicit Checker(QWidget* form) : m_form(form) {}

    // What the controls in front show now.
    void check() {
        for (QWidget* w : m_form->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->width() <= 0 || insideCompound(w, m_form))
                continue;
            if (auto* e = qobject_cast<QLineEdit*>(w))
                box(e);
            else if (auto* c = qobject_cast<QComboBox*>(w))
                combo(c);
            else if (auto* l = qobject_cast<QLabel*>(w))
                label(l);
            else if (auto* b = qobject_cast<QPushButton*>(w))
                button(b, QStyle::SE_PushButtonContents);
            else if (auto* cb = qobject_cast<QCheckBox*>(w))
                button(cb, QStyle::SE_CheckBoxContents);
            else if (auto* r = qobject_cast<QRadioButton*>(w))
                button(r, QStyle::SE_RadioButtonContents);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                groupBox(g);
            else if (auto* v = qobject_cast<QAbstractItemView*>(w))
                headings(v);
            if (auto* g = qobject_cast<grid::SpreadGrid*>(w))
                columns(g);
        }
        overlaps();
        cutOff();
    }

    // The window's caption whole in its title bar.
    void title() {
        const int need = WindowPlacement::captionWidth(m_form);
        if (need > m_form->width())
            fault(QStringLiteral("window caption"), QStringLiteral("\"%1\" needs %2 px, has %3")
                                                        .arg(m_form->windowTitle())
                                                        .arg(need)
                                                        .arg(m_form->width()));
    }

    // Every page of every page control in turn.
    void everyPage() {
        title();
        check();
        for (QTabWidget* tabs : m_form->findChildren<QTabWidget*>()) {
            QWidget* was = tabs->currentWidget();
            for (int i = 0; i < tabs->count(); ++i) {
                bringToFront(tabs->widget(i), m_form);
                if (tabs->widget(i)->isVisible())
                    check();
            }
            bringToFront(was, m_form);
        }
    }

    QStringList faults() const { return m_faults.values(); }

private:
    void fault(const QString& at, const QString& what) {
        if (!m_faults.contains(at))
            m_faults.insert(at, at + QStringLiteral(": ") + what);
    }
    void tooNarrow(const QWidget* w, const QString& text, int need, int have) {
        fault(where(w, m_form), QStringLiteral("\"%1\" needs %2 px, has %3")
                                    .arg(QString(text).replace(u'\n', u' '))
                                    .arg(need)
                                    .arg(have));
    }

    void box(QLineEdit* e) {
        const QString value = desk::fields::widestValue(e);
        if (value.isEmpty())
            return;
        // The box shows the value, for a look at the screen (its form is not told).
        if (e->text() != value) {
            const QSignalBlocker quiet(e);
            e->setText(value);
            e->setCursorPosition(0);
        }
        const int need = desk::fields::neededWidth(e), have = desk::fields::textRoom(e);
        if (need > have)
            tooNarrow(e, value, need, have);
    }
    void combo(QComboBox* c) {
        if (c->isEditable() && c->lineEdit()) {
            const QString value = desk::fields::widestValue(c->lineEdit());
            const int need = desk::fields::neededWidth(c->lineEdit());
            if (!value.isEmpty() && need > c->lineEdit()->width() - 4)
                tooNarrow(c, value, need, c->lineEdit()->width() - 4);
        }
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        const int have =
            c->style()
                ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
                .width() -
            2 * 2;
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i);
            // An entry longer than its box (a printer's name) is given whole as its tool tip.
            if (c->itemData(i, Qt::ToolTipRole).toString() == text)
                continue;
            if (const int need = c->fontMetrics().horizontalAdvance(text); need > have)
                tooNarrow(c, text, need, have);
        }
    }
    void label(QLabel* l) {
        const QString text = l->buddy() ? drawn(l->text()) : l->text();
        if (text.trimmed().isEmpty() || l->wordWrap() || Qt::mightBeRichText(text))
            return;
        const int need = widest(l->fontMetrics(), text);
        const int have = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
        if (need > have)
            tooNarrow(l, text, need, have);
    }
    void button(QAbstractButton* b, QStyle::SubElement contents) {
        const QString text = drawn(b->text());
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        const int have = b->style()->subElementRect(contents, &opt, b).width();
        if (const int need = widest(b->fontMetrics(), text); need > have)
            tooNarrow(b, text, need, have);
    }
    void groupBox(QGroupBox* g) {
        const QString text = drawn(g->title());
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.textAlignment = g->alignment();
        const QRect caption =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const int have = g->rect().right() - caption.left();
        if (const int need = g->fontMetrics().horizontalAdvance(text); need > have)
            tooNarrow(g, text, need, have);
    }
    void headings(QAbstractItemView* v) {
        auto* table = qobject_cast<QTableView*>(v);
        QHeaderView* h = table ? table->horizontalHeader() : nullptr;
        if (!h || !h->isVisible() || !v->model())
            return;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < v->model()->columnCount(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
                continue;
            const QString text = v->model()->headerData(i, Qt::Horizontal).toString();
            if (text.trimmed().isEmpty())
                continue;
            const QVariant font = v->model()->headerData(i, Qt::Horizontal, Qt::FontRole);
            QFont drawnWith = font.isValid() ? font.value<QFont>() : h->font();
            if (h->highlightSections())
                drawnWith.setBold(true);
            const int need = widest(QFontMetrics(drawnWith), text) + 2 * margin;
            if (need > h->sectionSize(i))
                tooNarrow(v, QStringLiteral("column %1 %2").arg(i + 1).arg(text), need,
                          h->sectionSize(i));
        }
    }

    // The grid's columns that show a field's values, each as wide as the longest one.
    void columns(grid::SpreadGrid* g) {
        const QMap<int, QString> fitted = desk::fields::fittedColumns(*g);
        // For a look at the screen, an empty grid shows a line of the longest values.
        if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR") && g->maxRows() == 0) {
            const QSignalBlocker quiet(g);
            g->setMaxRows(1);
            for (auto it = fitted.cbegin(); it != fitted.cend(); ++it)
                g->setText(it.key(), 1, it.value());
            const QMap<int, int> names = desk::fields::nameColumns(*g);
            for (auto it = names.cbegin(); it != names.cend(); ++it)
                g->setText(it.key(), 1, desk::fields::widestName(it.value()));
        }
        for (auto it = fitted.cbegin(); it != fitted.cend(); ++it) {
            if (g->isColumnHidden(it.key() - 1))
                continue;
            const int need = desk::fields::cellWidth(*g, it.value());
            if (const int have = g->columnWidth(it.key() - 1); need > have)
                tooNarrow(g, QStringLiteral("column %1 %2").arg(it.key()).arg(it.value()), need,
                          have);
        }
        // A names column as wide as its longest name, or as the room beside the others.
        const QMap<int, int> names = desk::fields::nameColumns(*g);
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (g->isColumnHidden(it.key() - 1))
                continue;
            const int need =
                std::min(desk::fields::cellWidth(*g, desk::fields::widestName(it.value())),
                         desk::fields::nameRoom(*g, it.key()));
            if (const int have = g->columnWidth(it.key() - 1); need > have)
                tooNarrow(g, QStringLiteral("column %1 names").arg(it.key()), need, have);
        }
        // Every column shown under a heading is one of them.
        for (int c = 1; c <= g->maxCols(); ++c) {
            if (g->isColumnHidden(c - 1) || g->columnWidth(c - 1) <= 0 ||
                g->getText(c, 0).trimmed().isEmpty() || fitted.contains(c) || names.contains(c))
                continue;
            fault(where(g, m_form) + QStringLiteral(" column %1").arg(c),
                  QStringLiteral("\"%1\" is not fitted to its values")
                      .arg(g->getText(c, 0).replace(u'\n', u' ')));
        }
    }

    // Where a control draws: a caption where its text is, any other control all of it.
    QRect drawnRect(QWidget* w) const {
        QRect r(w->mapTo(m_form, QPoint(0, 0)), w->size());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->pixmap().isNull())
                return r;
            const QString text = l->buddy() ? drawn(l->text()) : l->text();
            if (text.trimmed().isEmpty() || Qt::mightBeRichText(text))
                return {};
            const QRect c = l->contentsRect();
            const int tw = std::min(widest(l->fontMetrics(), text), c.width());
            int x = c.left();
            if (l->alignment() & Qt::AlignRight)
                x = c.right() + 1 - tw;
            else if (l->alignment() & Qt::AlignHCenter)
                x = c.left() + (c.width() - tw) / 2;
            return QRect(w->mapTo(m_form, QPoint(x, 0)), QSize(tw, w->height()));
        }
        if (auto* b = qobject_cast<QCheckBox*>(w); b || qobject_cast<QRadioButton*>(w)) {
            auto* ab = static_cast<QAbstractButton*>(w);
            QStyleOptionButton opt;
            opt.initFrom(ab);
            opt.text = ab->text();
            const QRect c = ab->style()->subElementRect(
                b ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, ab);
            const int right =
                std::min(ab->width(), c.left() + widest(ab->fontMetrics(), drawn(ab->text())));
            return QRect(r.topLeft(), QSize(right, ab->height()));
        }
        return r;
    }
    // A box standing in a caption's blank (a run of spaces left for it), clear of its words.
    static bool inBlank(const std::pair<QWidget*, QRect>& caption, const QRect& box) {
        auto* l = qobject_cast<QLabel*>(caption.first);
        if (!l)
            return false;
        const QString text = l->text();
        const QFontMetrics fm = l->fontMetrics();
        static const QRegularExpression blank(QStringLiteral(" {3,}"));
        for (auto it = blank.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int from =
                caption.second.left() + fm.horizontalAdvance(text.left(m.capturedStart()));
            const int to = caption.second.left() + fm.horizontalAdvance(text.left(m.capturedEnd()));
            if (box.left() >= from && box.right() < to)
                return true;
        }
        return false;
    }
    // Every control whole inside the panel or page that holds it.
    void cutOff() {
        for (QWidget* w : m_form->findChildren<QWidget*>()) {
            if (!w->isVisible() || !isControl(w) || insideCompound(w, m_form) ||
                qobject_cast<QTabBar*>(w->parentWidget()) || w->objectName().startsWith(u"qt_"))
                continue;
            if (!w->parentWidget()->rect().contains(w->geometry()))
                fault(where(w, m_form), QStringLiteral("cut off by its panel"));
        }
    }
    static bool isControl(QWidget* w) {
        return qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) ||
               qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
               qobject_cast<QAbstractSpinBox*>(w) ||
               (qobject_cast<QAbstractScrollArea*>(w) && !isFormScroll(w));
    }
    void overlaps() {
        QList<std::pair<QWidget*, QRect>> shown;
        for (QWidget* w : m_form->findChildren<QWidget*>()) {
            if (!w->isVisible() || !isControl(w) || insideCompound(w, m_form) ||
                qobject_cast<QTabBar*>(w->parentWidget()) || w->objectName().startsWith(u"qt_"))
                continue;
            const QRect r = drawnRect(w);
            if (!r.isEmpty())
                shown.append({w, r});
        }
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                const QRect both = shown[i].second.intersected(shown[j].second);
                if (inBlank(shown[i], shown[j].second) || inBlank(shown[j], shown[i].second))
                    continue;
                if (both.width() > 1 && both.height() > 1) {
                    QString a = where(shown[i].first, m_form), b = where(shown[j].first, m_form);
                    if (b < a)
                        std::swap(a, b);
                    fault(a + QStringLiteral(" x ") + b, QStringLiteral("overlap"));
                }
            }
    }

    QWidget* m_form;
    QMap<QString, QString> m_faults;
};

// Each fault on a line of its own (a test message would be cut), then the verdict.
void report(const QStringList& faults) {
    for (const QString& f : faults)
        qWarning().noquote() << f;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

}  // namespace

void TestFieldWidths::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestFieldWidths::screen_data() {
    QTest::addColumn<QString>("name");
    for (const QString& n : desk::screenNames())
        QTest::newRow(qPrintable(n)) << n;
}

void TestFieldWidths::screen() {
    QFETCH(QString, name);
    MasterFormFixture fx;
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    std::unique_ptr<QWidget> form(desk::makeScreen(name, nullptr));
    QVERIFY(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();
    Checker check(form.get());
    check.everyPage();
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")) {
        int n = 0;
        for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i) {
                bringToFront(tabs->widget(i), form.get());
                form->grab().save(renderPath(QStringLiteral("%1-%2.png").arg(name).arg(n++)));
            }
        if (n == 0)
            form->grab().save(renderPath(name + QStringLiteral(".png")));
    }
    report(check.faults());
}

// Each screen the main window opens stays in front of it: its window is a dialog window (the
// kind the X11 platform names an owner for) whose owner is the main window.
void TestFieldWidths::ownedByMainWindow() {
    MasterFormFixture fx;
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    mm_frmmain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QStringList faults;
    for (const QString& name : desk::screenNames()) {
        QWidget* screen = desk::showScreen(name, &main);
        if (!screen)
            continue;  // a line-entry dialog the forms open modal with their data
        QApplication::processEvents();
        QWindow* window = screen->windowHandle();
        if (!window || window->transientParent() != main.windowHandle() ||
            screen->windowType() != Qt::Dialog)
            faults << name;
        screen->close();
        QApplication::processEvents();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u' ')));
}

// At the main window's default size (640 x 500) every menu is in sight: the menus take as many
// rows as they need, and no row hides a menu behind its extension button.
void TestFieldWidths::mainWindowMenus() {
    MasterFormFixture fx;
    mm_frmmain main;
    main.setWindowState(Qt::WindowNoState);
    main.resize(640, 500);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QApplication::processEvents();
    auto* rows = main.findChild<MenuRows*>();
    QVERIFY(rows);
    QCOMPARE(main.menuWidget(), rows);
    QStringList shown;
    for (QMenuBar* row : rows->rows()) {
        QVERIFY(row->isVisible());
        for (QAction* a : row->actions()) {
            if (!a->isVisible())
                continue;
            const QRect r = row->actionGeometry(a);
            QVERIFY2(r.left() >= 0 && r.right() < row->width(), qPrintable(a->text()));
            shown << a->text();
        }
        const auto* extension =
            row->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(!extension || !extension->isVisible());
    }
    QCOMPARE(shown, (QStringList{"&File", "&A. Account Receivable", "&B. Sales Orders",
                                 "&C. Inventory", "&D. Account Payable", "&E. Purchase Orders",
                                 "&F. Banking", "&G. Company", "&H. Pickticket Generation",
                                 "&I. Trade Show Orders", "&Utilities"}));
    QVERIFY(rows->rows().size() > 1);
    // The rows lie above the toolbar, each below the one before.
    for (qsizetype i = 1; i < rows->rows().size(); ++i)
        QCOMPARE(rows->rows()[i]->y(), rows->rows()[i - 1]->geometry().bottom() + 1);
    QVERIFY(main.centralWidget()->y() >= rows->geometry().bottom());
    // A maximized window of the same menus wants fewer rows.
    QVERIFY(rows->heightForWidth(1600) < rows->heightForWidth(640));
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
        main.grab().save(renderPath(QStringLiteral("mm_frmmain-640x500.png")));
}

// The company chooser shows all of itself: every control inside the window, captions whole.
void TestFieldWidths::companyChooser() {
    DesktopFixture fx;
    mm_frmSelectDB chooser;
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QApplication::processEvents();
    Checker check(&chooser);
    check.check();
    QStringList faults = check.faults();
    // Its size is its contents': the window cannot be made smaller than they need.
    QCOMPARE(chooser.minimumSize(), chooser.layout()->sizeHint());
    QCOMPARE(chooser.size(), chooser.layout()->sizeHint());
    for (QWidget* w : chooser.findChildren<QWidget*>()) {
        const QRect r(w->mapTo(&chooser, QPoint(0, 0)), w->size());
        if (w->isVisible() && !chooser.rect().contains(r))
            faults << where(w, &chooser) + QStringLiteral(" is cut off");
    }
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
        chooser.grab().save(renderPath(QStringLiteral("mm_frmSelectDB.png")));
    report(faults);
}

QTEST_MAIN(TestFieldWidths)
#include "tst_fieldwidths.moc"
