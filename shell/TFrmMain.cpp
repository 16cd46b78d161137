/*
 * Builds the desk's main window around a registry of screen openers and keeps it in step with the
 * operator logged in. Menu items find their opener by name, so registration has to come before the
 * menus are built. When a screen closes, the item requests activation, which checks the login,
 * renews the titles and rights and runs the daily member refresh when it is due. Two sets of
 * actions steer the rights: those that depend on the operator's level, and those without a screen,
 * which stay disabled. Closing while logged in records the run and may start a backup.
 */
#include "shell/TFrmMain.h"

#include "app/core/AppFolders.h"
#include "app/core/AutoBackup.h"
#include "app/core/Clock.h"
#include "app/core/DailyJobs.h"
#include "app/core/Operators.h"
#include "app/core/SaleInfo.h"
#include "app/core/TDm.h"
#include "app/ui/MenuScreens.h"
#include "app/ui/Msg.h"
#include "app/ui/Pictures.h"
#include "app/ui/TFrmAutoBackup.h"
#include "app/ui/TFrmLogIn.h"
#include "cashbook/ui/MenuScreens.h"
#include "downloads/ui/MenuScreens.h"
#include "members/core/MemberStatus.h"
#include "members/ui/MenuScreens.h"
#include "reports/core/ReportCatalogue.h"
#include "reports/ui/MenuScreens.h"
#include "sales/ui/MenuScreens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

using namespace app;

namespace shell {

TFrmMain::TFrmMain()
{
    setWindowTitle("키네트럼");
    app::registerScreens(m_screens);
    sales::registerScreens(m_screens);
    members::registerScreens(m_screens);
    cashbook::registerScreens(m_screens);
    reports::registerScreens(m_screens);
    downloads::registerScreens(m_screens);
    // These two are handled by the window itself, but go through the registry so that addItem
    // treats them like other screens. They must be added before buildMenu, or their items would
    // come out disabled.
    m_screens.add("menuLogOff", [this](QWidget *) { menuLogOffClick(); });
    m_screens.add("menuQuit", [this](QWidget *) { menuQuitClick(); });
    m_background = backgroundPicture();
    setCentralWidget(new QWidget(this));
    // The central widget has no layout; resizeEvent places the bar.
    m_progress = new QProgressBar(centralWidget());
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);
    m_progress->hide();
    buildMenu();
    buildStatusBar();
    resize(1024, 700);
}

// The name serves twice: as the key to the opener and as the object name that menuItem searches
// for.
QAction *TFrmMain::addItem(QMenu *menu, const QString &caption, const QString &name)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (const ScreenRegistry::Opener open = m_screens.opener(name)) {
        connect(action, &QAction::triggered, this, [this, open] {
            open(this);
            // The activation steps run again when a screen of the menu closes
            // (after "로그 오프", a cancelled login ends the run there).
            if (isVisible())
                requestActivate();
        });
    } else {
        // The screen of this item is not part of this release yet.
        action->setEnabled(false);
        // Remembered so that ApplyLevel does not enable an item that has nothing to open.
        m_unavailable.insert(action);
    }
    if (m_screens.unrestrictedOnly(name))
        m_restricted << action;
    return action;
}

