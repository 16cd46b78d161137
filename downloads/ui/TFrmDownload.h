#pragma once

#include "downloads/ui/DownloadWindow.h"

namespace downloads {

// "유틸리티 다운로드": the update utility and its signature, both or neither.
class TFrmDownload : public DownloadWindow
{
    Q_OBJECT
public:
    explicit TFrmDownload(QWidget *parent = nullptr);

protected:
    bool keep(const QList<QByteArray> &bodies) override;
};

} // namespace downloads
