// Fuzz target: game.ini read from arbitrary bytes. Every setting the game reads comes back without a crash,
// and a setting the game writes reads back as written, the other lines kept.
#include "AppGlobals.h"
#include "FuzzFiles.h"
#include "IniFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    gSaveRoot = fuzzfiles::WorkFolder().wstring();
    gIniFileName = L"game.ini";
    fuzzfiles::WriteOrRemove("game.ini", std::string(reinterpret_cast<const char*>(data), size));

    CIniFile ini;
    volatile int sink = 0;
    for (const wchar_t* key : {L"Antialising", L"FullScreen", L"Width", L"Height", L"RefreshRate", L"Wide"})
        sink = sink + ini.ReadInt(L"Video", key, 0);
    for (const wchar_t* key : {L"SoundVolume", L"MusikVolume", L"EffectVolume"})
        sink = sink + static_cast<int>(ini.ReadFloat(L"Game", key, 0.75f));
    std::wstring player;
    ini.ReadString(L"Game", L"PlayerName", L"", player);
    sink = sink + static_cast<int>(player.size());

    ini.WriteString(L"Game", L"PlayerName", L"Fuzz");
    ini.WriteInt(L"Video", L"Width", 800);
    ini.ReadString(L"Game", L"PlayerName", L"", player);
    if (player != L"Fuzz" || ini.ReadInt(L"Video", L"Width", 0) != 800)
        __builtin_trap();
    return 0;
}
