// Data numbers limited before they become indices, counts or sizes: NaN, infinities, huge and negative
// values, the warning's wording, and the floor index and buffer size of a sequence.
#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Gathers the reports of warning level alone, so that rows of another level do not upset the
// counts below. The result is a copy and stays valid when a later case clears the log.
std::vector<dvkcore::SLogReport> Warnings()
{
    std::vector<dvkcore::SLogReport> out;
    for (const dvkcore::SLogReport& r : dvkcore::GetLogReports())
        if (r.level == dvkcore::ELogLevel::Warning)
            out.push_back(r);
    return out;
}

TEST(DataNumber, LimitNumberKeepsValuesInRangeAndClampsTheRestWithAWarning)
{
    struct SCase
    {
        float value, expected;
        bool warned;
    };
    // The range is 0 to 9 and NaN becomes 2, a value that neither bound could give, so a NaN
    // treated as too low or too high would show. -0.0f compares equal to 0.0f and passes without a
    // warning. 2147483648.0f is 2^31, one more than the largest 32-bit int.
    const SCase cases[] = {
        {0.0f, 0.0f, false}, {9.0f, 9.0f, false},  {4.5f, 4.5f, false},   {-0.0f, 0.0f, false},
        {kNaN, 2.0f, true},  {kInf, 9.0f, true},   {-kInf, 0.0f, true},   {3e9f, 9.0f, true},
        {-1e6f, 0.0f, true}, {9.001f, 9.0f, true}, {-0.001f, 0.0f, true}, {2147483648.0f, 9.0f, true},
    };
    for (const SCase& c : cases)
    {
        // Reports pile up over the cases; without this the count below would include the warnings
        // of earlier ones.
        dvkcore::ClearLogReports();
        const float got =
            dvkcore::LimitNumber(c.value, 0.0f, 9.0f, 2.0f, {L".\\Source\\X", 7, L"f.xml", L"pos"});
        EXPECT_EQ(got, c.expected) << c.value;
        const auto warnings = Warnings();
        // An assertion that ends the test, because warnings[0] is read next and must exist.
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.value;
        if (c.warned)
        {
            EXPECT_EQ(warnings[0].source, L".\\Source\\X");
            EXPECT_EQ(warnings[0].line, 7);
            // rfind with position 0 can match only at the start, so this checks the message's
            // prefix.
            EXPECT_EQ(warnings[0].message.rfind(L"Bad pos = ", 0), 0u) << warnings[0].message;
            EXPECT_NE(warnings[0].message.find(L" in f.xml, used "), std::wstring::npos)
                << warnings[0].message;
        }
    }
}

TEST(DataNumber, LimitCountConvertsOnlyOnceInRange)
{
    struct SCase
    {
        double value;
        int lo, hi, nanValue, expected;
        bool warned;
    };
    // A double holds this int exactly, so big + 1.0 is exactly the first value that no longer fits
    // an int; casting it before the range check would be undefined.
    const double big = double(std::numeric_limits<int>::max());
    // A fraction is dropped without a warning: 5.9 gives 5. The last case has 7 for NaN and still
    // expects 0, as -1.0 is a number and goes to the lower bound.
    const SCase cases[] = {
        {5.0, 0, 10, 0, 5, false},          {5.9, 0, 10, 0, 5, false},
        {10.0, 0, 10, 0, 10, false},        {double(kNaN), 0, 10, 3, 3, true},
        {double(kInf), 0, 10, 0, 10, true}, {-double(kInf), 1, 10, 0, 1, true},
        {big + 1.0, 0, 10, 0, 10, true},    {-big * 4.0, -5, 10, 0, -5, true},
        {3e9, 0, 100000, 0, 100000, true},  {-1.0, 0, 10, 7, 0, true},
    };
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        EXPECT_EQ(dvkcore::LimitCount(c.value, c.lo, c.hi, c.nanValue, {L"s", 1, L"", L"Count"}), c.expected)
            << c.value;
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.value;
        if (c.warned) // no file known: the wording without " in "
        {
            EXPECT_EQ(warnings[0].message.find(L" in "), std::wstring::npos) << warnings[0].message;
        }
    }
}

