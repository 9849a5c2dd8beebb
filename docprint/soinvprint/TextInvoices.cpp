/*
 * Lays sales invoices out as plain text pages and sends them to a printer port as one job.
 * printGeneric resolves the port, reads invoices and lines in matching order, and has
 * genericInvoice write the text of each invoice. There a Writer produces head, lines and closing
 * in that order, sharing a page number, a count of body lines and a running quantity, and it
 * breaks pages by counting lines. Marks are set while the text is composed and are taken back if
 * the job cannot be written or sent. selection, selectionLines and Names also serve the text file
 * export.
 */
#include "docprint/soinvprint/TextInvoices.h"

#include "base/DbError.h"
#include "base/RawPrint.h"
#include "base/Rounding.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/DunText.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/MarkedRun.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/soinvprint/TextLines.h"
#include "ui/Dialogs.h"

using textlines::Line;

namespace textinv {

namespace {

const QString kTitle = QString::fromLatin1(Module1::kReportTitle);

// 80 characters is the width of a detail line: 5 + 16 + 30 + 6 + 7 + 10 for the columns and 6 for
// the gaps.
QString rule(QChar c) {
    return QString(80, c);
}

// The cut of a remark at carriage returns: each cut drops the CR and a line feed after it.
QStringList remarkLines(const QString& remark) {
    QStringList out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype cr = remark.indexOf(u'\r', from);
        if (cr < 0) {
            out << remark.mid(from);
            return out;
        }
        out << remark.mid(from, cr - from);
        from = cr + 1;
        // The size test comes first because the carriage return may be the last character.
        if (from < remark.size() && remark[from] == u'\n')
            ++from;
    }
}

// Writes one invoice. The counters start at zero and are not reset between invoices, so each
// invoice needs a Writer of its own. It keeps references to its input and output, which must
// outlive it.
class Writer {
public:
    Writer(const InvoiceText& in, QStringList& out) : m_in(in), m_out(out) {}

    // Writes 21 lines whatever the data holds. The page breaks count body lines only and rely on
    // this fixed height, so a line added here makes each page longer.
    void head() {
        const CompanyHeader& c = m_in.company;
        const Recordset& inv = m_in.invoice;
        // Counted before writing, so the first page shows 1; each head after a continuation adds
        // one.
        ++m_page;
        put(Line().blanks(2).text(c.name));
        put(Line().blanks(2).left(c.address1, 68).text(QStringLiteral("INVOICE   ")));
        put(Line().blanks(2).text(c.address2));
        put(Line()
                .blanks(2)
                .left(c.tel, 50)
                .text(QStringLiteral("INVOICE NO.:   "))
                .left(textlines::value(inv.value(u"invno")), 11));
        put(Line()
                .blanks(2)
                .left(c.fax, 50)
                .text(QStringLiteral("INVOICE DATE : "))
                .left(shortDate(inv.value(u"invdate")), 11));
        empty();
        // The fixed lines are made once.
        static const QString addressCaptions = Line()
                                                   .blanks(3)
                                                   .left(QStringLiteral("Bill To"), 35)
                                                   .blanks(7)
                                                   .left(QStringLiteral("Ship To"), 33)
                                                   .take();
        // The ship-to side starts after 45 characters here (3 + 31 + 11) as in the captions and
        // the addresses (3 + 35 + 7).
        static const QString addressRules = Line()
                                                .blanks(3)
                                                .text(QString(31, u'='))
                                                .blanks(11)
                                                .text(QString(31, u'='))
                                                .blanks(5)
                                                .take();
        // Made by the same function as the values below, so captions and values cannot drift
        // apart.
        static const QString barCaptions =
            barLine(QStringLiteral("P/O No."), QStringLiteral("DUE. DATE"),
                    QStringLiteral("ACCT. NO."), QStringLiteral("SALES REP"),
                    QStringLiteral("TERMS"), QStringLiteral("SHIP VIA"), QStringLiteral("Page"))
                .take();
        // The widths must match those used in lines().
        static const QString lineCaptions = Line()
                                                .right(QStringLiteral("QTY."), 5)
                                                .blanks(2)
                                                .left(QStringLiteral("ITEM NO."), 16)
                                                .blanks(1)
                                                .left(QStringLiteral("DESCRIPTION"), 30)
                                                .blanks(1)
                                                .left(QStringLiteral("U/M"), 6)
                                                .blanks(1)
                                                .right(QStringLiteral("PRICE"), 7)
                                                .blanks(1)
                                                .right(QStringLiteral("TOTAL"), 10)
                                                .take();
        static const QString dashes = rule(u'-');
        static const QString equals = rule(u'=');
        m_out << addressCaptions << addressRules;
        const QStringList bill = billTo();
        // The bill-to name is passed on because the ship-to name may refer to it.
        const QStringList ship = shipTo(bill.front());
        // Relies on both lists having four entries, which billTo() also ensures for a missing
        // customer.
        for (int i = 0; i < 4; ++i)
            put(Line().blanks(3).name(bill[i], 35).blanks(7).name(ship[i], 35));
        const QString phone =
            m_in.customer ? textlines::value(m_in.customer->value(u"tel")) : QString();
        put(Line().blanks(3).left(QStringLiteral("Phone:") + phone, 35));
        empty();
        m_out << dashes << barCaptions << equals;
        put(barLine(textlines::value(inv.value(u"custpo")), dueDate(inv.value(u"duedate")),
                    textlines::value(inv.value(u"CustNo")), m_in.salesRep, m_in.terms, m_in.carrier,
                    QString::number(m_page)));
        m_out << dashes << lineCaptions << equals;
    }

