// What a form says when its save could not reach the database server.
#include <QTest>

#include "desktop/ServerUnreachable.h"
#include "server/Posting.h"
#include "server/clsServer.h"

class TestServerUnreachable : public QObject {
    Q_OBJECT

private slots:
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
        QTest::newRow("no caption") << ""
                                    << "record";
    }
    void nounOfTheCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, noun);
        QCOMPARE(desk::documentNoun(caption), noun);
    }

    void saveMessage() {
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
        QVERIFY(!desk::isSaveUnsettled(answer));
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
        QVERIFY(!desk::isServerUnreachable(answer));
        QCOMPARE(desk::unreachableSave(answer, QStringLiteral("sales order")), answer);
    }

    // A save whose answer was lost may have been stored: the message says so, and that the
    // next Save asks first, never that nothing was saved.
    void unsettledSaveMessage() {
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

QTEST_GUILESS_MAIN(TestServerUnreachable)
#include "tst_serverunreachable.moc"
