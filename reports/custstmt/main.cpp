// custstmt: the customer statements.
#include <QApplication>

#include "reports/custstmt/StatementProgram.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    return custstmt::runProgram();
}
