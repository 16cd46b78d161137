/*
 * Downloads the postal-code file and loads it into the database instead of saving it to disk. The
 * body is parsed into rows completely before the table is touched, so an unreadable file changes
 * nothing.
 */
#include "downloads/ui/TFrmZipcodeDownload.h"

#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "downloads/core/ZipcodeFile.h"
#include "downloads/ui/DownloadFiles.h"

#include <QLocale>

using namespace app;

namespace downloads {

TFrmZipcodeDownload::TFrmZipcodeDownload(QWidget *parent)
    : DownloadWindow("우편번호 다운로드", {ZipcodeServerPath},
                     "서버에 파일[Zipcode.DB]이 없거나, 서버에 연결할 수 없습니다.", parent)
{
}

bool TFrmZipcodeDownload::keep(const QList<QByteArray> &bodies)
{
    QList<ZipcodeRow> rows;
    QString error;
    if (!readZipcodeFile(bodies.at(0), &rows, &error)) {
        Msg::error(this, error);
        return false;
    }
    if (!replaceZipcodes(TDm::ConnectionName, rows, &error)) {
        Msg::error(this, "우편번호를 바꿀 수 없습니다. 우편번호는 그대로입니다.\r\r" + error);
        return false;
    }
    // The Korean locale groups the digits: 52000 rows are reported as "52,000".
    Msg::information(this, "Status Message",
                     DownloadedText + "\r" +
                         QString("우편번호 %1개").arg(QLocale(QLocale::Korean).toString(rows.size())));
    return true;
}

} // namespace downloads
