/*
 * Steps an engine by fixed amounts and checks what an Animator does with its clips: which named
 * events it calls and in what order, which state it is in, and what its curves write to
 * transforms, active flags and colours. Events are answered by a CallRecorder on the animated
 * object, so a test reads them back from one list. Most checks depend on the time added up so far
 * in the test, so a frame added in the middle shifts those after it. The last test joins a tween
 * to an animator in an engine of its own.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "anim/call_recorder.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorCondition;
using engine::Engine;
using engine::GameObject;

namespace {

using Clip = std::shared_ptr<AnimationClip>;

Clip make_clip(std::string name, float length, bool looping = false) {
  return std::make_shared<AnimationClip>(std::move(name), length, looping);
}

// The engine must stay the first member: the references below are initialised from it in
// declaration order.
struct AnimatorTest : ::testing::Test {
  Engine e;
  GameObject& body = e.create("body");
  // The recorder answers only these names, so an event that a test wants to count must use one of
  // them.
  CallRecorder& calls = body.add<CallRecorder>(std::vector<std::string>{"Start", "Half", "End", "Late", "Switch"});
  Animator& anim = body.add<Animator>();

  // A quarter second is exact in binary, so the sums carry no rounding and state times can be
  // compared exactly: three frames give 0.75, four give 1.0.
  void run(int frames, float dt = 0.25f) {
    for (int i = 0; i < frames; ++i) e.step(dt);
  }
};

// ---------------------------------------------------------------- events

TEST_F(AnimatorTest, LoopingEventsFireOncePerPassInOrderWhateverTheFrameTime) {
  auto clip = make_clip("Spin", 1.0f, true);
  // "Half" is added before "Start" but expected after it: events fire by their time, not by the
  // order they were added.
  clip->event(0.5f, "Half", 7).event(0.0f, "Start");
  anim.add_state("Spin", clip);
  const std::vector<std::string> expected{"Start", "Half", "Start", "Half", "Start", "Half"};

  // 2.5 s in quarter steps, and the same 2.5 s in one frame.
  run(10);
  // The tenth frame ends at exactly 2.5, where the third pass has its "Half" (2 + 0.5), so an
  // event on the very end of a frame belongs to that frame.
  EXPECT_EQ(calls.names(), expected);
  EXPECT_EQ(calls.calls[1].arg, engine::Value(7));

  calls.calls.clear();
  // Playing the current state starts it over, so the single long frame runs from 0 to 2.5 and must
  // fire the events of three passes by itself.
  anim.play("Spin");
  run(1, 2.5f);
  EXPECT_EQ(calls.names(), expected);
  // State time is not wrapped at the loop: it counts on through the passes, and the normalized
  // time is that over the clip's length of 1.
  EXPECT_DOUBLE_EQ(anim.state_time(), 2.5);
  EXPECT_FLOAT_EQ(anim.normalized_time(), 2.5f);
}

TEST_F(AnimatorTest, NonLoopingEventsFireOnceIncludingThoseAtAndPastTheEnd) {
  auto clip = make_clip("Once", 1.0f);
  clip->event(0.0f, "Start").event(0.5f, "Half").event(1.0f, "End").event(3.0f, "Late");
  anim.add_state("Once", clip);
  run(3);
  EXPECT_EQ(calls.names(), (std::vector<std::string>{"Start", "Half"}));
  // The clock runs on to 5.75 although the clip is 1 long, which is how "Late" at 3.0 is reached;
  // the frames after it add no second call.
  run(20);
  EXPECT_EQ(calls.names(), (std::vector<std::string>{"Start", "Half", "End", "Late"}));

  // play() restarts from 0: the pass begins again, time-0 event included.
  anim.play("Once");
  EXPECT_DOUBLE_EQ(anim.state_time(), 0.0);
  run(1);
  EXPECT_EQ(calls.names().size(), 5u);
  EXPECT_EQ(calls.names().back(), "Start");
}

TEST_F(AnimatorTest, EventThatSwitchesStateEndsTheOldStatesEvents) {
  struct Switcher : engine::Component {
    // The handler changes the state from inside the animator's own event firing, the case this
    // test is about.
    Switcher() { bind("Switch", [this] { game_object().get<Animator>()->play("Second"); }); }
  };
  GameObject& other = e.create("other");
  Animator& a = other.add<Animator>();
  other.add<Switcher>();
  CallRecorder& seen = other.add<CallRecorder>(std::vector<std::string>{"Start", "Half"});
  auto first = make_clip("First", 1.0f);
  first->event(0.25f, "Switch").event(0.5f, "Half");
  auto second = make_clip("Second", 1.0f);
  second->event(0.0f, "Start");
  a.add_state("First", first).add_state("Second", second);

  // One frame spans both events of "First", so "Half" at 0.5 is already due when "Switch" at 0.25
  // changes the state.
  e.step(1.0f);
  EXPECT_EQ(a.current_state(), "Second");
  EXPECT_TRUE(seen.names().empty());  // "Half" of the old state never fired; "Second" starts next frame
  e.step(0.25f);
  EXPECT_EQ(seen.names(), std::vector<std::string>{"Start"});
}

TEST_F(AnimatorTest, DisabledAnimatorNeitherAdvancesNorFires) {
  auto clip = make_clip("Tick", 1.0f, true);
  clip->event(0.0f, "Start").event(0.5f, "Half").position("", {{0, {0, 0, 0}}, {1, {4, 0, 0}}});
  anim.add_state("Tick", clip);
  anim.set_enabled(false);
  run(8);
  EXPECT_TRUE(calls.calls.empty());
  // The first state is entered by a running frame, not by add_state, so an animator that was off
  // from the start has no current state yet.
  EXPECT_EQ(anim.current_state(), "");
  EXPECT_EQ(body.transform().local_position, glm::vec3(0));

  anim.set_enabled(true);
  run(1);  // 0.25 s
  EXPECT_EQ(calls.names(), std::vector<std::string>{"Start"});
  anim.set_enabled(false);
  run(8);
  EXPECT_DOUBLE_EQ(anim.state_time(), 0.25);
  EXPECT_EQ(calls.calls.size(), 1u);
  // A quarter of the way from 0 to 4; the frames spent disabled have not moved it on.
  EXPECT_FLOAT_EQ(body.transform().local_position.x, 1.0f);

  // An inactive object counts as off as well; on again, it goes on from where it was.
  anim.set_enabled(true);
  body.set_active(false);
  run(8);
  body.set_active(true);
  run(1);
  EXPECT_DOUBLE_EQ(anim.state_time(), 0.5);
  EXPECT_EQ(calls.names(), (std::vector<std::string>{"Start", "Half"}));
}

// ---------------------------------------------------------------- transitions

struct TransitionTest : AnimatorTest {
  void SetUp() override {
    // "Idle" is added first, which makes it the state the animator starts in. "Wave" alone does
    // not loop.
    anim.add_state("Idle", make_clip("Idle", 1.0f, true));
    anim.add_state("Walk", make_clip("Walk", 1.0f, true));
    anim.add_state("Wave", make_clip("Wave", 1.0f));
  }
};

TEST_F(TransitionTest, TriggerSwitchesStateAndIsConsumed) {
  anim.add_transition({.from = "Idle", .to = "Walk", .trigger = "Go"});
  // The way back uses the same trigger, so one that stayed set, or counted twice, would return the
  // animator to "Idle" in the frames that follow.
  anim.add_transition({.from = "Walk", .to = "Idle", .trigger = "Go"});
  run(1);
  EXPECT_EQ(anim.current_state(), "Idle");
  anim.set_trigger("Go");
  anim.set_trigger("Go");  // a trigger is a flag, not a count
  run(1);
  EXPECT_EQ(anim.current_state(), "Walk");
  EXPECT_FALSE(anim.trigger_set("Go"));
  EXPECT_DOUBLE_EQ(anim.state_time(), 0.25);  // the switching frame's time is played in the new state
  run(4);
  EXPECT_EQ(anim.current_state(), "Walk");

  // A trigger that no transition from here uses stays set until one can use it, or it is reset.
  anim.set_trigger("Stop");
  run(2);
  EXPECT_TRUE(anim.trigger_set("Stop"));
  anim.set_trigger("Go");
  anim.reset_trigger("Go");
  run(1);
  EXPECT_EQ(anim.current_state(), "Walk");
}

TEST_F(TransitionTest, AnyStateTransitionsAndParameterConditions) {
  anim.add_transition({.from = "", .to = "Wave", .trigger = "Hello"});
  // "moving" alone is not enough, and Greater is strict: with a threshold of 1, legs at 1 stays in
  // "Idle" and legs at 2 goes to "Walk".
  anim.add_transition({.from = "Idle",
                       .to = "Walk",
                       .conditions = {{"moving", AnimatorCondition::Test::If}, {"legs", AnimatorCondition::Test::Greater, 1}}});
  run(1);
  anim.set_bool("moving", true);
  anim.set_integer("legs", 1);
  run(1);
  EXPECT_EQ(anim.current_state(), "Idle");
  anim.set_integer("legs", 2);
  run(1);
  EXPECT_EQ(anim.current_state(), "Walk");

  anim.set_trigger("Hello");
  run(1);
  EXPECT_EQ(anim.current_state(), "Wave");
  // Any-state does not restart the state it is already in: the trigger waits.
  anim.set_trigger("Hello");
  run(1);
  // The switching frame and this one, 0.25 each; a restart would have left 0.25.
  EXPECT_DOUBLE_EQ(anim.state_time(), 0.5);
  EXPECT_TRUE(anim.trigger_set("Hello"));
}

TEST_F(TransitionTest, ExitTimeTransitionCarriesLeftoverTime) {
  anim.play("Wave");
  // With no exit_time given, the transition is due when the clip reaches its end, at 1.0 here.
  anim.add_transition({.from = "Wave", .to = "Idle", .has_exit_time = true});
  run(3);
  EXPECT_EQ(anim.current_state(), "Wave");
  EXPECT_FLOAT_EQ(anim.normalized_time(), 0.75f);
  run(1);
  EXPECT_EQ(anim.current_state(), "Idle");
  EXPECT_DOUBLE_EQ(anim.state_time(), 0.0);

  anim.play("Wave");
  run(1, 1.375f);
  EXPECT_EQ(anim.current_state(), "Idle");
  // The single frame of 1.375 overshoots the end of "Wave" by 0.375, and "Idle" starts with that
  // remainder instead of 0.
  EXPECT_DOUBLE_EQ(anim.state_time(), 0.375);
}

TEST_F(TransitionTest, ExitTimeWithTriggerWaitsForBoth) {
  anim.add_transition({.from = "Idle", .to = "Wave", .trigger = "Hello", .has_exit_time = true, .exit_time = 2.0f});
  anim.set_trigger("Hello");
  // The exit time is held against the unwrapped time of the looping "Idle": seven frames make
  // 1.75, short of 2.0, and the eighth reaches it.
  run(7);
  EXPECT_EQ(anim.current_state(), "Idle");  // the trigger alone is not enough
  run(1);
  EXPECT_EQ(anim.current_state(), "Wave");  // two loops of Idle
  EXPECT_FALSE(anim.trigger_set("Hello"));
}

TEST_F(TransitionTest, SpeedScalesTime) {
  struct Case {
    float animator_speed;
    float state_speed;
    double after_one_second;
  };
  // The two speeds multiply, so 2 and 0.25 give 0.5 after one second. A negative speed holds the
  // time at 0 and does not run it backwards.
  for (const Case& c : {Case{1, 1, 1.0}, Case{2, 1, 2.0}, Case{0.5f, 1, 0.5}, Case{2, 0.25f, 0.5}, Case{0, 1, 0.0},
                        Case{-1, 1, 0.0}}) {
    SCOPED_TRACE(c.animator_speed);
    GameObject& o = e.create("speedy");
    Animator& a = o.add<Animator>();
    a.add_state("Loop", make_clip("Loop", 10.0f, true), c.state_speed);
    a.speed = c.animator_speed;
    run(4);
    EXPECT_DOUBLE_EQ(a.state_time(), c.after_one_second);
  }
}

TEST_F(TransitionTest, UnknownStateWarnsAndChangesNothing) {
  run(1);
  // Marked after the first frame, so that "Idle" is already entered and only lines logged by
  // play() are counted.
  const uint64_t since = engine::Log::next_sequence();
  anim.play("Nope");
  EXPECT_EQ(anim.current_state(), "Idle");
  const auto lines = engine::Log::since(since);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
}

// ---------------------------------------------------------------- curves

TEST_F(AnimatorTest, CurvesInterpolateTransformsAndStepChildActiveFlags) {
  GameObject& arm = e.create("Arm", &body);
  GameObject& hand = e.create("Hand", &arm);
  GameObject& badge = e.create("Badge", &body);
  badge.set_active(false);
  auto clip = make_clip("Reach", 1.0f);
  // Paths lead from the animator's object down through child names, and an empty path is the
  // object itself. The euler keys are interpolated angle by angle; as rotations, 0 and 360 degrees
  // are the same and the arm would not turn.
  clip->position("Arm/Hand", {{0, {0, 0, 0}}, {1, {4, 0, -8}}})
      .euler("Arm", {{0, {0, 0, 0}}, {1, {0, 360, 0}}})
      .scale("", {{0.5f, {1, 1, 1}}, {1, {3, 3, 3}}})
      .active("Badge", {{0, false}, {0.5f, true}, {0.75f, false}});
  anim.add_state("Reach", clip);

  run(1);  // 0.25
  EXPECT_EQ(hand.transform().local_position, glm::vec3(1, 0, -2));
  EXPECT_NEAR(arm.transform().forward().x, 1.0f, 1e-6f);  // a quarter of a full turn
  EXPECT_EQ(body.transform().local_scale, glm::vec3(1));  // before the first key: the first value
  EXPECT_FALSE(badge.active_self());
  run(1);  // 0.5
  EXPECT_NEAR(arm.transform().forward().z, -1.0f, 1e-6f);  // past 180, per angle
  EXPECT_TRUE(badge.active_self());
  run(1);  // 0.75
  // Halfway between the keys at 0.5 and 1, so halfway from 1 to 3.
  EXPECT_EQ(body.transform().local_scale, glm::vec3(2));
  EXPECT_FALSE(badge.active_self());
  run(4);  // past the end: the last values hold
  EXPECT_EQ(hand.transform().local_position, glm::vec3(4, 0, -8));
  EXPECT_EQ(body.transform().local_scale, glm::vec3(3));
}

TEST_F(AnimatorTest, QuaternionKeysTurnTheShortWay) {
  auto clip = make_clip("Turn", 1.0f);
  clip->rotation("", {{0, engine::euler_degrees({0, 0, 0})}, {1, engine::euler_degrees({0, -90, 0})}});
  anim.add_state("Turn", clip);
  run(2);
  // Half of the 90 degree turn; going the long way round, it would stand at 135.
  EXPECT_NEAR(body.transform().local_euler().y, -45.0f, 1e-3f);
}

TEST_F(AnimatorTest, ColoursReachRenderersAndScreenGraphics) {
  auto shared = engine::Material::lit({1, 1, 1, 1});
  GameObject& lamp = e.create("Lamp", &body);
  auto& lamp_mesh = lamp.add<engine::MeshRenderer>(engine::Mesh::Sphere, shared);
  GameObject& neighbour = e.create("Neighbour");
  neighbour.add<engine::MeshRenderer>(engine::Mesh::Sphere, shared);
  GameObject& label = e.create("Label", &body);
  auto& image = label.add<engine::Image>(glm::vec4(1));

  auto clip = make_clip("Glow", 1.0f);
  // The lamp's curve names a material property, while the label's names none and drives the
  // image's own colour.
  clip->color("Lamp", {{0, {0, 0, 0, 1}}, {1, {1, 0.5f, 0, 1}}}, "_EmissionColor")
      .color("Label", {{0, {1, 1, 1, 0}}, {1, {1, 1, 1, 1}}});
  anim.add_state("Glow", clip);
  run(2);
  EXPECT_EQ(lamp_mesh.material->get_color("_EmissionColor"), glm::vec4(0.5f, 0.25f, 0, 1));
  EXPECT_EQ(image.color.a, 0.5f);
  // The neighbour keeps the material it shared.
  EXPECT_EQ(shared->get_color("_EmissionColor", glm::vec4(-1)), glm::vec4(-1));
}

TEST_F(AnimatorTest, RootMotionMovesRelativeToWhereTheStateStarted) {
  auto clip = make_clip("Walk", 1.0f, true);
  clip->position("", {{0, {0, 0, 5}}, {1, {0, 0, 7}}});  // 2 units forward per loop, from an absolute 5
  anim.add_state("Walk", clip);

  body.transform().local_position = {10, 0, 0};
  body.transform().local_rotation = engine::euler_degrees({0, 90, 0});  // facing +x
  anim.apply_root_motion = true;
  run(6);  // 1.5 loops: 3 units along its facing
  EXPECT_NEAR(body.transform().local_position.x, 13.0f, 1e-5f);
  EXPECT_NEAR(body.transform().local_position.z, 0.0f, 1e-5f);

  // Switched off, the root curve is plain local values again.
  anim.apply_root_motion = false;
  run(1);
  // At 1.75 s the loop is at 0.75, and 5 + 2 * 0.75 = 6.5.
  EXPECT_EQ(body.transform().local_position, glm::vec3(0, 0, 6.5f));
  // Switched on mid-state, it anchors where the object stands then.
  anim.apply_root_motion = true;
  // These frames run from 1.75 to 2.25 and cross the loop's end, where the curve drops from 7 to
  // 5; the motion must still add up to 1 unit forward, along +x.
  run(2);
  EXPECT_NEAR(body.transform().local_position.x, 1.0f, 1e-5f);
  EXPECT_NEAR(body.transform().local_position.z, 6.5f, 1e-5f);
}

TEST_F(AnimatorTest, ServiceDropsDestroyedAnimators) {
  anim.add_state("Idle", make_clip("Idle", 1.0f, true));
  auto& service = e.service<engine::Animation>();
  EXPECT_EQ(service.count(), 1u);
  // The fixture's body, calls and anim refer to destroyed objects from here on and must not be
  // used again.
  e.destroy(body);
  run(1);
  EXPECT_EQ(service.count(), 0u);
}

}  // namespace

namespace {

// The drive-through round trip in miniature: a tween's completion sets a
// trigger, the same frame's animation step takes it, and the clip's closing
// event calls back by name before an exit-time transition returns to idle.
TEST(AnimatorWithTween, CompletionTriggerIsTakenInTheSameFrame) {
  Engine e;
  GameObject& tube = e.create("tube");
  CallRecorder& hooks = tube.add<CallRecorder>(std::vector<std::string>{"OnTubeReachedToCashier"});
  Animator& anim = tube.add<Animator>();
  auto travel = make_clip("ToCashier", 0.5f);
  travel->event(0.5f, "OnTubeReachedToCashier");
  anim.add_state("Idle", make_clip("Idle", 1.0f, true)).add_state("ToCashier", travel);
  anim.add_transition({.from = "Idle", .to = "ToCashier", .trigger = "ToCashier"});
  anim.add_transition({.from = "ToCashier", .to = "Idle", .has_exit_time = true});

  GameObject& car = e.create("car");
  // The path takes 0.5 s, so it completes in the fourth frame of 0.125.
  e.service<engine::Tween>().move_along(car, {{0, 0, 0}, {3, 0, 0}}, 0.5f).on_complete([&] {
    anim.set_trigger("ToCashier");
  });
  for (int i = 0; i < 4; ++i) e.step(0.125f);
  EXPECT_EQ(anim.current_state(), "ToCashier");
  // One frame's time already played shows that the trigger was taken in the frame that set it; a
  // frame later, this would still be "Idle".
  EXPECT_DOUBLE_EQ(anim.state_time(), 0.125);
  for (int i = 0; i < 2; ++i) e.step(0.125f);
  EXPECT_TRUE(hooks.calls.empty());
  // The clip reaches 0.5 here, where its event and its exit are both due. The event has to fire
  // before the state is left, or the call would be lost.
  e.step(0.125f);
  ASSERT_EQ(hooks.calls.size(), 1u);
  // Seven frames of 0.125: four for the tween, the last of them shared with the clip, and three
  // more.
  EXPECT_EQ(hooks.calls[0].time, 0.875);
  EXPECT_EQ(anim.current_state(), "Idle");
}

}  // namespace
