// The specification text format. Blocks are separated by "~"; a block's lines are separated by
// "\n" and only lines of two characters or more count (nothing is trimmed, so a "\r" of a CR LF
// file stays on its line). The first line of a block is its heading; a block without any line
// that counts ends the text, so everything after it is ignored.
#include "cars/Specification.h"

#include <utility>

#include "platform/log.h"
#include "platform/resources.h"

namespace ardeno {

namespace {

std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// Characters, not bytes: the text is UTF-8, so continuation bytes do not count.
size_t CharacterCount(std::string_view line) {
    size_t count = 0;
    for (const char byte : line)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

void Specification::fillTheMiniForm(const std::string& SpecificationFileName) {
    Log::Info(SpecificationFileName);
    const std::optional<std::string> text = Resources::LoadText(SpecificationFileName);
    if (!text) return;
    MiniSpecForm = ReadMiniForm(*text);
}

void Specification::fillTheForm(const std::string& SpecificationFileName) {
    const std::optional<std::string> text = Resources::LoadText(SpecificationFileName);
    if (!text) return;
    SpecForm = ReadForm(*text);
}

std::vector<MiniContent> Specification::ReadMiniForm(std::string_view text) {
    std::vector<MiniContent> entries;
    for (std::vector<std::string>& lines : RetainedBlocks(text)) {
        MiniContent entry;
        entry.Head = std::move(lines.front());
        entry.Value.assign(std::make_move_iterator(lines.begin() + 1), std::make_move_iterator(lines.end()));
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<MainContent> Specification::ReadForm(std::string_view text) {
    std::vector<MainContent> categories;
    for (const std::vector<std::string>& lines : RetainedBlocks(text)) {
        MainContent category;
        category.Category = lines.front();
        // The heading line is a candidate pair too; a value holding a colon is cut at it.
        for (const std::string& line : lines) {
            const std::vector<std::string> parts = SplitAt(line, ':');
            if (parts.size() >= 2) category.subContentList.push_back(NewSubContent(parts[0], parts[1]));
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

// The blocks up to the first one without a line that counts; each holds at least one line.
std::vector<std::vector<std::string>> Specification::RetainedBlocks(std::string_view text) {
    std::vector<std::vector<std::string>> blocks;
    for (const std::string& block : SplitAt(text, '~')) {
        std::vector<std::string> lines = ArrayToListString(SplitAt(block, '\n'));
        if (lines.empty()) break;
        blocks.push_back(std::move(lines));
    }
    return blocks;
}

std::vector<std::string> Specification::ArrayToListString(const std::vector<std::string>& stringArray) {
    std::vector<std::string> kept;
    for (const std::string& line : stringArray)
        if (CharacterCount(line) >= 2) kept.push_back(line);
    return kept;
}

SubContent Specification::NewSubContent(std::string head, std::string value) {
    return SubContent{std::move(head), std::move(value)};
}

}  // namespace ardeno
