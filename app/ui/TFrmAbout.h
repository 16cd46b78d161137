#pragma once

#include <QDialog>

class QLabel;

// "프로그램 정보": who supports the installation and what it runs on.
class TFrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget *parent = nullptr);

    QLabel *lblOs, *lblOwner, *lblCompany, *lblMemory, *lblHome, *lblEmail, *lblSeller, *lblTel;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
