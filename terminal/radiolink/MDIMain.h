#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "terminal/common/TerminalConfig.h"

class QLabel;
class QMdiArea;
class QMenu;
class RadioHost;
class SerialLink;

// The radio terminal host's window: the title line, the status line the radio link writes to,
// and the menus. All work happens in the link's events.
class MDIMain : public QMainWindow {
    Q_OBJECT

public:
    // makeLine: the serial line of the radio base (the machine's serial port unless a test
    // gives another).
    explicit MDIMain(const QString& programFolder,
                     std::function<std::unique_ptr<SerialLink>()> makeLine = {},
                     QWidget* parent = nullptr);
    ~MDIMain() override;

    // The start: configuration, mode, database, the link on port 2. False: the program ends.
    bool Form_Load();
    bool tradeShow() const { return m_tradeShow; }
    RadioHost* host() { return m_host.get(); }

signals:
    void programEnds();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void subFile_Click(int index);
    void subMain_Click(int index);

    QString m_programFolder;
    std::function<std::unique_ptr<SerialLink>()> m_makeLine;
    TerminalConfig m_config;
    bool m_tradeShow = false;
    std::unique_ptr<RadioHost> m_host;
    // What the radio base link last said of its state, for the status line.
    QString m_linkStatus;

    QWidget* Picture1;
    QWidget* Picture2;
    QLabel* Label1;
    QLabel* Label2;
    QMdiArea* m_area;
    QMenu* muFile;
    QMenu* muMain;
    QMenu* muwindowlist;
};
