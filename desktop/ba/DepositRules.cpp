/*
 * Reads the receipts that can go into a bank deposit and turns the user's ticked rows into deposit
 * lines. The two queries share one select, whose left joins keep a receipt even when its sub type
 * has no default bank. firstTickedWithoutBank can then point at a ticked row still lacking one,
 * before buildSummary totals the rows by bank and slip. Apart from the queries, the functions work
 * on the lists passed in and hold no state.
 */
#include "desktop/ba/DepositRules.h"

#include <QHash>

#include "server/clsServer.h"

namespace deposit {

namespace {

// The receipt with its sub type's default bank and that bank's next slip number.
const QString kReceiptSelect = QStringLiteral(
    "SELECT a.paymentdate, a.paysubtype, a.cardno, a.amount, d.uid, d.uname, a.transnum, "
    "a.type, a.custname, g.nextdepositno FROM arpayheader a "
    "LEFT JOIN bankdepositdefault d ON a.paysubtype = d.paysubtype "
    "LEFT JOIN glacct g ON d.uid = g.uid ");

}  // namespace

Recordset undepositedReceipts(clsServer& server) {
    return server.Get_sqlResult(
        kReceiptSelect + QStringLiteral("WHERE a.type IN (?, ?, ?) AND a.deposittransnum = ? "
                                        "ORDER BY a.paysubtype, a.transnum"),
        {QStringLiteral("PAY"), QStringLiteral("PRE"), QStringLiteral("RFN"), QString()});
}

Recordset undepositedReceipt(clsServer& server, const QString& number) {
    return server.Get_sqlResult(
        kReceiptSelect +
            QStringLiteral("WHERE a.transnum = ? AND a.type IN (?, ?) AND a.deposittransnum = ?"),
        {number, QStringLiteral("PAY"), QStringLiteral("PRE"), QString()});
}

int firstTickedWithoutBank(const QList<ReceiptRow>& rows) {
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).ticked && rows.at(i).bank.trimmed().isEmpty())
            return i + 1;
    return 0;
}

QString withoutBankMessage(int row) {
    return QStringLiteral("Select a Bank for Line # : %1 !").arg(row);
}

void buildSummary(const QList<ReceiptRow>& rows, QList<SummaryLine>& lines, bool editing) {
    if (!editing)
        lines.clear();
    // The first line of each pair takes the amounts, as a scan from the top would find it.
    QHash<QString, int> lineOf;
    // The separator keeps pairs apart that would join to the same text: bank 1 with slip 23 and
    // bank 12 with slip 3.
    auto pairKey = [](const QString& bank, const QString& slip) {
        return bank + QChar(0x1F) + slip;
    };
    for (int i = 0; i < lines.size(); ++i) {
        lines[i].total = Money();
        const QString key = pairKey(lines.at(i).bank, lines.at(i).slip);
        // A repeated pair keeps its first index, so a later duplicate line stays at zero.
        if (!lineOf.contains(key))
            lineOf.insert(key, i);
    }
    for (const ReceiptRow& r : rows) {
        if (!r.ticked)
            continue;
        const QString key = pairKey(r.bank, r.slip);
        const auto at = lineOf.constFind(key);
        if (at != lineOf.constEnd()) {
            lines[*at].total = lines.at(*at).total + r.amount;
            continue;
        }
        lineOf.insert(key, int(lines.size()));
        lines.append({r.bank, r.bankName, r.slip, r.amount, QString()});
    }
}

// The new slip must already stand in the row. With 300 entered over 101 in row 0, the list 300,
// 101, 101, 205, 101 becomes 300, 300, 300, 205, 101.
void copySlipDown(QStringList& slips, int row, const QString& oldSlip) {
    if (row < 0 || row >= slips.size())
        return;
    const QString slip = slips.at(row);
    for (int i = row + 1; i < slips.size() && slips.at(i) == oldSlip; ++i)
        slips[i] = slip;
}

// CASH, CASH, VISA, CHECK gives 2 and 3; an empty or single-row list gives none.
QList<int> groupStarts(const QStringList& subTypes) {
    QList<int> starts;
    for (int i = 1; i < subTypes.size(); ++i)
        if (subTypes.at(i) != subTypes.at(i - 1))
            starts.append(i);
    return starts;
}

}  // namespace deposit
