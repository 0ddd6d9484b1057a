// A high header that includes a lower one, as it may.
#pragma once

#include "Low/Low.h"
