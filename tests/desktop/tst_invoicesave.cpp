#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "base/IniFile.h"

#include "common/SmallDialogs.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

// An entry form a saved document hands off to, until it is built: it tells what it was handed
// and answers as its test says.
class StandInEntry : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString LinkTopic MEMBER linkTopic)

public:
    // The child widgets carry the object names under which they are looked up: the two boxes are
    // read back for the log, and a test can disable btnAdd to make the entry look occupied.
    explicit StandInEntry(const QString& name) {
        setObjectName(name);
        for (const char* b : {"txtTransnum", "txtInvNo"})
            (new QLineEdit(this))->setObjectName(b);
        for (const char* b : {"btnAdd", "btnEdit", "btnExit"})
            (new QPushButton(this))->setObjectName(b);
    }
    // Invokable, so it can be called by name through the meta-object without knowing this class.
    // The three values are kept as one text with its own bars: C1, IN00124 and 10.0 become
    // C1|IN00124|10.
    Q_INVOKABLE void setLinkTopic(const QString& custNo, const QString& invNo, double amount) {
        handed = QStringLiteral("%1|%2|%3").arg(custNo, invNo).arg(amount);
    }
    // linkTopic is filled through the LinkTopic property. handed stays empty when setLinkTopic was
    // not called, which shows as a closing bar in the log line.
    QString linkTopic, handed;
};

// The save of the invoice and credit memo forms: the checks, the record sets they hand to the
// postings (signs, line numbers, split, dates) and the posting under the stock update lock.
class TestInvoiceSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newAutoNumberInvoice_data();
    void newAutoNumberInvoice();
    void refusedPostingKeepsTheEntry();
    void stagedForTheServerAgent();
    void emptyGrid();
    void creditMemoIntoDamageRefused();
    void creditMemoRecords();
    void lineRecords();
    void layouts_data();
    void layouts();
    void split_data();
    void split();
    void discountDateNoDate();
    void depositBeforeCredit();
    void creditPaymentThenPrint();
    void paymentEntryBusy();
    void editedInvoiceNoFollowUp();
    void creditApplied_data();
    void creditApplied();

