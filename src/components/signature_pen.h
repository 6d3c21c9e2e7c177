// Whoever owns a signing canvas says here whether a stroke is in progress on
// it, so the check points of that area know whether the finger is drawing.
// The signing desk (DriveThruDrawer) and the drive-through level own one
// each; a component becomes a pen by deriving from SignaturePen as well as
// from its component base. A pen counts while it exists (it lives and dies
// with its scene object).
#pragma once

#include <vector>

namespace Tollbrook {

class SignaturePen {
 public:
  bool mousePressed = false;  // true between the canvas's pen-down and pen-up

  SignaturePen();
  virtual ~SignaturePen();
  SignaturePen(const SignaturePen&) = delete;
  SignaturePen& operator=(const SignaturePen&) = delete;

  // Every pen alive now, oldest first.
  static const std::vector<SignaturePen*>& live();
};

}  // namespace Tollbrook
