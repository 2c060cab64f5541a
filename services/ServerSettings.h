#pragma once
// What the remote settings do to this installation, apart from the network: the body of the
// settings answer in, stored preferences and an applied EMF-meter parameter set out. Kept apart
// from ManagerServer so that every kind of body can be checked (and fuzzed) without a server.
//
// The rules, in order (a step that cannot be done stops the processing quietly; whatever was
// stored before that point stays stored):
//   - an empty body, a text that does not parse (or nests deeper than 64 levels), a root that
//     is not an object, or a root "version" that is not a number: nothing is stored;
//   - no "data" in the root: nothing is stored;
//   - "canShowRate" stored as 1 or 0, "timeforinterstitial" as "TimeForInterstitial";
//   - from "params", one parameter set: the first of "liveparamversion" when that is not 0,
//     else a random one on an installation that never stored a set, else the first of the
//     stored "maindeviceparams_version"; no match applies nothing. A "params" that is not an
//     array stops the processing here;
//   - a "version" newer than the stored one is stored and brings "othersState" with it; an
//     equal or older one writes "othersState" back with its stored value, so a badge the user
//     cleared stays cleared.
//
// The parameter set goes into `tuning`, the engine's DataParamsMainDevice, which must have been
// initialised with the same store (the main controller does so at creation).
#include <string>
#include <string_view>

namespace ecto {

class DataParamsMainDevice;
class PrefStore;
class Random;

class ServerSettings {
public:
    ServerSettings() = delete;

    // How far the processing of one body went, for tests; the app does not report it.
    enum class Outcome {
        Applied,   // every step ran
        Empty,     // an empty body
        Unusable,  // not JSON, no object root, or no usable "version": nothing stored
        NoData,    // no "data": nothing stored
        Failed,    // a member of the wrong kind part-way: what came before it stays stored
    };

    // `refused`, when given, says which number was out of range, if one was: a whole-number
    // member outside the 32-bit range is refused like a member of the wrong kind (and stops
    // the processing there), a parameter-set value outside its sane range is not applied.
    static Outcome Apply(std::string_view body, PrefStore& prefs, Random& random, DataParamsMainDevice& tuning,
                         std::string* refused = nullptr);
};

}  // namespace ecto
