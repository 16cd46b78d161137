#pragma once

#include "downloads/ui/DownloadWindow.h"

namespace downloads {

// "우편번호 다운로드": the postal-code file in place of the Zipcode table,
// searchable at once.
class TFrmZipcodeDownload : public DownloadWindow
{
    Q_OBJECT
public:
    explicit TFrmZipcodeDownload(QWidget *parent = nullptr);

protected:
    bool keep(const QList<QByteArray> &bodies) override;
};

} // namespace downloads
