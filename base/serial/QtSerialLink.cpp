/*
 * Drives a serial line through a QSerialPort owned as a child object. A port text is first turned
 * into a device path through a table shared by all links of this class, then the port is opened
 * and given the line settings. Reads and waits go straight to QSerialPort's own buffer, and its
 * readyRead is passed on as this link's signal. m_error holds only the outcome of the last open().
 */
#include "base/serial/QtSerialLink.h"

#include <QHash>
#include <QRegularExpression>
#include <QSerialPort>

namespace {
QHash<int, QString>& portDevices() {
    static QHash<int, QString> devices;
    return devices;
}
}  // namespace

QtSerialLink::QtSerialLink(QObject* parent) : SerialLink(parent), m_port(new QSerialPort(this)) {
    connect(m_port, &QSerialPort::readyRead, this, &SerialLink::readyRead);
}

QtSerialLink::~QtSerialLink() = default;

QString QtSerialLink::deviceFor(const QString& portText) {
    // At most three digits count as a port number: "COM1234" fails the match and is taken as a
    // device path, as is "COM0" by the check below.
    static const QRegularExpression com(QStringLiteral("^\\s*COM(\\d{1,3}):?\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(portText);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        if (n >= 1)
            return deviceForPort(n);
    }
    return portText.trimmed();
}

QString QtSerialLink::deviceForPort(int port) {
    const QString set = portDevices().value(port);
    // Port numbers start at 1 and the ttyS devices at 0, so "COM2:" gives /dev/ttyS1 unless the
    // table says otherwise.
    return set.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(port - 1) : set;
}

void QtSerialLink::setPortDevice(int port, const QString& device) {
    if (device.isEmpty())
        portDevices().remove(port);
    else
        portDevices().insert(port, device);
}

bool QtSerialLink::open(const QString& portText) {
    close();
    m_error.clear();
    const QString device = deviceFor(portText);
    if (device.isEmpty()) {
        m_error = QStringLiteral("No serial port named.");
        return false;
    }
    m_port->setPortName(device);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_error = QStringLiteral("%1: %2").arg(device, m_port->errorString());
        return false;
    }
    // The settings are read only here: a setLine() on an open link takes effect at the next
    // open().
    const Line l = line();
    const QSerialPort::Parity parity = l.parity == Parity::Even  ? QSerialPort::EvenParity
                                       : l.parity == Parity::Odd ? QSerialPort::OddParity
                                                                 : QSerialPort::NoParity;
    // Stops at the first setting refused, so the error text below is about that one.
    const bool set =
        m_port->setBaudRate(l.baud) && m_port->setDataBits(QSerialPort::DataBits(l.dataBits)) &&
        m_port->setParity(parity) &&
        m_port->setStopBits(l.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
        m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
        // The text is taken before the close, which resets the device's error string.
        m_error = QStringLiteral("%1: %2").arg(device, m_port->errorString());
        m_port->close();
        return false;
    }
    return true;
}

void QtSerialLink::close() {
    if (m_port->isOpen())
        m_port->close();
}

bool QtSerialLink::isOpen() const {
    return m_port->isOpen();
}

QString QtSerialLink::errorString() const {
    return m_error;
}

qint64 QtSerialLink::write(const QByteArray& data) {
    if (!m_port->isOpen())
        return -1;
    const qint64 queued = m_port->write(data);
    // Out at once, not at the next turn of the event loop: the radio paces its bytes.
    m_port->flush();
    return queued;
}

qint64 QtSerialLink::bytesAvailable() const {
    return m_port->bytesAvailable();
}

QByteArray QtSerialLink::readAll() {
    return m_port->readAll();
}

bool QtSerialLink::ctsHeld() const {
    if (!m_port->isOpen())
        return false;
    // A pseudo-terminal has no modem lines: the query fails and CTS counts as not held.
    const QSerialPort::PinoutSignals pins = m_port->pinoutSignals();
    // The error is cleared so that one failed query does not make the next call look failed too.
    if (m_port->error() != QSerialPort::NoError) {
        m_port->clearError();
        return false;
    }
    return !(pins & QSerialPort::ClearToSendSignal);
}

bool QtSerialLink::waitForReadyRead(int msecs) {
    if (!m_port->isOpen())
        return false;
    if (m_port->bytesAvailable() > 0)
        return true;
    // Bytes may have arrived even though the wait reports failure, so the buffer has the last
    // word.
    return m_port->waitForReadyRead(msecs) || m_port->bytesAvailable() > 0;
}
