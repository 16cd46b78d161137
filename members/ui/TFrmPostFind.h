#pragma once

#include "members/core/PostalLookup.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QSqlQueryModel;
class QWidget;

namespace app {
class DataGrid;
}

namespace members {

// The postal-code pick dialog over an opened search result.
class TFrmPostFind : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPostFind(QSqlQueryModel *result, QWidget *parent = nullptr);

    app::DataGrid *DBGrid = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    // Accepts when a row is current.
    void choose();
    int chosenRow() const;
};

// The member form's lookup of a typed place name: searches Zipcode on the
// data module's shared query, says "자료가 없습니다." when nothing matches,
// otherwise lets the operator pick a row. The result is closed in every case.
std::optional<PostalRow> lookUpPostalCode(QWidget *parent, const QString &placeName);

} // namespace members
