/*
 * Turns the loaded scene into a top-down PNG map. Gather reads the engine's live objects into
 * lists of bodies, markers and labels, and Write draws from those lists alone, so Gather has to
 * run first and again whenever the scene changes. World x runs right and world z up the picture;
 * height survives only as a note in the labels. Write settles the frame and scale first, then
 * paints grid, bodies, marks, labels and legend, each over what came before.
 */
#include "ScenePlot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "ai/EnemySpawner.h"
#include "flight/drives/HyperGateController.h"
#include "flight/station/Hanger.h"
#include "missions/sensors/NavPoint.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/core/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"

using plat::GameObject;
using plat::Vector3;

namespace {

const Rgba kBackground{0.07f, 0.08f, 0.11f, 1};
const Rgba kGrid{0.2f, 0.22f, 0.28f, 1};
const Rgba kText{0.92f, 0.93f, 0.95f, 1};
const Rgba kDim{0.6f, 0.63f, 0.7f, 1};

Rgba LayerColour(int layer) {
    static const std::map<std::string, Rgba> named = {
        {"Default", {0.62f, 0.64f, 0.7f, 1}},    {"Player", {0.3f, 0.85f, 0.4f, 1}},
        {"Enemies", {0.95f, 0.3f, 0.28f, 1}},    {"Allies", {0.35f, 0.6f, 1.0f, 1}},
        {"BigMass", {0.78f, 0.58f, 0.36f, 1}},   {"Neutral", {0.8f, 0.8f, 0.6f, 1}},
        {"Ghost", {0.6f, 0.45f, 0.85f, 1}},      {"Collectibles", {0.95f, 0.85f, 0.3f, 1}},
        {"MpAlly", {0.3f, 0.85f, 0.85f, 1}},     {"FlightPath", {0.5f, 0.75f, 0.55f, 1}},
        {"EnemyShield", {0.95f, 0.5f, 0.7f, 1}}, {"UI", {0.7f, 0.7f, 0.7f, 1}},
    };
    auto it = named.find(plat::Layers::LayerToName(layer));
    if (it != named.end()) return it->second;
    // Any other layer: a hue of its own, from its number.
    const float h = float(layer % 12) / 12.0f * 6.0f;
    // Layer 14 gives h = 1, x = 1 and the colour {1, 1, 0}, which becomes (0.9, 0.9, 0.3), a
    // yellow. Layers 12 apart share a hue. The floor of 0.3 keeps every channel clear of the dark
    // background.
    const float x = 1 - std::fabs(std::fmod(h, 2.0f) - 1);
    const float rgb[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
    const float* c = rgb[int(h) % 6];
    return {0.3f + 0.6f * c[0], 0.3f + 0.6f * c[1], 0.3f + 0.6f * c[2], 1};
}

// A new Mark needs a case here, in MarkName and in drawMark. Without them it gets the text colour,
// an empty legend name and no symbol.
Rgba MarkColour(ScenePlot::Mark m) {
    switch (m) {
        case ScenePlot::Mark::PlayerSpawn:
            return {0.35f, 1.0f, 0.45f, 1};
        case ScenePlot::Mark::WarpArrival:
            return {0.4f, 0.9f, 1.0f, 1};
        case ScenePlot::Mark::EnemySpawner:
            return {1.0f, 0.35f, 0.3f, 1};
        case ScenePlot::Mark::NavPoint:
            return {1.0f, 1.0f, 1.0f, 1};
        case ScenePlot::Mark::Hangar:
            return {1.0f, 0.85f, 0.25f, 1};
        case ScenePlot::Mark::HyperGate:
            return {0.95f, 0.45f, 1.0f, 1};
    }
    return kText;
}

const char* MarkName(ScenePlot::Mark m) {
    switch (m) {
        case ScenePlot::Mark::PlayerSpawn:
            return "player spawn point";
        case ScenePlot::Mark::WarpArrival:
            return "warp destination (arrival)";
        case ScenePlot::Mark::EnemySpawner:
            return "enemy spawner";
        case ScenePlot::Mark::NavPoint:
            return "nav point";
        case ScenePlot::Mark::Hangar:
            return "hangar (line: its forward)";
        case ScenePlot::Mark::HyperGate:
            return "hyper gate";
    }
    return "";
}

std::string Metres(float v) {
    if (v == 0) v = 0;  // no "-0 m"
    char buf[32];
    // Only whole kilometres switch unit: 2000 reads "2 km", while 1500 stays "1500 m".
    if (std::fabs(v) >= 1000 && std::fmod(std::fabs(v), 1000.0f) == 0)
        std::snprintf(buf, sizeof buf, "%g km", double(v) / 1000);
    else
        std::snprintf(buf, sizeof buf, "%g m", double(v));
    return buf;
}

// The height, when it is far enough off the plot's plane to matter when flying there.
std::string Height(float y) {
    // 120 gives "  y+120" and -75 gives "  y-75". Gather cuts labels at the two spaces and the y
    // when it looks for repeats, so the format has to match there.
    if (std::fabs(y) < 50) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "  y%+.0f", double(y));
    return buf;
}

GameObject* RootOf(GameObject* go) {
    return go->transform()->root()->gameObject();
}

// The direct child of `root` that holds `go` (or the root itself).
GameObject* BranchOf(GameObject* root, GameObject* go) {
    // Climbs until the parent is `root`. When `go` is the root it has no parent, the loop ends at
    // once and the root comes back.
    plat::Transform* t = go->transform();
    while (t->parent() && t->parent()->gameObject() != root) t = t->parent();
    return t->gameObject();
}

}  // namespace

