#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "common/lookup/mm_lookup.h"
#include "desktop/ap/ap_frmvend.h"
#include "desktop/ar/ar_frmTermCode.h"
#include "server/NumberWidths.h"
#include "tests/desktop/ButtonsReached.h"
#include "tests/desktop/CaptionChecker.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSurface.h"

// Windows on small screens: a window larger than the screen is kept inside it and scrolls, so
// that every command is reached and nothing is cut; its boxes take no more than the record
// stores.
class TestSmallScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void commandsReached_data();
    void commandsReached();
    void boxesTakeWhatIsStored_data();
    void boxesTakeWhatIsStored();
    void codeBoxesTakeWhatIsStored_data();
    void codeBoxesTakeWhatIsStored();
    void storedLongNameShowsItsStart();
    void customerNameOnOrderShowsItsStart();
    void totalAmountShownOnly();
    void openOrderListHeadingsWhole();
    void salesRepNameWhole_data();
    void salesRepNameWhole();
};

void TestSmallScreens::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestSmallScreens::commandsReached_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("screen");
    for (const QSize& size : {QSize(640, 500), QSize(800, 600)})
        for (const QString& n : desk::screenNames())
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2x%3").arg(n).arg(size.width()).arg(size.height())))
                << n << size;
}

// Every window of the registry, larger than the screen or not: kept inside the screen's area,
// its caption whole in its title bar, each of its buttons (the commands, the ribbons, the
// look-ups of its boxes) inside the screen once scrolled to as Tab scrolls to it, and every
// caption, heading and tab whole at that size.
void TestSmallScreens::commandsReached() {
    QFETCH(QString, name);
    QFETCH(QSize, screen);
    MasterFormFixture fx;
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    std::unique_ptr<QWidget> made(desk::makeScreen(name, nullptr));
    QVERIFY(made);
    QWidget* window = made.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The side menu beside the form too, where the form has one: its widest shape.
    if (auto* menu = window->findChild<QAbstractButton*>(QStringLiteral("ribbonMenu"));
        menu && menu->isVisible())
        for (const char* ribbon : {"ribbonMenu", "ribbonIn"})
            if (auto* r = window->findChild<QAbstractButton*>(QString::fromLatin1(ribbon));
                r && !r->isChecked())
                r->click();
    const QRect area(QPoint(0, 0), screen);
    WindowPlacement::keepInside(window, area);
    QApplication::processEvents();
    QVERIFY2(area.contains(window->frameGeometry()),
             qPrintable(QStringLiteral("window at %1,%2 %3x%4")
                            .arg(window->x())
                            .arg(window->y())
                            .arg(window->width())
                            .arg(window->height())));
    QVERIFY2(WindowPlacement::captionWidth(window) <= window->width(),
             qPrintable(QStringLiteral("\"%1\" needs %2 px, the window has %3")
                            .arg(window->windowTitle())
                            .arg(WindowPlacement::captionWidth(window))
                            .arg(window->width())));
    WindowSurface* surface = WindowSurface::of(window);
    QVERIFY(surface);
    QScrollArea* scroll = surface->scrollArea();
    QWidget* viewport = scroll->viewport();
    const buttonsreached::Reach reach = buttonsreached::buttonsOf(window, *surface, area);
    QVERIFY(reach.buttons > 0);
    QVERIFY2(reach.unreached.isEmpty(), qPrintable(reach.unreached.join(u", ")));
    // The scroll bars only where the window is smaller than its surface.
    if (surface->surface()->width() <= viewport->width())
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    scroll->ensureVisible(0, 0);
    captioncheck::Checker check(window);
    check.captions();
    const QStringList cut = check.faults();
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("\n") + cut.join(u'\n')));
    if (screen == QSize(640, 500))
        window->grab().save(renderPath(QStringLiteral("%1-640x500.png").arg(name)));
}

void TestSmallScreens::boxesTakeWhatIsStored_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("stored");
    QTest::newRow("terms code") << "ar_frmTermCode"
                                << "txtUid" << 6;
    QTest::newRow("terms name") << "ar_frmTermCode"
                                << "txtUname" << 35;
    QTest::newRow("vendor name") << "ap_frmvend"
                                 << "txtUname" << 35;
    QTest::newRow("customer name") << "ar_frmcust"
                                   << "txtUname" << 35;
}

