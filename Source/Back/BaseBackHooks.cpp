// The scene base's operations that the levels and regions give their behaviour to; here each does the
// least: nothing or no result.
#include "Back/BaseBack.h"

// Hint search and item drag: nothing is found or dropped.
bool CBaseBack::SearchHint()
{
    return false;
}

bool CBaseBack::OnItemDrag(const std::wstring& /*item*/, const dvkmath::Vec3f& /*point*/)
{
    return false;
}

void CBaseBack::OnItemDragEnd(const std::wstring& /*item*/) {}