    // Writes the invoice's lines from the current position and leaves the recordset on the next
    // invoice's first line. The caller must therefore go through the invoices in the order of the
    // lines.
    void lines(Recordset& lines) {
        int details = 0;
        const QString invno = m_in.invoice.text(u"invno");
        while (!lines.eof() && lines.textView(u"invno").compare(invno, Qt::CaseInsensitive) == 0) {
            const QVariant qshp = lines.value(u"qshp");
            const Money total = lines.money(u"unit").timesQuantity(qshp.toDouble());
            put(Line()
                    .right(textlines::number(qshp), 5)
                    .blanks(2)
                    .left(textlines::value(lines.value(u"itemno")), 16)
                    .blanks(1)
                    .name(textlines::value(lines.value(u"Description")), 30)
                    .blanks(1)
                    .left(textlines::value(lines.value(u"um")), 6)
                    .blanks(1)
                    .right(textlines::amount(lines.value(u"unit"), docfmt::kAmount), 7)
                    .blanks(1)
                    .right(docfmt::number(QVariant::fromValue(total), docfmt::kAmount), 10));
            // details counts through the whole invoice and sets the page breaks; m_count counts
            // the body lines of the current page and sets the filling.
            ++details;
            ++m_count;
            // Rounded to a whole number after each line, so the printed total can differ from the
            // rounded sum of the quantities.
            m_totalQty = Rounding::wholeHalfEven(m_totalQty + qshp.toDouble());
            lines.moveNext();
            // A page holds 34 lines, and the break comes at once, even when no line follows. An
            // invoice of exactly 34 lines thus ends on a second page with just the totals, which
            // need a page with at most 33 lines.
            if (details % 34 == 0) {
                m_count = 0;
                continuation();
                head();
            }
        }
    }

