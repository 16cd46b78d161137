/*
 * Lays out the photo with its three buttons and a grid of read-only boxes, and fills them from the
 * row the members table is on. Every box is tied to a field when it is made: the three amounts
 * through m_amounts, because they need formatting, the rest through m_binder. showMember then
 * fills both sets and loads the picture. The panel connects to no signal of the table here, so its
 * owner calls showMember when the row changes.
 */
#include "members/ui/MemberDetailPanel.h"

#include "app/core/Amounts.h"
#include "app/core/DataTable.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace members {

MemberDetailPanel::MemberDetailPanel(DataTable *members, QWidget *parent)
    : QWidget(parent), m_members(members), m_binder(members)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buildPhoto());
    layout->addLayout(buildBoxes(), 1);
}

QLayout *MemberDetailPanel::buildPhoto()
{
    auto *photo = new QVBoxLayout;
    imgPhoto = new QLabel(this);
    imgPhoto->setFixedSize(110, 130);
    imgPhoto->setFrameShape(QFrame::Box);
    // The picture is stretched to the fixed frame, so a photo of other proportions is distorted
    // rather than cropped.
    imgPhoto->setScaledContents(true);
    photo->addWidget(imgPhoto);
    auto *buttons = new QHBoxLayout;
    for (const auto &[button, caption] : {std::pair{&btnPhotoFile, "사진"}, std::pair{&btnPhotoCam, "캠"},
                                          std::pair{&btnPhotoDelete, "삭제"}}) {
        *button = new QPushButton(QString::fromUtf8(caption), this);
        (*button)->setFocusPolicy(
            Qt::NoFocus); // the grids keep the focus: actions depend on which grid has it
        buttons->addWidget(*button);
    }
    photo->addLayout(buttons);
    photo->addStretch();
    return photo;
}

QGridLayout *MemberDetailPanel::buildBoxes()
{
    auto *grid = new QGridLayout;
    auto label = [this](const char *text, QWidget *box) {
        auto *label = new QLabel(QString::fromUtf8(text), this);
        label->setBuddy(box);
        return label;
    };
    // The list holds the address of each member pointer, because the boxes themselves are null
    // until the loop below makes them.
    const QList<std::tuple<QLineEdit **, const char *, const char *>> boxes{
        {&edtName, "성 명", "Name"},
        {&edtGubun, "구 분", "Gubun"},
        {&edtTel1, "전 화", "Tel1"},
        {&edtHandPhone, "휴대폰", "HandPhone"},
        {&edtOutPay, "매 출", "OutPay"},
        {&edtMiPay, "미 수", "MiPay"},
        {&edtBonusJanPay, "적립금", "BonusJanPay"},
        {&edtDamdang, "담 당", "DamdangName"},
        {&edtIncount, "방문횟수", "Incount"},
        {&edtJancount, "잔여횟수", "Jancount"},
        {&edtStartDate, "기간시작", "StartDate"},
        {&edtEndDate, "기간만료", "EndDate"},
        {&edtRacaNo, "라 커", "RacaNo"},
        {&edtYBirthDay, "생 일", "yBirthDay"}};
    int row = 0;
    // Two fields share a row, with labels in columns 0 and 2 and boxes in 1 and 3. Index 5, MiPay,
    // gives row 2 and column 2, so its box lands in column 3.
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const auto &[box, text, field] = boxes[i];
        *box = readOnlyBox(field);
        row = int(i / 2);
        const int column = int(i % 2) * 2;
        grid->addWidget(label(text, *box), row, column);
        grid->addWidget(*box, row, column + 1);
    }
    // The fourteen boxes end on row 6, so the address starts on row 7; a longer list pushes it
    // down by itself.
    ++row;
    edtJuso11 = readOnlyBox("Juso11");
    edtJuso12 = readOnlyBox("Juso12");
    edtJuso12->setAccessibleName("주 소"); // one label stands for both address lines
    memMemo = new QPlainTextEdit(this);
    memMemo->setMaximumHeight(48);
    memMemo->setFocusPolicy(Qt::NoFocus);
    memMemo->setReadOnly(true);
    m_binder.bind(memMemo, "Memo");
    grid->addWidget(label("주 소", edtJuso11), row, 0);
    grid->addWidget(edtJuso11, row++, 1, 1, 3);
    grid->addWidget(edtJuso12, row++, 1, 1, 3);
    grid->addWidget(label("메 모", memMemo), row, 0);
    grid->addWidget(memMemo, row, 1, 1, 3);
    return grid;
}

QLineEdit *MemberDetailPanel::readOnlyBox(const QString &field)
{
    auto *box = new QLineEdit(this);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    // Amounts read as in the member list and the ledgers beside them: whole, with separators.
    if (QStringList{"OutPay", "MiPay", "BonusJanPay"}.contains(field)) {
        box->setAlignment(Qt::AlignRight);
        m_amounts.append({box, field});
    } else {
        m_binder.bind(box, field);
    }
    return box;
}

void MemberDetailPanel::showMember(const QString &photoPath)
{
    m_binder.load();
    for (const auto &[box, field] : m_amounts) {
        const QVariant value = m_members->value(field);
        // A null amount leaves the box empty, which keeps it distinct from a real zero.
        box->setText(value.isNull() ? QString() : formatAmount(value.toDouble()));
    }
    // Starts out null and stays so when there is no file or it cannot be loaded; setting it then
    // removes the previous member's picture.
    QPixmap photo;
    if (!photoPath.isEmpty() && QFileInfo::exists(photoPath))
        photo.load(photoPath);
    imgPhoto->setPixmap(photo);
}

} // namespace members
