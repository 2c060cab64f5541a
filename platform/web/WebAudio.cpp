/*
 * Plays the engine's clips and voices through the browser's Web Audio. The script half keeps the
 * sound graph in Module.ectoAudio, and the C++ class drives it by clip and voice numbers, so Open
 * has to succeed before anything else is called. LoadClip creates a clip once per name and queues
 * it or sends it to be decoded; DecodePending, called again and again, sends queued clips and
 * copies the browser's results back. A sound passes through its own gain and duck nodes, then the
 * shared bus and a limiter.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "platform/core/BusLimiter.h"
#include "platform/core/Log.h"

// The Web Audio side, Module.ectoAudio: the context, the master bus and its limiter, the decoded
// clips and the voices. Strings here are in double quotes: the code passes through the C++
// preprocessor.
// clang-format off
EM_JS(int, ecto_audio_open, (float threshold, float ceiling, float lookahead, float release), {
    if (Module.ectoAudio) return 1;
    var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    var ctx;
    try { ctx = new Context({latencyHint: "interactive"}); } catch (e) { return 0; }
    var A = {ctx: ctx, clips: {}, voices: [], starts: 0, stackAudible: 3};
    A.bus = ctx.createGain();
    // Until the worklet runs (or where there is none): the browser's compressor as a limiter.
    var compressor = ctx.createDynamicsCompressor();
    compressor.threshold.value = 20 * Math.log10(threshold);
    compressor.knee.value = 3;
    compressor.ratio.value = 20;
    compressor.attack.value = lookahead;
    compressor.release.value = release;
    A.bus.connect(compressor);
    compressor.connect(ctx.destination);

    // The desktop's BusLimiter, sample for sample: below the threshold a plain delay; above it
    // a soft curve towards the ceiling, the gain planned over the look-ahead and released slowly.
    function limiterModule() {
        // Runs on the audio thread, apart from the page's variables, so its settings arrive
        // through processorOptions. It delays the sound by w samples and uses that time to lower
        // the gain before a peak comes out. At 48000 Hz, for instance, a look-ahead of 0.005 s
        // makes w 240.
        class EctoLimiter extends AudioWorkletProcessor {
            constructor(options) {
                super();
                var o = options.processorOptions;
                this.t = o.threshold;
                this.c = o.ceiling;
                this.w = Math.max(1, Math.round(o.lookahead * sampleRate));
                // The share of the remaining gap closed per sample: after the release time about
                // 63% of the way back is done.
                this.rel = 1 - Math.exp(-1 / Math.max(1, o.release * sampleRate));
                this.dl = new Float32Array(this.w);
                this.dr = new Float32Array(this.w);
                this.planned = new Float32Array(this.w).fill(1);
                this.sum = this.w;
                this.bent = 0;
                // The window spans w + 1 frames, and a new entry is added before the expired one
                // is dropped, hence w + 2 slots.
                this.qf = new Float64Array(this.w + 2);
                this.qg = new Float32Array(this.w + 2);
                this.front = 0;
                this.count = 0;
                this.frame = 0;
                this.head = 0;
                this.released = 1;
            }
            // The gain that brings a peak p under the ceiling. With a threshold of 0.8 and a
            // ceiling of 1, a peak of 1 maps to 0.8 + 0.2 * tanh(1) = 0.952, while anything up to
            // 0.8 keeps a gain of 1.
            need(p) {
                if (p <= this.t) return 1;
                var room = this.c - this.t;
                return (this.t + room * Math.tanh((p - this.t) / room)) / p;
            }
            process(inputs, outputs) {
                var input = inputs[0] || [], out = outputs[0];
                var l = input[0], r = input.length > 1 ? input[1] : input[0];
                var ol = out[0], or = out.length > 1 ? out[1] : null;
                var ring = this.qg.length;
                for (var i = 0; i < ol.length; i++, this.frame++) {
                    var xl = l ? l[i] : 0, xr = r ? r[i] : 0;
                    // The louder channel decides for both, so limiting does not shift the stereo
                    // balance. Queued gains no lower than this one are then dropped from the back,
                    // since they can no longer be the minimum; the front therefore holds the
                    // lowest gain in the window.
                    var need = this.need(Math.max(Math.abs(xl), Math.abs(xr)));
                    while (this.count > 0 && this.qg[(this.front + this.count - 1) % ring] >= need) this.count--;
                    var at = (this.front + this.count) % ring;
                    this.qf[at] = this.frame;
                    this.qg[at] = need;
                    this.count++;
                    // An entry stays in force for the w frames after its own, which is exactly
                    // until its sample leaves the delay.
                    if (this.qf[this.front] + this.w + 1 <= this.frame) { this.front = (this.front + 1) % ring; this.count--; }
                    var hold = this.qg[this.front];
                    // The gain falls at once but rises gradually. The snap within 1e-6 lets it
                    // reach exactly 1, which the count of reduced gains below depends on.
                    if (hold < this.released) this.released = hold;
                    else this.released = hold - this.released < 1e-6 ? hold : this.released + (hold - this.released) * this.rel;
                    var old = this.planned[this.head];
                    // Counts the planned gains below 1, adding the new one and removing the one it
                    // replaces, just as the running sum does.
                    this.bent += (this.released < 1 ? 1 : 0) - (old < 1 ? 1 : 0);
                    this.sum += this.released - old;
                    this.planned[this.head] = this.released;
                    // The average of the last w planned gains turns a sudden drop into a ramp. All
                    // of them are at or below what the sample now coming out needs, so the average
                    // is as well.
                    var gain = this.bent === 0 ? 1 : this.sum / this.w;
                    // With no reduced gain left the true sum is w; setting it clears the rounding
                    // error the running sum has gathered.
                    if (this.bent === 0) this.sum = this.w;
                    // The old sample is read before its slot is overwritten, which gives the delay
                    // of w samples.
                    var yl = this.dl[this.head], yr = this.dr[this.head];
                    this.dl[this.head] = xl;
                    this.dr[this.head] = xr;
                    ol[i] = yl * gain;
                    if (or) or[i] = yr * gain;
                    this.head = (this.head + 1) % this.w;
                }
                // Returning true keeps the processor running while there is no input, so the
                // delayed tail still comes out.
                return true;
            }
        }
        registerProcessor("ecto-limiter", EctoLimiter);
    }
    if (ctx.audioWorklet && typeof AudioWorkletNode !== "undefined" && typeof Blob !== "undefined") {
        // addModule wants a URL, so the function's source text is wrapped in a Blob. It must not
        // refer to anything outside itself.
        var url = URL.createObjectURL(new Blob(["(" + limiterModule.toString() + ")();"], {type: "text/javascript"}));
        ctx.audioWorklet.addModule(url).then(function () {
            var node = new AudioWorkletNode(ctx, "ecto-limiter", {
                numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [2],
                processorOptions: {threshold: threshold, ceiling: ceiling, lookahead: lookahead, release: release}});
            node.connect(ctx.destination);
            // The bus changes over only once the node exists; if loading fails, its path through
            // the compressor is left as it was.
            A.bus.disconnect();
            A.bus.connect(node);
            compressor.disconnect();
            A.limiter = node;
        }).catch(function (e) { console.warn("Ectometer: the mix limiter did not load; the browser's compressor stands in", e); });
    }

    function fadeTo(param, value, seconds) {
        var now = ctx.currentTime;
        param.cancelScheduledValues(now);
        // Pins the current value as the ramp's start; a ramp runs from the previous event, which
        // the line above may have removed.
        param.setValueAtTime(param.value, now);
        param.linearRampToValueAtTime(value, now + seconds);
    }
    A.decode = function (id, path) {
        // State is 0 while decoding, 1 when ready and -1 on failure, numbers that DecodePending
        // reads. Voices asked for meanwhile put their start function in the waiting list.
        var clip = A.clips[id] = {state: 0, buffer: null, seconds: 0, waiting: []};
        function settle(buffer) {
            clip.buffer = buffer;
            clip.state = buffer ? 1 : -1;
            clip.seconds = buffer ? buffer.duration : 0;
            var waiting = clip.waiting;
            clip.waiting = [];
            waiting.forEach(function (start) { start(); });
        }
        var bytes;
        try { bytes = FS.readFile(path); } catch (e) { settle(null); return; }
        // decodeAudioData detaches the buffer it is given, so it gets a copy and the file system's
        // own memory stays usable.
        var data = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        try {
            var promise = ctx.decodeAudioData(data, settle, function () { settle(null); });
            // The error callback has already settled the clip; this only keeps the rejected
            // promise from being reported as unhandled.
            if (promise && promise.catch) promise.catch(function () {});
        } catch (e) { settle(null); }
    };
    A.stop = function (v) {
        var voice = A.voices[v];
        if (!voice) return;
        // Emptying the slot also cancels a voice still waiting for its clip, because start
        // compares itself with the slot.
        A.voices[v] = null;
        voice.playing = false;
        if (!voice.source) return;
        // A 6 ms fade ends before the source stops at 10 ms, which avoids a click.
        fadeTo(voice.gain.gain, 0, 0.006);
        try { voice.source.stop(ctx.currentTime + 0.01); } catch (e) {}
    };
    A.duckStack = function (stack, except) {
        // Stack 0 means no stack. Otherwise the oldest voices are faded until fewer than three
        // others are audible: with three already sounding, one is ducked and the new voice makes
        // three again. Ducked voices play on silently.
        if (!stack) return;
        for (;;) {
            var audible = 0, oldest = null;
            A.voices.forEach(function (t) {
                if (!t || t === except || !t.playing || t.stack !== stack || t.ducked) return;
                audible++;
                if (!oldest || t.started < oldest.started) oldest = t;
            });
            if (audible < A.stackAudible || !oldest) return;
            oldest.ducked = true;
            if (oldest.duck) fadeTo(oldest.duck.gain, 0, 0.15);
        }
    };
    A.play = function (v, id, volume, loop, stack) {
        A.stop(v);
        var clip = A.clips[id];
        // A one-shot that cannot sound now (no gesture yet, page hidden) is dropped rather than
        // kept to burst out with all the others on resume.
        if (!clip || clip.state < 0 || (!loop && ctx.state !== "running")) return;
        var voice = A.voices[v] = {playing: true, source: null, gain: null, duck: null, stack: stack,
                                   started: ++A.starts, ducked: false, volume: volume};
        function start() {
            // This may run long after play, once decoding ends, when the voice could have been
            // stopped or its slot taken by another sound.
            if (A.voices[v] !== voice || !voice.playing) return;
            if (!clip.buffer) { voice.playing = false; return; }
            var now = ctx.currentTime;
            var source = ctx.createBufferSource(), gain = ctx.createGain(), duck = ctx.createGain();
            source.buffer = clip.buffer;
            source.loop = loop;
            if (loop) {
                gain.gain.setValueAtTime(0, now);
                gain.gain.linearRampToValueAtTime(voice.volume, now + 0.03);
            } else {
                gain.gain.value = voice.volume;
            }
            // The voice may have been ducked while it waited and had no duck node to fade, so it
            // starts silent in that case.
            duck.gain.value = voice.ducked ? 0 : 1;
            source.connect(gain);
            gain.connect(duck);
            duck.connect(A.bus);
            source.onended = function () {
                if (voice.source === source) voice.playing = false;
                duck.disconnect();
            };
            voice.source = source;
            voice.gain = gain;
            voice.duck = duck;
            source.start(now);
        }
        if (clip.state === 0) clip.waiting.push(start); else start();
        A.duckStack(stack, voice);
    };
    A.setVolume = function (v, volume) {
        var voice = A.voices[v];
        if (!voice) return;
        // Kept on the voice as well, so that one still waiting for its clip starts at the latest
        // volume.
        voice.volume = volume;
        if (voice.gain) fadeTo(voice.gain.gain, volume, 0.005);
    };
    Module.ectoAudio = A;
    return 1;
});
EM_JS(void, ecto_audio_decode, (int id, const char* path), { Module.ectoAudio.decode(id, UTF8ToString(path)); });
EM_JS(int, ecto_audio_clip_state, (int id), { var c = Module.ectoAudio.clips[id]; return c ? c.state : -1; });
EM_JS(double, ecto_audio_clip_seconds, (int id), { var c = Module.ectoAudio.clips[id]; return c ? c.seconds : 0; });
EM_JS(void, ecto_audio_forget, (int id), { delete Module.ectoAudio.clips[id]; });
EM_JS(void, ecto_audio_play, (int voice, int id, float volume, int loop, int stack), {
    Module.ectoAudio.play(voice, id, volume, loop !== 0, stack);
});
EM_JS(void, ecto_audio_stop, (int voice), { Module.ectoAudio.stop(voice); });
EM_JS(void, ecto_audio_set_volume, (int voice, float volume), { Module.ectoAudio.setVolume(voice, volume); });
// A hidden page is not resumed even when the engine asks for it, so the context stays as it was
// until a later call.
EM_JS(void, ecto_audio_suspend, (int on), {
    var ctx = Module.ectoAudio.ctx;
    if (on) ctx.suspend().catch(function () {});
    else if (!document.hidden) ctx.resume().catch(function () {});
});
EM_JS(int, ecto_audio_is_playing, (int voice), { var v = Module.ectoAudio.voices[voice]; return v && v.playing ? 1 : 0; });
// clang-format on

namespace ecto {

namespace {
bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

struct WebAudio::Clip : AudioClip {
    int id = 0;
    std::string file;
    enum class State { Queued, Decoding, Ready, Failed } state = State::Queued;
    ~Clip() override {
        // A clip that was never sent has no entry on the script side to forget.
        if (state != State::Queued) ecto_audio_forget(id);
    }
};

std::unique_ptr<WebAudio> WebAudio::Open(Log& log, std::string assetRoot) {
    const BusLimiter::Settings bus;
    if (!ecto_audio_open(bus.threshold, bus.ceiling, bus.lookaheadSeconds, bus.releaseSeconds)) {
        log.Write("No audio device (this browser has no Web Audio): sound is off");
        return nullptr;
    }
    return std::unique_ptr<WebAudio>(new WebAudio(log, std::move(assetRoot)));
}

void WebAudio::DeferDecoding(std::function<bool(const std::string& file)> arrivesLater) {
    _defer = true;
    _arrivesLater = std::move(arrivesLater);
}

// Voices are stopped before the clips are let go. The same name then loads afresh from the new
// root, while a clip someone still holds keeps its old file path.
void WebAudio::SetAssetRoot(const std::string& root) {
    if (root == _root) return;
    _root = root;
    for (int v = 0; v < _voices.Count(); ++v) ecto_audio_stop(v);
    _clips.clear();
    _pending.clear();
    _decoding.clear();
}

// The clip returned may not be decoded yet: its length is filled in later by DecodePending.
std::shared_ptr<AudioClip> WebAudio::LoadClip(std::string_view name) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    auto clip = std::make_shared<Clip>();
    clip->name = std::string(name);
    clip->file = _root + "/sounds/" + clip->name + ".wav";
    clip->id = _nextId++;
    std::shared_ptr<AudioClip> result;
    if (FileExists(clip->file) || (_arrivesLater && _arrivesLater(clip->file))) {
        if (_defer)
            _pending.push_back(clip);
        else
            Send(clip);
        result = clip;
    } else {
        _log.Write("Audio: cannot load " + clip->file + " (no such file)");
    }
    // A failure is remembered too, so a missing clip is reported once.
    _clips.emplace(std::string(name), result);
    return result;
}

bool WebAudio::Send(const std::shared_ptr<Clip>& clip) {
    // Only a queued clip is sent, so each is decoded at most once; false means nothing but a file
    // that is not there.
    if (clip->state != Clip::State::Queued) return true;
    if (!FileExists(clip->file)) return false;  // its package has not come yet
    clip->state = Clip::State::Decoding;
    ecto_audio_decode(clip->id, clip->file.c_str());
    _decoding.push_back(clip);
    return true;
}

// True while a further call has something to do: clips left over when the time ran out, or decodes
// under way. Clips whose files are absent do not count, so they alone do not keep a caller
// looping.
bool WebAudio::DecodePending(double budgetMs) {
    // What the browser has finished since the last frame.
    std::erase_if(_decoding, [this](const std::weak_ptr<Clip>& weak) {
        std::shared_ptr<Clip> clip = weak.lock();
        // The list holds weak references, so a clip nobody uses any more simply drops out.
        if (!clip) return true;
        const int state = ecto_audio_clip_state(clip->id);
        if (state == 0) return false;
        if (state > 0) {
            clip->state = Clip::State::Ready;
            clip->seconds = ecto_audio_clip_seconds(clip->id);
        } else {
            clip->state = Clip::State::Failed;
            _log.Write("Audio: cannot decode " + clip->file + " (the browser does not read its format)");
        }
        return true;
    });
    const double until = NowMs() + budgetMs;
    std::size_t waiting = 0;
    // Each entry is looked at once at most. With A absent and B and C present, A goes to the back,
    // B and C are sent, and the loop ends with only A left.
    for (std::size_t n = _pending.size(); n > 0 && waiting < _pending.size(); --n) {
        std::shared_ptr<Clip> clip = _pending.front().lock();
        _pending.erase(_pending.begin());
        if (!clip || clip->state != Clip::State::Queued) continue;
        if (!Send(clip)) {
            _pending.push_back(clip);  // still to arrive: looked at again next time
            ++waiting;
            continue;
        }
        // Checked after sending, so even a budget of 0 sends one clip per call if a file is there.
        if (NowMs() >= until) break;
    }
    return _pending.size() > waiting || !_decoding.empty();
}

int WebAudio::OpenVoice() { return _voices.Open(); }

void WebAudio::CloseVoice(int voice) {
    if (!Valid(voice)) return;
    // Silenced first, because the number may be handed out again once it is closed.
    ecto_audio_stop(voice);
    _voices.Close(voice);
}

void WebAudio::SetStack(int voice, int stack) { _voices.SetStack(voice, stack); }

void WebAudio::Play(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!Valid(voice) || !clip) return;
    std::shared_ptr<Clip> own = std::dynamic_pointer_cast<Clip>(clip);
    if (!own) own = std::dynamic_pointer_cast<Clip>(LoadClip(clip->name));  // a clip of another device
    if (!own || own->state == Clip::State::Failed) return;
    // Asked for before its turn: handed over now, and the voice starts once it is decoded.
    if (own->state == Clip::State::Queued && !Send(own)) return;  // still to arrive: silent
    ecto_audio_play(voice, own->id, std::clamp(volume, 0.0f, 1.0f), loop ? 1 : 0, _voices.Stack(voice));
}

void WebAudio::Stop(int voice) {
    if (Valid(voice)) ecto_audio_stop(voice);
}

void WebAudio::SetVolume(int voice, float volume) {
    if (Valid(voice)) ecto_audio_set_volume(voice, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudio::SetSuspended(bool on) { ecto_audio_suspend(on ? 1 : 0); }

// Also true for a voice whose clip is still being decoded, as it is marked playing before its
// source starts.
bool WebAudio::IsPlaying(int voice) const { return Valid(voice) && ecto_audio_is_playing(voice) != 0; }

}  // namespace ecto
