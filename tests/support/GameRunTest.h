// The fixture of the end-to-end tests: the game binary run in a folder of its own on a copy of the demo
// data, its save root under the test's own XDG_DATA_HOME, and what the run leaves there.
#pragma once

#include "RepoPaths.h"
#include "TempDir.h"

#include <plat/fs.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef ADVENTURE_EXE
#error "ADVENTURE_EXE names the game binary"
#endif

namespace dvktest
{

// A whole file as bytes; empty when it cannot be read.
inline std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GameRunTest : public ::testing::Test
{
  protected:
    GameRunTest()
    {
        std::filesystem::create_directories(mGame);
        std::filesystem::copy(DemoData(), mGame / "Data", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(SaveRoot());
    }
    ~GameRunTest() override { plat::fs::InvalidateCache(); }

    static std::string FileText(const std::filesystem::path& path) { return dvktest::FileText(path); }

    // The folder the game runs in (it holds Data/), the XDG data home and the save root the demo
    // configuration names under it.
    const std::filesystem::path& Game() const { return mGame; }
    std::filesystem::path Xdg() const { return mTemp.Path() / "xdg"; }
    std::filesystem::path SaveRoot() const { return Xdg() / "Cindermoth"; }

    std::string Log() const { return FileText(SaveRoot() / "log.html"); }
    std::string GameIni() const { return FileText(SaveRoot() / "game.ini"); }
    // What the last Run wrote on stdout and stderr.
    std::string Output() const { return FileText(mTemp.Path() / "run.txt"); }

    // Each text appears in the log after the one before it.
    static void ExpectInOrder(const std::string& log, const std::vector<std::string>& texts)
    {
        size_t at = 0;
        for (const std::string& text : texts)
        {
            const size_t found = log.find(text, at);
            EXPECT_NE(found, std::string::npos) << "\"" << text << "\" missing or out of order";
            if (found != std::string::npos)
                at = found + text.size();
        }
    }

    // An input script for --input; its path.
    std::filesystem::path WriteInput(const std::string& script) const
    {
        return mTemp.Write("input.txt", script);
    }

    // Runs the game to its end with these test aids (and, before it, these "NAME=value" settings); its exit
    // code, -1 when it did not exit normally.
    int Run(const std::string& aids, const std::string& environment = "")
    {
        const std::string command = "cd '" + mGame.string() + "' && XDG_DATA_HOME='" + Xdg().string() + "' " +
                                    environment + " '" + ADVENTURE_EXE + "' " + aids + " > '" +
                                    (mTemp.Path() / "run.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        plat::fs::InvalidateCache();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir mTemp;
    std::filesystem::path mGame = mTemp.Path() / "game";
};

} // namespace dvktest
