// Fuzz target: a mini-game's board file (its point set, picks or models in Data/Models) and its buttons
// form (Data/MiniGame), read from arbitrary bytes: the game builds its board or fails its Init with a
// report, without a crash; a built game starts and plays its solving script over that board, a bounded
// number of frames, then is cancelled and released. The first byte picks the game and its file.
#include "EngineGlobals.h"
#include "FuzzFiles.h"
#include "Logic/Factories.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/MouseCursor.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct SBoard
{
    const wchar_t* game;
    const char* file; // below Data/Models
};

// Every game with the file its board is read from: its point set where it has one, else its picks, else
// its models.
const SBoard kBoards[] = {
    {L"MiniGame01", "minigame_dinamit.DVKT"},
    {L"MiniGame02", "minigame_gazeta.DVKT"},
    {L"MiniGame03", "minigame_brevna.DVKP"},
    {L"MiniGame04", "minigame_linza.DVKT"},
    {L"MiniGame05", "minigame_Birki.DVKT"},
    {L"MiniGame06", "Set2_MG_06.DVKT"},
    {L"MiniGame07", "minigame_most.DVKT"},
    {L"MiniGame08", "minigame_Kartina.DVKT"},
    {L"MiniGame09", "minigame_steklo.DVKT"},
    {L"MiniGame10", "minigame_seif.DVKM"},
    {L"MiniGame11", "minigame_ruchei_01.DVKP"},
    {L"MiniGame12", "minigame_Iskra.DVKP"},
    {L"MiniGame13", "minigame_Ptrubu.DVKT"},
    {L"MiniGame14", "minigame_zamok.DVKT"},
    {L"MiniGame15", "Set2_MG_15.DVKT"},
    {L"MiniGame17", "Set2_MG_17.DVKP"},
    {L"MiniGame18", "minigame_Vitraj.DVKM"},
    {L"MiniGame19", "minigame_Slayder_FS.DVKT"},
    {L"MiniGame20", "Set2_MG_20.DVKT"},
    {L"MiniGame21", "minigame_provoda.DVKT"},
    {L"MiniGame22", "minigame_plitki.DVKT"},
    {L"MiniGame24", "Minigame_sumky.DVKT"},
    {L"MiniGame25", "Set2_MG_25.DVKT"},
    {L"MiniGame26", "minigame_figyru.DVKT"},
    {L"MiniGame30", "minigame_provod_jidkosti_01.DVKT"},
    {L"MiniGame33", "minigame_kybiki.DVKM"},
    {L"MiniGame34", "minigame_svechi.DVKT"},
    {L"MiniGame35", "minigame_Siluet_Otrezki.DVKP"},
    {L"MiniGame36", "minigame_sunduk.DVKT"},
    {L"MiniGame37", "minigame_Kod_Zamok_FS.DVKM"},
    {L"MiniGame38", "minigame_kirpi4i.DVKT"},
    {L"MiniGame39", "MG39_kartonka.DVKT"},
    {L"MiniGame40", "minigame_vintiliator.DVKP"},
    {L"MiniGame41", "minigame_shahta.DVKT"},
    {L"MiniGame42", "Set2_MG_42.DVKP"},
    {L"MiniGame43", "minigame_Zapiska.DVKT"},
    {L"MiniGame44", "minigame_telescop.DVKT"},
    {L"MiniGame45", "minigame_stop_vody.DVKT"},
    {L"MiniGame47", "minigame_Balls.DVKM"},
    {L"MiniGame49", "Set2_MG_49.DVKT"},
};

// The buttons forms of Data/MiniGame: each game reads one of them.
const char* const kForms[] = {"MGButtons_1.xml",     "MGButtons_2.xml",     "MGButtons_3.xml",
                              "MGButtons_4.xml",     "MGButtons_5.xml",     "MGButtons_6.xml",
                              "MG20ButtonsMenu.xml", "MG21ButtonsMenu.xml", "MG26ButtonsMenu.xml",
                              "MG35ButtonsMenu.xml", "MG37ButtonsMenu.xml"};

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A demo file as it was copied, before any input overwrote it.
const std::string& Original(const std::string& relative)
{
    static std::map<std::string, std::string> originals;
    auto found = originals.find(relative);
    if (found == originals.end())
        found = originals.emplace(relative, ReadFile(fuzzfiles::WorkFolder() / relative)).first;
    return found->second;
}

