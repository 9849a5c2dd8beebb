/*
 * Draws one payment as a check page: the face on top and two stubs below it. CheckPrint reads the
 * payment, refuses an amount that cannot be put into words, reads the invoice and ledger rows and
 * hands everything to drawCheck. That function places all parts through one shared PageWriter,
 * whose font, alignment and position carry over from step to step, so the order of the calls
 * matters. Both stubs list the same rows through StubLists, which works out what fits before it
 * draws. The payee's address is looked up while the document is already open, so a database error
 * can still arise in the middle of drawing.
 */
#include "docprint/checkprint/CheckLayout.h"

#include <QList>
#include <algorithm>
#include <optional>

#include "base/NumberFormat.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "docprint/checkprint/AmountWords.h"
#include "docprint/common/CodeColumns.h"
#include "docprint/common/LayoutError.h"
#include "ui/Dialogs.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PageWriter.h"

namespace checkprint {

namespace {

const QString kFont = QStringLiteral("Times New Roman");
constexpr int kRowsPerColumn = 15;

QString blanks(int n) {
    return QString(n, u' ');
}

QString dateText(const QDate& d) {
    return NumberFormat::formatDate(d, u"mm/dd/yy");
}

// "######.00", a Null amount an empty cell.
QString plainAmount(const Recordset& rs, QStringView field) {
    return rs.isNull(field) ? QString() : NumberFormat::format(rs.money(field), u"######.00");
}

// readPayment fills this by position and most fields are strings, so a changed field order would
// still compile with the values swapped. Change both together.
struct Payment {
    QString type;
    QDate paymentDate;
    QString custname;
    Money amount;
    QString custno;
    QString memo;
    QString cardno;
};

// The date and amount are already formatted for printing. The custno of the first row is the key
// drawFace uses to find the payee's address.
struct InvoiceRow {
    QString custno;
    QString custpo;
    QString date;
    QString amount;
};

struct GlRow {
    QString itemno;
    QString description;
    QString amount;
};

// Gives nullopt when no payment has the number, which CheckPrint reports as NoPayment. If several
// rows match, the first one is used.
std::optional<Payment> readPayment(DirectTable& db, const QString& number) {
    Recordset rs = db.snapshotQuery(
        QStringLiteral("SELECT type, paymentdate, custname, amount, custno, memo, cardno "
                       "FROM apcheck WHERE transnum = ?"),
        {number});
    if (rs.recordCount() == 0)
        return std::nullopt;
    rs.moveFirst();
    return Payment{rs.text(u"type"),    rs.date(u"paymentdate"), rs.text(u"custname"),
                   rs.money(u"amount"), rs.text(u"custno"),      rs.text(u"memo"),
                   rs.text(u"cardno")};
}

// The lines the payment paid, in the order of their keys: a refund's receivables lines with
// the customer's invoice number, a payment's payables lines with the vendor's own invoice
// number; a prepayment paid none.
QList<InvoiceRow> readInvoiceRows(DirectTable& db, const Payment& p, const QString& number) {
    // Both queries name their columns alike, so one loop reads either result. The inner joins drop
    // a paid line whose invoice is not in soinv or poinv.
    QString sql;
    if (p.type == u"RFN")
        sql = QStringLiteral(
            "SELECT arpay.custno AS custno, arpay.amount AS amount, arpay.invdate AS lineinvdate, "
            "soinv.invno AS custpo FROM arpay INNER JOIN soinv ON arpay.invno = soinv.invno "
            "WHERE arpay.transnum = ? ORDER BY arpay.transnum, arpay.transnumseq");
    else if (p.type == u"PRE")
        return {};
    else
        sql = QStringLiteral(
            "SELECT appay.custno AS custno, appay.amount AS amount, appay.invdate AS lineinvdate, "
            "poinv.custpo AS custpo FROM appay INNER JOIN poinv ON appay.invno = poinv.invno "
            "WHERE appay.transnum = ? ORDER BY appay.transnum, appay.transnumseq");
    Recordset rs = db.forwardQuery(sql, {number});
    QList<InvoiceRow> rows;
    rows.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.push_back({rs.text(u"custno"), rs.text(u"custpo"), dateText(rs.date(u"lineinvdate")),
                        plainAmount(rs, u"amount")});
    return rows;
}

// The number is the payment's transaction number, the same value the other queries compare with
// transnum; in glckdetail it is looked up in invno.
QList<GlRow> readGlRows(DirectTable& db, const QString& number) {
    Recordset rs = db.forwardQuery(
        QStringLiteral("SELECT itemno, description, amount FROM glckdetail WHERE invno = ? "
                       "ORDER BY autonum"),
        {number});
    QList<GlRow> rows;
    rows.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.push_back({rs.text(u"itemno"), rs.text(u"description"), plainAmount(rs, u"amount")});
    return rows;
}

// The invoice and G/L lists of one stub, kept inside the stub: rows are placed as the lists
// run (invoices 15 to a column, the second column level with the first, the G/L lines below
// the deeper column), and when the last of them would pass the stub's lower edge the last row
// that fits says how many were left out instead.
class StubLists {
public:
    // Keeps references to the writer and both lists, so these must outlive the object. The row
    // height is measured here, so the list's font has to be set on the writer beforehand.
    StubLists(page::PageWriter& w, const QList<InvoiceRow>& invoices, const QList<GlRow>& gl)
        : m_w(w), m_invoices(invoices), m_gl(gl) {
        page::FontMetricsCache metrics;
        page::Font font = w.font();
        // Line spacing is a percentage: a font height of 200 at 110 gives rows of 220.
        m_lineHeight = qMax(1, qRound(metrics.lineHeight(font) * w.lineSpacing() / 100.0));
    }

