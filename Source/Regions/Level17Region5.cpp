// The book region: the pages' animations and their drawing order.
#include "Regions/Level17Region5.h"

#include "Objects/AnimObject3D.h"
#include "Regions/MaskDrawing.h"

#include <plat/wstr.h>

namespace
{

// Shows a four-page book as a single drawing. mPage is the page turned last: an "a_list" event
// sets it and plays that page's animation, and opening the book sets it to 1 and rewinds the
// pages. The first page's turn draws them all in an order that depends on mPage.
std::wstring PageName(int n)
{
    return plat::WFormat(L"A_Stranica%i", n);
}

} // namespace

CLevel17Region5::CLevel17Region5() = default;

int CLevel17Region5::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_beg") || plat::IEqualsAscii(event, L"a_back_start"))
    {
        OpenBook();
        return 1;
    }
    for (int n = 1; n <= kPages; ++n)
        if (plat::IEqualsAscii(event, plat::WFormat(L"a_list%i", n)))
        {
            mPage = n;
            if (auto* page = dynamic_cast<CAnimObject3D*>(GetObjectModel(PageName(n))))
                page->PlayBlend();
        }
    return 1;
}

void CLevel17Region5::OpenBook()
{
    mPage = 1;
    for (int n = 1; n <= kPages; ++n)
    {
        SetCustomDraw(PageName(n), 1);
        // Each page back at the start of its turning animation.
        if (auto* page = dynamic_cast<CAnimObject3D*>(GetObjectModel(PageName(n))))
        {
            page->PlayBlend();
            page->Stop(1);
        }
    }
}

// Pages 2 to 4 are skipped by name, so a larger kPages needs its new pages added here, or they
// would be drawn a second time in their own turns.
void CLevel17Region5::DrawObject(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    if (name == PageName(1))
        DrawBook();
    else if (name != PageName(2) && name != PageName(3) && name != PageName(4))
        CBaseRegion::DrawObject(object);
}

// With mPage = 3 the order is 1, 2, 4, 3. The current page alone is drawn after the depth test is
// switched on; for the others the drawing order matters.
void CLevel17Region5::DrawBook()
{
    const auto draw = [this](int n)
    {
        if (dvkgame::CBaseGeometryObject* page = GetObjectModel(PageName(n)))
            page->Render();
    };
    SetFaceCulling(true);
    for (int n = 1; n < mPage && n <= kPages; ++n)
        draw(n);
    for (int n = kPages; n > mPage; --n)
        draw(n);
    SetDepthTest(true);
    draw(mPage);
    SetDepthTest(false);
    SetFaceCulling(false);
}
