/*
 * Edits the current row of the program table in a dialog and saves it when the OK button is
 * clicked. The binder carries values between the row and the boxes. Four attributes share one
 * mechanism: an array entry with a code box, a name box and a floating list, addressed by index.
 * Enter in a code box opens its list, and a choice there updates the row, then the boxes, and
 * moves the focus on. The row has to be in append or edit state before the dialog is built, so the
 * static openers prepare it first.
 */
#include "sales/ui/TFrmProgramInPut.h"

#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DialogParts.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "sales/core/ProgramCatalogue.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace sales {

namespace {
// For values the operator sees but does not type. NoFocus keeps the box out of the tab order and
// stops a click from landing in it.
QLineEdit *readOnlyBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}
} // namespace

TFrmProgramInPut::TFrmProgramInPut(QWidget *parent)
    : EntryForm(Dm->DbProgram, parent), m_binder(Dm->DbProgram)
{
    setWindowTitle("프로그램 [등록/수정]");
    // Qt's default tab order follows creation order, so the boxes are created in the order they
    // are filled in.
    edtProgramCode = readOnlyBox(this);
    edtProgramName = new QLineEdit(this);
    edtGubunCode = new QLineEdit(this);
    edtGubun = readOnlyBox(this);
    edtDaesangCode = new QLineEdit(this);
    edtDaesang = readOnlyBox(this);
    edtTimeCode = new QLineEdit(this);
    edtProgramTime = readOnlyBox(this);
    edtWeekCode = new QLineEdit(this);
    edtWeek = readOnlyBox(this);
    edtPay = new MoneyBox(this);
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);
    // Push buttons in a QDialog are auto-default, so Enter in a line edit could press one. Here
    // Enter has to move on or open a list.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto *note = new QLabel(
        QString("<- 왼쪽 입력란에서\r\n     엔터하면 선택할 \r\n     수 있습니다.").replace("\r\n", "\n"),
        this);

    // The position in this list decides the grid row, the caption and which box follows after a
    // pick. The lists stay null until they are built further down.
    m_attributes = {{Attribute::Gubun, edtGubunCode, edtGubun, nullptr},
                    {Attribute::Daesang, edtDaesangCode, edtDaesang, nullptr},
                    {Attribute::Time, edtTimeCode, edtProgramTime, nullptr},
                    {Attribute::Week, edtWeekCode, edtWeek, nullptr}};
    // Matched to m_attributes by index, so both must keep the same order.
    const char *captions[] = {"프로그램 분류", "프로그램 대상", "프로그램 기간", "프로그램 요일"};

    auto *grid = new QGridLayout(this);
    grid->addWidget(buddyLabel("프로그램 코드", edtProgramCode, this), 0, 0);
    grid->addWidget(edtProgramCode, 0, 1);
    grid->addWidget(buddyLabel("프로그램 이름", edtProgramName, this), 1, 0);
    grid->addWidget(edtProgramName, 1, 1, 1, 2);
    for (int i = 0; i < m_attributes.size(); ++i) {
        AttributeBoxes &a = m_attributes[i];
        a.code->setMaximumWidth(60);
        // The code is typed or picked; the box beside it names what the code stands for.
        grid->addWidget(buddyLabel(captions[i], a.code, this), 2 + i, 0);
        a.value->setAccessibleName(QString(captions[i]) + " 이름");
        grid->addWidget(a.code, 2 + i, 1);
        grid->addWidget(a.value, 2 + i, 2);
    }
    // Spans rows 2 to 5, beside the four attribute rows; the price follows in row 6.
    grid->addWidget(note, 2, 3, 4, 1, Qt::AlignTop);
    grid->addWidget(buddyLabel("프로그램 금액", edtPay, this), 6, 0);
    grid->addWidget(edtPay, 6, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 7, 0, 1, 4);

    m_binder.bind(edtProgramCode, "ProgramCode");
    m_binder.bind(edtProgramName, "ProgramName");
    for (const AttributeBoxes &a : m_attributes) {
        const AttributeFields fields = fieldsOf(a.attribute);
        m_binder.bind(a.code, fields.code);
        m_binder.bind(a.value, fields.value);
    }
    m_binder.bind(edtPay, "Pay");
    m_binder.load();
    KeyboardFilter::install(this);

    // The pick lists float over the dialog, outside its layout and its Enter-to-next order.
    for (int i = 0; i < m_attributes.size(); ++i) {
        auto *list = new DataGrid(this);
        list->setDataSource(listOf(*Dm, m_attributes[i].attribute).source);
        list->hide();
        // The index is captured by value because the handlers outlive the loop.
        KeyboardFilter::installListKeys(list,
                                        {{}, [this, i] { pick(i); }, {}, [this, i] { hidePickList(i); }});
        connect(list, &QAbstractItemView::doubleClicked, this, [this, i] { pick(i); });
        list->installEventFilter(this);
        m_attributes[i].pick = list;
        // Installed after the dialog's keys, so Enter here opens the list instead of moving on.
        const auto open = [this, i] { showPickList(i); };
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
        // listed.
        KeyboardFilter::installKeys(m_attributes[i].code, {{Qt::Key_Return, open}, {Qt::Key_Enter, open}});
    }
    resize(520, 300);

    connect(btnOk, &QPushButton::clicked, this, &TFrmProgramInPut::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtProgramName->setFocus();
}

