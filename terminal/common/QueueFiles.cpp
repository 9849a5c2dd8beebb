#include "terminal/common/QueueFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "base/Clock.h"
#include "base/ConfigPaths.h"
#include "base/IniFile.h"
#include "base/Windows1252.h"

namespace queue {

namespace {

const QString kCustomer = QStringLiteral("Customer");

QString in(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

// A rename that never replaces: an existing target is a failure.
QString renameFile(const QString& from, const QString& to) {
    if (QFileInfo::exists(to))
        return QStringLiteral("%1 exists already.").arg(to);
    QFile f(from);
    if (!f.rename(to))
        return QStringLiteral("%1 could not be moved to %2: %3").arg(from, to, f.errorString());
    return {};
}

// A saved order enters the queue whole: without its order lines file nothing moves, and a
// customer file whose order lines file cannot follow goes back, so the queue never holds a
// customer file alone.
QString queueWorkPair(const QString& programFolder, int terminal, const QString& orderName,
                      const QString& customerName) {
    const QString target = folderIn(programFolder, QLatin1String(kQueueFolder));
    const QString customerFrom = resolveCaseInsensitive(programFolder, workCustomerName(terminal));
    const QString orderFrom = resolveCaseInsensitive(programFolder, workOrderName(terminal));
    if (!QFileInfo(orderFrom).isFile())
        return QStringLiteral("%1 does not exist.").arg(orderFrom);
    const QString customerTo = in(target, customerName);
    const QString error = renameFile(customerFrom, customerTo);
    if (!error.isEmpty())
        return error;
    const QString second = renameFile(orderFrom, in(target, orderName));
    if (!second.isEmpty())
        renameFile(customerTo, customerFrom);
    return second;
}

// A voided order leaves what it can: each file is moved on its own.
QString voidWorkPair(const QString& programFolder, int terminal, const QString& orderName,
                     const QString& customerName) {
    const QString target = folderIn(programFolder, QLatin1String(kVoidFolder));
    const QString customerError =
        renameFile(resolveCaseInsensitive(programFolder, workCustomerName(terminal)),
                   in(target, customerName));
    const QString orderError = renameFile(
        resolveCaseInsensitive(programFolder, workOrderName(terminal)), in(target, orderName));
    return customerError.isEmpty() ? orderError : customerError;
}

}  // namespace

QString stamp(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString stampNow() {
    return stamp(Clock::now());
}

QString stem(const QString& stamp, int terminal) {
    return stamp + u'T' + QString::number(terminal);
}

QString workOrderName(int terminal) {
    return QStringLiteral("Terminal%1.txt").arg(terminal);
}
QString workCustomerName(int terminal) {
    return QStringLiteral("Terminal%1info.txt").arg(terminal);
}
QString queuedOrderName(const QString& stem) {
    return stem + QStringLiteral(".ord");
}
QString queuedCustomerName(const QString& stem) {
    return stem + QStringLiteral("info.crd");
}
QString savedOrderName(const QString& stem) {
    return stem + QStringLiteral(".txt");
}
QString savedCustomerName(const QString& stem) {
    return stem + QStringLiteral("info.txt");
}
QString backupOrderName(const QString& stem) {
    return stem + QStringLiteral(".bak");
}
QString backupCustomerName(const QString& stem) {
    return stem + QStringLiteral("info.bak");
}
QString voidOrderName(int terminal, const QString& stamp) {
    return QStringLiteral("Terminal%1_%2.txt").arg(terminal).arg(stamp);
}
QString voidCustomerName(int terminal, const QString& stamp) {
    return QStringLiteral("Terminal%1info_%2.txt").arg(terminal).arg(stamp);
}

QString stemOf(const QString& orderFileName) {
    return orderFileName.left(qMax<qsizetype>(0, orderFileName.size() - 4));
}

QString terminalOf(const QString& orderFileName) {
    const qsizetype t = orderFileName.indexOf(u'T');
    return t < 0 ? QString() : orderFileName.mid(t + 1, 1);
}

bool isOrderFileName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".ord"), Qt::CaseInsensitive);
}

QString folderIn(const QString& programFolder, const QString& folderName) {
    return resolveCaseInsensitive(programFolder, folderName);
}

OrderLine parseOrderLine(const QString& line) {
    OrderLine l;
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0) {
        l.item = line;
        return l;
    }
    l.item = line.left(tab);
    bool ok = false;
    const double q = line.mid(tab + 1).trimmed().toDouble(&ok);
    l.quantity = ok ? q : 0;
    return l;
}

std::optional<QList<OrderLine>> readOrderLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    QList<OrderLine> lines;
    const QString text = windows1252::decode(bytes);
    QStringList parts = text.split(QStringLiteral("\n"));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    for (QString part : parts) {
        if (part.endsWith(u'\r'))
            part.chop(1);
        lines << parseOrderLine(part);
    }
    return lines;
}

bool appendOrderLine(const QString& path, const QString& item, const QString& quantity) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray line = windows1252::encode(item + u'\t' + quantity) + "\r\n";
    return f.write(line) == line.size() && f.flush();
}

bool writeCustomer(const QString& path, const OrderCustomer& customer) {
    // Both keys in one write: each write of the file waits for the disk.
    return IniFile(path).setValues(kCustomer, {{QStringLiteral("Number"), customer.number},
                                               {QStringLiteral("Name"), customer.name}});
}

std::optional<OrderCustomer> readCustomer(const QString& path) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    // One reading of the file for both keys (the second looks whether it changed meanwhile).
    const IniFile file(path);
    return OrderCustomer{file.value(kCustomer, QStringLiteral("Number")),
                         file.value(kCustomer, QStringLiteral("Name"))};
}

QString queueWorkFiles(const QString& programFolder, int terminal, const QString& stamp) {
    const QString s = stem(stamp, terminal);
    return queueWorkPair(programFolder, terminal, queuedOrderName(s), queuedCustomerName(s));
}

QString voidWorkFiles(const QString& programFolder, int terminal, const QString& stamp) {
    return voidWorkPair(programFolder, terminal, voidOrderName(terminal, stamp),
                        voidCustomerName(terminal, stamp));
}

Filing filePostedOrder(const QString& programFolder, const QString& stem) {
    const QString queueFolder = folderIn(programFolder, QLatin1String(kQueueFolder));
    const QString order = resolveCaseInsensitive(queueFolder, queuedOrderName(stem));
    const QString customer = resolveCaseInsensitive(queueFolder, queuedCustomerName(stem));
    const QString saved = folderIn(programFolder, QLatin1String(kSavedFolder));
    if (QFileInfo(saved).isDir() && renameFile(order, in(saved, savedOrderName(stem))).isEmpty()) {
        // The customer file follows; left behind it does no harm, as nothing lists it.
        if (QFileInfo::exists(customer))
            renameFile(customer, in(saved, savedCustomerName(stem)));
        return Filing::Saved;
    }
    if (!renameFile(order, in(queueFolder, backupOrderName(stem))).isEmpty())
        return Filing::Failed;
    if (QFileInfo::exists(customer))
        renameFile(customer, in(queueFolder, backupCustomerName(stem)));
    return Filing::Backup;
}

QStringList listQueuedOrderFiles(const QString& queueFolder) {
    QStringList names;
    QDirIterator it(queueFolder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Order files only: no links or folders.
        if (info.isSymLink() || !info.isFile() || !isOrderFileName(info.fileName()))
            continue;
        names << info.fileName();
    }
    return names;
}

}  // namespace queue
