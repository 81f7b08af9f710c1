#include "swfplayer/text/WritingSystems.h"

#include <gtest/gtest.h>

namespace swfplayer
{
namespace
{

TEST(WritingSystems, ArabicLettersTakeTheFormsThatJoinThemToTheirNeighbours)
{
    // The forms of Unicode's Arabic Presentation Forms-B.
    const std::pair<std::u16string, std::u16string> kCases[] = {
        {u"", u""},
        {u"\u0628\u0628\u0628", u"\uFE91\uFE92\uFE90"},  // beh: initial, medial, final
        {u"\u0628\u0627", u"\uFE91\uFE8E"},              // alef joins the letter before it
        {u"\u0627\u0628", u"\uFE8D\uFE8F"},              // but never the one after it
        {u"\u0621", u"\uFE80"},                          // hamza stands alone
        {u"\u064A\u0640\u064A", u"\uFEF3\u0640\uFEF2"},  // a tatweel joins on both sides
        {u"\u0644 \u0645", u"\uFEDD \uFEE1"},            // a space separates
        {u"\uFE8F\u0628", u"\uFE91\uFE90"},              // a form is shaped again
        {u"x\u0628", u"x\uFE8F"},
    };
    for (int i = 0; i < std::ssize(kCases); ++i)
    {
        std::u16string text = kCases[i].first;
        shapeArabic(text);
        EXPECT_TRUE(text == kCases[i].second) << "case " << i;
    }
}

TEST(WritingSystems, MirroringReversesWhatIsNotArabicAndSwapsParentheses)
{
    std::u16string text = u"ab\u0628(cd)\nef";
    reorderForMirroring(text);
    EXPECT_TRUE(text == u"ba\u0628)dc(\nfe");
}

}  // namespace
}  // namespace swfplayer