    // Draws from the current position; pendingLine is the height of a text that stands on the
    // current line without having ended it (0 when the line is ended).
    void draw(int bottom, int pendingLine) {
        // plan() sets the row limit, the message row and the two heights that the rest of this
        // method relies on.
        plan(bottom, pendingLine);
        // The numbering runs on across both lists: after 3 invoices the first ledger line is
        // number 4.
        int number = 1;
        const int invoiceShown = int(qMin<qsizetype>(m_shown, m_invoices.size()));
        for (int i = 0; i < invoiceShown; ++i, ++number) {
            const bool right = i >= kRowsPerColumn;
            if (i == 0)
                heading(0);
            if (i == m_messageIndex) {
                message(right ? 5300 : 500);
                break;
            }
            invoiceRow(right ? 4800 : 0, number, m_invoices.at(i));
            // The second column starts level with the first, so the position goes back up to the
            // top of the list for its heading.
            if (i == kRowsPerColumn - 1) {
                m_w.setCurrentY(m_listTop);
                heading(4800);
            }
        }
        // No ledger row is to be drawn, so its heading is left out too. This also covers the case
        // where the message took the place of the last invoice row.
        if (m_shown <= m_invoices.size())
            return;
        // After two columns the writer stands below the second one, which may be the shorter, so
        // the position is set below the deeper.
        if (!m_invoices.isEmpty())
            m_w.setCurrentY(m_afterInvoices);
        // These two paragraphs, the heading and the rule are the four lines plan() allows for
        // above the first ledger row. Change both places together.
        m_w.paragraph();
        m_w.paragraph();
        at(900, u"GL Account #");
        at(2500, u"Description");
        m_w.setCurrentX(7000);
        m_w.paragraph(QStringLiteral("Amout Applied"));
        m_w.setCurrentX(0);
        m_w.paragraph(blanks(9) + QString(128, u'-'));
        for (int g = 0; g + m_invoices.size() < m_shown; ++g, ++number) {
            if (g + m_invoices.size() == m_messageIndex) {
                message(500);
                break;
            }
            const GlRow& r = m_gl.at(g);
            at(500, rowNumber(number));
            at(900, r.itemno);
            at(2500, r.description);
            m_w.setCurrentX(7000);
            m_w.paragraph(r.amount);
        }
    }

private:
    // Which rows fit above bottom, from where the lists start.
    void plan(int bottom, int pendingLine) {
        // Computes the top of each row in list order without drawing. With h 200, y 1000 and 17
        // invoices, rows start at 1400, row 16 is back at 1400, and the lists continue at 4400,
        // below the 15 rows of the left column. The first ledger row then stands at 5200.
        const int h = m_lineHeight;
        const qsizetype total = m_invoices.size() + m_gl.size();
        QList<int> tops;
        tops.reserve(total);
        int y = m_w.currentY();
        if (!m_invoices.isEmpty()) {
            m_listTop = y;
            const int first = y + 2 * h;
            const qsizetype n = m_invoices.size();
            for (qsizetype i = 0; i < n; ++i)
                tops.push_back(first + int(i < kRowsPerColumn ? i : i - kRowsPerColumn) * h);
            const int left = first + int(qMin<qsizetype>(n, kRowsPerColumn)) * h;
            const int right = n > kRowsPerColumn ? first + int(n - kRowsPerColumn) * h : 0;
            m_afterInvoices = qMax(left, right);
            y = m_afterInvoices;
            pendingLine = 0;
        }
        // Two empty paragraphs (the first ends a pending line), the heading and its rule.
        const int glFirst = y + (pendingLine > 0 ? pendingLine : h) + 3 * h;
        for (qsizetype g = 0; g < m_gl.size(); ++g)
            tops.push_back(glFirst + int(g) * h);
        m_shown = 0;
        // The first row that would pass bottom ends the count, so the second column is reached
        // only when all fifteen rows of the first fit.
        while (m_shown < total && tops.at(m_shown) + h <= bottom)
            ++m_shown;
        // The message uses up the place of the last row that fits, so that row counts as left out.
        // With 20 rows and room for 12, 11 are drawn and the message says 9. If not even one row
        // fits, nothing is drawn, the message included.
        m_messageIndex = m_shown < total && m_shown > 0 ? m_shown - 1 : -1;
        m_leftOut = m_messageIndex >= 0 ? int(total - m_shown + 1) : 0;
    }

