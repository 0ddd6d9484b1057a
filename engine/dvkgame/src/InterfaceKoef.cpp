// The interface factors, kept for the whole process like the device they describe.
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/InterfaceKoef.h>

namespace dvkgame
{

namespace
{
// The starting values are neutral: scale 1 and no shift, which is what the getters return until
// CalculateInterfaceKoef succeeds.
struct SKoef
{
    float kh = 1.0f;
    float kw = 1.0f;
    float offsetX = 0.0f;
};
SKoef& Koef()
{
    static SKoef koef;
    return koef;
}
} // namespace

void CalculateInterfaceKoef(dvkcore::CRenderSystem* render)
{
    SKoef& k = Koef();
    // These sizes are divisors or would give a zero scale, so a bad one restores the neutral
    // factors instead of keeping old ones.
    if (!render || render->GetBackBufferHeight() <= 0 || render->GetHeight2D() <= 0 ||
        render->GetWidth2D() <= 0)
    {
        k = {};
        return;
    }
    const float wp = static_cast<float>(render->GetBackBufferWidth());
    const float hp = static_cast<float>(render->GetBackBufferHeight());
    k.kh = hp / render->GetHeight2D();
    // Wide mode keeps proportions and centres the picture. A 1920x1080 buffer over a 1024x768
    // layout gives kh = kw = 1.40625 and an offset of (1920 - 1440) / 2 = 240; otherwise kw is
    // 1.875 and the offset 0.
    k.kw = render->IsWideMode() ? k.kh : wp / render->GetWidth2D();
    k.offsetX = render->IsWideMode() ? (wp - render->GetWidth2D() * k.kw) * 0.5f : 0.0f;
}

void CalculateInterfaceKoef(CGameCore* core)
{
    CalculateInterfaceKoef(core ? core->GetRender() : nullptr);
}

float GetKH()
{
    return Koef().kh;
}
float GetKW()
{
    return Koef().kw;
}
float GetInterfaceOffsetX()
{
    return Koef().offsetX;
}

} // namespace dvkgame
