// What a form says when its save could not reach the database server.
#include <QTest>

#include "base/DbError.h"
#include "desktop/ServerUnreachable.h"
#include "server/Posting.h"
#include "server/clsServer.h"

// Two helpers of the desk namespace are pinned here by whole strings: documentNoun takes the noun
// out of a form's caption, and unreachableSave builds the message around that noun. The second
// works on finished text, so the tests feed it either a text put together from Posting's constants
// or what clsServer::Gets_ErrorText makes of a DbError. A change of wording on either side shows
// up as a failed comparison.
class TestServerUnreachable : public QObject {
    Q_OBJECT

private slots:
    // The noun is the caption without its outer blanks, without a bracketed part and without its
    // last word (Entry, Maintenance or Setup). The rest goes to lower case, but a word like "A/P"
    // keeps its capitals, so " A/P Payment Entry" gives "A/P payment".
    void nounOfTheCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("noun");
        QTest::newRow("entry") << " Sales Order Entry"
                               << "sales order";
        QTest::newRow("maintenance") << " Customer Maintenance"
                                     << "customer";
        QTest::newRow("capitals stay") << " A/P Payment Entry"
                                       << "A/P payment";
        QTest::newRow("brackets") << " Customer Postdate Check (PDC) Entry"
                                  << "customer postdate check";
        QTest::newRow("trailing blanks") << " Bounce Check Entry                "
                                         << "bounce check";
        QTest::newRow("setup") << " Sales Price Structure Setup"
                               << "sales price structure";
        // An empty caption still has to give a noun, because the message reads "Nothing of this
        // ... was saved".
        QTest::newRow("no caption") << ""
                                    << "record";
    }
    void nounOfTheCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, noun);
        QCOMPARE(desk::documentNoun(caption), noun);
    }

    void saveMessage() {
        // This answer ends with the cause and has no sentence about trying again. The result has
        // one all the same, after the sentence about the unsaved document.
        const QString answer =
            Posting::kServerUnreachable + QStringLiteral("could not connect to server.");
        QCOMPARE(desk::unreachableSave(answer, QStringLiteral("sales order")),
                 QStringLiteral("The database server cannot be reached: could not connect to "
                                "server. Nothing of this sales order was saved; it stays on the "
                                "screen. Try again when the server is back."));
        // Every other refusal is shown as the posting gave it.
        const QString other = QStringLiteral("Error :3022 (Duplicate Entry) ...");
        QCOMPARE(desk::unreachableSave(other, QStringLiteral("sales order")), other);
        QVERIFY(!desk::isServerUnreachable(other));
        // The unreachable prefix alone counts as a settled failure. It takes
        // Posting::kSaveOutcomeUnknown in the text to make a save unsettled.
        QVERIFY(!desk::isSaveUnsettled(answer));
    }

    // The server gone as the driver and the server put it: the box says in the system's words
    // what happened and what to do, and their words only on the details line, without the
    // server's context or the driver's explanations; a save says what became of it before
    // that line.
    void lostServerInTheSystemsWords_data() {
        // "words" is the raw text as the driver hands it over, "happened" the phrase expected
        // after "cannot be reached: ", and "details" what may remain of the raw words on the last
        // line.
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("happened");
        QTest::addColumn<QString>("details");
        const QString brokeOff = QStringLiteral(
            "the connection to it broke off (the server was stopped or restarted, or the network "
            "broke)");
        // Two causes stand in one text, and the administrator's command decides the phrase, not
        // the closed connection after it. For the details the remaining lines are joined with ";
        // ", the two blanks after "FATAL:" become one, and the CONTEXT line with its continuation,
        // the tabbed explanation and the lone ";" are gone.
        QTest::newRow("restart while waiting for a row")
            << QStringLiteral(
                   "FATAL:  terminating connection due to administrator command\nCONTEXT:  while "
                   "locking tuple (6,11) in relation \"item\"\nserver closed the connection "
                   "unexpectedly\n\tThis probably means the server terminated abnormally\n\tbefore "
                   "or while processing the request.\n;\nThe connection has been lost")
            << QStringLiteral("it was stopped, or is starting again")
            << QStringLiteral(
                   "FATAL: terminating connection due to administrator command; server "
                   "closed the connection unexpectedly; The connection has been lost");
        QTest::newRow("closed under it")
            << QStringLiteral(
                   "server closed the connection unexpectedly\n\tThis probably means "
                   "the server terminated abnormally\n\tbefore or while processing "
                   "the request.")
            << brokeOff << QStringLiteral("server closed the connection unexpectedly");
        QTest::newRow("encrypted connection ended")
            << QStringLiteral("SSL SYSCALL error: EOF detected") << brokeOff
            << QStringLiteral("SSL SYSCALL error: EOF detected");
        // Only the first line survives in the details; the tabbed question with the host and the
        // port is dropped.
        QTest::newRow("not running")
            << QStringLiteral(
                   "could not connect to server: Connection refused\n\tIs the server "
                   "running on host \"db\" (10.0.0.5) and accepting\n\tTCP/IP "
                   "connections on port 5432?")
            << QStringLiteral(
                   "no connection to it could be made (it is not running, or the "
                   "network between this workstation and it is down)")
            << QStringLiteral("could not connect to server: Connection refused");
        // A server that is starting up gets the same phrase as one that was stopped. Only the
        // doubled blank changes in the details.
        QTest::newRow("starting") << QStringLiteral("FATAL:  the database system is starting up")
                                  << QStringLiteral("it was stopped, or is starting again")
                                  << QStringLiteral("FATAL: the database system is starting up");
    }
    void lostServerInTheSystemsWords() {
        QFETCH(QString, words);
        QFETCH(QString, happened);
        QFETCH(QString, details);
        // The details follow a line break at the very end, so whatever a save adds has to be put
        // in front of them.
        const QString detailsLine = QStringLiteral("\nDetails: ") + details;
        // The statement is handed over with the error so that the loop at the end can check that
        // "COMMIT" does not reach the user.
        const DbError lost(DbError::Kind::ConnectionLost, -1, words, QStringLiteral("COMMIT"));
        const QString said = clsServer::Gets_ErrorText(QStringLiteral("Sales Order No."), lost);
        QCOMPARE(said, QStringLiteral("The database server cannot be reached: ") + happened +
                           QStringLiteral(". Try again when the server is back.") + detailsLine);
        // The error's own text equals the one made with a caption: "Sales Order No." leaves no
        // trace when the connection is lost.
        QCOMPARE(lost.shownText(), said);
        // The finished text is opened up again: the sentence on the unsaved document goes between
        // the cause and "Try again", and the details stay last.
        QCOMPARE(desk::unreachableSave(said, QStringLiteral("sales order")),
                 QStringLiteral("The database server cannot be reached: ") + happened +
                     QStringLiteral(". Nothing of this sales order was saved; it stays on the "
                                    "screen. Try again when the server is back.") +
                     detailsLine);

        // Same words, code and statement as above. Only the kind differs, so the kind alone turns
        // "nothing was saved" into "may have been saved".
        const DbError unsettled(DbError::Kind::OutcomeUnknown, -1, words, QStringLiteral("COMMIT"));
        const QString maybe =
            clsServer::Gets_ErrorText(QStringLiteral("Sales Order No."), unsettled);
        QVERIFY(desk::isSaveUnsettled(maybe));
        // "Try again when the server is back" is absent here. The advice is replaced by what the
        // next Save will do, since the document may already be stored.
        QCOMPARE(desk::unreachableSave(maybe, QStringLiteral("sales order")),
                 QStringLiteral("The database server cannot be reached: ") + happened +
                     QStringLiteral(". The answer to the save was lost with the connection: it may "
                                    "have been saved. This sales order stays on the screen, and "
                                    "its next Save first asks the server whether it was "
                                    "stored.") +
                     detailsLine);
        // Asked later while the server is still away: the same, in the question's words.
        QCOMPARE(desk::unsettledSave(said, QStringLiteral("sales order")),
                 desk::unreachableSave(maybe, QStringLiteral("sales order")));
        // Each of these words comes in with the rows or the statement: "CONTEXT" and "tuple" with
        // the restart row, "probably" with the explanations, "COMMIT" with the error itself.
        for (const QString& text : {said, maybe})
            QVERIFY2(!text.contains(u"CONTEXT") && !text.contains(u"probably") &&
                         !text.contains(u"COMMIT") && !text.contains(u"tuple"),
                     qPrintable(text));
    }

    // A workstation that paused inside its save, whose session the server ended, is told so as
    // the posting says it: the server was there all along.
    void pausedSaveMessage() {
        const DbError paused = DbError::pausedInTransaction(
            -1,
            QStringLiteral("This workstation paused for more than 30 seconds in the middle of a "
                           "save, and the database server ended its session: nothing was saved."),
            QStringLiteral("COMMIT"));
        QVERIFY(paused.isServerUnreachable());  // the connection opens anew at the next try
        const QString answer = clsServer::Gets_ErrorText(QStringLiteral("Sales Order No."), paused);
        QCOMPARE(answer, paused.text());
        // The error and its text answer differently: the error counts as unreachable, so that the
        // connection is opened anew, while the text lacks the prefix that
        // desk::isServerUnreachable looks for.
        QVERIFY(!desk::isServerUnreachable(answer));
        // Without that prefix the text passes through unchanged. It already says that nothing was
        // saved.
        QCOMPARE(desk::unreachableSave(answer, QStringLiteral("sales order")), answer);
    }

    // A save whose answer was lost may have been stored: the message says so, and that the
    // next Save asks first, never that nothing was saved.
    void unsettledSaveMessage() {
        // The order of the three parts matters: prefix, cause, then the unknown outcome. The
        // answer has no details line, so the message ends with the question the next Save asks.
        const QString answer = Posting::kServerUnreachable +
                               QStringLiteral("server closed the connection unexpectedly.") +
                               Posting::kSaveOutcomeUnknown;
        QVERIFY(desk::isSaveUnsettled(answer));
        QCOMPARE(desk::unreachableSave(answer, QStringLiteral("sales order")),
                 QStringLiteral("The database server cannot be reached: server closed the "
                                "connection unexpectedly. The answer to the save was lost with "
                                "the connection: it may have been saved. This sales order stays "
                                "on the screen, and its next Save first asks the server whether "
                                "it was stored."));
    }
};

// A main without a GUI is enough, as these tests handle text and create no widget.
QTEST_GUILESS_MAIN(TestServerUnreachable)
#include "tst_serverunreachable.moc"
