/*
 * Keeps one table of shaders by name for the whole process and answers materials' property
 * lookups. The table fills with the built-in names on first use, and register_name() adds to it.
 * Entries are never removed, so the pointers that find() hands out and materials store stay valid
 * while the table lives.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <mutex>

#include "platform/base/log.h"

namespace engine {
namespace {
std::map<std::string, std::unique_ptr<Shader>>& shader_registry() {
  static std::map<std::string, std::unique_ptr<Shader>> registry = [] {
    std::map<std::string, std::unique_ptr<Shader>> r;
    for (const char* name : {"Standard", "Unlit/Color", "Unlit/Texture", "Sprites/Default", "UI/Default",
                             "Particles/Standard Unlit", "Text"}) {
      r.emplace(name, std::make_unique<Shader>(name));
    }
    return r;
  }();
  return registry;
}
}  // namespace

const Shader* Shader::find(const std::string& name) {
  auto& r = shader_registry();
  auto it = r.find(name);
  if (it == r.end()) {
    Log::warning("Shader '" + name + "' not found");
    return nullptr;
  }
  return it->second.get();
}

// at() would throw on a missing name, so "Standard" must stay in the built-in list.
const Shader& Shader::standard() { return *shader_registry().at("Standard"); }

void Shader::register_name(const std::string& name) {
  auto& r = shader_registry();
  // A name already present keeps its Shader, since materials may point to it.
  if (!r.count(name)) r.emplace(name, std::make_unique<Shader>(name));
}

std::vector<std::string> Shader::registered_names() {
  std::vector<std::string> out;
  for (auto& [name, s] : shader_registry()) out.push_back(name);
  return out;
}

Material::Material(const Shader& shader) : shader_(&shader) {}

std::shared_ptr<Material> Material::lit(glm::vec4 color) {
  auto m = make(Shader::standard());
  m->set_color(color);
  return m;
}

std::shared_ptr<Material> Material::unlit(glm::vec4 color) {
  // The result of find() is used without a null check, which relies on this name being built in.
  auto m = make(*Shader::find("Unlit/Color"));
  m->set_color(color);
  return m;
}

glm::vec4 Material::get_color(const std::string& property, glm::vec4 fallback) const {
  // find() rather than operator[], so reading an unset property does not add it.
  auto it = colors_.find(property);
  return it == colors_.end() ? fallback : it->second;
}

float Material::get_float(const std::string& property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

std::string Material::get_texture(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? std::string() : it->second;
}

}  // namespace engine
