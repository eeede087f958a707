#pragma once
// The game's sound effects, each a recipe over the Dsp blocks (Recipes.cpp).
#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"

struct Recipe {
    std::string path;  // below content/resources, without extension
    double peakDb;     // the loudest sample, dB below full scale: the mix level chosen for it
    std::function<Buffer()> make;
};

class Recipes {
public:
    static const std::vector<Recipe>& All();
};
