#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/Screens.h"
#include "desktop/ar/AccountLookups.h"
#include "server/clsServer.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/page/PrinterCatalog.h"

// Every screen of the desktop on the sample company: no caption, column heading, tab caption
// or box text is wider than the control that shows it, in the font the control draws with.
// Boxes are judged with the records the screen shows from the sample.
class TestCaptionWidths : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fit_data();
    void fit();
};

namespace {

// The desktop signed in as the sample's administrator on a copy of the sample company.
class SampleDesktop {
public:
    SampleDesktop() {
        desk::gIniPath = fx.configPath();
        const QString path = fx.folder() + QStringLiteral("/sample.tdb");
        QFile::copy(qEnvironmentVariable("LEDGER_STAGE_DIR") + QStringLiteral("/sample.tdb"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        auto server = std::make_unique<clsServer>();
        server->setDataSource(path);
        server->setIdentity(QStringLiteral("PC1"), QStringLiteral("ADMIN"));
        desk::gServer = std::move(server);
        desk::gWorkstation = QStringLiteral("PC1");
        desk::gUserId = QStringLiteral("ADMIN");
        desk::gAllowCostView = true;
        desk::gRightCache.allowAll = true;
        Module1::gAmountFormat = QStringLiteral("###,###.00");
    }
    ~SampleDesktop() {
        desk::resetScreens();
        Module1::gAmountFormat.clear();
    }
    QStringList keys(const QString& sql) const {
        QStringList out;
        for (Recordset rs = desk::gServer->Get_sqlResult(sql); !rs.eof(); rs.moveNext())
            out << rs.value(0).toString();
        return out;
    }

    DesktopFixture fx;
};

// The text a control draws: an access key's "&" is not drawn, "&&" draws one.
QString drawn(QString text, bool mnemonic) {
    if (!mnemonic)
        return text;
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

// Brings the pages that hold the widget to the front, without the page controls' own
// handlers (they would load or check something).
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
    return names.join(u'/');
}

class Checker {
public:
    explicit Checker(QWidget* form) : m_form(form) {}

    // The fixed captions, headings and tab captions.
    void captions() {
        for (QWidget* w : m_form->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->width() <= 0)
                continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                label(l);
            else if (auto* b = qobject_cast<QPushButton*>(w))
                button(b, QStyle::SE_PushButtonContents);
            else if (auto* c = qobject_cast<QCheckBox*>(w))
                button(c, QStyle::SE_CheckBoxContents);
            else if (auto* r = qobject_cast<QRadioButton*>(w))
                button(r, QStyle::SE_RadioButtonContents);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                groupBox(g);
            else if (auto* t = qobject_cast<QTabBar*>(w))
                tabs(t);
            else if (auto* h = qobject_cast<QHeaderView*>(w);
                     h && h->orientation() == Qt::Horizontal)
                headings(h);
        }
    }
    // What the boxes show now.
    void boxes() {
        for (QWidget* w : m_form->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->width() <= 0)
                continue;
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (!qobject_cast<QComboBox*>(e->parentWidget()) &&
                    !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                    lineEdit(e, e->displayText());
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                combo(c);
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                label(l);
            }
        }
    }
    // A box judged with a value it shows in the course of an entry (a line's unit).
    void boxValue(const QString& name, const QString& value) {
        for (auto* e : m_form->findChildren<QLineEdit*>(name)) {
            bringToFront(e, m_form);
            if (e->isVisible())
                lineEdit(e, value);
        }
    }

    // Every page of every page control in turn, each laid out as it is shown.
    void everyPage() {
        captions();
        boxes();
        const QList<QTabWidget*> pageControls = m_form->findChildren<QTabWidget*>();
        for (QTabWidget* tabs : pageControls) {
            QList<QWidget*> pages;
            for (int i = 0; i < tabs->count(); ++i)
                pages << tabs->widget(i);
            QWidget* was = tabs->currentWidget();
            for (QWidget* page : std::as_const(pages)) {
                bringToFront(page, m_form);
                if (!page->isVisible())
                    continue;
                captions();
                boxes();
            }
            bringToFront(was, m_form);
        }
    }