private:
    // A new document of customer C1 with the lines (item, shipped), on the totals page.
    std::unique_ptr<SalesInvoiceForm> documentOf(bool creditMemo,
                                                 const QList<QPair<QString, QString>>& lines) {
        // The policy alone decides between invoice and credit memo; the steps below are the same
        // for both.
        auto form = std::make_unique<SalesInvoiceForm>(
            creditMemo ? SalesInvoicePolicy::creditMemoPolicy() : SalesInvoicePolicy::invoice());
        form->show();
        click(form.get(), "btnAdd");
        // Customer and sales rep are typed straight into their boxes, with no lookup run here, so
        // the name is given as well as the number.
        box(form.get(), "txtCustNo")->setText("C1");
        box(form.get(), "txtCustName")->setText("Harbor Tools");
        box(form.get(), "txtSalesRep")->setText("AL");
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
        // The order of the steps counts: the item is looked up before quantities are typed, and
        // leaving the ship box comes before OK puts the line into the grid. The handlers are
        // called directly, so no test depends on keyboard focus. An empty list leaves the grid
        // without lines.
        for (const auto& [item, shipped] : lines) {
            box(form.get(), "txtItemNo")->setText(item);
            form->itemEntry().lookUpLineItem();
            box(form.get(), "txtOrder")->setText(shipped);
            box(form.get(), "txtShip")->setText(shipped);
            form->itemEntry().txtShip_LostFocus();
            form->lineEntry().btnOK_Click();
        }
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
        return form;
    }
    static void save(QWidget* form) { click(form, "btnSave"); }
    // The table name goes into the SQL as it is, and the default order needs a column invno.
    // Callers read the first row of the result.
    Recordset stored(const QString& table, const QString& order = "invno") {
        return m_fx->fx.db().query(
            QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order));
    }
    int count(const QString& table, const QString& where = {}) {
        return m_fx->fx.fx.db.count(table, where);
    }
    // The record sets the form builds, without posting them.
    static Recordset header(SalesInvoiceForm* form) {
        Recordset rs = Recordset::inMemory(form->headerLayout());
        // A refused fill only warns, because a helper returning a value cannot end the test; the
        // comparisons of the caller then fail on the missing values.
        if (!form->FillDocumentHeader(rs))
            qWarning("header not filled");
        rs.moveFirst();
        return rs;
    }
    // The entries registered as stand-ins; each shown one is logged (name, context, its two
    // boxes, what setLinkTopic handed) and closed, saved with answer.
    void standIns(QStringList* log, const QString& answer = {}) {
        for (const char* name : {"ar_frmprepayapply", "ar_frmCreditapply", "ar_frmqkPay"}) {
            const QString n = QString::fromLatin1(name);
            // The factory captures the name by value, as it runs long after this loop has ended.
            // Registering has to come before the form asks for the screen.
            desk::registerScreen(n, [n](QWidget*) { return new StandInEntry(n); });
            m_watched << n;
        }
        // Only the pointer is kept, so the list must live as long as the watching timers can fire.
        // The tests pass a local list, and cleanup deletes the timers before another event loop
        // can run.
        m_log = log;
        m_answer = answer;
        watch();
    }
    void watch() {
        for (const QString& n : m_watched)
            whenReadyOrNot(n);
    }
    // Polls for one screen every 10 ms. Polling lets the answer arrive while the save click has
    // not returned yet, when the test function itself cannot act.
    void whenReadyOrNot(const QString& name) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, name, timer] {
            auto* e = qobject_cast<StandInEntry*>(desk::openScreen(name));
            // A screen that is not open, hidden or disabled is tried again at the next tick. The
            // busy property is set by a test that wants its entry left open.
            if (!e || !e->isVisible() || !e->isEnabled() || e->property("busy").toBool())
                return;
            // The timer is inside its own signal here, so it is deleted later, not at once. A
            // fresh one is started at the end, so a second opening of the same screen is logged
            // too.
            timer->deleteLater();
            *m_log << QStringList{name, e->linkTopic,
                                  e->findChild<QLineEdit*>("txtTransnum")->text(),
                                  e->findChild<QLineEdit*>("txtInvNo")->text(), e->handed}
                          .join('|');
            // The result is set before the entry closes, so whoever waits for the closing finds it
            // ready. An empty answer means the entry was left without saving; 20.00 means it was
            // saved with that amount.
            desk::gDialogOK = !m_answer.isEmpty();
            desk::gDialogText = m_answer;
            e->close();
            e->deleteLater();
            whenReadyOrNot(name);
        });
        timer->start(10);
    }
    // Gives the number last written for the print program, or an empty text when nothing was
    // printed since the file was removed.
    QString printed() {
        return IniFile::read(desk::gReportsDir + "veskRpt.ini", "InvoicePrint", "Number");
    }
    // The invoices' print program, named but not there: printing writes the number and fails.
    void expectPrint() {
        m_fx->fx.db().execute("INSERT INTO RptType (Type, Name) VALUES ('SOINV', 'noprint')");
    }
    // A credit of 12.50 still open for C1, the customer documentOf uses. Its balance is stored
    // negative, while the question shows it as 12.50.
    void openCredit() {
        m_fx->fx.db().execute(
            "INSERT INTO soinv (invno, type, arinvflag, custno, balance, total, payflag, "
            "ordstatus) VALUES ('CM00009', 'C/M', 0, 'C1', -12.5, -12.5, 0, 2)");
    }
    std::unique_ptr<OrderEntryFixture> m_fx;
    QStringList m_watched;
    QStringList* m_log = nullptr;
    QString m_answer;
    QTemporaryDir m_reports;
};

