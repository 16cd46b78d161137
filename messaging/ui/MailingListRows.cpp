/*
 * Hands the mailing list's records one by one to a callback; without a data module it returns
 * before touching the progress bar.
 */
#include "messaging/ui/MailingListRows.h"

#include "app/core/TDm.h"

#include <QProgressBar>
#include <QSqlRecord>

using namespace app;

namespace messaging {

void forEachMailingRow(QProgressBar *progress, const std::function<void(const QSqlRecord &)> &take)
{
    QueryModel *members = Dm ? Dm->DmQuery->model() : nullptr;
    if (!members)
        return;
    // The model loads rows in portions, so rowCount would otherwise count only those fetched so
    // far.
    while (members->canFetchMore())
        members->fetchMore();
    const int count = members->rowCount();
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty list gets 0 to 1.
    progress->setRange(0, std::max(count, 1));
    progress->setValue(0);
    for (int row = 0; row < count; ++row) {
        take(members->record(row));
        progress->setValue(row + 1);
    }
}

} // namespace messaging
