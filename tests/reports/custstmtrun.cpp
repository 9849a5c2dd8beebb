// The statement program as its main() builds it, for the process tests: with --today
// YYYY-MM-DD it runs on that day; it says on its output what the form shows ("dates a|b|c",
// "window"), with --preview presses Print Preview at once and says "preview" while the preview
// shows, and without it answers its message boxes itself and says each ("message <text>").
// Installed nowhere.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "base/Clock.h"
#include "common/preview/fVantorPrint.h"
#include "reports/custstmt/StatementProgram.h"
#include "reports/custstmt/ar_stment.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"

namespace {

void say(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype t = args.indexOf(QStringLiteral("--today"));
    if (t > 0 && t + 1 < args.size())
        Clock::setForTesting(
            QDateTime(QDate::fromString(args.at(t + 1), Qt::ISODate), QTime(9, 0)));
    const bool preview = args.contains(QStringLiteral("--preview"));
    std::unique_ptr<Dialogs::Script> script;
    if (!preview) {
        script = std::make_unique<Dialogs::Script>();
        script->acknowledgeOkBoxes();
    }
    const int code = custstmt::runProgram([&](ar_stment& form) {
        say(QStringLiteral("dates ") + form.meperiod[0]->text() + u'|' + form.meperiod[1]->text() +
            u'|' + form.meperiod[2]->text());
        say(QStringLiteral("window"));
        if (!preview)
            return;
        QTimer::singleShot(100, &form, [] {
            if (fVantorPrint::isLoaded() && fVantorPrint::instance().isVisible())
                say(QStringLiteral("preview"));
        });
        form.btnpreview_Click();
    });
    if (script) {
        for (const QString& m : script->messages())
            say(QStringLiteral("message ") + m);
    }
    return code;
}
