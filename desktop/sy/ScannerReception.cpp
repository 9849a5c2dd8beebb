/*
 * Collects serial bytes in one buffer and emits them as receptions. Pieces enter through take(),
 * which cuts off full blocks and leaves the rest to a carriage return or to the quiet timer, both
 * ending in flush().
 */
#include "desktop/sy/ScannerReception.h"

#include "base/serial/SerialLink.h"
#include "desktop/sy/ScannerInput.h"

ScannerReception::ScannerReception(SerialLink* link, QObject* parent)
    : QObject(parent), m_link(link) {
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &ScannerReception::flush);
    if (m_link)
        connect(m_link, &SerialLink::readyRead, this, &ScannerReception::readLink);
}

void ScannerReception::readLink() {
    take(m_link->readAll());
}

void ScannerReception::take(const QByteArray& piece) {
    m_pending += piece;
    // Full receptions first: 50 characters, or a text up to a carriage return that ends the
    // piece so far.
    while (m_pending.size() >= ScannerInput::kMaxReception) {
        const QByteArray one = m_pending.left(ScannerInput::kMaxReception);
        m_pending.remove(0, ScannerInput::kMaxReception);
        emit received(QString::fromLatin1(one));
    }
    if (m_pending.endsWith('\r')) {
        flush();
        return;
    }
    // Each piece restarts the timer, so the quiet time counts from the last one.
    if (m_pending.isEmpty())
        m_quiet.stop();
    else
        m_quiet.start();
}

void ScannerReception::flush() {
    m_quiet.stop();
    if (m_pending.isEmpty())
        return;
    // The buffer is emptied before the signal, so a slot that leads back into take() starts with
    // no old bytes.
    QByteArray one;
    one.swap(m_pending);
    emit received(QString::fromLatin1(one));
}
