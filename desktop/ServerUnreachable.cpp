#include "desktop/ServerUnreachable.h"

#include <QRegularExpression>
#include <QStringList>

#include "server/Posting.h"

namespace desk {

bool isServerUnreachable(const QString& answer) {
    return answer.startsWith(Posting::kServerUnreachable);
}

bool isSaveUnsettled(const QString& answer) {
    return isServerUnreachable(answer) && answer.endsWith(Posting::kSaveOutcomeUnknown);
}

QString documentNoun(const QString& caption) {
    QString text = caption;
    text.remove(QRegularExpression(QStringLiteral("\\(.*\\)")));
    text = text.simplified();
    for (const char* tail : {" Entry", " Maintenance", " Setup", " Inquiry"})
        if (text.endsWith(QLatin1String(tail)))
            text.chop(qsizetype(qstrlen(tail)));
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words)
        if (word != word.toUpper())
            word = word.toLower();
    const QString noun = words.join(u' ');
    return noun.isEmpty() ? QStringLiteral("record") : noun;
}

QString unreachableSave(const QString& answer, const QString& noun) {
    if (!isServerUnreachable(answer))
        return answer;
    if (isSaveUnsettled(answer))
        return answer + QStringLiteral(
                            " This %1 stays on the screen, and its next Save first asks the "
                            "server whether it was stored.")
                            .arg(noun);
    return answer + QStringLiteral(
                        " Nothing of this %1 was saved; it stays on the screen. Try "
                        "again when the server is back.")
                        .arg(noun);
}

}  // namespace desk
