#pragma once
// SDL's disk audio driver as a test's ears: while one of these lives, the sound device SDL opens
// writes what it plays (48 kHz, float, stereo) to a file of its own, removed afterwards. Make it
// before the device opens and keep it until the device is closed.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace test {

class DiskAudioFile {
public:
    static constexpr int kRate = 48000;

    explicit DiskAudioFile(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("korvane-" + name + "-" + std::to_string(::getpid()) + ".raw")) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    }
    ~DiskAudioFile() {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    DiskAudioFile(const DiskAudioFile&) = delete;
    DiskAudioFile& operator=(const DiskAudioFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // How much the device has written, in seconds: its own clock, which on a busy machine runs
    // behind the wall clock.
    double DeviceNow() const {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(path_, error);
        return error ? 0.0 : double(bytes / (sizeof(float) * 2)) / kRate;
    }
    // The left channel of what was written so far, and the peak of both channels.
    std::vector<float> ReadLeft(float* peak = nullptr) const {
        std::vector<float> left;
        std::ifstream in(path_, std::ios::binary);
        float frame[2];
        float top = 0;
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            left.push_back(frame[0]);
            top = std::max({top, std::fabs(frame[0]), std::fabs(frame[1])});
        }
        if (peak) *peak = top;
        return left;
    }

private:
    std::filesystem::path path_;
};

}  // namespace test
