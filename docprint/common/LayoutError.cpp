/*
 * Takes a DbError's own text and reads any other exception's what() as UTF-8, as LayoutError
 * stores it.
 */
#include "docprint/common/LayoutError.h"

#include "base/DbError.h"

QString failureText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->text();
    return QString::fromUtf8(e.what());
}
