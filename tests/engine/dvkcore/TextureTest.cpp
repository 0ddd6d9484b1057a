// Texture look-up (search folders, other extensions), sharing, late decoding and bad files.
#include "RenderTestFixture.h"

#include <dvkcore/FileSystem.h>

using namespace rendertest;
using dvkcore::CTexture;

namespace
{

class TextureTest : public RenderFixture
{
};

TEST_F(TextureTest, MissingOrUnreadablePictureFailsWithAMessage)
{
    dvkcore::ClearLogReports();
    CTexture texture;
    EXPECT_LT(render.LoadTexture(L"Data\\Textures\\nothing.tga", texture, true, false), 0);
    EXPECT_TRUE(texture.IsEmpty());
    EXPECT_TRUE(LogContains(L"No find texture Data\\Textures\\nothing.tga"));

    const auto junk = tmp.Write("junk.png", "this is not a picture");
    EXPECT_LT(render.LoadTexture(junk.wstring().c_str(), texture, true, false), 0);
    EXPECT_TRUE(texture.IsEmpty());
    float w = 0, h = 0;
    EXPECT_LT(render.GetTextureRealSize(texture, w, h), 0);
    // Drawing with an empty texture is harmless.
    EXPECT_LT(render.BindTexture(0, texture), 0);
    DrawTexturedFullScreen(texture);
}

TEST_F(TextureTest, FoundThroughSearchFolderCaseAndAnotherExtension)
{
    WritePng(tmp, "Pics/Logo001.png", 8, 6, 0x00FF00FFu);
    dvkcore::CFileSystem files;
    files.InsertPath((tmp.Path() / "pics").wstring().c_str(), dvkcore::CFileSystem::kPathTextures);
    render.SetFileSystem(&files);

    CTexture texture;
    ASSERT_EQ(render.LoadTextureReal(L"LOGO001.JPG", texture), 0); // data names .jpg, the file is .png
    float w = 0, h = 0;
    ASSERT_EQ(render.GetTextureRealSize(texture, w, h), 0);
    EXPECT_EQ(w, 8.0f);
    EXPECT_EQ(h, 6.0f);
    DrawTexturedFullScreen(texture);
    render.End();
    EXPECT_PRED5(Near, At(30, 20), 0, 255, 0, 2);
    render.SetFileSystem(nullptr);
}

TEST_F(TextureTest, TgaAndJpgPicturesDecodeAsPngDoes)
{
    constexpr int kSide = 8;
    const std::vector<uint8_t> rgba = []
    {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < kSide * kSide; ++i)
            pixels.insert(pixels.end(), {200, 100, 50, 255});
        return pixels;
    }();
    const std::vector<uint8_t> rgb = []
    {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < kSide * kSide; ++i)
            pixels.insert(pixels.end(), {200, 100, 50});
        return pixels;
    }();
    struct SCase
    {
        const char* file;
        int tolerance; // JPG is lossy
    };
    for (const SCase c : {SCase{"pic.tga", 1}, SCase{"photo.jpg", 6}})
    {
        SCOPED_TRACE(c.file);
        const auto path = tmp.Path() / c.file;
        const bool written =
            path.extension() == ".tga"
                ? stbi_write_tga(path.string().c_str(), kSide, kSide, 4, rgba.data()) != 0
                : stbi_write_jpg(path.string().c_str(), kSide, kSide, 3, rgb.data(), 95) != 0;
        ASSERT_TRUE(written);
        CTexture texture;
        ASSERT_EQ(render.LoadTexture(path.wstring().c_str(), texture, true, false), 0);
        EXPECT_EQ(texture.GetWidth(), kSide);
        ASSERT_EQ(render.Clear(), 0);
        ASSERT_EQ(render.Begin(), 0);
        DrawTexturedFullScreen(texture);
        render.End();
        EXPECT_PRED5(Near, At(32, 24), 200, 100, 50, c.tolerance);
    }
}

