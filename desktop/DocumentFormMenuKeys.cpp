/*
 * One constant table ties form names to side-menu keys, and both functions walk it from the top.
 * Several forms can carry the same key, so the mapping runs from form to key and has no single way
 * back. The names stay Latin-1 literals until a result is built as QString.
 */
#include <utility>

#include "desktop/DocumentFormDescriptor.h"

namespace docform {

namespace {

// Forms that share a key share one side-menu setting (an order and its pick ticket).
constexpr std::pair<const char*, const char*> kMenuKeys[] = {
    {"so_frmso", "SoMenu"},
    {"so_frmPickticket", "SoMenu"},
    {"so_frmsoinv", "SoInvMenu"},
    {"so_frmsocrd", "SoInvMenu"},
    {"po_frmpo", "PoMenu"},
    {"po_frmpoinv", "PoMenu"},
    {"po_frmpocrd", "PoDebMenu"},
    {"ar_frmArinv", "ArInvMenu"},
    {"ar_frmArcrd", "ArCrdMenu"},
    {"ap_frmApinv", "ApInvMenu"},
    {"ap_frmApdeb", "ApDebitMemoMenu"},
    {"ar_frmqkPay", "ArPayMenu"},
    {"ar_frmprePay", "ArPayMenu"},
    {"ar_frmprepayapply", "ArPayApplyMenu"},
    {"ar_frmPdc", "ArPdcMenu"},
    {"ar_frmRefund", "ArRfnMenu"},
    {"ar_frmBounce", "ArBounceMenu"},
    {"ap_frmApPay", "appayMenu"},
    {"ap_frmprePay", "ApPrepayMenu"},
    {"ap_frmprepayapply", "ApPrePayApplyMenu"},
    {"ap_frmrefund", "ApRefundMenu"},
    {"ar_frmCreditapply", "CreditApplyMenu"},
    {"ap_frmDebitapply", "DebitApplyMenu"},
    {"ar_frmcust", "CustomerMenu"},
    {"ap_frmvend", "VendorMenu"},
    {"ba_frmDeposit", "BaDepMenu"},
    {"ba_frmFundTransfer", "BaTransferMenu"},
};

}  // namespace

// The first row whose name equals form decides, and the comparison is case-sensitive:
// "so_frmPickticket" gives "SoMenu", while "so_frmpickticket" falls through to the empty string
// that callers take as no side menu.
QString menuKeyOf(const QString& form) {
    for (const auto& [name, key] : kMenuKeys)
        if (form == QLatin1String(name))
            return QString::fromLatin1(key);
    return {};
}

QStringList formsWithMenuKeys() {
    QStringList forms;
    for (const auto& entry : kMenuKeys)
        forms << QString::fromLatin1(entry.first);
    return forms;
}

}  // namespace docform