    // Ends the last page: the message if there is one, blank lines down to a fixed height, then 11
    // lines of totals.
    void closing() {
        const Recordset& inv = m_in.invoice;
        // Leaves the body one line short, at 33. Together with the 11 closing lines that makes 44,
        // as much as 34 lines and the 10 of a continuation, so the last page is as long as the
        // others. After 5 detail lines the count is 6 and fill() adds 28. It also keeps the count
        // from being 0, at which fill() would add nothing and the totals would move up under the
        // headings.
        ++m_count;  // a count no written line matches
        if (!m_in.message.isEmpty()) {
            // The message takes three lines, two blank and one of text. After 30 detail lines the
            // count is 31, and 31 + 3 = 34 just fits; after 31 it is 32, and the message moves to
            // a new page.
            if (m_count > 31) {
                fill();
                m_count = 0;
                continuation();
                head();
            }
            empty();
            empty();
            put(Line().blanks(2).name(m_in.message, 35));
            m_count += 3;
        }
        fill();

        const auto money = [&](QStringView field) {
            return Line()
                .right(textlines::amount(inv.value(field), docfmt::kLongAmount), 14)
                .take();
        };
        const auto zeroOrNull = [&](QStringView field) {
            const QVariant v = inv.value(field);
            return v.isNull() || v.toDouble() == 0;
        };
        // The first three lines of the remark are printed, beside freight, tax and total; further
        // ones are dropped. remarkAt gives an empty text for a missing line, so the amounts keep
        // their places.
        const QStringList remark = remarkLines(textlines::value(inv.value(u"Remark")));
        const auto remarkAt = [&](int i) { return i < remark.size() ? remark[i] : QString(); };
        const QString totalQty = QString::number(qint64(m_totalQty));

        m_out << rule(u'=');
        Line qty;
        qty.blanks(3).left(QStringLiteral("Total Qty.:"), 12).left(totalQty, 6);
        if (zeroOrNull(u"nofbox"))
            qty.blanks(27);
        else
            qty.blanks(4)
                .left(QStringLiteral("Total Box:"), 11)
                .left(textlines::number(inv.value(u"nofbox")), 3)
                .blanks(10);
        put(qty.text(QStringLiteral("AMOUNT      : ")).text(money(u"amount")));
        // Without a discount a blank line is still written, as the closing has to stay 11 lines
        // high.
        if (zeroOrNull(u"dc"))
            put(Line().blanks(48));
        else
            put(Line().blanks(48).text(QStringLiteral("DISCOUNT    : ")).text(money(u"dc")));
        put(Line()
                .blanks(3)
                .name(remarkAt(0), 35)
                .blanks(10)
                .text(QStringLiteral("FREIGHT CHG : "))
                .text(money(u"freight")));
        // Without tax the caption and amount are left out, but the second remark line still needs
        // this line.
        if (zeroOrNull(u"tax"))
            put(Line().blanks(3).name(remarkAt(1), 35).blanks(24));
        else
            put(Line()
                    .blanks(3)
                    .name(remarkAt(1), 35)
                    .blanks(10)
                    .text(QStringLiteral("TAX         : "))
                    .text(money(u"tax")));
        put(Line()
                .blanks(3)
                .name(remarkAt(2), 35)
                .blanks(10)
                .text(QStringLiteral("TOTAL       : "))
                .text(money(u"total")));
        put(Line().blanks(48).text(QStringLiteral("BALANCE DUE : ")).text(money(u"balance")));
        // These four complete the 11 lines of the closing and push the next invoice to the top of
        // its page.
        for (int i = 0; i < 4; ++i)
            empty();
    }

private:
    void put(const Line& l) { m_out << l.take(); }
    void empty() { m_out << QString(); }
    // Adds blank lines until the count is a multiple of 34: from 6 it adds 28, from 34 or 0 none.
    void fill() {
        while (m_count % 34 != 0) {
            empty();
            ++m_count;
        }
    }
    // Ten lines that end a full page. The callers set m_count back to 0 and write the next head
    // themselves.
    void continuation() {
        empty();
        empty();
        put(Line().blanks(33).text(QStringLiteral("Continue ...")));
        for (int i = 0; i < 7; ++i)
            empty();
    }

    static QString shortDate(const QVariant& v) {
        textlines::require(v);
        return docfmt::shortDate(v);
    }
    static QString dueDate(const QVariant& v) {
        textlines::require(v);
        return docfmt::date(v);
    }

