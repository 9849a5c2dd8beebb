/*
 * Prints or previews a selection of invoices. run() opens the document and walks the selection,
 * and drawInvoice lays out one invoice: its lines, the closing blocks and the last foot. PagedRun
 * calls back into pageHead and pageFoot as pages turn, so both read the current invoice, customer
 * and head positions from members that must be set before drawing starts. The InvoiceStyle
 * supplies the formats, the row builders and the switches. The ended document goes to the preview
 * window or through printDocument to the printer; an exception caught in run() takes the print
 * marks back and discards the document.
 */
#include "docprint/common/InvoiceRun.h"

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/DunText.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/InvoiceStyle.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/MarkedRun.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/PagedRun.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace {

using docrun::MarkFailed;

// The state of one run. Some members last for the whole run (m_limit, m_headerTop, the first and
// last number), others belong to the current invoice and are set anew for each (m_pageNo,
// m_customer, the amounts' flags).
class Run {
public:
    Run(const LayoutContext& ctx, const InvoiceStyle& style, bool preview)
        : m_ctx(ctx),
          m_window(ctx.window),
          m_style(style),
          m_preview(preview),
          m_w(ctx.preview.writer()),
          m_marks(ctx.db, QStringLiteral("soinv")) {}

    void run();

private:
    void drawInvoice(Recordset& lines);
    void pageHead(Resume point);
    void pageFoot(bool linesRemain);
    void closingBlocks(PagedRun& paged);
    void returnPolicy(PagedRun& paged);
    void openInvoices(PagedRun& paged);
    docrun::Overlay overlay(bool numbered, double addressPoints) const;
    void markPrinted();
    // Prints the ended document with its copies; false when the run ends here.
    bool printDocument(const QString& document);
    // The packing list, into the open document or as a document of its own; false when it
    // discarded the run's open document.
    bool packingList(Recordset& lines, bool intoOpenDocument);
    void abandon();

    const LayoutContext& m_ctx;
    // A copy, because run() switches the closing options off in it for a style without them; the
    // context's own window stays unchanged.
    PrintWindow m_window;  // the options the style reads
    const InvoiceStyle& m_style;
    const bool m_preview;
    page::PageWriter& m_w;
    docrun::PrintMarks m_marks;

    // The y at which a page counts as full, worked out once in run() and used for all invoices.
    int m_limit = 0;
    int m_pageNo = 0;  // within the invoice
    // True while the open document has no content yet: the page that startDoc gives is then used
    // and newPage is skipped, which would otherwise leave an empty page in front.
    bool m_firstPage = true;
    // While it is empty, overlay() uses the writer's top margin.
    std::optional<int> m_headerTop;
    // The invoice's amounts: due in the next foot, printed once (amountsOnce).
    bool m_amountsDue = false;
    bool m_amountsPrinted = false;
    int m_amountsPage = 0;  // the page the amounts printed on
    head::Positions m_pos;
    // Points at the recordset local to run(), so it follows moveNext and must not be used after
    // run() returns.
    const Recordset* m_invoice = nullptr;
    std::optional<Recordset> m_customer;
    QString m_firstNo;  // of the run, for its messages
    QString m_lastNo;
};

void Run::run() {
    PrintWindow& win = m_window;
    if (!m_style.closingOptions)
        win.showCM = win.showPayment = win.showCMDetail = false;
    // On Print a style makes every invoice a document of its own or one for the run; a preview
    // is always one document. Pages of one document follow each other, packing lists too.
    const bool perInvoice = !m_preview && m_style.documentPerInvoice;
    m_w.setPrintSink(m_ctx.sink);
    try {
        pagecontrol::setUpLetter(m_w, win.printer);
        if (m_style.marginTop > 0)
            m_w.setMarginTop(m_style.marginTop);
        Recordset invoices = docquery::invoiceSelection(m_ctx.db, win);
        // Leaves before startDoc, so there is no document to end or discard.
        if (!docrun::foundAny(invoices, win, QStringLiteral("Invoice")))
            return;
        // Changed on a copy: the limit is measured for a row in the lines' size while the writer's
        // own font stays as it is.
        page::Font rowFont = m_w.font();
        rowFont.name = QStringLiteral("Courier New");
        rowFont.size = m_style.linePoints;
        // A style's limitAbove is a fixed distance from the bottom margin: a page 15840 high with
        // a margin of 720 and a limitAbove of 1500 is full at 13620. At zero or below, the limit
        // follows from the foot's rule and the row font.
        m_limit = qint16(m_style.limitAbove > 0
                             ? m_w.pageHeight() - m_w.marginBottom() - m_style.limitAbove
                             : pageFullLimit(m_w, m_style.foot.ruleAbove, rowFont));
        m_w.setTableBorder(0);
        m_w.startDoc();
        m_firstPage = true;
        // With neither option set the invoices still print; they are skipped only when the packing
        // list alone is asked for.
        const bool packingListOnly = !win.printInvoices && win.printPackingList;

        while (!invoices.eof()) {
            m_invoice = &invoices;
            if (m_firstNo.isNull())
                m_firstNo = invoices.text(u"invno");
            m_lastNo = invoices.text(u"invno");
            Recordset lines =
                docquery::invoiceLines(m_ctx.db, invoices.value(u"invno"), win.shipQtyOnly,
                                       win.itemOrder, m_style.entryOrder, m_style.descriptionOrder);
            // A customer number without a match leaves this empty, and the address cells must cope
            // with that.
            m_customer = m_ctx.db.seekEqual(QStringLiteral("customer"), QStringLiteral("uididx"),
                                            invoices.value(u"CustNo"));
            if (packingListOnly) {
                // On Print with a document per invoice the packing list prints documents of its
                // own.
                if (!perInvoice && !m_firstPage)
                    m_w.newPage();
                // In a shared document false means that the document is already discarded, so the
                // run ends without printing. With a document per invoice only this one list is
                // lost and the loop goes on.
                if (!packingList(lines, !perInvoice) && !perInvoice)
                    return;
                if (m_style.marksPackingListOnly && !m_preview)
                    markPrinted();
                m_firstPage = false;
                invoices.moveNext();
                continue;
            }

            if (!m_firstPage)
                m_w.newPage();
            drawInvoice(lines);

            if (!perInvoice) {
                if (win.printPackingList) {
                    m_w.newPage();
                    if (!packingList(lines, true))
                        return;
                }
                m_firstPage = false;
                invoices.moveNext();
                continue;
            }

            // Kept so that the next invoice's document opens in the size and alignment this one
            // ended with, whatever printing and the packing list set in between.
            const double savedSize = m_w.fontSize();
            const int savedAlign = m_w.textAlign();
            if (!printDocument(QStringLiteral("Invoice ") + invoices.text(u"invno")))
                return;
            if (win.printPackingList)
                packingList(lines, false);
            invoices.moveNext();
            // The next document opens only when another invoice follows, so none is left open
            // after the last one. Setting m_firstPage again keeps newPage from running on its
            // fresh page.
            if (!invoices.eof()) {
                m_firstPage = true;
                m_w.setFontSize(savedSize);
                m_w.setTextAlign(savedAlign);
                m_w.startDoc();
            }
        }

        // A preview ends here: its pages are stamped without numbers, and nothing is printed or
        // marked.
        if (m_preview) {
            m_w.endDoc();
            m_w.setPreview(true);
            if (m_style.stampPages)
                docrun::finishPages(m_w, m_ctx.company,
                                    overlay(false, m_style.previewAddressPoints));
            m_ctx.preview.showModal();
            return;
        }
        if (!perInvoice) {
            // A run that selected nothing prints nothing.
            if (m_firstNo.isNull())
                m_w.killDoc();
            else if (!printDocument(QStringLiteral("Invoices %1 to %2").arg(m_firstNo, m_lastNo)))
                return;
        }
        // Reached only by a print run that went through; the returns above leave without it.
        m_ctx.preview.unload();
    } catch (const MarkFailed& f) {
        docrun::reportMarkFailure(f.error);
        abandon();
    } catch (const std::exception& e) {
        docrun::reportFailure(e);
        abandon();
    }
}

// The document is ended first, then stamped, then printed, so the stamp is in place before any
// copy is made. A style with oneCopy overrides the window's number of copies.
bool Run::printDocument(const QString& document) {
    m_w.endDoc();
    if (m_style.stampPages)
        docrun::finishPages(m_w, m_ctx.company, overlay(true, 12));
    return docrun::printEnded(m_w, m_style.oneCopy ? QStringLiteral("1") : m_ctx.window.copies,
                              m_marks, document);
}

// Takes the places from m_pos as the last drawn head left it, so it belongs after the drawing.
// With no header top recorded, a top margin of 720 and an overlayNameDrop of 60 give a headerTop
// of 780. keepCompanyBlock comes last because it works on the finished sizes and top.
docrun::Overlay Run::overlay(bool numbered, double addressPoints) const {
    docrun::Overlay o{m_pos.pageLabel, m_headerTop.value_or(m_w.marginTop()), numbered,
                      addressPoints};
    o.headerTop += m_style.overlayNameDrop;
    o.namePoints = m_style.overlayNamePoints;
    o.labelPoints = m_style.overlayLabelPoints;
    o.addressBold = m_style.overlayAddressBold;
    head::keepCompanyBlock(o, m_pos);
    return o;
}

// Invoices are marked while they are drawn, before their document prints, so a run that fails has
// marks to take back as well as a document to discard.
void Run::abandon() {
    m_marks.takeBack();
    m_w.killDoc();
}

// The order is fixed by the page: lines first, then credits, payments and memo detail, the return
// policy, the customer's open invoices, and the foot last. The invoice is marked before that last
// foot, and a preview skips the marking.
void Run::drawInvoice(Recordset& lines) {
    m_pageNo = 0;
    PagedRun paged(m_w, m_limit,
                   {[this](Resume point) { pageHead(point); },
                    [this](bool linesRemain) { pageFoot(linesRemain); }});
    m_amountsDue = m_amountsPrinted = false;
    paged.start(Resume::Lines);

    // Leaves the writer in afterLinePoints and not bold, so whatever prints after a line starts
    // from that face and not from the line's own.
    const auto lineRow = [this](const Recordset& line) {
        m_w.setFontSize(m_style.linePoints);
        m_w.setFontBold(m_style.lineBold);
        m_w.addTableCells(m_style.rowFormat, {m_style.lineRow(line)});
        m_w.setFontSize(m_style.afterLinePoints);
        m_w.setFontBold(false);
    };
    // A line of several lines that passes the limit would reach the foot's rule: it opens the
    // next page instead.
    paged.setRowsEnd(m_w.pageHeight() - m_w.marginBottom() - m_style.foot.ruleAbove -
                     framerule::kClearance);
    // Must measure in the same size and boldness that lineRow prints in, or a wrapped line would
    // be judged by the wrong height. The former face is put back because measuring draws nothing.
    const auto lineHeight = [this](const Recordset& line) {
        const page::Font kept = m_w.font();
        m_w.setFontSize(m_style.linePoints);
        m_w.setFontBold(m_style.lineBold);
        const int h = m_w.rowHeight(m_style.rowFormat, m_style.lineRow(line));
        m_w.setFontSize(kept.size);
        m_w.setFontBold(kept.bold);
        return h;
    };
    LineSection section{m_w, paged, lines};
    // A style's own section replaces the standard rows and must report the same thing: true when
    // the last line filled its page. The foot is then drawn at once, with the amounts already due.
    const bool lastFilled = m_style.lineSection
                                ? m_style.lineSection(section)
                                : paged.rows(lines, Resume::Lines, lineRow, true, lineHeight);
    if (lastFilled) {
        m_amountsDue = true;
        paged.foot();
    }

    closingBlocks(paged);
    if (m_style.returnPolicyRow)
        returnPolicy(paged);
    if (m_style.openInvoices && m_window.showOverdue)
        openInvoices(paged);
    if (m_style.endFontSize > 0)
        m_w.setFontSize(m_style.endFontSize);
    if (!m_preview)
        markPrinted();
    // The amounts not yet printed close a page of their own when the closing blocks left no
    // room: the full page with the labels alone, the next one under its head with the amounts.
    if (m_style.amountsOnce && !m_amountsPrinted && m_w.currentY() >= m_limit)
        paged.breakAt(Resume::Finished);
    // Set only after the break above, whose foot must still find the amounts not due and print the
    // labels alone.
    m_amountsDue = true;
    paged.setStage(Resume::Finished);
    paged.foot();
}

// Runs at the invoice's start and again on each continuation page, counting m_pageNo up from 1.
// The positions it stores serve the foot of the same page and later the overlay, so a head has to
// come before its foot.
void Run::pageHead(Resume point) {
    const Recordset& inv = *m_invoice;
    m_pos = head::draw(m_w, m_style.head, inv, m_customer,
                       docquery::shippedTotal(m_ctx.db, inv.value(u"invno")), m_headerTop,
                       !m_preview && m_style.stampPages, ++m_pageNo);
    m_firstPage = false;
    head::columnHeading(m_w, m_style.headingFormat, m_style.headingCaptions,
                        m_style.head.frameRight);
    // Only a page that goes on with invoice lines gets the store remark, and it gets it each time.
    // A page opened for payments, say, has just the head and the column headings.
    if (point == Resume::Lines) {
        m_w.setTableBorder(0);
        if (m_style.storeRemarkRow && dun::isStoreRemark(inv.value(u"Remark"))) {
            m_w.setFontBold(true);
            m_w.addTableCells(m_style.rowFormat, {{QString(), u' ' + inv.text(u"Remark")}});
            m_w.setFontBold(false);
        }
    }
}

// Draws either the amounts or the labels alone, decided by v.linesRemain, which starts as the
// caller's value and may be turned to true below.
void Run::pageFoot(bool linesRemain) {
    const PrintWindow& win = m_window;
    foot::Values v;
    v.lineTop = m_pos.lineTop;
    v.linesRemain = linesRemain;
    // The amounts print once; the foot drawn again on their own page (the document ends on the
    // page its last line filled) draws them again in their places, not the labels over them.
    const bool amountsHere = m_amountsPrinted && m_amountsPage == m_w.pageCount();
    // For example, with amounts printed on page 3, a second foot on page 3 draws them again, while
    // a foot on page 4 shows labels only. Before they are due, no foot shows them.
    if (m_style.amountsOnce && (!m_amountsDue || m_amountsPrinted) && !amountsHere)
        v.linesRemain = true;
    if (m_style.totalQtyInFoot && win.showTotalQty)
        v.totalQty = docquery::shippedTotal(m_ctx.db, m_invoice->value(u"invno"));
    v.balanceDue = win.showCM || win.showPayment;
    v.dunText = dun::resolve(m_ctx.db, dun::message(m_ctx.configPath));
    v.remark = m_invoice->value(u"Remark");
    foot::draw(m_w, m_style.foot, *m_invoice, v);
    // Tests the value as adjusted above, not the parameter: a foot reduced to labels must leave
    // the amounts still to be printed.
    if (!v.linesRemain) {
        m_amountsPrinted = true;
        m_amountsPage = m_w.pageCount();
        m_amountsDue = false;
    }
}

// closingPrinted ties the blocks together: it tells the payments whether credits stand above them
// and the balance row whether there is anything to close.
void Run::closingBlocks(PagedRun& paged) {
    const PrintWindow& win = m_window;
    const QVariant invno = m_invoice->value(u"invno");
    bool closingPrinted = false;
    QString memo;
    auto boldRow = [this](const QString& format, const QStringList& cells, double points = 10) {
        m_w.setFontSize(points);
        m_w.setFontBold(true);
        m_w.addTableCells(format, {cells});
        m_w.setFontBold(false);
    };

    if (win.showCM) {
        Recordset credits = applied::credits(m_ctx.db, invno);
        if (credits.recordCount() > 0) {
            m_w.paragraph();
            paged.testBefore(Resume::Credits);
            paged.rows(credits, Resume::CreditRows, [&](const Recordset& row) {
                boldRow(m_style.closingFormat, m_style.creditRow(row), m_style.creditPoints);
                closingPrinted = true;
                // Each credit overwrites the last, so the detail further down covers one memo:
                // after credits for two memos, the second one's lines.
                memo = applied::creditMemoOf(row);
            });
            m_w.setFontSize(10);
        }
    }
    if (win.showPayment) {
        Recordset payments = applied::payments(m_ctx.db, invno, m_style.payments);
        if (payments.recordCount() > 0) {
            // Payments directly under credits continue the same block; without credits they open
            // it themselves, with the gap and the page test.
            if (!closingPrinted) {
                m_w.paragraph();
                paged.testBefore(Resume::Payments);
            }
            paged.rows(payments, Resume::PaymentRows, [&](const Recordset& row) {
                boldRow(
                    m_style.paymentFormat.isEmpty() ? m_style.closingFormat : m_style.paymentFormat,
                    m_style.paymentRow(row, m_style.payments));
                closingPrinted = true;
            });
        }
    }
    if (closingPrinted && !m_style.balanceLabel.isEmpty())
        boldRow(m_style.closingFormat,
                {QString(), m_style.balanceLabel, docfmt::amount(m_invoice->value(u"balance"))});
    // The memo number is filled only by the credit rows, so showCMDetail has no effect without
    // showCM.
    if (win.showCMDetail && !memo.isEmpty()) {
        Recordset memoLines = applied::memoLines(m_ctx.db, memo);
        if (memoLines.recordCount() > 0) {
            if (m_style.memoParagraph)
                m_w.paragraph();
            // The empty row, the heading and the lines each have a test and a resume point of
            // their own, so the page can turn between any two of them.
            paged.testBefore(Resume::MemoDetail);
            boldRow(m_style.rowFormat, {QString(), QString()});
            paged.testBefore(Resume::MemoHeading);
            // memoHeadingCell is the number of empty cells put in front: 2 starts the heading in
            // the third column.
            boldRow(m_style.rowFormat, QStringList(m_style.memoHeadingCell, QString())
                                           << m_style.memoHeading);
            paged.testBefore(Resume::MemoLines);
            paged.rows(memoLines, Resume::MemoLine, [&](const Recordset& line) {
                const QStringList row =
                    m_style.memoLineRow ? m_style.memoLineRow(line) : m_style.lineRow(line);
                m_w.setFontSize(10);
                m_w.setFontBold(false);
                m_w.addTableCells(
                    m_style.memoLineFormat.isEmpty() ? m_style.rowFormat : m_style.memoLineFormat,
                    {row});
                closingPrinted = true;
            });
        }
    }
}

// The configured message comes in two kinds: with the code marker, what follows the marker is
// looked up as a remark and the text before it is ignored; without it, the message itself prints.
void Run::returnPolicy(PagedRun& paged) {
    const QString format = QStringLiteral("100|10700|100");
    auto row = [&](const QString& text) {
        m_w.setFontSize(10);
        m_w.setFontBold(true);
        m_w.addTableCells(format, {{QString(), text, QString()}});
        m_w.setFontBold(false);
    };
    const QString message = dun::message(m_ctx.configPath);
    const qsizetype at = message.indexOf(dun::kCodeMarker, 0, Qt::CaseSensitive);
    if (at >= 0) {
        const std::optional<QVariant> name =
            docquery::remarkName(m_ctx.db, message.mid(at + dun::kCodeMarker.size()));
        // No such remark prints nothing at all, whereas a remark whose name is Null still prints
        // an empty row.
        if (!name)
            return;
        const QString text = name->isNull() ? QString() : name->toString();
        m_w.paragraph();
        // The check that follows allows 240 for each carriage return. With a limit of 13000, a
        // text with three of them at y 12400 would reach 13120 and so moves to the next page.
        paged.testBefore(Resume::PolicyCode);
        // Its lines must fit above the limit, or it opens the next page.
        if (m_w.currentY() + 240 * int(text.count(u'\r')) > paged.limit())
            paged.breakAt(Resume::PolicyRow);
        row(text);
    } else if (!message.trimmed().isEmpty()) {
        m_w.paragraph();
        paged.testBefore(Resume::Policy);
        // A plain message is cut to its first 73 characters; a shorter one prints whole.
        row(message.left(73));
    }
}

void Run::openInvoices(PagedRun& paged) {
    const QString format = QStringLiteral(">2160|<1400|>1400|>1400|<3900;");
    Recordset open = docquery::openInvoices(m_ctx.db, m_invoice->value(u"CustNo"));
    if (open.recordCount() == 0)
        return;
    // The titles are a body row. Every row in 10 points, also under a continuation page's head
    // (12): a date of four-digit year fills its 1400 column at 10 points and wraps at 12.
    m_w.setFontSize(10);
    m_w.addTableCells(format, {{QString(), QStringLiteral("Invoice #"), QStringLiteral("Inv. Date"),
                                QStringLiteral("Balance")}});
    const QDate today = m_ctx.now().date();
    paged.rows(open, Resume::OpenRows, [&](const Recordset& row) {
        // The leading cell() leaves the first column empty as in the title row, and the one at the
        // end opens the wide last column, which stays empty unless the overdue text follows.
        NullJoin cells;
        cells.cell()
            .field(row.value(u"invno"))
            .cell()
            .number(row.value(u"invdate").isNull()
                        ? QVariant()
                        : QVariant(docfmt::shortDate(row.value(u"invdate"))))
            .cell()
            .number(row.value(u"balance").isNull()
                        ? QVariant()
                        : QVariant(docfmt::number(row.value(u"balance"), docfmt::kLongAmount)))
            .cell();
        // A due date of 3 March seen on 10 March gives 7 days. An invoice due today, due later or
        // without a valid due date gets no overdue text.
        const QDate due = row.date(u"duedate");
        const qint64 days = due.isValid() ? due.daysTo(today) : 0;
        if (days > 0)
            cells.text(QStringLiteral(" ** %1 Days Over due **").arg(days));
        m_w.setFontSize(10);
        m_w.addTableCells(format, {cells.takeCells()});
    });
}

void Run::markPrinted() {
    docrun::markUnprinted(m_marks, *m_invoice);
}

bool Run::packingList(Recordset& lines, bool intoOpenDocument) {
    // A style without a packing list answers true, since the open document is untouched and the
    // run can go on.
    if (!m_style.packingList)
        return true;
    // Drawing the invoice walks this same recordset, so the list has to start it over.
    lines.moveFirst();
    PackingListCall call{m_ctx,       intoOpenDocument,      *m_invoice, m_customer, lines,
                         m_headerTop, m_ctx.window.itemOrder};
    return m_style.packingList(call);
}

}  // namespace

// The Run keeps references to ctx and style and lives just for this call, so both need to last
// only until it returns.
void runInvoices(const LayoutContext& ctx, const InvoiceStyle& style, bool preview) {
    Run(ctx, style, preview).run();
}
