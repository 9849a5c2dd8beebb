#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "terminal/radio/RadioProtocol.h"
#include "terminal/radiolink/TerminalDialogue.h"

class SerialLink;
class clsServer;

// The terminal host without its window: the serial line, the radio base link on it and the
// terminal dialogue, wired so that every record of the base reaches the dialogue and every
// screen of the dialogue goes out as a frame.
class RadioHost : public QObject {
    Q_OBJECT

public:
    RadioHost(const QString& programFolder, clsServer& server, std::unique_ptr<SerialLink> link,
              QObject* parent = nullptr);
    ~RadioHost() override;

    Protocol& link() { return *m_protocol; }
    TerminalDialogue& dialogue() { return m_dialogue; }
    SerialLink& line() { return *m_line; }

signals:
    // What the dialogue says on the host's status line (a file that could not be written).
    void dialogueStatus(const QString& text);

private:
    std::unique_ptr<SerialLink> m_line;
    std::unique_ptr<Protocol> m_protocol;
    TerminalDialogue m_dialogue;
};
