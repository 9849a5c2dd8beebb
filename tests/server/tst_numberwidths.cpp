/*
 * Checks the table that ties each number source to the places storing its numbers, and then the
 * drawing of numbers against that table. The mapping test takes one expectation per source and
 * compares it with the table, with the widths reported for its places and with the no_setup row
 * the database ships; a companion test compares the two sets of source names. The later tests
 * change a no_setup row or insert codes directly, call the server, and read back its answer, the
 * counter and the stored rows. The database and server are opened and closed around each test
 * function and data row.
 */
#include <QTest>

#include "ServerFixture.h"
#include "server/NumberWidths.h"
#include "server/Posting.h"
#include "server/schema/Schema.h"

// The number sources of the empty database against the places that store their numbers: every
// source the database ships draws numbers that the narrowest of its places takes whole, and no
// number longer than that is ever drawn, while codes a company stored before stay as they are.
class TestNumberWidths : public QObject, private ServerFixture {
    Q_OBJECT

    // A place as the mapping below writes it: "holder.field", "+n" for what is stored beside.
    static QString placeText(const NumberWidths::Place& p) {
        // The result has to equal the literals of mapping_data character by character. Holder
        // "record salesLine", field "autonum" and beside 4 give "record salesLine.autonum+4"; with
        // beside 0 the suffix is left out.
        return QStringLiteral("%1.%2").arg(QLatin1String(p.holder), QLatin1String(p.field)) +
               (p.beside ? QStringLiteral("+%1").arg(p.beside) : QString());
    }
    // Rewrites a row that no_setup already has. Being a plain UPDATE, it changes nothing for a
    // name without a row, so name must be one of the shipped sources. The counter is passed as
    // text, which lets the tests compare it later just as they wrote it.
    void setSource(const QString& name, int method, const QString& prefix, int digits,
                   const QString& next) {
        exec(QStringLiteral("UPDATE no_setup SET nmethod = ?, nprefix = ?, ndigit = ?, nnextno = ? "
                            "WHERE sourcename = ?"),
             {method, prefix, digits, next, name});
    }
    // Builds the one-row record that Update_Term is given. The uid field is declared with 10
    // characters, above the limit of 6 for terms codes, so the record itself can carry a longer
    // code such as TM00001 and the answer to it is left to the server.
    static Recordset term(const QString& uid, const QString& name) {
        Recordset rs = Recordset::inMemory({{QStringLiteral("uid"), FieldType::Text, 10},
                                            {QStringLiteral("uname"), FieldType::Text, 35},
                                            {QStringLiteral("option"), FieldType::Text, 10},
                                            {QStringLiteral("tdays"), FieldType::Integer, 0},
                                            {QStringLiteral("ddays"), FieldType::Integer, 0},
                                            {QStringLiteral("dc"), FieldType::Double, 0}});
        rs.addNew();
        rs.setValue(u"uid", uid);
        rs.setValue(u"uname", name);
        rs.setValue(u"option", QStringLiteral("0"));
        rs.setValue(u"tdays", 30);
        rs.setValue(u"ddays", 0);
        rs.setValue(u"dc", 0.0);
        rs.update();
        return rs;
    }

private slots:
    // QtTest runs init and cleanup around each data row as well as around each plain test, so a
    // method, prefix or counter set for one row is not carried over within an open server.
    void init() { openDatabaseAndServer(); }
    void cleanup() { closeAll(); }

