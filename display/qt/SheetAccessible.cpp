/*
 * Presents a sheet's tab bar to assistive tools as a list of page tabs. The installed factory
 * makes the bar's interface when Qt asks for one, and child() then makes the tabs' interfaces on
 * first request. Those are registered with QAccessible, and the bar keeps their ids. A tab's
 * interface holds only the bar and an index and reads the rest from the QTabBar when asked, so a
 * changed caption or state needs no update here.
 */
#include "display/qt/SheetAccessible.h"

#include <QTabBar>

#include "display/qt/ControlView.h"

namespace qtdisplay {
namespace {

// Stands for a position, not for a particular tab: if tabs are moved or removed, it describes
// whichever tab is now at its index.
class TabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TabAccessible(SheetTabBarAccessible& bar, int index) : bar_(bar), index_(index) {}

  // The bar is tested first because Bar() has no widget to give once the bar is gone. After one of
  // three tabs is removed, index 2 is no longer valid.
  bool isValid() const override { return bar_.isValid() && index_ < bar_.Bar()->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return bar_.window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return &bar_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return QString();
    const QTabBar* tabs = bar_.Bar();
    switch (t) {
      case QAccessible::Name: {
        const QString name = tabs->accessibleTabName(index_);
        return name.isEmpty() ? WithoutMnemonic(tabs->tabText(index_).toStdString()) : name;
      }
      case QAccessible::Description: return tabs->tabToolTip(index_);
      default: return QString();
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return QRect();
    const QTabBar* tabs = bar_.Bar();
    const QRect local = tabs->tabRect(index_);
    // tabRect is relative to the bar, while accessible rectangles are in screen coordinates.
    return QRect(tabs->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    const QTabBar* tabs = bar_.Bar();
    const bool current = tabs->currentIndex() == index_;
    state.selectable = true;
    state.selected = current;
    state.focusable = tabs->focusPolicy() != Qt::NoFocus;
    state.focused = current && tabs->hasFocus();
    state.disabled = !tabs->isTabEnabled(index_);
    state.invisible = !tabs->isVisible() || !tabs->isTabVisible(index_);
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast comes before the pointer turns into void*, since the second base lies at another
    // address within the object.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid()) bar_.Bar()->setCurrentIndex(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  SheetTabBarAccessible& bar_;
  int index_;
};

QAccessibleInterface* SheetTabBarFactory(const QString& class_name, QObject* object) {
  // This is the meta-object's full class name, so renaming the class or its namespace must change
  // it too. Returning nullptr leaves other classes to the other factories.
  if (class_name != QLatin1StringView("qtdisplay::SheetTabBar")) return nullptr;
  auto* bar = qobject_cast<QTabBar*>(object);
  return bar ? new SheetTabBarAccessible(bar) : nullptr;
}

}  // namespace

void InstallSheetAccessibility() {
  // A function's static is initialised once, however many tab bars call this.
  static const bool installed = [] {
    QAccessible::installFactory(&SheetTabBarFactory);
    return true;
  }();
  (void)installed;
}

SheetTabBarAccessible::SheetTabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}

SheetTabBarAccessible::~SheetTabBarAccessible() {
  // The tabs hold a reference to this bar, so they must not outlive it.
  for (QAccessible::Id id : tabs_) QAccessible::deleteAccessibleInterface(id);
}

QTabBar* SheetTabBarAccessible::Bar() const { return static_cast<QTabBar*>(widget()); }

int SheetTabBarAccessible::childCount() const { return Bar()->count(); }

QAccessibleInterface* SheetTabBarAccessible::child(int index) const {
  // Also catches the -1 that currentIndex() gives for a bar without tabs, which focusChild() and
  // text() pass on unchecked.
  if (index < 0 || index >= Bar()->count()) return nullptr;
  // Fills every gap up to the index, so that a place in tabs_ is the tab's index: asking first for
  // child 2 makes 0, 1 and 2. Entries beyond a shrunken count stay and report themselves invalid.
  while (static_cast<int>(tabs_.size()) <= index) {
    auto* tab = new TabAccessible(*const_cast<SheetTabBarAccessible*>(this), static_cast<int>(tabs_.size()));
    tabs_.push_back(QAccessible::registerAccessibleInterface(tab));
  }
  return QAccessible::accessibleInterface(tabs_[static_cast<std::size_t>(index)]);
}

int SheetTabBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
  // Finds only tabs that child() has already made.
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (QAccessible::accessibleInterface(tabs_[i]) == child) return static_cast<int>(i);
  }
  return -1;
}

QAccessibleInterface* SheetTabBarAccessible::childAt(int x, int y) const {
  const int index = Bar()->tabAt(Bar()->mapFromGlobal(QPoint(x, y)));
  return index >= 0 ? child(index) : nullptr;
}

QAccessibleInterface* SheetTabBarAccessible::focusChild() const {
  // Agrees with the tabs' own focused state: the current tab, and only while the bar has the
  // focus.
  return Bar()->hasFocus() ? child(Bar()->currentIndex()) : nullptr;
}

QString SheetTabBarAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name && Bar()->accessibleName().isEmpty()) {
    // The bar is called after the tab it shows.
    if (QAccessibleInterface* current = child(Bar()->currentIndex())) return current->text(t);
  }
  // Reached for a name when one was set on the bar itself, or when no tab is current.
  return QAccessibleWidget::text(t);
}

}  // namespace qtdisplay
