#include "desktop/EntryLimits.h"

#include <QLineEdit>

#include "server/schema/Schema.h"

namespace desk {

int columnWidth(const char* table, const char* column) {
    const schema::Column* c =
        schema::findColumn(QString::fromLatin1(table), QString::fromLatin1(column));
    return c ? c->size : 0;
}

void limitToColumn(QLineEdit* box, const char* table, const char* column) {
    const int width = columnWidth(table, column);
    if (box && width > 0)
        box->setMaxLength(width);
}

}  // namespace desk
