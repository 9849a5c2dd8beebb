/*
 * Fills one table of function pointers from the CUPS client library, looking each function up by
 * name, and gives its callers that same table or null. The pointers may be called only after the
 * result was checked for null.
 */
#include "ui/page/CupsLibrary.h"

#include "base/OnDemandLibrary.h"

namespace page::cups {

const Library* library(QString* error) {
    // A local static is initialised once, even when threads arrive together, so the binding runs
    // on the first call only.
    static const BoundFunctions<Library> bound = bindFunctions<Library>(
        QStringLiteral(LEDGER_CUPS_LIBRARY), [](OnDemandLibrary& library, Library& f) {
            // A function added to Library needs its line here too, or its pointer stays null.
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
        });
    return bound.get(error);
}

}  // namespace page::cups
