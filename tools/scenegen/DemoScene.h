// The demo scenes as scenegen writes them: each scene's objects with their screen rectangles, pick meshes
// and picture colours, and its logic groups and companions as XML text.
#pragma once

#include <dvkfixture/Canvas.h>
#include <dvkfixture/ModelFileBuilder.h>

#include <cstdint>
#include <filesystem>
#include <vector>

struct SDemoObject
{
    const char* name; // NameModel (and picture name)
    const char* pick; // TriangleModel, empty for none
    dvkfixture::SScreenRect rect;
    float height;
    uint32_t colour; // ARGB of its picture
    int stripes = 0; // above 0: a number wheel of that many digit bands, one band in view
};

struct SDemoScene
{
    const char* folder;                   // "Level" or "Regions"
    const char* name;                     // Back_NNN: the scene file, model files and picture folder
    std::vector<SDemoObject> objects;     // background first; drawn in file order, picked by height
    const char* info;                     // the logic groups, as written inside Info
    const char* anim;                     // the _anim companion's objects
    const char* path;                     // the _path companion's content inside Level; empty: no file
    std::vector<SDemoObject> models = {}; // further models of the model file that are no scene objects
    // The scene's own painter of its objects' pictures; null: the shared scene painters.
    dvkfixture::CCanvas (*paint)(const SDemoObject&) = nullptr;
};

// The tutorial cellar below the first room (Back_003 with its chest's close-up Back_003_reg_02) and the
// switch room above it (Back_040 with its table's close-up Back_008_reg_03).
const std::vector<SDemoScene>& TutorialScenes();
// The second episode's cloister garden (Back_050).
const std::vector<SDemoScene>& EpisodeTwoScenes();

// The hidden-object rooms: the first episode's storeroom off the second room (Back_005) and the second
// episode's vestry off the cloister walk (Back_051).
const std::vector<SDemoScene>& HiddenObjectScenes();
// The panel pictures of their items (Models/Predmets).
bool WriteHiddenObjectItemPictures(const std::filesystem::path& data);

// The dripping cellar off the hall (Back_019), and the files its level reads beside the scene: the drip
// points of its six streams and the drop picture.
const SDemoScene& DrippingCellarScene();
bool WriteDripFiles(const std::filesystem::path& data);

// The puzzle gallery off the hall (Back_070): a plaque for every mini-game, each starting its game.
const SDemoScene& PuzzleGalleryScene();
// The pictures of the hall's objects (Back_012): the gallery door's sign, the others by the scene painters.
dvkfixture::CCanvas PaintHallObject(const SDemoObject& o);
