// Frame timer: seconds since the previous call or the last ZeroTimer. With a fixed step set (tests,
// DVK_FIXED_DT=<seconds>, the game's --fixed-dt) every call returns that step.
#pragma once

namespace dvkcore
{

class CTimer
{
  public:
    CTimer();
    virtual ~CTimer() = default;

    void ZeroTimer();
    float GetElapsedTime();

    // 0 returns to the real clock. Applies to every timer of the process.
    static void SetFixedStep(float seconds);
    static float GetFixedStep();

  private:
    unsigned long long mLast = 0;
};

// Seconds on the engine clock: real time, or the sum of the fixed steps handed out so far.
double GetEngineTime();

} // namespace dvkcore
