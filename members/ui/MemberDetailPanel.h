#pragma once

#include "app/ui/FieldBinder.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {
class DataTable;
}

namespace members {

// The chosen member at a glance: the photo with its buttons, and read-only
// boxes on the member's current row. What the photo buttons do is the screen's.
class MemberDetailPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MemberDetailPanel(app::DataTable *members, QWidget *parent = nullptr);

    // Fills the boxes from the current row and shows the picture at photoPath;
    // an empty or missing path clears the frame.
    void showMember(const QString &photoPath);

    QLabel *imgPhoto = nullptr;
    QPushButton *btnPhotoFile = nullptr;
    QPushButton *btnPhotoCam = nullptr;
    QPushButton *btnPhotoDelete = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtGubun = nullptr;
    QLineEdit *edtTel1 = nullptr;
    QLineEdit *edtHandPhone = nullptr;
    QLineEdit *edtOutPay = nullptr;
    QLineEdit *edtMiPay = nullptr;
    QLineEdit *edtBonusJanPay = nullptr;
    QLineEdit *edtDamdang = nullptr;
    QLineEdit *edtJuso11 = nullptr;
    QLineEdit *edtJuso12 = nullptr;
    QLineEdit *edtIncount = nullptr;
    QLineEdit *edtJancount = nullptr;
    QLineEdit *edtStartDate = nullptr;
    QLineEdit *edtEndDate = nullptr;
    QLineEdit *edtRacaNo = nullptr;
    QLineEdit *edtYBirthDay = nullptr;
    QPlainTextEdit *memMemo = nullptr;

private:
    QLayout *buildPhoto();
    QGridLayout *buildBoxes();
    QLineEdit *readOnlyBox(const QString &field);

    app::DataTable *m_members = nullptr;
    app::FieldBinder m_binder;
    QList<std::pair<QLineEdit *, QString>> m_amounts; // shown as the grids show amounts
};

} // namespace members
