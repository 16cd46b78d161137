/*
 * Looks a member up by home phone, mobile phone, name or member number and makes the chosen one
 * the current row of the shared Dm->DbGomast. A phone or name search fills the grid, from which a
 * row is then picked; a number skips the grid and goes straight to makeCurrent(). Both ways call
 * accept() only after makeCurrent() has moved the table, so an accepted dialog means the current
 * row is the chosen member. The search criterion is kept in the settings file from one showing to
 * the next.
 */
#include "members/ui/TFrmGoFind.h"

#include "app/core/AppFolders.h"
#include "app/core/DataTable.h"
#include "app/core/IniFile.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "members/core/MemberSearch.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace app;

namespace members {

namespace {
const char *const Section = "GoFind";
} // namespace

TFrmGoFind::TFrmGoFind(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("고객찾기");
    auto *criteria = new QGroupBox("찾는 조건", this);
    auto *criteriaLayout = new QHBoxLayout(criteria);
    rgFind = new QButtonGroup(this);
    // The position here becomes the button id, which btnFindClick() casts to SearchBy and done()
    // saves, so a new order would change both what a search does and what a saved number means.
    const QStringList captions{"자택전화", "이동전화", "성명", "고객번호"};
    for (int n = 0; n < captions.size(); ++n) {
        auto *radio = new QRadioButton(captions[n], criteria);
        rgFind->addButton(radio, n);
        criteriaLayout->addWidget(radio);
    }
    edtFind = new QLineEdit(this);
    edtFind->setAccessibleName("찾을 내용");
    btnFind = new QPushButton("검색", this);
    // With auto-default on, Enter in edtFind would click a dialog button besides emitting
    // returnPressed.
    btnFind->setAutoDefault(false);

    m_result = new QStandardItemModel(0, 4, this);
    m_result->setHorizontalHeaderLabels({"고객번호", "성명", "자택전화", "이동전화"});
    DBGrid = new DataGrid(this);
    DBGrid->setModel(m_result);
    const int charWidth = DBGrid->fontMetrics().averageCharWidth();
    const QList<int> widths{8, 10, 15, 15};
    for (int c = 0; c < widths.size(); ++c)
        DBGrid->setColumnWidth(c, widths[c] * charWidth + 12);
    KeyboardFilter::installListKeys(DBGrid, {{}, [this] { btnSelectClick(); }, {}, [this] { reject(); }});
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFrmGoFind::btnSelectClick);

    btnSelect = new QPushButton("선택", this);
    btnClose = new QPushButton("닫기", this);
    for (QPushButton *b : {btnSelect, btnClose})
        b->setAutoDefault(false);

    connect(rgFind, &QButtonGroup::idClicked, this, [this] { edtFind->setFocus(); });
    // Enter empties the box after the search, ready for the next text; the button leaves the
    // cleaned text standing.
    connect(edtFind, &QLineEdit::returnPressed, this, [this] {
        btnFindClick();
        edtFind->clear();
    });
    connect(btnFind, &QPushButton::clicked, this, &TFrmGoFind::btnFindClick);
    connect(btnSelect, &QPushButton::clicked, this, &TFrmGoFind::btnSelectClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(edtFind);
    findRow->addWidget(btnFind);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(criteria);
    layout->addLayout(findRow);
    layout->addWidget(DBGrid);
    layout->addLayout(buttons);
    resize(520, 400);
}

void TFrmGoFind::showEvent(QShowEvent *event)
{
    const IniFile ini(AppFolders::settingsPath());
    bool ok = false;
    int criterion = ini.readString(Section, "0").toInt(&ok);
    // Text that is no number, or a number outside the four ids, falls back to the first criterion:
    // "7" gives 0.
    if (!ok || criterion < 0 || criterion > 3)
        criterion = 0;
    rgFind->button(criterion)->setChecked(true);
    edtFind->setFocus();
    QDialog::showEvent(event);
}

// Accepting and rejecting both pass through here, so the criterion is saved either way. A failed
// save is reported but does not keep the dialog open.
void TFrmGoFind::done(int result)
{
    IniFile ini(AppFolders::settingsPath());
    ini.writeString(Section, "0", QString::number(rgFind->checkedId() < 0 ? 0 : rgFind->checkedId()));
    if (!ini.save())
        Msg::error(this, ini.lastError());
    m_result->removeRows(0, m_result->rowCount());
    QDialog::done(result);
}

void TFrmGoFind::btnFindClick()
{
    const QString text = cleanSearchText(edtFind->text());
    edtFind->setText(text);
    // A blank search leaves the earlier result in the grid.
    if (text.isEmpty())
        return;
    const auto by = SearchBy(rgFind->checkedId());
    if (by == SearchBy::Number) {
        findByNumber(text);
        return;
    }
    QString error;
    const std::optional<QList<FoundMember>> found = findMembers(TDm::ConnectionName, by, text, &error);
    // No value means the search itself failed, and the old rows stay. An empty list means nobody
    // matched: the grid is emptied and the focus does not move to it.
    if (!found) {
        Msg::error(this, error);
        return;
    }
    m_result->removeRows(0, m_result->rowCount());
    for (const FoundMember &m : *found) {
        QList<QStandardItem *> row;
        // The number must stay in column 0, where btnSelectClick() reads it.
        for (const QString &value : {m.gono, m.name, m.tel1, m.handPhone}) {
            auto *item = new QStandardItem(value);
            item->setEditable(false);
            row.append(item);
        }
        m_result->appendRow(row);
    }
    if (!found->isEmpty()) {
        DBGrid->setCurrentIndex(m_result->index(0, 0));
        DBGrid->setFocus();
    }
}

void TFrmGoFind::findByNumber(const QString &text)
{
    const std::optional<QString> gono = searchNumber(text, Dm->DbSetUp->number("ReadEnd"));
    if (!gono) {
        Msg::warning(this, "고객번호를 잘못 입력하였습니다.");
        return;
    }
    if (makeCurrent(*gono))
        accept();
}

void TFrmGoFind::btnSelectClick()
{
    // Without a current row the index is invalid and its row is -1, so nothing happens.
    const int row = DBGrid->currentIndex().row();
    if (row >= 0 && makeCurrent(m_result->item(row, 0)->text()))
        accept();
}

bool TFrmGoFind::makeCurrent(const QString &gono)
{
    QString error;
    const std::optional<qint64> key = memberKeyByNumber(TDm::ConnectionName, gono, &error);
    if (!key) {
        // No key with an empty error means that no member has this number; a filled error means
        // the lookup failed.
        if (error.isEmpty())
            Msg::warning(this, "행당고객번호가 없습니다.");
        else
            Msg::error(this, error);
        return false;
    }
    DataTable *members = Dm->DbGomast;
    // The order is switched before the move and is left so, hence the table stays on IGono after
    // the dialog closes.
    if (!members->setIndexName("IGono") || !members->moveToKey(*key)) {
        Msg::error(this, members->lastError());
        return false;
    }
    return true;
}

} // namespace members
