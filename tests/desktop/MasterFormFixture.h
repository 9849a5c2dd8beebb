#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/MasterForm.h"
#include "desktop/Screens.h"
#include "server/clsServer.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/CompanyUser.h"

// A desktop installation with the server object connected, as after a login on workstation
// PC1 by user BOB, of level ADMIN, so every right passes.
class MasterFormFixture {
public:
    MasterFormFixture() {
        desk::gIniPath = fx.configPath();
        login("PC1", "BOB");
        Module1::gAmountFormat = QStringLiteral("###,###.00");
    }
    ~MasterFormFixture() {
        desk::resetScreens();
        Module1::gAmountFormat.clear();
    }

    // The program of another workstation: its own server object and globals (the globals of
    // the one left are kept for its return).
    void login(const QString& workstation, const QString& user) {
        if (desk::gServer)
            m_parked[desk::gWorkstation] = std::move(desk::gServer);
        std::unique_ptr<clsServer>& server = m_parked[workstation];
        if (!server) {
            server = std::make_unique<clsServer>();
            server->setDataSource(fx.db.dataSource());
            testsupport::signInAs(*server, fx.db.db(), workstation, user);
        }
        desk::gServer = std::move(server);
        desk::gWorkstation = workstation;
        desk::gUserId = user;
    }
    // A number source: method 0 drawn at save, 1 drawn at Add, 2 typed by the user.
    void numbering(const QString& source, int method, const QString& prefix = {}, int digits = 0,
                   int next = 1) {
        fx.db.db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = ?"), {source});
        fx.db.db().execute(QStringLiteral("INSERT INTO no_setup (sourcename, description, nmethod, "
                                          "nprefix, ndigit, nnextno) VALUES (?, ?, ?, ?, ?, ?)"),
                           {source, source, method, prefix, digits, QString::number(next)});
    }
    Connection& db() { return fx.db.db(); }

    DesktopFixture fx;

private:
    std::map<QString, std::unique_ptr<clsServer>> m_parked;
};

// A new form of the kind, shown and active, as the desktop opens one.
template <class Form>
std::unique_ptr<Form> openForm() {
    auto form = std::make_unique<Form>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("form not active");
    return form;
}

template <class W>
W* child(QWidget* form, const char* name) {
    W* w = form->findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

inline void click(QWidget* form, const char* button) {
    if (auto* b = child<QPushButton>(form, button))
        b->click();
}

inline QString text(QWidget* form, const char* box) {
    auto* b = child<QLineEdit>(form, box);
    return b ? b->text() : QString();
}

inline void setText(QWidget* form, const char* box, const QString& value) {
    if (auto* b = child<QLineEdit>(form, box)) {
        b->setText(value);
        emit b->editingFinished();
    }
}

// Runs action on the named screen once it is shown and ready (polled, since the screen is
// shown modal from inside the click that opens it); closes it after timeoutMs otherwise.
inline void whenReady(const QString& name, std::function<bool(QWidget*)> ready,
                      std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* screen = desk::openScreen(name);
        if (screen && screen->isVisible() && ready(screen)) {
            timer->stop();
            timer->deleteLater();
            action(screen);
        } else if ((*waited += 10) > 3000) {
            timer->stop();
            timer->deleteLater();
            QTest::qFail("screen never became ready", __FILE__, __LINE__);
            if (screen)
                screen->close();
        }
    });
    timer->start(10);
}

inline bool adding(QWidget* screen) {
    auto* form = qobject_cast<MasterForm*>(screen);
    return form && form->mode() == 1;
}
