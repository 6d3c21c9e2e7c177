// The game's money look for a particle system: green banknotes thrown up that
// tumble and fall (the cash machine's payout).
#pragma once

#include "platform/render/particles.h"

// Sets the fields of a system (call before it plays).
void money_burst(engine::ParticleSystem& system);
