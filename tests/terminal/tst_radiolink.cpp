// The radio base link: frames byte for byte, the base's records to events, the paced line and
// the base set-up, on a fake serial line.
#include <QSignalSpy>
#include <QTest>

#include "RadioTestClock.h"
#include "base/serial/FakeSerialLink.h"
#include "terminal/radio/RadioFrame.h"
#include "terminal/radio/RadioProtocol.h"
#include "terminal/radio/TerminalScreens.h"

using namespace Qt::StringLiterals;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typing slip in a test vector
// gives shorter bytes and not an error.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A record of the base with the check rule: terminal byte, 0xA0, 0x80 | L, body, check, "U", CR.
QByteArray record(char terminal, const QByteArray& body) {
    // The length byte holds seven bits of the length under a set top bit, so a body of 5 and one
    // of 133 bytes both give 0x85.
    const int length = int(body.size()) | 0x80;
    return QByteArray(1, terminal) + char(0xA0) + char(length) + body +
           radio::checkByte(length & 0x7F, body) + "U\r";
}

// Turns the protocol's signals into one list of strings, so a test can compare kind, arguments and
// order at once. The connections hold this object's address and last as long as the Protocol, so
// the Protocol must emit nothing once the Events object is gone; declared after it in the same
// scope, it goes first.
struct Events {
    QStringList seen;
    explicit Events(Protocol& p) {
        QObject::connect(&p, &Protocol::Login, [this](int t) { seen << u"Login(%1)"_s.arg(t); });
        QObject::connect(&p, &Protocol::LogOut, [this](int t) { seen << u"LogOut(%1)"_s.arg(t); });
        QObject::connect(&p, &Protocol::IncomingData,
                         [this](int t, const QString& d, const QString& k, const QString& id) {
                             // The three strings go into one arg() call, which fills the places in
                             // a single pass; chained calls would also replace a "%3" inside the
                             // received data. The order is terminal, data, kind, prompt id, so the
                             // body "D512" of terminal 2 reads IncomingData(2,12,D,5).
                             seen << u"IncomingData(%1,%2,%3,%4)"_s.arg(t).arg(d, k, id);
                         });
    }
};

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data adds, and QFETCH
// finds a column by its name and type. A column renamed or retyped in one of the two must be
// changed in the other.
class TestRadioLink : public QObject {
    Q_OBJECT

private slots:
    void framesByteForByte_data();
    void framesByteForByte();
    void recordsToEvents_data();
    void recordsToEvents();
    void oneReadManyRecords();
    void logoutKeepsTheRecordsBehindIt();
    void longestRecordIsTaken();
    void overlongLineIsDropped();
    void promptIdOfOneCharacter_data();
    void promptIdOfOneCharacter();
    void bodyLength();
    void padField_data();
    void padField();
    void everyByteItsOwnPacedWrite();
    void ctsHeldDropsTheFrame();
    void closedPortShowsTheError();
    void initializeTriesTheOtherPort();
    void lineSettings();
    void setupCommands_data();
    void setupCommands();
    void setupOutcome_data();
    void setupOutcome();
};

// Long frames are pinned by their first bytes, last bytes and size. A short one stands whole in
// head, with an empty tail that matches any ending.
void TestRadioLink::framesByteForByte_data() {
    QTest::addColumn<int>("terminal");
    QTest::addColumn<QString>("promptId");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("size");
    // The check byte is the low byte of length plus body, with the top bit set: 05 + 31 + 41 + 42
    // + 5E + 7E is 0x195, which gives 0x95.
    QTest::newRow("V1") << 1 << u"1"_s << u"AB"_s << QString()
                        << hex("31 A0 85 31 41 42 5E 7E 95 55 0D") << QByteArray() << 11;
    // Six bytes surround the body, so a frame of 85 carries 79, which is 0x4F and goes out as
    // 0xCF. In the next row 56 leaves 50, or 0x32, sent as 0xB2.
    QTest::newRow("start menu") << 3 << u"."_s << screens::startMenu(u"0"_s)
                                << QString::fromLatin1(screens::kMenuCommand)
                                << hex("33 A0 CF 2E 30 40 43 30")
                                << hex("5E 48 4E 54 30 31 7E C1 55 0D") << 85;
    QTest::newRow("customer prompt")
        << 3 << u"."_s << screens::customerPrompt(u"1"_s)
        << QString::fromLatin1(screens::kScreenCommand) << hex("33 A0 B2 2E 31 40 43 30")
        << hex("5E 48 54 32 30 7E F6 55 0D") << 56;
}

