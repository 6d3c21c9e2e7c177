// The player's-eye check itself: on a small scene of its own, what a player
// could not read or touch is named with its figure, and what is fine is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "scenes/kit.h"
#include "support/player_eye.h"

namespace {

using namespace scenes::kit;

// A camera looking down +z at a wall of labels 6 units away.
void build_wall(engine::Engine& e) {
  camera(e, {0, 0, -6}, {0, 0, 0}, 50);
  must_read(label3d(e, "Fine", "PAY TO", {0, 0.6f, 0}, 0.3f, palette::ink));
  must_read(label3d(e, "Tiny", "Sign here", {0, -0.6f, 0}, 0.05f, palette::ink));
  must_read(label3d(e, "Mirrored", "716", {-1.5f, 0, 0}, {0, 180, 0}, 0.3f, palette::ink));
  must_read(label3d(e, "EdgeOn", "716", {0, 0, 0}, {0, 80, 0}, 0.3f, palette::ink));
  must_read(label3d(e, "Upside", "716", {1.5f, -1.2f, 0}, {0, 0, 180}, 0.3f, palette::ink));
  must_read(label3d(e, "Away", "Code = 1771", {0, 9, 0}, 0.3f, palette::ink));
  engine::GameObject& key = primitive(e, "Key", engine::Mesh::Box, {-1.5f, -1.2f, 0}, {0.6f, 0.6f, 0.2f}, palette::metal);
  key.add<engine::BoxCollider>();
  must_touch(key);
  engine::GameObject& small_key = primitive(e, "SmallKey", engine::Mesh::Box, {0, -1.6f, 0}, {0.2f, 0.1f, 0.1f}, palette::metal);
  small_key.add<engine::BoxCollider>();
  must_touch(small_key);
  // A crate in front of half a label; a label on the plate it lies on.
  must_read(label3d(e, "Behind", "VAULT", {1.5f, 0.6f, 0}, 0.3f, palette::ink));
  primitive(e, "Crate", engine::Mesh::Box, {1.75f, 0.6f, -1.0f}, {0.4f, 0.3f, 0.2f}, palette::wood);
  primitive(e, "Plate", engine::Mesh::Box, {-1.5f, 0.9f, 0.03f}, {1.2f, 0.4f, 0.04f}, palette::paper);
  must_read(label3d(e, "Plated", "GOLD", {-1.5f, 0.9f, 0.0f}, 0.3f, palette::ink));
  // A see-through finger over one label; a paper held up to be dealt with
  // first over another.
  must_read(label3d(e, "Pointed", "NEXT", {1.5f, 1.4f, 0}, 0.3f, palette::ink));
  primitive(e, "Finger", engine::Mesh::Sphere, {1.5f, 1.4f, -1.0f}, glm::vec3(0.3f), glm::vec4(1, 1, 1, 0.9f));
  must_read(label3d(e, "Waiting", "PIN", {-1.5f, 1.6f, 0}, 0.3f, palette::ink));
  primitive(e, "Paper", engine::Mesh::Box, {-1.5f, 1.6f, -1.0f}, {0.8f, 0.4f, 0.01f}, palette::paper)
      .add<PlayerEyeMark>()
      .modal = true;

  engine::GameObject& canvas = screen_canvas(e);
  engine::GameObject& target = e.create("Target");
  ui_button(canvas, target, "Covered", "GO", {0, 1}, {200, -300}, {300, 120});
  ui_button(canvas, target, "Open", "OK", {1, 1}, {-200, -300}, {300, 120});
  ui_image(canvas, "Sticker", {0, 1}, {200, -300}, {200, 100}, palette::gold);
  must_read(ui_text(canvas, "Whisper", "fine print", {0.5f, 1}, {0, -80}, {600, 40}, 20.0f).game_object());
}

std::vector<std::string> look_at(glm::ivec2 screen, engine::ScreenTraits traits = {}) {
  engine::Engine e;
  e.set_screen_size(screen);
  e.set_screen_traits(traits);
  e.add_extra_scene({"EyeWall", build_wall});
  EXPECT_TRUE(e.load_scene_now("EyeWall"));
  testing_support::PlayerEye eye(e);
  e.step(1.0f / 60.0f);
  EXPECT_TRUE(eye.look().empty()) << "the first look only sees where things are";
  // Text stays covered for a few looks before it counts as covered.
  std::vector<std::string> failures;
  for (int i = 0; i < testing_support::PlayerEye::kCoveredLooks; ++i) {
    e.step(1.0f / 60.0f);
    failures = eye.look();
  }
  return failures;
}

// The failures that name this object, joined.
std::string about(const std::vector<std::string>& failures, const std::string& object) {
  std::string out;
  for (const std::string& f : failures) {
    if (f.rfind(object + " ", 0) == 0 || f.rfind(object + ":", 0) == 0) out += f + "\n";
  }
  return out;
}

TEST(PlayerEye, NamesWhatCannotBeReadOrTouchedWithItsFigure) {
  const auto failures = look_at({844, 390});
  const struct {
    const char* object;
    const char* figure;  // a part of the failure; empty: no failure
  } cases[] = {
      {"Fine", ""},
      {"Tiny", "cap height"},
      {"Mirrored", "reads mirrored"},
      {"EdgeOn", "edge-on"},
      {"Upside", "does not read left to right"},
      {"Away", "outside the screen"},
      {"Key", ""},
      {"SmallKey", "touch box"},
      {"Covered", "covered by Sticker"},
      {"Open", ""},
      {"Behind", "covered by Crate in the scene"},
      {"Plated", ""},
      {"Pointed", ""},
      {"Waiting", ""},
      {"Whisper", "cap height"},
  };
  for (const auto& c : cases) {
    const std::string said = about(failures, c.object);
    if (*c.figure == '\0') {
      EXPECT_EQ(said, "") << c.object;
    } else {
      EXPECT_NE(said.find(c.figure), std::string::npos) << c.object << " should fail with \"" << c.figure << "\"; got:\n" << said;
    }
  }
  EXPECT_NE(about(failures, "Tiny").find("px < 10"), std::string::npos) << "the figure and the floor: " << about(failures, "Tiny");
}

TEST(PlayerEye, TheSafeAreaAndThePixelRatioCount) {
  // A notch's inset over the right-hand button, in device pixels at ratio 3:
  // the canvas keeps to the safe area, so the button moves in and stays clear.
  engine::ScreenTraits notch;
  notch.pixel_ratio = 3.0f;
  notch.safe_insets = {141, 0, 141, 0};
  const auto failures = look_at({2532, 1170}, notch);
  EXPECT_EQ(about(failures, "Open"), "");
  EXPECT_NE(about(failures, "Whisper").find("cap height"), std::string::npos) << "CSS px, not device px";
  EXPECT_NE(about(failures, "Tiny").find("cap height"), std::string::npos);
  EXPECT_EQ(about(failures, "Fine"), "");
}

}  // namespace

