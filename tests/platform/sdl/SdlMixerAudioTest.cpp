/*
 * Plays short sounds through SdlMixerAudio on a dummy device and checks the state seen by
 * AudioSource, by SDL_mixer and in the log. The fixture builds a temporary content folder with one
 * playable tone and one broken file. A test then opens a mixer, installs it with SetAudioBackend,
 * calls EndBuild on the shared scene and only then plays its sources. The mixer is a local of the
 * test body while the sources belong to the fixture, so the backend is set back to null at the end
 * of a test.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlMixerAudio.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit PCM WAV file of a sine tone.
void WriteSineWav(const fs::path& file, double seconds, int rate = 44100, double hz = 440) {
    // At the default rate, 0.2 seconds gives 8820 frames, hence 17640 data bytes at two bytes per
    // mono sample.
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * hz * i / rate)));
    const uint32_t dataBytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    // WAV numbers are little-endian, so the bytes are written lowest first by shifting, whatever
    // the byte order of the host.
    auto u32 = [&](uint32_t v) {
        const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                           char((v >> 24) & 0xff)};
        out.write(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
        out.write(b, 2);
    };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight bytes of tag and length: the header is 44 bytes, so
    // 36 plus the data. For the 0.2 second tone that is 17676 in a file of 17684 bytes.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: one channel of two-byte samples. It must agree with the block size and the
    // bit depth written next.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // The cast keeps the two's complement bits of negative samples, which is how 16-bit PCM stores
    // them.
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
}

class SdlMixerAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test runs apart, and the counter keeps apart the tests run
        // within one process.
        static int counter = 0;
        root = fs::temp_directory_path() /
               ("vx-mixer-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(root / "sounds");
        WriteSineWav(root / "sounds" / "tone.wav", 0.2);
        std::ofstream(root / "sounds" / "broken.wav", std::ios::binary) << "RIFF this is not a sound";
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed cleanup there instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    AudioSource* MakeSource(const std::string& name, const std::string& clip) {
        auto* s = scene.Create(name)->Add<AudioSource>();
        s->clip = clip;
        return s;
    }
    int ErrorsMentioning(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.Errors())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    // Members are destroyed in reverse order, so the scene and its sources go while the log still
    // exists.
    fs::path root;
    CaptureLog log;
    Scene scene;
};

TEST_F(SdlMixerAudioTest, PlaysAGeneratedClipOnTheDummyDevice) {
    const FileResources files(root);
    SdlMixerAudio mixer(files, log, /*dummyDevice=*/true);
    // open() may fail with nothing logged, so front() is guarded against an empty list.
    ASSERT_TRUE(mixer.open()) << (log.Errors().empty() ? "" : log.Errors().front());
    SetAudioBackend(&mixer);
    scene.EndBuild();
    AudioSource* tone = MakeSource("tone", "tone.wav");
    AudioSource* hum = MakeSource("hum", "tone.wav");
    hum->loop = true;

    tone->Play();
    EXPECT_TRUE(tone->isPlaying());
    ASSERT_GE(tone->channel, 0);
    tone->SetVolume(0.5f);
    // A volume of -1 only queries the channel. SDL_mixer's full volume is 128, so 0.5 must read
    // back as 64.
    EXPECT_EQ(Mix_Volume(tone->channel, -1), MIX_MAX_VOLUME / 2);
    tone->Pause();
    EXPECT_FALSE(tone->isPlaying());
    tone->UnPause();
    EXPECT_TRUE(tone->isPlaying());
    const int channel = tone->channel;
    tone->Pause();
    tone->Play();  // a paused sound carries on, on the same channel
    EXPECT_TRUE(tone->isPlaying());
    EXPECT_EQ(tone->channel, channel);
    EXPECT_EQ(Mix_Paused(channel), 0);
    tone->Stop();
    EXPECT_FALSE(tone->isPlaying());
    EXPECT_EQ(tone->channel, -1);

    // A one-shot runs out by itself (noticed by Poll); a loop keeps going.
    tone->Play();
    // Set before Play, so the check below shows that the volume carries over to the channel the
    // sound is then given.
    hum->SetVolume(0);
    hum->Play();
    EXPECT_NE(tone->channel, hum->channel);
    EXPECT_EQ(Mix_Volume(hum->channel, -1), 0);
    // The tone lasts 0.2 seconds; the ten-second limit makes a sound that never ends fail the test
    // rather than hang it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tone->isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mixer.Poll();
    }
    EXPECT_FALSE(tone->isPlaying());
    EXPECT_EQ(tone->channel, -1);
    EXPECT_TRUE(hum->isPlaying());

    // A destroyed source's sound is halted and its channel freed.
    const int humChannel = hum->channel;
    // The channel number was copied first, so the check after the flush need not go through the
    // destroyed source.
    scene.Destroy(hum->gameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(Mix_Playing(humChannel), 0);
    EXPECT_TRUE(log.Errors().empty());
    SetAudioBackend(nullptr);
}

