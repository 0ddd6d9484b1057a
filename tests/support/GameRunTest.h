// The fixture of the end-to-end tests: the game binary run in a folder of its own on a copy of the demo
// data, its save root under the test's own XDG_DATA_HOME, and what the run leaves there.
#pragma once

#include "RepoPaths.h"
#include "TempDir.h"

#include <plat/fs.h>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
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

// A Warning or Error row a clean run writes, by its whole message, with the reason it is kept.
struct SExpectedLogRow
{
    const char* message;
    const char* reason;
};

// The rows of a clean run (nothing broken in the data, the player doing nothing wrong).
inline const std::vector<SExpectedLogRow>& CleanRunLogRows()
{
    static const std::vector<SExpectedLogRow> rows = {
        {"Update game.",
         "the main loop reports its end, when the game leaves its exit state, at error level"},
    };
    return rows;
}

// The text of a log cell, its HTML escapes undone.
inline std::string LogCellText(std::string cell)
{
    for (const auto& [escaped, plain] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}})
        for (size_t at = cell.find(escaped); at != std::string::npos;
             at = cell.find(escaped, at + plain.size()))
            cell.replace(at, escaped.size(), plain);
    return cell;
}

// The message (third cell) of every row of the log, with its level.
inline std::vector<std::pair<std::string, std::string>> LogRows(const std::string& log)
{
    std::vector<std::pair<std::string, std::string>> rows;
    const std::string head = "<tr class=\"";
    for (size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1))
    {
        const size_t end = log.find("</tr>", at);
        const std::string row = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::string level = row.substr(head.size(), row.find('"', head.size()) - head.size());
        std::vector<std::string> cells;
        for (size_t cell = row.find("<td>"); cell != std::string::npos; cell = row.find("<td>", cell + 4))
            cells.push_back(LogCellText(row.substr(cell + 4, row.find("</td>", cell) - cell - 4)));
        rows.emplace_back(level, cells.size() > 2 ? cells[2] : std::string());
    }
    return rows;
}

// The rows of the log a clean run must not write, one per line ("Level: message"), empty when none: each
// Warning or Error row whose message is not in `expected`, and each row that writes one path with both
// separators.
inline std::string UnexpectedLogRows(const std::string& log,
                                     const std::vector<SExpectedLogRow>& expected = CleanRunLogRows())
{
    std::string found;
    for (const auto& logRow : LogRows(log))
    {
        // Plain references: clang before 16 can not capture structured bindings in a lambda.
        const std::string& level = logRow.first;
        const std::string& message = logRow.second;
        bool mixed = false;
        for (size_t word = 0; word < message.size();)
        {
            const size_t end = std::min(message.find(' ', word), message.size());
            const std::string_view token(message.data() + word, end - word);
            mixed = mixed || (token.find('/') != token.npos && token.find('\\') != token.npos);
            word = end + 1;
        }
        const bool listed = std::any_of(expected.begin(), expected.end(),
                                        [&](const SExpectedLogRow& row) { return message == row.message; });
        if (mixed || ((level == "Warning" || level == "Error") && !listed))
            found += level + ": " + message + (mixed ? " (both separators in one path)" : "") + "\n";
    }
    return found;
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
    std::string SoundLog() const { return FileText(SaveRoot() / "soundlog.html"); }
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
                                    environment + " " + mLauncher + "'" + ADVENTURE_EXE + "' " + aids +
                                    " > '" + (mTemp.Path() / "run.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        plat::fs::InvalidateCache();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir mTemp;
    std::filesystem::path mGame = mTemp.Path() / "game";
    // A command line the game is started through (ending in a space), e.g. one that drops capabilities.
    std::string mLauncher;
};

} // namespace dvktest