    // One row of the bar between the rules, used for both the captions and the values.
    static Line barLine(const QString& po, const QString& due, const QString& account,
                        const QString& rep, const QString& terms, const QString& via,
                        const QString& page) {
        Line l;
        l.blanks(2)
            .name(po, 10)
            .blanks(4)
            .left(due, 10)
            .blanks(3)
            .left(account, 10)
            .blanks(2)
            .name(rep, 10)
            .blanks(2)
            .name(terms, 7)
            .blanks(2)
            .name(via, 10)
            .blanks(2)
            .left(page, 5);
        return l;
    }

    QStringList billTo() const {
        // Blank entries fill the list up to four, the number head() reads.
        if (!m_in.customer)
            return {QStringLiteral("*Not Found*"), QString(), QString(), QString()};
        const Recordset& c = *m_in.customer;
        return {textlines::value(c.value(u"uname")), textlines::value(c.value(u"address1")),
                textlines::value(c.value(u"address2")),
                textlines::value(c.value(u"City")) + QStringLiteral(", ") +
                    textlines::value(c.value(u"st")) + u' ' + textlines::value(c.value(u"zip"))};
    }

    QStringList shipTo(const QString& billName) const {
        const Recordset& inv = m_in.invoice;
        const QString name = textlines::value(inv.value(u"sadressname"));
        QString shipName = name;
        // The names are compared with their leading blank. " None" clears just the name; the
        // address lines still come from the invoice.
        if (name == u" Same As Bill To")
            shipName = billName;
        else if (name == u" None")
            shipName.clear();
        return {shipName, textlines::value(inv.value(u"sAddress1")),
                textlines::value(inv.value(u"saddress2")),
                textlines::value(inv.value(u"sCity")) + QStringLiteral(", ") +
                    textlines::value(inv.value(u"sstate")) + u' ' +
                    textlines::value(inv.value(u"szip"))};
    }

    const InvoiceText& m_in;
    QStringList& m_out;
    int m_page = 0;
    // Body lines on the current page, except for the extra one that closing() adds.
    int m_count = 0;
    double m_totalQty = 0;
};

using docrun::MarkFailed;

}  // namespace

namespace {

// The filter of the selection, and its parameters.
QString selectionFilter(const PrintWindow& window, QVariantList& params) {
    params = {QStringLiteral("INV"), 0};
    if (window.allNew) {
        params << 2;
        return QStringLiteral("type = ? AND arinvflag = ? AND payflag < ?");
    }
    params << window.from << window.to;
    return QStringLiteral("type = ? AND arinvflag = ? AND invno BETWEEN ? AND ?");
}

}  // namespace

Recordset selection(DirectTable& db, const PrintWindow& window) {
    QVariantList params;
    const QString filter = selectionFilter(window, params);
    return docquery::rows(
        db, QStringLiteral("SELECT * FROM soinv WHERE %1 ORDER BY invno").arg(filter), params);
}

// columns goes into the statement as text and may use the alias d. It has to include invno, since
// the callers compare it to tell where one invoice ends. The order by invno first matches
// selection(); linenum and then autonum settle the order within an invoice.
Recordset selectionLines(DirectTable& db, const PrintWindow& window, const QString& columns) {
    QVariantList params;
    const QString filter = selectionFilter(window, params);
    return docquery::rows(db,
                          QStringLiteral("SELECT %1 FROM soinvdetail d WHERE d.invno IN (SELECT "
                                         "invno FROM soinv WHERE %2) ORDER BY d.invno, "
                                         "d.linenum, d.autonum")
                              .arg(columns, filter),
                          params);
}

Names::Names(DirectTable& db, QString table) : m_db(db), m_table(std::move(table)) {}

// Looks a name up once per key and keeps the answer. A key without a row is kept too, as an empty
// name, so it is not queried again. Null and empty keys share one entry.
QString Names::of(const QVariant& key) {
    const QString k = key.isNull() ? QString() : key.toString();
    const auto it = m_names.constFind(k);
    if (it != m_names.constEnd())
        return *it;
    Recordset rs = docquery::rows(
        m_db, QStringLiteral("SELECT uname FROM %1 WHERE uid = ?").arg(m_table), {key});
    const QString name = rs.recordCount() == 0 ? QString() : rs.text(u"uname");
    m_names.insert(k, name);
    return name;
}

