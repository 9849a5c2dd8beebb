/*
 * Prints what follows the line table of an invoice: the totals, the account sections and the
 * closing message. Each part writes paragraphs and one-row tables to the shared page writer,
 * wrapped in named steps. Pen, border, spacing, font and alignment stay in the writer between
 * calls, so every part sets what it needs and may leave settings behind for the next. The queries
 * run inside steps too, and a section whose query finds no row prints nothing.
 */
#include "docprint/common/AccountSections.h"

#include "docprint/common/AppliedBlocks.h"
#include "docprint/common/CellValues.h"
#include "docprint/common/DunText.h"
#include "docprint/common/FlowOverlayRun.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/Queries.h"
#include "ui/page/PageWriter.h"

namespace accounts {

namespace {

const QColor kLightGrey(220, 220, 220);
const QColor kDarkGrey(180, 180, 180);

// Three entries of four cells: number, date, amount and a narrow 240 column that holds the
// past-due mark and keeps the entries apart. Each entry is 3340 wide, the row 10020.
const QString kOpenFormat =
    QStringLiteral("<1000|^1100|>1000|^240|<1000|^1100|>1000|^240|<1000|^1100|>1000|^240;");
const QString kCheckFormat =
    QStringLiteral("<1000|^1100|>1000|240|<1000|^1100|>1000|240|<1000|^1100|>1000|240;");

// A cell that prints a Null as empty text: the sections print what they have.
QString text(const QVariant& v) {
    return cell::stored(v);
}
QString amount(const QVariant& v, QStringView mask = docfmt::kAmount) {
    return docfmt::number(v, mask);
}

// Sets the look of the small section tables. section() puts spacing, border and pen back to 0 at
// its end, while head() and threeAcross() rely on the caller having set them.
void sectionPen(page::PageWriter& w) {
    flow::setSpacing(w, 25);
    w.setTableBorder(7);
    w.setPen(10, 0);
    w.setFontSize(8);
}

// Sections 1 to 3: the title, the grey head, the rows; nothing when the query has no row.
void section(page::PageWriter& w, flow::Steps& steps, QStringView name, const QString& title,
             const QString& format, const QString& head, Recordset& rows,
             const std::function<QStringList(const Recordset&)>& cells,
             const std::function<void(const Recordset&)>& after = {}) {
    // Leaving before sectionPen keeps the writer's settings as they were.
    if (rows.recordCount() == 0)
        return;
    steps.run(name, [&] {
        sectionPen(w);
        w.setFontBold(true);
        w.paragraph();
        w.paragraph();
        w.paragraph(title);
        w.addTable(format, u"", head, std::nullopt, kLightGrey);
        w.setFontBold(false);
    });
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        steps.run(name, [&] {
            w.addTableCells(format, {cells(rows)});
            // Runs in the row's own step, after the row has been added, so it sees the records in
            // printing order.
            if (after)
                after(rows);
        });
    }
    flow::setSpacing(w, 0);
    w.setTableBorder(0);
    w.setPen(0, 0);
}

// Rows of three entries across, four cells each.
void threeAcross(page::PageWriter& w, flow::Steps& steps, QStringView name, const QString& format,
                 Recordset& rows, const std::function<QStringList(const Recordset&)>& entry) {
    // Seven entries give rows of 3, 3 and 1; the last row then has 4 cells for the 12 columns.
    // Callers test for an empty recordset first, as their heading depends on it.
    rows.moveFirst();
    while (!rows.eof()) {
        QStringList cells;
        // moveNext stands outside the step, so the walk goes on to the next record whatever
        // happens to this entry.
        for (int i = 0; i < 3 && !rows.eof(); ++i, rows.moveNext())
            steps.run(name, [&] { cells << entry(rows); });
        steps.run(name, [&] { w.addTableCells(format, {cells}); });
    }
}

void head(page::PageWriter& w, const QString& title, const QString& format, const QString& text) {
    w.paragraph();
    w.setFontBold(true);
    w.paragraph(title);
    w.addTable(format, u"", text, std::nullopt, kLightGrey);
    w.setFontBold(false);
}

}  // namespace

Differences matrixLandscape() {
    return {1880, QStringLiteral("Freight"), QStringLiteral("Total"), QStringLiteral("Balance")};
}

Differences regLinePastDue() {
    return {};
}

QString discountLabel(const QVariant& tdcpercent) {
    if (tdcpercent.isNull())
        return QStringLiteral("DISCOUNT (  )%");
    bool ok = false;
    // Only ok matters here; the value is formatted from the original below. So 5 gives "Discount
    // (5.00)%", while an empty text or "n/a" takes the blank label that follows.
    tdcpercent.toString().trimmed().toDouble(&ok);
    if (!ok)
        return QStringLiteral("Discount (  )%");
    return QStringLiteral("Discount (") + docfmt::number(tdcpercent, docfmt::kWeight) +
           QStringLiteral(")%");
}

bool printsTax(const QVariant& tax) {
    return !tax.isNull() && tax.toDouble() != 0;
}

