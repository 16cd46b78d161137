/*
 * Writes the day's archive when the operator presses btnSave, then reports the number of files
 * packed or the error; a negative count means failure.
 */
#include "app/ui/TFrmBackup.h"

#include "app/ui/Msg.h"

#include <QPushButton>

using namespace app;

namespace app {

TFrmBackup::TFrmBackup(QWidget *parent) : ArchiveScreen(Kind::Backup, "자료 백업", parent)
{
    btnSave = addButton("저장", [this] { btnSaveClick(); });
    btnCancel = addButton("취소", [this] { reject(); });
    keyboardReady();
}

void TFrmBackup::btnSaveClick()
{
    QString error;
    int count = -1;
    {
        // Lives only in this block, so it has ended before a message box opens.
        const Work work(this, btnSave);
        count = writeDailyBackup(&error);
    }
    if (count < 0)
        Msg::error(this, "자료를 백업하지 못했습니다.\r\r" + error);
    else
        Msg::information(this, QString::number(count) + " 개의 파일을 압축하였습니다.");
}

} // namespace app
