/*
 * Downloads the update utility and its signature as a pair and writes both with a single call. The
 * order of the paths in the constructor fixes the order in keep(): body 0 is the utility, body 1
 * the signature.
 */
#include "downloads/ui/TFrmDownload.h"

#include "app/core/AppFolders.h"
#include "app/ui/Msg.h"
#include "downloads/core/TargetFiles.h"
#include "downloads/ui/DownloadFiles.h"

using namespace app;

namespace downloads {

TFrmDownload::TFrmDownload(QWidget *parent)
    : DownloadWindow("유틸리티 다운로드", {UtilityServerPath, UtilityServerPath + ".sig"}, MissingFileText,
                     parent)
{
}

bool TFrmDownload::keep(const QList<QByteArray> &bodies)
{
    const QString utility = AppFolders::appFile(UtilityFileName);
    QString error;
    if (!writeTargetFiles({{utility, bodies.at(0), true}, {utility + ".sig", bodies.at(1)}}, &error)) {
        Msg::error(this, error);
        // Keeps the window open after the reason was shown, so the user can download again.
        return false;
    }
    Msg::information(this, "Status Message", DownloadedText);
    return true;
}

} // namespace downloads
