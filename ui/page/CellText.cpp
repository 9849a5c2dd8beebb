#include "ui/page/CellText.h"

#include <QRegularExpression>
#include <cmath>

namespace page {

bool readsAsNumber(QStringView text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[-+(]?\s*\$?\s*[-+]?(\d[\d,]*(\.\d*)?|\.\d+)\s*[-)%]?\s*$)"));
    return number.match(text).hasMatch();
}

double fittingSize(double size, double width, const std::function<double(double size)>& widthAt) {
    const double widest = widthAt(size);
    if (widest <= width || width <= 0 || widest <= 0)
        return size;
    // From the size a text of widths in proportion to it would take: up while the next quarter
    // point still fits (a block of lines takes fewer of them smaller), else down until one does.
    double smaller = qMax(kSmallestSize, std::floor(size * width / widest * 4) / 4);
    if (widthAt(smaller) <= width) {
        while (smaller + 0.25 < size && widthAt(smaller + 0.25) <= width)
            smaller += 0.25;
        return smaller;
    }
    for (smaller -= 0.25; smaller > kSmallestSize; smaller -= 0.25)
        if (widthAt(smaller) <= width)
            return smaller;
    return qMin(size, kSmallestSize);
}

QString numberOverflow(double width, const MeasureText& measure) {
    const double mark = measure(u"#");
    if (mark <= 0 || width < mark)
        return {};
    return QString(qsizetype(width / mark), QLatin1Char('#'));
}

namespace {

// The length of the longest beginning of text that fits in width.
qsizetype fittingLength(QStringView text, double width, const MeasureText& measure) {
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (measure(text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

qsizetype trimmedEnd(QStringView text, qsizetype end) {
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return end;
}

}  // namespace

QString fitText(const QString& text, double width, const MeasureText& measure) {
    if (measure(text) <= width)
        return text;
    if (readsAsNumber(text))
        return numberOverflow(width, measure);
    return text.left(fittingLength(text, width, measure));
}

QString fitWords(const QString& text, double width, const MeasureText& measure) {
    static const QString kMark = QStringLiteral("...");
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    // The first line that holds anything (line breaks before it are no part of the text).
    qsizetype lineStart = 0;
    while (lineStart < text.size() && isBreak(text.at(lineStart)))
        ++lineStart;
    qsizetype lineEnd = lineStart;
    while (lineEnd < text.size() && !isBreak(text.at(lineEnd)))
        ++lineEnd;
    const QStringView line = QStringView(text).mid(lineStart, lineEnd - lineStart);
    const bool moreLines = !QStringView(text).mid(lineEnd).trimmed().isEmpty();
    if (!moreLines) {
        if (measure(line) <= width)
            return line.size() == text.size() ? text : line.toString();
        if (readsAsNumber(line))
            return numberOverflow(width, measure);
    }
    const double room = width - measure(kMark);
    if (room < 0)
        return fitText(kMark, width, measure);
    // The last end of a word (before a blank, or the line's end) whose beginning fits.
    qsizetype cut = -1;
    for (qsizetype i = 1; i <= line.size(); ++i) {
        const bool wordEnd =
            !line.at(i - 1).isSpace() && (i == line.size() || line.at(i).isSpace());
        if (!wordEnd)
            continue;
        if (measure(line.left(i)) > room)
            break;
        cut = i;
    }
    if (cut < 0)  // not even the first word: as much of it as fits
        cut = trimmedEnd(line, fittingLength(line, room, measure));
    return line.left(cut).toString() + kMark;
}

}  // namespace page
