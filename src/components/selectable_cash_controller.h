// A banknote the player taps to choose a note of a fixed value. Each press on
// its collider (or a call to Clicked) raises CashClicked with the note itself
// as the sender and its value in the record; whoever listens decides what
// the tap means. With no listener a tap does nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Tollbrook {

struct CashClickedEventArgs : engine::EventArgs {
  explicit CashClickedEventArgs(int vAmount) : amount(vAmount) {}
  int amount = 0;
};

class SelectableCashController : public engine::Component {
 public:
  int value = 0;
  // Handlers in the order they subscribed; a Connection unsubscribes.
  engine::Event<CashClickedEventArgs> CashClicked;

  SelectableCashController() { bind("Clicked", [this] { Clicked(); }); }

  void Clicked() { raise(); }
  void on_pointer_down() override { raise(); }

  std::string type_name() const override { return "SelectableCashController"; }

 private:
  void raise() {
    if (CashClicked.subscriber_count() == 0) return;
    CashClicked.raise(this, CashClickedEventArgs(value));
  }
};

}  // namespace Tollbrook
