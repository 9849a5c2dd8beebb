#include "base/FieldNames.h"

#include "base/ThreadKept.h"

#include <cstring>
#include <optional>

#include "base/AsciiCopy.h"

namespace {

// Lists with fewer fields are searched one by one.
constexpr int kHashedNamesFrom = 8;

// A hash of a name that two names equal without regard to case share, from its length and
// three of its letters (collisions are told apart by comparing); nullopt when one of those is
// half of a surrogate pair, whose case Qt folds by the whole character.
__attribute__((always_inline)) inline std::optional<quint32> nameHash(QStringView name) {
    const qsizetype n = name.size();
    if (n == 0)
        return 0u;
    const char16_t* p = name.utf16();
    quint32 h = quint32(n) * 2654435761u;
    // Field names are ASCII: their letters are folded here, without a loop or Qt.
    const char16_t first = p[0], middle = p[n / 2], last = p[n - 1];
    if ((first | middle | last) < 0x80) {
        auto folded = [](char16_t c) { return quint32(c >= u'A' && c <= u'Z' ? c + 32 : c); };
        h = (h ^ folded(first)) * 16777619u;
        h = (h ^ folded(middle)) * 16777619u;
        return (h ^ folded(last)) * 16777619u;
    }
    for (const qsizetype i : {qsizetype(0), n / 2, n - 1}) {
        char16_t c = p[i];
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + 32);
        } else if (QChar::isSurrogate(c)) {
            return std::nullopt;
        } else {
            c = QChar(c).toCaseFolded().unicode();
        }
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// sameName of two names of one size spelled otherwise: ASCII letters are compared here,
// anything else by Qt.
[[gnu::noinline]] bool sameNameSpelledOtherwise(QStringView a, QStringView b) {
    const char16_t* p = a.utf16();
    const char16_t* q = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = p[i], y = q[i];
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// Equal without regard to case.
__attribute__((always_inline)) inline bool sameName(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    if (AsciiCopy::sameUnits(a.utf16(), b.utf16(), std::size_t(a.size())))
        return true;  // the same spelling, the common case
    return sameNameSpelledOtherwise(a, b);
}

}  // namespace

std::shared_ptr<const FieldNames> FieldNames::of(const FieldList& fields) {
    const int n = int(fields.size());
    if (n < kHashedNamesFrom)
        return nullptr;
    std::size_t size = 16;
    while (size < std::size_t(n) * 2)
        size *= 2;
    auto names = std::make_shared<FieldNames>();
    names->m_slots.assign(size, Slot{0, -1});
    for (int i = 0; i < n; ++i) {
        const auto h = nameHash(fields.at(i).name);
        if (!h)
            return nullptr;
        // The first of two fields with the same name is the one found, as one by one.
        for (std::size_t s = *h & (size - 1);; s = (s + 1) & (size - 1)) {
            Slot& slot = names->m_slots[s];
            if (slot.index < 0) {
                slot = {*h, i};
                break;
            }
            if (slot.hash == *h && sameName(fields.at(slot.index).name, fields.at(i).name))
                break;
        }
    }
    return names;
}

std::shared_ptr<const FieldNames> FieldNames::ofLayout(const FieldList& fields) {
    if (fields.size() < kHashedNamesFrom)
        return nullptr;
    // The lists are kept with their tables: while a list's data is held here, no other list
    // has it, and it does not change (a list that changes detaches from it first).
    struct Kept {
        FieldList fields;
        std::shared_ptr<const FieldNames> names;
    };
    struct Lists {
        Kept kept[4];
        std::size_t next = 0;
    };
    Lists* lists = ThreadKept<Lists>::get();
    if (!lists)
        return of(fields);  // the thread's end: made for this record set alone
    for (const Kept& k : lists->kept) {
        if (k.fields.constData() == fields.constData() && k.fields.size() == fields.size())
            return k.names;
    }
    Kept& k = lists->kept[lists->next];
    lists->next = (lists->next + 1) % std::size(lists->kept);
    k.fields = fields;
    k.names = of(fields);
    return k.names;
}

int FieldNames::find(const FieldNames* names, const FieldList& fields, QStringView name) {
    if (names) {
        if (const auto h = nameHash(name)) {
            const std::size_t mask = names->m_slots.size() - 1;
            for (std::size_t s = *h & mask;; s = (s + 1) & mask) {
                const Slot& slot = names->m_slots[s];
                if (slot.index < 0)
                    return -1;
                if (slot.hash == *h && sameName(fields.at(slot.index).name, name))
                    return slot.index;
            }
        }
    }
    for (int i = 0; i < int(fields.size()); ++i) {
        if (sameName(fields.at(i).name, name))
            return i;
    }
    return -1;
}
