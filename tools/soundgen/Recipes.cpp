#include "Recipes.h"

#include <cmath>

// Levels: the mix is set by each clip's peak. The engine hum sits lowest (-22 dB) because it never
// stops; the player's two guns fire together, so a shot peaks at -14 dB (two add to about -8);
// explosions and warp flashes reach -10 dB, and are quieter still with distance; radio lines
// peak at -12 dB and cockpit tones at -16 to -14 dB, so speech stays above the fight. Even
// everything's peaks meeting at once stays about at full scale, and the usual fight (hum, guns,
// one distant blast, a line of radio) stays below -3 dB.

namespace {

using W = Dsp::Wave;

Buffer Tone(W w, double from, double to, double s) { return Dsp::Tone(w, from, to, s); }

// A struck metal body: inharmonic partials, each dying away at its own rate.
Buffer Bell(double base, double seconds, double tau) {
    Buffer out = Dsp::Silence(seconds);
    const double ratios[] = {1, 2.76, 5.4, 8.93};
    const double gains[] = {1, 0.5, 0.25, 0.12};
    for (int i = 0; i < 4; ++i) {
        Buffer p = Tone(W::Sine, base * ratios[i], base * ratios[i], seconds);
        Dsp::Decay(p, tau / (1 + i));
        Dsp::Mix(out, p, gains[i]);
    }
    return out;
}

// A low thump: a sine falling in pitch with a quick decay.
Buffer Thump(double from, double to, double seconds, double tau) {
    Buffer b = Tone(W::Sine, from, to, seconds);
    Dsp::Attack(b, 0.002);
    Dsp::Decay(b, tau);
    return b;
}

// A burst of filtered noise.
Buffer Burst(double seconds, std::uint32_t seed, double fromHz, double toHz, double tau, double q = 1) {
    Buffer b = Dsp::Noise(seconds, seed);
    Dsp::BandPass(b, Dsp::Sweep(fromHz, toHz), q);
    Dsp::Attack(b, 0.002);
    Dsp::Decay(b, tau);
    return b;
}

// An explosion: a bright crack, a body of noise whose colour sinks from `bright` to `dark` Hz,
// a sub-bass drop and crackling debris in the tail.
Buffer Blast(double seconds, double bright, double dark, double tau, double sub, std::uint32_t seed) {
    Buffer out = Burst(0.08, seed, 3000, 1500, 0.02);
    Buffer body = Dsp::Noise(seconds, seed + 1);
    Dsp::LowPass(body, Dsp::Sweep(bright, dark), 0.8);
    Dsp::Attack(body, 0.005);
    Dsp::Decay(body, tau);
    Dsp::Mix(out, body, 1.4);
    Dsp::Mix(out, Thump(sub, sub / 2.5, seconds, tau * 0.8), 0.9);
    Buffer debris = Dsp::Crackle(seconds, 60, seed + 2);
    Dsp::HighPass(debris, Dsp::Fixed(1500));
    Dsp::Shape(debris, [](double t) { return std::sin(3.14159 * t) * (1 - t); });
    Dsp::Mix(out, debris, 0.25, 0.1);
    Dsp::Saturate(out, 1.5);
    Dsp::FadeOut(out, seconds * 0.3);
    return out;
}

// Two-tone beeps: `count` beeps of `on` seconds every `period`, alternating a and b Hz.
Buffer Beeps(double a, double b, int count, double on, double period, double total) {
    Buffer out = Dsp::Silence(total);
    for (int i = 0; i < count; ++i) {
        Buffer t = Tone(W::Square, i % 2 ? b : a, i % 2 ? b : a, on);
        Dsp::LowPass(t, Dsp::Fixed(3000));
        Dsp::Attack(t, 0.004);
        Dsp::FadeOut(t, 0.01);
        Dsp::Mix(out, t, 1, period * i);
    }
    out.resize(size_t(Dsp::Frames(total)));
    return out;
}

// A short sine blip gliding from `from` to `to` Hz.
Buffer Blip(double from, double to, double seconds, double tau) {
    Buffer b = Tone(W::Sine, from, to, seconds);
    Dsp::Mix(b, Tone(W::Sine, from * 2, to * 2, seconds), 0.2);
    Dsp::Attack(b, 0.002);
    Dsp::Decay(b, tau);
    Dsp::FadeOut(b, 0.005);
    return b;
}

// A rushing sweep of band-passed noise with a swelling, then fading, level.
Buffer Whoosh(double seconds, double from, double to, std::uint32_t seed, double peakAt) {
    Buffer b = Dsp::Noise(seconds, seed);
    Dsp::BandPass(b, Dsp::Sweep(from, to), 1.5);
    Dsp::Shape(b, [peakAt](double t) {
        return t < peakAt ? t / peakAt : std::exp(-(t - peakAt) * 6);
    });
    return b;
}

std::vector<Recipe> Make() {
    std::vector<Recipe> r;

    // --- Weapons: the fire sound on each weapon's own source, played at pitch 0.9 to 1.1.
    // Auto Cannon (6 shots a second): a 0.15 s crack of noise around 1.8 kHz over a 150->60 Hz
    // thump, so rapid fire stays a rattle and not a smear.
    r.push_back({"Audio/Weapons/AutoCannon", -14, [] {
        Buffer b = Burst(0.15, 11, 2500, 1200, 0.025, 1.2);
        Dsp::Mix(b, Thump(150, 60, 0.15, 0.03), 0.9);
        Dsp::Saturate(b, 2);
        return b;
    }});
    // Kinetic Lance (one a second): a hard crack, then a saw whine falling 1.6 kHz -> 180 Hz
    // with a ringing tail: the slug leaving the rails.
    r.push_back({"Audio/Weapons/KineticLance", -14, [] {
        Buffer b = Burst(0.08, 12, 4000, 2000, 0.015, 0.8);
        Buffer whine = Tone(W::Saw, 1600, 180, 0.6);
        Dsp::LowPass(whine, Dsp::Sweep(6000, 800));
        Dsp::Decay(whine, 0.18);
        Dsp::Mix(b, whine, 0.7);
        Dsp::Mix(b, Thump(90, 40, 0.4, 0.1), 0.8);
        Dsp::FadeOut(b, 0.05);
        return b;
    }});
    // Plasma Blaster: the classic bolt: a square chirp 1.4 kHz -> 250 Hz in 0.3 s, softened
    // by a low-pass, over a short noise puff.
    r.push_back({"Audio/Weapons/PlasmaBlaster", -14, [] {
        Buffer b = Tone(W::Square, 1400, 250, 0.3);
        Dsp::LowPass(b, Dsp::Sweep(5000, 1200));
        Dsp::Attack(b, 0.003);
        Dsp::Decay(b, 0.08);
        Dsp::Mix(b, Burst(0.05, 13, 3000, 3000, 0.01), 0.4);
        Dsp::FadeOut(b, 0.03);
        return b;
    }});
    // Flak Gun (4 a second): a deep boom, noise below 900 Hz over a 100->40 Hz drop, 0.35 s.
    r.push_back({"Audio/Weapons/FlakGun", -14, [] {
        Buffer b = Dsp::Noise(0.35, 14);
        Dsp::LowPass(b, Dsp::Sweep(900, 300));
        Dsp::Attack(b, 0.003);
        Dsp::Decay(b, 0.06);
        Dsp::Mix(b, Thump(100, 40, 0.35, 0.08), 1.2);
        Dsp::Saturate(b, 2.5);
        Dsp::FadeOut(b, 0.05);
        return b;
    }});
    // Laser: the beam is re-fired every half second while the trigger is held, so its sound
    // is a 0.5 s buzz (two detuned saws at 220 Hz through a 2 kHz low-pass with a 1.76 kHz
    // shimmer) that joins the next one into a steady hum.
    r.push_back({"Audio/Weapons/Laser", -16, [] {
        Buffer b = Tone(W::Saw, 220, 220, 0.5);
        Dsp::Mix(b, Tone(W::Saw, 223, 223, 0.5), 0.8);
        Dsp::LowPass(b, Dsp::Fixed(2000), 1.5);
        Buffer shimmer = Tone(W::Sine, 1760, 1760, 0.5);
        Dsp::Tremolo(shimmer, 30, 0.8);
        Dsp::Mix(b, shimmer, 0.3);
        Dsp::Attack(b, 0.01);
        Dsp::FadeOut(b, 0.03);
        return b;
    }});
    // Enemy Blaster: like the plasma bolt but lower and harsher (saw 900 -> 180 Hz, 0.25 s),
    // so enemy fire reads apart from the player's.
    r.push_back({"Audio/Weapons/EnemyBlaster", -14, [] {
        Buffer b = Tone(W::Saw, 900, 180, 0.25);
        Dsp::LowPass(b, Dsp::Sweep(4000, 900));
        Dsp::Attack(b, 0.003);
        Dsp::Decay(b, 0.07);
        Dsp::Saturate(b, 1.5);
        Dsp::FadeOut(b, 0.03);
        return b;
    }});
    // Missile launchers: a thump and a rising whoosh as the motor lights. Seeker: 0.7 s,
    // 500 -> 3 kHz; rocket pod: 0.5 s, brighter (700 -> 4 kHz); torpedo: 1.2 s, deeper
    // (250 -> 1.5 kHz) with a heavier thump.
    r.push_back({"Audio/Weapons/SeekerLaunch", -14, [] {
        Buffer b = Thump(120, 50, 0.3, 0.06);
        Dsp::Mix(b, Whoosh(0.7, 500, 3000, 15, 0.15), 0.9);
        return b;
    }});
    r.push_back({"Audio/Weapons/RocketLaunch", -14, [] {
        Buffer b = Thump(140, 60, 0.25, 0.05);
        Dsp::Mix(b, Whoosh(0.5, 700, 4000, 16, 0.1), 0.9);
        return b;
    }});
    r.push_back({"Audio/Weapons/TorpedoLaunch", -13, [] {
        Buffer b = Thump(80, 30, 0.6, 0.15);
        Dsp::Mix(b, Whoosh(1.2, 250, 1500, 17, 0.2), 0.9);
        return b;
    }});
    // Dry fire: the trigger without a round or before the gun is ready, a dull 60 ms click.
    r.push_back({"Audio/Weapons/DryFire", -18, [] {
        Buffer b = Burst(0.06, 18, 1200, 600, 0.008, 2);
        Dsp::Mix(b, Thump(300, 200, 0.06, 0.01), 0.5);
        return b;
    }});

    // --- Impacts, on the pooled impact effects (positioned).
    // On a hull: a clank, a bell of partials on 620 Hz with a noise strike, 0.4 s.
    r.push_back({"Audio/Impacts/Hull", -14, [] {
        Buffer b = Bell(620, 0.4, 0.12);
        Dsp::Mix(b, Burst(0.05, 21, 4000, 2000, 0.01), 0.8);
        return b;
    }});
    // Sparks: a crackle of clicks above 2 kHz, 0.35 s.
    r.push_back({"Audio/Impacts/Sparks", -15, [] {
        Buffer b = Dsp::Crackle(0.35, 300, 22);
        Dsp::HighPass(b, Dsp::Fixed(2000));
        Dsp::Decay(b, 0.1);
        Dsp::Mix(b, Burst(0.04, 23, 5000, 3000, 0.01), 0.5);
        return b;
    }});
    // Heavy: a deep crunch, 0.6 s: noise below 1.2 kHz and a 110 -> 45 Hz thud.
    r.push_back({"Audio/Impacts/Heavy", -12, [] {
        Buffer b = Dsp::Noise(0.6, 24);
        Dsp::LowPass(b, Dsp::Sweep(1200, 300));
        Dsp::Decay(b, 0.12);
        Dsp::Mix(b, Thump(110, 45, 0.6, 0.12), 1.2);
        Dsp::Saturate(b, 2);
        return b;
    }});
    // On a shield: an electric zap, a sine 2.2 kHz -> 500 Hz fluttering at 45 Hz, and hiss.
    r.push_back({"Audio/Impacts/Shield", -14, [] {
        Buffer b = Tone(W::Sine, 2200, 500, 0.4);
        Dsp::Tremolo(b, 45, 0.7);
        Buffer hiss = Dsp::Noise(0.4, 25);
        Dsp::HighPass(hiss, Dsp::Fixed(3000));
        Dsp::Mix(b, hiss, 0.3);
        Dsp::Attack(b, 0.003);
        Dsp::Decay(b, 0.1);
        return b;
    }});
    // On rock: a soft dull puff, noise below 700 Hz, 0.3 s.
    r.push_back({"Audio/Impacts/Dust", -16, [] {
        Buffer b = Dsp::Noise(0.3, 26);
        Dsp::LowPass(b, Dsp::Fixed(700));
        Dsp::Attack(b, 0.004);
        Dsp::Decay(b, 0.06);
        return b;
    }});

    // --- Explosions (positioned). A missile's: 1.6 s, colour 4 kHz -> 200 Hz, 70 Hz drop.
    r.push_back({"Audio/Explosions/Missile", -10, [] { return Blast(1.6, 4000, 200, 0.3, 70, 31); }});
    // A mine's: shorter and sharper, 1.2 s from 6 kHz.
    r.push_back({"Audio/Explosions/Mine", -10, [] { return Blast(1.2, 6000, 300, 0.22, 90, 32); }});
    // A ship's death: 3 s, a long dark roll from 3 kHz to 120 Hz on a 50 Hz drop, with a second
    // blast 0.35 s in as the reactor goes.
    r.push_back({"Audio/Explosions/Ship", -10, [] {
        Buffer b = Blast(3, 3000, 120, 0.6, 50, 33);
        Dsp::Mix(b, Blast(1.5, 5000, 250, 0.25, 80, 34), 0.7, 0.35);
        return b;
    }});

    // --- The player's engine. The hum loops 4 s: harmonics of 55 Hz (every one a whole number
    // of cycles in 4 s, so it loops seamlessly) with a 0.5 Hz swell, over rumble below 300 Hz
    // cross-faded at the seam. Its pitch follows the speed (0.25 to 1.5).
    r.push_back({"Audio/Ship/EngineHum", -22, [] {
        Buffer b = Dsp::Silence(4);
        const double harmonics[][2] = {{55, 1}, {110, 0.6}, {165, 0.35}, {220, 0.25}, {330, 0.1}};
        for (auto [hz, g] : harmonics) Dsp::Mix(b, Tone(W::Sine, hz, hz, 4), g);
        Dsp::Tremolo(b, 0.5, 0.25);
        Buffer rumble = Dsp::Noise(4.5, 41);
        Dsp::LowPass(rumble, Dsp::Fixed(300));
        Dsp::MakeLoop(rumble, 0.5);
        Dsp::Mix(b, rumble, 2.5);
        return b;
    }});
    // A thruster flame's hiss, looped for as long as the flame burns (its volume is the flame's
    // strength): 2 s of noise band-passed at 1.4 kHz over a low roar below 350 Hz, swelling
    // slowly twice a loop so a long burn does not sound like a fixed tape. 4 dB over the engine
    // hum's peak: a ship's main flame is heard over the hums of a fight as it lights.
    r.push_back({"Audio/Ship/Thruster", -18, [] {
        Buffer b = Dsp::Noise(2.4, 91);
        Dsp::BandPass(b, Dsp::Fixed(1400), 1.2);
        Buffer roar = Dsp::Noise(2.4, 92);
        Dsp::LowPass(roar, Dsp::Fixed(350));
        Dsp::Mix(b, roar, 1.6);
        Dsp::MakeLoop(b, 0.4);
        Dsp::Tremolo(b, 1, 0.15);
        return b;
    }});
    // Charging for cruise, 3 s (the charging time): a whine rising 200 -> 900 Hz with a
    // pulse quickening from 6 to 18 a second, growing louder.
    r.push_back({"Audio/Ship/CruiseCharging", -14, [] {
        Buffer b = Tone(W::Saw, 200, 900, 3);
        Dsp::LowPass(b, Dsp::Sweep(800, 4000));
        Buffer pulse = Tone(W::Sine, 6, 18, 3);
        for (size_t i = 0; i < b.size(); ++i) b[i] *= 0.6f + 0.4f * pulse[i];
        Dsp::Shape(b, [](double t) { return 0.2 + 0.8 * t; });
        Dsp::Attack(b, 0.05);
        Dsp::FadeOut(b, 0.05);
        return b;
    }});
    // Into cruise, 0.8 s: a whoosh 300 Hz -> 5 kHz over a deep thump.
    r.push_back({"Audio/Ship/CruiseEnter", -12, [] {
        Buffer b = Whoosh(0.8, 300, 5000, 42, 0.25);
        Dsp::Mix(b, Thump(70, 35, 0.8, 0.2), 1);
        return b;
    }});
    // Out of cruise, 0.8 s: the whoosh falling 4 kHz -> 200 Hz.
    r.push_back({"Audio/Ship/CruiseExit", -13, [] { return Whoosh(0.8, 4000, 200, 43, 0.1); }});
    // Charge cancelled, 0.4 s: a sine sagging 700 -> 150 Hz.
    r.push_back({"Audio/Ship/CruiseChargeCancel", -15, [] {
        Buffer b = Tone(W::Triangle, 700, 150, 0.4);
        Dsp::Attack(b, 0.005);
        Dsp::Decay(b, 0.15);
        return b;
    }});
    // Cruise refused, 0.3 s: two low buzzes (square 180 Hz).
    r.push_back({"Audio/Ship/CruiseDenied", -16, [] { return Beeps(180, 180, 2, 0.1, 0.15, 0.3); }});
    // Stall, 1.2 s: the engine's harmonics winding down 110 -> 25 Hz, sputtering at 11 Hz.
    r.push_back({"Audio/Ship/Stall", -13, [] {
        Buffer b = Tone(W::Saw, 110, 25, 1.2);
        Dsp::LowPass(b, Dsp::Fixed(900));
        Dsp::Tremolo(b, 11, 0.7);
        Dsp::Mix(b, Burst(0.1, 44, 2000, 800, 0.03), 0.6);
        Dsp::Shape(b, [](double t) { return 1 - t; });
        return b;
    }});
    // Restart, 0.9 s: an ignition click, then the harmonics winding up 30 -> 110 Hz.
    r.push_back({"Audio/Ship/Restart", -13, [] {
        Buffer b = Burst(0.05, 45, 3000, 2000, 0.01);
        Buffer up = Tone(W::Saw, 30, 110, 0.9);
        Dsp::LowPass(up, Dsp::Sweep(300, 1200));
        Dsp::Shape(up, [](double t) { return t < 0.8 ? t / 0.8 : (1 - t) / 0.2; });
        Dsp::Mix(b, up, 0.8, 0.03);
        return b;
    }});
    // Game over, 3.5 s: a low minor chord (A, C, E) sinking a fifth as it dies away.
    r.push_back({"Audio/Ship/GameOver", -12, [] {
        Buffer b = Dsp::Silence(3.5);
        for (double hz : {220.0, 261.63, 329.63}) {
            Buffer t = Tone(W::Triangle, hz, hz / 1.5, 3.5);
            Dsp::Mix(b, t, 0.4);
        }
        Dsp::LowPass(b, Dsp::Fixed(1500));
        Dsp::Attack(b, 0.05);
        Dsp::Decay(b, 1.2);
        Dsp::FadeOut(b, 0.3);
        return b;
    }});

    // --- Cockpit tones. The UI: a click 0.1 s (2 kHz tick); hover on an element 1.4 kHz and
    // off 1 kHz, quieter, so sweeping a panel does not chatter.
    r.push_back({"Audio/Cockpit/UiClick", -14, [] {
        Buffer b = Blip(2000, 1800, 0.1, 0.015);
        Dsp::Mix(b, Burst(0.01, 51, 5000, 5000, 0.002), 0.4);
        return b;
    }});
    r.push_back({"Audio/Cockpit/UiSelect", -20, [] { return Blip(1400, 1400, 0.1, 0.012); }});
    r.push_back({"Audio/Cockpit/UiDeselect", -22, [] { return Blip(1000, 1000, 0.1, 0.01); }});
    // Lock level rose: a 0.1 s 1 kHz pip (played at pitch 0.1 to 1 as the lock builds).
    r.push_back({"Audio/Cockpit/LockLevel", -16, [] { return Blip(1000, 1000, 0.1, 0.03); }});
    // Lock achieved, 0.6 s: a steady two-tone tone, 1760 then 2349 Hz.
    r.push_back({"Audio/Cockpit/LockAchieved", -15, [] {
        Buffer b = Tone(W::Sine, 1760, 1760, 0.25);
        Dsp::Mix(b, Tone(W::Sine, 2349, 2349, 0.35), 1, 0.25);
        Dsp::Attack(b, 0.005);
        Dsp::FadeOut(b, 0.05);
        return b;
    }});
    // Lock lost, 0.5 s: a falling 1.2 kHz -> 400 Hz tone.
    r.push_back({"Audio/Cockpit/LockLost", -16, [] { return Blip(1200, 400, 0.5, 0.2); }});
    // Gaze targeting on/off, 0.2 s: a blip up 600 -> 1200 Hz / down 1200 -> 600 Hz.
    r.push_back({"Audio/Cockpit/GazeOn", -18, [] { return Blip(600, 1200, 0.2, 0.08); }});
    r.push_back({"Audio/Cockpit/GazeOff", -18, [] { return Blip(1200, 600, 0.2, 0.08); }});
    // The radar's alarm, 1.5 s: six beeps alternating 880 / 660 Hz, four a second.
    r.push_back({"Audio/Cockpit/RadarAlarm", -15, [] { return Beeps(880, 660, 6, 0.15, 0.25, 1.5); }});
    // Missile lock warning, a 0.4 s loop: two quick 1.25 kHz beeps, urgent but thin.
    r.push_back({"Audio/Cockpit/LockWarning", -15, [] { return Beeps(1250, 1250, 2, 0.07, 0.12, 0.4); }});

    // The nav computer: the warp drive becoming available, a rising chime (bells on A5, C#6,
    // E6, 0.7 s); becoming unavailable, two falling notes (E6, A5, 0.45 s); the arm folding
    // away, a 0.5 s servo whirr (a saw 180 -> 90 Hz through a 1.2 kHz low-pass).
    r.push_back({"Audio/Cockpit/DriveReady", -15, [] {
        Buffer b = Dsp::Silence(0.7);
        const double notes[] = {880, 1108.7, 1318.5};
        for (int i = 0; i < 3; ++i) Dsp::Mix(b, Bell(notes[i], 0.7 - 0.1 * i, 0.25), 0.5, 0.1 * i);
        b.resize(size_t(Dsp::Frames(0.7)));
        Dsp::FadeOut(b, 0.1);
        return b;
    }});
    r.push_back({"Audio/Cockpit/DriveLost", -16, [] {
        Buffer b = Dsp::Silence(0.45);
        Dsp::Mix(b, Bell(1318.5, 0.2, 0.08), 0.5);
        Dsp::Mix(b, Bell(880, 0.3, 0.12), 0.5, 0.15);
        b.resize(size_t(Dsp::Frames(0.45)));
        Dsp::FadeOut(b, 0.05);
        return b;
    }});
    r.push_back({"Audio/Cockpit/NavCompClose", -18, [] {
        Buffer b = Tone(W::Saw, 180, 90, 0.5);
        Dsp::LowPass(b, Dsp::Fixed(1200));
        Dsp::Tremolo(b, 25, 0.3);
        Dsp::Attack(b, 0.03);
        Dsp::FadeOut(b, 0.15);
        return b;
    }});
    // An objective met: a bright major chord (C6 E6 G6 bells) 1 s; failed: a low minor second
    // buzz (square 220 + 233 Hz through 1.5 kHz) 0.8 s.
    r.push_back({"Audio/Cockpit/ObjectiveDone", -14, [] {
        Buffer b = Dsp::Silence(1);
        for (double hz : {1046.5, 1318.5, 1568.0}) Dsp::Mix(b, Bell(hz, 1, 0.35), 0.4);
        Dsp::FadeOut(b, 0.1);
        return b;
    }});
    r.push_back({"Audio/Cockpit/ObjectiveFailed", -14, [] {
        Buffer b = Tone(W::Square, 220, 220, 0.8);
        Dsp::Mix(b, Tone(W::Square, 233, 233, 0.8), 1);
        Dsp::LowPass(b, Dsp::Fixed(1500));
        Dsp::Attack(b, 0.01);
        Dsp::Decay(b, 0.35);
        Dsp::FadeOut(b, 0.05);
        return b;
    }});

    // --- The menu: the mission-start chime, 1.5 s, a bell arpeggio C6 E6 G6 C7.
    r.push_back({"Audio/Menu/MissionStart", -12, [] {
        Buffer b = Dsp::Silence(1.5);
        const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
        for (int i = 0; i < 4; ++i) Dsp::Mix(b, Bell(notes[i], 1.5 - 0.12 * i, 0.5), 0.5, 0.12 * i);
        b.resize(size_t(Dsp::Frames(1.5)));
        Dsp::FadeOut(b, 0.2);
        return b;
    }});

    // --- Warp and hyper. Warp-in, 1.5 s: a rising tear (noise 200 Hz -> 6 kHz) that snaps into
    // a bright blast as the ship drops out of warp.
    r.push_back({"Audio/Warp/WarpIn", -10, [] {
        Buffer b = Whoosh(0.6, 200, 6000, 61, 0.95);
        Dsp::Mix(b, Tone(W::Sine, 150, 2500, 0.6), 0.3);
        Dsp::Mix(b, Blast(0.9, 6000, 400, 0.15, 120, 62), 0.9, 0.58);
        return b;
    }});
    // Warp-out, 2 s: a drive whine rising 300 Hz -> 2.5 kHz, then a whoosh as the ship goes.
    r.push_back({"Audio/Warp/WarpOut", -10, [] {
        Buffer b = Tone(W::Saw, 300, 2500, 1.3);
        Dsp::LowPass(b, Dsp::Sweep(1000, 6000));
        Dsp::Shape(b, [](double t) { return 0.1 + 0.9 * t; });
        Dsp::Mix(b, Whoosh(0.9, 5000, 150, 63, 0.05), 1.2, 1.2);
        Dsp::Mix(b, Thump(60, 30, 0.8, 0.2), 0.8, 1.2);
        Dsp::FadeOut(b, 0.1);
        return b;
    }});
    // A hyper gate's lightning, a 2 s loop: a 50 Hz buzz with crackles above 1 kHz.
    r.push_back({"Audio/Warp/HyperLightning", -16, [] {
        Buffer b = Tone(W::Saw, 50, 50, 2.4);
        Dsp::LowPass(b, Dsp::Fixed(400));
        Buffer crackle = Dsp::Crackle(2.4, 40, 64);
        Dsp::HighPass(crackle, Dsp::Fixed(1000));
        Dsp::Mix(b, crackle, 1.2);
        Dsp::MakeLoop(b, 0.4);
        return b;
    }});
    // The warp tunnel, a 4 s loop: a roar of noise band-passed around 350 Hz swelling twice in
    // the loop, over a 2 kHz whistle shimmering at 6 Hz (both whole cycles in 4 s).
    r.push_back({"Audio/Warp/WarpTunnel", -16, [] {
        Buffer roar = Dsp::Noise(4.6, 65);
        Dsp::BandPass(roar, Dsp::Fixed(350), 0.8);
        Dsp::MakeLoop(roar, 0.6);
        Dsp::Tremolo(roar, 0.5, 0.4);
        Buffer whistle = Tone(W::Sine, 2000, 2000, 4);
        Dsp::Tremolo(whistle, 6, 0.6);
        Dsp::Mix(roar, whistle, 0.08);
        return roar;
    }});
    // The hyper tunnel, a 4 s loop: a deep 40 Hz throb pulsing twice a second with a metallic
    // ring of 300 and 750 Hz, darker and heavier than warp.
    r.push_back({"Audio/Warp/HyperTunnel", -16, [] {
        Buffer b = Tone(W::Saw, 40, 40, 4);
        Dsp::LowPass(b, Dsp::Fixed(250));
        Dsp::Tremolo(b, 2, 0.6);
        Dsp::Mix(b, Tone(W::Sine, 300, 300, 4), 0.15);
        Dsp::Mix(b, Tone(W::Sine, 750, 750, 4), 0.08);
        Buffer air = Dsp::Noise(4.5, 66);
        Dsp::LowPass(air, Dsp::Fixed(600));
        Dsp::MakeLoop(air, 0.5);
        Dsp::Mix(b, air, 1.5);
        return b;
    }});

    // --- The station. The hangar doors opening, 4 s (the length of their slide): the locks
    // letting go (a 90 -> 45 Hz thump), then the leaves' rumble (noise below 220 Hz and a 48 Hz
    // motor drone) swelling in and dying away as they stop.
    r.push_back({"Audio/Station/HangarDoorOpen", -14, [] {
        Buffer b = Thump(90, 45, 0.6, 0.15);
        Buffer rumble = Dsp::Noise(3.8, 81);
        Dsp::LowPass(rumble, Dsp::Fixed(220), 0.9);
        Dsp::Mix(rumble, Tone(W::Saw, 48, 46, 3.8), 0.25);
        Dsp::LowPass(rumble, Dsp::Fixed(400));
        Dsp::Shape(rumble, [](double t) { return t < 0.15 ? t / 0.15 : t > 0.85 ? (1 - t) / 0.15 : 1.0; });
        Dsp::Mix(b, rumble, 1.2, 0.2);
        b.resize(size_t(Dsp::Frames(4)));
        Dsp::FadeOut(b, 0.1);
        return b;
    }});
    // The leaves meeting, 1.5 s: a deep 70 -> 30 Hz boom, a short crunch of noise falling from
    // 1.5 kHz, and a low metal ring (bells on 150 Hz) dying away.
    r.push_back({"Audio/Station/HangarDoorShut", -11, [] {
        Buffer b = Thump(70, 30, 1.5, 0.35);
        Dsp::Mix(b, Burst(0.3, 82, 1500, 250, 0.06), 0.6);
        Dsp::Mix(b, Bell(150, 1.5, 0.6), 0.35);
        Dsp::FadeOut(b, 0.2);
        return b;
    }});
    // The tractor beams holding a ship, a 3 s loop: an electric hum (a 110 Hz saw through 700 Hz
    // with its fifth) pulsing four times a second, over a hiss band-passed at 2 kHz that swells
    // once a second (both whole cycles in the loop). At a cockpit tone's level, so the hold is
    // heard plainly over the engine's idle hum from the mouth to the clamp.
    r.push_back({"Audio/Station/TractorBeam", -13, [] {
        Buffer b = Tone(W::Saw, 110, 110, 3.5);
        Dsp::LowPass(b, Dsp::Fixed(700));
        Dsp::Mix(b, Tone(W::Sine, 165, 165, 3.5), 0.4);
        Buffer hiss = Dsp::Noise(3.5, 83);
        Dsp::BandPass(hiss, Dsp::Fixed(2000), 2);
        Dsp::Mix(b, hiss, 0.5);
        Dsp::MakeLoop(b, 0.5);
        Dsp::Tremolo(b, 4, 0.25);
        return b;
    }});
    return r;
}

}  // namespace

const std::vector<Recipe>& Recipes::All() {
    static const std::vector<Recipe> all = Make();
    return all;
}
