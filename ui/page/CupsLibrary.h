#pragma once

#include <cups/cups.h>

#include <QString>

namespace page::cups {

// The functions of the CUPS client library that the queue checks and the job hand-over call,
// bound the first time they are asked for (OnDemandLibrary): linked, the library and what it
// brings along (TLS, Kerberos, service discovery) were bound at the start of every program.
struct Library {
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
    decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsGetOption) cupsGetOption = nullptr;
    decltype(&::cupsAddOption) cupsAddOption = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
    decltype(&::cupsPrintFile2) cupsPrintFile2 = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippAddString) ippAddString = nullptr;
    decltype(&::ippAddStrings) ippAddStrings = nullptr;
    decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
    decltype(&::ippGetInteger) ippGetInteger = nullptr;
    decltype(&::ippGetBoolean) ippGetBoolean = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    decltype(&::ippGetCount) ippGetCount = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;
};

// The library, loaded on the first call; nullptr when it cannot be loaded, and then error
// (when given) says why.
const Library* library(QString* error = nullptr);

}  // namespace page::cups
