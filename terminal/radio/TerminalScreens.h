#pragma once

#include <QList>
#include <QString>
#include <optional>

// The screen texts the host sends to the hand-held terminals, each after the terminal's
// sequence digit: "@C0" clears, "@1" to "@4" start a display line, "@P" and three digits place
// the input field.
namespace screens {

inline constexpr char kMenuCommand[] = "HNT01";
inline constexpr char kScreenCommand[] = "HT20";
inline constexpr char kStoreCommand[] = "HT04";

// The text cut to width, or padded with blanks to it (on the right when left is true).
QString padField(const QString& text, int width, bool left);

QString startMenu(const QString& seq);
QString customerPrompt(const QString& seq);
QString paddedCustomerPrompt(const QString& seq);
QString orderNotice(const QString& seq, bool voided);
// The item scan screen: the item display name and the quantity of the pending line.
QString itemScan(const QString& seq, const QString& itemName, const QString& quantity);
QString saveQuestion(const QString& seq);
// A file of the order that could not be written or moved, said on the terminal with its cause
// ("DISK FULL" for a full disk): the save question again after a save that failed (the order's
// lines stay for the next try), the customer asked for again, or the item line for the next
// answer to write again.
QString orderNotSaved(const QString& seq, bool diskFull);
QString customerNotSaved(const QString& seq, bool diskFull);
QString lineNotSaved(const QString& seq, bool diskFull);
// After a customer is found: the name on two lines, the telephone number, "SCAN ITEM..".
QString customerFound(const QString& seq, const QString& name, const QString& tel);
// The customer of the open order, which may be changed.
QString orderCustomer(const QString& seq, const QString& number, const QString& name);

// One store line of the stock display.
struct StoreLine {
    QString stock;
    QString entered;
};
// The stock display's page (0 or 1) with the input field code (empty for none).
QString storeQuantities(const QString& seq, const QString& itemName, const QList<StoreLine>& lines,
                        int lineCount, int page, const QString& inputField);
// The input field of the stock display at a prompt identifier code, and the code it leaves.
struct StorePrompt {
    QString field;
    int promptId;
};
StorePrompt storePrompt(int promptId);

QString priceCheckPrompt(const QString& seq);
// "######.00": two decimals, halves away from zero, no thousands separator and no digit
// before the point below 1.
QString priceText(double amount);
// The price check result; without a current customer line 4 is blank.
QString priceCheckResult(const QString& seq, const QString& itemName, double listPrice,
                         std::optional<double> customerPrice);

}  // namespace screens
