// Writes the demo sound set: a handful of generated tones (PCM WAV) and the sound list Sounds.xml that
// maps every sound name the game plays onto one of them, in its volume group.
// Usage: soundgen [folder]   (default Data/Sounds)
#include <dvksound/SoundFile.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

// Pairs an output file name with the tone to write into it. One row yields one WAV file, because
// main() walks the rows and hands each desc to WriteToneWav.
struct STone
{
    // A bare name without a folder, which main() joins to the output folder. It points at a string
    // literal, so nothing owns or frees it. The sound list refers to the same name, so renaming a
    // file here also means changing FileFor() and SoundNames().
    const char* file;
    dvksound::SToneDesc desc;
};

// Fills a descriptor from positional arguments, so a row that wants tremolo has to pass a sweep
// first: error.wav gives 0.0f for sweep to reach its tremolo of 30. The fields not set here, such
// as attack and release, keep the defaults of SToneDesc.
dvksound::SToneDesc Tone(float frequency, float seconds, float sweep = 0.0f, float tremolo = 0.0f,
                         float amplitude = 0.4f)
{
    dvksound::SToneDesc tone;
    tone.frequency = frequency;
    tone.seconds = seconds;
    tone.sweep = sweep;
    tone.tremolo = tremolo;
    tone.amplitude = amplitude;
    // All tones share this rate, so length alone sets the sample count: 0.06 s of click.wav is 960
    // samples, 4 s of music_menu.wav is 64000. Frequencies must stay below half the rate, 8000 Hz,
    // to be represented correctly.
    tone.sampleRate = 16000;
    return tone;
}

// Loops start and end at full level (no fade), so that they join without a gap.
dvksound::SToneDesc LoopTone(float frequency, float seconds, float tremolo, float amplitude)
{
    // Builds on Tone() so that loops get the same sample rate, with the sweep fixed at zero: a
    // pitch that drifted over the loop would jump back at the join.
    dvksound::SToneDesc tone = Tone(frequency, seconds, 0.0f, tremolo, amplitude);
    tone.attack = 0.0f;
    tone.release = 0.0f;
    return tone;
}

// The table is built on the first call and kept for the whole run, so main() can call this both to
// write the files and to count them without building it twice.
const std::vector<STone>& Tones()
{
    // In the LoopTone rows frequency times seconds is a whole number, and so is tremolo times
    // seconds: water_loop.wav has 180 * 1.5 = 270 and 6 * 1.5 = 9. The loop then holds complete
    // cycles and its end meets its start. Keep both products whole when changing a pitch or a
    // length, or the join becomes audible.
    static const std::vector<STone> tones = {
        {"click.wav", Tone(1200.0f, 0.06f)},
        {"info.wav", Tone(880.0f, 0.25f)},
        {"error.wav", Tone(220.0f, 0.3f, 0.0f, 30.0f)},
        {"take.wav", Tone(500.0f, 0.15f, 2000.0f)},
        {"put.wav", Tone(800.0f, 0.15f, -2000.0f)},
        {"fly.wav", Tone(300.0f, 0.4f, 600.0f)},
        {"effect.wav", Tone(660.0f, 0.3f, 0.0f, 8.0f)},
        {"win.wav", Tone(440.0f, 0.8f, 500.0f)},
        {"water_loop.wav", LoopTone(180.0f, 1.5f, 6.0f, 0.2f)},
        {"music_menu.wav", LoopTone(262.0f, 4.0f, 0.5f, 0.25f)},
        {"ambient_low.wav", LoopTone(110.0f, 2.0f, 1.0f, 0.2f)},
        {"ambient_mid.wav", LoopTone(196.0f, 2.0f, 3.0f, 0.15f)},
        {"ambient_high.wav", LoopTone(392.0f, 2.0f, 2.0f, 0.1f)},
        {"thunder.wav", Tone(55.0f, 1.6f, -20.0f, 11.0f, 0.5f)},
    };
    return tones;
}

// One entry of the sound list. Many entries may share one file, which is how a long list of names
// gets by with a few tones.
struct SSoundName
{
    // Owned text, unlike file, because some names are put together at run time from a prefix and a
    // number.
    std::string name;
    // Becomes the Id of the group element that SoundList() puts this entry in.
    int group;
    const char* file;
    // Entries that leave the volume out, as those of group 0 do, get full volume.
    float volume = 1.0f;
};

