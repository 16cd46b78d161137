#include "shell/Startup.h"

#include "app/core/AppFolders.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/Leftovers.h"
#include "app/core/Operators.h"
#include "app/core/PrivateFiles.h"
#include "app/core/RestoreJournal.h"
#include "app/core/SingleInstance.h"
#include "app/core/SqlConnection.h"
#include "app/core/StorageErrors.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"
#include "app/ui/Appearance.h"
#include "app/ui/Msg.h"
#include "app/ui/QtTranslation.h"
#include "app/ui/TFrmLogIn.h"
#include "members/ui/TFrmKiosk.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmSplash.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

using namespace app;

namespace shell {

QString appDirFromArguments(const QStringList &arguments)
{
    const int at = arguments.indexOf("--app-dir");
    if (at >= 0 && at + 1 < arguments.size())
        return arguments[at + 1];
    const QString fromEnvironment = qEnvironmentVariable("KINETRUM_APP_DIR");
    return fromEnvironment.isEmpty() ? QCoreApplication::applicationDirPath() : fromEnvironment;
}

Startup::Startup(const QStringList &arguments) : m_kioskMode(arguments.contains("--kiosk"))
{
    AppFolders::setAppDir(appDirFromArguments(arguments));
}

Startup::~Startup()
{
    StorageErrors::setHandler({});
    Msg::setFailureHandler({});
    m_main.reset();
    m_kiosk.reset();
    if (Dm == m_dm.get())
        Dm = nullptr;
    m_dm.reset();
}

bool Startup::fail(const QString &message)
{
    // The splash stays on top: a message under it would look like a frozen start.
    m_splash.reset();
    Msg::error(nullptr, message);
    m_exitCode = 1;
    return false;
}

bool Startup::prepare()
{
    // Before the first file this run writes, the lock among them.
    keepClubFilesPrivate(readDatabaseAlias("Quorvel2").path);
    m_instance = std::make_unique<SingleInstance>(AppFolders::appDir(), m_kioskMode ? "kiosk" : "");
    if (!m_instance->acquired())
        return false;
    installAppearance();
    installQtTranslation();
    QApplication::setApplicationDisplayName("키네트럼");

    m_splash = std::make_unique<TFrmSplash>();
    m_splash->show();
    QApplication::processEvents();
    // A restore that ended halfway is undone before anything is opened; the kiosk,
    // which runs beside a desk, leaves that to the desk.
    if (!m_kioskMode) {
        QString error;
        if (!finishUnfinishedRestores(readDatabaseAlias("Quorvel2").path, &error))
            return fail(error);
    }
    // Tables made in a folder that is not there would start an empty club over the real one.
    if (const QString missing = missingDataFolder("Quorvel2"); !missing.isEmpty()) {
        m_splash->hide();
        if (!Msg::warningQuestion(nullptr,
                                  QString("자료 폴더가 없습니다.\r\r%1\r\r프로그램 폴더를 옮겼거나 이름을 "
                                          "바꿨다면 %2 의 PATH를 자료 폴더의 새 위치로 고친 뒤 다시 "
                                          "시작하세요.\r\r이 위치에 빈 자료를 새로 만들까요?")
                                      .arg(missing, AppFolders::appFile("Aliases.ini")))) {
            m_exitCode = 1;
            return false;
        }
        m_splash->show();
    }
    QString error;
    // A server that cannot be reached may be starting, or its network coming back: the desk waits for the
    // operator.
    while (!openData(&error)) {
        if (!SqlConnection::isUnreachable(error))
            return fail(error);
        m_splash->hide();
        if (!Msg::warningQuestion(nullptr, error + "\r\r다시 연결할까요?")) {
            m_exitCode = 1;
            return false;
        }
        m_splash->show();
        QApplication::processEvents();
    }
    if (m_kioskMode) {
        // A club whose first start is the kiosk's still has an operator who can leave it.
        if (!ensureFirstOperator(Dm->DbUserList, &error) && !error.isEmpty())
            return fail(error);
        m_kiosk = std::make_unique<members::TFrmKiosk>();
    } else {
        const QString photos = QFileInfo(QDir::cleanPath(Dm->photoFolder())).absolutePath();
        removeUnfinishedWork({AppFolders::defaultBackupDir(), Dm->DbSetUp->text("BackupPath"), photos});
        m_main = std::make_unique<TFrmMain>();
    }
    m_splash.reset();
    return true;
}

bool Startup::openData(QString *error)
{
    *error = CreateTables();
    if (error->isEmpty())
        *error = UpgradeTables();
    if (!error->isEmpty())
        return false;
    QApplication::setApplicationName("키네트럼");

    // A read may fail while a grid paints: the message waits until the paint is over.
    // A read that failed before the last reconnect says nothing: the screens have read again since.
    StorageErrors::setHandler([this](const QString &action, const QString &error) {
        const int reconnections = m_reconnections;
        QMetaObject::invokeMethod(
            qApp,
            [=, this] {
                if (reconnections == m_reconnections)
                    Msg::error(QApplication::activeWindow(), action + "\r\r" + error);
            },
            Qt::QueuedConnection);
    });
    Msg::setFailureHandler(
        [this](QWidget *parent, const QString &text) { return takeLostConnection(parent, text); });
    m_dm = std::make_unique<TDm>();
    Dm = m_dm.get();
    if (m_dm->DataModuleCreate(error))
        return true;
    Dm = nullptr;
    m_dm.reset();
    return false;
}

// A server that went away is said once, in words, and offered again: the
// tables are opened anew and the screens read them. What the desk was doing
// at that moment was committed whole or not at all; nothing is written again.
bool Startup::takeLostConnection(QWidget *parent, const QString &text)
{
    // The boxes of every table that failed with it say nothing new while the question is open.
    if (m_reconnecting)
        return true;
    if (!Dm || !SqlConnection::isLost(TDm::ConnectionName, text))
        return false;
    m_reconnecting = true;
    QString reason = text;
    for (;;) {
        const QString question = "데이터베이스 서버와 연결이 끊어졌습니다.\r\r" +
                                 readDatabaseAlias("Quorvel2").place() + "\r" + reason +
                                 "\r\r방금 하던 일은 저장되지 않았을 수 있습니다. 다시 연결한 뒤 화면에서 "
                                 "확인하세요.\r\r다시 연결할까요?";
        if (!Msg::warningQuestion(parent, question)) {
            // Without its data the desk can do nothing: the run ends.
            m_reconnecting = false;
            QCoreApplication::exit(1);
            return true;
        }
        Dm->DataModuleDestroy();
        if (Dm->DataModuleCreate(&reason))
            break;
    }
    ++m_reconnections;
    m_reconnecting = false;
    return true;
}

void Startup::login()
{
    TFrmLogIn login;
    login.exec();
}

int Startup::run()
{
    if (m_kiosk) {
        m_kiosk->showFullScreen();
        m_kiosk->activateWindow();
        return QApplication::exec();
    }
    m_main->show();
    m_main->activateWindow();
    // Activation runs inside the loop, so a cancelled login closes the window and ends the loop.
    m_main->requestActivate();
    return QApplication::exec();
}

} // namespace shell
