// Whoever owns a signing canvas says here whether a stroke is in progress on
// it, so the check points of that area know whether the finger is drawing.
// The signing desk (DriveThruDrawer) and the drive-through level own one
// each; a component becomes a pen by deriving from SignaturePen as well as
// from its component base. A pen counts while its component is in its
// engine's scene; another engine's pens never count.
#pragma once

#include <vector>

namespace engine {
class Engine;
}

namespace Tollbrook {

class SignaturePen {
 public:
  bool mousePressed = false;  // true between the canvas's pen-down and pen-up

  SignaturePen() = default;
  virtual ~SignaturePen() = default;
  SignaturePen(const SignaturePen&) = delete;
  SignaturePen& operator=(const SignaturePen&) = delete;

  // Every pen of this engine now, in scene order.
  static std::vector<SignaturePen*> live(const engine::Engine& game);
};

}  // namespace Tollbrook
