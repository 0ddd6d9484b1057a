// The region's close button as the engine runs it: a real frame form and button fed with mouse events,
// hit where the open frame has moved it.
#include "RegionFixture.h"

#include <dvkcore/InputSystem.h>

#include <TempDir.h>

namespace
{

using namespace regiontest;

class RegionCloseButtonTest : public RegionFixture
{
  protected:
    void SetUp() override
    {
        RegionFixture::SetUp();
        ASSERT_GE(mInput.Init(nullptr), 0);
        mInput.Acquire();
        dvkgame::SGuiSystems systems;
        systems.input = &mInput;
        mRealForm = std::make_unique<dvkgame::CGUIForm>(systems, nullptr);
        mDir.Write("FormRegion.xml", "<Form Name='FormRegion' Rect='212 134 812 634'>"
                                     "<Button Name='B_Close' Rect='772 138 808 174'/></Form>");
        ASSERT_GE(mRealForm->Load((mDir.Path() / "FormRegion.xml").wstring().c_str(), 3), 0);
        mRealForm->KorectOpornPoint2D(dvkmath::Vec3f(512.0f, 384.0f, 0.0f), 1, 1);
        gRegionForm = mRealForm.get();
    }
    void TearDown() override
    {
        RegionFixture::TearDown();
        mRealForm.reset();
        mInput.Release();
    }

    // One frame with the cursor at (x, y) and the left button going down or up before it.
    int ClickFrame(float x, float y, bool down)
    {
        mInput.InjectButton(0, down, int(x), int(y));
        mInput.Update();
        mCursor.SetPosition({x, y, 0});
        return mRegion.Update(0.05f, &mCursor);
    }
    int Click(float x, float y)
    {
        const int pressed = ClickFrame(x, y, true);
        return pressed != 0 ? pressed : ClickFrame(x, y, false);
    }

    dvktest::TempDir mDir;
    dvkcore::CInputSystem mInput;
    std::unique_ptr<dvkgame::CGUIForm> mRealForm;
};

TEST_F(RegionCloseButtonTest, TheButtonIsHitWhereTheOpenFrameRests)
{
    OpenFully();
    // The open frame rests 50 units above the screen centre: the button moved up with it.
    EXPECT_EQ(Click(790.0f, 156.0f), 0);
    EXPECT_EQ(Click(790.0f, 106.0f), int(ERegionResult::Close));
}

TEST_F(RegionCloseButtonTest, WhileTheRegionOpensAClickOnTheButtonDoesNothing)
{
    Enter();
    EXPECT_EQ(Click(790.0f, 106.0f), 0);
    EXPECT_EQ(mRegion.GetZoomState(), ERegionZoomState::Opening);
}

} // namespace