// The file a sound name gets, from the words of its name.
const char* FileFor(const std::string& name)
{
    // The search is case-sensitive and matches anywhere in the name. The tests below run from top
    // to bottom and the first hit decides, so a name holding both "Water" and "Put" would get
    // water_loop.wav. Place a new word with that order in mind.
    const auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    if (has("Water") || has("Konveer") || has("Drel") || has("Nagrevanie") || has("Gryaz") ||
        has("Payalnaya") || has("Protiraet"))
        return "water_loop.wav";
    // Both spellings are needed because of the case-sensitive search: 12_Error_1 matches the
    // first, 41_Poezd_error only the second.
    if (has("Error") || has("error"))
        return "error.wav";
    if (has("Win") || has("Sbor") || has("Prevraschenie"))
        return "win.wav";
    // The suffix has to be part of the word here: 21_ME_Vint_out belongs to take.wav, while
    // 21_ME_Vint_in must fall through to put.wav in the next test. Testing for "Vint" alone would
    // catch both.
    if (has("Take") || has("Vzyatie") || has("Vint_out"))
        return "take.wav";
    if (has("Put") || has("Insert") || has("Popadanie") || has("Vint_in") || has("Box"))
        return "put.wav";
    if (has("Fly") || has("Fall"))
        return "fly.wav";
    if (has("Click") || has("Button") || has("Kran"))
        return "click.wav";
    if (has("Info") || has("Hint") || has("Zadanie") || has("Predmet") || has("Dnevnik") || has("Portal"))
        return "info.wav";
    // The fallback for names with none of the words, for example ME_Stop or 26_Ball_0, so every
    // name gets a file. A returned name must also stand in Tones(), since only that table decides
    // which WAV files are written.
    return "effect.wav";
}

