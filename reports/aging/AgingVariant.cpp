/*
 * Builds the page-table layouts of the aging reports as three constant sets, each made on the
 * first call of its function and shared by reference from then on. Formats and titles are
 * "|"-separated lists matched by position, so a column added to a table also needs its title and a
 * matching change in the summary rows under it. The as-of set starts as a copy of the five-column
 * set and replaces part of it, so an edit to the five-column set can change that report too.
 */
#include "reports/aging/AgingVariant.h"

namespace aging {

const AgingVariant& AgingVariant::fiveColumns() {
    static const AgingVariant v = [] {
        AgingVariant a;
        a.buckets = BucketSet::Five;
        // The comment and the memo (marked "~") hold one line each, cut with "..." (tableRow).
        a.customerFormat = QStringLiteral("=2000|3500|1500|~2700|>800");
        a.customerTitles = QStringLiteral("Cust No|Name|Telephone|Comment|Term");
        a.memoColumn = true;
        // Digits in parentheses belong to the marks only while they stand before the width:
        // formatColumns reads ">=(6)1000" as marks ">=(6)" and width 1000, but would read
        // "1000(6)" as width 10006.
        a.invoiceFormat =
            QStringLiteral("=1200|=(d)<800|<~1400|>1100|>1000|>1000|>1000|>1000|>1000|>=(6)1000;");
        a.invoiceTitles = QStringLiteral(
            "Invoice No.|Inv Date|Memo|Invoice Total|Current|1-30 Days|31-60 Days|61-90 "
            "Days|Over 90 Days|Total");
        a.depositFormat = QStringLiteral("<=2000|=(d)1250|>1250|>1200|>1200|>1200|>1200|>1200;");
        a.depositTitles = QStringLiteral(
            "Deposit No.|Dep Date|Invoice Total|Current|1-30 Days|31-60 Days|61-90 Days|Over 90 "
            "Days|Total");
        // The empty third title holds the place of the invoice total, so that "Current" and the
        // titles after it do not move one column left.
        a.depositSummaryTitles = QStringLiteral(
            "Deposit No.|Dep Date||Current|1-30 Days|31-60 Days|61-90 Days|Over 90 Days|Total");
        const QString deposit = QStringLiteral(">3250|>1250|>1200|>1200|>1200|>1200|>1200;");
        // The first cell spans the invoice line's first four columns, 1200 + 800 + 1400 + 1100 =
        // 4500, so the six sums stand under Current to Total. Both rows come to 10500.
        a.totalFormat[0] = QStringLiteral(">4500|>1000|>1000|>1000|>1000|>1000|>1000;");
        a.totalFormat[1] = deposit;
        a.groupFormat[0] = QStringLiteral(">4000|>1100|>1100|>1100|>1100|>1100|>1000;");
        a.groupFormat[1] = deposit;
        // Copied by value, so the group format must be set before this line, and a later change to
        // it would not reach the grouped total.
        a.groupedTotalFormat[0] = a.groupFormat[0];
        a.groupedTotalFormat[1] = deposit;
        a.landscapeFormat[0] =
            QStringLiteral("=1000|<3220|<1600|>1300|>1100|>1100|>1100|>1200|^=(6)800|>1300;");
        a.landscapeFormat[1] =
            QStringLiteral("=1000|<3220|<1600|>1400|>1200|>1200|>1200|>1300|>1400;");
        a.landscapeTitles[0] = QStringLiteral(
            "CustNo|Name|Telephone|Cur Bal|30 Days|60 Days|90 Days|Over 90|TERMS|Total;");
        a.landscapeTitles[1] =
            QStringLiteral("CustNo|Name|Telephone|Cur Bal|30 Days|60 Days|90 Days|Over 90|Total;");
        // 5820 covers number, name and telephone (1000 + 3220 + 1600). The 800 cell keeps the
        // place of the terms column, so that the last sum stays under Total.
        a.landscapeSummaryFormat[0] =
            QStringLiteral(">5820|>1300|>1100|>1100|>1100|>1200|^800|>1300;");
        a.landscapeSummaryFormat[1] = QStringLiteral(">5820|>1400|>1200|>1200|>1200|>1300|>1400;");
        return a;
    }();
    return v;
}

const AgingVariant& AgingVariant::sixColumns() {
    static const AgingVariant v = [] {
        AgingVariant a;
        a.buckets = BucketSet::Six;
        a.customerFormat = QStringLiteral("=3000|4000|2000");
        a.customerTitles = QStringLiteral("Cust No|Name|Telephone");
        a.memoColumn = false;
        // Without a memo there is room for a sixth aging column: 1400 + 1050 + 1050 + 7 x 1000 =
        // 10500, the same width as the five-column invoice line.
        a.invoiceFormat =
            QStringLiteral("=1400|=(d)<1050|>1050|>1000|>1000|>1000|>1000|>1000|>1000|>=(6)1000;");
        a.invoiceTitles = QStringLiteral(
            "Invoice No.|Inv Date|Inv. Total|Current|1-15 Days|16-30 Days|31-60 Days|61-90 "
            "Days|Over 90|Total");
        a.depositFormat = QStringLiteral("<=1400|=(d)1050|>1050|>1000|>1200|>1200|>1200|>1200|>1200;");
        a.depositTitles = QStringLiteral(
            "Deposit No.|Dep Date|Inv. Total|Current|1-15 Days|16-30 Days|31-60 Days|61-90 "
            "Days|Over 90|Total");
        a.depositSummaryTitles = QStringLiteral(
            "Deposit No.|Dep Date|         |Current|1-15 Days|16-30 Days|31-60 Days|61-90 "
            "Days|Over 90 Days|Total");
        const QString deposit = QStringLiteral(">2050|>1250|>1200|>1200|>1200|>1200|>1200|>1200;");
        // 3500 spans number, date and invoice total (1400 + 1050 + 1050); seven sums follow.
        a.totalFormat[0] = QStringLiteral(">3500|>1000|>1000|>1000|>1000|>1000|>1000|>1000;");
        a.totalFormat[1] = deposit;
        a.groupFormat[0] = a.totalFormat[0];
        a.groupFormat[1] = deposit;
        a.groupedTotalFormat[0] =
            QStringLiteral(">3500|>1100|>1000|>1000|>1000|>1000|>1000|>1000;");
        a.groupedTotalFormat[1] = deposit;
        // The name is 200 narrower here than in the layout without terms, which is why the summary
        // row below starts with 5620 and not 5820.
        a.landscapeFormat[0] =
            QStringLiteral("=1000|<3020|<1600|>1000|>1000|>1000|>1000|>1000|>1000|^=(6)800|>1300;");
        a.landscapeFormat[1] =
            QStringLiteral("=1000|<3220|<1600|>1000|>1000|>1000|>1000|>1000|>1300|>1400;");
        a.landscapeTitles[0] = QStringLiteral(
            "CustNo|Name|Telephone|Cur Bal|1-15|16-30|31-60|61-90|Over 90|TERMS|Total;");
        a.landscapeTitles[1] =
            QStringLiteral("CustNo|Name|Telephone|Cur Bal|1-15|16-30|31-60|61-90|Over 90|Total;");
        a.landscapeSummaryFormat[0] =
            QStringLiteral(">5620|>1000|>1000|>1000|>1000|>1000|>1000|^800|>1300;");
        a.landscapeSummaryFormat[1] =
            QStringLiteral(">5820|>1000|>1000|>1000|>1000|>1000|>1300|>1400;");
        return a;
    }();
    return v;
}

const AgingVariant& AgingVariant::asOfDate() {
    static const AgingVariant v = [] {
        // The buckets, the group and grouped total formats and the landscape formats, summary rows
        // included, stay as copied; only what is assigned below differs.
        AgingVariant a = fiveColumns();
        a.asOf = true;
        a.customerFormat = QStringLiteral("=3000|4000|2000");
        a.customerTitles = QStringLiteral("Cust No|Name|Telephone");
        // This drops the comment from the customer line only; the invoice line below still ends
        // with a memo cell.
        a.memoColumn = false;
        // The memo (marked "~") holds one line, cut with "..." (tableRow).
        a.invoiceFormat = QStringLiteral("=1500|<1250|>1250|>1100|>1100|>1100|>1100|>1100|>~1000;");
        a.invoiceTitles =
            QStringLiteral("Inv No.|Inv Date|Inv Tot|Cur Bal|30 Days|60 Days|90 Days|Over 90|Memo");
        a.depositFormat = QStringLiteral("<=2000|=(d)1250|>1250|>1200|>1200|>1200|>1200|>1200;");
        a.depositTitles =
            QStringLiteral("Dep No.|Dep Date|Inv Tot|Cur Bal|30 Days|60 Days|90 Days|Over 90|Memo");
        // Must follow the assignment of depositTitles, or it would copy the five-column titles.
        a.depositSummaryTitles = a.depositTitles;
        // 4000 is 1500 + 1250 + 1250, so the five 1100 cells stand under the balances and the last
        // 1000 under the memo.
        a.totalFormat[0] = QStringLiteral(">4000|>1100|>1100|>1100|>1100|>1100|>1000;");
        a.totalFormat[1] = QStringLiteral(">3250|>1250|>1200|>1200|>1200|>1200|>1200;");
        a.landscapeTitles[0] = QStringLiteral(
            "CustNo|Name|Telephone|Cur Bal|30 Days|60 Days|90 Days|Over 90|TERMS|Bal Tot;");
        a.landscapeTitles[1] = QStringLiteral(
            "CustNo|Name|Telephone|Cur Bal|30 Days|60 Days|90 Days|Over 90|Bal Tot;");
        return a;
    }();
    return v;
}

}  // namespace aging
