// Fails when a file includes a header of a layer above its own.
//
//   check_layers ROOT    (the repository; run by ctest as layer_includes)
//
// The layers, lowest first; a file may include its own layer and those below:
//   platform/base                         the log
//   platform/store, platform/input        below the core, which owns them
//   platform/core, platform/audio         objects, frame loop; the engine's sound
//   platform/<any other>                  the facilities (physics, ui, render, ...)
//   platform/gl                           the renderer          } backends: only the
//   platform/sdl, platform/web            native and browser    } app, bench, web/,
//                                                                  tests/render and each other
//   frame, components, levels, effects    game logic
//   scenes                                scene content
//   app                                   the program
// Tests sit at the layer of the module they test (tests/core at platform/core,
// tests/frame at frame); tests/levels play through the app's game set-up and
// tests/render draws whole scenes, so those may include anything. A header of tests/support is as high as what it includes.
// bench/ and web/ hold programs: they sit with the app.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
  std::string name;
  int rank = 0;
  bool backend = false;       // gl, sdl, web
  bool uses_backends = false;  // may include them
};

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string first_dirs(const std::string& path, int count) {
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    at = path.find('/', at);
    if (at == std::string::npos) return path;
    ++at;
  }
  return path.substr(0, at - 1);
}

// The layer of a path under src/.
Layer source_layer(const std::string& path) {
  if (starts_with(path, "platform/")) {
    const std::string module = first_dirs(path, 2);
    if (module == "platform/base") return {module, 0};
    if (module == "platform/store" || module == "platform/input") return {module, 1};
    if (module == "platform/core" || module == "platform/audio") return {module, 2};
    if (module == "platform/gl") return {module, 4, true, true};
    if (module == "platform/sdl" || module == "platform/web") return {module, 5, true, true};
    return {module, 3};
  }
  const std::string top = first_dirs(path, 1);
  if (top == "frame" || top == "components" || top == "levels" || top == "effects") return {top, 6};
  if (top == "scenes") return {top, 7};
  return {top, 8, false, top == "app"};
}

Layer program_layer(const std::string& name) { return {name, 8, false, true}; }

class Checker {
 public:
  explicit Checker(fs::path root) : root_(std::move(root)) {}

  int run() {
    for (const char* top : {"src", "tests", "bench", "web"}) {
      const fs::path dir = root_ / top;
      if (!fs::is_directory(dir)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && is_code(entry.path())) files_.push_back(entry.path());
      }
    }
    std::sort(files_.begin(), files_.end());
    int wrong = 0;
    for (const fs::path& file : files_) {
      const std::optional<Layer> own = layer_of_file(relative(file));
      if (!own) continue;
      for (const auto& [line, target] : includes(file)) {
        const std::optional<Layer> used = layer_of_include(file, target);
        if (!used || allowed(*own, *used)) continue;
        std::cerr << relative(file) << ":" << line << ": " << own->name << " may not include \"" << target
                  << "\" (" << used->name << ")\n";
        ++wrong;
      }
    }
    std::cerr << "layers: " << files_.size() << " files read, " << wrong << " wrong includes\n";
    return wrong == 0 ? 0 : 1;
  }

 private:
  static bool is_code(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
  }

  std::string relative(const fs::path& p) const { return fs::relative(p, root_).generic_string(); }

  static std::vector<std::pair<int, std::string>> includes(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::pair<int, std::string>> out;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      if (std::regex_search(text, m, include)) out.emplace_back(line, m[1].str());
    }
    return out;
  }

  // The layer a file sits in; none for a shared test header (see derived()).
  std::optional<Layer> layer_of_file(const std::string& path) const {
    if (starts_with(path, "src/")) return source_layer(path.substr(4));
    if (starts_with(path, "bench/") || starts_with(path, "web/")) return program_layer(first_dirs(path, 1));
    if (!starts_with(path, "tests/")) return std::nullopt;
    const std::string module = first_dirs(path.substr(6), 1);
    if (module == "support") return std::nullopt;
    if (module == "render") return Layer{"tests/render", 8, false, true};
    if (module == "levels") return Layer{"tests/levels", 8};  // levels play through the game set-up
    if (fs::is_directory(root_ / "src/platform" / module)) return source_layer("platform/" + module + "/");
    if (fs::is_directory(root_ / "src" / module)) return source_layer(module + "/");
    return Layer{"tests/" + module, 8};
  }

  // The layer an include names: a header of src/, or a shared test header;
  // none for a header beside the file (its own module) or outside the tree.
  std::optional<Layer> layer_of_include(const fs::path& from, const std::string& target) {
    if (fs::exists(root_ / "src" / target)) return source_layer(target);
    fs::path shared = root_ / "tests" / target;
    if (!starts_with(target, "support/") || !fs::exists(shared)) shared = from.parent_path() / target;
    if (fs::exists(shared) && starts_with(relative(fs::weakly_canonical(shared)), "tests/support/")) {
      return derived(fs::weakly_canonical(shared));
    }
    return std::nullopt;
  }

  // A shared test header is as high as the highest layer it includes.
  std::optional<Layer> derived(const fs::path& header) {
    const std::string key = relative(header);
    if (auto it = derived_.find(key); it != derived_.end()) return it->second;
    derived_[key] = std::nullopt;  // a cycle of shared headers adds nothing
    std::optional<Layer> top;
    bool backend = false;
    for (const auto& [line, target] : includes(header)) {
      const std::optional<Layer> used = layer_of_include(header, target);
      if (!used) continue;
      backend = backend || used->backend;
      if (!top || used->rank > top->rank) top = Layer{key + " via " + used->name, used->rank};
    }
    if (top) top->backend = backend;
    derived_[key] = top;
    return top;
  }

  static bool allowed(const Layer& own, const Layer& used) {
    if (used.rank > own.rank) return false;
    if (used.backend && !own.uses_backends) return false;
    // The native and the browser backend never include each other.
    if (own.backend && used.backend && used.rank == own.rank && used.name != own.name) return false;
    return true;
  }

  fs::path root_;
  std::vector<fs::path> files_;
  std::map<std::string, std::optional<Layer>> derived_;
};

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 2 || !fs::is_directory(argv[1])) {
    std::cerr << "usage: check_layers ROOT\n";
    return 2;
  }
  return Checker(fs::canonical(argv[1])).run();
} catch (const std::exception& e) {
  // A tree that cannot be read (a file gone mid-walk, no permission) fails the check.
  std::cerr << "check_layers: " << e.what() << "\n";
  return 2;
}