    QStringList faults() const {
        QStringList out;
        for (auto f = m_faults.cbegin(); f != m_faults.cend(); ++f)
            out << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                       .arg(f.key(), QString(f->text).replace(u'\n', u' '))
                       .arg(f->need)
                       .arg(f->have);
        return out;
    }

private:
    // One fault a control: the widest text it was found too narrow for.
    void fault(const QWidget* w, const QString& text, int need, int have, int part = 0) {
        QString at = where(w, m_form);
        if (part)
            at += QStringLiteral(" #%1").arg(part);
        auto found = m_faults.find(at);
        if (found == m_faults.end() || found->need - found->have < need - have)
            m_faults.insert(at, {text, need, have});
    }
    void label(QLabel* l) {
        const QString text = drawn(l->text(), l->buddy() != nullptr);
        if (text.trimmed().isEmpty() || l->wordWrap() || Qt::mightBeRichText(text))
            return;
        QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int indent = l->indent();
        if (indent < 0 && l->frameWidth() > 0)
            indent = l->fontMetrics().horizontalAdvance(u'x') / 2 - l->margin();
        if (indent > 0 && (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
            r.setWidth(r.width() - indent);
        const int need = widest(l->fontMetrics(), text);
        if (need > r.width())
            fault(l, text, need, r.width());
    }
    void button(QAbstractButton* b, QStyle::SubElement contents) {
        const QString text = drawn(b->text(), true);
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        const QRect r = b->style()->subElementRect(contents, &opt, b);
        const int need = widest(b->fontMetrics(), text);
        if (need > r.width())
            fault(b, text, need, r.width());
    }
    void groupBox(QGroupBox* g) {
        const QString text = drawn(g->title(), true);
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.textAlignment = g->alignment();
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const int have = g->rect().right() - label.left();
        const int need = g->fontMetrics().horizontalAdvance(text);
        if (need > have)
            fault(g, text, need, have);
    }
    void tabs(QTabBar* t) {
        const int space = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i))
                continue;
            const QString text = drawn(t->tabText(i), true);
            const QRect r = t->tabRect(i);
            // A tab scrolled out of the bar is whole once scrolled to.
            const int need = t->fontMetrics().horizontalAdvance(text) + space;
            const int have = r.width();
            if (need > have)
                fault(t, text, need, have, i + 1);
        }
    }
    void headings(QHeaderView* h) {
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        QAbstractItemModel* m = h->model();
        if (!m)
            return;
        for (int i = 0; i < m->columnCount(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
                continue;
            const QString text = m->headerData(i, Qt::Horizontal).toString();
            if (text.trimmed().isEmpty())
                continue;
            const QVariant font = m->headerData(i, Qt::Horizontal, Qt::FontRole);
            // A header that marks the selected columns draws their headings bold.
            QFont drawnWith = font.isValid() ? font.value<QFont>() : h->font();
            if (h->highlightSections())
                drawnWith.setBold(true);
            const QFontMetrics fm(drawnWith);
            const int need = widest(fm, text) + 2 * margin;
            const int size = h->sectionSize(i);
            const QString what = QStringLiteral("column %1: %2").arg(i + 1).arg(text);
            if (need > size)
                fault(h->parentWidget(), what, need, size, i + 1);
        }
    }
    void lineEdit(QLineEdit* e, const QString& text) {
        if (text.isEmpty())
            return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth =
            e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QMargins m = e->textMargins();
        const int have = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() -
                         m.left() - m.right() - 2 * 2;
        const int need = e->fontMetrics().horizontalAdvance(text);
        if (need > have)
            fault(e, text, need, have);
    }
    void combo(QComboBox* c) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        const int have =
            c->style()
                ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
                .width() -
            2 * 2;
        // A name longer than its box (a printer's) is readable all the same where the box gives
        // it whole as its tool tip, and the open list gives every entry whole.
        const QString current = c->currentText();
        if (!current.isEmpty() && c->fontMetrics().horizontalAdvance(current) > have &&
            c->toolTip() != current)
            fault(c, current, c->fontMetrics().horizontalAdvance(current), have);
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i);
            const int need = c->fontMetrics().horizontalAdvance(text);
            if (text.isEmpty() || need <= have)
                continue;
            if (c->itemData(i, Qt::ToolTipRole).toString() != text)
                fault(c, text + QStringLiteral(" (no tool tip)"), need, have);
            else if (const int open = openListWidth(c);
                     c->view()->fontMetrics().horizontalAdvance(text) > open)
                fault(c, text + QStringLiteral(" (open list)"), need, open);
        }
    }
    // The room for an entry's text in the box's open list.
    static int openListWidth(QComboBox* c) {
        c->showPopup();
        const int room = c->view()->viewport()->width() - 2 * 4;
        c->hidePopup();
        return room;
    }

    struct Fault {
        QString text;
        int need, have;
    };
    QWidget* m_form;
    QMap<QString, Fault> m_faults;
};

}  // namespace

void TestCaptionWidths::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the sample company is a database file");
    // Printers of the test's own, one with a name longer than any printer box.
    page::PrinterCatalog::setForTesting(
        QStringList{QStringLiteral("Office"),
                    QStringLiteral("Warehouse_Labels_Zebra_ZT411_Second_Floor_Dock_4")});
}

