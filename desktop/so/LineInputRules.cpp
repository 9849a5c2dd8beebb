/*
 * Decides where new document lines go and asks the questions that come before them. placeLines
 * reserves rows and returns the first, leaving the caller to fill them. The two accept functions
 * return true only when the caller may go on, and their questions default to No.
 */
#include "desktop/so/LineInputRules.h"

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/LineGridOwner.h"
#include "desktop/OverridePassword.h"
#include "desktop/QtyBreakPrice.h"
#include "desktop/so/OrderLineBoxes.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace lineinput {

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

int groupAmountMethod(LineGridOwner* owner) {
    using Kind = LineGridOwner::DocumentKind;
    // A missing owner is treated as kind Other and so gets the order method.
    const Kind kind = owner ? owner->documentKind() : Kind::Other;
    return kind == Kind::SalesInvoice || kind == Kind::SalesCreditMemo
               ? Pricing::kInvoiceAmountMethod
               : Pricing::kOrderAmountMethod;
}

int placeLines(LineGridOwner& owner, bool insert, int count) {
    grid::SpreadGrid& g = owner.lineGrid();
    const int active = g.activeRow();
    if (insert && active > 0) {
        // With row 3 active and count 2, the new lines take rows 3 and 4, the old line moves to 5
        // and is activated there, and 3 is returned.
        owner.insertRow(active, count);
        g.setActiveCell(1, active + count);
        return active;
    }
    // With 4 rows and count 2 the grid grows to 6, row 6 becomes active and 5 is returned. A count
    // of 0 changes no active cell.
    const int first = g.maxRows() + 1;
    g.setMaxRows(g.maxRows() + count);
    if (count > 0)
        g.setActiveCell(1, g.maxRows());
    return first;
}

bool minimumPriceAccepted(QWidget* dialog) {
    if (Dialogs::message(QStringLiteral("This Item exceeded minimum sales price ! Do you want to "
                                        "continue anyway?"),
                         title(), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No,
                         dialog) != MsgAnswer::Yes)
        return false;
    return overridepassword::ask(dialog, overridepassword::Kind::MinimumPrice);
}

bool openOrdersAccepted(QWidget* dialog, const QString& customerNo, const QString& documentNo,
                        const QString& itemNo, const QString& rowText, const QString& colText,
                        bool byCell) {
    QString sql = QStringLiteral(
        "SELECT sodetail.invno, sodetail.invdate, sodetail.qord, sodetail.rowtext, "
        "sodetail.coltext FROM sodetail INNER JOIN so ON sodetail.invno = so.invno WHERE "
        "so.payflag < 3 AND so.custno = ? AND so.invno <> ? AND sodetail.itemno = ?");
    QVariantList params{customerNo, documentNo, itemNo};
    if (byCell) {
        // COALESCE lets a stored null match an empty text. The two values must be appended in the
        // order of their placeholders.
        sql += QStringLiteral(
            " AND COALESCE(sodetail.rowtext, '') = ? AND COALESCE(sodetail.coltext, '') = ?");
        params << rowText << colText;
    }
    sql += QStringLiteral(" ORDER BY sodetail.invno");
    Recordset rs = desk::gServer->Get_sqlResult(sql, params);
    // A result without the column means the read failed, which must be told apart from a good read
    // with no rows. Hence this test comes before eof.
    if (!rs.hasField(u"invno"))
        return false;
    if (rs.eof())
        return true;
    QString entries;
    for (; !rs.eof(); rs.moveNext()) {
        // A null date leaves just its comma, and either value brings both labels: order 1001 with
        // row value RED, no column value and no date starts "(1001, CLR:RED SZ:, Qty :".
        entries += u'(' + rs.text(u"invno") + u',';
        if (!rs.isNull(u"invdate"))
            entries += NumberFormat::formatDate(rs.date(u"invdate"), u"mm/dd/yy");
        const QString r = rs.text(u"rowtext");
        const QString c = rs.text(u"coltext");
        if (!r.isEmpty() || !c.isEmpty())
            entries += QStringLiteral(" CLR:") + r + QStringLiteral(" SZ:") + c;
        entries += QStringLiteral(", Qty :") + solines::numberText(rs.toDouble(u"qord")) +
                   QStringLiteral(") ");
    }
    return Dialogs::message(QStringLiteral("Do you want to proceed orders for this item ? This "
                                           "item has open orders as following : ") +
                                entries,
                            title(), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No,
                            dialog) == MsgAnswer::Yes;
}

}  // namespace lineinput
