/*
 * Adds cancellable edits, row deletion and file storage to SpreadGrid. An edit passes through
 * edit, which asks the startEdit listeners, then commitData, which asks the endEditing listeners
 * and leaves a refusal in m_lastEndRefused for endEdit and closeEditor to read. save and load
 * mirror each other through escaped and unescaped, so a change of format has to be made on both
 * sides.
 */
#include "ui/grid/WorkbookGrid.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

#include "base/CompanyFile.h"
#include "base/FileMoves.h"

namespace grid {

const QString WorkbookGrid::kSignature = QStringLiteral("Ledger workbook 1");

namespace {

// A raw tab or line break inside a cell would split it when load divides the text. The backslash
// is doubled so that a typed \t comes back as two characters; carriage returns are dropped.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c != u'\r')
            out += c;
    }
    return out;
}

// Consumes a backslash and the character after it together, so \\t gives a backslash and a t, not
// a tab. A lone backslash at the end stays.
QString unescaped(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar n = text[++i];
            out += n == u't' ? QChar(u'\t') : n == u'n' ? QChar(u'\n') : n;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

WorkbookGrid::WorkbookGrid(QWidget* parent) : SpreadGrid(parent) {}

// Model rows count from 0 and sheet rows from 1. An active row of 0 gives way to the first
// selected index, as qMin would otherwise keep the 0.
int WorkbookGrid::selStartRow() const {
    int first = activeRow();
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        first = first == 0 ? i.row() + 1 : qMin(first, i.row() + 1);
    return first;
}

int WorkbookGrid::selEndRow() const {
    int last = activeRow();
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        last = qMax(last, i.row() + 1);
    return last;
}

void WorkbookGrid::deleteSelectedRows() {
    const int first = selStartRow();
    const int last = selEndRow();
    // With no active row and no selection both ends are 0, and nothing is deleted.
    if (first < 1 || last < first)
        return;
    sheet().deleteRowsAt(first, last - first + 1);
}

bool WorkbookGrid::isEditing() const {
    return state() == QAbstractItemView::EditingState;
}

bool WorkbookGrid::endEdit() {
    // Cleared first, since a commit that never reaches commitData would otherwise report an
    // earlier refusal.
    m_lastEndRefused = false;
    commitEdit();
    return !m_lastEndRefused;
}

bool WorkbookGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The listeners are asked only when no editor is open and the trigger is among the enabled
    // ones.
    if (index.isValid() && state() != QAbstractItemView::EditingState &&
        (trigger & editTriggers())) {
        QString typed;
        if (event && event->type() == QEvent::KeyPress)
            typed = static_cast<QKeyEvent*>(event)->text();
        bool cancel = false;
        emit startEdit(index.row() + 1, index.column() + 1, typed, &cancel);
        if (cancel)
            return false;
    }
    return SpreadGrid::edit(index, trigger, event);
}

void WorkbookGrid::commitData(QWidget* editor) {
    m_lastEndRefused = false;
    const QModelIndex index = currentIndex();
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && index.isValid()) {
        bool cancel = false;
        emit endEditing(index.row() + 1, index.column() + 1, line->text(), &cancel);
        if (cancel) {
            m_lastEndRefused = true;
            return;
        }
    }
    SpreadGrid::commitData(editor);
}

void WorkbookGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The entry was refused while the focus went elsewhere: the user is to correct it here.
    const bool back = m_lastEndRefused && editor && !editor->hasFocus() && !hasFocus();
    // back is worked out before this call because closing the editor can itself move the focus.
    SpreadGrid::closeEditor(editor, hint);
    if (back)
        setFocus(Qt::OtherFocusReason);
}

QString WorkbookGrid::save(const QString& path) const {
    QString text = kSignature + QStringLiteral("\t%1\n").arg(maxCols());
    // Row 0 holds the column headings, so a sheet of 10 rows gives 11 lines after the signature.
    for (int r = 0; r <= maxRows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= maxCols(); ++c)
            cells << escaped(getText(c, r));
        text += cells.join(u'\t') + u'\n';
    }
    QString error;
    if (!FileMoves::saveWhole(path, text.toUtf8(), error))
        return error;
    return {};
}

QString WorkbookGrid::load(const QString& path) {
    QFile file(path);
    QString error;
    if (!CompanyFile::openForReading(file, &error, QIODevice::ReadOnly | QIODevice::Text))
        return error;
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(u'\n');
    // save ends each row with a line break, which leaves one empty piece after the last. Only that
    // one goes: a blank last row of a one-column sheet is an empty line too.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QStringList head = lines.isEmpty() ? QStringList() : lines.first().split(u'\t');
    bool ok = false;
    const int cols = head.size() == 2 ? head.at(1).toInt(&ok) : 0;
    if (head.value(0) != kSignature || !ok || cols < 1 || lines.size() < 2)
        return QStringLiteral("The file is not a saved worksheet.");
    // All rows are collected and checked before the sheet is touched, so a bad line leaves it
    // unchanged.
    QList<QStringList> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(u'\t');
        if (cells.size() != cols)
            return QStringLiteral("The file is not a saved worksheet.");
        rows << cells;
    }
    setMaxCols(cols);
    setMaxRows(int(rows.size()) - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 1; c <= cols; ++c)
            setText(c, r, unescaped(rows.at(r).at(c - 1)));
    return {};
}

}  // namespace grid
