#include "ui/page/RawPrintSink.h"

#include <QFile>
#include <QLibrary>

namespace page {

namespace {

// The two calls of libcups used here, by their documented C interface. The library is the one
// Qt's print support loads already; it is loaded when a job is sent, so that a machine without
// it reports so instead of failing to start.
struct CupsOption {
    char* name;
    char* value;
};
using PrintFileFn = int (*)(const char*, const char*, const char*, int, CupsOption*);
using LastErrorFn = const char* (*)();

struct Cups {
    PrintFileFn printFile = nullptr;
    LastErrorFn lastError = nullptr;
    bool loaded() const { return printFile && lastError; }
};

const Cups& cups() {
    static const Cups loaded = [] {
        Cups c;
        QLibrary lib(QStringLiteral("cups"), 2);
        if (!lib.load())
            return c;
        c.printFile = reinterpret_cast<PrintFileFn>(lib.resolve("cupsPrintFile"));
        c.lastError = reinterpret_cast<LastErrorFn>(lib.resolve("cupsLastErrorString"));
        return c;
    }();
    return loaded;
}

}  // namespace

QString SystemRawSink::send(const rawprint::Target& target, const QString& filePath,
                            const QString& title) {
    if (target.kind == rawprint::Target::Kind::Device)
        return rawprint::writeToDevice(target.name, filePath);
    const Cups& c = cups();
    if (!c.loaded())
        return QStringLiteral("The CUPS library cannot be loaded.");
    QByteArray rawName("raw");
    QByteArray rawValue("true");
    CupsOption option{rawName.data(), rawValue.data()};
    const int job =
        c.printFile(target.name.toUtf8().constData(), QFile::encodeName(filePath).constData(),
                    title.toUtf8().constData(), 1, &option);
    if (job == 0) {
        const char* error = c.lastError();
        return error ? QString::fromUtf8(error) : QStringLiteral("The print job was refused.");
    }
    return {};
}

}  // namespace page
