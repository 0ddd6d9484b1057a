// Mini-game 37, the keypad code lock: ten digit keys, a red key that clears and a green one that checks
// the five digits typed. A wrong code flashes dashes and the red lamp; the right one blinks the green
// lamp and opens the lock.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/LockCodes.h"
#include "MiniGame/Model.h"

#include <array>

namespace dvkgame
{
class CGUIForm;
class CGUIBaseObject;
} // namespace dvkgame

class CMiniGame37 : public CBaseMiniGame
{
  public:
    static constexpr int kPlaces = 5;
    static constexpr int kDash = 10;
    static constexpr int kEmpty = 11;
    // The lock's code, leftmost digit first.
    static constexpr std::array<int, kPlaces> kCode = lockcodes::kKeypadCode;

    // A display place: the twelve symbols (digits 0-9, the dash, none) and the one shown.
    struct SPlace
    {
        std::array<CModel, 12> mSymbols{};
        int mShown = kEmpty;
    };
    // The signal lamp.
    class CLamp : public CModel
    {
      public:
        dvkgame::CStaticObject3D* mGreen = nullptr; // "lampochka_green"
        dvkgame::CStaticObject3D* mBlik = nullptr;  // "lampochka_blik"
        int mRed = 1;                               // colour: 1 red, 0 green
        float mBlinkPhase = 0.0f;
        float mAlpha = 0.0f;
    };

    explicit CMiniGame37(dvkgame::CGameCore* core);
    ~CMiniGame37() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // The entry: cleared, flashed as wrong, a digit coming in from the right, compared with the code.
    void ClearCode();
    void ShowError();
    void PushDigit(int digit);
    int IsCodeRight() const;

    // Read by the tests.
    int GetTyped(int place) const { return mTyped[static_cast<size_t>(place)]; }
    int GetShown(int place) const { return mPlaces[static_cast<size_t>(place)].mShown; }
    int GetEntryPosition() const { return mEntry; }
    int GetFlash() const { return mFlash; }
    float GetDisplayAlpha() const { return mDisplayAlpha; }
    int GetBlink() const { return mBlink; }
    const CLamp& GetLamp() const { return mLamp; }
    const dvkgame::CGUIBaseObject* GetDigitKey(int digit) const
    {
        return mDigitKeys[static_cast<size_t>(digit)];
    }
    const dvkgame::CGUIBaseObject* GetRedKey() const { return mRedKey; }
    const dvkgame::CGUIBaseObject* GetGreenKey() const { return mGreenKey; }

  private:
    void ResetGame();
    void HandleKeys();
    void UpdateFlashes(float dt);

    std::array<SPlace, kPlaces> mPlaces{};
    std::array<int, kPlaces> mTyped{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    int mEntry = 4; // 4 before the first digit, -1 once five are in
    int mFlash = 0;
    float mDisplayAlpha = 1.0f;
    float mFlashPhase = 1.0f;
    CModel mBack;                                 // "Fon"
    CLamp mLamp;                                  // mModel "lampochka_fon"
    dvkgame::CStaticObject3D* mRedLamp = nullptr; // "lampochka_red"
    int mBlink = 0;
    dvkmath::Vec3f mCursor{};
    int mEnded = 0;
    float mEndTimer = 0.0f;
    dvkgame::CGUIForm* mKeypad = nullptr;
    dvkgame::CGUIBaseObject* mRedKey = nullptr;
    dvkgame::CGUIBaseObject* mGreenKey = nullptr;
    std::array<dvkgame::CGUIBaseObject*, 10> mDigitKeys{};
};
