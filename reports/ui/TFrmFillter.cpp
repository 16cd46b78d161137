/*
 * Asks for the two ends of a condition on one column and closes with accepted or rejected. The
 * caller reads the text from the public edits, as the dialog itself neither interprets nor stores
 * it.
 */
#include "reports/ui/TFrmFillter.h"

#include "app/ui/DialogParts.h"
#include "app/ui/KeyboardFilter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace reports {

TFrmFillter::TFrmFillter(QWidget *parent, const QString &columnCaption, const QString &cellText)
    : QDialog(parent)
{
    setWindowTitle("조건지정 [ " + columnCaption + " ]");
    auto *layout = new QVBoxLayout(this);
    auto *boxes = new QGridLayout;
    layout->addLayout(boxes);
    int row = 0;
    // The tuples hold the addresses of the member pointers, so one loop both creates each edit and
    // assigns its member.
    for (const auto &[edit, caption, name] :
         {std::tuple{&edtStart, "시작 조건", "edtStart"}, std::tuple{&edtEnd, "종료 조건", "edtEnd"}}) {
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(name);
        boxes->addWidget(buddyLabel(caption, *edit, this), row, 0);
        boxes->addWidget(*edit, row, 1);
        ++row;
    }
    // Only the start takes the cell's text; the end opens blank.
    edtStart->setText(cellText);
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);
    layout->addLayout(dialogButtons(btnOk, btnCancel));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyboardFilter::install(this);
    resize(360, height());
    edtStart->setFocus();
    // Selected so that typing replaces the suggested value at once.
    edtStart->selectAll();
}

} // namespace reports