void TestRadioLink::framesByteForByte() {
    QFETCH(int, terminal);
    QFETCH(QString, promptId);
    QFETCH(QString, prompt);
    QFETCH(QString, command);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);
    QFETCH(int, size);
    const auto frame = radio::buildFrame(terminal, promptId, prompt, command, {});
    QVERIFY(frame);
    QCOMPARE(frame->size(), size);
    QVERIFY2(frame->startsWith(head), frame->toHex(' ').constData());
    QVERIFY2(frame->endsWith(tail), frame->toHex(' ').constData());
    // The same through the link, paced.
    FakeSerialLink line;
    Protocol p(line);
    RadioTestClock clock;
    p.setPaceClock(&clock, std::chrono::microseconds(0));
    // Initialize returns an error text, so the empty string means success.
    QCOMPARE(p.Initialize(8, 2), QString());
    // SendData takes the command before the prompt id and the prompt, buildFrame takes it after
    // them. All three are strings, so a swapped pair still compiles and only the byte comparison
    // shows it.
    p.SendData(terminal, command, promptId, prompt);
    QCOMPARE(line.written(), *frame);
}

// Each element of reads is delivered as one read of the line. The written column also checks
// silence: an empty value means that the record must not be acknowledged.
void TestRadioLink::recordsToEvents_data() {
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QByteArray>("written");
    // Body "P#", a log-in. 02 + 50 + 23 is 0x75, and with the top bit set the check byte is F5.
    const QByteArray v2 = hex("31 A0 82 50 23 F5 55 0D");
    // Body "D512": kind D, prompt id 5, data "12". 04 + 44 + 35 + 31 + 32 is 0xE0, whose top bit
    // is already set.
    const QByteArray v4 = hex("32 A0 84 44 35 31 32 E0 55 0D");
    using L = QList<QByteArray>;
    QTest::newRow("V2 log-in") << L{v2} << QStringList{u"Login(1)"_s} << QByteArray();
    // Body "P*". Unlike the log-in, a log-out is answered with its terminal byte, ACK (06) and a
    // carriage return.
    QTest::newRow("V3 log-out") << L{hex("33 A0 82 50 2A FC 55 0D")} << QStringList{u"LogOut(3)"_s}
                                << hex("33 06 0D");
    QTest::newRow("V4 D answer") << L{v4} << QStringList{u"IncomingData(2,12,D,5)"_s}
                                 << QByteArray();
    QTest::newRow("V5 P record") << L{hex("32 A0 82 50 37 89 55 0D")}
                                 << QStringList{u"IncomingData(2,,P,7)"_s} << QByteArray();
    // The one-byte body 8E gives the check 01 + 8E = 8F. The record is acknowledged but raises no
    // event.
    QTest::newRow("V6 keep-alive")
        << L{hex("30 A0 81 8E 8F 55 0D")} << QStringList{} << hex("30 06 0D");
    // The sum here is 0x14E; its low byte 4E with the top bit set gives CE, so this row covers
    // both the overflow and the set bit.
    QTest::newRow("V7 E answer") << L{hex("31 A0 86 45 2F 43 31 30 30 CE 55 0D")}
                                 << QStringList{u"IncomingData(1,C100,E,/)"_s} << QByteArray();
    // The right check byte is E0. One that differs by a single bit drops the record without an
    // event or a reply.
    QTest::newRow("V4 with check E1")
        << L{hex("32 A0 84 44 35 31 32 E1 55 0D")} << QStringList{} << QByteArray();
    QTest::newRow("V4 without U") << L{hex("32 A0 84 44 35 31 32 E0 0D")} << QStringList{}
                                  << QByteArray();
    // The start of a record is looked for within the line, so stray bytes in front do not cost the
    // record behind them.
    QTest::newRow("noise before V2")
        << L{hex("FF 00") + v2} << QStringList{u"Login(1)"_s} << QByteArray();
    QTest::newRow("V2 split after 4 bytes")
        << L{v2.left(4), v2.mid(4)} << QStringList{u"Login(1)"_s} << QByteArray();
    // Only the low four bits of the terminal byte name the terminal, so 02, 22 and 32 all mean 2.
    // The check byte E0 stays valid in each row because the terminal byte is not part of the sum.
    for (const char t : {'\x02', '\x22', '\x32'})
        QTest::addRow("terminal byte %02x", int(t))
            << L{char(t) + v4.mid(1)} << QStringList{u"IncomingData(2,12,D,5)"_s} << QByteArray();
    // record() supplies a correct check byte, so these rows fail for their content alone: here for
    // the control byte that ends the body.
    QTest::newRow("body ending in ACK")
        << L{record('1', "D5\x06")} << QStringList{} << QByteArray();
    QTest::newRow("body ending in NAK")
        << L{record('1', "P#\x15")} << QStringList{} << QByteArray();
    QTest::newRow("too short") << L{hex("31 A0 55 0D")} << QStringList{} << QByteArray();
    // The low four bits of 3A are 10, which is not a terminal number from 0 to 9.
    QTest::newRow("terminal digit above 9")
        << L{record('\x3A', "P#")} << QStringList{} << QByteArray();
    QTest::newRow("D without prompt id") << L{record('1', "D")} << QStringList{} << QByteArray();
    QTest::newRow("unknown kind") << L{record('1', "X5")} << QStringList{} << QByteArray();
    // A P record uses only the byte after the P. The "xy" behind it is covered by the check byte
    // but does not reach the event, whose data stay empty.
    QTest::newRow("P with more bytes")
        << L{record('4', "P9xy")} << QStringList{u"IncomingData(4,,P,9)"_s} << QByteArray();
}

