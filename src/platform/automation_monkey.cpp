// `monkey FRAMES SEED`: a long random run for soak tests. Each frame it may tap a random
// clickable button on screen, press and drag somewhere, press escape, or report an AR page found
// or lost (through the "ar" command when a module registered it), from a seeded generator so that
// a failing run can be replayed. When the app quits, it starts over on the first scene. Every
// 10,000 frames it logs the resident memory.
#include <random>

#include "platform/application.h"
#include "platform/automation_driver.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/process_memory.h"
#include "platform/reflection.h"
#include "platform/scene_loader.h"
#include "platform/screen.h"
#include "platform/ui_events.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace ardeno {

namespace {

std::vector<Vector2> ClickableButtonCentres() {
    std::vector<Vector2> centres;
    for (Button* b : World::Current().FindAll<Button>()) {
        if (!b->CanClick()) continue;
        auto* rt = b->GetBehaviour<RectTransform>();
        Canvas* canvas = rt ? rt->RootCanvas() : nullptr;
        if (!canvas) continue;
        const Vector2 p = canvas->CanvasToScreen(rt->CanvasRect().Center());
        if (p.x >= 0 && p.y >= 0 && p.x <= Screen::Width() && p.y <= Screen::Height()) centres.push_back(p);
    }
    return centres;
}

std::optional<std::string> RunMonkey(const std::vector<std::string>& words,
                                     AutomationDriver::Context& context) {
    int64_t frames = 0, seed = 0;
    ParseIntText(words[1], &frames);
    ParseIntText(words[2], &seed);
    std::mt19937 random(static_cast<uint32_t>(seed));
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    const std::vector<std::string> models = AutomationDriver::CommandChoices("ar");
    for (int64_t frame = 1; frame <= frames; ++frame) {
        if (chance(6)) {
            const auto centres = ClickableButtonCentres();
            if (!centres.empty()) {
                const Vector2 p = centres[random() % centres.size()];
                InputFeed::SetTouches({Touch{0, p, {}, TouchPhase::Began}});
                context.runFrame();
                InputFeed::SetTouches({});
            }
        } else if (chance(2)) {
            InputFeed::PressEscape();
        } else if (chance(3)) {
            const Vector2 p{static_cast<float>(random() % Screen::Width()),
                            static_cast<float>(random() % Screen::Height())};
            InputFeed::SetTouches({Touch{0, p, {}, TouchPhase::Began}});
            context.runFrame();
            const Vector2 d{static_cast<float>(static_cast<int>(random() % 81) - 40),
                            static_cast<float>(static_cast<int>(random() % 81) - 40)};
            InputFeed::SetTouches({Touch{0, p + d, d, TouchPhase::Moved}});
            context.runFrame();
            InputFeed::SetTouches({});
        } else if (chance(3) && !models.empty()) {
            const std::string& model = models[random() % models.size()];
            if (auto failure =
                    AutomationDriver::RunCommand({"ar", chance(60) ? "found" : "lost", model}, context))
                return "monkey: " + *failure;
            continue;  // the ar command ran its frame
        }
        context.runFrame();
        if (Application::QuitRequested()) {
            // The monkey found the way out: start the app over on its first scene and go on.
            Log::Info("monkey: the app quit at frame " + std::to_string(frame) + "; starting over");
            Application::Reset();
            SceneLoader::Load(SceneLoader::BuildList().front());
        }
        if (frame % 10000 == 0)
            Log::Info("monkey: frame " + std::to_string(frame) + ", resident memory " +
                      std::to_string(ResidentMemoryKilobytes()) + " kB");
    }
    InputFeed::SetTouches({});
    return std::nullopt;
}

[[maybe_unused]] const bool kRegistered = [] {
    AutomationDriver::RegisterCommand(
        "monkey",
        [](const std::vector<std::string>& w) -> std::optional<std::string> {
            int64_t n;
            if (w.size() != 3 || !ParseIntText(w[1], &n) || n < 0 || n > 1'000'000'000 ||
                !ParseIntText(w[2], &n))
                return "usage: monkey FRAMES SEED (FRAMES 0 to 1000000000)";
            return std::nullopt;
        },
        RunMonkey);
    return true;
}();

}  // namespace
}  // namespace ardeno
