/*
 * Drives the pick ticket invoicing form through its own widgets and checks what the posting leaves
 * in the database. Tickets are written straight into sopick and its detail tables by addTicket,
 * the form is opened, btnProceed is clicked, and the rows of soinv, soinvdetail, ftdetail and
 * no_setup are compared. Message boxes are answered by a Dialogs::Script, whose answers have to be
 * queued before the click that raises them, because the posting has finished by the time the click
 * returns. The tests share m_fx, which init builds anew and cleanup drops, so no test sees
 * another's tickets or numbers.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "base/Clock.h"
#include "desktop/DesktopState.h"
#include "desktop/Screens.h"
#include "desktop/so/so_pTicketInv.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"

// The pick ticket batch invoicing form.
class TestPTicketInv : public QObject {
    Q_OBJECT

    void addTicket(const QString& invno, int payflag = 0, const QString& terms = "N30",
                   const QString& item = "A") {
        // The ticket's invdate and orddate differ so that a test can tell which of them reached
        // the invoice. commrate1 is NULL, which allOpenTickets expects to read as 0 on the
        // invoice.
        m_fx->db().execute(
            "INSERT INTO sopick (invno, custno, badressname, invdate, orddate, amount, total, "
            "freight, tax, dc, payflag, terms, commrate1, ordtype, nofbox, weight) VALUES (?, "
            "'C1', 'Acme', '2026-04-01', '2026-04-20', 12, 12, 0, 0, 0, ?, ?, NULL, 0, 1, 3)",
            {invno, payflag, terms});
        // The line starts with nothing shipped, 4 remaining and an extended amount of 0. Invoicing
        // has to work these out: 4 shipped at 3 gives 12, and the 1 back ordered becomes 0.
        m_fx->db().execute(
            "INSERT INTO sopickdetail (autonum, invno, itemno, rowtext, coltext, "
            "qord, qshp, qbord, qremain, unit, extended, linenum) VALUES (?, ?, ?, "
            "'', '', 4, 0, 1, 4, 3, 0, 1)",
            {invno + "0000", invno, item});
        m_fx->db().execute("INSERT INTO sopickftdetail (invno, boxno, weight) VALUES (?, '1', 7)",
                           {invno});
        // The 4 pieces are booked in socut as an open ticket's would be. For an item that is not
        // in the table the update matches no row, and the ticket is stored all the same.
        m_fx->db().execute("UPDATE item SET socut = socut + 4 WHERE uid = ?", {item});
    }
    std::unique_ptr<so_pTicketInv> open() { return openForm<so_pTicketInv>(); }
    QStringList invoices() {
        QStringList out;
        // Pairs invoice and ticket as "IN00120:PT1", ordered by invoice number, so one comparison
        // shows both which tickets were invoiced and in what order.
        for (Recordset r = m_fx->db().query("SELECT invno, srcpickno FROM soinv ORDER BY invno");
             !r.eof(); r.moveNext())
            out << r.text(u"invno") + ":" + r.text(u"srcpickno");
        return out;
    }
    // The number the next invoice would get, which tells whether a run has used up any.
    QString nextNo() {
        return m_fx->db()
            .query("SELECT nnextno FROM no_setup WHERE sourcename = 'no_salesinvoice1'")
            .text(u"nnextno");
    }

private slots:
    // A skip in initTestCase keeps Qt Test from running the test functions of the class.
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the desktop tests run on the company database file");
    }
    void init() {
        m_fx = std::make_unique<MasterFormFixture>();
        // Prefix IN, five digits, starting at 120: the first invoice becomes IN00120.
        m_fx->numbering("no_salesinvoice1", 0, "IN", 5, 120);
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, stock, socut, avecost) VALUES ('A', '', "
            "'', 50, 0, 1)");
        // 30 days to the due date and 10 to the discount date. A ticket whose terms are not N30
        // has no terms row to take its days from.
        m_fx->db().execute("INSERT INTO terms (uid, tdays, ddays) VALUES ('N30', 30, 10)");
    }
    void cleanup() { m_fx.reset(); }

    void allOpenTickets();
    void rangeAndDateSpecified();
    void noTicketStillAsksThePosting();
    void entryChecks();
    void refusedRunKeepsTheRange();
    void failedReadNamesNoStatement();
    void rights();
    void render();

private:
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestPTicketInv::allOpenTickets() {
    // Added out of order on purpose: PT3 is stored before PT1, yet PT1 must get the lower invoice
    // number.
    addTicket("PT3");
    addTicket("PT1", 0, "XX");
    addTicket("PT2", 2);
    addTicket("PT4", 1);
    // Declared before the form, so it is destroyed after it and is still there for a box raised
    // while the form goes away.
    Dialogs::Script script;
    auto form = open();
    child<DateMaskEdit>(form.get(), "txtDate(0)")->setDate(QDate(2026, 5, 4));
    click(form.get(), "btnProceed");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(script.beeps(), 1);
    // A ticket of payflag 2 is listed, never invoiced.
    QCOMPARE(invoices(), (QStringList{"IN00120:PT1", "IN00121:PT3", "IN00122:PT4"}));
    // Three invoices from 120 on use up 120 to 122.
    QCOMPARE(nextNo(), QString("123"));
    // Invoiced tickets end with payflag 3, whether they started at 0 or at 1; PT2 keeps its 2 and
    // is not counted.
    QCOMPARE(m_fx->fx.db.count("sopick", "payflag = 3"), 3);
    const Recordset pt1 = m_fx->db().query("SELECT * FROM soinv WHERE srcpickno = 'PT1'");
    QCOMPARE(pt1.date(u"invdate"), QDate(2026, 5, 4));
    QCOMPARE(pt1.date(u"duedate"), QDate(2026, 5, 4));  // unknown terms
    QCOMPARE(pt1.date(u"dcdate"), QDate(2026, 5, 4));
    // The ship date option was left alone, so the ticket's own order date is kept.
    QCOMPARE(pt1.date(u"orddate"), QDate(2026, 4, 20));
    QCOMPARE(pt1.toDouble(u"commrate1"), 0.0);
    const Recordset pt3 = m_fx->db().query("SELECT * FROM soinv WHERE srcpickno = 'PT3'");
    // N30 counted from the date typed: 4 May plus 30 days is 3 June, and plus 10 days is 14 May.
    QCOMPARE(pt3.date(u"duedate"), QDate(2026, 6, 3));
    QCOMPARE(pt3.date(u"dcdate"), QDate(2026, 5, 14));
    const Recordset line = m_fx->db().query("SELECT * FROM soinvdetail WHERE invno = 'IN00121'");
    QCOMPARE(line.toDouble(u"qshp"), 4.0);
    QCOMPARE(line.toDouble(u"qbord"), 0.0);
    QCOMPARE(line.toDouble(u"extended"), 12.0);
    // The box weight of 7 comes from sopickftdetail, not from the 3 in the ticket's header. One
    // box per invoice makes three rows in all.
    QCOMPARE(m_fx->fx.db.count("ftdetail", "invno = 'IN00122' AND weight = 7"), 1);
    QCOMPARE(m_fx->fx.db.count("ftdetail"), 3);
}

void TestPTicketInv::rangeAndDateSpecified() {
    for (const char* t : {"PT1", "PT2", "PT3"})
        addTicket(t);
    Dialogs::Script script;
    auto form = open();
    child<QRadioButton>(form.get(), "Option2(1)")->click();
    auto* from = child<QLineEdit>(form.get(), "txtfrom(0)");
    QVERIFY(from->isVisible());
    from->setFocus();
    // Typed with the keys so that leaving the box works as it does for a user: the empty second
    // box then takes over PT2, making a range of one ticket.
    QTest::keyClicks(from, "PT2");
    child<QLineEdit>(form.get(), "txtfrom(1)")->setFocus();
    QCOMPARE(child<QLineEdit>(form.get(), "txtfrom(1)")->text(), QString("PT2"));
    child<QRadioButton>(form.get(), "Option1(1)")->click();
    auto* ship = child<DateMaskEdit>(form.get(), "txtDate(1)");
    QVERIFY(ship->isEnabled());
    // With this option the date typed replaces the ticket's order date of 20 April on the invoice.
    ship->setDate(QDate(2026, 8, 1));
    click(form.get(), "btnProceed");
    QCOMPARE(invoices(), QStringList{"IN00120:PT2"});
    QCOMPARE(m_fx->db().query("SELECT orddate FROM soinv").date(u"orddate"), QDate(2026, 8, 1));
    // A run that went through empties the range; refusedRunKeepsTheRange covers the opposite.
    QCOMPARE(from->text(), QString());
}

void TestPTicketInv::noTicketStillAsksThePosting() {
    Dialogs::Script script;
    auto form = open();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnProceed");
    QCOMPARE(script.messages(), QStringList{"Error : No pick ticket to invoice."});
    // The refused run has drawn no invoice number.
    QCOMPARE(nextNo(), QString("120"));
}

void TestPTicketInv::entryChecks() {
    Dialogs::Script script;
    auto form = open();
    child<QRadioButton>(form.get(), "Option2(1)")->click();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnProceed");
    QCOMPARE(script.log().last().title, QString("INPUT REQUIRED"));
    QCOMPARE(script.messages(), QStringList{"Input required here!"});
    child<QLineEdit>(form.get(), "txtfrom(0)")->setText("PT1");
    child<QLineEdit>(form.get(), "txtfrom(1)")->setText("PT1");
    child<DateMaskEdit>(form.get(), "txtDate(0)")->setText("13/45/26");
    // Emptied so that the next comparison sees the date message by itself.
    script.clearLog();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnProceed");
    QCOMPARE(script.messages(),
             QStringList{"Date format or date invalid! Date format should be MM/DD/YY or "
                         "MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997"});
    QCOMPARE(script.log().last().icon, MsgIcon::Warning);
}

void TestPTicketInv::refusedRunKeepsTheRange() {
    addTicket("PT1");
    // GONE has no row in item. PT1 could be invoiced on its own, but the run is all or nothing:
    // one bad ticket leaves no invoice for either.
    addTicket("PT2", 0, "N30", "GONE");
    Dialogs::Script script;
    auto form = open();
    child<QRadioButton>(form.get(), "Option2(1)")->click();
    child<QLineEdit>(form.get(), "txtfrom(0)")->setText("PT1");
    child<QLineEdit>(form.get(), "txtfrom(1)")->setText("PT2");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnProceed");
    QCOMPARE(script.messages(), QStringList{"Item No : GONE Item Row :  Item Col :  not found! "
                                            "Check this item then try again!"});
    QCOMPARE(invoices(), QStringList());
    QCOMPARE(child<QLineEdit>(form.get(), "txtfrom(0)")->text(), QString("PT1"));
    QCOMPARE(child<QLineEdit>(form.get(), "txtfrom(1)")->text(), QString("PT2"));
}

// A read that fails ends the run with the engine's words, never the statement.
void TestPTicketInv::failedReadNamesNoStatement() {
    addTicket("PT1");
    // With the table renamed, reading the ticket's lines fails inside the run.
    m_fx->db().execute("ALTER TABLE sopickdetail RENAME TO sopickdetail_away");
    Dialogs::Script script;
    auto form = open();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnProceed");
    // Renamed back ahead of the checks, because a failing QCOMPARE returns from the test at once.
    m_fx->db().execute("ALTER TABLE sopickdetail_away RENAME TO sopickdetail");
    QCOMPARE(script.messages().size(), 1);
    const QString said = script.messages().first();
    QVERIFY2(said.startsWith("Error occured! Error Msg: ") && said.contains("sopickdetail"),
             qPrintable(said));
    QVERIFY2(!said.contains("SELECT"), qPrintable(said));
    QCOMPARE(invoices(), QStringList());
}

void TestPTicketInv::rights() {
    addTicket("PT1");
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // Row 13 withholds viewing at first, which keeps the screen from opening. Row 14 grants
    // viewing but not adding, so once the screen does open, Proceed is still refused.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, adr) VALUES ('13', 'Pick', 'CLERK', 0, "
        "1)");
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, adr) VALUES ('14', 'Inv', 'CLERK', 1, "
        "0)");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    QCOMPARE(desk::showScreen("so_pTicketInv", nullptr), nullptr);
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    m_fx->db().execute("UPDATE userright SET vwr = 1 WHERE uid = '13'");
    QWidget* screen = desk::showScreen("so_pTicketInv", nullptr);
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QString(" Pick Ticket Invoicing"));
    script.answer(MsgAnswer::Ok);
    click(screen, "btnProceed");
    // The second message is the refusal of the posting; the first came from opening the screen.
    QCOMPARE(script.messages().size(), 2);
    QCOMPARE(invoices(), QStringList());
    screen->close();
}

void TestPTicketInv::render() {
    // Pictures are written when PICK_PNG_DIR is set. Without it the test still switches both
    // options and draws the form once.
    const QString dir = qEnvironmentVariable("PICK_PNG_DIR");
    Dialogs::Script script;
    auto form = open();
    if (!dir.isEmpty())
        form->grab().save(dir + "/so_pTicketInv.png");
    child<QRadioButton>(form.get(), "Option2(1)")->click();
    child<QRadioButton>(form.get(), "Option1(1)")->click();
    QVERIFY(!form->grab().isNull());
    if (!dir.isEmpty())
        form->grab().save(dir + "/so_pTicketInv_range.png");
}

// Supplies main with an application object. The moc file is included below because the class with
// Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(TestPTicketInv)
#include "tst_pticketinv.moc"