void TestRadioLink::recordsToEvents() {
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QStringList, events);
    QFETCH(QByteArray, written);
    FakeSerialLink line;
    Protocol p(line);
    QVERIFY(p.Initialize(8, 2).isEmpty());
    Events e(p);
    // All but the last read must leave the list empty, which proves that a partial record is kept
    // and not judged early.
    for (int i = 0; i < reads.size(); ++i) {
        line.feed(reads[i]);
        // Nothing until the record is whole.
        if (i + 1 < reads.size())
            QCOMPARE(e.seen, QStringList());
    }
    QCOMPARE(e.seen, events);
    QCOMPARE(line.written(), written);
}

void TestRadioLink::oneReadManyRecords() {
    FakeSerialLink line;
    Protocol p(line);
    QVERIFY(p.Initialize(8, 2).isEmpty());
    Events e(p);
    line.feed(hex("31 A0 82 50 23 F5 55 0D 32 A0 82 50 37 89 55 0D"));
    QCOMPARE(e.seen, (QStringList{u"Login(1)"_s, u"IncomingData(2,,P,7)"_s}));
}

// Handling a log-out must take only its own record out of the receive buffer. Clearing the whole
// buffer would lose the complete record behind it and the first three bytes of the next one.
void TestRadioLink::logoutKeepsTheRecordsBehindIt() {
    FakeSerialLink line;
    Protocol p(line);
    QVERIFY(p.Initialize(8, 2).isEmpty());
    Events e(p);
    line.feed(record('3', "P*") + record('2', "D512") + record('2', "D6").left(3));
    QCOMPARE(e.seen, (QStringList{u"LogOut(3)"_s, u"IncomingData(2,12,D,5)"_s}));
    QCOMPARE(line.written(), hex("33 06 0D"));
    // The remaining five bytes complete the record only if the three fed earlier were kept across
    // the acknowledgement.
    line.feed(record('2', "D6").mid(3));
    QCOMPARE(e.seen.last(), u"IncomingData(2,,D,6)"_s);
}

// A record of the longest body, cut before its carriage return, waits for the rest.
void TestRadioLink::longestRecordIsTaken() {
    FakeSerialLink line;
    Protocol p(line);
    QVERIFY(p.Initialize(8, 2).isEmpty());
    Events e(p);
    QSignalSpy status(&p, &Protocol::statusText);
    // Kind and prompt id take two bytes of the body, so this much data fills it exactly.
    const QByteArray data(radio::kMaxBody - 2, 'A');
    const QByteArray whole = record('2', "D5" + data);
    // Three bytes before the body and the check byte, "U" and carriage return after it make six.
    // kMaxRecord leaves out the carriage return and so equals kMaxBody + 5.
    QCOMPARE(whole.size(), radio::kMaxRecord + 1);
    line.feed(whole.chopped(1));
    QCOMPARE(e.seen, QStringList());
    line.feed("\r");
    QCOMPARE(e.seen, QStringList{u"IncomingData(2,%1,D,5)"_s.arg(QString::fromLatin1(data))});
    // A waiting line of exactly kMaxRecord bytes is still within the limit and must not raise the
    // overlong note.
    QCOMPARE(status.count(), 0);
}

