// The cut-scene player.
#include "Roliki/Rolik.h"

#include "dvkcore/XmlAccess.h"

CRolik::CRolik(dvkgame::CGameCore* core, const std::wstring& file) : dvkgame::CBaseObject(core), mFile(file) {}

bool CRolik::IsLoaded() const { return mLoaded; }

int CRolik::LoadFromOwnXML(int /*flags*/)
{
    CXmlDocument doc;
    if (!doc.LoadFile(mFile) || doc.RootElement() == nullptr)
        return -1;
    mLoaded = true;
    return 0;
}

int CRolik::Load(unsigned long /*flags*/) { return 1; }
int CRolik::UnLoad(unsigned long /*flags*/) { return 1; }

int CRolik::Start()
{
    mStarted = true;
    mSkipped = false;
    return 0;
}

int CRolik::Update(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return 0; }
bool CRolik::IsFinished() const { return mStarted || mSkipped; }
void CRolik::Skip() { mSkipped = true; }
void CRolik::Render() {}
void CRolik::ReInit() {}
