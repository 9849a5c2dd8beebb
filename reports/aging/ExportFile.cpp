/*
 * Turns an aged model into the lines of a bar-separated text file and writes them out in one go.
 * agingExportLines only builds text; writeAgingExportFile takes such lines, encodes them and hands
 * the whole byte string to FileMoves. Whether the run is for deposits alone decides the header,
 * the customer lines and the sum lines together, so that their columns stay aligned.
 */
#include "reports/aging/ExportFile.h"

#include "base/FileMoves.h"
#include "base/Windows1252.h"
#include "reports/aging/AgingText.h"
#include "reports/aging/SummaryPages.h"

namespace aging {

namespace {

// Two empty fields put the label under Telephone, and with terms another stands under TERMS. The
// last field is s.balance, whereas a customer line ends with the sum of its buckets.
QString sumsLine(const QString& label, const Sums& s, bool terms) {
    QStringList fields{QString(), QString(), label};
    for (Money m : s.buckets)
        fields << amount(m);
    if (terms)
        fields << QString();
    fields << amount(s.balance);
    return fields.join(u'|');
}

}  // namespace

QStringList agingExportLines(const AgingModel& model, const AgingLists& lists, bool asOf) {
    const bool deposits = model.request.criteria.depositOnly();
    const bool terms = !deposits;
    QStringList lines;
    lines << (terms
                  ? QStringLiteral(
                        "CustNo|Name|Telephone|Cur Bal|30 Days|60 Days|90 Days|Over 90|TERMS|Total")
                  : QStringLiteral(
                        "CustNo|Name|Telephone|Cur Bal|30 Days|60 Days|90 Days|Over 90|Total"));
    const auto customerLine = [&](const AgingCustomer& c) {
        QStringList fields = customerCells(lists, c.custno);
        for (Money m : c.sums.buckets)
            fields << amount(m);
        if (terms) {
            // A customer without an entry still gets the field, empty, so that its total stays
            // under Total.
            const CustomerEntry* e = lists.customer(c.custno);
            fields << (e ? e->terms : QString());
        }
        fields << amount(c.sums.bucketSum());
        lines << fields.join(u'|');
    };
    if (model.grouped()) {
        for (const AgingGroup& g : model.groups) {
            lines << QStringLiteral("Group Field:") + g.value;
            for (int i : g.customers)
                customerLine(model.customers.at(i));
            lines << sumsLine(QStringLiteral("Group Summary:"), g.sums, terms);
        }
    } else {
        for (const AgingCustomer& c : model.customers)
            customerLine(c);
    }
    lines << sumsLine(QStringLiteral("Total Summary:"), model.totals, terms) +
                 (asOf ? QStringLiteral(";") : QString());
    lines << QStringLiteral("<End Of Data>");
    if (asOf) {
        lines << QStringLiteral("Invoice Total:|") + amount(model.totals.total);
        lines << QStringLiteral("Total Balance:|") + amount(model.totals.balance);
        return lines;
    }
    const QString documents = model.grouped() && deposits ? QStringLiteral("||Deposit Total:")
                                                          : QStringLiteral("||Invoice Total:");
    // The bars in the label make it the third field and the amount the fourth, as in "||Invoice
    // Total:|amount".
    lines << documents + u'|' + amount(model.totals.total);
    lines << QStringLiteral("||Total Balance:|") + amount(model.totals.balance);
    return lines;
}

bool writeAgingExportFile(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    // The last line gets its CR LF too; an empty list gives no bytes at all.
    for (const QString& line : lines)
        bytes += windows1252::encode(line) + "\r\n";
    QString why;
    if (!FileMoves::saveWhole(path, bytes, why)) {
        // error may be null; then the return value alone tells of the failure.
        if (error)
            *error = why;
        return false;
    }
    return true;
}

}  // namespace aging