// Typed past its field's size in a new record, a box keeps what the save stores, and the
// save goes through without a word about a column.
void TestSmallScreens::boxesTakeWhatIsStored() {
    QFETCH(QString, form);
    QFETCH(QString, box);
    QFETCH(int, stored);
    MasterFormFixture fx;
    fx.numbering("no_term", 2);
    fx.numbering("no_vendor", 2);
    fx.numbering("no_cust", 2);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    std::unique_ptr<QWidget> made(desk::makeScreen(form, nullptr));
    auto* f = qobject_cast<MasterForm*>(made.get());
    QVERIFY(f);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    click(f, "btnAdd");
    QCOMPARE(f->mode(), 1);
    auto* key = child<QLineEdit>(f, "txtUid");
    auto* entry = child<QLineEdit>(f, qPrintable(box));
    QVERIFY(entry);
    if (entry != key) {
        key->setText(QStringLiteral("W1"));
    }
    entry->setFocus();
    entry->selectAll();
    QTest::keyClicks(entry, QString(60, u'W'));
    QCOMPARE(entry->text().size(), stored);
    if (entry == key)
        setText(f, "txtUname", QStringLiteral("Net 30"));
    click(f, "btnSave");
    for (const QString& m : script.messages())
        QVERIFY2(!m.contains(QStringLiteral("field '")), qPrintable(m));
    QCOMPARE(f->mode(), 0);
    // Outside Add the key box finds stored keys of any length again.
    QVERIFY(key->maxLength() > stored || entry != key);
}

void TestSmallScreens::codeBoxesTakeWhatIsStored_data() {
    QTest::addColumn<QString>("name");
    for (const QString& n : desk::screenNames())
        QTest::newRow(qPrintable(n)) << n;
}

// The code boxes of every screen take no longer a code than the documents and the code tables
// store: a terms code of six characters, a salesperson's and a ship code as their places allow.
void TestSmallScreens::codeBoxesTakeWhatIsStored() {
    QFETCH(QString, name);
    MasterFormFixture fx;
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    std::unique_ptr<QWidget> made(desk::makeScreen(name, nullptr));
    QVERIFY(made);
    const std::pair<const char*, const char*> codes[] = {
        {"txtTerms", "no_term"}, {"txtSalesRep", "no_salesperson"}, {"txtShipVia", "no_shipvia"}};
    QStringList longer;
    for (const auto& [box, source] : codes) {
        const int stored = NumberWidths::limit(QString::fromLatin1(source));
        QVERIFY(stored > 0);
        // Shown only (an inquiry's), a box takes nothing typed.
        for (const QLineEdit* b : made->findChildren<QLineEdit*>(QString::fromLatin1(box)))
            if (!b->isReadOnly() && b->maxLength() > stored)
                longer << QStringLiteral("%1 takes %2, %3 stored")
                              .arg(b->objectName())
                              .arg(b->maxLength())
                              .arg(stored);
    }
    QVERIFY2(longer.isEmpty(), qPrintable(longer.join(u", ")));
}

// A stored name longer than its box shows its beginning.
void TestSmallScreens::storedLongNameShowsItsStart() {
    MasterFormFixture fx;
    const QString name = QStringLiteral("Wuthering Wombat Wholesale of Wellington West");
    fx.db().execute(QStringLiteral("INSERT INTO vendor (uid, uname) VALUES ('V1', ?)"),
                    {name.left(35)});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ap_frmvend>();
    form->showscreen(QStringLiteral("V1"));
    auto* box = child<QLineEdit>(form.get(), "txtUname");
    QCOMPARE(box->text(), name.left(35));
    QCOMPARE(box->cursorPosition(), 0);
}

// The customer's name the order looks up shows its beginning in its box.
void TestSmallScreens::customerNameOnOrderShowsItsStart() {
    OrderEntryFixture fx;
    const QString name = QStringLiteral("Wuthering Wombat Wholesale of Wellington Westwards");
    fx.fx.db().execute(QStringLiteral("UPDATE customer SET uname = ? WHERE uid = 'C1'"), {name});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = fx.newOrder();
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(0);
    emit box(form.get(), "txtCustNo")->editingFinished();
    QApplication::processEvents();
    QLineEdit* shown = box(form.get(), "txtCustName");
    QCOMPARE(shown->text(), name);
    QCOMPARE(shown->cursorPosition(), 0);
}

// The vendor payment's total is the sum of its applied lines: shown, not typed into.
void TestSmallScreens::totalAmountShownOnly() {
    MasterFormFixture fx;
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    std::unique_ptr<QWidget> made(desk::makeScreen(QStringLiteral("ap_frmApPay"), nullptr));
    auto* f = qobject_cast<MasterForm*>(made.get());
    QVERIFY(f);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    click(f, "btnAdd");
    auto* total = child<QLineEdit>(f, "txtAmount");
    QVERIFY(total->isReadOnly());
    QCOMPARE(total->focusPolicy(), Qt::NoFocus);
    QCOMPARE(total->palette().color(QPalette::Base), total->palette().color(QPalette::Window));
}

