/*
 * Connects help-menu items to what they open: two functions and two modal download windows,
 * registered by item name. The help and update functions both look for a file beside the
 * application first and offer its download when it is absent. Neither goes on to use a file it has
 * just fetched; that takes another click.
 */
#include "downloads/ui/MenuScreens.h"

#include "app/core/AppFolders.h"
#include "app/core/Session.h"
#include "app/ui/Msg.h"
#include "app/ui/ScreenRegistry.h"
#include "downloads/core/ReleaseSignature.h"
#include "downloads/ui/DownloadFiles.h"
#include "downloads/ui/TFrmDownload.h"
#include "downloads/ui/TFrmHelpDown.h"
#include "downloads/ui/TFrmZipcodeDownload.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QWidget>

using namespace app;

namespace downloads {

namespace {
void menuHelpClick(QWidget *parent)
{
    const QString help = AppFolders::appFile(HelpFileName);
    if (QFileInfo::exists(help)) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
            Msg::error(parent, QString("도움말 파일(%1)을 열 수 없습니다.\r\rPDF 파일을 여는 프로그램을 "
                                       "설치하세요.")
                                   .arg(help));
        return;
    }
    if (Msg::question(parent, "도움말 파일이 없습니다. \r다운로드 할까요?")) {
        TFrmHelpDown down(parent);
        // The result is not needed: if the file arrived, the next click finds it and opens it.
        down.exec();
    }
}

// A utility whose signature holds is started and this run ends, without its
// closing jobs: the utility may replace the program and its data files.
void menuUpdateClick(QWidget *parent)
{
    const QString utility = AppFolders::appFile(UtilityFileName);
    if (!QFileInfo::exists(utility)) {
        if (Msg::informationQuestion(parent,
                                     "업데이트 유틸리티가 없습니다.\r\r유틸리티를 다운로드 할까요?")) {
            TFrmDownload down(parent);
            down.exec();
        }
        // Ends here even after a good download, so the signature check below runs on the next
        // click, against the files then on disk.
        return;
    }
    QString error;
    if (!checkReleaseSignature(utility, &error)) {
        Msg::error(parent, error);
        return;
    }
    // A detached process lives on after this program ends. If it cannot be started, this run goes
    // on with its session unchanged.
    if (!QProcess::startDetached(utility, {}, AppFolders::appDir())) {
        Msg::error(parent, QString("업데이트 유틸리티(%1)를 시작할 수 없습니다.").arg(utility));
        return;
    }
    // Must come before close(), which delivers the close event at once; its handlers then already
    // see 0.
    session().LogonOk = 0;
    if (parent)
        parent->window()->close();
}
} // namespace

void registerScreens(ScreenRegistry &registry)
{
    registry.add("menuHelp", &menuHelpClick);
    registry.add("menuUpdate", &menuUpdateClick);
    registry.addModal<TFrmDownload>("menuDownload");
    registry.addModal<TFrmZipcodeDownload>("menuZipcodeDownload");
}

} // namespace downloads
