// custstmt: the customer statements.
#include <QApplication>

#include "reports/custstmt/StatementProgram.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return custstmt::runProgram();
}
