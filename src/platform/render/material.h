// Materials: a shader found by name plus colour, float and texture properties
// ("_Color", "_EmissionColor", "_bwBlend", ...). Plain data; the GL renderer
// reads it. Renderers share a material through a shared_ptr, so a material
// made in code lives as long as the component that holds it.
#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A shader is known by its name. The renderer registers the programs it has;
// headless runs know the names too, so game code behaves the same everywhere.
class Shader {
 public:
  // Returns nullptr (and writes one warning) for a name nobody registered.
  static const Shader* find(const std::string& name);
  static const Shader& standard();  // lit colour, the default for meshes
  static void register_name(const std::string& name);
  static std::vector<std::string> registered_names();
  const std::string& name() const { return name_; }
  explicit Shader(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

class Material {
 public:
  explicit Material(const Shader& shader);
  static std::shared_ptr<Material> make(const Shader& shader) { return std::make_shared<Material>(shader); }
  // A standard lit material of one colour.
  static std::shared_ptr<Material> lit(glm::vec4 color);
  static std::shared_ptr<Material> unlit(glm::vec4 color);

  const Shader& shader() const { return *shader_; }
  const std::string& shader_name() const { return shader_->name(); }

  void set_color(const std::string& property, glm::vec4 value) { colors_[property] = value; ++version_; }
  glm::vec4 get_color(const std::string& property, glm::vec4 fallback = glm::vec4(1.0f)) const;
  void set_float(const std::string& property, float value) { floats_[property] = value; ++version_; }
  float get_float(const std::string& property, float fallback = 0.0f) const;
  bool has_float(const std::string& property) const { return floats_.count(property) != 0; }
  void set_texture(const std::string& property, std::string texture) { textures_[property] = std::move(texture); ++version_; }
  std::string get_texture(const std::string& property) const;

  glm::vec4 color() const { return get_color("_Color"); }
  void set_color(glm::vec4 value) { set_color("_Color", value); }

  const std::map<std::string, glm::vec4>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, std::string>& textures() const { return textures_; }
  unsigned version() const { return version_; }  // changes with every write
  bool transparent() const { return color().a < 0.999f; }

 private:
  const Shader* shader_;
  std::map<std::string, glm::vec4> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::string> textures_;
  unsigned version_ = 0;
};

}  // namespace engine
