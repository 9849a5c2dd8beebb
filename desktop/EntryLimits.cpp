/*
 * Limits what can be typed into entry boxes by the widths in the schema and in NumberWidths. A
 * width of 0 means unknown and leaves the box as it is. Set a box's limit before its first
 * putStored, which notes the limit it finds then and returns to that one later.
 */
#include "desktop/EntryLimits.h"

#include <QLineEdit>
#include <QVariant>
#include <algorithm>

#include "server/NumberWidths.h"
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

int storedWidth(const char* table, const char* column) {
    const int declared = columnWidth(table, column);
    const int codes =
        NumberWidths::limitAt(QString::fromLatin1(table), QString::fromLatin1(column));
    if (declared > 0 && codes > 0)
        return std::min(declared, codes);
    // At most one width is known here, so the larger is that one or 0: 10 and 0 give 10.
    return std::max(declared, codes);
}

void limitToStored(QLineEdit* box, const char* table, const char* column) {
    const int width = storedWidth(table, column);
    if (box && width > 0)
        box->setMaxLength(width);
}

void putStored(QLineEdit* box, const QString& text) {
    static const char kTypedLength[] = "ledger_typedLength";
    if (!box->property(kTypedLength).isValid()) {
        box->setProperty(kTypedLength, box->maxLength());
        QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& now) {
            // With a limit of 6 and a stored text of 7, deleting one character brings the limit
            // back to 6.
            const int typed = box->property(kTypedLength).toInt();
            if (box->maxLength() > typed && now.size() <= typed)
                box->setMaxLength(typed);
        });
    }
    box->setMaxLength(std::max(box->property(kTypedLength).toInt(), int(text.size())));
    box->setText(text);
}

}  // namespace desk
