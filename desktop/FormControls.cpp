/*
 * Builds captions and text boxes at positions given in twips, which WindowPlacement::twips turns
 * into a widget's rectangle. Each widget is created under the parent passed in, which then owns
 * it. nameLabel starts from label and enlarges the result, while displayOnly changes a box that
 * already exists.
 */
#include "desktop/FormControls.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "ui/WindowPlacement.h"

namespace desk::form {

using WindowPlacement::twips;

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width,
              const QString& name) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setGeometry(twips(left, top + 30, width, 285));
    return l;
}

QLabel* nameLabel(QWidget* parent, int left, int top, int width, int rows, int rowHeight,
                  const QString& name) {
    QLabel* l = label(parent, QString(), left, top, width, name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Replaces the height label() set: three rows of 315 twips give 2 * 315 + 285 = 915.
    l->setGeometry(twips(left, top + 30, width, (rows - 1) * rowHeight + 285));
    // The first line as high as label() centres a single one.
    const int single = twips(0, 0, 0, 285).height();
    l->setContentsMargins(0, std::max(0, (single - l->fontMetrics().height()) / 2), 0, 0);
    return l;
}

QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width, int maxLength) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setGeometry(twips(left, top, width, 315));
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

void displayOnly(QLineEdit* box) {
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette p = box->palette();
    // The same colour goes into all three groups, or the box would change its look when its window
    // becomes inactive or it is disabled.
    const QColor face = p.color(QPalette::Window);
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, face);
    box->setPalette(p);
}

}  // namespace desk::form
