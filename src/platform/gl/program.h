// A linked GLSL ES 3.00 program with its uniform locations looked up once.
// Making one queues its compile and link; whether they worked is asked of
// the driver only when the program is first checked or used, because the
// question waits for the driver to finish. Programs made one after another
// and checked after all are queued build side by side, and the CPU's own
// set-up can run meanwhile. Compile and link errors go to the log (with the
// program's name) and leave the program invalid, so a broken shader shows as
// a missing draw, not a crash.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>

#include "platform/gl/gl.h"

namespace engine {
class Material;
}

namespace engine::gl {

// Attribute slots shared by every program, bound before linking.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kColor = 3,
  kExtra = 4,       // per-vertex extra data (UI: rect-local position, half size)
  kExtra2 = 5,      // UI: corner radius, mode
  kInstanceModel = 6,    // 6..9: model matrix columns (instanced meshes)
  kInstanceNormal = 10,  // 10..12: normal matrix columns
  kInstanceColor = 13,
  kInstanceEmission = 14,
};

class Program {
 public:
  // Now: the compile and link are queued at once. Later: when build() is
  // called or the program is first checked or used (a program the first
  // frame does not draw, kept off its path).
  enum class Build { Now, Later };

  Program() = default;
  Program(std::string name, std::string vertex, std::string fragment, Build when = Build::Now);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  Program(Program&& other) noexcept;
  Program& operator=(Program&& other) noexcept;

  // Queues the compile and link if they are not queued yet.
  void build() const;
  // Whether its status is known (checked, well or not).
  bool checked() const { return checked_; }
  // Queued and not yet checked.
  bool queued() const { return !checked_ && id_ != 0; }
  // Builds if need be and waits for the link: false when it failed.
  bool valid() const;
  GLuint id() const { return valid() ? id_ : 0; }
  const std::string& name() const { return name_; }
  void use() const { glUseProgram(id()); }

  // -1 when the program has no such (active) uniform. Asked of the driver
  // once per name; a name is not copied to be looked up again.
  GLint location(std::string_view uniform) const;
  void set(std::string_view uniform, float v) const;
  void set(std::string_view uniform, int v) const;
  void set(std::string_view uniform, const glm::vec2& v) const;
  void set(std::string_view uniform, const glm::vec3& v) const;
  void set(std::string_view uniform, const glm::vec4& v) const;
  void set(std::string_view uniform, const glm::mat4& v) const;

 private:
  void release();

  std::string name_;
  // Kept until the build is queued.
  mutable std::string vertex_, fragment_;
  mutable GLuint id_ = 0;
  mutable GLuint shaders_[2] = {0, 0};  // kept until checked, for their compile logs
  mutable bool checked_ = true;         // a default-made program has nothing to check
  mutable std::map<std::string, GLint, std::less<>> locations_;  // filled on first look-up
};

// Programs that content registered by shader name (shader_source.h), compiled
// on first use against the vertex stage their source asks for.
class ContentPrograms {
 public:
  // nullptr when the name has no source, or it does not build (warned once).
  const Program* find(const std::string& shader_name);
  // The material's floats and colours, as uniforms of the same names.
  static void apply(const Program& program, const Material& material);

 private:
  std::map<std::string, Program, std::less<>> programs_;
};

}  // namespace engine::gl
