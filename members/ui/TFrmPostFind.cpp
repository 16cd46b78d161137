#include "members/ui/TFrmPostFind.h"

#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QVBoxLayout>

using namespace app;

namespace members {

TFrmPostFind::TFrmPostFind(QSqlQueryModel *result, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle("우편번호 찾기(선택 후 엔터를 누르세요)");
    const QStringList labels{"우편번호", "시도", "시군구", "읍면동", "리", "도서", "번지", "대량발송처"};
    for (int c = 0; c < labels.size(); ++c) // the first columns of postalColumns()
        result->setHeaderData(c, Qt::Horizontal, labels[c]);

    DBGrid = new DataGrid(this);
    DBGrid->setModel(result);
    DBGrid->setColumnHidden(postalColumns().indexOf("Num"), true);
    DBGrid->resizeColumnsToContents();
    if (result->rowCount() > 0)
        DBGrid->selectionModel()->setCurrentIndex(result->index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                           QItemSelectionModel::Rows);
    KeyboardFilter::installListKeys(DBGrid, {{}, [this] { choose(); }, {}, [this] { reject(); }});
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFrmPostFind::choose);

    btnOk = new QPushButton("선택", this);
    btnCancel = new QPushButton("취소", this);
    // Enter belongs to the grid; the buttons are for the mouse.
    for (QPushButton *b : {btnOk, btnCancel}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    connect(btnOk, &QPushButton::clicked, this, &TFrmPostFind::choose);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid);
    layout->addLayout(buttons);
    resize(640, 360);
    DBGrid->setFocus();
}

void TFrmPostFind::choose()
{
    if (chosenRow() >= 0)
        accept();
}

int TFrmPostFind::chosenRow() const
{
    return DBGrid->currentIndex().row();
}

std::optional<PostalRow> lookUpPostalCode(QWidget *parent, const QString &placeName)
{
    QString error;
    if (!searchPostalCodes(Dm->QrAnalyze, placeName, &error)) {
        Msg::error(parent, error);
        return std::nullopt;
    }
    std::optional<PostalRow> chosen;
    if (Dm->DsAnalyze->rowCount() == 0) {
        Msg::information(parent, "자료가 없습니다.");
    } else {
        TFrmPostFind dialog(Dm->DsAnalyze, parent);
        if (dialog.exec() == QDialog::Accepted)
            chosen = postalRowAt(Dm->DsAnalyze, dialog.chosenRow());
    }
    Dm->QrAnalyze->close();
    return chosen;
}

} // namespace members