void TestInvoiceSave::initTestCase() {
    // A skip in initTestCase skips all the tests of the class, not just this function.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestInvoiceSave::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
    // Numbered when saved.
    m_fx->fx.numbering("no_salesinvoice1", 0, "IN", 5, 124);
    // The numbers are built from prefix, width and next value: IN, 5 and 124 give IN00124, and IB,
    // 5 and 7 give IB00007.
    m_fx->fx.numbering("no_salesinvoice2", 0, "IB", 5, 7);
    m_fx->fx.numbering("no_salescm", 0, "CM", 5, 1);
    m_fx->addItem("B1", "Bolt", {{"taxable", 1}, {"stock", 50}});
    m_fx->addItem("B2", "Nut", {{"price", 2.0}, {"stock", 50}});
    m_fx->fx.db().execute("INSERT INTO employee (uid, uname) VALUES ('AL', 'Al Rivers')");
    desk::gServerAgent = false;
    desk::gInvoiceNumberStyles = false;
    // Printing writes the number for a print program that is not there.
    desk::gReportsDir = m_reports.path() + "/";
    // The folder lives as long as the test object, so a number printed by an earlier test would
    // still be found here. Without the RptType row too, a test prints only after expectPrint.
    QFile::remove(desk::gReportsDir + "veskRpt.ini");
    m_fx->fx.db().execute("DELETE FROM RptType WHERE Type = 'SOINV'");
}

void TestInvoiceSave::cleanup() {
    // These are the polling timers, children of this object. They go first, since a tick after the
    // test would write into a log that no longer exists.
    for (QTimer* t : findChildren<QTimer*>())
        delete t;
    m_watched.clear();
    desk::gServerAgent = false;
    desk::gInvoiceNumberStyles = false;
    m_fx.reset();
}

void TestInvoiceSave::newAutoNumberInvoice_data() {
    QTest::addColumn<bool>("styles");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("number");
    // Format 1 is chosen in both rows, but with number styles off the choice has no effect and the
    // IN series is used.
    QTest::newRow("default") << false << 1 << "IN00124";
    QTest::newRow("format B") << true << 1 << "IB00007";
}

void TestInvoiceSave::newAutoNumberInvoice() {
    QFETCH(bool, styles);
    QFETCH(int, format);
    QFETCH(QString, number);
    desk::gInvoiceNumberStyles = styles;
    Dialogs::Script script;
    auto form = documentOf(false, {{"B1", "2"}, {"B2", "3"}});
    // Until the save, the box holds this placeholder; the real number is taken when saving.
    QCOMPARE(text(form.get(), "txtTransnum"), QString("Auto No."));
    child<QComboBox>(form.get(), "cmbInvoiceFormat")->setCurrentIndex(format);
    save(form.get());
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(text(form.get(), "txtTransnum"), number);
    // Mode 0 is a document at rest, 1 one being added and 2 one being edited. A successful save
    // ends in 0, a refused one stays where it was.
    QCOMPARE(form->mode(), 0);
    QVERIFY(form->recordShown());
    const Recordset inv = stored("soinv");
    QCOMPARE(inv.text(u"invno"), number);
    // Three nuts at 2.00 make 6.00, which leaves 25.00 for the two bolts.
    QCOMPARE(inv.money(u"amount").toPlainString(2), QString("31.00"));
    QCOMPARE(count("soinvdetail"), 2);
    // The posting takes the stock update lock as a row in locktable; a row left behind would show
    // that it was not given back.
    QCOMPARE(count("locktable", "tablename = 'stock_update'"), 0);
}

void TestInvoiceSave::refusedPostingKeepsTheEntry() {
    m_fx->fx.db().execute("DELETE FROM glinfo");
    // With the books closed up to the end of 2099, the date of the new invoice falls into the
    // closed period and the posting is refused.
    m_fx->fx.db().execute("INSERT INTO glinfo (closeddate) VALUES ('2099-12-31')");
    Dialogs::Script script;
    auto form = documentOf(false, {{"B1", "2"}});
    script.acknowledgeOkBoxes();
    save(form.get());
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(script.messages().first().contains("closed"));
    // No number may stay on the form after a refusal, and the typed lines and customer must
    // survive so the user can save again. The lock has to be released on this path as well.
    QCOMPARE(text(form.get(), "txtTransnum"), QString("Auto No."));
    QCOMPARE(form->mode(), 1);
    QCOMPARE(lines(form.get())->maxRows(), 1);
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C1"));
    QCOMPARE(count("soinv"), 0);
    QCOMPARE(count("locktable", "tablename = 'stock_update'"), 0);
}

