// Makes the desk's seven sounds (OK.wav, NO1.wav ... NO6.wav) in the folder
// given: soft sine chimes, 16-bit PCM mono at 22050 Hz, each under a second.
// The build runs it, so no recording is kept in the repository.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;

struct Note
{
    double start;     // seconds
    double frequency; // Hz
    double length;    // seconds until it has faded
    double loudness;  // 0..1
};

// A bell-like tone: the fundamental with a quiet octave, a quick rise and a long fade.
double chime(const Note &note, double t)
{
    const double local = t - note.start;
    if (local < 0 || local > note.length)
        return 0;
    const double attack = std::min(1.0, local / 0.008);
    const double fade = std::exp(-5.0 * local / note.length);
    const double release = std::min(1.0, (note.length - local) / 0.02); // no click at the end
    const double phase = 2 * std::numbers::pi * note.frequency * local;
    return note.loudness * attack * fade * release * (std::sin(phase) + 0.25 * std::sin(2 * phase));
}

std::vector<int16_t> render(const std::vector<Note> &notes)
{
    double end = 0;
    for (const Note &n : notes)
        end = std::max(end, n.start + n.length);
    std::vector<int16_t> samples(size_t(end * Rate) + 1);
    for (size_t i = 0; i < samples.size(); ++i) {
        double v = 0;
        for (const Note &n : notes)
            v += chime(n, double(i) / Rate);
        samples[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 26000));
    }
    return samples;
}

void put(std::ofstream &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(char((value >> (8 * i)) & 0xff));
}

bool writeWave(const std::string &path, const std::vector<int16_t> &samples)
{
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);       // format chunk size
    put(out, 1, 2);        // PCM
    put(out, 1, 2);        // mono
    put(out, Rate, 4);     // samples per second
    put(out, Rate * 2, 4); // bytes per second
    put(out, 2, 2);        // bytes per sample
    put(out, 16, 2);       // bits per sample
    out.write("data", 4);
    put(out, dataBytes, 4);
    for (int16_t s : samples)
        put(out, uint16_t(s), 2);
    return bool(out);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds FOLDER\n");
        return 1;
    }
    const std::string folder = argv[1];
    const struct
    {
        const char *file;
        std::vector<Note> notes;
    } sounds[] = {
        // Admitted: a bright rising pair.
        {"OK.wav", {{0.0, 659.25, 0.45, 0.45}, {0.14, 880.0, 0.55, 0.45}}},
        // No uses left: a low falling pair.
        {"NO1.wav", {{0.0, 392.0, 0.4, 0.4}, {0.18, 293.66, 0.6, 0.4}}},
        // Already today: the same soft note twice.
        {"NO2.wav", {{0.0, 523.25, 0.3, 0.35}, {0.22, 523.25, 0.45, 0.35}}},
        // Outside the period: three notes stepping down.
        {"NO3.wav", {{0.0, 440.0, 0.3, 0.35}, {0.15, 349.23, 0.3, 0.35}, {0.3, 293.66, 0.5, 0.35}}},
        // Outside the time of day: a rocking low pair, twice.
        {"NO4.wav",
         {{0.0, 329.63, 0.2, 0.35},
          {0.16, 246.94, 0.2, 0.35},
          {0.32, 329.63, 0.2, 0.35},
          {0.48, 246.94, 0.35, 0.35}}},
        // Wrong weekday: one long low bell.
        {"NO5.wav", {{0.0, 349.23, 0.8, 0.35}, {0.0, 174.61, 0.8, 0.15}}},
        // On hold: two soft notes a fifth apart, held long, as a pause.
        {"NO6.wav", {{0.0, 392.0, 0.7, 0.3}, {0.25, 261.63, 0.9, 0.3}}},
    };
    for (const auto &sound : sounds)
        if (!writeWave(folder + "/" + sound.file, render(sound.notes))) {
            std::fprintf(stderr, "make_sounds: cannot write %s/%s\n", folder.c_str(), sound.file);
            return 1;
        }
    return 0;
}
