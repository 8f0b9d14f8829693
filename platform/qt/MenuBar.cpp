/*
 * Builds a Qt menu bar from a tree of engine menu items, filling submenus by recursion. The
 * actions and menus are owned through Qt parents and go when the bar does.
 */
#include "platform/qt/MenuBar.h"

#include <QMenu>

#include "platform/Text.h"

namespace platform::qt {

namespace {

QString MenuText(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

QAction* CommandAction(const MenuItem& item, WindowHandle window, QObject* parent) {
    auto* action = new QAction(MenuText(item.text), parent);
    const uint32_t id = item.id;
    // Handle and id are captured by value, so the action does not need the MenuItem once the bar
    // is built.
    QObject::connect(action, &QAction::triggered, [window, id] { PostMessage(window, WM_COMMAND, id, 0); });
    return action;
}

// Subitems are tested first: an item that has them becomes a submenu whatever its id, and a leaf
// with id 0 becomes a separator.
void AddItems(QMenu* menu, const std::vector<MenuItem>& items, WindowHandle window) {
    for (const MenuItem& item : items) {
        if (!item.items.empty())
            AddItems(menu->addMenu(MenuText(item.text)), item.items, window);
        else if (item.id == 0)
            menu->addSeparator();
        else
            menu->addAction(CommandAction(item, window, menu));
    }
}

}  // namespace

QMenuBar* BuildMenuBar(const Menu& menu, WindowHandle window, QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    // At the top level a leaf with id 0 is left out.
    for (const MenuItem& item : menu) {
        if (!item.items.empty())
            AddItems(bar->addMenu(MenuText(item.text)), item.items, window);
        else if (item.id != 0)
            bar->addAction(CommandAction(item, window, bar));
    }
    return bar;
}

}  // namespace platform::qt