// Rebuilds all three lists from nothing, so it can be called again. Colliders come before
// renderers because they decide which renderers are taken.
void ScenePlot::Gather() {
    bodies_.clear(), markers_.clear(), labels_.clear();
    // Holds roots, not the objects with the colliders: one collider anywhere in a tree keeps all
    // of that tree's renderers off the plot.
    std::set<GameObject*> withCollider;
    for (plat::Collider* c : plat::FindObjectsOfType<plat::Collider>()) {
        const plat::Bounds b = c->bounds();
        // The three flags are sphere, trigger and renderer. Only centre and extents are kept, so
        // anything but a sphere is drawn as an upright rectangle.
        bodies_.push_back({RootOf(c->gameObject())->name(), b.center, b.extents,
                           dynamic_cast<plat::SphereCollider*>(c) != nullptr, c->isTrigger(), false,
                           c->gameObject()->layer()});
        withCollider.insert(RootOf(c->gameObject()));
    }
    for (plat::Renderer* r : plat::FindObjectsOfType<plat::Renderer>()) {
        if (withCollider.count(RootOf(r->gameObject()))) continue;  // its collider stands for it
        const plat::Bounds b = r->bounds();
        bodies_.push_back({RootOf(r->gameObject())->name(), b.center, b.extents, false, false, true,
                           r->gameObject()->layer()});
    }
    auto mark = [&](Mark m, GameObject* go, std::string label) {
        markers_.push_back({m, go->transform()->position(), go->transform()->forward(), std::move(label)});
    };
    for (const auto& go : plat::World::Current().objects()) {
        if (!go->committed() || !go->activeInHierarchy()) continue;
        const std::string& tag = go->tag();
        // Matches any tag that starts with "PlayerSpawn". An object known only by its name counts
        // just when it has no Renderer of its own.
        if (tag.rfind("PlayerSpawn", 0) == 0 ||
            (go->name() == "PlayerSpawn" && !go->GetComponent<plat::Renderer>())) {
            const bool arrival = tag == "PlayerSpawn_Warp" || tag == "PlayerSpawn_Hyper";
            // "PlayerSpawn_" is 12 characters, so "PlayerSpawn_Warp" leaves "Warp", shown in lower
            // case after the object's name. The bare tag has 11 and leaves nothing.
            std::string kind = tag.size() > 12 ? tag.substr(12) : "";
            for (char& ch : kind) ch = char(std::tolower((unsigned char)ch));
            mark(arrival ? Mark::WarpArrival : Mark::PlayerSpawn, go.get(),
                 go->name() + (kind.empty() ? "" : " (" + kind + ")"));
        }
    }
    for (EnemySpawner* s : plat::FindObjectsOfType<EnemySpawner>())
        mark(Mark::EnemySpawner, s->gameObject(), s->gameObject()->name() + " #" + std::to_string(s->id));
    for (NavPoint* n : plat::FindObjectsOfType<NavPoint>())
        mark(Mark::NavPoint, n->gameObject(), n->gameObject()->name() + " #" + std::to_string(n->id));
    for (Hanger* h : plat::FindObjectsOfType<Hanger>())
        mark(Mark::Hangar, h->gameObject(), h->gameObject()->name() + " #" + std::to_string(h->id));
    for (HyperGateController* g : plat::FindObjectsOfType<HyperGateController>())
        mark(Mark::HyperGate, g->gameObject(), g->gameObject()->name());

    // One label per body-holding object: a root, or the root's own child where the root is only a
    // folder of things spread apart (the rocks of "Asteroids", the parts of a station).
    std::set<GameObject*> labelled;
    std::set<GameObject*> marked;
    // Picks the object that carries the label. A branch up to 30 m from its root counts as part of
    // the root; one 200 m away is labelled by itself.
    auto holder = [&](GameObject* go) {
        GameObject* root = RootOf(go);
        GameObject* branch = BranchOf(root, go);
        const float apart = (branch->transform()->position() - root->transform()->position()).magnitude();
        return apart > 30 ? branch : root;
    };
    std::vector<GameObject*> holders;
    auto addLabel = [&](GameObject* go) {
        GameObject* h = holder(go);
        // The set drops duplicates while the vector keeps the order of discovery, which later
        // decides which label gets its place first.
        if (labelled.insert(h).second) holders.push_back(h);
    };
    for (plat::Collider* c : plat::FindObjectsOfType<plat::Collider>()) addLabel(c->gameObject());
    for (plat::Renderer* r : plat::FindObjectsOfType<plat::Renderer>()) {
        // The same test as for the bodies, so a renderer that was left out of the plot gets no
        // label either.
        if (!withCollider.count(RootOf(r->gameObject()))) addLabel(r->gameObject());
    }
    // Many pieces of one name under one root (a generated field's rocks) get one label, on the
    // root, with their count, instead of a label each.
    std::map<std::pair<GameObject*, std::string>, int> alike;
    // Counts everything before any label is made, since the next loop needs the totals.
    for (GameObject* h : holders) ++alike[{RootOf(h), h->name()}];
    std::set<std::pair<GameObject*, std::string>> grouped;
    for (GameObject* h : holders) {
        GameObject* root = RootOf(h);
        const int n = alike[{root, h->name()}];
        // Three rocks under one root keep a label each. Forty called "Rock" under "Asteroids"
        // become one, "Asteroids: 40 × Rock", placed at the root; the insert into `grouped` lets
        // only the first of them add it.
        if (h == root || n < 4) {
            labels_.push_back({h->transform()->position(), h->name() + Height(h->transform()->position().y)});
        } else if (grouped.insert({root, h->name()}).second) {
            labels_.push_back({root->transform()->position(), root->name() + ": " + std::to_string(n) +
                                                                  " \u00d7 " + h->name() +
                                                                  Height(root->transform()->position().y)});
        }
    }
    // Marked objects carry their own label; a body label at the same object would repeat it.
    for (const Marker& m : markers_) {
        labels_.erase(std::remove_if(labels_.begin(), labels_.end(),
                                     [&](const Label& l) {
                                         // Drops a body label less than 1 m from a mark whose
                                         // label starts with the same name. The height is cut off
                                         // first, so "Gate  y+120" is compared as "Gate" and
                                         // matches "Gate (warp)".
                                         return (l.position - m.position).sqrMagnitude() < 1 &&
                                                m.label.rfind(l.text.substr(0, l.text.find("  y")), 0) == 0;
                                     }),
                      labels_.end());
    }
}