bool TFrmProgramInPut::appendNew(QWidget *parent)
{
    QString error;
    if (!appendProgram(Dm->DbProgram, &error)) {
        Msg::warning(parent, error);
        return false;
    }
    // Built only once the new row exists, because the constructor loads the boxes from the current
    // row.
    TFrmProgramInPut form(parent);
    return form.exec() == QDialog::Accepted;
}

bool TFrmProgramInPut::editCurrent(QWidget *parent)
{
    if (!startEdit(parent, Dm->DbProgram))
        return false;
    TFrmProgramInPut form(parent);
    return form.exec() == QDialog::Accepted;
}

// Gives nullptr for an attribute that has no entry in m_attributes.
DataGrid *TFrmProgramInPut::pickList(Attribute attribute) const
{
    for (const AttributeBoxes &a : m_attributes)
        if (a.attribute == attribute)
            return a.pick;
    return nullptr;
}

void TFrmProgramInPut::showPickList(int index)
{
    const AttributeBoxes &a = m_attributes[index];
    const AttributeFields fields = fieldsOf(a.attribute);
    DataTable *list = listOf(*Dm, a.attribute).table;
    // A code already in the box preselects its row; an empty box leaves the list where it last
    // stood.
    if (!a.code->text().isEmpty())
        list->locate(fields.code, a.code->text());
    // Under the code box, over the rest of the dialog.
    QRect area(a.code->mapTo(this, QPoint(0, a.code->height())), QSize(300, 180));
    // The list is shifted, not shrunk, to stay inside. In a dialog 520 wide the last column is
    // 519: a list starting at 300 would end at 599, so it moves left to start at 220.
    area.moveRight(std::min(area.right(), rect().right()));
    area.moveBottom(std::min(area.bottom(), rect().bottom()));
    a.pick->setGeometry(area);
    a.pick->raise();
    a.pick->show();
    // Comes after show because a hidden widget cannot hold the focus. Losing this focus later is
    // what makes eventFilter hide the list.
    a.pick->setFocus();
}

void TFrmProgramInPut::pick(int index)
{
    const AttributeBoxes &a = m_attributes[index];
    DataTable *program = Dm->DbProgram;
    // Without a successful pick the boxes keep their text and the focus returns to the code box.
    if (!pickAttribute(program, a.attribute, *listOf(*Dm, a.attribute).table)) {
        hidePickList(index);
        return;
    }
    const AttributeFields fields = fieldsOf(a.attribute);
    a.code->setText(program->text(fields.code));
    a.value->setText(program->text(fields.value));
    a.pick->hide();
    // Hiding the focused list makes Qt move the focus by itself, so the target is set afterwards.
    // Indexes 0 to 2 lead to the next code box, index 3 to the price.
    QLineEdit *next = index + 1 < m_attributes.size() ? m_attributes[index + 1].code : edtPay;
    next->setFocus();
}

void TFrmProgramInPut::hidePickList(int index)
{
    m_attributes[index].pick->hide();
    m_attributes[index].code->setFocus();
}

bool TFrmProgramInPut::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening a popup takes the focus only for a while, so the list stays
        // open then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // A pick list left for another box has nothing more to offer.
            for (const AttributeBoxes &a : m_attributes)
                if (watched == a.pick)
                    a.pick->hide();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmProgramInPut::btnOkClick()
{
    DataTable *program = Dm->DbProgram;
    QString error;
    // The save runs only if the boxes could be stored, and error holds the reason of whichever
    // step failed. The dialog then stays open with its entries for correction.
    if (!m_binder.store(&error) || !saveProgram(program, &error)) {
        Msg::error(this, error);
        return;
    }
    accept();
}

} // namespace sales