void TestInvoiceSave::stagedForTheServerAgent() {
    desk::gServerAgent = true;
    Dialogs::Script script;
    auto form = documentOf(false, {{"B1", "2"}});
    save(form.get());
    QCOMPARE(script.messages(), QStringList());
    // With the server agent on, the invoice waits in soinvserver and is not posted here. No lock
    // of any kind may remain, so locktable is counted without a condition.
    QCOMPARE(count("soinv"), 0);
    QCOMPARE(count("soinvserver"), 1);
    QCOMPARE(count("locktable"), 0);
}

void TestInvoiceSave::emptyGrid() {
    Dialogs::Script script;
    auto form = documentOf(true, {});
    script.answer(MsgAnswer::Ok);
    save(form.get());
    QCOMPARE(script.messages(), QStringList{"Order sheet is empty!"});
    QCOMPARE(form->mode(), 1);
}

void TestInvoiceSave::creditMemoIntoDamageRefused() {
    Dialogs::Script script;
    auto form = documentOf(true, {{"B1", "2"}});
    // Choice 3 leaves the credit open, so the first save opens no apply entry and the memo can be
    // edited straight away.
    child<QRadioButton>(form.get(), "OptionApply(3)")->setChecked(true);
    save(form.get());
    QCOMPARE(script.messages(), QStringList());
    const QString number = text(form.get(), "txtTransnum");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    child<QComboBox>(form.get(), "cmbOrderType")->setCurrentIndex(2);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    script.acknowledgeOkBoxes();
    save(form.get());
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(script.messages().first().contains("Damage"));
    QCOMPARE(form->mode(), 2);
    QCOMPARE(text(form.get(), "txtTransnum"), number);
    QCOMPARE(lines(form.get())->maxRows(), 1);
    // The form still shows the refused order type, but the stored memo keeps its old one, 0.
    QCOMPARE(m_fx->fx.db().query("SELECT ordtype FROM soinv").toInt(u"ordtype"), 0);
    // Cancelling the unfinished edit asks first; Yes lets the form leave edit mode before it is
    // destroyed.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestInvoiceSave::creditMemoRecords() {
    Dialogs::Script script;
    // 3 × 10.00 credited, with a discount of 5.00 typed on the credit of 100.00.
    m_fx->addItem("B3", "Bracket", {{"price", 10.0}});
    auto form = documentOf(true, {{"B3", "3"}, {"B3", "7"}});
    // With the flag at Y the recalculation keeps the typed discount. The lines give 30.00 + 70.00
    // = 100.00, less 5.00 is 95.00; the header turns amount, total and balance negative but leaves
    // dc at 5.00.
    box(form.get(), "totDcAmtEntered")->setText("Y");
    box(form.get(), "totDcAmt")->setText("5.00");
    QVERIFY(form->RecalcDocumentTotals());
    const Recordset h = header(form.get());
    QCOMPARE(h.money(u"amount").toPlainString(2), QString("-100.00"));
    QCOMPARE(h.money(u"dc").toPlainString(2), QString("5.00"));
    QCOMPARE(h.money(u"total").toPlainString(2), QString("-95.00"));
    QCOMPARE(h.money(u"balance").toPlainString(2), QString("-95.00"));
    QVERIFY(!h.hasField(u"invoiceformat"));
    Recordset d = Recordset::inMemory(form->lineLayout());
    QVERIFY(form->FillDocumentLines(d));
    d.moveFirst();
    // The first line is 3 at 10.00. All its quantities and the extended amount are negated, qbord
    // included.
    QCOMPARE((QList<double>{d.toDouble(u"qord"), d.toDouble(u"qshp"), d.toDouble(u"qbord"),
                            d.toDouble(u"extended")}),
             (QList<double>{-3, -3, -3, -30}));
    // Saved, the memo is stored negative.
    save(form.get());
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(stored("soinv").money(u"total").toPlainString(2), QString("-95.00"));
    QCOMPARE(stored("soinv").text(u"type"), QString("C/M"));
}