// `width` is that of the whole picture, legend included; the height follows from the shape of the
// frame. Returns false with `why` when the width leaves too little room or the file cannot be
// saved.
bool ScenePlot::Write(const std::string& path, const std::string& title, FontFace& font, int width,
                      std::string& why) const {
    // The frame: every collider and mark, padded; renderers far out (a planet, clouds 50 km off)
    // do not stretch it but are listed.
    float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    // The limits start inside out, so the first point sets all four. If nothing is taken, x0 stays
    // above x1, which is how an empty scene is recognised below.
    auto take = [&](float x, float z) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), z0 = std::min(z0, z), z1 = std::max(z1, z);
    };
    for (const Body& b : bodies_) {
        if (b.renderer) continue;
        take(b.centre.x - b.extents.x, b.centre.z - b.extents.z);
        take(b.centre.x + b.extents.x, b.centre.z + b.extents.z);
    }
    for (const Marker& m : markers_) take(m.position.x, m.position.z);
    // An empty scene gets a square of 200 m round the origin.
    if (x0 > x1) take(-100, -100), take(100, 100);
    // 8% of the longer side plus 50 m: the 200 m square gets 66 m on each side. The fixed part
    // also gives a scene with a single point a span above zero, which the scale divides by.
    const float pad = std::max(x1 - x0, z1 - z0) * 0.08f + 50;
    x0 -= pad, x1 += pad, z0 -= pad, z1 += pad;

    const int legendWidth = 360, margin = 60, titleHeight = 56;
    const int plotW = width - legendWidth - 2 * margin;
    // Equal scale on both axes; a frame much longer one way is widened the other, so the picture
    // stays between half and one and a quarter times as high as wide.
    float spanX = x1 - x0, spanZ = z1 - z0;
    // A span of 1000 by 300 grows by 100 at both ends of z, to 500. One of 400 by 1000 grows by
    // 200 at both ends of x, to 800. At most one of the two cases applies, and the centre stays
    // where it was.
    if (spanZ < spanX * 0.5f) {
        const float grow = (spanX * 0.5f - spanZ) / 2;
        z0 -= grow, z1 += grow, spanZ = z1 - z0;
    }
    if (spanZ > spanX * 1.25f) {
        const float grow = (spanZ / 1.25f - spanX) / 2;
        x0 -= grow, x1 += grow, spanX = x1 - x0;
    }
    // Pixels per metre, set by the width alone; the plot's height is then rounded up so its last
    // row is not cut off.
    const float scale = float(plotW) / spanX;
    const int plotH = int(std::ceil(spanZ * scale));
    const int height = titleHeight + plotH + 2 * margin;
    // Has to come before the Canvas, which sizes its buffer from these numbers; a small `width`
    // can make plotW negative.
    if (plotW < 200) {
        why = "the picture is too narrow for a plot and its legend";
        return false;
    }
    Canvas c(width, height, kBackground);
    // World metres to pixels. z is measured down from z1 because canvas y grows downward: with x0
    // = 0, z1 = 500 and a scale of 1.12, the point (100, 400) lands at (172, 228).
    auto at = [&](float x, float z) {
        return Point{margin + (x - x0) * scale, titleHeight + margin + (z1 - z) * scale};
    };

    // Grid lines at a round spacing, about eight across.
    const float steps[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000};
    // Takes the first step that cuts the width into ten parts or fewer: a span of 3400 is 17 steps
    // of 200 but 6.8 of 500, so it gets 500. Beyond 500 km the last step stays.
    float step = steps[0];
    for (float s : steps) {
        step = s;
        if (spanX / s <= 10) break;
    }
    // Starts at the first multiple of the step inside the frame. The steps are whole numbers, so
    // the line through the origin hits 0 exactly and is drawn thicker.
    for (float x = std::ceil(x0 / step) * step; x <= x1; x += step) {
        c.Line(at(x, z0), at(x, z1), x == 0 ? 2.0f : 1.0f, kGrid);
        const std::string t = Metres(x);
        font.Draw(c, {at(x, z0).x - font.Width(t, 13) / 2, at(x, z0).y + 20}, t, 13, kDim);
    }
    for (float z = std::ceil(z0 / step) * step; z <= z1; z += step) {
        c.Line(at(x0, z), at(x1, z), z == 0 ? 2.0f : 1.0f, kGrid);
        const std::string t = Metres(z);
        font.Draw(c, {at(x0, z).x - font.Width(t, 13) - 6, at(x0, z).y + 5}, t, 13, kDim);
    }
    font.Draw(c, {at(x1, z0).x - 40, at(x1, z0).y + 40}, "x \u2192", 15, kDim);
    font.Draw(c, {at(x0, z1).x - 50, at(x0, z1).y - 10}, "z \u2191", 15, kDim);

    // Filled while drawing so that the legend explains just what is on the picture; the map sorts
    // the layers by number.
    std::map<int, int> layersSeen;
    bool anyTrigger = false, anyRenderer = false;
    for (const Body& b : bodies_) {
        Rgba col = LayerColour(b.layer);
        // With z flipped, `lo` is the bottom left corner on screen, so lo.y is the larger of the
        // two.
        const Point lo = at(b.centre.x - b.extents.x, b.centre.z - b.extents.z);
        const Point hi = at(b.centre.x + b.extents.x, b.centre.z + b.extents.z);
        const Point mid = at(b.centre.x, b.centre.z);
        // Judged by the centre, so a body across the border is drawn whole. The frame was fitted
        // round the colliders, so it is renderers that drop out here; the list at the end of the
        // legend picks them up with the same test.
        const bool inside = mid.x >= margin && mid.x <= margin + plotW && mid.y >= titleHeight + margin &&
                            mid.y <= titleHeight + margin + plotH;
        if (!inside) continue;
        if (b.renderer) {
            anyRenderer = true;
            c.Outline({{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}}, 1.0f,
                      Rgba{kDim.r, kDim.g, kDim.b, 0.5f});
            // Leaves before the count below, so the legend's numbers cover colliders only.
            continue;
        }
        ++layersSeen[b.layer];
        // At least 2.5 pixels, or a small collider would vanish on a map of many kilometres.
        const float r = std::max(2.5f, b.extents.x * scale);
        if (b.trigger) {
            anyTrigger = true;
            col.a = 0.9f;
            if (b.sphere)
                c.Ring(mid, r, 1.5f, col);
            else
                c.Outline({{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}}, 1.5f, col);
            // Triggers get no fill, so what lies inside a large zone stays visible.
            continue;
        }
        Rgba fill = col;
        // Half-transparent, so bodies that overlap in plan can still be told apart.
        fill.a = 0.55f;
        if (b.sphere) {
            c.FillCircle(mid, r, fill);
            c.Ring(mid, r, 1.5f, col);
        } else {
            // FillRect takes its top left corner first, hence the min and max on y. Thin boxes are
            // widened to 2 pixels.
            c.FillRect({lo.x, std::min(lo.y, hi.y)}, {std::max(hi.x, lo.x + 2), std::max(lo.y, hi.y)}, fill);
        }
    }

    // `p` and `s` are in pixels and `dir` is a unit vector on screen, used only by the spawn
    // arrows and the hangar line. Both the plot and the legend draw through here, so their symbols
    // match.
    auto drawMark = [&](Mark m, Point p, Point dir, float s) {
        const Rgba col = MarkColour(m);
        switch (m) {
            case Mark::PlayerSpawn:
            case Mark::WarpArrival: {
                // `dir` turned by a right angle. With dir = (1, 0) and s = 10 the arrow has its
                // tip at (10, 0) and its rear corners at (-6, 6) and (-6, -6) from p.
                const Point side{-dir.y, dir.x};
                c.FillPolygon(
                    {{p.x + dir.x * s, p.y + dir.y * s},
                     {p.x - dir.x * s * 0.6f + side.x * s * 0.6f, p.y - dir.y * s * 0.6f + side.y * s * 0.6f},
                     {p.x - dir.x * s * 0.6f - side.x * s * 0.6f,
                      p.y - dir.y * s * 0.6f - side.y * s * 0.6f}},
                    col);
                if (m == Mark::WarpArrival) c.Ring(p, s * 1.5f, 1.5f, col);
                break;
            }
            case Mark::EnemySpawner:
                c.FillPolygon({{p.x, p.y - s}, {p.x + s, p.y}, {p.x, p.y + s}, {p.x - s, p.y}}, col);
                break;
            case Mark::NavPoint:
                c.Outline({{p.x - s * 0.8f, p.y - s * 0.8f},
                           {p.x + s * 0.8f, p.y - s * 0.8f},
                           {p.x + s * 0.8f, p.y + s * 0.8f},
                           {p.x - s * 0.8f, p.y + s * 0.8f}},
                          2.0f, col);
                c.Line({p.x - s * 0.8f, p.y}, {p.x + s * 0.8f, p.y}, 1.5f, col);
                c.Line({p.x, p.y - s * 0.8f}, {p.x, p.y + s * 0.8f}, 1.5f, col);
                break;
            case Mark::Hangar:
                c.Outline({{p.x - s, p.y - s * 0.6f},
                           {p.x + s, p.y - s * 0.6f},
                           {p.x + s, p.y + s * 0.6f},
                           {p.x - s, p.y + s * 0.6f}},
                          2.0f, col);
                // The line is the hangar's forward: in "Base", the way a ship flies in.
                c.Line(p, {p.x + dir.x * s * 2.2f, p.y + dir.y * s * 2.2f}, 2.0f, col);
                break;
            case Mark::HyperGate:
                c.Ring(p, s, 3.0f, col);
                break;
        }
    };
    // Drops the height, flips z for the screen and scales to length 1. A forward that points
    // straight up or down has no direction in plan and is shown pointing up the picture, which
    // also avoids dividing by zero.
    auto screenDir = [](const Vector3& f) {
        const float len = std::hypot(f.x, f.z);
        return len > 1e-4f ? Point{f.x / len, -f.z / len} : Point{0, -1};
    };
    std::set<Mark> marksSeen;
    for (const Marker& m : markers_) {
        const Point p = at(m.position.x, m.position.z);
        drawMark(m.mark, p, screenDir(m.forward), 9);
        marksSeen.insert(m.mark);
    }
    // Labels last, each right of its point, moved down while it would cover one already placed.
    std::vector<std::pair<Point, Point>> placed;
    // `p` is the pixel the label belongs to. Each label is placed once, against those already
    // drawn, and never moves again.
    auto label = [&](Point p, const std::string& text, Rgba col, int px) {
        const float w = font.Width(text, px);
        Point pos{p.x + 12, p.y + 5};
        // A label that would run into the legend goes to the left of its point instead.
        if (pos.x + w > width - legendWidth) pos.x = p.x - 12 - w;
        // Each move is followed by a fresh check against all the boxes, since stepping clear of
        // one can hit another. At 14 pixels a move is 17, so after 12 moves, 204 pixels down, the
        // label is drawn even if it still overlaps.
        for (int tries = 0; tries < 12; ++tries) {
            bool clash = false;
            for (const auto& [a, b] : placed) {
                // `pos` is the baseline's left end, so the text's box runs from `px` above it to 4
                // pixels below, which leaves room for descenders.
                if (pos.x < b.x && pos.x + w > a.x && pos.y - px < b.y && pos.y + 4 > a.y) clash = true;
            }
            if (!clash) break;
            pos.y += float(px) + 3;
        }
        placed.push_back({{pos.x, pos.y - float(px)}, {pos.x + w, pos.y + 4}});
        // A label moved off its point keeps a thin line to it.
        if (pos.y > p.y + 5.5f) {
            // Labels start 5 pixels below their point, so passing 5.5 means at least one move. The
            // line ends at the side of the text that faces the point.
            const float end = pos.x > p.x ? pos.x - 3 : pos.x + w + 3;
            c.Line(p, {end, pos.y - float(px) / 3}, 1.0f, Rgba{kDim.r, kDim.g, kDim.b, 0.7f});
        }
        font.Draw(c, pos, text, px, col);
    };
    // Marks are labelled before bodies and so get the places nearest their points.
    for (const Marker& m : markers_)
        label(at(m.position.x, m.position.z), m.label + Height(m.position.y), MarkColour(m.mark), 14);
    for (const Label& l : labels_) label(at(l.position.x, l.position.z), l.text, kText, 14);

    font.Draw(c, {float(margin), 38}, title, 26, kText);
    const std::string sub = "top-down, x right, z up; grid " + Metres(step);
    font.Draw(c, {float(margin) + font.Width(title, 26) + 20, 38}, sub, 15, kDim);

    // The legend.
    float ly = float(titleHeight + margin);
    const float lx = float(width - legendWidth + 10);
    font.Draw(c, {lx, ly}, "Layers (colliders)", 17, kText);
    // `ly` is the baseline of the next legend row; each row drawn moves it down.
    ly += 26;
    for (const auto& [layer, n] : layersSeen) {
        Rgba fill = LayerColour(layer);
        fill.a = 0.55f;
        c.FillCircle({lx + 9, ly - 5}, 8, fill);
        c.Ring({lx + 9, ly - 5}, 8, 1.5f, LayerColour(layer));
        // A layer without a name is listed by its number.
        const std::string& name = plat::Layers::LayerToName(layer);
        font.Draw(c, {lx + 26, ly},
                  (name.empty() ? "layer " + std::to_string(layer) : name) + "  (" + std::to_string(n) + ")",
                  14, kText);
        ly += 24;
    }
    if (anyTrigger) {
        c.Ring({lx + 9, ly - 5}, 8, 1.5f, kText);
        font.Draw(c, {lx + 26, ly}, "trigger (outline, its layer's colour)", 14, kText);
        ly += 24;
    }
    if (anyRenderer) {
        c.Outline({{lx + 1, ly - 13}, {lx + 17, ly - 13}, {lx + 17, ly + 3}, {lx + 1, ly + 3}}, 1.0f, kDim);
        font.Draw(c, {lx + 26, ly}, "drawn, no collider (its bounds)", 14, kText);
        ly += 24;
    }
    ly += 14;
    font.Draw(c, {lx, ly}, "Marks", 17, kText);
    ly += 26;
    for (Mark m : marksSeen) {
        // The legend has no real direction to show, so its symbols point right.
        drawMark(m, {lx + 9, ly - 5}, {1, 0}, 8);
        font.Draw(c, {lx + 26, ly}, MarkName(m), 14, kText);
        ly += 24;
    }
    // What lies beyond the frame (far scenery), by the object it belongs to: how many pieces and
    // how far off.
    struct Away {
        int pieces = 0;
        // Opposite extremes, so the first piece sets both.
        float nearest = 1e30f, farthest = 0;
    };
    std::map<std::string, Away> beyond;
    for (const Body& b : bodies_) {
        const Point mid = at(b.centre.x, b.centre.z);
        if (mid.x >= margin && mid.x <= margin + plotW && mid.y >= titleHeight + margin &&
            mid.y <= titleHeight + margin + plotH)
            continue;
        // Keyed by the root's name, so separate roots of one name share a row, and the rows come
        // out sorted by name.
        Away& a = beyond[b.owner];
        ++a.pieces;
        // Distances are measured from the world's origin, height included, not from the edge of
        // the frame.
        a.nearest = std::min(a.nearest, b.centre.magnitude());
        a.farthest = std::max(a.farthest, b.centre.magnitude());
    }
    if (!beyond.empty()) {
        ly += 14;
        font.Draw(c, {lx, ly}, "Beyond the frame", 17, kText);
        ly += 24;
        int listed = 0;
        for (const auto& [name, a] : beyond) {
            // Twelve rows at most: with 15 names the thirteenth turn writes "and 3 more" and
            // stops.
            if (++listed > 12) {
                font.Draw(c, {lx, ly}, "and " + std::to_string(beyond.size() - 12) + " more", 13, kDim);
                break;
            }
            // Rounded to whole kilometres, so 49600 reads "50 km" and anything under 500 m reads
            // "0 m". Two distances that round alike are written once, as "50 km off".
            const std::string nearest = Metres(std::round(a.nearest / 1000) * 1000);
            const std::string farthest = Metres(std::round(a.farthest / 1000) * 1000);
            std::string line = name + ": ";
            if (a.pieces > 1) line += std::to_string(a.pieces) + " pieces, ";
            line += nearest == farthest ? nearest + " off" : nearest + " to " + farthest + " off";
            font.Draw(c, {lx, ly}, line, 13, kDim);
            ly += 20;
        }
    }
    if (!c.SavePng(path)) {
        why = "cannot write " + path;
        return false;
    }
    return true;
}
