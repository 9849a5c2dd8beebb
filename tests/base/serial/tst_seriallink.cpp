/*
 * Runs the port link over a pseudo-terminal pair instead of hardware, and checks the fake link
 * purely in memory. Bytes sent at one end of the pair must come out at the other unaltered, and a
 * refused open must leave the link closed with a text saying why. The table from port numbers to
 * devices is static, so it outlives a single link: a test that changes an entry puts it back by
 * setting an empty device.
 */
#include <QSignalSpy>
#include <QTest>

#include "base/serial/FakeSerialLink.h"
#include "base/serial/PortSerialLink.h"
#include "tests/support/PtyPair.h"

// The serial line: port texts to devices, and a real line on a pseudo-terminal pair.
class TestSerialLink : public QObject {
    Q_OBJECT

private slots:
    void deviceFor_data();
    void deviceFor();
    void portTable();
    void defaultLineIs9600EightNoneOne();
    void bytesBothWaysOnPty();
    void ctsNotHeldOnPty();
    void missingDeviceRefused();
    void portInUseRefused();
    void fakeKeepsWhatItIsGiven();
};

// A port number maps to the device one lower, as COM12: to ttyS11. Letter case and the closing
// colon do not matter, and a text that names no COM port comes back as it is.
void TestSerialLink::deviceFor_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("device");
    QTest::newRow("COM1:") << "COM1:"
                           << "/dev/ttyS0";
    QTest::newRow("COM2:") << "COM2:"
                           << "/dev/ttyS1";
    QTest::newRow("com4 without colon") << "com4"
                                        << "/dev/ttyS3";
    QTest::newRow("COM12:") << "COM12:"
                            << "/dev/ttyS11";
    QTest::newRow("device path") << "/dev/ttyUSB0"
                                 << "/dev/ttyUSB0";
    // Ports count from 1, so 0 has no device one lower and the text stays unchanged.
    QTest::newRow("COM0: is no COM port") << "COM0:"
                                          << "COM0:";
}

void TestSerialLink::deviceFor() {
    QFETCH(QString, port);
    QFETCH(QString, device);
    QCOMPARE(PortSerialLink::deviceFor(port), device);
}

void TestSerialLink::portTable() {
    QCOMPARE(PortSerialLink::deviceForPort(1), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(PortSerialLink::deviceForPort(2), QStringLiteral("/dev/ttyS1"));
    PortSerialLink::setPortDevice(2, QStringLiteral("/dev/pts/77"));
    QCOMPARE(PortSerialLink::deviceFor(QStringLiteral("COM2")), QStringLiteral("/dev/pts/77"));
    QCOMPARE(PortSerialLink::deviceFor(QStringLiteral("COM1:")), QStringLiteral("/dev/ttyS0"));
    // An empty device drops the entry, so port 2 falls back to its computed name, ttyS1.
    PortSerialLink::setPortDevice(2, QString());
    QCOMPARE(PortSerialLink::deviceFor(QStringLiteral("COM2:")), QStringLiteral("/dev/ttyS1"));
}

void TestSerialLink::defaultLineIs9600EightNoneOne() {
    PortSerialLink link;
    QCOMPARE(link.line().baud, 9600);
    QCOMPARE(link.line().dataBits, 8);
    QVERIFY(link.line().parity == SerialLink::Parity::None);
    QCOMPARE(link.line().stopBits, 1);
}

void TestSerialLink::bytesBothWaysOnPty() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    PortSerialLink link;
    QVERIFY2(link.open(pty.slavePath()), qPrintable(link.errorString()));
    QVERIFY(link.isOpen());
    QSignalSpy ready(&link, &SerialLink::readyRead);
    QVERIFY(pty.send(QByteArray("0123456789\r")));
    QByteArray got;
    // The bytes may arrive in pieces, so each poll appends what is there until all 11 have come:
    // ten digits and the carriage return. A terminal's usual input settings would turn that return
    // into a line feed, which the comparison below would show.
    QTRY_VERIFY_WITH_TIMEOUT((got += link.readAll()).size() >= 11, 2000);
    QCOMPARE(got, QByteArray("0123456789\r"));
    QVERIFY(ready.count() >= 1);
    // Characters above 127 pass unchanged.
    QVERIFY(pty.send(QByteArray("\xff\x80", 2)));
    // Without this the 11 bytes already held would end the next wait at once.
    got.clear();
    QTRY_VERIFY_WITH_TIMEOUT((got += link.readAll()).size() >= 2, 2000);
    QCOMPARE(got, QByteArray("\xff\x80", 2));

    QCOMPARE(link.write(QByteArray("ATO\r")), qint64(4));
    QCOMPARE(pty.receive(), QByteArray("ATO\r"));
    link.close();
    QVERIFY(!link.isOpen());
    QCOMPARE(link.write(QByteArray("x")), qint64(-1));
}

void TestSerialLink::ctsNotHeldOnPty() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    PortSerialLink link;
    QVERIFY(link.open(pty.slavePath()));
    // A pseudo-terminal has no modem lines to read, and the answer must then be false.
    QVERIFY(!link.ctsHeld());
}

void TestSerialLink::missingDeviceRefused() {
    PortSerialLink link;
    QVERIFY(!link.open(QStringLiteral("/dev/no-such-serial-port")));
    QVERIFY(!link.isOpen());
    QVERIFY(link.errorString().startsWith(QLatin1String("/dev/no-such-serial-port: ")));
    QVERIFY(!link.open(QString()));
    QVERIFY(!link.errorString().isEmpty());
}

// A port one link holds is refused to another, by its own name and by a port number, until the
// first lets go.
void TestSerialLink::portInUseRefused() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    PortSerialLink first;
    QVERIFY2(first.open(pty.slavePath()), qPrintable(first.errorString()));
    PortSerialLink second;
    QVERIFY(!second.open(pty.slavePath()));
    QVERIFY(!second.isOpen());
    QCOMPARE(second.errorString(),
             pty.slavePath() + QStringLiteral(" is in use by another program."));
    // Port 7 now leads to the device the first link holds, so the refusal must go by device and
    // not by the text asked for.
    PortSerialLink::setPortDevice(7, pty.slavePath());
    QVERIFY(!second.open(QStringLiteral("COM7:")));
    // The refusal's text was made when the open failed, so the entry can go before it is compared.
    PortSerialLink::setPortDevice(7, QString());
    QCOMPARE(second.errorString(),
             QStringLiteral("COM7: (%1) is in use by another program.").arg(pty.slavePath()));
    first.close();
    QVERIFY2(second.open(pty.slavePath()), qPrintable(second.errorString()));
}

void TestSerialLink::fakeKeepsWhatItIsGiven() {
    FakeSerialLink link;
    QVERIFY(link.open(QStringLiteral("COM2:")));
    QCOMPARE(link.openedPort(), QStringLiteral("COM2:"));
    QSignalSpy ready(&link, &SerialLink::readyRead);
    link.feed("12");
    link.feed("34");
    // Each feed signals once, even with earlier bytes still unread; the two pairs add up to 4.
    QCOMPARE(ready.count(), 2);
    QCOMPARE(link.bytesAvailable(), qint64(4));
    QCOMPARE(link.readAll(), QByteArray("1234"));
    QCOMPARE(link.write("A"), qint64(1));
    QCOMPARE(link.written(), QByteArray("A"));
    link.setOpenResult(false, QStringLiteral("busy"));
    QVERIFY(!link.open(QStringLiteral("COM3:")));
    QCOMPARE(link.errorString(), QStringLiteral("busy"));
}

QTEST_GUILESS_MAIN(TestSerialLink)
#include "tst_seriallink.moc"
