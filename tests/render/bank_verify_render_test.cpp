// The customer verification as a player sees it: the passport photo and the
// invoice sheet show on the desk where they lie, the accepted mark shows once
// genuine papers are stamped, and the papers go when the customer leaves.
#include "levels/teller/bank_verify.h"
#include "render/level_picture.h"
#include "scenes/bank_verify_scene.h"

namespace {

class BankVerifyPicture : public render_test::LevelPicture {
 protected:
  // Pixels within `radius` of where a world point shows that are plainly green.
  int green_pixels_near(const engine::gl::Pixels& p, const glm::vec3& world, int radius) const {
    const glm::ivec2 c = screen_of(world);
    int n = 0;
    for (int y = c.y - radius; y <= c.y + radius; ++y) {
      for (int x = c.x - radius * 3; x <= c.x + radius * 3; ++x) {
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
        const glm::vec3 col = colour_at(p, {x, y});
        n += col.g > col.r + 0.2f && col.g > col.b + 0.2f;
      }
    }
    return n;
  }
};

TEST_F(BankVerifyPicture, PapersShowOnTheDeskAndTheStampMarksThem) {
  auto* level = load_level<Tollbrook::BankVerify>(scenes::kBankVerifyScene);
  ASSERT_NE(level, nullptr);
  game.set_screen_size({844, 390});  // a phone held sideways
  frames(1);
  const glm::vec3 photo = level->PassportFace->transform().position();
  const glm::vec3 sheet = level->InvoiceBackground->transform().transform_point({0.45f, -0.05f, 0.0f});
  game.find("StartCard")->set_active(false);  // the desk itself, not the card over it
  const glm::vec3 empty_photo = colour_at(picture("verify-start.png"), photo);

  level->GamePlay(0);
  frames(150);
  const auto papers = picture("verify-papers.png");
  const glm::vec3 shown_photo = colour_at(papers, photo);
  EXPECT_GT(glm::distance(shown_photo, empty_photo), 0.15f) << "the photo covers the desk";
  const glm::vec3 paper = colour_at(papers, sheet);
  EXPECT_GT(paper.r + paper.g + paper.b, 2.6f) << "the invoice sheet is pale paper";

  level->Pass("correct");
  frames(75);
  const glm::vec3 mark_at = level->InvoiceAccepted->transform().position();
  EXPECT_LT(green_pixels_near(papers, mark_at, 12), 10) << "no mark before the stamp";
  EXPECT_GT(green_pixels_near(picture("verify-stamped.png"), mark_at, 12), 40) << "the green ACCEPTED mark";

  // Upright, the papers and both buttons are still on the screen.
  game.set_screen_size({390, 844});
  frames(1);
  const auto upright = picture("verify-upright.png");
  for (const glm::vec3& at : {photo, sheet}) {
    const glm::ivec2 p = screen_of(at);
    EXPECT_TRUE(p.x > 0 && p.x < 390 && p.y > 0 && p.y < 844) << p.x << "," << p.y;
  }
  EXPECT_GT(green_pixels_near(upright, mark_at, 8), 15) << "the mark reads upright too";
  game.set_screen_size({844, 390});

  frames(240);
  const glm::vec3 cleared = colour_at(picture("verify-cleared.png"), photo);
  EXPECT_LT(glm::distance(cleared, empty_photo), 0.05f) << "the desk is clear again";
}

}  // namespace