TEST_F(TextureTest, HandlesOfOneFileShareItsRecord)
{
    const auto png = WritePng(tmp, "a.png", 2, 2, 0x0000FFFFu);
    CTexture first, second;
    ASSERT_EQ(render.LoadTexture(png.wstring().c_str(), first, false, false), 0);
    ASSERT_EQ(render.LoadTexture(png.wstring().c_str(), second, true, false), 0);
    EXPECT_TRUE(first == second);
    EXPECT_EQ(render.GetTextureManager()->GetCountTextures(), 1);
    first.Release();
    DrawTexturedFullScreen(second);
    render.End();
    EXPECT_PRED5(Near, At(5, 5), 0, 0, 255, 2);
    second.Release();
    EXPECT_EQ(render.GetTextureManager()->GetCountTextures(), 1); // still bound to stage 0
    render.UnbindTexture(0);
    EXPECT_EQ(render.GetTextureManager()->GetCountTextures(), 0);
}

// A PNG whose header reads (its size is known at load) but whose picture data is missing.
std::filesystem::path WriteCorruptPng(const dvktest::TempDir& dir, const std::string& name)
{
    const auto path = WritePng(dir, name, 8, 8, 0x808080FFu);
    std::filesystem::resize_file(path, 33); // the signature and the header chunk
    return path;
}

// Pictures read for later use are decoded ahead on worker threads, pictures made at once are decoded on
// the spot; either way a corrupt one among good ones is reported when it is first made into a texture,
// nothing crashes, and the good ones draw their colours.
TEST_F(TextureTest, ACorruptPictureAmongGoodOnesIsReportedWhetherDecodedAheadOrOnTheSpot)
{
    const uint32_t colours[] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFF00FFu};
    const SPixel expected[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (const bool ahead : {true, false})
    {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded on the spot");
        const std::string kind = ahead ? "ahead" : "spot";
        dvkcore::ClearLogReports();
        const auto corrupt = WriteCorruptPng(tmp, kind + "/broken.png");
        std::vector<CTexture> good(std::size(colours));
        CTexture broken;
        for (size_t i = 0; i < good.size(); ++i)
        {
            const auto file = WritePng(tmp, kind + "/good" + std::to_string(i) + ".png", 8, 8, colours[i]);
            ASSERT_EQ(render.LoadTexture(file.wstring().c_str(), good[i], !ahead, false), 0);
            // The corrupt one in the middle of the others.
            if (i == 1)
            {
                EXPECT_EQ(render.LoadTexture(corrupt.wstring().c_str(), broken, !ahead, false) >= 0, ahead);
            }
        }
        EXPECT_EQ(broken.GetWidth(), 8); // its header was read
        if (ahead)
        {
            // Every picture, the corrupt one too, went through a worker; none was reported yet.
            EXPECT_EQ(render.GetTextureManager()->WaitForDecodedAhead(), 5);
            EXPECT_FALSE(LogContains(L"can not be decoded"));
            EXPECT_LT(broken.Load(), 0);
        }
        EXPECT_TRUE(LogContains(L"Texture " + corrupt.wstring() + L" can not be decoded"));
        for (size_t i = 0; i < good.size(); ++i)
        {
            ASSERT_EQ(render.Clear(), 0);
            ASSERT_EQ(render.Begin(), 0);
            DrawTexturedFullScreen(good[i]);
            render.End();
            EXPECT_PRED5(Near, At(30, 20), expected[i].r, expected[i].g, expected[i].b, 2) << i;
        }
        // Drawing with it is harmless, and it is not decoded again.
        dvkcore::ClearLogReports();
        ASSERT_EQ(render.Clear(), 0);
        ASSERT_EQ(render.Begin(), 0);
        DrawTexturedFullScreen(broken);
        render.End();
        EXPECT_FALSE(LogContains(L"can not be decoded"));
    }
}

