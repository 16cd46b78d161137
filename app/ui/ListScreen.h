#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace app {

class DataGrid;
class DataSource;

// The skeleton of a list screen, laid out on a widget: the screen itself, or one
// panel of a screen of several lists. A row of buttons sits above a read-only
// grid; on the grid Insert adds, Enter edits, Delete removes, Space searches
// (where the list can; otherwise the grid keeps its own Space) and Esc closes
// the window. Edit and remove do nothing on an empty list; remove asks first.
class ListScreen : public QObject
{
    Q_OBJECT
public:
    struct Config
    {
        DataSource *source = nullptr;
        QStringList fields = {}; // the grid's columns in order; empty shows every visible field
        // Usually an entry form's appendNew and editCurrent.
        std::function<void(QWidget *parent)> add = {};
        std::function<void(QWidget *parent)> edit = {};
        QString removeQuestion = {};
        // Tells the operator why the current row may not go; empty lets every row go.
        std::function<bool(QWidget *parent)> mayRemove = {};
        std::function<void()> search = {};
    };

    ListScreen(const Config &config, QWidget *area);

    DataGrid *grid() const { return m_grid; }
    // A button of the row. It takes no focus, so the keys stay with the grid;
    // "\r\n" in the hint breaks its line.
    QPushButton *addButton(const QString &caption, const QString &hint, const std::function<void()> &action);

    void add();
    void edit();
    void remove();

private:
    QWidget *window() const;

    Config m_config;
    QWidget *m_area = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    DataGrid *m_grid = nullptr;
};

} // namespace app