// Collects the entries of all groups in one flat list. The order of groups does not matter here,
// as SoundList() sorts them by id, but the order within a group is carried into the XML.
std::vector<SSoundName> SoundNames()
{
    std::vector<SSoundName> names;
    // Group 1: music. Group 2: ambient loops (the options menu's "Sreda" slider). Group 0: the rest.
    names.push_back({"Music_Menu", 1, "music_menu.wav", 0.8f});
    // These entries name their file directly instead of asking FileFor(), whose word tests would
    // send AS_Portal_L to info.wav rather than to an ambient loop.
    const std::pair<const char*, const char*> ambient[] = {
        {"AS_Peshera", "ambient_low.wav"},   {"AS_Ogon_L", "ambient_mid.wav"},
        {"AS_Ogon_R", "ambient_mid.wav"},    {"AS_Portal_L", "ambient_high.wav"},
        {"AS_Portal_R", "ambient_high.wav"}, {"AS_Myshi", "ambient_high.wav"},
        {"AS_Pobereje", "ambient_low.wav"}};
    for (const auto& [name, file] : ambient)
        names.push_back({name, 2, file, 0.7f});

    // Group 0 names whose file follows from their words. A name added here is run through
    // FileFor(), so check which test it hits first. Don't repeat a name that the loops below
    // generate, since duplicates are not filtered and would be listed twice.
    const char* effects[] = {"I_Click",
                             "I_Info",
                             "I_Error",
                             "I_Hint",
                             "I_Portal",
                             "I_Predmet",
                             "I_Vzyatie_sleva",
                             "I_Popadanie_vniz",
                             "I_Popadanie_vlevo",
                             "I_Sbor",
                             "I_Zadanie_0",
                             "I_Zadanie_1",
                             "I_Zadanie_2",
                             "I_Dnevnik_otkryvaetsya",
                             "I_Dnevnik_perelistyvaetsya",
                             "M_Click_L",
                             "M_Click_R",
                             "M_Error",
                             "M_Ok",
                             "Minigame_Win",
                             "Muhi_death",
                             "Ognetushitel",
                             "Payalnaya_lampa",
                             "Protiraet_stol",
                             "RO_Down",
                             "RO_Up",
                             "RO_Vydvijenie",
                             "ME_Girka_1",
                             "ME_Girka_2",
                             "ME_Girka_3",
                             "ME_Girka_4",
                             "ME_Girka_5",
                             "ME_Prilipaet",
                             "ME_Stop",
                             "NE_Put_1",
                             "mg01_Fly_1",
                             "mg01_NE_Put_1",
                             "mg01_NE_Take_1",
                             "mg02_Fly_1",
                             "mg02_PA_Insert_1",
                             "mg02_PA_Put_1",
                             "mg02_PA_Take_1",
                             "mg03_WO_Beat_0",
                             "mg03_WO_Beat_1",
                             "mg04_Fire_1",
                             "mg04_GL_Put_1",
                             "mg04_GL_Take_1",
                             "mg05_Fly_1",
                             "mg05_PA_Take_1",
                             "mg05_WO_Box",
                             "mg05_GL_Put_1",
                             "mg05_ME_Box",
                             "mg05_NE_Box",
                             "mg06_Fly_1",
                             "mg06_PA_Perevorot",
                             "mg06_PA_Put_1",
                             "mg06_PA_Take_1",
                             "mg07_Fly_1",
                             "mg07_WO_Put_1",
                             "mg07_WO_Take_1",
                             "mg08_WO_Put_2",
                             "mg08_WO_Take_2",
                             "mg09_Fly_1",
                             "mg09_GL_Put_1",
                             "mg09_GL_Take_1",
                             "mg10_PA_Put_2",
                             "mg10_PA_Take_2",
                             "mg11_Fly_1",
                             "mg11_LI_Water_0",
                             "mg11_LI_Water_1",
                             "mg11_RO_Put_1",
                             "mg11_RO_Put_1_water",
                             "mg11_RO_Take_1",
                             "12_Button_1_down",
                             "12_Button_1_up",
                             "12_Error_1",
                             "12_Fire_2",
                             "12_NE_Put_1",
                             "12_NE_Take_1",
                             "13_ME_Box",
                             "13_NE_Box",
                             "13_WO_Take_2",
                             "14_ME_Click_1",
                             "14_ME_Click_3",
                             "15_Key_fall",
                             "15_Key_magnit",
                             "17_Error_1",
                             "17_Fly_1",
                             "17_ME_Take_1",
                             "17_Rotate_2",
                             "mg18_Fly_1",
                             "mg18_GL_Put_1",
                             "mg18_GL_Take_1",
                             "19_NE_Box",
                             "19_NE_Put_1",
                             "19_NE_Take_1",
                             "20_Button_3_down",
                             "20_Button_3_up",
                             "20_Fly_1",
                             "20_ME_Take_1",
                             "21_Button_1_down",
                             "21_Button_1_up",
                             "21_ME_Vint_in",
                             "21_ME_Vint_out",
                             "22_Fly_1",
                             "22_ME_Kran_off",
                             "22_ME_Kran_on",
                             "22_ME_Put_1",
                             "22_ME_Take_1",
                             "24_Konveer",
                             "24_NE_Box",
                             "24_PA_Box",
                             "24_PA_Put_2",
                             "24_PA_Take_2",
                             "25_Fly_1",
                             "25_NE_Take_1",
                             "25_PA_Box",
                             "25_WO_Dver_open",
                             "26_Ball_0",
                             "26_Ball_1",
                             "26_Button_3_down",
                             "26_Button_3_up",
                             "26_Fly_1",
                             "26_ME_Click_1",
                             "26_PA_Take_2",
                             "30_LI_Water_0_00",
                             "30_LI_Water_2_00",
                             "30_NE_Put_1",
                             "33_Drel",
                             "33_RO_Rotate_1",
                             "34_Fly_1",
                             "34_NE_Put_1",
                             "34_NE_Take_1",
                             "35_Button_2_down",
                             "35_Karandash",
                             "35_Lastik",
                             "36_ME_Click_1",
                             "36_ME_Click_1_2",
                             "36_ME_Click_3",
                             "36_ME_Put_1",
                             "36_ME_Take_1",
                             "37_Button_3_down",
                             "37_Button_3_up",
                             "37_Error_1",
                             "37_Kod",
                             "39_LI_Gryaz",
                             "39_PA_Take_1",
                             "39_PA_Take_2",
                             "40_NE_Put_1",
                             "40_NE_Take_1",
                             "41_Poezd_error",
                             "42_NE_Put_1",
                             "42_NE_Take_1",
                             "43_PA_Insert_1",
                             "43_PA_Put_1",
                             "43_PA_Take_2",
                             "44_GL_Linza",
                             "45_GL_Put_1",
                             "45_GL_Take_1",
                             "45_GL_Take_1_2",
                             "45_ME_Vint_in",
                             "45_ME_Vint_out",
                             "47_NE_Put_1",
                             "47_RO_Prevraschenie",
                             "47_WO_Take_2",
                             "49_Fly_1",
                             "49_Moneta_1",
                             "49_Moneta_2",
                             "49_Moneta_3",
                             "49_Moneta_4",
                             "49_Moneta_in",
                             "mg38_Fly_1",
                             "mg38_RO_Rotate_1",
                             "mg38_RO_Take_1"};
    for (const char* name : effects)
        names.push_back({name, 0, FileFor(name)});
    // Gives 14_ME_Click_2_0 to 14_ME_Click_2_3.
    for (int ring = 0; ring < 4; ++ring)
        names.push_back({"14_ME_Click_2_" + std::to_string(ring), 0, "click.wav"});
    // Gives a pair of names for each number from 0 to 7, the first with the looped tone and the
    // second with the short effect.
    for (int tile = 0; tile < 8; ++tile)
    {
        names.push_back({"22_Nagrevanie_" + std::to_string(tile), 0, "water_loop.wav"});
        names.push_back({"22_Ostyvanie_" + std::to_string(tile), 0, "effect.wav"});
    }
    // The thunder of the effects scene's lightning.
    names.push_back({"FX_Grom", 0, "thunder.wav"});
    return names;
}

