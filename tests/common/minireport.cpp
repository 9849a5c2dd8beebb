// A report program with nothing to report, built on the report program base, so that the
// start-up rules and the hand-off run in a real process of their own. It says on its output
// what happens ("window", "restored", "boxes <from>|<to>", "shown <title>" for each box or
// dialog shown, its start's among them) and takes commands on its input: "type <from>|<to>"
// types into its range boxes, "box" opens a message box, "minimize", "close".
//
// Arguments: --minimized (start minimized), --section <name> and --number2 (take handed
// numbers of that print kind into its From and To boxes, with the kind's Number2).
#include <unistd.h>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "ui/Dialogs.h"

namespace {

void say(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Says the title of each box or dialog as it is shown.
class ShownWindows : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isModal())
                say(QStringLiteral("shown ") + widget->windowTitle());
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ShownWindows shown;
    app.installEventFilter(&shown);
    report::gProgramFile = report::ownProgramFile();
    if (!report::initReportProgram())
        return 0;

    const QStringList args = app.arguments();
    QWidget form;
    form.setWindowTitle(QStringLiteral("Mini Report"));
    auto* from = new QLineEdit(&form);
    from->setObjectName(QStringLiteral("txtfrom_0"));
    auto* to = new QLineEdit(&form);
    to->setObjectName(QStringLiteral("txtfrom_1"));
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(from);
    layout->addWidget(to);

    auto* session = new report::ReportSession(&form);
    const qsizetype s = args.indexOf(QStringLiteral("--section"));
    if (s > 0 && s + 1 < args.size())
        session->poller().setRangeBoxes(args.at(s + 1), args.contains(QStringLiteral("--number2")),
                                        from, to);
    QObject::connect(&session->poller(), &report::HandOffPoller::numberTaken,
                     [](const QString& f, const QString& t) { say("boxes " + f + u'|' + t); });
    // Connected after the session's own handler, so the window is restored when this runs.
    QObject::connect(&session->poller(), &report::HandOffPoller::restoreRequested, [&form] {
        say(form.isMinimized() ? QStringLiteral("restored minimized")
                               : QStringLiteral("restored normal"));
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        for (const QString& line :
             QString::fromUtf8(buffer, int(n)).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QStringLiteral("type "))) {
                const QStringList boxes = line.mid(5).split(u'|');
                from->setText(boxes.value(0));
                to->setText(boxes.value(1));
                say(QStringLiteral("typed"));
            } else if (line == u"box") {
                Dialogs::message(QStringLiteral("Nothing to report."),
                                 QStringLiteral("Mini Report box"));
                say(QStringLiteral("box closed"));
            } else if (line == u"minimize") {
                form.showMinimized();
                say(QStringLiteral("minimized"));
            } else if (line == u"close") {
                form.close();
            }
        }
    });

    if (args.contains(QStringLiteral("--minimized")))
        form.showMinimized();
    else
        form.show();
    say(QStringLiteral("window %1").arg(QCoreApplication::applicationPid()));
    return app.exec();
}