void TestInvoiceSave::lineRecords() {
    Dialogs::Script script;
    auto form = documentOf(false, {});
    grid::SpreadGrid* g = lines(form.get());
    // Heads of groups give no line but count; lines with nothing share the number before.
    const QStringList kinds = {"nm", "mh", "nm", "nm", "ph", "nm"};
    const QStringList quantities = {"1", "1", "0", "2", "1", "1"};
    g->setMaxRows(int(kinds.size()));
    for (int r = 1; r <= kinds.size(); ++r) {
        g->setText(1, r, "B1");
        for (int c : {6, 7})
            g->setText(c, r, quantities[r - 1]);
        // The grid counts rows and columns from 1, the lists from 0, hence r - 1. Column 18 holds
        // the kind of the line and column 23 the text that ends up in soautonum.
        g->setText(8, r, "0");
        g->setText(18, r, kinds[r - 1]);
        g->setText(23, r, r == 1 ? "SO00010001" : "");
    }
    Recordset d = Recordset::inMemory(form->lineLayout());
    QVERIFY(form->FillDocumentLines(d));
    QStringList numbers;
    for (d.moveFirst(); !d.eof(); d.moveNext())
        numbers << d.text(u"linenum");
    QCOMPARE(numbers, (QStringList{"1", "2", "3", "5"}));
    d.moveFirst();
    QCOMPARE(d.text(u"soautonum"), QString("SO00010001"));
    QCOMPARE(d.text(u"editflag"), QString());
}

void TestInvoiceSave::layouts_data() {
    QTest::addColumn<bool>("creditMemo");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("last");
    // The two layouts differ by one field at the end: dcamtentered is at position 64 in both, so
    // it closes the 65 fields of a credit memo, while an invoice adds invoiceformat as the 66th.
    QTest::newRow("invoice") << false << 66 << "invoiceformat";
    QTest::newRow("credit memo") << true << 65 << "dcamtentered";
}

void TestInvoiceSave::layouts() {
    QFETCH(bool, creditMemo);
    QFETCH(int, columns);
    QFETCH(QString, last);
    Dialogs::Script script;
    auto form = documentOf(creditMemo, {});
    QStringList header;
    for (const FieldDef& f : form->headerLayout())
        header << f.name;
    QCOMPARE(header.size(), columns);
    QCOMPARE(header.last(), last);
    // The source, the due and discount dates in their places; an order's cancel date is none
    // of the document's.
    QCOMPARE(header.indexOf("commission"), 38);
    QCOMPARE(header.indexOf("sono"), 39);
    QCOMPARE(header.indexOf("versionstamp"), 42);
    QCOMPARE(header.indexOf("duedate"), 43);
    QCOMPARE(header.indexOf("dcdate"), 44);
    QCOMPARE(header.indexOf("ordtyperef"), 45);
    QCOMPARE(header.indexOf("dcamtentered"), 64);
    QVERIFY(!header.contains("canceldate"));
    // This list and the one named header hide the helpers of the same names for the rest of the
    // function.
    QStringList lines;
    for (const FieldDef& f : form->lineLayout())
        lines << f.name;
    QCOMPARE(lines.size(), 32);
    QCOMPARE(lines.mid(29), (QStringList{"autonum", "soautonum", "editflag"}));
}

void TestInvoiceSave::split_data() {
    QTest::addColumn<QString>("rep");
    QTest::addColumn<QString>("split");
    QTest::addColumn<QString>("stored");  // commrate1|salesman2|commrate2|salesman3|commrate3
    // The split text is made of rep and rate pairs, each value followed by a tab. The first pair
    // has to belong to the rep of the document. A missing third rep gives an empty name and the
    // rate 0.
    QTest::newRow("two") << "R1"
                         << "R1\t5.00\tR2\t3.00\t"
                         << "5|R2|3||0";
    QTest::newRow("three") << "R1"
                           << "R1\t5.00\tR2\t3.00\tR3\t12.50\t"
                           << "5|R2|3|R3|12.5";
    // An empty expectation stands for a refusal: the document belongs to R9, but the split starts
    // with R1.
    QTest::newRow("another rep") << "R9"
                                 << "R1\t5.00\tR2\t3.00\t"
                                 << "";
}

