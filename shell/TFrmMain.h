#pragma once

#include "app/ui/ScreenRegistry.h"

#include <QMainWindow>
#include <QPixmap>
#include <QSet>

class QLabel;
class QMenu;
class QProgressBar;

namespace shell {

// The hub: background picture, status bar and the main menu from which every
// screen opens.
class TFrmMain : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int PanelCount = 8;

    TFrmMain();

    QLabel *statusPanel(int index) const { return m_panels[index]; }
    QAction *menuItem(const QString &name) const;
    // What opens a menu item, enabled or not.
    const app::ScreenRegistry &screens() const { return m_screens; }
    QProgressBar *progressBar() const { return m_progress; }

    // The activation steps: at the start and when a modal screen opened from the menu
    // closes, not whenever the window comes to the front (from another program, after a
    // message box).
    void FormActivate();
    // Runs FormActivate from the event loop, once for activations that arrive together.
    void requestActivate();
    void ApplyLevel();
    void menuLogOffClick();
    void menuQuitClick();
    void refreshMemberStatus();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildMenu();
    void buildReportMenu(QMenu *reports);
    void buildStatusBar();
    QAction *addItem(QMenu *menu, const QString &caption, const QString &name);

    app::ScreenRegistry m_screens;
    QLabel *m_panels[PanelCount] = {};
    QProgressBar *m_progress = nullptr;
    QPixmap m_background;
    QList<QAction *> m_restricted;
    QSet<QAction *> m_unavailable;
    bool m_activating = false;
    bool m_activationPending = false;
};

} // namespace shell
