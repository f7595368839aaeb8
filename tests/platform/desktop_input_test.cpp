// The desktop's input mapping on synthetic SDL events: the mouse as the first touch, the wheel as
// a two-finger pinch, touch-screen fingers, the escape and back keys; the gyroscope's attitude
// from integrated rates and from gravity against the scripted gyroscope's; the mixer's voices
// and its device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/backends/sdl/audio_mixer.h"
#include "platform/backends/sdl/desktop_input.h"
#include "platform/backends/sdl/desktop_loop.h"
#include "platform/backends/sdl/gyro.h"

namespace ardeno::sdl {
namespace {

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Wheel(float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    return e;
}

SDL_Event Key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A 640×360-point window drawn at 1280×720 pixels (a high-DPI screen).
DesktopInput HighDpiInput() {
    DesktopInput input;
    input.SetGeometry(640, 360, 1280, 720);
    return input;
}

TEST(DesktopInput, MousePressHoldMoveReleaseIsTheFirstTouchInPixelsFromBottomLeft) {
    DesktopInput input = HighDpiInput();
    EXPECT_TRUE(input.NextFrameTouches().empty());
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    auto touches = input.NextFrameTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touches[0].position.x, 201.0f);  // (100 + 0.5) points × 2
    EXPECT_FLOAT_EQ(touches[0].position.y, 619.0f);  // 720 − (50 + 0.5) × 2
    touches = input.NextFrameTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Stationary);
    input.Handle(MouseMotion(110, 40));
    touches = input.NextFrameTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(touches[0].deltaPosition.x, 20.0f);
    EXPECT_FLOAT_EQ(touches[0].deltaPosition.y, 20.0f);  // up the screen is +y
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 110, 40));
    EXPECT_TRUE(input.NextFrameTouches().empty());
}

TEST(DesktopInput, AClickBetweenTwoFramesStillShowsForOneFrame) {
    DesktopInput input = HighDpiInput();
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    EXPECT_EQ(input.NextFrameTouches().size(), 1u);
    EXPECT_TRUE(input.NextFrameTouches().empty());
}

TEST(DesktopInput, OtherButtonsAndTouchSynthesisedMouseEventsAreNotTouches) {
    DesktopInput input = HighDpiInput();
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(input.NextFrameTouches().empty());
}

TEST(DesktopInput, WheelBecomesATwoFingerPinchAroundThePointer) {
    DesktopInput input = HighDpiInput();
    input.Handle(MouseMotion(320, 180));  // the centre: 641, 359 pixels
    input.Handle(Wheel(2));
    auto touches = input.NextFrameTouches();  // the fingers land
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touches[1].position.x - touches[0].position.x, DesktopInput::kPinchStartSpread);
    EXPECT_FLOAT_EQ((touches[0].position.x + touches[1].position.x) * 0.5f, 641.0f);
    touches = input.NextFrameTouches();  // and spread by two notches
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(touches[1].deltaPosition.x - touches[0].deltaPosition.x,
                    2 * DesktopInput::kPinchPerNotch);
    EXPECT_FLOAT_EQ(touches[1].position.x - touches[0].position.x,
                    DesktopInput::kPinchStartSpread + 2 * DesktopInput::kPinchPerNotch);
    // Scrolling towards you (or a flipped wheel pushed away) pinches in.
    input.Handle(Wheel(1, SDL_MOUSEWHEEL_FLIPPED));
    touches = input.NextFrameTouches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_LT(touches[1].deltaPosition.x - touches[0].deltaPosition.x, 0.0f);
    // The fingers lift after a few quiet frames.
    for (int i = 0; i < DesktopInput::kPinchIdleFrames; ++i) EXPECT_EQ(input.NextFrameTouches().size(), 2u);
    EXPECT_TRUE(input.NextFrameTouches().empty());
}

