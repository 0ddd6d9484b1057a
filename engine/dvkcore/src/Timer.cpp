// Frame timer on the monotonic clock, with a process-wide fixed step for deterministic runs.
#include <dvkcore/Timer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace dvkcore
{
namespace
{

unsigned long long NowNanoseconds()
{
    return static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
}

const unsigned long long kClockStart = NowNanoseconds();

double RealSeconds()
{
    return static_cast<double>(NowNanoseconds() - kClockStart) * 1e-9;
}

float StepFromEnvironment()
{
    const char* value = std::getenv("DVK_FIXED_DT");
    if (!value || !*value)
        return 0.0f;
    char* end = nullptr;
    const double step = std::strtod(value, &end);
    return (end != value && std::isfinite(step) && step > 0.0) ? static_cast<float>(step) : 0.0f;
}

// The fixed step and the engine clock: its value when the step last changed, plus the steps handed
// out since (fixed) or the real time passed since (real), so the clock never runs backwards.
struct SClock
{
    std::mutex mutex;
    float step = 0.0f;
    double base = 0.0;
    double realAtChange = 0.0;
    double handedOut = 0.0;

    SClock() { step = StepFromEnvironment(); }
};

SClock& Clock()
{
    static SClock clock;
    return clock;
}

double EngineTimeLocked(const SClock& clock)
{
    return clock.base + (clock.step > 0.0f ? clock.handedOut : RealSeconds() - clock.realAtChange);
}

} // namespace

CTimer::CTimer() : mLast(NowNanoseconds()) {}

void CTimer::ZeroTimer()
{
    mLast = NowNanoseconds();
}

float CTimer::GetElapsedTime()
{
    const unsigned long long now = NowNanoseconds();
    const unsigned long long last = mLast;
    mLast = now;
    SClock& clock = Clock();
    {
        std::lock_guard lock(clock.mutex);
        if (clock.step > 0.0f)
        {
            clock.handedOut += clock.step;
            return clock.step;
        }
    }
    return static_cast<float>(static_cast<double>(now - last) * 1e-9);
}

void CTimer::SetFixedStep(float seconds)
{
    SClock& clock = Clock();
    std::lock_guard lock(clock.mutex);
    const double now = EngineTimeLocked(clock);
    clock.step = (std::isfinite(seconds) && seconds > 0.0f) ? seconds : 0.0f;
    clock.base = now;
    clock.realAtChange = RealSeconds();
    clock.handedOut = 0.0;
}

float CTimer::GetFixedStep()
{
    SClock& clock = Clock();
    std::lock_guard lock(clock.mutex);
    return clock.step;
}

double GetEngineTime()
{
    SClock& clock = Clock();
    std::lock_guard lock(clock.mutex);
    return EngineTimeLocked(clock);
}

} // namespace dvkcore
