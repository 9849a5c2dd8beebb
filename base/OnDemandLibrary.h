#pragma once

#include <QLibrary>
#include <QString>

// A C library that a program binds the first time it needs it, rather than at its start: a
// library linked to a program is bound before main() with everything it brings along, which
// for the print system, the workbook writer and the cryptography library cost the desktop's
// start more than its own work up to the login. The functions are bound by name into pointers
// of their declared types (decltype(&::function)).
class OnDemandLibrary {
public:
    // The library of that soname ("libcups.so.2", as the build found it:
    // cmake/LibrarySoname.cmake), loaded at once; error() says why when it cannot be.
    explicit OnDemandLibrary(const QString& soname);

    // Binds function to the library's symbol of that name; a missing symbol sets error().
    template <typename F>
    void bind(const char* symbol, F& function) {
        function = reinterpret_cast<F>(m_library.resolve(symbol));
        if (!function && m_error.isEmpty())
            m_error = m_library.errorString();
    }

    // Empty while the library is loaded and every function asked for was bound.
    QString error() const { return m_error; }

private:
    QLibrary m_library;
    QString m_error;
};

// Functions bound from a library on demand, or why they could not be: what a program keeps of
// such a library, made once by bindFunctions().
template <typename Functions>
struct BoundFunctions {
    Functions functions;
    QString error;  // empty when the library was loaded and every function bound

    // The functions; nullptr when they are not all there, and then why (when given) says why.
    const Functions* get(QString* why = nullptr) const {
        if (error.isEmpty())
            return &functions;
        if (why)
            *why = error;
        return nullptr;
    }
};

// The library of that soname (or path) loaded, and its functions bound into a Functions by
// bindAll(library, functions).
template <typename Functions, typename BindAll>
BoundFunctions<Functions> bindFunctions(const QString& soname, BindAll&& bindAll) {
    BoundFunctions<Functions> bound;
    OnDemandLibrary library(soname);
    bindAll(library, bound.functions);
    bound.error = library.error();
    return bound;
}
