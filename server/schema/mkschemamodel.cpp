// The build's step that parses the schema texts, once: writes the model of the texts named, in
// the order named, in the form the companyschema library carries (schema::encodeModel). A
// mistake in a text fails the build, naming its file and line.
//     mkschemamodel OUTPUT SCHEMA...
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

#include "server/schema/Schema.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkschemamodel OUTPUT SCHEMA...\n");
        return 2;
    }
    schema::Model model;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "mkschemamodel: cannot read %s\n", argv[i]);
            return 1;
        }
        try {
            schema::parseInto(model, QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
        } catch (const schema::ParseError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(schema::encodeModel(model)) < 0 ||
        !out.commit()) {
        std::fprintf(stderr, "mkschemamodel: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
