/*
 * Checks the audio source component together with the backend it reports to. A source keeps its
 * own volume, pause state and play count and passes calls on; the recording backend logs them and
 * decides when a sound has run out. Sources are created while a scene is being built, and ending
 * the build wakes those on active objects, so their fields must be set before that. The installed
 * backend is global state, which is why the order in which recorders and scenes are created and
 * destroyed matters here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"

namespace vx {
namespace {

// Remembers which sources the backend was told to forget, and whether each was still sounding then.
class ForgetSpy : public RecordingAudio {
public:
    void Forget(AudioSource& s) override {
        // Only the address is noted; the base class then does its own forgetting.
        forgotten.push_back(&s);
        RecordingAudio::Forget(s);
    }
    // For comparing addresses only: the sources may be freed by the time a test looks, so these
    // must not be dereferenced.
    std::vector<const AudioSource*> forgotten;
};

// The scene is declared last and so destroyed first, while the recorder and the services its
// sources may still call are alive.
class AudioSourceTest : public testing::Test {
protected:
    TestServices services;
    ForgetSpy audio;
    Scene scene;

    // The clip can be set after Add because, during the build, nothing plays before EndBuild.
    AudioSource* MakeSource(const std::string& name, const std::string& clip, GameObject* parent = nullptr) {
        auto* s = scene.Create(name, parent)->Add<AudioSource>();
        s->clip = clip;
        return s;
    }
    // One "source action clip" line per recorded call, in call order, so one comparison covers
    // both content and sequence.
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const auto& e : audio.entries()) out.push_back(e.source + " " + e.action + " " + e.clip);
        return out;
    }
};

TEST_F(AudioSourceTest, EveryCallReachesTheBackendWithTheSourceNameClipAndVolume) {
    AudioSource* music = MakeSource("BackgroundMusic", "music.ogg");
    music->loop = true;
    scene.EndBuild();
    music->Play();
    music->SetVolume(0.3f);
    music->Pause();
    music->UnPause();
    music->Stop();
    EXPECT_EQ(Actions(), (std::vector<std::string>{
                             "BackgroundMusic play music.ogg", "BackgroundMusic volume music.ogg",
                             "BackgroundMusic pause music.ogg", "BackgroundMusic unpause music.ogg",
                             "BackgroundMusic stop music.ogg"}));
    // Stops the test on a wrong count, before the indexes below could run past the end.
    ASSERT_EQ(audio.entries().size(), 5u);
    // Every entry holds the volume at the moment of its call: full by default, 0.3 from SetVolume
    // on, and still 0.3 at the stop.
    EXPECT_EQ(audio.entries()[0].volume, 1.0f);
    EXPECT_EQ(audio.entries()[1].volume, 0.3f);
    EXPECT_EQ(audio.entries()[4].volume, 0.3f);
}

// Out-of-range values go to the nearer end. NaN compares false with everything, so a plain clamp
// could let it through; it must come out as silence.
TEST_F(AudioSourceTest, VolumeIsClampedToTheUnitRange) {
    AudioSource* coins = MakeSource("CoinsSound", "coins.ogg");
    scene.EndBuild();
    struct Case {
        float in, out;
    };
    const Case cases[] = {
        {0.3f, 0.3f},
        {-1, 0},
        {2, 1},
        {0, 0},
        {1, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 1},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    for (const Case& c : cases) {
        coins->SetVolume(c.in);
        EXPECT_EQ(coins->volume(), c.out) << c.in;
        // Played once per value, so the recorder shows that the clamped volume, not the raw one,
        // reaches the backend.
        coins->Play();
    }
    const std::vector<float> expected = {0.3f, 0, 1, 0, 1, 0, 1, 0};
    EXPECT_EQ(audio.PlayVolumes("CoinsSound"), expected);
    EXPECT_EQ(audio.PlayCount("CoinsSound"), 8);
    // The source's own count agrees with the backend's, even though these plays overlap without a
    // stop in between.
    EXPECT_EQ(coins->playCount(), 8);
    EXPECT_EQ(audio.PlayCount("nobody"), 0);
}

TEST_F(AudioSourceTest, PlayingStateFollowsPlayPauseStopAndTheEndOfAOneShot) {
    AudioSource* click = MakeSource("ButtonSound", "click.ogg");
    AudioSource* music = MakeSource("BackgroundMusic", "music.ogg");
    music->loop = true;
    scene.EndBuild();
    EXPECT_FALSE(click->isPlaying());
    click->Play();
    EXPECT_TRUE(click->isPlaying());
    click->Pause();
    EXPECT_FALSE(click->isPlaying());
    EXPECT_TRUE(click->isPaused());
    click->UnPause();
    EXPECT_TRUE(click->isPlaying());
    // Stands in for the backend reaching the end of the clip. A one-shot stops by this, while a
    // looping source ignores it.
    audio.Finish(*click);
    EXPECT_FALSE(click->isPlaying());
    click->Pause();
    click->Play();  // a finished sound starts afresh, even when it was paused after the end
    EXPECT_FALSE(click->isPaused());
    EXPECT_TRUE(click->isPlaying());
    click->Stop();
    EXPECT_FALSE(click->isPlaying());
    // Two calls of Play; UnPause continues a sound and does not count as another play.
    EXPECT_EQ(click->playCount(), 2);

    music->Play();
    audio.Finish(*music);  // a loop does not run out
    EXPECT_TRUE(music->isPlaying());
    music->Pause();
    // Clears the log so that the next entry is the resumed play alone.
    audio.Clear();
    music->Play();  // a paused sound carries on from where it held
    ASSERT_EQ(audio.entries().size(), 1u);
    EXPECT_EQ(audio.entries()[0].action, "play");
    // The flag tells the backend to carry on from the held position rather than start the clip
    // again.
    EXPECT_TRUE(audio.entries()[0].resumed);
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheObjectFirstBecomesActive) {
    GameObject* hidden = scene.Create("hidden");
    // Hidden before its source is added and before the build ends, so that source has not woken
    // when EndBuild runs.
    hidden->SetActive(false);
    AudioSource* shown = MakeSource("shown", "box.ogg");
    AudioSource* later = MakeSource("later", "gems.ogg", hidden);
    AudioSource* quiet = MakeSource("quiet", "gems.ogg");
    shown->playOnAwake = later->playOnAwake = true;
    scene.EndBuild();
    // Only one of the three plays: one waits for its object to be shown, and one keeps the default
    // of not playing on awake.
    EXPECT_EQ(Actions(), std::vector<std::string>{"shown play box.ogg"});
    EXPECT_TRUE(shown->isPlaying());
    hidden->SetActive(true);
    EXPECT_EQ(later->playCount(), 1);
    hidden->SetActive(false);
    hidden->SetActive(true);  // Awake runs once
    EXPECT_EQ(later->playCount(), 1);
    EXPECT_EQ(quiet->playCount(), 0);
}

TEST_F(AudioSourceTest, ADestroyedSourceIsForgottenByTheBackend) {
    AudioSource* voice = MakeSource("SkirmerVoice", "voice.ogg");
    GameObject* hidden = scene.Create("hidden");
    hidden->SetActive(false);
    AudioSource* neverAwoken = MakeSource("neverAwoken", "click.ogg", hidden);
    scene.EndBuild();
    voice->Play();
    neverAwoken->Play();  // played while its object never was active: no OnDestroy will come
    // Kept for the comparison after the sources are gone; only the addresses are used.
    const AudioSource* voicePtr = voice;
    const AudioSource* sleeperPtr = neverAwoken;
    scene.Destroy(voice->gameObject());
    scene.Destroy(hidden);
    // Destroy alone only marks the objects; the sources are really removed, and the backend told,
    // once this has run.
    scene.FlushDestroyed();
    EXPECT_NE(std::find(audio.forgotten.begin(), audio.forgotten.end(), voicePtr), audio.forgotten.end());
    EXPECT_NE(std::find(audio.forgotten.begin(), audio.forgotten.end(), sleeperPtr), audio.forgotten.end());

    // A new source that may reuse the freed memory starts out silent.
    AudioSource* fresh = MakeSource("fresh", "click.ogg");
    // If the backend still held state under the old address, a new source placed there would seem
    // to be playing already.
    EXPECT_FALSE(fresh->isPlaying());
}

TEST(AudioBackendTest, TheSilentBackendIsInstalledWhenNoneIsAndAfterTheRecorderGoes) {
    Scene scene;
    // Created outside the inner block, so the same source is used with the recorder and then
    // without it.
    auto* source = scene.Create("s")->Add<AudioSource>();
    {
        RecordingAudio audio;
        // A recorder installs itself when constructed and gives the place back when destroyed.
        EXPECT_EQ(&Audio(), &audio);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
    }
    EXPECT_FALSE(source->isPlaying());  // nothing sounds on the silent backend
    source->Play();
    source->SetVolume(0.5f);
    // The source counts its plays itself, so one play on each backend makes two, though the second
    // made no sound.
    EXPECT_EQ(source->playCount(), 2);
    EXPECT_FALSE(source->isPlaying());

    RecordingAudio recorder;
    // Passing null selects the silent backend even while a recorder is alive, so the recorder must
    // hear nothing of the next play.
    SetAudioBackend(nullptr);
    EXPECT_NE(&Audio(), &recorder);
    source->Play();
    EXPECT_TRUE(recorder.entries().empty());
}

}  // namespace
}  // namespace vx
