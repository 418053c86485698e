// While a long command lets pending events through (so that its windows
// repaint), user input to every other window waits: no key, press or close
// elsewhere may load a file or replace the data under the running command.
#pragma once
#include <QObject>

class QWidget;

class InputGuard : public QObject {
 public:
  // Input to `allowed` and its children still arrives (its own commands must
  // refuse while busy); null lets no input in at all. Installed on the
  // application for the guard's lifetime.
  explicit InputGuard(const QWidget* allowed = nullptr);
  ~InputGuard() override;
  InputGuard(const InputGuard&) = delete;
  InputGuard& operator=(const InputGuard&) = delete;

  // Whether the event type is user input (keys, presses, wheel, closing).
  static bool IsInput(int type);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const QWidget* allowed_;
};
