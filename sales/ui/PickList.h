#pragma once

#include "app/ui/DataGrid.h"

#include <functional>

namespace sales {

// A list that floats over a dialog under the box it serves: Enter or a
// double-click picks the current row, Esc hides it and gives the focus back to
// the box, and leaving it for another box hides it.
class PickList : public app::DataGrid
{
    Q_OBJECT
public:
    PickList(app::DataSource *source, QWidget *dialog, const std::function<void()> &picked);

    void showUnder(QWidget *box);
    void hideToBox();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QWidget *m_box = nullptr;
};

} // namespace sales