QString cardReference(const QVariant& cardno) {
    const QString s = text(cardno);
    // The row of X has a fixed length and does not tell how long the number was: "12345" prints as
    // "XXXXXXXX2345". A Null is empty text and stays empty.
    return s.size() <= 4 ? s : QStringLiteral("XXXXXXXX") + s.right(4);
}

void totals(page::PageWriter& w, flow::Steps& steps, const Recordset& inv,
            const PrintWindow& window, const Differences& d) {
    // The label width is the one measure that varies: 1880 gives ">1880|>1480".
    const QString format = QStringLiteral(">%1|>1480").arg(d.labelWidth);
    // Label and amount are one text cut at the "|", so a label must not contain that character.
    // The step carries the row's name.
    const auto row = [&](QStringView name, const QString& label, QStringView column,
                         std::optional<QColor> shade = {}) {
        steps.run(name, [&] {
            w.addTable(format, u"", label + QStringLiteral("|$ ") + cell::masked(inv.value(column)),
                       std::nullopt, shade);
        });
    };
    w.setTextAlign(8);
    w.setCurrentY(w.currentY() + 250);
    w.setTableBorder(5);
    w.setFontBold(true);
    row(u"sub total", QStringLiteral("Sub Total"), u"amount");
    // Written out because its label depends on the stored percentage; the label is built inside
    // the step as well.
    steps.run(u"discount", [&] {
        w.addTable(format, u"",
                   discountLabel(inv.value(u"tdcpercent")) + QStringLiteral("|$ ") +
                       cell::masked(inv.value(u"dc")));
    });
    row(u"freight", d.freightLabel, u"freight");
    // The rows above the total add up to it.
    if (d.taxRow)
        steps.run(u"tax", [&] {
            // The test is inside the step, so reading the tax falls under the step as well.
            if (printsTax(inv.value(u"tax")))
                w.addTable(format, u"", QStringLiteral("Tax|$ ") + cell::masked(inv.value(u"tax")));
        });
    w.setTableBorder(7);
    row(u"total", d.totalLabel, u"total", kLightGrey);
    // Set after the total row, so only the balance row prints larger. Size 10 and bold are still
    // on when the function returns.
    w.setFontSize(10);
    if (window.showPayment)
        row(u"balance", d.balanceLabel, u"balance", kDarkGrey);
    flow::setSpacing(w, 0);
    w.setTextAlign(6);
}

