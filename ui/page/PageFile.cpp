/*
 * Packs a page's operations into binary parts of a temporary file and unpacks them again. A part
 * is a 32-bit length followed by its operations, each led by a byte holding its kind and flags.
 * write and read must agree on every field's order and width, since nothing in the file describes
 * them. Fonts are stored as numbers into m_fonts, so parts can be read only through the PageFile
 * that wrote them. assembled joins a page's parts and keeps recently built pages in a cache.
 */
#include "ui/page/PageFile.h"

#include <QDir>
#include <algorithm>
#include <cstring>

namespace page {

namespace {

// Pages read back kept at hand: the one shown and those beside it, the two a printer compares.
constexpr std::size_t kCachedPages = 8;

// The kind takes the two lowest bits of the byte, which read masks with 0x03.
enum Kind : quint8 { kText = 0, kLine = 1, kFill = 2 };
// Flags in the kind byte, above the kind.
constexpr quint8 kRepeat = 0x04;
constexpr quint8 kCut = 0x08;
// The alignment takes bits 4 and 5, just below kCell: Right is 2 and gives 0x20.
constexpr int kAlignShift = 4;
constexpr quint8 kCell = 0x40;

// Puts the values of a part one after the other into a buffer kept from part to part: room
// is made once for each operation, where growing the buffer for each value would zero and
// check it some thousand times a page.
class Writer {
public:
    explicit Writer(std::vector<char>& buffer) : m_buffer(buffer) {}
    std::size_t size() const { return m_used; }
    const char* data() const { return m_buffer.data(); }
    // Room for at least bytes more.
    void room(std::size_t bytes) {
        // At least doubles, so that a growing part is moved only a few times.
        if (m_buffer.size() < m_used + bytes)
            m_buffer.resize(std::max(2 * m_buffer.size(), m_used + bytes));
    }
    // Does not check for space: room must have been called for the operation's bytes before.
    template <class T>
    void put(T value) {
        std::memcpy(m_buffer.data() + m_used, &value, sizeof(T));
        m_used += sizeof(T);
    }
    void putBytes(const void* bytes, std::size_t size) {
        std::memcpy(m_buffer.data() + m_used, bytes, size);
        m_used += size;
    }
    void putRect(const QRect& r) {
        put<qint32>(r.x());
        put<qint32>(r.y());
        put<qint32>(r.width());
        put<qint32>(r.height());
    }
    // The part's length in front of it, once its operations are in.
    void putLengthAt(std::size_t at) {
        // The length does not count its own four bytes. A part of one line operation has 26 bytes
        // after it, so 30 in all and 26 written.
        const quint32 length = quint32(m_used - at - sizeof(quint32));
        std::memcpy(m_buffer.data() + at, &length, sizeof(length));
    }

private:
    std::vector<char>& m_buffer;
    std::size_t m_used = 0;
};

// The most bytes an operation other than a text's characters takes.
constexpr std::size_t kMostOpBytes = 64;

// Takes the values back in the order Writer put them. A value that would reach past the end comes
// back as zero and leaves the reader at its end, which stops read's loop.
class Reader {
public:
    Reader(const char* data, std::size_t size) : m_at(data), m_end(data + size) {}
    bool atEnd() const { return m_at >= m_end; }
    template <class T>
    T get() {
        T value{};
        if (m_at + sizeof(T) <= m_end)
            std::memcpy(&value, m_at, sizeof(T));
        m_at += sizeof(T);
        return value;
    }
    QRect rect() {
        // Read in separate statements, because the order in which a call's arguments are evaluated
        // is not fixed.
        const int x = get<qint32>();
        const int y = get<qint32>();
        const int w = get<qint32>();
        const int h = get<qint32>();
        return QRect(x, y, w, h);
    }
    QString text(quint32 length) {
        const std::size_t bytes = std::size_t(length) * sizeof(char16_t);
        // A length larger than what is left gives an empty text and ends the part.
        if (m_at + bytes > m_end) {
            m_at = m_end;
            return {};
        }
        QString s(qsizetype(length), Qt::Uninitialized);
        std::memcpy(s.data(), m_at, bytes);
        m_at += bytes;
        return s;
    }

private:
    const char* m_at;
    const char* m_end;
};

}  // namespace

std::shared_ptr<PageFile> PageFile::create() {
    std::shared_ptr<PageFile> file(new PageFile);
    file->m_file.setFileTemplate(QDir::tempPath() + QStringLiteral("/pages-XXXXXX"));
    if (!file->m_file.open())
        return nullptr;
    return file;
}

// QTemporaryFile removes its file when destroyed, so the parts last as long as some document still
// shares this object.
PageFile::~PageFile() = default;

// Fonts are only ever added, which keeps the numbers in parts already written valid. Every field
// of Font counts in the comparison, underline included.
quint16 PageFile::fontIndex(const Font& font) {
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i] == font)
            return quint16(i);
    }
    m_fonts.push_back(font);
    return quint16(m_fonts.size() - 1);
}

