/*
 * Plays a serial line in memory: fed bytes gather in one buffer until readAll() empties it,
 * written ones are kept both joined and piece by piece.
 */
#include "base/serial/FakeSerialLink.h"

void FakeSerialLink::setOpenResult(bool ok, const QString& error) {
    m_openOk = ok;
    m_openError = error;
}

void FakeSerialLink::feed(const QByteArray& data) {
    m_incoming += data;
    emit readyRead();
}

bool FakeSerialLink::open(const QString& portText) {
    m_port = portText;
    const bool busy = m_busy.contains(portText);
    m_open = m_openOk && !busy;
    // A busy port's text wins over the one given to setOpenResult().
    m_error = m_open ? QString() : busy ? QStringLiteral("The port is in use.") : m_openError;
    return m_open;
}

qint64 FakeSerialLink::write(const QByteArray& data) {
    if (!m_open)
        return -1;
    m_written += data;
    m_writes << data;
    if (m_onWrite)
        m_onWrite(data);
    return data.size();
}

QByteArray FakeSerialLink::readAll() {
    QByteArray data;
    data.swap(m_incoming);
    return data;
}
