/*
 * Asks CUPS for its destinations and the state of a queue, and hands files over as jobs, turning
 * failures into sentences for the user. Calls go through the table from library(), so the public
 * functions first deal with its being null. A queue's state is built in two steps: queryQueue
 * takes what the destination's options say, then readAttributes overwrites it with what the queue
 * itself answers. refusal words that state as a sentence; submit does not check it, so a caller
 * wanting the check calls refusal first.
 */
#include "ui/page/CupsQueue.h"

#include <QFile>
#include <QStringList>

#include "ui/page/CupsLibrary.h"

namespace page::cups {

namespace {

// Why the library cannot be used, as the end of a sentence.
QString unloadable(const QString& error) {
    return QStringLiteral("the print system's library cannot be loaded (%1)").arg(error);
}

// Has to be called right after the call that failed, as CUPS keeps only the text of its last
// error. The fallback stands in when there is no text.
QString lastError(const Library& api, const QString& fallback) {
    const char* text = api.cupsLastErrorString();
    QString error = text && *text ? QString::fromUtf8(text).trimmed() : fallback;
    while (error.endsWith(QLatin1Char('.')))
        error.chop(1);  // the sentence around it ends it
    return error;
}

// Frees its destination on every way out of queryQueue. One holder to a destination, since each
// frees what it points to; a null one is left alone.
struct Dest {
    const Library& api;
    cups_dest_t* dest = nullptr;
    ~Dest() {
        if (dest)
            api.cupsFreeDests(1, dest);
    }
};

// The attributes the destination list does not carry (the operator's message among them),
// asked of the queue itself.
void readAttributes(const Library& api, const cups_dest_t* dest, QueueState& state) {
    // Without an address to ask, the state taken from the destination's options stands as it is.
    const char* uri = api.cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    if (!uri)
        return;
    ipp_t* request = api.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    api.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-state-reasons", "printer-is-accepting-jobs"};
    api.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(wanted)), nullptr, wanted);
    // cupsDoRequest frees the request whether or not it succeeds, so only the response is deleted
    // here.
    ipp_t* response = api.cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return;
    // Each value is replaced only if the answer carries its attribute; otherwise the earlier one
    // stays.
    if (ipp_attribute_t* a = api.ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
        state.stopped = api.ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* a =
            api.ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.accepting = api.ippGetBoolean(a, 0);
    if (ipp_attribute_t* a = api.ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        state.message = QString::fromUtf8(api.ippGetString(a, 0, nullptr)).trimmed();
    if (ipp_attribute_t* a =
            api.ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
        QStringList reasons;
        // The attribute can hold several keywords: "media-empty" and "door-open" become
        // "media-empty, door-open", while a lone "none" leaves the reasons empty.
        for (int i = 0; i < api.ippGetCount(a); ++i) {
            const QString r = QString::fromUtf8(api.ippGetString(a, i, nullptr));
            if (r != QLatin1String("none"))
                reasons << r;
        }
        state.reasons = reasons.join(QLatin1String(", "));
    }
    api.ippDelete(response);
}

// The tail of refusal's sentences, with its own leading punctuation: ": paper jam" for a message,
// else " (media-empty)" for reasons, else nothing. The operator's message wins over the keywords.
QString because(const QueueState& state) {
    if (!state.message.isEmpty())
        return QStringLiteral(": ") + state.message;
    if (!state.reasons.isEmpty())
        return QStringLiteral(" (") + state.reasons + QLatin1Char(')');
    return {};
}

}  // namespace

Destinations destinations() {
    Destinations found;
    const Library* api = library();
    if (!api)
        return found;
    cups_dest_t* dests = nullptr;
    const int count = api->cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        // The instance is added after a slash, so two instances of one queue get different names.
        QString name = QString::fromLocal8Bit(dests[i].name);
        if (dests[i].instance)
            name += QLatin1Char('/') + QString::fromLocal8Bit(dests[i].instance);
        if (dests[i].is_default && found.defaultName.isEmpty())
            found.defaultName = name;
        found.names << name;
    }
    // The names were copied into QStrings above, so the whole array can go.
    api->cupsFreeDests(count, dests);
    return found;
}

