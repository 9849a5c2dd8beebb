/*
 * Works out from plain values what the invoice and credit memo forms show or decide: the dates of
 * the terms, the status line, the kind of a soinv row and the order lines to copy. No function
 * depends on an earlier call. kindRefusal gets the row's kind from kindOf, compares it with the
 * form's own and builds its text from nameOf's names. openOrderQuantity asks copiedKind first and
 * looks at the quantities after that.
 */
#include "desktop/so/SalesInvoiceRules.h"

#include <QRegularExpression>

#include "common/Module1.h"

namespace soinvrules {

namespace {

// The number a text begins with ("30 days" 30, "x" 0).
double leadingNumber(const QString& text) {
    // The pattern is anchored at the start, so "2% 10" gives 2 and "net 30" gives 0, not 30.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

struct KindName {
    const char* name;
    const char* form;
};

KindName nameOf(Kind kind) {
    switch (kind) {
        case Kind::SalesInvoice:
            return {"Sales Invoice", "Invoice Entry"};
        case Kind::ArInvoice:
            return {"A/R Invoice", "A/R Invoice Entry"};
        case Kind::SalesCreditMemo:
            return {"Sales Credit Memo", "Sales Credit Memo Entry"};
        case Kind::ArCreditMemo:
            return {"A/R Credit Memo", "A/R Credit Memo Entry"};
        case Kind::Other:
            break;
    }
    return {nullptr, nullptr};
}

}  // namespace

TermsDates termsDates(QDate documentDate, const QString& tdays, const QString& ddays) {
    // The cast to qint64 drops a fraction: "30.9" adds 30 days. A negative count such as "-5"
    // moves the date back.
    return {documentDate.addDays(qint64(leadingNumber(tdays))),
            documentDate.addDays(qint64(leadingNumber(ddays)))};
}

QString invoiceStatus(Money balance) {
    return QStringLiteral("Balance : ") + Module1::formatAmount(balance.toDouble());
}

QString creditMemoStatus(Money balance) {
    if (balance == Money())
        return QStringLiteral("< COMPLETED >");
    return QStringLiteral("Unapplied $ : ") + Module1::formatAmount(-balance.toDouble());
}

Kind kindOf(const QString& type, int arinvflag) {
    // The type ignores case, but a flag other than 0 or 1 gives Other: "inv" with 1 is ArInvoice,
    // with 2 Other.
    if (type.compare(u"INV", Qt::CaseInsensitive) == 0)
        return arinvflag == 1 ? Kind::ArInvoice : arinvflag == 0 ? Kind::SalesInvoice : Kind::Other;
    if (type.compare(u"C/M", Qt::CaseInsensitive) == 0)
        return arinvflag == 1   ? Kind::ArCreditMemo
               : arinvflag == 0 ? Kind::SalesCreditMemo
                                : Kind::Other;
    return Kind::Other;
}

QString kindRefusal(Kind formKind, const QString& type, int arinvflag, const QString& number) {
    const Kind kind = kindOf(type, arinvflag);
    if (kind == formKind)
        return {};
    // This pair has a wording of its own and must be caught before the general sentence below.
    if (formKind == Kind::SalesCreditMemo && kind == Kind::ArCreditMemo)
        return QStringLiteral("Selected Credit Memo No. : ") + number +
               QStringLiteral(
                   " was issued from the A/R Credit Memo Entry. You should view the "
                   "Credit Memo in the A/R Credit Memo Entry!");
    const KindName own = nameOf(formKind);
    const KindName other = nameOf(kind);
    const QString head =
        QStringLiteral("Selected ") + QLatin1String(own.name) + QStringLiteral(" No. : ") + number;
    // nameOf gives a null name for Kind::Other, so the raw type is quoted instead.
    if (!other.name)
        return head + QStringLiteral(" is a document of type '") + type +
               QStringLiteral("'. It cannot be viewed in the ") + QLatin1String(own.form) +
               QStringLiteral("!");
    return head + QStringLiteral(" is a ") + QLatin1String(other.name) +
           QStringLiteral(" from the ") + QLatin1String(other.form) +
           QStringLiteral(". You should view it in the ") + QLatin1String(other.form) +
           QStringLiteral("!");
}

bool copiedKind(const QString& kind) {
    // Blanks around the kind are ignored, case is not: " nm " is copied, "NM" is not.
    const QString k = kind.trimmed();
    return k == u"nm" || k == u"m" || k == u"mp";
}

std::optional<double> openOrderQuantity(const QString& kind, int ordtype,
                                        std::optional<double> ordered,
                                        std::optional<double> backOrdered) {
    if (!copiedKind(kind))
        return std::nullopt;
    // With ordtype 1, ordered 10 and back ordered 4 the result is 4; ordtype 0 would give 10.
    const std::optional<double> open = ordtype == 0 ? ordered : backOrdered;
    if (!open || *open <= 0)
        return std::nullopt;
    return open;
}

}  // namespace soinvrules
