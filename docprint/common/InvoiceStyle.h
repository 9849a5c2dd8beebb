#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

#include "base/Recordset.h"
#include "docprint/common/AppliedBlocks.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/PageFoot.h"

struct LayoutContext;

// What an invoice layout hands its packing list: the run's record sets on the invoice, and the
// head's top, which the packing list sets for the pages after it.
struct PackingListCall {
    const LayoutContext& ctx;
    // Its pages join the open document, unnumbered (a preview, a style's one document for the
    // run); otherwise it is a document of its own, numbered and printed with its copies.
    bool preview = false;
    const Recordset& invoice;
    const std::optional<Recordset>& customer;
    Recordset& lines;  // on its first row
    std::optional<int>& headerTop;
    bool itemOrder = false;
};
// Draws the packing list; false when it had to discard the caller's open document (a failure
// in a preview run). Never throws.
using PackingListFn = std::function<bool(PackingListCall&)>;

// An invoice style: the tables the invoice run draws from, and its one row builder.
struct InvoiceStyle {
    QString code;
    head::Style head;
    QString headingFormat;
    QString headingCaptions;
    QString rowFormat;      // line rows and the credit memo's lines
    QString closingFormat;  // credits applied and payment rows
    QString memoHeading = QStringLiteral(" Credit Memo Detail ============");
    foot::Style foot;
    applied::PaymentLabels payments;
    // The row's cells of an invoice or credit memo line; a Null in an unguarded field throws.
    std::function<QStringList(const Recordset& line)> lineRow;
    double linePoints = 10;  // line rows in "Courier New" of this size
    // On Print: every invoice a document of its own, or one document for the run.
    bool documentPerInvoice = true;
    PackingListFn packingList;
};

// The styles of a print program by code: codes compare exactly (case matters, nothing
// trimmed); an unknown code gets the default style.
class StyleRegistry {
public:
    void add(InvoiceStyle style, bool isDefault = false);
    const InvoiceStyle& find(const QString& code) const;
    bool has(const QString& code) const { return m_styles.count(code) != 0; }

private:
    std::map<QString, InvoiceStyle> m_styles;
    QString m_default;
};
