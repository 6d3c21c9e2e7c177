/*
 * Takes GLSL text through compile, link and check, and writes uniforms to the result. build queues
 * the work and drops the source; valid builds if needed, waits for the link once, logs failures
 * and frees the shaders. id, use and location go through valid, so a program kept for later builds
 * itself on first use. ContentPrograms keeps programs by shader name. The build state is mutable
 * because these calls are const.
 */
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
  // GL's length counts the closing zero and is 0 when there is no log; the buffer then holds one
  // zero byte, so the result is an empty string.
  GLint length = 0;
  get_value(id, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> info(static_cast<size_t>(length > 1 ? length : 1));
  get_log(id, length, nullptr, info.data());
  return info.data();
}

// Asks for no status here, as that would wait for the compiler; valid() asks later.
GLuint compile(GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

}  // namespace

Program::Program(std::string name, std::string vertex, std::string fragment, Build when)
    : name_(std::move(name)), vertex_(std::move(vertex)), fragment_(std::move(fragment)), checked_(false) {
  if (when == Build::Now) build();
}

void Program::build() const {
  if (id_ || checked_) return;
  shaders_[0] = compile(GL_VERTEX_SHADER, vertex_);
  shaders_[1] = compile(GL_FRAGMENT_SHADER, fragment_);
  // glShaderSource has copied the text, so both strings can give their memory back.
  vertex_.clear();
  vertex_.shrink_to_fit();
  fragment_.clear();
  fragment_.shrink_to_fit();
  id_ = glCreateProgram();
  glAttachShader(id_, shaders_[0]);
  glAttachShader(id_, shaders_[1]);
  const std::pair<GLuint, const char*> attributes[] = {
      {kPosition, "a_position"}, {kNormal, "a_normal"}, {kUv, "a_uv"}, {kColor, "a_color"},
      {kExtra, "a_extra"}, {kExtra2, "a_extra2"}, {kInstanceModel, "i_model"}, {kInstanceNormal, "i_normal"},
      {kInstanceColor, "i_color"}, {kInstanceEmission, "i_emission"}};
  // Slots take effect at the link, so this must come before it; a name the shaders lack is
  // ignored. A matrix fills one slot per column: i_model at 6 takes 6 to 9, hence i_normal at 10.
  for (auto [slot, attribute] : attributes) glBindAttribLocation(id_, slot, attribute);
  glLinkProgram(id_);
}

bool Program::valid() const {
  if (!checked_) {
    build();
    // Set whatever the outcome, so a failed program is not built or logged again.
    checked_ = true;
    // One question for the whole build: a failed compile fails the link too.
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    // A lost context has no program and no log to give (a browser's WebGL
    // may even fail on asking): nothing to report, the context is made again.
    if (!ok && glIsProgram(id_)) {
      for (GLuint shader : shaders_) {
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled) continue;
        Log::warning("Shader '" + name_ + "' (" + (shader == shaders_[0] ? "vertex" : "fragment") +
                     ") does not compile: " + info_log(shader, glGetShaderiv, glGetShaderInfoLog));
      }
      Log::warning("Shader '" + name_ + "' does not link: " + info_log(id_, glGetProgramiv, glGetProgramInfoLog));
    }
    if (!ok) {
      glDeleteProgram(id_);
      id_ = 0;
    }
    // A linked program no longer needs its shader objects; while still attached they are only
    // marked, and go when the program does.
    for (GLuint& shader : shaders_) {
      glDeleteShader(shader);
      shader = 0;
    }
  }
  return id_ != 0;
}

// Leaves the ids as they are, so the caller must overwrite them or be the destructor.
void Program::release() {
  for (GLuint shader : shaders_) {
    if (shader) glDeleteShader(shader);
  }
  if (id_) glDeleteProgram(id_);
}

Program::~Program() { release(); }

// The moved-from program ends with id 0 and checked_ true, like a default-made one, so valid() on
// it gives false rather than building from emptied sources.
Program::Program(Program&& other) noexcept
    : name_(std::move(other.name_)),
      vertex_(std::move(other.vertex_)),
      fragment_(std::move(other.fragment_)),
      id_(std::exchange(other.id_, 0)),
      shaders_{std::exchange(other.shaders_[0], 0), std::exchange(other.shaders_[1], 0)},
      checked_(std::exchange(other.checked_, true)),
      locations_(std::move(other.locations_)) {}

Program& Program::operator=(Program&& other) noexcept {
  if (this != &other) {
    release();
    name_ = std::move(other.name_);
    vertex_ = std::move(other.vertex_);
    fragment_ = std::move(other.fragment_);
    id_ = std::exchange(other.id_, 0);
    shaders_[0] = std::exchange(other.shaders_[0], 0);
    shaders_[1] = std::exchange(other.shaders_[1], 0);
    checked_ = std::exchange(other.checked_, true);
    locations_ = std::move(other.locations_);
  }
  return *this;
}

GLint Program::location(std::string_view uniform) const {
  if (!valid()) return -1;
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  std::string name(uniform);
  // A name that is not found is cached as -1 too, and glUniform calls ignore -1, so setting a
  // uniform the shader does not use does nothing.
  const GLint where = glGetUniformLocation(id_, name.c_str());
  locations_.emplace(std::move(name), where);
  return where;
}

// glUniform writes to the program in use, so use() must come before any set().
void Program::set(std::string_view u, float v) const { glUniform1f(location(u), v); }
void Program::set(std::string_view u, int v) const { glUniform1i(location(u), v); }
void Program::set(std::string_view u, const glm::vec2& v) const { glUniform2fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(std::string_view u, const glm::vec3& v) const { glUniform3fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(std::string_view u, const glm::vec4& v) const { glUniform4fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(std::string_view u, const glm::mat4& v) const {
  glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(v));
}

const Program* ContentPrograms::find(const std::string& shader_name) {
  auto it = programs_.find(shader_name);
  if (it == programs_.end()) {
    const ShaderSource* source = find_shader_source(shader_name);
    if (!source) return nullptr;
    const char* vertex =
        source->stage == ShaderSource::Stage::FullScreen ? shaders::kFullScreenVertex : shaders::kUiVertex;
    // Map nodes do not move, so the pointer returned stays good as programs are added. A failed
    // build stays in the map, while a name without source is searched for again on each call.
    it = programs_.emplace(shader_name, Program(shader_name, vertex, source->fragment)).first;
  }
  return it->second.valid() ? &it->second : nullptr;
}

void ContentPrograms::apply(const Program& program, const Material& material) {
  for (const auto& [name, value] : material.floats()) program.set(name, value);
  for (const auto& [name, value] : material.colors()) program.set(name, value);
}

}  // namespace engine::gl
