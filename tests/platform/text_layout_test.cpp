// The text layout on the UI font: what a text's line ends and byte-order mark draw, the
// missing-glyph shape, and the layout's measured height as the UI layout asks for it.
#include "platform/text_layout.h"

#include <gtest/gtest.h>

#include "platform/fonts.h"
#include "platform/ui_graphic.h"
#include "platform/ui_layout.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace ardeno {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<ContentError> errors;
        ASSERT_TRUE(Fonts::Load(std::filesystem::path(ARDENO_SOURCE_DIR) / "content", &errors));
        face_ = Fonts::Face(false);
    }
    std::vector<std::vector<int>> Glyphs(const TextLayout& layout) const {
        std::vector<std::vector<int>> lines;
        for (const TextLine& line : layout.lines) {
            lines.emplace_back();
            for (const PlacedGlyph& g : line.glyphs) lines.back().push_back(g.glyph);
        }
        return lines;
    }
    std::shared_ptr<const FontFace> face_;
};

// Texts with CR LF line ends, a final CR (a spec value line keeps it) or a byte-order mark lay
// out as the same text without them; a CR inside a line is a character like any other.
TEST_F(TextLayoutTest, LineEndCarriageReturnAndByteOrderMarkDrawNothing) {
    const struct {
        const char* with;
        const char* without;
    } cases[] = {
        {"Engine\r\nFour cylinders\r\nPetrol", "Engine\nFour cylinders\nPetrol"},
        {"Maximum power: 66 kW\r", "Maximum power: 66 kW"},
        {"\xEF\xBB\xBF"
         "Engine\r\n",
         "Engine\n"},
        {"\xEF\xBB\xBF", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.without);
        for (const bool wrap : {false, true}) {
            const TextLayout with = LayOutText(*face_, c.with, 20, wrap, 90);
            const TextLayout without = LayOutText(*face_, c.without, 20, wrap, 90);
            EXPECT_EQ(Glyphs(with), Glyphs(without));
            ASSERT_EQ(with.lines.size(), without.lines.size());
            for (size_t i = 0; i < with.lines.size(); ++i)
                EXPECT_EQ(with.lines[i].width, without.lines[i].width);
        }
    }
    const TextLayout inside = LayOutText(*face_, "a\rb", 20, false, 0);
    ASSERT_EQ(inside.lines.size(), 1u);
    EXPECT_EQ(inside.lines[0].glyphs.size(), 3u);
}

// A character the face lacks takes the face's missing-glyph shape with its advance, not '?'.
TEST_F(TextLayoutTest, MissingCharacterTakesTheMissingGlyph) {
    const int question = face_->GlyphIndex('?');
    ASSERT_NE(question, 0);
    for (const char* lacking :
         {"\xE4\xB8\xAD", "\xEE\x80\x80", "\xF0\x9F\x9A\x97"}) {  // U+4E2D, U+E000, U+1F697
        const TextLayout layout = LayOutText(*face_, std::string("a") + lacking + "b", 20, false, 0);
        ASSERT_EQ(layout.lines.size(), 1u);
        ASSERT_EQ(layout.lines[0].glyphs.size(), 3u);
        EXPECT_EQ(layout.lines[0].glyphs[1].glyph, 0);
        EXPECT_FLOAT_EQ(layout.lines[0].glyphs[2].x - layout.lines[0].glyphs[1].x, face_->Advance(0) * 20);
    }
    EXPECT_GT(face_->Advance(0), 0.0f);
}

// The UI layout's preferred height of a text is its laid-out lines, wrapped on the glyphs' own
// advances: a line exactly as wide as the width stays whole, a hair narrower wraps; wide glyphs
// take the lines they need.
TEST_F(TextLayoutTest, PreferredHeightIsTheLaidOutLines) {
    World world;
    SceneObject* object = world.CreateObject("Label");
    object->AddBehaviour<RectTransform>();
    auto* text = object->AddBehaviour<Text>();
    text->fontSize = 20;
    const struct {
        const char* text;
        const char* firstLine;
        float less;
        size_t lines;
    } cases[] = {
        {"DOHC 16-valve DOHC 16-valve", "DOHC 16-valve", 0, 2},
        {"DOHC 16-valve DOHC 16-valve", "DOHC 16-valve", 0.01f, 4},
        {"WWWWWWWW", "WWWW", 0, 2},
        {"WWWWWWWW", "WWWW", 0.01f, 3},
        {"iiiiiiii iiiiiiii", "iiiiiiii iiiiiiii", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const float width = LayOutText(*face_, c.firstLine, 20, false, 0).lines[0].width - c.less;
        text->text = c.text;
        const TextLayout layout = LayOutText(*face_, c.text, 20, true, width);
        EXPECT_EQ(layout.lines.size(), c.lines);
        for (const TextLine& line : layout.lines) EXPECT_LE(line.width, width);
        EXPECT_FLOAT_EQ(LayoutRebuilder::PreferredSize(*object, width).y, c.lines * 20 * kLineSpacing);
    }
}

}  // namespace
}  // namespace ardeno
