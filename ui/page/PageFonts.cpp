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

const QFontMetricsF& FontMetricsCache::metrics(const Font& font) {
    if (m_last && font.name == m_lastFont.name && font.size == m_lastFont.size &&
        font.bold == m_lastFont.bold && font.italic == m_lastFont.italic) {
        return *m_last;
    }
    const QString key = font.name.toLower() + QLatin1Char('/') + QString::number(font.size) +
                        QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-');
    auto it = m_metrics.find(key);
    if (it == m_metrics.end()) {
        it = m_metrics.emplace(key, QFontMetricsF(twipsFont(font))).first;
    }
    m_lastFont = font;
    m_last = &it->second;
    return *m_last;
}

int FontMetricsCache::lineHeight(const Font& font) {
    return qMax(1, qCeil(metrics(font).lineSpacing()));
}

}  // namespace page
