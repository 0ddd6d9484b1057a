// The action kinds of a shot file.
#include "Roliki/RolikActionFactory.h"

#include "Roliki/RA2PointMove.h"
#include "Roliki/RA2PointMoveTexture.h"
#include "Roliki/RAAlphaMove.h"
#include "Roliki/RAAlphaSin.h"
#include "Roliki/RAAnimTransform.h"
#include "Roliki/RAChangeAlpha.h"
#include "Roliki/RAChangeRotation.h"
#include "Roliki/RAFlySpline.h"
#include "Roliki/RAMoveTexture.h"
#include "Roliki/RAPlayAnim.h"
#include "Roliki/RAScale.h"
#include "Roliki/RASpline.h"
#include "Roliki/RAStopAnim.h"
#include "Roliki/RASwitchParticle.h"
#include "Roliki/RATalk.h"
#include "Roliki/RATime.h"
#include "Roliki/RAVisible.h"

#include <functional>
#include <utility>

namespace
{
using Maker = std::function<std::unique_ptr<RolikActions>(dvkgame::CGameCore*, TRolikModelMap*)>;

// Turns an action's type name into a new object by way of a table of names and maker functions.
// Make hides the construction of one class behind a common signature, and CreateRolikAction scans
// the table and calls the maker that matches. The makers keep no state, so one constant table
// serves every manager.
template <class T> Maker Make()
{
    return [](dvkgame::CGameCore* core, TRolikModelMap* models) { return std::make_unique<T>(core, models); };
}

// A class listed here must be constructible from the core and the model map. Rows are tried from
// the top, so a repeated name would never reach its second row.
const std::pair<const wchar_t*, Maker> kActions[] = {
    {L"PlayAnim", Make<CRAPlayAnim>()},
    {L"FlySpline", Make<CRAFlySpline>()},
    {L"MoveTexture", Make<CRAMoveTexture>()},
    {L"AnimTransform", Make<CRAAnimTransform>()},
    {L"ChangeAlpha", Make<CRAChangeAlpha>()},
    {L"ChangeRotation", Make<CRAChangeRotation>()},
    {L"2PointMove", Make<CRA2PointMove>()},
    {L"Scale", Make<CRAScale>()},
    {L"2PointMoveTexture", Make<CRA2PointMoveTexture>()},
    {L"Visible", Make<CRAVisible>()},
    {L"Talk", Make<CRATalk>()},
    {L"StopAnim", Make<CRAStopAnim>()},
    {L"AlphaSin", Make<CRAAlphaSin>()},
    {L"AlphaMove", Make<CRAAlphaMove>()},
    {L"SwitchPart", Make<CRASwitchParticle>()},
    {L"Spline", Make<CRASpline>()},
    {L"Time", Make<CRATime>()},
};
} // namespace

// The caller owns the result. The action base stores both pointers as they are, so the core and
// the map must outlive the action.
std::unique_ptr<RolikActions> CreateRolikAction(const std::wstring& type, dvkgame::CGameCore* core,
                                                TRolikModelMap* models)
{
    for (const auto& [name, make] : kActions)
        if (type == name)
            return make(core, models);
    return nullptr;
}