void TestInvoiceSave::split() {
    QFETCH(QString, rep);
    QFETCH(QString, split);
    // Hides the helper stored() in this function, so the tables are checked through count() here.
    QFETCH(QString, stored);
    Dialogs::Script script;
    auto form = documentOf(false, {{"B1", "1"}});
    box(form.get(), "txtSalesRep")->setText(rep);
    box(form.get(), "txtSplitComm")->setText("Y");
    child<QLabel>(form.get(), "lblspSplit")->setText(split);
    if (stored.isEmpty()) {
        script.answer(MsgAnswer::Ok);
        save(form.get());
        QCOMPARE(script.messages(), QStringList{"Sales Person Split Code invalid!"});
        QCOMPARE(count("soinv"), 0);
        QCOMPARE(form->mode(), 1);
        return;
    }
    const Recordset h = header(form.get());
    QCOMPARE((QStringList{h.text(u"commrate1"), h.text(u"salesman2"), h.text(u"commrate2"),
                          h.text(u"salesman3"), h.text(u"commrate3")})
                 .join('|'),
             stored);
}

void TestInvoiceSave::discountDateNoDate() {
    Dialogs::Script script;
    auto form = documentOf(false, {{"B1", "1"}});
    // An empty date has to stop the save with a single error box, before anything reaches soinv.
    child<QLineEdit>(form.get(), "meinvdate(3)")->clear();
    script.acknowledgeOkBoxes();
    save(form.get());
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(script.messages().first().startsWith("Error ! "));
    QCOMPARE(count("soinv"), 0);
    QCOMPARE(form->mode(), 1);
}

// --- follow-ups ---------------------------------------------------------------------------------

void TestInvoiceSave::depositBeforeCredit() {
    expectPrint();
    // Deposit and open credit are both on offer here, which proves the order: the deposit is asked
    // about and the credit is not mentioned.
    openCredit();
    QStringList log;
    standIns(&log, "20.00");
    Dialogs::Script script;
    auto form = documentOf(false, {{"B1", "2"}});
    box(form.get(), "txtSourceDepositNo")->setText("DP0001");
    box(form.get(), "totPrepayAmt")->setText("20.00");
    script.answer(MsgAnswer::Yes);
    script.acknowledgeOkBoxes();
    save(form.get());
    // Only the first message is compared, because the print that follows fails on the missing
    // program and may add boxes of its own. value(0) gives an empty text if nothing was asked.
    QCOMPARE(script.messages().value(0),
             QString("There's an open prepayment/deposit for the current invoice. Amount : 20.00 "
                     "Do you want to apply the amount to the current invoice now?"));
    QVERIFY(!script.messages().join(' ').contains("open credit"));
    // The deposit number went into txtTransnum and the new invoice number into txtInvNo.
    // setLinkTopic was not called, so the line ends with a bar.
    QCOMPARE(log, QStringList{"ar_frmprepayapply|PREPAY|DP0001|IN00124|"});
    QCOMPARE(text(form.get(), "totPrepayAmt"), QString("20.00"));
    QCOMPARE(printed(), QString("IN00124"));
    QCOMPARE(form->mode(), 0);
}

void TestInvoiceSave::creditPaymentThenPrint() {
    expectPrint();
    openCredit();
    QStringList log;
    standIns(&log, "10.00");
    Dialogs::Script script;
    auto form = documentOf(false, {{"B1", "2"}});
    box(form.get(), "txtPayment")->setText("10");
    script.answer(MsgAnswer::Yes);
    script.acknowledgeOkBoxes();
    save(form.get());
    QCOMPARE(script.messages().value(0),
             QString("There's an open credit which can be applied to the current invoice. Amount "
                     ": 12.50 Do you want to apply the amount to the current invoice now?"));
    // The log keeps the order of opening: the credit comes first, then the payment entry with
    // customer, invoice and amount handed over through setLinkTopic.
    QCOMPARE(log, (QStringList{"ar_frmCreditapply|CREDITMEMO|CM00009||",
                               "ar_frmqkPay|INVOICE|||C1|IN00124|10"}));
    QCOMPARE(text(form.get(), "txtPayment"), QString("10.00"));
    QCOMPARE(printed(), QString("IN00124"));
}

