#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The Windows ANSI code page of the files the system exchanges with other programs.
namespace windows1252 {

// 0x80-0x9F as Windows maps them; the five unassigned bytes read as the C1 controls.
QString decode(QByteArrayView bytes);
// A character the code page lacks is written as "?".
QByteArray encode(const QString& text);

}  // namespace windows1252