// The order of the three calls is fixed: lines() continues the page that head() opened, and
// closing() needs the count and quantity left by lines().
QStringList genericInvoice(const InvoiceText& in, Recordset& lines) {
    QStringList out;
    Writer w(in, out);
    w.head();
    w.lines(lines);
    w.closing();
    return out;
}

// Composes the whole selection first and sends it as a single job, so either all of it goes to the
// port or none does.
void printGeneric(const LayoutContext& ctx, const QStringList& queues, rawprint::Sink& sink,
                  bool preview) {
    const QString port = ctx.window.printer;
    // Resolved before the database is touched, so a wrong port costs nothing and leaves no marks.
    // A preview needs a valid port as well.
    const std::optional<rawprint::Target> target = rawprint::resolvePort(port, queues);
    if (!target) {
        Dialogs::message(QStringLiteral("Printer port %1 is not an installed printer or printer "
                                        "device!")
                             .arg(port),
                         kTitle, MsgIcon::Information);
        return;
    }
    // Declared outside the try block so that the handlers below can take the marks back.
    docrun::PrintMarks marks(ctx.db, QStringLiteral("soinv"));
    QStringList text;
    try {
        Names reps(ctx.db, QStringLiteral("employee"));
        Names carriers(ctx.db, QStringLiteral("shipvia"));
        Names terms(ctx.db, QStringLiteral("terms"));
        Recordset invoices = selection(ctx.db, ctx.window);
        if (!docrun::foundAny(invoices, ctx.window, QStringLiteral("Invoice")))
            return;
        // The lines of all of them in one read, in the invoices' order.
        Recordset lines = selectionLines(
            ctx.db, ctx.window,
            QStringLiteral("d.invno, d.qshp, d.itemno, d.Description, d.um, d.unit"));
        // The dun text is the run's, read once rather than from the settings file per invoice.
        const dun::Text message = dun::resolve(ctx.db, dun::message(ctx.configPath));
        bool any = false;
        while (!invoices.eof()) {
            any = true;
            // Stays empty when the customer is not on file; the invoice is still printed, with
            // "*Not Found*" as its bill-to name.
            const std::optional<Recordset> customer = ctx.db.seekEqual(
                QStringLiteral("customer"), QStringLiteral("uididx"), invoices.value(u"CustNo"));
            const InvoiceText in{ctx.company,
                                 invoices,
                                 customer,
                                 reps.of(invoices.value(u"salesman")),
                                 carriers.of(invoices.value(u"shipvia")),
                                 terms.of(invoices.value(u"terms")),
                                 message.text};
            // Moves lines forward past this invoice, in step with invoices.moveNext() below.
            text << genericInvoice(in, lines);
            // Set before anything has been sent, so each way out after a failure has to call
            // takeBack().
            docrun::markUnprinted(marks, invoices);
            invoices.moveNext();
        }
        // A preview ends here: its text is composed and its marks are kept, but nothing goes to
        // the sink.
        if (preview || !any) {
            marks.printed();
            return;
        }
        rawprint::JobFile job;
        // A failed write is thrown to the general handler below, which takes the marks back and
        // reports the reason.
        if (!job.write(textlines::encode(text)))
            throw std::runtime_error(job.error().toStdString());
        // The job object must still exist at this point, as the sink gets the path of its file. An
        // empty result means success.
        const QString error = sink.send(*target, job.path(), QStringLiteral("Invoices"));
        if (!error.isEmpty()) {
            // Undone before the message appears, so the marks do not wait for the user's answer
            // and the invoices can be printed again.
            marks.takeBack();
            Dialogs::message(QStringLiteral("Check Printer and print again !"), kTitle,
                             MsgIcon::Information);
            return;
        }
        marks.printed();
    } catch (const MarkFailed& f) {
        // One mark that fails takes back those of the whole run, since no invoice has been sent by
        // then.
        marks.takeBack();
        docrun::reportMarkFailure(f.error);
    } catch (const std::exception& e) {
        marks.takeBack();
        docrun::reportFailure(e);
    }
}

}  // namespace textinv
