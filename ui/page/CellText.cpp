#include "ui/page/CellText.h"

#include <QRegularExpression>

namespace page {

bool readsAsNumber(QStringView text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[-+(]?\s*\$?\s*[-+]?(\d[\d,]*(\.\d*)?|\.\d+)\s*[-)%]?\s*$)"));
    return number.match(text).hasMatch();
}

QString numberOverflow(double width, const MeasureText& measure) {
    const double mark = measure(u"#");
    if (mark <= 0 || width < mark)
        return {};
    return QString(qsizetype(width / mark), QLatin1Char('#'));
}

QString fitText(const QString& text, double width, const MeasureText& measure) {
    if (measure(text) <= width)
        return text;
    if (readsAsNumber(text))
        return numberOverflow(width, measure);
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (measure(QStringView(text).left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

}  // namespace page
