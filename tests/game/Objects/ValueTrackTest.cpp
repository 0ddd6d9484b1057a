// The keyframed value track and its value channel.
#include "Objects/PPMoveSystemTimeOld.h"

#include <plat/crt.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{

using dvkgame::CPPFloatTrack;
using dvkgame::SPPMoveKey;

SPPMoveKey Key(float duration, float value, int interpolate = 1)
{
    SPPMoveKey key;
    key.mDuration.mFrom = duration;
    key.mValue.mFrom = value;
    key.mInterpolate = interpolate;
    return key;
}

struct SStep
{
    float dt;
    int result;
    float value;
    int key; // the play's current key afterwards
};

struct STrackCase
{
    const char* name;
    std::vector<SPPMoveKey> keys;
    int loops;
    std::vector<SStep> steps;
};

TEST(ValueTrack, KeySetsAndSteps)
{
    const STrackCase cases[] = {
        // The empty key 0 of a new play ends with its first positive step: the first pass begins at key 1.
        {"first pass at key 1",
         {Key(1, 10), Key(2, 20)},
         -1,
         {{0.0f, 0, 0.0f, 0}, {0.5f, 1, 5.0f, 1}, {1.0f, 0, 15.0f, 1}}},
        // One key played once ends at once: the key never runs.
        {"one key once", {Key(1, 10)}, 0, {{0.25f, -1, 0.0f, 1}, {0.25f, -2, 0.0f, 1}}},
        // A step across a key end carries only its rest into the next key (key 1 from 0.5 to 2.5).
        {"carry",
         {Key(2, 10), Key(2, 30)},
         -1,
         {{0.5f, 1, 7.5f, 1}, {1.0f, 0, 22.5f, 1}, {1.0f, 1, 25.0f, 0}}},
        // A key without interpolation holds its start value for its whole length.
        {"held",
         {Key(1, 10, 0), Key(1, 20, 0)},
         -1,
         {{0.25f, 1, 0.0f, 1}, {0.5f, 0, 0.0f, 1}, {0.5f, 1, 20.0f, 0}}},
        // Played once, the track ends at the end of its last key and keeps its target; later steps: -2.
        {"ends",
         {Key(1, 10), Key(1, 20)},
         0,
         {{0.5f, 1, 10.0f, 1}, {1.0f, -1, 20.0f, 2}, {1.0f, -2, 20.0f, 2}}},
        // One further pass: the second end finishes the play.
        {"one loop",
         {Key(1, 10), Key(1, 20)},
         1,
         {{0.5f, 1, 10.0f, 1}, {1.0f, 1, 15.0f, 0}, {1.0f, 1, 15.0f, 1}, {0.75f, -1, 20.0f, 2}}},
    };
    for (const STrackCase& c : cases)
    {
        CPPFloatTrack track;
        track.mKeys = c.keys;
        track.mLoops = c.loops;
        track.AddPlay();
        int n = 0;
        for (const SStep& s : c.steps)
        {
            track.SetDeltaTime(0, s.dt);
            EXPECT_EQ(track.UpdatePlay(0), s.result) << c.name << " step " << n;
            EXPECT_FLOAT_EQ(track.GetValue(0), s.value) << c.name << " step " << n;
            EXPECT_EQ(track.mPlays[0].mKey, s.key) << c.name << " step " << n;
            ++n;
        }
    }
}

TEST(ValueTrack, AZeroLengthKeyLoopingForEverStopsAfterElevenWraps)
{
    CPPFloatTrack track;
    track.mKeys = {Key(0, 5)};
    track.mLoops = -1;
    track.AddPlay();
    track.mKeys[0].mValue.mSpeed = 1.0f; // steps its value at every start: counts the starts
    track.mKeys[0].mValue.mResetPhase = 0;
    track.mKeys[0].mValue.mValues.assign(1, 0.0f);
    track.mKeys[0].mValue.mPhases.assign(1, 0.0f);
    track.SetDeltaTime(0, 1.0f);
    EXPECT_EQ(track.UpdatePlay(0), 1);
    const int starts = int(track.mKeys[0].mValue.mPhases[0]);
    EXPECT_EQ(starts, CPPFloatTrack::kMaxWraps + 1);
    EXPECT_EQ(track.mPlays[0].mDelta, 0.0f);
}

