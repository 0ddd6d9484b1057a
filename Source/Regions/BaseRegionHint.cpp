// The region's hint search: one open task of its own scene that the player can do now, by kind in a fixed
// order (find, push, mouse), one candidate of the first kind that has any chosen at random.
#include "Regions/BaseRegion.h"

bool CBaseRegion::SearchHint()
{
    std::vector<int> finds;
    CollectFindHints(finds);
    if (ShowRandomZoom(finds))
        return true;
    if (CountHintMouseObjects() + CountHintPushObjects() + CountHintFindObjects() == 0)
        return false;
    std::vector<SPushHint> pushes;
    CollectPushHints(pushes);
    if (ShowPushTip(pushes))
        return true;
    std::vector<SMouseHint> mouseTips;
    CollectMouseTipHints(mouseTips);
    if (ShowZoomHint(mouseTips))
        return true;
    std::vector<int> mouse;
    CollectMouseHints(mouse);
    return ShowRandomZoom(mouse);
}

bool CBaseRegion::HasHintTarget(const std::wstring& kind)
{
    if (kind == L"push")
    {
        std::vector<SPushHint> pushes;
        CollectPushHints(pushes);
        return !pushes.empty();
    }
    if (kind == L"mouse")
    {
        std::vector<SMouseHint> mouseTips;
        CollectMouseTipHints(mouseTips);
        if (!mouseTips.empty())
            return true;
        std::vector<int> mouse;
        CollectMouseHints(mouse);
        return !mouse.empty();
    }
    return false;
}
