#include "scenes/bank_verify_scene.h"

#include <array>
#include <memory>

#include "components/narrow_placement.h"
#include "components/upright_layout.h"
#include "frame/game_layers.h"
#include "levels/teller/bank_verify.h"
#include "platform/anim/animator.h"
#include "platform/look/character_look.h"
#include "platform/render/particles.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "scenes/feedback.h"
#include "scenes/hint.h"
#include "scenes/kit.h"

namespace scenes {

using namespace kit;
using engine::GameObject;
using engine::Mesh;

namespace {

const glm::vec3 kView{0.0f, 2.75f, -3.1f}, kViewEuler{24.0f, 0.0f, 0.0f};
const glm::vec3 kPaperEuler{kViewEuler.x, 0.0f, 0.0f};  // papers face the teller squarely
constexpr glm::vec4 kPassportBlue = hex("#23407a");
constexpr glm::vec4 kRed = hex("#d9433b");
constexpr float kNameHeight = 0.14f;  // the names' line height on the papers
constexpr float kMessageY = 330.0f;   // the messages' middle, canvas units under the top

struct Papers {
  std::string passport_name, photo, invoice_name, money;
  engine::Look look;
};

// Three customers; the second one's invoice is made out to someone else.
std::array<Papers, 3> customers() {
  std::array<Papers, 3> c{};
  c[0] = {"Nora Quill", "nora", "Nora Quill", "$250", {}};
  c[0].look = {hex("#f1c9a5"), hex("#6b3b1f"), hex("#e0584a"), hex("#2e3a59"), hex("#222222"), false, 0.98f, 1.0f, 1.0f};
  c[1] = {"Omar Haddad", "omar", "Omar Hadad", "$1200", {}};
  c[1].look = {hex("#a86b45"), hex("#1b1b1b"), hex("#3f8f5a"), hex("#4a4036"), hex("#3a2a1a"), false, 1.05f, 1.1f, 1.0f};
  c[2] = {"Ivy Brandt", "ivy", "Ivy Brandt", "$75", {}};
  c[2].look = {hex("#ffe0c4"), hex("#e6b34a"), hex("#4b6fd6"), hex("#6b6b75"), hex("#5a2d2d"), false, 0.95f, 0.92f, 1.05f};
  return c;
}

// A passport photo: the customer's face on a pale blue ground.
engine::Image8 face_photo(const engine::Look& look) {
  engine::Image8 img(96, 120, engine::rgba255(214, 232, 245));
  engine::fill_rounded_rect(img, {18, 92}, {78, 130}, 20, look.top);        // shoulders
  engine::fill_circle(img, {48, 56}, 27, look.skin);                         // face
  if (!look.bald) engine::fill_rounded_rect(img, {20, 22}, {76, 44}, 12, look.hair);
  engine::fill_circle(img, {38, 58}, 3.5f, hex("#1e2a3a"));
  engine::fill_circle(img, {58, 58}, 3.5f, hex("#1e2a3a"));
  engine::draw_line(img, {40, 72}, {56, 72}, 3, hex("#8a3b32"));
  return img;
}

// The two invoice sheets: the same form; the one for papers that do not
// agree carries a torn corner and a coffee ring.
engine::Image8 invoice_sheet(bool correct) {
  engine::Image8 img(256, 192, engine::rgba255(252, 250, 242));
  engine::fill_rect(img, {0, 0}, {256, 34}, hex("#2d6a3e"));
  engine::fill_rect(img, {16, 108}, {240, 110}, hex("#b8b2a0"));
  engine::fill_rect(img, {16, 156}, {240, 158}, hex("#b8b2a0"));
  if (!correct) {
    engine::stroke_circle(img, {210, 150}, 22, 4, engine::rgba255(150, 100, 60, 120));
    for (int i = 0; i < 22; ++i) engine::draw_line(img, {256.0f - static_cast<float>(i), 192}, {256, 192.0f - static_cast<float>(i)}, 1.5f, hex("#bfe6ff"));
  }
  return img;
}

// A tick or a cross for the verdict buttons.
engine::Image8 mark_image(bool tick) {
  engine::Image8 img(64, 64);
  if (tick) {
    engine::draw_line(img, {12, 34}, {26, 48}, 9, hex("#ffffff"));
    engine::draw_line(img, {26, 48}, {52, 16}, 9, hex("#ffffff"));
  } else {
    engine::draw_line(img, {14, 14}, {50, 50}, 9, hex("#ffffff"));
    engine::draw_line(img, {50, 14}, {14, 50}, 9, hex("#ffffff"));
  }
  return img;
}

void register_sprites(engine::Engine& e, const std::array<Papers, 3>& people) {
  engine::Sprites& sprites = engine::Sprites::of(e);
  for (const Papers& p : people) sprites.add(Tollbrook::BankVerify::kCharactersPath + p.photo, face_photo(p.look));
  sprites.add(Tollbrook::BankVerify::kCorrectInvoice, invoice_sheet(true));
  sprites.add(Tollbrook::BankVerify::kIncorrectInvoice, invoice_sheet(false));
  sprites.add("BankVerify/UI/tick", mark_image(true));
  sprites.add("BankVerify/UI/cross", mark_image(false));
}

// The customer's four states: walking in, breathing while still, glad, and
// the sad shuffle with the head down.
void customer_animations(GameObject& person) {
  auto& animator = person.add<engine::Animator>();
  auto walk = std::make_shared<engine::AnimationClip>("walk_front", 0.7f, true);
  for (const char* side : {"L", "R"}) {
    const float s = side[0] == 'L' ? 1.0f : -1.0f;
    walk->euler(std::string("Model/Hip") + side, {{0.0f, {28 * s, 0, 0}}, {0.35f, {-28 * s, 0, 0}}, {0.7f, {28 * s, 0, 0}}})
        .euler(std::string("Model/Shoulder") + side, {{0.0f, {-22 * s, 0, 0}}, {0.35f, {22 * s, 0, 0}}, {0.7f, {-22 * s, 0, 0}}});
  }
  auto idle = std::make_shared<engine::AnimationClip>("male_idle_breath", 2.4f, true);
  idle->scale("Model/Body", {{0.0f, {0.48f, 0.32f, 0.3f}}, {1.2f, {0.5f, 0.33f, 0.32f}}, {2.4f, {0.48f, 0.32f, 0.3f}}});
  for (const char* side : {"L", "R"}) {
    idle->euler(std::string("Model/Hip") + side, {{0.0f, {0, 0, 0}}})
        .euler(std::string("Model/Shoulder") + side, {{0.0f, {0, 0, 0}}});
  }
  auto happy = std::make_shared<engine::AnimationClip>("male_emotion_happy", 1.0f);
  happy->euler("Model/ShoulderL", {{0.0f, {0, 0, 0}}, {0.3f, {0, 0, -150}}, {0.8f, {0, 0, -150}}, {1.0f, {0, 0, 0}}})
      .euler("Model/ShoulderR", {{0.0f, {0, 0, 0}}, {0.3f, {0, 0, 150}}, {0.8f, {0, 0, 150}}, {1.0f, {0, 0, 0}}})
      .position("Model", {{0.0f, {0, 0, 0}}, {0.25f, {0, 0.25f, 0}}, {0.5f, {0, 0, 0}}, {0.75f, {0, 0.2f, 0}}, {1.0f, {0, 0, 0}}});
  auto sad = std::make_shared<engine::AnimationClip>("male_move_walk_sad_root_motion", 1.2f, true);
  sad->euler("Model/Head", {{0.0f, {25, 0, 0}}})
      .euler("Model/HipL", {{0.0f, {14, 0, 0}}, {0.6f, {-14, 0, 0}}, {1.2f, {14, 0, 0}}})
      .euler("Model/HipR", {{0.0f, {-14, 0, 0}}, {0.6f, {14, 0, 0}}, {1.2f, {-14, 0, 0}}})
      .euler("Model/ShoulderL", {{0.0f, {0, 0, 8}}})
      .euler("Model/ShoulderR", {{0.0f, {0, 0, -8}}});
  animator.add_state("male_idle_breath", idle);
  animator.add_state("walk_front", walk);
  animator.add_state("male_emotion_happy", happy);
  animator.add_state("male_move_walk_sad_root_motion", sad);
  animator.set_default_state("male_idle_breath");
}

GameObject& marker(engine::Engine& e, std::string name, glm::vec3 at) {
  GameObject& m = e.create(std::move(name));
  m.transform().local_position = at;
  return m;
}

GameObject& sprite(engine::Engine& e, std::string name, std::string path, glm::vec3 at, glm::vec2 size, GameObject* parent) {
  GameObject& o = e.create(std::move(name), parent);
  o.transform().local_position = at;
  auto& r = o.add<engine::SpriteRenderer>();
  r.sprite = std::move(path);
  r.size = size;
  return o;
}

}  // namespace

void build_bank_verify_scene(engine::Engine& e) {
  const auto people = customers();
  register_sprites(e, people);

  GameObject& view = camera(e, kView, kViewEuler, 50);
  light(view, looks::teller);
  frame_play_area(view, {-2.2f, 0.9f, -0.9f}, {2.2f, 2.6f, 1.6f});
  {
    // Upright, the two papers across the width, so the names read; the
    // customer at the counter and the door behind up to its sign above them.
    auto& layout = kit::upright_layout(view);
    layout.box_min = {-0.9f, 0.9f, -0.9f};
    layout.box_max = {0.9f, 2.6f, 1.6f};
  }

  // The hall: floor, the back wall with a door the customers come through, the counter.
  primitive(e, "Floor", Mesh::Plane, {0, 0, 2}, {2, 1, 1.2f}, palette::floor);
  primitive(e, "WallL", Mesh::Box, {-5.0f, 6.0f, 5.0f}, {8.4f, 12, 0.2f}, palette::wall);
  primitive(e, "WallR", Mesh::Box, {5.0f, 6.0f, 5.0f}, {8.4f, 12, 0.2f}, palette::wall);
  primitive(e, "Lintel", Mesh::Box, {0, 7.3f, 5.0f}, {1.6f, 9.5f, 0.2f}, palette::wall);
  primitive(e, "DoorFrame", Mesh::Box, {0, 2.55f, 4.92f}, {1.75f, 0.1f, 0.1f}, palette::wood_dark);
  GameObject& sign = primitive(e, "Sign", Mesh::Box, {0, 3.1f, 4.85f}, {3.0f, 0.6f, 0.05f}, hex("#1f6fb2"));
  label3d(e, "SignText", "ID CHECK", {0, 0, -0.6f}, 0.42f, palette::paper, &sign).transform().local_scale = {1 / 3.0f, 1 / 0.6f, 1 / 0.05f};
  primitive(e, "BackRoom", Mesh::Box, {0, 2.5f, 11.0f}, {12, 5, 0.2f}, hex("#d7c7ae"));
  primitive(e, "BackFloor", Mesh::Box, {0, -0.05f, 8.0f}, {12, 0.1f, 6}, hex("#cdbb9f"));
  primitive(e, "Counter", Mesh::Box, {0, 0.5f, 0.2f}, {7.0f, 1.0f, 0.9f}, palette::wood);
  primitive(e, "CounterTop", Mesh::Box, {0, 1.02f, 0.1f}, {7.2f, 0.05f, 1.3f}, palette::wood_dark);

  GameObject& manager_object = e.create("BankVerify");
  auto& manager = manager_object.add<Tollbrook::BankVerify>();

  // The customers wait in line behind the door, facing the counter.
  for (size_t i = 0; i < people.size(); ++i) {
    engine::CharacterOptions options;
    options.name = "Customers[" + std::to_string(i) + "]";
    options.position = {0.0f, 0.0f, 6.2f + 1.2f * static_cast<float>(i)};
    options.yaw = 180.0f;
    options.random_look = false;
    GameObject& person = engine::make_character(e, nullptr, options);
    person.get<engine::CharacterLook>()->apply(people[i].look);
    auto& papers = person.add<Tollbrook::Customer>();
    papers.CustomerPassportName = people[i].passport_name;
    papers.CustomerPassportImage = people[i].photo;
    papers.CustomerInvoiceName = people[i].invoice_name;
    papers.CustomerInvoiceMoney = people[i].money;
    customer_animations(person);
    manager.Customers.push_back(person);
  }
  manager.CustomerMiddlePosition = marker(e, "CustomerMiddlePosition", {0.0f, 0.0f, 1.25f});
  manager.CustomerCorrectPosition = marker(e, "CustomerCorrectPosition", {6.0f, 0.0f, 1.6f});
  manager.CustomerIncorrectPosition = marker(e, "CustomerIncorrectPosition", {-6.0f, 0.0f, 1.6f});

  // The papers on the desk, tilted to the teller.
  GameObject& desk = e.create("Papers");
  desk.transform().local_position = {0.0f, 1.5f, -0.62f};
  desk.transform().set_local_euler(kPaperEuler);

  GameObject& passport = primitive(e, "PassportBackground", Mesh::Quad, {-0.78f, 0, 0}, {1.3f, 0.9f, 1}, kPassportBlue, &desk);
  GameObject& passport_page = e.create("PassportPage", &passport);
  passport_page.transform().local_scale = {1 / 1.3f, 1 / 0.9f, 1};
  primitive(e, "Page", Mesh::Quad, {0.05f, -0.04f, -0.002f}, {1.12f, 0.72f, 1}, hex("#eef1f6"), &passport_page);
  label3d(e, "Title", "PASSPORT", {0.05f, 0.36f, -0.003f}, 0.07f, palette::paper, &passport_page);
  // The photo above, the name across the page's width below it: the name is
  // the puzzle ("Omar Haddad" against "Omar Hadad"), so it prints large.
  GameObject& face = sprite(e, "PassportFace", "", {-1.22f, 0.14f, -0.004f}, {0.26f, 0.3f}, &desk);
  label3d(e, "NameCaption", "NAME", {-0.55f, -0.09f, -0.004f}, 0.055f, hex("#6b7890"), &passport_page).get<engine::TextMesh>()->anchor =
      engine::TextMesh::Anchor::Left;
  GameObject& passport_name = label3d(e, "PassportName", "", {-1.33f, -0.24f, -0.005f}, kNameHeight, palette::ink, &desk);
  passport_name.get<engine::TextMesh>()->anchor = engine::TextMesh::Anchor::Left;

  GameObject& invoice = sprite(e, "InvoiceBackground", Tollbrook::BankVerify::kCorrectInvoice, {0.78f, 0, 0}, {1.3f, 0.98f}, &desk);
  label3d(e, "InvoiceTitle", "INVOICE", {0.0f, 0.41f, -0.003f}, 0.08f, palette::paper, &invoice);
  label3d(e, "BillTo", "BILL TO", {-0.56f, 0.2f, -0.003f}, 0.055f, hex("#6b7890"), &invoice).get<engine::TextMesh>()->anchor =
      engine::TextMesh::Anchor::Left;
  GameObject& invoice_name = label3d(e, "InvoiceName", "", {0.22f, 0.08f, -0.005f}, kNameHeight, palette::ink, &desk);
  invoice_name.get<engine::TextMesh>()->anchor = engine::TextMesh::Anchor::Left;
  GameObject& invoice_money = label3d(e, "InvoiceMoney", "", {0.5f, -0.18f, -0.005f}, 0.15f, palette::go_text, &desk);
  GameObject& accepted = label3d(e, "InvoiceAccepted", "ACCEPTED", {0.95f, -0.32f, -0.008f}, 0.12f, palette::go_text, &desk);
  accepted.transform().set_local_euler({0, 0, 12});
  GameObject& rejected = label3d(e, "InvoiceRejected", "REJECTED", {0.95f, -0.32f, -0.008f}, 0.12f, kRed, &desk);
  rejected.transform().set_local_euler({0, 0, 12});

  // First sight: a soft glow behind the two names to compare.
  std::vector<engine::Ref<GameObject>> glows;
  for (const auto& [glow_name, at] : {std::pair{"PassportNameGlow", glm::vec2(-1.33f + 0.45f, -0.24f)},
                                      std::pair{"InvoiceNameGlow", glm::vec2(0.22f + 0.45f, 0.08f)}}) {
    GameObject& glow = primitive(e, glow_name, Mesh::Quad, {at.x, at.y, -0.0035f}, {0.96f, 0.18f, 1}, hex("#ffe36b"), &desk);
    glow.get<engine::MeshRenderer>()->material = engine::Material::unlit(hex("#ffe36bcc"));
    glow.set_active(false);
    glows.push_back(glow);
  }

  for (GameObject* o : {&passport, &face, &passport_name, &invoice, &invoice_name, &invoice_money, &accepted, &rejected}) {
    o->set_active(false);
  }
  manager.PassportBackground = passport;
  manager.PassportFace = face;
  manager.PassportName = passport_name;
  manager.InvoiceBackground = invoice;
  manager.InvoiceName = invoice_name;
  manager.InvoiceMoney = invoice_money;
  manager.InvoiceAccepted = accepted;
  manager.InvoiceRejected = rejected;

  // The stamp, held above the counter right of the customer (near enough to
  // the middle that an upright phone shows it whole); it comes down on the
  // verdict at the invoice's lower right, beside the amount (which keeps to the left, so the
  // stamp's handle never stands over it).
  GameObject& stamp = e.create("StampObject");
  const glm::vec3 stamp_up{1.45f, 1.9f, 0.0f}, stamp_down{1.12f, 1.45f, -0.75f};
  stamp.transform().local_position = stamp_up;
  primitive(e, "Handle", Mesh::Cylinder, {0, 0.22f, 0}, {0.1f, 0.14f, 0.1f}, palette::leather, &stamp);
  primitive(e, "Knob", Mesh::Sphere, {0, 0.42f, 0}, glm::vec3(0.16f), palette::leather, &stamp);
  primitive(e, "Base", Mesh::Box, {0, 0.04f, 0}, {0.34f, 0.08f, 0.22f}, hex("#3a3f47"), &stamp);
  {
    auto& animator = stamp.add<engine::Animator>();
    auto rest = std::make_shared<engine::AnimationClip>("Idle", 0.1f);
    rest->position("", {{0.0f, stamp_up}});
    auto go = std::make_shared<engine::AnimationClip>("StampGoAnimation", 1.0f);
    // Above the corner it hangs a little towards the teller: straight above,
    // it would stand over the name's last letters as the teller sees them.
    const glm::vec3 over{0.0f, 0.15f, -0.35f};
    go->position("", {{0.0f, stamp_up}, {0.4f, stamp_down + over}, {0.5f, stamp_down},
                      {0.7f, stamp_down + over * 0.7f}, {1.0f, stamp_up}});
    animator.add_state("Idle", rest);
    animator.add_state("StampGoAnimation", go);
  }
  manager.StampObject = stamp;
  GameObject& dust = e.create("Dust");
  dust.transform().local_position = stamp_down;
  auto& puff = dust.add<engine::ParticleSystem>();
  engine::particles::dust(puff);
  puff.play_on_awake = false;
  dust.set_active(false);
  manager.Dust = dust;

  // The screen: progress icons, the message, the hand and the two buttons.
  GameObject& canvas = screen_canvas(e);
  // The progress in the top left corner and the messages under the sign
  // over the door, so that neither covers it.
  GameObject& progress = ui_image(canvas, "Progress", {0.0f, 0.0f}, {24 + 210, 70}, {420, 96}, palette::pill, 48);
  for (int i = 0; i < 3; ++i) {
    GameObject& icon = ui_image(progress, "PersonIcons[" + std::to_string(i) + "]", {0.5f, 0.5f},
                                {-120.0f + 120.0f * static_cast<float>(i), 0}, {72, 72}, hex("#c9d2dc"), 36);
    ui_text(icon, "Number", std::to_string(i + 1), {0.5f, 0.5f}, {0, 0}, {72, 72}, type::label, palette::ink).bold = true;
    manager.PersonIcons.push_back(icon);
  }

  GameObject& message = ui_image(canvas, "VerifyMessage", {0.5f, 0.0f}, {0, kMessageY}, {1200, 120}, palette::pill, 40);
  ui_text(message, "Text", "Do the passport and the invoice names match?", {0.5f, 0.5f}, {0, 0}, {1160, 100},
          type::body, palette::paper);
  message.set_active(false);
  manager.VerifyMessage = message;

  GameObject& wrong = ui_image(canvas, "WrongNote", {0.5f, 0.0f}, {0, kMessageY}, {1100, 120}, kRed, 40);
  ui_text(wrong, "Text", "Look again: compare the two names", {0.5f, 0.5f}, {0, 0}, {1060, 100}, type::body,
          palette::paper).bold = true;
  wrong.set_active(false);

  auto verdict_button = [&](const char* name, const char* argument, const char* caption, const char* mark, glm::vec4 colour,
                            glm::vec2 anchor, float x) -> GameObject& {
    GameObject& b = ui_button(canvas, manager_object, "Pass", caption, anchor, {x, -110}, {500, 140}, colour);
    b.name = name;
    b.get<engine::Button>()->on_click.front().argument = std::string(argument);
    // Upright the two share the width, side by side.
    auto& fit = b.add<NarrowPlacement>();
    fit.narrow_below = 1100.0f;
    fit.narrow = NarrowPlacement::Place{anchor, {x > 0 ? 219.0f : -219.0f, -110}, {390, 140}};
    ui_image(b, "Mark", {0.0f, 0.5f}, {52, 0}, {60, 60}, palette::paper).get<engine::Image>()->sprite = mark;
    if (auto* label = b.transform().find_child("Label")) {
      label->game_object().get<engine::RectTransform>()->stretch({84, 0, 12, 0});
      label->game_object().get<engine::Text>()->font_size = type::heading * 0.75f;
    }
    b.set_active(false);
    return b;
  };
  // The red one on the left, the green one on the right, where the
  // customers with those papers walk off.
  manager.VerifyInorrectRedButton = verdict_button("VerifyInorrectRedButton", "incorrect", "DIFFERENT", "BankVerify/UI/cross", kRed, {0.0f, 1.0f}, 290);
  manager.VerifyCorrectGreenButton = verdict_button("VerifyCorrectGreenButton", "correct", "SAME", "BankVerify/UI/tick", palette::go_text, {1.0f, 1.0f}, -290);

  // The pointing hand, in front of the papers: it nods towards the side the
  // papers call for.
  GameObject& hand = e.create("VerifyWhiteHand");
  const glm::vec3 hand_at{0.0f, 1.2f, -1.1f};
  hand.transform().local_position = hand_at;
  {
    GameObject& palm = primitive(e, "Palm", Mesh::Sphere, {0, 0, 0}, {0.16f, 0.13f, 0.08f}, palette::paper, &hand);
    palm.get<engine::MeshRenderer>()->cast_shadows = false;
    for (const auto& [finger, dir] : {std::pair{"PointRight", 1.0f}, std::pair{"PointLeft", -1.0f}}) {
      GameObject& f = primitive(e, finger, Mesh::Capsule, {0.13f * dir, -0.03f, 0}, {0.05f, 0.07f, 0.05f}, palette::paper, &hand);
      f.transform().set_local_euler({0, 0, 90 * dir + 20 * dir});
      f.get<engine::MeshRenderer>()->cast_shadows = false;
    }
    auto& animator = hand.add<engine::Animator>();
    auto right = std::make_shared<engine::AnimationClip>("WhiteHandRight", 0.75f, true);
    right->position("", {{0.0f, hand_at + glm::vec3(0.3f, 0, 0)}, {0.37f, hand_at + glm::vec3(0.9f, -0.15f, 0)},
                         {0.75f, hand_at + glm::vec3(0.3f, 0, 0)}})
        .active("PointRight", {{0.0f, true}})
        .active("PointLeft", {{0.0f, false}});
    auto left = std::make_shared<engine::AnimationClip>("WhiteHandLeft", 0.75f, true);
    left->position("", {{0.0f, hand_at - glm::vec3(0.3f, 0, 0)}, {0.37f, hand_at - glm::vec3(0.9f, 0.15f, 0)},
                        {0.75f, hand_at - glm::vec3(0.3f, 0, 0)}})
        .active("PointRight", {{0.0f, false}})
        .active("PointLeft", {{0.0f, true}});
    animator.add_state("WhiteHandRight", right);
    animator.add_state("WhiteHandLeft", left);
  }
  hand.set_active(false);
  manager.VerifyWhiteHand = hand;

  // After the last customer: no reward here, only the way on.
  GameObject& done = continue_panel(canvas, manager_object, "Continue", "WELL DONE!", "All three customers checked");
  manager.ContinuePanel = done;

  // First sight: the two names to compare glow until the first verdict; a
  // wrong one says why for a moment.
  engine::Ref<Tollbrook::BankVerify> level(&manager);
  for (const auto& glow : glows) {
    Hint& hint = kit::hint(e, "VerifyHint", Hint::Motion::Pulse, [level, glow] {
      return HintStep{level && level->verify_state() != "uncheck" ? glow.get() : nullptr};
    });
    hint.marker = glow;
    hint.follow = false;
    hint.flat_throb = true;
    hint.throb = 0.08f;
    hint.period = 0.9f;
    hint.until_taken = true;
  }
  note_on_answer(wrong, engine::Verdict::Rejected, 1.6f);

  GameObject& start = start_control(canvas, manager_object, "GamePlay", "START", "Check each customer's papers");
  if (auto* button = start.transform().find_child("GamePlay")) {
    for (auto& binding : button->game_object().get<engine::Button>()->on_click) {
      if (binding.operation == "GamePlay") binding.argument = 0;
    }
  }
  // What the player must read, for the player's-eye check: the names to
  // compare, the sum, the sign over the door.
  must_read_all(e, {"PassportName", "InvoiceName", "InvoiceMoney", "SignText"});
  store_notice(canvas);  // no heads-up display here, but the same word when the store is taken over
}

}  // namespace scenes
