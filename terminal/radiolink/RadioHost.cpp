/*
 * Ties the serial line, the radio link and the terminal dialogue together: the link's signals call
 * the dialogue, and the dialogue sends its screens back through the link.
 */
#include "terminal/radiolink/RadioHost.h"

#include "base/serial/SerialLink.h"

RadioHost::RadioHost(const QString& programFolder, clsServer& server,
                     std::unique_ptr<SerialLink> link, QObject* parent)
    : QObject(parent),
      m_line(std::move(link)),
      m_protocol(std::make_unique<Protocol>(*m_line)),
      m_dialogue(
          programFolder, server,
          [this](int t, const QString& command, const QString& promptId, const QString& text) {
              // The members are built in the order of their declaration, so the link already
              // exists when the dialogue receives this function.
              m_protocol->SendData(t, command, promptId, text);
          }) {
    // Passed on as a signal, so the dialogue needs to know nothing of the window.
    m_dialogue.setReport([this](const QString& text) { emit dialogueStatus(text); });
    connect(m_protocol.get(), &Protocol::Login, this, [this](int t) { m_dialogue.Login(t); });
    connect(m_protocol.get(), &Protocol::LogOut, this, [this](int t) { m_dialogue.LogOut(t); });
    connect(m_protocol.get(), &Protocol::IncomingData, this,
            [this](int t, const QString& data, const QString& kind, const QString& promptId) {
                m_dialogue.IncomingData(t, data, kind, promptId);
            });
}

RadioHost::~RadioHost() {
    // The link closes the line before the line goes.
    m_protocol.reset();
}
