// Search folders and packs: the order of the look-up and what is refused.
#include "TempDir.h"

#include <dvkcore/FileSystem.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

using dvkcore::CFileSystem;
using dvktest::ScopedCwd;
using dvktest::TempDir;

namespace
{

class FileSystemTest : public ::testing::Test
{
  protected:
    // The order matters: mCwd is built from mDir's path, and members are destroyed in reverse, so
    // the folder outlives the object that made it current.
    TempDir mDir;
    ScopedCwd mCwd{mDir.Path()};
    CFileSystem mFiles;
};

// Turns a failed look-up into a text, so that the table below can expect it and a failure prints
// readably.
std::string Found(const CFileSystem& files, const wchar_t* path, int kind)
{
    const auto found = files.Find(path, kind);
    return found ? found->string() : "(none)";
}

} // namespace

TEST_F(FileSystemTest, LooksInTheWorkingFolderThenTheKindsFoldersThenThePacks)
{
    // Each texture name lies where it should be found and also in a place searched later: a.png in
    // two texture folders, b.png in a folder and a pack, c.png in two packs, d.png in the working
    // folder and a pack.
    mDir.Write("Data/Textures/a.png", "");
    mDir.Write("Data/Textures2/a.png", "");
    mDir.Write("Data/Textures2/b.png", "");
    mDir.Write("Pack1/b.png", "");
    mDir.Write("Pack1/c.png", "");
    mDir.Write("Pack2/c.png", "");
    mDir.Write("Pack2/d.png", "");
    mDir.Write("d.png", "");
    mDir.Write("Data/Models/a.png", "");
    // The case and the backslash differ from the disk; the paths found carry the disk's spelling.
    ASSERT_EQ(mFiles.InsertPath(L"data\\textures", CFileSystem::kPathTextures), 0);
    ASSERT_EQ(mFiles.InsertPath(L"Data\\Textures2", CFileSystem::kPathTextures), 0);
    ASSERT_EQ(mFiles.InsertPath(L"Data\\Models", CFileSystem::kPathModels), 0);
    ASSERT_EQ(mFiles.InsertPack(L"pack1"), 0);
    ASSERT_EQ(mFiles.InsertPack(L"Pack2"), 0);

    // Kind 0 searches no kind's folders, only the working folder and the packs: a.png is not
    // found, b.png comes from Pack1.
    const struct
    {
        const wchar_t* path;
        int kind;
        const char* expected;
    } cases[] = {
        {L"A.png", CFileSystem::kPathTextures, "Data/Textures/a.png"},
        {L"b.PNG", CFileSystem::kPathTextures, "Data/Textures2/b.png"},
        {L"c.png", CFileSystem::kPathTextures, "Pack1/c.png"},
        {L"d.png", CFileSystem::kPathTextures, "d.png"},
        {L"a.png", CFileSystem::kPathModels, "Data/Models/a.png"},
        {L"a.png", 0, "(none)"},
        {L"b.png", 0, "Pack1/b.png"},
        {L"missing.png", CFileSystem::kPathTextures, "(none)"},
        {L"", CFileSystem::kPathTextures, "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(mFiles, c.path, c.kind), c.expected)
            << plat::WideToUtf8(c.path) << " kind " << c.kind;

    // There is no a.tga anywhere, so the listed extension is tried in its place.
    const auto alternative = mFiles.Find(L"a.tga", CFileSystem::kPathTextures, {L".png"});
    ASSERT_TRUE(alternative);
    EXPECT_EQ(alternative->string(), "Data/Textures/a.png");

    mFiles.Release();
    EXPECT_EQ(Found(mFiles, L"a.png", CFileSystem::kPathTextures), "(none)");
    EXPECT_TRUE(mFiles.GetPacks().empty());
}

TEST_F(FileSystemTest, RefusesMissingFoldersUnknownKindsAndArchivePacks)
{
    mDir.Write("Data/Tex/x.png", "");
    // A file that exists, so it is refused for not being a folder, unlike the missing pack below.
    mDir.Write("Data.zip", "PK");
    EXPECT_LT(mFiles.InsertPath(L"Data\\Nothing", CFileSystem::kPathTextures), 0);
    // The folder exists; the kind is what is refused.
    EXPECT_LT(mFiles.InsertPath(L"Data\\Tex", 3), 0);
    EXPECT_LT(mFiles.InsertPath(nullptr, CFileSystem::kPathTextures), 0);
    EXPECT_LT(mFiles.InsertPack(L"Data.zip"), 0);
    EXPECT_LT(mFiles.InsertPack(L"missing"), 0);
    // The refused calls left nothing behind, and asking for an unknown kind gives an empty list.
    EXPECT_TRUE(mFiles.GetPaths(CFileSystem::kPathTextures).empty());
    EXPECT_TRUE(mFiles.GetPaths(7).empty());
    EXPECT_TRUE(mFiles.GetPacks().empty());
    // The same folder twice is searched once.
    EXPECT_EQ(mFiles.InsertPath(L"Data\\Tex", CFileSystem::kPathTextures), 0);
    EXPECT_EQ(mFiles.InsertPath(L"Data\\Tex", CFileSystem::kPathTextures), 0);
    EXPECT_EQ(mFiles.GetPaths(CFileSystem::kPathTextures).size(), 1u);
}
