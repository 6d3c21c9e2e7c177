/*
 * Keeps shader sources in one process-wide map, created on first use. Registering a name again
 * replaces its source in place, so a pointer found earlier then shows the new text.
 */
#include "platform/render/shader_source.h"

#include <map>

#include "platform/render/material.h"

namespace engine {
namespace {
std::map<std::string, ShaderSource>& sources() {
  static std::map<std::string, ShaderSource> registry;
  return registry;
}
}  // namespace

void register_shader_source(const std::string& name, ShaderSource source) {
  Shader::register_name(name);
  sources()[name] = std::move(source);
}

const ShaderSource* find_shader_source(const std::string& name) {
  auto it = sources().find(name);
  return it == sources().end() ? nullptr : &it->second;
}

}  // namespace engine