struct SEvent
{
    int frame;
    std::string action;
    float x, y;
};

// The game's solving script (Data/MiniGame/Scripts), read once.
const std::vector<SEvent>& Script(const std::wstring& game)
{
    static std::map<std::wstring, std::vector<SEvent>> scripts;
    auto found = scripts.find(game);
    if (found != scripts.end())
        return found->second;
    std::vector<SEvent> events;
    std::istringstream in(ReadFile(fuzzfiles::WorkFolder() / "Data/MiniGame/Scripts" /
                                   (std::string(game.begin(), game.end()) + "_solve.txt")));
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        SEvent e{};
        std::string button;
        if (line.empty() || line[0] == '#' || !(words >> e.frame >> e.action))
            continue;
        if (e.action != "move")
            words >> button;
        words >> e.x >> e.y;
        events.push_back(e);
    }
    return scripts.emplace(game, std::move(events)).first->second;
}

// The script's events at 0.05 s a frame (a click pressed and released within one frame, as the game sees
// it), for at most `limit` frames.
void PlayScript(CBaseMiniGame& game, dvkgame::CMouseCursor& cursor, const std::vector<SEvent>& events,
                int limit)
{
    size_t next = 0;
    for (int frame = 1; frame <= limit && next < events.size(); ++frame)
    {
        for (; next < events.size() && events[next].frame == frame; ++next)
        {
            const SEvent& e = events[next];
            cursor.SetPosition({e.x, e.y, 0.0f});
            if (e.action == "click" || e.action == "down")
                gInputSystem->InjectButton(0, true, 0, 0);
            if (e.action == "click" || e.action == "up")
                gInputSystem->InjectButton(0, false, 0, 0);
        }
        gInputSystem->Update();
        game.Update(0.05f, &cursor);
        if (game.IsFinished())
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzzfiles::WorkFolder();
    for (const char* folder :
         {"Models", "MiniGame", "Animation", "Particles", "Interface", "Textures", "BaseSetings.xml"})
        fuzzfiles::CopyDemo(folder);
    const SBoard& board = kBoards[data[0] % std::size(kBoards)];
    const auto parts = fuzzfiles::SplitInput(data + 1, size - 1, {"\n@@buttons@@\n"});
    const std::string boardFile = std::string("Data/Models/") + board.file;
    Original(boardFile);
    fuzzfiles::WriteOrRemove(boardFile, parts[0]);
    for (const char* form : kForms)
    {
        const std::string file = std::string("Data/MiniGame/") + form;
        // Without a buttons part the game gets its own form.
        fuzzfiles::WriteOrRemove(file, parts[1].empty() ? Original(file) : parts[1]);
    }
    const fuzzfiles::SShowLog showLog;

    // A fresh core: its model cache reads the board again.
    dvkgame::CGameCore core;
    dvkgame::CCamera camera;
    camera.SetFovX(1024.0f);
    camera.SetFovY(768.0f);
    camera.SetNearDist(0.1f);
    camera.SetFarDist(1110.0f);
    camera.SetPosition({0, 1000, 0});
    camera.SetDirection({0, -1, 0}, {0, 0, 1});
    camera.Update(0);
    gGameCore = &core;
    gRenderSystem = core.GetRender();
    gInputSystem = core.GetInput();
    gInputSystem->Init(nullptr);
    gInputSystem->Acquire();
    gSoundSystem = core.GetSound();
    gCamera = &camera;
    gCurrentUser = SUserInfo{};
    core.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
    core.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
    core.GetRender()->GetRenderSetingsManager()->LoadSetingsFromXml(L"Data\\BaseSetings.xml", 1);
    {
        dvkgame::CMouseCursor cursor(&core);
        std::unique_ptr<CBaseMiniGame> game(CreateMiniGame(board.game));
        if (game && game->Init(8) >= 0)
        {
            game->Start();
            PlayScript(*game, cursor, Script(board.game), 400);
            game->Render();
            game->Cancel();
            for (int frame = 0; frame < 5; ++frame)
                game->Update(0.5f, &cursor);
        }
        if (game)
            game->Release(0);
    }
    fuzzfiles::WriteOrRemove(boardFile, Original(boardFile));
    gCamera = nullptr;
    gSoundSystem = nullptr;
    gInputSystem = nullptr;
    gRenderSystem = nullptr;
    gGameCore = nullptr;
    return 0;
}