// A line longer than any record is dropped with one note, up to its carriage return, however
// much more of it comes; the record after it is taken as ever.
void TestRadioLink::overlongLineIsDropped() {
    FakeSerialLink line;
    Protocol p(line);
    QVERIFY(p.Initialize(8, 2).isEmpty());
    Events e(p);
    QSignalSpy status(&p, &Protocol::statusText);
    // The header adds three bytes to kMaxRecord, so the line is over the limit with no carriage
    // return in it.
    line.feed(hex("32 A0 85") + QByteArray(radio::kMaxRecord, 'A'));
    QCOMPARE(status.count(), 1);
    QCOMPARE(status[0][0].toString(),
             u"  RF Terminal Ready .. (Port : 2): a line of more than 260 bytes without a carriage "
             "return was dropped"_s);
    // Another 10030 bytes of the same line must neither be taken as records nor raise a second
    // note, so the dropping state has to last across reads.
    for (int i = 0; i < 10; ++i)
        line.feed(hex("32 A0 85") + QByteArray(1000, 'A'));
    // Its end, a record within the same read; then one of its own.
    line.feed(record('2', "D512") + record('1', "P#"));
    line.feed(record('3', "D612"));
    // The "D512" record is missing although it is well formed: its carriage return is the one that
    // ends the overlong line, so it is dropped as the tail. "P#" in the same read starts a new
    // line and is taken.
    QCOMPARE(e.seen, (QStringList{u"Login(1)"_s, u"IncomingData(3,12,D,6)"_s}));
    QCOMPARE(status.count(), 1);
    QCOMPARE(line.written(), QByteArray());
}

void TestRadioLink::promptIdOfOneCharacter_data() {
    QTest::addColumn<QString>("promptId");
    QTest::newRow("empty") << QString();
    QTest::newRow("two characters") << u"12"_s;
}

// The prompt id fills exactly one byte at the start of the body. Any other length is refused
// before the first byte is written, and the caller learns of it only through statusText.
void TestRadioLink::promptIdOfOneCharacter() {
    QFETCH(QString, promptId);
    FakeSerialLink line;
    Protocol p(line);
    QVERIFY(p.Initialize(8, 2).isEmpty());
    QSignalSpy status(&p, &Protocol::statusText);
    p.SendData(1, u"HT20"_s, promptId, u"AB"_s);
    QCOMPARE(line.written(), QByteArray());
    QCOMPARE(status.count(), 1);
    QCOMPARE(status[0][0].toString(),
             u"frmProtocol.SendDataSendData Error PromptID must be one character."_s);
}

// Id, "^" and "~" add three bytes to the text, so 125, 252 and 253 characters give bodies of 128,
// 255 and 256 bytes: the first length whose low seven bits are zero, the longest allowed, and one
// too many.
void TestRadioLink::bodyLength() {
    // Body: prompt id, text, "^", "~".
    const auto f128 = radio::buildFrame(1, u"1"_s, QString(125, u'A'), {}, {});
    QVERIFY(f128);
    // 0x80 | 128 is 0x80 again, so the length byte alone does not tell this body from an empty
    // one.
    QCOMPARE(quint8(f128->at(2)), quint8(0x80));
    const QByteArray body = f128->mid(3, 128);
    // The body starts at index 3, which puts the check byte at 131. It is worked out here from the
    // full length 128.
    QCOMPARE(f128->at(3 + 128), radio::checkByte(0x80, body));
    const auto f255 = radio::buildFrame(1, u"1"_s, QString(252, u'A'), {}, {});
    QVERIFY(f255);
    QCOMPARE(quint8(f255->at(2)), quint8(0xFF));
    QString error;
    QVERIFY(!radio::buildFrame(1, u"1"_s, QString(253, u'A'), {}, {}, &error));
    QVERIFY(!error.isEmpty());
    FakeSerialLink line;
    Protocol p(line);
    QVERIFY(p.Initialize(8, 2).isEmpty());
    QSignalSpy status(&p, &Protocol::statusText);
    // The same text through the link: the refusal of buildFrame has to come out as a status text,
    // with nothing on the line.
    p.SendData(1, {}, u"1"_s, QString(253, u'A'));
    QCOMPARE(line.written(), QByteArray());
    QCOMPARE(status.count(), 1);
    QVERIFY(status[0][0].toString().startsWith(u"frmProtocol.SendDataSendData Error "_s));
}

