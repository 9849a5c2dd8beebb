/*
 * Builds the text a user is shown for a database failure when the error is made, and offers
 * editors for that text afterwards. For an unreachable server the engine's words are searched for
 * a cause and trimmed into a details line, and both are set among fixed phrases; other failures
 * show the engine's text as it stands. The static editors at the end find their place by the
 * details marker, so they need the shown text alone and not the error it came from.
 */
#include "base/DbError.h"

#include <QStringList>
#include <initializer_list>

// shownText() runs here while the object is still being built. It reads the kind, the text and the
// paused flag, which are declared before m_what and so are set by then; with m_what declared above
// them it would read members not yet initialized.
DbError::DbError(Kind kind, int number, QString text)
    : m_kind(kind), m_number(number), m_text(std::move(text)), m_what(shownText().toUtf8()) {}

DbError::DbError(Kind kind, int number, QString text, QString statement)
    : m_kind(kind),
      m_number(number),
      m_text(std::move(text)),
      m_statement(std::move(statement)),
      m_what(shownText().toUtf8()) {}

DbError DbError::pausedInTransaction(int number, QString text, QString statement) {
    DbError e(Kind::ConnectionLost, number, std::move(text), std::move(statement));
    e.m_paused = true;
    // The constructor made what() before the flag was set, in the words for an unreachable server.
    // Made again, it is the given text alone.
    e.m_what = e.shownText().toUtf8();
    return e;
}

namespace {

bool saysAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// What happened to the server, from the words of the driver and the server.
QString whatHappened(const QString& words) {
    // Tested before the connection failures: a text holding both "could not connect" and "starting
    // up" is told as a server that is starting again.
    if (saysAny(words, {"administrator command", "shutting down", "starting up", "in recovery mode",
                        "not yet accepting connections"}))
        return QStringLiteral("it was stopped, or is starting again");
    if (saysAny(words,
                {"could not connect", "connection refused", "timeout expired",
                 "could not translate host name", "no route to host", "network is unreachable"}))
        return QStringLiteral(
            "no connection to it could be made (it is not running, or the network between "
            "this workstation and it is down)");
    return QStringLiteral(
        "the connection to it broke off (the server was stopped or restarted, or the network "
        "broke)");
}

// The driver's and the server's words for the details line: their messages, one after the
// other, without the server's context and hint lines or the driver's explanations (indented
// lines), which say nothing a user can act on.
QString detailsOf(const QString& words) {
    QStringList kept;
    for (const QString& line : words.split(u'\n')) {
        // The indent has to be looked at in the raw line, since simplified() below removes it.
        if (line.startsWith(u'\t') || line.startsWith(u' '))
            continue;
        // The driver ends each message of its own with ";".
        QString text = line.simplified();
        while (text.endsWith(u';'))
            text = text.chopped(1).trimmed();
        if (text.isEmpty())
            continue;
        bool aside = false;
        for (const char* label :
             {"CONTEXT:", "DETAIL:", "HINT:", "STATEMENT:", "QUERY:", "LOCATION:", "WHERE:"})
            aside = aside || text.startsWith(QLatin1String(label), Qt::CaseInsensitive);
        if (!aside)
            kept << text;
    }
    QString details = kept.join(QStringLiteral("; "));
    while (details.endsWith(u'.'))
        details.chop(1);
    return details;
}

}  // namespace

QString DbError::shownText() const {
    if (!isServerUnreachable() || m_paused)
        return m_text;
    const QString details = detailsOf(m_text);
    // The cause is looked for in the whole text, including the lines detailsOf() leaves out. When
    // nothing is left for the details, the marker is left out as well.
    return QLatin1String(kServerUnreachable) + whatHappened(m_text) + u'.' +
           QLatin1String(kTryAgain) +
           (details.isEmpty() ? QString() : QLatin1String(kDetails) + details);
}

QString DbError::withoutDetails(const QString& shown) {
    const qsizetype at = shown.indexOf(QLatin1String(kDetails));
    return at < 0 ? shown : shown.left(at);
}

QString DbError::withBeforeDetails(const QString& shown, const QString& more) {
    const QString said = withoutDetails(shown);
    // What follows the cut is the details line with its marker, or nothing when the text has none;
    // more then simply ends the text.
    return said + more + shown.mid(said.size());
}

QString DbError::withClosing(const QString& shown, const QString& closing) {
    const QString said = withoutDetails(shown);
    const QString tryAgain = QLatin1String(kTryAgain);
    // A text that does not end in kTryAgain before its details loses nothing, and closing is added
    // after it.
    return said.chopped(said.endsWith(tryAgain) ? tryAgain.size() : 0) + closing +
           shown.mid(said.size());
}