// Builds the whole XML text in memory, so main() writes it in one go. Names and files are inserted
// without escaping, so they must not contain quotes, ampersands or angle brackets.
std::string SoundList()
{
    // The map iterates in ascending key order, so the groups come out as 0, 1, 2 although
    // SoundNames() adds them as 1, 2, 0. A group without sounds has no key and gets no element.
    std::map<int, std::vector<SSoundName>> groups;
    for (SSoundName& sound : SoundNames())
        groups[sound.group].push_back(sound);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<!-- Written by tools/soundgen: 0 sounds, 1 music, 2 ambient effects. -->\n<Sounds>\n";
    for (const auto& [group, sounds] : groups)
    {
        xml += "  <Group Id=\"" + std::to_string(group) + "\">\n";
        for (const SSoundName& sound : sounds)
        {
            char volume[32];
            // %g keeps six significant digits and drops trailing zeros, so 0.8f, which is slightly
            // more than 0.8 as a double, prints as 0.8, and 1.0f as 1. The program never sets a
            // locale, so the decimal separator stays a point.
            std::snprintf(volume, sizeof volume, "%g", double(sound.volume));
            xml += "    <Sound Name=\"" + sound.name + "\" File=\"" + sound.file + "\" Volume=\"" + volume +
                   "\"/>\n";
        }
        xml += "  </Group>\n";
    }
    return xml + "</Sounds>\n";
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "Data/Sounds";
    std::error_code error;
    // The overload with an error code does not throw, and a folder that already exists is no
    // error. If the folder could not be made, the writes below are what report it.
    std::filesystem::create_directories(folder, error);
    // The first failure ends the run with status 1 before the list is touched. WAV files written
    // up to then stay, and so does a Sounds.xml from an earlier run.
    for (const STone& tone : Tones())
        if (!dvksound::WriteToneWav(folder / tone.file, tone.desc))
        {
            std::fprintf(stderr, "soundgen: cannot write %s\n", (folder / tone.file).string().c_str());
            return 1;
        }
    // Binary mode keeps the line ends as plain \n on Windows too, so the file is the same on each
    // platform. An existing list is replaced, not extended.
    std::ofstream list(folder / "Sounds.xml", std::ios::binary | std::ios::trunc);
    list << SoundList();
    // A stream that failed to open ignores the output above and stays in the failed state, so this
    // one test also covers the opening.
    if (!list)
    {
        std::fprintf(stderr, "soundgen: cannot write %s\n", (folder / "Sounds.xml").string().c_str());
        return 1;
    }
    std::printf("soundgen: %zu files and Sounds.xml in %s\n", Tones().size(), folder.string().c_str());
    return 0;
}
