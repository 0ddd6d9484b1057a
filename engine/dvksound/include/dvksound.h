// The engine sound layer: every public header of dvksound.
#pragma once
