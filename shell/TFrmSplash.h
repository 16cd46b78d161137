#pragma once

#include <QWidget>

namespace shell {

// Shown while the tables are prepared at start-up.
class TFrmSplash : public QWidget
{
    Q_OBJECT
public:
    TFrmSplash();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace shell
