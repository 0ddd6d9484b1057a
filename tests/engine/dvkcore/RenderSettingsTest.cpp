// Render-setting files: names, bases, merging, bad input, and the shipped settings.
#include "../../../engine/dvkcore/src/internal/RenderState.h"
#include "RenderTestFixture.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>

#include <TempDir.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

using dvkcore::CRenderSetingsManager;
using rendertest::LogContains;

namespace
{

// The value a setting gives a render state, or -1 when it leaves the state alone.
long long RenderValue(const CRenderSetingsManager& m, const wchar_t* name, int state)
{
    // Goes from name to id to block, then takes the first entry of the wanted type. A missing
    // setting gives -2, so a test expecting -1 cannot pass just because the setting itself is
    // absent.
    const auto* block = m.Get(m.GetID(name));
    if (!block)
        return -2;
    for (const auto& e : block->renderStates)
        if (e.type == state)
            return e.value;
    return -1;
}

// The same search over the stage entries, where stage and type must both match; -2 and -1 mean the
// same as in RenderValue.
long long StageValue(const CRenderSetingsManager& m, const wchar_t* name, int stage, int type)
{
    const auto* block = m.Get(m.GetID(name));
    if (!block)
        return -2;
    for (const auto& e : block->stageStates)
        if (e.stage == stage && e.type == type)
            return e.value;
    return -1;
}

// GoogleTest builds a new fixture for each test, so the manager starts without settings, while
// several Load calls inside one test add up in it.
class RenderSettingsTest : public ::testing::Test
{
  protected:
    // Writes the text to a file first, so the real file path is exercised. With merge at 1 the
    // loaded settings stay, with 0 they are dropped; the result is that of the manager.
    int Load(const std::string& xml, int merge = 1, const char* file = "s.xml")
    {
        return manager.LoadSetingsFromXml(tmp.Write(file, xml).wstring().c_str(), merge);
    }
    dvktest::TempDir tmp;
    CRenderSetingsManager manager;
};

TEST_F(RenderSettingsTest, ReadsNamesNumbersPrefixesAndFlags)
{
    // One setting mixes the accepted spellings: constants with and without their D3DBLEND_ prefix,
    // lower case, decimal, 0x and # hexadecimal numbers. ZFunc="7" is the number of
    // D3DCMP_GREATEREQUAL.
    ASSERT_EQ(Load(R"(<RenderSetings>
        <Seting Name="A" AlphaBlend="1" SrcBlend="SRCALPHA" DestBlend="D3DBLEND_ONE" AlphaRef="0x10" Cull="none"
                Ambient="#FF102030" ZFunc="7">
          <Stage Index="1" ColorOp="MODULATE2X" ColorArg1="TEXTURE|ALPHAREPLICATE" TexCoordIndex="CAMERASPACEPOSITION|1"/>
        </Seting></RenderSetings>)"),
              0);
    EXPECT_EQ(RenderValue(manager, L"a", D3DRS_ALPHABLENDENABLE), 1); // names ignore ASCII case
    EXPECT_EQ(RenderValue(manager, L"A", D3DRS_SRCBLEND), D3DBLEND_SRCALPHA);
    EXPECT_EQ(RenderValue(manager, L"A", D3DRS_DESTBLEND), D3DBLEND_ONE);
    EXPECT_EQ(RenderValue(manager, L"A", D3DRS_ALPHAREF), 16);
    EXPECT_EQ(RenderValue(manager, L"A", D3DRS_CULLMODE), D3DCULL_NONE);
    // The value lies above the signed 32-bit range; a sign-extended one would turn negative as a
    // long long and fail here.
    EXPECT_EQ(RenderValue(manager, L"A", D3DRS_AMBIENT), 0xFF102030);
    EXPECT_EQ(RenderValue(manager, L"A", D3DRS_ZFUNC), D3DCMP_GREATEREQUAL);
    EXPECT_EQ(RenderValue(manager, L"A", D3DRS_LIGHTING), -1); // not named: left alone
    EXPECT_EQ(StageValue(manager, L"A", 1, D3DTSS_COLOROP), D3DTOP_MODULATE2X);
    // Names joined by a bar are combined with a bitwise or: D3DTA_TEXTURE is 2, so the result is
    // 0x22.
    EXPECT_EQ(StageValue(manager, L"A", 1, D3DTSS_COLORARG1), D3DTA_TEXTURE | 0x20);
    // The generation flag 0x20000 and the plain number 1 combine in the same way.
    EXPECT_EQ(StageValue(manager, L"A", 1, D3DTSS_TEXCOORDINDEX), 0x20001);
}

TEST_F(RenderSettingsTest, BaseCopiesAndLaterFilesRedefineInPlace)
{
    // O starts as a copy of P and then replaces DestBlend, so ZWrite comes through unchanged while
    // P keeps its own INVSRCALPHA.
    ASSERT_EQ(Load(R"(<R><Seting Name="P" ZWrite="0" DestBlend="INVSRCALPHA"/>
                         <Seting Name="O" Base="P" DestBlend="ONE"/></R>)"),
              0);
    const int idP = manager.GetID(L"P");
    EXPECT_EQ(RenderValue(manager, L"O", D3DRS_ZWRITEENABLE), 0);
    EXPECT_EQ(RenderValue(manager, L"O", D3DRS_DESTBLEND), D3DBLEND_ONE);
    EXPECT_EQ(RenderValue(manager, L"P", D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA);

    // The lower-case name finds the existing P, whose id must survive because callers may hold it.
    // Only Q is new, which gives three settings: P, O and Q.
    ASSERT_EQ(Load(R"(<R><Seting Name="p" Lighting="1"/><Seting Name="Q"/></R>)", 1, "t.xml"), 0);
    EXPECT_EQ(manager.GetID(L"P"), idP);
    EXPECT_EQ(RenderValue(manager, L"P", D3DRS_LIGHTING), 1);
    EXPECT_EQ(RenderValue(manager, L"P", D3DRS_DESTBLEND), -1); // redefined, not patched
    EXPECT_EQ(manager.GetCount(), 3);

    ASSERT_EQ(Load(R"(<R><Seting Name="Z"/></R>)", 0, "u.xml"), 0); // 0 replaces everything
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(manager.GetID(L"P"), -1);
}

TEST_F(RenderSettingsTest, BadFilesFailWithAMessageAndKeepWhatWasLoaded)
{
    ASSERT_EQ(Load(R"(<R><Seting Name="Keep"/></R>)"), 0);
    // Emptied so that the message found below can only come from the next loads.
    dvkcore::ClearLogReports();
    EXPECT_LT(manager.LoadSetingsFromXml(L"no_such_setings.xml", 1), 0);
    EXPECT_TRUE(LogContains(L"No load render setings file no_such_setings.xml"));
    // The tag is never closed, so the whole file is refused: Broken is not registered and the
    // count stays at the one setting, Keep.
    EXPECT_LT(Load("<R><Seting Name=\"Broken\"", 1, "bad.xml"), 0);
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(manager.GetID(L"Broken"), -1);

    dvkcore::ClearLogReports();
    // An unknown value or a nameless setting does not fail the file. The bad SrcBlend is left out
    // and reported, while Cull in the same setting still takes effect.
    ASSERT_EQ(Load(R"(<R><Seting Name="W" SrcBlend="SOMETIMES" Cull="NONE"/><Seting Lighting="0"/></R>)", 1,
                   "w.xml"),
              0);
    EXPECT_EQ(RenderValue(manager, L"W", D3DRS_SRCBLEND), -1);
    EXPECT_EQ(RenderValue(manager, L"W", D3DRS_CULLMODE), D3DCULL_NONE);
    EXPECT_TRUE(LogContains(L"SOMETIMES"));
    EXPECT_TRUE(LogContains(L"without a name"));
}

TEST(RenderSystemSetingsTest, UnknownNameAndIdFailWithAMessage)
{
    dvkcore::CRenderSystem render;
    dvkcore::ClearLogReports();
    EXPECT_EQ(render.GetRenderSetingID(L"MT_NOTHING"), -1);
    // LogContains ignores the level, so the search is written out here to require an error.
    bool logged = false;
    for (const auto& r : dvkcore::GetLogReports())
        logged = logged || (r.level == dvkcore::ELogLevel::Error &&
                            r.message.find(L"MT_NOTHING") != std::wstring::npos);
    EXPECT_TRUE(logged);
    // -1 is what the failed lookup returned, so binding an unchecked result has to fail; 7 fails
    // as well, since no setting was loaded here.
    EXPECT_LT(render.BindRenderSeting(-1, 1, 0), 0);
    EXPECT_LT(render.BindRenderSeting(7, 1, 0), 0);
}

TEST(RenderSystemSetingsTest, ShippedFileDefinesEverySetingTheGameNames)
{
    // Found beside the working folder or in its data folder, as the game asks for it.
    CRenderSetingsManager manager;
    ASSERT_EQ(manager.LoadSetingsFromXml(L"BaseSetings.xml", 1), 0);
    // The check does not stop at a failure, so one run reports all missing names. Copying the wide
    // characters one by one into a narrow string works because these names are plain ASCII.
    for (const wchar_t* name :
         {L"MT_TEXTURE_ALPHA", L"MT_TEXTURE_ALPHA_LOGO", L"MT_FIRE", L"MT_PARTICLE", L"MT_PARTICLE_OVERLAY",
          L"MT_PARTICLE_GAME", L"MT_PARTICLE_OVERLAY_GAME_Z", L"MT_LUCHI_PIL", L"MT_STRUYA",
          L"MT_TEXTURE_ALPHA_SMOOTH", L"MT_TEXTURE_ALPHA_SMOOTH_OVERLAY",
          L"MT_TEXTURE_ALPHA_SMOOTH_SECONDTEX_MULTALPHA", L"MT_TEXTURE_ALPHA_CULL_NONE",
          L"MT_TRUNCATE_ALPHA2", L"MT_DIFFUSE_ALPHA", L"RS_FONTRENDER"})
        EXPECT_GE(manager.GetID(name), 0) << std::string(name, name + std::wcslen(name));
}

} // namespace
