// The close's large glows and covers are drawn over meshes cut to the part of their pictures that shows.
// Each shipped model, drawn as it is and again over the whole quad its texture coordinates span, gives
// the same frame within the rasteriser's rounding.
#include "ModelPictureFixture.h"

#include <cwchar>
#include <string>
#include <vector>

namespace
{

class RolikCutPictures : public roliktest::ModelPictureFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        std::vector<std::string> files = {"Models/Rolik_Final.DVKM"};
        for (const char* name : {"migalka", "zasvet", "front", "rays"})
            files.push_back(std::string("Textures/Roliki/r_f_") + name + ".png");
        OpenWith(files);
    }
};

using roliktest::MakeWholeQuad;

TEST_F(RolikCutPictures, EachCutShowsWhatItsWholeQuadShowed)
{
    struct SCase
    {
        const wchar_t* model;
        float turn; // about the screen's normal, as the lantern's light turns
        bool overlay;
    };
    const SCase cases[] = {{L"migalka", 0.0f, true}, {L"migalka", 0.9f, true}, {L"migalka", 2.4f, true},
                           {L"zasvet", 1.3f, true},  {L"front", 0.0f, false},  {L"rays", 0.0f, true},
                           {L"rays", 0.0f, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::string(c.model, c.model + std::wcslen(c.model)) << " turned "
                                        << c.turn << (c.overlay ? " added" : " blended"));
        dvkgame::CStaticObject3D model(&mCore);
        ASSERT_TRUE(model.LoadModel(L"Data\\Models\\Rolik_Final.DVKM", c.model, 0));
        model.SetAngleAxisY(c.turn);
        ASSERT_EQ(model.GetMesh().GetCountSubMesh(), 1);
        // The cut has more corners than a quad.
        ASSERT_GT(model.GetMesh().GetSubMeshPtr(0)->GetVertexCount(), 4);
        const std::vector<uint8_t> cut = Picture(model, c.overlay);
        ASSERT_TRUE(MakeWholeQuad(*model.GetMesh().GetSubMeshPtr(0)));
        const std::vector<uint8_t> whole = Picture(model, c.overlay);
        ASSERT_EQ(cut.size(), whole.size());
        ASSERT_EQ(cut.size(), size_t(kWidth) * kHeight * 4);

        // The rasteriser shades a tile that an edge crosses on a path of its own, which may round a
        // filtered texel a step or two apart; a part of the picture left out differs far more.
        int lit = 0, apart = 0, worst = 0;
        for (size_t i = 0; i < cut.size(); i += 4)
        {
            int off = 0;
            for (size_t k = 0; k < 3; ++k)
                off = std::max(off, std::abs(int(cut[i + k]) - int(whole[i + k])));
            lit += whole[i] != kGrey || whole[i + 1] != kGrey || whole[i + 2] != kGrey ? 1 : 0;
            apart += off > 2 ? 1 : 0;
            worst = std::max(worst, off);
        }
        EXPECT_GT(lit, 10000); // the picture shows
        EXPECT_LE(worst, 4);
        EXPECT_LE(apart, lit / 100);
    }
}

} // namespace