    // Every source of the empty database, the longest number its places take and the places
    // that decide it (the narrowest; the others are listed in server/NumberWidths.cpp). Terms
    // codes go through the six characters of the document headers' terms.
    void mapping_data() {
        // The three columns are fetched by name and type in mapping. A source whose expectation is
        // missing here is not noticed by mapping itself; everySourceMapped compares the names of
        // the table and the database independently of this list.
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("longest");
        QTest::addColumn<QStringList>("narrowest");
        // The source name serves both as the row's tag and as its value, so a failure report names
        // the source at once.
        auto row = [](const char* source, int longest, const QStringList& narrowest) {
            QTest::newRow(source) << QString::fromLatin1(source) << longest << narrowest;
        };
        // A "+4" place stores the number with four more characters. Widths are compared directly
        // with the length of a number, so what counts for such a place is the room left for the
        // number: autonum leaves 10 and therefore ties with the two invno fields.
        const QStringList salesLine{"record salesHeader.invno", "record salesLine.invno",
                                    "record salesLine.autonum+4"};
        const QStringList invoice{"record invoiceHeader.invno",   "record invoiceLine.invno",
                                  "record invoiceLine.autonum+4", "record freightBox.invno",
                                  "record paymentLine.invno",     "record openingBalance.invno"};
        const QStringList customerCash{
            "record paymentHeader.transnum",         "record refundHeader.transnum",
            "record depositHeader.transnum",         "record bounceHeader.transnum",
            "record paymentLine.transnum",           "record paymentLine.transnumseq+5",
            "record applicationPaymentLine.transnum"};
        const QStringList vendorCash{
            "record paymentHeader.transnum",       "record refundHeader.transnum",
            "record vendorDepositHeader.transnum", "record paymentLine.transnum",
            "record paymentLine.transnumseq+5",    "record applicationPaymentLine.transnum"};
        const QStringList purchaseInvoice{
            "record purchaseDetail.invno", "record purchaseDetail.autonum+4",
            "record paymentLine.invno", "record openingBalance.invno"};
        // The sales headers of the four kinds: order (and pick ticket), invoice, credit memo,
        // receivables document; the purchase ones: order, receipt, debit memo.
        auto headers = [](const QString& field, bool sales, bool purchase) {
            // Asking for both kinds gives seven places for one field, four sales headers and three
            // purchase ones. The order in which lists are joined is free, because mapping sorts
            // before comparing, but a repeated entry would count twice and make the lists differ.
            QStringList h;
            if (sales)
                for (const char* r :
                     {"salesHeader", "invoiceHeader", "creditMemoHeader", "receivablesHeader"})
                    h << QStringLiteral("record %1.%2").arg(QLatin1String(r), field);
            if (purchase)
                for (const char* r : {"purchaseOrder", "receipt", "debitMemo"})
                    h << QStringLiteral("record %1.%2").arg(QLatin1String(r), field);
            return h;
        };

        // Each expectation is a shared base list plus the places particular to that source. A
        // place belongs here when its width equals the stated longest; a wider one must be left
        // out, or the compare in mapping fails.
        row("no_salesorder", 10,
            salesLine + QStringList{"record invoiceHeader.sono", "record salesHeader.srcsono",
                                    "record invoiceHeader.srcsono", "record depositHeader.sono",
                                    "record purchaseOrder.srcsono"});
        row("no_pickticket", 10, salesLine + QStringList{"record pickFreightBox.invno"});
        for (const char* s : {"no_salesinvoice1", "no_salesinvoice2", "no_salesinvoice3"})
            row(s, 10, invoice);
        row("no_salescm", 10,
            invoice +
                QStringList{"record creditMemoHeader.invno", "record receivablesHeader.invno"});
        row("no_arinvoice", 10,
            invoice + QStringList{"record receivablesHeader.invno", "record accountLine.invno",
                                  "record accountLine.autonum+4"});
        for (const char* s : {"no_payment", "no_prepayment", "no_refund", "no_pdc", "no_bounce"})
            row(s, 10, customerCash);
        row("no_purchaseorder", 10,
            {"record purchaseOrder.invno", "record purchaseDetail.invno",
             "record purchaseDetail.autonum+4", "record receipt.sono",
             "record vendorDepositHeader.sono"});
        row("no_purchaseinvoice", 10,
            purchaseInvoice + QStringList{"record receipt.invno", "record debitMemo.sono"});
        row("no_purchasedm", 10,
            purchaseInvoice + QStringList{"record debitMemo.invno", "record payablesHeader.invno"});
        row("no_apinvoice", 10,
            purchaseInvoice + QStringList{"record payablesHeader.invno", "record accountLine.invno",
                                          "record accountLine.autonum+4"});
        for (const char* s : {"no_appayment", "no_apprepayment", "no_aprefund"})
            row(s, 10, vendorCash);
        row("no_deposit", 10,
            {"record bankDepositHeader.transnum", "record bankDepositHeader.transnumseq+5"});
        row("no_bankrec", 10, {"record reconciliationHeader.transnum"});
        row("no_transfer", 10, {"record transferHeader.entryno", "record transferLine.entryno"});
        row("no_begbal", 15, {"record account.sourcetransnum"});
        // Names without the leading "record" are columns of database tables, the others are fields
        // of a form's record. Both kinds are looked up through the same width call.
        row("no_adjust", 20, {"itemaj.invno", "itemajdetail.invno"});
        row("no_costadjust", 20, {"itemcostaj.invno", "itemcostajdetail.invno"});
        row("no_glacct", 10,
            {"record account.uid", "record defaultAccount.uid", "record bankDepositHeader.bankid",
             "record bankDepositLine.glacct", "record reconciliationHeader.accountno",
             "record vendor.defglacct", "record refundHeader.bankid",
             "record bounceHeader.glacct"});
        row("no_pricecode", 10, {"record item.pricecode"});
        row("no_customer", 10,
            {"record customer.uid", "record shipTo.custno", "record salesHeader.custno",
             "record invoiceHeader.custno", "record receivablesHeader.custno",
             "record openingBalance.custno", "record paymentHeader.custno",
             "record paymentLine.custno"});
        row("no_vendor", 10,
            {"record vendor.uid", "record purchaseOrder.custno", "record receipt.custno",
             "record debitMemo.custno", "record payablesHeader.custno",
             "record openingBalance.custno", "record refundHeader.custno",
             "record paymentLine.custno"});
        row("no_shipto", 10, {"record shipTo.uid"});
        row("no_shipvia", 10,
            headers(QStringLiteral("shipvia"), true, true) +
                QStringList{"record customer.shipvia", "record vendor.shipvia"});
        row("no_remark", 20, {"soremark.uid"});
        // The lowest limit of all rows. A prefix of two characters and four digits, as in TM0001,
        // fills it exactly, so one more digit is already too much.
        row("no_term", 6,
            headers(QStringLiteral("terms"), true, true) +
                QStringList{"record payablesHeader.terms"});
        // The salesman field is asked for in two calls, sales and purchase apart, while salesman2
        // and salesman3 are expected on the sales headers alone.
        row("no_salesperson", 10,
            headers(QStringLiteral("salesman"), true, false) +
                headers(QStringLiteral("salesman2"), true, false) +
                headers(QStringLiteral("salesman3"), true, false) +
                headers(QStringLiteral("salesman"), false, true) +
                QStringList{"record payablesHeader.salesman", "record customer.salesman",
                            "record vendor.salesman"});
        row("no_creditcard", 20, {"ccinfo.transnum"});
        row("no_comcreditcard", 20, {"companyccinfo.transnum"});
        row("no_custmemo", 20, {"m_popup.transnum"});
        row("no_userinfo", 10,
            headers(QStringLiteral("userid"), true, false) +
                headers(QStringLiteral("orderholdby"), true, false) +
                QStringList{"userinfo.uid", "usersecuritytable.userid", "userright.userid",
                            "record customer.inputby", "record customer.modifiedby",
                            "record customer.creditholdby", "record vendor.inputby",
                            "record item.inputby", "record item.modifiedby",
                            "record payablesHeader.userid", "record paymentHeader.userid",
                            "record bankDepositHeader.userid", "record reconciliationHeader.userid",
                            "record transferHeader.userid", "record account.userid",
                            "record openingBalance.userid"});
        row("no_userright", 10,
            {"usersecuritytable.uid", "userinfo.slevel", "userinfo.prevlevel", "userright.slevel"});
        row("no_item", 20, {"record item.uid"});
    }

