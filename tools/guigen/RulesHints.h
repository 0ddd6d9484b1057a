// The mini-games' rules hints, the rows of HintMenu.xml that the games open at every start.
#pragma once

#include <string>

// The <Text> rows of every rules hint, one element per hint.
std::string RulesHintRows();