TEST(DataNumber, ReadLimitedNamesTheDocumentAndTheAttribute)
{
    // The name only labels the document, since the text is parsed from a string and no file is
    // opened; it must come back in the warning.
    TiXmlDocument doc("Data\\Roliki\\shot.xml");
    doc.Parse(R"(<O Pos="nan" Big="1e30" Ok="2.5" N="-4" M="99999" K="3"/>)", nullptr,
              TIXML_DEFAULT_ENCODING);
    const TiXmlElement* e = doc.RootElement();
    ASSERT_NE(e, nullptr);
    dvkcore::ClearLogReports();
    float f = 1.0f;
    // The attribute is spelled Pos in the text: the look-up ignores case, and the warning repeats
    // the caller's spelling.
    EXPECT_TRUE(dvkcore::ReadLimited(e, "pos", f, 0.0f, 4.0f, 0.5f, L"src", 3));
    EXPECT_EQ(f, 0.5f);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0].message, L"Bad pos = nan in Data\\Roliki\\shot.xml, used 0.5");
    // True means that the attribute was there, even when its value had to be limited.
    EXPECT_TRUE(dvkcore::ReadLimited(e, "Big", f, 0.0f, 4.0f, 0.5f, L"src", 3));
    EXPECT_EQ(f, 4.0f);
    EXPECT_TRUE(dvkcore::ReadLimited(e, "Ok", f, 0.0f, 4.0f, 0.5f, L"src", 3));
    EXPECT_EQ(f, 2.5f);
    // An absent attribute leaves the variable as it was, here 2.5 from the read before, and gives
    // no warning.
    EXPECT_FALSE(dvkcore::ReadLimited(e, "Absent", f, 0.0f, 4.0f, 0.5f, L"src", 3));
    EXPECT_EQ(f, 2.5f);
    int n = 1;
    EXPECT_TRUE(dvkcore::ReadLimited(e, "N", n, 0, 100, L"src", 3));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(dvkcore::ReadLimited(e, "M", n, 0, 100, L"src", 3));
    EXPECT_EQ(n, 100);
    EXPECT_TRUE(dvkcore::ReadLimited(e, "K", n, 0, 100, L"src", 3));
    EXPECT_EQ(n, 3);
    // The log was cleared once, before the first read, so this is the total: pos, Big, N and M
    // were limited, while Ok, K and the absent one added nothing.
    EXPECT_EQ(Warnings().size(), 4u);
}

TEST(DataNumber, FloorIndexWrapsAnyFinitePositionIntoTheSequence)
{
    struct SCase
    {
        double x;
        int n, expected;
    };
    // The position is rounded down, then wrapped: -0.5 goes to -1 and so to 4 of 5, where plain
    // truncation would give 0. NaN, the infinities and a sequence of no or negative length give 0.
    const SCase cases[] = {
        {0.0, 5, 0},   {4.0, 5, 4},    {4.99, 5, 4},         {5.0, 5, 0},          {7.5, 5, 2},
        {-0.5, 5, 4},  {-5.0, 5, 0},   {-6.0, 5, 4},         {3e9, 5, 0},          {2147483648.0, 5, 3},
        {1e300, 7, 1}, {-1e300, 7, 6}, {double(kNaN), 5, 0}, {double(kInf), 5, 0}, {-double(kInf), 5, 0},
        {3.0, 0, 0},   {3.0, -2, 0},   {-1e6, 3, 2},
    };
    for (const SCase& c : cases)
    {
        const int got = dvkcore::FloorIndex(c.x, c.n);
        EXPECT_EQ(got, c.expected) << c.x << " mod " << c.n;
        // With n at 0 or below no index is valid, so the 0 returned there is not held to the
        // range.
        if (c.n > 0)
        {
            EXPECT_TRUE(got >= 0 && got < c.n);
        }
    }
}

TEST(DataNumber, BufferBytesRefusesWhatDoesNotFit32Bits)
{
    struct SCase
    {
        int64_t count, each;
        bool fits;
        uint32_t bytes;
    };
    // 29826161 * 144 is 112 bytes short of 2^32; one more element makes 4294967328, which would
    // wrap to 32. INT64_MAX * 2 does not even fit 64 bits, so the check cannot rest on the plain
    // product.
    const SCase cases[] = {
        {0, 144, true, 0},
        {100000, 144, true, 14400000u},
        {29826161, 144, true, 4294967184u}, // the last glint count that fits
        {29826162, 144, false, 0},          // uint32_t(size) * 144 wraps here
        {int64_t(std::numeric_limits<int>::max()), 144, false, 0},
        {-1, 144, false, 0},
        {INT64_MAX, 2, false, 0},
    };
    for (const SCase& c : cases)
    {
        // A value no case expects, which shows that the size is written each time, as 0 when the
        // request is refused.
        uint32_t bytes = 77;
        EXPECT_EQ(dvkcore::BufferBytes(c.count, c.each, bytes), c.fits) << c.count;
        EXPECT_EQ(bytes, c.bytes) << c.count;
    }
}

} // namespace
