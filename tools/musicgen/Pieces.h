#pragma once
// The game's music, each piece a short recipe of synthesized parts (see README.md beside this).
#include <string>
#include <vector>

#include "soundgen/Dsp.h"

struct Piece {
    std::string path;  // below content/resources, without extension
    Buffer (*make)();
};

class Pieces {
public:
    static const std::vector<Piece>& All();
};
