#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace app {

// Which menu items open which screens. Each subsystem registers its own; the
// main window enables an item once something opens it. Items are named by
// their menu object names ("menuCustomer").
class ScreenRegistry
{
public:
    using Opener = std::function<void(QWidget *parent)>;

    void add(const QString &menuItem, Opener opener);
    // A modal screen made, run and destroyed at each choice of the item.
    template <class Screen> void addModal(const QString &menuItem)
    {
        add(menuItem, [](QWidget *parent) {
            Screen screen(parent);
            screen.exec();
        });
    }
    // Empty when nothing opens the item.
    Opener opener(const QString &menuItem) const { return m_openers.value(menuItem); }

private:
    QHash<QString, Opener> m_openers;
};

} // namespace app
