/*
 * Builds the display texts for the hand-held terminals as plain strings: the sequence digit, then
 * the line codes with their words, and in most screens the input field last. Nothing is sent,
 * stored or looked up here, and no state is kept, so equal arguments give equal texts. Names and
 * notices of varying length are mostly brought to 20 columns by field20. The stock display needs
 * two functions together: storePrompt chooses the input field and the next prompt code, and
 * storeQuantities draws a page of up to three store lines and ends with that field.
 */
#include "terminal/radio/TerminalScreens.h"

#include <cmath>

namespace screens {

// Text of full width or more loses its right end in both modes, so with width 4 "12" right-aligned
// gives "  12", but "12345" gives "1234", a different number. Callers with figures that may be
// longer have to deal with that first, as stockPart does.
QString padField(const QString& text, int width, bool left) {
    if (text.size() >= width)
        return text.left(width);
    const QString blanks(width - text.size(), u' ');
    return left ? text + blanks : blanks + text;
}

namespace {
QString field20(const QString& text) {
    return padField(text, 20, true);
}
}  // namespace

QString startMenu(const QString& seq) {
    return seq + QStringLiteral(
                     "@C0@1 <Vantor Data Terminal>@21-Sales Order@4Enter Selection : "
                     "=>@P419");
}

QString customerPrompt(const QString& seq) {
    return seq + QStringLiteral("@C0@1ENTER CUSTOMER #@2   OR PHONE # @P301");
}

QString paddedCustomerPrompt(const QString& seq) {
    return seq + QStringLiteral("@C0@1") + field20(QStringLiteral("ENTER CUSTOMER #")) +
           QStringLiteral("@2") + field20(QStringLiteral("OR PHONE #")) + QStringLiteral("@P301");
}

QString orderNotice(const QString& seq, bool voided) {
    return seq + QStringLiteral("@C0@1") +
           field20(voided ? QStringLiteral("!!ORDER VOIDED!!")
                          : QStringLiteral("**ORDER PROCESSED**")) +
           QStringLiteral("@2") + field20(QStringLiteral("PRESS ENTER")) + QStringLiteral("@3") +
           field20(QStringLiteral("TO CONTINUE ...")) + QStringLiteral("@P401");
}

QString itemScan(const QString& seq, const QString& itemName, const QString& quantity) {
    QString qty = quantity;
    // The quantity is filled to 11 columns so that "QTY: " starts at the same place whatever was
    // entered: "2.5" gets 8 blanks. A longer quantity is not cut and pushes the label to the
    // right.
    if (qty.size() < 11)
        qty += QString(11 - qty.size(), u' ');
    return seq + QStringLiteral("@C0@1Scan Item ..") + QStringLiteral("@2") + field20(itemName) +
           QStringLiteral("@3") + qty + QStringLiteral("QTY: ") +
           QStringLiteral("@4[END] Done/Exit") + QStringLiteral("@P315");
}

QString saveQuestion(const QString& seq) {
    return seq + QStringLiteral("@C0@1SAVE ORDER NOW ? ") + QStringLiteral("@2ENTER(YES) / .(NO)") +
           QStringLiteral("@3 ") + QStringLiteral("@4   SELECTION --> ") + QStringLiteral("@P418");
}

namespace {
// Every failure other than a full disk is shown as a file that cannot be written; the exact reason
// goes only to the host's status line.
QString notSavedCause(bool diskFull) {
    return field20(diskFull ? QStringLiteral("DISK FULL") : QStringLiteral("CANNOT WRITE FILE"));
}
}  // namespace

// The choices and the input field are those of saveQuestion, because the prompt code stays at the
// save question after a failure and the next answer is read the same way.
QString orderNotSaved(const QString& seq, bool diskFull) {
    return seq + QStringLiteral("@C0@1") + field20(QStringLiteral("!!ORDER NOT SAVED!!")) +
           QStringLiteral("@2") + notSavedCause(diskFull) + QStringLiteral("@3ENTER(YES) / .(NO)") +
           QStringLiteral("@4   SELECTION --> ") + QStringLiteral("@P418");
}

QString customerNotSaved(const QString& seq, bool diskFull) {
    return seq + QStringLiteral("@C0@1") + field20(QStringLiteral("CUSTOMER NOT SAVED")) +
           QStringLiteral("@2") + notSavedCause(diskFull) + QStringLiteral("@3") +
           field20(QStringLiteral("ENTER CUSTOMER #")) + QStringLiteral("@4OR PHONE # ") +
           QStringLiteral("@P412");
}

QString lineNotSaved(const QString& seq, bool diskFull) {
    return seq + QStringLiteral("@C0@1") + field20(QStringLiteral("LINE NOT SAVED")) +
           QStringLiteral("@2") + notSavedCause(diskFull) + QStringLiteral("@3") +
           field20(QStringLiteral("PRESS ENTER")) + QStringLiteral("@4TO TRY AGAIN ") +
           QStringLiteral("@P414");
}

QString customerFound(const QString& seq, const QString& name, const QString& tel) {
    return seq + QStringLiteral("@C0@1") + field20(name.left(20)) + QStringLiteral("@2") +
           field20(name.mid(20, 20)) + QStringLiteral("@3") + field20(tel.left(20)) +
           QStringLiteral("@4       SCAN ITEM.. @P418");
}

QString orderCustomer(const QString& seq, const QString& number, const QString& name) {
    return seq + QStringLiteral("@C0@1") + field20(number) + QStringLiteral("@2") + field20(name) +
           QStringLiteral("@3") + QStringLiteral("ENTER CUST#/PHONE#..") + QStringLiteral("@P402");
}

namespace {

// The leading numeric part of a figure, 0 when there is none.
double leadingNumber(const QString& figure) {
    // Reads an optional sign, digits and one point, and stops at the first other character: "-12.5
    // x" gives -12.5 and "1.2.3" gives 1.2. An exponent is cut off, so "1e+20" gives 1, which
    // still has the right sign, and stockPart looks only at the sign.
    const QString t = figure.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    bool digits = false, point = false;
    while (end < t.size()) {
        if (t[end].isDigit())
            digits = true;
        else if (t[end] == u'.' && !point)
            point = true;
        else
            break;
        ++end;
    }
    // A lone sign or point has no digit and counts as 0 without being converted.
    return digits ? t.left(end).toDouble() : 0;
}

QString number4(const QString& text) {
    return padField(text, 4, false);
}

QString stockPart(const QString& label, const QString& figure) {
    // The figure has four columns between the brackets, with sign and point counted. "12" shows as
    // "(  12)", while "12345" becomes "(9999)" and "-1234" becomes "(-999)", since cutting would
    // show a wrong number.
    if (figure.size() <= 4)
        return label + u'(' + number4(figure) + u')';
    return label +
           (leadingNumber(figure) > 0 ? QStringLiteral("(9999)") : QStringLiteral("(-999)"));
}

}  // namespace

QString storeQuantities(const QString& seq, const QString& itemName, const QList<StoreLine>& lines,
                        int lineCount, int page, const QString& inputField) {
    // Lines are numbered from 1. A number past the end of the list gives an empty line, drawn as
    // blanks, instead of an index out of range.
    const auto line = [&lines](int r) { return r - 1 < lines.size() ? lines[r - 1] : StoreLine{}; };
    // An entered quantity longer than its field of 4 is shown cut to it.
    const auto entered = [](const QString& q) { return number4(q.left(4)); };
    QString text = seq + QStringLiteral("@C0@1") + itemName;
    const int first = 3 * page + 1;
    const StoreLine l1 = line(first);
    text += QStringLiteral("@2") +
            stockPart(page == 0 ? QStringLiteral("T.QTY") : QStringLiteral("STO#%1").arg(first),
                      l1.stock) +
            entered(l1.entered);
    for (int k = 1; k <= 2; ++k) {
        const int r = first + k;
        if (lineCount < r)
            continue;
        const StoreLine l = line(r);
        text += QStringLiteral("@%1").arg(k + 2) +
                stockPart(QStringLiteral("STO#%1").arg(r), l.stock) + entered(l.entered);
    }
    return text + inputField;
}

StorePrompt storePrompt(int promptId) {
    // Code 10 opens the display and turns into 21, the first line. Codes 24 to 26 use the same
    // three fields again, for the second page. Other codes get no input field and stay as they
    // are.
    switch (promptId) {
        case 10:
        case 21:
            return {QStringLiteral("@P216"), 21};
        case 22:
            return {QStringLiteral("@P316"), 22};
        case 23:
            return {QStringLiteral("@P416"), 23};
        case 24:
            return {QStringLiteral("@P216"), 24};
        case 25:
            return {QStringLiteral("@P316"), 25};
        case 26:
            return {QStringLiteral("@P416"), 26};
        default:
            return {QString(), promptId};
    }
}

QString priceCheckPrompt(const QString& seq) {
    return seq + QStringLiteral("@C0@1<-- Price Check --> ") + QStringLiteral("@2Scan Item ...") +
           QString(7, u' ') + QStringLiteral("@3") + QString(18, u' ') + QStringLiteral("@P301") +
           QStringLiteral("@4") + QString(20, u' ');
}

QString priceText(double amount) {
    // Written with 15 significant digits first, so that 8.125 stored as 8.12499... rounds up.
    const double v = QString::number(amount, 'g', 15).toDouble();
    // Rounding works on the absolute value and the sign is put back at the end, which sends halves
    // away from zero: 8.125 becomes 812.5, then 813, and is written as "8.13".
    const double cents = std::round(std::fabs(v) * 100);
    const qint64 whole = qint64(cents) / 100;
    const int frac = int(qint64(cents) % 100);
    // The cents keep their leading zero, so 0.05 is ".05" and 12 is "12.00".
    QString text = (whole == 0 ? QString() : QString::number(whole)) + u'.' +
                   QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
    // An amount that rounds to nothing gets no minus: -0.001 is ".00", while -0.5 is "-.50".
    if (v < 0 && cents > 0)
        text.prepend(u'-');
    return text;
}

QString priceCheckResult(const QString& seq, const QString& itemName, double listPrice,
                         std::optional<double> customerPrice) {
    QString text = seq + QStringLiteral("@C0@1<-- Price Check --> ") + QStringLiteral("@2") +
                   field20(itemName) + QStringLiteral("@3") + QStringLiteral("STD  PR:") +
                   padField(priceText(listPrice), 10, false);
    // The test is for the presence of a price, not its value, so a customer price of 0 is shown as
    // ".00". The 18 blanks of the other branch are as wide as the label of 8 and the price of 10
    // together.
    if (customerPrice)
        text += QStringLiteral("@4") + QStringLiteral("CUST PR:") +
                padField(priceText(*customerPrice), 10, false) + QStringLiteral("@P419");
    else
        text += QStringLiteral("@4") + QString(18, u' ') + QStringLiteral("@P419");
    return text;
}

}  // namespace screens
