#include "ui/page/PageFonts.h"

#include <QGuiApplication>
#include <QtMath>
#include <atomic>
#include <mutex>

#include "ui/Fonts.h"

namespace page {

namespace {

// Counts the font databases the measurements were taken in: a change of the available fonts
// and a new application each start a new one.
std::atomic<quint64> gFonts{1};
std::mutex gWatchLock;
std::atomic<QCoreApplication*> gWatched{nullptr};

}  // namespace

// Told of the font database's changes by the application that holds it.
quint64 fontDatabaseVersion() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == gWatched.load(std::memory_order_acquire))
        return gFonts.load(std::memory_order_acquire);
    const std::lock_guard<std::mutex> lock(gWatchLock);
    if (app != gWatched.load()) {
        gFonts.fetch_add(1);
        if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
            QObject::connect(gui, &QGuiApplication::fontDatabaseChanged,
                             [] { gFonts.fetch_add(1); });
            QObject::connect(gui, &QObject::destroyed, [] {
                const std::lock_guard<std::mutex> gone(gWatchLock);
                gWatched.store(nullptr);
                gFonts.fetch_add(1);
            });
        }
        gWatched.store(app);
    }
    return gFonts.load();
}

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

// The fonts measured in this thread, by their key, and the font database they were measured in.
struct FontMetricsCache::Measured {
    std::map<QString, Entry> fonts;  // references stay valid as it grows
    quint64 in = 0;
};

FontMetricsCache::Entry& FontMetricsCache::entry(const Font& font) {
    const quint64 fonts = fontDatabaseVersion();
    // The name is mostly the very string of the last font: its characters need no compare.
    if (m_last && m_lastFonts == fonts && font.size == m_lastFont.size &&
        font.bold == m_lastFont.bold && font.italic == m_lastFont.italic &&
        (font.name.constData() == m_lastFont.name.constData() || font.name == m_lastFont.name)) {
        return *m_last;
    }
    thread_local Measured measured;
    if (measured.in != fonts) {
        // Measured in fonts no longer there: the other caches of the thread see it too.
        measured.fonts.clear();
        measured.in = fonts;
    }
    const QString key = font.name.toLower() + QLatin1Char('/') + QString::number(font.size) +
                        QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-');
    auto it = measured.fonts.find(key);
    if (it == measured.fonts.end()) {
        it = measured.fonts.try_emplace(key, twipsFont(font)).first;
    }
    m_lastFont = font;
    m_last = &it->second;
    m_lastFonts = fonts;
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
