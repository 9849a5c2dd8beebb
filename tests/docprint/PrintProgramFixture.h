#pragma once

#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>

#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "docprint/common/PrintDispatch.h"
#include "tests/common/ReportFixture.h"
#include "ui/page/PrinterCatalog.h"

// A print program's installation for its window in this process: the company database, its
// veskacc.ini, the Reports folder with veskRpt.ini naming the program, the report base's state
// pointed at them, and two printers.
class PrintProgramFixture : public ReportFixture {
public:
    explicit PrintProgramFixture(const QString& program) : program(program) {
        writeHandOffFile({program});
        report::gRptIniPath = rptIniPath();
        report::gProgramFile = program;
        report::gConfigPath = configPath();
        page::PrinterCatalog::setForTesting(QStringList{"Alpha", "Beta"});
    }
    ~PrintProgramFixture() { page::PrinterCatalog::setForTesting(std::nullopt); }

    std::unique_ptr<DirectTable> database() { return std::make_unique<DirectTable>(db.connect()); }

    QString config(const QString& section, const QString& key) const {
        return IniFile::read(configPath(), section, key);
    }
    void setConfig(const QString& section, const QString& key, const QString& value) {
        IniFile::write(configPath(), section, key, value);
    }
    QString handOff(const QString& section, const QString& key) const {
        return IniFile::read(rptIniPath(), section, key);
    }
    void setHandOff(const QString& section, const QString& key, const QString& value) {
        IniFile::write(rptIniPath(), section, key, value);
    }

    QString program;
};

// Layouts that record their calls: the layout's name and its arguments, in order.
struct LayoutRecorder {
    struct Call {
        QString layout;
        printframe::LayoutArgs args;
    };
    QList<Call> calls;

    void registerAll(printframe::LayoutRegistry& registry, const QStringList& names) {
        for (const QString& n : names)
            registry.add(n, [this, n](const printframe::LayoutArgs& a) {
                calls.push_back({n, a});
            });
    }
};

inline printframe::LayoutArgs args(bool preview, std::optional<int> second = std::nullopt) {
    printframe::LayoutArgs a;
    a.preview = preview;
    a.second = second;
    return a;
}
