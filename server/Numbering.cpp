// Document numbering: drawing, giving back and setting up number sources.
#include "base/DbError.h"
#include "server/HeldNumbers.h"
#include "server/NumberSource.h"
#include "server/NumberSourceRights.h"
#include "server/NumberWidths.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/SettingRow.h"
#include "server/clsServer.h"

namespace {

// The source row, or an empty record set when the source has none. Read for update: a
// second workstation drawing from the same source waits for this one's commit.
Recordset sourceRow(Connection& c, const QString& name) {
    static const QString kRead = QStringLiteral("SELECT * FROM no_setup WHERE sourcename = ?");
    return c.query(c.withLockingRead(kRead), {name});
}

// The update that moves a source on while its counter is the one read; its text depends only
// on the engine, so it is built once for each.
const QString& advanceText(const Connection& c) {
    const auto build = [&] {
        return QStringLiteral("UPDATE no_setup SET nnextno = ? WHERE sourcename = ? AND ") +
               c.nullSafeEquals(QStringLiteral("nnextno"), QStringLiteral("?"));
    };
    if (c.engine() == Connection::Engine::Sqlite) {
        static const QString text = build();
        return text;
    }
    static const QString text = build();
    return text;
}

}  // namespace

namespace NumberSource {

qint64 leadingNumber(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        value = value * 10 + text[i].digitValue();
    }
    return negative ? -value : value;
}

QString format(const QString& prefix, int digits, qint64 counter) {
    QString n = QString::number(counter < 0 ? -counter : counter);
    if (n.size() < digits)
        n = QString(digits - n.size(), u'0') + n;
    if (counter < 0)
        n.prepend(u'-');
    return prefix + n;
}

std::optional<QString> draw(Connection& c, const QString& sourceName) {
    const Recordset row = sourceRow(c, sourceName);
    if (row.eof())
        return std::nullopt;
    const QVariant stored = row.value(u"nnextno");
    const QString prefix = row.text(u"nprefix");
    const int digits = row.toInt(u"ndigit");
    qint64 counter = leadingNumber(stored.toString());
    QString number = format(prefix, digits, counter);
    // A number that a saved record holds is passed over. On the common path the first one is
    // free: one lookup.
    for (int passed = 0; HeldNumbers::held(c, sourceName, number);) {
        if (++passed == kMostHeld)
            throw DbError(DbError::Kind::Other, 3022,
                          QStringLiteral("The next %1 numbers of '%2' from %3 on are all held "
                                         "by saved records; no number was drawn. Set a next "
                                         "number past them in the Number method Setup, then "
                                         "try again.")
                              .arg(kMostHeld)
                              .arg(sourceName, format(prefix, digits, counter - passed + 1)));
        number = format(prefix, digits, ++counter);
    }
    // A number longer than the narrowest place that stores it could not be stored whole (or
    // would be cut there): none is drawn, and the counter stays.
    const int longest = NumberWidths::limit(sourceName);
    if (longest > 0 && number.size() > longest)
        throw DbError(DbError::Kind::Other, 3163,
                      NumberWidths::tooLongText(sourceName) +
                          QStringLiteral(" The next number %1 is longer: shorten its prefix or "
                                         "digits in the Number method Setup, then try again.")
                              .arg(number));
    const int changed =
        c.execute(advanceText(c), {QString::number(counter + 1), row.text(u"sourcename"), stored});
    if (changed != 1)
        throw DbError(DbError::Kind::Conflict, 3197,
                      QStringLiteral("The number source '%1' was changed by another workstation; "
                                     "no number was drawn.")
                          .arg(sourceName));
    return number;
}

bool isFailure(const QString& answer) {
    return answer.left(5).compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0 ||
           answer.startsWith(PostingRights::kDenied);
}

}  // namespace NumberSource

