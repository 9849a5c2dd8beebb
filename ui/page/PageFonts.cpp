#include "ui/page/PageFonts.h"

#include <QtMath>

#include "ui/Fonts.h"

namespace page {

QFont twipsFont(const Font& font) {
    QFont f(Fonts::substitute(font.name));
    f.setPixelSize(qMax(1, qRound(font.size * kTwipsPerPoint)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

FontMetricsCache::Entry& FontMetricsCache::entry(const Font& font) {
    // The name is mostly the very string of the last font: its characters need no compare.
    if (m_last && font.size == m_lastFont.size && font.bold == m_lastFont.bold &&
        font.italic == m_lastFont.italic &&
        (font.name.constData() == m_lastFont.name.constData() || font.name == m_lastFont.name)) {
        return *m_last;
    }
    const QString key = font.name.toLower() + QLatin1Char('/') + QString::number(font.size) +
                        QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-');
    auto it = m_metrics.find(key);
    if (it == m_metrics.end()) {
        it = m_metrics.try_emplace(key, twipsFont(font)).first;
    }
    m_lastFont = font;
    m_last = &it->second;
    return *m_last;
}

const QFontMetricsF& FontMetricsCache::metrics(const Font& font) {
    return entry(font).metrics;
}

double FontMetricsCache::shapedWidth(Entry& e, QStringView text) {
    // Bounded, so that a long run of texts that never repeat does not hold them all.
    constexpr qsizetype kShapedLimit = 65536;
    // Looked up without a copy of the text.
    const QString key = QString::fromRawData(text.data(), text.size());
    if (const auto it = e.shaped.constFind(key); it != e.shaped.constEnd())
        return *it;
    const QString whole = text.toString();
    const double w = e.metrics.horizontalAdvance(whole);
    if (e.shaped.size() >= kShapedLimit)
        e.shaped.clear();
    e.shaped.insert(whole, w);
    return w;
}

double FontMetricsCache::width(const Font& font, QStringView text) {
    Entry& e = entry(font);
    // The text in runs split between pairs that advance by the sum of their two: a run of
    // one character, or of characters joined by pairs shaped otherwise ("11", "To"), which is
    // shaped whole. Such runs are short and repeat, so their widths are kept.
    double sum = 0;
    double run = 0;
    qsizetype runStart = 0;
    bool joined = false;
    int previous = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const int c = ch.unicode() - 0x20;
        if (c < 0 || c >= kAscii) {
            return shapedWidth(e, text);
        }
        if (!e.measured[c]) {
            e.advance[c] = e.metrics.horizontalAdvance(QString(ch));
            e.measured[c] = true;
        }
        if (previous >= 0) {
            unsigned char& pair = e.pair[previous * kAscii + c];
            if (pair == 0) {
                const QChar two[2] = {QChar(previous + 0x20), ch};
                pair = e.metrics.horizontalAdvance(QString(two, 2)) ==
                               e.advance[previous] + e.advance[c]
                           ? 1
                           : 2;
            }
            if (pair == 2) {
                joined = true;
            } else {
                sum += joined ? shapedWidth(e, text.mid(runStart, i - runStart)) : run;
                run = 0;
                runStart = i;
                joined = false;
            }
        }
        run += e.advance[c];
        previous = c;
    }
    return sum + (joined ? shapedWidth(e, text.mid(runStart)) : run);
}

int FontMetricsCache::lineHeight(const Font& font) {
    Entry& e = entry(font);
    if (e.lineHeight == 0)
        e.lineHeight = qMax(1, qCeil(e.metrics.lineSpacing()));
    return e.lineHeight;
}

}  // namespace page
