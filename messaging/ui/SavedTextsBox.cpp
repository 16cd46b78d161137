/*
 * Lists saved texts by theme and lets the user pick, save or delete one. The grid shows the model
 * of the shared query Dm->QrSms, which LoadSavedTexts refills for the current theme; an attempt to
 * save or delete ends with the same reload. A picked text leaves through textChosen, and the text
 * to save is fetched from the source given to setTextSource at the moment of the click.
 */
#include "messaging/ui/SavedTextsBox.h"

#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "messaging/core/SavedTexts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace app;

namespace messaging {

namespace {
const QString ErrorTitle = "에러 발생!";
}

SavedTextsBox::SavedTextsBox(QWidget *parent) : QGroupBox("테마별 이모티콘", parent)
{
    comEmoticon = new QComboBox(this);
    comEmoticon->setObjectName("comEmoticon");
    comEmoticon->setAccessibleName("테마");
    comEmoticon->addItems(savedTextThemes());
    comEmoticon->setPlaceholderText("선택");
    // addItems has already made the first theme current; -1 takes that back, so the placeholder
    // shows.
    comEmoticon->setCurrentIndex(-1);
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName("DBGridEh1");
    DBGridEh1->setAccessibleName("저장된 문자");
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->verticalHeader()->setDefaultSectionSize(22);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    // Without the data module the box can still be built, with a grid that has no model. Loading
    // and deleting do need Dm.
    if (Dm)
        DBGridEh1->setModel(Dm->QrSms->model());
    BitBtn3 = new QPushButton("발송 내용 저장", this);
    BitBtn3->setObjectName("BitBtn3");
    BitBtn4 = new QPushButton("삭제", this);
    BitBtn4->setObjectName("BitBtn4");

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {BitBtn3, BitBtn4}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(comEmoticon);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);

    // activated comes only from the user's own choice, also when the same theme is picked again,
    // which then reloads it. Setting the index in code loads nothing.
    connect(comEmoticon, &QComboBox::activated, this, &SavedTextsBox::LoadSavedTexts);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        emit textChosen(Dm->QrSms->model()->record(index.row()).value("atext").toString());
    });
    connect(BitBtn3, &QPushButton::clicked, this, &SavedTextsBox::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &SavedTextsBox::BitBtn4Click);
}

int SavedTextsBox::theme() const
{
    // The position in the combo box serves as the theme number, so the order of savedTextThemes()
    // matters.
    return std::max(0, comEmoticon->currentIndex());
}

void SavedTextsBox::LoadSavedTexts()
{
    QString error;
    // The prefix picks the free function; without it the name would mean this method, which hides
    // the other.
    if (!messaging::LoadSavedTexts(*Dm->QrSms, theme(), &error)) {
        Msg::error(this, ErrorTitle, error);
        return;
    }
    QueryModel *texts = Dm->QrSms->model();
    // Headings go by column position, while the double click and the delete read "atext" and "num"
    // by name. A change to the query has to respect both.
    texts->setHeaderData(0, Qt::Horizontal, "NO");
    texts->setHeaderData(1, Qt::Horizontal, "내용");
    DBGridEh1->setColumnWidth(0, 40);
}

void SavedTextsBox::BitBtn3Click()
{
    // Calling an empty std::function throws, so a source that was never set counts as an empty
    // text.
    const QString text = m_textSource ? m_textSource() : QString();
    if (text.isEmpty()) {
        Msg::information(this, "저장할 내용이 없습니다.");
        return;
    }
    QString error;
    // A text needs a theme of its own, so 0, which also stands for no choice, is turned down. The
    // reload below runs in that case and after a failed save too.
    if (theme() == 0)
        Msg::information(this, "저장할 테마를 선택하세요.");
    else if (!saveSmsText(TDm::ConnectionName, theme(), text, &error))
        Msg::error(this, ErrorTitle, error);
    LoadSavedTexts();
}

void SavedTextsBox::BitBtn4Click()
{
    QueryModel *texts = Dm->QrSms->model();
    if (texts->rowCount() < 1)
        return;
    // With no current cell the row is -1, which becomes 0, so the first text in the list is the
    // one deleted.
    const int row = std::max(0, DBGridEh1->currentIndex().row());
    QString error;
    if (!deleteSavedText(TDm::ConnectionName, texts->record(row).value("num").toLongLong(), &error))
        Msg::error(this, ErrorTitle, error);
    LoadSavedTexts();
}

} // namespace messaging
