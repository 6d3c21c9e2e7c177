/*
 * Sets a 1920 by 1080 reference size once, at start, if its object has a canvas scaler.
 */
#include "frame/resolution.h"

#include "platform/base/log.h"
#include "platform/core/game_object.h"

void Resolution::start() {
  canvasScaler = game_object().get<engine::CanvasScaler>();
  if (engine::CanvasScaler* scaler = canvasScaler.get()) scaler->reference_resolution = {1920.0f, 1080.0f};
  engine::Log::info("Screen Resized");
}
