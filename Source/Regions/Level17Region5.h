// The book: four animated pages, turned one at a time by "a_list1" to "a_list4"
// and drawn together in the first page's turn, the pages already turned first
// and the turning page last.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel17Region5 : public CBaseRegion
{
  public:
    static constexpr int kPages = 4;

    CLevel17Region5();

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    int GetPage() const { return mPage; }

  private:
    void OpenBook();
    void DrawBook();

    int mPage = 1;
};
