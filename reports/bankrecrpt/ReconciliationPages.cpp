/*
 * Builds the content of the bank reconciliation report: the SQL, the data read through it and the
 * pieces laid on the pages. findReconciliation picks the account's latest reconciliation and the
 * statement before it, and its result drives writeReconciliation, which runs blockQuery for blocks
 * 1 to 4 and adds up a total per block as it writes the rows. Those four totals and the stored
 * statement balance then feed the summary on the last page. Output goes through a PageFlow as
 * lambdas that hold their own copies of the text, so a piece does not depend on the record set
 * still standing on its row. The page head is built separately and shares the item column format
 * with the rows.
 */
#include "reports/bankrecrpt/ReconciliationPages.h"

#include "base/Clock.h"
#include "base/CompanyInfo.h"
#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "reports/common/PageParts.h"
#include "ui/page/PageWriter.h"

namespace bankrec {

namespace {

using Module1::nullToEmpty;

// Five columns, used for the item rows of the four blocks and for the title row of the page head;
// a change of widths here moves both together.
const QString kItemFormat = QStringLiteral("<1440|<1840|<2500|<2300|>2300;");
const QString kSummaryFormat = QStringLiteral("<4500|<500|~>2800|>2300|>2360;");

QString amount(Money value) {
    return NumberFormat::format(value, u"###,###.00");
}

QString date(QDate value) {
    return NumberFormat::formatDate(value, u"mm/dd/yy");
}

struct Block {
    const char* title;
    const char* total;
};

// The order is fixed by position: entry b belongs to block b + 1 of blockQuery, the first two take
// the check columns, and the summary reads totals[0] to totals[3] in this order.
constexpr Block kBlocks[4] = {
    {"Cleared Checks & Credits", "Total Cleared Checks & Credits : "},
    {"Outstanding Checks & Credits", "Total Outstanding Checks & Credits : "},
    {"Cleared Deposits & Debits", "Total Cleared Deposits & Debits : "},
    {"Deposits & Debits in transit", "Total Deposits & Debits in transit: "},
};

}  // namespace

Statement latestQuery(const QString& account) {
    return {QStringLiteral("SELECT transnum, statementdate, endbal FROM bankrec WHERE accountno = "
                           "? ORDER BY statementdate DESC, transnum DESC LIMIT 1"),
            {account}};
}

// The date must be strictly earlier, so a second reconciliation on the reported date is passed
// over. With statements of 01/31, 02/28 and 02/28, the report shows the 02/28 one with the higher
// number and this query returns 01/31.
Statement previousQuery(const QString& account, QDate before) {
    return {QStringLiteral("SELECT transnum, statementdate, endbal FROM bankrec WHERE accountno = "
                           "? AND statementdate < ? ORDER BY statementdate DESC, transnum DESC "
                           "LIMIT 1"),
            {account, before}};
}

Statement blockQuery(int block, const QString& account, const QString& transnum) {
    // Blocks 1 and 3 take the cleared items, 2 and 4 the others of the reconciliation.
    const bool clearedBlock = block == 1 || block == 3;
    // Joined into the SQL text as a literal; it can only be 1 or 0. The account and the number are
    // bound as parameters instead.
    const QString cleared = clearedBlock ? QStringLiteral("1") : QStringLiteral("0");
    // The reconciliation's own journal (the statement's service and other charges, its other
    // income) clears with it but is not marked with its number: its bank lines count among the
    // cleared items, or the cleared totals would not lead to the statement balance.
    const QString ownJournal = QStringLiteral(
        " FROM gljournaldetail WHERE entryno = ? AND glacct = ? AND type = "
        "'BANKREC' AND bposted = 1 AND COALESCE(btransnum, '') <> ? AND ");
    if (block <= 2) {
        // The column names of a union come from its first SELECT, so a journal line's autonum,
        // postingcomment, type and credit are read back as transnum, custname, cardno and amount.
        QString sql = QStringLiteral(
                          "SELECT transnum, custname, cardno, amount, paymentdate FROM (SELECT "
                          "transnum, custname, cardno, amount, paymentdate FROM apcheck "
                          "WHERE bankid = ? AND btransnum = ? AND bposted = ") +
                      cleared +
                      QStringLiteral(
                          " UNION ALL SELECT autonum, postingcomment, type, credit, "
                          "postingdate FROM gljournaldetail WHERE glacct = ? AND "
                          "btransnum = ? AND bposted = ") +
                      cleared + QStringLiteral(" AND credit <> 0");
        // Placeholders are bound by position: one pair of account and number for the checks, one
        // for the journal credits.
        QVariantList params{account, transnum, account, transnum};
        if (clearedBlock) {
            sql += QStringLiteral(
                       " UNION ALL SELECT autonum, postingcomment, type, credit, "
                       "postingdate") +
                   ownJournal + QStringLiteral("credit <> 0");
            // The order follows ownJournal: entryno, glacct, btransnum. Its last condition leaves
            // out lines marked with this number, which the SELECT before it already took, so UNION
            // ALL does not count them twice; COALESCE is needed because a NULL btransnum would
            // fail the <> test.
            params << transnum << account << transnum;
        }
        // Items without a cardno come first, then the others by cardno, date and number.
        sql += QStringLiteral(
            ") items ORDER BY CASE WHEN cardno IS NULL THEN 0 ELSE 1 END, cardno, paymentdate, "
            "transnum");
        return {sql, params};
    }
    // Deposits, journal debits, bounced checks: each part in date and number order.
    QString sql = QStringLiteral(
                      "SELECT transnum, type, amount, depositdate FROM (SELECT 1 AS part, "
                      "transnum, 'DEPOSIT' AS type, amount, depositdate FROM bankdeposit "
                      "WHERE bankid = ? AND btransnum = ? AND bposted = ") +
                  cleared +
                  QStringLiteral(
                      " UNION ALL SELECT 2, entryno, type, debit, postingdate FROM "
                      "gljournaldetail WHERE glacct = ? AND btransnum = ? AND bposted "
                      "= ") +
                  cleared + QStringLiteral(" AND debit <> 0");
    QVariantList params{account, transnum, account, transnum};
    // These lines share part 2 with the marked journal debits, so both are sorted together by
    // date.
    if (clearedBlock) {
        sql += QStringLiteral(" UNION ALL SELECT 2, entryno, type, debit, postingdate") +
               ownJournal + QStringLiteral("debit <> 0");
        params << transnum << account << transnum;
    }
    // Bounced payments come in with the sign turned: an amount of -50.00 counts as 50.00 in the
    // block's total.
    sql += QStringLiteral(
               " UNION ALL SELECT 3, transnum, 'BOUNCE', amount * -1, paymentdate FROM "
               "arpayheader WHERE type = 'NSF' AND glacct = ? AND btransnum = ? AND bposted = ") +
           cleared + QStringLiteral(") items ORDER BY part, depositdate, transnum");
    // The bounce part stands last in the SQL, after the optional journal part, so its values must
    // be added after those of that part.
    params << account << transnum;
    return {sql, params};
}

std::optional<Reconciliation> findReconciliation(report::ReportReader& reader,
                                                 const QString& account) {
    const Statement latest = latestQuery(account);
    Recordset rs = reader.query(latest.sql, latest.params);
    if (rs.eof())
        return std::nullopt;
    Reconciliation rec;
    rec.account = account;
    rec.transnum = nullToEmpty(rs.value(u"transnum"));
    rec.statementDate = FieldValue::toDate(rs.value(u"statementdate"));
    rec.endBalance = FieldValue::toMoney(rs.value(u"endbal"));
    // The search starts from the date just read, so this query can only run after the first one
    // has found a row.
    const Statement previous = previousQuery(account, rec.statementDate);
    Recordset prev = reader.query(previous.sql, previous.params);
    // Without an earlier statement lastBalance stays unset, and the summary tests that before it
    // reads the value or lastDate.
    if (!prev.eof()) {
        rec.lastBalance = FieldValue::toMoney(prev.value(u"endbal"));
        rec.lastDate = FieldValue::toDate(prev.value(u"statementdate"));
    }
    return rec;
}

void writeReconciliation(page::PageWriter& w, report::ReportReader& reader,
                         const Reconciliation& rec) {
    report::PageFlow flow(w);
    Money totals[4];
    for (int b = 0; b < 4; ++b) {
        flow.heading([title = QString::fromLatin1(kBlocks[b].title)](page::PageWriter& w) {
            w.setFontBold(true);
            w.paragraph();
            w.paragraph(title);
            w.paragraph();
            w.setFontBold(false);
        });
        const Statement q = blockQuery(b + 1, rec.account, rec.transnum);
        Recordset rs = reader.query(q.sql, q.params);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const Money value = FieldValue::toMoney(rs.value(u"amount"));
            totals[b] += value;
            // Both kinds fill the same five columns: checks show cardno and custname and leave
            // Memo empty, deposits show transnum and type and leave Payee empty. The column names
            // differ by query, so the choice must match the block.
            const QStringList cells =
                b < 2 ? QStringList{date(FieldValue::toDate(rs.value(u"paymentdate"))),
                                    nullToEmpty(rs.value(u"cardno")),
                                    nullToEmpty(rs.value(u"custname")), QString(), amount(value)}
                      : QStringList{date(FieldValue::toDate(rs.value(u"depositdate"))),
                                    nullToEmpty(rs.value(u"transnum")), QString(),
                                    nullToEmpty(rs.value(u"type")), amount(value)};
            flow.row([row = report::tableRowText(cells)](page::PageWriter& w) {
                w.addTable(kItemFormat, {}, row);
            });
        }
        // Bold stays on after the fourth block because the summary goes on in bold and switches it
        // off at its end.
        flow.closing([text = QString::fromLatin1(kBlocks[b].total) + amount(totals[b]),
                      last = b == 3](page::PageWriter& w) {
            report::pageRule(w);
            w.setFontBold(true);
            w.paragraph();
            w.paragraph(text);
            if (!last)
                w.setFontBold(false);
        });
        // Each block after the first starts a page of its own.
        if (b < 3) {
            // The flow is emptied before the page break, so that what it still holds lands on the
            // page of its own block.
            flow.flush();
            w.newPage();
        }
    }
    // The summary, bold as the fourth block left it.
    flow.closing([rec, cleared = totals[0], outstanding = totals[1], deposits = totals[2],
                  transit = totals[3]](page::PageWriter& w) {
        // A row's text is label, sign, amount and date, split at the bars; "||" after a label
        // leaves the sign cell empty and puts the amount in the third column.
        const auto row = [&](const QString& text) { w.addTable(kSummaryFormat, {}, text); };
        const QString dashes = QStringLiteral("||") + QString(49, u'-');
        w.paragraph();
        w.paragraph();
        w.paragraph(QString(115, u'='));
        w.paragraph();
        w.paragraph(QStringLiteral("<< SUMMARY >>"));
        row(QStringLiteral("||") + QStringLiteral(" Amount | Date"));
        if (!rec.lastBalance)
            w.paragraph(QStringLiteral("< Last Statement > -- N/A"));
        else
            row(QStringLiteral("< Last Statement Balance > ||") + amount(*rec.lastBalance) + u'|' +
                date(rec.lastDate));
        w.paragraph();
        row(QStringLiteral("< Cleared Checks & Credits > |(-)|") + amount(cleared));
        row(QStringLiteral("< Cleared Deposits & Debits > |(+)|") + amount(deposits));
        row(dashes);
        // Printed as stored in the reconciliation; it is not worked out from the lines above it.
        row(QStringLiteral("< This Statement Balance > ||") + amount(rec.endBalance) + u'|' +
            date(rec.statementDate));
        w.paragraph();
        row(QString());
        row(QStringLiteral("< Outstanding Checks & Credits > |(-)|") + amount(outstanding));
        row(QStringLiteral("< Deposits in transit > |(+)|") + amount(transit));
        row(dashes);
        // Leads from the statement to the books: with an end balance of 1,000.00, 200.00
        // outstanding and 50.00 in transit the line shows 850.00.
        row(QStringLiteral("< System Balance > |(+)|") +
            amount(rec.endBalance - outstanding + transit));
        w.setFontBold(false);
    });
    // Writes out the last total and the summary; nothing after this point empties the flow.
    flow.flush();
}

QString companyName(report::ReportReader& reader) {
    return readCompanyInfo([&reader](const QString& sql) { return reader.query(sql); }).name;
}

report::PageHeader reconciliationHeader(const QString& company, const QString& bankName,
                                        QDate statementDate) {
    report::PageHeader header;
    header.title = QStringLiteral("Bank Reconciliation Report");
    header.criteriaLines = {QStringLiteral("( ") + company + QStringLiteral(" )")};
    // A function rather than a text, so the clock is read when the head is drawn and not when this
    // header is built. The bank name and date are copied in, as the parameters are gone by then.
    header.dateText = [bankName, statementDate] {
        const QDateTime now = Clock::now();
        return QStringLiteral("Printed Date: ") + date(now.date()) + QStringLiteral("  ") +
               now.toString(QStringLiteral("h:m:s AP")) + QStringLiteral(" , ") +
               QStringLiteral("Bank : ") + bankName +
               QStringLiteral(" Bank Reconciled for statement date ") + date(statementDate);
    };
    header.headingRows = {{kItemFormat, QStringLiteral("Date|Check/Ref No.|Payee|Memo|Amount;")}};
    return header;
}

}  // namespace bankrec