TEST(DesktopInput, TouchScreenFingersAreTouchesInTheOrderTheyWentDown) {
    DesktopInput input = HighDpiInput();
    input.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    input.Handle(Finger(SDL_FINGERDOWN, 3, 0.75f, 0.5f));
    auto touches = input.NextFrameTouches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_FLOAT_EQ(touches[0].position.x, 320.0f);
    EXPECT_FLOAT_EQ(touches[1].position.x, 960.0f);
    input.Handle(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.25f));
    touches = input.NextFrameTouches();
    EXPECT_FLOAT_EQ(touches[0].deltaPosition.y, 180.0f);
    input.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.25f));
    EXPECT_EQ(input.NextFrameTouches().size(), 2u);  // the last position of the lifted finger
    touches = input.NextFrameTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_FLOAT_EQ(touches[0].position.x, 960.0f);
}

TEST(DesktopInput, EscapeAndTheBackButtonAreTheEscapeKeyOncePerPress) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        DesktopInput input = HighDpiInput();
        input.Handle(Key(key));
        input.Handle(Key(key, 1));  // auto-repeat is not another press
        EXPECT_TRUE(input.TakeEscape());
        EXPECT_FALSE(input.TakeEscape());
    }
    DesktopInput input = HighDpiInput();
    input.Handle(Key(SDLK_F12));
    EXPECT_FALSE(input.TakeEscape());
    EXPECT_TRUE(input.TakeScreenshotRequest());
}

TEST(DesktopLoop, AStallIsClampedToATenthOfASecond) {
    EXPECT_FLOAT_EQ(ClampedStep(0.016), 0.016f);
    EXPECT_FLOAT_EQ(ClampedStep(3.0), kMaxStep);
    EXPECT_FLOAT_EQ(ClampedStep(-1.0), 0.0f);
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The attitude `gyro X Y Z W` takes for a device whose orientation angles are alpha (about the
// earth's up), beta (about the device's x) and gamma (about its y), in degrees, as a browser
// reports them: Z(alpha)·X(beta)·Y(gamma), each right-handed.
Quaternion ScriptedAttitude(float alpha, float beta, float gamma) {
    auto about = [](Vector3 axis, float degrees) {
        const float half = degrees * kDeg2Rad * 0.5f;
        return Quaternion{axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half),
                          std::cos(half)};
    };
    return about({0, 0, 1}, alpha) * about({1, 0, 0}, beta) * about({0, 1, 0}, gamma);
}

// q and -q are the same rotation.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(actual.Normalized(), expected.Normalized())), 1.0f, 1e-5f)
        << actual.x << " " << actual.y << " " << actual.z << " " << actual.w;
}

