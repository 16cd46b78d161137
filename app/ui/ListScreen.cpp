/*
 * Lays out a button row above a grid on the given area and ties both to the callbacks in Config.
 * The grid's keys call add, edit and remove, which check the table where needed and then pass the
 * top-level window on as the parent for dialogs.
 */
#include "app/ui/ListScreen.h"

#include "app/core/DataSource.h"
#include "app/core/DataTable.h"
#include "app/ui/DataGrid.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

ListScreen::ListScreen(const Config &config, QWidget *area) : QObject(area), m_config(config), m_area(area)
{
    m_grid = new DataGrid(area);
    m_grid->setDataSource(config.source);
    if (!config.fields.isEmpty())
        m_grid->showFields(config.fields);
    // The order must match the members of ListActions: add, edit, remove, close, search.
    KeyboardFilter::installListKeys(m_grid, {[this] { add(); }, [this] { edit(); }, [this] { remove(); },
                                             [this] { window()->close(); }, config.search});
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    auto *layout = new QVBoxLayout(area);
    layout->addLayout(m_buttons);
    layout->addWidget(m_grid);
}

QPushButton *ListScreen::addButton(const QString &caption, const QString &hint,
                                   const std::function<void()> &action)
{
    auto *button = new QPushButton(caption, m_area);
    button->setToolTip(QString(hint).replace("\r\n", "\n"));
    button->setFocusPolicy(Qt::NoFocus);
    // The stretch stays last, so buttons line up from the left in the order added: with two
    // present the count is 3 and the next goes to index 2.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

QWidget *ListScreen::window() const
{
    return m_area->window();
}

void ListScreen::add()
{
    m_config.add(window());
}

void ListScreen::edit()
{
    if (!m_grid->table()->isEmpty())
        m_config.edit(window());
}

void ListScreen::remove()
{
    DataTable *table = m_grid->table();
    if (table->isEmpty() || (m_config.mayRemove && !m_config.mayRemove(window())))
        return;
    // A declined question short-circuits, so nothing is deleted and no error appears.
    if (Msg::question(window(), m_config.removeQuestion) && !table->remove())
        Msg::error(window(), table->lastError());
}

} // namespace app
