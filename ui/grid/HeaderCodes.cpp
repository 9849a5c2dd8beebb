/*
 * Turns a header's code string into lines of three parts, each a list of runs of text in one font.
 * The reader walks the string once, gathers plain text in pending, and flushes it into the current
 * line and part whenever a code is about to change the font, the part or the line. For example
 * "/cPage /p of /pc" on page 2 of 5 gives one line whose centre part is the single run "Page 2 of
 * 5".
 */
#include "ui/grid/HeaderCodes.h"

#include <optional>

namespace grid {

namespace {

struct Parser {
    const QString& s;
    qsizetype i = 0;

    bool at(QLatin1String code) const { return QStringView(s).mid(i).startsWith(code); }
    // A double-quoted value right at i: the text between the quotes, i after the closing one.
    std::optional<QString> quoted() {
        // Without an opening or a closing quote i stays where it is and nothing is returned; two
        // quotes side by side return an empty text, which is a value.
        if (i >= s.size() || s.at(i) != QLatin1Char('"'))
            return std::nullopt;
        const qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
        if (close < 0)
            return std::nullopt;
        QString v = s.mid(i + 1, close - i - 1);
        i = close + 1;
        return v;
    }
};

}  // namespace

std::vector<HeaderLine> parseHeaderCodes(const QString& codes, const page::Font& base,
                                         int pageNumber, int pageCount) {
    std::vector<HeaderLine> lines;
    if (codes.isEmpty())
        return lines;
    page::Font font = base;
    // Indexed by the digit in the code, so the entries in use are 1 and 2. Both start as the base
    // font, so "/f1" before any "/fs1" goes back to the base.
    page::Font saved[3] = {base, base, base};
    int part = 0;
    lines.emplace_back();
    QString pending;
    // Must run before font, part or the line changes, because pending belongs to those in force
    // when it was read. Text in the font of the run before it joins that run, so an extra flush
    // never splits a run.
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        auto& runs = lines.back().parts[part];
        if (!runs.empty() && runs.back().font == font)
            runs.back().text += pending;
        else
            runs.push_back({pending, font});
        pending.clear();
    };
    const auto digitAt = [&](qsizetype at) -> int {
        return at < codes.size() && codes.at(at).isDigit() ? codes.at(at).digitValue() : -1;
    };

    Parser p{codes};
    while (p.i < codes.size()) {
        const QChar c = codes.at(p.i);
        if (c != QLatin1Char('/') || p.i + 1 >= codes.size()) {
            pending += c;
            ++p.i;
            continue;
        }
        const QChar next = codes.at(p.i + 1);
        const qsizetype start = p.i;
        bool handled = true;
        if (next == QLatin1Char('/')) {
            pending += QLatin1Char('/');
            p.i += 2;
        } else if (next == QLatin1Char('l') || next == QLatin1Char('c') ||
                   next == QLatin1Char('r')) {
            flush();
            part = next == QLatin1Char('l') ? 0 : next == QLatin1Char('c') ? 1 : 2;
            p.i += 2;
        } else if (next == QLatin1Char('n')) {
            flush();
            lines.back().lastFont = font;
            lines.emplace_back();  // the part goes on: a centred title's lines stay centred
            p.i += 2;
        } else if (p.at(QLatin1String("/pc"))) {
            // "/pc" is tested before "/p", which would otherwise take its first two characters and
            // leave the "c" as text.
            pending += QString::number(pageCount);
            p.i += 3;
        } else if (next == QLatin1Char('p')) {
            pending += QString::number(pageNumber);
            p.i += 2;
        } else if (next == QLatin1Char('f')) {
            const QChar what = p.i + 2 < codes.size() ? codes.at(p.i + 2) : QChar();
            p.i += 3;
            if (what == QLatin1Char('z') || what == QLatin1Char('n')) {
                const auto v = p.quoted();
                if (!v) {
                    handled = false;
                } else {
                    flush();
                    if (what == QLatin1Char('z')) {
                        bool ok = false;
                        const double size = v->toDouble(&ok);
                        // A quoted size that is no positive number is swallowed as a code and
                        // leaves the font as it was.
                        if (ok && size > 0)
                            font.size = size;
                    } else {
                        font.name = *v;
                    }
                }
            } else if (what.isDigit()) {
                // A digit other than 1 or 2, as in "/f7", is swallowed too and changes nothing.
                flush();
                const int n = what.digitValue();
                if (n >= 1 && n <= 2)
                    font = saved[n];
            } else {
                const int d = digitAt(p.i);
                if (d < 0) {
                    handled = false;
                } else {
                    ++p.i;
                    flush();
                    switch (what.unicode()) {
                        case 'b':
                            font.bold = d != 0;
                            break;
                        case 'i':
                            font.italic = d != 0;
                            break;
                        case 'u':
                            font.underline = d != 0;
                            break;
                        case 'k':
                            break;  // strike-through is not drawn on the pages
                        case 's':
                            if (d >= 1 && d <= 2)
                                saved[d] = font;
                            break;
                        default:
                            // An unknown letter, as in "/fx1", is found out only here, after p.i
                            // has moved on; going back to start + 1 below makes the whole of it
                            // text.
                            handled = false;
                            break;
                    }
                }
            }
        } else {
            handled = false;
        }
        if (!handled) {
            // No code: the slash is text and reading goes on after it.
            p.i = start + 1;
            pending += QLatin1Char('/');
        }
    }
    flush();
    lines.back().lastFont = font;
    return lines;
}

// part indexes the line's parts directly, so it must be 0, 1 or 2.
QString headerPartText(const HeaderLine& line, int part) {
    QString s;
    for (const HeaderRun& r : line.parts[part])
        s += r.text;
    return s;
}

}  // namespace grid