// The sensor is turned by rates over a second of frames from upright in portrait (its start
// without gravity) or from lying flat; it ends where the scripted gyroscope puts the same pose, so
// the interior sees both the same way.
TEST(Gyro, IntegratedRatesEndAtTheScriptedAttitudeOfTheSamePose) {
    const float s = std::sqrt(0.5f);
    ExpectSameRotation(ScriptedAttitude(0, 90, 0), {s, 0, 0, s});
    ExpectSameRotation(GyroIntegrator().Attitude(), ScriptedAttitude(0, 90, 0));
    const Quaternion flat = ScriptedAttitude(0, 0, 0);
    const float quarter = kPi / 2;
    struct Case {
        const char* name;
        Quaternion start;
        Vector3 rates;  // radians per second about the device's x, y, z, for one second
        Quaternion expected;
    } cases[] = {
        {"held still, upright in portrait", kUprightPortrait, {0, 0, 0}, ScriptedAttitude(0, 90, 0)},
        {"turned a quarter to the left about the earth's up",
         kUprightPortrait,
         {0, quarter, 0},
         ScriptedAttitude(90, 90, 0)},
        {"top tipped back until lying flat, screen up", kUprightPortrait, {-quarter, 0, 0}, flat},
        {"top tipped towards the viewer by a third of that",
         kUprightPortrait,
         {quarter / 3, 0, 0},
         ScriptedAttitude(0, 120, 0)},
        {"turned counter-clockwise into landscape",
         kUprightPortrait,
         {0, 0, quarter},
         ScriptedAttitude(90, 0, -90)},
        {"picked up from lying flat to upright in portrait",
         flat,
         {quarter, 0, 0},
         ScriptedAttitude(0, 90, 0)},
        {"lying flat, right edge lifted", flat, {0, -quarter / 2, 0}, ScriptedAttitude(0, 0, -45)},
        {"lying flat, turned to the left", flat, {0, 0, quarter}, ScriptedAttitude(90, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GyroIntegrator gyro(c.start);
        for (int i = 0; i < 60; ++i) gyro.AddRates(c.rates, 1.0f / 60);
        ExpectSameRotation(gyro.Attitude(), c.expected);
    }
}

// A device at rest reads gravity away from the earth's centre; the starting attitude brings that
// reading onto the earth's up by the least turn from lying flat.
TEST(Gyro, GravityLevelsTheStartingAttitude) {
    const float g = SDL_STANDARD_GRAVITY;
    const float c60 = 0.5f, s60 = std::sqrt(0.75f);
    struct Case {
        const char* name;
        Vector3 reading;
        Quaternion expected;
    } cases[] = {
        {"upright in portrait", {0, g, 0}, ScriptedAttitude(0, 90, 0)},
        {"lying flat, screen up", {0, 0, g}, ScriptedAttitude(0, 0, 0)},
        {"lying face down", {0, 0, -g}, ScriptedAttitude(0, 180, 0)},
        {"upright in landscape, its right edge up", {g, 0, 0}, ScriptedAttitude(0, 0, -90)},
        {"top tipped back to sixty degrees", {0, g * s60, g * c60}, ScriptedAttitude(0, 60, 0)},
        {"upright in portrait, speeding up", {0, 1.3f * g, 0}, ScriptedAttitude(0, 90, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto attitude = AttitudeFromGravity(c.reading);
        ASSERT_TRUE(attitude.has_value());
        ExpectSameRotation(*attitude, c.expected);
        ExpectNear(*attitude * c.reading.Normalized(), {0, 0, 1});
    }
    // No reading yet, a shaken device, or a broken reading stand for no gravity.
    EXPECT_FALSE(AttitudeFromGravity({0, 0, 0}));
    EXPECT_FALSE(AttitudeFromGravity({0, 3 * g, 0}));
    EXPECT_FALSE(AttitudeFromGravity({std::nanf(""), g, 0}));
}

TEST(Mixer, VoicesMixAtTheirVolumeAndEndOrLoop) {
    auto data = std::make_shared<AudioData>();
    data->sampleRate = 48000;
    data->channels = 1;
    data->samples = {1000, 1000, 1000, 1000};
    auto clip = std::make_shared<AudioClip>("Audio/Test", data, data->DurationSeconds());
    std::vector<Voice> voices(2);
    voices[0].clip = clip;
    voices[0].volume = 0.5f;
    voices[1].clip = clip;
    voices[1].loop = true;
    int16_t out[16];
    MixVoices(voices, out, 8, 48000);
    EXPECT_EQ(out[0], 1500);  // both voices, mono to both channels
    EXPECT_EQ(out[1], 1500);
    EXPECT_EQ(out[8], 1000);  // the first voice ended after four frames, the looping one goes on
    EXPECT_TRUE(voices[0].finished);
    EXPECT_FALSE(voices[1].finished);
    voices[1].volume = 40.0f;
    MixVoices(voices, out, 1, 48000);
    EXPECT_EQ(out[0], 32767);  // clipped, not wrapped
}

// SDL's dummy audio driver plays nothing, so no device is opened on it (closing one waits about
// three buffers) and the app runs without sound, saying why.
TEST(Mixer, NoDeviceIsOpenedOnTheDummyDriver) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = before ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    EXPECT_EQ(AudioMixer::Open(&error), nullptr);
    EXPECT_NE(error.find("dummy"), std::string::npos) << error;
    if (before)
        setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace ardeno::sdl