void TestInvoiceSave::paymentEntryBusy() {
    expectPrint();
    QStringList log;
    standIns(&log);
    Dialogs::Script script;
    auto form = documentOf(false, {{"B1", "2"}});
    auto* busy = qobject_cast<StandInEntry*>(desk::showScreen("ar_frmqkPay", form.get()));
    QVERIFY(busy);
    // Set before events run again, or the polling timer would close the entry. The disabled btnAdd
    // makes the entry look like one in add or edit mode.
    busy->setProperty("busy", true);
    busy->findChild<QPushButton*>("btnAdd")->setEnabled(false);
    box(form.get(), "txtPayment")->setText("10");
    script.answer(MsgAnswer::Ok);
    save(form.get());
    QCOMPARE(script.messages(), QStringList{"Customer Payment Entry is open already and in ADD or "
                                            "EDIT Mode ! "});
    // The invoice itself is saved and the form is at rest; only the payment and the print are
    // given up.
    QCOMPARE(count("soinv"), 1);
    QCOMPARE(printed(), QString());
    QCOMPARE(form->mode(), 0);
    QCOMPARE(form->page(), 1);
    busy->close();
}

void TestInvoiceSave::editedInvoiceNoFollowUp() {
    expectPrint();
    openCredit();
    QStringList log;
    standIns(&log);
    Dialogs::Script script;
    auto form = documentOf(false, {{"B1", "2"}});
    // The first save is that of a new invoice, so it asks about the open credit and prints. No
    // declines the credit.
    script.answer(MsgAnswer::No);
    script.acknowledgeOkBoxes();
    save(form.get());
    // Clears the number printed by the first save, so that a print by the second one would show.
    // The messages so far are counted for the same reason.
    QFile::remove(desk::gReportsDir + "veskRpt.ini");
    const int asked = int(script.messages().size());
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    // A payment on a new invoice would open the payment entry; on an edited one it must open
    // nothing, ask nothing and print nothing.
    box(form.get(), "txtPayment")->setText("10");
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    save(form.get());
    QCOMPARE(form->mode(), 0);
    QCOMPARE(int(script.messages().size()), asked);
    QCOMPARE(log, QStringList());
    QCOMPARE(printed(), QString());
}

void TestInvoiceSave::creditApplied_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("opened");
    // CM00001 is the first number of the credit memo series. Choice 0 passes the source invoice
    // IN00050 on to the apply entry, choice 1 leaves that box empty, and choice 3 opens no entry.
    QTest::newRow("to the source invoice")
        << 0 << QStringList{"ar_frmCreditapply|CREDITMEMO|CM00001|IN00050|"};
    QTest::newRow("to available invoices")
        << 1 << QStringList{"ar_frmCreditapply|CREDITMEMO|CM00001||"};
    QTest::newRow("left open") << 3 << QStringList{};
}

void TestInvoiceSave::creditApplied() {
    QFETCH(int, choice);
    QFETCH(QStringList, opened);
    QStringList log;
    standIns(&log, "5.00");
    Dialogs::Script script;
    auto form = documentOf(true, {{"B1", "2"}});
    // The source number is typed for all three choices, so only the choice decides whether it is
    // passed on.
    box(form.get(), "txtSoNo")->setText("IN00050");
    child<QRadioButton>(form.get(), qPrintable(QString("OptionApply(%1)").arg(choice)))
        ->setChecked(true);
    save(form.get());
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(log, opened);
    // The amount applied in the entry comes back into totPrepayAmt; with no entry opened the box
    // stays empty.
    QCOMPARE(text(form.get(), "totPrepayAmt"), opened.isEmpty() ? QString() : QString("5.00"));
    QCOMPARE(printed(), QString());
}

// The moc output is included below because the Q_OBJECT classes are defined in this source and not
// in a header; without it their meta-objects would be missing when linking.
QTEST_MAIN(TestInvoiceSave)
#include "tst_invoicesave.moc"
