/*
 * Lets the user edit the single DbUser row and writes it back when the apply button is clicked.
 * editCurrent() first has startSingleRow() prepare the row, and only then builds the form, because
 * the constructor binds each box to a field and loads the row at once. The click handler stores
 * the boxes in the row and posts it; a successful post is what accepts the dialog.
 */
#include "app/ui/TFrmUser.h"

#include "app/core/TDm.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace app {

TFrmUser::TFrmUser(QWidget *parent) : EntryForm(Dm->DbUser, parent), m_binder(Dm->DbUser)
{
    setWindowTitle("사용자 정보");
    auto *form = new QFormLayout(this);
    auto box = [this](QLineEdit **edit, const QString &field) {
        *edit = new QLineEdit(this);
        m_binder.bind(*edit, field);
        return *edit;
    };
    form->addRow("상  호", box(&edtSangho, "Sangho"));
    form->addRow("등록번호", box(&edtSaNo, "SaNo"));
    form->addRow("업  태", box(&edtUptae, "Uptae"));
    form->addRow("종  목", box(&edtJongmok, "Jongmok"));
    form->addRow("대  표", box(&edtName, "Name"));
    form->addRow("전  화", box(&edtTel, "Tel"));
    form->addRow("팩  스", box(&edtFax, "Fax"));
    auto *address = new QHBoxLayout;
    address->addWidget(box(&edtPost, "Post"));
    edtPost->setMaximumWidth(80);
    address->addWidget(box(&edtJuso1, "Juso1"), 1);
    form->addRow("주  소", address);
    form->addRow("", box(&edtJuso2, "Juso2"));
    btnApply = new QPushButton("적용", this);
    form->addRow("", btnApply);

    m_binder.load();
    KeyboardFilter::install(this);
    connect(btnApply, &QPushButton::clicked, this, &TFrmUser::btnApplyClick);
}

bool TFrmUser::editCurrent(QWidget *parent)
{
    if (!startSingleRow(parent, Dm->DbUser))
        return false;
    TFrmUser form(parent);
    return form.exec() == QDialog::Accepted;
}

void TFrmUser::btnApplyClick()
{
    QString error;
    // An empty error is taken to mean that post() failed, so the table's own message is shown.
    // Either way the dialog stays open with what was typed.
    if (!m_binder.store(&error) || !Dm->DbUser->post()) {
        Msg::error(this, error.isEmpty() ? Dm->DbUser->lastError() : error);
        return;
    }
    accept();
}

} // namespace app
