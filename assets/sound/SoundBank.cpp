// Sound recipes.
#include "sound/SoundBank.h"

#include <cmath>

#include "sound/Music.h"

namespace assets {

namespace {

// Builds short sound effects, each a Synth sized to its length and filled with swept tones and
// noise bursts, and lists the builders beside their file names. Layers add up in the buffer, so
// their gains set the balance and their order does not matter, except that tremolo in willDie must
// follow its tones. Noise seeds are fixed and differ from layer to layer. note turns MIDI numbers
// into hertz: 69 gives 440 and 12 steps double it, so note(83) is about 988 Hz.
double note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The decay is a time constant: after a 4 ms rise, pluck(0.05) falls to about 37% every 50 ms. The
// 10 ms release takes what is left down to zero, so the note does not end in a step.
Envelope pluck(double decay) {
    return {0.004, decay, 0.01};
}

Synth click() {
    Synth s(0.025);
    s.tone(0, 0.025, 2200, 1400, 0.6, Wave::Sine, {0.001, 0.006, 0.003});
    s.noise(0, 0.012, 4000, 3000, 0.5, 0.4, {0.0005, 0.003, 0.002}, 1);
    return s;
}

Synth shoot() {
    Synth s(0.15);
    s.noise(0, 0.15, 500, 3500, 0.35, 1.0, {0.02, 0.07, 0.03}, 2);
    s.tone(0, 0.12, 300, 700, 0.15, Wave::Sine, {0.01, 0.05, 0.02});
    return s;
}

Synth arrow() {
    Synth s(0.2);
    // Synth::noise caps its centre at 7350 Hz, so this sweep stops rising about 0.185 s in.
    s.noise(0, 0.2, 2500, 8000, 0.12, 1.0, {0.005, 0.06, 0.04}, 3);
    s.tone(0, 0.15, 1800, 3600, 0.12, Wave::Sine, {0.002, 0.04, 0.03});
    return s;
}

Synth rocket() {
    Synth s(0.7);
    s.noise(0, 0.7, 200, 2500, 0.8, 1.0, {0.08, 0.5, 0.15}, 4);
    s.tone(0, 0.7, 70, 260, 0.35, Wave::Saw, {0.05, 0.6, 0.15});
    s.noise(0, 0.7, 3000, 6000, 0.3, 0.25, {0.1, 0.4, 0.2}, 41);
    return s;
}

Synth stick() {
    Synth s(0.08);
    s.tone(0, 0.08, 190, 85, 1.0, Wave::Sine, {0.002, 0.025, 0.01});
    s.noise(0, 0.03, 900, 500, 0.8, 0.3, {0.001, 0.01, 0.005}, 5);
    return s;
}

Synth pop() {
    Synth s(0.06);
    s.tone(0, 0.06, 1150, 420, 0.9, Wave::Sine, {0.001, 0.018, 0.008});
    s.noise(0, 0.025, 5000, 2500, 0.4, 0.45, {0.0005, 0.006, 0.004}, 6);
    return s;
}

Synth bomb() {
    Synth s(0.6);
    s.noise(0, 0.6, 1400, 150, 1.2, 1.0, {0.002, 0.16, 0.1}, 7);
    s.tone(0, 0.6, 120, 38, 0.9, Wave::Sine, {0.002, 0.2, 0.1});
    s.noise(0, 0.08, 5000, 2000, 0.6, 0.4, {0.001, 0.02, 0.02}, 71);
    return s;
}

Synth hitWall() {
    Synth s(0.04);
    s.tone(0, 0.04, 760, 700, 0.8, Wave::Triangle, {0.0005, 0.008, 0.005});
    s.tone(0, 0.04, 1520, 1400, 0.35, Wave::Sine, {0.0005, 0.005, 0.005});
    s.noise(0, 0.01, 2500, 2000, 0.5, 0.3, {0.0003, 0.003, 0.002}, 8);
    return s;
}

Synth coinAdd() {
    Synth s(0.25);
    s.tone(0, 0.09, note(83), note(83), 0.6, Wave::Bell, pluck(0.05));
    // Starts 20 ms before the first bell ends, so the two overlap, and ends exactly with the 0.25
    // s buffer.
    s.tone(0.07, 0.18, note(88), note(88), 0.7, Wave::Bell, pluck(0.07));
    return s;
}

Synth pushUp() {
    Synth s(0.4);
    const int notes[] = {72, 76, 79};
    // Each note starts 0.11 s after the one before and is shortened to match, so all three last to
    // the end of the buffer: the third starts at 0.22 and runs for 0.18 s.
    for (int i = 0; i < 3; ++i)
        s.tone(i * 0.11, 0.4 - i * 0.11, note(notes[i]), note(notes[i]), 0.5, Wave::Triangle, pluck(0.09));
    s.noise(0, 0.4, 400, 3000, 0.5, 0.15, {0.05, 0.2, 0.1}, 9);
    return s;
}

Synth aimAt() {
    Synth s(0.3);
    const double freqs[] = {2637, 3136, 3520, 4186, 3951, 4699};
    for (int i = 0; i < 6; ++i)
        s.tone(i * 0.04, 0.3 - i * 0.04, freqs[i], freqs[i], 0.35, Wave::Sine, pluck(0.04));
    return s;
}

Synth changeBubble() {
    Synth s(0.12);
    s.tone(0, 0.055, 660, 700, 0.6, Wave::Triangle, {0.002, 0.03, 0.01});
    s.tone(0.06, 0.06, 990, 1040, 0.6, Wave::Triangle, {0.002, 0.03, 0.01});
    return s;
}

Synth awardScore() {
    Synth s(0.03);
    s.tone(0, 0.03, 2600, 2400, 0.7, Wave::Sine, {0.001, 0.008, 0.005});
    return s;
}

Synth starLevelBomb() {
    Synth s(0.35);
    s.tone(0, 0.35, 110, 45, 0.8, Wave::Sine, {0.002, 0.07, 0.05});
    s.noise(0, 0.06, 1500, 400, 1.0, 0.4, {0.001, 0.02, 0.02}, 10);
    s.tone(0.02, 0.33, note(84), note(84), 0.45, Wave::Bell, pluck(0.12));
    s.tone(0.02, 0.33, note(91), note(91), 0.3, Wave::Bell, pluck(0.1));
    return s;
}

Synth readyGo() {
    Synth s(1.0);
    s.tone(0, 0.38, note(72), note(72), 0.6, Wave::Square, {0.01, 0.25, 0.05});
    s.tone(0, 0.38, note(79), note(79), 0.2, Wave::Sine, {0.01, 0.25, 0.05});
    s.tone(0.55, 0.45, note(79), note(79), 0.6, Wave::Square, {0.01, 0.3, 0.08});
    s.tone(0.55, 0.45, note(84), note(84), 0.3, Wave::Sine, {0.01, 0.3, 0.08});
    return s;
}

Synth win() {
    Synth s(1.5);
    const int notes[] = {72, 76, 79, 84};
    // The last of these four starts at 0.36 and ends at 0.71, so the run overlaps the held chord
    // that enters at 0.5.
    for (int i = 0; i < 4; ++i)
        s.tone(i * 0.12, 0.35, note(notes[i]), note(notes[i]), 0.45, Wave::Triangle, pluck(0.15));
    for (int n : {72, 76, 79, 84})
        s.tone(0.5, 1.0, note(n), note(n), 0.22, Wave::Triangle, {0.01, 0.5, 0.3}, 5, 0.004);
    s.tone(0.5, 1.0, note(48), note(48), 0.35, Wave::Sine, {0.01, 0.5, 0.3});
    return s;
}

Synth gameFail() {
    Synth s(1.2);
    const int notes[] = {67, 63, 60, 55};
    const double starts[] = {0, 0.25, 0.5, 0.75};
    for (int i = 0; i < 4; ++i) {
        // The first three notes last 0.28 s but start 0.25 s apart, overlapping by 30 ms. The last
        // fills 0.75 to 1.2 and sags to 94% of its pitch, about a semitone.
        double d = i == 3 ? 0.45 : 0.28;
        s.tone(starts[i], d, note(notes[i]), note(notes[i]) * (i == 3 ? 0.94 : 1.0), 0.5, Wave::Triangle,
               {0.01, i == 3 ? 0.3 : 0.15, 0.05}, 5.5, 0.006);
    }
    return s;
}

Synth willDie() {
    // Whole cycles of every component and of the pulse, whose trough falls on the loop point.
    Synth s(1.0);
    // Zero envelope times make envelopeAt return 1 throughout, so no fade is heard at the loop
    // point. tremolo(4, 1.0) then makes four pulses, silent at 0, 0.25, 0.5 and 0.75 s and at full
    // level halfway between.
    s.tone(0, 1.0, 880, 880, 0.5, Wave::Square, {0.0, 0.0, 0.0});
    s.tone(0, 1.0, 660, 660, 0.3, Wave::Sine, {0.0, 0.0, 0.0});
    s.tremolo(4, 1.0);
    return s;
}

Synth inspire() {
    Synth s(0.6);
    const int notes[] = {67, 69, 71, 74, 79};
    for (int i = 0; i < 5; ++i)
        s.tone(i * 0.08, 0.6 - i * 0.08, note(notes[i]), note(notes[i]), 0.4, Wave::Triangle, pluck(0.1));
    return s;
}

Synth magicDismiss() {
    Synth s(0.5);
    const double freqs[] = {1760, 2217, 2637, 3322, 3520, 4435, 5274};
    for (int i = 0; i < 7; ++i) {
        s.tone(i * 0.035, 0.5 - i * 0.035, freqs[i], freqs[i] * 1.02, 0.25, Wave::Sine, {0.005, 0.12, 0.05},
               9, 0.01);
    }
    s.noise(0, 0.5, 6000, 9000, 0.3, 0.12, {0.01, 0.2, 0.1}, 12);
    return s;
}

} // namespace

// The list is built on the first call and kept until the program ends, so the reference stays
// valid. Entries hold functions: no sound is synthesised until make is called.
const std::vector<SoundRecipe>& SoundBank::recipes() {
    static const std::vector<SoundRecipe> list = {
        {"award_score.mp3", awardScore},
        {"bomb.mp3", bomb},
        {"change_bubble.mp3", changeBubble},
        {"clicksound.mp3", click},
        {"gameFailSound.mp3", gameFail},
        {"inspireSound.mp3", inspire},
        {"magic_dismiss.mp3", magicDismiss},
        {"mainbgmusic.mp3", Music::compose},
        {"readygo.mp3", readyGo},
        {"rocket.mp3", rocket},
        {"shoot.mp3", shoot},
        {"star_level_bomb.mp3", starLevelBomb},
        {"stickSound.mp3", stick},
        {"will_died.mp3", willDie},
        {"destory_bubble.mp3", pop},
        {"arrow.mp3", arrow},
        {"win.mp3", win},
        {"push_up.mp3", pushUp},
        {"coinAdd.mp3", coinAdd},
        {"hit_wall.mp3", hitWall},
        {"aim_at.mp3", aimAt},
    };
    return list;
}

} // namespace assets