TEST(ValueTrack, NoKeysAndBadIndices)
{
    CPPFloatTrack empty;
    empty.AddPlay();
    empty.SetDeltaTime(0, 1.0f);
    EXPECT_EQ(empty.UpdatePlay(0), -1);
    EXPECT_EQ(empty.GetValue(0), 0.0f);

    CPPFloatTrack track;
    track.mKeys = {Key(1, 10)};
    track.AddPlay();
    EXPECT_EQ(track.UpdatePlay(-1), -1);
    EXPECT_EQ(track.UpdatePlay(1), -1);
    EXPECT_EQ(track.GetValue(3), 0.0f);
    track.SetDeltaTime(5, 1.0f);
    EXPECT_EQ(track.mPlays[0].mDelta, 0.0f);
    // Steps of no time, a negative time or not a number leave the play where it is.
    for (const float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        track.SetDeltaTime(0, dt);
        EXPECT_EQ(track.UpdatePlay(0), 0);
        EXPECT_EQ(track.mPlays[0].mTime, 0.0f);
    }
}

TEST(ValueTrack, ChannelsDrawStepOrHoldTheirValues)
{
    crt::srand(5);
    dvkgame::CPPValue<float> random;
    random.mFrom = 2.0f;
    random.mTo = 4.0f;
    random.mRandom = 1;
    random.AddPlaySlot();
    random.AddPlaySlot();
    ASSERT_EQ(random.mValues.size(), 2u);
    std::vector<float> seen;
    for (int i = 0; i < 20; ++i)
    {
        random.NextValue(i % 2);
        seen.push_back(random.GetValue(i % 2));
        EXPECT_GE(seen.back(), 2.0f);
        EXPECT_LE(seen.back(), 4.0f);
    }
    // Each play draws for itself.
    EXPECT_NE(random.GetValue(0), random.GetValue(1));
    EXPECT_EQ(random.GetValue(7), 2.0f);

    dvkgame::CPPValue<float> constant;
    constant.mFrom = 3.0f;
    constant.AddPlaySlot();
    constant.AddPlaySlot();
    EXPECT_EQ(constant.mValues.size(), 1u);
    EXPECT_EQ(constant.GetValue(9), 3.0f);

    // A stepped blend goes from mFrom to mTo and starts again once past 1; a stepped offset never wraps.
    dvkgame::CPPValue<float> blend;
    blend.mFrom = 0.0f;
    blend.mTo = 10.0f;
    blend.mSpeed = 0.5f;
    blend.mRandom = 1;
    blend.mResetPhase = 0;
    blend.AddPlaySlot();
    std::vector<float> values;
    for (int i = 0; i < 4; ++i)
    {
        blend.NextValue(0);
        values.push_back(blend.GetValue(0));
    }
    EXPECT_EQ(values, (std::vector<float>{0.0f, 5.0f, 10.0f, 0.0f}));
    dvkgame::CPPValue<float> offset;
    offset.mFrom = 1.0f;
    offset.mSpeed = 0.75f;
    offset.mResetPhase = 0;
    offset.AddPlaySlot();
    for (int i = 0; i < 3; ++i)
        offset.NextValue(0);
    EXPECT_FLOAT_EQ(offset.GetValue(0), 2.5f);
    offset.mResetPhase = 1;
    offset.ResetPhase(0);
    offset.NextValue(0);
    EXPECT_FLOAT_EQ(offset.GetValue(0), 1.0f);
}

} // namespace
