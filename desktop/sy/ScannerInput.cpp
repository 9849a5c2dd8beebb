/*
 * Filters one scanner reception in a fixed order and returns either a code, a retry request or a
 * default Dropped result.
 */
#include "desktop/sy/ScannerInput.h"

namespace ScannerInput {

Result receive(const QString& received) {
    QString text = received;
    if (text.isEmpty())
        return {};
    const ushort first = text.at(0).unicode();
    if (first < 1 || first > 125)
        return {};
    if (text.contains(QChar(255)))
        return {};
    // Only the first carriage return is looked at: "AAA\rBBB\r" becomes "BBB\r", while "AAA\r"
    // stays whole.
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    if (cr >= 0 && cr != text.size() - 1)
        text = text.mid(cr + 1);
    if (text.startsWith(QLatin1String("S08")))
        text.remove(0, 3);
    if (text.startsWith(QLatin1String("S11")))
        return {Kind::Retry, text};
    if (text.size() > kMaxCodeLength)
        return {};
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return {Kind::Code, text};
}

}  // namespace ScannerInput