// A name passed here has to match a registered one exactly; without an opener the item still
// appears, but disabled.
void TFrmMain::buildMenu()
{
    QMenu *manage = menuBar()->addMenu("관     리");
    addItem(manage, "회원 관리", "menuCustomer");
    addItem(manage, "금전 출납", "menuAccount");
    manage->addSeparator();
    addItem(manage, "로그 오프", "menuLogOff");
    manage->addSeparator();
    addItem(manage, "종  료", "menuQuit");

    QMenu *program = menuBar()->addMenu("프로그램");
    addItem(program, "기초 항목", "menuProgramInit");
    addItem(program, "프로그램 등록", "menuProgram");
    program->addSeparator();
    addItem(program, "일일 입장권", "menuTicket");

    QMenu *base = menuBar()->addMenu("기초항목");
    addItem(base, "상품등록", "menuSangPum");
    addItem(base, "트레이너 등록", "menuDamdang");
    base->addSeparator();
    addItem(base, "관리자 등록", "menuUserList");
    addItem(base, "우편번호 등록", "menuZipcode");
    base->addSeparator();
    addItem(base, "기초설정", "menuSetup");
    addItem(base, "사용자", "menuUser");

    QMenu *reports = menuBar()->addMenu("보고서");
    reports->menuAction()->setObjectName("menuReports");
    // Restricting the menu's own action closes the whole report menu at once, whatever the state
    // of the items inside.
    m_restricted << reports->menuAction();
    buildReportMenu(reports);

    QMenu *data = menuBar()->addMenu("자료관리");
    addItem(data, "자료 백업", "menuBackup");
    addItem(data, "자료 정리", "menuDataRebuild");
    addItem(data, "자료 복구", "menuRestore");
    data->addSeparator();
    addItem(data, "이전 자료 가져오기", "menuImport");
    addItem(data, "자료 내보내기", "menuExport");
    data->addSeparator();
    addItem(data, "금년생일 정리", "menuBirthDayCalcu");
    data->addSeparator();
    addItem(data, "방문자료 삭제", "menuVisitDelete");
    addItem(data, "등록자료 삭제", "menuRegistryDelete");
    addItem(data, "일일입장 삭제", "menuTicketDelete");
    addItem(data, "판매자료 삭제", "menuSalesDelete");
    addItem(data, "고객매출자료 삭제", "menuCustSalesDelete");

    QMenu *help = menuBar()->addMenu("도움말");
    addItem(help, "About", "menuAbout");
    addItem(help, "도움말", "menuHelp");
    help->addSeparator();
    addItem(help, "프로그램 업데이트", "menuUpdate");
    addItem(help, "유틸리티 다운로드", "menuDownload");
    addItem(help, "우편번호 다운로드", "menuZipcodeDownload");
}

// Follows the catalogue order and starts a submenu whenever the group title changes, so reports of
// one group must be adjacent or the group appears twice. Groups A, A, none, B give submenu A with
// two items, a separator, a direct item, then submenu B.
void TFrmMain::buildReportMenu(QMenu *reports)
{
    QMenu *group = nullptr;
    for (const reports::ReportDef &report : reports::reportCatalogue()) {
        QMenu *menu = reports;
        if (report.group.isEmpty()) {
            // An item directly under the menu stands apart from the groups above it.
            if (group)
                reports->addSeparator();
            group = nullptr;
        } else {
            if (!group || group->title() != report.group)
                group = reports->addMenu(report.group);
            menu = group;
        }
        addItem(menu, report.menuCaption, report.menuItem);
        // The separator goes where the item went, so for a grouped report it lies inside the
        // submenu.
        if (report.separatorAfter)
            menu->addSeparator();
    }
    reports->addSeparator();
    addItem(reports, "경영 현황", "menuDashboard");
}

void TFrmMain::buildStatusBar()
{
    struct Panel
    {
        const char *text = nullptr;
        int width = 0;
        Qt::Alignment align;
    };
    // Other methods write to these panels by index: 1 is the operator's name, 3 the level, 5 the
    // seller, and 6 receives the version together with its caption. Reordering the table means
    // changing those indexes too.
    const Panel panels[PanelCount] = {{"관리자", 50, Qt::AlignCenter}, {"", 100, Qt::AlignCenter},
                                      {"권한", 50, Qt::AlignLeft},     {"", 80, Qt::AlignLeft},
                                      {"판매자", 50, Qt::AlignCenter}, {"", 200, Qt::AlignLeft},
                                      {"버전", 150, Qt::AlignLeft},    {"", 100, Qt::AlignLeft}};
    for (int i = 0; i < PanelCount; ++i) {
        m_panels[i] = new QLabel(QString::fromUtf8(panels[i].text), this);
        m_panels[i]->setObjectName(QString("statusPanel%1").arg(i));
        m_panels[i]->setFixedWidth(panels[i].width);
        m_panels[i]->setAlignment(panels[i].align | Qt::AlignVCenter);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(m_panels[i]);
    }
}

// The search is recursive, so items in submenus are found as well; an unknown name gives nullptr.
QAction *TFrmMain::menuItem(const QString &name) const
{
    for (QAction *action : findChildren<QAction *>())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// Several requests before the next turn of the event loop end in one activation. The zero timer
// also lets the handler that asked finish first.
void TFrmMain::requestActivate()
{
    if (m_activationPending)
        return;
    m_activationPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the call, so a request made while the steps run is queued as a new one.
        m_activationPending = false;
        FormActivate();
    });
}