// A label sliding along with the camera stands still on the screen, but it is
// moving: it is looked at once it rests in the scene, as a player would.
TEST(PlayerEye, LooksAtWhatMovesInTheSceneOnceItRests) {
  engine::Engine e;
  e.set_screen_size({844, 390});
  e.add_extra_scene({"Slide", [](engine::Engine& game) {
                       camera(game, {0, 0, -6}, {0, 0, 0}, 50);
                       must_read(label3d(game, "Sliding", "LOAN", {0, 0, 0}, 0.05f, palette::ink));
                     }});
  ASSERT_TRUE(e.load_scene_now("Slide"));
  testing_support::PlayerEye eye(e);
  engine::Transform& label = e.find("Sliding")->transform();
  engine::Transform& view = engine::Camera::main(e)->game_object().transform();
  for (int i = 0; i < 4; ++i) {
    label.local_position.z += 0.2f;
    view.local_position.z += 0.2f;
    e.step(1.0f / 60.0f);
    EXPECT_TRUE(eye.look().empty()) << "still sliding, frame " << i;
  }
  e.step(1.0f / 60.0f);
  EXPECT_NE(about(eye.look(), "Sliding").find("cap height"), std::string::npos) << "at rest, too small";
}

// A crate over a label hides it only once it stays there a few looks, and
// not while the finger holds it down (the player moves it away at will).
TEST(PlayerEye, ACrateHeldOverALabelHidesItOnlyOnceLetGo) {
  engine::Engine e;
  e.set_screen_size({844, 390});
  e.add_extra_scene({"Carry", [](engine::Engine& game) {
                       camera(game, {0, 0, -6}, {0, 0, 0}, 50);
                       must_read(label3d(game, "Under", "GOLD", {0, 0, 0}, 0.3f, palette::ink));
                       primitive(game, "Crate", engine::Mesh::Box, {0, 0, -1.0f}, {0.6f, 0.4f, 0.2f}, palette::wood);
                     }});
  ASSERT_TRUE(e.load_scene_now("Carry"));
  testing_support::PlayerEye eye(e);
  const glm::vec3 on_crate = engine::Camera::main(e)->world_to_screen({0, 0, -1.0f});
  e.pointer().push_down(glm::vec2(on_crate));
  for (int i = 0; i < 2 * testing_support::PlayerEye::kCoveredLooks; ++i) {
    e.step(1.0f / 60.0f);
    EXPECT_EQ(about(eye.look(), "Under"), "") << "held, look " << i;
  }
  e.pointer().push_up(glm::vec2(on_crate));
  std::vector<std::string> failures;
  for (int i = 0; i < testing_support::PlayerEye::kCoveredLooks + 1; ++i) {
    e.step(1.0f / 60.0f);
    failures = eye.look();
    if (i + 2 < testing_support::PlayerEye::kCoveredLooks) {
      EXPECT_EQ(about(failures, "Under"), "") << "let go, look " << i;
    }
  }
  EXPECT_NE(about(failures, "Under").find("covered by Crate in the scene"), std::string::npos) << about(failures, "Under");
}
