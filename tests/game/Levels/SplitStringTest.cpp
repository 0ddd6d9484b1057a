// Splitting texts at delimiter characters.
#include "Common/SplitString.h"

#include <gtest/gtest.h>

namespace
{

struct SSplitCase
{
    const wchar_t* text;
    const wchar_t* delimiters;
    std::vector<std::wstring> tokens;
};

TEST(SplitString, RunsLeadingAndTrailingDelimiters)
{
    // A run of delimiters cuts once and a leading one adds nothing, but a trailing one leaves an
    // empty token: "a,,b," gives a, b and an empty text.
    const SSplitCase cases[] = {
        {L"a,,b,", L",", {L"a", L"b", L""}},
        {L",,", L",", {L""}},
        {L"", L",", {}},
        {L",a", L",", {L"a"}},
        {L"abc", L",", {L"abc"}},
        {L"x_y z__w", L"_ ", {L"x", L"y", L"z", L"w"}},
        {L"a,b", L"", {L"a,b"}},
    };
    for (const SSplitCase& c : cases)
    {
        // Filled beforehand, so the empty text passes only if the old content is dropped.
        std::vector<std::wstring> out{L"stale"};
        SplitString(c.text, c.delimiters, out);
        EXPECT_EQ(out, c.tokens) << "text: " << testing::PrintToString(std::wstring(c.text));
    }
}

} // namespace
