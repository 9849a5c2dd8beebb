#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>

class PaceClock;
class SerialLink;

// The set-up of the radio base station for one radio channel: AT commands over the open line,
// each answered by a text starting with "O", five attempts each, progress on the status line.
namespace radio {

// The six register values of a channel 1 to 4; empty texts for any other channel.
QList<QString> channelValues(int channel);
// The fourteen commands in the order they are sent.
QList<QByteArray> setupCommands(int channel);

struct SetupPacing {
    int speedFactor = 6;
    std::chrono::microseconds unit{100};  // pause before each byte: speed factor x unit
    std::chrono::milliseconds ctsBound{2000};
};

// Runs the whole set-up; status receives each text for the status line.
void initRadioBase(SerialLink& link, PaceClock& clock, const SetupPacing& pacing, int channel,
                   const std::function<void(const QString&)>& status);

}  // namespace radio
