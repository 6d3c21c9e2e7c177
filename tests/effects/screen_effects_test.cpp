// The screen effects without a GPU: what they hand the post processor and
// what they push to the blur panel's material.
#include <gtest/gtest.h>

#include "effects/bw_effect.h"
#include "effects/grab_pass.h"
#include "effects/grayscale.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/shader_source.h"
#include "platform/ui/canvas.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Records each blit: the material (null for a plain copy) and its "_bwBlend".
struct RecordingProcessor : PostProcessor {
  struct Call {
    const Material* material;
    float blend;
    unsigned source, destination;
  };
  std::vector<Call> calls;
  void blit(const RenderImage& source, RenderImage& destination, const Material* material) override {
    // The -99 fallback marks a material that has no "_bwBlend": none of the intensities tested
    // equals it, so an unset blend cannot pass for one handed over.
    calls.push_back({material, material ? material->get_float("_bwBlend", -99.0f) : 0.0f, source.texture,
                     destination.texture});
  }
};

// The effect goes on an object that already has its Camera. The object belongs to the engine, so
// the returned reference must not be used after e is gone.
template <class Effect>
Effect& camera_with(Engine& e) {
  GameObject& o = e.create("Main Camera");
  o.add<Camera>();
  return o.add<Effect>();
}

}  // namespace

TEST(BWEffect, AtZeroCopiesWithoutTheMaterialAndOtherwiseHandsTheIntensityOverUnchanged) {
  Engine e;
  BWEffect& bw = camera_with<BWEffect>(e);
  ASSERT_TRUE(bw.material);
  EXPECT_EQ(bw.material->shader_name(), "Hidden/BWDiffuse");
  // Textures 7 and 9 differ, so a swapped source and destination would show in the recorded call.
  const RenderImage source{7, 1, {4, 4}};
  // Only 0 takes the plain copy; -0.5 and 2 lie outside 0 to 1 and must still reach the material
  // as they are.
  for (float intensity : {0.0f, 1.0f, 0.25f, -0.5f, 2.0f}) {
    // A new recorder for each intensity, so that one call means one blit for this value.
    RecordingProcessor processor;
    RenderImage destination{9, 2, {4, 4}};
    bw.intensity = intensity;
    bw.on_render_image(processor, source, destination);
    ASSERT_EQ(processor.calls.size(), 1u);
    EXPECT_EQ(processor.calls[0].source, 7u);
    EXPECT_EQ(processor.calls[0].destination, 9u);
    if (intensity == 0.0f) {
      EXPECT_EQ(processor.calls[0].material, nullptr);
    } else {
      EXPECT_EQ(processor.calls[0].material, bw.material.get());
      EXPECT_EQ(processor.calls[0].blend, intensity);  // no clamping
    }
  }
}

TEST(Grayscale, AlwaysDrawsThroughItsMaterial) {
  Engine e;
  Grayscale& gray = camera_with<Grayscale>(e);
  ASSERT_TRUE(gray.material);
  EXPECT_EQ(gray.material->shader_name(), "Hidden/GrayScale");
  RecordingProcessor processor;
  // Empty images are enough here: the recorder reads only their texture numbers and draws nothing.
  RenderImage destination{};
  gray.on_render_image(processor, RenderImage{}, destination);
  gray.on_render_image(processor, RenderImage{}, destination);
  ASSERT_EQ(processor.calls.size(), 2u);
  EXPECT_EQ(processor.calls[1].material, gray.material.get());
}

TEST(ScreenEffects, ShadersAreKnownByNameWithTheirStage) {
  Engine e;
  camera_with<BWEffect>(e);
  // Only BWEffect has been added in this test, yet all three shaders must be found by name.
  for (const char* name : {"Hidden/BWDiffuse", "Hidden/GrayScale", "Brenvale/Menu/SimpleGrabPassBlur"}) {
    EXPECT_NE(Shader::find(name), nullptr) << name;
    // Stops the test on null, because the stage is read through this pointer below.
    ASSERT_NE(find_shader_source(name), nullptr) << name;
  }
  EXPECT_EQ(find_shader_source("Hidden/BWDiffuse")->stage, ShaderSource::Stage::FullScreen);
  EXPECT_EQ(find_shader_source("Brenvale/Menu/SimpleGrabPassBlur")->stage, ShaderSource::Stage::ScreenImage);
}

TEST(GrabPass, ReplacesTheImagesMaterialAndPushesItsValuesEveryFrame) {
  Engine e;
  GameObject& canvas = e.create("Canvas");
  canvas.add<Canvas>();
  GameObject& panel = e.create("Panel", &canvas);
  Image& image = panel.add<Image>(glm::vec4(1.0f));
  // Set before GrabPass is added, so that the check below proves a replacement and not the filling
  // of an empty slot.
  auto original = Material::make(*Shader::find("UI/Default"));
  image.material = original;
  GrabPass& grab = panel.add<GrabPass>();
  ASSERT_TRUE(image.material);
  EXPECT_NE(image.material, original);
  EXPECT_EQ(image.material->shader_name(), "Brenvale/Menu/SimpleGrabPassBlur");
  EXPECT_EQ(grab.Distortion, 1.25f);
  EXPECT_EQ(grab.color, glm::vec4(1.0f));

  e.step(kDt);
  EXPECT_EQ(image.material->get_float("_Distortion"), 1.25f);
  // The fallback is all zeros and the expected colour all ones, so a colour that was never pushed
  // fails here.
  EXPECT_EQ(image.material->get_color("_Color", glm::vec4(0.0f)), glm::vec4(1.0f));

  // A change (an animation, say) shows on the next frame; alpha below 1 passes as it is.
  grab.Distortion = 3.0f;
  grab.color = {0.2f, 0.4f, 0.6f, 0.35f};
  e.step(kDt);
  EXPECT_EQ(image.material->get_float("_Distortion"), 3.0f);
  EXPECT_EQ(image.material->get_color("_Color", glm::vec4(0.0f)), glm::vec4(0.2f, 0.4f, 0.6f, 0.35f));

  // The values follow whatever material the image has now.
  auto replacement = Material::make(*Shader::find("Brenvale/Menu/SimpleGrabPassBlur"));
  // Swapped in without telling the GrabPass: the 3.0 set above arrives only if the image's
  // material is looked up again on the frame.
  image.material = replacement;
  e.step(kDt);
  EXPECT_EQ(replacement->get_float("_Distortion"), 3.0f);
}

TEST(GrabPass, GivesAnImageWithoutAMaterialTheBlurMaterialAndIgnoresAMissingImage) {
  Engine e;
  GameObject& panel = e.create("Panel");
  Image& image = panel.add<Image>(glm::vec4(1.0f));
  panel.add<GrabPass>();
  // No step has run yet, so the material must already be there when add returns.
  ASSERT_TRUE(image.material);
  EXPECT_EQ(image.material->shader_name(), "Brenvale/Menu/SimpleGrabPassBlur");

  GameObject& bare = e.create("Bare");
  bare.add<GrabPass>();
  e.step(kDt);  // nothing to push to, and no crash
  EXPECT_EQ(bare.get<Image>(), nullptr);
}
