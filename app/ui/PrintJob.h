#pragma once

#include "app/core/PageText.h"

#include <QList>

class QPrinter;

namespace app {

// Paints one page of texts in one font family on the whole paper: the
// printer's margin is compensated, so positions count from the paper's
// corner whatever the driver cannot reach. False, with the reason, when the
// printer cannot be opened or the job fails.
bool printPage(QPrinter *printer, const QString &family, const QList<PageText> &texts, QString *error);

// The same as one job on the system's default printer (CUPS and its drivers);
// false, with the reason, when there is none.
bool printOnDefaultPrinter(const QString &jobName, const QString &family, const QList<PageText> &texts,
                           QString *error);

} // namespace app
