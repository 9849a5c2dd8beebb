#include "desktop/ProgramTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "base/ConfigPaths.h"
#include "base/ProgramInfo.h"
#include "common/ReportHandOff.h"

namespace desk {

QStringList programFiles(const QString& folder) {
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Executable | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : entries) {
        if (fi.isFile() && fi.isExecutable())
            names.append(fi.fileName());
    }
    return names;
}

QList<ReportRow> listReportPrograms(const QString& reportsFolder, QStringList* messages) {
    QList<ReportRow> rows;
    for (const QString& name : programFiles(reportsFolder)) {
        ReportRow row;
        row.fileName = name;
        const programinfo::ReadResult r = programinfo::read(reportsFolder + u'/' + name);
        if (r.status == programinfo::ReadStatus::NoRecord) {
            if (messages)
                messages->append(QStringLiteral("No Version Info available!"));
        } else if (r.status == programinfo::ReadStatus::Unreadable) {
            if (messages)
                messages->append(QStringLiteral("GetFileVersionInfo failed."));
        } else {
            // In the order the texts are read; the first one missing ends the row.
            const std::optional<QString>* texts[] = {&r.info.fileDescription, &r.info.comments,
                                                     &r.info.productName, &r.info.companyName};
            QString* targets[] = {&row.title, &row.module, &row.number, &row.kind};
            for (int i = 0; i < 4; ++i) {
                if (!*texts[i]) {
                    if (messages)
                        messages->append(QStringLiteral("VerQueryValue failed at") +
                                         QString::number(i));
                    break;
                }
                *targets[i] = i == 3 ? texts[i]->value().left(1) : texts[i]->value();
            }
        }
        rows.append(row);
    }
    return rows;
}

void sortReportTable(QList<ReportRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) {
        if (a.module != b.module)
            return a.module < b.module;
        if (a.kind != b.kind)
            return a.kind > b.kind;
        return a.number < b.number;
    });
}

bool resetReportHandOff(const QString& reportsFolder) {
    if (!QFileInfo(reportsFolder).isDir())
        return false;
    const QString path = report::rptIniPathIn(reportsFolder);
    QByteArray text = "[Running]\r\n";
    for (const QString& name : programFiles(reportsFolder))
        text += name.toUtf8() + "=\r\n";
    text += "\r\n[WindowState]\r\nNormal=\r\n";
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text);
    return f.commit();
}

QList<AddOnRow> listAddOnPrograms(const QString& admoduleFolder, QStringList* messages) {
    QList<AddOnRow> rows;
    const QFileInfoList folders =
        QDir(admoduleFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& sub : folders) {
        for (const QString& name : programFiles(sub.absoluteFilePath())) {
            AddOnRow row;
            row.folder = sub.fileName();
            row.fileName = name;
            row.path = sub.absoluteFilePath() + u'/' + name;
            const programinfo::ReadResult r = programinfo::read(row.path);
            if (r.status == programinfo::ReadStatus::Unreadable) {
                if (messages)
                    messages->append(QStringLiteral("Get Module VersionInfo failed.") + row.path);
                break;  // the rest of this subfolder is not listed
            }
            row.description = r.info.fileDescription.value_or(QString());
            row.productName = r.info.productName.value_or(QString());
            row.kind = r.info.companyName.value_or(QString()).left(1);
            rows.append(row);
        }
    }
    if (!rows.isEmpty()) {
        QSaveFile f(resolveCaseInsensitive(admoduleFolder, QStringLiteral("veskApp.ini")));
        if (f.open(QIODevice::WriteOnly)) {
            f.write("[Running]\r\n\r\n[WindowState]\r\nNormal=\r\n");
            f.commit();
        }
    }
    return rows;
}

QList<ReportRow> reportsOfModule(const QList<ReportRow>& table, const QString& key) {
    QList<ReportRow> general;
    QList<ReportRow> custom;
    const QString k = key.trimmed();
    for (const ReportRow& row : table) {
        if (row.module.trimmed() != k || k.isEmpty())
            continue;
        (row.general() ? general : custom).append(row);
    }
    return general + custom;
}

}  // namespace desk
