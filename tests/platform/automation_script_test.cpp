// Tests of the script check: every malformed line (selectors included) and every number out of its
// range is refused before the run with its line, while a well-formed selector that may name
// nothing passes (that is the run's to find).
#include <gtest/gtest.h>

#include <string>

#include "platform/automation_script.h"

namespace ardeno {
namespace {

// Returns the refusal message, or nothing when the line is accepted. A valid line is put in front
// so that the reported line number has to be 2, which a parser always reporting the first line
// would fail.
std::optional<std::string> CheckLine(const std::string& line) {
    ScriptError error;
    if (ParseScript("frames 1\n" + line + "\n", {}, &error)) return std::nullopt;
    EXPECT_EQ(error.line, 2) << line;
    return error.message;
}

TEST(AutomationScript, WellFormedLinesPass) {
    // Includes both ends of the accepted ranges: 0 and 1000000000 frames, 0 and 1000000 seconds.
    // An empty value after "field=" is well formed, and so is a type that does not exist.
    const char* lines[] = {
        "frames 0",
        "frames 1000000000",
        "seconds 0",
        "seconds 1000000",
        "seconds 0.25",
        "tap NoSuchType",
        "tap \"/Canvas/Panel Info\"",
        "expect UIButtonCarOnCatalogue(_carModel=Kesta)._btnSelect interactable",
        "expect GameInstance._audioMgr._player2DSFXs[2] = Tap",
        "expect Type(field=) active",
        "expect count UIButtonCompareWith(_carModel=Tamo) 0",
        "set /Canvas/Subtitle.Text.fontSize 20",
        "dump ShowroomCarManager.ChoosenCar",
        "press -1e30 3.5",
        "drag 0 0 10 10 1000000000",
    };
    for (const char* line : lines) EXPECT_EQ(CheckLine(line), std::nullopt) << line;
}

TEST(AutomationScript, MalformedLinesAreRefusedWithTheirReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Each reason is only a fragment of the message, so the wording around it may change. Several
    // cases sit one step past an accepted limit, such as 1000000001 frames. A drag needs at least
    // one frame, although "frames 0" passes. "1e3" is refused because a frame count takes plain
    // digits, and 1e39 is refused because it exceeds the largest float, about 3.4e38, while -1e30
    // fits. The index of twenty nines does not fit in 64 bits.
    const Case cases[] = {
        {"tap Foo((", "expected Type(field=value)"},
        {"tap Foo(=x)", "expected Type(field=value)"},
        {"tap Foo(bar)", "expected Type(field=value)"},
        {"expect ]]] active", "starts with a type name"},
        {"expect 9Lives active", "starts with a type name"},
        {"expect Foo.[1] = 2", "must follow \".\""},
        {"expect Foo. inactive", "must follow \".\""},
        {"dump Foo.bar[x]", "expected [index]"},
        {"dump Foo.bar[-1]", "expected [index]"},
        {"dump Foo.bar[]", "expected [index]"},
        {"dump Foo.bar[99999999999999999999]", "expected [index]"},
        {"set Foo)bar 1", "unexpected \")bar\""},
        {"set /A//B 1", "empty object name"},
        {"tap /", "empty object name"},
        {"tap /A/", "empty object name"},
        {"expect count /Canvas 1", "not the path"},
        {"expect count Foo.bar 1", "expected Type or Type(field=value)"},
        {"frames 1000000001", "usage: frames"},
        {"frames -1", "usage: frames"},
        {"frames 1e3", "usage: frames"},
        {"seconds 1e30", "usage: seconds"},
        {"seconds 1000001", "usage: seconds"},
        {"seconds -0.5", "usage: seconds"},
        {"seconds inf", "usage: seconds"},
        {"seconds nan", "usage: seconds"},
        {"press 1e39 0", "usage: press"},
        {"move nan 0", "usage: move"},
        {"touches 1 2 inf 4", "usage: touches"},
        {"drag 0 0 1 1 0", "usage: drag"},
        {"drag 0 0 1 1 1000000001", "usage: drag"},
        {"gyro 0 0 0 nan", "usage: gyro"},
        {"expect count Foo 1000000001", "usage: expect count"},
    };
    for (const Case& c : cases) {
        const auto message = CheckLine(c.line);
        // Stops the test if the line was accepted, since the next check dereferences the message.
        ASSERT_TRUE(message) << c.line;
        EXPECT_NE(message->find(c.reason), std::string::npos) << c.line << ": " << *message;
    }
}

}  // namespace
}  // namespace ardeno
