/*
 * Turns one grouped SQL result into the text of 36 month labels, three year totals and three year
 * captions. showMonthly() runs the statement from monthlySql(), collects its rows and passes them
 * to monthlyFigures(), which touches neither widgets nor database. The rows must arrive in
 * ascending key order, because they are merged with the calendar in a single pass.
 */
#include "desktop/ar/MonthlyFigures.h"

#include <QLabel>
#include <stdexcept>

#include "base/Clock.h"
#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"

namespace accounts {

namespace {

QString amountText(Money m) {
    return NumberFormat::format(m, Module1::gAmountFormat);
}

QString yearText(int year) {
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

// A label pointer may be null, in which case that figure is skipped. The bold flag is written both
// ways, so a label keeps nothing from the account shown before.
void put(QLabel* label, const MonthText& t) {
    if (!label)
        return;
    label->setText(t.text);
    QFont f = label->font();
    f.setBold(t.bold);
    label->setFont(f);
}

}  // namespace

MonthlyFigures monthlyFigures(const QList<MonthSum>& found, bool anyRow, QDate today) {
    MonthlyFigures out;
    const QString now =
        yearText(today.year()) + QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0'));
    // j marks the next unused sum and advances only on a matching key. A key out of order or
    // outside the three years would hold it there, and every later month would read as zero.
    qsizetype j = 0;
    for (int slot = 0; slot < 3; ++slot) {
        const int year = today.year() - 2 + slot;
        Money yearTotal;
        for (int month = 1; month <= 12; ++month) {
            const QString key =
                yearText(year) + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
            // March of the middle year is slot 1, month 3, hence index 14.
            MonthText& cell = out.months[slot * 12 + month - 1];
            const MonthText zero{QStringLiteral(".00 "), false};
            if (!anyRow) {
                cell = {QStringLiteral(" "), false};
            } else if (j < found.size() && found[j].key == key) {
                if (FieldValue::isNull(found[j].sum)) {
                    cell = zero;
                } else {
                    const Money sum = FieldValue::toMoney(found[j].sum);
                    cell = {u' ' + amountText(sum), true};
                    yearTotal += sum;
                }
                ++j;
            } else if (j < found.size()) {
                cell = zero;
            } else {
                // Past the last sum, zero-padded keys compare as text in date order. With today in
                // 202405 and the last sum in 202403, April and May show ".00 " and June stays
                // blank.
                cell = key <= now ? zero : MonthText{QStringLiteral(" "), false};
            }
        }
        out.totals[slot] = {u' ' + amountText(yearTotal), true};
        out.years[slot] = yearText(year);
    }
    return out;
}

QString monthlySql(Host host) {
    const QString table = host == Host::Vendor ? QStringLiteral("poinv") : QStringLiteral("soinv");
    // The ISO text of the date on both engines: year and month are its first seven characters.
    return QStringLiteral(
               "SELECT SUBSTR(CAST(invdate AS VARCHAR(10)), 1, 4) || "
               "SUBSTR(CAST(invdate AS VARCHAR(10)), 6, 2) AS yearmonth, SUM(total) AS totalsales"
               " FROM %1 WHERE custno = ? AND invdate BETWEEN ? AND ?"
               " GROUP BY SUBSTR(CAST(invdate AS VARCHAR(10)), 1, 4) || "
               "SUBSTR(CAST(invdate AS VARCHAR(10)), 6, 2) ORDER BY yearmonth")
        .arg(table);
}

void showMonthly(Host host, const QString& number, const MonthlyLabels& labels) {
    if (number.isEmpty() || !desk::gServer)
        return;
    const QDate today = Clock::today();
    Recordset rows = desk::gServer->Get_sqlResult(
        monthlySql(host), {number, QDate(today.year() - 2, 1, 1), QDate(today.year(), 12, 31)});
    QList<MonthSum> found;
    try {
        if (rows.hasField(u"yearmonth"))
            for (; !rows.eof(); rows.moveNext())
                found.append({rows.text(u"yearmonth"), rows.value(u"totalsales")});
        // The figures are complete before the first label is written, so an exception while
        // reading the rows leaves the labels as they were.
        const MonthlyFigures f = monthlyFigures(found, !found.isEmpty(), today);
        for (int i = 0; i < 36; ++i)
            put(labels.months[i], f.months[i]);
        for (int i = 0; i < 3; ++i) {
            put(labels.totals[i], f.totals[i]);
            if (labels.years[i])
                labels.years[i]->setText(f.years[i]);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

}  // namespace accounts
