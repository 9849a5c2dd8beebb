#include "docprint/soinvprint/layouts/RegLine1Bar02.h"

#include "docprint/common/NullJoin.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/soinvprint/layouts/PackingList.h"
#include "docprint/soinvprint/layouts/RegLine2Bar.h"

head::Style regLine1Bar02Head() {
    head::Style s;
    s.title = QStringLiteral("INVOICE");
    s.billToTel = true;
    // The rule between the date box's rows 150 over the captions' end, the values 150 under
    // it, the bottom rule 200 over their end.
    s.dateRuleAbove = 150;
    s.dateValuesGap = 150;
    s.dateBottomUp = 200;
    // Room under the rows so that those rules run under their letters; the bill-to's fifth
    // line may then reach the bar, which moves down under it.
    s.dateCaptionSpacing = 110;
    s.dateValueSpacing = 160;
    s.barFormat = QStringLiteral("^1640|^1480|^=1480|^1680|^1680|^1300|^1540;");
    s.bars = {{QStringLiteral("PO. NO|TERMS|REP|SHIPPED|SHIPVIA|TOT. QTY|DUE DATE;"),
               [](const Recordset& d, double shipped) {
                   return NullJoin()
                       .field(d.value(u"custpo"))
                       .cell()
                       .field(d.value(u"terms"))
                       .cell()
                       .field(d.value(u"salesman"))
                       .cells({docfmt::date(d.value(u"orddate"))})
                       .cell()
                       .field(d.value(u"shipvia"))
                       .cells({docfmt::number(shipped, docfmt::kWholeRounded),
                               docfmt::date(d.value(u"duedate"))})
                       .takeCells();
               }}};
    return s;
}

InvoiceStyle regLine1Bar02Style() {
    InvoiceStyle s;
    s.code = QStringLiteral("REGLINE1BAR02");
    s.head = regLine1Bar02Head();
    s.headingFormat = QStringLiteral("^2160|^4380|^840|^760|^1000|^1600;");
    s.headingCaptions = QStringLiteral("ITEM NO|DESCRIPTION|QTY|U/M|UNIT|TOTAL;");
    s.rowFormat = QStringLiteral("<2160|<4380|>840|<760|>1000|>1600;");
    s.closingFormat = QStringLiteral("<2160|<2880|>1500|>800|>800|>1000|>1600;");
    s.creditPoints = 11;
    s.payments.prepayment = QStringLiteral(" Payment(Pre) :");
    s.payments.payment = QStringLiteral(" Payment :  ");
    s.lineRow = regLine2BarRow;
    s.linePoints = 12;
    s.afterLinePoints = 10;
    // The third rule stands at 7340, 40 short of the line table's column edge.
    s.foot.columnRules = {2160, 6540, 7340, 8140, 9140};
    s.foot.toBottom = {7340};
    s.foot.totals = {{QStringLiteral("Sub Total"), QStringLiteral("amount"), false},
                     {QStringLiteral("Freight"), QStringLiteral("freight"), false},
                     {QStringLiteral("Discount"), QStringLiteral("dc"), false},
                     {QStringLiteral("TOTAL"), QStringLiteral("total"), true}};
    s.foot.balanceDue = {QStringLiteral("BALANCE DUE"), QStringLiteral("balance"), true};
    s.foot.totalsFontSize = 10;
    s.foot.totalsBelowRuleBalance = s.foot.totalsBelowRule;
    s.foot.noteFontSize = 9;
    s.foot.endFontSize = 12;
    s.foot.paragraphBeforeRemarkDun = true;
    s.openInvoices = true;
    s.overlayNamePoints = 18;
    s.overlayNameDrop = 100;
    s.previewAddressPoints = 12;
    s.packingList = printPackingList;
    return s;
}
