// The symbol pairing puzzle: one symbol picked on each side; equal numbers make a pair that vanishes.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel26 : public CBaseLevel
{
  public:
    static constexpr int kSymbols = 9;

    CLevel26();
    ~CLevel26() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;

    // Read access for the tests (0-based symbol numbers, -1 for none).
    int GetOpenLeft() const { return mOpenLeft; }
    int GetOpenRight() const { return mOpenRight; }

  private:
    void ChooseLeft(int symbol);
    void ChooseRight(int symbol);
    // Compares the choice just made on one side with the open choice of the other.
    void ComparePair(bool leftClicked);
    // The open choices cleared, in the saved state too, so that a re-entry finds none open.
    void ClearOpenChoices();
    void HidePairAfterMismatch();
    void DeletePair();

    int mLeftChoice = -1;
    int mRightChoice = -1;
    int mLastLeft = -1;
    int mLastRight = -1;
    int mOpenLeft = -1;
    int mOpenRight = -1;
};
