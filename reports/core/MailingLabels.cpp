#include "reports/core/MailingLabels.h"

#include <QSqlRecord>
#include <QVariant>

namespace reports {

MailingLabel blankLabel()
{
    return {BlankCard, {}, {}, {}, {}};
}

MailingLabel memberLabel(const QSqlRecord &row)
{
    // Field names in any case: the server gives them in lower case.
    const auto text = [&](const char *field) { return row.value(field).toString(); };
    const bool workplace = text("Dmto") == "직장";
    return {text("Gono"), text(workplace ? "Juso21" : "Juso11"), text(workplace ? "Juso22" : "Juso12"),
            text("Name"), text(workplace ? "Post2" : "Post1")};
}

} // namespace reports
