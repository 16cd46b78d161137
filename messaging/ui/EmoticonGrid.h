#pragma once

#include <QTableWidget>

namespace messaging {

// The ready-made emoticons, 5 across and 11 down; a click offers the cell's text.
class EmoticonGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit EmoticonGrid(QWidget *parent = nullptr);

signals:
    void emoticonChosen(const QString &text);
};

} // namespace messaging
