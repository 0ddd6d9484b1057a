// The wide-screen bars' model is cut to the parts of its picture that can show (the black ends and the
// filter's reach into the clear middle). Drawn as shipped and again over the whole stretch its texture
// coordinates span, it gives the same frame: at the 4:3 screen, where only the two columns at each edge
// darken, and moved so that either black end and its soft edge lie inside the frame.
#include "ModelPictureFixture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

class WideBarsPicture : public roliktest::ModelPictureFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        OpenWith({"Models/widescreen_blacklines.dvkm", "Textures/Loading/widescreen_blacklines.png"});
    }
};

using roliktest::MakeWholeQuad;

TEST_F(WideBarsPicture, TheCutBarsShowWhatTheirWholeStretchShowed)
{
    struct SCase
    {
        const char* name;
        float x;      // the model's place, the game's (0, 490, 0) moved along the screen
        int darkened; // pixels the bars change at least
    };
    const SCase cases[] = {{"at its place", 0.0f, 2 * 2 * kHeight},
                           {"its left end in the frame", 404.0f, 400 * kHeight},
                           {"its right end in the frame", -404.0f, 400 * kHeight}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        dvkgame::CStaticObject3D bars(&mCore);
        ASSERT_TRUE(
            bars.LoadModel(L"Data\\Models\\widescreen_blacklines.dvkm", L"widescreen_blacklines", 15, 0));
        bars.SetPosition3D(dvkmath::Vec3f{c.x, 490.0f, 0.0f});
        ASSERT_EQ(bars.GetMesh().GetCountSubMesh(), 1);
        const std::vector<uint8_t> cut = Picture(bars);
        ASSERT_TRUE(MakeWholeQuad(*bars.GetMesh().GetSubMeshPtr(0)));
        const std::vector<uint8_t> whole = Picture(bars);
        ASSERT_EQ(cut.size(), whole.size());
        ASSERT_EQ(cut.size(), size_t(kWidth) * kHeight * 4);
        int darkened = 0, worst = 0;
        for (size_t i = 0; i < cut.size(); i += 4)
        {
            for (size_t k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int(cut[i + k]) - int(whole[i + k])));
            darkened += whole[i] < 0x5C ? 1 : 0;
        }
        EXPECT_GE(darkened, c.darkened);
        EXPECT_LE(worst, 2);
    }
}

} // namespace
