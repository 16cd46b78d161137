#pragma once

#include <QDialog>

class QLabel;

namespace app {

// "프로그램 정보": who supports the installation and what it runs on.
class TFrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget *parent = nullptr);

    QLabel *lblOs = nullptr;
    QLabel *lblOwner = nullptr;
    QLabel *lblCompany = nullptr;
    QLabel *lblMemory = nullptr;
    QLabel *lblHome = nullptr;
    QLabel *lblEmail = nullptr;
    QLabel *lblSeller = nullptr;
    QLabel *lblTel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace app
