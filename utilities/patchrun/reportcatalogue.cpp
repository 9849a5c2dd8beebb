// The staging step of the report programs: once a program is put into the Reports folder, its
// version record goes into the folder's catalogue (base/ProgramInfo.h), which the desktop reads
// in place of searching every program file at its start.
//     reportcatalogue FOLDER PROGRAM...    reads each PROGRAM of FOLDER into FOLDER's catalogue
#include <QString>
#include <QStringList>
#include <cstdio>

#include "base/ProgramInfo.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: reportcatalogue FOLDER PROGRAM...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QStringList programs;
    for (int i = 2; i < argc; ++i)
        programs << QString::fromLocal8Bit(argv[i]);
    if (!programinfo::updateCatalogue(folder, programs, true)) {
        std::fprintf(stderr, "reportcatalogue: the catalogue of %s could not be written\n",
                     argv[1]);
        return 1;
    }
    return 0;
}
