#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "base/Money.h"

// The rules of the invoice and credit memo forms that need no widget: the due and discount
// dates of the terms, the status line of a shown document, the refusal of a document of
// another kind.
namespace soinvrules {

struct TermsDates {
    QDate due, discount;
};
// The document date plus the terms' days; each day count by its leading number (0 without).
TermsDates termsDates(QDate documentDate, const QString& tdays, const QString& ddays);

// "Balance : 12.50" for an invoice; "Unapplied $ : 25.00" for a credit memo with a balance
// (stored negative), "< COMPLETED >" without.
QString invoiceStatus(Money balance);
QString creditMemoStatus(Money balance);

// The document kinds a soinv row can hold, by its type and flag.
enum class Kind { SalesInvoice, ArInvoice, SalesCreditMemo, ArCreditMemo, Other };
Kind kindOf(const QString& type, int arinvflag);
// Why a form for one kind does not show the row of another; empty when it is the form's own.
QString kindRefusal(Kind formKind, const QString& type, int arinvflag, const QString& number);

// The lines a document made from another takes over: the kinds "nm", "m" and "mp".
bool copiedKind(const QString& kind);
// The quantity an order line goes into an invoice with: what is open of it, ordered on a new
// order (ordtype 0), back ordered on a back order; nullopt when the line is not copied (another
// kind, or nothing open).
std::optional<double> openOrderQuantity(const QString& kind, int ordtype,
                                        std::optional<double> ordered,
                                        std::optional<double> backOrdered);

}  // namespace soinvrules
