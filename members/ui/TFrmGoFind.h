#pragma once

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

namespace app {
class DataGrid;
}

namespace members {

// The member search: a member chosen here becomes the member table's current
// row, in number order; otherwise the current member stays.
class TFrmGoFind : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmGoFind(QWidget *parent = nullptr);

    QButtonGroup *rgFind = nullptr;
    QLineEdit *edtFind = nullptr;
    QPushButton *btnFind = nullptr;
    app::DataGrid *DBGrid = nullptr;
    QPushButton *btnSelect = nullptr;
    QPushButton *btnClose = nullptr;

    void btnFindClick();
    void btnSelectClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void findByNumber(const QString &text);
    bool makeCurrent(const QString &gono);

    QStandardItemModel *m_result = nullptr;
};

} // namespace members
