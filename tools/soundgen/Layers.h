#pragma once
// Building blocks bigger than the DSP kit, shared by several recipes: struck bodies (clicks,
// knocks, chimes), crackle, a babbling formant voice, snatches of music and a radio tuned across
// stations. Each returns or adds to a buffer; none keeps state between calls.
#include <initializer_list>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace ecto::soundgen {

// One resonance of a struck body.
struct Mode {
    double hz;
    double tau;  // decay time constant, seconds
    double gain;
};

// A strike at `time`: the modes ring out from a short noise contact of about `contactSeconds`
// centred on `contactHz`.
void AddHit(Buffer& buffer, double time, double gain, std::initializer_list<Mode> modes, Rng& rng,
            double contactSeconds = 0.0015, double contactHz = 3000.0);

// Random pops, mostly faint with the odd loud one, like dust on a record or a worn contact.
void AddCrackle(Buffer& buffer, double perSecond, double gain, Rng& rng, double toneHz = 2500.0);

// Speech-like babble: syllables of moving vowels with consonant noise, pitch and loudness
// contours. Intelligible it is not, and is not meant to be.
struct VoiceShape {
    double pitchHz = 120.0;
    double formantScale = 1.0;  // 1 male, about 1.2 female, 1.4 child
    double syllablesPerSecond = 4.5;
    double pitchSwing = 0.2;  // relative range of the intonation
    double breath = 0.04;     // noise mixed into the voiced source
    bool whisper = false;     // noise source only
};
Buffer Babble(double seconds, const VoiceShape& shape, Rng& rng);

// A few bars of a tune with chords and bass, in one of three timbres.
enum class Band { Brass, Organ, Strings };
struct MusicShape {
    double rootMidi = 57.0;
    double beatsPerMinute = 120.0;
    Band band = Band::Brass;
    bool minor = false;
};
Buffer MusicSnatch(double seconds, const MusicShape& shape, Rng& rng);

// A receiver whose dial moves along `dial` (in station widths) past stations at fixed positions.
// A station's audio comes through as the dial nears it, muffled when off-tune, under a heterodyne
// whistle that sweeps down to zero beat and up again; static fills the gaps. A station with no
// audio is a bare carrier: only its whistle is heard.
struct Station {
    double position;
    Buffer audio;
    double strength = 1.0;
};
Buffer RadioPass(double seconds, const Curve& dial, std::vector<Station> stations, double staticLevel, Rng& rng);

// Formants part-way from one vowel to another, for vowels that melt into each other.
Vowel BlendVowels(const Vowel& from, const Vowel& to, double t);

// The vowels that babble and choirs use (adult male formants, Hz).
inline constexpr Vowel kVowelA{730, 1090, 2440};
inline constexpr Vowel kVowelE{530, 1840, 2480};
inline constexpr Vowel kVowelI{270, 2290, 3010};
inline constexpr Vowel kVowelO{570, 840, 2410};
inline constexpr Vowel kVowelU{300, 870, 2240};

}  // namespace ecto::soundgen