    static QString rowNumber(int n) { return u' ' + QString::number(n) + u'.'; }

    void at(int x, QStringView text) {
        m_w.setCurrentX(x);
        m_w.text(text.toString());
    }

    // The invoice number's column holds a document number whole in the list's font; the date
    // and the amount stand after it.
    int dateX() const { return 900 + qMax(1300, codecols::width(m_w)); }

    // Takes two lines, the 2 * h that plan() adds before the first row. Its column positions must
    // stay the same as in invoiceRow().
    void heading(int dx) {
        at(900 + dx, u"Invoice #");
        at(dateX() + dx, u"Invoice Date");
        m_w.setCurrentX(dateX() + 1500 + dx);
        m_w.paragraph(QStringLiteral("Amout Paid"));
        m_w.setCurrentX(dx == 0 ? 0 : 5000);
        m_w.paragraph(blanks(8) + QString(68, u'-'));
    }

    // at() leaves the line open; the paragraph with the amount ends it, so a row is one line high
    // even when the amount is empty.
    void invoiceRow(int dx, int number, const InvoiceRow& r) {
        at(500 + dx, rowNumber(number));
        at(900 + dx, r.custpo);
        at(dateX() + dx, r.date);
        m_w.setCurrentX(dateX() + 1500 + dx);
        m_w.paragraph(r.amount);
    }

    void message(int x) {
        m_w.setCurrentX(x);
        m_w.paragraph(QStringLiteral("*** %1 more lines not shown ***").arg(m_leftOut));
    }

