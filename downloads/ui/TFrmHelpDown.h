#pragma once

#include "downloads/ui/DownloadWindow.h"

namespace downloads {

// "도움말 다운로드": the help file beside the application.
class TFrmHelpDown : public DownloadWindow
{
    Q_OBJECT
public:
    explicit TFrmHelpDown(QWidget *parent = nullptr);

protected:
    bool keep(const QList<QByteArray> &bodies) override;
};

} // namespace downloads
