#include "desktop/so/SplitText.h"

#include "base/Recordset.h"
#include "common/Module1.h"

namespace splitcomm {

QList<Share> pairsOf(const QString& text) {
    QList<Share> pairs;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype codeEnd = text.indexOf(u'\t', at);
        if (codeEnd < 0)
            break;
        Share s;
        s.code = text.mid(at, codeEnd - at);
        qsizetype shareEnd = text.indexOf(u'\t', codeEnd + 1);
        if (shareEnd < 0)
            shareEnd = text.size();
        s.share = text.mid(codeEnd + 1, shareEnd - codeEnd - 1);
        pairs << s;
        at = shareEnd + 1;
    }
    return pairs;
}

QString textOf(const QList<Share>& shares) {
    QString text;
    for (const Share& s : shares)
        text += s.code + u'\t' + s.share + u'\t';
    return text;
}

namespace {

// A rate as the save takes it: its number when above 0, else 0.
double rateOf(const QString& text) {
    const double v = Module1::toNumber(text.trimmed());
    return v > 0 ? v : 0;
}

}  // namespace

std::optional<StoredSplit> storedSplit(const QString& text, const QString& salesRep) {
    // The text is read field by field, each ending at the next Tab and trimmed; a second and a
    // third entry exist when a Tab follows the one before.
    QStringList fields = text.split(u'\t');
    if (text.endsWith(u'\t'))
        fields.removeLast();
    auto field = [&](int i) { return i < fields.size() ? fields[i].trimmed() : QString(); };
    StoredSplit s;
    if (field(0) != salesRep)
        return std::nullopt;
    s.rate1 = rateOf(field(1));
    // Another entry follows a pair when a field stands after its share.
    auto follows = [&](int pair) { return fields.size() > pair * 2 + 2; };
    if (follows(0)) {
        if (field(2).isEmpty())
            return std::nullopt;
        s.hasSecond = true;
        s.salesman2 = field(2);
        s.rate2 = rateOf(field(3));
        if (follows(1)) {
            if (field(4).isEmpty())
                return std::nullopt;
            s.salesman3 = field(4);
            s.rate3 = rateOf(field(5));
        }
    }
    return s;
}

void writeSplit(Recordset& rs, const QString& splitBox, const QString& text,
                const QString& salesRep) {
    const std::optional<StoredSplit> split = splitBox.trimmed() == u"Y" && !text.trimmed().isEmpty()
                                                 ? storedSplit(text, salesRep)
                                                 : std::nullopt;
    if (!split) {
        rs.setValue(u"commrate2", 0.0);
        rs.setValue(u"commrate3", 0.0);
        rs.setValue(u"salesman2", QString());
        rs.setValue(u"salesman3", QString());
        return;
    }
    rs.setValue(u"commrate1", split->rate1);
    if (split->hasSecond) {
        rs.setValue(u"salesman2", split->salesman2);
        rs.setValue(u"commrate2", split->rate2);
    }
    rs.setValue(u"salesman3", split->salesman3);
    rs.setValue(u"commrate3", split->rate3);
}

}  // namespace splitcomm
