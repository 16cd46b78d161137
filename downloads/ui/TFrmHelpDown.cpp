/*
 * Downloads the help PDF as the only path and writes it beside the application, under the name the
 * help menu item looks for.
 */
#include "downloads/ui/TFrmHelpDown.h"

#include "app/core/AppFolders.h"
#include "app/ui/Msg.h"
#include "downloads/core/TargetFiles.h"
#include "downloads/ui/DownloadFiles.h"

using namespace app;

namespace downloads {

TFrmHelpDown::TFrmHelpDown(QWidget *parent)
    : DownloadWindow("도움말 다운로드", {HelpServerPath}, MissingFileText, parent)
{
}

bool TFrmHelpDown::keep(const QList<QByteArray> &bodies)
{
    QString error;
    if (!writeTargetFiles({{AppFolders::appFile(HelpFileName), bodies.at(0)}}, &error)) {
        Msg::error(this, error);
        // The window stays open for another try when the file could not be written.
        return false;
    }
    Msg::information(this, "Status Message", DownloadedText);
    return true;
}

} // namespace downloads