// Every screen of the registry, with the records of the sample it shows.
void TestCaptionWidths::fit_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("keys");  // the records shown one after the other
    auto row = [](const char* screen, const char* keys = "") {
        QTest::newRow(screen) << QString::fromLatin1(screen) << QString::fromLatin1(keys);
    };
    row("mm_frmcalendar");
    row("ar_frmTermCode", "SELECT uid FROM terms");
    row("ar_frmShipCode", "SELECT uid FROM shipvia");
    row("ar_frmSalesRep", "SELECT uid FROM employee");
    row("mm_prtShipLabel");
    row("mm_frmUserList", "SELECT uid FROM userinfo");
    row("mm_frmUserRight", "SELECT uid FROM usersecuritytable");
    row("mm_NextNoSetup");
    row("mm_CloseSystem");
    row("mm_CompanyInfo");
    row("ar_frmCreditCard", "SELECT transnum FROM ccinfo");
    row("ap_frmCreditCard", "SELECT transnum FROM companyccinfo");
    row("ar_frmCustMemo", "SELECT transnum FROM m_popup");
    row("mm_workstationSetup");
    row("mm_SystemDefault");
    row("mm_setGridWidth");
    row("mm_setTabStop");
    row("ap_frmDefaultDeposit");
    row("ar_frmcustInquiry", "SELECT uid FROM customer");
    row("so_frmFCharge");
    row("so_pTicket");
    row("so_pTicketInv");
    row("so_frmShiptoAdd", "SELECT uid FROM shipto");
    row("so_frmRemarkCode", "SELECT uid FROM soremark");
    row("ar_frmcust", "SELECT uid FROM customer");
    row("ap_frmvend", "SELECT uid FROM vendor");
    row("inv_frmpcode", "SELECT transnum FROM pricecode");
    row("inv_frmStockTracking");
    row("inv_invAdjust", "SELECT invno FROM itemaj");
    row("inv_invCostAdjust", "SELECT invno FROM itemcostaj");
    row("inv_BegInventory");
    row("so_frmso", "SELECT invno FROM so");
    row("so_frmPickticket", "SELECT invno FROM sopick");
    row("so_MatrixInput");
    row("po_MatrixInput");
    row("so_GroupInput");
    row("po_GroupInput");
    row("so_frmsoinv", "SELECT invno FROM soinv WHERE type = 'INV'");
    row("so_frmsocrd", "SELECT invno FROM soinv WHERE type = 'C/M'");
    row("inv_frmitem", "SELECT DISTINCT uid FROM item");
    row("ar_frmqkPay", "SELECT transnum FROM arpayheader WHERE type = 'PAY'");
    row("ar_frmPdc", "SELECT transnum FROM arpayheader WHERE type = 'PDC'");
    row("ar_frmPdcDeposit");
    row("ap_frmApPay", "SELECT transnum FROM apcheck WHERE type = 'PAY'");
    row("ar_frmRefund", "SELECT transnum FROM arpayheader WHERE type = 'RFN'");
    row("ap_frmrefund", "SELECT transnum FROM apcheck WHERE type = 'RFN'");
    row("ar_frmBounce", "SELECT transnum FROM arpayheader WHERE type = 'NSF'");
    row("ar_frmprePay", "SELECT transnum FROM arpayheader WHERE type = 'PRE'");
    row("ap_frmprePay", "SELECT transnum FROM apcheck WHERE type = 'PRE'");
    row("gl_frmBank", "SELECT uid FROM glacct WHERE accttype = 'Bank'");
    row("gl_frmAcct", "SELECT uid FROM glacct WHERE accttype <> 'Bank'");
    row("ba_frmDefaultDeposit");
    row("ba_frmDeposit", "SELECT transnum FROM bankdeposit");
    row("ar_frmBegBal");
    row("ap_frmBegBal");
    row("ar_frmCreditapply", "SELECT invno FROM soinv WHERE type = 'C/M'");
    row("ap_frmDebitapply", "SELECT invno FROM poinv WHERE type = 'D/M'");
    row("ar_frmprepayapply", "SELECT transnum FROM arpayheader WHERE type = 'PRE'");
    row("ap_frmprepayapply", "SELECT transnum FROM apcheck WHERE type = 'PRE'");
    row("ba_frmFundTransfer", "SELECT entryno FROM gljournal WHERE type = 'TRANSFER'");
    row("ba_frmBankRec", "SELECT transnum FROM bankrec");
    row("gl_frmBankInquiry", "SELECT uid FROM glacct WHERE accttype = 'Bank'");
    row("po_frmpo", "SELECT invno FROM po");
    row("po_frmpoinv", "SELECT invno FROM poinv WHERE type = 'INV'");
    row("po_frmpocrd", "SELECT invno FROM poinv WHERE type = 'D/M'");
    row("ar_frmArinv", "SELECT invno FROM soinv WHERE type = 'INV'");
    row("ar_frmArcrd", "SELECT invno FROM soinv WHERE type = 'C/M'");
    row("ap_frmApinv", "SELECT invno FROM poinv WHERE type = 'INV'");
    row("ap_frmApdeb", "SELECT invno FROM poinv WHERE type = 'D/M'");
    // The lists of one customer or vendor the masters open, for the one with the most rows.
    auto most = [](const char* table, const char* where = "1 = 1") {
        return QStringLiteral(
                   "SELECT custno FROM %1 WHERE %2 GROUP BY custno ORDER BY COUNT(*) "
                   "DESC LIMIT 1")
            .arg(QString::fromLatin1(table), QString::fromLatin1(where));
    };
    auto list = [](const char* name, const QString& number) {
        QTest::newRow(qPrintable(QStringLiteral("list ") + QString::fromLatin1(name)))
            << QStringLiteral("list ") + QString::fromLatin1(name) << number;
    };
    list("CustomerMemos", most("m_popup"));
    list("CustomerPayments", most("arpayheader", "type = 'PAY'"));
    list("VendorPayments", most("apcheck", "type = 'PAY'"));
    list("CreditCards", most("ccinfo"));
    list("CustomerInvoices", most("soinv"));
    list("VendorInvoices", most("poinv"));
    list("ShipTo", most("shipto"));
    list("OpenCredit", most("soinv", "balance < -0.009"));
    list("OpenPrepayments", most("arpayheader", "type = 'PRE'"));
    list("PostDatedChecks", most("arpayheader", "type = 'PDC'"));
    list("SalesOrders", most("so"));
    list("PurchaseOrders", most("po"));
}