    page::PageWriter& m_w;
    const QList<InvoiceRow>& m_invoices;
    const QList<GlRow>& m_gl;
    int m_lineHeight = 0;
    // Set by plan() only when there are invoices, as is m_afterInvoices; draw() uses both only in
    // that case.
    int m_listTop = 0;
    int m_afterInvoices = 0;
    // Counts rows over both lists, invoices first; m_messageIndex is a position in the same joined
    // order, with -1 for no message.
    qsizetype m_shown = 0;
    qsizetype m_messageIndex = -1;
    int m_leftOut = 0;
};

// Sets bold on each call, so a call without the last argument also ends bold type left over from
// an earlier step.
void setFont(page::PageWriter& w, double points, bool bold = false) {
    w.setFontName(kFont);
    w.setFontSize(points);
    w.setFontBold(bold);
}

// Same measure as in StubLists, for a text in another font than the list's.
int lineHeightOf(const page::PageWriter& w) {
    page::FontMetricsCache metrics;
    return qMax(1, qRound(metrics.lineHeight(w.font()) * w.lineSpacing() / 100.0));
}

void drawFace(page::PageWriter& w, const Payment& p, DirectTable& db,
              const QList<InvoiceRow>& invoices) {
    w.setCurrentY(1000);
    w.setTextAlign(2);
    w.text(dateText(p.paymentDate) + blanks(7));
    w.setTextAlign(0);
    w.setCurrentY(kFaceBaseY);
    w.setCurrentX(1728);
    w.paragraph(p.custname);
    w.setCurrentY(kFaceBaseY + 40);
    w.setCurrentX(10080);
    w.text(starFilledAmount(p.amount));

    // Stars are added until the text is wider than the limit, so the last star is the one that
    // passes it. Widths depend on the writer's current font, which drawCheck sets before this
    // call. The words are not empty here, because CheckPrint has refused amounts that saydollar
    // cannot spell.
    QString words = saydollar(p.amount) + u' ';
    while (w.textWidth(words) <= kStarWidthLimit)
        words += u'*';
    w.setCurrentY(kFaceBaseY + 650);
    w.setCurrentX(0);
    // The bar in front of the words leaves the first cell empty and puts them into the second,
    // wider column.
    w.addTable(u"<700|<~11500", u"", QString(u'|' + words));

    // The payee's name and address, from the customer of a refund or the vendor of a payment
    // that the first paid line names.
    if (!invoices.isEmpty()) {
        // A prepayment does not get here, since readInvoiceRows returns no rows for it; its check
        // carries the name but no address.
        const QString table =
            p.type == u"RFN" ? QStringLiteral("customer") : QStringLiteral("vendor");
        // When the customer or vendor is not found, the address block is skipped and the memo is
        // still printed.
        if (std::optional<Recordset> name =
                db.seekEqual(table, QStringLiteral("uididx"), invoices.first().custno)) {
            setFont(w, 10);
            w.setCurrentY(kFaceBaseY + 1152);
            const auto line = [&w](const QString& text) {
                w.setCurrentX(1400);
                w.paragraph(text);
            };
            line(name->text(u"uname"));
            // A blank address line is skipped rather than printed empty, so the city line moves
            // up.
            for (const char16_t* field : {u"address1", u"address2"}) {
                const QString a = name->text(field);
                if (!a.trimmed().isEmpty())
                    line(a);
            }
            line(name->text(u"city") + QStringLiteral(" , ") + name->text(u"st") + blanks(2) +
                 name->text(u"zip"));
        }
    }
    // The address block may have left the font at 10 points. The size set here also stays in force
    // for the card number on the first stub.
    setFont(w, 12);
    w.setCurrentY(kFaceBaseY + 2304);
    w.setCurrentX(1000);
    w.text(p.memo);
}

// A refund or prepayment prints its label even without a number; for other types an empty custno
// drops the label as well. CK DATE is the payment's date, TRANS DATE the date of the context's
// clock.
QString payeeLine(const Payment& p, const CheckContext& c) {
    QString line = blanks(9);
    const QString number = p.custno + u'\t' + blanks(20);
    if (p.type == u"RFN")
        line += QStringLiteral("(Refund)  CUSTOMER NO : ") + number;
    else if (p.type == u"PRE")
        line += QStringLiteral("(Prepay)  VENDOR NO : ") + number;
    else if (!p.custno.isEmpty())
        line += QStringLiteral("VENDOR NO : ") + number;
    return line + QStringLiteral("CK DATE : ") + dateText(p.paymentDate) + blanks(9) +
           QStringLiteral("TRANS DATE : ") + dateText(c.now.date()) + blanks(4) +
           NumberFormat::formatDate(c.now, u"hh:mm") + blanks(4) + QStringLiteral("USER ID : ") +
           c.userId;
}

void drawCheck(const CheckContext& c, const Payment& p, const QList<InvoiceRow>& invoices,
               const QList<GlRow>& gl) {
    page::PageWriter& w = c.writer;
    w.setMarginLeft(0);
    w.setMarginRight(0);
    w.setMarginTop(0);
    w.setMarginBottom(0);
    w.setPhysicalPage(true);
    w.setTableBorder(0);
    page::ProgressTexts progress;
    progress.caption = QStringLiteral("Printing ...");
    progress.button = QStringLiteral("Cancel");
    progress.pageText = QStringLiteral("Now printing page %d");
    progress.deviceText = QStringLiteral("on the %s on %s");
    progress.window = true;
    progress.windowPos = 1;
    w.setProgressTexts(progress);
    w.startDoc();
    setFont(w, 12);
    w.setTextAlign(0);

    drawFace(w, p, c.db, invoices);

    // First stub.
    w.setCurrentY(kFirstStubTop + 200);
    w.setTextAlign(2);
    w.text(p.cardno + blanks(20));
    // Measured while the 12 point font is still set: the card number has been written without
    // ending its line, and the list font of 10 points would give a different height.
    const int pending = lineHeightOf(w);
    w.setTextAlign(0);
    setFont(w, 10);
    int pendingLine = pending;
    // The heading starts at its own position and its paragraphs end their lines, so nothing is
    // pending. Without invoices, the first empty paragraph of the ledger part has to end the card
    // number's line.
    if (!invoices.isEmpty()) {
        w.setCurrentY(kFirstStubTop + 400);
        w.setCurrentX(0);
        w.paragraph(blanks(10) + QStringLiteral("** List of Invoices **"));
        w.paragraph();
        pendingLine = 0;
    }
    // The lists of this stub must end where the second stub begins. The 10 point font set above is
    // the one StubLists measures.
    StubLists(w, invoices, gl).draw(kSecondStubTop, pendingLine);

    // Second stub.
    w.setCurrentX(0);
    w.setTextAlign(0);
    setFont(w, 12, true);
    // A fixed position, so the second stub starts at the same height however many rows the first
    // one listed.
    w.setCurrentY(kSecondStubTop + 200);
    w.setTextAlign(2);
    w.text(p.cardno + blanks(20));
    w.setTextAlign(0);
    w.setCurrentY(kSecondStubTop + 400);
    w.setCurrentX(0);
    w.paragraph(blanks(9) + QStringLiteral("PAY TO : ") + p.custname + blanks(9) +
                QStringLiteral("CK AMOUNT : ") + NumberFormat::format(p.amount, u"###,###.00"));
    setFont(w, 10);
    w.paragraph(payeeLine(p, c));
    if (!invoices.isEmpty())
        w.paragraph();
    // The payee line was ended by its paragraph, so no height is pending. Here the rows may run
    // down to the end of the page.
    StubLists(w, invoices, gl).draw(w.pageHeight(), 0);
    w.endDoc();
    w.setJobTitle(QStringLiteral("Check ") + p.cardno);
}

}  // namespace

// Pads to 13 characters: 1,234.56 has 8 and becomes *****1,234.56. Figures of 13 characters or
// more get no star, since the count is held at 0 or above.
QString starFilledAmount(Money amount) {
    const QString figures = NumberFormat::format(amount, u"###,###.00");
    return QString(qMax<qsizetype>(0, 13 - figures.size()), u'*') + figures;
}

CheckOutcome CheckPrint(const CheckContext& c, const QString& number) {
    std::optional<Payment> payment;
    try {
        // Has its own try block because nothing has been drawn yet, so a failure needs no killDoc.
        payment = readPayment(c.db, number);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, failureText(e));
        return CheckOutcome::Failed;
    }
    // No message is shown for a missing payment; the outcome alone tells the caller.
    if (!payment)
        return CheckOutcome::NoPayment;
    // Checked before any drawing, since saydollar returns an empty text for such an amount and the
    // check would show stars in place of words.
    if (!isSayableAmount(payment->amount)) {
        Dialogs::beep();
        Dialogs::message(QStringLiteral("The check amount %1 cannot be printed: a check is "
                                        "written for .00 to 999,999,999.99.")
                             .arg(NumberFormat::format(payment->amount, u"###,###.00")),
                         Module1::messageTitle(), MsgIcon::Warning);
        return CheckOutcome::Refused;
    }
    try {
        // Both lists are read before drawCheck calls startDoc, so an error in these queries comes
        // before any page is begun.
        const QList<InvoiceRow> invoices = readInvoiceRows(c.db, *payment, number);
        const QList<GlRow> gl = readGlRows(c.db, number);
        drawCheck(c, *payment, invoices, gl);
        return CheckOutcome::Drawn;
    } catch (const std::exception& e) {
        // Ends the document that a failure in drawCheck leaves open. The same path is taken when
        // reading the rows fails, before startDoc.
        c.writer.killDoc();
        Module1::showErrorMessage(1, failureText(e));
        return CheckOutcome::Failed;
    }
}

}  // namespace checkprint
