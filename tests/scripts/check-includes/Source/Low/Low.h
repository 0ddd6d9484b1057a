// A low header that includes a higher one: the fault the checker is made to find.
#pragma once

#include "High/High.h"
