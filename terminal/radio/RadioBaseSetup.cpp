/*
 * Builds the fixed list of modem commands that puts the radio base on one channel and sends it
 * over a line that must already be open. The channel's register texts are set between the opening
 * and closing commands, and initRadioBase sends each command byte by byte. It blocks its caller
 * throughout and reports progress and failure through the status callback alone.
 */
#include "terminal/radio/RadioBaseSetup.h"

#include "base/serial/SerialLink.h"
#include "terminal/radio/PaceClock.h"

namespace radio {

QList<QString> channelValues(int channel) {
    static const char* const table[4][6] = {{"1", "1", "2", "18", "33", "9"},
                                            {"2", "2", "4", "20", "35", "25"},
                                            {"7", "3", "6", "22", "37", "42"},
                                            {"5", "5", "10", "26", "41", "27"}};
    // Six entries exist even for a channel outside 1 to 4, so setupCommands can index them without
    // a check.
    QList<QString> values(6);
    if (channel >= 1 && channel <= 4)
        for (int i = 0; i < 6; ++i)
            values[i] = QString::fromLatin1(table[channel - 1][i]);
    return values;
}

QList<QByteArray> setupCommands(int channel) {
    const QList<QString> v = channelValues(channel);
    // The +++ has no carriage return because it is the modem's escape into command mode, not a
    // command line; ATO at the end goes back to data mode.
    QList<QByteArray> c{"+++", "ATR\r", "ATS205=0\r"};
    const char* const registers[6] = {
        "ATS250=", "ATS200=", "ATS201=", "ATS202=", "ATS203=", "ATS204="};
    // Register names and table columns pair up by position: channel 3 gives ATS250=7, ATS200=3 and
    // so on to ATS204=42.
    for (int i = 0; i < 6; ++i)
        c << QByteArray(registers[i]) + v[i].toLatin1() + '\r';
    c << "ATS221=5\r"
      << "ATS220=0\r"
      << "ATS253=6\r"
      << "ATS215=128\r"
      << "ATO\r";
    return c;
}

void initRadioBase(SerialLink& link, PaceClock& clock, const SetupPacing& pacing, int channel,
                   const std::function<void(const QString&)>& status) {
    const int factor = pacing.speedFactor == 0 ? 6 : pacing.speedFactor;
    // With factor 6 an attempt waits 750 ms for an answer, and a wrong answer is followed by a
    // pause of 150 ms.
    const qint64 answerWaitMs = qint64(factor) * 125;
    const auto wrongAnswerPause = std::chrono::milliseconds(qint64(factor) * 25);
    const auto fail = [&status](const QString& why) {
        status(QStringLiteral("frmProtocol.SendDataSendData Error ") + why);
    };
    const QList<QByteArray> commands = setupCommands(channel);
    for (int i = 0; i < commands.size(); ++i) {
        for (int attempt = 1; attempt <= 5; ++attempt) {
            const qint64 ctsSince = clock.nowMs();
            while (link.ctsHeld()) {
                if (clock.nowMs() - ctsSince >= pacing.ctsBound.count()) {
                    fail(QStringLiteral("Clear To Send was held for more than %1 ms.")
                             .arg(pacing.ctsBound.count()));
                    return;
                }
            }
            for (const char byte : commands[i]) {
                clock.pause(pacing.unit * factor);
                if (link.write(QByteArray(1, byte)) != 1) {
                    fail(link.isOpen() ? link.errorString()
                                       : QStringLiteral("The port is not open."));
                    return;
                }
            }
            const qint64 deadline = clock.nowMs() + answerWaitMs;
            bool timedOut = false;
            while (link.bytesAvailable() < 1) {
                const qint64 left = deadline - clock.nowMs();
                if (left <= 0) {
                    timedOut = true;
                    break;
                }
                // Waits in slices of at most 20 ms; the last one shrinks to the time left before
                // the deadline.
                link.waitForReadyRead(int(qMin<qint64>(left, 20)));
            }
            if (timedOut)
                continue;
            if (link.readAll().startsWith('O'))
                break;
            clock.pause(wrongAnswerPause);
            if (attempt == 5) {
                status(QStringLiteral("Initialization is not successful"));
                return;
            }
        }
        status(QStringLiteral("Please Wait.. %1").arg(i));
    }
    status(QStringLiteral("Base initialization successful"));
}

}  // namespace radio
