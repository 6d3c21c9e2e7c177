#include "platform/gl/program.h"

#include <glm/gtc/type_ptr.hpp>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/gl/shaders.h"
#include "platform/render/material.h"
#include "platform/render/shader_source.h"

namespace engine::gl {
namespace {

// The compiler's or linker's message for a shader or program.
template <class GetValue, class GetLog>
std::string info_log(GLuint id, GetValue get_value, GetLog get_log) {
  GLint length = 0;
  get_value(id, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> info(static_cast<size_t>(length > 1 ? length : 1));
  get_log(id, length, nullptr, info.data());
  return info.data();
}

GLuint compile(GLenum stage, const std::string& source, const std::string& name) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    Log::warning("Shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 ") does not compile: " + info_log(shader, glGetShaderiv, glGetShaderInfoLog));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program::Program(const std::string& name, const std::string& vertex, const std::string& fragment) : name_(name) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, name);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  const std::pair<GLuint, const char*> attributes[] = {
      {kPosition, "a_position"}, {kNormal, "a_normal"}, {kUv, "a_uv"}, {kColor, "a_color"},
      {kExtra, "a_extra"}, {kExtra2, "a_extra2"}, {kInstanceModel, "i_model"}, {kInstanceNormal, "i_normal"},
      {kInstanceColor, "i_color"}, {kInstanceEmission, "i_emission"}};
  for (auto [slot, attribute] : attributes) glBindAttribLocation(program, slot, attribute);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::warning("Shader '" + name + "' does not link: " + info_log(program, glGetProgramiv, glGetProgramInfoLog));
    glDeleteProgram(program);
    return;
  }
  id_ = program;
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

Program::Program(Program&& other) noexcept
    : name_(std::move(other.name_)), id_(std::exchange(other.id_, 0)), locations_(std::move(other.locations_)) {}

Program& Program::operator=(Program&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    name_ = std::move(other.name_);
    id_ = std::exchange(other.id_, 0);
    locations_ = std::move(other.locations_);
  }
  return *this;
}

GLint Program::location(const std::string& uniform) const {
  if (!id_) return -1;
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const GLint where = glGetUniformLocation(id_, uniform.c_str());
  locations_.emplace(uniform, where);
  return where;
}

void Program::set(const std::string& u, float v) const { glUniform1f(location(u), v); }
void Program::set(const std::string& u, int v) const { glUniform1i(location(u), v); }
void Program::set(const std::string& u, const glm::vec2& v) const { glUniform2fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(const std::string& u, const glm::vec3& v) const { glUniform3fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(const std::string& u, const glm::vec4& v) const { glUniform4fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(const std::string& u, const glm::mat4& v) const {
  glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(v));
}

const Program* ContentPrograms::find(const std::string& shader_name) {
  auto it = programs_.find(shader_name);
  if (it == programs_.end()) {
    const ShaderSource* source = find_shader_source(shader_name);
    if (!source) return nullptr;
    const char* vertex =
        source->stage == ShaderSource::Stage::FullScreen ? shaders::kFullScreenVertex : shaders::kUiVertex;
    it = programs_.emplace(shader_name, Program(shader_name, vertex, source->fragment)).first;
  }
  return it->second.valid() ? &it->second : nullptr;
}

void ContentPrograms::apply(const Program& program, const Material& material) {
  for (const auto& [name, value] : material.floats()) program.set(name, value);
  for (const auto& [name, value] : material.colors()) program.set(name, value);
}

}  // namespace engine::gl
