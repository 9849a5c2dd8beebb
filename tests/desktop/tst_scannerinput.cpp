/*
 * Data rows drive two stages of scanner input: serial pieces are joined into receptions, and a
 * whole reception is judged as a code, a retry or dropped. The judging is a plain call on a
 * string, so its rows need no link. The gathering tests feed a fake link and read what the
 * reception object signals, with the spy attached before the first piece so that no signal is
 * missed.
 */
#include <QSignalSpy>
#include <QTest>

#include "base/serial/FakeSerialLink.h"
#include "desktop/sy/ScannerInput.h"
#include "desktop/sy/ScannerReception.h"

Q_DECLARE_METATYPE(ScannerInput::Kind)

// The scanner's receive rule on whole receptions, and the gathering of a line's pieces into
// receptions.
class TestScannerInput : public QObject {
    Q_OBJECT

private slots:
    void receive_data();
    void receive();
    void gathering_data();
    void gathering();
    void quietLineEndsAReception();
};

void TestScannerInput::receive_data() {
    using K = ScannerInput::Kind;
    QTest::addColumn<QString>("text");
    QTest::addColumn<K>("kind");
    QTest::addColumn<QString>("code");
    QTest::newRow("code with CR") << "1234\r" << K::Code << "1234";
    QTest::newRow("code without CR") << "1234" << K::Code << "1234";
    QTest::newRow("two codes: the second") << "111\r222\r" << K::Code << "222";
    QTest::newRow("CR LF: the line feed") << "1234\r\n" << K::Code << "\n";
    QTest::newRow("S08 stripped") << "S081234\r" << K::Code << "1234";
    // The prefix goes once from the front, so a code that itself begins with S08 keeps it.
    QTest::newRow("S08 only once") << "S08S081234" << K::Code << "S081234";
    // A retry keeps its carriage return, unlike a code.
    QTest::newRow("S11 asks to retry") << "S11\r" << K::Retry << "S11\r";
    QTest::newRow("S08 then S11") << "S08S11" << K::Retry << "S11";
    // The length is checked before the carriage return goes.
    QTest::newRow("24 characters and CR") << QString(24, 'A') + "\r" << K::Code << QString(24, 'A');
    // 25 characters and the carriage return make 26, over the limit of 25 that the next row just
    // meets.
    QTest::newRow("25 characters and CR dropped") << QString(25, 'A') + "\r" << K::Dropped << "";
    QTest::newRow("25 characters") << QString(25, 'A') << K::Code << QString(25, 'A');
    QTest::newRow("26 characters dropped") << QString(26, 'A') << K::Dropped << "";
    // The literal is split because "\xff34" would be read as one long hex escape.
    QTest::newRow("character 255 dropped") << QString::fromLatin1(
                                                  "12\xff"
                                                  "34\r")
                                           << K::Dropped << "";
    // The zero is added as a QChar because a C string would end at it.
    QTest::newRow("first character 0") << QString(QChar(0)) + "12" << K::Dropped << "";
    QTest::newRow("first character 126") << "~12" << K::Dropped << "";
    QTest::newRow("first character 125") << "}12" << K::Code << "}12";
    QTest::newRow("empty") << "" << K::Dropped << "";
    // A lone carriage return passes as an empty code, while an empty reception is dropped.
    QTest::newRow("CR alone") << "\r" << K::Code << "";
}

void TestScannerInput::receive() {
    QFETCH(QString, text);
    const ScannerInput::Result r = ScannerInput::receive(text);
    QTEST(r.kind, "kind");
    // The code column of a dropped row is only a filler and is not compared.
    if (r.kind != ScannerInput::Kind::Dropped)
        QTEST(r.code, "code");
}

void TestScannerInput::gathering_data() {
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QStringList>("receptions");
    QTest::newRow("one piece") << QByteArrayList{"1234\r"} << QStringList{"1234\r"};
    QTest::newRow("two pieces, one code") << QByteArrayList{"12", "34\r"} << QStringList{"1234\r"};
    // A carriage return inside a piece does not split it.
    QTest::newRow("two codes in one piece")
        << QByteArrayList{"111\r222\r"} << QStringList{"111\r222\r"};
    QTest::newRow("two codes in two pieces")
        << QByteArrayList{"111\r", "222\r"} << QStringList{"111\r", "222\r"};
    // 30 A and the first 20 B make 50; the other 10 B start the next reception, which the carriage
    // return ends.
    QTest::newRow("50 characters end a reception")
        << QByteArrayList{QByteArray(30, 'A'), QByteArray(30, 'B') + "\r"}
        << QStringList{QString(30, 'A') + QString(20, 'B'), QString(10, 'B') + "\r"};
    QTest::newRow("byte 255 passes as character 255")
        << QByteArrayList{"1\xff\r"} << QStringList{QString::fromLatin1("1\xff\r")};
}

void TestScannerInput::gathering() {
    QFETCH(QByteArrayList, pieces);
    FakeSerialLink link;
    ScannerReception reception(&link);
    QSignalSpy got(&reception, &ScannerReception::received);
    for (const QByteArray& piece : pieces)
        link.feed(piece);
    // Nothing waits here, so each reception must have been signalled by the time feed returns.
    QStringList texts;
    for (const QList<QVariant>& call : got)
        texts << call.at(0).toString();
    QTEST(texts, "receptions");
}

void TestScannerInput::quietLineEndsAReception() {
    FakeSerialLink link;
    ScannerReception reception(&link);
    QSignalSpy got(&reception, &ScannerReception::received);
    link.feed("12");
    link.feed("34");
    // Four characters without a carriage return end nothing yet; the wait below runs the event
    // loop until the silence does.
    QCOMPARE(got.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(got.count(), 1, 1000);
    QCOMPARE(got.at(0).at(0).toString(), QStringLiteral("1234"));
}

QTEST_GUILESS_MAIN(TestScannerInput)
#include "tst_scannerinput.moc"
