// The records a scene holds: its render objects and the simple and complex objects of its logic groups.
#pragma once

#include <plat/wstr.h>

#include <map>
#include <string>
#include <vector>

namespace dvkgame
{
class CBaseGeometryObject;
class CTriangleObject3D;
} // namespace dvkgame

// One render object: the drawn model and the pick mesh (both owned by the scene), their names and the
// object's run-time flags.
struct SBackObject
{
    dvkgame::CBaseGeometryObject* mVisual = nullptr; // a static model, or the effect object replacing it
    dvkgame::CTriangleObject3D* mPick = nullptr;
    std::wstring mNameModel;
    std::wstring mTriangleModel;
    int mVisible = 1;
    int mPickable = 0;
    int mKind = 0;             // 0 plain, 1 clickable, 3 done
    int mLoadStatic = 1;       // the static model of NameModel is to be created
    float mRotateSpeed = 0.0f; // turn about the vertical axis per second
    int mRender2D = 0;         // follows the scene's render-2D switch
    int mZTest = 0;            // drawn with the depth test on
    int mCustomDraw = 0;       // drawn by the scene's DrawObject
    int mUpdate = 1;           // animated each frame
    int mDrawMode = 0;         // 0 normal, 1 highlighted, 2 top layer, 3 top layer highlighted
};

// A simple object of a logic group.
struct SLogicObject
{
    std::wstring mName;
    int mIndex = 0;     // its render object
    int mSelIndex = -1; // the render object of its highlight mesh, -1 for none
};

// A piece of a complex object.
struct SLogicPiece
{
    int mNum = 0;
    int mIndex = 0;
    int mSelIndex = -1;
};

// A complex object: its pieces in file order, and those of an open task still to be taken.
struct SLogicComplex
{
    std::wstring mName;
    std::vector<SLogicPiece> mPieces;
    std::vector<SLogicPiece> mOpenPieces;
};

// Ordered maps of the scene, comparing names ordinally (case-sensitively).
using BackIndexMap = std::map<std::wstring, int, plat::Utf16LessFn>;
using SimpleGroupMap = std::map<std::wstring, std::vector<SLogicObject>, plat::Utf16LessFn>;
using ComplexGroupMap = std::map<std::wstring, std::vector<SLogicComplex>, plat::Utf16LessFn>;
