// The frame timer: real elapsed time, zeroing, the fixed step and the engine clock it drives.
#include "TempDir.h"

#include <dvkcore/Timer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

using dvkcore::CTimer;

namespace
{

class TimerTest : public ::testing::Test
{
  protected:
    void TearDown() override { CTimer::SetFixedStep(0.0f); }
};

} // namespace

TEST_F(TimerTest, ElapsedTimeIsTheTimeSinceThePreviousCall)
{
    CTimer::SetFixedStep(0.0f);
    CTimer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const float first = timer.GetElapsedTime();
    EXPECT_GE(first, 0.049f);
    const float second = timer.GetElapsedTime();
    EXPECT_GE(second, 0.0f);
    EXPECT_LT(second, first);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    timer.ZeroTimer();
    EXPECT_LT(timer.GetElapsedTime(), 0.049f);
}

TEST_F(TimerTest, FixedStepIsReturnedByEveryTimerAndDrivesTheEngineClock)
{
    CTimer::SetFixedStep(0.25f);
    EXPECT_FLOAT_EQ(CTimer::GetFixedStep(), 0.25f);
    const double start = dvkcore::GetEngineTime();
    CTimer a;
    CTimer b;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FLOAT_EQ(a.GetElapsedTime(), 0.25f);
    EXPECT_FLOAT_EQ(a.GetElapsedTime(), 0.25f);
    EXPECT_FLOAT_EQ(b.GetElapsedTime(), 0.25f);
    EXPECT_DOUBLE_EQ(dvkcore::GetEngineTime() - start, 0.75);

    // Back on the real clock the engine time goes on from where it was.
    CTimer::SetFixedStep(0.0f);
    EXPECT_FLOAT_EQ(CTimer::GetFixedStep(), 0.0f);
    EXPECT_GE(dvkcore::GetEngineTime() - start, 0.75);
    EXPECT_LT(a.GetElapsedTime(), 0.25f);
}

TEST_F(TimerTest, InvalidStepsMeanTheRealClock)
{
    for (const float step : {-1.0f, 0.0f, std::numeric_limits<float>::infinity(), std::nanf("")})
    {
        CTimer::SetFixedStep(step);
        EXPECT_EQ(CTimer::GetFixedStep(), 0.0f) << step;
    }
}

TEST(TimerEnvironment, FixedStepComesFromDvkFixedDt)
{
    // A fresh process, so the step is read from the environment at its first use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dvktest::ScopedEnv step("DVK_FIXED_DT", "0.125");
    EXPECT_EXIT(
        {
            CTimer timer;
            const bool fixed = CTimer::GetFixedStep() == 0.125f && timer.GetElapsedTime() == 0.125f;
            std::exit(fixed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