    void mapping() {
        QFETCH(QString, source);
        QFETCH(int, longest);
        QFETCH(QStringList, narrowest);
        const NumberWidths::Source* s = NumberWidths::find(source);
        // A source that is not found ends the test here, before its places are read through the
        // pointer.
        QVERIFY(s);
        QCOMPARE(NumberWidths::limit(source), longest);
        // Collects the places that are exactly as wide as the expected limit. Wider places are
        // passed over, so adding a wide place to the table needs no change in the expectations,
        // while a new place of the limiting width does.
        QStringList found;
        for (const NumberWidths::Place& p : s->places) {
            const int width = NumberWidths::width(p);
            // Every place names a text column of the schema or a field of a form's record.
            QVERIFY2(width > 0, qPrintable(placeText(p)));
            if (width == longest)
                found << placeText(p);
        }
        // List comparison depends on order, so both sides are sorted. QFETCH made narrowest a
        // local copy, and sorting it leaves the test data as it was.
        found.sort();
        narrowest.sort();
        QCOMPARE(found, narrowest);

        // The setting the empty database ships: its numbers fit every place, and the caption
        // is the one the number setup lists.
        const Recordset shipped =
            rows(QStringLiteral(
                     "SELECT description, nprefix, ndigit FROM no_setup WHERE sourcename = ?"),
                 {source});
        QVERIFY2(!shipped.eof(), qPrintable(source));
        QCOMPARE(shipped.text(u"description"), QString::fromLatin1(s->caption));
        // The length of a number while its counter still fits its digits: prefix TM with 4 digits
        // makes 6. A counter that has outgrown its digits is the subject of longerNumberNotDrawn.
        const int length = int(shipped.text(u"nprefix").size()) + shipped.toInt(u"ndigit");
        // This goes through all places, not just the narrowest, and the message names the one that
        // is too short.
        for (const NumberWidths::Place& p : s->places)
            QVERIFY2(length <= NumberWidths::width(p),
                     qPrintable(QStringLiteral("%1: %2 characters, %3 takes %4")
                                    .arg(source)
                                    .arg(length)
                                    .arg(placeText(p))
                                    .arg(NumberWidths::width(p))));
    }

