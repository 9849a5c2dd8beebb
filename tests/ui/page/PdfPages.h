#pragma once

#include <QFile>
#include <QRegularExpression>

// Pages of a PDF file, counted by its page objects ("/Type /Page", not "/Type /Pages").
inline int pdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QString text = QString::fromLatin1(file.readAll());
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(text.count(pageObject));
}
