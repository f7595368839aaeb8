// A car's technical specification, read from its text resource: the short form (headings with
// value lines) that the specification panel and the comparison screen show, and the full form
// (categories of heading-value pairs). Owned by the car object; the parsers never keep the text
// and never report a missing resource as anything but an unchanged record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection.h"

namespace ardeno {

// One heading-value pair of the full form.
struct SubContent {
    ARDENO_RECORD(SubContent)
public:
    std::string Head;
    std::string Value;

    static void Describe(TypeBuilder<SubContent>& t) {
        t.Field("Head", &SubContent::Head);
        t.Field("Value", &SubContent::Value);
    }

    friend bool operator==(const SubContent&, const SubContent&) = default;
};

// One block of the full form: its first line and the pairs found in its lines.
struct MainContent {
    ARDENO_RECORD(MainContent)
public:
    std::string Category;
    std::vector<SubContent> subContentList;

    static void Describe(TypeBuilder<MainContent>& t) {
        t.Field("Category", &MainContent::Category);
        t.Field("subContentList", &MainContent::subContentList);
    }

    friend bool operator==(const MainContent&, const MainContent&) = default;
};

// One block of the short form: its first line and its other lines.
struct MiniContent {
    ARDENO_RECORD(MiniContent)
public:
    std::string Head;
    std::vector<std::string> Value;

    static void Describe(TypeBuilder<MiniContent>& t) {
        t.Field("Head", &MiniContent::Head);
        t.Field("Value", &MiniContent::Value);
    }

    friend bool operator==(const MiniContent&, const MiniContent&) = default;
};

class Specification {
    ARDENO_RECORD(Specification)
public:
    std::vector<MainContent> SpecForm;
    std::vector<MiniContent> MiniSpecForm;

    static void Describe(TypeBuilder<Specification>& t) {
        t.Field("SpecForm", &Specification::SpecForm);
        t.Field("MiniSpecForm", &Specification::MiniSpecForm);
    }

    // Logs the path, then replaces MiniSpecForm with the short-form reading of the text resource
    // at that path; leaves it unchanged when there is no such resource.
    void fillTheMiniForm(const std::string& SpecificationFileName);
    // Replaces SpecForm with the full-form reading of the text resource at that path; leaves it
    // unchanged when there is no such resource.
    void fillTheForm(const std::string& SpecificationFileName);

    // The two readings of a specification text, for callers that already hold the text.
    static std::vector<MiniContent> ReadMiniForm(std::string_view text);
    static std::vector<MainContent> ReadForm(std::string_view text);

private:
    static std::vector<std::string> ArrayToListString(const std::vector<std::string>& stringArray);
    static SubContent NewSubContent(std::string head, std::string value);
    static std::vector<std::vector<std::string>> RetainedBlocks(std::string_view text);
};

}  // namespace ardeno