    // Every row of no_setup the empty database ships has its places, and every source with
    // places is shipped.
    void everySourceMapped() {
        // One list is ordered by the database and the other by Qt, and they are compared item by
        // item. A source missing on either side, or present twice on one, makes them differ.
        QStringList shipped;
        for (Recordset r =
                 rows(QStringLiteral("SELECT sourcename FROM no_setup ORDER BY sourcename"));
             !r.eof(); r.moveNext())
            shipped << r.text(u"sourcename");
        QStringList mapped;
        for (const NumberWidths::Source& s : NumberWidths::sources())
            mapped << QString::fromLatin1(s.name);
        mapped.sort();
        QCOMPARE(shipped, mapped);
        // A name without a mapping has the limit 0, and the lookup of a known name does not depend
        // on letter case.
        QCOMPARE(NumberWidths::limit(QStringLiteral("no_other")), 0);
        QCOMPARE(NumberWidths::limit(QStringLiteral("NO_TERM")), 6);
    }

    void firstTermOfTheEmptyDatabase() {
        // The marker kAutoNo asks for a drawn number, and the server writes that number back into
        // the same variable. The record's own uid stays empty, and an empty answer means the row
        // was saved.
        QString number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_Term(number, 1, term({}, QStringLiteral("Net 30"))), QString());
        QCOMPARE(number, QStringLiteral("TM0001"));
    }

    // A setting whose next number is longer than the source's places take (a company that
    // still has the earlier five digits, or a counter past its digits) draws nothing.
    void longerNumberNotDrawn_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("refusal");  // empty: the number is drawn
        // TM with five digits gives TM00001, seven characters against a limit of 6. The caption at
        // the start of the refusal is that of the source, and the figure is its limit.
        QTest::newRow("terms, five digits") << "no_term"
                                            << "TM" << 5 << "1"
                                            << "Terms Code can be at most 6 characters.";
        // Padding to four digits does not shorten 10000, so the number would be TM10000, again
        // seven characters, although the setting itself fits.
        QTest::newRow("terms, counter past four digits")
            << "no_term"
            << "TM" << 4 << "10000"
            << "Terms Code can be at most 6 characters.";
        // The edge on the accepted side: TM9999 has exactly six characters and is drawn.
        QTest::newRow("terms, last of four digits") << "no_term"
                                                    << "TM" << 4 << "9999"
                                                    << "";
        // CUST with seven digits gives CUST0000001, eleven characters, one more than a customer
        // code may have.
        QTest::newRow("customer, eleven characters") << "no_customer"
                                                     << "CUST" << 7 << "1"
                                                     << "Customer can be at most 10 characters.";
    }

    void longerNumberNotDrawn() {
        QFETCH(QString, source);
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QFETCH(QString, next);
        QFETCH(QString, refusal);
        // At Add (method 1) and inside the posting (method 0) alike.
        for (int method : {1, 0}) {
            // The setting is written anew for each method, so the second draw starts from the same
            // counter even when the first one succeeded and moved it on.
            setSource(source, method, prefix, digits, next);
            const QString drawn = method == 1 ? m_server->Gets_NextNo(source)
                                              : m_server->Gets_NextNoWhenSaved(source);
            if (refusal.isEmpty()) {
                // rightJustified pads with zeros and does not cut, so the expected text for 9999
                // in four digits is TM9999.
                QCOMPARE(drawn, prefix + next.rightJustified(digits, u'0'));
                continue;
            }
            // A refusal comes back in the same string that otherwise holds the number, so it is
            // told apart by its start.
            QVERIFY2(drawn.startsWith(QLatin1String("Error :")) && drawn.contains(refusal),
                     qPrintable(drawn));
            QVERIFY2(drawn.contains(QLatin1String("Number method Setup")), qPrintable(drawn));
            // The refused draw must not use up a number: the counter still holds the text that was
            // set.
            QCOMPARE(m_tdb->nextNumber(source), next);
        }
    }

    void longTermNotSaved() {
        // Method 0 leaves the drawing to the posting, so here the number TM00001 is formed and
        // refused while the term is being saved.
        setSource(QStringLiteral("no_term"), 0, QStringLiteral("TM"), 5, QStringLiteral("1"));
        QString number = Posting::kAutoNo;
        const QString answer = m_server->Update_Term(number, 1, term({}, QStringLiteral("Net 30")));
        QVERIFY2(answer.contains(QLatin1String("Terms Code can be at most 6 characters.")),
                 qPrintable(answer));
        // Neither a terms row nor a step of the counter may remain after the refusal.
        QCOMPARE(m_tdb->count(QStringLiteral("terms"), QStringLiteral("uid LIKE 'TM%'")), 0);
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_term")), QStringLiteral("1"));
    }

    // A company that stored longer codes keeps them: nothing is rewritten, and such a code is
    // still edited under its key.
    void storedLongCodesKept() {
        // The rows are inserted directly, not through the server, because the server would not
        // draw a code of seven characters. The customer refers to the same code, which lets the
        // end of the test check both sides of the reference.
        exec(
            QStringLiteral("INSERT INTO terms (uid, uname, tdays, ddays, dc) VALUES "
                           "('TM00001', 'Net 30', 30, 0, 0)"));
        exec(
            QStringLiteral("INSERT INTO customer (uid, uname, terms) VALUES ('C1', 'Acme', "
                           "'TM00001')"));
        // The schema upgrade runs over the long codes before they are used, so a rewrite or a cut
        // made there would show in the checks below.
        schema::upgrade(db());
        QString number = QStringLiteral("TM00001");
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("terms"), QStringLiteral("Term Code"),
                                     QStringLiteral("Term Code Maintenance"), number, 1,
                                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        // Flag 2 changes the row stored under number, where flag 1 adds one. No number is drawn
        // here, so the limit of 6 characters does not stand in the way of TM00001.
        QCOMPARE(m_server->Update_Term(number, 2, term(number, QStringLiteral("Net 45"))),
                 QString());
        QCOMPARE(
            rows(QStringLiteral("SELECT uname FROM terms WHERE uid = 'TM00001'")).text(u"uname"),
            QStringLiteral("Net 45"));
        QCOMPARE(rows(QStringLiteral("SELECT terms FROM customer WHERE uid = 'C1'")).text(u"terms"),
                 QStringLiteral("TM00001"));
    }
};

// The class is declared in this source file, so the moc output has to be included after it;
// without that the definitions Q_OBJECT calls for would be missing at link time.
QTEST_MAIN(TestNumberWidths)
#include "tst_numberwidths.moc"
