// Level 4: the level scene as it is.
#include "Levels/Level4.h"

CLevel4::CLevel4() = default;
CLevel4::~CLevel4() = default;