namespace {

using accountlookups::Listing;

const std::pair<const char*, Listing> kListings[] = {
    {"CustomerMemos", Listing::CustomerMemos},
    {"CustomerPayments", Listing::CustomerPayments},
    {"VendorPayments", Listing::VendorPayments},
    {"CreditCards", Listing::CreditCards},
    {"CustomerInvoices", Listing::CustomerInvoices},
    {"VendorInvoices", Listing::VendorInvoices},
    {"ShipTo", Listing::ShipTo},
    {"OpenCredit", Listing::OpenCredit},
    {"OpenPrepayments", Listing::OpenPrepayments},
    {"PostDatedChecks", Listing::PostDatedChecks},
    {"SalesOrders", Listing::SalesOrders},
    {"PurchaseOrders", Listing::PurchaseOrders},
};

}  // namespace

void TestCaptionWidths::fit() {
    QFETCH(QString, screen);
    QFETCH(QString, keys);
    SampleDesktop desktop;
    Dialogs::Script script;
    // The screens say what they refuse to show (a record of another kind) and go on.
    script.acknowledgeOkBoxes();
    if (screen.startsWith(u"list ")) {
        const QStringList number = desktop.keys(keys);
        QCOMPARE(number.size(), 1);
        Listing listing{};
        for (const auto& [name, l] : kListings)
            if (screen.mid(5) == QLatin1String(name))
                listing = l;
        QStringList faults;
        script.onForm(QStringLiteral("mm_lookup"), [&](QDialog& d) {
            static_cast<lookup::mm_lookup&>(d).Form_Activate();
            d.show();
            QApplication::processEvents();
            Checker check(&d);
            check.everyPage();
            faults = check.faults();
            if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
                d.grab().save(renderPath(screen + QStringLiteral(".png")));
            d.reject();
        });
        accountlookups::showListing(listing, number.first(), nullptr);
        QCOMPARE(script.pending(), 0);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(u'\n')));
        return;
    }
    QVERIFY(desk::hasScreen(screen));
    std::unique_ptr<QWidget> form(desk::makeScreen(screen, nullptr));
    QVERIFY(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();

    Checker check(form.get());
    check.everyPage();
    // A new item's unit, which its document lines carry.
    check.boxValue(QStringLiteral("txtUM"), QStringLiteral("EACH"));
    const QStringList shown = keys.isEmpty() ? QStringList() : desktop.keys(keys);
    for (const QString& key : shown) {
        QVERIFY(QMetaObject::invokeMethod(form.get(), "showscreen", Q_ARG(QString, key)));
        QApplication::processEvents();
        check.everyPage();
    }
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")) {
        int n = 0;
        for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i) {
                bringToFront(tabs->widget(i), form.get());
                form->grab().save(renderPath(QStringLiteral("%1-%2.png").arg(screen).arg(n++)));
            }
        if (n == 0)
            form->grab().save(renderPath(screen + QStringLiteral(".png")));
    }
    const QStringList faults = check.faults();
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(u'\n')));
}

QTEST_MAIN(TestCaptionWidths)
#include "tst_captionwidths.moc"