qint64 PageFile::write(const std::vector<Op>& ops) {
    // The fonts are numbered as they come; a document of more than a part can number keeps its
    // pages in memory.
    if (m_fonts.size() >= 0xFFFF)
        return -1;
    // Starts again at the front of the kept buffer, overwriting the last part's bytes.
    Writer out(m_buffer);
    out.room(sizeof(quint32));
    out.put<quint32>(0);  // the part's length, set below
    for (const Op& op : ops) {
        quint8 flags = op.repeat ? kRepeat : 0;
        if (const auto* run = std::get_if<TextRun>(&op.what)) {
            const std::size_t bytes = std::size_t(run->text.size()) * sizeof(char16_t);
            out.room(kMostOpBytes + bytes);
            const bool cell = run->cellLeft != 0 || run->cellRight != 0;
            // A right-aligned, cut text in a cell gives 0x08 + 0x20 + 0x40 = 0x68; read gets kind
            // 0 from the low bits and alignment 2 from 0x68 >> 4 & 3.
            flags |= kText | (run->cut ? kCut : 0) | quint8(int(run->align) << kAlignShift) |
                     (cell ? kCell : 0);
            out.put<quint8>(flags);
            out.put<qint32>(op.call);
            out.putRect(run->box);
            // The edges take up space only when one of them is set; without the flag, read leaves
            // both at 0.
            if (cell) {
                out.put<qint32>(run->cellLeft);
                out.put<qint32>(run->cellRight);
            }
            out.put<quint16>(fontIndex(run->font));
            // Counted in UTF-16 units, not bytes; Reader::text doubles it again.
            out.put<quint32>(quint32(run->text.size()));
            out.putBytes(run->text.constData(), bytes);
        } else if (const auto* line = std::get_if<Line>(&op.what)) {
            out.room(kMostOpBytes);
            out.put<quint8>(flags | kLine);
            out.put<qint32>(op.call);
            out.put<qint32>(line->from.x());
            out.put<qint32>(line->from.y());
            out.put<qint32>(line->to.x());
            out.put<qint32>(line->to.y());
            out.put<qint32>(line->widthTwips);
            out.put<quint8>(quint8(line->style));
        } else if (const auto* fill = std::get_if<Fill>(&op.what)) {
            out.room(kMostOpBytes);
            out.put<quint8>(flags | kFill);
            out.put<qint32>(op.call);
            out.putRect(fill->box);
            out.put<quint32>(fill->color.rgba());
        }
    }
    out.putLengthAt(0);
    // The seek is needed because read moves the file's position. m_end moves on only after a full
    // write, so the next part overwrites one that failed halfway.
    if (!m_file.seek(m_end) || m_file.write(out.data(), qint64(out.size())) != qint64(out.size()))
        return -1;
    const qint64 at = m_end;
    m_end += qint64(out.size());
    return at;
}

// Appends to into, so several parts can be read one after the other; a part that cannot be read in
// full adds nothing.
void PageFile::read(qint64 at, std::vector<Op>& into) const {
    quint32 length = 0;
    if (!m_file.seek(at) ||
        m_file.read(reinterpret_cast<char*>(&length), sizeof(length)) != sizeof(length))
        return;
    std::vector<char> data(length);
    if (m_file.read(data.data(), qint64(length)) != qint64(length))
        return;
    Reader r(data.data(), data.size());
    while (!r.atEnd()) {
        const auto flags = r.get<quint8>();
        Op op;
        op.call = r.get<qint32>();
        op.repeat = flags & kRepeat;
        switch (flags & 0x03) {
            case kText: {
                TextRun run;
                run.box = r.rect();
                if (flags & kCell) {
                    run.cellLeft = r.get<qint32>();
                    run.cellRight = r.get<qint32>();
                }
                const auto font = r.get<quint16>();
                // A number outside the table falls back to the default font.
                run.font = font < m_fonts.size() ? m_fonts[font] : Font{};
                run.text = r.text(r.get<quint32>());
                run.align = HAlign((flags >> kAlignShift) & 0x03);
                run.cut = flags & kCut;
                op.what = std::move(run);
                break;
            }
            case kLine: {
                Line line;
                const int x1 = r.get<qint32>();
                const int y1 = r.get<qint32>();
                const int x2 = r.get<qint32>();
                const int y2 = r.get<qint32>();
                line.from = QPoint(x1, y1);
                line.to = QPoint(x2, y2);
                line.widthTwips = r.get<qint32>();
                line.style = Qt::PenStyle(r.get<quint8>());
                op.what = line;
                break;
            }
            default: {
                Fill fill;
                fill.box = r.rect();
                fill.color = QColor::fromRgba(r.get<quint32>());
                op.what = fill;
                break;
            }
        }
        into.push_back(std::move(op));
    }
}

// Expects at least one stored part, which Document::page checks before calling.
const Page& PageFile::assembled(const Page& page) const {
    const auto fill = [&](Page& into) {
        into.sizeTwips = page.sizeTwips;
        into.bodyBottom = page.bodyBottom;
        into.ops.clear();
        // Parts come in the order they were set aside and the operations in memory last, so later
        // drawing stays on top.
        for (const qint64 part : page.stored)
            read(part, into.ops);
        into.ops.insert(into.ops.end(), page.ops.begin(), page.ops.end());
    };
    // Built anew each time and not cached, since operations in memory can change while the last
    // part, the cache's key, stays the same. The next such page overwrites m_scratch.
    if (!page.ops.empty()) {
        fill(m_scratch);
        return m_scratch;
    }
    // Setting aside a further part changes the key, so a page cached before that is not taken for
    // the new one.
    const qint64 key = page.stored.back();
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->key != key)
            continue;
        // Moved to the front without a copy: the pages handed out stay where they are.
        m_cache.splice(m_cache.begin(), m_cache, it);
        return m_cache.front().page;
    }
    // Drops the page used longest ago. List nodes do not move, so a page handed out stays valid
    // until it is dropped here itself.
    if (m_cache.size() >= kCachedPages)
        m_cache.pop_back();
    m_cache.push_front({key, {}});
    fill(m_cache.front().page);
    return m_cache.front().page;
}

}  // namespace page
