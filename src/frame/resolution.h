// Fixes the reference resolution of the screen canvas on its own object.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas.h"

class Resolution : public engine::Component {
 protected:
  void start() override;

 private:
  engine::Ref<engine::CanvasScaler> canvasScaler;
};
