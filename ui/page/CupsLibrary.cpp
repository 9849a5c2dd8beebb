#include "ui/page/CupsLibrary.h"

#include "base/OnDemandLibrary.h"

namespace page::cups {

namespace {

struct Loaded {
    Library functions;
    QString error;  // empty when every function was bound
};

Loaded load() {
    Loaded loaded;
    OnDemandLibrary library(QStringLiteral(LEDGER_CUPS_LIBRARY));
    Library& f = loaded.functions;
    library.bind("cupsLastErrorString", f.cupsLastErrorString);
    library.bind("cupsGetDests2", f.cupsGetDests2);
    library.bind("cupsGetNamedDest", f.cupsGetNamedDest);
    library.bind("cupsFreeDests", f.cupsFreeDests);
    library.bind("cupsGetOption", f.cupsGetOption);
    library.bind("cupsAddOption", f.cupsAddOption);
    library.bind("cupsFreeOptions", f.cupsFreeOptions);
    library.bind("cupsDoRequest", f.cupsDoRequest);
    library.bind("cupsPrintFile2", f.cupsPrintFile2);
    library.bind("ippNewRequest", f.ippNewRequest);
    library.bind("ippAddString", f.ippAddString);
    library.bind("ippAddStrings", f.ippAddStrings);
    library.bind("ippFindAttribute", f.ippFindAttribute);
    library.bind("ippGetInteger", f.ippGetInteger);
    library.bind("ippGetBoolean", f.ippGetBoolean);
    library.bind("ippGetString", f.ippGetString);
    library.bind("ippGetCount", f.ippGetCount);
    library.bind("ippDelete", f.ippDelete);
    loaded.error = library.error();
    return loaded;
}

}  // namespace

const Library* library(QString* error) {
    static const Loaded loaded = load();
    if (!loaded.error.isEmpty()) {
        if (error)
            *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace page::cups
