// Small helpers shared by every subsystem: random numbers, matrix set-up and path splitting.
#pragma once

#include "dvkmath/dvkmath.h"

#include <string>

// The run-time generator's next value divided by 32767: from 0 to 1 inclusive.
float RandomFloat();

void Mat4Zero(dvkmath::Mat4f& m);
void Mat4Identity(dvkmath::Mat4f& m);

// Splits a path into drive, folder (with its trailing separator), file name and extension (with its dot);
// null outputs are skipped.
void SplitPath(const std::wstring& path, std::wstring* drive, std::wstring* dir, std::wstring* fname,
               std::wstring* ext);

// Drive + folder (with its trailing separator) into `dir`, name + extension into `file`.
void SplitDirAndFile(const std::wstring& path, std::wstring& dir, std::wstring& file);
