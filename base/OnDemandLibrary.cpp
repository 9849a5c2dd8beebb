#include "base/OnDemandLibrary.h"

OnDemandLibrary::OnDemandLibrary(const QString& soname) : m_library(soname) {
    // The library stays loaded once this object has gone: the functions bound are kept.
    if (!m_library.load())
        m_error = m_library.errorString();
}
