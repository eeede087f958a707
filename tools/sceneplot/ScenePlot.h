#pragma once
// A top-down plot of the scene a world holds: x to the right, z up the page. Colliders are drawn
// in their layer's colour (triggers as outlines, renderers without a collider as faint outlines),
// with the player's spawn points, warp arrivals, enemy spawners, nav points, hangars and hyper
// gates marked and every object labelled; a legend names the colours and marks, and lists what
// lies beyond the frame.
#include <string>
#include <vector>

#include "Canvas.h"
#include "FontFace.h"
#include "platform/math/Vector3.h"

class ScenePlot {
public:
    enum class Mark { PlayerSpawn, WarpArrival, EnemySpawner, NavPoint, Hangar, HyperGate };

    // Reads what the current world holds now.
    void Gather();
    bool Write(const std::string& path, const std::string& title, FontFace& font, int width,
               std::string& why) const;

private:
    struct Body {
        std::string owner;  // the scene root it belongs to
        plat::Vector3 centre, extents;
        bool sphere = false, trigger = false, renderer = false;
        int layer = 0;
    };
    struct Marker {
        Mark mark;
        plat::Vector3 position, forward;
        std::string label;
    };
    struct Label {
        plat::Vector3 position;
        std::string text;
    };
    std::vector<Body> bodies_;
    std::vector<Marker> markers_;
    std::vector<Label> labels_;
};
