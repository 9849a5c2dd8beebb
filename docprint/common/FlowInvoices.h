#pragma once

#include <QString>
#include <optional>

#include "base/Recordset.h"
#include "docprint/common/FlowOverlayRun.h"
#include "docprint/common/InvoiceStyle.h"

// The sales invoice styles on the flow run: the kit's selection of sales invoices, their lines,
// the customer and the terms text the frame prints, packing-list-only runs and the packing list
// after each invoice. A style adds its set-up, body and frame.
namespace flow {

class InvoiceLayout : public Layout {
public:
    explicit InvoiceLayout(PackingListFn packingList = {})
        : m_packingList(std::move(packingList)) {}

    Recordset selection(DirectTable& db, const PrintWindow& window) override;
    QString markTable() const override { return QStringLiteral("soinv"); }
    QString documentName(const Recordset& row) const override;
    QString documentKind() const override { return QStringLiteral("Invoice"); }
    void open(Job& job) override;
    bool listsOnly(const PrintWindow& window) const override;
    // The customer by CustNo and the terms text: the terms row's uname, else the code itself
    // (a Null code without a row is empty).
    void lookups(Job& job) override;
    bool afterDocument(Job& job, bool intoOpenDocument) override;

    // The frame's values of the document.
    Recordset& lines() { return m_lines; }
    const std::optional<Recordset>& customer() const { return m_customer; }
    const QString& termsText() const { return m_terms; }

    // A step's test hook (tests make a named step fail).
    void setBeforeStep(std::function<void(QStringView)> hook) { m_beforeStep = std::move(hook); }
    std::function<void(QStringView)> beforeStep() const override { return m_beforeStep; }

private:
    PackingListFn m_packingList;
    std::function<void(QStringView)> m_beforeStep;
    Recordset m_lines;
    std::optional<Recordset> m_customer;
    QString m_terms;
    std::optional<int> m_headerTop;
    int m_listsInDocument = 0;
};

// The terms text of a terms code: the terms row's uname, else the code itself; a Null code
// without a row fails.
QString termsText(DirectTable& db, const QVariant& code);

}  // namespace flow