// Stopping the decoding ahead (the end of a loading) leaves the pictures no worker took to their first
// use: each still draws, also one read after the stop.
TEST_F(TextureTest, PicturesLeftWhenDecodingAheadStopsAreDecodedAtFirstUse)
{
    const uint32_t colours[] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFF00FFu, 0x00FFFFFFu, 0xFF00FFFFu};
    const SPixel expected[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                               {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    dvkcore::ClearLogReports();
    std::vector<CTexture> textures(std::size(colours));
    const auto load = [&](size_t i)
    {
        const auto file = WritePng(tmp, "stop" + std::to_string(i) + ".png", 64, 64, colours[i]);
        ASSERT_EQ(render.LoadTexture(file.wstring().c_str(), textures[i], false, false), 0);
    };
    for (size_t i = 0; i + 1 < textures.size(); ++i)
        load(i);
    render.GetTextureManager()->StopDecodingAhead();
    load(textures.size() - 1);
    EXPECT_LE(render.GetTextureManager()->WaitForDecodedAhead(), int(textures.size()));
    for (size_t i = 0; i < textures.size(); ++i)
    {
        ASSERT_EQ(render.Clear(), 0);
        ASSERT_EQ(render.Begin(), 0);
        DrawTexturedFullScreen(textures[i]);
        render.End();
        EXPECT_PRED5(Near, At(30, 20), expected[i].r, expected[i].g, expected[i].b, 2) << i;
    }
    EXPECT_FALSE(LogContains(L"can not be decoded"));
}

TEST(TextureLateTest, LoadedBeforeTheDeviceIsDecodedOnFirstUse)
{
    dvktest::TempDir tmp;
    const auto png = WritePng(tmp, "late.png", 4, 4, 0xFF0000FFu);
    dvkcore::CRenderSystem render;
    CTexture texture;
    // No device yet: only the header is read, also by a second handle of the same file.
    ASSERT_EQ(render.LoadTexture(png.wstring().c_str(), texture, true, false), 0);
    EXPECT_EQ(texture.GetWidth(), 4);
    CTexture second;
    EXPECT_EQ(render.LoadTexture(png.wstring().c_str(), second, true, false), 0);
    EXPECT_TRUE(second == texture);

    dvkcore::SDevInitParams params;
    params.Width = 16;
    params.Height = 16;
    ASSERT_EQ(render.Init(nullptr, params), 0);
    ASSERT_EQ(render.GetRenderSetingsManager()->LoadSetingsFromXml(
                  tmp.Write("s.xml", "<R>" + RenderFixture::SetingXmlPlain() + "</R>").wstring().c_str(), 1),
              0);
    render.Clear();
    render.Begin();
    render.BindRenderSeting(render.GetRenderSetingID(L"MT_PLAIN"), 1, 0);
    render.BindTexture(0, texture);
    const SVertex quad[4] = {{0, 0, 0, 0xFFFFFFFFu, 0, 0},
                             {16, 0, 0, 0xFFFFFFFFu, 1, 0},
                             {0, 16, 0, 0xFFFFFFFFu, 0, 1},
                             {16, 16, 0, 0xFFFFFFFFu, 1, 1}};
    render.Begin2DDraw(0);
    render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
    ASSERT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)), 0);
    render.End2DDraw(0);
    render.End();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(render.ReadPixels(rgba, w, h));
    EXPECT_EQ(rgba[(8 * w + 8) * 4], 255);
    EXPECT_EQ(rgba[(8 * w + 8) * 4 + 1], 0);
}

// The head of an uncompressed 32-bit TGA of that size, with one pixel of data.
std::string TgaHead(int width, int height)
{
    std::string head(18, '\0');
    head[2] = 2;
    head[12] = char(width & 0xFF);
    head[13] = char(width >> 8);
    head[14] = char(height & 0xFF);
    head[15] = char(height >> 8);
    head[16] = 32;
    head[17] = 8;
    return head + std::string(4, '\x7F');
}

TEST_F(TextureTest, APictureLargerThanAnyTextureIsRefusedBeforeItIsDecoded)
{
    struct SCase
    {
        int width, height;
        bool loads;
    } cases[] = {{8192, 1, true}, {8193, 1, false}, {1, 8193, false}, {33408, 8192, false}};
    for (const SCase& c : cases)
    {
        const auto file = tmp.Write("big" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".tga",
                                    TgaHead(c.width, c.height));
        dvkcore::ClearLogReports();
        CTexture texture;
        EXPECT_EQ(render.LoadTexture(file.wstring().c_str(), texture, true, false) >= 0, c.loads)
            << c.width << " x " << c.height;
        EXPECT_EQ(texture.IsEmpty(), !c.loads);
        EXPECT_EQ(LogContains(L"is larger than a texture can be"), !c.loads) << c.width << " x " << c.height;
    }
}

} // namespace
