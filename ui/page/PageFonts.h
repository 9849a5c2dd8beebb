#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringView>
#include <map>

#include "ui/page/Document.h"

namespace page {

// The Qt font for a page font in a coordinate system of twips. At 1440 dpi a point is 20
// pixels, so a font sized in pixels measures in twips directly, whatever the resolution of the
// screen or of the headless platform; the renderer draws with the same font under a scale, and
// texts keep the widths they were laid out with. Hinting is off so that advances are the
// font's own and do not depend on the size a device happens to render at.
QFont twipsFont(const Font& font);

// The font database measurements are taken in: it changes when fonts are added to the
// application or taken from it, and with a new application. What is laid out from measured
// widths and kept holds while it stays.
quint64 fontDatabaseVersion();

// Metrics of page fonts, kept per font because layouts measure thousands of texts in a few.
// What is measured is kept for the thread, shared by every cache in it: a report laid out again
// (its preview opened once more, on a new page writer) measures none of its texts' letters and
// pairs again. It holds while the font database does: fonts added to it or taken from it (or a
// new application) start the measuring anew.
class FontMetricsCache {
public:
    // Valid until the font database changes.
    const QFontMetricsF& metrics(const Font& font);
    // The text's advance as QFontMetricsF gives it. Printable ASCII is summed from the
    // advances of its characters where each adjacent pair is known to advance by the sum of
    // its two (no kerning, no ligature), and from the shaped widths of the runs joined by the
    // other pairs; other texts are shaped whole.
    double width(const Font& font, QStringView text);
    // Distance from one line's top to the next at 100 percent line spacing, whole twips.
    int lineHeight(const Font& font);

private:
    static constexpr int kAscii = 0x7F - 0x20;
    struct Entry {
        explicit Entry(const QFont& f) : metrics(f) {}
        QFontMetricsF metrics;
        int lineHeight = 0;  // 0 until asked
        double advance[kAscii] = {};
        bool measured[kAscii] = {};
        // 0 not measured yet, 1 the two advances add up, 2 the pair is shaped otherwise.
        unsigned char pair[kAscii * kAscii] = {};
        // The widths of texts that had to be shaped whole: reports print the same dates,
        // amounts and captions on every page.
        QHash<QString, double> shaped;
    };
    // The fonts measured in the thread.
    struct Measured;
    static double shapedWidth(Entry& e, QStringView text);
    Entry& entry(const Font& font);

    // Layouts measure many texts in a row in one font: the last one is found without a lookup,
    // while the font database it was measured in stands.
    Font m_lastFont;
    Entry* m_last = nullptr;
    quint64 m_lastFonts = 0;
};

}  // namespace page