// The flag chooses the side on which the text stands, and the blanks go to the other. Text that is
// too wide loses its end in both cases: 25 letters cut to 20 keep A to T.
void TestRadioLink::padField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("padded");
    QTest::newRow("left") << u"AB"_s << 4 << true << u"AB  "_s;
    QTest::newRow("right") << u"AB"_s << 4 << false << u"  AB"_s;
    QTest::newRow("cut left") << u"ABCDEFGHIJKLMNOPQRSTUVWXY"_s << 20 << true
                              << u"ABCDEFGHIJKLMNOPQRST"_s;
    QTest::newRow("cut right") << u"ABCDEFGHIJKLMNOPQRSTUVWXY"_s << 20 << false
                               << u"ABCDEFGHIJKLMNOPQRST"_s;
    QTest::newRow("empty") << QString() << 20 << true << QString(20, u' ');
}

void TestRadioLink::padField() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, left);
    QFETCH(QString, padded);
    QCOMPARE(screens::padField(text, width, left), padded);
}

void TestRadioLink::everyByteItsOwnPacedWrite() {
    FakeSerialLink line;
    Protocol p(line);
    RadioTestClock clock;
    // The pause before a byte is this unit times the speed factor given to Initialize, here 100
    // microseconds times 8.
    p.setPaceClock(&clock, std::chrono::microseconds(100));
    QVERIFY(p.Initialize(8, 2).isEmpty());
    p.SendData(1, {}, u"1"_s, u"AB"_s);
    QCOMPARE(line.writes().size(), 11);
    // Writing the frame in one piece would put the same bytes on the line but leave no place for
    // the pauses between them.
    for (const QByteArray& w : line.writes())
        QCOMPARE(w.size(), 1);
    // One pause before each byte, of speed factor 8 x 0.1 ms.
    QCOMPARE(clock.pauses, 11);
    QCOMPARE(clock.paused, std::chrono::microseconds(11 * 800));
    // The acknowledgement is not paced.
    line.clearWritten();
    line.feed(hex("30 A0 81 8E 8F 55 0D"));
    QCOMPARE(clock.pauses, 11);
    // The last write holds all three bytes, so the acknowledgement goes out in one piece, and the
    // pause count above has not moved.
    QCOMPARE(line.writes().last(), hex("30 06 0D"));
}

void TestRadioLink::ctsHeldDropsTheFrame() {
    FakeSerialLink line;
    Protocol p(line);
    RadioTestClock clock;
    p.setPaceClock(&clock, std::chrono::microseconds(0));
    QVERIFY(p.Initialize(8, 2).isEmpty());
    QSignalSpy status(&p, &Protocol::statusText);
    line.setCtsHeld(true);
    p.SendData(1, {}, u"1"_s, u"AB"_s);
    QCOMPARE(line.written(), QByteArray());
    // With a pacing unit of zero, the time on the test clock comes from waiting for the line to
    // clear. The wait runs on the injected clock, so the test need not spend two real seconds.
    QVERIFY(clock.ms >= 2000);
    QCOMPARE(status.count(), 1);
    QVERIFY(status[0][0].toString().startsWith(u"frmProtocol.SendDataSendData Error "_s));
    // The next frame goes out once the line is free.
    line.setCtsHeld(false);
    p.SendData(1, {}, u"1"_s, u"AB"_s);
    // Exactly one frame is on the line: the one given up earlier was not kept for a later send.
    QCOMPARE(line.written(), hex("31 A0 85 31 41 42 5E 7E 95 55 0D"));
}

