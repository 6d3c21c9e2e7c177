#include "components/signature_pen.h"

#include "platform/core/engine.h"

namespace Tollbrook {

// The engine's own objects are the list: a pen is always a component too.
std::vector<SignaturePen*> SignaturePen::live(const engine::Engine& game) { return game.find_all<SignaturePen>(); }

}  // namespace Tollbrook