TEST_F(SdlMixerAudioTest, ABadClipIsLoggedOnceAndPlaysNothing) {
    const FileResources files(root);
    SdlMixerAudio mixer(files, log, /*dummyDevice=*/true);
    ASSERT_TRUE(mixer.open());
    SetAudioBackend(&mixer);
    scene.EndBuild();
    AudioSource* missing = MakeSource("missing", "missing.ogg");
    AudioSource* alsoMissing = MakeSource("alsoMissing", "missing.ogg");
    AudioSource* broken = MakeSource("broken", "broken.wav");
    AudioSource* escaping = MakeSource("escaping", "../sounds/tone.wav");
    AudioSource* silent = MakeSource("silent", "");
    // Fifteen plays must leave three errors: one for missing.ogg, though two sources share it, one
    // each for the broken and the escaping clip, and none for the empty name.
    for (int i = 0; i < 3; ++i)
        for (AudioSource* s : {missing, alsoMissing, broken, escaping, silent}) s->Play();
    for (AudioSource* s : {missing, alsoMissing, broken, escaping, silent}) {
        EXPECT_FALSE(s->isPlaying()) << s->gameObject()->name();
        EXPECT_EQ(s->channel, -1) << s->gameObject()->name();
    }
    EXPECT_EQ(ErrorsMentioning("missing.ogg"), 1);
    EXPECT_EQ(ErrorsMentioning("broken.wav"), 1);
    EXPECT_EQ(ErrorsMentioning("../sounds/tone.wav"), 1);
    EXPECT_EQ(log.Errors().size(), 3u);

    // A good clip still plays on a source whose earlier clip was bad.
    missing->clip = "tone.wav";
    missing->Play();
    EXPECT_TRUE(missing->isPlaying());
    SetAudioBackend(nullptr);
}

// A decoder reading a pipe would wait for a writer forever, and one reading /dev/zero would fill the
// memory: both are refused at once, with a reason.
TEST_F(SdlMixerAudioTest, AClipThatIsAPipeOrADeviceIsRefusedWithoutBeingRead) {
    ASSERT_EQ(::mkfifo((root / "sounds" / "pipe.ogg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root / "sounds" / "zero.wav");
    const FileResources files(root);
    SdlMixerAudio mixer(files, log, /*dummyDevice=*/true);
    ASSERT_TRUE(mixer.open());
    SetAudioBackend(&mixer);
    scene.EndBuild();
    AudioSource* pipe = MakeSource("pipe", "pipe.ogg");
    AudioSource* zero = MakeSource("zero", "zero.wav");
    pipe->Play();
    zero->Play();
    EXPECT_FALSE(pipe->isPlaying());
    EXPECT_FALSE(zero->isPlaying());
    EXPECT_EQ(ErrorsMentioning("a pipe, not a regular file"), 1) << testing::PrintToString(log.Errors());
    EXPECT_EQ(ErrorsMentioning("a device, not a regular file"), 1) << testing::PrintToString(log.Errors());
    SetAudioBackend(nullptr);
}

TEST_F(SdlMixerAudioTest, PlaysTheGamesOggClips) {
    // Reads the content folder of the source tree instead of the temporary one, so click.ogg has
    // to exist there.
    const FileResources files(fs::path(VX_SOURCE_DIR) / "content");
    SdlMixerAudio mixer(files, log, /*dummyDevice=*/true);
    ASSERT_TRUE(mixer.open());
    SetAudioBackend(&mixer);
    scene.EndBuild();
    AudioSource* click = MakeSource("ButtonSound", "click.ogg");
    click->Play();
    EXPECT_TRUE(click->isPlaying());
    // The message is evaluated only when the check fails, and then front() has an entry to return.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    SetAudioBackend(nullptr);
}

}  // namespace
}  // namespace vx