void TFrmMain::FormActivate()
{
    // The event processing further down can deliver a queued activation while this one is still at
    // work.
    if (m_activating)
        return;
    if (session().LogonOk == 0) {
        close();
        return;
    }
    m_activating = true;
    if (!(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    // Reading the file again lets a replaced picture appear without a restart; if it is gone, the
    // earlier picture stays.
    if (QFileInfo::exists(AppFolders::appFile("pic/main.jpg")))
        m_background = backgroundPicture();
    const SaleInfo seller = ReadSaleInfo();
    setWindowTitle(Dm->DbUser->text("Sangho"));
    m_panels[5]->setText(seller.name + "Tel:" + seller.tel);
    m_panels[6]->setText("버전 : " + FileVersionText());
    ApplyLevel();
    update();
    // Lets the window paint its new state before the member refresh, which can take a while.
    QApplication::processEvents();
    if (dailyRefreshDue())
        refreshMemberStatus();
    m_activating = false;
}

void TFrmMain::ApplyLevel()
{
    // The present state goes into the decision along with the level, so the order of calls can
    // matter. Items without a screen are left out and stay disabled.
    for (QAction *action : m_restricted)
        if (!m_unavailable.contains(action))
            action->setEnabled(restrictedItemsEnabled(session().LogonLevel, action->isEnabled()));
    m_panels[1]->setText(session().LogonName);
    m_panels[3]->setText(session().LogonLevel);
}

void TFrmMain::refreshMemberStatus()
{
    if (Dm->DbGomast->isEmpty())
        return;
    // Qt stacks override cursors, so this needs exactly one restore at the end; the early return
    // above comes before it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_progress->setRange(0, Dm->DbGomast->recordCount());
    m_progress->setValue(0);
    m_progress->show();
    QString error;
    // A failure leaves every status as it was; the refresh is tried again at the next activation.
    members::refreshMemberStatus(
        TDm::ConnectionName, Clock::today(),
        [this](int done, int total) {
            // The total reported by the refresh replaces the record count used as a first
            // estimate.
            m_progress->setMaximum(total);
            m_progress->setValue(done);
            // Keeps the bar moving while clicks and keys wait, so no menu can be opened in the
            // middle of the refresh. Timers still fire, which is why FormActivate guards against
            // running twice.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &error);
    // The refresh works through the connection name, not through this table object, so the open
    // table has to read its rows again.
    Dm->DbGomast->refresh();
    m_progress->reset();
    m_progress->hide();
    QApplication::restoreOverrideCursor();
}

void TFrmMain::menuLogOffClick()
{
    {
        // The inner block destroys the login dialog before the rights are applied. A login that
        // leaves LogonOk at 0 is not handled here: the activation requested by the menu item
        // closes the window.
        TFrmLogIn login(this);
        login.exec();
    }
    ApplyLevel();
}

void TFrmMain::menuQuitClick()
{
    close();
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    // Skipped when nobody is logged in, as when FormActivate closes the window with LogonOk at 0.
    if (session().LogonOk == 1) {
        QString error;
        if (!storeLastRun(&error))
            Msg::error(this, "마지막 실행일을 기록할 수 없습니다.\r\r" + error);
        QString dateError;
        // A backup date that cannot be recorded is reported, but the backup still runs. None of
        // these failures keeps the window open, since the event is accepted in the end.
        if (autoBackupTurn(Dm->DbSetUp, Clock::today(), &dateError)) {
            if (!dateError.isEmpty())
                Msg::error(this, "자료 백업일을 기록할 수 없습니다.\r\r" + dateError);
            TFrmAutoBackup backup(this);
            backup.exec();
        }
    }
    event->accept();
}

void TFrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const QRect area = centralWidget()->rect();
    // The bar takes the middle three quarters of the width: an area 800 wide gives a bar of 600
    // starting at 100. Subtracting 4, half its height of 8, centres it vertically.
    m_progress->setGeometry(area.left() + area.width() / 8, area.center().y() - 4, area.width() * 3 / 4, 8);
}

void TFrmMain::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Painted by the window itself, behind the plain central widget, and stretched to that
    // widget's area whatever the picture's own size.
    painter.drawPixmap(centralWidget()->geometry(), m_background);
}

} // namespace shell