// The sales order's list of open orders shows each column's heading whole (its search number
// included), in the font its heading draws with.
void TestSmallScreens::openOrderListHeadingsWhole() {
    MasterFormFixture fx;
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    std::unique_ptr<QWidget> made(desk::makeScreen(QStringLiteral("so_frmso"), nullptr));
    auto* f = qobject_cast<MasterForm*>(made.get());
    QVERIFY(f);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QStringList cut;
    bool listed = false;
    script.onForm(QStringLiteral("mm_lookup"), [&](QDialog& d) {
        static_cast<lookup::mm_lookup&>(d).Form_Activate();
        d.show();
        QApplication::processEvents();
        for (auto* table : d.findChildren<QTableView*>()) {
            QHeaderView* h = table->horizontalHeader();
            if (!h->isVisible() || !table->model())
                continue;
            listed = true;
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < table->model()->columnCount(); ++i) {
                const QString text = table->model()->headerData(i, Qt::Horizontal).toString();
                if (h->isSectionHidden(i) || text.trimmed().isEmpty())
                    continue;
                QFont font = h->font();
                if (h->highlightSections())
                    font.setBold(true);
                const int need = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
                if (need > h->sectionSize(i))
                    cut << QStringLiteral("%1 needs %2, has %3")
                               .arg(text)
                               .arg(need)
                               .arg(h->sectionSize(i));
            }
        }
        d.reject();
    });
    click(f, "btnList");
    QVERIFY(listed);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"; ")));
}

void TestSmallScreens::salesRepNameWhole_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("sales order") << "so_frmso";
    QTest::newRow("invoice") << "so_frmsoinv";
    QTest::newRow("credit memo") << "so_frmsocrd";
}

// The salesperson's name the header looks up beside its code is shown whole, in the font its
// label draws with: wrapped at word boundaries where the code's row has no room for it, its
// first line on the code's row, over nothing else the header draws.
void TestSmallScreens::salesRepNameWhole() {
    QFETCH(QString, form);
    MasterFormFixture fx;
    fx.numbering("no_salesorder", 1, "SO", 6, 1);
    fx.numbering("no_salesinvoice1", 1, "IN", 6, 1);
    fx.numbering("no_salescm", 1, "CM", 6, 1);
    const QString name = QStringLiteral("Walter Wendell-Whitmore of Westbrook Wholesale");
    fx.db().execute(QStringLiteral("INSERT INTO employee (uid, uname) VALUES ('WW', ?)"), {name});
    fx.db().execute(QStringLiteral(
        "INSERT INTO customer (uid, uname, salesperson) VALUES ('C1', 'Harbor Tools', 'WW')"));
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    std::unique_ptr<QWidget> made(desk::makeScreen(form, nullptr));
    auto* f = qobject_cast<MasterForm*>(made.get());
    QVERIFY(f);
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    click(f, "btnAdd");
    QCOMPARE(f->mode(), 1);
    // The customer's salesperson comes with the customer.
    QLineEdit* customer = box(f, "txtCustNo");
    customer->setFocus();
    customer->setText(QStringLiteral("C1"));
    box(f, "txtCustName")->setFocus();
    auto* shown = child<QLabel>(f, "lblSalesRepName");
    QTRY_COMPARE(shown->text(), name);
    f->scrollArea()->ensureWidgetVisible(shown);
    f->grab().save(renderPath(form + QStringLiteral("-salesrep.png")));

    const QRect room = shown->contentsRect();
    const int flags = int(shown->alignment()) | (shown->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = shown->fontMetrics().boundingRect(room, flags, name);
    QVERIFY2(room.contains(needed), qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                                                   .arg(needed.width())
                                                   .arg(needed.height())
                                                   .arg(room.width())
                                                   .arg(room.height())));
    const QRect code(box(f, "txtSalesRep")->mapTo(f, QPoint(0, 0)), box(f, "txtSalesRep")->size());
    const QRect drawn(shown->mapTo(f, needed.topLeft()), needed.size());
    const int firstLine = drawn.top() + shown->fontMetrics().height() / 2;
    QVERIFY(firstLine > code.top() && firstLine < code.bottom());
    for (auto* w : shown->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == shown || w->isHidden())
            continue;
        const QRect other(w->mapTo(f, QPoint(0, 0)), w->size());
        QVERIFY2(!other.intersects(drawn), qPrintable(w->objectName()));
    }
}

QTEST_MAIN(TestSmallScreens)
#include "tst_smallscreens.moc"