Money sections(page::PageWriter& w, flow::Steps& steps, DirectTable& db, const Recordset& inv,
               const PrintWindow& window, QDate today) {
    const QVariant invno = inv.value(u"invno");
    // Filled while the applied credits print, each row replacing the one before: after CM10 and
    // CM11 the detail section shows the lines of CM11. If the last credit has a blank transnum, it
    // stays empty.
    QString memo;

    if (window.showCM) {
        // Declared outside the step, because the rows fetched in it are printed by steps of their
        // own.
        Recordset credits;
        steps.run(u"applied credit", [&] { credits = applied::credits(db, invno); });
        section(
            w, steps, u"applied credit", QStringLiteral("<< Applied Credit >>"),
            QStringLiteral("<2000|^1200|>2200|<2000;"),
            QStringLiteral("Transaction|Date|Amount|Reference"), credits,
            [](const Recordset& r) {
                return QStringList{QStringLiteral("Credit Applied"),
                                   docfmt::date(r.value(u"paydate")), amount(r.value(u"amount")),
                                   text(r.value(u"transnum"))};
            },
            [&memo](const Recordset& r) { memo = r.text(u"transnum").trimmed(); });
    }
    if (window.showPayment) {
        Recordset payments;
        steps.run(u"payments applied",
                  [&] { payments = applied::payments(db, invno, applied::PaymentLabels{}); });
        section(w, steps, u"payments applied", QStringLiteral("<< Payment Applied >>"),
                QStringLiteral("<2000|^1200|^1400|>2200|<2000;"),
                QStringLiteral("Transaction|Date|Pay. Type|Amount|Reference"), payments,
                [](const Recordset& r) {
                    // Type "P/A" marks a deposit paid in advance; every other type is labelled as
                    // a payment.
                    const bool prepayment = r.text(u"type") == u"P/A";
                    return QStringList{prepayment ? QStringLiteral("PrePayment(Deposit) ")
                                                  : QStringLiteral("Payment"),
                                       docfmt::date(r.value(u"paydate")),
                                       text(r.value(u"paysubtype")), amount(r.value(u"amount")),
                                       cardReference(r.value(u"cardno"))};
                });
    }
    // The memo is known only from the applied credits, so this section needs showCM as well as its
    // own option.
    if (window.showCMDetail && !memo.isEmpty()) {
        Recordset lines;
        steps.run(u"credit memo detail", [&] { lines = applied::memoLines(db, memo); });
        section(w, steps, u"credit memo detail", QStringLiteral("<< Credit Memo Detail >>"),
                QStringLiteral(">1200|^1000|<1500|<3700|>1200|>1400;"),
                QStringLiteral("Return Qty|U/M|Item No.|Description|Unit|Amount"), lines,
                [](const Recordset& r) {
                    return QStringList{
                        r.isNull(u"qshp") ? QString() : cell::plain(r.value(u"qshp")),
                        text(r.value(u"um")),
                        text(r.value(u"itemno")),
                        text(r.value(u"description")),
                        amount(r.value(u"unit")),
                        amount(r.value(u"extended"))};
                });
    }

    // Needed again, since each section above that printed has set border, pen and spacing back to
    // 0. These settings stay on at every return below; closing() clears them.
    sectionPen(w);
    Money pastDue;
    // Without this option the amount is 0, and neither the open invoices nor the checks are
    // queried.
    if (!window.showOverdue)
        return pastDue;
    Recordset open;
    steps.run(u"open invoices", [&] {
        open = docquery::rows(db,
                              QStringLiteral("SELECT invno, invdate, duedate, balance FROM soinv "
                                             "WHERE custno = ? AND balance > 0 AND type = ? "
                                             "AND invno <> ? ORDER BY invno"),
                              {inv.value(u"custno"), QStringLiteral("INV"), invno});
    });
    // This ends the checks too: a customer without other open invoices gets no list of post-dated
    // checks.
    if (open.recordCount() == 0)
        return pastDue;
    steps.run(u"open invoices", [&] {
        head(w, QStringLiteral("<< Invoices Past Due >>"), kOpenFormat,
             QStringLiteral("Invoice #|Inv. Date|Balance||Invoice #|Inv. Date|Balance||Invoice "
                            "#|Inv. Date|Balance|"));
    });
    threeAcross(w, steps, u"open invoices", kOpenFormat, open, [&](const Recordset& r) {
        const QDate due = r.date(u"duedate");
        // An invoice due today is not late, one due yesterday is (1 > 0). Without a valid due date
        // there is no mark.
        const bool late = due.isValid() && due.daysTo(today) > 0;
        // Added for every invoice listed, marked or not: 300.00 late and 200.00 not yet due return
        // 500.00.
        pastDue = pastDue + r.money(u"balance");
        return QStringList{text(r.value(u"invno")), docfmt::shortDate(r.value(u"invdate")),
                           amount(r.value(u"balance"), docfmt::kLongAmount),
                           late ? QStringLiteral("*") : QString()};
    });

    Recordset checks;
    steps.run(u"postdate checks", [&] {
        checks = docquery::rows(db,
                                QStringLiteral("SELECT * FROM arpayheader WHERE custno = ? AND "
                                               "type = ? ORDER BY transnum"),
                                {inv.value(u"custno"), QStringLiteral("PDC")});
    });
    if (checks.recordCount() == 0)
        return pastDue;
    steps.run(u"postdate checks", [&] {
        head(w, QStringLiteral("<< Postdate Checks >>"), kCheckFormat,
             QStringLiteral("Check #|Check Date|Amount||Check #|Check Date|Amount||Check "
                            "#|Check Date|Amount"));
    });
    // The empty fourth cell keeps each entry at four cells, so the next one starts in its own
    // column. The checks are only listed and do not lower the sum.
    threeAcross(w, steps, u"postdate checks", kCheckFormat, checks, [](const Recordset& r) {
        return QStringList{text(r.value(u"cardno")), docfmt::shortDate(r.value(u"paymentdate")),
                           amount(r.value(u"amount"), docfmt::kLongAmount), QString()};
    });
    return pastDue;
}

void closing(page::PageWriter& w, flow::Steps& steps, DirectTable& db, const QString& configPath,
             const Recordset& invoice) {
    // sections() can return with its thin table pen still set, so the closing text starts from
    // known settings.
    flow::setSpacing(w, 0);
    w.setTableBorder(0);
    w.setPen(0, 0);
    w.setFontSize(10);
    w.setTextAlign(6);
    // Shared by both steps: the remark step prints only if the first one found a text.
    QString dunText;
    steps.run(u"closing message", [&] {
        const QString message = dun::message(configPath);
        // A message with the marker is looked up, and its text is used only when it came from a
        // remark. Otherwise dunText stays empty, which also holds back the invoice's remark.
        if (message.contains(dun::kCodeMarker)) {
            const dun::Text t = dun::resolve(db, message);
            if (t.fromRemark) {
                w.paragraph();
                dunText = t.text;
            }
        } else if (!message.isEmpty()) {
            w.paragraph();
            w.paragraph();
            dunText = message;
        }
        w.setFontBold(true);
        // Runs even with an empty text, so the block takes at least one paragraph.
        w.paragraph(dunText);
        w.setFontBold(false);
    });
    steps.run(u"remark", [&] {
        w.setFontBold(true);
        const QVariant remark = invoice.value(u"Remark");
        // A remark of blanks counts as none, but one that prints keeps its blanks. The carriage
        // return sets the heading on a line of its own.
        if (!remark.toString().trimmed().isEmpty() && !dunText.isEmpty()) {
            w.setTextAlign(0);
            w.paragraph(QStringLiteral("** REMARKS **\r") + remark.toString());
        }
        w.setFontBold(false);
    });
}

}  // namespace accounts