// Initialize is left out on purpose here, so SendData meets a port that was never opened and must
// report it as a status text.
void TestRadioLink::closedPortShowsTheError() {
    FakeSerialLink line;
    Protocol p(line);
    QSignalSpy status(&p, &Protocol::statusText);
    p.SendData(1, {}, u"1"_s, u"AB"_s);
    QCOMPARE(status.count(), 1);
    QVERIFY(status[0][0].toString().startsWith(u"frmProtocol.SendDataSendData Error "_s));
}

// Ports 1 and 2 stand in for each other. After a switch, portNumber() and the appended text give
// the port that did open, not the one asked for.
void TestRadioLink::initializeTriesTheOtherPort() {
    FakeSerialLink line;
    line.setBusyPorts({u"COM2"_s});
    Protocol p(line);
    QSignalSpy appended(&p, &Protocol::statusAppended);
    QCOMPARE(p.Initialize(8, 2), QString());
    QCOMPARE(line.openedPort(), u"COM1"_s);
    QCOMPARE(p.portNumber(), 1);
    QCOMPARE(p.speedFactor(), 8);
    QCOMPARE(appended.count(), 1);
    QCOMPARE(appended[0][0].toString(), u" (Port : 1)"_s);
    // Both busy: the error of the second attempt, nothing appended.
    FakeSerialLink both;
    both.setBusyPorts({u"COM1"_s, u"COM2"_s});
    Protocol q(both);
    QSignalSpy none(&q, &Protocol::statusAppended);
    QVERIFY(!q.Initialize(8, 2).isEmpty());
    QVERIFY(!both.isOpen());
    QCOMPARE(none.count(), 0);
    // A third port that fails is left closed quietly.
    FakeSerialLink third;
    third.setBusyPorts({u"COM3"_s, u"COM2"_s});
    Protocol r(third);
    // An empty result does not prove an open port: for port 3 the failure is not reported and
    // neither COM1 nor COM2 is tried. isOpen() on the link tells the difference.
    QCOMPARE(r.Initialize(8, 3), QString());
    QCOMPARE(third.openedPort(), u"COM3"_s);
    QVERIFY(!third.isOpen());
}

void TestRadioLink::lineSettings() {
    FakeSerialLink line;
    Protocol p(line);
    // These values are in place before Initialize, so constructing the Protocol already sets the
    // line.
    QCOMPARE(line.line().baud, 19200);
    QCOMPARE(line.line().dataBits, 8);
    QVERIFY(line.line().parity == SerialLink::Parity::None);
    QCOMPARE(line.line().stopBits, 1);
    // The fields are baud rate, parity letter, data bits and stop bits, in that order.
    QVERIFY(p.CommPortSetting(u"9600,e,7,2"_s));
    QCOMPARE(line.line().baud, 9600);
    QVERIFY(line.line().parity == SerialLink::Parity::Even);
    QCOMPARE(line.line().dataBits, 7);
    QCOMPARE(line.line().stopBits, 2);
    QVERIFY(!p.CommPortSetting(u"fast,n,8,1"_s));
    QVERIFY(!p.CommPortSetting(u"9600,x,8,1"_s));
    // A refused string leaves the baud rate of the last accepted one in force.
    QCOMPARE(line.line().baud, 9600);
}

namespace {

// The base's side of the set-up: every command the host sends, answered by answer(command).
struct SetupBase {
    // The write hook holds this object's address, so a SetupBase must stay where it was built.
    // Commands arrive byte by byte and gather in pending until one is complete.
    FakeSerialLink line;
    QList<QByteArray> commands;
    QByteArray pending;
    std::function<QByteArray(const QByteArray&)> answer;
    SetupBase() {
        line.setOnWrite([this](const QByteArray& piece) {
            pending += piece;
            // The escape "+++" is sent without a carriage return and needs its own test; every
            // other command ends with one.
            if (pending == "+++" || pending.endsWith('\r')) {
                commands << pending;
                // Without an answer function each command gets OK. An empty reply queues nothing,
                // which plays a base that stays silent.
                const QByteArray reply = answer ? answer(pending) : QByteArray("OK\r");
                pending.clear();
                if (!reply.isEmpty())
                    line.queue(reply);
            }
        });
    }
};

}  // namespace

