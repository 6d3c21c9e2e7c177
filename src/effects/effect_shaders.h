// The three screen-effect shaders, registered under their names the first
// time an effect needs them (also in headless runs, where nothing draws).
#pragma once

void register_effect_shaders();
