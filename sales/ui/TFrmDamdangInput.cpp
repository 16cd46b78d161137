/*
 * Edits one trainer row of the shared table Dm->DbDamdang. The two static entry points put that
 * row into append or edit state before the dialog is built, because the constructor fills its
 * boxes from it. A binder carries most fields between row and boxes, while the birth date is
 * loaded and stored by hand. A valid resident number fills the birth date, and a change of the
 * calendar choice works out this year's birthday from it. OK writes the boxes to the row and then
 * saves it.
 */
#include "sales/ui/TFrmDamdangInput.h"

#include "app/core/TDm.h"
#include "app/ui/JunoBox.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "sales/core/Trainers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace sales {

TFrmDamdangInput::TFrmDamdangInput(QWidget *parent)
    : EntryForm(Dm->DbDamdang, parent), m_binder(Dm->DbDamdang)
{
    setWindowTitle("트레이너 [추가/수정]");
    edtName = new QLineEdit(this);
    DBEdit2 = new JunoBox(this);
    edtBirthDay = new QLineEdit(this);
    edtBirthDay->setPlaceholderText("YYYY-MM-DD");
    edtBirthDay->setObjectName("BirthDay");
    edtBirthDay->setAccessibleName("생년월일");
    DBComboBox1 = new QComboBox(this);
    DBComboBox1->addItems({"양", "음"});
    DBComboBox1->setAccessibleName("양음");
    edtYBirthDay = new QLineEdit(this);
    // Tab passes this box by, since its value is normally worked out, but a click still lets the
    // operator type over it.
    edtYBirthDay->setFocusPolicy(Qt::ClickFocus);
    edtTel1 = new QLineEdit(this);
    edtTel2 = new QLineEdit(this);
    edtTel3 = new QLineEdit(this);
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto *birth = new QHBoxLayout;
    birth->addWidget(edtBirthDay);
    birth->addWidget(DBComboBox1);
    auto *form = new QFormLayout(this);
    form->addRow("담당성명", edtName);
    form->addRow("주민번호", DBEdit2);
    form->addRow("생년월일", birth);
    form->addRow("금년생일", edtYBirthDay);
    form->addRow("전화번호", edtTel1);
    form->addRow("전화번호", edtTel2);
    form->addRow("이동전화", edtTel3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);

    m_binder.bind(edtName, "DamdangName");
    m_binder.bind(DBEdit2, "Juno");
    m_binder.bind(DBComboBox1, "Em");
    m_binder.bind(edtYBirthDay, "yBirthDay");
    m_binder.bind(edtTel1, "Tel1");
    m_binder.bind(edtTel2, "Tel2");
    m_binder.bind(edtTel3, "Tel3");
    m_binder.load();
    // The box has no binding, so it is filled here. Without this line an edited trainer would show
    // no birth date, and OK would then store the blank.
    edtBirthDay->setText(Dm->DbDamdang->text("BirthDay"));
    KeyboardFilter::install(this);

    // Connected after loading: showing the stored choice is no change of it.
    connect(DBComboBox1, &QComboBox::currentTextChanged, this, &TFrmDamdangInput::DBComboBox1Change);
    connect(DBEdit2, &JunoBox::validNumberLeft, this, &TFrmDamdangInput::DBEdit2Exit);
    connect(btnOk, &QPushButton::clicked, this, &TFrmDamdangInput::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtName->setFocus();
}

bool TFrmDamdangInput::appendNew(QWidget *parent)
{
    // The row must exist before the form does: the constructor binds and loads whatever row is
    // current at that moment.
    QString error;
    if (!appendTrainer(Dm->DbDamdang, &error)) {
        Msg::warning(parent, error);
        return false;
    }
    TFrmDamdangInput form(parent);
    return form.exec() == QDialog::Accepted;
}

bool TFrmDamdangInput::editCurrent(QWidget *parent)
{
    if (!startEdit(parent, Dm->DbDamdang))
        return false;
    TFrmDamdangInput form(parent);
    return form.exec() == QDialog::Accepted;
}

// The birth date comes ready from the check of the number. Focus then goes to the calendar choice,
// and the birthday is worked out only when that choice changes.
void TFrmDamdangInput::DBEdit2Exit(const JunoCheck &check)
{
    edtBirthDay->setText(check.birthDate);
    DBComboBox1->setFocus();
}

void TFrmDamdangInput::DBComboBox1Change()
{
    // No result leaves the birthday box as it was, so a value typed there survives a birth date
    // that can't be converted.
    if (const auto birthday =
            trainerYearBirthday(edtBirthDay->text(), DBComboBox1->currentText(), m_converter))
        edtYBirthDay->setText(*birthday);
}

void TFrmDamdangInput::btnOkClick()
{
    DataTable *trainers = Dm->DbDamdang;
    // Kept as typed: only this dialog reads a trainer's birth date, and it works out this
    // year's birthday only from a real date.
    QString error;
    // The steps stop at the first failure, and the save comes last so that it sees every box. The
    // dialog then stays open with the typed text still in place.
    if (!m_binder.store(&error) || !trainers->setValue("BirthDay", edtBirthDay->text()) ||
        !saveTrainer(trainers, &error)) {
        // setValue reports no text through error, so an empty one means the reason has to be taken
        // from the table.
        Msg::error(this, error.isEmpty() ? trainers->lastError() : error);
        return;
    }
    accept();
}

} // namespace sales
