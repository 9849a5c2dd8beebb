#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Plain-text jobs for text (line) printers: where a port text may send them, and the job file
// they are written to. No command interpreter and no program is ever involved: a port text is
// an installed printer queue or an allowed device, nothing else.
namespace rawprint {

struct Target {
    enum class Kind { Queue, Device };
    Kind kind = Kind::Queue;
    QString name;  // the queue's name, or the device's path
};

// The port text as a target: an installed queue (queues holds their names; exact match), a
// device /dev/lp<n> or /dev/usb/lp<n>, or "LPT1:" to "LPT3:" for /dev/lp0 to /dev/lp2 (in any
// letter case). nullopt: refused.
std::optional<Target> resolvePort(const QString& port, const QStringList& queues);

// Hands a written job file to its target. Base links no print support: the queues' sink lives
// beside the page printing (ui/page); tests record.
class Sink {
public:
    virtual ~Sink() = default;
    // Empty when the target took the job, else the reason it did not.
    virtual QString send(const Target& target, const QString& filePath, const QString& title) = 0;
};

// The file written to a device, whole; empty on success, else the reason.
QString writeToDevice(const QString& device, const QString& filePath);

// A job file of its own in the user's private folder (mode 0700), removed with the object.
class JobFile {
public:
    JobFile();
    ~JobFile();
    JobFile(const JobFile&) = delete;
    JobFile& operator=(const JobFile&) = delete;

    // Writes the bytes to a new file; false (with error()) when it could not.
    bool write(const QByteArray& bytes);
    QString path() const { return m_path; }
    QString error() const { return m_error; }

    // The private folder, made when missing; empty when it cannot be made private (*why, when
    // given, then says why as a clause: "the disk of /tmp is full").
    static QString folder(QString* why = nullptr);
    // The sentence for a folder that cannot be made, with the why of folder().
    static QString folderRefusal(const QString& why);

private:
    QString m_path;
    QString m_error;
};

}  // namespace rawprint
