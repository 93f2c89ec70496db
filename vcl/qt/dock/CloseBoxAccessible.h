// A floating bar's close box as a screen reader sees it: a button "Close" of the bar, whose
// press closes the bar for good as a click does. It is not a widget of its own (the bar
// draws it), so it is described here apart, and only while the bar floats.
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

namespace vcl {

class TDockableBar;

class CloseBoxAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit CloseBoxAccessible(TDockableBar* bar);

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::PushButton; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<TDockableBar> bar_;
};

}  // namespace vcl
