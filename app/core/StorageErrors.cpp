/*
 * Keeps the one handler that failed reads are reported to, and turns a failure's text into what
 * the operator reads. The two halves do not meet: report() hands over the engine's text as it
 * came, without passing it through explainedFailure().
 */
#include "app/core/StorageErrors.h"

#include <QStringList>

namespace app {

namespace {
StorageErrors::Handler &installed()
{
    // Built on first use, so a call made while other statics are still being constructed finds a
    // valid, empty handler.
    static StorageErrors::Handler handler;
    return handler;
}
} // namespace

QString explainedFailure(const QString &text)
{
    if (text.trimmed().isEmpty())
        return "작업을 마치지 못했습니다. 프로그램이 이유를 받지 못했습니다.\r"
               "방금 한 일이 저장되었는지 화면에서 확인한 뒤 다시 하세요.";
    // SQLite's SQLITE_FULL, the server's 53100 and the system's ENOSPC, as their texts say them.
    static const QStringList full{"database or disk is full", "no space left on device", "disk full",
                                  "could not extend file"};
    for (const QString &sign : full) {
        if (text.contains(sign, Qt::CaseInsensitive))
            return "디스크에 빈 공간이 없어 저장하지 못했습니다. 방금 한 일은 저장되지 않았고, 그 전의 "
                   "자료는 "
                   "그대로입니다.\r디스크에서 필요 없는 파일(오래된 백업 파일 등)을 지우거나 옮긴 뒤 다시 "
                   "하세요.\r\r" +
                   text;
    }
    return text;
}

void StorageErrors::setHandler(Handler handler)
{
    installed() = std::move(handler);
}

void StorageErrors::report(const QString &action, const QString &error)
{
    if (installed())
        installed()(action, error);
}

} // namespace app
