#include "ui/BusyCursor.h"

#include <QGuiApplication>
#include <QWidget>

BusyCursor::BusyCursor() : m_programWide(true) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::BusyCursor(QWidget* form) : m_form(form) {
    if (!m_form)
        return;
    m_hadCursor = m_form->testAttribute(Qt::WA_SetCursor);
    m_previous = m_form->cursor();
    m_form->setCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    if (m_programWide) {
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (!m_form)
        return;
    if (m_hadCursor)
        m_form->setCursor(m_previous);
    else
        m_form->unsetCursor();
}
