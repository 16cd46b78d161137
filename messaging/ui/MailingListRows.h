#pragma once

#include <functional>

class QProgressBar;
class QSqlRecord;

namespace messaging {

// Every row of the report viewer's mailing list (Dm->DmQuery), in order,
// with the progress bar moved to the row number after each row.
void forEachMailingRow(QProgressBar *progress, const std::function<void(const QSqlRecord &)> &take);

} // namespace messaging