void TestRadioLink::setupCommands_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("channel 3") << 3
                               << QStringList{u"7"_s, u"3"_s, u"6"_s, u"22"_s, u"37"_s, u"42"_s};
    // Six empty strings: for a channel without values of its own the registers are still written,
    // as "ATS250=" and a carriage return with nothing between.
    QTest::newRow("channel 5") << 5 << QStringList(6);
    QTest::newRow("channel 0") << 0 << QStringList(6);
}

void TestRadioLink::setupCommands() {
    QFETCH(int, channel);
    QFETCH(QStringList, values);
    SetupBase base;
    Protocol p(base.line);
    RadioTestClock clock;
    p.setPaceClock(&clock, std::chrono::microseconds(0));
    QVERIFY(p.Initialize(8, 2).isEmpty());
    QVERIFY(p.SendCmd(QString::number(channel)));
    QList<QByteArray> expected{"+++", "ATR\r", "ATS205=0\r"};
    const char* const registers[6] = {
        "ATS250=", "ATS200=", "ATS201=", "ATS202=", "ATS203=", "ATS204="};
    // The values are matched to the registers by position, so channel 3 begins with ATS250=7 and
    // ATS200=3. Three commands before, these six and five after make the 14 that the outcome test
    // counts on.
    for (int i = 0; i < 6; ++i)
        expected << QByteArray(registers[i]) + values[i].toLatin1() + '\r';
    expected << "ATS221=5\r"
             << "ATS220=0\r"
             << "ATS253=6\r"
             << "ATS215=128\r"
             << "ATO\r";
    QCOMPARE(base.commands, expected);
    for (const QByteArray& w : base.line.writes())
        QCOMPARE(w.size(), 1);
    // Text that is not a number is refused with false.
    QVERIFY(!p.SendCmd(u"three"_s));
}

void TestRadioLink::setupOutcome_data() {
    QTest::addColumn<QString>("answers");  // ok, none (never answers), error at ATS203
    QTest::addColumn<int>("commands");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("last");
    QTest::newRow("OK to everything") << u"ok"_s << 14 << 14 << u"Base initialization successful"_s;
    // Silence costs five attempts per command, 14 x 5 = 70, but does not stop the set-up, which
    // still ends as successful. Only ERROR answers end it early.
    QTest::newRow("no answers") << u"none"_s << 70 << 14 << u"Base initialization successful"_s;
    // ATS203 is command 7: seven commands done, then five attempts of it.
    QTest::newRow("ERROR five times")
        << u"error"_s << 12 << 7 << u"Initialization is not successful"_s;
}

void TestRadioLink::setupOutcome() {
    QFETCH(QString, answers);
    QFETCH(int, commands);
    QFETCH(int, progress);
    QFETCH(QString, last);
    SetupBase base;
    base.answer = [&answers](const QByteArray& c) -> QByteArray {
        if (answers == u"none")
            return {};
        if (answers == u"error" && c.startsWith("ATS203"))
            return "ERROR\r";
        return "OK\r";
    };
    Protocol p(base.line);
    RadioTestClock clock;
    p.setPaceClock(&clock, std::chrono::microseconds(0));
    QVERIFY(p.Initialize(8, 2).isEmpty());
    QSignalSpy status(&p, &Protocol::statusText);
    // SendCmd returns true in every row, the failing one included. The outcome is told only by the
    // last status text.
    QVERIFY(p.SendCmd(u"3"_s));
    QCOMPARE(base.commands.size(), commands);
    QStringList texts;
    for (const QList<QVariant>& s : status)
        texts << s[0].toString();
    // One progress text for each finished command, numbered from 0, and then the outcome. With the
    // error at ATS203 these are 0 to 6 and the failure text.
    QCOMPARE(texts.size(), progress + 1);
    for (int i = 0; i < progress; ++i)
        QCOMPARE(texts[i], u"Please Wait.. %1"_s.arg(i));
    QCOMPARE(texts.last(), last);
    // The answers of the set-up are not records.
    Events e(p);
    // An empty read makes the protocol look at its input once more; an OK left over from the
    // set-up would show up here if it were taken for a record.
    base.line.feed(QByteArray());
    QCOMPARE(e.seen, QStringList());
}

// The guiless main runs the tests on a QCoreApplication, so no display is needed. The moc include
// below is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestRadioLink)
#include "tst_radiolink.moc"
