#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// What the print system (CUPS) says of a queue before a job and of the job once handed over.
// Every printing sink asks here, so that a queue that is stopped or refuses jobs, or a job the
// scheduler did not take, is reported instead of the document being taken as printed.
namespace page::cups {

// A queue's name and state as the scheduler reports them.
struct QueueState {
    QString name;            // the queue's own name (the default queue's when none was asked)
    bool accepting = false;  // printer-is-accepting-jobs
    bool stopped = false;    // printer-state "stopped"
    QString message;         // printer-state-message: the reason an operator gave, if any
    QString reasons;         // printer-state-reasons other than "none", comma-separated
};

// The print system's destinations as the programs name them ("queue", or "queue/instance" for an
// instance of one), in its order, and the one it takes by default; none, and no default, when
// the print system cannot be reached.
struct Destinations {
    QStringList names;
    QString defaultName;
};
Destinations destinations();

// The queue of that name (empty: the system's default). Empty name in the answer and a
// sentence in error when there is no such queue or the scheduler cannot be reached.
QueueState queryQueue(const QString& printer, QString* error);

// Empty when the queue takes jobs now, else a sentence naming the queue and the reason
// ("The printer OfficePDF is stopped: paper jam."). name gets the queue's own name.
QString refusal(const QString& printer, QString* name = nullptr);

using Options = std::vector<std::pair<QByteArray, QByteArray>>;

// Hands a file to the queue as one job with that title. Empty when the scheduler gave the
// job an id (put in *jobId), else the reason it did not.
QString submit(const QString& queue, const QString& filePath, const QString& title,
               const Options& options, int* jobId = nullptr);

}  // namespace page::cups