QString clsServer::Gets_NextNo(const QString& argSourceName) {
    try {
        prepare(CursorGroup::Server);
        return NumberSource::inTransaction(*m_conn, [&]() -> QString {
            const Recordset row = sourceRow(*m_conn, argSourceName);
            if (row.eof())
                return {};
            const int method = row.toInt(u"nmethod");
            if (method == 0)
                return QStringLiteral("Auto No.");
            if (method != 1)
                return {};
            // Only a draw needs a right: "Auto No." hands nothing out, and the posting that
            // draws at save checks its own.
            const QString refused = NumberSourceRights::refusal(*this, *m_conn, argSourceName,
                                                                NumberSourceRights::Act::Draw);
            if (!refused.isEmpty())
                return refused;
            return NumberSource::draw(*m_conn, argSourceName).value_or(QString());
        });
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}

QString clsServer::Gets_NoOfDigit(const QString& argSourceName) {
    try {
        prepare(CursorGroup::Server);
        const Recordset row = sourceRow(*m_conn, argSourceName);
        if (row.eof() || row.toInt(u"nmethod") == 2)
            return {};
        const int digits = row.toInt(u"ndigit");
        return digits <= 0 ? QStringLiteral("0") : QString(digits, u'0');
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}

QString clsServer::Gets_NextNoMethod(const QString& argSourceName) {
    try {
        prepare(CursorGroup::Server);
        const Recordset row = sourceRow(*m_conn, argSourceName);
        return row.eof() ? QString() : QString::number(row.toInt(u"nmethod"));
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}

QString clsServer::Gets_NextNoWhenSaved(const QString& argSourceName) {
    try {
        // Inside a posting this joins its transaction, so a rolled-back posting gives the
        // number back; called alone (the trade-show merge) the draw is final at once.
        return NumberSource::inTransaction(*m_conn, [&]() -> QString {
            const QString refused =
                NumberSourceRights::refusalAtSave(*this, *m_conn, argSourceName);
            if (!refused.isEmpty())
                return refused;
            const auto number = NumberSource::draw(*m_conn, argSourceName);
            if (!number)
                return QStringLiteral(
                           "Error : The numbering source '%1' is not set up. Add it in "
                           "the Next Number Setup Screen, then try again.")
                    .arg(argSourceName);
            return *number;
        });
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}

QString clsServer::Cancels_NextNo(const QString& argTableName, QString& argNextNo) {
    try {
        prepare(CursorGroup::Server);
        return NumberSource::inTransaction(*m_conn, [&]() -> QString {
            const Recordset row = sourceRow(*m_conn, argTableName);
            if (row.eof() || row.toInt(u"nmethod") != 1)
                return {};
            const QString refused = NumberSourceRights::refusal(*this, *m_conn, argTableName,
                                                                NumberSourceRights::Act::GiveBack);
            if (!refused.isEmpty())
                return refused;
            // The counter part of the number: its last ndigit characters, or with no digit
            // count the text after the prefix.
            const int digits = row.toInt(u"ndigit");
            const QString prefix = row.text(u"nprefix");
            if (digits > 0) {
                if (argNextNo.size() > digits)
                    argNextNo = argNextNo.right(digits);
            } else if (!prefix.isEmpty() && argNextNo.startsWith(prefix, Qt::CaseInsensitive)) {
                argNextNo = argNextNo.mid(prefix.size());
            }
            const QVariant stored = row.value(u"nnextno");
            const qint64 next = NumberSource::leadingNumber(stored.toString());
            // Only the last number drawn goes back; after another draw it stays unused. A
            // number that a saved record holds stays taken, or the next document would be
            // refused as a duplicate (or numbered as another one was).
            if (NumberSource::leadingNumber(argNextNo) != next - 1 ||
                HeldNumbers::held(*m_conn, argTableName,
                                  NumberSource::format(prefix, digits, next - 1)))
                return {};
            m_conn->execute(
                QStringLiteral("UPDATE no_setup SET nnextno = ? WHERE sourcename = ? "
                               "AND ") +
                    m_conn->nullSafeEquals(QStringLiteral("nnextno"), QStringLiteral("?")),
                {QString::number(next - 1), row.text(u"sourcename"), stored});
            return {};
        });
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}

QString clsServer::Update_NextNoSetup(const QString& argSourceName, const Recordset& rstBlank,
                                      const std::optional<QString>& argLoadedNextNo) {
    const PostingRights::Operation operation(*this, __func__);
    // A next number that moved since the form loaded it was drawn meanwhile: writing the loaded
    // one back would hand those numbers out again.
    SettingRowCheck unchanged;
    if (argLoadedNextNo)
        unchanged = [&](const Recordset& stored) {
            if (stored.eof() || stored.text(u"nnextno").trimmed() == argLoadedNextNo->trimmed())
                return;
            const QString name = stored.text(u"description").trimmed();
            throw Posting::Refusal(
                QStringLiteral("Error : Numbers of '%1' were drawn by another workstation "
                               "since this setting was shown; its next number is now %2. Pick "
                               "the source again, then save.")
                    .arg(name.isEmpty() ? argSourceName : name, stored.text(u"nnextno")));
        };
    return saveSettingRow(
        *this, QStringLiteral("no_setup"), QStringLiteral("sourcename"), argSourceName, rstBlank,
        {QStringLiteral("sourcename"), QStringLiteral("nmethod"), QStringLiteral("nprefix"),
         QStringLiteral("ndigit"), QStringLiteral("nnextno")},
        {}, unchanged);
}