// The name is filled in only once the destination was found; refusal relies on an empty name
// meaning that error holds the sentence.
QueueState queryQueue(const QString& printer, QString* error) {
    QueueState state;
    QString failure;
    const Library* loaded = library(&failure);
    if (!loaded) {
        if (error)
            *error =
                printer.isEmpty()
                    ? QStringLiteral("There is no default printer (%1).").arg(unloadable(failure))
                    : QStringLiteral("The printer %1 cannot be found (%2).")
                          .arg(printer, unloadable(failure));
        return state;
    }
    const Library& api = *loaded;
    const QByteArray name = printer.toUtf8();
    Dest d{api};
    // A null name asks CUPS for the default destination.
    d.dest = api.cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.isEmpty() ? nullptr : name.constData(),
                                  nullptr);
    if (!d.dest) {
        if (error)
            *error = printer.isEmpty()
                         ? QStringLiteral("There is no default printer (%1).")
                               .arg(lastError(api, QStringLiteral("none is set")))
                         : QStringLiteral("The printer %1 cannot be found (%2).")
                               .arg(printer, lastError(api, QStringLiteral("no such queue")));
        return state;
    }
    state.name = QString::fromUtf8(d.dest->name);
    const char* accepting =
        api.cupsGetOption("printer-is-accepting-jobs", d.dest->num_options, d.dest->options);
    // A missing option counts as accepting; only the word "false" turns it off.
    state.accepting = !accepting || qstrcmp(accepting, "false") != 0;
    const char* st = api.cupsGetOption("printer-state", d.dest->num_options, d.dest->options);
    // Options are texts, so the state is compared as "5", the IPP number for stopped.
    state.stopped = st && qstrcmp(st, "5") == 0;
    // Has to come last, so that the queue's own answer overrides the values set above.
    readAttributes(api, d.dest, state);
    return state;
}

QString refusal(const QString& printer, QString* name) {
    QString error;
    const QueueState state = queryQueue(printer, &error);
    // Set before any return, so the caller has the queue's name even when the queue refuses.
    if (name)
        *name = state.name;
    if (state.name.isEmpty())
        return error;
    // A queue that is both closed to jobs and stopped is reported as not accepting.
    if (!state.accepting)
        return QStringLiteral("The printer %1 is not accepting jobs%2.")
            .arg(state.name, because(state));
    if (state.stopped)
        return QStringLiteral("The printer %1 is stopped%2.").arg(state.name, because(state));
    return {};
}

QString submit(const QString& queue, const QString& filePath, const QString& title,
               const Options& options, int* jobId) {
    // Zeroed first, so that a return before the job is sent does not leave an old id behind.
    if (jobId)
        *jobId = 0;
    QString failure;
    const Library* loaded = library(&failure);
    if (!loaded)
        return QStringLiteral("The printer %1 did not take the job: %2.")
            .arg(queue, unloadable(failure));
    const Library& api = *loaded;
    cups_option_t* list = nullptr;
    int count = 0;
    // cupsAddOption may move the list and returns its new length, so both are carried from one
    // turn to the next. A key given twice keeps its last value.
    for (const auto& [key, value] : options)
        count = api.cupsAddOption(key.constData(), value.constData(), count, &list);
    const int job = api.cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(),
                                       QFile::encodeName(filePath).constData(),
                                       title.toUtf8().constData(), count, list);
    // Freed before the result is looked at, so success and refusal both release the options.
    api.cupsFreeOptions(count, list);
    if (jobId)
        *jobId = job;
    // CUPS numbers jobs from 1 and returns 0 for failure.
    if (job == 0)
        return QStringLiteral("The printer %1 did not take the job: %2.")
            .arg(queue, lastError(api, QStringLiteral("refused")));
    return {};
}

}  // namespace page::cups
