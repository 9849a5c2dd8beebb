/*
 * Sorts a save's answer by the texts it starts and ends with, and builds the message from it. Both
 * message builders share one closing about the next command, so a possibly stored document is
 * described alike.
 */
#include "desktop/ServerUnreachable.h"

#include <QRegularExpression>
#include <QStringList>

#include "server/Posting.h"

namespace desk {

bool isServerUnreachable(const QString& answer) {
    return answer.startsWith(Posting::kServerUnreachable);
}

bool isSaveUnsettled(const QString& answer) {
    // The outcome sentence is matched at the very end, so the details come off first.
    return isServerUnreachable(answer) &&
           DbError::withoutDetails(answer).endsWith(Posting::kSaveOutcomeUnknown);
}

QString documentNoun(const QString& caption) {
    QString text = caption;
    text.remove(QRegularExpression(QStringLiteral("\\(.*\\)")));
    text = text.simplified();
    // Each tail is tried once, in this order: "Item Setup Entry" gives "item", but "Item Entry
    // Setup" gives "item entry".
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

namespace {

QString askedNextTime(const QString& noun, const QString& command) {
    return QStringLiteral(
               " This %1 stays on the screen, and its next %2 first asks the server whether it "
               "was stored.")
        .arg(noun, command);
}

}  // namespace

QString unsettledSave(const QString& said, const QString& noun, const QString& command) {
    return DbError::withClosing(said, Posting::kSaveOutcomeUnknown + askedNextTime(noun, command));
}

QString unreachableSave(const QString& answer, const QString& noun, const QString& command) {
    if (!isServerUnreachable(answer))
        return answer;
    // Must come before the closing below, which says nothing was saved. The answer already ends
    // with the unknown outcome, so only the next step is added.
    if (isSaveUnsettled(answer))
        return DbError::withClosing(answer, askedNextTime(noun, command));
    return DbError::withClosing(
        answer, QStringLiteral(" Nothing of this %1 was saved; it stays on the screen.").arg(noun) +
                    QLatin1String(DbError::kTryAgain));
}

}  // namespace desk
